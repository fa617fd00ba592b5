// The scripts' assistant classes over a manager's queue, and the Steam
// statistics over the platform stand-in: what they set reaches its file only
// when stored, and an achievement unlocked from the console is the cheater's.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Lua/LuaTestHost.h"
#include "assistant/QvnSIP.h"
#include "club/QvnJugador.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "platform/steam/SteamUserStats.h"
#include "screens/assistant/QvnSIPDialog.h"
#include "support/FileFixtures.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUILabel.h"

namespace {

class QvnWrapSIPTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_host.Start();
        ASSERT_TRUE(plat::SteamAPI_Init(m_sFile));
    }
    void TearDown() override { plat::SteamAPI_Shutdown(); }

    // What another run of the game would read from the file.
    static std::pair<int32_t, bool> Stored(const std::string& file, const char* stat, const char* achievement)
    {
        plat::ISteamUserStats other;
        other.SetFile(file);
        other.RequestCurrentStats();
        int32_t value = 0;
        bool achieved = false;
        other.GetStat(stat, &value);
        other.GetAchievement(achievement, &achieved);
        return {value, achieved};
    }

    CTempFolder m_dir;
    std::string m_sFile = m_dir.Host("stats.txt");
    CLuaTestHost m_host;
};

bool Achieved(const char* name)
{
    bool achieved = false;
    plat::SteamUserStats()->GetAchievement(name, &achieved);
    return achieved;
}

} // namespace

TEST_F(QvnWrapSIPTest, StatisticsReachTheFileOnlyWithTheNextAchievement)
{
    EXPECT_EQ(m_host.Eval("Steam.GetStatProgress('never_set')"), "0");
    ASSERT_EQ(m_host.Run("Steam.SetStatProgress('wins', 7)"), "");
    EXPECT_EQ(m_host.Eval("Steam.GetStatProgress('wins')"), "7");
    EXPECT_EQ(Stored(m_sFile, "wins", "first_title"), std::make_pair(0, false));
    EXPECT_EQ(m_host.Eval("select('#', Steam.ShowAchivementProgress('first_title', 3, 10))"), "0");
    EXPECT_EQ(plat::SteamUserStats()->m_uLastProgress, 3u);
    EXPECT_EQ(plat::SteamUserStats()->m_uLastProgressMax, 10u);

    ASSERT_EQ(m_host.Run("_CONSOLE_CHECK_ = 0 Steam.SetAchievement('first_title')"), "");
    EXPECT_EQ(Stored(m_sFile, "wins", "first_title"), std::make_pair(7, true));
    // A new run reads them back.
    plat::SteamAPI_Shutdown();
    ASSERT_TRUE(plat::SteamAPI_Init(m_sFile));
    EXPECT_EQ(m_host.Eval("Steam.GetStatProgress('wins')"), "7");
    EXPECT_TRUE(Achieved("first_title"));
}

TEST_F(QvnWrapSIPTest, TheConsoleGuardTurnsAnUnlockIntoTheCheatersOne)
{
    struct SCase
    {
        const char* guard;
        bool cheater;
    };
    const SCase cases[] = {{"1", true}, {"0", false}, {"nil", false}, {"true", false}, {"'2'", true}, {"'x'", false}};
    int n = 0;
    for (const SCase& c : cases)
    {
        const std::string name = "goal_" + std::to_string(n++);
        ASSERT_EQ(m_host.Run(std::string("_CONSOLE_CHECK_ = ") + c.guard + " Steam.SetAchievement('" + name + "')"),
                  "");
        EXPECT_EQ(Achieved(name.c_str()), !c.cheater) << c.guard;
        EXPECT_EQ(Achieved("achievement_cheater"), c.cheater) << c.guard;
        // Each case starts without the cheater's unlock.
        plat::SteamAPI_Shutdown();
        std::remove(m_sFile.c_str());
        ASSERT_TRUE(plat::SteamAPI_Init(m_sFile));
    }
}

TEST_F(QvnWrapSIPTest, WithoutThePlatformOrItsFileNothingFailsAndNothingIsWritten)
{
    plat::SteamAPI_Shutdown();
    ASSERT_EQ(m_host.Run("Steam.SetStatProgress('wins', 2) Steam.ShowAchivementProgress('a', 1, 2) "
                         "Steam.SetAchievement('a')"),
              "");
    EXPECT_EQ(m_host.Eval("Steam.GetStatProgress('wins')"), "0");
    // The null mode: kept for the run, never stored.
    ASSERT_TRUE(plat::SteamAPI_Init(""));
    ASSERT_EQ(m_host.Run("Steam.SetStatProgress('wins', 2) Steam.SetAchievement('a')"), "");
    EXPECT_EQ(m_host.Eval("Steam.GetStatProgress('wins')"), "2");
    EXPECT_FALSE(plat::SteamUserStats()->StoreStats());
    std::ifstream in(m_sFile);
    EXPECT_FALSE(in.good());
}

namespace {

const char* const kMessages = R"(<root>
  <m id="9201" check="Menu Principal" prioridad="80" pantalla="Once titular" accion="ReemplazarJugador"/>
  <m id="9202" check="Menu Principal" prioridad="5" tipo="Game Over" pantalla="" accion="GameOver"/>
  <m id="9203" check="Menu Principal" prioridad="50" tipo="Destacado" pantalla="Once titular"/>
  <m id="9204" check="Plantilla" prioridad="40" tipo="Jugador" pantalla="Plantilla" accion="Renovar"/>
  <m id="9205" check="Tacticas" prioridad="90" tipo="Tutorial" pantalla="Tacticas"/>
  <m id="9206" check="Menu Principal" prioridad="95" tipo="Stopper" pantalla="Once titular"/>
</root>)";

// A manager with his assistant, two footballers and the scripts' host.
class QvnWrapSIPMessageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_pQvnMain = &m_main;
        CQvETranslateTable::Get().Clear();
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(kMessages));
        CQvnSIP::InitFromDocument(doc);
        for (uint32_t id : {9201u, 9202u, 9203u, 9204u, 9205u, 9206u})
        {
            Text(CQvEString::FromFormat("SIP_MSG_SHORT_%u_0", id), CQvEString::FromFormat("corto %u", id));
            Text(CQvEString::FromFormat("SIP_MSG_LONG_%u_0", id), CQvEString::FromFormat("largo %u", id));
        }
        for (int i = 0; i < 8; ++i)
            Text(CQvEString::FromFormat("MAIN_EMPLEADO_%02d", i), CQvEString::FromFormat("Empleado %d", i));
        m_pUser = new CQvnUser();
        m_main.m_vecUsers.push_back(m_pUser);
        m_pUser->GetEmpleado(3)->Datos().nombre = "Marta Cobos";
        for (uint32_t id : {501u, 502u})
        {
            m_players.push_back(std::make_unique<CQvnJugador>());
            m_players.back()->m_uId = id;
            m_main.m_mapJugadores[static_cast<int32_t>(id)] = m_players.back().get();
        }
        m_host.Start();
    }
    void TearDown() override
    {
        m_main.m_mapJugadores.clear();
        CQvnSIP::ClearDefinitions();
        CQvETranslateTable::Get().Clear();
        g_pQvnMain = nullptr;
    }

    static void Text(const CQvEString& key, const CQvEString& text) { CQvETranslateTable::Get().Insert(key, text); }
    CQvnSIP& SIP() { return *m_pUser->GetSIP(); }
    void Raise(uint32_t id, uint32_t player = 0)
    {
        CQvnSIP::CParams params;
        if (player)
            params.AddPlayerId(player);
        SIP().AddMessage(id, params, true);
    }
    void ExposePlayer(const char* name, uint32_t id)
    {
        CLuaParams p(m_host.L(), lua_gettop(m_host.L()), 1, false, 0);
        LuaPushObject(p, m_main.GetJugador(static_cast<int32_t>(id)), "Jugador");
        lua_setglobal(m_host.L(), name);
    }
    bool Fails(const std::string& chunk, const std::string& text)
    {
        return m_host.Run(chunk).find(text) != std::string::npos;
    }

    CQvnMain m_main;
    CQvnUser* m_pUser = nullptr;
    std::vector<std::unique_ptr<CQvnJugador>> m_players;
    CLuaTestHost m_host;
};

} // namespace

TEST_F(QvnWrapSIPMessageTest, TheQueueReachesTheScriptsInTheAssistantsOrder)
{
    Raise(9201);
    Raise(9202);
    Raise(9203);
    Raise(9204, 501);
    Raise(9205);
    ASSERT_EQ(m_host.Run("sip = SIP.GetCurrent() list = sip:GetMessagesAllScreens()"), "");
    // Game Over first whatever its weight; no player or tutorial messages.
    EXPECT_EQ(m_host.Eval("#list"), "3");
    EXPECT_EQ(m_host.Eval("list[1].IDType .. ' ' .. list[2].IDType .. ' ' .. list[3].IDType"), "9202 9201 9203");
    EXPECT_EQ(m_host.Eval("list[1].textShort .. '/' .. list[1].textLong"), "corto 9202/largo 9202");
    EXPECT_EQ(m_host.Eval("tostring(list[1].stopper) .. tostring(list[3].stopper)"), "truefalse");
    EXPECT_EQ(m_host.Eval("list[2].player"), "nil") << "a Normal message names no player";
    EXPECT_EQ(m_host.Eval("SIPMessage.UNSHOWN .. SIPMessage.UNREAD .. SIPMessage.READ"), "012");

    ASSERT_EQ(m_host.Run("m = list[2] m.state = SIPMessage.READ m.persistence = -3 m.textShort = 'nuevo' "
                         "m:Set_textLong('otro') m.IDType = 9203"),
              "");
    const CQvnSIP::CMessage& m = SIP().m_arrMessages[0];
    EXPECT_EQ(m.state, 2);
    EXPECT_EQ(m.persistence, -3);
    EXPECT_STREQ(m.textShort.c_str(), "nuevo");
    EXPECT_STREQ(m.textLong.c_str(), "otro");
    EXPECT_EQ(m.id, 9203u);
    EXPECT_EQ(m_host.Eval("m:Get_state()"), "2");

    // The player's message, and none for another player.
    ExposePlayer("p501", 501);
    ExposePlayer("p502", 502);
    EXPECT_EQ(m_host.Eval("SIP.GetPlayerMessage(p501).IDType"), "9204");
    EXPECT_EQ(m_host.Eval("SIP.GetPlayerMessage(p501).player == p501"), "false") << "a new object of him";
    EXPECT_EQ(m_host.Eval("SIP.GetPlayerMessage(p501).player.id"), "501");
    EXPECT_EQ(m_host.Eval("SIP.GetPlayerMessage(p502)"), "nil");
}

TEST_F(QvnWrapSIPMessageTest, StaffPicturesTheTutorialLogAndTheErrors)
{
    for (const auto& [kind, picture] : std::vector<std::pair<const char*, const char*>>{{"0", "empleados\\tecnico"},
                                                                                        {"2", "empleados\\medico"},
                                                                                        {"4", "empleados\\directiva"},
                                                                                        {"7", "empleados\\tecnico"},
                                                                                        {"-1", "empleados\\tecnico"}})
        EXPECT_EQ(m_host.Eval(std::string("SIP.GetEmpleadoImg(") + kind + ")"), picture) << kind;

    Text("SCR_NAV_TACTICAS", "Tacticas");
    SIP().AddTutorialLog("Scr_Tacticas", "Las tacticas se eligen aqui.");
    SIP().AddTutorialLog("Scr_SinTitulo", "Otra pantalla.");
    ASSERT_EQ(m_host.Run("log = SIP.GetTutorialLog()"), "");
    EXPECT_EQ(
        m_host.Eval("#log .. ' ' .. #log[1] .. ' ' .. log[1][1] .. ': ' .. log[1][2] .. ' [' .. log[2][1] .. ']'"),
        "2 2 TACTICAS: Las tacticas se eligen aqui. []");

    Raise(9206);
    ASSERT_EQ(m_host.Run("m = SIP.GetCurrent():GetMessagesAllScreens()[1]"), "");
    EXPECT_TRUE(Fails("m.stopper = false", "Can't modify a read-only property (CQvnSIP::CMessage::stopper)"));
    EXPECT_TRUE(Fails("m.player = nil", "Can't modify a read-only property (QvnWrapSIP::player)"));
    EXPECT_TRUE(Fails("SIP.GetPlayerMessage(nil)", "Null object reference (QvnWrapSIP::QvnWrapSIP::GetPlayerMessage)"));
    EXPECT_TRUE(Fails("SIP.GetMessagesAllScreens(nil)",
                      "Null object reference (QvnWrapSIP::QvnWrapSIP::GetMessagesAllScreens)"));
    EXPECT_TRUE(Fails("SIPMessage.Get_state(nil)", "Null object reference (QvnWrapSIP::state)"));
    EXPECT_TRUE(
        Fails("SIPMessage.Get_player(nil)", "Null object reference (QvnWrapSIP::QvnWrapSIPMessage::Get_player)"));
}

TEST_F(QvnWrapSIPMessageTest, AMessageThatLeftTheQueueOrAGoneStateIsNoObject)
{
    Raise(9201);
    Raise(9203);
    ASSERT_EQ(m_host.Run("sip = SIP.GetCurrent() m = sip:GetMessagesAllScreens()[1]"), "");
    EXPECT_EQ(m_host.Eval("m.IDType"), "9201");
    // The queue grows and moves: the object finds its message again.
    for (uint32_t i = 0; i < 40; ++i)
        SIP().m_arrMessages.insert(SIP().m_arrMessages.begin(), CQvnSIP::CMessage());
    EXPECT_EQ(m_host.Eval("m.IDType"), "9201");
    SIP().RemoveMessagesById(9201);
    EXPECT_TRUE(Fails("local x = m.IDType", "Null object reference (QvnWrapSIP::IDType)"));
    EXPECT_TRUE(Fails("m.state = 2", "Null object reference (QvnWrapSIP::state)"));
    EXPECT_EQ(SIP().m_arrMessages.back().state, 0);

    // Without a current user: nil and empty tables.
    m_main.m_vecUsers.clear();
    EXPECT_EQ(m_host.Eval("SIP.GetCurrent()"), "nil");
    EXPECT_EQ(m_host.Eval("#sip:GetMessagesAllScreens() .. #SIP.GetTutorialLog()"), "00");
    m_main.m_vecUsers.push_back(m_pUser);
    // The state goes with its manager.
    m_main.m_vecUsers.clear();
    delete m_pUser;
    m_pUser = nullptr;
    EXPECT_TRUE(
        Fails("sip:GetMessagesAllScreens()", "Null object reference (QvnWrapSIP::QvnWrapSIP::GetMessagesAllScreens)"));
}

TEST_F(QvnWrapSIPMessageTest, ShowDialogOpensTheAssistantsDialogForTheKind)
{
    qvtest::CUIFixture ui;
    ASSERT_EQ(m_host.Run("SIP.ShowDialog('Sin sitio para mas ofertas.', 3) SIP.ShowDialog('La junta', 4) "
                         "SIP.ShowDialog('Nadie', 7)"),
              "");
    ASSERT_EQ(ui.m_tUI.m_arrTopLevel.count, 3u);
    struct SCase
    {
        const char* text;
        const char* title;
        const char* name;
    };
    const SCase cases[] = {{"Sin sitio para mas ofertas.", "EMPLEADO 3", "Marta Cobos"},
                           {"La junta", "EMPLEADO 4", nullptr},
                           {"Nadie", "EMPLEADO 7", nullptr}};
    for (uint32_t i = 0; i < 3; ++i)
    {
        auto* dialog = dynamic_cast<CQvnSIPDialog*>(ui.m_tUI.m_arrTopLevel[i]);
        ASSERT_NE(dialog, nullptr);
        EXPECT_STREQ(dialog->GetText()->m_Caption.c_str(), cases[i].text);
        EXPECT_STREQ(dialog->GetJobTitle()->m_Caption.c_str(), cases[i].title);
        ASSERT_EQ(dialog->GetStaffName() == nullptr, cases[i].name == nullptr);
        if (cases[i].name)
        {
            EXPECT_STREQ(dialog->GetStaffName()->m_Caption.c_str(), cases[i].name);
        }
    }
    QvnAnim::StopAllHandlers();
}
