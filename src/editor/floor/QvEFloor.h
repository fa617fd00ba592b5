// The tile floor of a scene (one per scene): a grid of tile words on the
// horizontal plane from which the floor and wall sections are built, with
// the walk grid that things moving on it read, the quicksand ripples, the
// colour map and the beetles, and the values that the floor editor applies
// to the selected tiles.
#pragma once

#include <cstdint>

#include "core/QvEString.h"
#include "core/math/QvEConvexoide.h"
#include "core/math/QvEMath.h"
#include "editor/floor/QvEBeetles.h"
#include "editor/floor/QvEFloorArea.h"
#include "editor/floor/QvEFloorTile.h"
#include "effects/QvEEffect.h"
#include "reflection/QvEPropertyMisc.h"
#include "render/QvEPostProcess.h"
#include "render/QvEVertexBuffer.h"
#include "render/shaders/QvEShader.h"
#include "scene/QvE3DObject.h"

class CQvEHitInfo;
class CQvEWallStyle;
class CQvEFloorSection;
class CQvEWallSection;
struct TileBlock;

class CQvEFloor : public CQvE3DObject
{
public:
    // Where on the terrain an effect may play.
    enum TerrainBehaviour : uint32_t
    {
        TERRAIN_ALWAYS = 0,
        TERRAIN_ON_DEFAULT = 1,
        TERRAIN_OVER_WATER = 2,
        TERRAIN_UNDER_WATER = 3,
        TERRAIN_ON_WATER = 4,
        TERRAIN_ON_OIL = 5,
        TERRAIN_ON_QUICKSAND = 6,
    };

    // A dynamic obstacle owned by a game object, with the tiles it covers
    // (worked out on its first stamping into the walk grid).
    struct SFloorBlocker
    {
        CQvE3DObject* m_pOwner = nullptr;
        TQvEDArray<CQvEFloorTileSelected> m_arrTiles;
    };

    // The tile brush's drag over the selection.
    struct SSelectionDrag
    {
        bool m_bDragging = false;
        int32_t m_iAnchorColumn = 0, m_iAnchorRow = 0;
        int32_t m_iColumn = 0, m_iRow = 0;
        bool m_bHasMouse = false;
        CQvEVector2 m_vLastMouse{0.0f, 0.0f};
        uint32_t m_uCountAtStart = 0;
        // Copied from the parameters' rectangle brush when the drag began.
        bool m_bRectangle = false;
    };

    CQvEFloor();
    ~CQvEFloor() override;

    static int32_t s_iType;
    static constexpr uint32_t WALL_STYLE_SLOTS = 7;

    // The floor that every floor query and the editor use: the first one made, until it goes.
    static CQvEFloor* GetCurrent() { return s_pCurrent; }

    // --- life ------------------------------------------------------------------------------
    void ReInit() override;
    // What the device held is gone: the next ReInit and frame redo all derived data.
    void ReleaseDeviceResources();
    // New video qualities: everything that depends on them is built again.
    void RefreshForVideoQuality();
    void OnResetDevice() override;
    bool FrameMove(float dt) override;
    void Render() override;
    bool IsLoaded() const override;
    // The floor's bounds are its box, whatever its transform.
    void EnsureWorldBounds() override { m_tWorldBox = m_tFloorBox; }
    void ComputeWorldBounds() override { m_tWorldBox = m_tFloorBox; }
    // The editor takes the floor into its selection and drops it again.
    void OnEditorSelect() override;
    void OnEditorDeselect() override;
    bool OnPropertyChanged(CQvEPropertyInstance* field, CQvEUIElement* control,
                           CQvEObjectEditorCommandMultiple* group) override;

    // --- tiles ------------------------------------------------------------------------------
    // The tile under a world point, kept off the border tiles (column 1 to
    // columns - 2, likewise the row); false only for a grid without tiles.
    bool WorldToTile(const CQvEVector3& world, int32_t& column, int32_t& row) const;
    // The centre of tile (column, row), at the height of the nearest tile in the grid.
    CQvEVector3 TileCenter(int32_t column, int32_t row) const;
    // The tiles' box from y -100 to 100.
    CQvEBox TileBox(int32_t column, int32_t row, int32_t width, int32_t depth) const;
    // The walk-grid tile differs in height from one of its four neighbours.
    bool IsStepTile(const int32_t* columnRow) const;
    // The word of tile (column, row) of a grid shaped like the tiles; null outside it.
    static CQvEFloorTile* TileOf(const SQvEArray2D<CQvEFloorTile>& grid, int32_t column, int32_t row);
    // The tile with its indices clamped into the grid (the grid must have tiles).
    const CQvEFloorTile& ClampedTile(const SQvEArray2D<CQvEFloorTile>& grid, int32_t column, int32_t row) const;

    // --- derived tile data ------------------------------------------------------------------
    // Takes the scene's wall styles, in order, that are natural or as high as
    // the walls, up to seven; the slots past the last taken repeat slot 0.
    void FillWallStyleSlots();
    // Empties every wall style slot that names the style (it is being destroyed).
    void ForgetWallStyle(const CQvEWallStyle* style);
    // Blocked and edge distance of every tile; the walk grid becomes a copy of the tiles.
    void ComputeEdgeDistances();
    // The mask levels of the rectangle's tiles (clipped to the grid).
    void ComputeMaskLevels(int32_t column, int32_t row, int32_t width, int32_t depth);
    // When the water is dirty: bit 29 cleared, ripple grids reset, walk grid refreshed.
    void RefreshWater();
    void ResetRippleGrids();
    bool StampBlocker(SFloorBlocker& blocker);
    // The floor-dependent objects reset and placed on the floor again.
    void RefreshFloorObjects();
    // The owner's blocker tiles are worked out again at the next stamping.
    void ClearBlocker(CQvE3DObject* owner);
    // The owner's blocker leaves the list.
    void RemoveBlocker(CQvE3DObject* owner);
    // The object becomes (or stays) a blocker of the walk grid.
    void AddBlocker(CQvE3DObject* owner);
    // Adds the uniform region around the tile to the selection.
    void FloodSelect(CQvEFloorArea& selection, int32_t column, int32_t row);
    // The selection's tiles inside the rectangle light up.
    void FlashSelection(int32_t column, int32_t row, int32_t width, int32_t depth);

    // --- helpers of the builders and the renderer -------------------------------------------
    // Height and normal of the quicksand surface at p from five ripple values.
    static void SampleLiquidSurface(CQvEVector3& p, CQvEVector3& normal, int32_t c, int32_t s1, int32_t s2, int32_t s3,
                                    int32_t s4);
    // p moved onto the walk grid at distance d from q, keeping q's height above the floor.
    void PlacePointOnFloor(CQvEVector3& p, const CQvEVector3& q, float d) const;
    // The camera's position with its height kept inside the floor's box.
    void GetSoundPosition(CQvEVector3& out) const;

    // --- sections ---------------------------------------------------------------------------
    CQvEFloorSection* FindFloorSection(const int32_t square[4]) const;
    CQvEWallSection* FindWallSection(const int32_t square[4]) const;
    void FloorMaterial(CQvEShader& out, uint32_t texture, uint32_t layers) const;
    void WallMaterial(CQvEShader& out, uint32_t lowTile, uint32_t highTile) const;
    // The model's wall materials move to the definitions of the high (normal
    // mapped) or the low list.
    static void SwapWallShaders(const CQvEModel& model, bool high);
    // The material of the ribbons along texture borders ("floor_border").
    static const char* BorderMaterial();
    // Rebuilds every section the tile rectangle touches, and stitches their normals.
    void RebuildSections(int32_t column, int32_t row, int32_t width, int32_t height);
    // Writes the block at (column, row) and brings everything that depends on the tiles up to date.
    void ApplyTileBlock(const TileBlock& block, int32_t column, int32_t row);
    // While the editor has the floor selected: the brush fields take the values
    // of the selected tiles and the rows of the floor's buttons show or hide
    // (all of them again when full).
    void RefreshEditorPanel(bool full);

    // --- floor editing in the object editor (the selection's tiles) ---------------------------
    bool EditorFrameMove(float dt) override;
    void SetLavaOnSelection();
    void SetTextureOnSelection(int32_t index, const char* name);
    void SetWallStyleOnSelection(int32_t index, const char* name);
    void SetLitOnSelection(bool lit);
    void ToggleWallHeight();
    void CreateFloorOnSelection();
    void RemoveFloorOnSelection();
    void RaiseSelection(int32_t n);
    void SetHeightOnSelection(float height);
    void TogglePitOnSelection();
    void SetQuicksandOnSelection(bool on);
    void MoveSelection(int32_t dx, int32_t dz);
    void CopySelection();
    void HideSelection();
    void UnhideSelection();
    void SelectObjectsOnSelection(const char* text);
    void CollectObjectsOnSelection(TQvEDArray<CQvEGenericObject*>& list, int32_t type);
    void CollectObjectsTouchingSelection(TQvEDArray<CQvEGenericObject*>& list, int32_t type);
    void CollectObjectTypesOnSelection(TQvEDArray<int32_t>& list);
    // The tile under the mouse on the floor's sections and walls; false when none is hit.
    bool PickTile(int32_t& column, int32_t& row, CQvEHitInfo& hit);

    // --- per frame --------------------------------------------------------------------------
    void UpdateVisibleWindow();
    void UpdateRipples(float dt);
    void RefreshWalkGrid();
    void ChooseSectionDetail();
    void BakeColourMap();
    void DrawSelection();
    void DrawTileQuads(const TQvEDArray<CQvEFloorTileSelected>& tiles, const CQvEColor& full, const CQvEColor& none);

    // --- stored fields ----------------------------------------------------------------------
    CQvEVector2 m_vFrom{0.0f, 0.0f};
    CQvEVector2 m_vTileSize{0.0f, 0.0f};
    SQvEArray2D<CQvEFloorTile> m_tTilesAux;
    SQvEArray2D<CQvEFloorTile> m_tTiles;
    float m_fWallHeight = 0.0f;
    int32_t m_iSectionSize = 0;
    CQvEString m_DefaultMood;
    CQvEString m_DefaultAction;
    bool m_bRenderPits = false;
    float m_fQuicksandSpeed = 0.0f;
    float m_fLavaEmissiveFactor = 0.0f;
    int32_t m_iVersion = 0;
    CQvEFloorArea m_tAreaHidden;
    // Applied by the floor editor to the selected tiles.
    uint32_t m_uTilesFloorTex = 0;
    uint32_t m_uTilesWallStyle = 0;
    float m_fTilesHeight = 0.0f;
    bool m_bTilesLit = false;
    bool m_bTilesQuicksand = false;

    // --- run time ---------------------------------------------------------------------------
    // The styles that a tile's style slot names; empty until the floor fills them.
    CQvEWallStyle* m_apWallStyleSlots[WALL_STYLE_SLOTS] = {};
    float m_fPrevWallHeight = 0.0f;
    CQvEFloorArea m_tSelection;
    SSelectionDrag m_tDrag;
    // The tiles with the blockers stamped in: what things moving on the floor read.
    SQvEArray2D<CQvEFloorTile> m_tWalkGrid;
    TQvEDArray<SFloorBlocker> m_arrBlockers;
    bool m_bWalkRefresh = false;
    float m_fWalkRefreshTimer = 0.0f;
    // First and last column and row that the camera sees.
    int32_t m_aVisibleWindow[4] = {};
    // The ripple grids must be reset from the tiles.
    bool m_bWaterDirty = true;
    // Quicksand ripples, two cells a tile each way: two buffers and the blend;
    // 0x7FFF marks a dry cell.
    SQvEArray2D<int16_t> m_aRipples[3];
    float m_fRipplePhase = 0.0f;
    // 1: grid 0 is the previous step and grid 1 the current one; 0 the other way.
    uint32_t m_uRippleBuffer = 1;
    bool m_bRippleStep = false;
    bool m_bRippleActive = false;
    bool m_bQuicksandMoving = false;
    bool m_bQuicksandMovingDrawn = false;
    CQvEBeetles m_tBeetles;
    // One texel a tile; baked after construction, device reset and edits.
    CQvERenderTargetHandle m_tColourMap;
    CQvEVertexBuffer m_tColourMapVertices;
    CQvEIndexBuffer m_tColourMapIndices;
    // The camera's view clipped to the floor's box.
    CQvEConvexoide2 m_tFootprint;
    // "editor_create_floor", "editor_remove_floor", "editor_move_floor", "editor_tex_floor", "editor_tex_walls".
    CQvEEffect m_atEditorEffects[5];
    CQvEShader m_tShaderSelected;
    CQvEShader m_tShaderGodRays;
    // The next ReInit and FrameMove do the full work.
    bool m_bFirstFrame = true;
    bool m_bColourMapDirty = true;
    // The floor's box, y from -64 to 63.5: also its bounds as a scene object.
    CQvEBox m_tFloorBox;
    float m_fAmbientCountdown = 0.0f;

    // The registered types whose objects stand on the floor (type flag 0x8000).
    static TQvEDArray<int32_t> s_arrFloorTypes;

private:
    static CQvEFloor* s_pCurrent;
    void RefreshWalkWindow();
    // Tiles written by older versions brought to version 5.
    void UpgradeTiles();
    // The quicksand sections' vertices moved with the ripples.
    void AnimateQuicksand();
    void DrawGodRays();
    void UpdateAmbientEffects(float dt);
    // A tile block the size of the whole grid but its outer ring, written back at once.
    void RebuildAll();
};

// The engine's fast square root on float bits: ((bits >> 1) + 0x1FC00000).
float FloorFastSqrt(float x);
// Colours of four points, mixed over a tile.
CQvEVector3 BilinearPoint(const CQvEVector3& p0, const CQvEVector3& p1, const CQvEVector3& p2, const CQvEVector3& p3,
                          float u, float v);
uint32_t BilinearColour(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t c3, float u, float v);
// Distance from p to the ray o + t r, t >= 0 (fast root).
float DistanceToRay(const CQvEVector3& p, const CQvEVector3& o, const CQvEVector3& r);
// Each coordinate to floor((c + 0.05) * 10) * 0.1, and to floor((c + 0.005) * 100) * 0.01.
CQvEVector3 SnapToTenth(const CQvEVector3& p);
CQvEVector3 SnapToHundredth(const CQvEVector3& p);
// A cosine roughening of amplitude a, each axis from the values already changed.
void WallNoise(CQvEVector3& p, float a);
// The oriented box of an axis-aligned box.
CQvEOrientedBox ToOrientedBox(const CQvEBox& box);
// A dynamic index buffer of w x h grid cells, two triangles each.
bool CreateGridIndexBuffer(CQvEIndexBuffer& out, uint32_t w, uint32_t h);
// The element at index RandomNext mod count; null for an empty array.
uint32_t RandomIndex(uint32_t count);
template <class T> const T* RandomElement(const TQvEDArray<T>& array)
{
    const uint32_t i = RandomIndex(array.count);
    return array.count ? &array[i] : nullptr;
}
