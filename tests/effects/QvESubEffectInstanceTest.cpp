// The playing parts of effects: a shake starts the main camera's shake and a
// light lasts its time, each listed by kind while it plays; what the lists
// still hold when the application ends is deleted.
#include <gtest/gtest.h>

#include <memory>

#include "effects/QvEEffect.h"
#include "effects/QvEEffectInstance.h"
#include "effects/QvEEffectResource.h"
#include "effects/QvESubEffectInstance.h"
#include "scene/SceneTestSupport.h"
#include "support/FileFixtures.h"
#include "support/RegistryScene.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

class QvESubEffectInstanceTest : public SceneStateTest
{
protected:
    void SetUp() override
    {
        SceneStateTest::SetUp();
        m_pWorld = std::make_unique<CRegistryScene>();
        g_tSceneCommon.m_tShake.Reset();
        m_tFiles.Dir().Write("Fxs/quake.qobj", "FX { array<sub_effect> subeffects {"
                                               " \"shake\" { float max_system_time 0.5 float camera_shake 0.8 }"
                                               " \"light_effect\" { float max_system_time 1.0 } } }");
        m_tFiles.Dir().Write("Fxs/lamp.qobj", "FX { array<sub_effect> subeffects {"
                                              " \"light_effect\" { float max_system_time 0.5 bool loop yes } } }");
    }

    void TearDown() override
    {
        QvEDeleteSubEffectInstances();
        m_pWorld.reset();
        g_tSceneCommon.m_tShake.Reset();
        SceneStateTest::TearDown();
    }

    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            m_pWorld->Scene().UpdateObjects(kStep, CQvEEffectInstance::s_iType);
    }

    static uint32_t Playing(EQvESubEffectKind kind) { return QvECountSubEffectInstances(kind, false); }

    CPackageFixture m_tFiles;
    std::unique_ptr<CRegistryScene> m_pWorld;
};

} // namespace

TEST_F(QvESubEffectInstanceTest, AShakeShakesTheCameraAndEachPartPlaysItsTime)
{
    CQvEEffectHandle handle = CQvEEffect("quake").CreateInstance(nullptr, CQvEVector3(0.0f, 0.0f, 0.0f));
    ASSERT_FALSE(handle.IsEmpty());
    EXPECT_FLOAT_EQ(g_tSceneCommon.m_tShake.m_fAmplitude, 0.8f);
    EXPECT_EQ(Playing(QVE_SUB_EFFECT_SHAKE), 1u);
    EXPECT_EQ(Playing(QVE_SUB_EFFECT_LIGHT_EFFECT), 1u);

    // The camera's step damps the shake away.
    for (int i = 0; i < 120; ++i)
        g_tSceneCommon.m_tShake.Update(0.5f, 0.1f);
    EXPECT_LT(g_tSceneCommon.m_tShake.m_fAmplitude, 0.01f);

    Frames(40);
    EXPECT_EQ(Playing(QVE_SUB_EFFECT_SHAKE), 0u) << "the shake's half second is over";
    EXPECT_EQ(Playing(QVE_SUB_EFFECT_LIGHT_EFFECT), 1u);
    EXPECT_FALSE(handle.IsEmpty());
    Frames(30);
    EXPECT_EQ(Playing(QVE_SUB_EFFECT_LIGHT_EFFECT), 0u);
    EXPECT_TRUE(handle.IsEmpty()) << "the instance ends with its last part";
}

TEST_F(QvESubEffectInstanceTest, ALoopingLightPlaysUntilItsHandleLetsGo)
{
    CQvEEffectHandle handle = CQvEEffect("lamp").CreateInstance(nullptr, CQvEVector3(0.0f, 0.0f, 0.0f));
    ASSERT_FALSE(handle.IsEmpty());
    Frames(300);
    EXPECT_EQ(Playing(QVE_SUB_EFFECT_LIGHT_EFFECT), 1u);
    EXPECT_TRUE(g_tSceneCommon.m_tShake.m_fAmplitude == 0.0f) << "a light alone does not shake the camera";
    handle.Release();
    EXPECT_EQ(Playing(QVE_SUB_EFFECT_LIGHT_EFFECT), 0u);
}

TEST_F(QvESubEffectInstanceTest, PartsLeftWhenTheApplicationEndsAreDeletedAndTheirHolderForgetsThem)
{
    CQvEEffect quake("quake");
    ASSERT_NE(quake.Get(), nullptr);
    // An instance held outside any scene: nothing else would delete its parts.
    CQvEEffectInstance held;
    ASSERT_TRUE(held.Start(quake.Get(), nullptr, CQvEVector3(0.0f, 0.0f, 0.0f), false, 1.0f));
    EXPECT_EQ(Playing(QVE_SUB_EFFECT_SHAKE), 1u);

    QvEDeleteSubEffectInstances();
    for (int kind = 0; kind < QVE_SUB_EFFECT_KIND_COUNT; ++kind)
    {
        EXPECT_EQ(QvECountSubEffectInstances(EQvESubEffectKind(kind), false), 0u) << kind;
        EXPECT_EQ(QvECountSubEffectInstances(EQvESubEffectKind(kind), true), 0u) << kind;
    }
    EXPECT_FALSE(held.HasParts());
    // The holder steps and ends on without what was deleted.
    EXPECT_TRUE(held.FrameMove(kStep));
}
