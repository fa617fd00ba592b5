// The goal's deformable net on small "RED" meshes written as model files:
// which vertices may move, which edges link, texture coordinates per face
// class, pushes, settling, the position upload and the replay's push list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "match/pitch/QvCampModel.h"
#include "match/pitch/QvGoalModel.h"
#include "render/QvEVertexBuffer.h"
#include "render/ShaderSceneSupport.h"
#include "scene/ModelFixtures.h"
#include "scene/model/QvEModelResource.h"
#include "support/TraceCapture.h"

namespace {

struct STri
{
    CQvEVector3 a, b, c;
};

SQomMesh NetMesh(const std::vector<STri>& tris, const std::string& material = "RED")
{
    SQomMesh m;
    m.key = "MOD_Porteria";
    for (const STri& t : tris)
        for (const CQvEVector3& p : {t.a, t.b, t.c})
        {
            m.indices.push_back(static_cast<uint32_t>(m.positions.size()));
            m.positions.push_back(p);
            m.normals.push_back(CQvEVector3(0, 0, 1));
            m.uv0.push_back(CQvEVector2(7, 7));
        }
    const uint32_t n = static_cast<uint32_t>(m.positions.size());
    m.groups = {{n, 0, n, material}};
    return m;
}

class QvGoalModelTest : public ShaderSceneTest
{
protected:
    void SetUp() override
    {
        ShaderSceneTest::SetUp();
        CQvEModel::CreateCache();
        SetModelDataRoot((dir.Program() + "\\").c_str());
        g_arrGoalNetPushes.SetCount(0);
    }
    void TearDown() override
    {
        goal.reset();
        CQvEModel::PurgeCache(true);
        SetModelDataRoot("");
        g_arrGoalNetPushes.Free();
        ShaderSceneTest::TearDown();
    }
    CQvGoalModel& Build(const std::vector<STri>& tris, const std::string& material = "RED")
    {
        dir.Write("Models/Porteria.qom", WriteQom(8, {NetMesh(tris, material)}, {}));
        CQvEModel::PurgeCache(true);
        goal = std::make_unique<CQvGoalModel>();
        return *goal;
    }
    const CQvEModelResource& Mesh() const { return *goal->m_tModel.GetResource(); }
    const CQvEVector3& P(uint32_t i) const { return Mesh().m_tMesh.m_arrPositions[i]; }
    // The net record of a mesh vertex, or null when it is not simulated.
    const CQvGoalModel::Vertex* Net(uint32_t index) const
    {
        for (const CQvGoalModel::Vertex& v : goal->GetNetVertices())
            if (v.index == index)
                return &v;
        return nullptr;
    }
    void SetTime(float t) { m_pScene->m_fTime = t; }

    CTempFolder dir;
    std::unique_ptr<CQvGoalModel> goal;
};

// A back face (normal towards -z) at depth z, its first corner at height y.
STri Back(float y, float z) { return {{0, y, z}, {0, y + 1, z}, {1, y, z}}; }

// A roof face (normal up) whose first edge runs along (dx, 0, dz) from (0, 2, -1).
STri Roof(float dx, float dz) { return {{0, 2, -1}, {dx, 2, -1 + dz}, {0, 2, -2}}; }

// A roof strip behind the goal line: A and B free, F on the frame.
std::vector<STri> RoofStrip()
{
    const CQvEVector3 a(0, 2.4f, -1), b(1, 2.4f, -1), c(0, 2.4f, -2), f(0, 2.4f, -0.05f), e(1, 2.4f, -0.05f);
    return {{a, b, c}, {f, e, a}};
}

} // namespace

TEST_F(QvGoalModelTest, FreeVerticesLieBehindTheLineAboveTheGroundAndAwayFromTheBackCorners)
{
    struct SCase
    {
        float y, z;
        bool free;
    };
    // The first corner of each back face is the vertex under test.
    const SCase cases[] = {{1, -0.1f, true},  {1, -2.5f, true}, {1, -0.05f, false},
                           {1, -2.6f, false}, {0, -1, false},   {0.04f, -1, false}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "y " << c.y << " z " << c.z);
        Build({Back(c.y, c.z)});
        const CQvGoalModel::Vertex* v = Net(0);
        EXPECT_EQ(v != nullptr, c.free);
        if (v)
        {
            // Up the face to vertex 1 on slot 2, along x to vertex 2 on slot 0.
            EXPECT_EQ(v->links[2], 1);
            EXPECT_EQ(v->links[0], 2);
            EXPECT_FLOAT_EQ(v->rest[2], 1.0f);
        }
    }
    // Near a back top corner nothing is free.
    Build({{{3.6f, 2.4f, -2.45f}, {3.6f, 2.45f, -2.45f}, {3.65f, 2.4f, -2.45f}}});
    EXPECT_TRUE(goal->GetNetVertices().empty());
}

TEST_F(QvGoalModelTest, OnlyEdgesWithinAboutTwentyFiveDegreesOfAnAxisLink)
{
    // Normalised x component 0.95 links along x; 0.85 does not.
    Build({Roof(0.95f, -0.3122499f)});
    ASSERT_NE(Net(0), nullptr);
    EXPECT_EQ(Net(0)->links[0], 1);
    EXPECT_EQ(Net(1)->links[1], 0);
    EXPECT_EQ(Net(0)->links[3], 2);

    Build({Roof(0.85f, -0.5267827f)});
    ASSERT_NE(Net(0), nullptr);
    EXPECT_EQ(Net(0)->links[0], -1);
    EXPECT_EQ(Net(0)->links[1], -1);
    // The third edge still links along z.
    EXPECT_EQ(Net(0)->links[3], 2);
    EXPECT_EQ(Net(2)->links[2], 0);
}

TEST_F(QvGoalModelTest, TextureCoordinatesFollowTheFaceClass)
{
    // Apart from each other, so that welding keeps every corner.
    const STri roof = Roof(1, 0), side = {{3, 1, -1}, {3, 1, -2}, {3, 2, -1}};
    const STri back = {{10, 1, -2}, {10, 2, -2}, {11, 1, -2}}, floor = {{5, 1, -1}, {5, 1, -2}, {6, 1, -1}};
    Build({roof, side, back, floor});
    const auto& uv = Mesh().m_tMesh.m_arrUV0;
    // Roof (3x, 3z), side (3z, 3y), back (3x, 3y); a face facing down keeps its own.
    EXPECT_EQ(uv[1], CQvEVector2(3, -3));
    EXPECT_EQ(uv[4], CQvEVector2(-6, 3));
    EXPECT_EQ(uv[8], CQvEVector2(33, 3));
    EXPECT_EQ(uv[10], CQvEVector2(7, 7));
}

TEST_F(QvGoalModelTest, WeldedCornersShareOneSimulatedVertex)
{
    Build(RoofStrip());
    // Corner A appears in both triangles and is one vertex after welding.
    EXPECT_EQ(Mesh().m_tMesh.m_arrPositions.count, 5u);
    ASSERT_EQ(goal->GetNetVertices().size(), 3u);
    const CQvGoalModel::Vertex* a = Net(0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->links[0], 1);
    // A hangs from the frame vertex F, which never moves.
    EXPECT_EQ(P(uint32_t(a->links[2])), CQvEVector3(0, 2.4f, -0.05f));
    EXPECT_TRUE(goal->m_uObjectFlags & 0x1000);
}

TEST_F(QvGoalModelTest, AGoalWithoutANetIsRigidWithOneTraceLine)
{
    CTraceCapture trace;
    Build({Back(1, -1)}, "FRAME");
    EXPECT_TRUE(goal->GetNetVertices().empty());
    int lines = 0;
    for (const std::string& line : trace.Lines())
        lines += line.find("CQvGoalModel") != std::string::npos;
    EXPECT_EQ(lines, 1);
    goal->Push(CQvEVector4(0, 1, -1, 5), CQvEVector3(0, 0, -1));
    EXPECT_EQ(goal->GetLastPushTime(), CQvGoalModel::kNeverPushed);
}

// Without its file the goal is rigid too, but the model cache has said why: it is not reported as a goal
// without a net (the cache keeps an empty record for the missing name).
TEST_F(QvGoalModelTest, AMissingGoalFileIsRigidWithoutTheNoNetLine)
{
    CTraceCapture trace;
    goal = std::make_unique<CQvGoalModel>();
    EXPECT_TRUE(goal->GetNetVertices().empty());
    for (const std::string& line : trace.Lines())
        EXPECT_EQ(line.find("CQvGoalModel"), std::string::npos) << line;
    goal->Push(CQvEVector4(0, 1, -1, 5), CQvEVector3(0, 0, -1));
    EXPECT_EQ(goal->GetLastPushTime(), CQvGoalModel::kNeverPushed);
}

TEST_F(QvGoalModelTest, PushesMoveTheNetUntilFiveSecondsAfterTheLastOne)
{
    Build(RoofStrip());
    const CQvEVector3 restA = P(0);
    SetTime(10.0f);
    // Never pushed: stepped, but nothing moves.
    EXPECT_FALSE(goal->FrameMove(0.016f));
    EXPECT_EQ(P(0), restA);
    EXPECT_TRUE(goal->IsNetChanged());

    // A sphere around the frame vertices only reaches nothing that moves.
    goal->Push(CQvEVector4(0.5f, 2.4f, -0.05f, 0.3f), CQvEVector3(0, 0, -10));
    EXPECT_EQ(goal->GetLastPushTime(), CQvGoalModel::kNeverPushed);

    // A push at A: the kick is half the push, less with distance from the centre.
    goal->Push(CQvEVector4(0, 2.4f, -1, 2), CQvEVector3(0, 0, -0.4f));
    EXPECT_FLOAT_EQ(goal->GetLastPushTime(), 10.0f);
    EXPECT_FLOAT_EQ(Net(0)->velocity.z, -0.2f);
    goal->FrameMove(0.016f);
    EXPECT_LT(P(0).z, restA.z);
    // Pulled back towards the frame: the springs slow it.
    const float first = P(0).z - restA.z;
    for (int i = 0; i < 100; ++i)
        goal->FrameMove(0.016f);
    EXPECT_GE(P(0).z, -2.9f);
    EXPECT_GE(P(0).y, 0.05f);

    // 4.9 s later the net still moves and a new push opens another 5 s.
    SetTime(14.9f);
    CQvEVector3 before = P(0);
    goal->Push(CQvEVector4(0, 2.4f, -1, 2), CQvEVector3(0, 0, -0.4f));
    goal->FrameMove(0.016f);
    EXPECT_NE(P(0), before);
    SetTime(19.8f);
    before = P(0);
    goal->FrameMove(0.016f);
    EXPECT_NE(P(0), before);
    // Settled: more than 5 s after the last push nothing moves.
    SetTime(19.95f);
    before = P(0);
    goal->FrameMove(0.016f);
    EXPECT_EQ(P(0), before);
    EXPECT_LT(first, 0.0f);
}

TEST_F(QvGoalModelTest, TheFirstRewriteMakesThePositionStreamDynamicAndGrowsIt)
{
    Build(RoofStrip());
    CQvEModelResource& res = *goal->m_tModel.GetResource();
    ASSERT_NE(res.m_pStreams, nullptr);
    CQvEVertexBuffer& positions = res.m_pStreams->m_aStreams[CQvEVertexStreams::Positions];
    EXPECT_FALSE(positions.IsDynamic());
    // Nothing to upload before the net has been stepped.
    goal->Render();
    EXPECT_FALSE(positions.IsDynamic());
    goal->FrameMove(0.016f);
    goal->Render();
    EXPECT_TRUE(positions.IsDynamic());
    EXPECT_EQ(positions.m_uCapacity, res.m_tMesh.m_arrPositions.count * 12u);
    EXPECT_EQ(res.m_uFlags & (QV_MODEL_STREAMS_STALE | QV_MODEL_DYNAMIC_STREAMS), 0u);
    // More vertices than the buffer holds: made again at the new size.
    res.m_tMesh.m_arrPositions.Append(CQvEVector3(0, 0, 0));
    goal->Render();
    EXPECT_EQ(positions.m_uCapacity, res.m_tMesh.m_arrPositions.count * 12u);
}

TEST_F(QvGoalModelTest, ApplyGoalNetPushRecordsOnlyHitsAndOnlyWhenAsked)
{
    dir.Write("Models/Porteria.qom", WriteQom(8, {NetMesh(RoofStrip())}, {}));
    ASSERT_GE(CQvGoalModel::s_iType, 0);
    auto* model = dynamic_cast<CQvGoalModel*>(m_pScene->CreateObject(CQvGoalModel::s_iType));
    ASSERT_NE(model, nullptr);
    m_pScene->InsertInContainer(model);
    SetTime(3.0f);
    // A sphere far from every goal does nothing and records nothing.
    ApplyGoalNetPush(CQvEVector4(0, 1, 50, 3), CQvEVector3(0, 0, 1), true);
    EXPECT_EQ(g_arrGoalNetPushes.count, 0u);
    EXPECT_EQ(model->GetLastPushTime(), CQvGoalModel::kNeverPushed);
    // The replay's push moves the net without recording it again.
    ApplyGoalNetPush(CQvEVector4(0, 2.4f, -1, 1), CQvEVector3(0, 0, -1), false);
    EXPECT_EQ(g_arrGoalNetPushes.count, 0u);
    EXPECT_FLOAT_EQ(model->GetLastPushTime(), 3.0f);
    // The scene's step moves the net and keeps the goal in the scene.
    const CQvEVector3 before = model->m_tModel.GetResource()->m_tMesh.m_arrPositions[0];
    m_pScene->UpdateObjects(0.016f, CQvGoalModel::s_iType);
    EXPECT_TRUE(m_pScene->ContainsObject(model));
    EXPECT_NE(model->m_tModel.GetResource()->m_tMesh.m_arrPositions[0], before);
    ApplyGoalNetPush(CQvEVector4(0, 2.4f, -1, 1), CQvEVector3(0, 0, -1), true);
    ASSERT_EQ(g_arrGoalNetPushes.count, 1u);
    EXPECT_FLOAT_EQ(g_arrGoalNetPushes[0].sphere.w, 1.0f);
    EXPECT_EQ(g_arrGoalNetPushes[0].push, CQvEVector3(0, 0, -1));
}

TEST_F(QvGoalModelTest, TheGameGoalNetBulgesBehindTheLineAndItsFrameStaysPut)
{
    std::string game = std::string(QV_SOURCE_DIR) + "/game/";
    std::replace(game.begin(), game.end(), '/', '\\');
    SetModelDataRoot(game.c_str());
    goal = std::make_unique<CQvGoalModel>();
    const CQvEModelResource& res = Mesh();
    ASSERT_GT(goal->GetNetVertices().size(), 20u);
    const std::vector<CQvEVector3> rest(res.m_tMesh.m_arrPositions.begin(), res.m_tMesh.m_arrPositions.end());
    // A ball into the middle of the back of the net.
    SetTime(1.0f);
    goal->Push(CQvEVector4(0.0f, 1.2f, -2.4f, 1.5f), CQvEVector3(0.0f, 0.0f, -0.3f));
    float deepest = 0.0f;
    for (int i = 0; i < 60; ++i)
    {
        goal->FrameMove(1.0f / 60.0f);
        for (uint32_t v = 0; v < rest.size(); ++v)
            deepest = std::max(deepest, rest[v].z - P(v).z);
    }
    // It bulges by a visible amount, never through the limits.
    EXPECT_GT(deepest, 0.05f);
    for (uint32_t v = 0; v < rest.size(); ++v)
    {
        EXPECT_GE(P(v).z, -2.9f);
        EXPECT_GE(P(v).y, std::min(rest[v].y, 0.05f));
        EXPECT_LE(std::fabs(P(v).x), std::max(std::fabs(rest[v].x), 4.5f));
        // The frame and the goal line never move.
        if (rest[v].z > -0.1f || rest[v].y <= 0.05f)
            EXPECT_EQ(P(v), rest[v]) << v;
    }
}

TEST_F(QvGoalModelTest, APitchShowsItsFirstPatternAndKeepsAModelOfTheSameName)
{
    dir.Write("Models/Campo_0_A.qom", WriteQom(8, {NetMesh({Back(1, -1)}, "GRASS")}, {}));
    CQvCampModel pitch;
    ASSERT_FALSE(pitch.m_tModel.IsEmpty());
    EXPECT_STREQ(pitch.m_tModel.GetFileName(), "Campo_0_A.qom");
    const CQvEModelResource* shown = pitch.m_tModel.GetResource();
    pitch.SetModelByName("CAMPO_0_A.QOM", "");
    EXPECT_EQ(pitch.m_tModel.GetResource(), shown);
}
