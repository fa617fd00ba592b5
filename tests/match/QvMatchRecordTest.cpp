// What the 3-D match leaves in the fixture's match record: periods, goals,
// cards, substitutions, statistics and possession, the half-time and
// full-time hand-overs, the shoot-out settled once with the competition, and
// the same record and events under one seed with the jobs run in turn.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ai/conditions/QvShootingConditions.h"
#include "ai/leaves/QvLeafByName.h"
#include "ai/trees/QvTreeBuilders.h"
#include "app/QvnProperties.h"
#include "club/QvnEquipo.h"
#include "club/ports/QvnMatchPort.h"
#include "club/staff/QvnEmpleado.h"
#include "competitions/base/QvnTournament.h"
#include "core/QvECrc32.h"
#include "core/QvEThreadPool.h"
#include "core/QvEventManager.h"
#include "core/files/QvEFileManager.h"
#include "core/files/QvEZip.h"
#include "game/QvnProfile.h"
#include "game/QvnUser.h"
#include "game/SampleGame.h"
#include "gamedata/QvnJObject.h"
#include "gamedata/QvnJObjectSerializer.h"
#include "match/MatchFakes.h"
#include "match/MatchFixture.h"
#include "match/StallDump.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampBalance.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvScoreBoard.h"
#include "matchsim/FixtureCompetitionCalls.h"
#include "matchsim/QvnPartePartido.h"
#include "matchsim/QvnPartido.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEProperty.h"
#include "render/FrameTestSupport.h"
#include "scene/QvEAnimListResource.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/model/QvEModel.h"
#include "scene/trees/QvEModelBoxTree.h"
#include "screens/QvnUIPenaltyWin.h"
#include "screens/scr/match/QvnMatchFlow.h"
#include "screens/scr/match/QvnScrMitadPartido.h"
#include "screens/scr/match/QvnScrPrevioPartido.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/tables/QvnUITabla.h"
#include "stadium/QvnPlayerPositioning.h"
#include "support/FileFixtures.h"
#include "support/ScopedEnv.h"
#include "ui/QvnAnim.h"
#include "ui/UITestSupport.h"

namespace {
// The facts of a fixture as the game reads them (who was sent off).
struct SFactsPort : IQvnMatchPort
{
    const SQvnMatchFacts* GetHechosPartido(const CQvnPartido* partido) override
    {
        return partido ? &partido->GetHechos() : nullptr;
    }
};

// A knock-out competition as the cups settle a single match: level after the
// second half goes to extra time, level after extra time to penalties, and the
// shoot-out ends it. It counts its calls.
int g_iCupCalls = 0;
int g_iShootOutCalls = 0;
// The club the cups' own rule sends through after the shoot-out.
const CQvnEquipo* g_pShootOutWinner = nullptr;
void CupSettles(CQvnPartido* fixture)
{
    ++g_iCupCalls;
    const bool level = fixture->GetGoles(true) == fixture->GetGoles(false);
    switch (fixture->GetEstado())
    {
    case 2: fixture->SetEstado(3, true); break;
    case 3: fixture->SetEstado(level ? 4 : CQvnPartido::ESTADO_JUGADO, level); break;
    case 4:
        ++g_iShootOutCalls;
        g_pShootOutWinner = QvnTie::GetGanadorPenaltis(fixture);
        fixture->SetEstado(CQvnPartido::ESTADO_JUGADO, false);
        break;
    case CQvnPartido::ESTADO_JUGADO: break;
    default: fixture->SetEstado(level ? 2 : CQvnPartido::ESTADO_JUGADO, level); break;
    }
}

// The cup above in place of the competitions' calls while it lives.
struct CupCalls : qvtest::CFixtureCompetitionCalls
{
    CupCalls()
    {
        g_iCupCalls = g_iShootOutCalls = 0;
        g_pShootOutWinner = nullptr;
    }
    bool Tiene(const CQvnPartido*) override { return true; }
    void OnJugado(CQvnPartido* fixture) override { CupSettles(fixture); }
};

// Runs the interface's animations until none is left.
void RunDisplay()
{
    for (int i = 0; i < 4000 && QvnAnim::GetHandlerCount() > 0; ++i)
        QvnAnim::UpdateHandlers(1.0f / 60.0f);
}

// The manager's side orders starters as takers until it has enough.
void OrderTakers(CQvnUIPenaltyWin* w, bool local)
{
    CQvnUITabla* from = local ? w->m_pTablaTitularesLocal : w->m_pTablaTitularesVisitante;
    CQvnUITabla* to = local ? w->m_pTablaLanzadoresLocal : w->m_pTablaLanzadoresVisitante;
    for (int i = 10; i >= 0 && !w->IsReady(local); --i)
        w->m_pTablaManager->Drop(from, static_cast<uint32_t>(i), to, -1);
}

// While the window waits for the takers (at its opening and at each round
// of sudden death), the managers order them and press OK.
void ChooseTakersWhenAsked(CQvnUIPenaltyWin* w)
{
    if (!w->m_bEdicion)
        return;
    for (bool local : {true, false})
        if (w->IsHuman(local))
            OrderTakers(w, local);
    CQvnUIPenaltyWin::OnOkClick(w->m_pBotonOk, w);
}

// The shoot-out window as the match shows it: the takers chosen, then each
// decided kick shown in turn, first side first, until the window stores the
// result.
void DecideAndShowKicks(CQvnUIPenaltyWin* w)
{
    for (int step = 0; step < 60 && !w->m_bGuardado; ++step)
    {
        ChooseTakersWhenAsked(w);
        ASSERT_FALSE(w->m_bEdicion) << "the takers were never complete";
        const bool first = w->m_bEmpiezaLocal;
        const uint32_t shownFirst = first ? w->m_uMostradosLocal : w->m_uMostradosVisitante;
        const uint32_t shownSecond = first ? w->m_uMostradosVisitante : w->m_uMostradosLocal;
        const bool local = shownFirst > shownSecond ? !first : first;
        const uint32_t k = std::min(shownFirst, shownSecond);
        ASSERT_LT(k, w->GetGoles(local).count) << "no decided kick left to show";
        ASSERT_NE(g_pfnQvShootOutShowKick, nullptr);
        g_pfnQvShootOutShowKick(local ? 0 : 1, static_cast<int32_t>(k));
        RunDisplay();
    }
}
} // namespace

// --- The shoot-out on the match states' fakes

class QvMatchRecordShootOutTest : public MatchStatesFixture
{
protected:
    void SetUp() override
    {
        MatchStatesFixture::SetUp();
        QvnSetMatchPort(&m_tFacts);
    }
    void TearDown() override
    {
        if (CQvEUIElement* w = g_pQvEUI->FindElement("penalties"))
            g_pQvEUI->RemoveElement(w, true, false);
        QvnAnim::StopAllHandlers();
        QvnSetMatchPort(nullptr);
        MatchStatesFixture::TearDown();
    }
    qvtest::CUIFixture m_tUI;
    SFactsPort m_tFacts;
};

// The window stores the kicks and lets the competition settle the tie; the
// match's end after the shoot-out leaves the tie as it is.
TEST_F(QvMatchRecordShootOutTest, AShootOutDecidedInTheMatchGoesToTheCompetitionOnce)
{
    CupCalls cup;
    for (int32_t state = 1; state <= 4; ++state)
        m_tFixture.SetEstado(state, true);
    m_tSim.m_iPeriod = 4;
    StartMatch();
    auto* w = dynamic_cast<CQvnUIPenaltyWin*>(g_pQvEUI->FindElement("penalties"));
    ASSERT_NE(w, nullptr) << "the shoot-out's kick-off opens the window";
    DecideAndShowKicks(w);
    ASSERT_TRUE(w->m_bGuardado);
    EXPECT_EQ(g_iShootOutCalls, 1);
    EXPECT_EQ(m_tFixture.GetEstado(), CQvnPartido::ESTADO_JUGADO);
    EXPECT_NE(m_tFixture.GetGolesPenalties(true), m_tFixture.GetGolesPenalties(false));

    Play();
    CQvEventManager::GetEvent<int>("ON_FINISH")->Fire(4);
    ASSERT_TRUE(RunUntil([] { return g_bMatchExitRequested; }, 1000));
    EXPECT_STREQ(g_sMatchNextScreen.c_str(), "Scr_FinalPartido");
    EXPECT_EQ(g_iCupCalls, 1);
    EXPECT_EQ(m_tFixture.GetEstado(), CQvnPartido::ESTADO_JUGADO);
}

// With no window to store it (the shoot-out left unshown), the match's end
// still settles the tie, once.
TEST_F(QvMatchRecordShootOutTest, AShootOutNobodyStoredIsSettledByTheMatchsEnd)
{
    CupCalls cup;
    for (int32_t state = 1; state <= 4; ++state)
        m_tFixture.SetEstado(state, true);
    m_tSim.m_iPeriod = 4;
    CQvEUI* ui = g_pQvEUI;
    g_pQvEUI = nullptr;
    StartMatch();
    Play();
    CQvEventManager::GetEvent<int>("ON_FINISH")->Fire(4);
    const bool ended = RunUntil([] { return g_bMatchExitRequested; }, 1000);
    g_pQvEUI = ui;
    ASSERT_TRUE(ended);
    EXPECT_EQ(g_iCupCalls, 1);
    EXPECT_EQ(g_iShootOutCalls, 1);
    EXPECT_EQ(m_tFixture.GetEstado(), CQvnPartido::ESTADO_JUGADO);
}

// --- The real headless match

namespace {
// The record as the saved game writes it, in bytes.
std::string SavedBytes(const CQvnPartido& fixture)
{
    CQvnJObject::SyncMemory();
    CQvnJObject::ClearHashedStrings();
    std::string out;
    {
        CQvnJObject tree("partido");
        fixture.Save(&tree);
        FILE* file = std::tmpfile();
        CQvnJObjectSerializer::Dump(tree, file);
        std::rewind(file);
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
            out.append(buffer, n);
        std::fclose(file);
    }
    CQvnJObject::FreeMemory();
    return out;
}

int32_t IdOf(const CQvnJugador* j) { return j ? static_cast<int32_t>(j->m_uId) : -1; }

// Every event of every period, in order, with the period's figures.
std::string EventList(const CQvnPartido& fixture)
{
    std::ostringstream s;
    s << "estado " << fixture.GetEstado() << " goles " << fixture.GetGoles(true) << "-" << fixture.GetGoles(false)
      << " cierre " << fixture.GetUltimoEvento() << "\n";
    for (uint32_t i = 0; i < fixture.GetNumPartes(); ++i)
    {
        const CQvnPartePartido* p = fixture.GetParte(i);
        s << "parte " << i << " minuto " << p->m_iMinuto << "/" << p->m_iDuracion << " terminada " << p->HaTerminado()
          << " posesion " << p->GetPosesion(true) << " ocasiones " << p->GetOcasionesGol(true) << "/"
          << p->GetOcasionesGol(false) << "\n";
        for (bool local : {true, false})
        {
            const char* side = local ? "L" : "V";
            auto list = [&](const char* kind, const TEventos& events) {
                for (const auto& e : events)
                    s << side << " " << kind << " " << IdOf(e.jugador) << " @" << e.minuto << "\n";
            };
            list("gol", p->GetGoleadores(local));
            list("amarilla", p->GetAmarillas(local));
            list("roja", p->GetRojas(local));
            list("lesion", p->GetLesionados(local));
            for (const auto& c : p->GetCambios(local))
                s << side << " cambio " << IdOf(c.jugadorSale) << ">" << IdOf(c.jugadorEntra) << " @" << c.minuto
                  << "\n";
        }
    }
    return s.str();
}

// Where the ball and every player stand, rounded to the centimetre.
std::string PitchTrace(CQvCamp* camp)
{
    std::ostringstream s;
    if (g_pBall)
    {
        const CQvEVector3 b = g_pBall->GetPosition();
        s << "b " << std::lround(b.x * 100) << "," << std::lround(b.z * 100);
    }
    for (int t = 0; camp && t < 2; ++t)
        for (int i = 0; camp->m_pTeams[t] && i < camp->m_pTeams[t]->m_tPlayers.Size(); ++i)
        {
            const CQvEVector3 at = camp->m_pTeams[t]->m_tPlayers.m_arrPlayers[i]->GetPosition();
            s << " " << std::lround(at.x * 100) << "," << std::lround(at.z * 100);
        }
    return s.str();
}

// The pre-match screen's watch button: the first half of the game's current
// match to the 3-D match.
void WatchFromKickOff(CQvnPartido& fixture, CQvnSimMain& sim)
{
    ASSERT_TRUE(fixture.PlayPartido());
    ASSERT_EQ(g_pQvnMain->m_pPartidoActual, &fixture);
    ASSERT_EQ(g_pQvnSimMain, &sim);
    g_pQvnMain->m_sNextScreen.Clear();
    CQvnScrPrevioPartido::OnWatchMatch(nullptr, nullptr);
    ASSERT_STREQ(g_pQvnMain->m_sNextScreen.c_str(), "Scr_Simulador");
    EXPECT_EQ(sim.m_iPeriod, 0);
}

// The changes a break asks of a manager, made as he makes them in the
// line-up screen (rows dropped on rows): a fit outfield starter put in goal
// for a keeper suspended or sent off, then the first fit substitute brought
// on for each starter injured.
void MakeTheBreaksChanges(CQvnPartido& fixture)
{
    const char* key = fixture.GetCompeticion().c_str();
    for (const bool home : {true, false})
    {
        CQvnEquipo* team = fixture.GetEquipo(home);
        if (!team || !team->IsUserManaged() || team->GetNumJugadores() < 12)
            continue;
        const auto at = [team](uint32_t i) { return team->GetJugadorPorTitularidad(i); };
        const auto out = [&](CQvnJugador* j) { return j->IsSancionado(key) || j->IsExpulsadoPartido(&fixture) <= 1; };
        const auto fit = [&](CQvnJugador* j) {
            return j->GetDiasLesionado() == 0 && !out(j) && !fixture.HaSidoSustituido(j);
        };
        if (out(at(0)))
            for (uint32_t i = 10; i >= 1; --i)
                if (fit(at(i)))
                {
                    team->SwapTitularidades(at(i), at(0));
                    break;
                }
        const uint32_t bench = std::min<uint32_t>(team->GetNumJugadores(), 18);
        for (uint32_t i = 0; i < 11; ++i)
            if (at(i)->GetDiasLesionado() != 0 && !out(at(i)))
                for (uint32_t b = 11; b < bench; ++b)
                    if (fit(at(b)))
                    {
                        team->SwapTitularidades(at(b), at(i));
                        break;
                    }
    }
}

// The half-time screen's watch button: the substitutions of the break
// booked, the next period by the record's state, handed to the 3-D match. A
// break that stops the manager gets his changes first.
void WatchFromHalfTime(CQvnPartido& fixture, CQvnSimMain& sim)
{
    ASSERT_EQ(g_pQvnMain->m_pPartidoActual, &fixture);
    ASSERT_EQ(g_pQvnSimMain, &sim);
    const char* stopper = QvnMatchFlow::FindStopper(fixture);
    if (stopper)
    {
        std::printf("the break stops the manager: %s\n", stopper);
        MakeTheBreaksChanges(fixture);
    }
    g_pQvnMain->m_sNextScreen.Clear();
    CQvnScrMitadPartido::OnWatchMatch(nullptr, nullptr);
    ASSERT_STREQ(g_pQvnMain->m_sNextScreen.c_str(), "Scr_Simulador")
        << "stopped by " << (stopper ? stopper : "nothing") << ", then by "
        << (QvnMatchFlow::FindStopper(fixture) ? QvnMatchFlow::FindStopper(fixture) : "nothing");
}

// One match part in the 3-D match, from the screen change into
// "Scr_Simulador" to the screen it asks for, which the game's change then
// leaves the match for. With a minute given, the clock jumps there once play
// runs (a shortened period). The pitch is traced every second.
std::string PlayMatchPart(CQvnMain& main, CQvnSimMain& sim, int32_t jumpToMinute, std::string* trace)
{
    main.m_sNextScreen = "";
    if (!sim.Initialize())
        return "";
    bool jumped = jumpToMinute < 0;
    const int maxFrames = 60 * 60 * 12;
    for (int f = 0; f < maxFrames && main.m_sNextScreen.IsEmpty(); ++f)
    {
        sim.Update(1.0f / 60.0f);
        if (!jumped && g_pMatchClock && g_pQvMatchGameState &&
            g_pQvMatchGameState->GetSM()->m_pCurrent == g_pQvPlayingGameState)
        {
            g_pMatchClock->m_iMinute = std::max(g_pMatchClock->m_iMinute, jumpToMinute);
            jumped = true;
        }
        if (trace && f % 60 == 0 && sim.m_pCamp)
            *trace += PitchTrace(sim.m_pCamp) + "\n";
    }
    const std::string next = main.m_sNextScreen.c_str();
    sim.Shutdown();
    main.m_sNextScreen = "";
    return next;
}
// The scene a headless match needs: the game's registered types, the
// positioning of the data folder, the event manager and the installed trees.
struct SMatchScene
{
    // In the game's folder, as the program runs: its start scene, models and
    // animation set, so that the players' kicks really strike the ball.
    void Up(bool gameFolder = false)
    {
        m_bGameFolder = gameFolder;
        if (gameFolder)
            qvtest::UseGameFolder();
        CQvEventManager::Init();
        m_pRegistry = new CQvnProperties;
        m_pRegistry->m_tObjectPropertyValue.CreatePerType();
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
        if (gameFolder)
        {
            CQvEModel::CreateCache();
            ASSERT_TRUE(m_pScene->Read("scene.qet"));
        }
        auto* positioning =
            dynamic_cast<CQvnPlayerPositioning*>(m_pScene->EnsureObjectOfType("PLAYER_POSITIONING", true));
        ASSERT_NE(positioning, nullptr);
        positioning->LoadFromFile();
        QvInstallBehaviourTrees();
    }
    void DownScene()
    {
        m_pScene.reset();
        CQvEScene::s_pCurrent = nullptr;
        if (m_bGameFolder)
            CQvEModel::PurgeCache(true);
        g_tSceneCommon.Clear();
        CQvEventManager::Shutdown();
    }
    void DownTypes()
    {
        delete m_pRegistry;
        m_pRegistry = nullptr;
        CQvEObjectDesc::DestroyTypes();
        CQvEProperty::DestroyOwned();
        if (m_bGameFolder)
            qvtest::LeaveGameFolder();
    }
    CQvnProperties* m_pRegistry = nullptr;
    std::unique_ptr<CQvEScene> m_pScene;
    bool m_bGameFolder = false;
};
} // namespace

// The fixture of a user's club against a computer club, the installed trees,
// a scene with the sample data's positioning and the event manager; the test
// plays the parts of the match screens around the 3-D match.
class MatchRecordWorld : public MatchFixture
{
protected:
    void SetUp() override
    {
        MatchFixture::SetUp();
        m_pFiles = std::make_unique<CPackageFixture>(QVZIP_DISK_FIRST);
        std::filesystem::create_directories(m_pFiles->Dir().Host("data"));
        std::filesystem::copy_file(std::string(QV_TEST_FIXTURES) + "/../../game/data/player_positioning.txt",
                                   m_pFiles->Dir().Host("data/player_positioning.txt"));
        m_tScene.Up(m_bGameFolder);
        m_tMain.m_sCurrentScreen = "Scr_Simulador";
        m_pUser = std::make_unique<CQvnUser>();
        m_pUser->SetEquipo(m_pHome);
        m_pHome->SetUser(m_pUser.get());
        QvnSetMatchPort(&m_tFacts);
    }

    void TearDown() override
    {
        m_tSim.Shutdown();
        delete g_pMatchClock;
        g_pMatchClock = nullptr;
        QvnSetMatchPort(nullptr);
        if (CQvEUIElement* w = g_pQvEUI ? g_pQvEUI->FindElement("penalties") : nullptr)
            g_pQvEUI->RemoveElement(w, true, false);
        QvnAnim::StopAllHandlers();
        m_pHome->SetUser(nullptr);
        m_pUser->SetEquipo(nullptr);
        m_pUser.reset();
        m_tScene.DownScene();
        MatchFixture::TearDown();
        m_tScene.DownTypes();
        m_pFiles.reset();
        g_bThreadPoolEnabled = true;
    }

    void WatchFromKickOff() { ::WatchFromKickOff(m_tFixture, m_tSim); }
    void WatchFromHalfTime() { ::WatchFromHalfTime(m_tFixture, m_tSim); }
    std::string PlayPart(int32_t jumpToMinute = -1, std::string* trace = nullptr)
    {
        return PlayMatchPart(m_tMain, m_tSim, jumpToMinute, trace);
    }

    // The whole match through the screens: each part in the 3-D match, the
    // half-time screen between them, until the full-time screen.
    void PlayToFullTime(int32_t shorten = -1)
    {
        WatchFromKickOff();
        for (int part = 0; part < 6; ++part)
        {
            const int32_t end = CQvMatchClock::GetPeriodEndMinute(static_cast<uint32_t>(m_tSim.m_iPeriod));
            const std::string next = PlayPart(shorten >= 0 && end > 0 ? end - shorten : -1);
            std::printf("period %d -> %s (state %d, %d-%d)\n", part, next.c_str(), m_tFixture.GetEstado(),
                        m_tFixture.GetGoles(true), m_tFixture.GetGoles(false));
            if (next != "Scr_MitadPartido")
            {
                EXPECT_EQ(next, "Scr_FinalPartido");
                return;
            }
            WatchFromHalfTime();
        }
        ADD_FAILURE() << "the match never reached full time";
    }

    // A complete record: every period closed with its clock, possession and
    // chances; goals with their scorers and minutes; the score adds up. In a
    // match of shortened periods one side may not have had the ball yet at
    // the first whistle: the record then keeps a home share of 0.
    void ExpectCompleteRecord(uint32_t periods, bool shortened = false)
    {
        EXPECT_EQ(m_tFixture.GetEstado(), CQvnPartido::ESTADO_JUGADO);
        EXPECT_EQ(m_tFixture.GetUltimoEvento(), 7);
        ASSERT_GE(m_tFixture.GetNumPartes(), periods);
        int32_t goals[2] = {0, 0};
        for (uint32_t i = 0; i < periods; ++i)
        {
            const CQvnPartePartido* p = m_tFixture.GetParte(i);
            SCOPED_TRACE("period " + std::to_string(i));
            if (i < 4)
            {
                // Closed at its length: the regular time and the stoppage the record drew.
                const int32_t regular = i < 2 ? 45 : 15;
                EXPECT_TRUE(p->HaTerminado());
                EXPECT_EQ(p->m_iMinuto, p->m_iDuracion);
                EXPECT_GE(p->m_iDuracion, regular);
                EXPECT_LE(p->m_iDuracion, regular + 3);
                if (shortened)
                    EXPECT_GE(p->GetPosesion(true), 0.0f);
                else
                    EXPECT_GT(p->GetPosesion(true), 0.0f);
                EXPECT_LT(p->GetPosesion(true), 100.0f);
            }
            for (bool local : {true, false})
            {
                EXPECT_EQ(p->GetTitularesInicio(local).size(), 11u);
                for (const auto& e : p->GetGoleadores(local))
                {
                    EXPECT_NE(e.jugador, nullptr);
                    EXPECT_GE(e.minuto, 0);
                    EXPECT_LE(e.minuto, p->m_iDuracion + 5);
                }
                if (i < 4)
                    goals[local ? 0 : 1] += static_cast<int32_t>(p->GetGoleadores(local).size());
            }
        }
        EXPECT_EQ(goals[0], m_tFixture.GetGoles(true));
        EXPECT_EQ(goals[1], m_tFixture.GetGoles(false));
    }

    // The record saved as the game saves it, loaded into a new record.
    void ExpectSavedAndLoadedBack()
    {
        CQvnJObject::SyncMemory();
        CQvnJObject::ClearHashedStrings();
        {
            CQvnJObject tree("partido");
            m_tFixture.Save(&tree);
            CQvnPartido copy;
            copy.Load(&tree);
            // Compared apart: a failed check leaves the serializer's memory to be freed here.
            ExpectSameRecord(copy);
        }
        CQvnJObject::FreeMemory();
    }
    void ExpectSameRecord(const CQvnPartido& copy)
    {
        EXPECT_EQ(copy.GetEstado(), m_tFixture.GetEstado());
        ASSERT_EQ(copy.GetNumPartes(), m_tFixture.GetNumPartes());
        EXPECT_EQ(copy.GetGoles(true), m_tFixture.GetGoles(true));
        EXPECT_EQ(copy.GetGoles(false), m_tFixture.GetGoles(false));
        EXPECT_EQ(copy.GetGolesPenalties(true), m_tFixture.GetGolesPenalties(true));
        EXPECT_EQ(copy.GetGolesPenalties(false), m_tFixture.GetGolesPenalties(false));
        for (uint32_t i = 0; i < copy.GetNumPartes(); ++i)
            for (bool local : {true, false})
            {
                const TEventos& a = m_tFixture.GetParte(i)->GetGoleadores(local);
                const TEventos& b = copy.GetParte(i)->GetGoleadores(local);
                ASSERT_EQ(a.size(), b.size());
                for (size_t k = 0; k < a.size(); ++k)
                {
                    EXPECT_EQ(IdOf(a[k].jugador), IdOf(b[k].jugador));
                    EXPECT_EQ(a[k].minuto, b[k].minuto);
                }
            }
    }

    std::unique_ptr<CPackageFixture> m_pFiles;
    // Set by a fixture whose match must strike the ball as the program does.
    bool m_bGameFolder = false;
    SMatchScene m_tScene;
    std::unique_ptr<CQvnUser> m_pUser;
    SFactsPort m_tFacts;
};

namespace {
// One shortened match on a world of its own: each period cut to its last
// minutes, the jobs run in turn, the generator seeded by the caller.
class MatchRecordRun : public MatchRecordWorld
{
public:
    void TestBody() override {}
    void Play(std::string& saved, std::string& events, std::string& trace)
    {
        SetUp();
        g_bThreadPoolEnabled = false;
        m_tSim.SetSeed(20121);
        WatchFromKickOff();
        const std::string half = PlayPart(43, &trace);
        EXPECT_EQ(half, "Scr_MitadPartido");
        if (half == "Scr_MitadPartido")
        {
            WatchFromHalfTime();
            EXPECT_EQ(PlayPart(88, &trace), "Scr_FinalPartido");
        }
        saved = SavedBytes(m_tFixture);
        events = EventList(m_tFixture);
        TearDown();
    }
};
} // namespace

// Two runs from a new world under one seed, the jobs run in turn: the same
// saved record, the same events and the same pitch every second.
TEST(QvMatchRecordTest, UnderOneSeedTwoRunsGiveTheSameRecordAndEvents)
{
    std::string saved[2], events[2], trace[2];
    for (int run = 0; run < 2; ++run)
    {
        const auto t0 = std::chrono::steady_clock::now();
        // A new game numbers its match records afresh.
        CQvnPartido::DeleteAll();
        MatchRecordRun match;
        match.Play(saved[run], events[run], trace[run]);
        std::printf("shortened match %d: %.1f s\n%s", run,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), events[run].c_str());
    }
    EXPECT_FALSE(saved[0].empty());
    EXPECT_EQ(saved[0], saved[1]);
    EXPECT_EQ(events[0], events[1]);
    EXPECT_GT(trace[0].size(), 0u);
    EXPECT_EQ(trace[0], trace[1]);
}

// The record's world in the game's folder: the players move and kick by the
// game's animations.
class MatchRecordOnGameData : public MatchRecordWorld
{
protected:
    MatchRecordOnGameData() { m_bGameFolder = true; }
};

// A cup tie level after extra time, the shoot-out in the 3-D match: the
// kick-off opens the window, the manager orders his takers and presses OK,
// each listed taker kicks from the spot in the window's order, the
// scoreboard counts what the window decided, and the window stores the kicks
// once before the full-time screen. Level after five kicks each (the
// window's first decision made so), the shoot-out goes on to sudden death.
class QvMatchRecordShootOutPitchTest : public MatchRecordOnGameData
{
protected:
    void PlayShootOut(uint32_t seed, bool levelAfterFive);
};

TEST_F(QvMatchRecordShootOutPitchTest, EveryKickIsTakenOnThePitchAndTheWindowStoresTheShootOut)
{
    PlayShootOut(7, false);
}

// The window opens sudden death only once it has shown the last regulation
// kick, which the pitch asks for when it sets up the next one: the pitch
// waits for the round instead of ending the shoot-out level.
TEST_F(QvMatchRecordShootOutPitchTest, LevelAfterFiveKicksEachGoesOnToSuddenDeathOnThePitch) { PlayShootOut(7, true); }

namespace {
// A shoot-out on the pitch watched frame by frame: the managers choose their
// takers when the window asks; every kick the ball sees from the pitch's
// taker is booked with its side and player; the scoreboard is held against
// the window's goals once each kick has ended (when the next is struck, and
// at the end). Forced level, the window's first decision becomes 4-4 after
// five kicks each, whoever kicks first.
class ShootOutWatch
{
public:
    ShootOutWatch(CQvnSimMain& sim, bool forceLevel) : m_tSim(sim), m_bForceLevel(forceLevel) {}

    // Before a frame.
    void Before()
    {
        // The window closes itself once it has stored the shoot-out.
        auto* open = dynamic_cast<CQvnUIPenaltyWin*>(g_pQvEUI->FindElement("penalties"));
        if (!open)
            return;
        m_bOpened = true;
        ChooseTakersWhenAsked(open);
        if (m_bForceLevel && !m_bForcedLevel && !open->m_bEdicion)
        {
            m_bForcedLevel = true;
            for (bool local : {true, false})
            {
                open->GetGoles(local).SetCount(0);
                open->GetFallos(local).SetCount(0);
                for (uint32_t k = 0; k < 5; ++k)
                {
                    open->GetGoles(local).Append(k != 4);
                    open->GetFallos(local).Append(k != 4 ? CQvnUIPenaltyWin::GOL : 0);
                }
            }
        }
        if (std::getenv("QV_DUMP_SHOOTOUT"))
            Dump(*open);
        for (bool local : {true, false})
        {
            m_aTakers[local ? 0 : 1] = open->GetLanzadores(local);
            m_aGoals[local ? 0 : 1] = open->GetGoles(local);
        }
    }

    // QV_DUMP_SHOOTOUT=1 prints the window's and the pitch's counts, the
    // taker and where every player stands, whenever the counts change.
    void Dump(const CQvnUIPenaltyWin& w)
    {
        const CQvCamp* c = m_tSim.m_pCamp;
        if (!c || !c->m_pTeams[0] || !c->m_pTeams[1])
            return;
        const CQvScoreBoard* board = m_tSim.m_pScoreBoard;
        char line[256];
        std::snprintf(line, sizeof line,
                      "choosing %d decided %u/%u shown %u/%u rounds %u stored %d taken %d/%d playing %d waiting %d "
                      "taker %u board %d-%d",
                      w.m_bEdicion, w.m_arrGolesLocal.count, w.m_arrGolesVisitante.count, w.m_uMostradosLocal,
                      w.m_uMostradosVisitante, w.m_uRondas, w.m_bGuardado, c->m_pTeams[0]->m_iPenaltiesTaken,
                      c->m_pTeams[1]->m_iPenaltiesTaken,
                      g_pQvMatchGameState->GetSM()->m_pCurrent == g_pQvPlayingGameState,
                      g_pQvKickOffGameState->m_bAwaitingKicker,
                      c->m_pPenaltyTaker && c->m_pPenaltyTaker->m_pJugador ? c->m_pPenaltyTaker->m_pJugador->m_uId : 0,
                      board ? board->m_aiScore[0] : -1, board ? board->m_aiScore[1] : -1);
        if (m_sDump == line)
            return;
        m_sDump = line;
        std::printf("%s\n", line);
        for (const CQvSoccerTeam* team : c->m_pTeams)
        {
            std::printf("  side %d:", team->m_iSide);
            for (int i = 0; i < team->m_tPlayers.Size(); ++i)
            {
                const CQvSoccerPlayer* q = team->m_tPlayers.m_arrPlayers[i];
                std::printf(" %u(%.1f,%.1f)", q->m_pJugador ? q->m_pJugador->m_uId : 0, q->GetPosition().x,
                            q->GetPosition().z);
            }
            std::printf("\n");
        }
    }

    // After a frame.
    void After()
    {
        CQvSoccerPlayer* kicker = g_pBall ? g_pBall->GetLastKicker() : nullptr;
        const float kickTime = g_pBall ? g_pBall->m_fLastKickTime : -1.0f;
        if (kicker && (kicker != m_pLastKicker || kickTime != m_fLastKickTime) && kicker->m_pTeam)
        {
            // A keeper's save or a rebound is no kick of the shoot-out.
            if (m_tSim.m_pCamp && kicker == m_tSim.m_pCamp->m_pPenaltyTaker &&
                (m_vecKicks.empty() || kicker != m_pLastKicker))
            {
                BoardAgrees("before the next kick");
                m_vecKicks.emplace_back(kicker->m_pTeam->m_iSide == 0, kicker->m_pJugador);
            }
            m_pLastKicker = kicker;
            m_fLastKickTime = kickTime;
        }
    }

    // The scoreboard shows the window's goals of the kicks taken so far.
    void BoardAgrees(const char* when) const
    {
        const CQvScoreBoard* board = m_tSim.m_pScoreBoard;
        if (!board || !m_bOpened)
            return;
        uint32_t taken[2] = {0, 0};
        for (const auto& kick : m_vecKicks)
            ++taken[kick.first ? 0 : 1];
        for (int side = 0; side < 2; ++side)
        {
            const TQvEDArray<bool>& g = m_aGoals[side];
            const uint32_t k = std::min<uint32_t>(taken[side], g.count);
            EXPECT_EQ(board->m_aiScore[side], static_cast<int32_t>(CQvnUIPenaltyWin::CountGoals(g, k)))
                << when << ", side " << side << " after " << taken[side] << " kicks";
        }
    }

    // Once the match has asked for the full-time screen: each listed taker
    // kicked in the window's order, the sides in turn, every decided kick
    // taken, the shoot-out stored once in the record with a winner and the
    // scorers of its kicks; forced level, past five kicks each.
    void ExpectStored(const CQvnPartido& fixture) const
    {
        ASSERT_TRUE(m_bOpened) << "the shoot-out's kick-off opens the window";
        ASSERT_GE(m_vecKicks.size(), 6u) << "fewer kicks on the pitch than a shoot-out takes";
        uint32_t taken[2] = {0, 0};
        for (const auto& [local, jugador] : m_vecKicks)
        {
            const uint32_t k = taken[local ? 0 : 1]++;
            ASSERT_LT(k, m_aTakers[local ? 0 : 1].count);
            EXPECT_EQ(jugador, m_aTakers[local ? 0 : 1][k]) << "kick " << k << " of side " << (local ? "L" : "V");
        }
        EXPECT_EQ(taken[0], m_aGoals[0].count);
        EXPECT_EQ(taken[1], m_aGoals[1].count);
        for (size_t i = 1; i < m_vecKicks.size(); ++i)
            EXPECT_NE(m_vecKicks[i].first, m_vecKicks[i - 1].first) << "kick " << i;

        EXPECT_EQ(g_iShootOutCalls, 1);
        EXPECT_EQ(fixture.GetEstado(), CQvnPartido::ESTADO_JUGADO);
        const uint32_t scored[2] = {CQvnUIPenaltyWin::CountGoals(m_aGoals[0], m_aGoals[0].count),
                                    CQvnUIPenaltyWin::CountGoals(m_aGoals[1], m_aGoals[1].count)};
        std::printf("shoot-out: %u-%u in %u+%u kicks\n", scored[0], scored[1], taken[0], taken[1]);
        EXPECT_EQ(fixture.GetGolesPenalties(true), static_cast<int32_t>(scored[0]));
        EXPECT_EQ(fixture.GetGolesPenalties(false), static_cast<int32_t>(scored[1]));
        EXPECT_NE(scored[0], scored[1]);
        // The side that scored more goes through.
        EXPECT_NE(g_pShootOutWinner, nullptr);
        EXPECT_EQ(g_pShootOutWinner, scored[0] > scored[1] ? fixture.GetEquipoLocal() : fixture.GetEquipoVisitante());
        ASSERT_NE(fixture.GetPenalties(), nullptr);
        EXPECT_EQ(fixture.GetPenalties()->GetGoleadores(true).size(), scored[0]);
        EXPECT_EQ(fixture.GetPenalties()->GetGoleadores(false).size(), scored[1]);
        if (m_bForceLevel)
        {
            EXPECT_TRUE(m_bForcedLevel);
            EXPECT_GE(taken[0], 6u) << "the tie was settled without sudden death";
            EXPECT_GE(taken[1], 6u);
            EXPECT_GE(scored[0], 4u);
            EXPECT_GE(scored[1], 4u);
        }
        else if (taken[0] > 5 || taken[1] > 5)
        {
            // Sudden death: level after five each, then one round at a time.
            EXPECT_EQ(CQvnUIPenaltyWin::CountGoals(m_aGoals[0], 5), CQvnUIPenaltyWin::CountGoals(m_aGoals[1], 5));
            EXPECT_EQ(taken[0], taken[1]);
        }
    }

    CQvnSimMain& m_tSim;
    const bool m_bForceLevel;
    bool m_bForcedLevel = false;
    bool m_bOpened = false;
    std::string m_sDump;
    // Who kicked, side by side (true for the local side), as the ball saw it.
    std::vector<std::pair<bool, const CQvnJugador*>> m_vecKicks;
    const CQvSoccerPlayer* m_pLastKicker = nullptr;
    float m_fLastKickTime = -1.0f;
    // The window's takers and goals as it last showed them.
    TQvEDArray<CQvnJugador*> m_aTakers[2];
    TQvEDArray<bool> m_aGoals[2];
};

// The shoot-out as a match part: from the screen change into "Scr_Simulador"
// to the full-time screen, watched and checked as above.
void PlayShootOutPart(CQvnMain& main, CQvnSimMain& sim, const CQvnPartido& fixture, bool forceLevel)
{
    main.m_sNextScreen = "";
    ASSERT_TRUE(sim.Initialize());
    ShootOutWatch watch(sim, forceLevel);
    for (int f = 0; f < 60 * 60 * 8 && main.m_sNextScreen.IsEmpty(); ++f)
    {
        watch.Before();
        sim.Update(1.0f / 60.0f);
        QvnAnim::UpdateHandlers(1.0f / 60.0f);
        watch.After();
    }
    EXPECT_STREQ(main.m_sNextScreen.c_str(), "Scr_FinalPartido");
    watch.BoardAgrees("at the end");
    sim.Shutdown();
    watch.ExpectStored(fixture);
}
} // namespace

void QvMatchRecordShootOutPitchTest::PlayShootOut(uint32_t seed, bool levelAfterFive)
{
    CupCalls cup;
    qvtest::CUIFixture ui;
    g_bThreadPoolEnabled = false;
    m_tSim.SetSeed(seed);
    WatchFromKickOff();
    for (int32_t state = 1; state <= 4; ++state)
        m_tFixture.SetEstado(state, true);
    m_tSim.m_iPeriod = 4;
    m_tFixture.GetUltimaParte()->PrePartePartido();
    PlayShootOutPart(m_tMain, m_tSim, m_tFixture, levelAfterFive);
}

// A foul in a side's area in open play: the penalty restart, the attackers'
// taker on the spot, the defenders' keeper on his line, the kick (kind 21),
// then the end its decision gave: a decided goal booked as the taker's
// penalty goal, a decided miss kept out (a rebound may still go in, booked
// as a plain goal). The attackers' ratings decide the kick: without defence
// every kick scores, without shooting none does.
struct SPenaltyCase
{
    const char* what;
    uint32_t seed;
    bool decidedGoal;
};

class QvMatchRecordPenaltyPitchTest : public MatchRecordOnGameData, public ::testing::WithParamInterface<SPenaltyCase>
{
};

TEST_P(QvMatchRecordPenaltyPitchTest, AFoulInTheAreaInPlayIsAPenaltyThatEndsAsDecided)
{
    const SPenaltyCase& c = GetParam();
    g_bThreadPoolEnabled = false;
    m_tSim.SetSeed(c.seed);
    WatchFromKickOff();
    m_tMain.m_sNextScreen = "";
    ASSERT_TRUE(m_tSim.Initialize());
    for (int f = 0; f < 60 * 30 && g_pQvMatchGameState->GetSM()->m_pCurrent != g_pQvPlayingGameState; ++f)
        m_tSim.Update(1.0f / 60.0f);
    ASSERT_EQ(g_pQvMatchGameState->GetSM()->m_pCurrent, g_pQvPlayingGameState);

    CQvCamp* camp = m_tSim.m_pCamp;
    CQvSoccerTeam* defending = camp->m_pTeams[1];
    CQvSoccerTeam* attacking = camp->m_pTeams[0];
    CQvSoccerPlayer* fouler = defending->m_tPlayers.m_arrPlayers[1];
    CQvSoccerPlayer* victim = attacking->m_tPlayers.m_arrPlayers[attacking->m_tPlayers.Size() - 1];
    CQvSoccerPlayer* keeper = defending->m_pGoalkeeper;
    ASSERT_NE(keeper, nullptr);
    for (int i = 0; i < attacking->m_tPlayers.Size(); ++i)
    {
        attacking->m_tPlayers.m_arrPlayers[i]->m_fTiro = c.decidedGoal ? 0.9f : 0.0f;
        attacking->m_tPlayers.m_arrPlayers[i]->m_fDefensa = c.decidedGoal ? 0.0f : 0.9f;
    }
    const CQvEVector3 goal = defending->GetOwnGoalCentre();
    const float in = goal.z > 0.0f ? -1.0f : 1.0f;
    g_pBall->SetOwner(nullptr);
    g_pBall->SetPosition(CQvEVector3(2.0f, 0.11f, goal.z + in * 8.0f));
    const int32_t before[2] = {m_tSim.m_pScoreBoard->m_aiScore[0], m_tSim.m_pScoreBoard->m_aiScore[1]};
    const int32_t bookedBefore = attacking->m_pStats->CountEvents(E_SIM_EVENT_GOL_PENALTI);
    fouler->CommitFoul(victim, 0, false);

    // Up to the kick: the restart placed, the taker struck from the spot.
    CQvSoccerPlayer* taker = nullptr;
    CQvEVector3 keeperAtKick, takerAtKick;
    bool decided = false;
    int f = 0;
    for (; f < 60 * 30 && !taker; ++f)
    {
        m_tSim.Update(1.0f / 60.0f);
        if (g_pBall->GetLastKicker() && g_pBall->GetLastKicker() == camp->m_pPenaltyTaker &&
            g_pBall->GetLastKickKind() == 21)
        {
            taker = camp->m_pPenaltyTaker;
            keeperAtKick = keeper->GetPosition();
            takerAtKick = taker->GetPosition();
            decided = taker->m_bShotScores;
        }
    }
    ASSERT_NE(taker, nullptr) << "no penalty kick was struck";
    EXPECT_EQ(taker->m_pTeam, attacking);
    EXPECT_EQ(decided, c.decidedGoal);
    EXPECT_LT((takerAtKick - CQvEVector3(0.0f, 0.0f, goal.z * 0.79f)).Length(), 2.0f);
    EXPECT_LT(std::fabs(keeperAtKick.z - goal.z), 1.0f) << "the keeper stands on his line";
    EXPECT_LT(std::fabs(keeperAtKick.x), 1.0f);

    const int32_t plainBefore = attacking->m_pStats->CountEvents(E_SIM_EVENT_GOL);
    int32_t lastKind = 0;
    const int a = attacking->m_iSide == 0 ? 0 : 1;
    for (int g = 0; g < 60 * 6; ++g)
    {
        m_tSim.Update(1.0f / 60.0f);
        if (m_tSim.m_pScoreBoard->m_aiScore[a] != before[a] && !lastKind)
            lastKind = g_pBall->GetLastKickKind();
    }
    const int32_t scored = m_tSim.m_pScoreBoard->m_aiScore[a] - before[a];
    std::printf("penalty by side %d decided as %s: %s (last kick kind %d)\n", a, decided ? "a goal" : "a miss",
                scored ? "scored" : "not scored", lastKind);
    EXPECT_EQ(m_tSim.m_pScoreBoard->m_aiScore[1 - a], before[1 - a]);
    EXPECT_TRUE(scored == 0 || scored == 1);
    const int32_t penaltyGoals = attacking->m_pStats->CountEvents(E_SIM_EVENT_GOL_PENALTI) - bookedBefore;
    const int32_t plainGoals = attacking->m_pStats->CountEvents(E_SIM_EVENT_GOL) - plainBefore;
    EXPECT_EQ(penaltyGoals, decided ? 1 : 0) << "the kick ended otherwise than decided";
    EXPECT_EQ(plainGoals, scored && lastKind != 21 ? 1 : 0);
    m_tSim.Shutdown();
}

INSTANTIATE_TEST_SUITE_P(Decided, QvMatchRecordPenaltyPitchTest,
                         ::testing::Values(SPenaltyCase{"goal", 11u, true}, SPenaltyCase{"miss", 11u, false},
                                           SPenaltyCase{"goal, another seed", 23u, true},
                                           SPenaltyCase{"miss, another seed", 23u, false}),
                         [](const ::testing::TestParamInfo<SPenaltyCase>& info) {
                             return std::string(info.param.decidedGoal ? "Goal" : "Miss") +
                                    std::to_string(info.param.seed);
                         });

// Played in the game's folder, as the program plays: without its animations
// nobody takes the ball, and the periods would hold no possession or chances.
class QvMatchRecordLongTest : public MatchRecordOnGameData
{
};

// A league fixture between a user's club and a computer club, watched whole
// in the 3-D match: both halves closed, the record complete, kept by a save.
TEST_F(QvMatchRecordLongTest, ALeagueFixturePlaysToFullTimeWithACompleteRecord)
{
    const auto t0 = std::chrono::steady_clock::now();
    PlayToFullTime();
    std::printf("whole match: %.1f s\n%s", std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(),
                EventList(m_tFixture).c_str());
    EXPECT_EQ(m_tFixture.GetNumPartes(), 2u);
    ExpectCompleteRecord(2);
    ExpectSavedAndLoadedBack();
}

namespace {
// The cup tie's seeds: "QV_CUP_SEEDS" (numbers apart by commas or spaces)
// when set, else twelve; a tie decided before the shoot-out skips.
std::vector<uint32_t> CupSeeds()
{
    std::vector<uint32_t> seeds;
    const char* listed = std::getenv("QV_CUP_SEEDS");
    std::istringstream in(listed ? listed : "1 2 3 4 5 6 7 8 9 10 11 12");
    for (std::string word; std::getline(in, word, ',');)
    {
        std::istringstream words(word);
        for (uint32_t seed; words >> seed;)
            if (std::find(seeds.begin(), seeds.end(), seed) == seeds.end())
                seeds.push_back(seed);
    }
    return seeds;
}
} // namespace

// The cup tie's shoot-out is kicked on the pitch, so its world strikes the
// ball by the game's animations. The jobs run in turn, so the seed decides
// the match.
class QvMatchRecordCupLongTest : public MatchRecordOnGameData, public ::testing::WithParamInterface<uint32_t>
{
};

// A cup fixture level after ninety minutes: extra time in the 3-D match,
// then the shoot-out there, every kick taken on the pitch, the scoreboard
// agreeing with the window after each, sudden death past five kicks when
// level, the window storing the kicks and the tie settled once.
TEST_P(QvMatchRecordCupLongTest, ACupFixtureLevelAfterNinetyMinutesIsDecidedOnPenalties)
{
    CupCalls cup;
    qvtest::CUIFixture ui;
    g_bThreadPoolEnabled = false;
    m_tSim.SetSeed(GetParam());
    WatchFromKickOff();
    // Each period cut to its last minutes: a level score is likely, and the
    // test forces none.
    for (int part = 0; part < 5; ++part)
    {
        const int32_t period = m_tSim.m_iPeriod;
        const int32_t end = CQvMatchClock::GetPeriodEndMinute(static_cast<uint32_t>(period));
        if (period == 4)
        {
            PlayShootOutPart(m_tMain, m_tSim, m_tFixture, false);
            break;
        }
        const std::string next = PlayPart(end - 2);
        std::printf("period %d -> %s (state %d, %d-%d)\n", period, next.c_str(), m_tFixture.GetEstado(),
                    m_tFixture.GetGoles(true), m_tFixture.GetGoles(false));
        if (next == "Scr_FinalPartido")
        {
            GTEST_SKIP() << "the tie was decided before penalties: " << m_tFixture.GetGoles(true) << "-"
                         << m_tFixture.GetGoles(false);
        }
        ASSERT_EQ(next, "Scr_MitadPartido");
        WatchFromHalfTime();
    }
    std::printf("%s", EventList(m_tFixture).c_str());
    EXPECT_EQ(g_iCupCalls, 3) << "after the second half, after extra time, after the shoot-out";
    EXPECT_EQ(m_tFixture.GetEstado(), CQvnPartido::ESTADO_JUGADO);
    ASSERT_EQ(m_tFixture.GetNumPartes(), 5u);
    ExpectSavedAndLoadedBack();
}

INSTANTIATE_TEST_SUITE_P(Seeds, QvMatchRecordCupLongTest, ::testing::ValuesIn(CupSeeds()),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return "seed" + std::to_string(info.param);
                         });

// Two users' clubs against each other, each period cut to its last minutes:
// the match still reaches full time with its record complete, and neither
// side's substitutions are made for it by the computer.
TEST_F(QvMatchRecordLongTest, TwoUsersClubsPlayToFullTimeWithACompleteRecord)
{
    CQvnUser away;
    away.SetEquipo(m_pAway);
    m_pAway->SetUser(&away);
    PlayToFullTime(3);
    std::printf("%s", EventList(m_tFixture).c_str());
    EXPECT_EQ(m_tFixture.GetNumPartes(), 2u);
    ExpectCompleteRecord(2, true);
    for (uint32_t i = 0; i < m_tFixture.GetNumPartes(); ++i)
        for (bool local : {true, false})
            for (const auto& c : m_tFixture.GetParte(i)->GetCambios(local))
                EXPECT_EQ(c.jugadorEntra, nullptr) << "a user's side was changed by the computer";
    ExpectSavedAndLoadedBack();
    m_pAway->SetUser(nullptr);
    away.SetEquipo(nullptr);
}

// --- Through the game's own save, on the sample world

// A new game on the sample world with its first season set up, and the 3-D
// match of the installed trees on a scene with the game's positioning; an
// animated match has the game's models, animation set and start scene, as the
// program has them.
class SampleWorldMatch : public ::testing::Test
{
protected:
    // A manager for the club given, before the season is set up.
    // A calendar seed other than 0 draws the season's fixtures the same in
    // every run; else they follow the clock, as a new game's do.
    void SetUpWorld(bool animated, int32_t managedClub = -1, uint32_t calendarSeed = 0)
    {
        std::filesystem::create_directories(m_home.Host("Documents"));
        // The new game's own draws (its players' form, morale and fatigue) too.
        if (calendarSeed != 0)
        {
            g_RandomState = calendarSeed;
            QvSRand(calendarSeed);
        }
        StartSampleGame(m_tMain);
        if (managedClub >= 0)
            Manage(m_tMain.GetEquipo(managedClub));
        if (calendarSeed != 0)
        {
            g_RandomState = calendarSeed;
            QvSRand(calendarSeed);
        }
        m_tMain.m_tCalendario.CreateCalendario(2012);
        m_tMain.m_tCompeticiones.InitTemporada(2012);
        m_tMain.m_sCurrentScreen = "Scr_Simulador";
        g_pQvnSimMain = &m_tSim;
        m_bAnimated = animated;
        if (animated)
        {
            SetModelDataRoot(qvtest::ProgramPath(kSampleGame).c_str());
            CQvEModel::CreateCache();
        }
        // The positioning is read from a copy: reading it writes its cache beside it.
        std::filesystem::create_directories(m_tCopies.Host("data"));
        std::filesystem::copy_file(kSampleGame + "/data/player_positioning.txt",
                                   m_tCopies.Host("data/player_positioning.txt"));
        CQvEFileManager::PushDirectory(m_tCopies.Host().c_str());
        m_tScene.Up();
        CQvEFileManager::PopDirectory();
        if (animated)
        {
            ASSERT_TRUE(m_tScene.m_pScene->Read("scene.qet"));
        }
    }
    void Manage(CQvnEquipo* club)
    {
        m_pUser = new CQvnUser();
        m_pUser->m_sName = "Ana Gil";
        m_pUser->SetEquipo(club);
        club->SetUserManaged();
        m_tMain.m_vecUsers.push_back(m_pUser);
    }
    void TearDown() override
    {
        m_tSim.Shutdown();
        delete g_pMatchClock;
        g_pMatchClock = nullptr;
        m_tScene.DownScene();
        if (m_bAnimated)
        {
            CQvEModel::PurgeCache(true);
            SetModelDataRoot("");
        }
        m_tScene.DownTypes();
        g_pQvnSimMain = nullptr;
        CQvEFileManager::PopDirectory();
        CQvnProfile::InvalidateList();
        // The game's match records live until a new game: the loaded ones go here.
        m_tMain.m_pPartidoActual = nullptr;
        CQvnPartido::DeleteAll();
        g_pQvnMain = nullptr;
        g_bThreadPoolEnabled = true;
    }

    CTempFolder m_home;
    CTempFolder m_tCopies;
    ScopedEnv m_homeEnv{"HOME", m_home.Host().c_str()};
    ScopedEnv m_docsEnv{"XDG_DOCUMENTS_DIR", m_home.Host("Documents").c_str()};
    CQvnMain m_tMain;
    CQvnSimMain m_tSim;
    CQvnUser* m_pUser = nullptr;
    SMatchScene m_tScene;
    bool m_bAnimated = false;
};

namespace {
// A shortened match of the sample world (each period cut to its last
// minutes), the first fixture of the French league's first round, the
// players animated so that every frame has its animation jobs besides the
// trees, with the pool on: `workers` workers, woken for every frame's jobs.
class SampleWorldPoolRun : public SampleWorldMatch
{
public:
    void TestBody() override {}
    // The saved record, the events and the pitch every second.
    std::string Play(uint32_t workers)
    {
        SetUpWorld(true, -1, 2012u);
        CQvnPartido* fixture = nullptr;
        for (int32_t i = 0; i < CQvnPartido::GetCount() && !fixture; ++i)
            if (CQvnPartido* p = CQvnPartido::Get(i); p && (p->GetFlags() & CQvnPartido::FLAG_LIGA) &&
                                                      p->GetCompeticion() == "liga_fr" && p->GetJornada() == 1)
                fixture = p;
        std::string out;
        EXPECT_NE(fixture, nullptr);
        if (fixture)
        {
            m_tMain.m_pPartidoActual = fixture;
            g_bThreadPoolEnabled = true;
            m_tSim.m_tThreadPool.Start(workers, true);
            m_tSim.m_tThreadPool.SetCallerAloneNs(0);
            m_tSim.SetSeed(20121);
            CQvnEquipo* home = fixture->GetEquipoLocal();
            home->ActualizarPlantilla();
            CQvnEmpleadoEquipoTecnico::SeleccionarAlineacionCorrecta(home, fixture->GetCompeticion().c_str());
            Manage(home);
            std::string trace;
            WatchFromKickOff(*fixture, m_tSim);
            const std::string half = PlayMatchPart(m_tMain, m_tSim, 42, &trace);
            EXPECT_EQ(half, "Scr_MitadPartido");
            if (half == "Scr_MitadPartido")
            {
                WatchFromHalfTime(*fixture, m_tSim);
                EXPECT_EQ(PlayMatchPart(m_tMain, m_tSim, 87, &trace), "Scr_FinalPartido");
            }
            out = SavedBytes(*fixture) + "\n" + EventList(*fixture) + trace;
            m_tSim.m_tThreadPool.Stop();
        }
        TearDown();
        return out;
    }
};

std::string PlayPooled(uint32_t workers)
{
    SampleWorldPoolRun match;
    return match.Play(workers);
}
} // namespace

// One seed decides a match whoever runs its jobs: with the pool on at one,
// two and three workers, one run after another in this process, and once
// more in a process of its own (nothing left over from a match before), the
// same saved record, events and pitch every second.
TEST(QvMatchRecordPoolTest, OneSeedPlaysOneMatchWhateverRunsItsJobs)
{
    if (const char* out = std::getenv("QV_POOL_RECORD_OUT"))
    {
        // The run in a process of its own.
        const std::string record = PlayPooled(2);
        FILE* file = std::fopen(out, "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(record.data(), 1, record.size(), file);
        std::fclose(file);
        return;
    }
    std::vector<std::string> runs;
    for (uint32_t workers : {1u, 2u, 3u})
    {
        const auto t0 = std::chrono::steady_clock::now();
        runs.push_back(PlayPooled(workers));
        std::printf("%u workers: %.1f s\n", workers,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }

    CTempFolder folder;
    const std::string out = folder.Host("record");
    const std::string variable = "QV_POOL_RECORD_OUT=" + out;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    env.push_back(const_cast<char*>(variable.c_str()));
    env.push_back(nullptr);
    char program[] = "qvendo_tests";
    char filter[] = "--gtest_filter=QvMatchRecordPoolTest.OneSeedPlaysOneMatchWhateverRunsItsJobs";
    char* argv[] = {program, filter, nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process failed: " << status;
    std::string fresh;
    if (FILE* file = std::fopen(out.c_str(), "rb"))
    {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
            fresh.append(buffer, n);
        std::fclose(file);
    }

    // The first line two runs differ in, with the one before it.
    auto difference = [](const std::string& a, const std::string& b) {
        std::istringstream x(a), y(b);
        std::string before, p, q;
        for (int line = 1;; ++line)
        {
            const bool more = static_cast<bool>(std::getline(x, p)), also = static_cast<bool>(std::getline(y, q));
            if (!more && !also)
                return std::string("none");
            if (more != also || p != q)
                return "line " + std::to_string(line) + " after \"" + before + "\":\n  \"" + p + "\"\n  \"" + q + "\"";
            before = p;
        }
    };
    EXPECT_GT(runs[0].size(), 1000u);
    EXPECT_TRUE(runs[1] == runs[0]) << "two workers, " << difference(runs[0], runs[1]);
    EXPECT_TRUE(runs[2] == runs[0]) << "three workers, " << difference(runs[0], runs[2]);
    EXPECT_TRUE(fresh == runs[0]) << "in a process of its own, " << difference(runs[0], fresh);
}

// A manager for club 1001.
class QvMatchRecordSavedGameLongTest : public SampleWorldMatch
{
protected:
    void SetUp() override { SetUpWorld(false, 1001); }

    // The club's first league fixture of the season.
    CQvnPartido* FirstLeagueFixture(int32_t club) const
    {
        CQvnPartido* first = nullptr;
        for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
            if (CQvnPartido* p = CQvnPartido::Get(i);
                p && (p->GetFlags() & CQvnPartido::FLAG_LIGA) &&
                (p->GetEquipoLocalId() == club || p->GetEquipoVisitanteId() == club) &&
                (!first || p->GetFecha() < first->GetFecha()))
                first = p;
        return first;
    }

    CQvnMain::SSavegameData Record(const char* slot) const
    {
        CQvnMain::SSavegameData r;
        r.sPath = m_tMain.GetUserFolder(false) + CQvEString(slot) + CQvEString(".sav");
        return r;
    }
};

// The user's league fixture of the calendar watched in the 3-D match (each
// half cut to its last minutes): the record is the competition's own, and a
// saved game gives it back with its state, score, periods and scorers.
TEST_F(QvMatchRecordSavedGameLongTest, TheWatchedFixtureIsKeptByASavedGameAndLoadedBack)
{
    CQvnPartido* fixture = FirstLeagueFixture(1001);
    ASSERT_NE(fixture, nullptr);
    m_tMain.m_pPartidoActual = fixture;
    WatchFromKickOff(*fixture, m_tSim);
    ASSERT_EQ(PlayMatchPart(m_tMain, m_tSim, 43, nullptr), "Scr_MitadPartido");
    WatchFromHalfTime(*fixture, m_tSim);
    ASSERT_EQ(PlayMatchPart(m_tMain, m_tSim, 88, nullptr), "Scr_FinalPartido");
    const std::string played = EventList(*fixture);
    std::printf("%s", played.c_str());
    ASSERT_EQ(fixture->GetEstado(), CQvnPartido::ESTADO_JUGADO);
    const int32_t id = fixture->GetId();
    const int32_t goals[2] = {fixture->GetGoles(true), fixture->GetGoles(false)};
    int32_t goalsByPeriod[2][2] = {};
    for (uint32_t i = 0; i < 2; ++i)
        for (bool local : {true, false})
            goalsByPeriod[i][local ? 0 : 1] = fixture->GetParte(i)->GetGoles(local);
    std::vector<std::string> scorers;
    for (uint32_t i = 0; i < fixture->GetNumPartes(); ++i)
        for (bool local : {true, false})
            for (const auto& e : fixture->GetParte(i)->GetGoleadores(local))
                scorers.push_back(std::to_string(i) + ":" + std::to_string(IdOf(e.jugador)) + "@" +
                                  std::to_string(e.minuto));

    m_tMain.m_pPartidoActual = nullptr;
    ASSERT_TRUE(m_tMain.SavePartida("partido3d", "3D"));
    // The running game loses the match; the load brings it back.
    fixture->SetEstado(0, false);
    m_tMain.RemoveAllUsers();
    ASSERT_TRUE(m_tMain.LoadPartida(Record("partido3d")));
    const CQvnPartido* loaded = nullptr;
    for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
        if (const CQvnPartido* p = CQvnPartido::Get(i); p && p->GetId() == id)
            loaded = p;
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetEstado(), CQvnPartido::ESTADO_JUGADO);
    EXPECT_EQ(loaded->GetNumPartes(), 2u);
    EXPECT_EQ(loaded->GetGoles(true), goals[0]);
    EXPECT_EQ(loaded->GetGoles(false), goals[1]);
    std::vector<std::string> loadedScorers;
    for (uint32_t i = 0; i < loaded->GetNumPartes(); ++i)
        for (bool local : {true, false})
            for (const auto& e : loaded->GetParte(i)->GetGoleadores(local))
                loadedScorers.push_back(std::to_string(i) + ":" + std::to_string(IdOf(e.jugador)) + "@" +
                                        std::to_string(e.minuto));
    EXPECT_EQ(loadedScorers, scorers);
    // The closing value is the full-time screen's, not the saved game's.
    for (bool local : {true, false})
        for (uint32_t i = 0; i < std::min(loaded->GetNumPartes(), 2u); ++i)
            EXPECT_EQ(loaded->GetParte(i)->GetGoles(local), goalsByPeriod[i][local ? 0 : 1]);
}

// --- A round of whole matches between clubs of the sample world

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// A new game on the sample world, no manager: six whole rounds of the French
// league (its two divisions, twenty fixtures a round), each round under a
// seed of its own, every fixture played whole in the 3-D match with the
// worker pool on, the players animated from the game's model data as the
// program animates them. The stronger side is the one whose starters the
// period simulation rates higher.
class QvMatchRecordRoundTest : public SampleWorldMatch, public ::testing::WithParamInterface<int>
{
public:
    static constexpr int kRounds = 6;
    static constexpr int kPerRound = 20;
    static constexpr int kMatches = kRounds * kPerRound;
    // The round's seed; its fixture k plays under the seed + k.
    static constexpr uint32_t kRoundSeeds[kRounds] = {2000u, 3000u, 4000u, 5000u, 6000u, 7000u};

protected:
    struct STally
    {
        int played = 0, goals = 0, draws00 = 0, strongerWon = 0, strongerLost = 0;
        int homeWins = 0, draws = 0, awayWins = 0;
        // Summed over both sides and every match.
        int saves = 0, recordSaves = 0, shots = 0, onTarget = 0, corners = 0, throwIns = 0, goalKicks = 0,
            freeKicks = 0, penalties = 0, fouls = 0, yellows = 0, reds = 0, offsides = 0, tackles = 0;
        int keeperOutShots = 0, keeperOutGoals = 0;
        float longestHold = 0.0f, keeperRush = 0.0f;
    };
    static STally& Tally()
    {
        static STally tally;
        return tally;
    }
    static void TearDownTestSuite()
    {
        const STally& t = Tally();
        if (t.played == 0)
            return;
        const float n = static_cast<float>(t.played);
        const float average = static_cast<float>(t.goals) / n;
        std::printf("%d matches: %.2f goals a match, %d ended 0-0, the stronger side won %d and lost %d\n", t.played,
                    average, t.draws00, t.strongerWon, t.strongerLost);
        std::printf("a match: saves %.1f (the record's %.1f), shots struck %.1f, on target %.1f (goals per shot on "
                    "target %.2f), corners "
                    "%.1f, throw-ins %.1f, goal kicks %.1f, free kicks %.1f, penalties %.2f, tackles %.1f, fouls %.1f, "
                    "yellow cards %.2f, red cards %.2f, offsides %.1f; home won %d, drew %d, away won %d; the longest "
                    "hold %.0f s\n",
                    t.saves / n, t.recordSaves / n, t.shots / n, t.onTarget / n,
                    t.onTarget ? t.goals / float(t.onTarget) : 0.0f, t.corners / n, t.throwIns / n, t.goalKicks / n,
                    t.freeKicks / n, t.penalties / n, t.tackles / n, t.fouls / n, t.yellows / n, t.reds / n,
                    t.offsides / n, t.homeWins, t.draws, t.awayWins, t.longestHold);
        std::printf("keepers a match: out at a carrier %.1f s, shots struck past a keeper off his line %.2f, goals "
                    "from them %.2f\n",
                    t.keeperRush / n, t.keeperOutShots / n, t.keeperOutGoals / n);
        // The bands hold for the whole set of matches, not a part of it.
        if (t.played < kMatches)
            return;
        EXPECT_GE(average, 1.5f);
        EXPECT_LE(average, 4.0f);
        EXPECT_LE(t.draws00 * 5, t.played);
        EXPECT_GT(t.strongerWon, t.strongerLost);
        // What a fan sees between the goals is printed above, not held to
        // real football's bands, which the match's own rules keep it from:
        // - a shot meant to miss is aimed off the frame (at a post, the bar,
        //   wide or over), so the shots on target are the ones meant to score
        //   and a keeper meets little else: about 0.75 goals a shot on target,
        //   under 2 saves a match;
        // - passes, through balls and clearances aim inside the pitch with a
        //   metre to spare, so the ball goes out only off a body, a wide shot
        //   or a clearance under pressure: about 1 corner and 4 throw-ins;
        // - a tackle is a foul only when it reaches the ball, within the
        //   duel's reach (under half a metre between even sides), and then one
        //   time in three: about 4 fouls in 60 tackles.
    }

    void SetUp() override
    {
        // The same twenty fixtures in every run, so that rounds compare.
        SetUpWorld(true, -1, 2012u);
        // QV_SERIAL=1 runs the jobs in turn, so that a whole round repeats
        // match for match (with the pool on, runs differ).
        g_bThreadPoolEnabled = !std::getenv("QV_SERIAL");
    }

    // The season's league fixtures in calendar order (a day's in the order
    // the leagues made them).
    std::vector<CQvnPartido*> LeagueFixtures() const
    {
        std::vector<CQvnPartido*> all;
        for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
            if (CQvnPartido* p = CQvnPartido::Get(i); p && (p->GetFlags() & CQvnPartido::FLAG_LIGA))
                all.push_back(p);
        std::stable_sort(all.begin(), all.end(),
                         [](const CQvnPartido* a, const CQvnPartido* b) { return a->GetFecha() < b->GetFecha(); });
        return all;
    }

    // The fixtures of one round (matchday) of a league, both divisions.
    std::vector<CQvnPartido*> RoundFixtures(const char* league, int32_t jornada) const
    {
        std::vector<CQvnPartido*> round;
        for (CQvnPartido* p : LeagueFixtures())
            if (p->GetCompeticion() == league && p->GetJornada() == jornada)
                round.push_back(p);
        return round;
    }

    // What a fan takes home from one part of the match, read off the pitch
    // while the sides are on it.
    struct SFigures
    {
        int shots[2] = {};
        int passes[2] = {};
        int ownedFrames[2] = {};
        // Held with the ball out of play (a restart being taken).
        int deadFrames[2] = {};
        // The longest the ball stayed with one player, in frames, and who.
        int longestHold = 0;
        // The longest the ball lay loose in play, in frames: a ball nobody goes for.
        int longestLoose = 0;
        std::string longestHolder;
        int handovers = 0;
        // The sides' own records at the end of the part (they run over the match).
        int tackles[2] = {}, fouls[2] = {}, yellows[2] = {}, reds[2] = {}, injuries[2] = {}, saves[2] = {},
            pitchGoals[2] = {};
        // By the home side (0) and the away side (1) of the fixture, from the same records.
        int homeAway[2] = {0, 1};
        // Every restart the referee gave, by kind; offsides among the free kicks.
        int restarts[E_TIPO_SAQUE_COUNT] = {};
        int offsides = 0;
        bool inRestart = false;
        int foulsSeen = 0;
        // Shots the ball took, those aimed inside the frame, and those the
        // rival keeper touched next (a catch, a parry or a tip wide).
        int struck[2] = {}, onTarget[2] = {}, keeperStops[2] = {};
        // The keeper off his line: frames a keeper came out at a rival
        // carrying the ball (by the keeper's side); shots struck, and goals
        // scored from them, with the rival keeper more than 8 m from the
        // centre of his goal (by the shooter's side).
        int keeperRushFrames[2] = {}, keeperOutShots[2] = {}, keeperOutGoals[2] = {};
        bool lastStrikeKeeperOut[2] = {};
        int goalsSeen2[2] = {-1, -1};
        float struckKickTime = 0.0f;
        const CQvSoccerPlayer* shotBy = nullptr;
        float possessionTime[2] = {};
        // QV_DUMP_SPELLS=1: where each side's holders spend the ball and how
        // they lose it. Frames held by the holder's active leaf; the spells
        // (one player's unbroken hold) and how each ended.
        std::map<std::string, int> leafFrames[2];
        int spells[2] = {};
        // By the side that lost it: to a team-mate / a rival, via a loose ball or straight.
        int ends[2][4] = {};
        // The nearest rival to the holder, summed over held frames; held
        // frames on a wing and in the attacking third; the nearest rival's
        // leaf when within 6 m; the holder's last leaf when a spell ended.
        double nearSum[2] = {};
        int wing[2] = {}, attackThird[2] = {};
        std::map<std::string, int> presserLeaf[2];
        std::map<std::string, int> endLeaf[2];
        std::string lastLeaf;
        // How the ball changed sides: through a restart, straight off the
        // holder, a pass cut out, a kick to nobody, a shot, or lost without a kick.
        std::map<std::string, int> handoverWays;
        // QV_DUMP_PASSES=1: each kick in play that is not a shot, by the
        // kicker's style, animation, length, direction and receiver (none, a
        // rival, the nearest-player fallback), and whether his side kept the
        // ball, lost it on its way (taken within 70 % of the kick's length
        // from the kicker), lost it at its end, or it went out of play.
        std::map<std::string, int> passWays;
        // QV_DUMP_FINISH=1: the holder in his finishing zone (the ball in the
        // rival third by his team's zones), frames in and out of the rival big
        // area by his leaf and the block that chose it; the spells that got
        // there and how they ended; each shot by the shooter's leaf and kick.
        std::map<std::string, int> finishLeaf[2][2];
        int finishFrames[2][2] = {}, finishSpells[2][2] = {};
        std::map<std::string, int> finishEnd[2], shotOrders[2];
        int spellZone = 0;
        int shotsSeenFinish[2] = {-1, -1};
        std::map<std::string, int> shotKicks[2];
        float shotKickTime = 0.0f;
        std::map<std::string, int> goalKicks[2];
        // QV_DUMP_SHOTRULES=1: every rule of the trees that leads to a shot
        // (its body strikes at goal, or holds such a rule), by its number:
        // the ticks it was reached and its guard held in, and the times it
        // was entered (held where the tick before had not).
        struct SRuleCount
        {
            int depth = 0;
            std::string body;
            long reached = 0, held = 0, entered = 0;
        };
        std::map<std::string, SRuleCount> shotRules, shotLeaves;
        std::map<const CQvSoccerPlayer*, std::set<const void*>> heldBefore;
        std::map<const void*, std::string> ruleOf;
        // Each shot ordered (a player's shot flag raised) and how it ended:
        // struck, taken over by a pass order, the ball lost, or dropped.
        std::map<const CQvSoccerPlayer*, bool> shotPendingBefore;
        std::map<const CQvSoccerPlayer*, std::string> shotOrderLeaf;
        std::map<std::string, int> shotOrderEnds;
        std::string lastShotKey[2];
        int goalsSeen[2] = {-1, -1};
        std::string pendingPass;
        const CQvSoccerTeam* passTeam = nullptr;
        float lastKickTime = 0.0f;
        CQvEVector3 kickFrom;
        float kickLen = 0.0f;
        // QV_DUMP_RECV=1: each pass's flight every 0.1 s (ball, receiver,
        // nearest rival, touches), printed for the first passes lost at their
        // end in each part, and a tally of how every pass with a receiver ended.
        const CQvSoccerPlayer* passTo = nullptr;
        CQvEVector3 passAim;
        std::string recvTrace;
        int recvFrames = 0, recvShown = 0;
        float recvNearest = 1e9f;
        bool recvGlanced = false, rivalGlanced = false, recvWasTarget = false;
        std::map<std::string, int> recvWays;
        // QV_DUMP_FACTORS=1: each side's mean base factor (the one the
        // forecast balance moves) and mean current factor, sampled every
        // second of the part, and its players' mean ratings at the kick-off.
        double baseFactor[2] = {}, currentFactor[2] = {};
        int factorSamples = 0;
        // QV_DUMP_SHOTS=1: each shot struck (not each one ordered), by its
        // taker's side: how it was taken, where it was aimed, the decision his
        // aim carried and how it ended (a goal, the keeper's touch, a rival's
        // or a mate's touch, out of play, still loose after 4 s).
        struct SShotTrace
        {
            const CQvSoccerPlayer* kicker = nullptr;
            float kickTime = 0.0f;
            int side = -1, frames = 0, deadFrames = 0, goals = 0;
            std::string key;
        } shot;
        std::map<std::string, int> shotWays[2];
        // Summed over the shots struck: the taker's value (factor x shooting)
        // and the rival keeper's (factor x defence).
        double shotValue[2] = {}, keeperValue[2] = {};
        int shotsStruck[2] = {};
        // QV_DUMP_ENDS=1: each part on its own, in each side's own terms
        // (forward is towards the goal it attacks that part), with the
        // balance log and the sides' tactics; QV_DUMP_LINES=1 adds every
        // 15 s each player's demarcation, place, point, speed, gait and leaf.
        struct SEnds
        {
            int frames = 0, shots[2] = {}, firstOwner = -1, shotsSeen[2] = {-1, -1};
            float attackZ[2] = {};
            // Ball in play: frames in side 0's defensive, middle and attacking third.
            int ballThird[3] = {};
            // Outfield players' mean forward position, its deepest and its
            // furthest man, summed over frames with the side on the ball / not.
            double block[2][2] = {}, deepest[2][2] = {}, furthest[2][2] = {};
            int blockFrames[2][2] = {};
            // Changes of hands in play by the losing side's third (own, middle, attacking).
            int lost[2][3] = {};
            // Shots by the shooter's distance to the goal he attacks: < 18, < 30, farther.
            int shotRange[2][3] = {};
            // Outfield players' active leaves, frames by side and by whether the side has the ball.
            std::map<std::string, int> leaves[2][2];
            // Every 30 s in play: the ball's mean forward position for side 0
            // and, for each side, its furthest man, its furthest demarcation
            // point and its players' mean base factor.
            std::string windows;
            double wBall = 0.0, wTop[2] = {}, wFactor[2] = {}, wPoint[2] = {};
            int wFrames = 0;
        } byEnd;
    };
    // Where the play stands: the clock, the match's state, the ball and who
    // acts on it.
    void DumpPlay() const
    {
        const CQvMatchState* child = g_pQvMatchGameState ? g_pQvMatchGameState->GetSM()->m_pCurrent : nullptr;
        const CQvEVector3& b = g_pBall->GetPosition();
        std::printf("%02d:%02d end %d+%d %s ball (%.1f %.1f %.1f) kick %d",
                    g_pMatchClock ? g_pMatchClock->m_iMinute : -1, g_pMatchClock ? g_pMatchClock->m_iSecond : -1,
                    g_pMatchClock ? g_pMatchClock->m_iPeriodEnd : -1, g_pMatchClock ? g_pMatchClock->m_iStoppage : -1,
                    child ? child->GetName().c_str() : "-", b.x, b.y, b.z, g_pBall->GetKickState());
        auto show = [](const char* what, CQvSoccerPlayer* p) {
            if (!p)
                return;
            std::printf(" | %s %s area %d leaf %s (%.1fs) msgs %zu anim %d rem %.2f at (%.1f %.1f) root (%.1f %.1f)",
                        what, p->GetName(), p->GetBallArea(), p->m_strActiveLeafName.c_str(), p->GetActiveLeafAge(),
                        p->GetQueuedMessages()->size(), p->m_tAnimQueue.GetCurrentAnimIndex(),
                        p->m_tAnimQueue.GetRemainingTime(), p->GetPosition().x, p->GetPosition().z,
                        p->m_tAnimQueue.m_vRootPosition.x, p->m_tAnimQueue.m_vRootPosition.z);
        };
        // Whether the ball is taken to be leaving unreached, and each side's
        // nearest man to it: a ball nobody goes for shows here.
        std::printf(" reach-flag %d leave %.2f", m_tSim.m_pCamp->GetBallOutOfReach(), m_tSim.m_pCamp->m_fBallLeaveTime);
        for (int t = 0; t < 2; ++t)
            if (const CQvSoccerTeam* team = m_tSim.m_pCamp->m_pTeams[t])
            {
                const CQvSoccerPlayer* nearest = nullptr;
                float distance = 1e9f;
                for (int k = 0; k < team->m_tPlayers.Size(); ++k)
                {
                    const CQvSoccerPlayer* q = team->m_tPlayers.m_arrPlayers[k];
                    const float d = (q->GetPosition() - b).Length();
                    if (d < distance)
                        distance = d, nearest = q;
                }
                if (nearest)
                    std::printf(" | near%d %s d %.1f leaf %s at (%.1f %.1f)", t, nearest->GetName(), distance,
                                nearest->m_strActiveLeafName.c_str(), nearest->GetPosition().x,
                                nearest->GetPosition().z);
            }
        show("owner", g_pBall->GetOwner());
        CQvSoccerPlayer* inter = m_tSim.m_pCamp->m_pInteractingPlayer.load();
        if (inter != g_pBall->GetOwner())
            show("inter", inter);
        std::printf("\n");
    }

    // The holder's active leaf and the numbered block above it.
    static std::string LeafAndBlock(const CQvSoccerPlayer* p)
    {
        std::string out = p->m_strActiveLeafName.c_str();
        for (const myBT::TreeNode<CQvSoccerPlayer>* n = p->m_pActiveLeaf; n; n = n->GetParent())
        {
            const std::string& name = n->GetName();
            const size_t bar = name.rfind('_');
            if (bar != std::string::npos && bar + 1 < name.size() && std::isdigit(name[bar + 1]))
                return out + "@" + name.substr(bar + 1);
        }
        return out;
    }

    // Each restart as the referee gives it (an offside is a free kick that
    // no foul brought), and each shot the ball takes, by the kicker's side.
    void TallyRestartsAndShots(SFigures& m) const
    {
        const CQvCamp* camp = m_tSim.m_pCamp;
        const bool restart = g_pQvMatchGameState && g_pQvMatchGameState->GetSM()->m_pCurrent == g_pQvKickOffGameState;
        const int fouls = m.fouls[0] + m.fouls[1];
        if (restart && !m.inRestart)
        {
            const int kind = g_pQvKickOffGameState->m_eKind;
            if (kind >= 0 && kind < E_TIPO_SAQUE_COUNT)
                ++m.restarts[kind];
            if (camp->m_pInfringer && fouls == m.foulsSeen &&
                (kind == E_TIPO_SAQUE_FALTA || kind == E_TIPO_SAQUE_PUERTA))
                ++m.offsides;
        }
        m.inRestart = restart;
        m.foulsSeen = fouls;
        const CQvSoccerPlayer* kicker = g_pBall->GetLastKicker();
        if (m.shotBy && (!QvBallIsPlaying() || camp->m_pLastToucher != m.shotBy))
        {
            const CQvSoccerPlayer* toucher = camp->m_pLastToucher;
            if (QvBallIsPlaying() && toucher && toucher->m_pTeam != m.shotBy->m_pTeam &&
                toucher == toucher->m_pTeam->m_pGoalkeeper)
                ++m.keeperStops[m.shotBy->m_pTeam == camp->m_pTeams[0] ? 1 : 0];
            m.shotBy = nullptr;
        }
        if (g_pBall->m_fLastKickTime != m.struckKickTime && kicker &&
            g_pBall->GetLastKick().m_iTrajectoryMode == CQvKickDesc::kShot)
        {
            const int side = kicker->m_pTeam == camp->m_pTeams[0] ? 0 : 1;
            ++m.struck[side];
            // Aimed inside the frame: the post's foot and the bar's line are off it.
            const CQvEVector3 aim = g_pBall->GetLastKick().m_vTarget;
            const CQvEVector3 goal = kicker->m_pTeam->m_pRivalGoal->GetPosition();
            m.onTarget[side] += std::fabs(aim.x - goal.x) < CQvGoal::kHalfWidth && aim.y < 2.44f ? 1 : 0;
            m.shotBy = kicker;
            const CQvSoccerTeam* rivals = kicker->GetRivalTeam();
            const CQvSoccerPlayer* keeper = rivals ? rivals->m_pGoalkeeper : nullptr;
            const CQvEVector3 at = keeper ? keeper->GetPosition() : goal;
            m.lastStrikeKeeperOut[side] = std::hypot(at.x - goal.x, at.z - goal.z) > 8.0f;
            if (std::getenv("QV_DUMP_KEEPER"))
            {
                const CQvEVector3 from = kicker->GetPosition();
                std::printf("  shot t %.1f by %s from %.1f m, the keeper %.1f m out and %.1f m from him (leaf %s)\n",
                            QvMatchTime(), kicker->GetName(), std::hypot(from.x - goal.x, from.z - goal.z),
                            std::hypot(at.x - goal.x, at.z - goal.z), std::hypot(at.x - from.x, at.z - from.z),
                            keeper ? keeper->m_strActiveLeafName.c_str() : "-");
            }
            m.keeperOutShots[side] += m.lastStrikeKeeperOut[side];
        }
        m.struckKickTime = g_pBall->m_fLastKickTime;
        for (int t = 0; t < 2; ++t)
        {
            if (m.goalsSeen2[t] >= 0 && m.pitchGoals[t] > m.goalsSeen2[t] && m.lastStrikeKeeperOut[t])
                ++m.keeperOutGoals[t];
            m.goalsSeen2[t] = m.pitchGoals[t];
            const CQvSoccerTeam* team = camp->m_pTeams[t];
            const CQvSoccerPlayer* keeper = team ? team->m_pGoalkeeper : nullptr;
            const CQvSoccerPlayer* holder = g_pBall->GetOwner();
            if (keeper && holder && holder->m_pTeam != team && QvBallIsPlaying() &&
                std::strncmp(keeper->m_strActiveLeafName.c_str(), "PosicionaPorteroSalida", 22) == 0)
            {
                ++m.keeperRushFrames[t];
                // QV_DUMP_KEEPER=1: the rush every quarter of a second.
                if (std::getenv("QV_DUMP_KEEPER") && m.keeperRushFrames[t] % 15 == 0)
                {
                    const CQvEVector3 goal = team->GetOwnGoalCentre(), k = keeper->GetPosition(),
                                      h = holder->GetPosition();
                    std::printf("  rush t %.1f keeper %.1f m out, %.1f m from the carrier %s (%.1f m from goal, "
                                "leaf %s), keeper's speed %.1f\n",
                                QvMatchTime(), std::hypot(k.x - goal.x, k.z - goal.z), std::hypot(k.x - h.x, k.z - h.z),
                                holder->GetName(), std::hypot(h.x - goal.x, h.z - goal.z),
                                holder->m_strActiveLeafName.c_str(),
                                std::hypot(keeper->m_tVelocity.x, keeper->m_tVelocity.z));
                }
            }
        }
    }

    // One frame of QV_DUMP_FINISH.
    void TallyFinish(SFigures& m, const CQvSoccerPlayer* owner, bool newSpell, const CQvSoccerPlayer* lastOwner) const
    {
        const CQvCamp* camp = m_tSim.m_pCamp;
        for (int t = 0; t < 2; ++t)
            if (const CQvSoccerTeam* team = camp->m_pTeams[t])
            {
                const int now = team->m_pStats->GetShots();
                if (m.shotsSeenFinish[t] >= 0 && now > m.shotsSeenFinish[t])
                {
                    // The shot is counted when it is ordered: the one of his side whose leaf shoots.
                    const CQvSoccerPlayer* kicker = nullptr;
                    for (int k = 0; k < team->m_tPlayers.Size() && !kicker; ++k)
                    {
                        const CQvSoccerPlayer* q = team->m_tPlayers.m_arrPlayers[k];
                        const std::string leaf = q->m_strActiveLeafName.c_str();
                        if (leaf.find("Shot") != std::string::npos || leaf.find("Rematar") != std::string::npos ||
                            leaf.find("Tiro") != std::string::npos)
                            kicker = q;
                    }
                    std::string key =
                        kicker ? LeafAndBlock(kicker) + (g_pBall->GetOwner() == kicker ? " holding" : " not holding")
                               : std::string("?");
                    if (kicker)
                    {
                        const CQvCampSide* rival = camp->m_pTeams[1 - t]->m_pCampSide;
                        key += kicker->GetBallArea() != 3                           ? " (not in zone 3)"
                               : rival && rival->IsInAreaBig(kicker->GetPosition()) ? " (area)"
                                                                                    : " (zone 3)";
                    }
                    m.shotOrders[t][key] += now - m.shotsSeenFinish[t];
                    if (std::getenv("QV_DUMP_SHOTTRACE"))
                        std::printf("   %.2f side %d shot ordered by %s %s pending %d anim %d leaf-age %.2f\n",
                                    QvMatchTime(), t, kicker ? kicker->GetName() : "?", key.c_str(),
                                    kicker ? kicker->m_bShotPending : -1,
                                    kicker ? kicker->m_tAnimQueue.GetCurrentAnimIndex() : -1,
                                    kicker ? kicker->GetActiveLeafAge() : -1.0f);
                    if (lastOwner && !g_pBall->GetOwner() && m.spellZone && lastOwner->m_pTeam == team)
                        m.finishEnd[t]["shot"]++, m.spellZone = 0;
                }
                m.shotsSeenFinish[t] = now;
            }
        // The shots really struck, by the kicker's side and where he stood.
        if (g_pBall->m_fLastKickTime != m.shotKickTime && g_pBall->GetLastKicker() &&
            g_pBall->GetLastKick().m_iTrajectoryMode == CQvKickDesc::kShot)
        {
            const CQvSoccerPlayer* kicker = g_pBall->GetLastKicker();
            const int side = kicker->m_pTeam == camp->m_pTeams[0] ? 0 : 1;
            const CQvCampSide* rival = camp->m_pTeams[1 - side]->m_pCampSide;
            const float d = (kicker->GetPosition() - kicker->m_pTeam->m_pRivalGoal->GetPosition()).Length();
            char key[120];
            std::snprintf(key, sizeof key, "%s %s %s", g_pBall->GetLastKick().m_sAnimation.c_str(),
                          rival && rival->IsInAreaBig(kicker->GetPosition()) ? "area" : "outside",
                          d < 18.0f   ? "<18m"
                          : d < 25.0f ? "<25m"
                          : d < 30.0f ? "<30m"
                                      : "30m+");
            m.shotKicks[side][key]++;
            m.lastShotKey[side] = key;
            if (std::getenv("QV_DUMP_SHOTTRACE"))
                std::printf("   %.2f side %d shot struck by %s %s\n", QvMatchTime(), side, kicker->GetName(), key);
        }
        m.shotKickTime = g_pBall->m_fLastKickTime;
        // Goals in play, by the side's last shot struck.
        for (int t = 0; t < 2; ++t)
            if (const CQvSoccerTeam* team = camp->m_pTeams[t])
            {
                const int goals = team->m_pStats->CountEvents(E_SIM_EVENT_GOL);
                if (m.goalsSeen[t] >= 0 && goals > m.goalsSeen[t])
                    m.goalKicks[t][m.lastShotKey[t].empty() ? "?" : m.lastShotKey[t]] += goals - m.goalsSeen[t];
                m.goalsSeen[t] = goals;
            }
        if (newSpell && lastOwner && m.spellZone)
        {
            const int prev = lastOwner->m_pTeam == camp->m_pTeams[0] ? 0 : 1;
            const bool mate = owner && owner->m_pTeam == lastOwner->m_pTeam;
            m.finishEnd[prev][std::string(mate ? "to a mate after " : "to a rival after ") + m.lastLeaf]++;
        }
        if (newSpell)
            m.spellZone = 0;
        if (!owner || !QvBallIsPlaying() || owner->GetBallArea() != 3)
            return;
        const int side = owner->m_pTeam == camp->m_pTeams[0] ? 0 : 1;
        const CQvCampSide* rival = camp->m_pTeams[1 - side]->m_pCampSide;
        const int inArea = rival && rival->IsInAreaBig(owner->GetPosition()) ? 1 : 0;
        ++m.finishFrames[side][inArea];
        m.finishLeaf[side][inArea][LeafAndBlock(owner)]++;
        if (m.spellZone < 1 + inArea)
        {
            m.finishSpells[side][inArea]++;
            if (m.spellZone == 0 && inArea)
                m.finishSpells[side][0]++;
            m.spellZone = 1 + inArea;
        }
    }

    // The largest counts of the table, each divided by the scale, on one line.
    static void PrintMost(const std::map<std::string, int>& counts, size_t most, float scale)
    {
        std::vector<std::pair<int, std::string>> v;
        for (const auto& [k, n] : counts)
            v.push_back({n, k});
        std::sort(v.rbegin(), v.rend());
        for (size_t k = 0; k < v.size() && k < most; ++k)
            std::printf(" %s %.0f", v[k].second.c_str(), v[k].first / scale);
        std::printf("\n");
    }

    // QV_DUMP_HOLD=1: a holder on the ball for 10 s and more, every 2 s, with
    // the rivals within 20 m and whether their tackle guards hold.
    void DumpStall() const
    {
        const CQvMatchState* state = g_pQvMatchGameState ? g_pQvMatchGameState->GetSM()->m_pCurrent : nullptr;
        CQvSoccerPlayer* h = g_pBall->GetOwner();
        const CQvEVector3 b = g_pBall->GetPosition();
        std::printf("STALL state %s clock %d:%02d end %d+%d ball (%.1f %.1f %.1f) speed %.2f kick-state %d playing %d "
                    "owner %s leaf %s\n",
                    state ? state->GetName().c_str() : "-", g_pMatchClock ? g_pMatchClock->m_iMinute : -1,
                    g_pMatchClock ? g_pMatchClock->m_iSecond : -1, g_pMatchClock ? g_pMatchClock->m_iPeriodEnd : -1,
                    g_pMatchClock ? g_pMatchClock->m_iStoppage : -1, b.x, b.y, b.z, g_pBall->GetSpeed(),
                    g_pBall->GetKickState(), QvBallIsPlaying(), h ? h->GetName() : "-",
                    h ? h->m_strActiveLeafName.c_str() : "-");
        if (h)
            DumpHold(h, 0);
    }

    void DumpHold(CQvSoccerPlayer* h, int frames) const
    {
        const CQvEVector3 at = h->GetPosition();
        std::printf(
            "HOLD %.0fs %s dem %d leaf %s (%.1fs) at (%.1f %.1f) to (%.1f %.1f) facing (%.2f %.2f) gait %d "
            "speed %.2f area %d deadline %.1f now %.1f inter %s pass %d shot %d anim %d rem %.2f kick-anim %s\n",
            frames / 60.0f, h->GetName(), h->m_iDemarcacion, h->m_strActiveLeafName.c_str(), h->GetActiveLeafAge(),
            at.x, at.z, h->m_tSeek.m_tTarget.x, h->m_tSeek.m_tTarget.z, h->m_tFacing.x, h->m_tFacing.z, h->m_iGait,
            h->GetSpeed(), h->GetBallArea(), h->m_fRetentionDeadline, QvMatchTime(),
            m_tSim.m_pCamp->m_pInteractingPlayer.load() ? m_tSim.m_pCamp->m_pInteractingPlayer.load()->GetName() : "-",
            h->m_bPassPending, h->m_bShotPending, h->m_tAnimQueue.GetCurrentAnimIndex(),
            h->m_tAnimQueue.GetRemainingTime(), h->m_tKick.m_sAnimation.c_str());
        const CQvSoccerTeam* rivals = h->GetRivalTeam();
        for (int i = 0; rivals && i < rivals->m_tPlayers.Size(); ++i)
        {
            CQvSoccerPlayer* r = rivals->m_tPlayers.m_arrPlayers[i];
            const CQvEVector3 q = r->GetPosition();
            const float d = std::sqrt((q.x - at.x) * (q.x - at.x) + (q.z - at.z) * (q.z - at.z));
            if (d > 20.0f)
                continue;
            std::printf("   rival %s d %.1f leaf %s (%.1fs) at (%.1f %.1f) zone-of-ball %d entrar %d cercano %d\n",
                        r->GetName(), d, r->m_strActiveLeafName.c_str(), r->GetActiveLeafAge(), q.x, q.z,
                        r->m_pTeam->GetAreaOfPoint(g_pBall->GetGroundPosition()),
                        EvaluateNamedCondition("CQvPuedoEntrarRivalConBalonCondition", r, "PuedoEntrarRivalConBalon",
                                               0.0f, {}, false),
                        EvaluateNamedCondition("CQvBalonCercanoCondition", r, "BalonCercano", 0.0f,
                                               {myBT::SDescriptionArg{false, "9"}}, false));
        }
    }

    // The last kick as it left the foot, printed when the score changes.
    const CQvSoccerPlayer* m_pTracedKicker = nullptr;
    float m_fTracedArrival = 0.0f;
    std::string m_sTracedAnimation, m_sLastKick;
    int m_iGoalsTraced = 0;
    void TraceKicks()
    {
        const CQvKickDesc& k = g_pBall->GetLastKick();
        const CQvSoccerPlayer* kicker = g_pBall->GetLastKicker();
        if (kicker &&
            (kicker != m_pTracedKicker || k.m_fArrivalTime != m_fTracedArrival || k.m_sAnimation != m_sTracedAnimation))
        {
            m_pTracedKicker = kicker;
            m_fTracedArrival = k.m_fArrivalTime;
            m_sTracedAnimation = k.m_sAnimation;
            const CQvEVector3 b = g_pBall->GetPosition();
            const float goalZ = kicker->m_pTeam && kicker->m_pTeam->m_pRivalGoal
                                    ? kicker->m_pTeam->m_pRivalGoal->GetPosition().z
                                    : 0.0f;
            char line[200];
            std::snprintf(line, sizeof(line), "%02d:%02d %s %s mode %d kind %d %.1f m from the goal he attacks",
                          g_pMatchClock ? g_pMatchClock->m_iMinute : -1, g_pMatchClock ? g_pMatchClock->m_iSecond : -1,
                          kicker->GetName(), k.m_sAnimation.c_str(), k.m_iTrajectoryMode, k.m_iKickKind,
                          std::sqrt(b.x * b.x + (b.z - goalZ) * (b.z - goalZ)));
            m_sLastKick = line;
        }
        const CQvnPartido* fixture = m_tMain.m_pPartidoActual;
        const int goals = fixture ? fixture->GetGoles(true) + fixture->GetGoles(false) : 0;
        if (goals > m_iGoalsTraced)
            std::printf("goal %d, last kick %s\n", goals, m_sLastKick.c_str());
        m_iGoalsTraced = goals;
    }

    // One frame of the part's figures by end of the pitch.
    void TallyEnds(SFigures::SEnds& e, const CQvSoccerPlayer* lastOwner) const
    {
        const CQvCamp* camp = m_tSim.m_pCamp;
        for (int t = 0; t < 2; ++t)
            if (!camp->m_pTeams[t] || !camp->m_pTeams[t]->m_pRivalGoal)
                return;
        float sign[2];
        for (int t = 0; t < 2; ++t)
        {
            e.attackZ[t] = camp->m_pTeams[t]->m_pRivalGoal->GetPosition().z;
            sign[t] = e.attackZ[t] > 0.0f ? 1.0f : -1.0f;
        }
        const CQvSoccerPlayer* owner = g_pBall->GetOwner();
        const int onBall = owner ? (owner->m_pTeam == camp->m_pTeams[0] ? 0 : 1) : -1;
        if (onBall >= 0 && e.firstOwner < 0)
            e.firstOwner = onBall;
        const CQvEVector3 b = g_pBall->GetPosition();
        ++e.frames;
        for (int t = 0; t < 2; ++t)
        {
            const int now = camp->m_pTeams[t]->m_pStats->GetShots();
            if (e.shotsSeen[t] < 0)
                e.shotsSeen[t] = now;
            if (now > e.shotsSeen[t])
            {
                const CQvSoccerPlayer* kicker = g_pBall->GetLastKicker();
                const float d =
                    kicker ? (kicker->GetPosition() - CQvEVector3(0.0f, 0.0f, e.attackZ[t])).Length() : 99.0f;
                e.shotRange[t][d < 18.0f ? 0 : d < 30.0f ? 1 : 2]++;
                e.shots[t] += now - e.shotsSeen[t];
                e.shotsSeen[t] = now;
            }
        }
        if (!QvBallIsPlaying())
            return;
        const float forward0 = b.z * sign[0];
        e.ballThird[forward0 < -17.5f ? 0 : forward0 < 17.5f ? 1 : 2]++;
        e.wBall += forward0;
        if (e.wFrames % 900 == 0 && std::getenv("QV_DUMP_LINES"))
        {
            std::printf("   line-up at ball %.0f for side 0:\n", forward0);
            for (int t = 0; t < 2; ++t)
            {
                const CQvSoccerTeam* team = camp->m_pTeams[t];
                std::printf("    side %d:", t);
                for (int k = 0; k < team->m_tPlayers.Size(); ++k)
                {
                    const CQvSoccerPlayer* q = team->m_tPlayers.m_arrPlayers[k];
                    std::printf(" [%x i%d s%d at %.0f pt %.0f v%.1f g%d %s]", q->m_iDemarcacion,
                                q->m_tFormationSlot.m_iLineupIndex, q->m_tFormationSlot.m_iEsquema,
                                q->GetPosition().z * sign[t], q->m_tDemarcacionPoint.z * sign[t], q->GetSpeed(),
                                q->m_iGait, q->m_strActiveLeafName.c_str());
                }
                std::printf("\n");
            }
        }
        if (++e.wFrames == 1800)
        {
            char w[96];
            std::snprintf(w, sizeof w, " %.0f(%.0f/%.0f p%.0f/%.0f f%.2f/%.2f)", e.wBall / e.wFrames,
                          e.wTop[0] / e.wFrames, e.wTop[1] / e.wFrames, e.wPoint[0] / e.wFrames,
                          e.wPoint[1] / e.wFrames, e.wFactor[0] / e.wFrames, e.wFactor[1] / e.wFrames);
            e.windows += w;
            e.wBall = e.wTop[0] = e.wTop[1] = e.wFactor[0] = e.wFactor[1] = e.wPoint[0] = e.wPoint[1] = 0.0;
            e.wFrames = 0;
        }
        for (int t = 0; t < 2; ++t)
        {
            const CQvSoccerTeam* team = camp->m_pTeams[t];
            double sum = 0.0;
            float lo = 1e9f, hi = -1e9f, point = -1e9f;
            int n = 0;
            for (int k = 0; k < team->m_tPlayers.Size(); ++k)
            {
                const CQvSoccerPlayer* q = team->m_tPlayers.m_arrPlayers[k];
                if (q == team->m_pGoalkeeper)
                    continue;
                const float f = q->GetPosition().z * sign[t];
                sum += f, lo = std::min(lo, f), hi = std::max(hi, f), ++n;
                point = std::max(point, q->m_tDemarcacionPoint.z * sign[t]);
                e.leaves[t][onBall == t ? 1 : 0][q->m_strActiveLeafName.c_str()]++;
            }
            if (!n)
                continue;
            const int having = onBall == t ? 1 : 0;
            e.block[t][having] += sum / n;
            e.deepest[t][having] += lo;
            e.furthest[t][having] += hi;
            e.blockFrames[t][having]++;
            e.wTop[t] += hi;
            e.wPoint[t] += point;
            double factor = 0.0;
            for (int k = 0; k < team->m_tPlayers.Size(); ++k)
                factor += team->m_tPlayers.m_arrPlayers[k]->m_fRendimiento;
            e.wFactor[t] += factor / std::max(1, team->m_tPlayers.Size());
        }
        if (owner && lastOwner && owner->m_pTeam != lastOwner->m_pTeam)
        {
            const int loser = 1 - onBall;
            const float f = b.z * sign[loser];
            e.lost[loser][f < -17.5f ? 0 : f < 17.5f ? 1 : 2]++;
        }
    }

    static void PrintEnds(const SFigures::SEnds& e)
    {
        const int inPlay = std::max(1, e.ballThird[0] + e.ballThird[1] + e.ballThird[2]);
        std::printf(
            "  ends: side 0 attacks z %.1f, first on the ball side %d; ball in side 0's thirds %.0f/%.0f/%.0f%%\n",
            e.attackZ[0], e.firstOwner, 100.0 * e.ballThird[0] / inPlay, 100.0 * e.ballThird[1] / inPlay,
            100.0 * e.ballThird[2] / inPlay);
        for (int t = 0; t < 2; ++t)
        {
            std::printf("   side %d: shots %d (near %d mid %d far %d), lost in own/middle/attacking third %d/%d/%d", t,
                        e.shots[t], e.shotRange[t][0], e.shotRange[t][1], e.shotRange[t][2], e.lost[t][0], e.lost[t][1],
                        e.lost[t][2]);
            for (int h = 1; h >= 0; --h)
            {
                const int n = std::max(1, e.blockFrames[t][h]);
                std::printf("; %s: block %.1f from %.1f to %.1f", h ? "on the ball" : "off it", e.block[t][h] / n,
                            e.deepest[t][h] / n, e.furthest[t][h] / n);
            }
            std::printf("\n");
        }
        std::printf(
            "   every 30 s in play, the ball for side 0 (each side's furthest man, p its furthest point, f its mean "
            "factor):%s\n",
            e.windows.c_str());
        for (int t = 0; t < 2; ++t)
            for (int h = 1; h >= 0; --h)
            {
                std::printf("   side %d %s, leaves:", t, h ? "on the ball" : "off it");
                PrintMost(e.leaves[t][h], 8, 600.0f);
            }
    }

    // The pass under way ends with the taker: by his owning the ball or by his
    // kicking it first time. Kept when he is on the passer's side; else lost
    // on its way (within 70 % of the kick's length) or at its end.
    void ResolvePass(SFigures& m, const CQvSoccerPlayer* taker) const
    {
        const CQvEVector3 at = taker->GetPosition();
        const float got = std::hypot(at.x - m.kickFrom.x, at.z - m.kickFrom.z);
        const bool kept = taker->m_pTeam == m.passTeam;
        const char* way = kept ? "kept" : got < 0.7f * m.kickLen ? "way" : "end";
        m.passWays[m.pendingPass + (kept                     ? " kept"
                                    : got < 0.7f * m.kickLen ? " lost-on-its-way"
                                                             : " lost-at-its-end")]++;
        if (std::getenv("QV_DUMP_RECV") && m.passTo)
            EndReceptionTrace(m, taker, way);
        m.pendingPass.clear();
    }

    static const CQvEAnimPlay* FirstPlay(const CQvSoccerPlayer& p)
    {
        for (uint32_t i = 0; i < p.m_tAnimQueue.m_arrPlays.count; ++i)
            if (p.m_tAnimQueue.m_arrPlays.data[i].m_bUsed)
                return &p.m_tAnimQueue.m_arrPlays.data[i];
        return nullptr;
    }

    static const char* PlayName(const CQvSoccerPlayer& p, const CQvEAnimPlay& play)
    {
        const CQvEAnimListResource* list = p.m_tAnimQueue.m_pList;
        return list && play.m_auWords[0] < list->m_arrAnims.count
                   ? list->m_arrAnims.data[play.m_auWords[0]].m_Filename.c_str()
                   : "?";
    }

    // One frame of a pass in flight for QV_DUMP_RECV: the ball, the receiver
    // (leaf, speed, whether his team still names him, whether his animation is
    // busy) and the nearest rival; every touch that glanced off somebody.
    void TraceReception(SFigures& m) const
    {
        const CQvSoccerPlayer* r = m.passTo;
        const CQvEVector3 b = g_pBall->GetPosition();
        const float now = QvMatchTime();
        const float rd = std::hypot(r->GetPosition().x - b.x, r->GetPosition().z - b.z);
        m.recvNearest = std::min(m.recvNearest, rd);
        const bool target = r->m_pTeam->m_pPassReceiver == r && r->m_pTeam->m_fPassArrivalTime > now;
        m.recvWasTarget = m.recvWasTarget || target;
        const CQvSoccerPlayer* nr = nullptr;
        float nd = 1e9f;
        std::string touches;
        for (int t = 0; t < 2; ++t)
            for (int k = 0; k < m_tSim.m_pCamp->m_pTeams[t]->m_tPlayers.Size(); ++k)
            {
                const CQvSoccerPlayer* q = m_tSim.m_pCamp->m_pTeams[t]->m_tPlayers.m_arrPlayers[k];
                if (q->m_fLastTouchTime == now)
                {
                    touches += std::string(" GLANCE-OFF ") + (q == r                     ? "RECEIVER"
                                                              : q->m_pTeam == r->m_pTeam ? "mate"
                                                                                         : "rival");
                    (q == r ? m.recvGlanced : m.rivalGlanced) = true;
                }
                if (q->m_pTeam == r->m_pTeam)
                    continue;
                const float d = std::hypot(q->GetPosition().x - b.x, q->GetPosition().z - b.z);
                if (d < nd)
                    nd = d, nr = q;
            }
        // QV_DUMP_PLAN=1: with QV_DUMP_RECV, the receiver's planned touch
        // (its animation, started or not, the time to its contact, the ball's
        // and his body's distance to its contact point, fake or real) and
        // the player whose touch holds the ball's interaction (his touch, how
        // long ago he planned it); every frame while the receiver has a plan.
        std::string plan;
        if (std::getenv("QV_DUMP_PLAN"))
        {
            const CQvSoccerPlayer* busy = m_tSim.m_pCamp->m_pInteractingPlayer.load();
            if (const CQvEAnimPlay* p = FirstPlay(*r))
            {
                const CQvEVector3 c = p->m_vFirst, at = r->GetPosition();
                char buf[300];
                std::snprintf(
                    buf, sizeof buf,
                    " | plan %s %s contact in %.2f at (%.1f %.1f %.1f) ball-to-it %.2f body-to-it %.2f fake %d",
                    PlayName(*r, *p), p->m_afMore[0] >= p->m_afValues[0] ? "playing" : "waiting",
                    p->m_afValues[1] - p->m_afMore[0], c.x, c.y, c.z, std::hypot(b.x - c.x, b.z - c.z),
                    std::hypot(at.x - c.x, at.z - c.z), r->m_bFakeTouch);
                plan = buf;
            }
            else
                plan = " | no plan";
            if (busy && busy != r)
            {
                char buf[300];
                std::snprintf(buf, sizeof buf, "; touching %s %s %s", busy->GetName(),
                              busy->m_pTeam == r->m_pTeam ? "mate" : "rival", busy->m_strActiveLeafName.c_str());
                plan += buf;
                if (const CQvEAnimPlay* p = FirstPlay(*busy))
                {
                    const CQvEVector3 q = p->m_vFirst, at = r->GetPosition();
                    std::snprintf(buf, sizeof buf,
                                  " %s contact in %.2f at (%.1f %.1f %.1f) recv-to-it %.2f planned %.2f ago",
                                  PlayName(*busy, *p), p->m_afValues[1] - p->m_afMore[0], q.x, q.y, q.z,
                                  std::hypot(at.x - q.x, at.z - q.z), p->m_afMore[0]);
                    plan += buf;
                }
            }
        }
        if (m.recvFrames++ % 6 == 0 || !touches.empty() || plan.compare(0, 7, " | plan") == 0)
        {
            char line[600];
            std::snprintf(line, sizeof line,
                          "   t %.2f ball (%.1f %.1f %.1f) v %.1f | recv (%.1f %.1f) d %.1f v %.1f leaf %s target %d "
                          "due %.2f busy %d | rival %s d %.1f v %.1f leaf %s%s\n",
                          m.recvFrames / 60.0f, b.x, b.y, b.z, g_pBall->GetSpeed(), r->GetPosition().x,
                          r->GetPosition().z, rd, r->GetSpeed(), r->m_strActiveLeafName.c_str(), target,
                          r->m_pTeam->m_fPassArrivalTime - now, r->IsAnimationBusy(), nr ? nr->GetName() : "-", nd,
                          nr ? nr->GetSpeed() : 0.0f, nr ? nr->m_strActiveLeafName.c_str() : "-", touches.c_str());
            m.recvTrace += line;
            if (!plan.empty())
                m.recvTrace.insert(m.recvTrace.size() - 1, plan);
        }
    }

    // How a traced pass ended: a tally by the receiver's part in it, and the
    // frames of the first few lost at their end.
    void EndReceptionTrace(SFigures& m, const CQvSoccerPlayer* owner, const char* way) const
    {
        std::string why = way;
        if (m.recvGlanced)
            why += " recv-glanced";
        else if (m.recvNearest < 1.5f)
            why += " recv-within-1.5m";
        else if (m.recvNearest < 4.0f)
            why += " recv-within-4m";
        else
            why += " recv-never-near";
        if (owner && owner == m.passTo)
            why += " by-recv";
        else if (owner && owner->m_pTeam == m.passTo->m_pTeam)
            why += " by-mate";
        m.recvWays[why]++;
        // QV_DUMP_RECV_SHOW=n shows n a part instead of 4.
        const char* show = std::getenv("QV_DUMP_RECV_SHOW");
        if (std::string(way) == "end" && m.recvShown < (show ? std::atoi(show) : 4))
        {
            ++m.recvShown;
            std::printf("LOST-AT-END taken by %s (%s) leaf %s\n%s", owner ? owner->GetName() : "-",
                        owner && owner->m_pTeam == m.passTo->m_pTeam ? "mate" : "rival",
                        owner ? owner->m_strActiveLeafName.c_str() : "-", m.recvTrace.c_str());
        }
        m.passTo = nullptr;
    }

    // The mean base and current factor of each side's players; at the first
    // frame of a part also their mean ratings as the team bound them.
    void SampleFactors(SFigures& m, bool ratings)
    {
        ++m.factorSamples;
        for (int t = 0; t < 2; ++t)
        {
            const CQvSoccerTeam* team = m_tSim.m_pCamp->m_pTeams[t];
            const int n = team ? team->m_tPlayers.Size() : 0;
            if (n == 0)
                continue;
            double base = 0.0, current = 0.0, r[8] = {};
            for (int i = 0; i < n; ++i)
            {
                const CQvSoccerPlayer* p = team->m_tPlayers.m_arrPlayers[i];
                base += p->m_fRendimiento;
                current += p->GetCurrentFactor();
                const float v[8] = {p->m_fVelocidad, p->m_fDefensa, p->m_fPase,        p->m_fRegate,
                                    p->m_fTiro,      p->m_fCalidad, p->m_fSpeedFactor, p->m_fRendimientoInicial};
                for (int k = 0; k < 8; ++k)
                    r[k] += v[k];
            }
            m.baseFactor[t] += base / n;
            m.currentFactor[t] += current / n;
            if (ratings)
                std::printf("   side %d club %d: %d players, speed %.3f defence %.3f passing %.3f dribbling %.3f "
                            "shooting %.3f quality %.3f speed factor %.3f performance %.3f\n",
                            t, team->m_pEquipo ? team->m_pEquipo->m_iId : -1, n, r[0] / n, r[1] / n, r[2] / n, r[3] / n,
                            r[4] / n, r[5] / n, r[6] / n, r[7] / n);
        }
    }

    int FixtureGoals() const
    {
        const CQvnPartido* fixture = m_tMain.m_pPartidoActual;
        return fixture ? fixture->GetGoles(true) + fixture->GetGoles(false) : 0;
    }

    // One frame of QV_DUMP_SHOTS: a new shot struck opens its trace, the
    // first thing that happens to the ball closes it.
    // A node a shot is struck from: a shot leaf, or a rule whose body holds one.
    static bool LeadsToAShot(const myBT::TreeNode<CQvSoccerPlayer>* node, int depth = 0)
    {
        if (!node || depth > 40)
            return false;
        const std::string& name = node->GetName();
        if (name == "DoShot" || name.rfind("Rematar", 0) == 0 || name == "TiroAPuertaPrototipo")
            return true;
        for (uint32_t i = node->GetType() == myBT::KIND_ASSERT ? 1 : 0; i < node->GetChildCount(); ++i)
            if (LeadsToAShot(node->GetChild(i), depth + 1))
                return true;
        return false;
    }

    // One frame of QV_DUMP_SHOTRULES, from the nodes each player's tree ticked.
    void TraceShotRules(SFigures& m) const
    {
        const CQvCamp* camp = m_tSim.m_pCamp;
        for (int t = 0; t < 2; ++t)
            for (int i = 0; camp->m_pTeams[t] && i < camp->m_pTeams[t]->m_tPlayers.Size(); ++i)
            {
                const CQvSoccerPlayer* p = camp->m_pTeams[t]->m_tPlayers.m_arrPlayers[i];
                std::set<const void*> held;
                for (const myBT::TreeNode<CQvSoccerPlayer>* node : p->m_arrVisitedNodes)
                {
                    // A shot leaf ticked: its rule (the nearest one above it) and how it was reached.
                    if (node->GetType() == myBT::KIND_ACTION && LeadsToAShot(node))
                    {
                        const myBT::TreeNode<CQvSoccerPlayer>* up = node->GetParent();
                        while (up && up->GetType() != myBT::KIND_ASSERT)
                            up = up->GetParent();
                        const bool direct = node->GetParent() && node->GetParent()->GetType() == myBT::KIND_ASSERT;
                        const std::string n = up ? up->GetName() : std::string("root_0");
                        const std::string key =
                            n.substr(n.find('_') + 1) + (direct ? "" : " else") + " " + node->GetName();
                        SFigures::SRuleCount& c = m.shotLeaves[key];
                        ++c.held;
                        held.insert(node);
                        c.entered += m.heldBefore[p].count(node) == 0;
                    }
                    const myBT::TreeNode<CQvSoccerPlayer>* rule = node->GetType() == myBT::KIND_ASSERT ? node : nullptr;
                    const myBT::TreeNode<CQvSoccerPlayer>* parent = node->GetParent();
                    const bool body = parent && parent->GetType() == myBT::KIND_ASSERT &&
                                      parent->GetChildCount() == 2 && parent->GetChild(1) == node;
                    for (const myBT::TreeNode<CQvSoccerPlayer>* r : {rule, body ? parent : nullptr})
                    {
                        if (!r)
                            continue;
                        auto known = m.ruleOf.find(r);
                        if (known == m.ruleOf.end())
                        {
                            std::string key;
                            if (LeadsToAShot(r->GetChild(1)))
                            {
                                int depth = 0;
                                for (const auto* up = r->GetParent(); up; up = up->GetParent())
                                    depth += up->GetType() == myBT::KIND_ASSERT;
                                const std::string& n = r->GetName();
                                key = n.substr(n.find('_') + 1);
                                SFigures::SRuleCount& c = m.shotRules[key];
                                c.depth = depth;
                                c.body = r->GetChild(1)->GetName();
                            }
                            known = m.ruleOf.emplace(r, key).first;
                        }
                        if (known->second.empty())
                            continue;
                        SFigures::SRuleCount& c = m.shotRules[known->second];
                        if (r == rule)
                            ++c.reached;
                        else
                        {
                            ++c.held;
                            held.insert(r);
                            c.entered += m.heldBefore[p].count(r) == 0;
                        }
                    }
                }
                m.heldBefore[p] = std::move(held);
                const bool pending = p->m_bShotPending;
                bool& before = m.shotPendingBefore[p];
                if (pending && !before)
                    m.shotOrderLeaf[p] = std::string(p->m_strActiveLeafName.c_str()) +
                                         (g_pBall->GetOwner() == p ? " holding" : " not holding");
                if (!pending && before)
                {
                    const bool struck = g_pBall->GetLastKicker() == p &&
                                        g_pBall->GetLastKick().m_iTrajectoryMode == CQvKickDesc::kShot &&
                                        g_pBall->m_fLastKickTime >= QvMatchTime() - 0.05f;
                    const char* end = struck                                            ? "struck"
                                      : p->m_bPassPending                               ? "a pass ordered instead"
                                      : g_pBall->GetOwner() && g_pBall->GetOwner() != p ? "the ball lost"
                                      : !QvBallIsPlaying()                              ? "the ball went dead"
                                                                                        : "dropped";
                    m.shotOrderEnds[m.shotOrderLeaf[p] + ": " + end]++;
                }
                before = pending;
            }
    }

    void TraceShots(SFigures& m) const
    {
        SFigures::SShotTrace& s = m.shot;
        const CQvCamp* camp = m_tSim.m_pCamp;
        const CQvKickDesc& k = g_pBall->GetLastKick();
        const CQvSoccerPlayer* kicker = g_pBall->GetLastKicker();
        auto close = [&](const char* end) {
            m.shotWays[s.side][s.key + " " + end]++;
            s.side = -1;
        };
        const bool fresh = kicker && k.m_iTrajectoryMode == CQvKickDesc::kShot && kicker->m_pTeam &&
                           kicker->m_pTeam->m_pRivalGoal && g_pBall->m_fLastKickTime != s.kickTime;
        if (s.side >= 0)
        {
            const CQvSoccerPlayer* toucher = camp->m_pLastToucher;
            const CQvSoccerTeam* rivals = s.kicker->GetRivalTeam();
            ++s.frames;
            s.deadFrames += !QvBallIsPlaying();
            if (FixtureGoals() > s.goals)
                close(toucher && toucher->m_pTeam != s.kicker->m_pTeam ? "goal-off-a-rival" : "goal");
            else if (toucher && toucher != s.kicker && rivals && toucher == rivals->m_pGoalkeeper)
                close("keeper");
            else if (toucher && toucher != s.kicker)
                close(toucher->m_pTeam == s.kicker->m_pTeam ? "mate" : "rival");
            else if (s.deadFrames > 90)
                close("out");
            else if (fresh || s.frames > 240)
                close("loose");
        }
        if (!fresh)
            return;
        s.kickTime = g_pBall->m_fLastKickTime;
        s.kicker = kicker;
        s.side = kicker->m_pTeam == camp->m_pTeams[0] ? 0 : 1;
        s.frames = s.deadFrames = 0;
        s.goals = FixtureGoals();
        const CQvEVector3 goal = kicker->m_pTeam->m_pRivalGoal->GetPosition();
        const CQvEVector3 at = kicker->GetPosition();
        const float d = std::hypot(at.x - goal.x, at.z - goal.z);
        // The aim as the target chooser leaves it: the top corner (the rule
        // said goal), inside the mouth (an open goal), or off it.
        const float tx = std::fabs(k.m_vTarget.x - goal.x), ty = k.m_vTarget.y;
        const char* aim = std::fabs(tx - 0.75f * CQvGoal::kHalfWidth) < 0.02f && ty > 1.5f && ty < 2.44f ? "top"
                          : tx < CQvGoal::kHalfWidth && ty < 2.44f                                       ? "inside"
                                                                                                         : "off";
        const bool restart = k.m_sAnimation == "SAQUE";
        char key[160];
        std::snprintf(key, sizeof key, "%s%s %s aim-%s",
                      restart                     ? "restart"
                      : g_pBall->m_bFirstTimeKick ? "first-time"
                                                  : "held",
                      k.m_sAnimation.find("CABEZA") != std::string::npos ? "-header" : "",
                      d < 11.0f   ? "<11m"
                      : d < 18.0f ? "<18m"
                      : d < 30.0f ? "<30m"
                                  : ">=30m",
                      aim);
        s.key = key;
        ++m.shotsStruck[s.side];
        m.shotValue[s.side] += kicker->GetCurrentFactor() * kicker->m_fTiro;
        if (const CQvSoccerTeam* rivals = kicker->GetRivalTeam(); rivals && rivals->m_pGoalkeeper)
            m.keeperValue[s.side] += rivals->m_pGoalkeeper->GetCurrentFactor() * rivals->m_pGoalkeeper->m_fDefensa;
    }

    // QV_DUMP_FRAMES=file appends every match frame's state to the file: the
    // ball, the interacting player and each player's place, speed, leaf,
    // pending kick and a hash of the tree nodes he ticked (their names too
    // for the frames from QV_DUMP_FRAMES_FROM to QV_DUMP_FRAMES_TO). Two runs
    // that should be equal are told apart by the first line they differ in.
    void DumpFrame(FILE* out, int frame)
    {
        const CQvCamp* camp = m_tSim.m_pCamp;
        if (!out || !camp || !g_pBall)
            return;
        static const long from =
            std::getenv("QV_DUMP_FRAMES_FROM") ? std::atol(std::getenv("QV_DUMP_FRAMES_FROM")) : -1;
        static const long to = std::getenv("QV_DUMP_FRAMES_TO") ? std::atol(std::getenv("QV_DUMP_FRAMES_TO")) : -1;
        static long counter = 0;
        const long n = counter++;
        const bool full = n >= from && n <= to;
        auto name = [](const CQvSoccerPlayer* p) { return p ? p->GetName() : "-"; };
        const CQvEVector3 b = g_pBall->GetPosition(), v = g_pBall->GetVelocity();
        std::fprintf(out, "%ld f%d t%a ball %a %a %a v %a %a %a owner %s kicker %s interacting %s\n", n, frame,
                     g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f, b.x, b.y, b.z, v.x, v.y, v.z,
                     name(g_pBall->GetOwner()), name(g_pBall->GetLastKicker()),
                     name(camp->m_pInteractingPlayer.load()));
        if (frame == 0 && camp->m_pTeams[0] && camp->m_pTeams[0]->m_tPlayers.Size())
            if (const CQvEAnimListResource* list = camp->m_pTeams[0]->m_tPlayers.m_arrPlayers[0]->m_tAnimQueue.m_pList)
            {
                std::fprintf(out, "list %p", static_cast<const void*>(list));
                for (uint32_t e = 0; e < list->m_arrAnims.count; ++e)
                    std::fprintf(out, " %a", list->m_arrAnims.data[e].m_fMoveFactor);
                std::fprintf(out, "\n");
            }
        for (int t = 0; t < 2; ++t)
            for (int i = 0; camp->m_pTeams[t] && i < camp->m_pTeams[t]->m_tPlayers.Size(); ++i)
            {
                const CQvSoccerPlayer* p = camp->m_pTeams[t]->m_tPlayers.m_arrPlayers[i];
                uint64_t hash = 0xcbf29ce484222325ull;
                std::string names;
                for (const auto* node : p->m_arrVisitedNodes)
                {
                    for (char c : node->GetName())
                        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
                    hash = (hash ^ 0xffu) * 0x100000001b3ull;
                    if (full)
                        names += " " + node->GetName();
                }
                const CQvEVector3 at = p->GetPosition(), pv = p->m_tVelocity, k = p->m_tKick.m_vTarget;
                const SQvEAnimSample a = p->m_tAnimQueue.GetSample();
                const CQvEVector3 r = p->m_tAnimQueue.m_vRootPosition;
                std::fprintf(out,
                             "  %s %a %a %a v %a %a leaf %s kick %d%d %a %a anim %d %a %d %a %a root %a %a nodes "
                             "%016llx%s\n",
                             p->GetName(), at.x, at.y, at.z, pv.x, pv.z, p->m_strActiveLeafName.c_str(),
                             p->m_bPassPending, p->m_bShotPending, k.x, k.z, a.m_iTo, a.m_fToTime, a.m_iFrom,
                             a.m_fFromTime, a.m_fWeight, r.x, r.z, static_cast<unsigned long long>(hash),
                             names.c_str());
            }
    }

    std::string PlayPart(SFigures& m)
    {
        m_tMain.m_sNextScreen = "";
        if (!m_tSim.Initialize())
            return "";
        static FILE* frames = std::getenv("QV_DUMP_FRAMES") ? std::fopen(std::getenv("QV_DUMP_FRAMES"), "w") : nullptr;
        const CQvSoccerPlayer* lastOwner = nullptr;
        const CQvSoccerPlayer* holding = nullptr;
        int holdFrames = 0;
        int looseFrames = 0;
        const char* looseWay = "";
        bool deadSince = false;
        int shots[2] = {}, passes[2] = {};
        for (int f = 0; f < 60 * 60 * 12 && m_tMain.m_sNextScreen.IsEmpty(); ++f)
        {
            m_tSim.Update(1.0f / 60.0f);
            if (!m_tSim.m_pCamp || !g_pBall)
                continue;
            DumpFrame(frames, f);
            // A part far past its length: where the match stands, every ten seconds.
            if (f >= 30000 && f % 600 == 0 && std::getenv("QV_DUMP_HOLD"))
                DumpStall();
            // QV_DUMP_PLAY=1 prints where the play stands every five seconds,
            // and the kick before every goal.
            if (std::getenv("QV_DUMP_PLAY"))
            {
                if (f % 300 == 0)
                    DumpPlay();
                TraceKicks();
            }
            if (std::getenv("QV_DUMP_SHOTS"))
                TraceShots(m);
            if (std::getenv("QV_DUMP_SHOTRULES"))
                TraceShotRules(m);
            if (std::getenv("QV_DUMP_ENDS"))
                TallyEnds(m.byEnd, lastOwner);
            if (std::getenv("QV_DUMP_FACTORS") && f % 60 == 0)
                SampleFactors(m, f == 0);
            for (int t = 0; t < 2; ++t)
                if (const CQvSoccerTeam* team = m_tSim.m_pCamp->m_pTeams[t])
                {
                    shots[t] = team->m_pStats->GetShots();
                    m.tackles[t] = team->m_pStats->m_iTackles;
                    m.fouls[t] = team->m_pStats->m_iFouls;
                    m.yellows[t] = team->m_pStats->CountEvents(E_SIM_EVENT_TAMARILLA);
                    m.reds[t] = team->m_pStats->CountEvents(E_SIM_EVENT_TROJA);
                    m.possessionTime[t] = team->m_pStats->GetPossessionTime();
                    m.injuries[t] = team->m_pStats->CountEvents(E_SIM_EVENT_LESION);
                    m.saves[t] = team->m_pStats->m_iSaves;
                    m.pitchGoals[t] = team->m_pStats->CountEvents(E_SIM_EVENT_GOL) +
                                      team->m_pStats->CountEvents(E_SIM_EVENT_GOL_PENALTI);
                    if (team == m_tSim.m_pCamp->GetLocalTeam())
                        m.homeAway[0] = t, m.homeAway[1] = 1 - t;
                    passes[t] = 0;
                    for (int i = 0; i < team->m_tPlayers.Size(); ++i)
                        passes[t] += team->m_tPlayers.m_arrPlayers[i]->m_aiStats[4];
                }
            TallyRestartsAndShots(m);
            if (std::getenv("QV_DUMP_FINISH"))
                TallyFinish(m, g_pBall->GetOwner(), g_pBall->GetOwner() && g_pBall->GetOwner() != holding, lastOwner);
            if (const CQvSoccerPlayer* owner = g_pBall->GetOwner())
            {
                {
                    const int side = owner->m_pTeam == m_tSim.m_pCamp->m_pTeams[0] ? 0 : 1;
                    m.leafFrames[side][owner->m_strActiveLeafName.c_str()]++;
                    m.lastLeaf = owner->m_strActiveLeafName.c_str();
                    {
                        const CQvEVector3 at = owner->GetPosition();
                        float best = 1e9f;
                        const CQvSoccerPlayer* nr = nullptr;
                        const CQvSoccerTeam* rv = m_tSim.m_pCamp->m_pTeams[1 - side];
                        for (int k = 0; rv && k < rv->m_tPlayers.Size(); ++k)
                        {
                            const CQvEVector3 q = rv->m_tPlayers.m_arrPlayers[k]->GetPosition();
                            const float d = std::sqrt((q.x - at.x) * (q.x - at.x) + (q.z - at.z) * (q.z - at.z));
                            if (d < best)
                                best = d, nr = rv->m_tPlayers.m_arrPlayers[k];
                        }
                        m.nearSum[side] += best;
                        m.wing[side] += std::fabs(at.x) > 20.0f;
                        m.attackThird[side] += owner->GetDistanceToRivalGoalLine(at) < 35.0f;
                        if (nr && best < 6.0f)
                            m.presserLeaf[side][nr->m_strActiveLeafName.c_str()]++;
                    }
                    if (owner != holding)
                    {
                        ++m.spells[side];
                        if (lastOwner)
                        {
                            const int prev = lastOwner->m_pTeam == m_tSim.m_pCamp->m_pTeams[0] ? 0 : 1;
                            m.ends[prev][(prev == side ? 0 : 1) + (holding ? 2 : 0)]++;
                            m.endLeaf[prev][(prev == side ? "mate:" : "rival:") + m.lastLeaf]++;
                        }
                    }
                }
                if (!m.pendingPass.empty())
                    ResolvePass(m, owner);
                if (lastOwner && owner->m_pTeam != lastOwner->m_pTeam)
                {
                    ++m.handovers;
                    m.handoverWays[deadSince || !QvBallIsPlaying() ? "restart"
                                   : holding                       ? "off-the-holder"
                                                                   : looseWay]++;
                }
                if (QvBallIsPlaying())
                    deadSince = false;
                lastOwner = owner;
                const int side = owner->m_pTeam == m_tSim.m_pCamp->m_pTeams[0] ? 0 : 1;
                ++m.ownedFrames[side];
                m.deadFrames[side] += !QvBallIsPlaying();
                holdFrames = owner == holding ? holdFrames + 1 : 1;
                holding = owner;
                if (std::getenv("QV_DUMP_HOLD") && holdFrames >= 600 && holdFrames % 120 == 0)
                    DumpHold(const_cast<CQvSoccerPlayer*>(owner), holdFrames);
                if (holdFrames > m.longestHold)
                {
                    m.longestHold = holdFrames;
                    m.longestHolder = std::string(owner->GetName()) + " (side " + std::to_string(side) + ")";
                }
            }
            else
            {
                // Who kicked the ball this frame: the holder letting it go, or a
                // player meeting the loose ball first time (a one-touch pass
                // or a touch on). A first-time kick ends the pass before it:
                // his side kept the ball or lost it there.
                const CQvSoccerPlayer* kicker = nullptr;
                const char* oneTouch = "";
                const CQvKickDesc& k = g_pBall->GetLastKick();
                if (holding)
                {
                    looseWay = g_pBall->GetLastKicker() != holding                           ? "lost-without-a-kick"
                               : k.m_iTrajectoryMode == CQvKickDesc::kShot                   ? "shot"
                               : k.m_pReceiver && k.m_pReceiver->m_pTeam == holding->m_pTeam ? "pass-cut-out"
                                                                                             : "kick-to-nobody";
                    if (g_pBall->GetLastKicker() == holding)
                        kicker = holding;
                }
                else if (g_pBall->GetLastKicker() && g_pBall->m_fLastKickTime != m.lastKickTime)
                {
                    kicker = g_pBall->GetLastKicker();
                    oneTouch = "first-time ";
                    if (!m.pendingPass.empty())
                        ResolvePass(m, kicker);
                }
                if (kicker && k.m_iTrajectoryMode != CQvKickDesc::kShot && QvBallIsPlaying())
                {
                    {
                        const CQvEVector3 from = kicker->GetPosition();
                        const float d = std::sqrt((k.m_vTarget.x - from.x) * (k.m_vTarget.x - from.x) +
                                                  (k.m_vTarget.z - from.z) * (k.m_vTarget.z - from.z));
                        const float fwd =
                            kicker->GetDistanceToRivalGoalLine(from) - kicker->GetDistanceToRivalGoalLine(k.m_vTarget);
                        char key[200];
                        std::snprintf(key, sizeof key, "style %d %s%s %02d+ m %s%s%s", kicker->m_iEstilo, oneTouch,
                                      k.m_sAnimation.c_str(), std::min(40, static_cast<int>(d / 10.0f) * 10),
                                      fwd > 3.0f    ? "fwd"
                                      : fwd < -3.0f ? "back"
                                                    : "side",
                                      !k.m_pReceiver                              ? " noone"
                                      : k.m_pReceiver->m_pTeam != kicker->m_pTeam ? " TO-RIVAL"
                                                                                  : "",
                                      k.m_bCancelIfUnconfirmed ? " fallback" : "");
                        m.pendingPass = key;
                        m.passTeam = kicker->m_pTeam;
                        m.kickFrom = from;
                        m.kickLen = d;
                        m.passTo = k.m_pReceiver && k.m_pReceiver->m_pTeam == kicker->m_pTeam ? k.m_pReceiver : nullptr;
                        m.passAim = k.m_vTarget;
                        m.recvTrace.clear();
                        m.recvFrames = 0;
                        m.recvNearest = 1e9f;
                        m.recvGlanced = m.rivalGlanced = m.recvWasTarget = false;
                        if (std::getenv("QV_DUMP_RECV") && m.passTo)
                        {
                            char head[300];
                            const CQvEVector3 r = m.passTo->GetPosition();
                            std::snprintf(head, sizeof head,
                                          "  kick %s from (%.1f %.1f) aim (%.1f %.1f) recv %s at (%.1f %.1f) "
                                          "recv-to-aim %.1f m pase %.2f factor %.2f\n",
                                          key, from.x, from.z, k.m_vTarget.x, k.m_vTarget.z, m.passTo->GetName(), r.x,
                                          r.z, std::hypot(k.m_vTarget.x - r.x, k.m_vTarget.z - r.z), kicker->m_fPase,
                                          kicker->GetCurrentFactor());
                            m.recvTrace = head;
                        }
                    }
                }
                holding = nullptr;
            }
            m.lastKickTime = g_pBall->m_fLastKickTime;
            looseFrames = !g_pBall->GetOwner() && QvBallIsPlaying() ? looseFrames + 1 : 0;
            m.longestLoose = std::max(m.longestLoose, looseFrames);
            if (std::getenv("QV_DUMP_RECV") && !m.pendingPass.empty() && m.passTo && !g_pBall->GetOwner())
                TraceReception(m);
            if (!QvBallIsPlaying() && !m.pendingPass.empty())
            {
                if (std::getenv("QV_DUMP_RECV") && m.passTo)
                    EndReceptionTrace(m, nullptr, "out");
                m.passWays[m.pendingPass + " out"]++;
                m.pendingPass.clear();
            }
            deadSince = deadSince || !QvBallIsPlaying();
        }
        // QV_DUMP_STALL=1: where a part that never ended stands.
        if (m_tMain.m_sNextScreen.IsEmpty() && std::getenv("QV_DUMP_STALL"))
            PrintStall(m_tSim);
        for (int t = 0; t < 2; ++t)
        {
            // The team's shots run over the whole match, the players' passes over the part.
            m.shots[t] = shots[t];
            m.passes[t] += passes[t];
        }
        if (std::getenv("QV_DUMP_ENDS"))
        {
            PrintEnds(m.byEnd);
            std::printf("   balance (reason minute local-add visitor-add forecast):");
            if (m_tSim.m_pCamp)
                for (const SQvBalanceRecord& r : m_tSim.m_pCamp->GetBalanceLog())
                    std::printf(" %d@%d %+.3f/%+.3f %d-%d", r.m_iEventReason, r.m_iMinute, r.m_fLocalAdd,
                                r.m_fVisitorAdd, r.m_iLocalForecastGoals, r.m_iVisitorForecastGoals);
            std::printf("\n");
            for (int t = 0; t < 2 && m_tSim.m_pCamp; ++t)
                if (const CQvSoccerTeam* team = m_tSim.m_pCamp->m_pTeams[t])
                {
                    const TTacticMod& k = team->m_tTacticMod;
                    std::printf("   side %d %s: scheme %d style %d tackling %d marking %d pressing %d passing %d "
                                "shooting %d dribbling %d clearances %d finishing %d\n",
                                t,
                                team == m_tSim.m_pCamp->m_pFirstHumanTeam || team == m_tSim.m_pCamp->m_pSecondHumanTeam
                                    ? "managed"
                                    : "computer",
                                team->GetPlayedEsquema(), team->GetEstilo(), k.entrada, k.marcajes, k.presion, k.pases,
                                k.tiro, k.conduccion, k.despejes, k.finalizacion);
                }
        }
        m.byEnd = {};
        if (std::getenv("QV_DUMP_FACTORS") && m.factorSamples)
        {
            std::printf("   part mean factors: base %.3f-%.3f, current %.3f-%.3f\n", m.baseFactor[0] / m.factorSamples,
                        m.baseFactor[1] / m.factorSamples, m.currentFactor[0] / m.factorSamples,
                        m.currentFactor[1] / m.factorSamples);
            if (m_tSim.m_pCamp)
                for (const SQvBalanceRecord& r : m_tSim.m_pCamp->GetBalanceLog())
                    std::printf("   balance %d@%d perf %.3f/%.3f add %+.3f/%+.3f forecast %d-%d\n", r.m_iEventReason,
                                r.m_iMinute, r.m_fLocalPerf, r.m_fVisitorPerf, r.m_fLocalAdd, r.m_fVisitorAdd,
                                r.m_iLocalForecastGoals, r.m_iVisitorForecastGoals);
            m.baseFactor[0] = m.baseFactor[1] = m.currentFactor[0] = m.currentFactor[1] = 0.0;
            m.factorSamples = 0;
        }
        if (std::getenv("QV_DUMP_SPELLS"))
        {
            std::printf("  part end: owned %d-%d frames, shots %d-%d, tackles %d-%d, spells %d-%d\n", m.ownedFrames[0],
                        m.ownedFrames[1], m.shots[0], m.shots[1], m.tackles[0], m.tackles[1], m.spells[0], m.spells[1]);
            for (int t = 0; t < 2 && m_tSim.m_pCamp; ++t)
                if (const CQvSoccerTeam* team = m_tSim.m_pCamp->m_pTeams[t])
                {
                    const TTacticMod& k = team->m_tTacticMod;
                    std::printf("    side %d style %d tackling %d marking %d pressing %d passing %d shooting %d "
                                "dribbling %d clearances %d finishing %d\n",
                                t, team->GetEstilo(), k.entrada, k.marcajes, k.presion, k.pases, k.tiro, k.conduccion,
                                k.despejes, k.finalizacion);
                }
        }
        const std::string next = m_tMain.m_sNextScreen.c_str();
        m_tSim.Shutdown();
        m_tMain.m_sNextScreen = "";
        return next;
    }
};

TEST_P(QvMatchRecordRoundTest, AMatchLooksLikeFootball)
{
    const int i = GetParam();
    const int round = i / kPerRound, k = i % kPerRound;
    const char* seedBase = std::getenv("QV_ROUND_SEED");
    const char* only = std::getenv("QV_ROUND_FIXTURE");
    CQvnPartido* chosen = nullptr;
    uint32_t seed = 0;
    if (only)
    {
        // QV_ROUND_FIXTURE=n plays the n-th league fixture of the calendar
        // alone, under the seed QV_ROUND_SEED (0 by default): a match seen
        // elsewhere played again.
        if (i != 0)
            GTEST_SKIP() << "one fixture alone";
        const std::vector<CQvnPartido*> all = LeagueFixtures();
        const size_t n = std::strtoul(only, nullptr, 10);
        ASSERT_LT(n, all.size());
        chosen = all[n];
        seed = seedBase ? static_cast<uint32_t>(std::strtoul(seedBase, nullptr, 10)) : 0u;
    }
    else
    {
        const std::vector<CQvnPartido*> fixtures = RoundFixtures("liga_fr", round + 1);
        ASSERT_EQ(fixtures.size(), static_cast<size_t>(kPerRound));
        chosen = fixtures[static_cast<size_t>(k)];
        // QV_ROUND_SEED=n plays every round under other seeds (n + 1000 x the round + the fixture's place).
        seed = (seedBase ? static_cast<uint32_t>(std::strtoul(seedBase, nullptr, 10)) + 1000u * round
                         : kRoundSeeds[round]) +
               static_cast<uint32_t>(k);
    }
    CQvnPartido& fixture = *chosen;
    m_tMain.m_pPartidoActual = &fixture;
    m_tSim.SetSeed(seed);
    static SQvShotAngleTrace angles;
    if (std::getenv("QV_DUMP_SHOTRULES"))
        g_pShotAngleTrace = &angles;
    // QV_POOL_WORKERS=n: the pool's n workers woken for every frame's jobs.
    if (const char* workers = std::getenv("QV_POOL_WORKERS"))
    {
        m_tSim.m_tThreadPool.Start(static_cast<uint32_t>(std::atoi(workers)), true);
        m_tSim.m_tThreadPool.SetCallerAloneNs(0);
    }
    CQvnEquipo* home = fixture.GetEquipoLocal();
    CQvnEquipo* away = fixture.GetEquipoVisitante();
    ASSERT_TRUE(home && away);
    // Only a manager's fixture goes to the 3-D match: he takes the home side
    // in every other match and plays the line-up and tactic his staff
    // would pick for a computer club.
    CQvnEquipo* managed = i % 2 == 0 ? home : away;
    managed->ActualizarPlantilla();
    CQvnEmpleadoEquipoTecnico::SeleccionarAlineacionCorrecta(managed, fixture.GetCompeticion().c_str());
    CQvnEmpleadoEquipoTecnico::ModificarTacticaAutomatica(managed, &fixture);
    Manage(managed);
    WatchFromKickOff(fixture, m_tSim);
    const float perfHome = home->GetRendimientoTitulares(&fixture);
    const float perfAway = away->GetRendimientoTitulares(&fixture);

    SFigures m;
    ASSERT_EQ(PlayPart(m), "Scr_MitadPartido");
    WatchFromHalfTime(fixture, m_tSim);
    const std::string end = PlayPart(m);
    const int goals[2] = {fixture.GetGoles(true), fixture.GetGoles(false)};
    const int owned = m.ownedFrames[0] + m.ownedFrames[1];
    const int homeShare = owned ? 100 * m.ownedFrames[0] / owned : 0;
    std::printf(
        "match %3d (seed %u) %d %.3f v %d %.3f: %d-%d (%s), possession %d%%-%d%%, %d changes of hands, shots %d-%d, "
        "passes %d-%d, tackles %d-%d, fouls %d-%d, yellow cards %d-%d, red cards %d-%d, possession time %.0f-%.0f s, "
        "record's possession %.0f%%, held out of play %d-%d frames, longest hold %.0f s by %s, longest loose ball %.0f "
        "s\n",
        i + 1, seed, fixture.GetEquipoLocalId(), perfHome, fixture.GetEquipoVisitanteId(), perfAway, goals[0], goals[1],
        end.c_str(), homeShare, owned ? 100 - homeShare : 0, m.handovers, m.shots[0], m.shots[1], m.passes[0],
        m.passes[1], m.tackles[0], m.tackles[1], m.fouls[0], m.fouls[1], m.yellows[0], m.yellows[1], m.reds[0],
        m.reds[1], m.possessionTime[0], m.possessionTime[1],
        fixture.GetParte(1) ? fixture.GetParte(1)->GetPosesion(true) : -1.0f, m.deadFrames[0], m.deadFrames[1],
        m.longestHold / 60.0f, m.longestHolder.c_str(), m.longestLoose / 60.0f);
    if (std::getenv("QV_DUMP_PASSES"))
        for (const auto& [key, n] : m.passWays)
            std::printf("  pass %s %d\n", key.c_str(), n);
    if (std::getenv("QV_DUMP_SHOTS"))
        for (int t = 0; t < 2; ++t)
        {
            const int n = std::max(1, m.shotsStruck[t]);
            std::printf("  shots struck by side %d (%s): %d, taker's value %.3f, rival keeper's %.3f\n", t,
                        (t == 0 ? perfHome >= perfAway : perfAway > perfHome) ? "stronger" : "weaker", m.shotsStruck[t],
                        m.shotValue[t] / n, m.keeperValue[t] / n);
            for (const auto& [key, count] : m.shotWays[t])
                std::printf("   shot %s %d\n", key.c_str(), count);
        }
    if (std::getenv("QV_DUMP_SHOTRULES"))
    {
        std::vector<std::pair<int, std::string>> order;
        for (const auto& [key, c] : m.shotRules)
            order.emplace_back(std::atoi(key.c_str()), key);
        std::sort(order.begin(), order.end());
        for (const auto& [number, key] : order)
        {
            const SFigures::SRuleCount& c = m.shotRules[key];
            std::printf("  shot rule %*s%s -> %s: reached %ld ticks, held %ld, entered %ld\n", 2 * c.depth, "",
                        key.c_str(), c.body.c_str(), c.reached, c.held, c.entered);
        }
        for (const auto& [key, c] : m.shotLeaves)
            std::printf("  shot leaf of rule %s: ticked %ld, entered %ld\n", key.c_str(), c.held, c.entered);
        for (const auto& [key, n] : m.shotOrderEnds)
            std::printf("  shot ordered by %s %d\n", key.c_str(), n);
    }
    if (std::getenv("QV_DUMP_SHOTRULES") && g_pShotAngleTrace)
    {
        static const char* const kSteps[QV_SHOT_ANGLE_STEPS] = {
            "asked",         "quiet",         "throttled",        "crowded",          "keeper-ahead",
            "narrow",        "narrow-yes",    "near-free",        "near-blocked",     "near-blocked-yes",
            "area-free",     "area-free-yes", "area-blocked",     "area-blocked-yes", "wide-free",
            "wide-free-yes", "wide-blocked",  "wide-blocked-yes", "elsewhere"};
        std::printf("  shot angle:");
        for (int k = 0; k < QV_SHOT_ANGLE_STEPS; ++k)
            std::printf(" %s %llu", kSteps[k],
                        static_cast<unsigned long long>(g_pShotAngleTrace->m_aCounts[k].exchange(0)));
        std::printf("\n");
    }
    if (std::getenv("QV_DUMP_RECV"))
        for (const auto& [key, n] : m.recvWays)
            std::printf("  reception %s %d\n", key.c_str(), n);
    if (std::getenv("QV_DUMP_FINISH"))
        for (int t = 0; t < 2; ++t)
        {
            std::printf("  side %d finishing zone: %.1f s outside the big area, %.1f s in it; spells reaching it %d, "
                        "the area %d\n",
                        t, m.finishFrames[t][0] / 60.0f, m.finishFrames[t][1] / 60.0f, m.finishSpells[t][0],
                        m.finishSpells[t][1]);
            std::printf("   outside the area:");
            PrintMost(m.finishLeaf[t][0], 12, 60.0f);
            std::printf("   in the area:");
            PrintMost(m.finishLeaf[t][1], 12, 60.0f);
            std::printf("   spells there ended:");
            PrintMost(m.finishEnd[t], 12, 1.0f);
            std::printf("   shots ordered:");
            PrintMost(m.shotOrders[t], 12, 1.0f);
            std::printf("   shots struck:");
            PrintMost(m.shotKicks[t], 12, 1.0f);
            std::printf("   goals by the last shot struck:");
            PrintMost(m.goalKicks[t], 12, 1.0f);
        }
    if (std::getenv("QV_DUMP_SPELLS"))
    {
        std::printf("  changes of hands by way:");
        PrintMost(m.handoverWays, 8, 1.0f);
    }
    if (std::getenv("QV_DUMP_SPELLS"))
        for (int t = 0; t < 2; ++t)
        {
            std::printf(
                "  side %d: %d spells, mean %.2f s; ends mate-loose %d rival-loose %d mate-direct %d rival-direct %d\n",
                t, m.spells[t], m.spells[t] ? m.ownedFrames[t] / 60.0f / m.spells[t] : 0.0f, m.ends[t][0], m.ends[t][1],
                m.ends[t][2], m.ends[t][3]);
            std::printf("   nearest rival %.1f m, wing %.0f%%, attacking third %.0f%%; the nearest rival within 6 m:",
                        m.nearSum[t] / std::max(1, m.ownedFrames[t]), 100.0 * m.wing[t] / std::max(1, m.ownedFrames[t]),
                        100.0 * m.attackThird[t] / std::max(1, m.ownedFrames[t]));
            PrintMost(m.presserLeaf[t], 8, 60.0f);
            std::printf("   ends by leaf:");
            PrintMost(m.endLeaf[t], 14, 1.0f);
            std::printf("   ");
            PrintMost(m.leafFrames[t], 12, 60.0f);
        }
    ASSERT_EQ(end, "Scr_FinalPartido") << "the match did not reach full time";
    ASSERT_EQ(fixture.GetEstado(), CQvnPartido::ESTADO_JUGADO);
    ASSERT_GT(owned, 0);
    // The band holds the match's own figure, the one its record keeps: a
    // pass or a clearance in flight stays with the kicker's side until
    // somebody takes the ball. The frames on a holder's feet alone give a
    // side that passes nothing while the ball travels and count restarts
    // held out of play; they are printed above as "possession".
    const CQvnPartePartido* last = fixture.GetParte(1);
    ASSERT_NE(last, nullptr);
    EXPECT_GE(last->GetPosesion(true), 30.0f);
    EXPECT_LE(last->GetPosesion(true), 70.0f);
    EXPECT_GT(m.shots[0] + m.shots[1], 0);

    // The record holds what the pitch did and nothing else: its goals, cards
    // and injuries side by side with the sides' own.
    const int* side = m.homeAway;
    std::printf(
        "   saves %d-%d (the record's %d-%d), shots struck %d-%d, on target %d-%d; restarts: throw-ins %d, goal "
        "kicks %d, corners %d, free kicks %d (offsides %d), penalties %d; injuries %d-%d\n",
        m.keeperStops[side[0]], m.keeperStops[side[1]], m.saves[side[0]], m.saves[side[1]], m.struck[side[0]],
        m.struck[side[1]], m.onTarget[side[0]], m.onTarget[side[1]], m.restarts[E_TIPO_SAQUE_BANDA],
        m.restarts[E_TIPO_SAQUE_PUERTA], m.restarts[E_TIPO_SAQUE_CORNER], m.restarts[E_TIPO_SAQUE_FALTA], m.offsides,
        m.restarts[E_TIPO_SAQUE_PENALTI], m.injuries[side[0]], m.injuries[side[1]]);
    std::printf("   keepers: out at a carrier %.1f-%.1f s; shots struck past a keeper off his line %d-%d, goals from "
                "them %d-%d\n",
                m.keeperRushFrames[side[0]] / 60.0f, m.keeperRushFrames[side[1]] / 60.0f, m.keeperOutShots[side[0]],
                m.keeperOutShots[side[1]], m.keeperOutGoals[side[0]], m.keeperOutGoals[side[1]]);
    for (int k = 0; k < 2; ++k)
    {
        const bool local = k == 0;
        size_t yellows = 0, reds = 0, injuries = 0;
        for (uint32_t i = 0; i < fixture.GetNumPartes(); ++i)
        {
            yellows += fixture.GetParte(i)->GetAmarillas(local).size();
            reds += fixture.GetParte(i)->GetRojas(local).size();
            injuries += fixture.GetParte(i)->GetLesionados(local).size();
        }
        EXPECT_EQ(goals[k], m.pitchGoals[side[k]]) << (local ? "home" : "away") << " goals";
        EXPECT_EQ(yellows, static_cast<size_t>(m.yellows[side[k]])) << (local ? "home" : "away") << " yellow cards";
        EXPECT_EQ(reds, static_cast<size_t>(m.reds[side[k]])) << (local ? "home" : "away") << " red cards";
        EXPECT_EQ(injuries, static_cast<size_t>(m.injuries[side[k]])) << (local ? "home" : "away") << " injuries";
    }
    // However he swings between his leaves, a holder hands the ball on.
    EXPECT_LE(m.longestHold, 30 * 60) << "held by " << m.longestHolder;

    STally& t = Tally();
    ++t.played;
    t.goals += goals[0] + goals[1];
    t.draws00 += goals[0] + goals[1] == 0;
    const int margin = perfHome >= perfAway ? goals[0] - goals[1] : goals[1] - goals[0];
    t.strongerWon += margin > 0;
    t.strongerLost += margin < 0;
    t.homeWins += goals[0] > goals[1];
    t.draws += goals[0] == goals[1];
    t.awayWins += goals[0] < goals[1];
    t.saves += m.keeperStops[0] + m.keeperStops[1];
    t.recordSaves += m.saves[0] + m.saves[1];
    t.shots += m.struck[0] + m.struck[1];
    t.onTarget += m.onTarget[0] + m.onTarget[1];
    t.corners += m.restarts[E_TIPO_SAQUE_CORNER];
    t.throwIns += m.restarts[E_TIPO_SAQUE_BANDA];
    t.goalKicks += m.restarts[E_TIPO_SAQUE_PUERTA];
    t.freeKicks += m.restarts[E_TIPO_SAQUE_FALTA];
    t.penalties += m.restarts[E_TIPO_SAQUE_PENALTI];
    t.tackles += m.tackles[0] + m.tackles[1];
    t.fouls += m.fouls[0] + m.fouls[1];
    t.yellows += m.yellows[0] + m.yellows[1];
    t.reds += m.reds[0] + m.reds[1];
    t.offsides += m.offsides;
    t.longestHold = std::max(t.longestHold, m.longestHold / 60.0f);
    t.keeperRush += (m.keeperRushFrames[0] + m.keeperRushFrames[1]) / 60.0f;
    t.keeperOutShots += m.keeperOutShots[0] + m.keeperOutShots[1];
    t.keeperOutGoals += m.keeperOutGoals[0] + m.keeperOutGoals[1];
}

INSTANTIATE_TEST_SUITE_P(Seeds, QvMatchRecordRoundTest, ::testing::Range(0, QvMatchRecordRoundTest::kMatches));
#endif
