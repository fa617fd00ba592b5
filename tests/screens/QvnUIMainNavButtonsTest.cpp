// The navigation bar on the real screens: which action button and which swap
// buttons each screen of the tables shows, what a click on them asks of the
// game's main object (recorded by it: the day loop's steps, the next screen,
// the screen stack, the current user), the keys of a screen through the bar,
// a locked screen, the fading continue button, and the help overlay.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "assistant/QvnSIP.h"
#include "club/QvnEquipo.h"
#include "core/QvETranslate.h"
#include "game/QvnHelpOverlay.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "screens/QvnScreenTable.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/frame/QvnUIOverlay.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/frame/QvnUIScreenFrame.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUIRoundButton.h"
#include "screens/widgets/WidgetTestSupport.h"
#include "ui/QvEUIScreenArea.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUILabel.h"
#include "ui/controls/QvEUIWindow.h"

using namespace qvtest;

namespace {

enum EShown
{
    MENU,
    CONTINUE,
    BACK,
    NONE
};

class QvnUIMainNavButtonsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_pQvnMain = &m_tMain;
        QvnStartUpScreens();
        m_pBar = QvnMainNavigation().m_pNavButtons;
        ASSERT_NE(m_pBar, nullptr);
        for (const char* key : {"SCR_NAV_MENU", "SCR_NAV_PRINCIPAL", "SCR_NAV_VOLVER_A", "SCR_NAV_PARTIDO"})
            CQvETranslateTable::Get().Insert(CQvEString(key), CQvEString(key));
    }
    void TearDown() override
    {
        QvnShutDownScreens();
        for (CQvnUser* user : m_tMain.m_vecUsers)
            delete user;
        m_tMain.m_vecUsers.clear();
        g_pQvnMain = nullptr;
        CQvETranslateTable::Get().Clear();
    }

    // The screen of that name, made the current one of the main object and shown as the switch shows it.
    CQvnUIScreen* Show(const char* name)
    {
        CQvnUIScreen*& screen = m_mapScreens[name];
        if (!screen)
        {
            screen = QvnCreateScreen(name);
            if (!screen)
                return nullptr;
            m_tMain.m_mapScreens[CQvEString(name)] = screen;
        }
        QvnMainNavigation().Detach();
        // The switch takes the screen shown before away.
        for (auto& [other, element] : m_mapScreens)
            if (element != screen && m_tUI.m_tUI.IsTopLevel(element))
                m_tUI.m_tUI.RemoveElement(element, false, false);
        if (!m_tUI.m_tUI.IsTopLevel(screen))
            m_tUI.m_tUI.AddElement(screen);
        m_tMain.m_sCurrentScreen = name;
        m_pBar->SetScreen(screen);
        return screen;
    }
    EShown Shown() const
    {
        const auto on = [](const CQvEUIElement* e) { return e->m_bVisible && e->m_bEnabled; };
        const int count = on(m_pBar->GetMenuButton()) + on(m_pBar->GetContinueButton()) + on(m_pBar->GetBackButton());
        if (count == 0)
            return NONE;
        EXPECT_EQ(count, 1) << "one action button at most";
        return on(m_pBar->GetMenuButton()) ? MENU : (on(m_pBar->GetContinueButton()) ? CONTINUE : BACK);
    }
    // The shown action button clicked, or the day loop's continue where none is shown; a while after any
    // click before, so that it is no double click.
    void Act()
    {
        m_tUI.Frames(20);
        const EShown shown = Shown();
        if (shown == NONE)
        {
            QvnScreenFrame().NavBarContinue(m_tMain.GetCurrentScreen());
            return;
        }
        const CQvEUIElement* button = shown == MENU       ? m_pBar->GetMenuButton()
                                      : shown == CONTINUE ? static_cast<CQvEUIElement*>(m_pBar->GetContinueButton())
                                                          : m_pBar->GetBackButton();
        m_tUI.ClickOn(button);
    }
    std::vector<std::pair<int32_t, void*>> TakeEvents()
    {
        std::vector<std::pair<int32_t, void*>> events;
        for (const CQvnMain::SEvento& e : m_tMain.m_lstEventos)
            events.emplace_back(e.tipo, e.data);
        m_tMain.m_lstEventos.clear();
        return events;
    }
    CQvnUser* AddUser(const char* name, bool challenge)
    {
        auto* user = new CQvnUser();
        user->m_sName = name;
        user->m_bDesafio = challenge;
        m_tMain.m_vecUsers.push_back(user);
        return user;
    }
    void Reset()
    {
        m_tMain.m_bDayLoop = false;
        m_tMain.m_sNextScreen.Clear();
        m_tMain.m_vecScreenStack.clear();
        m_tMain.m_lstEventos.clear();
        m_tMain.m_uCurrentUser = 0;
    }

    CWidgetFixture m_tUI;
    CQvnMain m_tMain;
    CQvnUIMainNavButtons* m_pBar = nullptr;
    // Made once each; the main object owns them.
    std::map<std::string, CQvnUIScreen*> m_mapScreens;
};

} // namespace

TEST_F(QvnUIMainNavButtonsTest, EveryScreenOfTheTablesShowsItsButtonAndItsSwapScreens)
{
    const std::vector<std::string> g1 = {"Scr_Resultados", "Scr_Calendario", "Scr_Clasificacion", "Scr_Estadisticas"};
    const std::vector<std::string> g2 = {"Scr_Tiradores",     "Scr_CuidadoLesiones", "Scr_EntrenamientoColectivo",
                                         "Scr_Entrenamiento", "Scr_VerRival",        "Scr_Tacticas",
                                         "Scr_Alineacion"};
    const std::vector<std::string> g3 = {"Scr_HistorialManager", "Scr_Estadio", "Scr_Finanzas", "Scr_JuntaDirectiva",
                                         "Scr_Empleados"};
    const std::vector<std::string> g4 = {"Scr_DireccionDeportiva", "Scr_Mercado", "Scr_BusquedaJugadores",
                                         "Scr_Juveniles", "Scr_Plantilla"};
    const std::vector<std::string> g5 = {"Scr_VerRivalPrevio", "Scr_TacticasPrevio", "Scr_AlineacionPrevio"};
    const std::vector<std::string> g6 = {"Scr_VerRivalPartido", "Scr_TacticasPartido", "Scr_AlineacionPartido"};
    const std::vector<std::string> none;
    struct SCase
    {
        const char* name;
        EShown shown;
        const std::vector<std::string>* swaps;
    };
    std::vector<SCase> cases;
    for (const char* name :
         {"Scr_ComienzoLiga", "Scr_EquiposEnCompeticiones", "Scr_FinalCompeticion", "Scr_FinalTemporada",
          "Scr_Pretemporada", "Scr_SorteoCompeticiones", "Scr_CampeonesDeCompeticiones", "Scr_Promocion",
          "Scr_ProgresoTemporadas", "Scr_FinalPartido", "Scr_OfertasManager", "Scr_GameOver", "Scr_ResumenJornada",
          "Scr_NuevaPartida"})
        cases.push_back({name, CONTINUE, &none});
    cases.push_back({"Scr_MapaEquipos", BACK, &none});
    cases.push_back({"Scr_Cortinilla", BACK, &none});
    cases.push_back({"Scr_MitadPartido", NONE, &g6});
    cases.push_back({"Scr_PrevioPartido", NONE, &g5});
    cases.push_back({"Scr_DiaPartido", NONE, &none});
    cases.push_back({"Scr_Opciones", MENU, &none});
    for (const auto* group : {&g1, &g2, &g3, &g4, &g5, &g6})
        for (const std::string& name : *group)
            cases.push_back({name.c_str(), MENU, group});

    for (const SCase& c : cases)
    {
        bool mainMenu = false, continueScreen = false, newGame = false;
        GetNavScreenFlags(c.name, mainMenu, continueScreen, newGame);
        EXPECT_EQ(newGame, std::string(c.name) == "Scr_NuevaPartida") << c.name;
        EXPECT_EQ(HasNavButtons(c.name), c.shown != NONE) << c.name;
        if (c.shown != NONE)
        {
            EXPECT_EQ(mainMenu, c.shown == MENU) << c.name;
            EXPECT_EQ(continueScreen, c.shown == CONTINUE) << c.name;
        }
        TQvEDArray<CQvEString> list;
        GetSwapScreens(c.name, list);
        ASSERT_EQ(list.count, c.swaps->size()) << c.name;
        for (uint32_t i = 0; i < list.count; ++i)
            EXPECT_EQ(std::string(list[i].c_str()), (*c.swaps)[i]) << c.name;

        CQvnUIScreen* screen = Show(c.name);
        if (!screen)
        {
            EXPECT_EQ(std::string(c.name), "Scr_CampeonesDeCompeticiones") << "only it has no screen class yet";
            continue;
        }
        EXPECT_EQ(m_pBar->m_pParent, screen) << c.name;
        EXPECT_TRUE(QvnMainNavigation().IsCurrentScreen(screen));
        EXPECT_EQ(Shown(), c.shown) << c.name;
        for (uint32_t i = 0; i < CQvnUIMainNavButtons::kSwapButtons; ++i)
        {
            CQvnUIBoxButton* swap = m_pBar->GetSwapButton(i);
            const bool offered = i < c.swaps->size();
            EXPECT_EQ(swap->m_bVisible && swap->m_bEnabled, offered) << c.name << " swap " << i;
            EXPECT_EQ(swap->IsSelected(), offered && (*c.swaps)[i] == c.name) << c.name << " swap " << i;
        }
        const std::string name = c.name;
        const bool matchTeam =
            name != "Scr_MitadPartido" && name != "Scr_PrevioPartido" && (c.swaps == &g5 || c.swaps == &g6);
        EXPECT_EQ(std::string(m_pBar->GetMenuTitle()->m_Caption.c_str()),
                  matchTeam ? "SCR_NAV_VOLVER_A" : "SCR_NAV_MENU")
            << c.name;
        EXPECT_EQ(std::string(m_pBar->GetMenuSubtitle()->m_Caption.c_str()),
                  matchTeam ? "SCR_NAV_PARTIDO" : "SCR_NAV_PRINCIPAL")
            << c.name;
    }
    // The bar stands at its screen's bottom-right corner; detached, it has none.
    Show("Scr_Tacticas");
    EXPECT_FLOAT_EQ(m_pBar->GetAbsPosition(CQvEUIElement::ALIGN_BOTTOM_RIGHT).x, g_tQvEUIScreenArea.fRight);
    QvnMainNavigation().Detach();
    EXPECT_FALSE(QvnMainNavigation().HasScreen());
    EXPECT_EQ(m_pBar->m_pParent, nullptr);
    EXPECT_FALSE(m_pBar->m_bVisible);
}

TEST_F(QvnUIMainNavButtonsTest, TheActionOfEachScreenAsksTheMainObjectForItsNextStep)
{
    CQvnUser* first = AddUser("Ana", false);
    CQvnUser* second = AddUser("Bea", false);
    using Events = std::vector<std::pair<int32_t, void*>>;
    struct SCase
    {
        const char* name;
        bool stacked;
        const char* next;
        Events events;
        uint32_t userAfter;
    } const cases[] = {
        {"Scr_Plantilla", false, "Scr_DiaPartido", {}, 0},
        {"Scr_Plantilla", true, "Scr_Mercado", {}, 0},
        {"Scr_MapaEquipos", false, "Scr_DiaPartido", {}, 0},
        {"Scr_Cortinilla", true, "Scr_Mercado", {}, 0},
        {"Scr_TacticasPartido", true, "Scr_Mercado", {}, 0},
        {"Scr_MitadPartido", false, "Scr_FinalPartido", {}, 0},
        {"Scr_ComienzoLiga", false, "", {}, 0},
        {"Scr_ResumenJornada", false, "", {}, 0},
        {"Scr_NuevaPartida", false, "", {{QVN_MAINEVENT_SHOW_EQUIPOSENCOMPETICION, nullptr}}, 0},
        {"Scr_Pretemporada", false, "Scr_Pretemporada", {}, 1},
        {"Scr_FinalTemporada",
         false,
         "",
         {{13, first}, {13, second}, {17, nullptr}, {15, nullptr}, {14, nullptr}, {12, nullptr}},
         0},
    };
    for (const SCase& c : cases)
    {
        Reset();
        if (c.stacked)
            m_tMain.m_vecScreenStack.push_back("Scr_Mercado");
        ASSERT_NE(Show(c.name), nullptr) << c.name;
        Act();
        EXPECT_TRUE(m_tMain.m_bDayLoop) << c.name << ": the day loop runs on the next frame";
        EXPECT_EQ(std::string(m_tMain.m_sNextScreen.c_str()), c.next) << c.name;
        EXPECT_EQ(TakeEvents(), c.events) << c.name;
        EXPECT_EQ(m_tMain.m_uCurrentUser, c.userAfter) << c.name;
        EXPECT_TRUE(m_tMain.m_vecScreenStack.empty() || !c.stacked || c.next[0] == '\0') << c.name;
    }
    // The second manager passes the preseason screen in turn, then only the user moves on.
    Reset();
    m_tMain.m_uCurrentUser = 1;
    Show("Scr_Pretemporada");
    Act();
    EXPECT_TRUE(m_tMain.m_sNextScreen.IsEmpty());
    EXPECT_EQ(m_tMain.m_uCurrentUser, 0u);
    // In challenge mode every manager is offered his jobs at the end of the season.
    Reset();
    first->m_bDesafio = true;
    Show("Scr_FinalTemporada");
    Act();
    EXPECT_EQ(
        TakeEvents(),
        (Events{{13, first}, {13, second}, {17, nullptr}, {15, nullptr}, {9, first}, {9, second}, {12, nullptr}}));
}

TEST_F(QvnUIMainNavButtonsTest, SwapButtonsGoToTheirScreensAndMatchTabsGoToTheAwayManager)
{
    Show("Scr_Tacticas");
    m_tUI.ClickOn(m_pBar->GetSwapButton(1));
    EXPECT_EQ(std::string(m_tMain.m_sNextScreen.c_str()), "Scr_CuidadoLesiones");

    // Both clubs of the match have a manager: the away one takes the half-time tabs.
    CQvnUser* home = AddUser("Ana", false);
    CQvnUser* away = AddUser("Bea", false);
    CQvnEquipo homeClub(91), awayClub(92);
    homeClub.SetUser(home);
    awayClub.SetUser(away);
    home->SetEquipoReference(&homeClub);
    away->SetEquipoReference(&awayClub);
    m_tMain.m_mapEquipos[91] = &homeClub;
    m_tMain.m_mapEquipos[92] = &awayClub;
    CQvnPartido match;
    match.SetEquipoLocal(&homeClub);
    match.SetEquipoVisitante(&awayClub);
    m_tMain.m_pPartidoActual = &match;
    Reset();
    Show("Scr_MitadPartido");
    m_tUI.ClickOn(m_pBar->GetSwapButton(0));
    EXPECT_EQ(std::string(m_tMain.m_sNextScreen.c_str()), "Scr_VerRivalPartido");
    ASSERT_EQ(m_tMain.m_vecScreenStack.size(), 1u);
    EXPECT_EQ(std::string(m_tMain.m_vecScreenStack[0].c_str()), "Scr_MitadPartido");
    EXPECT_EQ(m_tMain.GetCurrentUser(), away);
    Reset();
    Show("Scr_PrevioPartido");
    m_tUI.ClickOn(m_pBar->GetSwapButton(2));
    EXPECT_EQ(std::string(m_tMain.m_sNextScreen.c_str()), "Scr_AlineacionPrevio");
    m_tMain.m_pPartidoActual = nullptr;
    m_tMain.m_mapEquipos.clear();
    home->ClearEquipo();
    away->ClearEquipo();
}

TEST_F(QvnUIMainNavButtonsTest, KeysGoThroughTheBarAndALockedScreenSwallowsThemAndItsClicks)
{
    const auto press = [this](uint8_t key) {
        m_tUI.m_tUI.QueueKey(2, key, 0);
        m_tUI.m_tUI.QueueKey(2, key, 0x80000000LL);
        m_tUI.Frame();
    };
    // A continue screen: Escape does nothing, Space runs the bar's action.
    Show("Scr_ComienzoLiga");
    m_tUI.Frame();
    press(27);
    EXPECT_FALSE(m_tMain.m_bDayLoop) << "Escape on a continue screen";
    press(32);
    EXPECT_TRUE(m_tMain.m_bDayLoop) << "Space";
    // A main-menu screen: Space does nothing, Escape goes back.
    Reset();
    Show("Scr_Plantilla");
    m_tUI.Frame();
    press(32);
    EXPECT_FALSE(m_tMain.m_bDayLoop) << "Space on a main-menu screen";
    for (uint8_t back : {27, 8, 46})
    {
        Reset();
        press(back);
        EXPECT_EQ(std::string(m_tMain.m_sNextScreen.c_str()), "Scr_DiaPartido") << int(back);
    }
    // A modal dialog over the screen takes the back keys: Escape closes the dialog only, the screen stays.
    Reset();
    auto* dialog = new CQvEUIWindow(100.0f, 100.0f, 400.0f, 200.0f, "");
    dialog->m_bModal = true;
    m_tUI.m_tUI.AddElement(dialog);
    const CQvEUIElementRef open(dialog);
    m_tUI.Frame();
    for (uint8_t back : {8, 46, 27})
        press(back);
    EXPECT_TRUE(m_tMain.m_sNextScreen.IsEmpty()) << m_tMain.m_sNextScreen.c_str();
    EXPECT_TRUE(open.Get() == nullptr || static_cast<CQvEUIWindow*>(open.Get())->IsClosing())
        << "Escape closes the dialog";
    press(27);
    EXPECT_EQ(std::string(m_tMain.m_sNextScreen.c_str()), "Scr_DiaPartido") << "without a dialog Escape goes back";
    // Locked: no key and no bar click does anything.
    Reset();
    CQvnUIScreen* screen = Show("Scr_ComienzoLiga");
    screen->m_bLocked = true;
    m_tUI.Frame();
    press(32);
    m_tUI.ClickOn(m_pBar->GetContinueButton());
    QvnMainNavigation().Proceed();
    EXPECT_FALSE(m_tMain.m_bDayLoop);
    EXPECT_TRUE(m_tMain.m_lstEventos.empty());
    screen->m_bLocked = false;
    // Without a screen the bar and the keys do nothing either.
    QvnMainNavigation().Detach();
    EXPECT_FALSE(screen->OnContinueKey());
    QvnMainNavigation().Proceed();
    EXPECT_FALSE(m_tMain.m_bDayLoop);
}

TEST_F(QvnUIMainNavButtonsTest, TheContinueButtonFadesOutAndInWhenItsTaskAllowsIt)
{
    Show("Scr_NuevaPartida");
    CQvnUIBoxButton* button = m_pBar->GetContinueButton();
    m_pBar->EnableContinue(false, true);
    EXPECT_FALSE(button->m_bEnabled) << "at once";
    EXPECT_FALSE(m_pBar->IsActionAvailable());
    m_tUI.Frames(8);
    EXPECT_TRUE(button->m_bVisible) << "still fading";
    m_tUI.Frames(20);
    EXPECT_FALSE(button->m_bVisible);
    EXPECT_FALSE(button->m_bEnabled);
    // A click on the hidden button's place, and the continue action of the new-game screen, do nothing.
    m_tUI.ClickOn(button);
    EXPECT_TRUE(m_tMain.m_lstEventos.empty());
    m_pBar->EnableContinue(true, true);
    EXPECT_TRUE(button->m_bEnabled);
    m_tUI.Frames(30);
    EXPECT_TRUE(button->m_bVisible);
    EXPECT_TRUE(m_pBar->IsActionAvailable());
    m_pBar->EnableContinue(false, false);
    EXPECT_FALSE(button->m_bVisible);
}

TEST_F(QvnUIMainNavButtonsTest, TheHelpOverlayCropsToTheScreenLocksItAndLeavesOnAClick)
{
    // The crop of the 1920 x 1200 picture: the visible area's centred part.
    const struct
    {
        float top, bottom;
        float v0, v1;
    } crops[] = {{0.0f, 1080.0f, 60.0f / 1200.0f, 1140.0f / 1200.0f}, {-60.0f, 1140.0f, 0.0f, 1.0f}};
    for (const auto& c : crops)
    {
        g_tQvEUIScreenArea.fTop = c.top;
        g_tQvEUIScreenArea.fBottom = c.bottom;
        const CQvEBox2 crop = CQvnUIOverlay::VisibleTexCoords();
        EXPECT_FLOAT_EQ(crop.min.x, 0.0f);
        EXPECT_FLOAT_EQ(crop.max.x, 1.0f);
        EXPECT_FLOAT_EQ(crop.min.y, c.v0) << c.bottom - c.top;
        EXPECT_FLOAT_EQ(crop.max.y, c.v1) << c.bottom - c.top;
    }
    g_tQvEUIScreenArea.fTop = 0.0f;
    g_tQvEUIScreenArea.fBottom = 1080.0f;

    // Without a picture the help button stays hidden and does nothing.
    CQvnUIScreen* screen = Show("Scr_Tacticas");
    EXPECT_FALSE(m_pBar->GetHelpButton()->m_bVisible);
    m_pBar->ShowHelp();
    EXPECT_EQ(screen->m_pOverlay, nullptr);

    m_tUI.m_tFiles.Dir().Write("textures/overlays/Scr_Tacticas.dds", "DDS ");
    screen = Show("Scr_Tacticas");
    ASSERT_TRUE(m_pBar->HasHelpOverlay());
    ASSERT_TRUE(m_pBar->GetHelpButton()->m_bVisible);
    m_tUI.ClickOn(m_pBar->GetHelpButton());
    CQvnUIOverlay* overlay = screen->m_pOverlay;
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(screen->m_bLocked);
    EXPECT_FALSE(screen->m_bEnabled);
    EXPECT_FLOAT_EQ(overlay->m_fWidth, 1920.0f);
    EXPECT_FLOAT_EQ(overlay->m_fHeight, 1080.0f);
    EXPECT_FLOAT_EQ(overlay->GetProgress().y, 0.0f) << "hidden by the shader at first";
    const CQvEVector4 before = overlay->GetProgress();
    overlay->SetProgress(0.7f, 4);
    EXPECT_EQ(overlay->GetProgress(), before) << "no fifth component";
    m_tUI.ClickOn(m_pBar->GetMenuButton());
    EXPECT_FALSE(m_tMain.m_bDayLoop) << "the bar does nothing for the locked screen";

    // A click during the entrance starts the leaving at once.
    m_tUI.Frames(12);
    EXPECT_GT(overlay->GetProgress().y, 0.0f);
    m_tUI.ClickOn(overlay);
    EXPECT_FALSE(overlay->m_bEnabled) << "leaving";
    m_pBar->ShowHelp();
    EXPECT_EQ(screen->m_pOverlay, overlay) << "a press while it leaves does nothing";
    m_tUI.Frames(60);
    m_tUI.m_tUI.FlushRemovals();
    EXPECT_EQ(screen->m_pOverlay, nullptr);
    EXPECT_FALSE(screen->m_bLocked);
    EXPECT_TRUE(screen->m_bEnabled);
    EXPECT_FALSE(m_tUI.m_tUI.IsTopLevel(overlay));
    m_tUI.ClickOn(m_pBar->GetMenuButton());
    EXPECT_TRUE(m_tMain.m_bDayLoop) << "unlocked again";

    // The assistant's help action shows the same overlay, and says so only while the bar follows the screen.
    pugi::xml_document definitions;
    ASSERT_TRUE(definitions.load_string(
        R"(<r><m id="1300" check="Menu Principal" prioridad="1" accion="ShowOverlay" persistencia="1"/></r>)"));
    CQvnSIP::ClearDefinitions();
    CQvnSIP::InitFromDocument(definitions);
    CQvnUser* user = AddUser("Ana", false);
    CQvnSIP sip(user);
    sip.AddMessage(1300, CQvnSIP::CParams(), false);
    ASSERT_EQ(sip.m_arrMessages.size(), 1u);
    sip.RunAction("ShowOverlay", sip.m_arrMessages[0]);
    ASSERT_NE(screen->m_pOverlay, nullptr);
    EXPECT_TRUE(screen->m_bLocked);
    EXPECT_TRUE(QvnHelpOverlay().ToggleCurrentScreenHelp()) << "again: the overlay is asked to leave";
    EXPECT_FALSE(screen->m_pOverlay->m_bEnabled);
    m_tUI.Frames(60);
    m_tUI.m_tUI.FlushRemovals();
    QvnMainNavigation().Detach();
    EXPECT_FALSE(QvnHelpOverlay().ToggleCurrentScreenHelp());
    CQvnSIP::ClearDefinitions();
}
