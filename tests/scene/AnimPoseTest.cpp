#include "scene/anim/QvEAnimPose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "core/VectorExpect.h"
#include "scene/QvE3DPhysiqueObject.h"
#include "scene/QvECamera.h"
#include "scene/QvaWriter.h"
#include "scene/SceneTestSupport.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

CQvEQuaternion RotY(float angle) { return {0.0f, std::sin(angle / 2), 0.0f, std::cos(angle / 2)}; }

void ExpectQuat(const CQvEQuaternion& q, const CQvEQuaternion& e, float tol = 1e-5f)
{
    const float sign = (q.x * e.x + q.y * e.y + q.z * e.z + q.w * e.w) < 0 ? -1.0f : 1.0f;
    EXPECT_NEAR(sign * q.x, e.x, tol);
    EXPECT_NEAR(sign * q.y, e.y, tol);
    EXPECT_NEAR(sign * q.z, e.z, tol);
    EXPECT_NEAR(sign * q.w, e.w, tol);
}

CQvESkeleton Chain(uint32_t bones) { return ChainSkeleton(bones); }

class AnimPoseTest : public SceneStateTest
{
protected:
    CQvEAnim Load(const std::string& name, const CQvaWriter& w)
    {
        m_tDir.Write(name, w.Bytes());
        CQvEAnim anim;
        anim.Set(m_tDir.Program(name).c_str());
        return anim;
    }

    CTempFolder m_tDir;
    CTraceCapture m_tTrace;
};

TEST_F(AnimPoseTest, BuildVisitsTheHierarchyBreadthFirst)
{
    CQvE3DPhysiqueObject body;
    body.SetSkeleton(Chain(30));
    CQvE3DObject a, b, c;
    body.AddChild(&a);
    body.AddChild(&b);
    a.AddChild(&c);
    CQvEAnimPose pose;
    pose.Build(&body);
    ASSERT_EQ(pose.count, 4u);
    // Children are kept in their list order, whichever end AddChild puts them.
    CQvE3DObject* second = body.m_pFirstChild;
    EXPECT_EQ(pose[0].m_pTarget, &body);
    EXPECT_EQ(pose[1].m_pTarget, second);
    EXPECT_EQ(pose[2].m_pTarget, second->m_pNextSibling);
    EXPECT_EQ(pose[3].m_pTarget, &c);
    // A skinned body: own position and rotation, three empty slots, a position and a rotation per bone.
    const CQvEAnimPoseObject& skin = pose[0];
    ASSERT_EQ(skin.m_arrValues.count, 65u);
    EXPECT_EQ(skin.m_arrRecords.count, 62u);
    EXPECT_EQ(const_cast<CQvEAnimPoseObject&>(skin).GetValue(2), nullptr);
    const CQvEAnimPoseValue* bonePos = const_cast<CQvEAnimPoseObject&>(skin).GetValue(5 + 2 * 29);
    ASSERT_NE(bonePos, nullptr);
    EXPECT_EQ(bonePos->m_uType, QVANIM_CHANNEL | QVANIM_POSITION);
    EXPECT_EQ(bonePos->m_uId, 29u);
    EXPECT_FALSE(bonePos->HasData());
    EXPECT_TRUE(const_cast<CQvEAnimPoseObject&>(skin).GetValue(1)->HasData());
    EXPECT_EQ(pose[3].m_arrValues.count, 2u);
    a.RemoveChild(&c);
    body.RemoveChild(&a);
    body.RemoveChild(&b);

    pose.Build(nullptr);
    EXPECT_EQ(pose.count, 0u);
    EXPECT_EQ(pose.m_pRoot, nullptr);
}

TEST_F(AnimPoseTest, NewValuesStartNeutral)
{
    struct
    {
        uint16_t type;
        std::vector<float> value;
        bool data;
    } cases[] = {
        {QVANIM_POSITION, {0, 0, 0}, true},
        {QVANIM_ROTATION, {0, 0, 0, 1}, true},
        {QVANIM_SCALE, {1, 1, 1, 0, 0, 0, 1}, true},
        {QVANIM_SCALAR_A, {1}, true},
        {QVANIM_SCALAR_B, {0}, true},
        {QVANIM_CHANNEL | QVANIM_POSITION, {0, 0, 0}, false},
        {QVANIM_CHANNEL | QVANIM_ROTATION, {0, 0, 0, 1}, false},
    };
    for (const auto& c : cases)
    {
        CQvEAnimPoseValue v;
        v.m_tValue.v[0] = 9;
        v.Init(c.type, 3);
        EXPECT_EQ(v.HasData(), c.data) << c.type;
        for (size_t i = 0; i < c.value.size(); ++i)
            EXPECT_EQ(v.m_tValue.v[i], c.value[i]) << c.type << " " << i;
    }
}

TEST_F(AnimPoseTest, SampleAndApplyToASkeleton)
{
    CQvE3DPhysiqueObject body;
    body.SetSkeleton(Chain(3));
    CQvEAnimPose pose;
    pose.Build(&body);

    // The animation's object has another name: a skinned body still takes object 0.
    CQvaWriter w;
    w.Header(1.0f);
    w.Object("SomeoneElse", 4);
    w.List(QVANIM_POSITION, 0, {{0, {0, 0, 0}}, {1, {2, 0, 0}}});
    w.List(QVANIM_CHANNEL | QVANIM_ROTATION, 0, {{0, {0, 0, 0, 1}}, {1, {0, std::sin(kPi / 4), 0, std::cos(kPi / 4)}}});
    w.List(QVANIM_CHANNEL | QVANIM_ROTATION, 1, {{0, {0, 0, 0, 1}}});
    w.List(QVANIM_CHANNEL | QVANIM_ROTATION, 2, {{0, {0, 0, 0, 1}}});
    CQvEAnim anim = Load("walk.qva", w);
    body.SetBoneLocalRotation(2, RotY(kPi));
    anim.GetPose(pose, 0.5f);
    EXPECT_TRUE(pose[0].m_bActive);
    pose.Apply();
    // Object at x = 1; bone 0 turned 45 degrees about y; bone 1 one unit out along the turned x.
    ExpectVec(body.GetWorldPosition(), 1, 0, 0);
    const CQvEMatrix m1 = body.GetBoneWorldMatrix(1);
    ExpectVec(CQvEVector3(m1.m[3][0], m1.m[3][1], m1.m[3][2]), 1 + std::cos(kPi / 4), 0, -std::sin(kPi / 4), 1e-5f);

    // Without rotation data for bone 2 now, Apply leaves that bone alone.
    CQvaWriter w2;
    w2.Header(1.0f);
    w2.Object("Other", 1);
    w2.List(QVANIM_CHANNEL | QVANIM_ROTATION, 0, {{0, {0, 0, 0, 1}}});
    CQvEAnim partial = Load("partial.qva", w2);
    body.SetBoneLocalRotation(2, RotY(kPi / 3));
    partial.GetPose(pose, 0.0f);
    EXPECT_FALSE(pose[0].GetValue(6 + 2 * 2)->HasData());
    EXPECT_TRUE(pose[0].GetValue(6)->HasData());
    pose.Apply();
    ExpectQuat(body.m_arrBones[2].m_qLocalRotation, RotY(kPi / 3));
    ExpectQuat(body.m_arrBones[0].m_qLocalRotation, CQvEQuaternion());

    // A channel position is scaled by the bone's length (bone 2 is 3 units long).
    pose.SetPosition(0, 2, CQvEVector3(1, 0, 0));
    ExpectVec(body.m_arrBones[2].m_vLocalPosition, 3, 0, 0);
    pose.SetRotation(0, -1, RotY(kPi / 2));
    ExpectQuat(body.m_qLocalRotation, RotY(kPi / 2));

    // An animation without objects activates nothing.
    CQvaWriter old;
    old.Header(1.0f, 0, 2);
    CQvEAnim none = Load("old.qva", old);
    none.GetPose(pose, 0.0f);
    EXPECT_FALSE(pose[0].m_bActive);
}

TEST_F(AnimPoseTest, ScalarChannelsReachTheObjectsScalarSetters)
{
    CQvE3DObject object;
    CQvEAnimPose pose;
    CQvEAnimPoseObject* o = pose.AddNew();
    *o = CQvEAnimPoseObject();
    o->m_bActive = 1;
    o->m_pTarget = &object;
    o->AddValue(2, QVANIM_SCALAR_A, 0);
    o->AddValue(3, QVANIM_SCALAR_B, 0);
    o->GetValue(2)->m_tValue.v[0] = 0.25f;
    o->GetValue(3)->m_tValue.v[0] = 7.5f;
    pose.m_pRoot = &object;
    pose.Apply();
    EXPECT_EQ(object.m_fScalarA, 0.25f);
    EXPECT_EQ(object.m_fScalarB, 7.5f);
    // A record without data leaves the object's value alone.
    o->GetValue(3)->m_uState = QVPOSE_NO_DATA;
    o->GetValue(3)->m_tValue.v[0] = 1.0f;
    pose.Apply();
    EXPECT_EQ(object.m_fScalarB, 7.5f);
}

// A pose with one plain object of the given name, with a position and a rotation.
CQvEAnimPose OnePose(int32_t id, bool active, bool posData, const CQvEVector3& p, const CQvEQuaternion& q)
{
    CQvEAnimPose pose;
    CQvEAnimPoseObject* o = pose.AddNew();
    *o = CQvEAnimPoseObject();
    o->m_iNameId = id;
    o->m_bActive = active;
    o->AddValue(0, QVANIM_POSITION, 0);
    o->AddValue(1, QVANIM_ROTATION, 0);
    o->GetValue(0)->m_tValue.SetPosition(p);
    if (!posData)
        o->GetValue(0)->m_uState = QVPOSE_NO_DATA;
    o->GetValue(1)->m_tValue.SetRotation(q);
    return pose;
}

TEST_F(AnimPoseTest, BlendingTakesWhatEachInputHas)
{
    const int32_t id = CQvEAnimNameTable::GetId("BLEND_TEST");
    CQvEAnimPose a = OnePose(id, true, true, {0, 0, 0}, CQvEQuaternion());
    CQvEAnimPose b = OnePose(id, true, true, {2, 4, 6}, RotY(kPi / 2));
    CQvEAnimPose out;
    CQvEAnim::Interpolate(out, a, b, 0.5f, true);
    ASSERT_EQ(out.count, 1u);
    EXPECT_TRUE(out[0].m_bActive);
    ExpectVec(out[0].GetValue(0)->m_tValue.Position(), 1, 2, 3);
    ExpectQuat(out[0].GetValue(1)->m_tValue.Rotation(), RotY(kPi / 4));

    // w = 0: A's values where A has data, B's where only B has.
    CQvEAnimPose a2 = OnePose(id, true, false, {7, 7, 7}, RotY(0.3f));
    CQvEAnim::Interpolate(out, a2, b, 0.0f, false);
    ExpectVec(out[0].GetValue(0)->m_tValue.Position(), 2, 4, 6);
    ExpectQuat(out[0].GetValue(1)->m_tValue.Rotation(), RotY(0.3f));

    // Only one input active: its values are copied whatever the weight.
    CQvEAnimPose off = OnePose(id, false, true, {9, 9, 9}, CQvEQuaternion());
    CQvEAnim::Interpolate(out, off, b, 0.0f, false);
    ExpectVec(out[0].GetValue(0)->m_tValue.Position(), 2, 4, 6);

    // Active in neither: stays inactive and keeps its values.
    out[0].m_bActive = 0;
    CQvEAnimPose offB = OnePose(id, false, true, {5, 5, 5}, CQvEQuaternion());
    CQvEAnim::Interpolate(out, off, offB, 0.5f, false);
    EXPECT_FALSE(out[0].m_bActive);
    ExpectVec(out[0].GetValue(0)->m_tValue.Position(), 2, 4, 6);
}

TEST_F(AnimPoseTest, MergeAddsObjectsAndSlots)
{
    const int32_t idA = CQvEAnimNameTable::GetId("MERGE_A");
    const int32_t idB = CQvEAnimNameTable::GetId("MERGE_B");
    CQvEAnimPose target = OnePose(idA, true, true, {1, 1, 1}, CQvEQuaternion());
    CQvEAnimPose source = OnePose(idA, true, true, {5, 5, 5}, CQvEQuaternion());
    source[0].AddValue(7, QVANIM_CHANNEL | QVANIM_POSITION, 1);
    CQvEAnimPose other = OnePose(idB, true, true, {3, 3, 3}, CQvEQuaternion());
    target.Merge(source);
    target.Merge(other);
    ASSERT_EQ(target.count, 2u);
    ExpectVec(target[0].GetValue(0)->m_tValue.Position(), 1, 1, 1); // existing records stay
    ASSERT_NE(target[0].GetValue(7), nullptr);
    EXPECT_EQ(target[0].GetValue(7)->m_uId, 1u);
    EXPECT_FALSE(target[0].GetValue(7)->HasData());
    EXPECT_EQ(target[0].GetValue(6), nullptr);
    ExpectVec(target[1].GetValue(0)->m_tValue.Position(), 3, 3, 3);

    CQvEAnimPose copy(target, nullptr);
    EXPECT_EQ(copy.count, 2u);
    EXPECT_EQ(copy[0].m_arrValues.count, 8u);
}

TEST_F(AnimPoseTest, AddAnimBindsObjectsToTheHierarchy)
{
    CQvaWriter cam;
    cam.Header(1.0f);
    for (const char* name : {"GameCamera.Target", "GameCamera", "Elsewhere"})
    {
        cam.Object(name, 1);
        cam.List(QVANIM_POSITION, 0, {{0, {1, 2, 3}}});
    }
    CQvEAnim camAnim = Load("cam.qva", cam);
    CQvECamera camera;
    CQvEAnimPose camPose;
    camPose.m_pRoot = &camera;
    camPose.AddAnim(camAnim);
    ASSERT_EQ(camPose.count, 3u);
    EXPECT_EQ(camPose[0].m_pTarget, &camera);
    EXPECT_EQ(camPose[1].m_pTarget, &camera);
    EXPECT_EQ(camPose[2].m_pTarget, nullptr);
    EXPECT_NE(camPose[2].GetValue(0), nullptr);

    // A skinned root: a named child takes its object; bone data without a child of that name goes to the root,
    // once.
    CQvE3DPhysiqueObject body;
    body.SetSkeleton(Chain(2));
    CQvE3DObject ball;
    ball.m_Name = "Ball";
    body.AddChild(&ball);
    CQvaWriter w;
    w.Header(1.0f);
    w.Object("Ball", 1);
    w.List(QVANIM_POSITION, 0, {{0, {1, 0, 0}}});
    w.Object("Skin1", 1);
    w.List(QVANIM_CHANNEL | QVANIM_ROTATION, 0, {{0, {0, 0, 0, 1}}});
    w.Object("Skin2", 1);
    w.List(QVANIM_CHANNEL | QVANIM_ROTATION, 1, {{0, {0, 0, 0, 1}}});
    w.Object("Nobody", 1);
    w.List(QVANIM_POSITION, 0, {{0, {1, 0, 0}}});
    CQvEAnim anim = Load("bind.qva", w);
    CQvEAnimPose pose;
    pose.m_pRoot = &body;
    pose.AddAnim(anim);
    ASSERT_EQ(pose.count, 3u);
    EXPECT_EQ(pose[0].m_pTarget, &ball);
    EXPECT_EQ(pose[1].m_pTarget, &body);
    EXPECT_NE(pose[1].GetValue(6), nullptr);
    EXPECT_NE(pose[1].GetValue(8), nullptr);
    EXPECT_EQ(pose[2].m_pTarget, nullptr);
    body.RemoveChild(&ball);

    // Without a root nothing is bound.
    CQvEAnimPose loose;
    loose.AddAnim(anim);
    EXPECT_EQ(loose.count, 4u);
    for (uint32_t i = 0; i < loose.count; ++i)
        EXPECT_EQ(loose[i].m_pTarget, nullptr);
}

// A body with a branch: 0 - 1 - 2 - 3, and 1 - 4 - 5, 4 - 6; each bone one unit out from its parent.
CQvESkeleton BranchedSkeleton()
{
    CQvESkeleton s;
    s.m_bHasPositions = true;
    for (const int32_t parent : {-1, 0, 1, 2, 1, 4, 4})
    {
        CQvESkeletonBone b;
        b.m_iParent = parent;
        b.m_fLength = 1.0f + 0.25f * static_cast<float>(s.m_arrBones.count);
        if (parent >= 0)
            b.m_vPosition = CQvEVector3(1, 0.5f, 0);
        s.m_arrBones.Append(b);
    }
    return s;
}

bool SameBits(const CQvEMatrix& a, const CQvEMatrix& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Bones made when read (as the match's animation jobs leave them) are the bones of the whole update,
// bit for bit, whatever order they are read in, for poses sampled and blended at any time; and a read
// after a later write gets the new placement.
TEST_F(AnimPoseTest, BonesMadeWhenReadAreTheWholeUpdatesBones)
{
    CQvaWriter wa;
    wa.Header(1.0f);
    wa.Object("Body", 5);
    wa.List(QVANIM_CHANNEL | QVANIM_ROTATION, 0, {{0, {0, 0, 0, 1}}, {1, {0, std::sin(0.4f), 0, std::cos(0.4f)}}});
    wa.List(QVANIM_CHANNEL | QVANIM_ROTATION, 1, {{0, {std::sin(0.3f), 0, 0, std::cos(0.3f)}}, {1, {0, 0, 0, 1}}});
    wa.List(QVANIM_CHANNEL | QVANIM_POSITION, 2, {{0, {1, 0, 0}}, {1, {0.5f, 0.7f, 0.1f}}});
    wa.List(QVANIM_CHANNEL | QVANIM_ROTATION, 4, {{0, {0, 0, std::sin(0.7f), std::cos(0.7f)}}, {1, {0, 0, 0, 1}}});
    wa.List(QVANIM_CHANNEL | QVANIM_ROTATION, 6, {{0, {0, 0, 0, 1}}, {0.6f, {0, std::sin(1.1f), 0, std::cos(1.1f)}}});
    CQvEAnim walk = Load("walk.qva", wa);
    CQvaWriter wb;
    wb.Header(0.5f);
    wb.Object("Body", 3);
    wb.List(QVANIM_CHANNEL | QVANIM_ROTATION, 0, {{0, {0, 0, std::sin(0.2f), std::cos(0.2f)}}});
    wb.List(QVANIM_CHANNEL | QVANIM_ROTATION, 3, {{0, {0, 0, 0, 1}}, {0.5f, {std::sin(0.9f), 0, 0, std::cos(0.9f)}}});
    wb.List(QVANIM_CHANNEL | QVANIM_POSITION, 5, {{0, {0.2f, 0.3f, 0.4f}}, {0.5f, {1, 1, 0}}});
    CQvEAnim kick = Load("kick.qva", wb);

    struct Case
    {
        float walkTime, kickTime, weight; // weight of the kick: 0 the walk alone
        std::vector<int32_t> reads;       // the bones read first, in order
    };
    const std::vector<Case> cases = {
        {0.0f, 0.0f, 0.0f, {0, 1, 2, 3, 4, 5, 6}},
        {0.25f, 0.1f, 0.0f, {6, 5, 4, 3, 2, 1, 0}},
        {0.5f, 0.2f, 0.5f, {3}},
        {0.75f, 0.3f, 0.25f, {5, 3}},
        {1.0f, 0.5f, 1.0f, {2, 6}},
        {1.5f, 0.7f, 0.75f, {}},
    };
    CQvE3DPhysiqueObject eager, lazy;
    eager.SetSkeleton(BranchedSkeleton());
    lazy.SetSkeleton(BranchedSkeleton());
    CQvEAnimPose poses[2][3];
    CQvE3DPhysiqueObject* bodies[2] = {&eager, &lazy};
    for (int b = 0; b < 2; ++b)
        for (CQvEAnimPose& p : poses[b])
            p.Build(bodies[b]);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "walk " << c.walkTime << ", kick " << c.kickTime << ", weight " << c.weight);
        for (int b = 0; b < 2; ++b)
        {
            CQvEAnimPose* pose = poses[b];
            walk.GetPose(pose[0], c.walkTime);
            CQvEAnimPose* out = &pose[0];
            if (c.weight > 0.0f)
            {
                kick.GetPose(pose[1], c.kickTime);
                CQvEAnim::Interpolate(pose[2], pose[0], pose[1], c.weight, false);
                out = &pose[2];
            }
            out->Apply();
        }
        ASSERT_TRUE(eager.AreBonesDirty());
        ASSERT_TRUE(lazy.AreBonesDirty());
        eager.UpdateBones();
        lazy.UpdateBonesWhenRead();
        EXPECT_FALSE(lazy.AreBonesDirty());
        EXPECT_EQ(lazy.GetPoseStamp(), eager.GetPoseStamp());
        for (const int32_t bone : c.reads)
            EXPECT_TRUE(SameBits(lazy.GetBoneModelMatrix(bone), eager.GetBoneModelMatrix(bone))) << "bone " << bone;
        for (int32_t bone = 0; bone < 7; ++bone)
            EXPECT_TRUE(SameBits(lazy.GetBoneWorldMatrix(bone), eager.GetBoneWorldMatrix(bone))) << "bone " << bone;
    }

    // A bone read, then its grandparent turned (as the head's turn writes after reading the neck):
    // the next read has the turn; a write elsewhere leaves it as it was.
    const CQvEMatrix before = lazy.GetBoneModelMatrix(3);
    for (CQvE3DPhysiqueObject* body : bodies)
        body->SetBoneLocalRotation(1, RotY(0.5f));
    eager.UpdateBones();
    const CQvEMatrix turned = lazy.GetBoneModelMatrix(3);
    EXPECT_FALSE(SameBits(turned, before));
    EXPECT_TRUE(SameBits(turned, eager.GetBoneModelMatrix(3)));
    EXPECT_EQ(lazy.GetPoseStamp(), eager.GetPoseStamp()) << "the read brought the bones up to date, as before";
    for (CQvE3DPhysiqueObject* body : bodies)
        body->SetBoneLocalPosition(6, CQvEVector3(0, 2, 0));
    lazy.UpdateBonesWhenRead();
    EXPECT_TRUE(SameBits(lazy.GetBoneModelMatrix(3), turned));
    eager.UpdateBones();
    EXPECT_TRUE(SameBits(lazy.GetBoneModelMatrix(6), eager.GetBoneModelMatrix(6)));

    // A copy makes its own bones again; a bone out of range reads as the identity.
    CQvE3DPhysiqueObject copy(lazy);
    for (int32_t bone = 0; bone < 7; ++bone)
        EXPECT_TRUE(SameBits(copy.GetBoneModelMatrix(bone), eager.GetBoneModelMatrix(bone))) << "bone " << bone;
    EXPECT_TRUE(SameBits(lazy.GetBoneModelMatrix(7), CQvEMatrix()));
    EXPECT_TRUE(SameBits(lazy.GetBoneModelMatrix(-1), CQvEMatrix()));
}

// A bone made again from the bits it was made from, under the same parent matrix, keeps its matrix;
// anything else in its chain (its placements to the sign of a zero, a parent's) makes it anew: a body
// that has made its bones many times reads what a body making them the first time reads.
TEST_F(AnimPoseTest, BonesMadeAgainFromTheSamePlacementsAreTheFirstMakesBones)
{
    struct Write
    {
        uint32_t bone;
        bool rotation;
        CQvEQuaternion q;
        CQvEVector3 p;
    };
    const CQvEQuaternion minusZero{-0.0f, 0.0f, 0.0f, 1.0f};
    // The root's matrix is its placements' own: a zero's sign there is in its bits.
    const std::vector<std::vector<Write>> frames = {
        {},
        {{1, true, RotY(0.5f), {}}},
        {{1, true, RotY(0.5f), {}}},
        {{0, true, minusZero, {}}},
        {{0, true, CQvEQuaternion(), {}}},
        {{0, false, {}, CQvEVector3(-0.0f, 0.0f, 0.0f)}},
        {{0, false, {}, CQvEVector3(0.0f, 0.0f, 0.0f)}},
        {{0, true, RotY(0.2f), {}}},
        {{4, false, {}, CQvEVector3(1, 0.5f, 0)}, {2, true, RotY(-1.0f), {}}},
        {{0, true, RotY(0.2f), {}}, {1, true, RotY(0.5f), {}}},
    };
    CQvE3DPhysiqueObject kept;
    kept.SetSkeleton(BranchedSkeleton());
    std::vector<Write> all;
    for (size_t f = 0; f < frames.size(); ++f)
    {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        for (const Write& w : frames[f])
        {
            if (w.rotation)
                kept.SetBoneLocalRotation(w.bone, w.q);
            else
                kept.SetBoneLocalPosition(w.bone, w.p);
            all.push_back(w);
        }
        CQvE3DPhysiqueObject first;
        first.SetSkeleton(BranchedSkeleton());
        for (const Write& w : all)
        {
            if (w.rotation)
                first.SetBoneLocalRotation(w.bone, w.q);
            else
                first.SetBoneLocalPosition(w.bone, w.p);
        }
        // Leaves first, then the whole body in order, as the frame's readers and a drawing read them.
        kept.UpdateBonesWhenRead();
        for (const int32_t bone : {6, 3})
            EXPECT_TRUE(SameBits(kept.GetBoneModelMatrix(bone), first.GetBoneModelMatrix(bone))) << "bone " << bone;
        kept.UpdateBones();
        first.UpdateBones();
        for (int32_t bone = 0; bone < 7; ++bone)
            EXPECT_TRUE(SameBits(kept.GetBoneModelMatrix(bone), first.GetBoneModelMatrix(bone))) << "bone " << bone;
        // A copy goes on making its own bones.
        CQvE3DPhysiqueObject copy(kept);
        copy.SetBoneLocalRotation(4, RotY(0.3f));
        first.SetBoneLocalRotation(4, RotY(0.3f));
        for (const int32_t bone : {5, 6, 4, 3})
            EXPECT_TRUE(SameBits(copy.GetBoneModelMatrix(bone), first.GetBoneModelMatrix(bone))) << "bone " << bone;
    }
}

} // namespace
