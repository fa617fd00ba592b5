#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <vector>

#include "app/QvnSimulatorMode.h"
#include "club/ClubTestWorld.h"
#include "club/ports/QvnMatchPort.h"
#include "core/QvECrc32.h"
#include "core/QvEventManager.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "gamedata/QvnJObject.h"
#include "match/pitch/QvCamp.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "matchsim/FixtureCompetitionCalls.h"
#include "matchsim/QvnPartePartido.h"
#include "matchsim/QvnPartido.h"
#include "screens/QvnUIPenaltyWin.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/tables/QvnUILanzadoresDescriptor.h"
#include "screens/tables/QvnUITabla.h"
#include "ui/QvnAnim.h"
#include "ui/UITestSupport.h"

namespace {
const SAtributos kMedio{70, 70, 70, 70, 70};
int g_iJugados = 0;
// The competition counts the periods it is told of.
struct CCountingCompetition : qvtest::CFixtureCompetitionCalls
{
    void OnJugado(CQvnPartido*) override { ++g_iJugados; }
};
} // namespace

// The facts of a fixture as the game reads them (who was sent off).
struct SHechosPort : IQvnMatchPort
{
    const SQvnMatchFacts* GetHechosPartido(const CQvnPartido* partido) override
    {
        return partido ? &partido->GetHechos() : nullptr;
    }
};

class QvnUIPenaltyWinTest : public ClubWorld
{
protected:
    void SetUp() override
    {
        ClubWorld::SetUp();
        CQvnPartido::DeleteAll();
        m_pSavedMain = g_pQvnMain;
        g_pQvnMain = &m_tMain;
        m_tMain.m_sCurrentScreen = "Scr_FinalPartido";
        m_pLocal = Club(1);
        m_pVisitante = Club(2);
        m_pPartido = CQvnPartido::Crear(CQvnDate(1, 9, 2012), 1, 2, 0x2000, "copa_es", 0);
        m_pPartido->SetGolesPenaltis(0, 0); // every period up to the shoot-out
        m_tMain.m_pPartidoActual = m_pPartido;
        m_pComp = std::make_unique<CCountingCompetition>();
        g_iJugados = 0;
        QvnInstallPenaltyWinHooks();
        QvnSetMatchPort(&m_tHechos);
        CQvEventManager::Init();
    }
    void TearDown() override
    {
        delete m_pWin;
        m_pWin = nullptr;
        QvnSetMatchPort(nullptr);
        QvnAnim::StopAllHandlers();
        CQvEventManager::Shutdown();
        m_pComp.reset();
        m_tMain.m_pPartidoActual = nullptr;
        g_pQvnMain = m_pSavedMain;
        CQvnPartido::DeleteAll();
        ClubWorld::TearDown();
    }

    CQvnEquipo* Club(int32_t id)
    {
        CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_442, kMedio, id);
        for (int i = 0; i < 5; ++i)
            e->AddJugador(Jugador(0x100, kMedio, id));
        return e;
    }

    CQvnUIPenaltyWin* Open()
    {
        m_pWin = new CQvnUIPenaltyWin(m_pLocal, m_pVisitante);
        return m_pWin;
    }

    static void Set(TQvEDArray<bool>& a, std::vector<int> v)
    {
        a.SetCount(0);
        for (int x : v)
            a.Append(x != 0);
    }
    static void SetFallos(TQvEDArray<int32_t>& a, uint32_t n)
    {
        a.SetCount(0);
        for (uint32_t i = 0; i < n; ++i)
            a.Append(0);
    }

    // Runs the window's animations until nothing runs; answers the kicks shown.
    static uint32_t RunDisplay(const CQvnUIPenaltyWin* w)
    {
        for (int i = 0; i < 4000 && QvnAnim::GetHandlerCount() > 0; ++i)
            QvnAnim::UpdateHandlers(1.0f / 60.0f);
        return w->m_uMostradosLocal + w->m_uMostradosVisitante;
    }

    // Drags starter i of the side onto the takers' free space through the manager.
    bool DragToTakers(bool local, uint32_t i)
    {
        CQvnUITabla* from = local ? m_pWin->m_pTablaTitularesLocal : m_pWin->m_pTablaTitularesVisitante;
        CQvnUITabla* to = local ? m_pWin->m_pTablaLanzadoresLocal : m_pWin->m_pTablaLanzadoresVisitante;
        return m_pWin->m_pTablaManager->Drop(from, i, to, -1);
    }

    qvtest::CUIFixture m_tUI;
    CQvnMain m_tMain;
    CQvnMain* m_pSavedMain = nullptr;
    std::unique_ptr<CCountingCompetition> m_pComp;
    CQvnEquipo* m_pLocal = nullptr;
    CQvnEquipo* m_pVisitante = nullptr;
    CQvnPartido* m_pPartido = nullptr;
    CQvnUIPenaltyWin* m_pWin = nullptr;
    CQvnUser m_tUser;
    SHechosPort m_tHechos;
};

TEST_F(QvnUIPenaltyWinTest, ComputerSidesAreReadyAtOpening)
{
    CQvnUIPenaltyWin* w = Open();
    EXPECT_EQ(w->m_Name, "penalties");
    EXPECT_EQ(w->GetTitulares(true).count, 11u);
    EXPECT_TRUE(w->IsReady(true));
    EXPECT_TRUE(w->IsReady(false));
    EXPECT_EQ(w->GetLanzadores(true).count, 8u);
    EXPECT_TRUE(w->m_pBotonOk->m_bVisible);
    EXPECT_FALSE(w->m_bCancelKey);
}

// A starter taken off in extra time, with nobody on for him, is no longer on
// the pitch: the window never lists him, so no kick waits for him.
TEST_F(QvnUIPenaltyWinTest, AStarterTakenOffIsNoTaker)
{
    CQvnJugador* off = m_pLocal->GetJugadorPorTitularidad(5);
    ASSERT_NE(m_pPartido->GetParte(3), nullptr);
    SCambioPartido cambio;
    cambio.jugadorSale = off;
    cambio.minuto = 120;
    m_pPartido->GetParte(3)->GetCambios(true).push_back(cambio);
    CQvnUIPenaltyWin* w = Open();
    int32_t at = -1;
    EXPECT_EQ(w->GetTitulares(true).count, 10u);
    EXPECT_FALSE(w->GetTitulares(true).Find(off, at));
    EXPECT_FALSE(w->GetLanzadores(true).Find(off, at));
    EXPECT_EQ(w->GetTitulares(false).count, 11u);
}

// Local 3-0 after three kicks each, local first: both lists cut to three and six kicks shown.
TEST_F(QvnUIPenaltyWinTest, EarlyEndCutsTheScoredFlagsAndShowsSixKicks)
{
    CQvnUIPenaltyWin* w = Open();
    Set(w->m_arrGolesLocal, {1, 1, 1, 0, 1});
    Set(w->m_arrGolesVisitante, {0, 0, 0, 1, 1});
    SetFallos(w->m_arrFallosLocal, 5);
    SetFallos(w->m_arrFallosVisitante, 5);
    w->m_bEmpiezaLocal = true;
    w->CutEarlyEnd(5);
    EXPECT_EQ(w->m_arrGolesLocal.count, 3u);
    EXPECT_EQ(w->m_arrGolesVisitante.count, 3u);
    EXPECT_EQ(w->m_arrFallosLocal.count, 5u);
    // The 3-D match reads no outcome past the shorter list.
    int32_t result = -1;
    EXPECT_FALSE(g_pfnQvShootOutResult(0, 4, result));

    w->ShowKick(0, true);
    EXPECT_EQ(RunDisplay(w), 6u);
    EXPECT_EQ(m_pPartido->GetGolesPenalties(true), 3);
    EXPECT_EQ(m_pPartido->GetGolesPenalties(false), 0);
    EXPECT_EQ(g_iJugados, 1);
    CQvnJObject nodo("p");
    m_pPartido->Save(&nodo);
    EXPECT_EQ(nodo.GetChild("goles_penal_1")->GetUInt(), 3u);
    EXPECT_EQ(nodo.GetChild("goles_penal_2")->GetUInt(), 0u);
    // The shoot-out's closing finds its line-ups, though nobody prepared the period.
    EXPECT_EQ(m_pPartido->GetPenalties()->GetTitularesInicio(true).size(), 11u);
    EXPECT_EQ(m_pPartido->GetPenalties()->GetTitularesInicio(false)[0], m_pVisitante->GetJugadorPorTitularidad(0));
}

// After the first kicker's fifth kick: decided there, the other side's
// fifth (never to be taken) is neither shown nor stored; one behind with a
// kick left, it stays.
TEST_F(QvnUIPenaltyWinTest, TheNinthKickDecidesOnlyWhenTheTenthCannotLevel)
{
    const struct
    {
        std::vector<int> local, visiting;
        bool localFirst;
        uint32_t localKept, visitingKept;
    } cases[] = {{{1, 1, 0, 1, 1}, {1, 1, 1, 1, 1}, false, 4, 5}, {{1, 1, 0, 1, 1}, {1, 1, 1, 1, 1}, true, 5, 5}};
    CQvnUIPenaltyWin* w = nullptr;
    for (const auto& c : {cases[1], cases[0]})
    {
        delete m_pWin;
        w = Open();
        Set(w->m_arrGolesLocal, c.local);
        Set(w->m_arrGolesVisitante, c.visiting);
        SetFallos(w->m_arrFallosLocal, 5);
        SetFallos(w->m_arrFallosVisitante, 5);
        w->m_bEmpiezaLocal = c.localFirst;
        w->CutEarlyEnd(5);
        EXPECT_EQ(w->m_arrGolesLocal.count, c.localKept) << c.localFirst;
        EXPECT_EQ(w->m_arrGolesVisitante.count, c.visitingKept) << c.localFirst;
    }
    // The decided case shown and stored: nine kicks, 3-5.
    int32_t result = -1;
    EXPECT_FALSE(g_pfnQvShootOutResult(0, 5, result));
    w->ShowKick(0, false);
    EXPECT_EQ(RunDisplay(w), 9u);
    EXPECT_EQ(m_pPartido->GetGolesPenalties(true), 3);
    EXPECT_EQ(m_pPartido->GetGolesPenalties(false), 5);
}

// Shown in kick order from the first kicker, alternating sides.
TEST_F(QvnUIPenaltyWinTest, DisplayAlternatesFromTheFirstKicker)
{
    for (bool first : {true, false})
    {
        CQvnUIPenaltyWin* w = Open();
        Set(w->m_arrGolesLocal, {1, 0, 1, 1, 1});
        Set(w->m_arrGolesVisitante, {1, 1, 1, 1, 0});
        SetFallos(w->m_arrFallosLocal, 5);
        SetFallos(w->m_arrFallosVisitante, 5);
        w->m_bEmpiezaLocal = first;
        w->ShowKick(0, first);
        QvnAnim::UpdateHandlers(0.5f);
        EXPECT_EQ(w->m_uMostradosLocal + w->m_uMostradosVisitante, 0u);
        for (int i = 0; i < 120; ++i)
            QvnAnim::UpdateHandlers(1.0f / 60.0f);
        EXPECT_EQ(w->m_uMostradosLocal, first ? 1u : 0u);
        EXPECT_EQ(w->m_uMostradosVisitante, first ? 0u : 1u);
        QvnAnim::StopAllHandlers();
        delete m_pWin;
        m_pWin = nullptr;
    }
}

// A tie after five gives a sixth round, a taller panel and a new choice.
TEST_F(QvnUIPenaltyWinTest, TieOpensSuddenDeath)
{
    m_pLocal->m_pUser = &m_tUser;
    CQvnUIPenaltyWin* w = Open();
    for (uint32_t i = 0; i < 5; ++i)
        ASSERT_TRUE(DragToTakers(true, i));
    ASSERT_TRUE(w->IsReady(true));
    const float height = w->m_pPanel->m_fHeight;
    Set(w->m_arrGolesLocal, {1, 1, 1, 1, 0});
    Set(w->m_arrGolesVisitante, {1, 1, 0, 1, 1});
    SetFallos(w->m_arrFallosLocal, 5);
    SetFallos(w->m_arrFallosVisitante, 5);
    w->m_bEdicion = false;
    w->ShowKick(0, true);
    EXPECT_EQ(RunDisplay(w), 10u);
    EXPECT_EQ(w->m_uRondas, 6u);
    EXPECT_FLOAT_EQ(w->m_pPanel->m_fHeight, height + 30.0f);
    EXPECT_TRUE(w->m_bEdicion);
    EXPECT_LE(w->m_uMaxRondasExtra, 2u);
    EXPECT_EQ(g_iJugados, 0);
    // The human side chooses the new kick's taker: one row, placed at the new kick.
    EXPECT_FALSE(w->IsReady(true));
    EXPECT_FALSE(w->m_pBotonOk->m_bVisible);
    EXPECT_EQ(w->m_pTablaLanzadoresLocal->GetNumRows(), 1u);
    ASSERT_TRUE(DragToTakers(true, 5));
    EXPECT_TRUE(w->IsReady(true));
    EXPECT_EQ(w->GetLanzadores(true).count, 6u);
}

// The sixth kick: by lot with 0 or 1 rounds left to the model, by the model with 2.
TEST_F(QvnUIPenaltyWinTest, SixthKickByLotOrByModel)
{
    // Takers of clubs without goalkeepers: the model scores every kick.
    CQvnEquipo* sinPorteroL = Equipo(3);
    CQvnEquipo* sinPorteroV = Equipo(4);
    for (uint32_t extra : {0u, 1u, 2u})
        for (uint32_t seed = 1; seed <= 6; ++seed)
        {
            g_RandomState = seed;
            CQvnUIPenaltyWin w(sinPorteroL, sinPorteroV);
            for (uint32_t i = 0; i < 6; ++i)
            {
                w.GetLanzadores(true).Append(m_pLocal->GetJugadorPorTitularidad(i + 1));
                w.GetLanzadores(false).Append(m_pVisitante->GetJugadorPorTitularidad(i + 1));
            }
            Set(w.m_arrGolesLocal, {1, 1, 1, 1, 1});
            Set(w.m_arrGolesVisitante, {1, 1, 1, 1, 1});
            SetFallos(w.m_arrFallosLocal, 5);
            SetFallos(w.m_arrFallosVisitante, 5);
            w.m_uRondas = 6;
            w.m_uMaxRondasExtra = extra;
            EXPECT_EQ(w.DrawKicks(), 1u);
            const int scorers = (w.m_arrGolesLocal[5] ? 1 : 0) + (w.m_arrGolesVisitante[5] ? 1 : 0);
            EXPECT_EQ(scorers, extra == 2 ? 2 : 1) << extra;
            for (bool local : {true, false})
                EXPECT_EQ(w.GetFallos(local)[5] == CQvnUIPenaltyWin::GOL, w.GetGoles(local)[5]);
        }
}

// However long the tie, a shoot-out never needs more than seven kicks a side.
TEST_F(QvnUIPenaltyWinTest, NeverMoreThanSevenKicksASide)
{
    CQvnEquipo* sinPorteroL = Equipo(3);
    CQvnEquipo* sinPorteroV = Equipo(4);
    for (uint32_t seed = 1; seed <= 40; ++seed)
    {
        g_RandomState = seed;
        CQvnUIPenaltyWin w(sinPorteroL, sinPorteroV);
        for (uint32_t i = 0; i < 8; ++i)
        {
            w.GetLanzadores(true).Append(m_pLocal->GetJugadorPorTitularidad(i));
            w.GetLanzadores(false).Append(m_pVisitante->GetJugadorPorTitularidad(i));
        }
        for (int round = 0; round < 20; ++round)
        {
            w.CutEarlyEnd(w.DrawKicks());
            const uint32_t gL = CQvnUIPenaltyWin::CountGoals(w.m_arrGolesLocal, w.m_uRondas);
            const uint32_t gV = CQvnUIPenaltyWin::CountGoals(w.m_arrGolesVisitante, w.m_uRondas);
            if (gL != gV)
                break;
            w.OpenSuddenDeath();
        }
        EXPECT_LE(w.m_arrGolesLocal.count, 7u);
        EXPECT_LE(w.m_arrFallosVisitante.count, 7u);
        EXPECT_NE(CQvnUIPenaltyWin::CountGoals(w.m_arrGolesLocal, 7u),
                  CQvnUIPenaltyWin::CountGoals(w.m_arrGolesVisitante, 7u));
    }
}

// A human side is ready at exactly the round count; a taker dropped outside every table leaves it.
TEST_F(QvnUIPenaltyWinTest, HumanSideReadyAtTheRoundCount)
{
    m_pLocal->m_pUser = &m_tUser;
    CQvnUIPenaltyWin* w = Open();
    EXPECT_FALSE(w->IsReady(true));
    EXPECT_TRUE(w->IsReady(false));
    for (uint32_t i = 0; i < 4; ++i)
    {
        ASSERT_TRUE(DragToTakers(true, 10 - i));
        EXPECT_FALSE(w->m_pBotonOk->m_bVisible);
    }
    // A taker cannot be dragged again from the starters.
    EXPECT_FALSE(CQvnTablaManager::CanPick(w->m_pTablaTitularesLocal, 10));
    ASSERT_TRUE(DragToTakers(true, 0));
    EXPECT_TRUE(w->IsReady(true));
    EXPECT_TRUE(w->m_pBotonOk->m_bVisible);
    EXPECT_EQ(w->GetLanzadores(true)[4], w->GetTitulares(true)[0]);
    // Dropped outside every table: removed, not ready.
    EXPECT_FALSE(w->m_pTablaManager->Drop(w->m_pTablaLanzadoresLocal, 2, nullptr, -1));
    EXPECT_EQ(w->GetLanzadores(true).count, 4u);
    EXPECT_FALSE(w->m_pBotonOk->m_bVisible);
}

// With two human sides a drop on a row waits for both lists; one on the free space looks at its own side.
TEST_F(QvnUIPenaltyWinTest, TwoHumanSidesRowDropsWaitForBoth)
{
    m_pLocal->m_pUser = &m_tUser;
    m_pVisitante->m_pUser = &m_tUser;
    CQvnUIPenaltyWin* w = Open();
    for (uint32_t i = 0; i < 5; ++i)
        ASSERT_TRUE(DragToTakers(true, i));
    EXPECT_TRUE(w->IsReady(true));
    for (uint32_t i = 0; i < 4; ++i)
        ASSERT_TRUE(DragToTakers(false, i));
    EXPECT_FALSE(w->IsReady(false));
    // Now a drop on a row of the local takers: both lists are full only after the fifth visitor.
    w->ClearReady(true);
    ASSERT_TRUE(w->m_pTablaManager->Drop(w->m_pTablaTitularesLocal, 6, w->m_pTablaLanzadoresLocal, 1));
    EXPECT_EQ(w->GetLanzadores(true)[1], w->GetTitulares(true)[6]);
    EXPECT_FALSE(w->IsReady(true));
    ASSERT_TRUE(w->m_pTablaManager->Drop(w->m_pTablaTitularesVisitante, 4, w->m_pTablaLanzadoresVisitante, 4));
    EXPECT_TRUE(w->IsReady(false));
    ASSERT_TRUE(w->m_pTablaManager->Drop(w->m_pTablaTitularesLocal, 7, w->m_pTablaLanzadoresLocal, 2));
    EXPECT_TRUE(w->IsReady(true));
    EXPECT_TRUE(w->m_pBotonOk->m_bVisible);
}

// The injured, the suspended, the sent-off and existing takers stay where they are.
TEST_F(QvnUIPenaltyWinTest, UnfitStartersCannotBeDragged)
{
    m_pLocal->m_pUser = &m_tUser;
    m_pPartido->GetPrimeraParte()->RegistrarRoja(m_pLocal->GetJugadorPorTitularidad(4));
    CQvnUIPenaltyWin* w = Open();
    CQvnJugador* lesionado = w->GetTitulares(true)[1];
    CQvnJugador* sancionado = w->GetTitulares(true)[2];
    lesionado->SetLesion(10.0f, 1);
    sancionado->GetSancion("copa_es").jornadas = 1;
    ASSERT_EQ(w->GetTitulares(true)[4], m_pLocal->GetJugadorPorTitularidad(4));
    EXPECT_FALSE(w->CanDragStarter(true, 1));
    EXPECT_FALSE(w->CanDragStarter(true, 2));
    EXPECT_FALSE(w->CanDragStarter(true, 4));
    EXPECT_FALSE(CQvnTablaManager::CanPick(w->m_pTablaTitularesLocal, 4));
    EXPECT_TRUE(w->CanDragStarter(true, 3));
    EXPECT_FALSE(w->CanDragStarter(false, 3)); // computer-managed
    ASSERT_TRUE(DragToTakers(true, 3));
    EXPECT_FALSE(w->CanDragStarter(true, 3));
}

// Fewer eligible starters than kicks: ready with all of them; none at all: ready at once.
TEST_F(QvnUIPenaltyWinTest, FewEligibleStartersStillReady)
{
    m_pLocal->m_pUser = &m_tUser;
    for (uint32_t i = 4; i < 11; ++i)
        m_pLocal->GetJugadorPorTitularidad(i)->SetLesion(20.0f, 1);
    CQvnUIPenaltyWin* w = Open();
    ASSERT_EQ(w->GetTitulares(true).count, 4u);
    EXPECT_FALSE(w->IsReady(true));
    for (uint32_t i = 0; i < 4; ++i)
        ASSERT_TRUE(DragToTakers(true, i));
    EXPECT_TRUE(w->IsReady(true));
    // Four takers take five kicks: the first one again.
    EXPECT_EQ(w->GetTaker(true, 4), w->GetLanzadores(true)[0]);
    CQvnUIPenaltyWin::OnOkClick(w->m_pBotonOk, w);
    EXPECT_EQ(w->m_arrFallosLocal.count, 5u);
    delete m_pWin;

    for (uint32_t i = 0; i < 4; ++i)
        m_pLocal->GetJugadorPorTitularidad(i)->SetLesion(20.0f, 1);
    m_pWin = new CQvnUIPenaltyWin(m_pLocal, m_pVisitante);
    EXPECT_EQ(m_pWin->GetTitulares(true).count, 0u);
    EXPECT_TRUE(m_pWin->IsReady(true));
    // Nobody to kick: every kick of the side misses, and the shoot-out still ends with a winner.
    for (int round = 0; round < 10 && !m_pWin->m_bGuardado; ++round)
    {
        ASSERT_TRUE(m_pWin->m_pBotonOk->m_bVisible);
        CQvnUIPenaltyWin::OnOkClick(m_pWin->m_pBotonOk, m_pWin);
        RunDisplay(m_pWin);
    }
    ASSERT_TRUE(m_pWin->m_bGuardado);
    for (uint32_t k = 0; k < m_pWin->m_arrGolesLocal.count; ++k)
        EXPECT_FALSE(m_pWin->m_arrGolesLocal[k]);
    EXPECT_EQ(m_pPartido->GetGolesPenalties(true), 0);
    EXPECT_GT(m_pPartido->GetGolesPenalties(false), 0);
}

// Takers swap kicks among themselves, and a taker dropped on a starter hands his kick over.
TEST_F(QvnUIPenaltyWinTest, TakersSwapAndHandTheirKickToAStarter)
{
    m_pLocal->m_pUser = &m_tUser;
    CQvnUIPenaltyWin* w = Open();
    for (uint32_t i = 0; i < 5; ++i)
        ASSERT_TRUE(DragToTakers(true, i));
    TQvEDArray<CQvnJugador*>& l = w->GetLanzadores(true);
    CQvnJugador* a = l[0];
    CQvnJugador* c = l[2];
    ASSERT_TRUE(w->m_pTablaManager->Drop(w->m_pTablaLanzadoresLocal, 0, w->m_pTablaLanzadoresLocal, 2));
    EXPECT_EQ(l[0], c);
    EXPECT_EQ(l[2], a);
    // Onto the takers' own free space: refused, nothing changes.
    EXPECT_FALSE(w->m_pTablaManager->Drop(w->m_pTablaLanzadoresLocal, 1, w->m_pTablaLanzadoresLocal, -1));
    EXPECT_EQ(l.count, 5u);
    // Onto a starter who is not a taker: he takes the kick and the one replaced may be dragged again.
    ASSERT_TRUE(w->m_pTablaManager->Drop(w->m_pTablaLanzadoresLocal, 2, w->m_pTablaTitularesLocal, 7));
    EXPECT_EQ(l[2], w->GetTitulares(true)[7]);
    EXPECT_TRUE(w->CanDragStarter(true, 0));
    // Onto a starter who already takes one: nothing changes.
    CQvnJugador* before = l[1];
    ASSERT_TRUE(w->m_pTablaManager->Drop(w->m_pTablaLanzadoresLocal, 1, w->m_pTablaTitularesLocal, 7));
    EXPECT_EQ(l[1], before);
    EXPECT_TRUE(w->IsReady(true));
}

// Inside the 3-D match the pitch plays the decided outcomes and the window shows them when asked.
TEST_F(QvnUIPenaltyWinTest, SimulatorReadsTheDecidedOutcomes)
{
    m_tMain.m_sCurrentScreen = "Scr_Simulador";
    ASSERT_NE(g_pfnQvShootOutOpen, nullptr);
    g_pfnQvShootOutOpen(m_pLocal, m_pVisitante);
    auto* w = dynamic_cast<CQvnUIPenaltyWin*>(g_pQvEUI->FindElement("penalties"));
    ASSERT_NE(w, nullptr);
    int32_t result = -1;
    EXPECT_FALSE(g_pfnQvShootOutResult(0, 1, result)); // nothing decided yet
    g_RandomState = 7;
    std::vector<int> pauses;
    CQvEventManager::GetEvent<int>("ON_PAUSE")->SubscribeFn(&pauses, [&](const int& v) { pauses.push_back(v); });
    EXPECT_FALSE(w->m_uFlags & CQvEUIElement::FLAG_NOT_ACTIVE_WINDOW); // the choice holds the match
    CQvnUIPenaltyWin::OnOkClick(w->m_pBotonOk, w);
    CQvEventManager::GetEvent<int>("ON_PAUSE")->Unsubscribe(&pauses);
    EXPECT_EQ(pauses, (std::vector<int>{0, 0}));
    EXPECT_TRUE(w->m_uFlags & CQvEUIElement::FLAG_NOT_ACTIVE_WINDOW);
    EXPECT_FALSE(w->m_pTablaTitularesLocal->m_bVisible);
    EXPECT_EQ(QvnAnim::GetHandlerCount(), 0u); // the match announces the kicks
    for (bool local : {true, false})
        for (uint32_t k = 0; k < w->GetGoles(local).count; ++k)
        {
            ASSERT_TRUE(g_pfnQvShootOutResult(local ? 0 : 1, static_cast<int32_t>(k + 1), result));
            EXPECT_EQ(result == CQvnUIPenaltyWin::GOL, w->GetGoles(local)[k]);
            EXPECT_EQ(result, w->GetFallos(local)[k]);
        }
    EXPECT_EQ(QvShootOutFirstTeamKicks(), w->m_bEmpiezaLocal);
    // The kick shown plays its display and counts once shown.
    g_pfnQvShootOutShowKick(w->m_bEmpiezaLocal ? 0 : 1, 0);
    g_pfnQvShootOutShowKick(w->m_bEmpiezaLocal ? 0 : 1, 0); // asked again: shown once
    RunDisplay(w);
    EXPECT_EQ(w->m_bEmpiezaLocal ? w->m_uMostradosLocal : w->m_uMostradosVisitante, 1u);
    // A later kick asked for first brings the side's skipped ones with it:
    // each counts as shown, so the shoot-out can still be stored.
    const bool first = w->m_bEmpiezaLocal;
    const uint32_t decided = w->GetGoles(first).count;
    ASSERT_GE(decided, 3u);
    g_pfnQvShootOutShowKick(first ? 0 : 1, static_cast<int32_t>(decided - 1));
    RunDisplay(w);
    EXPECT_EQ(first ? w->m_uMostradosLocal : w->m_uMostradosVisitante, decided);
    g_pQvEUI->RemoveElement(w, true, false);
}

// Level after five kicks each in the 3-D match: while the last kick is shown
// and while the new round waits for its takers, the pitch is told to wait for
// the sixth kick; once decided it has its kicker, and a stored shoot-out has
// nothing left to wait for.
TEST_F(QvnUIPenaltyWinTest, TheSixthKickIsPendingUntilSuddenDeathDecidesIt)
{
    m_tMain.m_sCurrentScreen = "Scr_Simulador";
    m_pLocal->m_pUser = &m_tUser;
    CQvSoccerTeam teams[2] = {CQvSoccerTeam(0), CQvSoccerTeam(1)};
    EXPECT_FALSE(QvShootOutKickPending(&teams[0], 5)); // no window
    g_pfnQvShootOutOpen(m_pLocal, m_pVisitante);
    auto* w = dynamic_cast<CQvnUIPenaltyWin*>(g_pQvEUI->FindElement("penalties"));
    ASSERT_NE(w, nullptr);
    const auto drag = [w](uint32_t i) {
        return w->m_pTablaManager->Drop(w->m_pTablaTitularesLocal, i, w->m_pTablaLanzadoresLocal, -1);
    };
    for (uint32_t i = 0; i < 5; ++i)
        ASSERT_TRUE(drag(i));
    CQvnUIPenaltyWin::OnOkClick(w->m_pBotonOk, w);
    ASSERT_FALSE(w->m_bEdicion);
    Set(w->m_arrGolesLocal, {1, 1, 0, 1, 1});
    Set(w->m_arrGolesVisitante, {1, 0, 1, 1, 1});
    SetFallos(w->m_arrFallosLocal, 5);
    SetFallos(w->m_arrFallosVisitante, 5);
    w->m_bEmpiezaLocal = true;
    EXPECT_FALSE(QvShootOutKickPending(&teams[0], 4)); // decided
    // The pitch has taken ten kicks; the window shows them up to the last.
    g_pfnQvShootOutShowKick(0, 4);
    g_pfnQvShootOutShowKick(1, 3);
    for (int i = 0; i < 4000 && w->m_uMostradosVisitante < 4; ++i)
        QvnAnim::UpdateHandlers(1.0f / 60.0f);
    g_pfnQvShootOutShowKick(1, 4);
    EXPECT_EQ(g_pfnQvShootOutKicker(&teams[0], 5), nullptr);
    EXPECT_TRUE(QvShootOutKickPending(&teams[0], 5)) << "the last kick is still being shown";
    RunDisplay(w);
    ASSERT_EQ(w->m_uRondas, 6u);
    EXPECT_TRUE(w->m_bEdicion);
    EXPECT_TRUE(QvShootOutKickPending(&teams[0], 5)) << "the round waits for its takers";
    ASSERT_TRUE(drag(5));
    CQvnUIPenaltyWin::OnOkClick(w->m_pBotonOk, w);
    EXPECT_FALSE(QvShootOutKickPending(&teams[0], 5));
    EXPECT_NE(g_pfnQvShootOutKicker(&teams[0], 5), nullptr);
    w->m_bGuardado = true;
    EXPECT_FALSE(QvShootOutKickPending(&teams[1], 6));
    g_pQvEUI->RemoveElement(w, true, false);
}

// Between sides of the same fair level about four kicks in five go in, as in real shoot-outs.
TEST_F(QvnUIPenaltyWinTest, ScoringRateIsPlausible)
{
    uint32_t kicks = 0, goals = 0, earlyEnds = 0;
    for (uint32_t seed = 1; seed <= 150; ++seed)
    {
        g_RandomState = seed;
        CQvnUIPenaltyWin w(m_pLocal, m_pVisitante);
        const uint32_t n = w.DrawKicks();
        for (bool local : {true, false})
        {
            kicks += n;
            goals += CQvnUIPenaltyWin::CountGoals(w.GetGoles(local), n);
        }
        w.CutEarlyEnd(n);
        earlyEnds += w.m_arrGolesLocal.count + w.m_arrGolesVisitante.count < 10 ? 1 : 0;
    }
    const double rate = static_cast<double>(goals) / kicks;
    EXPECT_GT(rate, 0.68);
    EXPECT_LT(rate, 0.90);
    // Some shoot-outs are over before the tenth kick, most are not.
    EXPECT_GT(earlyEnds, 10u);
    EXPECT_LT(earlyEnds, 120u);
}

// "/simulator" takes the manager's part in a shoot-out of the 3-D match: his side gets five takers who may kick
// (not the one sent off, not the injured one), the window's OK decides the kicks, and each sudden-death round
// that needs one more taker gets him. Nobody else would drag them: the match would wait for ever.
TEST_F(QvnUIPenaltyWinTest, TheSimulatorChoosesTheManagersTakers)
{
    m_tMain.m_sCurrentScreen = "Scr_Simulador";
    m_pLocal->m_pUser = &m_tUser;
    m_pPartido->GetPrimeraParte()->RegistrarRoja(m_pLocal->GetJugadorPorTitularidad(9));
    m_pLocal->GetJugadorPorTitularidad(10)->SetLesion(10.0f, 1);
    EXPECT_FALSE(QvnSimulatorShootOutChoice()); // no shoot-out open
    g_pfnQvShootOutOpen(m_pLocal, m_pVisitante);
    auto* w = dynamic_cast<CQvnUIPenaltyWin*>(g_pQvEUI->FindElement("penalties"));
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->IsReady(true));

    ASSERT_TRUE(QvnSimulatorShootOutChoice());
    EXPECT_FALSE(w->m_bEdicion);
    const TQvEDArray<CQvnJugador*>& takers = w->GetLanzadores(true);
    ASSERT_EQ(takers.count, 5u);
    std::set<CQvnJugador*> distinct;
    for (uint32_t i = 0; i < takers.count; ++i)
    {
        int32_t at = -1;
        EXPECT_TRUE(w->GetTitulares(true).Find(takers[i], at));
        EXPECT_NE(takers[i], m_pLocal->GetJugadorPorTitularidad(9));
        EXPECT_NE(takers[i], m_pLocal->GetJugadorPorTitularidad(10));
        distinct.insert(takers[i]);
    }
    EXPECT_EQ(distinct.size(), 5u);
    EXPECT_EQ(w->GetFallos(true).count, 5u);
    EXPECT_EQ(w->GetFallos(false).count, 5u);
    EXPECT_FALSE(QvnSimulatorShootOutChoice()); // nothing waits for the manager any more

    for (uint32_t round = 6; round <= 8; ++round)
    {
        w->OpenSuddenDeath();
        ASSERT_TRUE(w->m_bEdicion);
        ASSERT_TRUE(QvnSimulatorShootOutChoice()) << round;
        EXPECT_FALSE(w->m_bEdicion);
        EXPECT_EQ(takers.count, round);
        EXPECT_EQ(w->GetFallos(true).count, round);
    }
    g_pQvEUI->RemoveElement(w, true, false);
}

// The game's row script makes the takers' cells; the table fills them with the taker's data and this week's trend.
TEST_F(QvnUIPenaltyWinTest, ATakersRowShowsTheTakersCells)
{
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/game/scripts/QvnPlayerWindow.lua");
    std::stringstream script;
    script << in.rdbuf();
    ASSERT_EQ(m_tHost.Run(script.str()), "");
    m_pLocal->m_pUser = &m_tUser;
    CQvnUIPenaltyWin* w = Open();
    CQvnJugador* taker = w->GetTitulares(true)[9];
    taker->m_sNombreL = "Ruiz Sola";
    taker->m_aParametros[E_PARAM_TIRO].act = 77;
    taker->m_aParametros[E_PARAM_TIRO].mod = 5; // not counted here
    taker->m_aParametros[E_PARAM_TIRO].semanas = 2;
    ASSERT_TRUE(DragToTakers(true, 9));
    CQvEUIElement* row = w->m_pTablaLanzadoresLocal->GetRow(0);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->FindChild("label_name"), nullptr);
    EXPECT_EQ(row->FindChild("label_name")->m_Caption, "Ruiz Sola");
    EXPECT_EQ(row->FindChild("dorsal")->m_Caption, CQvEString::FromFormat("%u", taker->m_uDorsal));
    CQvEUIElement* shot = row->FindChild("ti");
    EXPECT_EQ(shot->m_Caption, "77");
    const CQvEColor green = shot->GetImageOrOn("on")->m_tTextColor;
    EXPECT_FLOAT_EQ(green.g, 1.0f);
    EXPECT_FLOAT_EQ(green.r, 0.0f);
}
