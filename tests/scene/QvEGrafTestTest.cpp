// The test object of the viewer: it plays its animation on its own parts and
// hangs from another test object found by name.
#include "scene/QvEGrafTest.h"

#include <gtest/gtest.h>

#include <string>

#include "scene/QvaWriter.h"
#include "scene/SceneFixture.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelResource.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"

namespace {

class QvEGrafTestTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        m_iSavedType = CQvEGrafTest::s_iType;
        CQvEGrafTest::s_iType =
            RegisterSceneType("GRAF_TEST", 0, []() -> CQvEGenericObject* { return new CQvEGrafTest; });
    }
    void TearDown() override
    {
        CQvEGrafTest::s_iType = m_iSavedType;
        SceneFixture::TearDown();
    }
    CQvEGrafTest* Create(CQvEScene& scene, const char* name)
    {
        auto* object = static_cast<CQvEGrafTest*>(scene.CreateObject(CQvEGrafTest::s_iType));
        object->SetName(name);
        object->m_ParentChild = "";
        object->m_iParentBone = -1;
        object->m_fQvaSpeed = 1.0f;
        return object;
    }

    int32_t m_iSavedType = -1;
    CTempFolder m_tDir;
    CTraceCapture m_tTrace;
};

TEST_F(QvEGrafTestTest, PlaysItsAnimationOnItsPartsLoopingAtItsSpeed)
{
    // The arm goes from the body's origin to two units along x in one second.
    CQvaWriter w;
    w.Header(1.0f);
    w.Object("Arm", 1);
    w.List(QVANIM_POSITION, 0, {{0, {0, 0, 0}}, {1, {2, 0, 0}}});
    m_tDir.Write("arm.qva", w.Bytes());

    CQvEScene scene;
    scene.MakeCurrent();
    CQvEGrafTest* body = Create(scene, "Body");
    CQvE3DObject* arm = new CQvE3DObject;
    arm->SetName("Arm");
    body->AddChild(arm);
    arm->SetLocalPosition(CQvEVector3(5.0f, 0.0f, 0.0f));
    body->m_Qva = m_tDir.Program("arm.qva").c_str();
    body->m_vPosInitial = CQvEVector3(0.0f, 0.0f, 0.0f);
    body->ReInit();
    EXPECT_NEAR(arm->GetWorldPosition().x, 0.0f, 1e-5f) << "started at time 0";

    const struct
    {
        float dt, time, x;
    } steps[] = {
        {0.5f, 0.5f, 1.0f}, {0.75f, 0.25f, 0.5f}, // past the end it loops
    };
    for (const auto& step : steps)
    {
        body->FrameMove(step.dt);
        EXPECT_NEAR(body->m_fQvaTime, step.time, 1e-5f);
        EXPECT_NEAR(arm->GetWorldPosition().x, step.x, 1e-4f) << "after " << step.dt;
    }
    body->RemoveChild(arm);
    delete arm;
    CQvEScene::s_pCurrent = nullptr;
}

TEST_F(QvEGrafTestTest, ItsRadiusIsTheLargerHalfExtentOfItsModelAcrossTheGround)
{
    CQvEModel::CreateCache();
    CQvEModel table = CQvEModel::Load("", "MOD_Table");
    CQvESubModel& mesh = table.GetResource()->m_tMesh;
    for (const CQvEVector3& p : {CQvEVector3(-1, 0, -3), CQvEVector3(1, 9, 2), CQvEVector3(0, 0, 0)})
        mesh.m_arrPositions.Append(p);
    for (uint32_t i : {0u, 1u, 2u})
        mesh.m_arrIndices.Append(i);
    table.ComputeBounds();
    CQvEScene scene;
    scene.MakeCurrent();
    CQvEGrafTest* object = Create(scene, "Table");
    object->SetModel(table);
    object->ReInit();
    // Five across z beats two across x; the height does not count.
    EXPECT_FLOAT_EQ(object->m_fCapsuleFactor, 2.5f);
    object->SetModel(CQvEModel());
    CQvEScene::s_pCurrent = nullptr;
}

TEST_F(QvEGrafTestTest, HangsFromTheNamedObjectOrItsNamedChildAtABoneItHas)
{
    CQvEScene scene;
    scene.MakeCurrent();
    CQvEGrafTest* holder = Create(scene, "Holder");
    holder->m_vPosInitial = CQvEVector3(10.0f, 0.0f, 0.0f);
    holder->ReInit();
    auto* hand = new CQvE3DObject;
    hand->SetName("Hand");
    holder->AddChild(hand); // the holder deletes it

    CQvEGrafTest* cup = Create(scene, "Cup");
    cup->m_Parent = "HOLDER";
    // The holder has no model, so no bone: the cup hangs from the object itself.
    cup->m_iParentBone = 2;
    cup->m_vPosInitial = CQvEVector3(0.0f, 1.0f, 0.0f);
    cup->ReInit();
    EXPECT_EQ(cup->m_pParent, holder);
    EXPECT_EQ(static_cast<CQvE3DObject*>(cup)->m_iParentBone, -1);
    const CQvEVector3 at = cup->GetWorldPosition();
    EXPECT_NEAR(at.x, 10.0f, 1e-5f) << "its place is taken from the parent";
    EXPECT_NEAR(at.y, 1.0f, 1e-5f);

    cup->m_ParentChild = "Hand";
    cup->ReInit();
    EXPECT_EQ(cup->m_pParent, hand);
    cup->m_Parent = "Nobody";
    cup->ReInit();
    EXPECT_EQ(cup->m_pParent, nullptr) << "a parent that is not found lets go of the last one";

    // A parent that goes first is forgotten, not reached through.
    cup->m_Parent = "Holder";
    cup->m_ParentChild = "";
    cup->ReInit();
    ASSERT_EQ(cup->m_pParent, holder);
    ASSERT_TRUE(scene.RemoveObject(holder));
    delete holder;
    cup->FrameMove(0.0f);
    EXPECT_EQ(cup->m_pParent, nullptr);
    CQvEScene::s_pCurrent = nullptr;
}

} // namespace
