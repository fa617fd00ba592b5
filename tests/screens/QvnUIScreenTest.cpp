// The screen base as the game core's switch drives it, headless: screens that
// record their calls in the real switch of the main object, the frame that
// holds them, the interstitial screen, the keys through the interface
// manager, and the Lua bridge over the game's own script of the screens' base.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "Lua/Lua/Lua.h"
#include "Lua/LuaTestHost.h"
#include "assistant/QvnSIP.h"
#include "core/QvETranslate.h"
#include "core/QvEventManager.h"
#include "game/QvnGameOptions.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "screens/QvnScreenTable.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/frame/QvnUIScreenFrame.h"
#include "screens/scr/match/QvnScrCortinilla.h"
#include "screens/scr/match/QvnScrPenaltis.h"
#include "screens/widgets/inputs/QvnUIEditLabel.h"
#include "support/TraceCapture.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUIInputText.h"

namespace {

std::vector<std::string>* g_pCalls = nullptr;

void Record(const std::string& call)
{
    if (g_pCalls)
        g_pCalls->push_back(call);
}

// A screen that writes every call of the switch into the test's list, builds one child on Init and can hold
// its exit back until the test completes it.
class CRecordingScreen : public CQvnUIScreen
{
public:
    explicit CRecordingScreen(const char* name, bool delayedExit = false)
        : CQvnUIScreen(name), m_bDelayedExit(delayedExit)
    {
    }
    std::string N() const { return m_Name.c_str(); }
    void Init() override
    {
        Record("Init " + N());
        AddElement(new CQvEUIElement);
    }
    void Reset() override
    {
        Record("Reset " + N());
        CQvnUIScreen::Reset();
    }
    void OnScreenEnter() override { Record("Enter " + N()); }
    void OnScreenExit(const tDoneFunction& done) override
    {
        Record("Exit " + N());
        if (m_bDelayedExit)
            m_fnDone = done;
        else
            CQvnUIScreen::OnScreenExit(done);
    }
    void OnScreenLeave() override { Record("Leave " + N()); }
    void OnEditingFinished() override { Record(std::string("EditingFinished ") + (m_bEditing ? "on" : "off")); }
    void ShowAssistantNotice(CQvnUser*) override { Record("Notice " + N()); }
    void RunAutomatedTask(CQvnUser* user) override
    {
        Record("Task " + N());
        m_pTaskUser = user;
    }
    int32_t GetCategory() const override { return m_iCategory; }
    bool OnBackKey() override
    {
        Record("Back " + N());
        return true;
    }
    bool OnContinueKey() override
    {
        Record("Continue " + N());
        return true;
    }
    // An exit that was held back ends now, with an empty completion when asked.
    void FinishExit(bool empty = false) { CompleteExit(empty ? tDoneFunction() : m_fnDone); }

    bool m_bDelayedExit;
    tDoneFunction m_fnDone;
    CQvnUser* m_pTaskUser = nullptr;
    int32_t m_iCategory = 6;
};

std::string GameScript(const char* name)
{
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/game/scripts/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The Lua halves the tests look at: each logs the calls it gets.
const char* const kHalves = R"(
lua_log = {}
for _, name in ipairs({"Scr_Cortinilla", "Scr_Calendario", "Scr_Finanzas"}) do
    local screen = UI.Screen(name)
    function screen:Init() lua_log[#lua_log + 1] = name .. ".Init" end
    function screen:OnScreenEnter() lua_log[#lua_log + 1] = name .. ".OnScreenEnter" end
end
function Scr_Finanzas:Sum(a, b) lua_log[#lua_log + 1] = "Sum " .. tostring(a + b); return a + b end
function LuaLog() local text = table.concat(lua_log, " "); lua_log = {}; return text end
)";

class QvnUIScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_pCalls = &m_vCalls;
        CQvEventManager::Init();
        g_pQvnMain = &m_main;
        QvnGameOptions() = SQvnGameOptions();
        m_tLua.Start();
        g_pLuaVM->LoadScripts("", false);
        ASSERT_EQ(m_tLua.Run(kHalves), "");
        QvnStartUpScreens();
    }
    void TearDown() override
    {
        for (CQvnUser* user : m_main.m_vecUsers)
            delete user;
        m_main.m_vecUsers.clear();
        for (auto& [name, screen] : m_main.m_mapScreens)
            delete screen;
        m_main.m_mapScreens.clear();
        QvnShutDownScreens();
        QvnGameOptions() = SQvnGameOptions();
        g_pQvnMain = nullptr;
        CQvEventManager::Shutdown();
        g_pCalls = nullptr;
    }

    template <class T = CRecordingScreen, class... A> T* Add(const char* name, A... args)
    {
        T* screen = nullptr;
        if constexpr (std::is_constructible_v<T, const char*, A...>)
            screen = new T(name, args...);
        else
            screen = new T;
        m_main.m_mapScreens[name] = screen;
        return screen;
    }
    void Frame(float dt = 1.0f / 60.0f)
    {
        m_main.FrameMove(dt);
        m_tUI.m_tUI.FrameMove(dt);
    }
    // The first screen, as the start-up shows it, then unlocked as the title does at the end of its entrance.
    CRecordingScreen* StartOn(const char* name)
    {
        CRecordingScreen* first = Add(name);
        m_main.GoToScreen(name);
        Frame();
        first->Unlock();
        m_vCalls.clear();
        return first;
    }
    CQvnUser* AddUser()
    {
        auto* user = new CQvnUser();
        m_main.m_vecUsers.push_back(user);
        m_main.SetCurrentUser(user);
        return user;
    }
    CQvEUIElement* Root() { return QvnUIScreenFrame().GetLoadingRoot(); }
    bool InRoot(const CQvnUIScreen* screen) { return screen->m_pParent == Root(); }

    qvtest::CUIFixture m_tUI;
    CLuaTestHost m_tLua{{{"scripts/QvnUI.lua", GameScript("QvnUI.lua")},
                         {"scripts/screens/QvnScreenHeadings.lua", GameScript("screens/QvnScreenHeadings.lua")}}};
    std::vector<std::string> m_vCalls;
    CQvnMain m_main;
};

TEST_F(QvnUIScreenTest, AChangeRunsInitNoticeLeaveEnterAndExitThenCompletesOnTheNewScreen)
{
    AddUser();
    CRecordingScreen* old = Add("Scr_Calendario", true);
    m_main.GoToScreen("Scr_Calendario");
    Frame();
    old->Unlock();
    CRecordingScreen* next = Add("Scr_Finanzas");
    m_vCalls.clear();

    m_main.GoToScreen("Scr_Finanzas");
    Frame();
    const std::vector<std::string> started = {"Init Scr_Finanzas", "Notice Scr_Finanzas", "Leave Scr_Calendario",
                                              "Enter Scr_Finanzas", "Exit Scr_Calendario"};
    EXPECT_EQ(m_vCalls, started);
    // While the old screen plays its exit both stand in the frame, locked, the old one still built.
    EXPECT_TRUE(old->IsLocked());
    EXPECT_TRUE(next->IsLocked());
    EXPECT_FALSE(next->m_bEnabled);
    EXPECT_TRUE(InRoot(old));
    EXPECT_TRUE(InRoot(next));
    EXPECT_EQ(old->m_aChildren.count, 1u);
    EXPECT_STREQ(m_main.GetCurrentScreenName().c_str(), "Scr_Calendario");
    // A request made meanwhile waits for the end of the change.
    m_main.GoToScreen("Scr_Calendario");
    Frame();
    EXPECT_EQ(m_vCalls.size(), started.size());

    old->FinishExit();
    EXPECT_EQ(m_vCalls.back(), "Reset Scr_Calendario");
    EXPECT_STREQ(m_main.GetCurrentScreenName().c_str(), "Scr_Finanzas");
    EXPECT_FALSE(next->IsLocked());
    EXPECT_TRUE(next->m_bEnabled);
    EXPECT_FALSE(old->IsLocked());
    EXPECT_FALSE(InRoot(old));
    EXPECT_EQ(old->m_aChildren.count, 0u) << "the screen that was left holds no elements";
    // Then the waiting request: back to the calendar, built anew; no notice, the user has seen it.
    m_vCalls.clear();
    Frame();
    const std::vector<std::string> back = {"Init Scr_Calendario", "Leave Scr_Finanzas", "Enter Scr_Calendario",
                                           "Exit Scr_Finanzas", "Reset Scr_Finanzas"};
    EXPECT_EQ(m_vCalls, back);
    EXPECT_STREQ(m_main.GetCurrentScreenName().c_str(), "Scr_Calendario");
}

TEST_F(QvnUIScreenTest, ARefreshRebuildsTheScreenWithoutEnteringItAgain)
{
    CRecordingScreen* screen = StartOn("Scr_Finanzas");
    AddUser();
    CQvEUIElement* before = screen->m_aChildren[0];
    screen->Refresh();
    const std::vector<std::string> expected = {"Reset Scr_Finanzas", "Init Scr_Finanzas"};
    EXPECT_EQ(m_vCalls, expected);
    ASSERT_EQ(screen->m_aChildren.count, 1u);
    EXPECT_NE(screen->m_aChildren[0], before) << "a refresh builds from scratch";
    EXPECT_FALSE(screen->IsLocked());
    EXPECT_TRUE(InRoot(screen));
}

TEST_F(QvnUIScreenTest, NameEditingMarksTheCurrentScreenAndTellsItWhenItEnds)
{
    CRecordingScreen* screen = StartOn("Scr_Finanzas");
    auto* label = new CQvnUIEditLabel("Nombre");
    label->Init(false, 15, 110.0f);
    screen->AddElement(label);
    CQvnUIEditLabel::SetEditMode(true);
    EXPECT_TRUE(screen->m_bEditing);
    EXPECT_TRUE(m_vCalls.empty()) << "nothing is finished while editing";
    CQvnUIEditLabel::SetEditMode(false);
    EXPECT_FALSE(screen->m_bEditing);
    const std::vector<std::string> finished = {"EditingFinished off"};
    EXPECT_EQ(m_vCalls, finished);
    for (int i = 0; i < 40; ++i)
        Frame();
}

TEST_F(QvnUIScreenTest, RequestingTheCurrentScreenAgainPassesThroughTheInterstitial)
{
    CRecordingScreen* screen = StartOn("Scr_Calendario");
    auto* curtain = new CQvnScrCortinilla;
    m_main.m_mapScreens["Scr_Cortinilla"] = curtain;
    EXPECT_EQ(m_tLua.Eval("LuaLog()"), "");

    m_main.GoToScreen("Scr_Calendario");
    Frame();
    EXPECT_TRUE(m_vCalls.empty()) << "no direct change";
    EXPECT_STREQ(m_main.m_sNextScreen.c_str(), "Scr_Cortinilla");
    EXPECT_STREQ(m_main.m_tScreenProperties.Get<CQvEString>("NextScreen").c_str(), "Scr_Calendario");

    // The interstitial takes the screen's name and background and clears them; its Lua half gets only
    // "OnScreenEnter"; once current it asks for the screen again.
    Frame();
    EXPECT_STREQ(m_main.GetCurrentScreenName().c_str(), "Scr_Cortinilla");
    EXPECT_STREQ(curtain->GetBackground().c_str(), screen->GetBackground().c_str());
    const std::vector<std::string> left = {"Leave Scr_Calendario", "Exit Scr_Calendario", "Reset Scr_Calendario"};
    EXPECT_EQ(m_vCalls, left);
    m_vCalls.clear();
    EXPECT_FALSE(m_main.m_tScreenProperties.Has("NextScreen"));
    EXPECT_FALSE(m_main.m_tScreenProperties.Has("Background"));
    EXPECT_EQ(m_tLua.Eval("LuaLog()"), "Scr_Cortinilla.OnScreenEnter");
    EXPECT_STREQ(m_main.m_sNextScreen.c_str(), "Scr_Calendario");

    Frame();
    const std::vector<std::string> expected = {"Init Scr_Calendario", "Enter Scr_Calendario"};
    EXPECT_EQ(m_vCalls, expected);
    EXPECT_STREQ(m_main.GetCurrentScreenName().c_str(), "Scr_Calendario");
    EXPECT_EQ(screen->m_aChildren.count, 1u);
    EXPECT_FALSE(InRoot(curtain));

    // Without the values (asked for by name), the interstitial shows no picture and stays.
    m_main.GoToScreen("Scr_Cortinilla");
    Frame();
    EXPECT_TRUE(curtain->GetBackground().IsEmpty());
    EXPECT_TRUE(m_main.m_sNextScreen.IsEmpty());
}

TEST_F(QvnUIScreenTest, TheFirstEntryNoticeRunsOncePerUserAndScreenName)
{
    StartOn("Scr_Finanzas");
    Add("Scr_Calendario");
    Add("Scr_Alineacion");
    Add("Scr_AlineacionPartido");
    auto notices = [this] {
        int n = 0;
        for (const std::string& call : m_vCalls)
            n += call.rfind("Notice ", 0) == 0;
        m_vCalls.clear();
        return n;
    };
    auto enter = [this](const char* name) {
        m_main.GoToScreen(name);
        Frame();
        static_cast<CRecordingScreen*>(m_main.GetCurrentScreen())->Unlock();
    };
    // Without users no notice runs.
    enter("Scr_Alineacion");
    EXPECT_EQ(notices(), 0);
    CQvnUser* user = AddUser();
    struct SCase
    {
        const char* screen;
        bool disabled;
        int notices;
    };
    // Each name of a class of several names counts on its own; the switch marks the entry either way.
    const SCase cases[] = {{"Scr_AlineacionPartido", true, 0},
                           {"Scr_Alineacion", false, 1},
                           {"Scr_AlineacionPartido", false, 0},
                           {"Scr_Alineacion", false, 0},
                           {"Scr_Finanzas", false, 1}};
    for (const SCase& c : cases)
    {
        QvnGameOptions().bDisableWelcomeMsgs = c.disabled;
        enter("Scr_Calendario");
        m_vCalls.clear();
        enter(c.screen);
        EXPECT_EQ(notices(), c.notices) << c.screen << (c.disabled ? " with the notices off" : "");
        EXPECT_TRUE(user->GetParam("screens_entered")->GetChild(c.screen)->GetBool()) << c.screen;
    }
}

TEST_F(QvnUIScreenTest, KeysGoBackOrOnAndALockedScreenSwallowsThem)
{
    CRecordingScreen* screen = StartOn("Scr_Finanzas");
    struct SCase
    {
        bool locked;
        int kind;
        uint8_t key;
        uint32_t flags;
        bool taken;
        const char* call;
    };
    const SCase cases[] = {
        {false, 2, 27, 0, true, "Back"},     {false, 2, 46, 0, true, "Back"}, {false, 2, 8, 0, true, "Back"},
        {false, 2, 32, 0, true, "Continue"}, {false, 2, 13, 0, false, ""},    {false, 2, 27, 1, false, ""},
        {false, 1, 0, 0, false, ""},         {true, 2, 27, 0, true, ""},      {true, 2, 65, 0, true, ""},
        {true, 1, 0, 1, true, ""},
    };
    for (const SCase& c : cases)
    {
        m_vCalls.clear();
        screen->m_bLocked = c.locked;
        SQvEUIInput input;
        input.m_iKind = c.kind;
        input.m_uKey = c.key;
        input.m_uFlags = c.flags;
        EXPECT_EQ(screen->OnInput(input), c.taken) << int(c.key) << " kind " << c.kind;
        EXPECT_EQ(m_vCalls.empty() ? std::string() : m_vCalls[0], *c.call ? std::string(c.call) + " Scr_Finanzas" : "");
    }
    screen->m_bLocked = false;

    // Without a navigation bar the screen base's own keys do nothing.
    CRecordingScreen* plain = Add("Scr_Calendario");
    EXPECT_FALSE(plain->CQvnUIScreen::OnBackKey());
    EXPECT_FALSE(plain->CQvnUIScreen::OnContinueKey());

    // Through the interface: the current screen takes the keyboard while nothing else holds it, and the
    // keys its buttons leave; a text input keeps its own.
    m_vCalls.clear();
    Frame();
    m_tUI.m_tUI.QueueKey(2, 27, 0);
    Frame();
    EXPECT_EQ(m_vCalls, std::vector<std::string>{"Back Scr_Finanzas"});
    auto* button = new CQvEUIButton("b");
    screen->AddElement(button);
    m_tUI.m_tUI.SetFocusElement(button);
    m_vCalls.clear();
    m_tUI.m_tUI.QueueKey(2, 32, 0);
    Frame();
    EXPECT_EQ(m_vCalls, std::vector<std::string>{"Continue Scr_Finanzas"});
    auto* input = new CQvEUIInputText("name");
    screen->AddElement(input);
    m_tUI.m_tUI.SetFocusElement(input);
    m_vCalls.clear();
    m_tUI.m_tUI.QueueKey(2, 8, 0);
    Frame();
    EXPECT_TRUE(m_vCalls.empty()) << "a key typed into an input stays there";
}

TEST_F(QvnUIScreenTest, TheLuaBridgeAsksAndCallsTheScreensLuaHalf)
{
    CRecordingScreen* screen = Add("Scr_Finanzas");
    CRecordingScreen* other = Add("Scr_Estadio");
    lua_State* L = m_tLua.L();
    const int top = lua_gettop(L);
    EXPECT_TRUE(screen->CheckLua("Sum"));
    EXPECT_FALSE(screen->CheckLua("Missing"));
    EXPECT_FALSE(other->CheckLua("Sum")) << "a screen without a Lua half";

    // A call with arguments reaches the method with the screen's table as self.
    CLuaCall call = screen->PrepareLuaCall("Sum");
    call.PushNumber(2);
    call.PushNumber(3);
    call.Call();
    EXPECT_EQ(static_cast<int>(CLuaParam(call)), 5);
    // An undefined method gives a call that does nothing: no error, no result.
    const size_t errors = CLuaTestHost::ErrorCount();
    CLuaCall none = screen->PrepareLuaCall("Missing");
    none.PushNumber(1);
    none.Call();
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_EQ(CLuaTestHost::ErrorCount(), errors);
    EXPECT_EQ(m_tLua.Eval("LuaLog()"), "Sum 5");

    // CallLua drops what the method returns.
    screen->CallLua("Sum");
    EXPECT_EQ(lua_gettop(L), top);

    // Only a true boolean is a yes.
    ASSERT_EQ(m_tLua.Run("answers = {yes = true, no = false, number = 1, text = 'true'}\n"
                         "UI.CheckScreen = function(name, method)\n"
                         "  if method == 'boom' then error('broken') end\n"
                         "  return answers[method]\n"
                         "end"),
              "");
    for (const char* method : {"no", "none", "number", "text", "boom"})
        EXPECT_FALSE(screen->CheckLua(method)) << method;
    EXPECT_TRUE(screen->CheckLua("yes"));
    EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(QvnUIScreenTest, AnEmptyCompletionStillEndsTheChange)
{
    CRecordingScreen* old = Add("Scr_Calendario", true);
    m_main.GoToScreen("Scr_Calendario");
    Frame();
    old->Unlock();
    CRecordingScreen* next = Add("Scr_Finanzas");
    m_main.GoToScreen("Scr_Finanzas");
    Frame();
    ASSERT_TRUE(m_main.m_bSwitching);
    CTraceCapture trace;
    old->FinishExit(true);
    EXPECT_EQ(trace.Count("Scr_Calendario: salida sin funci"), 1u);
    EXPECT_FALSE(m_main.m_bSwitching);
    EXPECT_STREQ(m_main.GetCurrentScreenName().c_str(), "Scr_Finanzas");
    EXPECT_FALSE(next->IsLocked());
}

TEST_F(QvnUIScreenTest, AScreenOfTheScriptsGetsItsHeadingFromItsLuaHalfOnEntry)
{
    CQvETranslateTable::Get().Insert("SCR_NAV_PENALTIS", "Penaltis");
    StartOn("Scr_Finanzas");
    CQvnScrPenaltis* shootOut = Add<CQvnScrPenaltis>("Scr_Penaltis");
    m_main.GoToScreen("Scr_Penaltis");
    Frame();
    CQvEUIElement* heading = shootOut->FindChild("heading");
    ASSERT_NE(heading, nullptr) << m_tLua.Eval("LuaLog()");
    EXPECT_STREQ(heading->m_Caption.c_str(), "PENALTIS");
    CQvETranslateTable::Get().Clear();
}

TEST_F(QvnUIScreenTest, TheAssistantAsksTheScreensForTheirCategoryAndTheirTasks)
{
    CQvnUser* user = AddUser();
    CRecordingScreen* lineUp = Add("Scr_Alineacion");
    lineUp->m_iCategory = 2;
    Add("Scr_Tacticas");
    EXPECT_EQ(CQvnSIP::GetScreenCategory("Scr_Alineacion"), 2);
    // A name without a screen object keeps the screens' table.
    EXPECT_EQ(CQvnSIP::GetScreenCategory("Scr_Finanzas"), 4);
    CQvnSIP assistant(user);
    assistant.SetAutomated("Scr_Alineacion", true);
    assistant.SetAutomated("Scr_Plantilla", true);
    // The first visit of the match-day hub runs the tasks of the automated screens that have objects.
    m_vCalls.clear();
    assistant.EvalMessages("Scr_DiaPartido", false);
    EXPECT_EQ(m_vCalls, std::vector<std::string>{"Task Scr_Alineacion"});
    EXPECT_EQ(lineUp->m_pTaskUser, user);
}

// Every name of the core's registry gets its object, under its own name, with the background, kind and
// category of the screen table.
TEST(QvnUIScreenSetTest, EveryRegistryNameHasItsScreenWithItsBackgroundAndCategory)
{
    struct SRow
    {
        const char* names;
        const char* background;
        int category;
    };
    const SRow rows[] = {
        {"Scr_DiaPartido", "background_main_1200", 7},
        {"Scr_PantallaInicio", "background_loading_screen", 6},
        {"Scr_NuevaPartida", "background_loop_1200", 6},
        {"Scr_Pretemporada Scr_MapaEquipos", "background_map_1200", 6},
        {"Scr_Alineacion Scr_AlineacionPartido Scr_AlineacionPrevio Scr_Tacticas Scr_TacticasPartido "
         "Scr_TacticasPrevio Scr_VerRival Scr_VerRivalPartido Scr_VerRivalPrevio Scr_Tiradores",
         "background_entrenamiento_1200", 0},
        {"Scr_TacticasAvanzadas Scr_EquiposEnCompeticiones Scr_FinalTemporada Scr_Promocion Scr_Dorsales "
         "Scr_Penaltis Scr_OfertasManager Scr_Test Scr_VisorEscudos Scr_Estadio",
         "background_loop_1200", 6},
        {"Scr_MitadPartido Scr_FinalPartido Scr_PrevioPartido Scr_GameOver Scr_Editor Scr_ResumenJornada "
         "Scr_Perfiles",
         "background_entrenamiento_1200", 6},
        // No game: no stadium level, the last of the five backgrounds.
        {"Scr_ComienzoLiga", "background_comienzo_liga_1200-nivel5", 6},
        {"Scr_FinalCompeticion", "background_copa_1200", 6},
        {"Scr_SorteoCompeticiones", "background_sorteos_1200", 6},
        {"Scr_Calendario Scr_Resultados", "background_competiciones_1200", 0},
        {"Scr_Clasificacion Scr_Estadisticas", "background_competiciones_1200", 4},
        {"Scr_Goleadores Scr_ProgresoTemporadas Scr_LoadPartida Scr_SavePartida", "background_competiciones_1200", 6},
        {"Scr_Finanzas Scr_JuntaDirectiva Scr_Empleados", "background_finanzas_1200", 4},
        {"Scr_BusquedaJugadores Scr_Mercado Scr_DireccionDeportiva Scr_Plantilla Scr_Juveniles",
         "background_fichajes_1200", 3},
        {"Scr_Entrenamiento Scr_EntrenamientoColectivo", "background_entrenamiento_1200", 1},
        {"Scr_CuidadoLesiones", "background_entrenamiento_1200", 2},
        {"Scr_HistorialManager", "background_logros_1200", 6},
        {"Scr_Opciones", "background_opciones_1200", 6},
        {"Scr_Credits", "background_credits_1200", 6},
    };
    uint32_t count = 0;
    const char* const* names = QvnScreenNames(count);
    std::vector<std::string> covered;
    for (const SRow& row : rows)
    {
        std::istringstream list(row.names);
        for (std::string name; list >> name;)
        {
            covered.push_back(name);
            CQvnUIScreen* screen = QvnCreateScreen(name.c_str());
            ASSERT_NE(screen, nullptr) << name;
            EXPECT_STREQ(screen->m_Name.c_str(), name.c_str());
            EXPECT_STREQ(screen->GetBackground().c_str(),
                         CQvEString::FromFormat("%s\\%s", row.background, row.background).c_str())
                << name;
            EXPECT_EQ(screen->GetBackgroundMode(), name == "Scr_Estadio" ? 0 : 1) << name;
            EXPECT_EQ(screen->GetCategory(), row.category) << name;
            EXPECT_FALSE(screen->IsLocked());
            EXPECT_EQ(screen->m_fWidth, 1920.0f);
            EXPECT_EQ(screen->m_fHeight, 1080.0f);
            delete screen;
        }
    }
    // The table covers the registry exactly; the interstitial's background is the one it is handed.
    for (uint32_t i = 0; i < count; ++i)
        EXPECT_TRUE(names[i] == std::string("Scr_Cortinilla") ||
                    std::find(covered.begin(), covered.end(), names[i]) != covered.end())
            << names[i];
    EXPECT_EQ(covered.size() + 1, count);
    CTraceCapture trace;
    EXPECT_EQ(QvnCreateScreen("Scr_Simulador"), nullptr);
    EXPECT_EQ(trace.Count("'Scr_Simulador' no tiene clase"), 1u);
    // A name the table knows only for the navigation bar.
    EXPECT_EQ(QvnCreateScreen("Scr_CampeonesDeCompeticiones"), nullptr);
    EXPECT_EQ(trace.Count("'Scr_CampeonesDeCompeticiones' no tiene clase"), 1u);
}

} // namespace
