// The European cup and the European league over a small world of five
// fixture leagues and six further countries: qualification from the final
// tables, the group draws with the country rule, group stages, knock-outs
// to a winner; the faults of short pots and level shoot-outs.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <set>
#include <string>

#include "competitions/EuropaTestWorld.h"
#include "competitions/europe/QvnCopaEuropa.h"
#include "competitions/europe/QvnLigaEuropa.h"
#include "core/QvEventManager.h"
#include "core/QvProperties.h"
#include "gamedata/QvnJObject.h"
#include "matchsim/QvnPartido.h"

namespace {
constexpr int32_t kLigas = 5; // countries 0-4, ten clubs in division 0 each
constexpr int32_t kOtros = 6; // countries 5-10, eight clubs each, no league

struct SMundoEuropa
{
    CEuropaWorld world;
    std::vector<std::unique_ptr<CLigaTabla>> ligas;
    CQvnCopaEuropa copa;
    CQvnLigaEuropa liga;

    SMundoEuropa()
    {
        const char* keys[kLigas] = {"liga_es", "liga_it", "liga_fr", "liga_uk", "liga_de"};
        for (int32_t c = 0; c < kLigas; ++c)
        {
            std::vector<CQvnEquipo*> top;
            for (int32_t i = 0; i < 10; ++i)
                top.push_back(world.Club(100 * (c + 1) + i, c, 0, 50.0f + float(i)));
            auto league = std::make_unique<CLigaTabla>(keys[c]);
            league->m_iPais = c;
            league->Construir(top, {});
            league->InitTemporada(2012);
            world.m_mapLigas[c] = league.get();
            world.m_mapCompeticiones[keys[c]] = league.get();
            ligas.push_back(std::move(league));
        }
        for (int32_t c = kLigas; c < kLigas + kOtros; ++c)
            for (int32_t i = 0; i < 8; ++i)
                world.Club(100 * (c + 1) + i, c, 2, 60.0f + float(c * 8 + i));
        world.m_mapCompeticiones["copa_europa"] = &copa;
        world.m_mapCompeticiones["liga_europa"] = &liga;
        copa.Reset();
        liga.Reset();
        Cuotas(copa, 0, 2, 0);
        Cuotas(liga, 3, 5, 1);
    }

    // Quotas: the leagues' countries `ligaFijo` fixed places, the others
    // `otroFijo` fixed and `otroPosible` possible ones.
    static void Cuotas(CQvnCompeticionEuropea& comp, int32_t ligaFijo, int32_t otroFijo, int32_t otroPosible)
    {
        comp.m_arrParticipacion.clear();
        for (int32_t c = 0; c < kLigas + kOtros; ++c)
        {
            CQvnCompeticion::SRepresentation r;
            r.m_iPais = c;
            r.m_iFijas = c < kLigas ? ligaFijo : otroFijo;
            r.m_iMaximo = r.m_iFijas + (c < kLigas ? 0 : otroPosible);
            comp.m_arrParticipacion.push_back(r);
        }
    }

    // Every league fixture: the home side wins on odd fixture ids.
    void JugarLigas()
    {
        for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
        {
            CQvnPartido* p = CQvnPartido::Get(i);
            if (!p || p->GetPairingId() != -1)
                continue;
            p->SetGoles(QvRand() % 3, QvRand() % 3);
            world.GetCompeticion(p->GetCompeticion().c_str())->OnPartidoJugado(p);
        }
        for (auto& league : ligas)
        {
            league->SortGroups();
            league->UpdateRanking();
        }
    }
};

// Plays a European fixture the way the match record hands it over:
// normal time, then extra time and a shoot-out while the tie asks for them.
void Jugar(CQvnCompeticion& comp, CQvnPartido* p)
{
    p->SetGoles(QvRand() % 3, QvRand() % 3);
    comp.OnPartidoJugado(p);
    if (p->GetEstado() == 2 || p->GetEstado() == 3)
    {
        p->SetGolesProrroga(QvRand() % 2, QvRand() % 2);
        if (p->GetEstado() == 2)
            comp.OnPartidoJugado(p);
        comp.OnPartidoJugado(p);
    }
    if (p->GetEstado() == 4)
    {
        p->SetGolesPenaltis(4, 3 + (QvRand() & 1) * 2);
        comp.OnPartidoJugado(p);
    }
}

// Runs the days of a season: draws in key order, then the day's fixtures.
void Temporada(SMundoEuropa& m, const CQvnDate& from, const CQvnDate& to)
{
    for (CQvnDate day = from; day <= to; day.IncDay())
    {
        m.world.m_tHoy = day;
        m.copa.ProcesarDia(day);
        m.liga.ProcesarDia(day);
        std::vector<CQvnPartido*> fixtures;
        m.world.GetPartidosDia(day, fixtures);
        for (CQvnPartido* p : fixtures)
        {
            if (!p->GetEquipoLocal() || !p->GetEquipoVisitante() || p->GetEstado() == CQvnPartido::ESTADO_JUGADO)
                continue;
            if (p->GetCompeticion() == "copa_europa")
                Jugar(m.copa, p);
            else if (p->GetCompeticion() == "liga_europa")
                Jugar(m.liga, p);
        }
    }
}

std::set<CQvnEquipo*> Todos(CQvnCompeticionEuropea& comp)
{
    std::vector<CQvnEquipo*> teams;
    comp.GetEquipos(teams);
    return {teams.begin(), teams.end()};
}
} // namespace

class QvnEuropaTest : public ::testing::Test
{
protected:
    void SetUp() override { m = std::make_unique<SMundoEuropa>(); }
    std::unique_ptr<SMundoEuropa> m;
};

TEST_F(QvnEuropaTest, QualifyDrawAndPlayBothCompetitionsToAWinner)
{
    m->JugarLigas();
    m->copa.InitTemporada(2012);
    m->liga.InitTemporada(2012);

    // The cup: every league's first four, then two of each other country.
    const std::set<CQvnEquipo*> cupTeams = Todos(m->copa);
    ASSERT_EQ(cupTeams.size(), 32u);
    for (auto& league : m->ligas)
        for (size_t i = 0; i < 4; ++i)
            EXPECT_TRUE(cupTeams.count(league->m_arrRanking[i])) << league->m_sNombre.c_str();
    // The league: the next three of every table, no cup club, division 0.
    const std::set<CQvnEquipo*> leagueTeams = Todos(m->liga);
    ASSERT_EQ(leagueTeams.size(), 48u);
    for (auto& league : m->ligas)
        for (size_t i = 4; i < 7; ++i)
            EXPECT_TRUE(leagueTeams.count(league->m_arrRanking[i]));
    for (CQvnEquipo* t : leagueTeams)
        EXPECT_FALSE(cupTeams.count(t)) << t->m_iId;
    for (uint32_t p = 0; p < 4; ++p)
    {
        EXPECT_EQ(m->copa.m_arrBombos[p].size(), 8u);
        EXPECT_EQ(m->liga.m_arrBombos[p].size(), 12u);
    }
    // Seeds: the twelve best candidates by quality whose country had fixed
    // places left (the six other countries: the leagues used theirs).
    for (CQvnEquipo* seed : m->liga.m_arrBombos[0])
        EXPECT_GE(seed->m_iPais, kLigas);

    // Group draw dates: Wednesday 22 August 2012 for both.
    EXPECT_EQ(m->copa.m_tSorteoGrupos, CQvnDate(22, 8, 2012));
    EXPECT_EQ(m->liga.m_tSorteoGrupos, CQvnDate(22, 8, 2012));
    // Match days on Wednesdays (cup) and Thursdays (league) after match
    // week 3 (Saturday 1 September).
    EXPECT_EQ(m->copa.m_arrJornadas[0], CQvnDate(5, 9, 2012));
    EXPECT_EQ(m->liga.m_arrJornadas[0], CQvnDate(6, 9, 2012));

    Temporada(*m, CQvnDate(21, 8, 2012), CQvnDate(23, 8, 2012));
    EXPECT_EQ(m->world.m_arrEventos.size(), 2u);
    EXPECT_EQ(m->copa.m_uCurrentJornada, 1u);
    // Country rule: no two clubs of one country share a group.
    for (CQvnCompeticionEuropea* comp :
         {static_cast<CQvnCompeticionEuropea*>(&m->copa), static_cast<CQvnCompeticionEuropea*>(&m->liga)})
        for (const auto& table : comp->m_arrInfoLiguilla)
        {
            ASSERT_EQ(table.size(), 4u);
            std::set<int32_t> countries;
            for (const auto& entry : table)
                countries.insert(entry.first->m_iPais);
            EXPECT_EQ(countries.size(), 4u) << comp->m_sNombre.c_str();
        }
    // The seeded club plays at home on match days 1, 3 and 6.
    for (uint32_t g = 0; g < 8; ++g)
    {
        CQvnEquipo* seed = m->copa.m_arrLiguilla[6 * g].m_pIda->GetEquipoLocal();
        EXPECT_NE(std::find(m->copa.m_arrBombos[0].begin(), m->copa.m_arrBombos[0].end(), seed),
                  m->copa.m_arrBombos[0].end());
        for (int32_t day : {1, 3, 6})
        {
            int32_t home = 0;
            for (CQvnPartido* p : m->copa.GetPartidosGrupo(g, day))
                home += p->GetEquipoLocal() == seed;
            EXPECT_EQ(home, 1) << "match day " << day;
        }
    }
    // Before the first match day the table is in name order with zeros.
    const auto before = m->copa.GetClasificacionGrupo(0, -1);
    ASSERT_EQ(before.size(), 4u);
    for (size_t i = 1; i < before.size(); ++i)
        EXPECT_LT(std::string(before[i - 1].m_pEquipo->m_sNombreLargo.c_str()),
                  std::string(before[i].m_pEquipo->m_sNombreLargo.c_str()));

    Temporada(*m, CQvnDate(24, 8, 2012), CQvnDate(30, 6, 2013));

    for (CQvnCompeticionEuropea* comp :
         {static_cast<CQvnCompeticionEuropea*>(&m->copa), static_cast<CQvnCompeticionEuropea*>(&m->liga)})
    {
        SCOPED_TRACE(comp->m_sNombre.c_str());
        EXPECT_TRUE(comp->m_bFinished);
        CQvnEquipo* champion = comp->GetCampeon();
        ASSERT_NE(champion, nullptr);
        EXPECT_EQ(comp->m_pCampeon, champion);
        EXPECT_EQ(comp->GetPosicion(champion), 0);
        EXPECT_TRUE(m->world.Premio(champion->m_iId, 8, comp->m_sNombre.c_str()));
        CQvnEquipo* runnerUp = comp->GetFinal()->GetLoser();
        EXPECT_EQ(comp->GetPosicion(runnerUp), 1);
        EXPECT_TRUE(m->world.Premio(runnerUp->m_iId, 7, comp->m_sNombre.c_str()));
        EXPECT_EQ(comp->GetCurrentRound().m_eStage, 0);
        // Every group club not in the knock-out has a group position.
        for (uint32_t g = 0; g < comp->GetNumGrupos(); ++g)
        {
            const auto rows = comp->GetGrupoOrdenado(g);
            EXPECT_EQ(comp->GetPosicion(rows[3].m_pEquipo), 1003);
        }
        EXPECT_EQ(comp->m_uCurrentJornada, 6u);
    }
    // Round of 16 of the cup: the runner-up at home first, never against
    // its own group or country.
    for (int32_t n = 48; n < 56; ++n)
    {
        CQvnPairing* tie = m->copa.GetPairing(n);
        CQvnEquipo* home = tie->m_pIda->GetEquipoLocal();
        CQvnEquipo* away = tie->m_pIda->GetEquipoVisitante();
        EXPECT_NE(home->m_iPais, away->m_iPais);
        EXPECT_EQ(m->copa.GetPosicion(home) >= 101 || m->copa.GetPosicion(home) <= 1, true);
        EXPECT_EQ(tie->m_pVuelta->GetEquipoLocal(), away);
    }
    // The league's round of 32 holds the cup's eight third-placed clubs.
    int32_t thirds = 0;
    for (int32_t n = 72; n < 88; ++n)
        for (CQvnEquipo* t :
             {m->liga.GetPairing(n)->m_pIda->GetEquipoLocal(), m->liga.GetPairing(n)->m_pIda->GetEquipoVisitante()})
            thirds += cupTeams.count(t) ? 1 : 0;
    EXPECT_EQ(thirds, 8);
    // Semi-final winners meet in the final: tie 100 at home, 101 away.
    EXPECT_EQ(m->liga.GetFinal()->m_pIda->GetEquipoLocal(), m->liga.GetPairing(100)->GetWinner());
    EXPECT_EQ(m->liga.GetFinal()->m_pIda->GetEquipoVisitante(), m->liga.GetPairing(101)->GetWinner());
    EXPECT_EQ(m->copa.GetFinal()->m_pIda->GetEquipoLocal(), m->copa.GetPairing(60)->GetWinner());
    // Three draws each, one day event 7 per draw.
    EXPECT_EQ(m->world.m_arrEventos.size(), 6u);
    // The league's final is never in the country of the cup's final venue.
    ASSERT_EQ(m->copa.m_arrEstadios.size(), 1u);
    ASSERT_EQ(m->liga.m_arrEstadios.size(), 1u);
    EXPECT_NE(m->liga.m_arrEstadios[0]->m_iPais, m->copa.m_arrEstadios[0]->m_iPais);
    // The holder of the cup is what the leagues and cups see next season.
    EXPECT_EQ(m->world.GetCampeonCopaEuropa(), m->copa.m_pCampeon);
}

TEST_F(QvnEuropaTest, SavedSeasonReadsBack)
{
    m->copa.InitTemporada(2011); // the initial season keeps the definition's pots
    // Pots of eight clubs from eight countries.
    for (uint32_t c = 0; c < 4; ++c)
        for (int32_t i = 0; i < 8; ++i)
            m->copa.m_arrBombos[c].push_back(m->world.Equipo(100 * (i + 1) + static_cast<int32_t>(c)));
    m->copa.ProcesarDia(m->copa.m_tSorteoGrupos);
    ASSERT_TRUE(m->copa.m_bStarted);
    m->copa.m_arrLiguilla[0].m_pIda->SetGoles(2, 1);
    m->copa.OnPartidoJugado(m->copa.m_arrLiguilla[0].m_pIda);

    CQvnJObject node("copa_europa");
    m->copa.Save(&node);
    // A pot entry stored as text reads as the same id.
    node.GetChild("bombos")->GetChildAt(0)->GetChildAt(0)->SetText("100");
    CQvnCopaEuropa loaded;
    loaded.Reset();
    loaded.Load(&node);
    EXPECT_TRUE(loaded.m_bStarted);
    EXPECT_EQ(loaded.m_tSorteoGrupos, m->copa.m_tSorteoGrupos);
    EXPECT_EQ(loaded.m_tSorteoEliminatoria, m->copa.m_tSorteoEliminatoria);
    EXPECT_EQ(loaded.m_arrJornadas, m->copa.m_arrJornadas);
    for (uint32_t p = 0; p < 4; ++p)
        EXPECT_EQ(loaded.m_arrBombos[p], m->copa.m_arrBombos[p]);
    for (uint32_t g = 0; g < 8; ++g)
    {
        std::vector<CQvnEquipoLiga> a, b;
        m->copa.GetFilasGrupo(g, a);
        loaded.GetFilasGrupo(g, b);
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_EQ(std::tie(a[i].m_pEquipo, a[i].m_iPuntos, a[i].m_iGolesFavor),
                      std::tie(b[i].m_pEquipo, b[i].m_iPuntos, b[i].m_iGolesFavor));
    }
    EXPECT_EQ(loaded.m_arrLiguilla[5].m_pVuelta, m->copa.m_arrLiguilla[5].m_pVuelta);
    EXPECT_EQ(loaded.GetFinal()->m_pIda, m->copa.GetFinal()->m_pIda);
    EXPECT_EQ(loaded.m_arrEstadios, m->copa.m_arrEstadios);
}

TEST_F(QvnEuropaTest, ShortQualificationCancelsTheDrawWithoutFault)
{
    // No quotas at all: nobody but the leagues' places qualifies, far from
    // 32, and the pots cannot be drawn.
    m->copa.m_arrParticipacion.clear();
    m->JugarLigas();
    m->copa.InitTemporada(2012);
    EXPECT_LT(Todos(m->copa).size(), 32u);
    EXPECT_FALSE(m->copa.ProcesarDia(m->copa.m_tSorteoGrupos));
    EXPECT_FALSE(m->copa.m_bStarted);
    EXPECT_TRUE(m->world.m_arrEventos.empty());
    EXPECT_EQ(m->copa.GetPairing(0)->m_pIda, nullptr);
    // The later draws find nothing to draw and do not fail.
    m->copa.ProcesarDia(m->copa.m_tSorteoEliminatoria);
    m->copa.ProcesarDia(m->copa.m_tSorteoCuartos);
    EXPECT_EQ(m->copa.GetPosicion(m->world.Equipo(100)), -1);
}

TEST_F(QvnEuropaTest, GroupDrawRelaxesTheCountryRuleOnlyWhenNoGroupIsLeft)
{
    // Pot 1 holds eight clubs of country 0 while pot 0 spreads eight
    // countries: every club still finds a group; pots 2 and 3 (one country
    // each, different from pot 1's) never meet a compatriot.
    m->copa.InitTemporada(2011);
    for (int32_t i = 0; i < 8; ++i)
    {
        m->copa.m_arrBombos[0].push_back(m->world.Equipo(100 * (i + 1) + (i < kLigas ? 9 : 7)));
        m->copa.m_arrBombos[1].push_back(m->world.Equipo(100 + i));
        m->copa.m_arrBombos[2].push_back(m->world.Equipo(1000 + i));
        m->copa.m_arrBombos[3].push_back(m->world.Equipo(1100 + i));
    }
    // Four recent venues: the new one (a club of no venue's country) takes
    // entry (2011 - 2011) & 3.
    m->copa.m_arrEstadios = {m->world.Equipo(600), m->world.Equipo(700), m->world.Equipo(800), m->world.Equipo(900)};
    m->copa.SorteoGrupos();
    ASSERT_TRUE(m->copa.m_bStarted);
    for (const auto& table : m->copa.m_arrInfoLiguilla)
        EXPECT_EQ(table.size(), 4u);
    for (CQvnEquipo* candidate : m->world.m_arrCandidatosEstadio)
        EXPECT_TRUE(candidate->m_iPais < 5 || candidate->m_iPais > 8) << candidate->m_iId;
    EXPECT_EQ(m->copa.m_arrEstadios[0], m->world.m_arrCandidatosEstadio.front());
    EXPECT_EQ(m->copa.GetFinal()->m_pIda->GetEstadio(), m->world.GetEstadioEquipo(m->copa.m_arrEstadios[0]->m_iId));
}

TEST_F(QvnEuropaTest, LevelShootOutStillGivesTheNextRoundAWinner)
{
    m->copa.InitTemporada(2011);
    CQvnPairing* qf = m->copa.GetPairing(56);
    qf->m_pIda->SetEquipoLocal(m->world.Equipo(100));
    qf->m_pIda->SetEquipoVisitante(m->world.Equipo(200));
    qf->m_pVuelta->SetEquipoLocal(m->world.Equipo(200));
    qf->m_pVuelta->SetEquipoVisitante(m->world.Equipo(100));
    qf->m_pIda->SetGoles(1, 1);
    m->copa.OnPartidoJugado(qf->m_pIda);
    EXPECT_EQ(qf->GetWinner(), nullptr);
    qf->m_pVuelta->SetGoles(1, 1);
    m->copa.OnPartidoJugado(qf->m_pVuelta);
    ASSERT_EQ(qf->m_pVuelta->GetEstado(), 2);
    qf->m_pVuelta->SetGolesProrroga(0, 0);
    m->copa.OnPartidoJugado(qf->m_pVuelta);
    m->copa.OnPartidoJugado(qf->m_pVuelta);
    ASSERT_EQ(qf->m_pVuelta->GetEstado(), 4);
    qf->m_pVuelta->SetGolesPenaltis(3, 3);
    m->copa.OnPartidoJugado(qf->m_pVuelta);
    CQvnEquipo* winner = qf->GetWinner();
    ASSERT_NE(winner, nullptr);
    // Quarter-final 56's winner is the home side of semi-final 60's first leg.
    EXPECT_EQ(m->copa.GetPairing(60)->m_pIda->GetEquipoLocal(), winner);
    EXPECT_EQ(m->copa.GetPairing(60)->m_pVuelta->GetEquipoVisitante(), winner);
    EXPECT_TRUE(m->world.Premio(winner->m_iId, 6, "copa_europa"));
}

TEST_F(QvnEuropaTest, FirstLegsAndUndecidedTiesFireNothing)
{
    m->liga.InitTemporada(2011);
    int32_t solved = 0;
    CQvEventManager::GetEvent<CQvProperties>("OnPairingSolved")->SubscribeFn(this, [&](const CQvProperties&) {
        ++solved;
    });
    CQvnPairing* tie = m->liga.GetPairing(73);
    for (CQvnPartido* p : {tie->m_pIda, tie->m_pVuelta})
    {
        p->SetEquipoLocal(m->world.Equipo(p == tie->m_pIda ? 100 : 200));
        p->SetEquipoVisitante(m->world.Equipo(p == tie->m_pIda ? 200 : 100));
    }
    tie->m_pIda->SetGoles(0, 3);
    m->liga.OnPartidoJugado(tie->m_pIda);
    EXPECT_EQ(solved, 0);
    EXPECT_TRUE(m->world.m_arrPremios.empty());
    tie->m_pVuelta->SetGoles(0, 0);
    m->liga.OnPartidoJugado(tie->m_pVuelta);
    EXPECT_EQ(solved, 1);
    // Tie 73's winner is the away side of round-of-16 tie 88's first leg.
    EXPECT_EQ(m->liga.GetPairing(88)->m_pIda->GetEquipoVisitante(), m->world.Equipo(200));
    EXPECT_TRUE(m->world.Premio(200, 4, "liga_europa"));
    EXPECT_EQ(m->liga.GetPosicion(m->world.Equipo(100)), 104);
    CQvEventManager::FindEvent("OnPairingSolved")->Unsubscribe(this);
}

// The match record plays the final and reports every period to the cup
// through the competition calls, extra time and shoot-out included.
TEST_F(QvnEuropaTest, FinalPlayedByTheMatchRecordCrownsAHolder)
{
    m->copa.InitTemporada(2011);
    CQvnPartido* final = m->copa.GetFinal()->m_pIda;
    final->SetEquipoLocal(m->world.Equipo(100));
    final->SetEquipoVisitante(m->world.Equipo(200));
    final->PlayPartido();
    ASSERT_TRUE(m->copa.m_bFinished);
    EXPECT_EQ(final->GetEstado(), CQvnPartido::ESTADO_JUGADO);
    CQvnEquipo* holder = m->copa.m_pCampeon;
    ASSERT_TRUE(holder == m->world.Equipo(100) || holder == m->world.Equipo(200));
    EXPECT_EQ(m->copa.GetCampeon(), holder);
    EXPECT_TRUE(m->world.Premio(holder->m_iId, 8, "copa_europa"));
}

// A listener may reset the competition while a decided tie is announced.
TEST_F(QvnEuropaTest, ListenerResettingTheCupDuringAnnouncementsIsSafe)
{
    m->copa.InitTemporada(2011);
    CQvEventManager::GetEvent<CQvProperties>("OnEquipoEliminado")->SubscribeFn(this, [&](const CQvProperties&) {
        m->copa.Reset();
    });
    CQvnPairing* sf = m->copa.GetPairing(61);
    CQvnPartido* ida = sf->m_pIda;
    CQvnPartido* vuelta = sf->m_pVuelta;
    for (CQvnPartido* p : {ida, vuelta})
    {
        p->SetEquipoLocal(m->world.Equipo(p == ida ? 100 : 200));
        p->SetEquipoVisitante(m->world.Equipo(p == ida ? 200 : 100));
        p->SetGoles(p == ida ? 2 : 0, p == ida ? 0 : 1); // 100 through
    }
    m->copa.OnPartidoJugado(ida);
    m->copa.OnPartidoJugado(vuelta);
    CQvEventManager::FindEvent("OnEquipoEliminado")->Unsubscribe(this);
    EXPECT_EQ(sf->GetWinner(), nullptr); // the reset cleared it
    EXPECT_EQ(m->copa.GetFinal()->m_pIda, nullptr);
    EXPECT_FALSE(m->copa.m_bFinished);
}

// A country's places add up from the definition's numbers without overflow,
// the highest ones included.
TEST_F(QvnEuropaTest, DefinitionQuotasAddUpWithoutOverflow)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<competicion>
        <participacion><pais>es</pais><fijo>2147483647</fijo><posible>1</posible></participacion>
        <participacion><pais>it</pais><fijo>-2147483648</fijo><posible>-1</posible></participacion>
        <participacion><pais>fr</pais><fijo>2</fijo><posible>1</posible></participacion></competicion>)"));
    CQvnCopaEuropa copa;
    copa.LoadDefinition(doc.child("competicion"));
    ASSERT_EQ(copa.m_arrParticipacion.size(), 3u);
    EXPECT_EQ(copa.m_arrParticipacion[0].m_iMaximo, INT32_MAX);
    EXPECT_EQ(copa.m_arrParticipacion[1].m_iMaximo, INT32_MIN);
    EXPECT_EQ(copa.m_arrParticipacion[2].m_iMaximo, 3);
}
