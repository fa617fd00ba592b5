// The match flow of the pre-match, half-time and full-time screens over the
// sample world, through the screens' own buttons: which periods each way to
// play creates, simulates and closes, what the competition is told, which
// screen is asked for next; and what stops the manager at a break.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assistant/QvnAssistantView.h"
#include "club/ports/QvnMatchPort.h"
#include "core/QvETranslate.h"
#include "match/QvnSimMain.h"
#include "matchsim/QvnPartePartido.h"
#include "screens/scr/MatchDayWorld.h"
#include "screens/scr/match/QvnMatchFlow.h"
#include "screens/scr/match/QvnScrMitadPartido.h"
#include "screens/scr/match/QvnScrPrevioPartido.h"

namespace {

using matchday::CLevelCup;

// Each period of the record: 'f' closed, 'p' started (played by the simulation or prepared for the 3-D match)
// and open, '-' not started.
std::string Periods(const CQvnPartido& fixture)
{
    std::string out;
    for (uint32_t i = 0; i < fixture.GetNumPartes(); ++i)
    {
        const CQvnPartePartido* p = fixture.GetParte(i);
        out += p->HaTerminado() ? 'f' : p->m_iGoles[0] < 0 ? '-' : 'p';
    }
    return out;
}

// The facts the game reads of a match (who was sent off), from the record.
struct SRecordFacts : IQvnMatchPort
{
    const SQvnMatchFacts* GetHechosPartido(const CQvnPartido* partido) override
    {
        return partido ? &partido->GetHechos() : nullptr;
    }
};

class QvnMatchFlowTest : public matchday::CMatchDayWorld
{
protected:
    void SetUp() override
    {
        CMatchDayWorld::SetUp();
        g_pQvnSimMain = &m_tSim;
        m_pFixture = ManagersLeagueFixture();
        ASSERT_NE(m_pFixture, nullptr);
    }
    void TearDown() override
    {
        g_pQvnSimMain = nullptr;
        CMatchDayWorld::TearDown();
    }
    // A button's action and the screen it asked for.
    template <class F> std::string Press(F action)
    {
        Main().m_sNextScreen.Clear();
        action();
        return Main().m_sNextScreen.c_str();
    }
    std::string Continue()
    {
        return Press([this] { m_tHalfTime.OnScreenContinue(); });
    }

    CQvnSimMain m_tSim;
    CQvnScrMitadPartido m_tHalfTime;
    CQvnPartido* m_pFixture = nullptr;
};

} // namespace

TEST_F(QvnMatchFlowTest, TheWholeMatchSimulatedGoesToFullTimeOnceAndABookedLeagueMatchEndsThere)
{
    EXPECT_EQ(Periods(*m_pFixture), "-");
    EXPECT_EQ(Press([] { CQvnScrPrevioPartido::OnPlayMatch(nullptr, nullptr); }), "Scr_FinalPartido");
    EXPECT_EQ(m_pFixture->GetEstado(), CQvnPartido::ESTADO_JUGADO);
    EXPECT_EQ(Periods(*m_pFixture), "ff");
    // A second press, or Space, plays nothing again.
    const int32_t goals[2] = {m_pFixture->GetGoles(true), m_pFixture->GetGoles(false)};
    EXPECT_EQ(Press([] { CQvnScrPrevioPartido::OnPlayMatch(nullptr, nullptr); }), "");
    CQvnScrPrevioPartido screen;
    EXPECT_TRUE(screen.OnContinueKey());
    EXPECT_EQ(Periods(*m_pFixture), "ff");
    EXPECT_EQ(m_pFixture->GetGoles(true), goals[0]);
    EXPECT_EQ(m_pFixture->GetGoles(false), goals[1]);
    EXPECT_FALSE(screen.OnBackKey());
}

TEST_F(QvnMatchFlowTest, ALevelTieSimulatedPlaysExtraTimeAndTheShootOutBeforeFullTime)
{
    CLevelCup cup;
    EXPECT_EQ(Press([] { CQvnScrPrevioPartido::OnPlayMatch(nullptr, nullptr); }), "Scr_FinalPartido");
    EXPECT_EQ(CLevelCup::s_iCalls, 4) << "after regular time, each half of extra time and the shoot-out";
    EXPECT_EQ(m_pFixture->GetEstado(), CQvnPartido::ESTADO_JUGADO);
    // The shoot-out's kicks are taken, its period left open as the whole match's simulation leaves it.
    EXPECT_EQ(Periods(*m_pFixture).substr(0, 4), "ffff");
    ASSERT_EQ(m_pFixture->GetNumPartes(), 5u);
    EXPECT_NE(m_pFixture->GetGolesPenaltis(true), m_pFixture->GetGolesPenaltis(false)) << "a shoot-out has a winner";
}

TEST_F(QvnMatchFlowTest, TheFirstHalfSimulatedThenEachBreaksContinueTakesTheNextPeriod)
{
    CLevelCup cup;
    EXPECT_EQ(Press([] { CQvnScrPrevioPartido::OnPlayMatchMiddle(nullptr, nullptr); }), "Scr_MitadPartido");
    EXPECT_EQ(Periods(*m_pFixture), "f");
    EXPECT_EQ(m_pFixture->GetEstado(), 0);
    EXPECT_TRUE(QvnMatchFlow::IsBreak(*m_pFixture));
    struct SStep
    {
        int32_t stateBefore;
        const char* next;
        int32_t stateAfter;
        int calls;
        const char* periods;
    };
    // Regular time ends level: extra time's first half comes; after it the break before the second half, which
    // the competition does not hear of; the second leaves the shoot-out to the full-time screen (a shoot-out's
    // score starts at 0-0).
    const SStep steps[] = {{0, "Scr_MitadPartido", 2, 1, "ff-"},
                           {2, "Scr_MitadPartido", 3, 1, "fff"},
                           {3, "Scr_FinalPartido", 4, 2, "ffffp"}};
    for (const SStep& s : steps)
    {
        ASSERT_EQ(m_pFixture->GetEstado(), s.stateBefore);
        EXPECT_EQ(Continue(), s.next) << "from state " << s.stateBefore;
        EXPECT_EQ(m_pFixture->GetEstado(), s.stateAfter) << "from state " << s.stateBefore;
        EXPECT_EQ(CLevelCup::s_iCalls, s.calls) << "from state " << s.stateBefore;
        EXPECT_EQ(Periods(*m_pFixture), s.periods) << "from state " << s.stateBefore;
    }
    // A break's continue at a pending shoot-out or a played match simulates nothing.
    EXPECT_EQ(Continue(), "Scr_FinalPartido");
    EXPECT_EQ(Periods(*m_pFixture), "ffffp");
    EXPECT_EQ(CLevelCup::s_iCalls, 2);
}

TEST_F(QvnMatchFlowTest, WatchingHandsThePeriodOfTheStateToTheMatch)
{
    EXPECT_EQ(Press([] { CQvnScrPrevioPartido::OnWatchMatch(nullptr, nullptr); }), "Scr_Simulador");
    EXPECT_EQ(Main().m_pPartido3D, m_pFixture);
    EXPECT_EQ(m_tSim.m_iPeriod, 0);
    EXPECT_EQ(Periods(*m_pFixture), "p");
    // The 3-D match played the first half; the half-time screen's watch button by the state the record reached.
    m_pFixture->GetPrimeraParte()->ApplyResult();
    struct SCase
    {
        int32_t state;
        int32_t period;
    };
    for (const SCase c : {SCase{1, 1}, SCase{2, 2}, SCase{3, 3}, SCase{4, 4}})
    {
        m_pFixture->SetEstado(c.state, true);
        Main().m_pPartido3D = nullptr;
        EXPECT_EQ(Press([this] { CQvnScrMitadPartido::OnWatchMatch(nullptr, &m_tHalfTime); }), "Scr_Simulador")
            << c.state;
        EXPECT_EQ(m_tSim.m_iPeriod, c.period) << c.state;
        EXPECT_EQ(Main().m_pPartido3D, m_pFixture) << c.state;
        ASSERT_EQ(m_pFixture->GetNumPartes(), static_cast<uint32_t>(c.period + 1)) << c.state;
        EXPECT_GE(m_pFixture->GetParte(static_cast<uint32_t>(c.period))->m_iGoles[0], 0) << "prepared: " << c.state;
        m_pFixture->GetParte(static_cast<uint32_t>(c.period))->ApplyResult();
    }
    // A played match is not opened again.
    m_pFixture->SetEstado(CQvnPartido::ESTADO_JUGADO, false);
    EXPECT_EQ(Press([this] { CQvnScrMitadPartido::OnWatchMatch(nullptr, &m_tHalfTime); }), "Scr_FinalPartido");
    EXPECT_EQ(m_pFixture->GetNumPartes(), 5u);
}

TEST_F(QvnMatchFlowTest, ABreakStopsAtAnInjuredStarterWhoCanBeReplacedOrAKeeperWhoCannotPlay)
{
    SRecordFacts facts;
    IQvnMatchPort* saved = &QvnMatchPort();
    QvnSetMatchPort(&facts);
    ASSERT_EQ(Press([] { CQvnScrPrevioPartido::OnPlayMatchMiddle(nullptr, nullptr); }), "Scr_MitadPartido");
    const bool home = m_pFixture->GetEquipoLocal() == Club();
    CQvnEquipo* rival = m_pFixture->GetEquipo(!home);
    CQvnJugador* keeper = Club()->GetJugadorPorTitularidad(0);
    CQvnJugador* starter = Club()->GetJugadorPorTitularidad(5);
    CQvnJugador* rivalStarter = rival->GetJugadorPorTitularidad(5);
    ASSERT_TRUE(keeper && starter && rivalStarter);
    const char* key = m_pFixture->GetCompeticion().c_str();
    struct SCase
    {
        const char* what;
        bool injured, changesLeft, keeperSuspended, keeperSentOff, rivalInjured;
        const char* stopper;
    };
    const SCase cases[] = {
        {"an injured starter, a change left", true, true, false, false, false, "SCR_MITAD_PARTIDO_STOPPER"},
        {"an injured starter, no change left", true, false, false, false, false, nullptr},
        {"a suspended keeper", false, true, true, false, false, "SCR_MITAD_PARTIDO_PORTERO_STOPPER"},
        {"a keeper sent off", false, true, false, true, false, "SCR_MITAD_PARTIDO_PORTERO_STOPPER"},
        {"both: the injury first", true, true, true, false, false, "SCR_MITAD_PARTIDO_STOPPER"},
        {"the computer club's injured starter", false, true, false, false, true, nullptr},
    };
    for (const SCase& c : cases)
    {
        starter->SetLesion(c.injured ? 20.0f : 0.0f, 1);
        rivalStarter->SetLesion(c.rivalInjured ? 20.0f : 0.0f, 1);
        ASSERT_EQ(starter->GetDiasLesionado() != 0, c.injured) << c.what;
        m_pFixture->SetCambiosRestantes(home, c.changesLeft ? 3 : 0);
        keeper->GetSancion(key).jornadas = c.keeperSuspended ? 1 : 0;
        TEventos& reds = m_pFixture->GetPrimeraParte()->GetRojas(home);
        reds.clear();
        if (c.keeperSentOff)
            m_pFixture->GetPrimeraParte()->RegistrarRoja(keeper);
        m_pFixture->AnotarTarjetas();
        const char* found = QvnMatchFlow::FindStopper(*m_pFixture);
        EXPECT_STREQ(found ? found : "", c.stopper ? c.stopper : "") << c.what;
        if (c.stopper)
        {
            // The manager stays at the break: neither way on changes the match.
            EXPECT_EQ(Continue(), "") << c.what;
            EXPECT_EQ(Press([this] { CQvnScrMitadPartido::OnWatchMatch(nullptr, &m_tHalfTime); }), "") << c.what;
            EXPECT_EQ(Periods(*m_pFixture), "f") << c.what;
        }
    }
    starter->SetLesion(0.0f, 0);
    rivalStarter->SetLesion(0.0f, 0);
    keeper->GetSancion(key).jornadas = 0;
    m_pFixture->GetPrimeraParte()->GetRojas(home).clear();
    m_pFixture->AnotarTarjetas();
    m_pFixture->SetCambiosRestantes(home, 3);
    EXPECT_EQ(Continue(), "Scr_FinalPartido") << "nothing stops him";
    QvnSetMatchPort(saved);
}

namespace {

// The assistant's dialogs, as the manager reads them.
struct SSaidDialogs : IQvnAssistantView
{
    void ShowDialog(const CQvEString& text, int32_t) override { said.push_back(text.c_str()); }
    std::vector<std::string> said;
};

// A break that stops the manager, and the change in the line-up screen that lets him go on: a substitute brought
// on for an injured starter, or an outfield starter put in goal for a keeper sent off.
struct SRefusedBreak
{
    const char* what;
    bool injured, keeperSentOff;
    const char* stopper;
    // The line-up's places swapped by the change (as a row dropped on another does).
    uint32_t from, to;
    // Whether the change is a substitution the break books.
    bool substitution;
};

class QvnMatchFlowRefusedBreakTest : public QvnMatchFlowTest, public ::testing::WithParamInterface<SRefusedBreak>
{
protected:
    void SetUp() override
    {
        QvnMatchFlowTest::SetUp();
        m_pSavedPort = &QvnMatchPort();
        QvnSetMatchPort(&m_tFacts);
        m_pSavedView = &QvnAssistantView();
        QvnSetAssistantView(&m_tDialogs);
    }
    void TearDown() override
    {
        QvnSetAssistantView(m_pSavedView);
        QvnSetMatchPort(m_pSavedPort);
        QvnMatchFlowTest::TearDown();
    }

    SRecordFacts m_tFacts;
    SSaidDialogs m_tDialogs;
    IQvnMatchPort* m_pSavedPort = nullptr;
    IQvnAssistantView* m_pSavedView = nullptr;
};

} // namespace

TEST_P(QvnMatchFlowRefusedBreakTest, TheManagerIsToldWhyAndTheChangeItAsksForLetsHimGoOn)
{
    const SRefusedBreak& c = GetParam();
    const std::vector<std::string>& said = m_tDialogs.said;
    ASSERT_EQ(Press([] { CQvnScrPrevioPartido::OnPlayMatchMiddle(nullptr, nullptr); }), "Scr_MitadPartido");
    const bool home = m_pFixture->GetEquipoLocal() == Club();
    CQvnJugador* keeper = Club()->GetJugadorPorTitularidad(0);
    CQvnJugador* starter = Club()->GetJugadorPorTitularidad(5);
    if (c.injured)
        starter->SetLesion(20.0f, 1);
    if (c.keeperSentOff)
    {
        m_pFixture->GetPrimeraParte()->RegistrarRoja(keeper);
        m_pFixture->AnotarTarjetas();
    }
    const int32_t changesLeft = m_pFixture->GetCambiosRestantes(home);
    ASSERT_GT(changesLeft, 0);

    EXPECT_EQ(Press([this] { CQvnScrMitadPartido::OnWatchMatch(nullptr, &m_tHalfTime); }), "");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], Translate(c.stopper));
    EXPECT_NE(said[0], c.stopper) << "a text of its own, not its key";
    EXPECT_GT(said[0].size(), 20u);

    CQvnJugador* in = Club()->GetJugadorPorTitularidad(c.from);
    CQvnJugador* out = Club()->GetJugadorPorTitularidad(c.to);
    Club()->SwapTitularidades(in, out);
    EXPECT_EQ(QvnMatchFlow::FindStopper(*m_pFixture), nullptr);
    EXPECT_EQ(Continue(), "Scr_FinalPartido");
    EXPECT_EQ(said.size(), 1u) << "nothing more to say";
    const TCambios made = m_pFixture->GetCambios(home);
    const bool booked = std::any_of(made.begin(), made.end(), [&](const SCambioPartido& s) {
        return s.jugadorEntra == in && s.jugadorSale == out;
    });
    EXPECT_EQ(booked, c.substitution);
    EXPECT_EQ(m_pFixture->GetCambiosRestantes(home), changesLeft - (c.substitution ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(
    Breaks, QvnMatchFlowRefusedBreakTest,
    ::testing::Values(SRefusedBreak{"injured", true, false, "SCR_MITAD_PARTIDO_STOPPER", 11, 5, true},
                      SRefusedBreak{"keeperSentOff", false, true, "SCR_MITAD_PARTIDO_PORTERO_STOPPER", 10, 0, false}),
    [](const ::testing::TestParamInfo<SRefusedBreak>& info) { return std::string(info.param.what); });
