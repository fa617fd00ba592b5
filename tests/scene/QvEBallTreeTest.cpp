// The ball tree of a skinned model follows the pose of the object that uses it.
#include <gtest/gtest.h>

#include "core/math/QvEHitInfo.h"
#include "scene/ModelFixtures.h"
#include "scene/QvE3DPhysiqueObject.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelResource.h"
#include "scene/trees/QvEGeometryTree.h"

namespace {

TEST(QvEBallTreeTest, ASkinnedModelsTreeRidesOnTheBonesOfItsOwner)
{
    // A triangle across z = 2 on bone 0 and one across z = 10 on bone 1.
    const CQvEVertexBone onBone0{{0, 0, 0, 0}, {1, 0, 0, 0}}, onBone1{{3, 0, 0, 0}, {1, 0, 0, 0}};
    CQvEModel model =
        SkinnedModel("MOD_SkinnedBall", 2, {{-5, 0, 2}, {-4, 0, 2}, {-5, 1, 2}, {0, 0, 10}, {1, 0, 10}, {0, 1, 10}},
                     {onBone0, onBone0, onBone0, onBone1, onBone1, onBone1});
    CQvESubModel& mesh = model.GetResource()->m_tMesh;

    CQvE3DPhysiqueObject body;
    body.SetModel(model);
    ASSERT_EQ(body.GetBoneCount(), 2u) << "the model's skeleton comes with it";
    CQvEBallTree tree;
    tree.SetOwner(&body);
    ASSERT_TRUE(tree.LoadOrBuild("", "", false));
    EXPECT_TRUE(tree.m_uFlags & CQvEBallTree::FOLLOW_BONES);
    ASSERT_EQ(tree.m_arrRoots.count, 2u) << "one tree per bone";

    // A segment along z at (x, y): bone 1's triangle stands at x = 0.2, bone 0's at x = -4.8.
    auto hits = [&](float x, float y) {
        CQvEHitInfo hit;
        hit.InitWithFlags(QV_HIT_NEAREST);
        return tree.IntersectSegment(CQvEVector3(x, y, 0), CQvEVector3(x, y, 20), hit);
    };
    EXPECT_TRUE(hits(0.2f, 0.2f));
    EXPECT_TRUE(hits(-4.8f, 0.2f));

    // Bone 1 lifts its triangle by 5: it is hit where it went, not where it stood; bone 0's stays.
    body.SetBoneLocalPosition(1, CQvEVector3(0, 5, 0));
    tree.Invalidate();
    EXPECT_FALSE(hits(0.2f, 0.2f));
    EXPECT_TRUE(hits(0.2f, 5.2f));
    EXPECT_TRUE(hits(-4.8f, 0.2f));

    // Without skin weights the model's tree is one rigid tree.
    mesh.m_arrSkin.SetCount(0);
    CQvEBallTree rigid;
    rigid.SetOwner(&body);
    ASSERT_TRUE(rigid.LoadOrBuild("", "", false));
    EXPECT_FALSE(rigid.m_uFlags & CQvEBallTree::FOLLOW_BONES);
    EXPECT_EQ(rigid.m_arrRoots.count, 1u);
    body.SetModel(CQvEModel());
}

// The ball tests a player's body through UpdateBallTree every frame. His model
// is his own, so the tree never changes owner, and while he runs on the spot
// his matrix stays the same too: the spheres on his bones must still follow
// the pose he has now, not the one they were first worked out for.
TEST(QvEBallTreeTest, TheTreeAnObjectAsksForFollowsItsPoseOfNow)
{
    const CQvEVertexBone onBone0{{0, 0, 0, 0}, {1, 0, 0, 0}}, onBone1{{3, 0, 0, 0}, {1, 0, 0, 0}};
    CQvEModel model =
        SkinnedModel("MOD_PosedBall", 2, {{-5, 0, 2}, {-4, 0, 2}, {-5, 1, 2}, {0, 0, 10}, {1, 0, 10}, {0, 1, 10}},
                     {onBone0, onBone0, onBone0, onBone1, onBone1, onBone1});
    CQvE3DPhysiqueObject body;
    body.SetModel(model);
    ASSERT_EQ(body.GetBoneCount(), 2u);
    auto touches = [&](float x, float y, float z) {
        CQvEBallTree* tree = body.UpdateBallTree();
        return tree && tree->Intersects(CQvESphere(CQvEVector3(x, y, z), 0.1f));
    };
    ASSERT_TRUE(touches(0.3f, 0.3f, 10.0f));
    EXPECT_TRUE(touches(-4.7f, 0.3f, 2.0f));

    // Bone 1 lifts its triangle by 5, then by 2 more: the next frame's test finds it where it went each time.
    for (float lift : {5.0f, 7.0f})
    {
        body.SetBoneLocalPosition(1, CQvEVector3(0, lift, 0));
        EXPECT_FALSE(touches(0.3f, 0.3f, 10.0f)) << lift;
        EXPECT_TRUE(touches(0.3f, lift + 0.3f, 10.0f)) << lift;
        EXPECT_TRUE(touches(-4.7f, 0.3f, 2.0f)) << lift;
    }
    // A turn of bone 1 alone, which leaves the object's matrix as it was, moves its spheres too.
    CQvEQuaternion turn;
    turn.FromAxisAngle(CQvEVector3(0, 1, 0), 3.14159265f);
    body.SetBoneLocalRotation(1, turn);
    EXPECT_TRUE(touches(-0.3f, 7.3f, -10.0f));
    EXPECT_FALSE(touches(0.3f, 7.3f, 10.0f));
    body.SetModel(CQvEModel());
}

} // namespace
