// The stands: seat positions read from the stadium model, the billboards
// filled for an attendance, the seat records and their costume day, the
// fans' split by venue, the reactions and the atlas drawn while the posing
// jobs run on the worker pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "club/QvnStadium.h"
#include "core/QvECrc32.h"
#include "match/MatchFixture.h"
#include "match/states/QvMatchStates.h"
#include "match/view/QvCrowd.h"
#include "render/FrameTestSupport.h"
#include "render/RenderTestSupport.h"
#include "render/ShaderSceneSupport.h"
#include "render/shaders/QvEShaderResource.h"
#include "scene/QvE3DPhysiqueObject.h"
#include "scene/QvEScene.h"
#include "scene/model/QvEModelResource.h"
#include "scene/trees/QvEModelBoxTree.h"
#include "stadium/QvnParams.h"
#include "support/TraceCapture.h"

namespace {

using Position = CQvCrowd::Position;

std::string GameFolder() { return std::string(QV_SOURCE_DIR) + "/game/"; }

// A seat quad, two triangles over four corners, in the fixture model.
struct SQuad
{
    CQvEVector3 p[6];
};

SQuad Seat(float x, float y, float z)
{
    const CQvEVector3 a(x - 0.5f, y, z - 0.5f), b(x + 0.5f, y, z - 0.5f), c(x - 0.5f, y, z + 0.5f),
        d(x + 0.5f, y, z + 0.5f);
    return {{a, b, c, b, d, c}};
}

// A stand model made in memory: seat quads drawn with the crowd's material,
// and one box of another material. Each corner of a quad is its own vertex.
CQvEModel StandModel(const char* key, const std::vector<SQuad>& quads, bool otherGroup)
{
    CQvEModel model = CQvEModel::Load("", key);
    CQvEModelResource& res = *model.GetResource();
    res.m_tMesh.Clear();
    res.m_arrGroups.SetCount(0);
    CQvESubModel& m = res.m_tMesh;
    for (const SQuad& q : quads)
        for (const CQvEVector3& p : q.p)
        {
            m.m_arrIndices.Append(m.m_arrPositions.count);
            m.m_arrPositions.Append(p);
            m.m_arrUV0.Append(CQvEVector2(p.x * 0.01f, p.z * 0.01f));
        }
    model.CloseGroup("CROWD_POSITIONS_SJ");
    if (otherGroup)
    {
        for (const CQvEVector3& p : Seat(0.0f, 0.0f, 0.0f).p)
        {
            m.m_arrIndices.Append(m.m_arrPositions.count);
            m.m_arrPositions.Append(p);
            m.m_arrUV0.Append(CQvEVector2(0.0f, 0.0f));
        }
        model.CloseGroup("STAND");
    }
    res.ComputeBounds();
    return model;
}

// The record of a billboard's atlas cell (four vertices from `first`).
uint32_t RecordOf(const CQvESubModel& mesh, uint32_t first)
{
    const CQvEVector2 topLeft = mesh.m_arrUV0[first + 2];
    return uint32_t(topLeft.y / 0.25f + 0.5f) * 4 + uint32_t(topLeft.x / 0.25f + 0.5f);
}

std::vector<uint32_t> Records(const CQvCrowd& crowd, CQvCrowd::EMesh which)
{
    std::vector<uint32_t> out;
    const CQvESubModel& mesh = crowd.m_atMeshes[which].GetResource()->m_tMesh;
    for (uint32_t v = 0; v + 4 <= mesh.m_arrPositions.count; v += 4)
        out.push_back(RecordOf(mesh, v));
    return out;
}

// A model cache and a scene of registered types, no device.
class QvCrowdTest : public ShaderSceneTest
{
protected:
    void SetUp() override
    {
        ShaderSceneTest::SetUp();
        CQvEModel::CreateCache();
        g_RandomState = 77;
        CQvCrowd::s_bAlternate = false;
    }
    void TearDown() override
    {
        CQvCrowd::s_pfnToday = nullptr;
        SetModelDataRoot("");
        CQvEModel::PurgeCache(true);
        ShaderSceneTest::TearDown();
    }
    // The game's models and the scene's crowd characters.
    void UseGameModels()
    {
        SetModelDataRoot(GameFolder().c_str());
        auto* params = dynamic_cast<CQvnParams*>(m_pScene->CreateObject(CQvnParams::s_iType));
        ASSERT_NE(params, nullptr);
        m_pScene->InsertInContainer(params);
        for (const char* name : {"Crowd\\Espectador_A.qom", "Crowd\\Espectador_B.qom", "Crowd\\Espectador_C.qom"})
            params->m_arrCrowdCharacters.Append(CQvEString(name));
        for (const char* name : {"Crowd\\Hincha_Local.qom", "Crowd\\Hincha_Visitante.qom"})
            params->m_arrCrowdCharactersPlayers.Append(CQvEString(name));
    }
};

} // namespace

TEST_F(QvCrowdTest, SeatQuadsGoToTheirStandGroupAndOddQuadsAreSkipped)
{
    // Side stands beyond |K|, end stands within it; K = 0 between z = -30 and 30.
    std::vector<SQuad> quads = {Seat(40.0f, 2.0f, 0.0f),   Seat(-40.0f, 2.0f, 10.0f), Seat(5.0f, 3.0f, 60.0f),
                                Seat(-5.0f, 3.0f, -60.0f), Seat(10.0f, 2.0f, 35.0f),  Seat(3.0f, 2.0f, 34.0f)};
    // Three distinct corners (a corner twice over) and five (two triangles sharing one corner).
    SQuad three = Seat(50.0f, 1.0f, 0.0f);
    three.p[4] = three.p[1];
    SQuad five = Seat(-50.0f, 1.0f, 0.0f);
    five.p[3] = CQvEVector3(-45.0f, 1.0f, 9.0f);
    quads.push_back(three);
    quads.push_back(five);
    CQvEModel model = StandModel("Grada_col_B_fixture", quads, true);
    m_pScene->CreateObject(CQvEShaderResource::s_iType)->SetName("CROWD_POSITIONS_SJ");

    CQvE3DObject node;
    node.SetModel(model);
    node.SetPosition(CQvEVector3(0.0f, 1.0f, 0.0f));
    TQvEDArray<Position> lists[4];
    CQvCrowd::AddCrowdPositions(lists, &node, "CROWD_POSITIONS_SJ");

    ASSERT_EQ(lists[0].count, 1u);
    ASSERT_EQ(lists[1].count, 2u);
    ASSERT_EQ(lists[2].count, 1u);
    ASSERT_EQ(lists[3].count, 2u);
    EXPECT_FLOAT_EQ(lists[1][0].x, 40.0f);
    // The node's world matrix moves the seat up by one.
    EXPECT_FLOAT_EQ(lists[1][0].y, 3.0f);
    EXPECT_FLOAT_EQ(lists[1][1].z, 35.0f);
    EXPECT_FLOAT_EQ(lists[0][0].x, -40.0f);
    EXPECT_FLOAT_EQ(lists[3][0].z, 60.0f);
    EXPECT_FLOAT_EQ(lists[3][1].z, 34.0f);
    EXPECT_FLOAT_EQ(lists[2][0].z, -60.0f);
    // The lightmap coordinates are the quad's first corner's; no club owns a stadium here: plain white.
    EXPECT_FLOAT_EQ(lists[1][0].u, (40.0f - 0.5f) * 0.01f);
    EXPECT_FLOAT_EQ(lists[1][0].v, -0.5f * 0.01f);
    EXPECT_EQ(lists[1][0].colour, 0xFFFFFFFFu);

    // The seat quads are no longer drawn; the node still is (it has a second material).
    const CQvEShader seats("CROWD_POSITIONS_SJ");
    ASSERT_NE(seats.GetResource(), nullptr);
    EXPECT_TRUE(seats.GetResource()->m_uFlags & QV_SHADER_HIDDEN);
    EXPECT_EQ(node.m_fOpacity, 1.0f);
}

TEST_F(QvCrowdTest, ANodeOfSeatsAloneIsHiddenAndEmptyLeavesBelowAreDeleted)
{
    CQvEModel model = StandModel("Seats_only_fixture", {Seat(40.0f, 0.0f, 0.0f)}, false);
    CQvE3DObject node;
    node.SetModel(model);
    // One child with seats, one without a model part or child.
    auto* seats = new CQvE3DObject;
    seats->SetModel(StandModel("Seats_child_fixture", {Seat(-40.0f, 0.0f, 0.0f)}, false));
    auto* empty = new CQvE3DObject;
    empty->SetModel(CQvEModel::Load("", "Empty_fixture"));
    node.AddChild(seats);
    node.AddChild(empty);

    TQvEDArray<Position> lists[4];
    CQvCrowd::AddCrowdPositions(lists, &node, "CROWD_POSITIONS_SJ");
    EXPECT_EQ(lists[1].count, 1u);
    EXPECT_EQ(lists[0].count, 1u);
    EXPECT_EQ(node.m_fOpacity, 0.0f);
    EXPECT_EQ(seats->m_fOpacity, 0.0f);
    uint32_t children = 0;
    for (CQvE3DObject* c = node.m_pFirstChild; c; c = c->m_pNextSibling)
        ++children;
    EXPECT_EQ(children, 1u);
    EXPECT_EQ(node.m_pFirstChild, seats);
}

TEST_F(QvCrowdTest, SeatRecordsCoverTheAtlasAndTheCostumeDayDressesEveryone)
{
    UseGameModels();
    CQvCrowd crowd;
    for (int day : {30, 31})
    {
        SCOPED_TRACE(day);
        static int s_iDay;
        s_iDay = day;
        CQvCrowd::s_pfnToday = [](int32_t& month, int32_t& d) {
            month = 10;
            d = s_iDay;
        };
        crowd.BuildSeats(12, CQvEVector3(1.0f, 0.0f, 0.0f));
        ASSERT_EQ(crowd.m_arrSeats.count, 16u);
        const CQvCrowd::Seat& five = crowd.m_arrSeats[5];
        EXPECT_FLOAT_EQ(five.m_afCell[0], 0.25f);
        EXPECT_FLOAT_EQ(five.m_afCell[1], 0.25f);
        EXPECT_FLOAT_EQ(five.m_afCell[2], 0.5f);
        EXPECT_FLOAT_EQ(five.m_afCell[3], 0.5f);
        ASSERT_NE(five.m_pSeat, nullptr);
        EXPECT_STREQ(five.m_pSeat->m_tModel.GetFileName(), "Seat_Ab.qom");
        EXPECT_STREQ(crowd.m_arrSeats[15].m_pSeat->m_tModel.GetFileName(), "Seat_Ad.qom");
        uint32_t costumes = 0;
        for (uint32_t i = 0; i < 16; ++i)
        {
            const CQvCrowd::Seat& seat = crowd.m_arrSeats[i];
            EXPECT_EQ(seat.m_pSpectator == nullptr, i < 4) << i;
            if (seat.m_pSpectator)
                costumes += std::string(seat.m_pSpectator->m_tModel.GetFileName()) == "invit.qom" ? 1 : 0;
        }
        EXPECT_EQ(costumes, day == 31 ? 12u : 0u);
        EXPECT_EQ(crowd.m_pLastSpectator, crowd.m_arrSeats[15].m_pSpectator);
    }
    // Ordinary spectators from record 10, fans below: the lists are read round.
    std::set<std::string> ordinary, fans;
    CQvCrowd::s_pfnToday = [](int32_t& month, int32_t& d) {
        month = 11;
        d = 1;
    };
    crowd.BuildSeats(12, CQvEVector3(0.0f, 0.0f, 1.0f));
    for (uint32_t i = 4; i < 16; ++i)
        (i >= 10 ? ordinary : fans).insert(crowd.m_arrSeats[i].m_pSpectator->m_tModel.GetFileName());
    EXPECT_EQ(ordinary,
              (std::set<std::string>{"Crowd\\Espectador_A.qom", "Crowd\\Espectador_B.qom", "Crowd\\Espectador_C.qom"}));
    EXPECT_EQ(fans, (std::set<std::string>{"Crowd\\Hincha_Local.qom", "Crowd\\Hincha_Visitante.qom"}));
}

TEST_F(QvCrowdTest, ANewFixtureReleasesThePreviousSeatsAndSpectators)
{
    UseGameModels();
    CQvCrowd crowd;
    crowd.BuildSeats(12, CQvEVector3(1.0f, 0.0f, 0.0f));
    const CQvEModelResource* seat = crowd.m_arrSeats[1].m_pSeat->m_tModel.GetResource();
    const CQvEModelResource* fan = crowd.m_arrSeats[4].m_pSpectator->m_tModel.GetResource();
    ASSERT_NE(seat, nullptr);
    ASSERT_NE(fan, nullptr);
    const int32_t seatRefs = seat->m_iRefs, fanRefs = fan->m_iRefs;
    for (int rebuild = 0; rebuild < 3; ++rebuild)
        crowd.BuildSeats(12, CQvEVector3(1.0f, 0.0f, 0.0f));
    // The old objects held references to the shared models: they are gone, not piled up.
    EXPECT_EQ(seat->m_iRefs, seatRefs);
    EXPECT_EQ(fan->m_iRefs, fanRefs);
    // A copied record owns copies of its objects.
    CQvCrowd::Seat copy = crowd.m_arrSeats[6];
    EXPECT_NE(copy.m_pSpectator, crowd.m_arrSeats[6].m_pSpectator);
    EXPECT_NE(copy.m_pSeat, crowd.m_arrSeats[6].m_pSeat);
    EXPECT_EQ(copy.m_pSeat->m_tModel, crowd.m_arrSeats[6].m_pSeat->m_tModel);
}

TEST_F(QvCrowdTest, DensityPicksEmptySeatsOrSpectatorsAndTheReducedMeshTakesEverySecond)
{
    CQvCrowd first, second;
    first.BuildSeats(12, CQvEVector3(1.0f, 0.0f, 0.0f));
    second.BuildSeats(12, CQvEVector3(-1.0f, 0.0f, 0.0f));
    TQvEDArray<Position> many;
    for (int i = 0; i < 200; ++i)
    {
        Position p;
        p.x = 40.0f;
        p.z = float(i % 100) - 50.0f;
        many.Append(p);
    }
    first.Fill(many, 0.0f);
    for (uint32_t record : Records(first, CQvCrowd::MESH_FULL))
        EXPECT_LT(record, 4u);
    const CQvESubModel& mesh = first.m_atMeshes[CQvCrowd::MESH_FULL].GetResource()->m_tMesh;
    ASSERT_EQ(mesh.m_arrPositions.count, 800u);
    ASSERT_EQ(mesh.m_arrIndices.count, 1200u);
    // Quads of indices c, c+2, c+1, c+2, c+3, c+1; the corners spread about one centre above the seat.
    const uint32_t expected[6] = {4, 6, 5, 6, 7, 5};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(mesh.m_arrIndices[6 + k], expected[k]);
    const float s = 2.08f * g_fWorldScale;
    EXPECT_FLOAT_EQ(mesh.m_arrPositions[4].y, s / 2);
    EXPECT_EQ(mesh.m_arrPositions[4], mesh.m_arrPositions[7]);
    EXPECT_FLOAT_EQ(mesh.m_arrUV1[4].x, -s / 2);
    EXPECT_FLOAT_EQ(mesh.m_arrUV1[7].y, s / 2);
    // The lower half of a spectator is darker.
    EXPECT_EQ(mesh.m_arrColors[4] >> 24, 0x99u);
    EXPECT_EQ(mesh.m_arrColors[6] >> 24, 0xFFu);

    second.Fill(many, 1.0f);
    std::set<uint32_t> seen;
    for (uint32_t record : Records(second, CQvCrowd::MESH_FULL))
    {
        EXPECT_GE(record, 4u);
        EXPECT_LT(record, 16u);
        seen.insert(record);
    }
    EXPECT_EQ(seen.size(), 12u);

    // One switch for the whole stadium: three and three billboards give three in the reduced meshes.
    CQvCrowd a, b;
    a.BuildSeats(12, CQvEVector3(1.0f, 0.0f, 0.0f));
    b.BuildSeats(12, CQvEVector3(1.0f, 0.0f, 0.0f));
    CQvCrowd::s_bAlternate = false;
    TQvEDArray<Position> three;
    for (int i = 0; i < 3; ++i)
        three.Append(Position{float(i), 0.0f, 0.0f, 0xFFFFFFFFu, 0.5f, 0.5f});
    a.Fill(three, 1.0f);
    b.Fill(three, 1.0f);
    const CQvESubModel& ra = a.m_atMeshes[CQvCrowd::MESH_REDUCED].GetResource()->m_tMesh;
    const CQvESubModel& rb = b.m_atMeshes[CQvCrowd::MESH_REDUCED].GetResource()->m_tMesh;
    ASSERT_EQ(ra.m_arrPositions.count, 4u);
    ASSERT_EQ(rb.m_arrPositions.count, 8u);
    EXPECT_FLOAT_EQ(ra.m_arrPositions[0].x, 1.0f);
    EXPECT_FLOAT_EQ(rb.m_arrPositions[0].x, 0.0f);
    EXPECT_FLOAT_EQ(rb.m_arrPositions[4].x, 2.0f);
}

TEST_F(QvCrowdTest, TheRefreshFollowsTheQualityAndAPauseKeepsTheSpectatorsStill)
{
    EXPECT_EQ(CQvCrowd::RefreshFactor(-1), 600.0f);
    EXPECT_EQ(CQvCrowd::RefreshFactor(0), 600.0f);
    EXPECT_EQ(CQvCrowd::RefreshFactor(1), 30.0f);
    EXPECT_EQ(CQvCrowd::RefreshFactor(2), 1.0f);
    EXPECT_EQ(CQvCrowd::RefreshFactor(5), 1.0f);

    CQvCrowd crowd;
    crowd.BuildSeats(12, CQvEVector3(1.0f, 0.0f, 0.0f));
    crowd.CreateMaterial();
    CQvE3DPhysiqueObject* spectator = crowd.m_arrSeats[7].m_pSpectator;
    spectator->SetPosition(CQvEVector3(9.0f, 9.0f, 9.0f));
    CQvMatchGameState state(nullptr);
    g_pQvMatchGameState = &state;
    state.m_bPaused = true;
    crowd.FrameMove(1.0f / 60.0f);
    EXPECT_EQ(spectator->GetWorldPosition(), CQvEVector3(9.0f, 9.0f, 9.0f));
    state.m_bPaused = false;
    crowd.FrameMove(1.0f / 60.0f);
    g_pQvMatchGameState = nullptr;
    // Posed in front of the stand's camera, turned a quarter.
    EXPECT_NEAR(spectator->GetWorldPosition().Length(), 0.33f, 1e-4f);
}

// The stand is where its billboards are: the scene's view query finds it, and its atlas is drawn, only while a
// camera sees that side of the stadium.
TEST_F(QvCrowdTest, TheViewFindsAStandWhereItsBillboardsStandAndNowhereElse)
{
    auto* crowd = dynamic_cast<CQvCrowd*>(m_pScene->CreateObject(CQvCrowd::s_iType));
    ASSERT_NE(crowd, nullptr);
    crowd->BuildSeats(12, CQvEVector3(-1.0f, 0.0f, 0.0f));
    TQvEDArray<Position> seats;
    for (int i = 0; i < 20; ++i)
        seats.Append(
            Position{40.0f + float(i % 3), 3.0f + float(i % 3), float(i) * 5.0f - 50.0f, 0xFFFFFFFFu, 0.5f, 0.5f});
    crowd->Fill(seats, 1.0f);
    crowd->CreateMaterial();
    m_pScene->BuildContainer(CQvEBox(CQvEVector3(0.0f, 0.0f, 0.0f), CQvEVector3(1.0f, 1.0f, 1.0f)), QvEUnboundedBox());
    crowd->EnsureWorldBounds();
    const CQvEBox& box = crowd->m_tWorldBox;
    // The seats' centres, raised half a billboard, and each billboard's half spread around them.
    const float half = 1.04f * g_fWorldScale;
    EXPECT_NEAR(box.min.x, 40.0f - half, 1e-3f);
    EXPECT_NEAR(box.max.y, 5.0f + 2.0f * half, 1e-3f);
    EXPECT_NEAR(box.max.z, 45.0f + half, 1e-3f);
    auto seen = [&](const CQvEVector3& direction) {
        TQvEDArray<CQvE3DObject*> found;
        CQvEBox visible;
        m_pScene->GetObjectsInFrustum(found, visible, CQvEVector3(0.0f, 10.0f, 0.0f), direction,
                                      CQvEVector3(0.0f, 1.0f, 0.0f), 500.0f, 0.5f, 0.3f,
                                      &m_pScene->m_tContainer.m_tBox);
        for (uint32_t i = 0; i < found.count; ++i)
            if (found[i] == crowd)
                return true;
        return false;
    };
    EXPECT_TRUE(seen(CQvEVector3(1.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(seen(CQvEVector3(-1.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(seen(CQvEVector3(0.0f, 0.0f, 1.0f)));
}

TEST_F(QvCrowdTest, AReactionQueuesTheNamedAnimationsOfAboutTheAskedShare)
{
    CQvCrowd* crowd = dynamic_cast<CQvCrowd*>(m_pScene->CreateObject(CQvCrowd::s_iType));
    ASSERT_NE(crowd, nullptr);
    crowd->BuildSeats(12, CQvEVector3(1.0f, 0.0f, 0.0f));
    CrowdReact(1.0f, "HAPPY", "", "APLAUDE");
    for (uint32_t i = 4; i < 16; ++i)
    {
        const TQvEDArray<CQvEAnimCommand>& commands = crowd->m_arrSeats[i].m_tQueue.m_arrCommands;
        ASSERT_EQ(commands.count, 3u);
        EXPECT_EQ(commands[0].m_uKind, uint32_t(QVANIMCMD_STEP));
        EXPECT_EQ(commands[1].m_uAnim, Crc32String(CQvEString("HAPPY")));
        EXPECT_EQ(commands[2].m_uAnim, Crc32String(CQvEString("APLAUDE")));
        EXPECT_EQ(commands[2].m_fTimeA, 0.2f);
        EXPECT_EQ(commands[2].m_fTimeB, FLT_MAX);
    }
    CrowdReact(0.0f, "HAPPY", "HAPPY", "APLAUDE");
    EXPECT_EQ(crowd->m_arrSeats[4].m_tQueue.m_arrCommands.count, 3u);
    EXPECT_EQ(crowd->m_arrSeats[0].m_tQueue.m_arrCommands.count, 0u);
}

namespace {

// A headless match with its fixture between two clubs, for the fans' venue and the seat colours.
class QvCrowdVenueTest : public MatchFixture
{
protected:
    void SetUp() override
    {
        MatchFixture::SetUp();
        CQvEModel::CreateCache();
        m_pHome->m_pStadium = &m_tHomeStadium;
        m_pAway->m_pStadium = &m_tAwayStadium;
        CQvCrowd::s_bAlternate = false;
    }
    void TearDown() override
    {
        m_pHome->m_pStadium = nullptr;
        m_pAway->m_pStadium = nullptr;
        CQvEModel::PurgeCache(true);
        MatchFixture::TearDown();
    }
    // Fans only (density 1): which team's fans sit at each z.
    std::vector<std::pair<float, uint32_t>> FanRecords()
    {
        CQvCrowd crowd;
        crowd.BuildSeats(12, CQvEVector3(1.0f, 0.0f, 0.0f));
        TQvEDArray<Position> seats;
        for (int i = 0; i < 400; ++i)
            seats.Append(Position{40.0f, 0.0f, float(i % 160) - 80.0f, 0xFFFFFFFFu, 0.5f, 0.5f});
        crowd.Fill(seats, 1.0f);
        const std::vector<uint32_t> records = Records(crowd, CQvCrowd::MESH_FULL);
        std::vector<std::pair<float, uint32_t>> out;
        for (uint32_t i = 0; i < records.size(); ++i)
            if (records[i] < 10)
                out.emplace_back(seats[i].z, records[i]);
        return out;
    }

    CQvnStadium m_tHomeStadium, m_tAwayStadium, m_tNeutral;
};

} // namespace

TEST_F(QvCrowdVenueTest, HomeFansSitBelowFiftyAtHomeAndBelowZeroAtANeutralVenue)
{
    for (bool neutral : {false, true})
    {
        SCOPED_TRACE(neutral);
        m_tFixture.SetEstadio(neutral ? &m_tNeutral : nullptr);
        const float line = neutral ? 0.0f : 50.0f;
        const std::vector<std::pair<float, uint32_t>> fans = FanRecords();
        ASSERT_GT(fans.size(), 100u);
        for (const auto& [z, record] : fans)
        {
            EXPECT_GE(record, 4u);
            if (z < line)
                EXPECT_LT(record, 8u) << z;
            else
                EXPECT_GE(record, 8u) << z;
        }
    }
}

TEST_F(QvCrowdVenueTest, ColouredSeatsTakeTheColourOfTheClubThatOwnsTheStadium)
{
    m_pHome->m_tLayout.homeShirt.colB = CQvEColor(0.0f, 0.0f, 1.0f, 1.0f);
    CQvEModel model = StandModel("Grada_col_B_home", {Seat(40.0f, 0.0f, 0.0f)}, false);
    CQvEModel plain = StandModel("Grada_col_D_home", {Seat(40.0f, 0.0f, 0.0f)}, false);
    CQvE3DObject node, other;
    node.SetModel(model);
    other.SetModel(plain);
    TQvEDArray<Position> lists[4];
    CQvCrowd::AddCrowdPositions(lists, &node, "CROWD_POSITIONS_SJ");
    CQvCrowd::AddCrowdPositions(lists, &other, "CROWD_POSITIONS_SJ");
    ASSERT_EQ(lists[1].count, 2u);
    EXPECT_EQ(lists[1][0].colour, 0xFF0000FFu);
    EXPECT_EQ(lists[1][1].colour, 0xFFFFFFFFu);
    // At a stadium no club of the fixture owns, the seats stay white.
    m_tFixture.SetEstadio(&m_tNeutral);
    TQvEDArray<Position> neutral[4];
    CQvCrowd::AddCrowdPositions(neutral, &node, "CROWD_POSITIONS_SJ");
    EXPECT_EQ(neutral[1][0].colour, 0xFFFFFFFFu);
}

TEST_F(QvCrowdVenueTest, FansWearTheirClubsFirstKitAndTheOthersTheirOwnClothes)
{
    // The game's registry of scene types for this test, taken down with it.
    struct Registry
    {
        Registry() { m_pProperties->m_tObjectPropertyValue.CreatePerType(); }
        ~Registry()
        {
            delete m_pProperties;
            CQvEObjectDesc::DestroyTypes();
            CQvEProperty::DestroyOwned();
            CQvETranslateTable::Get().Clear();
        }
        CQvnProperties* m_pProperties = new CQvnProperties;
    } registry;
    SetModelDataRoot(GameFolder().c_str());
    CQvEScene scene;
    scene.MakeCurrent();
    auto* params = dynamic_cast<CQvnParams*>(scene.CreateObject(CQvnParams::s_iType));
    ASSERT_NE(params, nullptr);
    scene.InsertInContainer(params);
    params->m_arrCrowdCharacters.Append(CQvEString("Crowd\\Espectador_A.qom"));
    params->m_arrCrowdCharactersPlayers.Append(CQvEString("Crowd\\Hincha_Local.qom"));
    CQvCrowd::s_pfnToday = [](int32_t& month, int32_t& d) {
        month = 11;
        d = 1;
    };
    // The models of records 4 to 15 under one draw of the generator.
    auto build = [&] {
        g_RandomState = 91;
        CQvCrowd crowd;
        crowd.BuildSeats(12, CQvEVector3(1.0f, 0.0f, 0.0f));
        std::vector<std::string> names;
        for (uint32_t i = 4; i < 16; ++i)
            names.emplace_back(crowd.m_arrSeats[i].m_pSpectator->m_tModel.GetFileName());
        return names;
    };
    const std::vector<std::string> first = build();
    for (size_t r = 0; r < first.size(); ++r)
        EXPECT_EQ(first[r].rfind("Jugador_0x", 0) == 0, r < 6) << first[r];

    // A new home shirt dresses the home fans (records 4 to 7) anew and no one else.
    m_pHome->m_tLayout.homeShirt.colA = CQvEColor(0.1f, 0.7f, 0.2f, 1.0f);
    const std::vector<std::string> second = build();
    for (size_t r = 0; r < first.size(); ++r)
        EXPECT_EQ(first[r] != second[r], r < 4) << r;
    CQvCrowd::s_pfnToday = nullptr;
    SetModelDataRoot("");
    CQvEScene::s_pCurrent = nullptr;
}

namespace {

// The stand's atlas on the null device, with the spectators posed on a worker pool of three.
class QvCrowdThreadsTest : public qvtest::CFrameTest
{
};

} // namespace

TEST_F(QvCrowdThreadsTest, TheAtlasWaitsForThePosingJobsAndPutsTheRenderFlagsBack)
{
    qvtest::CDeviceRig rig;
    ASSERT_TRUE(rig.Make(plat::EDeviceBackEnd::Null));
    qvtest::SFrameRig frame;
    CQvEScene scene;
    scene.MakeCurrent();
    CQvnSimMain sim;
    g_pQvnSimMain = &sim;
    sim.m_tThreadPool.Start(3, false);
    {
        CQvCrowd crowd;
        crowd.BuildSeats(12, CQvEVector3(0.0f, 0.0f, -1.0f));
        TQvEDArray<Position> seats;
        for (int i = 0; i < 50; ++i)
            seats.Append(Position{float(i) - 25.0f, 5.0f, 70.0f, 0xFFFFFFFFu, 0.5f, 0.5f});
        crowd.Fill(seats, 0.7f);
        crowd.CreateMaterial();
        ASSERT_FALSE(crowd.m_tAtlas.IsEmpty());
        frame.context.m_uRenderFlags = 0xFFFFFFFFu;
        for (int i = 0; i < 20; ++i)
        {
            // A little more than a frame apart: the atlas is due every time.
            scene.m_fTime += 0.02f;
            crowd.FrameMove(1.0f / 60.0f);
            crowd.Render();
            EXPECT_EQ(frame.context.m_uRenderFlags, 0xFFFFFFFFu);
            EXPECT_EQ(crowd.m_fLastAtlasRender, scene.m_fTime);
        }
        for (uint32_t i = 4; i < 16; ++i)
            EXPECT_NEAR(crowd.m_arrSeats[i].m_pSpectator->GetWorldPosition().Length(), 0.33f, 1e-4f);
        // Once the match is over the stand draws nothing.
        sim.m_iPeriod = 5;
        const float last = crowd.m_fLastAtlasRender;
        scene.m_fTime += 1.0f;
        crowd.Render();
        EXPECT_EQ(crowd.m_fLastAtlasRender, last);
    }
    sim.m_tThreadPool.Stop();
    g_pQvnSimMain = nullptr;
    CQvEScene::s_pCurrent = nullptr;
    CQvEModel::PurgeCache(true);
}
