// Writing blocks of tiles and rebuilding the sections they touch.
#include <algorithm>
#include <utility>
#include <vector>

#include "editor/QvEEditorHelpers.h"
#include "editor/floor/QvEFloor.h"
#include "editor/floor/QvEFloorSection.h"
#include "editor/floor/QvEWallSection.h"
#include "scene/QvEScene.h"
#include "scene/model/QvEModelEdit.h"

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

namespace {

int32_t FloorMod(int32_t v, int32_t m) { return ((v % m) + m) % m; }

void Stitch(CQvESection* a, CQvESection* b)
{
    CQvEModelResource* ra = a ? a->m_tModel.GetResource() : nullptr;
    CQvEModelResource* rb = b ? b->m_tModel.GetResource() : nullptr;
    if (ra && rb && ra != rb)
        AverageSeamNormals(ra->m_tMesh, rb->m_tMesh);
}

} // namespace

void CQvEFloor::RebuildSections(int32_t column, int32_t row, int32_t width, int32_t height)
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    const int32_t s = m_iSectionSize;
    const int32_t cols = static_cast<int32_t>(m_tTiles.m_uCols), rows = static_cast<int32_t>(m_tTiles.m_uRows);
    if (width <= 0 || height <= 0 || s <= 0 || !scene || cols == 0 || rows == 0)
        return;
    // Squares start at multiples of the section size; the last one may be
    // narrower, so that a grid that is not a multiple of it is covered whole.
    const int32_t lastColumn = (cols - 1) - FloorMod(cols - 1, s), lastRow = (rows - 1) - FloorMod(rows - 1, s);
    const int32_t cEnd = std::min(column + width, lastColumn), rEnd = std::min(row + height, lastRow);
    const int32_t cStart = std::max(column - FloorMod(column, s), 0), rStart = std::max(row - FloorMod(row, s), 0);
    auto key = [&](int32_t sc, int32_t sr, int32_t out[4]) {
        out[0] = sc;
        out[1] = sr;
        out[2] = std::min(s, cols - sc);
        out[3] = std::min(s, rows - sr);
    };
    auto wallAt = [&](int32_t sc, int32_t sr) -> CQvEWallSection* {
        int32_t k[4];
        key(sc, sr, k);
        return sc < cols && sr < rows ? FindWallSection(k) : nullptr;
    };
    std::vector<std::pair<CQvEWallSection*, CQvEFloorSection*>> rebuilt;
    for (int32_t sc = cStart; sc <= cEnd; sc += s)
        for (int32_t sr = rStart; sr <= rEnd; sr += s)
        {
            int32_t k[4];
            key(sc, sr, k);
            CQvEWallSection* wall = FindWallSection(k);
            if (!wall)
                wall = static_cast<CQvEWallSection*>(scene->CreateObject(CQvEWallSection::s_iType));
            // The walls' tree is built while the floor section is.
            if (wall)
                wall->BeginRebuild(*this, m_tTiles, k[0], k[1], k[2], k[3]);
            CQvEFloorSection* section = FindFloorSection(k);
            if (!section)
                section = static_cast<CQvEFloorSection*>(scene->CreateObject(CQvEFloorSection::s_iType));
            if (section)
                section->Rebuild(*this, m_tTiles, k[0], k[1], k[2], k[3], -QV_FLOAT_MAX);
            if (wall)
                wall->FinishRebuild();
            rebuilt.emplace_back(wall, section);
        }
    const int32_t sc0 = std::max(column - 1 - FloorMod(column - 1, s), 0);
    const int32_t sr0 = std::max(row - 1 - FloorMod(row - 1, s), 0);
    for (int32_t sc = sc0; sc <= cEnd - 1; sc += s)
        for (int32_t sr = sr0; sr <= rEnd - 1; sr += s)
            if (CQvEWallSection* w = wallAt(sc, sr))
            {
                Stitch(w, wallAt(sc + s, sr));
                Stitch(w, wallAt(sc, sr + s));
            }
    for (const auto& [wall, section] : rebuilt)
    {
        Stitch(wall, section);
        if (wall)
            CQvESection::UploadModel(wall->m_tModel);
        if (section)
            CQvESection::UploadModel(section->m_tModel);
    }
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
    RefreshEditorPanel(false);
    RefreshFloorObjects();
    FlashSelection(column, row, w, h);
}
