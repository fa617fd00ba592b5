// The pitch manager: its geometry, zones, grid and tables, the team lookups
// and player searches, the sponsors read from the scripts, and its life in
// the scene and across two matches.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Lua/LuaTestHost.h"
#include "club/QvnTactica.h"
#include "match/MatchFixture.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampModel.h"
#include "match/pitch/QvPitchGrid.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/AdvertisingTexture.h"
#include "match/view/QvCrowd.h"
#include "match/view/QvFieldEffect.h"
#include "match/view/QvStadiumModel.h"
#include "render/ShaderSceneSupport.h"
#include "scene/QvEScene.h"
#include "support/TraceCapture.h"

namespace {
void ExpectPoint(const CQvEVector3& p, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(p.x, x);
    EXPECT_FLOAT_EQ(p.y, y);
    EXPECT_FLOAT_EQ(p.z, z);
}

// A pitch manager made with nothing around it: no scene, no scripts, no ball.
class QvCampTest : public ::testing::Test
{
protected:
    void SetUp() override { m_pCamp = std::make_unique<CQvCamp>(); }
    void TearDown() override { m_pCamp.reset(); }
    std::unique_ptr<CQvCamp> m_pCamp;
};
} // namespace

TEST_F(QvCampTest, RelativePointsBoxAndCornersMatchThePitch)
{
    CQvCamp& camp = *m_pCamp;
    EXPECT_EQ(g_pCamp, &camp);
    const SZona& pitch = camp.GetZone(CQvCamp::kWholePitchZone);
    CQvEVector3 p;
    ASSERT_TRUE(camp.GetRelativePoint(pitch, 0.0f, 0.0f, p));
    ExpectPoint(p, 30.0f, 0.0f, -52.45f);
    ASSERT_TRUE(camp.GetRelativePoint(pitch, 1.0f, 1.0f, p));
    ExpectPoint(p, -30.0f, 0.0f, 52.45f);
    // Outside [0, 1] there is no point at all.
    p = CQvEVector3(7.0f, 7.0f, 7.0f);
    EXPECT_FALSE(camp.GetRelativePoint(pitch, 1.0001f, 0.5f, p));
    EXPECT_FALSE(camp.GetRelativePoint(pitch, 0.5f, -0.0001f, p));
    EXPECT_FALSE(camp.GetRelativePoint(pitch, std::nanf(""), 0.5f, p));
    ExpectPoint(p, 7.0f, 7.0f, 7.0f);

    EXPECT_EQ(camp.m_tBox, CQvEBox2(-30.0f, -52.45f, 30.0f, 52.45f));
    ExpectPoint(camp.m_pCorners[0], -30.0f, 0.0f, 52.45f);
    ExpectPoint(camp.m_pCorners[2], 30.0f, 0.0f, -52.45f);
    EXPECT_FLOAT_EQ(camp.m_fLength, 104.9f);

    // Area reference points and a few zones of the table.
    EXPECT_NEAR(camp.m_avAreaReference[0].z, 44.058f, 1e-4f);
    EXPECT_NEAR(camp.m_avAreaReference[1].z, -44.058f, 1e-4f);
    EXPECT_NEAR(camp.m_avAreaReference[0].x, 0.0f, 1e-5f);
    const SZona& lane12 = camp.GetZone(12);
    EXPECT_NEAR(lane12.m_vMin.x, -30.0f, 1e-4f);
    EXPECT_NEAR(lane12.m_vMax.x, 30.0f - 0.66f * 60.0f, 1e-4f);
    const SZona& ownThirdSide0 = camp.GetZone(2);
    EXPECT_NEAR(ownThirdSide0.m_vMin.z, -52.45f + 0.72f * 104.9f, 1e-4f);
    EXPECT_NEAR(ownThirdSide0.m_vMax.z, 52.45f, 1e-4f);
    // Only the whole pitch carries a frame for relative points.
    ExpectPoint(camp.GetZone(3).m_vOrigin, 0.0f, 0.0f, 0.0f);
    ExpectPoint(pitch.m_vShortEnd, -30.0f, 0.0f, -52.45f);
}

TEST_F(QvCampTest, ClampsAndInsideTestsAroundTheTouchline)
{
    const CQvCamp& camp = *m_pCamp;
    struct Case
    {
        float x, z, margin;
        float clampX, clampZ; // ClampToPitch
        float keepX, keepZ;   // KeepInsidePitch
    };
    const Case cases[] = {
        {29.5f, 0.0f, 1.0f, 29.5f, 0.0f, 29.0f, 0.0f}, // inside the lines, within the margin
        {31.0f, 0.0f, 1.0f, 29.0f, 0.0f, 29.0f, 0.0f}, // beyond the touchline
        {-31.0f, 60.0f, 1.0f, -29.0f, 51.45f, -29.0f, 51.45f},
        {0.0f, -52.45f, 0.5f, 0.0f, -52.45f, 0.0f, -51.95f}, // on the goal line
        {10.0f, 10.0f, 1.0f, 10.0f, 10.0f, 10.0f, 10.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.z));
        const CQvEVector3 clamped = camp.ClampToPitch(CQvEVector3(c.x, 2.0f, c.z), c.margin);
        ExpectPoint(clamped, c.clampX, 2.0f, c.clampZ);
        CQvEVector3 kept(c.x, 2.0f, c.z);
        camp.KeepInsidePitch(kept, c.margin);
        ExpectPoint(kept, c.keepX, 2.0f, c.keepZ);
    }
    EXPECT_TRUE(camp.IsInsidePitch(30.0f, 0.0f, 52.45f));
    EXPECT_TRUE(camp.IsInsidePitch(-30.0f, 5.0f, -52.45f));
    EXPECT_FALSE(camp.IsInsidePitch(30.001f, 0.0f, 0.0f));
    EXPECT_TRUE(camp.IsInsideField(CQvEVector3(-30.0f, 0.0f, 52.45f)));
    EXPECT_FALSE(camp.IsInsideField(CQvEVector3(0.0f, 0.0f, 52.46f)));
}

TEST_F(QvCampTest, TrianglesLanesAndTouchlines)
{
    const CQvCamp& camp = *m_pCamp;
    // A (0,0,0), B (0,0,10), C (10,0,0): the far edge is B-C.
    auto in = [](float x, float z) { return PointInTriangle(0, 0, 0, 0, 0, 10, 10, 0, 0, x, 0, z); };
    EXPECT_TRUE(in(2.0f, 2.0f));
    EXPECT_TRUE(in(0.0f, 0.0f));
    EXPECT_FALSE(in(5.0f, 5.0f)); // u + v = 1
    EXPECT_FALSE(in(-0.1f, 2.0f));
    EXPECT_FALSE(PointInTriangle(0, 0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 0.5f)); // flat: nothing inside

    EXPECT_EQ(camp.GetLaneZone(CQvEVector3(29.0f, 0.0f, 0.0f)), &camp.GetZone(14));
    EXPECT_EQ(camp.GetLaneZone(CQvEVector3(0.0f, 0.0f, 0.0f)), &camp.GetZone(13));
    EXPECT_EQ(camp.GetLaneZone(CQvEVector3(-29.0f, 0.0f, 52.45f)), &camp.GetZone(12));
    // Just outside: no lane, though the lane's extension would hold it.
    EXPECT_EQ(camp.GetLaneZone(CQvEVector3(30.01f, 0.0f, 0.0f)), nullptr);
    EXPECT_EQ(camp.GetLaneZone(CQvEVector3(-29.0f, 0.0f, 52.46f)), nullptr);

    CQvEVector3 plus, minus, nearest;
    camp.ProjectOnTouchlines(CQvEVector3(10.0f, 3.0f, 60.0f), plus, minus);
    ExpectPoint(plus, 30.0f, 0.0f, 52.45f); // beyond the end: the end
    ExpectPoint(minus, -30.0f, 0.0f, 52.45f);
    camp.GetNearestTouchlinePoint(nearest, CQvEVector3(10.0f, 0.0f, 5.0f));
    EXPECT_FLOAT_EQ(nearest.x, 30.0f);
    EXPECT_NEAR(nearest.z, 5.0f, 1e-4f);
    EXPECT_EQ(nearest.y, 0.0f);
    // Equally far from both: the x = -30 line.
    camp.GetNearestTouchlinePoint(nearest, CQvEVector3(0.0f, 0.0f, -5.0f));
    EXPECT_FLOAT_EQ(nearest.x, -30.0f);
    EXPECT_NEAR(nearest.z, -5.0f, 1e-4f);

    const CQvEVector2 p2 = Vector3ToPitch2(CQvEVector3(3.0f, 9.0f, -4.0f));
    EXPECT_FLOAT_EQ(p2.x, -4.0f);
    EXPECT_FLOAT_EQ(p2.y, -3.0f);
    ExpectPoint(Pitch2ToVector3(p2), 3.0f, 0.0f, -4.0f);
}

TEST_F(QvCampTest, TheGridCovers66By72CellsOverThePaddedPitch)
{
    CQvPitchGrid& grid = *m_pCamp->m_pGrid;
    EXPECT_EQ(grid.m_iColumns, 66);
    EXPECT_EQ(grid.m_iRows, 72);
    EXPECT_TRUE(grid.m_lstCells.empty()); // built at match start
    grid.Build();
    ASSERT_EQ(grid.m_lstCells.size(), 66u * 72u);
    EXPECT_EQ(grid.m_iLastIndex, 4751);
    const float w = 60.0f / 66.0f, d = 104.9f / 72.0f;
    struct Cell
    {
        int32_t column, row;
    };
    for (const Cell c : {Cell{0, 0}, Cell{65, 0}, Cell{0, 1}, Cell{65, 71}, Cell{33, 36}})
    {
        const SQvPitchCell& cell = grid.m_lstCells[static_cast<size_t>(c.column + 66 * c.row)];
        EXPECT_EQ(cell.m_iIndex, c.column + 66 * c.row);
        EXPECT_NEAR(cell.m_vCenter.x, -30.0f + (static_cast<float>(c.column) + 0.5f) * w, 1e-4f);
        EXPECT_NEAR(cell.m_vCenter.z, -52.45f + (static_cast<float>(c.row) + 0.5f) * d, 1e-4f);
        EXPECT_FLOAT_EQ(cell.m_fHalfWidth, w / 2.0f);
        EXPECT_TRUE(cell.m_setOccupants.empty());
    }
    // The same count keeps the cells and what they hold; another one makes them again.
    grid.m_lstCells[5].m_setOccupants.insert(3);
    grid.Build();
    EXPECT_EQ(grid.m_lstCells[5].m_setOccupants.size(), 1u);
    grid.m_iColumns = 2;
    grid.m_iRows = 3;
    grid.Build();
    ASSERT_EQ(grid.m_lstCells.size(), 6u);
    EXPECT_TRUE(grid.m_lstCells[5].m_setOccupants.empty());
    EXPECT_EQ(grid.m_lstCells[5].m_iIndex, 5);
    EXPECT_FLOAT_EQ(grid.m_fInvCellWidth, 2.0f / 60.0f);
    grid.m_iRows = 0;
    grid.Build();
    EXPECT_TRUE(grid.m_lstCells.empty());
}

TEST_F(QvCampTest, DemarcationOrdersNamesAndBoards)
{
    const CQvCamp& camp = *m_pCamp;
    ASSERT_EQ(camp.m_arrKickOffOrder.count, 17u);
    EXPECT_EQ(camp.m_arrKickOffOrder[0], QVN_DEMARCACION_DELANTEROCENTRO);
    EXPECT_EQ(camp.m_arrKickOffOrder[1], QVN_DEMARCACION_EXTREMOIZQUIERDO);
    ASSERT_EQ(camp.m_arrDefenceOrder.count, 17u);
    EXPECT_EQ(camp.m_arrDefenceOrder[0], QVN_DEMARCACION_CENTRALDERECHO);
    EXPECT_EQ(camp.m_arrDefenceOrder[16], QVN_DEMARCACION_DELANTEROCENTRO);
    EXPECT_EQ(camp.m_arrAttackOrder[6], QVN_DEMARCACION_MEDIOCENTROORGANIZADOR);
    ASSERT_EQ(camp.m_arrLeftOrder.count, 6u);
    EXPECT_EQ(camp.m_arrLeftOrder[0], QVN_DEMARCACION_EXTREMOIZQUIERDO);
    EXPECT_EQ(camp.m_arrLeftOrder[5], QVN_DEMARCACION_LATERALIZQUIERDO);
    EXPECT_EQ(camp.m_arrRightOrder[1], QVN_DEMARCACION_MEDIAPUNTADERECHO);
    ASSERT_EQ(camp.m_arrCentreOrder.count, 5u);
    EXPECT_EQ(camp.m_arrCentreOrder[0], QVN_DEMARCACION_DELANTEROCENTRO);
    EXPECT_EQ(camp.m_arrCentreOrder[4], QVN_DEMARCACION_LIBERO);

    ASSERT_EQ(camp.m_arrTestActionNames.count, 64u);
    ASSERT_EQ(camp.m_arrTestConditionNames.count, 130u);
    EXPECT_EQ(camp.m_iTestAction, 63);
    EXPECT_EQ(camp.m_iTestCondition, 129);
    EXPECT_STREQ(camp.m_arrTestConditionNames[51].c_str(), "52-Condicion de prueba");
    EXPECT_STREQ(camp.m_arrTestActionNames[63].c_str(), "64-Desmarque cruzado");
    // Windows-1252 bytes, as the game's texts are.
    EXPECT_STREQ(camp.m_arrTestActionNames[62].c_str(), "63-Desmarque hacia la l\xEDnea de fondo");

    // The boards' logos: the table and the sample data agree, name by name.
    ASSERT_EQ(CQvCamp::s_uBoardTextureCount, 40u);
    const std::filesystem::path folder = std::filesystem::path(QV_SOURCE_DIR) / "game" / "textures";
    for (uint32_t i = 0; i < CQvCamp::s_uBoardTextureCount; ++i)
    {
        std::string name = CQvCamp::s_aBoardTextures[i].m_szTexture;
        std::replace(name.begin(), name.end(), '\\', '/');
        EXPECT_TRUE(std::filesystem::exists(folder / (name + ".png"))) << name;
        EXPECT_EQ(CQvCamp::s_aBoardTextures[i].m_uColour >> 24, 0xFFu) << name;
    }
    EXPECT_EQ(m_pCamp->m_iYellowCards, 0);
}

TEST_F(QvCampTest, PenaltyOutcomesFollowTheirWeights)
{
    g_RandomState = 77;
    int counts[4] = {};
    for (int i = 0; i < 20000; ++i)
    {
        const int32_t outcome = DrawPenaltyOutcome();
        ASSERT_GE(outcome, 0);
        ASSERT_LE(outcome, 3);
        ++counts[outcome];
    }
    EXPECT_NEAR(counts[0] / 20000.0, 0.55, 0.02);
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(counts[i] / 20000.0, 0.15, 0.02);
}

TEST_F(QvCampTest, ASecondManagerLeavesTheGlobalPointerAlone)
{
    auto second = std::make_unique<CQvCamp>();
    EXPECT_EQ(g_pCamp, m_pCamp.get());
    second.reset();
    EXPECT_EQ(g_pCamp, m_pCamp.get());
    m_pCamp.reset();
    EXPECT_EQ(g_pCamp, nullptr);
}

// ---------------------------------------------------------------------------
// Teams and players on a fixture of the club world.

namespace {
class QvCampTeamsTest : public MatchFixture
{
protected:
    void SetUp() override
    {
        MatchFixture::SetUp();
        m_pCamp = std::make_unique<CQvCamp>();
        // Slot 0 holds the visiting club, to tell the lookups by club from slot order.
        for (int t = 0; t < 2; ++t)
        {
            auto* team = new CQvSoccerTeam;
            team->m_pEquipo = t == 0 ? m_pAway : m_pHome;
            team->m_iSide = t;
            m_pCamp->m_arrTeams.Append(team);
            m_pCamp->m_pTeams[t] = team;
        }
    }
    void TearDown() override
    {
        m_pCamp.reset();
        MatchFixture::TearDown();
    }

    CQvSoccerPlayer* AddPlayer(int team, int32_t demarcacion, float x, float z, bool bench = false)
    {
        auto p = std::make_unique<CQvSoccerPlayer>();
        CQvSoccerTeam* owner = m_pCamp->m_arrTeams[static_cast<uint32_t>(team)];
        p->m_pTeam = owner;
        p->m_iDemarcacion = demarcacion;
        p->m_tPosition = CQvEVector3(x, 0.0f, z);
        if (!bench)
        {
            // The team owns the players on the pitch.
            owner->AddPlayer(p.get());
            return p.release();
        }
        owner->m_arrSubstitutes[owner->m_iSubstituteCount++] = p.get();
        m_arrPlayers.push_back(std::move(p));
        return m_arrPlayers.back().get();
    }

    CQvSoccerTeam* Team(int t) { return m_pCamp->m_arrTeams[static_cast<uint32_t>(t)]; }

    std::unique_ptr<CQvCamp> m_pCamp;
    std::vector<std::unique_ptr<CQvSoccerPlayer>> m_arrPlayers;
};

SPlayerList ListOf(std::initializer_list<CQvSoccerPlayer*> players)
{
    SPlayerList list;
    for (CQvSoccerPlayer* p : players)
        list.Add(p);
    return list;
}
} // namespace

TEST_F(QvCampTeamsTest, TeamLookupsGoByClubAndByHumanManager)
{
    CQvCamp& camp = *m_pCamp;
    EXPECT_EQ(camp.GetLocalTeam(), Team(1));
    EXPECT_EQ(camp.GetVisitorTeam(), Team(0));
    EXPECT_EQ(camp.GetComputerTeam(), Team(0));

    camp.m_pFirstHumanTeam = Team(0);
    EXPECT_EQ(camp.GetComputerTeam(), Team(1));
    EXPECT_EQ(camp.GetHumanTeam(0), Team(0));
    EXPECT_EQ(camp.GetHumanLocalTeam(), nullptr); // only one human
    camp.m_pSecondHumanTeam = Team(1);
    camp.m_bBothTeamsHuman = true;
    EXPECT_EQ(camp.GetComputerTeam(), nullptr);
    EXPECT_EQ(camp.GetHumanLocalTeam(), Team(1));
    EXPECT_EQ(camp.GetHumanVisitorTeam(), Team(0));

    EXPECT_FALSE(camp.IsHumanBulletTimeActive());
    Team(1)->m_bBulletTimeActive = true;
    EXPECT_TRUE(camp.IsHumanBulletTimeActive());

    // No fixture: no club to look for.
    m_tMain.m_pPartidoActual = nullptr;
    EXPECT_EQ(camp.GetLocalTeam(), nullptr);
    m_tMain.m_pPartidoActual = &m_tFixture;
}

TEST_F(QvCampTeamsTest, FindsPlayersOnThePitchAndOnTheBenchAndClearsPassTargets)
{
    CQvSoccerPlayer* onPitch = AddPlayer(1, QVN_DEMARCACION_LIBERO, 0, 0);
    CQvSoccerPlayer* benched = AddPlayer(0, QVN_DEMARCACION_LIBERO, 0, 0, true);
    onPitch->m_pJugador = m_pHome->m_arrJugadores[0];
    benched->m_pJugador = m_pAway->m_arrJugadores[3];
    EXPECT_EQ(m_pCamp->FindSoccerPlayer(m_pHome->m_arrJugadores[0]), onPitch);
    EXPECT_EQ(m_pCamp->FindSoccerPlayer(m_pAway->m_arrJugadores[3]), benched);
    EXPECT_EQ(m_pCamp->FindSoccerPlayer(m_pAway->m_arrJugadores[4]), nullptr);
    EXPECT_EQ(m_pCamp->FindSoccerPlayer(nullptr), nullptr);

    Team(1)->m_pPassReceiver = onPitch;
    Team(1)->m_fPassArrivalTime = 4.0f;
    onPitch->m_fRushUntil = onPitch->m_fPassDueTime = 3.0f;
    Team(0)->m_fPassArrivalTime = 2.0f;
    m_pCamp->ClearPassTargets();
    EXPECT_EQ(Team(1)->m_pPassReceiver, nullptr);
    EXPECT_EQ(Team(1)->m_fPassArrivalTime, -FLT_MAX);
    EXPECT_EQ(Team(0)->m_fPassArrivalTime, -FLT_MAX);
    EXPECT_EQ(onPitch->m_fRushUntil, -FLT_MAX);
    EXPECT_EQ(onPitch->m_fPassDueTime, -FLT_MAX);
}

TEST_F(QvCampTeamsTest, OrderByDemarcationKeepsTiesInListOrder)
{
    CQvSoccerPlayer* centralA = AddPlayer(0, QVN_DEMARCACION_CENTRALDERECHO, 0, 0);
    CQvSoccerPlayer* forward = AddPlayer(0, QVN_DEMARCACION_DELANTEROCENTRO, 0, 0);
    CQvSoccerPlayer* keeper = AddPlayer(0, QVN_DEMARCACION_PORTERO, 0, 0);
    CQvSoccerPlayer* centralB = AddPlayer(0, QVN_DEMARCACION_CENTRALDERECHO, 0, 0);
    CQvSoccerPlayer* keeperB = AddPlayer(0, QVN_DEMARCACION_PORTERO, 0, 0);
    CQvSoccerPlayer* winger = AddPlayer(0, QVN_DEMARCACION_EXTREMOIZQUIERDO, 0, 0);

    SPlayerList list = ListOf({keeper, centralA, winger, forward, keeperB, centralB});
    EXPECT_TRUE(m_pCamp->OrderByDemarcation(list, m_pCamp->m_arrAttackOrder));
    const std::vector<CQvSoccerPlayer*> expected = {forward, winger, centralA, centralB, keeper, keeperB};
    EXPECT_EQ(std::vector<CQvSoccerPlayer*>(list.m_arrPlayers, list.m_arrPlayers + list.m_iCount), expected);
    // The preference was a copy.
    EXPECT_EQ(m_pCamp->m_arrAttackOrder.count, 17u);

    // Nobody's demarcation in the preference: false, order kept.
    SPlayerList keepers = ListOf({keeperB, keeper});
    EXPECT_FALSE(m_pCamp->OrderByDemarcation(keepers, m_pCamp->m_arrLeftOrder));
    EXPECT_EQ(keepers.m_arrPlayers[0], keeperB);
    SPlayerList two = ListOf({centralB, forward});
    EXPECT_FALSE(m_pCamp->OrderByDemarcation(two, TQvEDArray<int32_t>()));
    EXPECT_EQ(two.m_arrPlayers[0], centralB);
}

TEST_F(QvCampTeamsTest, TriangleAndLaneSearches)
{
    // The searcher plays for team 0; his rivals are team 1.
    CQvSoccerPlayer* searcher = AddPlayer(0, QVN_DEMARCACION_DELANTEROCENTRO, 0, 0);
    CQvSoccerPlayer* inside = AddPlayer(1, QVN_DEMARCACION_CENTRALDERECHO, 0.2f, 0.2f);
    CQvSoccerPlayer* onEdge = AddPlayer(1, QVN_DEMARCACION_LIBERO, -0.0005f, 0.3f); // just outside A-B
    CQvSoccerPlayer* keeper = AddPlayer(1, QVN_DEMARCACION_PORTERO, 0.1f, 0.1f);
    AddPlayer(1, QVN_DEMARCACION_LATERALDERECHO, -0.01f, 0.3f);
    AddPlayer(0, QVN_DEMARCACION_LIBERO, 0.2f, 0.25f); // a teammate is never listed

    // Winding for which the normals point inwards: A (0,0), B (0,1), C (1,0) in (x, z).
    const CQvEVector3 a(0, 0, 0), b(0, 0, 1), c(1, 0, 0);
    SPlayerList found;
    m_pCamp->GetPlayersInTriangle(found, a, b, c, searcher, false);
    ASSERT_EQ(found.m_iCount, 3);
    EXPECT_EQ(found.m_arrPlayers[0], inside);
    EXPECT_EQ(found.m_arrPlayers[1], onEdge);
    EXPECT_EQ(found.m_arrPlayers[2], keeper);
    m_pCamp->GetPlayersInTriangle(found, a, b, c, searcher, true);
    EXPECT_EQ(found.m_iCount, 2);
    m_pCamp->GetPlayersInTriangle(found, a, b, c, nullptr, false);
    EXPECT_EQ(found.m_iCount, 0);

    // Near the sides: within 5 cm of one of them.
    const SPlayerList all = ListOf({inside, onEdge, keeper, searcher});
    EXPECT_EQ(m_pCamp->CountPlayersNearTriangle(all, 0.05f, a, b, c), 2); // on the edge, and at A
    EXPECT_TRUE(m_pCamp->IsPlayerNearTriangle(onEdge, 0.001f, a, b, c));
    EXPECT_FALSE(m_pCamp->IsPlayerNearTriangle(inside, 0.05f, a, b, c));

    // Lanes for a side-0 team: first lane x = +30 side (zone 14), third x = -30 (zone 12).
    CQvSoccerPlayer* right = AddPlayer(0, QVN_DEMARCACION_EXTREMODERECHO, 25.0f, 0.0f);
    CQvSoccerPlayer* left = AddPlayer(0, QVN_DEMARCACION_EXTREMOIZQUIERDO, -25.0f, 0.0f);
    CQvSoccerPlayer* off = AddPlayer(0, QVN_DEMARCACION_LIBERO, 31.0f, 0.0f);
    left->m_tDemarcacionPoint = CQvEVector3(25.0f, 0.0f, 0.0f);
    SPlayerList first, middle, third;
    m_pCamp->SplitPlayersByLane(ListOf({searcher, right, left, off}), first, middle, third, false);
    EXPECT_EQ(first.m_iCount, 1);
    EXPECT_EQ(first.m_arrPlayers[0], right);
    EXPECT_EQ(third.m_iCount, 1);
    EXPECT_EQ(third.m_arrPlayers[0], left);
    EXPECT_EQ(middle.m_iCount, 1);
    EXPECT_EQ(middle.m_arrPlayers[0], searcher);
    // By targets, left goes to the right lane; a side-1 team sees the lanes the other way.
    m_pCamp->SplitPlayersByLane(ListOf({left}), first, middle, third, true);
    EXPECT_EQ(first.m_iCount, 1);
    m_pCamp->SplitPlayersByLane(ListOf({inside}), first, middle, third, false);
    EXPECT_EQ(middle.m_iCount, 1);
    m_pCamp->SplitPlayersByLane(SPlayerList(), first, middle, third, false);
    EXPECT_EQ(first.m_iCount + middle.m_iCount + third.m_iCount, 0);
}

TEST_F(QvCampTeamsTest, FieldEffectsAreFoundByKind)
{
    auto* ring = new CQvFieldEffect;
    ring->m_iKind = 1;
    auto* crown = new CQvFieldEffect;
    crown->m_iKind = 5;
    m_pCamp->GetFieldEffects().push_back(ring);
    m_pCamp->GetFieldEffects().push_back(crown);
    CQvSoccerPlayer* player = AddPlayer(0, QVN_DEMARCACION_LIBERO, 0, 0);
    EXPECT_TRUE(m_pCamp->FindFieldEffect(1, player));
    EXPECT_TRUE(m_pCamp->FindFieldEffect(5, nullptr));
    EXPECT_FALSE(m_pCamp->FindFieldEffect(5, player)); // not a crown of that player
    EXPECT_FALSE(m_pCamp->FindFieldEffect(2, nullptr));
    // The manager frees what is left on the pitch.
}

// ---------------------------------------------------------------------------
// Sponsors from the scripts.

namespace {
std::vector<std::string> SponsorsOf(const std::string& script, int* traceLines = nullptr)
{
    CLuaTestHost host;
    host.Start();
    host.Run(script);
    CTraceCapture trace;
    CQvCamp camp;
    if (traceLines)
    {
        *traceLines = 0;
        for (const std::string& line : trace.Lines())
            *traceLines += line.find("[CQvCamp]") != std::string::npos;
    }
    std::vector<std::string> names;
    for (const CQvEString& name : camp.GetSponsorNames())
        names.emplace_back(name.c_str());
    return names;
}
} // namespace

TEST(QvCampSponsorTest, NamesComeFromTheSponsorTable)
{
    int lines = -1;
    EXPECT_EQ(SponsorsOf("Sponsor = { Names = { 'Ace-Stars', 'Voleda', 'Yotura' } }\n"
                         "function Sponsor.LengthNames() return #Sponsor.Names end\n",
                         &lines),
              (std::vector<std::string>{"Ace-Stars", "Voleda", "Yotura"}));
    EXPECT_EQ(lines, 0);
    // The sample world's own list passes whole, the renamed logos included.
    std::ifstream in(std::filesystem::path(QV_SOURCE_DIR) / "game" / "scripts" / "QvnPartido3D.lua");
    std::stringstream sample;
    sample << in.rdbuf();
    const std::vector<std::string> all = SponsorsOf(sample.str());
    ASSERT_EQ(all.size(), CQvCamp::s_uBoardTextureCount);
    EXPECT_EQ(all[3], "Banco-Kadath");
    EXPECT_EQ(all[5], "BetYuggoth");
    // A count given as text is read from its start.
    EXPECT_EQ(SponsorsOf("Sponsor = { Names = { 'A', 'B', 'C' } }\n"
                         "function Sponsor.LengthNames() return '2 of them' end\n"),
              (std::vector<std::string>{"A", "B"}));
}

TEST(QvCampSponsorTest, AMissingOrBrokenTableGivesNoSponsorsAndOneTraceLine)
{
    const char* scripts[] = {
        "x = 1\n",
        "Sponsor = 5\n",
        "Sponsor = { Names = { 'A' } }\n",
        "Sponsor = { Names = { 'A' } }\nfunction Sponsor.LengthNames() error('broken') end\n",
        "Sponsor = { Names = { 'A' } }\nfunction Sponsor.LengthNames() return 'many' end\n",
        "Sponsor = { Names = { 'A' } }\nfunction Sponsor.LengthNames() return {} end\n",
        "Sponsor = { Names = { 'A' } }\nfunction Sponsor.LengthNames() return -3 end\n",
    };
    for (const char* script : scripts)
    {
        SCOPED_TRACE(script);
        int lines = -1;
        EXPECT_TRUE(SponsorsOf(script, &lines).empty());
        EXPECT_EQ(lines, 1);
    }
}

TEST(QvCampSponsorTest, NamesThatAreNotPlainFileNamesAreDropped)
{
    int lines = -1;
    const std::vector<std::string> names = SponsorsOf(
        "Sponsor = { Names = { 'Good', '../../etc/passwd', 'a/b', 'c\\\\d', 'C:x', '..', '', 'Fine-2', {}, 42 } }\n"
        "function Sponsor.LengthNames() return 12 end\n",
        &lines);
    EXPECT_EQ(names, (std::vector<std::string>{"Good", "Fine-2", "42"}));
    EXPECT_EQ(lines, 9); // one per name dropped, the missing 11th and 12th included
    // An absurd count stops at the cap instead of running for ever.
    EXPECT_TRUE(SponsorsOf("Sponsor = { Names = {} }\nfunction Sponsor.LengthNames() return 1e12 end\n").empty());
}

// ---------------------------------------------------------------------------
// In the scene, and across two matches.

namespace {
// The scene's shared lists, pools included, are emptied after each test.
class QvCampSceneTest : public ShaderSceneTest
{
protected:
    // The engine's flat-colour effect, which the program makes once the device exists.
    void SetUp() override
    {
        ShaderSceneTest::SetUp();
        AddEffect("Constant", "{ array<technique> techniques { { array<pass> pass { { shader_fragment ps_fragment { "
                              "string source \"void ConstantPS(out float4 c) { c = float4(1,1,1,1); }\" } } } } } }");
    }
    uint32_t Count(int type) const
    {
        const TQvEDArray<CQvEGenericObject*>* list = m_pScene->GetObjects(type);
        return list ? list->count : 0u;
    }
};
} // namespace

TEST_F(QvCampSceneTest, TheSceneKeepsItsObjectsPooledAcrossStopAndDestruction)
{
    const int crowd = CQvEScene::FindTypeByName("CROWD");
    ASSERT_GE(crowd, 0);
    ASSERT_GE(CQvCampModel::s_iType, 0);
    CTraceCapture trace;
    auto camp = std::make_unique<CQvCamp>();
    for (const std::string& line : trace.Lines())
        EXPECT_EQ(line.find("#!"), std::string::npos) << line;
    EXPECT_STREQ(camp->m_tAdditiveShader.m_sName.c_str(), "DA_additive");
    // The pitch model, the stadium and the crowds wait in their pools until the match starts.
    EXPECT_EQ(Count(CQvCampModel::s_iType), 0u);
    EXPECT_EQ(Count(CQvStadiumModel::s_iType), 0u);
    EXPECT_EQ(Count(crowd), 0u);
    ASSERT_NE(camp->m_pCampModel, nullptr);
    ASSERT_NE(camp->m_pStadium, nullptr);
    ASSERT_EQ(camp->m_arrCrowds.count, 4u);
    for (CQvCrowd* c : camp->m_arrCrowds)
        EXPECT_NE(c, nullptr);
    // The boards hold every logo once.
    ASSERT_EQ(Count(CAdvertisingTexture::s_iType), 1u);
    auto* boards = static_cast<CAdvertisingTexture*>((*m_pScene->GetObjects(CAdvertisingTexture::s_iType))[0]);
    ASSERT_EQ(boards->m_arrBoardTextures.count, CQvCamp::s_uBoardTextureCount);
    EXPECT_STREQ(boards->m_arrBoardTextures[3].m_sTexture.c_str(), "Sponsors\\Transparent\\Banco-Kadath");

    // A match puts the pitch model back; Stop sends it to its pool again, twice over.
    ASSERT_TRUE(m_pScene->ReviveObject(camp->m_pCampModel));
    EXPECT_EQ(Count(CQvCampModel::s_iType), 1u);
    camp->Stop();
    EXPECT_EQ(Count(CQvCampModel::s_iType), 0u);
    camp->Stop();
    EXPECT_EQ(Count(CQvCampModel::s_iType), 0u);

    CQvE3DObject* model = camp->m_pCampModel;
    camp.reset();
    EXPECT_EQ(g_pCamp, nullptr);
    // Still the scene's: it can come back.
    EXPECT_TRUE(m_pScene->ReviveObject(model));
}

namespace {
class RecordingSimAppCamp : public IQvnSimApp
{
public:
    void SetClearColor(uint32_t argb) override { m_arrClears.push_back(argb); }
    std::vector<uint32_t> m_arrClears;
};
} // namespace

using QvCampMatchTest = MatchFixture;

TEST_F(QvCampMatchTest, TheLoadStateMakesThePitchOnceAndTheUnloadStateStopsIt)
{
    RecordingSimAppCamp app;
    QvnSetSimApp(&app);
    CQvCamp* first = nullptr;
    for (int match = 0; match < 2; ++match)
    {
        SCOPED_TRACE(match);
        ASSERT_TRUE(m_tSim.Initialize());
        m_tSim.Update(1.0f / 60.0f);
        ASSERT_NE(m_tSim.m_pCamp, nullptr);
        EXPECT_EQ(g_pCamp, m_tSim.m_pCamp);
        if (!first)
            first = m_tSim.m_pCamp;
        EXPECT_EQ(m_tSim.m_pCamp, first);
        // Started: the grid has its cells, the home club plays in slot 0.
        EXPECT_EQ(m_tSim.m_pCamp->m_pGrid->m_lstCells.size(), 66u * 72u);
        ASSERT_EQ(m_tSim.m_pCamp->m_arrTeams.count, 2u);
        EXPECT_EQ(m_tSim.m_pCamp->m_pTeams[0]->m_pEquipo, m_pHome);
        EXPECT_EQ(m_tSim.m_pCamp->m_lstCheckpoints.size(), 6u);
        g_bMatchExitRequested = true;
        for (int i = 0; i < 5 && g_pQvMainGameState->GetSM()->m_pCurrent != g_pQvUnloadGameState; ++i)
            m_tSim.Update(1.0f / 60.0f);
        EXPECT_EQ(g_pQvMainGameState->GetSM()->m_pCurrent, g_pQvUnloadGameState);
        // Start set the application's clear colour and Stop cleared it.
        EXPECT_EQ(app.m_arrClears.size(), static_cast<size_t>(2 * (match + 1)));
        EXPECT_EQ(app.m_arrClears.back(), 0u);
        EXPECT_EQ(app.m_arrClears.front(), 0x00C0FFFFu);
        m_tSim.Shutdown();
    }
    QvnSetSimApp(nullptr);
    delete m_tSim.m_pCamp;
    m_tSim.m_pCamp = nullptr;
    EXPECT_EQ(g_pCamp, nullptr);
}
