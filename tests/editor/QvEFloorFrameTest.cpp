// The floor's frame and its tile application on small floors: the quicksand
// ripples, the walk grid with a blocker, tile blocks reaching outside the
// grid and the squares they rebuild, and the beetle carpet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "editor/FloorFixture.h"
#include "editor/QvEEditorHelpers.h"
#include "editor/QvEObjectEditor.h"
#include "editor/floor/QvEBeetles.h"
#include "editor/floor/QvEFloorSection.h"
#include "editor/floor/QvEWallSection.h"
#include "render/QvEPostProcess.h"
#include "scene/QvE3DObject.h"
#include "scene/trees/QvEGeometryTree.h"

namespace {

// A thing standing on the floor: its bounds are a box around its position.
class CTestStone : public CQvE3DObject
{
public:
    explicit CTestStone(const CQvEBox& box) : m_tBox(box), m_tSphere((box.min + box.max) * 0.5f, 0.5f)
    {
        SetPosition((box.min + box.max) * 0.5f);
    }
    void EnsureWorldBounds() override { m_tWorldBox = m_tBox; }
    const CQvESphere& GetBoundingSphere() override { return m_tSphere; }
    bool OverlapsOrientedBox(const CQvEOrientedBox& box) override
    {
        return std::fabs(box.center.x - (m_tBox.min.x + m_tBox.max.x) * 0.5f) <=
                   box.axis[0].extent + (m_tBox.max.x - m_tBox.min.x) * 0.5f &&
               std::fabs(box.center.z - (m_tBox.min.z + m_tBox.max.z) * 0.5f) <=
                   box.axis[2].extent + (m_tBox.max.z - m_tBox.min.z) * 0.5f;
    }
    CQvEBox m_tBox;
    CQvESphere m_tSphere;
};

std::set<std::pair<int32_t, int32_t>> Squares(CQvEScene& scene, int type)
{
    std::set<std::pair<int32_t, int32_t>> out;
    if (const TQvEDArray<CQvEGenericObject*>* list = scene.GetObjects(type))
        for (CQvEGenericObject* o : *list)
            out.insert({static_cast<CQvESection*>(o)->m_aKey[0], static_cast<CQvESection*>(o)->m_aKey[1]});
    return out;
}

} // namespace

class QvEFloorFrameTest : public FloorFixture
{
protected:
    void TearDown() override
    {
        g_tPostEffectSettings.m_iEnvironmentQuality = 1;
        FloorFixture::TearDown();
    }
    // Quicksand over the floor's middle, ripples reset; the visible window the whole floor.
    void Quicksand()
    {
        MakeFloor(8, 8, 4);
        for (int32_t c = 2; c < 6; ++c)
            for (int32_t r = 2; r < 6; ++r)
                Set(c, r, Floor(0.0f) | QVE_FLOOR_TILE_QUICKSAND);
        m_pFloor->m_bWaterDirty = true;
        m_pFloor->RefreshWater();
        const int32_t window[4] = {0, 0, 7, 7};
        std::copy(window, window + 4, m_pFloor->m_aVisibleWindow);
    }
    int16_t& Cell(int grid, uint32_t i, uint32_t j) { return m_pFloor->m_aRipples[grid].m_pCells[i * 16 + j]; }
};

TEST_F(QvEFloorFrameTest, RipplesRestWithoutLiquidAndStepTenTimesASecond)
{
    MakeFloor(8, 8, 4);
    m_pFloor->m_bWaterDirty = true;
    m_pFloor->RefreshWater();
    m_pFloor->m_bRippleStep = true;
    for (int i = 0; i < 30; ++i)
        m_pFloor->UpdateRipples(1.0f / 60.0f);
    EXPECT_FALSE(m_pFloor->m_bRippleActive);
    EXPECT_EQ(m_pFloor->m_aRipples[2].m_pCells[40], 0x7FFF) << "no liquid, no value";

    // One disturbance right after a reset: a sixth of a step, the impulse blended in, then rest.
    Quicksand();
    Cell(0, 6, 6) = Cell(1, 6, 6) = 3000;
    m_pFloor->m_bRippleStep = true;
    m_pFloor->UpdateRipples(1.0f / 60.0f);
    EXPECT_NEAR(m_pFloor->m_fRipplePhase, 1.0f / 6.0f, 1e-6f);
    EXPECT_EQ(Cell(2, 6, 6), 3000);
    EXPECT_FALSE(m_pFloor->m_bRippleStep);
    EXPECT_EQ(m_pFloor->m_uRippleBuffer, 1u) << "no step yet";
    m_pFloor->UpdateRipples(1.0f / 60.0f);
    EXPECT_NEAR(m_pFloor->m_fRipplePhase, 1.0f / 6.0f, 1e-6f) << "at rest";

    // A step: each cell takes half its four neighbours' sum less its own value, damped.
    Quicksand();
    Cell(1, 6, 7) = Cell(1, 6, 5) = Cell(1, 5, 6) = Cell(1, 7, 6) = 1000;
    Cell(1, 1, 1) = 1000;
    m_pFloor->m_bRippleStep = true;
    m_pFloor->m_fRipplePhase = 0.95f;
    m_pFloor->UpdateRipples(0.01f);
    // Quicksand cell (6, 6): v = 4000 / 2 - 0, damped by a quarter.
    EXPECT_EQ(Cell(0, 6, 6), 2000 - (2000 >> 2));
    EXPECT_EQ(Cell(0, 1, 1), 0x7FFF) << "a dry cell stays dry";
    EXPECT_EQ(m_pFloor->m_uRippleBuffer, 0u) << "the buffers swap";
    EXPECT_TRUE(m_pFloor->m_bRippleActive);
    EXPECT_TRUE(m_pFloor->m_bQuicksandMoving);
    EXPECT_FLOAT_EQ(m_pFloor->m_fRipplePhase, 0.0f);
}

TEST_F(QvEFloorFrameTest, ABlockerStandsInTheWalkGridUntilItGoes)
{
    MakeFloor(16, 16, 8);
    m_pFloor->ReInit();
    const int32_t window[4] = {0, 0, 16, 16};
    std::copy(window, window + 4, m_pFloor->m_aVisibleWindow);
    CTestStone stone(CQvEBox(CQvEVector3(5.2f, 0.0f, 6.2f), CQvEVector3(5.8f, 1.0f, 6.8f)));
    stone.m_uObjectFlags |= CQvE3DObject::OBJ_IN_FLOOR;
    m_pFloor->AddBlocker(&stone);
    m_pFloor->FrameMove(0.0f);
    const CQvEFloorTile* tile = CQvEFloor::TileOf(m_pFloor->m_tWalkGrid, 5, 6);
    EXPECT_TRUE(tile->IsBlocked());
    EXPECT_EQ(tile->EdgeDistance(), 0u);
    EXPECT_EQ(CQvEFloor::TileOf(m_pFloor->m_tWalkGrid, 7, 6)->EdgeDistance(), 1u) << "two tiles away";
    EXPECT_FALSE(CQvEFloor::TileOf(m_pFloor->m_tTiles, 5, 6)->IsBlocked()) << "the tiles themselves keep their word";
    m_pFloor->RemoveBlocker(&stone);
    m_pFloor->FrameMove(0.0f);
    EXPECT_FALSE(CQvEFloor::TileOf(m_pFloor->m_tWalkGrid, 5, 6)->IsBlocked());
    EXPECT_GT(CQvEFloor::TileOf(m_pFloor->m_tWalkGrid, 5, 6)->EdgeDistance(), 1u);
}

TEST_F(QvEFloorFrameTest, TileBlocksLandOnTheBorderAndRebuildTheSquaresTheyTouch)
{
    MakeFloor(16, 16, 8);
    m_pFloor->ReInit();
    EXPECT_EQ(Squares(*m_pScene, CQvEWallSection::s_iType),
              (std::set<std::pair<int32_t, int32_t>>{{0, 0}, {0, 8}, {8, 0}, {8, 8}}));
    TileBlock block;
    block.Resize(3, 2);
    for (uint32_t i = 0; i < 6; ++i)
        block.m_arrTiles[i] = Floor(2.0f, 1);
    // Two columns past the right border: they land on column 15.
    m_pFloor->ApplyTileBlock(block, 14, 3);
    EXPECT_FLOAT_EQ(CQvEFloor::TileOf(m_pFloor->m_tTiles, 15, 4)->Height(), 2.0f);
    EXPECT_FLOAT_EQ(CQvEFloor::TileOf(m_pFloor->m_tTiles, 14, 3)->Height(), 2.0f);
    // The derived bits: the walk grid again a copy, mask levels set where the texture changes.
    EXPECT_EQ(CQvEFloor::TileOf(m_pFloor->m_tWalkGrid, 14, 3)->m_uWord,
              CQvEFloor::TileOf(m_pFloor->m_tTiles, 14, 3)->m_uWord);

    // A single tile at a square's corner rebuilds that square only.
    auto* wall = static_cast<CQvEWallSection*>((*m_pScene->GetObjects(CQvEWallSection::s_iType))[0]);
    const int32_t key[4] = {0, 0, 8, 8};
    ASSERT_EQ(m_pFloor->FindWallSection(key), wall);
    const CQvEModelResource* before = wall->m_tRenderModel.GetResource();
    const uint32_t indices = before->m_tMesh.m_arrIndices.count;
    TileBlock one;
    one.Resize(1, 1);
    one.m_arrTiles[0] = Floor(3.0f);
    m_pFloor->ApplyTileBlock(one, 8, 8);
    EXPECT_EQ(wall->m_tRenderModel.GetResource()->m_tMesh.m_arrIndices.count, indices)
        << "the square before was only stitched";
    const int32_t square[4] = {8, 8, 8, 8};
    EXPECT_GT(m_pFloor->FindWallSection(square)->m_tRenderModel.GetResource()->m_tMesh.m_arrIndices.count, 0u)
        << "the raised tile's walls are built in the square that starts at it";
    // A block of width 0 rebuilds nothing and writes nothing.
    TileBlock none;
    m_pFloor->ApplyTileBlock(none, 3, 3);
    EXPECT_EQ(Squares(*m_pScene, CQvEFloorSection::s_iType).size(), 4u);
}

TEST_F(QvEFloorFrameTest, AGridNotAMultipleOfTheSectionSizeIsCoveredWhole)
{
    MakeFloor(100, 40, 32);
    m_pFloor->ReInit();
    const std::set<std::pair<int32_t, int32_t>> squares = Squares(*m_pScene, CQvEFloorSection::s_iType);
    EXPECT_TRUE(squares.count({96, 32}));
    const int32_t key[4] = {96, 32, 4, 8};
    const CQvEFloorSection* last = m_pFloor->FindFloorSection(key);
    ASSERT_NE(last, nullptr);
    EXPECT_FLOAT_EQ(last->m_tRenderModel.GetBoundingBox().max.x, 100.0f);
}

TEST_F(QvEFloorFrameTest, TheCarpetTakesTheSourcesAndRelaxesInOneFrameOfCoordinates)
{
    MakeFloor(64, 64, 8);
    m_pFloor->m_vFrom = CQvEVector2(100.0f, -50.0f);
    m_pFloor->m_vTileSize = CQvEVector2(2.0f, 2.0f);
    const int32_t window[4] = {4, 4, 12, 12};
    std::copy(window, window + 4, m_pFloor->m_aVisibleWindow);
    CQvEBeetles& beetles = m_pFloor->m_tBeetles;
    EXPECT_FLOAT_EQ(CQvEBeetles::FromParticle(CQvEVector3(0, 0, 0), CQvEVector3(6, 0, 0), 0.5f, 1.0f).m_fRadius, 1.5f);
    EXPECT_FLOAT_EQ(CQvEBeetles::FromParticle(CQvEVector3(0, 0, 0), CQvEVector3(6, 0, 0), 0.5f, 1.0f).m_vMotion.x,
                    0.1f);
    // Two full sources on the grid point of tile (8, 8): coverage saturates.
    const CQvEVector3 point(100.0f + 8.0f * 2.0f, 0.0f, -50.0f + 8.0f * 2.0f);
    for (int k = 0; k < 2; ++k)
        beetles.m_arrGroups.Append(CQvEBeetles::FromParticle(point, CQvEVector3(0, 0, 0), 3.0f, 1.0f));
    beetles.Update();
    EXPECT_EQ(beetles.m_uActive, 1);
    EXPECT_TRUE(beetles.m_arrGroups.count == 0) << "the sources are used up";
    // Twice the window (columns 0 to 18) that the camera sees with its margin.
    ASSERT_EQ(beetles.m_tGridA.m_uColumns, 36u);
    const CQvEBeetles::Grid& out = beetles.Output();
    const CQvEBeetles::Cell& cell = out.At(8 - beetles.m_aOrigin[0], 8 - beetles.m_aOrigin[1]);
    EXPECT_EQ(cell.m_uCoverage, 255);
    // A cell no source covers stays at rest, away from the origin and with tiles of 2 as well.
    const CQvEBeetles::Cell& far = out.At(0, 0);
    EXPECT_FLOAT_EQ(far.m_fX, static_cast<float>(beetles.m_aOrigin[0]));
    EXPECT_FLOAT_EQ(far.m_fZ, static_cast<float>(beetles.m_aOrigin[1]));

    // A wider view reallocates the grids around it.
    const uint32_t columns = beetles.m_tGridA.m_uColumns;
    const int32_t wide[4] = {0, 0, 60, 60};
    std::copy(wide, wide + 4, m_pFloor->m_aVisibleWindow);
    beetles.m_arrGroups.Append(CQvEBeetles::FromParticle(point, CQvEVector3(0, 0, 0), 3.0f, 1.0f));
    beetles.Update();
    EXPECT_GT(beetles.m_tGridA.m_uColumns, columns);
    // Without sources nothing changes.
    const CQvEBeetles::Cell before = beetles.Output().At(3, 3);
    beetles.Update();
    EXPECT_EQ(beetles.m_uActive, 0);
    EXPECT_FLOAT_EQ(beetles.Output().At(3, 3).m_fX, before.m_fX);
}

TEST_F(QvEFloorFrameTest, TheBeetlesStandStillWhileTheEditorIsOpen)
{
    MakeFloor(16, 16, 8);
    m_pFloor->m_bFirstFrame = false;
    CQvEBeetles& beetles = m_pFloor->m_tBeetles;
    beetles.m_arrGroups.Append(CQvEBeetles::FromParticle(CQvEVector3(8, 0, 8), CQvEVector3(0, 0, 0), 2.0f, 1.0f));
    {
        CQvEObjectEditor editor;
        m_pFloor->FrameMove(1.0f / 60.0f);
        EXPECT_EQ(beetles.m_arrGroups.count, 1u) << "not taken while the editor is open";
    }
    m_pFloor->FrameMove(1.0f / 60.0f);
    EXPECT_EQ(beetles.m_arrGroups.count, 0u);
    EXPECT_EQ(beetles.m_uActive, 1);
}
