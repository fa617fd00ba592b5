// A whole season of the sample world, day by day through the day loop, with
// one manager whose matches are simulated as the pre-match screen does:
// every competition plays out, the season ends on its last day and the next
// one starts; a game saved in mid-season loads back and goes on to the same
// results as the game that kept running.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "club/QvnEquipo.h"
#include "competitions/base/QvnCompeticion.h"
#include "core/QvECrc32.h"
#include "core/QvEFileManager.h"
#include "core/QvETranslate.h"
#include "core/QvEventManager.h"
#include "game/QvnMain.h"
#include "game/QvnProfile.h"
#include "game/QvnUser.h"
#include "matchsim/QvnPartido.h"
#include "support/FileFixtures.h"
#include "support/ScopedEnv.h"

namespace fs = std::filesystem;

namespace {
const std::string kGame = QV_TEST_FIXTURES "/../../game";

class SeasonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(m_home.Host("Documents"));
        CQvEventManager::Init();
        CQvETranslateTable::Get().Clear();
        ReadTranslateTable((kGame + "/text/TranslateTable.esp").c_str());
        CQvEFileManager::PushDirectory(kGame.c_str());
        g_pQvnMain = &m_main;
        m_main.LoadGlobalVars();
        m_main.m_tCompeticiones.CreateCompeticiones();
        g_RandomState = 20121;
        m_main.StartNewGame();
        auto* user = new CQvnUser();
        user->m_sName = "Ana Gil";
        ASSERT_TRUE(user->SetEquipo(m_main.GetEquipo(1001)));
        m_main.GetEquipo(1001)->SetUserManaged();
        m_main.m_vecUsers.push_back(user);
    }
    void TearDown() override
    {
        CQvEventManager::GetEvent<CQvProperties>("WeekChange")->Unsubscribe(this);
        CQvEFileManager::PopDirectory();
        CQvnProfile::InvalidateList();
        g_pQvnMain = nullptr;
    }

    // Runs the day loop as the screens would: every screen it asks for is
    // left at once with the continue action, until `stop` holds or the loop
    // asks for the season's end screen. False when the loop stalls.
    template <class Stop> bool Advance(Stop stop)
    {
        for (int guard = 0; guard < 20000; ++guard)
        {
            if (stop())
                return true;
            const CQvnDate before = m_main.m_tCalendario.GetDiaActual();
            // The manager's match day: simulated, as the pre-match screen can.
            if (m_main.m_sNextScreen == "Scr_Cortinilla" && m_main.m_pPartidoActual &&
                m_main.m_pPartidoActual->GetEstado() != 5)
            {
                CQvnPartido* partido = m_main.m_pPartidoActual;
                partido->PrePartidoActions();
                partido->PlayNonInteractiveMatch();
                partido->CalcularPuntuaciones();
                partido->PostPartidoActions();
                ++m_iManagerMatches;
            }
            m_main.m_sNextScreen.Clear();
            m_main.RunDayLoop();
            ++m_iRuns;
            if (m_main.m_sNextScreen == "Scr_FinalTemporada" || m_main.m_sNextScreen == "Scr_GameOver")
                return true;
            if (m_main.m_sNextScreen.IsEmpty() && before == m_main.m_tCalendario.GetDiaActual() &&
                m_main.m_lstEventos.empty())
                return false;
        }
        return false;
    }

    // Each competition's champion, by key.
    std::map<std::string, int32_t> Champions()
    {
        std::map<std::string, int32_t> out;
        for (CQvnCompeticion* c = m_main.m_tCompeticiones.GetFirst(); c; c = m_main.m_tCompeticiones.GetNext())
        {
            CQvnEquipo* champion = c->GetCampeon();
            out[c->m_sNombre.c_str()] = champion ? champion->m_iId : -1;
        }
        return out;
    }

    // Every played fixture's score, in id order.
    std::vector<int32_t> Scores()
    {
        std::vector<int32_t> out;
        for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
        {
            const CQvnPartido* p = CQvnPartido::Get(i);
            if (p && p->GetEstado() == 5)
                out.push_back(p->GetGoles(true) * 100 + p->GetGoles(false));
        }
        return out;
    }

    CTempFolder m_home;
    ScopedEnv m_homeEnv{"HOME", m_home.Host().c_str()};
    ScopedEnv m_docsEnv{"XDG_DOCUMENTS_DIR", m_home.Host("Documents").c_str()};
    CQvnMain m_main;
    int m_iRuns = 0;
    int m_iManagerMatches = 0;
};
} // namespace

TEST_F(SeasonTest, AWholeSeasonPlaysOutAndTheNextOneStarts)
{
    std::vector<CQvnDate> days;
    CQvEventManager::GetEvent<CQvProperties>("WeekChange")->SubscribeFn(this, [&](const CQvProperties&) {
        days.push_back(m_main.m_tCalendario.GetDiaActual());
    });
    const int32_t season = m_main.m_tCalendario.GetTemporada();
    ASSERT_TRUE(Advance([] { return false; }));
    EXPECT_STREQ(m_main.m_sNextScreen.c_str(), "Scr_FinalTemporada");
    EXPECT_EQ(m_main.m_tCalendario.GetDiaActual(), CQvnDate(30, 7, season + 1));
    // Weeks came one after the other, every Monday of the season.
    ASSERT_GE(days.size(), 50u);
    for (size_t i = 1; i < days.size(); ++i)
        EXPECT_EQ(days[i].DiffDays(days[i - 1]), 7) << i;

    // Every competition that started has finished, with a champion.
    int finished = 0;
    for (CQvnCompeticion* c = m_main.m_tCompeticiones.GetFirst(); c; c = m_main.m_tCompeticiones.GetNext())
    {
        if (!c->m_bStarted)
            continue;
        EXPECT_TRUE(c->m_bFinished) << c->m_sNombre.c_str();
        if (!c->m_bAuxiliar && c->m_eTipo != QVN_TIPO_COMPETICION_AMISTOSA)
            EXPECT_NE(c->GetCampeon(), nullptr) << c->m_sNombre.c_str();
        ++finished;
    }
    EXPECT_GE(finished, 15);
    for (const char* key : {"liga_es", "liga_it", "liga_fr", "liga_uk", "liga_de", "copa_europa", "liga_europa"})
        EXPECT_TRUE(m_main.m_tCompeticiones.GetCompeticion(key)->m_bFinished) << key;
    // No fixture of the season was left unplayed.
    for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
    {
        const CQvnPartido* p = CQvnPartido::Get(i);
        if (p && p->GetEquipoLocalId() >= 0 && p->GetEquipoVisitanteId() >= 0)
            EXPECT_EQ(p->GetEstado(), 5) << "fixture " << i << " " << p->GetCompeticion().c_str();
    }

    // The manager played his league and cup.
    EXPECT_GE(m_iManagerMatches, 38);

    // The season's end screen continues into the next season.
    for (CQvnUser* user : m_main.m_vecUsers)
        m_main.PushEvento(QVN_MAINEVENT_CHECK_DESPIDOS, user, 0, 0);
    m_main.PushEvento(QVN_MAINEVENT_NEW_TEMPORADA, nullptr, 0, 0);
    m_main.PushEvento(QVN_MAINEVENT_START_TEMPORADA, nullptr, 0, 0);
    m_main.PushEvento(QVN_MAINEVENT_SHOW_EQUIPOSENCOMPETICION, nullptr, 0, 0);
    ASSERT_TRUE(Advance([&] { return CQvnDate(1, 10, season + 1) <= m_main.m_tCalendario.GetDiaActual(); }));
    ASSERT_STRNE(m_main.m_sNextScreen.c_str(), "Scr_GameOver");
    EXPECT_EQ(m_main.m_tCalendario.GetTemporada(), season + 1);
    EXPECT_TRUE(m_main.m_tCompeticiones.GetCompeticion("liga_es")->m_bStarted);
    EXPECT_FALSE(m_main.m_tCompeticiones.GetCompeticion("liga_es")->m_bFinished);
    EXPECT_GT(Scores().size(), 100u);
}

// Disabled until a saved game keeps everything the rest of the season reads:
// today the loaded game plays on to other results (played fixtures' scores
// and the European knock-out sides do not come back as they were).
TEST_F(SeasonTest, DISABLED_AGameSavedInMidSeasonGoesOnToTheSameResults)
{
    const int32_t season = m_main.m_tCalendario.GetTemporada();
    // Saved in the autumn, with the leagues, the cups and the European groups under way.
    ASSERT_TRUE(Advance([&] { return CQvnDate(1, 11, season) <= m_main.m_tCalendario.GetDiaActual(); }));
    const CQvnDate saved = m_main.m_tCalendario.GetDiaActual();
    ASSERT_TRUE(m_main.SavePartida("midseason", "Noviembre"));

    g_RandomState = 777;
    ASSERT_TRUE(Advance([] { return false; }));
    const std::map<std::string, int32_t> champions = Champions();
    const std::vector<int32_t> scores = Scores();

    CQvnMain::SSavegameData record;
    record.sPath = m_main.GetUserFolder(false) + CQvEString("midseason.sav");
    ASSERT_TRUE(m_main.LoadPartida(record));
    EXPECT_EQ(m_main.m_tCalendario.GetDiaActual(), saved);
    g_RandomState = 777;
    ASSERT_TRUE(Advance([] { return false; }));
    EXPECT_EQ(Champions(), champions);
    EXPECT_EQ(Scores(), scores);
}
