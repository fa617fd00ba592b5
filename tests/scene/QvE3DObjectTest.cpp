#include "scene/QvE3DObject.h"

#include <gtest/gtest.h>

#include "core/VectorExpect.h"
#include "core/math/QvETriangleEx.h"
#include "scene/ModelFixtures.h"
#include "scene/QvE3DPhysiqueObject.h"
#include "scene/QvEMatrixHelpers.h"
#include "scene/SceneTestSupport.h"
#include "scene/model/QvEMeshInterface.h"
#include "scene/model/QvEModelResource.h"

#include <cmath>
#include <vector>

namespace {

const float kHalfPi = 1.5707964f;

CQvEQuaternion AxisAngle(const CQvEVector3& axis, float angle)
{
    CQvEQuaternion q;
    q.FromAxisAngle(axis, angle);
    return q;
}

class QvE3DObjectTest : public SceneStateTest
{
};

TEST_F(QvE3DObjectTest, RootPositionComesFromTheLocalValuesAlone)
{
    CQvE3DObject root;
    root.SetPosition(CQvEVector3(1, 2, 3));
    ExpectVec(root.GetWorldPosition(), 1, 2, 3);
    EXPECT_TRUE(QvIsInvalid(root.m_mWorld.m[0][0]));
    EXPECT_TRUE(root.m_uObjectFlags & CQvE3DObject::OBJ_MOVED);
}

TEST_F(QvE3DObjectTest, ChildTransformsApplyLocalThenParent)
{
    CQvE3DObject parent;
    parent.SetPosition(CQvEVector3(10, 0, 0));
    parent.SetRotation(AxisAngle(CQvEVector3(0, 1, 0), kHalfPi));
    CQvE3DObject* child = new CQvE3DObject;
    parent.AddChild(child);
    child->SetLocalPosition(CQvEVector3(0, 0, 1));
    // (0, 0, 1) turned a quarter about y is (1, 0, 0), then moved with the parent.
    ExpectVec(child->GetWorldPosition(), 11, 0, 0, 1e-5f);

    // Local a quarter about x, then the parent's quarter about y: forward
    // (0, 0, 1) goes to (0, -1, 0) and stays there. The other order would give (1, 0, 0).
    child->SetLocalRotation(AxisAngle(CQvEVector3(1, 0, 0), kHalfPi));
    ExpectVec(child->GetDirection(), 0, -1, 0, 1e-5f);

    // World to local goes back through the parent's rotation.
    child->SetPosition(CQvEVector3(10, 0, 1));
    ExpectVec(child->m_vLocalPosition, -1, 0, 0, 1e-5f);
    ExpectVec(child->GetWorldPosition(), 10, 0, 1, 1e-5f);

    // A world rotation is stored relative to the parent's.
    child->SetRotation(AxisAngle(CQvEVector3(0, 1, 0), kHalfPi));
    EXPECT_NEAR(std::fabs(child->m_qLocalRotation.w), 1.0f, 1e-5f);
}

TEST_F(QvE3DObjectTest, StaleChainsAreRebuiltAndCurrentOnesKept)
{
    g_tAppView.m_uFrameCounter = 5;
    CQvE3DObject parent;
    parent.SetPosition(CQvEVector3(1, 0, 0));
    CQvE3DObject* child = new CQvE3DObject;
    parent.AddChild(child);
    child->SetLocalPosition(CQvEVector3(0, 2, 0));
    ExpectVec(child->GetWorldPosition(), 1, 2, 0);
    EXPECT_EQ(child->m_uWorldStamp, 5u);

    // The parent moves: the child sees it through the chain.
    parent.SetPosition(CQvEVector3(20, 0, 0));
    ExpectVec(child->GetWorldPosition(), 20, 2, 0);

    // A later frame settles the chain; after that the cache stands.
    g_tAppView.m_uFrameCounter = 6;
    child->GetWorldMatrix();
    EXPECT_EQ(child->m_uWorldStamp, 6u);
    child->m_mWorld.m[3][0] = 99.0f;
    EXPECT_EQ(child->GetWorldMatrix().m[3][0], 99.0f);

    // A stamp from the future counts as stale.
    child->m_uWorldStamp = 100;
    EXPECT_EQ(child->GetWorldMatrix().m[3][0], 20.0f);
    EXPECT_EQ(child->m_uWorldStamp, 6u);
}

TEST_F(QvE3DObjectTest, ScaleNearOneIsSnapped)
{
    struct Case
    {
        CQvEVector3 given;
        CQvEVector3 stored;
    } cases[] = {
        {{1.00003f, 0.99998f, 1.00002f}, {1, 1, 1}},
        {{1.0001f, 1, 1.0001f}, {1.0001f, 1, 1.0001f}},
        {{2, 3, 4}, {2, 3, 4}},
        {{QV_UNDEFINED_FLOAT_VALUE, 5, 5}, {1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        CQvE3DObject object;
        object.GetWorldMatrix();
        object.m_uObjectFlags = 0;
        object.SetScale(c.given);
        EXPECT_EQ(object.m_vScale, c.stored) << c.given.x;
        EXPECT_TRUE(QvIsInvalid(object.m_mWorld.m[0][0]));
        EXPECT_TRUE(QvIsInvalid(object.m_mLocal.m[0][0]));
        EXPECT_TRUE(object.m_uObjectFlags & CQvE3DObject::OBJ_MOVED);
    }
}

TEST_F(QvE3DObjectTest, ScaleComesBeforeRotationAndStaysOutOfTheWorldRotation)
{
    CQvE3DObject parent;
    parent.SetScale(CQvEVector3(2, 2, 2));
    parent.SetRotation(AxisAngle(CQvEVector3(0, 1, 0), kHalfPi));
    parent.SetPosition(CQvEVector3(1, 0, 0));
    CQvE3DObject* child = new CQvE3DObject;
    parent.AddChild(child);
    child->SetLocalPosition(CQvEVector3(0, 0, 1));
    // Scaled to (0, 0, 2), turned to (2, 0, 0), moved to (3, 0, 0).
    ExpectVec(child->GetWorldPosition(), 3, 0, 0, 1e-5f);
    ExpectVec(child->GetWorldScale(), 2, 2, 2);
    const CQvEQuaternion expected = AxisAngle(CQvEVector3(0, 1, 0), kHalfPi);
    const CQvEQuaternion& q = child->m_qWorldRotation;
    EXPECT_NEAR(std::fabs(q.x * expected.x + q.y * expected.y + q.z * expected.z + q.w * expected.w), 1.0f, 1e-5f);
    child->SetScale(CQvEVector3(1, 3, 1));
    ExpectVec(child->GetWorldScale(), 2, 6, 2, 1e-5f);
}

TEST_F(QvE3DObjectTest, WorldMatricesSetOnRootsAndChildren)
{
    CQvEMatrix m = MatrixFromRotationTranslation(AxisAngle(CQvEVector3(0, 0, 1), kHalfPi), CQvEVector3(4, 5, 6));
    CQvE3DObject root;
    root.SetWorldMatrix(m);
    ExpectVec(root.m_vLocalPosition, 4, 5, 6);
    EXPECT_EQ(root.GetWorldMatrix(), m);

    CQvE3DObject* child = new CQvE3DObject;
    root.AddChild(child);
    child->SetLocalPosition(CQvEVector3(1, 0, 0));
    child->SetWorldMatrix(CQvEMatrix());
    ExpectVec(child->m_vLocalPosition, 1, 0, 0);

    // A full transform under a parent becomes the local one relative to it.
    CQvEMatrix placed;
    plat::D3DXMatrixScaling(&placed, 3, 3, 3);
    placed.m[3][0] = 4;
    placed.m[3][1] = 8;
    placed.m[3][2] = 6;
    child->SetWorldTransform(placed);
    ExpectVec(child->m_vScale, 3, 3, 3, 1e-5f);
    // (0, 3, 0) from the parent's origin, turned back a quarter about z.
    ExpectVec(child->m_vLocalPosition, 3, 0, 0, 1e-5f);
    // Rebuilt from the local values (the parent was placed this frame too).
    const CQvEMatrix& rebuilt = child->GetWorldMatrix();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(rebuilt.m[r][c], placed.m[r][c], 1e-5f) << r << "," << c;
}

TEST_F(QvE3DObjectTest, ARootPlacedByItsWorldMatrixTakesItsChildrenAlong)
{
    g_tAppView.m_uFrameCounter = 5;
    CQvE3DObject root;
    CQvE3DObject* child = new CQvE3DObject;
    root.AddChild(child);
    child->SetLocalPosition(CQvEVector3(0, 2, 0));
    ExpectVec(child->GetWorldPosition(), 0, 2, 0);
    // Frames later the child is rebuilt, then the root is placed by a matrix: the child follows.
    g_tAppView.m_uFrameCounter = 9;
    child->GetWorldMatrix();
    EXPECT_EQ(child->m_uWorldStamp, 9u);
    CQvEMatrix m;
    m.m[3][0] = 30.0f;
    root.SetWorldMatrix(m);
    EXPECT_EQ(root.m_uWorldStamp, 9u);
    ExpectVec(child->GetWorldPosition(), 30, 2, 0);
}

TEST_F(QvE3DObjectTest, WorldTransformReachesEveryDescendant)
{
    CQvE3DObject root;
    std::vector<CQvE3DObject*> all;
    CQvE3DObject* deep = &root;
    for (int i = 0; i < 20; ++i)
    {
        CQvE3DObject* next = new CQvE3DObject;
        deep->AddChild(next);
        all.push_back(next);
        deep = next;
    }
    for (int i = 0; i < 20; ++i)
    {
        CQvE3DObject* wide = new CQvE3DObject;
        root.AddChild(wide);
        all.push_back(wide);
    }
    for (CQvE3DObject* o : all)
    {
        o->EnsureWorldBounds();
        o->m_uObjectFlags = 0;
    }
    CQvEMatrix m;
    m.m[3][1] = 7.0f;
    root.SetWorldTransform(m);
    for (CQvE3DObject* o : all)
    {
        EXPECT_TRUE(QvIsInvalid(o->m_tWorldBox.min.x));
        EXPECT_TRUE(o->m_uObjectFlags & CQvE3DObject::OBJ_MOVED);
    }
    ExpectVec(deep->GetWorldPosition(), 0, 7, 0);
}

class CRecordingObject : public CQvE3DObject
{
public:
    CRecordingObject(std::vector<std::pair<const CRecordingObject*, const float*>>& log) : m_rLog(log) {}
    ~CRecordingObject() override { ++s_iDeleted; }
    void SubmitRender(const float* parentOpacity, const bool* fade, const void* shader) override
    {
        m_rLog.emplace_back(this, parentOpacity);
        CQvE3DObject::SubmitRender(parentOpacity, fade, shader);
    }
    std::vector<std::pair<const CRecordingObject*, const float*>>& m_rLog;
    static inline int s_iDeleted = 0;
};

TEST_F(QvE3DObjectTest, TransparentObjectsSkipTheirChildrenButNotTheirSiblings)
{
    std::vector<std::pair<const CRecordingObject*, const float*>> log;
    CRecordingObject root(log);
    auto* hidden = new CRecordingObject(log);
    auto* hiddenChild = new CRecordingObject(log);
    auto* shown = new CRecordingObject(log);
    auto* shownChild = new CRecordingObject(log);
    root.AddChild(hidden);
    root.AddChild(shown);
    hidden->AddChild(hiddenChild);
    shown->AddChild(shownChild);
    hidden->m_fOpacity = 0.0f;
    const float outer = 0.5f;
    const bool fade = true;
    root.SubmitRender(&outer, &fade, nullptr);
    const std::vector<std::pair<const CRecordingObject*, const float*>> expected = {
        {&root, &outer}, {hidden, &root.m_fOpacity}, {shown, &root.m_fOpacity}, {shownChild, &shown->m_fOpacity}};
    EXPECT_EQ(log, expected);

    // Deleting the root takes the hierarchy with it; a child leaves its parent's list.
    const int before = CRecordingObject::s_iDeleted;
    delete hiddenChild;
    EXPECT_EQ(hidden->m_pFirstChild, nullptr);
    root.ClearHierarchy();
    EXPECT_EQ(CRecordingObject::s_iDeleted - before, 4);
    EXPECT_EQ(root.m_pFirstChild, nullptr);
}

TEST_F(QvE3DObjectTest, FindChildByNameAndTag)
{
    CQvE3DObject root;
    root.m_Name = "car";
    CQvE3DObject* body = new CQvE3DObject;
    body->m_Name = "Body";
    CQvE3DObject* wheel = new CQvE3DObject;
    wheel->m_Name = "Wheel";
    wheel->SetTag(3);
    root.AddChild(body);
    body->AddChild(wheel);
    EXPECT_EQ(wheel->GetTag(), 3);
    EXPECT_EQ(wheel->GetSubTag(), 0);
    wheel->m_uTagWord = 0x00050007u;
    EXPECT_EQ(wheel->GetTag(), 5);
    EXPECT_EQ(wheel->GetSubTag(), 7);
    wheel->SetTag(3);
    EXPECT_EQ(body->GetTag(), 0);
    struct Case
    {
        const char* name;
        int tag;
        CQvE3DObject* found;
    } cases[] = {{"wheel", -1, wheel}, {"WHEEL", 3, wheel}, {"wheel", 2, nullptr},
                 {"body", 0, body},    {"CAR", -1, &root},  {"door", -1, nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(root.FindChild(c.name, c.tag), c.found) << c.name << " " << c.tag;
}

TEST_F(QvE3DObjectTest, CopiesCloneTheHierarchy)
{
    CQvE3DObject source;
    source.m_Name = "crate";
    source.m_fOpacity = 0.5f;
    source.SetPosition(CQvEVector3(1, 2, 3));
    source.m_uObjectFlags = 0x12340000u | 0x2040u;
    CQvE3DObject* lid = new CQvE3DObject;
    lid->m_Name = "lid";
    source.AddChild(lid);
    CQvE3DObject copy(source);
    EXPECT_EQ(copy.m_Name, "crate");
    EXPECT_EQ(copy.m_fOpacity, 0.5f);
    EXPECT_EQ(copy.m_uObjectFlags & 0xFFFF0000u, 0x12340000u);
    ExpectVec(copy.GetWorldPosition(), 1, 2, 3);
    ASSERT_NE(copy.m_pFirstChild, nullptr);
    EXPECT_NE(copy.m_pFirstChild, lid);
    EXPECT_EQ(copy.m_pFirstChild->m_Name, "lid");
    EXPECT_EQ(copy.m_pFirstChild->m_pParent, &copy);
}

TEST_F(QvE3DObjectTest, ReceivingAnswerReachesDescendantsOnlyWhenAsked)
{
    CQvE3DObject root;
    CQvE3DObject* child = new CQvE3DObject;
    root.AddChild(child);
    EXPECT_FALSE(root.m_tShadowLink.Receives());
    root.ApplyRecursive(true, false);
    EXPECT_TRUE(root.m_tShadowLink.Receives());
    EXPECT_FALSE(child->m_tShadowLink.Receives());
    root.ApplyRecursive(true, true);
    EXPECT_TRUE(child->m_tShadowLink.Receives());
}

TEST_F(QvE3DObjectTest, EmptyBoundsGiveAPointBoxAtThePosition)
{
    CQvE3DObject object;
    object.SetPosition(CQvEVector3(4, 5, 6));
    object.EnsureWorldBounds();
    ExpectVec(object.m_tWorldBox.min, 4, 5, 6);
    ExpectVec(object.m_tWorldBox.max, 4, 5, 6);
    ExpectVec(object.m_tWorldOBox.center, 4, 5, 6);
    EXPECT_EQ(object.m_tWorldOBox.axis[1].extent, 1.0f);
    EXPECT_TRUE(object.m_tShadowLink.m_uFlags & CQvEShadowLink::MERGED_STALE);
    SCapsule3D capsule;
    object.GetCapsule(capsule);
    EXPECT_NEAR(capsule.radius, 0.4f, 1e-6f);
    // Nothing to draw: never within the draw distance; the distance ignores height.
    float d2 = -1.0f;
    EXPECT_FALSE(object.IsWithinDrawDistance(CQvEVector3(7, 100, 10), d2));
    EXPECT_EQ(d2, 25.0f);
}

} // namespace

namespace {

TEST_F(QvE3DObjectTest, MeshFacesFollowTheSkinnedPoseOfTheirObject)
{
    // One triangle on two bones: the first two corners on bone 0, the third shared half and half.
    CQvEModel model =
        SkinnedModel("MOD_SkinnedFace", 2, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
                     {{{0, 0, 0, 0}, {1, 0, 0, 0}}, {{0, 0, 0, 0}, {1, 0, 0, 0}}, {{0, 3, 0, 0}, {0.5f, 0.5f, 0, 0}}});
    CQvE3DPhysiqueObject body;
    body.SetModel(model);
    ASSERT_EQ(body.GetBoneCount(), 2u) << "the model's skeleton comes with it";
    // Bone 1 lifts what it carries by 4.
    body.SetBoneLocalPosition(1, CQvEVector3(0, 4, 0));

    CQvEMeshInterfaceEx<CQvEVector3> faces;
    body.FeedMeshInterface(faces);
    EXPECT_EQ(faces.m_uTriangleCount, 1u);
    CQvETriangleEx triangle;
    faces.GetTriangle(0, triangle);
    ExpectVec(triangle.GetVertex(0), 0, 0, 0, 1e-5f);
    ExpectVec(triangle.GetVertex(1), 1, 0, 0, 1e-5f);
    // Half of the lift.
    ExpectVec(triangle.GetVertex(2), 0, 2, 1, 1e-5f);

    // A plain object, or one without bones, gives the stored corners.
    CQvE3DObject plain;
    plain.SetModel(model);
    plain.FeedMeshInterface(faces);
    faces.GetTriangle(0, triangle);
    ExpectVec(triangle.GetVertex(2), 0, 0, 1, 1e-5f);
    body.SetModel(CQvEModel());
    plain.SetModel(CQvEModel());
}

} // namespace
