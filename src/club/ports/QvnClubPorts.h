#pragma once
// Every port of the club model, and their installation in one step for an
// object that answers several of them (the game's main object, a test world).
#include "club/ports/QvnBoardPort.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/ports/QvnCompetitionPort.h"
#include "club/ports/QvnManagerPort.h"
#include "club/ports/QvnMatchPort.h"
#include "club/ports/QvnMessagePort.h"
#include "club/ports/QvnSponsorPort.h"
#include "club/ports/QvnWorldPort.h"

using TQvnClubPorts = TQvnPortSet<IQvnCalendarPort, IQvnWorldPort, IQvnCompetitionPort, IQvnMatchPort, IQvnManagerPort,
                                  IQvnBoardPort, IQvnSponsorPort, IQvnMessagePort>;

// Installs `host` as each port it implements; the caller keeps ownership.
template <class Host> void QvnInstallClubPorts(Host* host) { TQvnClubPorts::Install(host); }

// Puts the default back in each port that `host` holds.
template <class Host> void QvnUninstallClubPorts(Host* host) { TQvnClubPorts::Uninstall(host); }

// Puts every port's default back.
inline void QvnResetClubPorts() { TQvnClubPorts::Reset(); }
