// Floor sections built from small floors: the collision model's merged
// rectangles, tiles at the lowest height left out, quicksand grids with
// their ripple cells at their vertex numbers, the texture borders and the
// material names.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "editor/FloorFixture.h"
#include "editor/floor/QvEFloorSection.h"
#include "render/QvEPostProcess.h"

class QvEFloorSectionTest : public FloorFixture
{
protected:
    void TearDown() override
    {
        g_tPostEffectSettings.m_szOptionO[0] = 0;
        FloorFixture::TearDown();
    }
    CQvEFloorSection* Build()
    {
        auto* section = static_cast<CQvEFloorSection*>(m_pScene->CreateObject(CQvEFloorSection::s_iType));
        section->Rebuild(*m_pFloor, m_pFloor->m_tTiles, 0, 0, 4, 4, -QV_FLOAT_MAX);
        return section;
    }
    static std::set<std::string> Materials(const CQvEModel& model)
    {
        std::set<std::string> out;
        for (const CQvEModelResource::IndexGroup& g : model.GetResource()->m_arrGroups)
            out.insert(g.m_hShader.c_str());
        return out;
    }
};

TEST_F(QvEFloorSectionTest, TheCollisionModelMergesEachHeightIntoRectangles)
{
    MakeFloor(8, 8, 4);
    for (int32_t c = 2; c < 4; ++c)
        for (int32_t r = 0; r < 4; ++r)
            Set(c, r, Floor(1.0f));
    CQvEFloorSection* section = Build();
    const CQvESubModel& coarse = section->m_tCollisionModel.GetResource()->m_tMesh;
    EXPECT_EQ(coarse.m_arrPositions.count, 8u) << "one rectangle per height";
    EXPECT_EQ(coarse.m_arrIndices.count, 12u);
    // The render model draws every tile of a visible texture.
    EXPECT_EQ(section->m_tRenderModel.GetResource()->m_tMesh.m_arrIndices.count, 16u * 6u);
    EXPECT_EQ(section->m_tModel, section->m_tRenderModel);
    EXPECT_EQ(section->m_tRenderModel.GetResource()->m_tTrees.m_pBoxTree,
              section->m_tCollisionModel.GetResource()->m_tTrees.m_pBoxTree)
        << "picking uses the coarse triangles";
    EXPECT_EQ(Materials(section->m_tRenderModel), (std::set<std::string>{"floor_0_0"}));
    // A tile at the lowest height is no part of either model.
    Set(1, 1, Floor(-64.0f));
    section = Build();
    for (const CQvEModel* m : {&section->m_tCollisionModel, &section->m_tRenderModel})
        for (const CQvEVector3& p : m->GetResource()->m_tMesh.m_arrPositions)
            EXPECT_GT(p.y, -60.0f);
    EXPECT_EQ(section->m_tRenderModel.GetResource()->m_tMesh.m_arrIndices.count, 15u * 6u);
}

TEST_F(QvEFloorSectionTest, AQuicksandTileIsAGridWhoseRippleCellsFollowItsVertices)
{
    MakeFloor(8, 8, 4);
    // A wall first, so that the texture-15 group comes before the quicksand.
    Set(0, 0, Wall());
    Set(2, 1, Floor(0.0f) | QVE_FLOOR_TILE_QUICKSAND);
    CQvEFloorSection* section = Build();
    EXPECT_TRUE(section->m_bQuicksand);
    const CQvEModelResource* res = section->m_tRenderModel.GetResource();
    const CQvESubModel& mesh = res->m_tMesh;
    ASSERT_EQ(res->m_arrGroups.count, 2u);
    EXPECT_EQ(std::string(res->m_arrGroups[0].m_hShader.c_str()), "floor_15_0");
    const CQvEModelResource::IndexGroup& floor = res->m_arrGroups[1];
    // 14 plain tiles and the 3 x 3 grid.
    EXPECT_EQ(floor.m_uVertexCount, 14u * 4u + 9u);
    EXPECT_EQ(floor.m_uIndexCount, 14u * 6u + 24u);
    // Counted from the start of the list: the wall's top, the plain tiles and the grid.
    EXPECT_EQ(section->m_iRippleIndexCount, 6 + 14 * 6 + 24);
    ASSERT_EQ(section->m_arrRippleCells.count, mesh.m_arrPositions.count);
    // Every vertex's cell is the ripple cell under it.
    for (uint32_t v = 0; v < mesh.m_arrPositions.count; ++v)
    {
        const CQvEVector3& p = mesh.m_arrPositions[v];
        const CQvEFloorSection::Tile& cell = section->m_arrRippleCells[v];
        EXPECT_NEAR(cell.m_uColumn, std::clamp(p.x * 2.0f, 0.0f, 15.0f), 1.01f) << v;
        EXPECT_NEAR(cell.m_uRow, std::clamp(p.z * 2.0f, 0.0f, 15.0f), 1.01f) << v;
    }
    EXPECT_TRUE(res->m_uFlags & QV_MODEL_DYNAMIC_STREAMS) << "its streams move";
}

TEST_F(QvEFloorSectionTest, TextureBordersGetARibbonUnlessTheCommandLineReducesThem)
{
    MakeFloor(8, 8, 4);
    for (int32_t r = 0; r < 4; ++r)
        Set(2, r, Floor(0.0f, 1));
    CQvEFloorSection* section = Build();
    std::set<std::string> materials = Materials(section->m_tRenderModel);
    EXPECT_EQ(materials, (std::set<std::string>{"floor_0_0", "floor_1_0", "floor_border"}));
    EXPECT_EQ(section->m_arrGroupsHigh.count, 3u);
    EXPECT_EQ(section->m_arrGroupsLow.count, 2u) << "no border at the lowest detail";
    std::strcpy(g_tPostEffectSettings.m_szOptionO, "3");
    section = Build();
    EXPECT_EQ(Materials(section->m_tRenderModel), (std::set<std::string>{"floor_0_0", "floor_1_0"}));
    std::strcpy(g_tPostEffectSettings.m_szOptionO, "7");
    section = Build();
    EXPECT_EQ(Materials(section->m_tRenderModel).count("floor_border"), 1u);
}
