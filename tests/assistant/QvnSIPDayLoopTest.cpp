// A few weeks of the sample world through the day loop, with one manager
// whose match-day screen consults his assistant as that screen does: the
// messages whose conditions hold are raised with their texts, a blocking one
// is resolved through its action, and the rest of the game raises its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "assistant/QvnSIP.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvECrc32.h"
#include "core/QvETranslate.h"
#include "core/QvEventManager.h"
#include "core/files/QvEFileManager.h"
#include "game/QvnMain.h"
#include "game/QvnProfile.h"
#include "game/QvnUser.h"
#include "matchsim/QvnPartido.h"
#include "support/FileFixtures.h"
#include "support/ScopedEnv.h"

namespace fs = std::filesystem;

namespace {
const std::string kGame = QV_TEST_FIXTURES + "/../../game";

struct SRaised
{
    uint32_t id;
    std::string textShort;
    std::string textLong;
    bool byCondition;
    int dailyUpdates; // the queue's daily updates before it was raised
    std::vector<uint32_t> players;
};

class QvnSIPDayLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(m_home.Host("Documents"));
        CQvEventManager::Init();
        CQvETranslateTable::Get().Clear();
        ReadTranslateTable((kGame + "/text/TranslateTable.esp").c_str());
        ReadTranslateTable((kGame + "/text/TranslateTableSIP.esp").c_str());
        CQvEFileManager::PushDirectory(kGame.c_str());
        g_pQvnMain = &m_main;
        m_main.LoadGlobalVars();
        m_main.m_tCompeticiones.CreateCompeticiones();
        CQvnSIP::Init();
        // Both generators fixed: the game seeds the CRT-style one from the clock,
        // and the draws it makes decide the club's fixtures.
        g_RandomState = 20121;
        QvSRand(20121);
        m_main.StartNewGame();
        m_pUser = new CQvnUser();
        m_pUser->m_sName = "Ana Gil";
        ASSERT_TRUE(m_pUser->SetEquipo(m_main.GetEquipo(1001)));
        m_main.GetEquipo(1001)->SetUserManaged();
        m_main.m_vecUsers.push_back(m_pUser);
        m_pTeam = m_pUser->GetEquipo();
        ASSERT_NE(m_pUser->GetSIP(), nullptr);
    }
    void TearDown() override
    {
        CQvEFileManager::PopDirectory();
        CQvnProfile::InvalidateList();
        CQvnSIP::ClearDefinitions();
        g_pQvnMain = nullptr;
    }

    CQvnSIP& Sip() { return *m_pUser->GetSIP(); }

    // Records the messages queued since `before` and checks their texts and players.
    void Record(const std::vector<CQvnSIP::CMessage>& before, bool byCondition)
    {
        for (const CQvnSIP::CMessage& m : Sip().m_arrMessages)
        {
            bool old = false;
            for (const CQvnSIP::CMessage& b : before)
                old = old || (b.id == m.id && b.textShort == m.textShort && b.textLong == m.textLong);
            if (old)
                continue;
            CQvnSIP::CParams params(m.params);
            m_raised.push_back(
                {m.id, m.textShort.c_str(), m.textLong.c_str(), byCondition, m_iDailyUpdates, params.GetPlayers()});
            EXPECT_FALSE(m.textShort.IsEmpty()) << m.id;
            EXPECT_FALSE(m.textLong.IsEmpty()) << m.id;
            EXPECT_EQ(std::string(m.textShort.c_str()).find('$'), std::string::npos) << m.textShort.c_str();
            EXPECT_EQ(std::string(m.textLong.c_str()).find('$'), std::string::npos) << m.textLong.c_str();
            // Some messages list their footballers for the screen without naming them.
            const std::string templ =
                std::string(Translate(CQvEString::FromFormat("SIP_MSG_SHORT_%u_0", m.id).c_str())) +
                Translate(CQvEString::FromFormat("SIP_MSG_LONG_%u_0", m.id).c_str());
            const bool named = templ.find("$PLAYER") != std::string::npos;
            for (uint32_t id : CQvnSIP::CParams(m.params).GetPlayers())
            {
                CQvnJugador* p = m_main.GetJugador(static_cast<int32_t>(id));
                ASSERT_NE(p, nullptr) << m.id;
                EXPECT_EQ(p->m_iEquipo, m_pTeam->m_iId) << m.id << " lists a player of another club";
                const std::string texts = std::string(m.textShort.c_str()) + m.textLong.c_str();
                if (named)
                    EXPECT_NE(texts.find(p->m_sNombreC.c_str()), std::string::npos)
                        << m.id << " names " << p->m_sNombreC.c_str();
            }
        }
    }

    // The match-day screen: entered, the manager looks round his squad and
    // plays on; blocking messages are re-evaluated and, while one remains,
    // its first action is taken.
    void MatchDay()
    {
        // What the rest of the game raised since the last visit.
        Record(m_snapshot, false);
        const std::vector<CQvnSIP::CMessage> before = Sip().m_arrMessages;
        Sip().EvalMessages("Scr_DiaPartido", false);
        for (const char* screen : {"Scr_Alineacion", "Scr_Plantilla", "Scr_Juveniles", "Scr_Finanzas"})
            Sip().EvalMessages(screen, false);
        Record(before, true);
        for (int guard = 0; guard < 5; ++guard)
        {
            Sip().DailyUpdate(true);
            Sip().EvalMessages("Scr_DiaPartido", true);
            CQvnSIP::CMessage* stopper = Sip().GetStopperMessage("Scr_DiaPartido");
            if (!stopper)
                break;
            ASSERT_NE(stopper->GetDefinition().tipo, CQvnSIP::E_GAMEOVER);
            ASSERT_FALSE(stopper->GetDefinition().accion.IsEmpty()) << stopper->id;
            m_resolved.insert(stopper->id);
            // Taken out before its action runs: the action may raise messages of its own.
            CQvnSIP::CMessage copy = *stopper;
            Sip().RemoveMessage(stopper);
            Sip().RunAction(copy.GetDefinition().accion, copy);
        }
        ASSERT_EQ(Sip().GetStopperMessage("Scr_DiaPartido"), nullptr) << "the manager cannot play on";
        if (m_pHurt && m_iHurtAt < 0)
            m_iHurtAt = m_pTeam->GetTitularidadJugador(m_pHurt);
        // The screen counts the manager's matches and ages the queue as he leaves.
        CQvnJObject* played = m_pUser->GetParam("played_matches");
        played->SetUInt(played->GetUInt() + 1);
        Sip().DailyUpdate(false);
        ++m_iDailyUpdates;
        m_snapshot = Sip().m_arrMessages;
    }

    // Runs the day loop as the screens would until `days` have passed; with `nextSeasons`, the season's end
    // screen goes on to the next season as its continue button does (else the loop stays at the season's end).
    void Advance(int days, bool nextSeasons = false)
    {
        const CQvnDate end = [&] {
            CQvnDate d = m_main.m_tCalendario.GetDiaActual();
            d.AddToDay(days);
            return d;
        }();
        for (int guard = 0; guard < 20 * days + 100 && m_main.m_tCalendario.GetDiaActual() < end; ++guard)
        {
            if (m_main.m_sNextScreen == "Scr_Cortinilla" && m_main.m_pPartidoActual &&
                m_main.m_pPartidoActual->GetEstado() != 5)
            {
                if (m_iMatchDays == 1)
                    InjureAStarter();
                MatchDay();
                CQvnPartido* partido = m_main.m_pPartidoActual;
                partido->PrePartidoActions();
                partido->PlayNonInteractiveMatch();
                partido->CalcularPuntuaciones();
                partido->PostPartidoActions();
                ++m_iMatchDays;
            }
            if (nextSeasons && m_main.m_sNextScreen == "Scr_FinalTemporada")
            {
                m_main.PushEvento(QVN_MAINEVENT_CHECK_DESPIDOS, m_pUser, 0, 0);
                m_main.PushEvento(QVN_MAINEVENT_NEW_TEMPORADA, nullptr, 0, 0);
                m_main.PushEvento(QVN_MAINEVENT_START_TEMPORADA, nullptr, 0, 0);
                m_main.PushEvento(QVN_MAINEVENT_SHOW_EQUIPOSENCOMPETICION, nullptr, 0, 0);
            }
            m_main.m_sNextScreen.Clear();
            m_main.RunDayLoop();
            ASSERT_STRNE(m_main.m_sNextScreen.c_str(), "Scr_GameOver");
        }
    }

    // Fate strikes the fifth starter before the second match day.
    void InjureAStarter()
    {
        m_pHurt = m_pTeam->GetJugadorPorTitularidad(5);
        ASSERT_NE(m_pHurt, nullptr);
        m_pHurt->SetLesion(30.0f, 1);
    }

    CTempFolder m_home;
    ScopedEnv m_homeEnv{"HOME", m_home.Host().c_str()};
    ScopedEnv m_docsEnv{"XDG_DOCUMENTS_DIR", m_home.Host("Documents").c_str()};
    CQvnMain m_main;
    CQvnUser* m_pUser = nullptr;
    CQvnEquipo* m_pTeam = nullptr;
    CQvnJugador* m_pHurt = nullptr;
    int32_t m_iHurtAt = -1;
    int m_iMatchDays = 0;
    int m_iDailyUpdates = 0;
    std::vector<CQvnSIP::CMessage> m_snapshot;
    std::vector<SRaised> m_raised;
    std::set<uint32_t> m_resolved;
};
} // namespace

TEST_F(QvnSIPDayLoopTest, TheAssistantSpeaksOnTheManagersMatchDays)
{
    Advance(28);
    ASSERT_GE(m_iMatchDays, 3);
    Record(m_snapshot, false);

    std::set<uint32_t> byCondition, byGame;
    for (const SRaised& r : m_raised)
        (r.byCondition ? byCondition : byGame).insert(r.id);
    std::string all;
    for (const SRaised& r : m_raised)
        all += std::to_string(r.id) + (r.byCondition ? "c " : "g ") + r.textShort + " | ";
    SCOPED_TRACE(all);

    // The injured starter was reported, by his name when he was the only one, and the staff replaced him.
    ASSERT_NE(m_pHurt, nullptr);
    EXPECT_TRUE(byCondition.count(1003));
    EXPECT_TRUE(m_resolved.count(1003));
    bool named = false;
    for (const SRaised& r : m_raised)
        if (r.id == 1003 && std::find(r.players.begin(), r.players.end(), m_pHurt->m_uId) != r.players.end())
            named = named || r.players.size() > 1 ||
                    r.textShort == "'''" + std::string(m_pHurt->m_sNombreC.c_str()) + "''' está lesionado";
    EXPECT_TRUE(named);
    EXPECT_GE(m_iHurtAt, 11) << "he no longer starts";
    EXPECT_FALSE(byCondition.empty());
}

// A season of match days: no message the conditions raise comes back while
// its cooldown lasts (a cooldown counts the queue's daily updates).
TEST_F(QvnSIPDayLoopTest, NoMessageComesBackWithinItsCooldown)
{
    Advance(300);
    ASSERT_GE(m_iMatchDays, 30);
    Record(m_snapshot, false);
    std::map<uint32_t, std::set<int>> raisedAt;
    for (const SRaised& r : m_raised)
        if (r.byCondition)
            raisedAt[r.id].insert(r.dailyUpdates);
    ASSERT_FALSE(raisedAt.empty());
    for (const auto& [id, at] : raisedAt)
    {
        const int cooldown = static_cast<int>(Sip().GetDefinition(id).cooldown);
        std::printf("message %u (cooldown %d): raised on %zu match days of %d\n", id, cooldown, at.size(),
                    m_iMatchDays);
        for (auto it = at.begin(); cooldown > 0 && std::next(it) != at.end(); ++it)
            EXPECT_GT(*std::next(it) - *it, cooldown)
                << "message " << id << " again after " << *std::next(it) - *it << " daily updates";
    }
}

// Two seasons as a manager meets them, his staff made as the new-game screen makes it (after the club
// becomes his): no message names anybody by a default name or leaves a variable unfilled, and the
// messages of a staff member's screen name the real one. Under the label "long": tens of minutes under the
// sanitizers.
class QvnSIPDayLoopLongTest : public QvnSIPDayLoopTest
{
};

TEST_F(QvnSIPDayLoopLongTest, TwoSeasonsOfMessagesNameTheRealStaff)
{
    m_pUser->CreateInitialStaff();
    const int32_t season = m_main.m_tCalendario.GetTemporada();
    Advance(2 * 365, true);
    Record(m_snapshot, false);
    ASSERT_EQ(m_main.m_tCalendario.GetTemporada(), season + 2) << "two seasons, " << m_iMatchDays << " match days";
    ASSERT_GE(m_iMatchDays, 80) << "two seasons of match days";
    std::set<std::string> staffNames;
    for (uint32_t t = 0; t < CQvnUser::NUM_TIPOS_STAFF; ++t)
        staffNames.insert(m_pUser->GetEmpleado(t)->GetDatos().nombre.c_str());
    int named = 0;
    for (const SRaised& r : m_raised)
    {
        const std::string texts = r.textShort + " " + r.textLong;
        EXPECT_EQ(texts.find("Nombre_"), std::string::npos) << r.id << ": " << texts;
        for (const std::string& name : staffNames)
            named += texts.find("'''" + name + "'''") != std::string::npos ? 1 : 0;
        // Without a name the text still opens as a sentence does.
        EXPECT_FALSE(r.textLong.empty() || r.textLong[0] == ':' || r.textLong[0] == ' ') << r.id << ": " << texts;
    }
    EXPECT_GT(named, 0) << "some message names a staff member";
}
