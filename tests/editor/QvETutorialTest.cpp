// The editor tutorial on a fixture floor: its floor conditions' share of
// tiles, the camera height at equality, the command gate, the step label,
// the half-second checks, and the paths its names build.
#include <gtest/gtest.h>

#include <string>

#include "core/InputEngine.h"
#include "editor/FloorFixture.h"
#include "editor/QvETutorial.h"
#include "platform/input/ScriptedInput.h"
#include "ui/controls/QvEUILabel.h"

namespace {

double g_dNow = 100.0;
double TestNow() { return g_dNow; }

} // namespace

class QvETutorialTest : public FloorFixture
{
protected:
    void SetUp() override
    {
        FloorFixture::SetUp();
        CQvETutorial::s_pfnNow = &TestNow;
        g_dNow = 100.0;
        MakeFloor(12, 12, 4);
        m_pFloor->ReInit();
        m_pTutorial = static_cast<CQvETutorial*>(m_pScene->CreateObject(CQvETutorial::s_iType));
        ASSERT_TRUE(m_pTutorial);
        m_pTutorial->SetName("sample_tutorial");
    }
    void TearDown() override
    {
        if (CQvETutorial::GetCurrent())
            CQvETutorial::GetCurrent()->Stop();
        m_pTutorial = nullptr;
        FloorFixture::TearDown();
    }
    CQvETutorial::Step& AddStep(std::initializer_list<CQvETutorial::Condition*> conditions)
    {
        CQvETutorial::Step& step = *m_pTutorial->m_arrSteps.AddNew();
        for (CQvETutorial::Condition* c : conditions)
            step.m_arrConditions.Append(c);
        return step;
    }
    // The first n tiles of row 2 (from column 1) as an area.
    static CQvEFloorArea Row(int32_t n)
    {
        CQvEFloorArea area;
        for (int32_t i = 0; i < n; ++i)
            area.SetTile(area.m_arrTiles.count, 1 + i % 10, 2 + i / 10, false, 1.0f);
        area.TilesToBoxes();
        return area;
    }
    std::string Label() const { return m_pTutorial->m_pStepLabel->m_Caption.c_str(); }

    CQvETutorial* m_pTutorial = nullptr;
};

TEST_F(QvETutorialTest, EditFloorNeedsEightyFivePercentOfItsTiles)
{
    struct SCase
    {
        int32_t tiles, walls;
        bool met;
    } cases[] = {{20, 17, true}, {20, 16, false}, {3, 2, true}, {3, 1, false}, {0, 0, true}};
    for (const SCase& k : cases)
    {
        SCOPED_TRACE(std::to_string(k.tiles) + " / " + std::to_string(k.walls));
        for (int32_t c = 1; c < 11; ++c)
            for (int32_t r = 1; r < 11; ++r)
                Set(c, r, Floor(0.0f));
        CQvETutorial::ConditionEditFloor condition;
        condition.m_uType = CQvETutorial::ConditionEditFloor::TYPE_NO_FLOOR;
        condition.m_tArea = Row(k.tiles);
        for (int32_t i = 0; i < k.walls; ++i)
            Set(1 + i % 10, 2 + i / 10, Wall());
        m_pFloor->ComputeEdgeDistances();
        EXPECT_EQ(condition.IsMet(), k.met);
    }
}

TEST_F(QvETutorialTest, ZoomAtEqualityIsMetInNeitherDirection)
{
    // Without a camera the eye stands at height 0.
    for (bool up : {true, false})
    {
        CQvETutorial::ConditionZoomCamera zoom;
        zoom.m_bUp = up;
        zoom.m_fHeight = 0.0f;
        EXPECT_FALSE(zoom.IsMet()) << up;
        zoom.m_fHeight = up ? -1.0f : 1.0f;
        EXPECT_TRUE(zoom.IsMet()) << up;
    }
    CQvETutorial::ConditionSetPlaying playing;
    playing.m_bPlaying = false;
    EXPECT_TRUE(playing.IsMet());
    playing.m_bPlaying = true;
    EXPECT_FALSE(playing.IsMet());
}

TEST_F(QvETutorialTest, StepsCountTheLabelGateCommandsAndEndOnTheirChecks)
{
    auto zoom = [] {
        auto* z = new CQvETutorial::ConditionZoomCamera();
        z->m_fHeight = 1000.0f;
        z->m_bUp = true;
        return z;
    };
    AddStep({new CQvETutorial::ConditionPushNext()});
    AddStep({zoom()}).m_arrAllowedCmds.Append(CQvEString("undo"));
    AddStep({new CQvETutorial::ConditionPushNext()});
    AddStep({zoom()});
    AddStep({zoom()});
    EXPECT_TRUE(CQvETutorial::IsCommandAllowed("UNDO")) << "no tutorial runs";
    m_pTutorial->Begin();
    ASSERT_EQ(CQvETutorial::GetCurrent(), m_pTutorial);
    EXPECT_EQ(Label(), "1/3");
    EXPECT_TRUE(m_pTutorial->m_pNextButton->m_bVisible) << "a push_next step waits for the button";
    m_pTutorial->NextStep();
    EXPECT_EQ(Label(), "1/3");
    EXPECT_FALSE(m_pTutorial->m_pNextButton->m_bVisible);
    EXPECT_FALSE(CQvETutorial::IsCommandAllowed("UNDO")) << "names compare case-sensitively";
    EXPECT_TRUE(CQvETutorial::IsCommandAllowed("undo"));
    m_pTutorial->StartStep(4);
    EXPECT_EQ(Label(), "3/3");
    EXPECT_TRUE(CQvETutorial::IsCommandAllowed("PASTE")) << "no list: every command";

    // A push_next step never ends by its checks; a step without conditions ends at the first check.
    m_pTutorial->StartStep(0);
    g_dNow += 1.0;
    m_pTutorial->FrameMove(1.0f);
    EXPECT_EQ(m_pTutorial->m_iCurrentStep, 0);
    m_pTutorial->m_arrSteps[4].m_arrConditions.SetCount(0);
    delete m_pTutorial->m_arrSteps[3].m_arrConditions[0];
    m_pTutorial->m_arrSteps[3].m_arrConditions.SetCount(0);
    m_pTutorial->StartStep(3);
    g_dNow += 0.4;
    m_pTutorial->FrameMove(0.4f);
    EXPECT_EQ(m_pTutorial->m_iCurrentStep, 3) << "checks run every half second";
    g_dNow += 0.1;
    m_pTutorial->FrameMove(0.1f);
    EXPECT_EQ(m_pTutorial->m_iCurrentStep, 4);
}

// The interface deletes what it holds at its own teardown, the running tutorial's window among them, before the
// scene deletes the tutorial; "next" on the last step stops the tutorial from inside the button's own click.
TEST_F(QvETutorialTest, AWindowTheInterfaceDeletedIsForgottenAndTheLastNextStopsFromItsOwnClick)
{
    AddStep({new CQvETutorial::ConditionPushNext()});
    m_pTutorial->Begin();
    ASSERT_TRUE(CQvETutorial::GetWindow());
    delete CQvETutorial::GetWindow();
    EXPECT_EQ(CQvETutorial::GetWindow(), nullptr);
    m_pTutorial->StartStep(0);
    m_pTutorial->Stop();
    EXPECT_EQ(CQvETutorial::GetCurrent(), nullptr);

    m_pTutorial->Begin();
    ASSERT_TRUE(m_pTutorial->m_pNextButton);
    m_pTutorial->m_pNextButton->FireEvent(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_EQ(CQvETutorial::GetCurrent(), nullptr) << "past the last step";
    EXPECT_EQ(CQvETutorial::GetWindow(), nullptr);

    // Deleted while it runs, after its window went.
    m_pTutorial->Begin();
    delete CQvETutorial::GetWindow();
    ASSERT_TRUE(m_pScene->RemoveObject(m_pTutorial));
    delete m_pTutorial;
    m_pTutorial = nullptr;
    EXPECT_EQ(CQvETutorial::GetCurrent(), nullptr);
}

TEST_F(QvETutorialTest, NamesBuildPathsInsideTheGamesFolders)
{
    CQvEString path;
    EXPECT_TRUE(CQvETutorial::MakeVoicePath(path, "sample_tutorial", 2));
    EXPECT_STREQ(path.c_str(), "Sfx\\Tutorials\\sample_tutorial_02.ogg");
    for (const char* bad : {"..", "..\\..\\x", "a/b", "c:x", ""})
        EXPECT_FALSE(CQvETutorial::MakeVoicePath(path, bad, 0)) << bad;
    EXPECT_TRUE(CQvETutorial::IsSafeMapPath("Levels\\Sample_Floor.qet"));
    EXPECT_TRUE(CQvETutorial::IsSafeMapPath("Levels\\a..b.qet"));
    for (const char* bad : {"..\\x.qet", "Levels\\..\\..\\x.qet", "\\abs.qet", "/abs.qet", "c:\\x.qet"})
        EXPECT_FALSE(CQvETutorial::IsSafeMapPath(bad)) << bad;
}

TEST_F(QvETutorialTest, RightShiftAndNSkipAStepOnlyWhileTheWindowHasTheFocus)
{
    plat::CScriptedInput input;
    int window = 0, other = 0;
    plat::SetInputSystem(&input);
    input.SetForegroundWindow(&window);
    input.SetFocusWindow(&window);
    ASSERT_EQ(g_pInputEngine->Init(nullptr, &window, false), S_OK);
    CQvETutorial::Step& step = AddStep({new CQvETutorial::ConditionPushNext()});
    EXPECT_FALSE(step.AllMet());
    input.SetKey(0x36, true);
    input.SetKey(0x31, true);
    g_pInputEngine->FrameMove(1.0f / 60.0f);
    EXPECT_TRUE(step.AllMet());
    input.SetFocusWindow(&other);
    input.SetForegroundWindow(&other);
    g_pInputEngine->FrameMove(1.0f / 60.0f);
    EXPECT_FALSE(step.AllMet()) << "another window has the focus";
    g_pInputEngine->Shutdown();
    plat::SetInputSystem(nullptr);
}
