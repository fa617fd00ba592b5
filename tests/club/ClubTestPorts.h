#pragma once
// Every port of the club model in one object, for test worlds that answer
// for several of them; QvnInstallClubPorts installs it as each.
#include "club/QvnClubPorts.h"

class CAllClubPorts : public IQvnCalendarPort,
                      public IQvnWorldPort,
                      public IQvnCompetitionPort,
                      public IQvnMatchPort,
                      public IQvnManagerPort,
                      public IQvnBoardPort,
                      public IQvnSponsorPort,
                      public IQvnMessagePort
{
};
