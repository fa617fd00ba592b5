// The frame hook's screen switching, the visible area and the day loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "club/QvnEquipo.h"
#include "competitions/base/QvnAmistosa.h"
#include "competitions/base/QvnCompServicios.h"
#include "competitions/base/QvnTournament.h"
#include "core/QvECrc32.h"
#include "core/QvEventManager.h"
#include "game/QvnGameOptions.h"
#include "game/QvnMain.h"
#include "game/QvnMatchView.h"
#include "game/QvnScreenFrame.h"
#include "game/QvnUser.h"
#include "matchsim/QvnPartido.h"
#include "support/TraceCapture.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIScreenArea.h"

namespace {
std::vector<std::string>* g_pLog = nullptr;

void Log(const std::string& line)
{
    if (g_pLog)
        g_pLog->push_back(line);
}

class CFakeScreen : public IQvnScreen
{
public:
    explicit CFakeScreen(const char* name, bool delayedExit = false) : m_bDelayedExit(delayedExit)
    {
        m_sScreenName = name;
    }
    std::string N() const { return m_sScreenName.c_str(); }
    void Initialize() override { Log("init " + N()); }
    void Reset() override { Log("reset " + N()); }
    void Enter() override { Log("enter " + N()); }
    void Exit(const ExitDone& done) override
    {
        Log("exit " + N());
        if (m_bDelayedExit)
            m_fnPending = done;
        else
            done(m_sScreenName);
    }
    void Continue() override { Log("continue " + N()); }
    void FirstEntryNotice(CQvnUser*) override { Log("welcome " + N()); }
    CQvEString GetBackgroundName() const override { return m_sBackground; }

    bool m_bDelayedExit;
    ExitDone m_fnPending;
    CQvEString m_sBackground = "background_loop_1200\\background_loop_1200";
};

class CFakeFrontEnd : public IQvnFrontEnd, public IQvnScreenFrame, public IQvnMatchView
{
public:
    void GetWindowSize(uint32_t& w, uint32_t& h) override
    {
        w = m_uWidth;
        h = m_uHeight;
    }
    void StartMatch() override { Log("match start"); }
    void FinishMatch() override { Log("match finish"); }
    void UpdateMatch(float) override { ++m_iMatchUpdates; }
    void CrossFadeBackground(const CQvEString& name, int32_t, float u0, float v0, float u1, float v1) override
    {
        Log(std::string("fade ") + name.c_str());
        m_afRect[0] = u0;
        m_afRect[1] = v0;
        m_afRect[2] = u1;
        m_afRect[3] = v1;
    }
    uint32_t m_uWidth = 1920;
    uint32_t m_uHeight = 1080;
    int m_iMatchUpdates = 0;
    float m_afRect[4] = {};
};

class QvnMainLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_pLog = &m_log;
        CQvEventManager::Init();
        g_pQvnMain = &m_main;
        QvnSetFrontEnd(&m_fe);
        QvnSetScreenFrame(&m_fe);
        QvnSetMatchView(&m_fe);
        QvnGameOptions() = SQvnGameOptions();
        CQvnPartido::ClearAll();
        g_RandomState = kRandomInitialState;
        // The game seeds its CRT-style generator from the clock; fixed here.
        QvSRand(kRandomInitialState);
    }
    void TearDown() override
    {
        for (CQvnUser* user : m_main.m_vecUsers)
            delete user;
        m_main.m_vecUsers.clear();
        CQvnPartido::ClearAll();
        QvnSetFrontEnd(nullptr);
        QvnSetScreenFrame(nullptr);
        QvnSetMatchView(nullptr);
        QvnGameOptions() = SQvnGameOptions();
        g_tQvEUIScreenArea = SQvEUIScreenArea();
        SetLayoutRect(0.0f, 0.0f, 1920.0f, 1080.0f);
        g_pQvnMain = nullptr;
        CQvEventManager::Shutdown();
        g_pLog = nullptr;
    }

    CFakeScreen* AddScreen(const char* name, bool delayedExit = false)
    {
        auto* screen = new CFakeScreen(name, delayedExit);
        m_main.m_mapScreens[name] = screen;
        return screen;
    }
    // The first frame shows the title screen.
    void StartOnTitle()
    {
        AddScreen("Scr_PantallaInicio");
        m_main.GoToScreen("Scr_PantallaInicio");
        m_main.FrameMove(1.0f / 60.0f);
        m_log.clear();
    }

    std::vector<std::string> m_log;
    CFakeFrontEnd m_fe;
    CQvnMain m_main;
};

TEST_F(QvnMainLoopTest, FirstFrameShowsTheTitleWithoutExitOrTrace)
{
    AddScreen("Scr_PantallaInicio");
    m_main.GoToScreen("Scr_PantallaInicio");
    EXPECT_TRUE(m_main.GetCurrentScreenName().IsEmpty());
    CTraceCapture trace;
    m_main.FrameMove(1.0f / 60.0f);
    EXPECT_STREQ(m_main.GetCurrentScreenName().c_str(), "Scr_PantallaInicio");
    EXPECT_FALSE(trace.Contains("Cambio"));
    const std::vector<std::string> expected = {
        "init Scr_PantallaInicio", "fade background_loop_1200\\background_loop_1200", "enter Scr_PantallaInicio"};
    EXPECT_EQ(m_log, expected);
    // Stays busy until its own entrance ends.
    EXPECT_TRUE(m_main.GetCurrentScreen()->m_bLocked);
}

TEST_F(QvnMainLoopTest, OnlyTheLastRequestBeforeAFrameIsCarriedOut)
{
    StartOnTitle();
    AddScreen("Scr_Calendario");
    AddScreen("Scr_Finanzas");
    m_main.GoToScreen("Scr_Calendario");
    m_main.GoToScreen("Scr_Finanzas");
    CTraceCapture trace;
    m_main.FrameMove(0.016f);
    EXPECT_STREQ(m_main.GetCurrentScreenName().c_str(), "Scr_Finanzas");
    EXPECT_TRUE(trace.Contains("CQvnMain::SetCurrentScreen: Cambio Scr_PantallaInicio -> Scr_Finanzas"));
    for (const std::string& line : m_log)
        EXPECT_EQ(line.find("Scr_Calendario"), std::string::npos) << line;
    // Both screens are usable again after an exit that completed at once.
    EXPECT_FALSE(m_main.GetScreen("Scr_Finanzas")->m_bLocked);
    EXPECT_FALSE(m_main.GetScreen("Scr_PantallaInicio")->m_bLocked);
    EXPECT_TRUE(m_main.GetScreen("Scr_PantallaInicio")->IsEnabled());
}

TEST_F(QvnMainLoopTest, AChangeWaitsForTheOldScreensExit)
{
    CFakeScreen* title = AddScreen("Scr_PantallaInicio", true);
    m_main.GoToScreen("Scr_PantallaInicio");
    m_main.FrameMove(0.016f);
    AddScreen("Scr_Calendario");
    AddScreen("Scr_Finanzas");
    m_main.GoToScreen("Scr_Calendario");
    m_main.FrameMove(0.016f);
    ASSERT_TRUE(m_main.m_bSwitching);
    EXPECT_STREQ(m_main.GetCurrentScreenName().c_str(), "Scr_PantallaInicio");
    EXPECT_TRUE(title->m_bLocked);
    // A request during the change waits; the frames retry it.
    m_main.GoToScreen("Scr_Finanzas");
    m_main.FrameMove(0.016f);
    EXPECT_STREQ(m_main.GetCurrentScreenName().c_str(), "Scr_PantallaInicio");
    title->m_fnPending(title->m_sScreenName);
    // The change ends on the screen it entered; the request made meanwhile follows on the next frame.
    EXPECT_STREQ(m_main.GetCurrentScreenName().c_str(), "Scr_Calendario");
    EXPECT_FALSE(m_main.m_bSwitching);
    EXPECT_FALSE(title->m_bLocked);
    EXPECT_FALSE(m_main.GetScreen("Scr_Calendario")->m_bLocked);
    m_main.FrameMove(0.016f);
    EXPECT_STREQ(m_main.GetCurrentScreenName().c_str(), "Scr_Finanzas");
}

TEST_F(QvnMainLoopTest, TheCurrentScreenAgainGoesThroughTheCurtain)
{
    StartOnTitle();
    CFakeScreen* curtain = AddScreen("Scr_Cortinilla");
    (void)curtain;
    m_main.GoToScreen("Scr_PantallaInicio");
    m_main.FrameMove(0.016f);
    EXPECT_STREQ(m_main.m_tScreenProperties.Get<CQvEString>("NextScreen").c_str(), "Scr_PantallaInicio");
    EXPECT_STREQ(m_main.m_tScreenProperties.Get<CQvEString>("Background").c_str(),
                 "background_loop_1200\\background_loop_1200");
    m_main.FrameMove(0.016f);
    EXPECT_STREQ(m_main.GetCurrentScreenName().c_str(), "Scr_Cortinilla");
    EXPECT_EQ(m_log.back(), "continue Scr_Cortinilla");
}

TEST_F(QvnMainLoopTest, AScreenPushedOverTheMatchKeepsItRunning)
{
    StartOnTitle();
    AddScreen("Scr_AlineacionPartido");
    int pauses[2] = {0, 0};
    int last = -1;
    CQvEventManager::GetEvent<int>("ON_PAUSE")->SubscribeFn(this, [&](const int& v) {
        ++pauses[v ? 1 : 0];
        last = v;
    });
    m_main.GoToScreen("Scr_Simulador");
    m_main.FrameMove(0.016f);
    EXPECT_STREQ(m_main.GetCurrentScreenName().c_str(), "Scr_Simulador");
    m_main.PushScreen("Scr_AlineacionPartido");
    EXPECT_TRUE(m_main.m_bPartidoSuspendido);
    m_main.FrameMove(0.016f);
    EXPECT_EQ(last, 1);
    const int before = m_fe.m_iMatchUpdates;
    m_main.FrameMove(0.016f);
    m_main.FrameMove(0.016f);
    EXPECT_EQ(m_fe.m_iMatchUpdates, before + 2);
    ASSERT_TRUE(m_main.HayScreensApiladas());
    m_main.PopScreen();
    m_main.FrameMove(0.016f);
    EXPECT_EQ(last, 0);
    EXPECT_FALSE(m_main.m_bPartidoSuspendido);
    int starts = 0;
    for (const std::string& line : m_log)
        starts += line == "match start";
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(pauses[0], 1);
    EXPECT_EQ(pauses[1], 1);
}

TEST_F(QvnMainLoopTest, WelcomeNoticeOnceAndVisitRecordedEvenWhenDisabled)
{
    auto* user = new CQvnUser;
    m_main.m_vecUsers.push_back(user);
    StartOnTitle();
    EXPECT_TRUE(user->GetParam("screens_entered")->GetChild("Scr_PantallaInicio")->GetBool());
    AddScreen("Scr_Calendario");
    AddScreen("Scr_Finanzas");
    for (const char* name : {"Scr_Calendario", "Scr_PantallaInicio", "Scr_Calendario"})
    {
        m_main.GoToScreen(name);
        m_main.FrameMove(0.016f);
    }
    int welcomes = 0;
    for (const std::string& line : m_log)
        welcomes += line == "welcome Scr_Calendario";
    EXPECT_EQ(welcomes, 1);

    QvnGameOptions().bDisableWelcomeMsgs = true;
    m_main.GoToScreen("Scr_Finanzas");
    m_main.FrameMove(0.016f);
    for (const std::string& line : m_log)
        EXPECT_NE(line, "welcome Scr_Finanzas");
    EXPECT_TRUE(user->GetParam("screens_entered")->GetChild("Scr_Finanzas")->GetBool());
}

TEST_F(QvnMainLoopTest, BackgroundCrossFadesOnlyOnChangeAndMapsByName)
{
    UpdateScreenArea();
    m_main.SetBackground("background_loop_1200\\background_loop_1200", 1);
    EXPECT_FLOAT_EQ(m_fe.m_afRect[1], 0.0f);
    EXPECT_FLOAT_EQ(m_fe.m_afRect[3], 1.0f);
    m_log.clear();
    m_main.SetBackground("background_loop_1200\\background_loop_1200", 1);
    EXPECT_TRUE(m_log.empty());
    // A 4:3 window shows 1200 rows: a 1080 image is stretched by 60 rows.
    m_fe.m_uWidth = 1024;
    m_fe.m_uHeight = 768;
    UpdateScreenArea();
    m_main.SetBackground("plain", 1);
    EXPECT_FLOAT_EQ(m_fe.m_afRect[0], 0.0f);
    EXPECT_FLOAT_EQ(m_fe.m_afRect[2], 1.0f);
    EXPECT_FLOAT_EQ(m_fe.m_afRect[1], 60.0f / 1080.0f);
    EXPECT_FLOAT_EQ(m_fe.m_afRect[3], 1020.0f / 1080.0f);
}

TEST_F(QvnMainLoopTest, VisibleAreaFollowsTheWindowShape)
{
    struct SCase
    {
        uint32_t w, h;
        bool disable;
        float l, t, r, b;
    };
    const SCase cases[] = {
        {1280, 1024, false, 160.0f, -60.0f, 1760.0f, 1140.0f}, {2560, 1080, false, 0.0f, 135.0f, 1920.0f, 945.0f},
        {1920, 1080, false, 0.0f, 0.0f, 1920.0f, 1080.0f},     {1680, 1050, false, 96.0f, 0.0f, 1824.0f, 1080.0f},
        {1024, 768, false, 160.0f, -60.0f, 1760.0f, 1140.0f},  {1280, 1024, true, 0.0f, 0.0f, 1920.0f, 1080.0f},
    };
    for (const SCase& c : cases)
    {
        m_fe.m_uWidth = c.w;
        m_fe.m_uHeight = c.h;
        QvnGameOptions().bDisableTitleArea = c.disable;
        UpdateScreenArea();
        const SQvEUIScreenArea& a = g_tQvEUIScreenArea;
        EXPECT_NEAR(a.fLeft, c.l, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(a.fTop, c.t, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(a.fRight, c.r, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(a.fBottom, c.b, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(a.fInvWidth * (a.fRight - a.fLeft), 1.0f, 1e-6f);
    }
}

TEST_F(QvnMainLoopTest, TemperatureAndWeatherByClimate)
{
    struct SCase
    {
        int32_t pais;
        int32_t month;
        int32_t low, high;
        std::vector<int32_t> weathers;
    };
    QvnGameOptions().iVideoShadowQuality = 2;
    const SCase cases[] = {
        {E_PAIS_ES, 1, 6, 13, {0, 1, 6, 7}}, {E_PAIS_RU, 1, -9, -4, {4, 5}}, {E_PAIS_UK, 7, 12, 23, {0, 1}},
        {E_PAIS_UK, 12, 2, 7, {0, 1, 6, 7}}, {E_PAIS_DE, 2, -2, 4, {0, 1}},  {E_PAIS_ES, 7, 16, 23, {0, 1}},
    };
    for (const SCase& c : cases)
    {
        for (uint32_t seed = 1; seed < 200; ++seed)
        {
            g_RandomState = seed * 2654435761u;
            m_main.ElegirTiempo(c.pais, c.month, 0);
            EXPECT_GE(m_main.m_iTemperatura, c.low) << c.pais << " " << c.month;
            EXPECT_LE(m_main.m_iTemperatura, c.high) << c.pais << " " << c.month;
            EXPECT_NE(std::find(c.weathers.begin(), c.weathers.end(), m_main.m_iTiempo), c.weathers.end())
                << c.pais << " " << c.month << " weather " << m_main.m_iTiempo;
        }
    }
    // No rain at a final, nor without the shadow quality weather needs.
    for (uint32_t seed = 1; seed < 200; ++seed)
    {
        g_RandomState = seed * 2654435761u;
        m_main.ElegirTiempo(E_PAIS_ES, 7, 0x2000);
        EXPECT_EQ(m_main.m_iTiempo, 0);
    }
    QvnGameOptions().iVideoShadowQuality = 1;
    for (uint32_t seed = 1; seed < 200; ++seed)
    {
        g_RandomState = seed * 2654435761u;
        m_main.ElegirTiempo(E_PAIS_ES, 7, 0);
        EXPECT_EQ(m_main.m_iTiempo, 0);
    }
}

// A few clubs, friendlies on the calendar and the day loop over them.
class QvnMainLoopDayTest : public QvnMainLoopTest
{
protected:
    void SetUp() override
    {
        QvnMainLoopTest::SetUp();
        for (int32_t id = 1; id <= 4; ++id)
        {
            auto* team = new CQvnEquipo(id);
            team->m_iPais = E_PAIS_ES;
            m_main.m_mapEquipos[id] = team;
        }
        m_main.m_tCompeticiones.AddCompeticion(new CQvnAmistosa);
        m_main.m_tCalendario.CreateCalendario(2012);
        CQvEventManager::GetEvent<CQvProperties>("OnDiaPartido")->SubscribeFn(this, [this](const CQvProperties&) {
            ++m_iDiaPartido;
        });
        CQvEventManager::GetEvent<CQvProperties>("OnBeforePartido")->SubscribeFn(this, [this](const CQvProperties&) {
            ++m_iBeforePartido;
        });
        CQvEventManager::GetEvent<CQvProperties>("EndTemporada")->SubscribeFn(this, [this](const CQvProperties&) {
            ++m_iEndTemporada;
        });
    }
    CQvnPartido* AddFriendly(const CQvnDate& date, int32_t home, int32_t away)
    {
        return m_main.m_tCalendario.AddPartido(date, m_main.GetEquipo(home), m_main.GetEquipo(away), 1,
                                               CQvEString("amistosa"), 0);
    }
    int m_iDiaPartido = 0;
    int m_iBeforePartido = 0;
    int m_iEndTemporada = 0;
};

TEST_F(QvnMainLoopDayTest, AComputerDayIsPlayedInOneCall)
{
    const CQvnDate tomorrow(2, 8, 2012);
    CQvnPartido* a = AddFriendly(tomorrow, 1, 2);
    CQvnPartido* b = AddFriendly(tomorrow, 3, 4);
    // The day after has a fixture too: the loop must stop only for a screen.
    const CQvnDate later(10, 8, 2012);
    CQvnPartido* c = AddFriendly(later, 2, 3);
    CTraceCapture trace;
    m_main.PushEvento(QVN_MAINEVENT_SHOWPANTALLA_PROMOCION, nullptr, 0, 0);
    // Days advance until the queued screen is asked for... which comes first.
    m_main.RunDayLoop();
    EXPECT_STREQ(m_main.m_sNextScreen.c_str(), "Scr_Promocion");
    EXPECT_EQ(m_iDiaPartido, 0);

    // Now the loop runs until the season's end screen.
    m_main.m_sNextScreen.Clear();
    m_main.RunDayLoop();
    EXPECT_TRUE(a->GetEstado() == 5 && b->GetEstado() == 5 && c->GetEstado() == 5);
    EXPECT_EQ(m_iDiaPartido, 2);
    EXPECT_EQ(m_iBeforePartido, 6);
    EXPECT_EQ(m_iEndTemporada, 1);
    // One step a day from 1 August to 30 July (the date text is localized).
    int days = 0;
    for (const std::string& line : trace.Lines())
        days += line.rfind("Pasado IncDay: ", 0) == 0;
    EXPECT_EQ(days, 363);
    EXPECT_STREQ(m_main.m_sNextScreen.c_str(), "Scr_FinalTemporada");
    // The season's last day: the date is not advanced past it.
    EXPECT_EQ(m_main.m_tCalendario.GetDiaActual(), CQvnDate(30, 7, 2013));
}

TEST_F(QvnMainLoopDayTest, AHumanFixtureStopsTheDayWithItsMatchDayEvents)
{
    auto* user = new CQvnUser;
    m_main.m_vecUsers.push_back(user);
    ASSERT_TRUE(user->SetEquipo(m_main.GetEquipo(4)));
    const CQvnDate tomorrow(2, 8, 2012);
    CQvnPartido* computer = AddFriendly(tomorrow, 1, 2);
    CQvnPartido* human = AddFriendly(tomorrow, 3, 4);
    AddScreen("Scr_DiaPartido");
    m_main.RunDayLoop();
    // Computer fixtures come first; the human one queues its day and stops.
    EXPECT_EQ(computer->GetEstado(), 5);
    EXPECT_NE(human->GetEstado(), 5);
    EXPECT_STREQ(m_main.m_sNextScreen.c_str(), "Scr_Cortinilla");
    EXPECT_STREQ(m_main.m_tScreenProperties.Get<CQvEString>("NextScreen").c_str(), "Scr_DiaPartido");
    EXPECT_EQ(m_main.GetCurrentUser(), user);
    EXPECT_EQ(m_main.m_tCalendario.GetDiaActual(), tomorrow);
}

// A fixture whose clubs were never set (as a damaged save can list) is
// passed over with a trace; the rest of the day is played as usual.
TEST_F(QvnMainLoopDayTest, AFixtureWithoutClubsIsPassedOverNotPlayed)
{
    const CQvnDate tomorrow(2, 8, 2012);
    CQvnPartido* before = AddFriendly(tomorrow, 1, 2);
    CQvnPartido* empty = m_main.m_tCalendario.AddPartido(tomorrow, 1, CQvEString("amistosa"), 0);
    CQvnPartido* after = AddFriendly(tomorrow, 3, 4);
    ASSERT_EQ(empty->GetEquipoLocal(), nullptr);
    CTraceCapture trace;
    m_main.PushEvento(QVN_MAINEVENT_SHOWPANTALLA_PROMOCION, nullptr, 0, 0);
    m_main.RunDayLoop();
    m_main.m_sNextScreen.Clear();
    m_main.RunDayLoop();
    EXPECT_EQ(before->GetEstado(), 5);
    EXPECT_NE(empty->GetEstado(), 5);
    EXPECT_EQ(after->GetEstado(), 5);
    EXPECT_STREQ(m_main.m_sNextScreen.c_str(), "Scr_FinalTemporada");
    const std::vector<std::string> lines = trace.Lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("no tiene equipos") != std::string::npos;
    }));
}

TEST_F(QvnMainLoopDayTest, TheSeasonEndsOnThirtiethOfJulyWithoutAdvancing)
{
    m_main.m_tCalendario.CreateCalendario(2012);
    while (!(m_main.m_tCalendario.GetDiaActual() == CQvnDate(30, 7, 2013)))
        m_main.m_tCalendario.IncDay();
    m_main.RunDayLoop();
    EXPECT_EQ(m_iEndTemporada, 1);
    EXPECT_STREQ(m_main.m_sNextScreen.c_str(), "Scr_FinalTemporada");
    EXPECT_EQ(m_main.m_tCalendario.GetDiaActual(), CQvnDate(30, 7, 2013));
}

TEST_F(QvnMainLoopDayTest, ADrawWithoutUsersIsDeletedUnlessExtraDrawsAreOn)
{
    auto* user = new CQvnUser;
    m_main.m_vecUsers.push_back(user);
    ASSERT_TRUE(user->SetEquipo(m_main.GetEquipo(4)));
    auto* draw = new CQvnDrawDescriptor(nullptr, nullptr);
    draw->m_arrGroups.push_back({m_main.GetEquipo(1), m_main.GetEquipo(2)});
    m_main.PushEvento(QVN_MAINEVENT_SHOWPANTALLA_SORTEOCOMPETICION, draw, 0, 0);
    m_main.PushEvento(QVN_MAINEVENT_SHOWPANTALLA_PROMOCION, nullptr, 0, 0);
    m_main.RunDayLoop();
    // Not shown (deleted: the sanitizers see a leak otherwise); the loop went on.
    EXPECT_STREQ(m_main.m_sNextScreen.c_str(), "Scr_Promocion");
    EXPECT_FALSE(m_main.m_tScreenProperties.Has("DrawDescriptor"));

    QvnGameOptions().bEnableExtraDraws = true;
    auto* shown = new CQvnDrawDescriptor(nullptr, nullptr);
    m_main.PushEvento(QVN_MAINEVENT_SHOWPANTALLA_SORTEOCOMPETICION, shown, 0, 0);
    m_main.RunDayLoop();
    EXPECT_STREQ(m_main.m_sNextScreen.c_str(), "Scr_SorteoCompeticiones");
    // The screen properties own it now; the main object deletes it.
    EXPECT_EQ(m_main.m_tScreenProperties.Get<CQvnDrawDescriptor*>("DrawDescriptor"), shown);
}
} // namespace

// The automatic debug run lasts until the calendar reaches its target date:
// the frame hook ends it there, and a new game ends it at once.
TEST_F(QvnMainLoopDayTest, TheFastDebugRunEndsAtItsDateOrWithANewGame)
{
    EXPECT_FALSE(m_main.IsFastDebug());
    m_main.StartFastDebug(CQvnDate(4, 8, 2012), true);
    EXPECT_TRUE(m_main.IsFastDebug());
    EXPECT_TRUE(QvnComp::Host().IsFastDebugSkip()) << "the standings cache is bypassed";
    m_main.FrameMove(0.016f);
    EXPECT_TRUE(m_main.IsFastDebug()) << "the target is still ahead";
    for (int i = 0; i < 3; ++i)
        m_main.m_tCalendario.IncDay();
    EXPECT_FALSE(m_main.IsFastDebug());
    m_main.FrameMove(0.016f);
    // Back before the target, a run the frame hook ended stays ended.
    m_main.m_tCalendario.CreateCalendario(2012);
    EXPECT_FALSE(m_main.IsFastDebug());
    EXPECT_FALSE(QvnComp::Host().IsFastDebugSkip());

    m_main.StartFastDebug(CQvnDate(1, 9, 2012), false);
    EXPECT_TRUE(m_main.IsFastDebug());
    EXPECT_FALSE(m_main.IsFastDebugSkip()) << "a run that plays its matches";
    m_main.NuevaPartida();
    m_main.m_tCalendario.CreateCalendario(2012);
    EXPECT_FALSE(m_main.IsFastDebug());
}
