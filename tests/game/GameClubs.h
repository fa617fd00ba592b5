#pragma once
// Plain clubs for the game core's tests, filed in the main object's team
// map. They stay owned here (a test may file one club under several ids or
// take it out of the map), and the match records the calendar made are
// cleared when the test ends.
#include <cstdint>
#include <memory>
#include <vector>

#include "club/QvnEquipo.h"
#include "core/QvEventManager.h"
#include "game/QvnMain.h"
#include "matchsim/QvnPartido.h"

class CGameClubs
{
public:
    CGameClubs() { CQvEventManager::Init(); }
    ~CGameClubs()
    {
        CQvnPartido::ClearAll();
        m_vecTeams.clear();
        CQvEventManager::Shutdown();
    }

    CGameClubs(const CGameClubs&) = delete;
    CGameClubs& operator=(const CGameClubs&) = delete;

    // A club of tier 1 and quality 0.5 in the first division of country 0.
    CQvnEquipo* AddTeam(CQvnMain& main, uint32_t id)
    {
        auto team = std::make_unique<CQvnEquipo>(static_cast<int32_t>(id));
        team->m_iTipo = 1;
        team->m_iPais = 0;
        team->m_uDivision = 0;
        team->m_fCalidad = 0.5f;
        main.m_mapEquipos[static_cast<int32_t>(id)] = team.get();
        m_vecTeams.push_back(std::move(team));
        return m_vecTeams.back().get();
    }

    // The main object deletes the clubs of its map: these are taken out first.
    void Forget(CQvnMain& main)
    {
        main.m_mapEquipos.clear();
        main.m_pEquipoLibres = nullptr;
    }

    static size_t LiveFixtures()
    {
        size_t n = 0;
        for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
            n += CQvnPartido::Get(i) != nullptr;
        return n;
    }

private:
    std::vector<std::unique_ptr<CQvnEquipo>> m_vecTeams;
};
