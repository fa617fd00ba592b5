// The post-render effect manager: what it steps, resets, silences and
// releases, and an effect that leaves while the others step.
#include "scene/QvEPostRenderEffectManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SEffect : IQvEPostRenderEffect
{
    explicit SEffect(std::string& log, char name) : m_rLog(log), m_cName(name) {}
    void FrameMove(float) override
    {
        m_rLog += m_cName;
        if (m_pRemoveOnStep)
            CQvEPostRenderEffectManager::Get().Remove(m_pRemoveOnStep);
    }
    void OnResetDevice() override { m_rLog += 'r'; }
    void OnLostAudioDevice() override { m_rLog += 'a'; }
    void Release() override { m_rLog += 'x'; }

    std::string& m_rLog;
    char m_cName;
    IQvEPostRenderEffect* m_pRemoveOnStep = nullptr;
};

} // namespace

TEST(QvEPostRenderEffectManagerTest, EffectsAreSteppedResetSilencedAndReleasedOnce)
{
    CQvEPostRenderEffectManager& manager = CQvEPostRenderEffectManager::Get();
    std::string log;
    SEffect first(log, 'A'), second(log, 'B'), third(log, 'C');
    manager.Add(&first);
    manager.Add(&second);
    manager.Add(&first);
    manager.Add(&third);
    EXPECT_EQ(manager.GetCount(), 3u);

    // The first takes the third out while they step: it is not stepped after it left.
    first.m_pRemoveOnStep = &third;
    manager.FrameMove(1.0f / 60.0f);
    EXPECT_EQ(log, "AB");
    first.m_pRemoveOnStep = nullptr;

    log.clear();
    manager.OnResetDevice();
    manager.OnLostAudioDevice();
    EXPECT_EQ(log, "rraa");

    log.clear();
    manager.Release();
    EXPECT_EQ(log, "xx");
    EXPECT_EQ(manager.GetCount(), 0u);
    manager.FrameMove(1.0f / 60.0f);
    EXPECT_EQ(log, "xx");
}
