#pragma once
// Stand-ins for the clubs, match records and staff members that the game
// core reaches through its model links, while the club model and the match
// records are not there yet. The game core never looks inside them: it only
// hands their addresses back to the links, which turn them back into the
// stand-ins.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/QvEventManager.h"
#include "game/QvnMain.h"
#include "game/QvnModelLinks.h"
#include "gamedata/QvnDate.h"
#include "gamedata/QvnJObject.h"

struct SFakeTeam
{
    uint32_t id = 0;
    CQvnUser* user = nullptr;
    int32_t tier = 1;
    int32_t country = 0;
    int32_t division = 0;
    float quality = 0.5f;
    bool supera = false;
    bool cumple = false;
    bool managed = false;
};

struct SFakeFixture
{
    uint32_t id = 0;
    uint32_t home = 0;
    uint32_t away = 0;
    CQvnDate date;
    bool played = false;
};

class CGameStandIns
{
public:
    CGameStandIns() : m_tSaved(g_tQvnModelLinks)
    {
        s_pThis = this;
        CQvEventManager::Init();
        SQvnModelLinks& l = g_tQvnModelLinks;
        l.TeamId = [](const CQvnEquipo* t) { return T(t)->id; };
        l.TeamUser = [](const CQvnEquipo* t) { return T(t)->user; };
        l.SetTeamUser = [](CQvnEquipo* t, CQvnUser* u) { T(t)->user = u; };
        l.TeamTier = [](CQvnEquipo* t) { return T(t)->tier; };
        l.TeamCountry = [](const CQvnEquipo* t) { return T(t)->country; };
        l.TeamDivision = [](const CQvnEquipo* t) { return T(t)->division; };
        l.TeamQuality = [](CQvnEquipo* t) { return T(t)->quality; };
        l.SuperaObjetivo = [](CQvnEquipo* t) { return T(t)->supera; };
        l.CumpleOldObjetivo = [](CQvnEquipo* t) { return T(t)->cumple; };
        l.SetUserManaged = [](CQvnEquipo* t) { T(t)->managed = true; };
        l.SetNoUser = [](CQvnEquipo* t) { T(t)->user = nullptr; };
        // The club model must never see the stand-ins.
        l.UpdateTeamQualities = [] {};
        l.NewPartido = [](const CQvnDate& d, uint32_t home, uint32_t away, uint32_t, const CQvEString&, int32_t) {
            auto f = std::make_unique<SFakeFixture>();
            f->id = static_cast<uint32_t>(s_pThis->m_vecFixtures.size());
            f->home = home;
            f->away = away;
            f->date = d;
            s_pThis->m_vecFixtures.push_back(std::move(f));
            return reinterpret_cast<CQvnPartido*>(s_pThis->m_vecFixtures.back().get());
        };
        l.DeletePartido = [](CQvnPartido* p) { s_pThis->m_vecFixtures[F(p)->id].reset(); };
        l.PartidoId = [](const CQvnPartido* p) { return F(p)->id; };
        l.PartidoLocal = [](const CQvnPartido* p) { return F(p)->home; };
        l.PartidoVisitante = [](const CQvnPartido* p) { return F(p)->away; };
        // Stand-in fixtures change teams freely.
        l.PartidoEquiposVersion = nullptr;
        l.PartidoJugado = [](const CQvnPartido* p) { return F(p)->played; };
        l.GetPartido = [](uint32_t id) {
            auto& v = s_pThis->m_vecFixtures;
            return id < v.size() && v[id] ? reinterpret_cast<CQvnPartido*>(v[id].get()) : nullptr;
        };
    }

    ~CGameStandIns()
    {
        g_tQvnModelLinks = m_tSaved;
        CQvEventManager::Shutdown();
        s_pThis = nullptr;
    }

    CGameStandIns(const CGameStandIns&) = delete;
    CGameStandIns& operator=(const CGameStandIns&) = delete;

    // A team of the main object's team map.
    CQvnEquipo* AddTeam(CQvnMain& main, uint32_t id)
    {
        m_dqTeams.emplace_back();
        m_dqTeams.back().id = id;
        auto* team = reinterpret_cast<CQvnEquipo*>(&m_dqTeams.back());
        main.m_mapEquipos[static_cast<int32_t>(id)] = team;
        return team;
    }

    // The main object deletes its clubs: the stand-ins are taken out first.
    void Forget(CQvnMain& main)
    {
        main.m_mapEquipos.clear();
        main.m_pEquipoLibres = nullptr;
    }

    static SFakeTeam* T(const CQvnEquipo* t) { return reinterpret_cast<SFakeTeam*>(const_cast<CQvnEquipo*>(t)); }
    static SFakeFixture* F(const CQvnPartido* p)
    {
        return reinterpret_cast<SFakeFixture*>(const_cast<CQvnPartido*>(p));
    }

    size_t LiveFixtures() const
    {
        size_t n = 0;
        for (const auto& f : m_vecFixtures)
            n += f != nullptr;
        return n;
    }

private:
    static inline CGameStandIns* s_pThis = nullptr;
    SQvnModelLinks m_tSaved;
    std::deque<SFakeTeam> m_dqTeams;
    std::vector<std::unique_ptr<SFakeFixture>> m_vecFixtures;
};
