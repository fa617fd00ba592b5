#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "reflection/QvEPropertyBasic.h"
#include "render/ShaderSceneSupport.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderConstants.h"
#include "scene/QvE3DObject.h"
#include "stadium/QvnScenePayloads.h"

// The scene values that the interface's sequencers animate, driven by a
// clock of the test's own.
namespace {
float Linear(const float& from, const float& to, float t) { return from + (to - from) * t; }

// Runs the step to its end with frames of dt; returns the frames it ran.
class QvnScenePayloadsTest : public ShaderSceneTest
{
};

int RunToEnd(QvnAnim::CQvnAnimSequencer* step, float dt)
{
    int frames = 0;
    while (step->Update(dt) && frames < 1000)
        ++frames;
    return frames;
}
} // namespace

TEST_F(QvnScenePayloadsTest, VisibilityReachesEveryDescendantClampedToOne)
{
    CQvE3DObject root, child, grandchild;
    root.AddChild(&child);
    child.AddChild(&grandchild);
    std::unique_ptr<QvnAnim::CQvnAnimSequencer> step;
    {
        // The prototype goes out of scope: the step keeps its target.
        QvnAnim::ObjectVisibility prototype(&root);
        step.reset(QvnAnim::MakeTween(prototype, 0.0f, 1.5f, Linear));
    }
    ASSERT_TRUE(step);
    step->SetTime(1.0f);
    // The first frame writes the start of the curve; at half time the value is 0.75.
    EXPECT_TRUE(step->Update(0.5f));
    EXPECT_FLOAT_EQ(root.m_fOpacity, 0.0f);
    EXPECT_TRUE(step->Update(0.5f));
    EXPECT_FLOAT_EQ(root.m_fOpacity, 0.75f);
    EXPECT_FLOAT_EQ(grandchild.m_fOpacity, 0.75f);
    EXPECT_TRUE(step->Update(0.5f));
    // Past the end: 1.5 is written as 1 everywhere, and the step ends.
    EXPECT_FALSE(step->Update(0.5f));
    for (CQvE3DObject* o : {&root, &child, &grandchild})
        EXPECT_FLOAT_EQ(o->m_fOpacity, 1.0f);

    QvnAnim::ObjectVisibility fade(&root);
    std::unique_ptr<QvnAnim::CQvnAnimSequencer> out(QvnAnim::MakeTween(fade, 1.0f, -0.2f, Linear));
    out->SetTime(0.25f);
    EXPECT_EQ(RunToEnd(out.get(), 0.0625f), 5);
    for (CQvE3DObject* o : {&root, &child, &grandchild})
        EXPECT_FLOAT_EQ(o->m_fOpacity, 0.0f);
    child.RemoveChild(&grandchild);
    root.RemoveChild(&child);
}

TEST_F(QvnScenePayloadsTest, AContextVariableTakesTheValueAndAnUnknownOneIsLeftAlone)
{
    const int index = QvEDeclareGlobalConstant("g_fPayloadTestValue", CQvEPropertyFloat::Instance());
    ASSERT_GE(index, 0);
    QvnAnim::ShaderContextFloat prototype("g_fPayloadTestValue");
    std::unique_ptr<QvnAnim::CQvnAnimSequencer> step(QvnAnim::MakeTween(prototype, 400.0f, -400.0f, Linear));
    step->SetTime(0.5f);
    RunToEnd(step.get(), 0.1f);
    float value = 0.0f;
    std::memcpy(&value, QvEGlobalConstantValue(index)->data, 4);
    EXPECT_EQ(value, -400.0f);
    // A restored step writes its start value at the end.
    std::unique_ptr<QvnAnim::CQvnAnimSequencer> back(QvnAnim::MakeTween(prototype, 1.0f, 2.0f, Linear));
    back->SetTime(0.2f)->SetRestoreAtEnd();
    RunToEnd(back.get(), 0.1f);
    std::memcpy(&value, QvEGlobalConstantValue(index)->data, 4);
    EXPECT_EQ(value, 1.0f);

    QvnAnim::ShaderContextFloat unknown("g_fNoSuchPayloadValue");
    std::unique_ptr<QvnAnim::CQvnAnimSequencer> none(QvnAnim::MakeTween(unknown, 0.0f, 1.0f, Linear));
    EXPECT_EQ(RunToEnd(none.get(), 0.5f), 3);
}

TEST_F(QvnScenePayloadsTest, AShaderWithoutTheConstantRunsToItsEndUnchanged)
{
    CQvEShader empty;
    QvnAnim::ShaderConstantFloat prototype(&empty, "g_fNoSuchConstant");
    std::unique_ptr<QvnAnim::CQvnAnimSequencer> step(QvnAnim::MakeTween(prototype, 0.0f, 1.0f));
    step->SetTime(0.125f);
    EXPECT_EQ(RunToEnd(step.get(), 0.0625f), 3);
    EXPECT_TRUE(empty.IsEmpty());
    // The clone names the same shader and constant.
    std::unique_ptr<QvnAnim::TAnimProperty<float>> copy(prototype.Clone());
    auto* same = dynamic_cast<QvnAnim::ShaderConstantFloat*>(copy.get());
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->m_pShader, &empty);
    EXPECT_EQ(same->m_sConstant, CQvEString("g_fNoSuchConstant"));
    EXPECT_FLOAT_EQ(same->m_fDuration, 1.0f);
    EXPECT_FALSE(same->m_bRestoreAtEnd);
}
