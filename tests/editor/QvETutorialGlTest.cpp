// The sample tutorial read from the game folder and its floor marks drawn on
// OpenGL over the sample level, matching a reference picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/QvECrc32.h"
#include "core/files/QvEFileManager.h"
#include "editor/QvETutorial.h"
#include "editor/floor/QvEFloor.h"
#include "render/FrameTestSupport.h"
#include "render/QvEPostProcess.h"
#include "render/RenderTestSupport.h"
#include "scene/QvEScene.h"
#include "scene/model/QvEModel.h"
#include "support/TraceCapture.h"

namespace {

constexpr UINT kWidth = 160;
constexpr UINT kHeight = 160;

double FixedNow() { return 100.0; }

class QvETutorialGlTest : public qvtest::CFrameTest
{
protected:
    void SetUp() override
    {
        qvtest::CFrameTest::SetUp();
        qvtest::UseGameFolder();
        CQvETutorial::s_pfnNow = &FixedNow;
    }
    void TearDown() override
    {
        if (CQvETutorial::GetCurrent())
            CQvETutorial::GetCurrent()->Stop();
        CQvEPostProcess::Get().ReleaseTargets();
        CQvEModel::PurgeCache(true);
        qvtest::LeaveGameFolder();
        qvtest::CFrameTest::TearDown();
    }
};

CQvETutorial* FirstTutorial(CQvEScene& scene)
{
    const TQvEDArray<CQvEGenericObject*>* list = scene.GetObjects(CQvETutorial::s_iType);
    return list && list->count ? static_cast<CQvETutorial*>((*list)[0]) : nullptr;
}

// The level from straight above its middle with the tutorial on step `step`
// (none for -1); the tutorial draws its marks as the editor's drawing asks it.
std::vector<uint8_t> DrawTutorial(CQvED3DDevice& device, int32_t step)
{
    g_RandomState = kRandomInitialState;
    qvtest::SFrameRig frame;
    CQvEScene scene;
    scene.MakeCurrent();
    if (!scene.Read("Levels\\Sample_Tutorial.qet"))
        return {};
    CQvETutorial* tutorial = FirstTutorial(scene);
    if (!tutorial)
        return {};
    tutorial->Begin();
    CQvEFloor* floor = CQvEFloor::GetCurrent();
    if (!floor)
        return {};
    CQvERenderManager::Light sun;
    sun.m_fColor[0] = sun.m_fColor[1] = sun.m_fColor[2] = 0.9f;
    sun.m_vDirection = CQvEVector3(0.3f, -1.0f, 0.2f);
    CQvERenderManager::ForScene(&scene)->m_arrLights.Append(sun);
    if (step < 0)
        tutorial->Stop();
    else
        tutorial->StartStep(step);
    const float fov = 2.0f * std::atan(12.0f / 60.0f);
    frame.camera.SetFovAspect(fov, fov);
    frame.camera.SetLookAt(CQvEVector3(12.0f, 60.0f, 12.0f), CQvEVector3(12.0f, 0.0f, 12.0f),
                           CQvEVector3(0.0f, 0.0f, 1.0f));
    floor->FrameMove(1.0f / 60.0f);
    qvtest::BeginSceneFrame(device, frame.context, frame.main, scene, 0xFF202020u);
    tutorial->Render();
    qvtest::EndSceneFrame(frame.context, frame.main);
    std::vector<uint8_t> rgba = qvtest::BackBufferRGBA(device, kWidth, kHeight);
    tutorial->Stop();
    floor->ReleaseDeviceResources();
    CQvEPostProcess::Get().ReleaseTargets();
    CQvEScene::s_pCurrent = nullptr;
    return rgba;
}

int Brightness(const std::vector<uint8_t>& rgba, UINT x, UINT y)
{
    const uint8_t* p = &rgba[(size_t(y) * kWidth + x) * 4];
    return p[0] + p[1] + p[2];
}

} // namespace

TEST_F(QvETutorialGlTest, TheSampleTutorialHasThreeStepsOnTheSampleLevel)
{
    CTraceCapture trace;
    CQvEScene scene;
    scene.MakeCurrent();
    ASSERT_TRUE(scene.Read("Levels\\Sample_Tutorial.qet"));
    for (const std::string& line : trace.Lines())
        EXPECT_EQ(line.find("[CQvEProperty"), std::string::npos) << "the file reads without complaint: " << line;
    CQvETutorial* tutorial = FirstTutorial(scene);
    ASSERT_TRUE(tutorial);
    EXPECT_STREQ(tutorial->m_Map.c_str(), "Levels\\Sample_Floor.qet");
    ASSERT_EQ(tutorial->m_arrSteps.count, 3u);
    EXPECT_TRUE(tutorial->m_arrSteps[0].WaitsForNext());
    for (uint32_t s = 1; s < 3; ++s)
    {
        ASSERT_EQ(tutorial->m_arrSteps[s].m_arrConditions.count, 1u);
        auto* floorCondition =
            dynamic_cast<CQvETutorial::ConditionEditFloor*>(tutorial->m_arrSteps[s].m_arrConditions[0]);
        ASSERT_TRUE(floorCondition) << s;
        EXPECT_EQ(floorCondition->m_uType, s == 1 ? uint32_t(CQvETutorial::ConditionEditFloor::TYPE_IS_PIT)
                                                  : uint32_t(CQvETutorial::ConditionEditFloor::TYPE_IS_LAVA));
        EXPECT_EQ(tutorial->m_arrSteps[s].m_tArea.m_arrTiles.count, 6u) << "prepared on reading";
    }
    // Every step has its voice.
    CQvEString voice;
    for (int32_t s = 0; s < 3; ++s)
    {
        ASSERT_TRUE(CQvETutorial::MakeVoicePath(voice, tutorial->GetName().c_str(), s));
        EXPECT_TRUE(CQvEFileManager::Exists(voice.c_str())) << voice.c_str();
    }
    CQvEScene::s_pCurrent = nullptr;
}

TEST_F(QvETutorialGlTest, TheStepsTilesAreMarkedOverTheFloor)
{
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
        GTEST_SKIP() << "no OpenGL device here";
    const std::vector<uint8_t> plain = DrawTutorial(*rig.m_pDevice, -1);
    const std::vector<uint8_t> marked = DrawTutorial(*rig.m_pDevice, 1);
    ASSERT_EQ(plain.size(), size_t(kWidth) * kHeight * 4);
    ASSERT_EQ(marked.size(), plain.size());
    // Step 1 marks the tiles (12..14, 5..6): the picture shows z up, one tile 160 / 24 pixels.
    auto pixel = [](float c, float r) {
        return std::pair<UINT, UINT>(UINT(c * 160.0f / 24.0f), UINT((24.0f - r) * 160.0f / 24.0f));
    };
    const auto [mx, my] = pixel(13.5f, 6.0f);
    EXPECT_GT(Brightness(marked, mx, my), Brightness(plain, mx, my) + 20) << "the marked tile lights up";
    const auto [ox, oy] = pixel(5.5f, 10.5f);
    EXPECT_NEAR(Brightness(marked, ox, oy), Brightness(plain, ox, oy), 6) << "a tile away from the marks";
    const size_t off = qvtest::PixelsOffReference(marked, kWidth, kHeight, "editor/tutorial_marks.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 50) << "pixels off the reference: " << off;
}
