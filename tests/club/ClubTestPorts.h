#pragma once
// Every port of the club model in one object, for test worlds that answer
// for several of them; QvnInstallClubPorts installs it as each.
#include <string>
#include <vector>

#include "club/ports/QvnClubPorts.h"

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

// A sponsor port that records the sponsor methods run, in order.
class CRecordingSponsorPort : public IQvnSponsorPort
{
public:
    void SponsorLlamar(CQvnUser* user, const char* metodo) override { m_vLlamadas.push_back({user, metodo}); }

    struct SLlamada
    {
        CQvnUser* user;
        std::string metodo;
    };
    std::vector<SLlamada> m_vLlamadas;
};
