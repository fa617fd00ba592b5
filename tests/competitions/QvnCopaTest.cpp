// National cups: definitions, season set-ups, draw days, entrants, played
// rounds with their events, positions, English replays and saved cups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "competitions/CompTestLiga.h"
#include "competitions/CompTestWorld.h"
#include "competitions/cups/QvnCopasNacionales.h"
#include "core/QvETranslate.h"
#include "core/QvProperties.h"
#include "core/files/QvEFileManager.h"
#include "gamedata/QvnJObject.h"
#include "support/TraceCapture.h"

namespace {
// A country of two divisions of 18 behind a cup; the user runs team 117.
struct SCountry
{
    explicit SCountry(CCompTestWorld& world, int32_t top = 18, int32_t second = 18)
    {
        std::vector<CQvnEquipo*> a, b;
        for (int32_t i = 0; i < top; ++i)
            a.push_back(world.AddEquipo(1 + i, nullptr, 4));
        for (int32_t i = 0; i < second; ++i)
            b.push_back(world.AddEquipo(101 + i, nullptr, 4));
        league.Construir(a, b);
        world.m_pLiga = &league;
    }
    CTestLiga league{"liga_de"};
};

CQvnDate Date(int d, int m, int y) { return CQvnDate(d, m, y); }

void FireDraw(const CQvnCopa& cup, int32_t stage, const CQvnDate& day)
{
    CQvProperties bag;
    bag.Set<CQvnDate>("Day", day);
    CQvEventManager::GetEvent<CQvProperties>(cup.GetNombreEventoSorteo(stage).c_str())->Fire(bag);
}

// Names of the cup events fired, in order.
struct SEventLog
{
    SEventLog()
    {
        for (const char* name : {"OnPairingSolved", "OnEquipoEliminado", "OnEndStage", "OnEndCompeticion"})
            CQvEventManager::GetEvent<CQvProperties>(name)->SubscribeFn(
                this, [this, name](const CQvProperties&) { names.push_back(name); });
    }
    ~SEventLog()
    {
        for (const char* name : {"OnPairingSolved", "OnEquipoEliminado", "OnEndStage", "OnEndCompeticion"})
            CQvEventManager::FindEvent(name)->Unsubscribe(this);
    }
    std::vector<std::string> names;
};
} // namespace

TEST(QvnCopaTest, DefinitionGivesHolderAndRunnerUp)
{
    CCompTestWorld world;
    CTraceCapture trace;
    world.AddEquipo(101);
    CQvEFileManager::PushDirectory((QV_TEST_FIXTURES + "/competitions").c_str());
    CQvnCopaDE cup;
    cup.LoadConfig();
    CQvEFileManager::PopDirectory();
    EXPECT_EQ(cup.m_iId, 15);
    EXPECT_EQ(cup.m_eTipo, QVN_TIPO_COMPETICION_COPA);
    EXPECT_EQ(cup.m_iPais, 4);
    EXPECT_EQ(cup.GetUltimoCampeon(), world.Equipo(101));
    EXPECT_EQ(cup.GetUltimoSubcampeon(), nullptr);
    EXPECT_TRUE(trace.Contains("#?WARN: [copa_de] campeón [101] o subcampeón [777] desconocido"));

    // Without the elements the ids read 0, the free-agents club, which is
    // never a holder.
    world.AddEquipo(0, "Libres");
    CQvEFileManager::PushDirectory((QV_TEST_FIXTURES + "/competitions").c_str());
    CQvnCopa2FR second;
    second.LoadConfig();
    CQvEFileManager::PopDirectory();
    EXPECT_EQ(second.m_eTipo, QVN_TIPO_COMPETICION_COPA2);
    EXPECT_EQ(second.GetUltimoCampeon(), nullptr);
    EXPECT_EQ(second.GetUltimoSubcampeon(), nullptr);
}

TEST(QvnCopaTest, GermanSeasonStagesDatesAndDraw)
{
    CCompTestWorld world;
    SCountry country(world);
    CQvnCopaDE cup;
    cup.m_iPais = 4;
    cup.InitTemporada(2012);

    ASSERT_EQ(cup.m_tournament.GetNumStages(), 5u);
    struct
    {
        int32_t stage;
        size_t ties;
        CQvnDate date;
        uint32_t flags;
        int32_t advance;
    } expected[] = {
        {10, 16, Date(26, 9, 2012), 0x8, 0},  {9, 8, Date(2, 12, 2012), 0x10, 0},  {2, 4, Date(2, 1, 2013), 0x800, 0},
        {1, 2, Date(13, 2, 2013), 0x1000, 0}, {0, 1, Date(7, 4, 2013), 0x2000, 3},
    };
    for (const auto& e : expected)
    {
        const CQvnStage& stage = cup.m_tournament.GetStage(e.stage);
        ASSERT_EQ(stage.m_arrPairings.size(), e.ties) << e.stage;
        EXPECT_EQ(stage.m_eAdvance, e.advance) << e.stage;
        for (const CQvnPairing& tie : stage.m_arrPairings)
        {
            EXPECT_EQ(tie.m_pIda->GetFecha(), e.date) << e.stage;
            EXPECT_EQ(tie.m_pIda->GetFlags(), e.flags) << e.stage;
            EXPECT_EQ(tie.m_pIda->GetEquipoLocalId(), -1);
            EXPECT_EQ(tie.m_pVuelta, nullptr);
            EXPECT_EQ(tie.m_pIda->GetPairingId(), tie.m_iId);
        }
    }
    EXPECT_STREQ(cup.m_tournament.GetStage(9).m_sNombre.c_str(), "$COMPETICION_FASE_TURNO_3");
    EXPECT_EQ(cup.GetFinal()->m_iId, 0);
    EXPECT_EQ(cup.m_tournament.GetStage(1).m_arrPairings[1].m_iId, 2);
    EXPECT_EQ(cup.GetCampeon(), nullptr);
    EXPECT_EQ(world.m_arrEventosDia, (std::vector<std::string>{Date(15, 9, 2012).ToString().c_str() +
                                                               std::string(" OnSorteo_copa_de_round_2")}));

    // The draw day starts the cup: 32 entrants, every division-0 team and the
    // user's team among them, and the draw screen is queued.
    world.m_arrUsuarios = {world.Equipo(117)};
    FireDraw(cup, 10, Date(15, 9, 2012));
    EXPECT_TRUE(cup.m_bStarted);
    EXPECT_EQ(cup.m_eFaseActual, 10);
    std::vector<CQvnEquipo*> entrants;
    cup.m_tournament.GetStage(10).GetEquipos(entrants);
    std::set<CQvnEquipo*> distinct(entrants.begin(), entrants.end());
    EXPECT_EQ(distinct.size(), 32u);
    EXPECT_EQ(distinct.count(nullptr), 0u);
    for (int32_t id = 1; id <= 18; ++id)
        EXPECT_EQ(distinct.count(world.Equipo(id)), 1u) << id;
    EXPECT_EQ(distinct.count(world.Equipo(117)), 1u);
    ASSERT_EQ(world.m_arrEventos.size(), 1u);
    EXPECT_EQ(world.m_arrEventos[0].type, QvnComp::MAINEVENT_SHOWPANTALLA_SORTEOCOMPETICION);

    // Another day's event does nothing.
    FireDraw(cup, 10, Date(16, 9, 2012));
    EXPECT_EQ(world.m_arrEventos.size(), 1u);
}

TEST(QvnCopaTest, RoundsAdvanceWithTheirEventsUpToTheFinal)
{
    CCompTestWorld world;
    SCountry country(world);
    CQvnCopaDE cup;
    cup.m_iPais = 4;
    cup.InitTemporada(2012);
    FireDraw(cup, 10, Date(15, 9, 2012));
    SEventLog log;

    int32_t quarterLoser = -1;
    for (int32_t stage : {10, 9, 2, 1, 0})
    {
        ASSERT_EQ(cup.m_eFaseActual, stage);
        auto& ties = cup.m_tournament.GetStage(stage).m_arrPairings;
        for (size_t k = 0; k < ties.size(); ++k)
        {
            CQvnPartido* p = ties[k].m_pIda;
            ASSERT_NE(p->GetEquipoLocalId(), -1) << stage;
            p->SetGoles(2, 0);
            p->SetEstado(1, false);
            log.names.clear();
            cup.OnPartidoJugado(p);
            EXPECT_EQ(ties[k].GetWinner()->m_iId, p->GetEquipoLocalId());
            std::vector<std::string> events = {"OnPairingSolved", "OnEquipoEliminado"};
            if (stage == 0)
                events.push_back("OnEndCompeticion");
            else if (k + 1 == ties.size())
                events.push_back("OnEndStage");
            EXPECT_EQ(log.names, events) << stage << " " << k;
            if (stage == 2 && k == 0)
                quarterLoser = p->GetEquipoVisitanteId();
        }
    }
    const CQvnPairing* final = cup.GetFinal();
    CQvnEquipo* champion = final->GetWinner();
    ASSERT_NE(champion, nullptr);
    EXPECT_EQ(cup.GetCampeon(), champion);
    EXPECT_EQ(cup.GetUltimoCampeon(), champion);
    EXPECT_EQ(cup.GetUltimoSubcampeon(), final->GetLoser());
    EXPECT_TRUE(cup.m_bFinished);
    EXPECT_EQ(cup.GetPosicion(champion), 0);
    EXPECT_EQ(cup.GetPosicion(final->GetLoser()), 1);
    EXPECT_EQ(cup.GetPosicion(world.Equipo(quarterLoser)), 102);
    EXPECT_EQ(cup.GetPosicion(world.AddEquipo(999)), -1);
    CQvEString text;
    bool isChampion = false;
    cup.GetInfoCampeon(champion, nullptr, text, isChampion);
    EXPECT_TRUE(isChampion);
}

TEST(QvnCopaTest, FinalistBeforeTheFinalAndFirstLegs)
{
    CCompTestWorld world;
    SCountry country(world);
    // A winter break: week 21 is three weeks after week 20.
    CQvnMatchDay late;
    late.m_uNumero = 21;
    late.m_tFecha = Date(19, 1, 2013);
    late.m_iDiaSemana = 5;
    country.league.m_arrFechas.push_back(late);
    CQvnCopa2UK cup;
    cup.m_iPais = 3;
    cup.InitTemporada(2012);
    // Semi-final second legs are on the Wednesday after week 21, not a week
    // after the first legs.
    const CQvnPairing& semi = cup.m_tournament.GetStage(1).m_arrPairings[0];
    ASSERT_NE(semi.m_pVuelta, nullptr);
    EXPECT_EQ(semi.m_pIda->GetFecha(), Date(2, 1, 2013));
    EXPECT_EQ(semi.m_pVuelta->GetFecha(), Date(23, 1, 2013));
    EXPECT_EQ(semi.m_pIda->GetFlags(), 0x1002u);
    EXPECT_EQ(semi.m_pVuelta->GetFlags(), 0x1004u);
    EXPECT_EQ(cup.GetPartidoIda(semi.m_pVuelta), semi.m_pIda);
    EXPECT_EQ(cup.GetPartidoIda(semi.m_pIda), nullptr);

    // A first leg fires nothing, however it ends.
    cup.m_eFaseActual = 1;
    semi.m_pIda->SetEquipoLocalId(1);
    semi.m_pIda->SetEquipoVisitanteId(2);
    semi.m_pVuelta->SetEquipoLocalId(2);
    semi.m_pVuelta->SetEquipoVisitanteId(1);
    semi.m_pIda->SetGoles(3, 0);
    SEventLog log;
    cup.OnPartidoJugado(semi.m_pIda);
    EXPECT_TRUE(log.names.empty());
    EXPECT_EQ(semi.m_pIda->GetEstado(), 5);

    // Finalist before the final is played: 100.
    CQvnPartido* final = cup.GetFinal()->m_pIda;
    final->SetEquipoLocalId(5);
    final->SetEquipoVisitanteId(6);
    EXPECT_EQ(cup.GetPosicion(world.Equipo(5)), 100);
}

TEST(QvnCopaTest, EnglishRoundsAreReplayedWhenLevel)
{
    CCompTestWorld world;
    SCountry country(world);
    world.Equipo(5)->m_iParent = 1;
    CQvnCopaUK cup;
    cup.m_iPais = 3;
    cup.InitTemporada(2012);
    // The semi-finals and the final are at the final's venue; here none.
    FireDraw(cup, 8, CQvnLeagueGroup::GetFechaJornada(23, country.league.m_arrFechas));
    std::vector<CQvnEquipo*> entrants;
    cup.m_tournament.GetStage(8).GetEquipos(entrants);
    EXPECT_EQ(std::count(entrants.begin(), entrants.end(), world.Equipo(5)), 0);

    SEventLog log;
    CQvnPairing& tie = cup.m_tournament.GetStage(8).m_arrPairings[0];
    CQvnPartido* first = tie.m_pIda;
    world.m_tHoy = first->GetFecha();
    first->SetGoles(1, 1);
    cup.OnPartidoJugado(first);
    EXPECT_EQ(first->GetEstado(), 5);
    ASSERT_NE(tie.m_pReplay, nullptr);
    EXPECT_EQ(tie.GetWinner(), nullptr);
    CQvnPartido* replay = tie.m_pReplay;
    CQvnDate twoDaysLater = first->GetFecha();
    twoDaysLater.AddToDay(2);
    EXPECT_EQ(replay->GetFecha(), twoDaysLater);
    EXPECT_EQ(replay->GetEquipoLocalId(), first->GetEquipoVisitanteId());
    EXPECT_EQ(replay->GetEquipoVisitanteId(), first->GetEquipoLocalId());
    EXPECT_EQ(replay->GetFlags(), 0x10000020u);
    EXPECT_EQ(replay->GetPairingId(), tie.m_iId);

    // The replay goes to extra time and penalties.
    replay->SetGoles(0, 0);
    cup.OnPartidoJugado(replay);
    EXPECT_EQ(replay->GetEstado(), 2);
    cup.OnPartidoJugado(replay);
    replay->SetGolesProrroga(0, 0);
    cup.OnPartidoJugado(replay);
    EXPECT_EQ(replay->GetEstado(), 4);
    replay->SetGolesPenaltis(2, 4);
    cup.OnPartidoJugado(replay);
    EXPECT_EQ(replay->GetEstado(), 5);
    EXPECT_EQ(tie.GetWinner()->m_iId, first->GetEquipoLocalId());
    EXPECT_TRUE(log.names.empty());
    CQvETranslateTable::Get().Replace("COMPETICION_FASE_TURNO_4", "Cuarta ronda");
    CQvETranslateTable::Get().Replace("PARTIDO_INFO_REPLAY", "(repetición)");
    EXPECT_STREQ(cup.GetPartidoInfo(replay).c_str(), "Cuarta ronda (repetición)");
    EXPECT_STREQ(cup.GetPartidoInfo(first).c_str(), "Cuarta ronda");
}

// Divisions too small for the cup: the fill stops with what there is.
TEST(QvnCopaTest, EntrantFillStopsWhenTheDivisionsRunOut)
{
    CCompTestWorld world;
    CTraceCapture trace;
    SCountry country(world, 4, 3);
    for (int kind = 0; kind < 2; ++kind)
    {
        std::unique_ptr<CQvnCopaSorteada> cup;
        if (kind == 0)
            cup = std::make_unique<CQvnCopaDE>();
        else
            cup = std::make_unique<CQvnCopa2FR>();
        cup->m_iPais = 4;
        cup->InitTemporada(2012);
        cup->InitParticipantes();
        std::vector<CQvnEquipo*> entrants;
        cup->m_tournament.GetStage(10).GetEquipos(entrants);
        std::set<CQvnEquipo*> distinct(entrants.begin(), entrants.end());
        distinct.erase(nullptr);
        EXPECT_EQ(distinct.size(), 7u) << kind;
    }
    EXPECT_TRUE(trace.Contains("#!ERROR: [copa_de] sólo 7 participantes de 32"));

    // Without a league there is no season at all.
    world.m_pLiga = nullptr;
    CQvnCopaFR orphan;
    orphan.InitTemporada(2012);
    EXPECT_EQ(orphan.m_tournament.GetNumStages(), 0u);
    orphan.InitParticipantes();
    EXPECT_TRUE(trace.Contains("#!ERROR: [copa_fr] sin liga: la copa no tiene temporada"));
}

TEST(QvnCopaTest, SavedCupSubscribesToItsDrawsOnce)
{
    CCompTestWorld world;
    SCountry country(world);
    CQvnCopaFR cup;
    cup.m_iPais = 2;
    cup.InitTemporada(2012);
    cup.m_pCampeon = world.Equipo(3);
    CQvnJParam root;
    cup.Save(&root);
    EXPECT_EQ(root.GetChild("subcampeon")->GetUInt(), 0xFFFFFFFFu);

    CQvnCopaFR loaded;
    loaded.m_iPais = 2;
    loaded.Load(&root);
    loaded.Load(&root);
    EXPECT_EQ(loaded.GetUltimoCampeon(), world.Equipo(3));
    EXPECT_EQ(loaded.GetUltimoSubcampeon(), nullptr);
    EXPECT_EQ(loaded.m_eFaseActual, 13);
    EXPECT_EQ(loaded.m_tournament.GetNumStages(), 5u);
    ASSERT_EQ(loaded.m_arrSorteos.size(), 1u);
    const CQvnDate drawDay = loaded.m_arrSorteos[0].m_tFecha;
    EXPECT_EQ(drawDay, CQvnLeagueGroup::GetFechaJornada(22, country.league.m_arrFechas));

    // The original cup leaves the event; the loaded one answers once.
    cup.ClearSorteos();
    world.m_arrEventos.clear();
    FireDraw(loaded, 4, drawDay);
    EXPECT_EQ(world.m_arrEventos.size(), 1u);
    EXPECT_TRUE(loaded.m_bStarted);
}

TEST(QvnCopaTest, EuropeanLeaguePlace)
{
    CCompTestWorld world;
    SCountry country(world);
    struct
    {
        const char* name;
        std::vector<int32_t> copaEuropa, ligaEuropa;
        bool runnerUpRule;
        std::vector<int32_t> expected;
    } cases[] = {
        {"holder not qualified", {}, {}, true, {1}},
        {"holder in the European cup: runner-up", {1}, {}, true, {2}},
        {"holder only in the European league: nobody", {}, {1}, true, {}},
        {"base rule: nobody when the holder qualified", {1}, {}, false, {}},
        {"runner-up qualified too", {1, 2}, {}, true, {}},
    };
    for (const auto& c : cases)
    {
        country.league.m_arrCopaEuropa.clear();
        country.league.m_arrLigaEuropa.clear();
        for (int32_t id : c.copaEuropa)
            country.league.m_arrCopaEuropa.push_back(world.Equipo(id));
        for (int32_t id : c.ligaEuropa)
            country.league.m_arrLigaEuropa.push_back(world.Equipo(id));
        std::unique_ptr<CQvnCopa> cup;
        if (c.runnerUpRule)
            cup = std::make_unique<CQvnCopaDE>();
        else
            cup = std::make_unique<CQvnCopa2FR>();
        cup->m_pCampeon = world.Equipo(1);
        cup->m_pSubcampeon = world.Equipo(2);
        std::vector<CQvnEquipo*> list;
        cup->AddClasificadoEuropa(list);
        std::vector<int32_t> ids;
        for (const CQvnEquipo* t : list)
            ids.push_back(t->m_iId);
        EXPECT_EQ(ids, c.expected) << c.name;
    }
}

// Match weeks on Wednesdays: the cups play the Wednesday after, the Italian
// cup the same Wednesday; its first round is dated by the calendar.
TEST(QvnCopaTest, BracketCupSetUpsAndWednesdayWeeks)
{
    CCompTestWorld world;
    SCountry country(world);
    country.league.m_arrFechas[0].m_tFecha = Date(22, 8, 2012);
    CQvnCopaDE german;
    german.m_iPais = 4;
    german.InitTemporada(2012);
    EXPECT_EQ(german.m_tournament.GetStage(10).m_arrPairings[0].m_pIda->GetFecha(), Date(3, 10, 2012));

    CQvnCopaIT italian;
    italian.m_iPais = 1;
    italian.InitTemporada(2012);
    const struct
    {
        int32_t stage;
        size_t ties;
        CQvnDate date;
        int32_t advance;
    } cases[] = {{10, 20, Date(8, 8, 2012), 2},
                 {9, 16, Date(29, 8, 2012), 0},
                 {8, 8, Date(31, 10, 2012), 1},
                 {1, 2, Date(16, 1, 2013), 0}};
    for (const auto& c : cases)
    {
        const CQvnStage& stage = italian.m_tournament.GetStage(c.stage);
        ASSERT_EQ(stage.m_arrPairings.size(), c.ties) << c.stage;
        EXPECT_EQ(stage.m_arrPairings[0].m_pIda->GetFecha(), c.date) << c.stage;
        EXPECT_EQ(stage.m_eAdvance, c.advance) << c.stage;
    }
    EXPECT_EQ(italian.m_tournament.GetStage(1).m_arrPairings[0].m_pVuelta->GetFecha(), Date(23, 1, 2013));
    ASSERT_EQ(italian.m_arrSorteos.size(), 2u);
    EXPECT_EQ(italian.m_arrSorteos[0].m_tFecha, Date(5, 8, 2012));
    EXPECT_EQ(italian.m_arrSorteos[1].m_tFecha, Date(21, 11, 2012));
    EXPECT_EQ(italian.m_eSigSorteo, 13);

    CQvnCopaES spanish;
    spanish.m_iPais = 0;
    spanish.InitTemporada(2012);
    EXPECT_EQ(spanish.m_tournament.GetNumStages(), 6u);
    const CQvnPairing& last16 = spanish.m_tournament.GetStage(3).m_arrPairings[7];
    ASSERT_NE(last16.m_pVuelta, nullptr);
    EXPECT_EQ(last16.m_pIda->GetFlags(), 0x402u);
    CQvnDate weekLater = last16.m_pIda->GetFecha();
    weekLater.AddWeeks(1);
    EXPECT_EQ(last16.m_pVuelta->GetFecha(), weekLater);
    EXPECT_EQ(spanish.m_tournament.GetStage(5).m_arrPairings.size(), 32u);
    EXPECT_EQ(spanish.GetFinal()->m_pIda->GetEstadio(), nullptr);
}

// A listener of the tie's event may reset the cup under the caller's feet.
TEST(QvnCopaTest, ListenerResettingTheCupDuringAnEvent)
{
    CCompTestWorld world;
    SCountry country(world);
    CQvnCopaDE cup;
    cup.m_iPais = 4;
    cup.InitTemporada(2012);
    cup.InitParticipantes();
    std::vector<int32_t> losers;
    auto* solved = CQvEventManager::GetEvent<CQvProperties>("OnPairingSolved");
    auto* out = CQvEventManager::GetEvent<CQvProperties>("OnEquipoEliminado");
    solved->SubscribeFn(&cup, [&cup](const CQvProperties&) { cup.Reset(); });
    out->SubscribeFn(&cup,
                     [&losers](const CQvProperties& bag) { losers.push_back(bag.Get<CQvnEquipo*>("Equipo")->m_iId); });
    CQvnPartido* p = cup.m_tournament.GetStage(10).m_arrPairings[0].m_pIda;
    p->SetGoles(0, 1);
    cup.OnPartidoJugado(p);
    EXPECT_EQ(losers, (std::vector<int32_t>{p->GetEquipoLocalId()}));
    EXPECT_EQ(cup.m_tournament.GetNumStages(), 0u);
    solved->Unsubscribe(&cup);
    out->Unsubscribe(&cup);
}

// The user's assistant: a win gives 1073; a defeat in the round of the
// cup objective gives 1074 while that round is still open, nothing once
// the defeat completed it.
TEST(QvnCopaTest, AssistantMessagesAfterTheUsersTie)
{
    struct
    {
        const char* name;
        bool userWins;
        bool lastOfRound;
        std::vector<int32_t> messages;
    } cases[] = {
        {"win", true, false, {1073}},
        {"out with the round open", false, false, {1074}},
        {"out completing the round", false, true, {}},
    };
    for (const auto& c : cases)
    {
        CCompTestWorld world;
        SCountry country(world);
        int dummy = 0;
        CQvnEquipo* user = world.Equipo(117);
        user->SetUser(reinterpret_cast<CQvnUser*>(&dummy));
        world.m_arrUsuarios = {user};
        world.m_iObjetivoCopa = 10;
        CQvnCopaDE cup;
        cup.m_iPais = 4;
        cup.InitTemporada(2012);
        cup.InitParticipantes();
        auto& ties = cup.m_tournament.GetStage(10).m_arrPairings;
        CQvnPairing* mine = nullptr;
        for (auto& tie : ties)
            if (tie.HasEquipo(user))
                mine = &tie;
        ASSERT_NE(mine, nullptr) << c.name;
        if (c.lastOfRound)
            for (auto& tie : ties)
                if (&tie != mine)
                {
                    tie.m_pIda->SetGoles(1, 0);
                    cup.OnPartidoJugado(tie.m_pIda);
                }
        world.m_arrMensajes.clear();
        const bool userAtHome = mine->m_pIda->GetEquipoLocalId() == 117;
        mine->m_pIda->SetGoles(userAtHome == c.userWins ? 2 : 0, userAtHome == c.userWins ? 0 : 2);
        cup.OnPartidoJugado(mine->m_pIda);
        EXPECT_EQ(world.m_arrMensajes, c.messages) << c.name;
        user->SetUser(nullptr);
    }
}

// From the definition files to a season: the league's groups and fixtures,
// then the cup dated by the league's match weeks and started on its draw day.
TEST(QvnCopaTest, DefinitionsBuildALeagueAndItsCup)
{
    CCompTestWorld world;
    CTraceCapture trace;
    for (int32_t id : {101, 102, 103, 104, 105, 106, 201, 202, 203, 204})
        world.AddEquipo(id, nullptr, 4);
    CQvEFileManager::PushDirectory((QV_TEST_FIXTURES + "/competitions").c_str());
    CTestLiga league;
    league.LoadConfig();
    CQvnCopaDE cup;
    cup.LoadConfig();
    CQvEFileManager::PopDirectory();
    world.m_pLiga = &league;

    league.InitTemporada(2012);
    // 6 teams: 30 fixtures; 4 teams: 12.
    EXPECT_EQ(CQvnPartido::GetCount(), 42);
    EXPECT_EQ(league.GetGroup(0, 0)->GetJornada(10)[0]->GetFecha(), CQvnDate(20, 10, 2012));
    EXPECT_EQ(league.GetGroup(1, 0)->GetJornada(6).size(), 2u);

    cup.InitTemporada(2012);
    EXPECT_EQ(CQvnPartido::GetCount(), 42 + 31);
    // Week 16 counts from the anchor of week 12 (3 November): 1 December,
    // a Saturday; the round of 16 is the Sunday after.
    EXPECT_EQ(cup.m_tournament.GetStage(9).m_arrPairings[0].m_pIda->GetFecha(), CQvnDate(2, 12, 2012));
    FireDraw(cup, 10, CQvnDate(15, 9, 2012));
    EXPECT_TRUE(cup.m_bStarted);
    std::vector<CQvnEquipo*> entrants;
    cup.m_tournament.GetStage(10).GetEquipos(entrants);
    std::set<CQvnEquipo*> distinct(entrants.begin(), entrants.end());
    distinct.erase(nullptr);
    EXPECT_EQ(distinct.size(), 10u);
    EXPECT_TRUE(trace.Contains("#!ERROR: [copa_de] sólo 10 participantes de 32"));
}
