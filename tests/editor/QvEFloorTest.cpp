// The floor's derived tile data on small grids: edge distances and the walk
// grid, mask levels from the additive textures, the tile upgrade of older
// versions, the ripple grids, the edge records of walls, a damaged floor
// block read from text, and blockers stamped into the walk grid.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/QvEJukebox.h"
#include "editor/floor/QvEFloor.h"
#include "editor/floor/QvEFloorParams.h"
#include "editor/floor/QvEWallSection.h"
#include "editor/floor/QvEWallStyle.h"
#include "reflection/QvEPropertyEnum.h"
#include "registry/RegistrySupport.h"
#include "render/FrameTestSupport.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/model/QvEModel.h"
#include "support/TraceCapture.h"

namespace {

uint32_t Word(float height, uint32_t texture = 0, uint32_t style = 0)
{
    return CQvEFloorTile::Compose(height, texture, 0, style);
}

// A floor of w x h tiles, all flat floor of texture 0 at height 0.
std::unique_ptr<CQvEFloor> FlatFloor(uint32_t w, uint32_t h)
{
    auto floor = std::make_unique<CQvEFloor>();
    floor->m_tTiles.Resize(0, 0);
    floor->m_tTiles.Resize(w, h);
    for (uint32_t i = 0; i < w * h; ++i)
        floor->m_tTiles.m_pCells[i] = CQvEFloorTile(Word(0.0f));
    floor->m_fWallHeight = 5.0f;
    return floor;
}

void Set(CQvEFloor& floor, int32_t c, int32_t r, uint32_t word)
{
    *CQvEFloor::TileOf(floor.m_tTiles, c, r) = CQvEFloorTile(word);
}

uint32_t Distance(const CQvEFloor& floor, int32_t c, int32_t r)
{
    return CQvEFloor::TileOf(floor.m_tTiles, c, r)->EdgeDistance();
}

// Distances of one row, left to right.
std::vector<uint32_t> Row(const CQvEFloor& floor, int32_t r)
{
    std::vector<uint32_t> out;
    for (int32_t c = 0; c < static_cast<int32_t>(floor.m_tTiles.m_uCols); ++c)
        out.push_back(Distance(floor, c, r));
    return out;
}

} // namespace

TEST(QvEFloorTest, EdgeDistancesCountStepsToTheNearestWallBorderOrStep)
{
    {
        SCOPED_TRACE("flat");
        auto floor = FlatFloor(6, 6);
        floor->ComputeEdgeDistances();
        EXPECT_EQ(Row(*floor, 0), (std::vector<uint32_t>{0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(Row(*floor, 1), (std::vector<uint32_t>{0, 1, 1, 1, 1, 0}));
        EXPECT_EQ(Row(*floor, 2), (std::vector<uint32_t>{0, 1, 2, 2, 1, 0}));
        // The walk grid is a copy of the tiles.
        EXPECT_EQ(CQvEFloor::TileOf(floor->m_tWalkGrid, 2, 2)->m_uWord,
                  CQvEFloor::TileOf(floor->m_tTiles, 2, 2)->m_uWord);
        EXPECT_FALSE(floor->m_bWalkRefresh) << "no blockers";
    }
    {
        SCOPED_TRACE("steps");
        auto floor = FlatFloor(6, 6);
        // Columns 3 and 4 half a unit up (one code), column 5 two codes above them.
        for (int32_t r = 0; r < 6; ++r)
        {
            Set(*floor, 3, r, Word(0.5f));
            Set(*floor, 4, r, Word(0.5f));
            Set(*floor, 5, r, Word(1.5f));
        }
        floor->ComputeEdgeDistances();
        // Across the one-code step the count runs on (no 0 at column 3); the tile before the two-code
        // step is at the edge.
        EXPECT_EQ(Row(*floor, 2), (std::vector<uint32_t>{0, 1, 2, 1, 0, 0}));
    }
    {
        SCOPED_TRACE("after code 0, and walls");
        auto floor = FlatFloor(6, 6);
        for (int32_t r = 0; r < 6; ++r)
            Set(*floor, 2, r, Word(-64.0f));
        Set(*floor, 4, 4, CQvEFloorTile::MakeWallWord(Word(0.0f), 5.0f));
        floor->ComputeEdgeDistances();
        // The tile after a code-0 tile always starts again, even one of code 0 or 1.
        EXPECT_EQ(Distance(*floor, 3, 2), 0u);
        EXPECT_EQ(Distance(*floor, 2, 2), 0u);
        // A wall keeps 127 and is blocked; its neighbours are next to it.
        EXPECT_EQ(Distance(*floor, 4, 4), 127u);
        EXPECT_TRUE(CQvEFloor::TileOf(floor->m_tTiles, 4, 4)->IsBlocked());
        EXPECT_FALSE(CQvEFloor::TileOf(floor->m_tTiles, 3, 3)->IsBlocked());
        EXPECT_EQ(Distance(*floor, 3, 3), 0u);
    }
}

TEST(QvEFloorTest, MaskLevelsMarkTheBorderOfTheAdditiveTexturesAtTheTilesLowCorner)
{
    struct SCase
    {
        int additive;   // how many of the textures 1, 2, 3 are additive
        uint32_t level; // the level bits of tile (2, 2) whose lower neighbours differ
    } cases[] = {{0, 0}, {1, 3u << 0}, {3, 3u << 4}};
    for (const SCase& k : cases)
    {
        SCOPED_TRACE(k.additive);
        CQvEFloorParams params;
        for (int i = 0; i < 4; ++i)
            params.m_arrTexs.AddNew()->m_bIsAdd = i >= 1 && i <= k.additive;
        params.ReInit();
        auto floor = FlatFloor(6, 6);
        // Texture 1 at (2, 2) and texture 3 over the right half: tile (2, 2) sits on the borders of
        // layers 0 and (when texture 3 is additive) 2; the highest layer wins.
        Set(*floor, 2, 2, Word(0.0f, 1));
        for (int32_t c = 2; c < 6; ++c)
            for (int32_t r = 0; r < 6; ++r)
                if (!(c == 2 && r == 2))
                    Set(*floor, c, r, Word(0.0f, 3));
        floor->ComputeMaskLevels(0, 0, 6, 6);
        EXPECT_EQ(CQvEFloor::TileOf(floor->m_tTiles, 2, 2)->MaskLevels(), k.level);
        // A tile whose lower neighbours all share its texture carries no level.
        EXPECT_EQ(CQvEFloor::TileOf(floor->m_tTiles, 4, 4)->MaskLevels(), 0u);
    }
}

TEST(QvEFloorTest, OldTilesAreUpgradedToVersionFive)
{
    struct SCase
    {
        int version;
        uint32_t in, out;
    } cases[] = {{0, 5, 6}, {0, 7, 10}, {0, 11, 0}, {0, 12, 0}, {0, 3, 3}, {3, 12, 0}, {4, 12, 12}, {2, 8, 9}};
    for (const SCase& k : cases)
    {
        SCOPED_TRACE(std::to_string(k.version) + ": " + std::to_string(k.in));
        CQvEFloorParams params;
        params.ReInit();
        auto floor = FlatFloor(4, 4);
        floor->m_iVersion = k.version;
        Set(*floor, 1, 1, Word(0.0f, k.in) | QVE_FLOOR_TILE_RESERVED);
        floor->ReInit();
        EXPECT_EQ(floor->m_iVersion, 5);
        EXPECT_EQ(CQvEFloor::TileOf(floor->m_tTiles, 1, 1)->Texture(), k.out);
        EXPECT_EQ(CQvEFloor::TileOf(floor->m_tTiles, 1, 1)->m_uWord & QVE_FLOOR_TILE_RESERVED, 0u) << "bit 29";
    }
    // High tiles become walls; three mask-layer corners give the additive texture of that layer.
    CQvEFloorParams params;
    for (int i = 0; i < 4; ++i)
        params.m_arrTexs.AddNew()->m_bIsAdd = i >= 1;
    params.ReInit();
    auto floor = FlatFloor(4, 4);
    Set(*floor, 0, 0, Word(15.0f));
    const uint32_t layer1 = Word(0.0f) | 3u << 17;
    Set(*floor, 1, 1, layer1);
    Set(*floor, 2, 1, layer1);
    Set(*floor, 1, 2, layer1);
    floor->ReInit();
    EXPECT_FALSE(CQvEFloor::TileOf(floor->m_tTiles, 0, 0)->HasFloor());
    EXPECT_EQ(CQvEFloor::TileOf(floor->m_tTiles, 1, 1)->Texture(), 2u) << "add1";
    EXPECT_EQ(CQvEFloor::TileOf(floor->m_tTiles, 2, 2)->Texture(), 0u) << "one corner only";
}

TEST(QvEFloorTest, RippleGridsAreWetOnQuicksandOnly)
{
    auto floor = FlatFloor(4, 4);
    Set(*floor, 2, 1, Word(0.0f) | QVE_FLOOR_TILE_QUICKSAND);
    floor->m_bRippleActive = true;
    floor->m_bWaterDirty = true;
    floor->RefreshWater();
    EXPECT_FALSE(floor->m_bWaterDirty);
    EXPECT_FALSE(floor->m_bRippleActive);
    ASSERT_EQ(floor->m_aRipples[2].m_uCols, 8u);
    for (uint32_t g = 0; g < 3; ++g)
        for (uint32_t i = 0; i < 8; ++i)
            for (uint32_t j = 0; j < 8; ++j)
                EXPECT_EQ(floor->m_aRipples[g].m_pCells[i * 8 + j], (i / 2 == 2 && j / 2 == 1) ? 0 : 0x7FFF);
    // Clean water: a second refresh leaves the grids alone.
    floor->m_aRipples[0].m_pCells[0] = 5;
    floor->RefreshWater();
    EXPECT_EQ(floor->m_aRipples[0].m_pCells[0], 5);
}

TEST(QvEFloorTest, EdgeRecordsBelongToTheLowerTileAndCornersNameTheStylesThatMeet)
{
    CQvEWall::Place p;
    p.Set(Word(1.0f, 0, 2), Word(3.0f, 0, 4));
    EXPECT_EQ(p.m_uSecondHigher, 1);
    EXPECT_FLOAT_EQ(p.m_fLow, 1.0f);
    EXPECT_FLOAT_EQ(p.m_fHigh, 3.0f);
    EXPECT_EQ(p.Style(), 2u);
    EXPECT_FALSE(p.HasWall()) << "the second tile is the higher one";
    p.Set(Word(3.0f, 0, 4), Word(1.0f, 0, 2));
    EXPECT_TRUE(p.HasWall());
    p.Set(Word(1.0f, 0, 2), Word(1.0f, 0, 4));
    EXPECT_EQ(p.Style(), QVE_FLOOR_STYLE_NONE) << "equal heights: no wall";

    CQvEWall::Place corner;
    corner.SetCorner(Word(0.0f, 0, 2), Word(5.0f), Word(0.0f, 0, 4), Word(5.0f));
    EXPECT_EQ(corner.Style(), 2u);
    EXPECT_EQ((corner.m_uHighTile >> 8) & 7, 4u);
    corner.SetCorner(Word(0.0f, 0, 2), Word(5.0f), Word(0.0f, 0, 2), Word(5.0f));
    EXPECT_EQ(corner.Style(), QVE_FLOOR_STYLE_NONE) << "one style only";
    EXPECT_EQ((corner.m_uHighTile >> 8) & 7, QVE_FLOOR_STYLE_NONE);
}

class QvEFloorReadTest : public RegistryTest
{
};

TEST_F(QvEFloorReadTest, ADamagedGridLoadsTheDefaultsWithOneTraceLine)
{
    CTraceCapture trace;
    std::unique_ptr<CQvEGenericObject> object(
        ReadObject(CQvEFloor::s_iType, "{ array2d<int> tiles { ncols 0 nrows 5 } int section_size 0 }"));
    auto* floor = static_cast<CQvEFloor*>(object.get());
    EXPECT_EQ(floor->m_tTiles.m_uCols, 256u);
    EXPECT_EQ(floor->m_tTiles.m_uRows, 256u);
    EXPECT_EQ(floor->m_iSectionSize, 32);
    EXPECT_EQ(floor->m_tTiles.m_pCells[300].m_uWord & 0x1FFFFF, QVE_FLOOR_TILE_DEFAULT);
    EXPECT_EQ(trace.Count("[CQvEFloor]"), 1u);
    // A grid past any level's size, or cut into more sections than any level
    // is (each a scene object built with the floor), is damaged too.
    for (const char* text :
         {"{ array2d<int> tiles { ncols 4096 nrows 4096 } }", "{ array2d<int> tiles { ncols 1025 nrows 3 } }",
          "{ int section_size 1 }", "{ array2d<int> tiles { ncols 1024 nrows 1024 } int section_size 16 }"})
    {
        SCOPED_TRACE(text);
        std::unique_ptr<CQvEGenericObject> damaged(ReadObject(CQvEFloor::s_iType, text));
        auto* repaired = static_cast<CQvEFloor*>(damaged.get());
        EXPECT_LE(repaired->m_tTiles.m_uCols, 512u);
        EXPECT_LE(uint64_t(repaired->m_tTiles.m_uCols / repaired->m_iSectionSize) *
                      (repaired->m_tTiles.m_uRows / repaired->m_iSectionSize),
                  256u);
    }
    EXPECT_EQ(trace.Count("[CQvEFloor]"), 5u);
    // A grid that fits reads as written, negative words included.
    std::unique_ptr<CQvEGenericObject> other(
        ReadObject(CQvEFloor::s_iType, "{ array2d<int> tiles { ncols 3 nrows 3 -1881114496 0 0 0 0 0 0 0 0 } }"));
    auto* small = static_cast<CQvEFloor*>(other.get());
    EXPECT_EQ(small->m_tTiles.m_uCols, 3u);
    EXPECT_TRUE(small->m_tTiles.m_pCells[0].IsBlocked());
    EXPECT_FALSE(small->m_tTiles.m_pCells[0].HasFloor());
    EXPECT_EQ(trace.Count("[CQvEFloor]"), 5u);
}

TEST_F(QvEFloorReadTest, TheParametersPadTheirTexturesListTheMasksAndFillTheEditorsListOnce)
{
    std::unique_ptr<CQvEGenericObject> object(ReadObject(
        CQvEFloorParams::s_iType,
        "{ array<floor_texture> texs { { string name \"grass\" texture tex \"grass\" } { string name \"mud\" bool "
        "is_add "
        "yes texture tex \"mud\" } { string name \"oil\" bool is_add yes texture tex \"oil\" } { string name \"lava\" "
        "texture tex \"lava\" } } int floor_lava 3 int floor_oil 1 }"));
    auto* params = static_cast<CQvEFloorParams*>(object.get());
    EXPECT_EQ(CQvEFloorParams::GetCurrent(), params);
    ASSERT_EQ(params->m_arrTexs.count, 16u);
    EXPECT_EQ(params->m_arrTexs[15].m_iTexAdd, 1);
    EXPECT_TRUE(params->m_arrTexs[15].m_bDiggable);
    EXPECT_EQ(params->m_arrMasks.count, 2u);
    // Listed: the textures that are set, not lava, pit or the oil layer.
    CQvEPropertyEnumBase* list = CQvEFloorParams::s_pTextureEnum;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->values.size(), 2u);
    EXPECT_EQ(list->ValueOfName("grass"), 0);
    EXPECT_EQ(list->ValueOfName("mud"), 1);
    EXPECT_EQ(list->ValueOfName("lava"), -1);
    params->m_arrTexs[0].m_Name = "renamed";
    params->ReInit();
    EXPECT_EQ(list->ValueOfName("renamed"), -1) << "filled once a run";
}

TEST_F(QvEFloorReadTest, TheFirstReInitStartsTheLevelsMoodOnTheMusicPlayer)
{
    CQvEScene scene;
    scene.MakeCurrent();
    auto* jukebox = static_cast<CQvEJukebox*>(scene.CreateObject(CQvEJukebox::s_iType));
    for (const char* name : {"calm", "TENSION"})
        jukebox->m_arrMoods.AddNew()->m_Name = name;
    std::unique_ptr<CQvEGenericObject> floor(ReadObject(CQvEFloor::s_iType, "{ }"));
    EXPECT_EQ(jukebox->GetNextMood(), 1) << "\"tension\" by default, without regard to case";
    CQvEScene::s_pCurrent = nullptr;
}

TEST_F(QvEFloorReadTest, TheSampleLevelLoadsItsFloorStylesAndParameters)
{
    qvtest::UseGameFolder();
    CQvEModel::CreateCache();
    {
        CQvEScene scene;
        scene.MakeCurrent();
        ASSERT_TRUE(scene.Read("Levels\\Sample_Floor.qet"));
        CQvEFloor* floor = CQvEFloor::GetCurrent();
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(floor->m_tTiles.m_uCols, 24u);
        EXPECT_EQ(floor->m_iSectionSize, 8);
        const TQvEDArray<CQvEGenericObject*>* styles = scene.GetObjects(CQvEWallStyle::s_iType);
        ASSERT_TRUE(styles && styles->count == 2);
        auto* brick = static_cast<CQvEWallStyle*>((*styles)[1]);
        ASSERT_EQ(brick->m_arrModelEntries.count, 2u);
        EXPECT_EQ(brick->m_arrModelEntries[0].m_uLength, 1u);
        EXPECT_EQ(brick->m_arrModelEntries[1].m_uLength, 2u);
        EXPECT_FLOAT_EQ(brick->m_fHeight, 5.0f);
        EXPECT_EQ(floor->m_apWallStyleSlots[0], (*styles)[0]);
        EXPECT_EQ(floor->m_apWallStyleSlots[1], brick);
        EXPECT_EQ(floor->m_apWallStyleSlots[6], (*styles)[0]);
        EXPECT_TRUE(CQvEFloor::TileOf(floor->m_tTiles, 5, 13)->IsLava());
        EXPECT_TRUE(CQvEFloor::TileOf(floor->m_tTiles, 9, 16)->IsPit());
        EXPECT_TRUE(CQvEFloor::TileOf(floor->m_tTiles, 17, 12)->IsBlocked()) << "the brick wall";
        EXPECT_EQ(CQvEFloor::TileOf(floor->m_tWalkGrid, 2, 12)->EdgeDistance(), 1u) << "next to the rock ring";
    }
    CQvEScene::s_pCurrent = nullptr;
    CQvEModel::PurgeCache(true);
    g_tSceneCommon.Clear();
    qvtest::LeaveGameFolder();
}
