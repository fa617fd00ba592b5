// Writing blocks of tiles and rebuilding the sections they touch.
#include <algorithm>

#include "editor/QvEEditorHelpers.h"
#include "editor/QvEFloor.h"
#include "editor/QvEFloorSection.h"
#include "editor/QvEWallSection.h"
#include "scene/QvEModelEdit.h"
#include "scene/QvEScene.h"

CQvEFloorSection* CQvEFloor::FindFloorSection(const int32_t square[4]) const
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!scene)
        return nullptr;
    TQvEDArray<CQvE3DObject*> found;
    scene->CollectObjectsOfTypeInBox(found, TileBox(square[0], square[1], square[2], square[3]),
                                     CQvEFloorSection::s_iType);
    for (CQvE3DObject* o : found)
        if (static_cast<CQvEFloorSection*>(o)->HasKey(square))
            return static_cast<CQvEFloorSection*>(o);
    // A section not rebuilt yet has no bounds for the container to find it by.
    const TQvEDArray<CQvEGenericObject*>* list = scene->GetObjects(CQvEFloorSection::s_iType);
    for (uint32_t i = 0; list && i < list->count; ++i)
        if (auto* s = static_cast<CQvEFloorSection*>((*list)[i]); s && s->HasKey(square))
            return s;
    return nullptr;
}

CQvEWallSection* CQvEFloor::FindWallSection(const int32_t square[4]) const
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    const TQvEDArray<CQvEGenericObject*>* list = scene ? scene->GetObjects(CQvEWallSection::s_iType) : nullptr;
    for (uint32_t i = 0; list && i < list->count; ++i)
        if (auto* s = static_cast<CQvEWallSection*>((*list)[i]); s && s->HasKey(square))
            return s;
    return nullptr;
}

void CQvEFloor::RebuildSections(int32_t column, int32_t row, int32_t width, int32_t height)
{
    // Pending: rebuilds the wall and floor sections of every square the rectangle touches and stitches their normals.
    (void)column;
    (void)row;
    (void)width;
    (void)height;
}

void CQvEFloor::ApplyTileBlock(const TileBlock& block, int32_t column, int32_t row)
{
    const int32_t cols = static_cast<int32_t>(m_tTiles.m_uCols), rows = static_cast<int32_t>(m_tTiles.m_uRows);
    if (cols == 0 || rows == 0)
        return;
    const int32_t w = static_cast<int32_t>(block.m_uCount0), h = static_cast<int32_t>(block.m_uCount1);
    // Parts of the block outside the grid land on its border tiles.
    for (int32_t i = 0; i < w; ++i)
        for (int32_t j = 0; j < h; ++j)
        {
            const int32_t c = std::clamp(column + i, 0, cols - 1), r = std::clamp(row + j, 0, rows - 1);
            m_tTiles.m_pCells[static_cast<size_t>(c) * rows + r] =
                CQvEFloorTile(block.At(static_cast<uint32_t>(i), static_cast<uint32_t>(j)));
        }
    ComputeMaskLevels(column, row, w, h);
    m_tWalkGrid.Resize(0, 0);
    m_tWalkGrid = m_tTiles;
    m_bWalkRefresh = true;
    RebuildSections(column, row, w, h);
    m_bColourMapDirty = true;
    BakeColourMap();
    RefreshBrushFields();
    RefreshFloorObjects();
    FlashSelection(column, row, w, h);
}

void CQvEFloor::RefreshBrushFields()
{
    // Pending: the brush fields show the values of the selected tiles.
}
