// Wall sections built from small floors: model pieces along full-height
// walls, records under ground and for natural corners, runs split at the
// section border, caps against other walls, the records' levels and the
// thickening of their bands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "core/QvEThreadPool.h"
#include "editor/FloorFixture.h"
#include "editor/QvEEditorHelpers.h"
#include "editor/floor/QvEFloorSection.h"
#include "editor/floor/QvEWallSection.h"
#include "scene/trees/QvEBoxTree.h"

namespace {

// The placed models of the last build: (origin x, origin z, angle's sine, model length along z).
struct SPiece
{
    float x, z, sine, length;
};

std::vector<SPiece> Pieces()
{
    std::vector<SPiece> out;
    for (const CQvEWallSection::SPlacedModel& placed : CQvEWallSection::s_arrPlaced)
        out.push_back(SPiece{placed.m_mWorld.m[3][0], placed.m_mWorld.m[3][2], -placed.m_mWorld.m[0][2],
                             static_cast<float>(placed.m_uLength)});
    return out;
}

std::vector<CQvEWallSection::ProgWall> Records()
{
    std::vector<CQvEWallSection::ProgWall> out;
    for (uint32_t g = 0; g < CQvEWallSection::s_uProgWallGroups; ++g)
        for (const CQvEWallSection::ProgWall& w : CQvEWallSection::s_arrProgWalls[g].m_arrWalls)
            out.push_back(w);
    return out;
}

template <class A> void Put(std::vector<uint8_t>& out, const A& array)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(array.data);
    out.insert(out.end(), bytes, bytes + sizeof(array.data[0]) * array.count);
    out.push_back(0xEE);
}

void PutTree(std::vector<uint8_t>& out, const CQvEBoxTree& tree)
{
    for (const CQvEBoxTreeNode& node : tree.m_arrNodes)
    {
        const float cut = node.m_fCut;
        const int32_t head[3] = {node.m_iChild, node.m_sAxis, 0};
        out.insert(out.end(), reinterpret_cast<const uint8_t*>(head), reinterpret_cast<const uint8_t*>(head + 3));
        out.insert(out.end(), reinterpret_cast<const uint8_t*>(&cut), reinterpret_cast<const uint8_t*>(&cut + 1));
        Put(out, node.m_arrFaces);
    }
}

// A model's streams, groups and tree as bytes; the normals left out when
// `normals` is false.
std::vector<uint8_t> Bytes(const CQvEModel& model, bool normals)
{
    std::vector<uint8_t> out;
    const CQvEModelResource* res = model.GetResource();
    if (!res)
        return out;
    const CQvESubModel& m = res->m_tMesh;
    Put(out, m.m_arrPositions);
    if (normals)
        Put(out, m.m_arrNormals);
    Put(out, m.m_arrColors);
    Put(out, m.m_arrIndices);
    for (const CQvEModelResource::IndexGroup& g : res->m_arrGroups)
    {
        const uint32_t f[4] = {g.m_uFirstIndex, g.m_uBaseVertex, g.m_uIndexCount, g.m_uVertexCount};
        out.insert(out.end(), reinterpret_cast<const uint8_t*>(f), reinterpret_cast<const uint8_t*>(f + 4));
        out.insert(out.end(), g.m_hShader.c_str(), g.m_hShader.c_str() + g.m_hShader.Length());
    }
    if (res->m_tTrees.m_pBoxTree)
        PutTree(out, *res->m_tTrees.m_pBoxTree);
    return out;
}

} // namespace

class QvEWallSectionTest : public FloorFixture
{
protected:
    void SetUp() override
    {
        FloorFixture::SetUp();
        for (int length : {1, 2, 4})
            WriteBox("Brick_" + std::to_string(length), static_cast<float>(length), 5.0f);
        m_pBrick = AddStyle("brick", false, {"Brick_1", "Brick_4", "Brick_2"});
        m_pRock = AddStyle("rock", true);
    }
    void Build(bool coarse, int32_t c0, int32_t r0, int32_t size)
    {
        CQvEModel model;
        model.CreateUnique();
        CQvEWallSection::BuildGeometry(model, coarse, *m_pFloor, m_pFloor->m_tTiles, c0, r0, size, size);
        m_tModel = model;
    }
    CQvEWallStyle* m_pBrick = nullptr;
    CQvEWallStyle* m_pRock = nullptr;
    CQvEModel m_tModel;
};

TEST_F(QvEWallSectionTest, AFullHeightWallIsBuiltOfTheLongestModelsThatFit)
{
    MakeFloor(16, 16, 16);
    ASSERT_EQ(m_pFloor->m_apWallStyleSlots[0], m_pBrick);
    for (int32_t c = 2; c < 9; ++c)
        Set(c, 5, Wall());
    Build(false, 0, 0, 16);
    // The face towards the lower row 4 (facing -z, angle pi / 2), from x = 2 along +x.
    std::vector<SPiece> front;
    for (const SPiece& p : Pieces())
        if (std::fabs(p.z - 5.0f) < 1e-4f && p.sine > 0.5f)
            front.push_back(p);
    std::sort(front.begin(), front.end(), [](const SPiece& a, const SPiece& b) { return a.x < b.x; });
    ASSERT_EQ(front.size(), 3u);
    EXPECT_FLOAT_EQ(front[0].x, 2.0f);
    EXPECT_FLOAT_EQ(front[0].length, 4.0f);
    EXPECT_FLOAT_EQ(front[1].x, 6.0f);
    EXPECT_FLOAT_EQ(front[1].length, 2.0f);
    EXPECT_FLOAT_EQ(front[2].x, 8.0f);
    EXPECT_FLOAT_EQ(front[2].length, 1.0f);
    // Walls of full height need no records; the same walls in coarse mode are records only.
    EXPECT_TRUE(Records().empty());
    Build(true, 0, 0, 16);
    EXPECT_TRUE(Pieces().empty());
    EXPECT_FALSE(Records().empty());
}

TEST_F(QvEWallSectionTest, AWallFromBelowGroundIsAModelAndARecordUnderIt)
{
    MakeFloor(16, 16, 16);
    Set(5, 4, Floor(-3.0f));
    Set(5, 5, Wall());
    Build(false, 0, 0, 16);
    bool found = false;
    for (const CQvEWallSection::ProgWall& w : Records())
        if (std::fabs(w.m_vPosition.z - 5.0f) < 1e-4f && std::fabs(w.m_vPosition.y + 3.0f) < 1e-4f)
        {
            found = true;
            EXPECT_FLOAT_EQ(w.m_fHeight, 3.0f);
        }
    EXPECT_TRUE(found);
    bool model = false;
    for (const SPiece& p : Pieces())
        model = model || (std::fabs(p.z - 5.0f) < 1e-4f && std::fabs(p.x - 5.0f) < 1e-4f);
    EXPECT_TRUE(model);
}

TEST_F(QvEWallSectionTest, ANaturalInnerCornerIsOneDiagonalPiece)
{
    MakeFloor(16, 16, 16);
    ASSERT_EQ(m_pFloor->m_apWallStyleSlots[1], m_pRock);
    for (int32_t c = 0; c < 16; ++c)
        for (int32_t r = 0; r < 16; ++r)
            Set(c, r, Floor(0.0f, 0, 1));
    // An L of raised tiles around (5, 5): its two raised sides meet at its corner.
    Set(5, 6, Floor(2.0f, 0, 1));
    Set(6, 6, Floor(2.0f, 0, 1));
    Set(6, 5, Floor(2.0f, 0, 1));
    Build(false, 0, 0, 16);
    std::vector<CQvEWallSection::ProgWall> diagonals;
    for (const CQvEWallSection::ProgWall& w : Records())
        if (w.m_uFlags & CQvEWallSection::ProgWall::DIAGONAL)
            diagonals.push_back(w);
    ASSERT_EQ(diagonals.size(), 1u);
    EXPECT_FLOAT_EQ(diagonals[0].m_fLength, 1.4142137f);
    // The suppressed side: no record on column line 6 at row 5 (it would start at (6, 6) facing -x).
    for (const CQvEWallSection::ProgWall& w : Records())
        EXPECT_FALSE(std::fabs(w.m_vPosition.x - 6.0f) < 1e-4f && std::fabs(w.m_vPosition.z - 6.0f) < 1e-4f &&
                     std::fabs(w.m_fAngle - 3.1415927f) < 1e-4f);
}

TEST_F(QvEWallSectionTest, RunsStopAtTheSectionBorderAndCapAgainstOtherWalls)
{
    MakeFloor(16, 16, 8);
    for (int32_t c = 6; c < 11; ++c)
        Set(c, 5, Wall());
    Build(false, 0, 0, 8);
    float length = 0.0f, end = 0.0f;
    for (const SPiece& p : Pieces())
        if (std::fabs(p.z - 5.0f) < 1e-4f && p.sine > 0.5f)
        {
            length += p.length;
            end = std::max(end, p.x + p.length);
        }
    EXPECT_FLOAT_EQ(length, 2.0f);
    EXPECT_FLOAT_EQ(end, 8.0f);

    // A low wall (up to 2) beside a higher one (up to 3): the record next to it is capped at that end.
    MakeFloor(16, 16, 16);
    for (int32_t c = 2; c < 5; ++c)
        Set(c, 5, Floor(2.0f));
    Set(5, 5, Floor(3.0f));
    Build(false, 0, 0, 16);
    std::map<int, uint8_t> caps;
    for (const CQvEWallSection::ProgWall& w : Records())
        if (std::fabs(w.m_vPosition.z - 5.0f) < 1e-4f && std::fabs(w.m_fHeight - 2.0f) < 1e-4f)
            caps[static_cast<int>(std::lround(w.m_vPosition.x))] = w.m_uFlags;
    ASSERT_EQ(caps.size(), 3u);
    EXPECT_EQ(caps[3] & CQvEWallSection::ProgWall::CAP_END, 0);
    EXPECT_NE(caps[4] & CQvEWallSection::ProgWall::CAP_END, 0);
}

TEST_F(QvEWallSectionTest, RecordsAreCutAtEvenHeightsWithThinBandsAtTheEnds)
{
    struct SCase
    {
        float bottom, height;
        bool coarse;
        std::vector<float> levels;
    } cases[] = {
        {0.0f, 3.0f, false, {0.0f, 0.1f, 2.0f, 2.9f, 3.0f}},
        {0.0f, 3.0f, true, {0.0f, 0.1f, 2.9f, 3.0f}},
        {-2.5f, 2.5f, false, {-0.5f, -0.4f, 0.5f, 2.4f, 2.5f}},
        {0.0f, 0.5f, false, {0.0f, 0.1f, 0.45f, 0.5f}},
    };
    for (const SCase& k : cases)
    {
        CQvEWallSection::ProgWall w;
        w.m_vPosition.y = k.bottom;
        w.m_fHeight = k.height;
        std::vector<float> levels;
        CQvEWallSection::Levels(w, k.coarse, levels);
        ASSERT_EQ(levels.size(), k.levels.size()) << k.bottom << " " << k.height;
        for (size_t i = 0; i < levels.size(); ++i)
            EXPECT_NEAR(levels[i], k.levels[i], 1e-5f);
    }
    // A wall of 3 between floors 0 and 3: ten face vertices, no caps, 24 indices.
    MakeFloor(16, 16, 16);
    for (int32_t c = 0; c < 16; ++c)
        for (int32_t r = 6; r < 16; ++r)
            Set(c, r, Floor(3.0f));
    Build(false, 0, 0, 16);
    bool found = false;
    for (const CQvEWallSection::ProgWall& w : Records())
        if (std::fabs(w.m_vPosition.x - 7.0f) < 1e-4f && std::fabs(w.m_vPosition.z - 6.0f) < 1e-4f)
        {
            found = true;
            EXPECT_EQ(w.m_uFaceVertexCount, 10u);
            EXPECT_EQ(w.m_uVertexCount, 10u);
        }
    EXPECT_TRUE(found);
    const CQvEModelResource* res = m_tModel.GetResource();
    ASSERT_EQ(res->m_arrGroups.count, 1u);
    EXPECT_EQ(res->m_arrGroups[0].m_uIndexCount, 16u * 24u) << "one record of 24 indices per edge";
}

TEST_F(QvEWallSectionTest, BandsAreThickenedOutwardsAwayFromTheSectionBorder)
{
    // Floor 3 over rows 6 and up: the wall at z = 6 faces -z; its foot band moves 0.188 out, its
    // body 0.15, its top stays; vertices within 1.25 of the section's border do not move.
    MakeFloor(16, 16, 16);
    for (int32_t c = 0; c < 16; ++c)
        for (int32_t r = 6; r < 16; ++r)
            Set(c, r, Floor(3.0f));
    Build(false, 0, 0, 16);
    const CQvESubModel& mesh = m_tModel.GetResource()->m_tMesh;
    auto expected = [](float x, float y, float z, float push) {
        CQvEVector3 p = SnapToTenth(CQvEVector3(x, y, z - push));
        WallNoise(p, 0.02f);
        return p;
    };
    struct SCase
    {
        float x, y, push;
    } cases[] = {{7.0f, 0.0f, 0.188235f}, {7.0f, 2.0f, 0.15f}, {7.0f, 3.0f, 0.0f}, {1.0f, 2.0f, 0.0f}};
    for (const SCase& k : cases)
    {
        const CQvEVector3 want = expected(k.x, k.y, 6.0f, k.push);
        bool found = false;
        for (const CQvEVector3& p : mesh.m_arrPositions)
            found = found || (std::fabs(p.x - want.x) < 1e-4f && std::fabs(p.y - want.y) < 1e-4f &&
                              std::fabs(p.z - want.z) < 1e-4f);
        EXPECT_TRUE(found) << k.x << "," << k.y;
    }
}

TEST_F(QvEWallSectionTest, SquaresRebuiltAcrossABorderAreTheSquaresFirstBuilt)
{
    // Walls of both styles, steps, quicksand and two textures over nine squares of 8; the same
    // tiles written twice across the corner of four squares rebuild them twice alike, the walls'
    // trees on the worker (or, with the pool off, on the caller).
    std::map<std::vector<int32_t>, std::vector<uint8_t>> first[2];
    for (int run = 0; run < 2; ++run)
    {
        g_bThreadPoolEnabled = run == 0;
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
        m_pBrick = AddStyle("brick", false, {"Brick_1", "Brick_4", "Brick_2"});
        m_pRock = AddStyle("rock", true);
        MakeFloor(24, 24, 8);
        for (int32_t c = 0; c < 24; ++c)
            for (int32_t r = 0; r < 24; ++r)
            {
                uint32_t word = Floor(static_cast<float>((c / 3 + r / 5) % 3) * 0.5f, (c / 4 + r / 6) % 2);
                if (c == 5 || r == 11)
                    word = CQvEFloorTile::MakeWallWord(Floor(0.0f, 0, (c + r) % 2), m_pFloor->m_fWallHeight);
                if ((c * 7 + r * 3) % 11 == 0)
                    word |= QVE_FLOOR_TILE_QUICKSAND;
                Set(c, r, word);
            }
        m_pFloor->ReInit();
        auto snapshot = [&](bool normals) {
            std::map<std::vector<int32_t>, std::vector<uint8_t>> out;
            for (int type : {CQvEWallSection::s_iType, CQvEFloorSection::s_iType})
                for (CQvEGenericObject* o : *m_pScene->GetObjects(type))
                {
                    auto* s = static_cast<CQvESection*>(o);
                    for (int model = 0; model < 2; ++model)
                        out[{type, s->m_aKey[0], s->m_aKey[1], model}] =
                            Bytes(model ? s->m_tRenderModel : s->m_tCollisionModel, normals || model == 0);
                }
            return out;
        };
        TileBlock block;
        block.Resize(4, 4);
        for (uint32_t i = 0; i < 4; ++i)
            for (uint32_t j = 0; j < 4; ++j)
                block.m_arrTiles[i * 4 + j] = CQvEFloor::TileOf(m_pFloor->m_tTiles, 6 + i, 6 + j)->m_uWord;
        m_pFloor->ApplyTileBlock(block, 6, 6);
        first[run] = snapshot(true);
        ASSERT_EQ(first[run].size(), 36u);
        const auto built = snapshot(false);
        m_pFloor->ApplyTileBlock(block, 6, 6);
        // The render models' seams are averaged again with neighbours already averaged: their
        // normals move, everything else is as built.
        for (const auto& [key, bytes] : snapshot(false))
            EXPECT_TRUE(bytes == built.at(key))
                << "run " << run << " type " << key[0] << " square " << key[1] << "," << key[2] << " model " << key[3];
        for (CQvEGenericObject* o : *m_pScene->GetObjects(CQvEWallSection::s_iType))
        {
            auto* wall = static_cast<CQvEWallSection*>(o);
            CQvEModelResource* collision = wall->m_tCollisionModel.GetResource();
            ASSERT_NE(collision->m_tTrees.m_pBoxTree, nullptr);
            EXPECT_EQ(wall->m_tRenderModel.GetResource()->m_tTrees.m_pBoxTree, collision->m_tTrees.m_pBoxTree)
                << "the render walls borrow the collision walls' tree";
            // The tree is the one a build of its own makes of the mesh.
            CQvEBoxTree fresh;
            BindModelBoxTree(fresh, *collision);
            fresh.m_uBuildFlags = collision->m_tTrees.m_pBoxTree->m_uBuildFlags;
            fresh.Build(true);
            std::vector<uint8_t> a, b;
            PutTree(a, fresh);
            PutTree(b, *collision->m_tTrees.m_pBoxTree);
            EXPECT_TRUE(a == b) << wall->m_aKey[0] << "," << wall->m_aKey[1];
        }
        m_pFloor = nullptr;
        m_pScene.reset();
        CQvEScene::s_pCurrent = nullptr;
    }
    g_bThreadPoolEnabled = true;
    EXPECT_TRUE(first[0] == first[1]) << "the worker builds the trees the caller would";
}
