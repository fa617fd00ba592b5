#pragma once
// Every port of the club model, and their installation in one step for an
// object that answers several of them (the game's main object, a test world).
#include "club/QvnBoardPort.h"
#include "club/QvnCalendarPort.h"
#include "club/QvnCompetitionPort.h"
#include "club/QvnManagerPort.h"
#include "club/QvnMatchPort.h"
#include "club/QvnMessagePort.h"
#include "club/QvnSponsorPort.h"
#include "club/QvnWorldPort.h"

using TQvnClubPorts = TQvnPortSet<IQvnCalendarPort, IQvnWorldPort, IQvnCompetitionPort, IQvnMatchPort, IQvnManagerPort,
                                  IQvnBoardPort, IQvnSponsorPort, IQvnMessagePort>;

// Installs `host` as each port it implements; the caller keeps ownership.
template <class Host> void QvnInstallClubPorts(Host* host) { TQvnClubPorts::Install(host); }

// Puts the default back in each port that `host` holds.
template <class Host> void QvnUninstallClubPorts(Host* host) { TQvnClubPorts::Uninstall(host); }

// Puts every port's default back.
inline void QvnResetClubPorts() { TQvnClubPorts::Reset(); }
