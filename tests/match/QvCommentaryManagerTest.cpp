// The match commentary on a headless scene with OpenAL Soft's loopback
// device: the comment bank, the files of each code, the queue by priority and
// time, the introduction and the kick comments, and requests from jobs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <thread>
#include <vector>

#include "app/QvnProperties.h"
#include "audio/OggWriter.h"
#include "audio/QvESoundManager.h"
#include "core/QvETrace.h"
#include "effects/QvEEffectInstance.h"
#include "effects/QvEEffectResource.h"
#include "effects/QvESound.h"
#include "game/QvnMain.h"
#include "match/QvCommentaryManager.h"
#include "match/QvnSimMain.h"
#include "match/states/QvMatchStates.h"
#include "matchsim/CommentsParams.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEProperty.h"
#include "scene/QvEScene.h"
#include "scene/SceneTestSupport.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"

namespace {
constexpr uint32_t kRate = 44100;

// The application's running time as the test sets it.
class CTestClock : public IQvnSimApp
{
public:
    float GetApplicationTime() override { return m_fNow; }
    void GetCommentsVolumes(float& volume, float& spanish, float& italian) override
    {
        volume = m_fVolume;
        spanish = 0.65f;
        italian = 0.9f;
    }
    float m_fNow = 100.0f;
    float m_fVolume = 1.0f;
};

class QvCommentaryManagerTest : public SceneStateTest
{
protected:
    void SetUp() override
    {
        SceneStateTest::SetUp();
        m_pTrace = new CTraceCapture;
        m_pRegistry = new CQvnProperties;
        m_pScene = new CQvEScene;
        ASSERT_TRUE(g_pSoundManager->InitLoopback(kRate, 16));
        g_pSoundManager->m_bSoundOn = true;
        QvnSetSimApp(&m_tClock);
        m_tMain.m_sCurrentScreen = "Scr_Simulador";
        g_pQvnMain = &m_tMain;
        m_pManager = new CQvCommentaryManager;
        g_pCommentaryManager = m_pManager;

        const std::string tone = MakeOggTone(2.0f);
        for (const char* file : {"GOLENT01S.ogg", "GOLENT02S.ogg", "PASLAR.ogg", "golcen01a.OGG", "T3A01S.ogg",
                                 "T3B01S.ogg", "T4A01S.ogg", "MINU01S.ogg", "PASATR01S.ogg"})
            m_tFiles.Dir().Write(std::string("sfx/comments/") + file, tone);
        // A folder whose name matches is no sound.
        m_tFiles.Dir().Write("sfx/comments/GOLENTX.ogg/readme.txt", "x");

        CCommentsParams* bank = CQvCommentaryManager::GetCommentsParams(true);
        ASSERT_NE(bank, nullptr);
        Bank("T3", 0.0f, 10.0f, 0.0f, 3);
        Bank("T4", 0.0f, 10.0f, 0.0f, 4);
        Bank("C5", 0.0f, 10.0f, 0.0f, 5);
        Bank("C7", 0.0f, 10.0f, 0.0f, 7);
        Bank("ZERO", 0.0f, 0.0f, 0.0f, 2);
        Bank("MINU", 0.0f, 5.0f, 30.0f, 1);
        Bank("NEG", -5.0f, -1.0f, -2.0f, 2);
        Bank("LATE", 2.0f, 3.0f, 0.0f, 2);
        m_pManager->ResetForMatch();
    }

    void TearDown() override
    {
        g_pCommentaryManager = nullptr;
        g_pQvnMain = nullptr;
        g_pQvMatchGameState = nullptr;
        QvnSetSimApp(nullptr);
        // The sounding comment goes before the scene it plays in.
        delete m_pManager;
        delete m_pScene;
        g_tSceneCommon.Clear();
        g_pSoundManager->Shutdown();
        delete m_pRegistry;
        CQvEObjectDesc::DestroyTypes();
        CQvEProperty::DestroyOwned();
        delete m_pTrace;
        SceneStateTest::TearDown();
    }

    static void Bank(const char* name, float minDelay, float maxDelay, float minPeriod, int32_t priority)
    {
        CCommentsParams::CommentParams p;
        p.m_Name = name;
        p.m_fMinDelay = minDelay;
        p.m_fMaxDelay = maxDelay;
        p.m_fMinPeriod = minPeriod;
        p.m_iPriority = priority;
        CQvCommentaryManager::GetCommentsParams(false)->m_arrParams.Append(p);
    }

    void Add(const char* code) { m_pManager->AddComment(CQvCommentaryMessage(code)); }

    // One frame: the comment's sound and the effect instances move on, then the manager.
    void Frame(float seconds = 1.0f / 60.0f)
    {
        m_tClock.m_fNow += seconds;
        std::vector<int16_t> samples(2 * kRate / 60);
        g_pSoundManager->RenderLoopback(samples.data(), kRate / 60);
        m_pScene->UpdateObjects(seconds, CQvEEffectInstance::s_iType);
        m_pManager->Update(seconds);
    }

    std::vector<std::string> Queued() const
    {
        std::vector<std::string> codes;
        for (const CQvCommentaryMessage& m : m_pManager->GetQueue())
            codes.push_back(m.m_sCode.c_str());
        return codes;
    }

    // The codes launched since the start, from the trace.
    std::vector<std::string> Launched() const
    {
        std::vector<std::string> codes;
        const std::string mark = "Lanzando comentario ";
        for (const std::string& line : m_pTrace->Lines())
            if (const size_t at = line.find(mark); at != std::string::npos)
                codes.push_back(line.substr(at + mark.size()));
        for (std::string& c : codes)
            c.erase(std::remove(c.begin(), c.end(), '\n'), c.end());
        return codes;
    }

    static CQvESound* SoundOf(const char* code)
    {
        CQvEEffect effect;
        if (!CQvCommentaryManager::LoadCommentCode(effect, code))
            return nullptr;
        CQvESubEffect* first = effect.Get()->m_arrSubEffects.count ? effect.Get()->m_arrSubEffects[0] : nullptr;
        return first && first->m_iKind == CQvESound::s_iKindId ? static_cast<CQvESound*>(first) : nullptr;
    }

    CPackageFixture m_tFiles;
    CTraceCapture* m_pTrace = nullptr;
    CQvnProperties* m_pRegistry = nullptr;
    CQvEScene* m_pScene = nullptr;
    CTestClock m_tClock;
    CQvnMain m_tMain;
    CQvCommentaryManager* m_pManager = nullptr;
};
} // namespace

TEST_F(QvCommentaryManagerTest, EqualPrioritiesKeepTheirOrderBehindHigherOnes)
{
    Add("C5A");
    Add("C5B");
    Add("C7");
    EXPECT_EQ(Queued(), (std::vector<std::string>{"C7", "C5A", "C5B"}));
    // Timing from the bank: now plus the delays.
    EXPECT_FLOAT_EQ(m_pManager->GetQueue()[0].m_fStart, 100.0f);
    EXPECT_FLOAT_EQ(m_pManager->GetQueue()[0].m_fExpiry, 110.0f);
    // A code the bank does not name takes the default record.
    const CQvCommentaryMessage other("XYZ");
    EXPECT_EQ(other.m_iPriority, 1);
    EXPECT_FLOAT_EQ(other.m_fExpiry, 10.0f);
    // Negative times of the bank count as 0.
    const CQvCommentaryMessage negative("NEG1");
    EXPECT_FLOAT_EQ(negative.m_fStart, 0.0f);
    EXPECT_FLOAT_EQ(negative.m_fExpiry, 0.0f);
    EXPECT_FLOAT_EQ(negative.m_fMinPeriod, 0.0f);
    EXPECT_FLOAT_EQ(CQvCommentaryMessage("LATE", 1.5f).m_fStart, 3.5f);
}

TEST_F(QvCommentaryManagerTest, ACommentWithoutDelaysSoundsInItsOwnFrameOrNever)
{
    Add("ZERO1");
    m_pManager->Update(0.0f);
    EXPECT_EQ(Launched(), std::vector<std::string>{"ZERO1"});
    Add("ZERO2");
    Frame();
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(Launched(), std::vector<std::string>{"ZERO1"});
    // A comment not yet due waits in the queue.
    Add("LATE1");
    Frame(1.0f);
    EXPECT_EQ(Queued(), std::vector<std::string>{"LATE1"});
    Frame(1.5f);
    EXPECT_EQ(Launched().back(), "LATE1");
}

TEST_F(QvCommentaryManagerTest, AComparablePriorityWaitsWhileAHigherOneInterrupts)
{
    Add("T3A");
    Frame();
    ASSERT_TRUE(m_pManager->IsCommentSounding());
    EXPECT_EQ(m_pManager->GetCurrentPriority(), 3);
    EXPECT_FALSE(m_pManager->IsQuietMoment());
    Add("T3B");
    Frame();
    EXPECT_EQ(Queued(), std::vector<std::string>{"T3B"});
    Add("T4A");
    Frame();
    EXPECT_EQ(Launched(), (std::vector<std::string>{"T3A", "T4A"}));
    EXPECT_EQ(m_pManager->GetCurrentPriority(), 4);
    EXPECT_EQ(Queued(), std::vector<std::string>{"T3B"});
    // The sounding comment ends: the waiting one had expired meanwhile.
    for (int i = 0; i < 15 * 60 && m_pManager->IsCommentSounding(); ++i)
        Frame();
    EXPECT_FALSE(m_pManager->IsCommentSounding());
    EXPECT_EQ(m_pManager->GetCurrentPriority(), 0);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(QvCommentaryManagerTest, AUnknownCodeIsQueuedButPlaysNothing)
{
    Add("QQQQ");
    EXPECT_EQ(Queued(), std::vector<std::string>{"QQQQ"});
    Frame();
    EXPECT_EQ(Launched(), std::vector<std::string>{"QQQQ"});
    EXPECT_FALSE(m_pManager->IsCommentSounding());
    EXPECT_EQ(m_pManager->GetCurrentPriority(), 0);
}

TEST_F(QvCommentaryManagerTest, MinimumPeriodAndSuppressionKeepACodeOutOfTheQueue)
{
    Add("MINU");
    Frame();
    ASSERT_EQ(Launched(), std::vector<std::string>{"MINU"});
    Add("MINU");
    EXPECT_TRUE(Queued().empty());
    SoundOf("MINU")->m_dLastStartTime -= 31.0;
    Add("MINU");
    EXPECT_EQ(Queued(), std::vector<std::string>{"MINU"});

    // The kick-off keeps the back pass quiet for 10 s plus its period.
    EXPECT_TRUE(m_pManager->HoldComment("PASATR", 10.0f));
    EXPECT_FALSE(m_pManager->HoldComment("NOSUCH", 10.0f));
    SQvKickGeometry pitch;
    pitch.corners[0] = CQvEVector3(-34.0f, 0.0f, -52.5f);
    pitch.corners[1] = CQvEVector3(34.0f, 0.0f, -52.5f);
    pitch.corners[2] = CQvEVector3(-34.0f, 0.0f, 52.5f);
    const CQvEString code = m_pManager->ChooseKickComment(pitch, CQvEVector3(0.0f, 0.0f, 0.0f),
                                                          CQvEVector3(0.0f, 0.0f, -10.0f), 6, 2, 100.0f);
    ASSERT_STREQ(code.c_str(), "PASATR");
    m_pManager->AddComment(CQvCommentaryMessage(code.c_str()));
    EXPECT_EQ(Queued(), std::vector<std::string>{"MINU"});
    SoundOf("PASATR")->m_dLastStartTime -= 11.0;
    m_pManager->AddComment(CQvCommentaryMessage(code.c_str()));
    EXPECT_EQ(Queued(), (std::vector<std::string>{"MINU", "PASATR"}));
}

TEST_F(QvCommentaryManagerTest, RequestsAreDroppedAtHigherSpeedsAndOffTheMatchScreen)
{
    CQvnSimMain sim;
    CQvMatchGameState state(&sim);
    g_pQvMatchGameState = &state;
    for (uint32_t speed : {2u, 4u})
    {
        state.m_iSpeed = speed;
        Add("C7");
    }
    EXPECT_TRUE(Queued().empty());
    state.m_iSpeed = 1;
    m_tMain.m_sCurrentScreen = "Scr_TacticasPartido";
    Add("C7");
    EXPECT_TRUE(Queued().empty());
    m_tMain.m_sCurrentScreen = "Scr_Simulador";
    Add("C7");
    EXPECT_EQ(Queued(), std::vector<std::string>{"C7"});
    g_pQvMatchGameState = nullptr;
}

TEST_F(QvCommentaryManagerTest, CommentFilesAreIndexedAsVariantsOfTheirCode)
{
    const struct
    {
        const char* path;
        const char* code;
    } names[] = {{"sfx\\comments\\GOLENT01S.ogg", "GOLENT"},
                 {"sfx\\comments\\golcen01a.OGG", "golcen"},
                 {"sfx\\comments\\PASLAR.ogg", "PASLAR"},
                 {"MINU45.ogg", "MINU45"},
                 {"AB1.ogg", "AB1"},
                 {"ABC12X", "ABC"}};
    for (const auto& n : names)
        EXPECT_STREQ(CQvCommentaryManager::GetCodeOfFile(n.path).c_str(), n.code) << n.path;

    CQvESound* sound = SoundOf("GOLENT");
    ASSERT_NE(sound, nullptr);
    std::vector<std::string> files;
    for (const CQvESound::Sound& s : sound->m_arrSounds)
        files.push_back(s.m_Name.c_str());
    std::sort(files.begin(), files.end());
    // Both variants, and not the folder that matches the pattern.
    EXPECT_EQ(files, (std::vector<std::string>{"sfx\\comments\\GOLENT01S.ogg", "sfx\\comments\\GOLENT02S.ogg"}));
    EXPECT_FALSE(sound->m_bAffectedByGlobalPitch);
    // The Spanish commentary's volume factor.
    EXPECT_FLOAT_EQ(sound->m_tGain.m_fValue, 0.65f);
    // The Italian one where the world's home country is Italy.
    m_tMain.m_iPaisLocal = 1;
    m_tClock.m_fVolume = 0.5f;
    CQvESound* italian = SoundOf("PASLAR");
    ASSERT_NE(italian, nullptr);
    EXPECT_FLOAT_EQ(italian->m_tGain.m_fValue, 0.45f);
    m_tMain.m_iPaisLocal = 0;

    // The empty code indexes the whole folder under names made from the files.
    CQvEEffect none;
    EXPECT_FALSE(CQvCommentaryManager::LoadCommentCode(none, ""));
    for (const char* code : {"golcen", "PASLAR", "T3A", "MINU"})
        EXPECT_NE(m_pScene->FindByNameKey(CQvEEffectResource::s_iType, code), nullptr) << code;
    EXPECT_EQ(m_pScene->FindByNameKey(CQvEEffectResource::s_iType, "GOLENTX"), nullptr);
}

TEST_F(QvCommentaryManagerTest, TheIntroductionIsChosenByCompetitionAndStage)
{
    const struct
    {
        const char* competition;
        int32_t jornada;
        uint32_t flags;
        int32_t division;
        const char* code;
    } rows[] = {
        {"amistosa", 37, 0, 0, "AMISBV"},
        {"liga_es", 37, 0, 0, "JFI00038"},
        {"copa_es", 41, 0x400, 1, "JFI00042"},
        {"liga_es", 7, 0, 0, "JOR00007"},
        {"liga_it", 7, 0, 0, ""},
        {"copa_es", 1, 0x200, 0, "REY16IDA"},
        {"copa_es", 1, 0x800 | 0x4, 0, "REY04VUE"},
        {"copa_es", 1, 0x2000, 0, "REY01FIN"},
        // A cup match with no stage flag has no row.
        {"copa_es", 1, 0, 0, ""},
        {"supercopa_es", 1, 0x4, 0, "SUP01VUE"},
        {"copa_europa", 1, 0x1000, 0, "CAM02IDA"},
        {"copa_europa", 1, 0x2000, 0, "CAM01IDA"},
        {"copa_europa", 3, 0x8000, 0, "CAM08003"},
        {"liga_europa", 1, 0x400 | 0x4, 0, "EUR08VUE"},
        {"liga_europa", 6, 0x4000, 0, "EUR08006"},
        {"supercopa_europa", 1, 0, 0, "SUE01IDA"},
    };
    for (const auto& r : rows)
        EXPECT_STREQ(CQvCommentaryManager::GetIntroCode(r.competition, r.jornada, r.flags, r.division).c_str(), r.code)
            << r.competition << " " << r.jornada << " " << r.flags;

    // Without a fixture the first code is empty; the greetings follow.
    m_pManager->AddIntroComments();
    EXPECT_EQ(Queued(), (std::vector<std::string>{"", "HOLANO1_", "HOLANO2_"}));
}

TEST_F(QvCommentaryManagerTest, KicksAreCommentedByAreaSidePassLengthAndTime)
{
    SQvKickGeometry pitch;
    pitch.corners[0] = CQvEVector3(-34.0f, 0.0f, -52.5f);
    pitch.corners[1] = CQvEVector3(34.0f, 0.0f, -52.5f);
    pitch.corners[2] = CQvEVector3(-34.0f, 0.0f, 52.5f);
    pitch.posts[0] = CQvEVector3(3.66f, 0.0f, 52.5f);
    pitch.posts[1] = CQvEVector3(-3.66f, 0.0f, 52.5f);
    pitch.goalCentre = CQvEVector3(0.0f, 0.0f, 52.5f);
    SQvKickGeometry area = pitch;
    area.targetInArea = true;
    const CQvEVector3 right(20.0f, 0.0f, 20.0f), left(-20.0f, 0.0f, 20.0f);
    const CQvEVector3 postPlus(4.5f, 0.0f, 51.0f), postMinus(-4.5f, 0.0f, 51.0f), spot(1.0f, 0.0f, 41.0f);
    const struct
    {
        CQvEVector3 kicker, target;
        int32_t purpose;
        const char* code;
    } areaRows[] = {
        {right, postPlus, 6, "ARPA1P"},
        {right, postPlus, 2, "ARSA1P"},
        {right, postMinus, 6, "ARPA2P"},
        {left, postMinus, 2, "ARSA1P"},
        {left, postPlus, 6, "ARPA2P"},
        {right, spot, 6, "ARPAPP"},
        {right, CQvEVector3(12.0f, 0.0f, 45.0f), 6, ""},
    };
    for (const auto& r : areaRows)
        EXPECT_STREQ(m_pManager->ChooseKickComment(area, r.kicker, r.target, r.purpose, 2, 100.0f).c_str(), r.code)
            << r.code;
    // From inside the area the ball is not "into" it.
    area.kickerInArea = true;
    EXPECT_STREQ(m_pManager->ChooseKickComment(area, right, postPlus, 6, 2, 100.0f).c_str(), "");
    SQvKickGeometry outside = pitch;
    outside.targetInField = false;
    EXPECT_STREQ(m_pManager->ChooseKickComment(outside, right, left, 6, 2, 100.0f).c_str(), "");

    // Passes: one long comment and one short comment every 5 s at most.
    const CQvEVector3 centre(0.0f, 0.0f, 0.0f);
    float now = 200.0f;
    EXPECT_STREQ(m_pManager->ChooseKickComment(pitch, right, left, 6, 2, now).c_str(), "PASCRU");
    EXPECT_STREQ(m_pManager->ChooseKickComment(pitch, centre, CQvEVector3(5.0f, 0.0f, 40.0f), 6, 2, now).c_str(), "");
    now += 5.5f;
    EXPECT_STREQ(m_pManager->ChooseKickComment(pitch, centre, CQvEVector3(5.0f, 0.0f, 40.0f), 6, 2, now).c_str(),
                 "PASLAR");
    EXPECT_STREQ(m_pManager->ChooseKickComment(pitch, centre, CQvEVector3(2.0f, 0.0f, 8.0f), 6, 2, now).c_str(),
                 "PASCOR");
    EXPECT_STREQ(m_pManager->ChooseKickComment(pitch, centre, CQvEVector3(0.0f, 0.0f, -8.0f), 6, 2, now).c_str(), "");
    now += 5.5f;
    // Only passes of purpose 6 get the short comments; a back pass by the goal defended.
    EXPECT_STREQ(m_pManager->ChooseKickComment(pitch, centre, CQvEVector3(0.0f, 0.0f, -8.0f), 2, 2, now).c_str(), "");
    SQvKickGeometry second = pitch;
    second.defendsFirstGoal = false;
    EXPECT_STREQ(m_pManager->ChooseKickComment(second, centre, CQvEVector3(0.0f, 0.0f, -8.0f), 6, 2, now).c_str(),
                 "PASCOR");
    now += 5.5f;
    EXPECT_STREQ(m_pManager->ChooseKickComment(pitch, centre, CQvEVector3(0.0f, 0.0f, -8.0f), 6, 2, now).c_str(),
                 "PASATR");
    m_pManager->ResetForMatch();
    EXPECT_STREQ(m_pManager->ChooseKickComment(pitch, centre, CQvEVector3(2.0f, 0.0f, 8.0f), 6, 3, now).c_str(), "");
}

TEST_F(QvCommentaryManagerTest, RequestsFromJobsWaitForTheMainThreadInTheJobsOrder)
{
    {
        CQvCommentaryJobScope job(9);
        Add("C5B");
        Add("C5C");
    }
    {
        CQvCommentaryJobScope job(4);
        Add("C5A");
    }
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(m_pManager->GetPendingJobRequests(), 3u);
    m_pManager->ApplyJobRequests();
    EXPECT_EQ(Queued(), (std::vector<std::string>{"C5A", "C5B", "C5C"}));
    EXPECT_EQ(m_pManager->GetPendingJobRequests(), 0u);
}

namespace {
// No scene and no sound: only the requests and the queue.
class QvCommentaryManagerThreadsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tMain.m_sCurrentScreen = "Scr_Simulador";
        g_pQvnMain = &m_tMain;
    }
    void TearDown() override { g_pQvnMain = nullptr; }

    CQvnMain m_tMain;
    CQvCommentaryManager m_tManager;
};
} // namespace

// Several worker threads ask for comments while the main thread looks at the
// pending requests; every request arrives, in key order.
TEST_F(QvCommentaryManagerThreadsTest, RequestsFromSeveralJobsAreAllAppliedInKeyOrder)
{
    constexpr int kThreads = 4, kEach = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < kEach; ++i)
            {
                CQvCommentaryJobScope job(static_cast<uint32_t>(t * kEach + i));
                m_tManager.AddComment(CQvCommentaryMessage(t % 2 ? "C5X" : "C7X"));
            }
        });
    size_t seen = 0;
    while (seen < size_t(kThreads * kEach))
        seen = std::max(seen, m_tManager.GetPendingJobRequests());
    for (std::thread& t : threads)
        t.join();
    m_tManager.ApplyJobRequests();
    std::vector<std::string> queued;
    for (const CQvCommentaryMessage& m : m_tManager.GetQueue())
        queued.push_back(m.m_sCode.c_str());
    ASSERT_EQ(queued.size(), size_t(kThreads * kEach));
    EXPECT_EQ(std::count(queued.begin(), queued.end(), "C7X"), kThreads / 2 * kEach);
    EXPECT_EQ(queued.front(), "C7X");
    EXPECT_EQ(queued.back(), "C5X");
}
