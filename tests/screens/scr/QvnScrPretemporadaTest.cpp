// The preseason screen over the sample world with its Lua half: the five
// slots the planner fills, the club map embedded with its controls hidden
// until "switch", a club chosen there becoming a slot's opponent, "remove",
// and the commit of the plan into the calendar's friendlies, which a second
// commit leaves as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MarketTestWorld.h"
#include "club/QvnEquipo.h"
#include "matchsim/QvnPartido.h"
#include "screens/QvnScreenTable.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/scr/QvnScrMapaEquipos.h"
#include "screens/scr/QvnScrOfertasManager.h"
#include "screens/scr/season/QvnScrPretemporada.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "ui/controls/QvEUIIcon.h"

namespace {

class QvnScrPretemporadaTest : public MarketWorld
{
protected:
    void SetUp() override
    {
        MarketWorld::SetUp();
        Show(m_tScreen);
        m_tScreen.Init();
        Frame();
    }
    // The manager's friendlies in the calendar: one line each, date, clubs and kind.
    std::vector<std::string> Friendlies()
    {
        std::vector<std::string> out;
        CQvnEquipo* club = Club();
        for (uint32_t i = 0; i < CQvnScrPretemporada::kSlots; ++i)
        {
            auto* day = Main().m_tCalendario.GetMatchDay(m_tScreen.m_tPlanner.m_atFechas[i]);
            if (!day)
                continue;
            for (CQvnPartido* p : *day)
                if (p->GetCompeticion() == "amistosa" &&
                    (p->GetEquipoLocal() == club || p->GetEquipoVisitante() == club))
                    out.push_back(std::to_string(i) + ": " + std::to_string(p->GetEquipoLocalId()) + "-" +
                                  std::to_string(p->GetEquipoVisitanteId()) + " " + std::to_string(p->GetFlags()));
        }
        return out;
    }
    std::string Line(uint32_t slot, const CQvnEquipo* home, const CQvnEquipo* away, uint32_t flags)
    {
        return std::to_string(slot) + ": " + std::to_string(home->m_iId) + "-" + std::to_string(away->m_iId) + " " +
               std::to_string(flags);
    }
    void Select(uint32_t slot, bool wanted)
    {
        CQvEUIElement* frame = m_tScreen.FindChild(CQvEString::FromFormat("frame_team_%u", slot).c_str());
        ASSERT_NE(frame, nullptr);
        frame->SetAttrNumber("is_selected", wanted ? 1 : 0);
    }
    // A computer club of the manager's country that none of the slots has.
    CQvnEquipo* Another(int32_t skip = 0)
    {
        for (const auto& [id, club] : Main().m_mapEquipos)
        {
            if (!club || club == Club() || club->GetUser() || club->m_uDivision > 2)
                continue;
            bool used = false;
            for (uint32_t i = 0; i < CQvnScrPretemporada::kSlots; ++i)
                used = used || m_tScreen.GetRival(i) == club;
            if (!used && skip-- == 0)
                return club;
        }
        return nullptr;
    }
    CQvnScrPretemporada m_tScreen;
};

} // namespace

TEST_F(QvnScrPretemporadaTest, TheSlotsHaveOpponentsAndTheMapShowsOnlyItsPictureUntilSwitch)
{
    // A date on which the club plays another competition (its super cup) gets no opponent: a club plays once a
    // day.
    int booked = 0;
    for (uint32_t i = 0; i < CQvnScrPretemporada::kSlots; ++i)
    {
        bool plays = false;
        for (int32_t k = 0; k < CQvnPartido::GetCount(); ++k)
            if (const CQvnPartido* p = CQvnPartido::Get(k);
                p && p->GetFecha() == m_tScreen.m_tPlanner.m_atFechas[i] && p->GetCompeticion() != "amistosa" &&
                (p->GetEquipoLocal() == Club() || p->GetEquipoVisitante() == Club()))
                plays = true;
        booked += plays;
        EXPECT_NE(m_tScreen.FindChild(CQvEString::FromFormat("frame_team_%u", i).c_str()), nullptr);
        if (plays)
        {
            EXPECT_EQ(m_tScreen.GetRival(i), nullptr) << i;
            continue;
        }
        ASSERT_NE(m_tScreen.GetRival(i), nullptr) << i;
        EXPECT_NE(m_tScreen.GetRival(i), Club());
    }
    EXPECT_LE(booked, 1);
    ASSERT_NE(m_tScreen.m_pMapa, nullptr);
    EXPECT_EQ(m_tScreen.m_aChildren[0], m_tScreen.m_pMapa) << "the map lies under the Lua half's panels";
    CQvEUIElement* list = m_tScreen.m_pMapa->FindChild("dropdown_countries");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->IsVisibleInHierarchy());
    EXPECT_TRUE(m_tScreen.m_pMapa->m_pMapa->IsVisibleInHierarchy());
    // The slots' opponents are kept off the map.
    for (uint32_t i = 0; i < CQvnScrPretemporada::kSlots; ++i)
        if (m_tScreen.GetRival(i))
            EXPECT_EQ(m_tScreen.m_pMapa->m_setExcluidos.count(m_tScreen.GetRival(i)), 1u);

    // "switch" for slot 2: the map's controls; a club chosen there becomes its opponent.
    m_tScreen.SetAttrNumber("index", 2);
    m_tScreen.ExecuteCallback("switch");
    EXPECT_TRUE(list->IsVisibleInHierarchy());
    CQvEUIElement* shield = m_tScreen.m_pMapa->FindChild("team_shield_0");
    ASSERT_NE(shield, nullptr);
    ASSERT_TRUE(shield->m_bVisible);
    const int64_t id = shield->GetAttr("team")->m_iValue;
    shield->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    Frame();
    ASSERT_NE(m_tScreen.GetRival(2), nullptr);
    EXPECT_EQ(m_tScreen.GetRival(2)->m_iId, id);
    EXPECT_FALSE(m_tScreen.m_pMapa->FindChild("dropdown_countries")->IsVisibleInHierarchy()) << "a new build";

    // "remove" empties the slot, and later builds propose nobody in its place.
    m_tScreen.SetAttrNumber("index", 1);
    m_tScreen.ExecuteCallback("remove");
    Frame();
    EXPECT_EQ(m_tScreen.GetRival(1), nullptr);
    m_tScreen.OnMapClosed();
    Frame();
    EXPECT_EQ(m_tScreen.GetRival(1), nullptr);
    // An index of no slot changes nothing.
    m_tScreen.SetAttrNumber("index", 9);
    m_tScreen.ExecuteCallback("remove");
    Frame();
    EXPECT_NE(m_tScreen.GetRival(0), nullptr);
}

TEST_F(QvnScrPretemporadaTest, TheCommitAddsTheWantedFriendliesRemovesTheOthersAndTwiceChangesNothing)
{
    CQvnEquipo* club = Club();
    CQvnScrPretemporada& s = m_tScreen;
    CQvnAmistosos& plan = s.m_tPlanner;
    CQvnCalendario& calendar = Main().m_tCalendario;
    CQvnEquipo* keptRival = s.GetRival(2);
    CQvnEquipo* oldRival = Another(0);
    CQvnEquipo* newRival = Another(1);
    ASSERT_TRUE(keptRival && oldRival && newRival);
    // Existing friendlies: slot 1 (to be dropped), slot 2 against its opponent (kept), slot 3 against
    // another club (replaced).
    CQvnPartido* dropped =
        calendar.AddPartido(plan.m_atFechas[1], s.GetRival(1), club, CQvnPartido::FLAG_LIGA, "amistosa", 0);
    calendar.AddPartido(plan.m_atFechas[2], keptRival, club, CQvnPartido::FLAG_LIGA, "amistosa", 0);
    calendar.AddPartido(plan.m_atFechas[3], oldRival, club, CQvnPartido::FLAG_LIGA, "amistosa", 0);
    plan.m_apPartidos[1] = dropped;
    plan.m_apPartidos[2] = calendar.GetMatchDay(plan.m_atFechas[2])->back();
    plan.m_apPartidos[3] = calendar.GetMatchDay(plan.m_atFechas[3])->back();
    plan.m_apRivales[3] = newRival;
    Select(0, true);
    Select(1, false);
    Select(2, true);
    Select(3, true);

    s.OnScreenContinue();
    const std::vector<std::string> expected = {
        Line(0, s.GetRival(0), club, CQvnPartido::FLAG_LIGA),
        Line(2, keptRival, club, CQvnPartido::FLAG_LIGA),
        Line(3, newRival, club, CQvnPartido::FLAG_LIGA),
        Line(4, club, s.GetRival(4), CQvnPartido::FLAG_PRETEMPORADA),
    };
    EXPECT_EQ(Friendlies(), expected);
    s.OnScreenContinue();
    EXPECT_EQ(Friendlies(), expected) << "a second commit";

    // No opponent: an optional slot's friendly goes and none comes; the emptied home slot keeps its own.
    plan.m_apRivales[0] = nullptr;
    plan.m_apRivales[4] = nullptr;
    s.OnScreenContinue();
    EXPECT_EQ(Friendlies(), (std::vector<std::string>{expected[1], expected[2], expected[3]}));
    // Nothing selected: only the home friendly stays.
    for (uint32_t i = 0; i < 4; ++i)
        Select(i, false);
    s.OnScreenContinue();
    EXPECT_EQ(Friendlies(), (std::vector<std::string>{expected[3]}));
}

namespace {

// The turn of the season as the screens play it: the season's end screen, the offers to the manager,
// the clubs in competitions and the preseason, each left by the navigation bar's continue, the game's
// frame hook carrying out every change of screen.
class QvnScrPretemporadaSeasonTurnTest : public MarketWorld
{
protected:
    void SetUp() override
    {
        MarketWorld::SetUp();
        for (const char* name : {"Scr_FinalTemporada", "Scr_OfertasManager", "Scr_EquiposEnCompeticiones",
                                 "Scr_Pretemporada", "Scr_Cortinilla", "Scr_DiaPartido"})
            Main().m_mapScreens[name] = QvnCreateScreen(name);
    }
    void TearDown() override
    {
        std::vector<IQvnScreen*> screens;
        for (auto& [name, screen] : Main().m_mapScreens)
            screens.push_back(screen);
        // The screens are the test's: out of the screens' frame before it goes.
        for (IQvnScreen* screen : screens)
        {
            CQvEUIElement* e = screen->GetElement();
            if (e->m_pParent)
                e->m_pParent->RemoveElement(e);
            m_tUI.m_tUI.RemoveElement(e, false, false);
            e->RemoveAllElements(true);
        }
        if (QvnMainNavigation().m_pNavButtons)
            QvnMainNavigation().m_pNavButtons->Detach();
        MarketWorld::TearDown();
        for (IQvnScreen* screen : screens)
            delete screen;
    }
    template <class T> T* Current() { return dynamic_cast<T*>(Main().GetCurrentScreen()); }
    // Frames of the game until the screen is current and settled; false after a minute of them.
    bool ReachScreen(const char* name)
    {
        for (int i = 0; i < 3600; ++i)
        {
            Main().FrameMove(1.0f / 60.0f);
            Frame(1.0f / 60.0f);
            auto* screen = dynamic_cast<CQvnUIScreen*>(Main().GetCurrentScreen());
            if (Main().m_sCurrentScreen == name && Main().m_sNextScreen.IsEmpty() && !Main().m_bSwitching && screen &&
                !screen->IsLocked())
                return true;
        }
        return false;
    }
    CQvnUIMainNavButtons* Bar() { return QvnMainNavigation().m_pNavButtons; }
};

} // namespace

TEST_F(QvnScrPretemporadaSeasonTurnTest, TheSeasonTurnsThroughTheOffersAndThePreseasonIntoItsFriendlies)
{
    const int32_t season = Main().m_tCalendario.GetTemporada();
    Main().GoToScreen("Scr_FinalTemporada");
    Main().FrameMove(1.0f / 60.0f);
    Frame();
    dynamic_cast<CQvnUIScreen*>(Main().GetCurrentScreen())->Unlock();
    ASSERT_EQ(Main().m_sCurrentScreen, "Scr_FinalTemporada");
    ASSERT_NE(Bar(), nullptr);
    Bar()->Proceed();

    // The offers: his own club keeps him when it met its objective; he stays or takes a club that calls.
    ASSERT_TRUE(ReachScreen("Scr_OfertasManager")) << Main().m_sCurrentScreen.c_str();
    EXPECT_EQ(Main().m_tCalendario.GetTemporada(), season + 1);
    auto* offers = Current<CQvnScrOfertasManager>();
    ASSERT_NE(offers, nullptr);
    ASSERT_EQ(offers->m_pUser, User());
    CQvnEquipo* old = Club();
    CQvnEquipo* next = old;
    if (offers->m_bKeep)
        ASSERT_TRUE(offers->m_pTablaManager->Drop(offers->m_pTablaActual, 0, offers->m_pTablaSlot, 0));
    else if (offers->m_arrOfertas.count > 0)
    {
        next = offers->m_arrOfertas[0];
        ASSERT_TRUE(offers->m_pTablaManager->Drop(offers->m_pTablaOfertas, 0, offers->m_pTablaSlot, 0));
    }
    else
        next = nullptr;
    Frame();
    ASSERT_TRUE(Bar()->GetContinueButton()->m_bEnabled);
    Bar()->Proceed();
    if (!next)
        GTEST_SKIP() << "nobody called him: he goes on without a club";
    EXPECT_EQ(Club(), next);

    // The clubs in competitions, then his preseason: five friendlies planned, committed on continue.
    ASSERT_TRUE(ReachScreen("Scr_EquiposEnCompeticiones"))
        << Main().m_sCurrentScreen.c_str() << " next " << Main().m_sNextScreen.c_str() << " switching "
        << Main().m_bSwitching << " events " << Main().m_lstEventos.size() << " loop " << Main().m_bDayLoop;
    Bar()->Proceed();
    ASSERT_TRUE(ReachScreen("Scr_Pretemporada")) << Main().m_sCurrentScreen.c_str();
    auto* preseason = Current<CQvnScrPretemporada>();
    ASSERT_NE(preseason, nullptr);
    for (uint32_t i = 0; i < CQvnScrPretemporada::kSlots; ++i)
        ASSERT_NE(preseason->GetRival(i), nullptr) << i;
    const CQvnDate first = preseason->m_tPlanner.m_atFechas[0];
    CQvnEquipo* rival = preseason->GetRival(0);
    Bar()->Proceed();
    // The day loop goes on to his first friendly, which the calendar now holds.
    ASSERT_TRUE(ReachScreen("Scr_DiaPartido")) << Main().m_sCurrentScreen.c_str();
    ASSERT_NE(Main().m_pPartidoActual, nullptr);
    EXPECT_EQ(Main().m_pPartidoActual->GetCompeticion(), "amistosa");
    EXPECT_EQ(Main().m_pPartidoActual->GetEquipoVisitante(), Club());
    EXPECT_EQ(Main().m_pPartidoActual->GetEquipoLocal(), rival);
    EXPECT_EQ(Main().m_tCalendario.GetDiaActual(), first);
}
