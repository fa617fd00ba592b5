// The projected-shadow engine: casters drawn into an atlas and projected on
// the receivers of each camera pass.
#pragma once

#include <vector>

#include "core/QvEDArray.h"
#include "core/math/QvEConvexoide.h"
#include "core/math/QvEGeometry.h"
#include "core/math/QvEMath.h"
#include "render/QvECutter.h"
#include "render/QvEPostProcess.h"
#include "render/QvEVertexBuffer.h"
#include "render/shaders/QvEShader.h"
#include "scene/QvECamera.h"
#include "scene/QvEShadowEngine.h"

class CQvEPushCamera;

// A caster's light: apex, depth axis Z from the apex towards the caster,
// across axis X and up axis Y.
struct SQvELightFrame
{
    CQvEVector3 apex;
    CQvEVector3 x;
    CQvEVector3 y;
    CQvEVector3 z;
};

// A caster's light cone as a clip volume: its frame and bounding planes
// (outward normals), in world space or carried into a receiver's model space.
class CQvEConoide : public CQvEConvexoide2
{
public:
    SQvELightFrame m_tFrame;

    // The cone of `world` seen from the model space of an object with that world matrix.
    void ToModelSpace(const CQvEConoide& world, const CQvEMatrix& worldMatrix);
};

// A receiver vertex of the current caster: world position, position in the
// cone's axes (across, up, depth) and atlas coordinates.
struct CQvEShadowVertex
{
    CQvEVector3 position;
    CQvEVector3 cone;
    float u;
    float v;
};
static_assert(sizeof(CQvEShadowVertex) == 32);

// A caster packed into the atlas in the current packing cycle.
struct CCatchingGeometry_WORLD
{
    CQvE3DObject* caster = nullptr;
    CQvEBox2 rect;
    // Two texels in from each side, so the blur and bilinear look-ups stay inside.
    CQvEBox2 innerRect;
    SQvELightFrame cone;
};

// The light projection fitted round a caster's box, with the planes that
// bound its cone (outward normals: inside is negative).
struct SQvELightFit
{
    // Distance of the apex in front of the near face; width and height of
    // the projection at that distance.
    float nearDistance = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    // +X, -X, +Y, -Y sides through the apex.
    CQvEPlane sides[4];
    CQvEPlane nearFace;
    CQvEPlane farFace;
    // The four sides and the near face.
    TQvEDArray<CQvEPlane> conePlanes;
    // The near face moved 0.05 away from the apex.
    TQvEDArray<CQvEPlane> clipPlanes;
};

class alignas(16) CShadowEngine : public CQvEShadowEngine
{
public:
    void Init(int mode) override;
    void Done() override;
    void OnResetDevice() override;
    void ClearPassLists() override;
    void Render() override;
    void AddCaster(CQvE3DObject* object) override;
    void AddCatcher(CQvEShadowCatcher* catcher) override;
    void AddPlane(const CQvEPlane& plane) override;

    // The atlas rectangle of a caster: `ratioMean` is the atlas-to-screen
    // ratio mean, `projectedSize` the caster's size on screen last pass.
    static void CasterRectSize(float ratioMean, float projectedSize, float silhouetteRatio, float atlasWidth,
                               float atlasHeight, float& w, float& h);
    // The free list becomes the whole atlas.
    void ResetFreeRects();
    // Takes a w x h rectangle from the first free area that holds it.
    bool AllocateRect(float w, float h, CQvEBox2& out);
    // Casters marked first lead, the rest by last pass's projected size,
    // largest first; only the first 16 stay.
    static void SortCasters(TQvEDArray<CQvE3DObject*>& casters);
    // One packing cycle: the free list becomes the whole atlas and each
    // caster of `waiting` (in order) whose w x h rectangle fits moves into
    // `packed`; the others stay waiting, in order.
    void PackCycle(TQvEDArray<CQvE3DObject*>& waiting, const TQvEDArray<CQvEVector2>& sizes,
                   TQvEDArray<CCatchingGeometry_WORLD>& packed);
    // Light axes from the apex towards the sphere centre S.
    static SQvELightFrame ComputeLightFrame(const CQvEVector3& apex, const CQvEVector3& centre);
    // Fits the cone to the eight corners round S; false when the apex is
    // less than 0.5 in front of the box (no shadow).
    static bool FitLightFrame(const SQvELightFrame& frame, const CQvEVector3& centre, const CQvEVector3 corners[8],
                              SQvELightFit& fit);

    // Clips receiver triangles (three positions each) to the cone and its
    // clip planes, and gives every kept vertex its cone and atlas
    // coordinates within `rect`; vertices no triangle uses are left out.
    // Outcodes per vertex: 1 left, 2 right, 4 top, 8 bottom of the rectangle.
    void ClipReceiver(const CQvEVector3* positions, uint32_t triangleCount, const SQvELightFrame& frame,
                      const SQvELightFit& fit, const CQvEBox2& rect);
    TQvEDArray<CQvEShadowVertex> m_aShadowVertices;
    TQvEDArray<uint16_t> m_aVertexFlags;
    TQvEDArray<uint32_t> m_aTriangles;

    // The camera's view-projection of the frame, a spare, and the current light projection.
    CQvEMatrix m_mMatrices[3];
    TQvEDArray<CQvEBox2> m_aFreeRects;
    CQvEBox2 m_tAtlasRect{0.0f, 0.0f, 1.0f, 1.0f};
    float m_fAtlasWidth = 1024.0f;
    float m_fAtlasHeight = 1024.0f;
    // Receivers are clipped with the cutter on the engine's own pair of lists.
    CQvECutter m_tCutter;
    TQvEDArray<uint32_t> m_aWork[2];
    bool m_bWorkToggle = false;

    // Drawing.
    // Halves the pool's size until it suits the back buffer, and takes the atlas target.
    void SizeAtlas();
    // Sorts the pass's casters and packs them into the atlas, cycle by cycle.
    void RunPackingCycles(CQvEPushCamera& pass);
    // Silhouettes, blur and projection of the casters packed this cycle.
    void DrawBatch(CQvEPushCamera& pass);
    // False when the caster gives no shadow this cycle.
    bool DrawSilhouette(CCatchingGeometry_WORLD& packed, SQvELightFit& fit);
    void ProjectCaster(CCatchingGeometry_WORLD& packed, const SQvELightFit& fit, CQvEPushCamera& pass);
    // The faces of the caster's box that look towards the light, pushed back
    // from it, become clip planes: receivers behind them keep the shadow.
    static void AddLitFacePlanes(const CQvEVector3& apex, const CQvEVector3& centre, const CQvEOrientedBox& box,
                                 CQvEVector3 corners[8], SQvELightFit& fit);
    // The light camera looks from the cone's apex with the fitted projection.
    void SetLightCamera(const SQvELightFrame& frame, const SQvELightFit& fit);
    // Atlas coordinates and outcode of the vertex from its cone coordinates.
    void PlaceInAtlas(CQvEShadowVertex& v, uint16_t& code) const;
    // Splits long edges and cuts at the atlas rectangle; kept triangles go to the final list.
    void EmitReceivers(float threshold);
    void EmitTriangle(uint32_t a, uint32_t b, uint32_t c, float threshold, int depth);
    // The triangle cut at the rectangle's edges (left, right, top, bottom), through the two work lists.
    void CutToAtlas(uint32_t a, uint32_t b, uint32_t c);
    uint32_t MidVertex(uint32_t a, uint32_t b, float t);
    // The catcher's triangles in world space that may take the shadow: from
    // its box tree when it has one (lifted off the surface), else its mesh.
    void CollectCatcher(CQvE3DObject* object, const SQvELightFit& fit, std::vector<CQvEVector3>& soup);
    // Draws the final list with the receiver shader; false when nothing was drawn.
    bool DrawReceivers();

    // The current caster's cone.
    CQvEConoide m_tCone;
    // The silhouette camera.
    CQvECamera m_tLightCamera;
    CQvERenderTargetHandle m_hAtlas;
    CQvETexture m_tAtlasTexture;
    TQvEDArray<CCatchingGeometry_WORLD> m_aCatching;
    TQvEDArray<uint32_t> m_aFinal;
    // The current caster's rectangle, its centre and cone-to-atlas scale.
    CQvEBox2 m_tRect;
    CQvEVector2 m_vRectCentre;
    CQvEVector2 m_vRectScale;
    // Bounds of the vertices drawn for the current caster.
    CQvEBox m_tEmittedBounds;
    float m_fBackToAtlas[3] = {1.0f, 1.0f, 1.0f};
    // Parameter sets A, B and the active one.
    float m_fParams[3][5] = {
        {0.4f, 1.1f, 1.0f, 0.0f, 0.0f}, {0.4f, 1.1f, 1.0f, 0.0f, 0.0f}, {0.4f, 1.1f, 1.0f, 0.0f, 0.0f}};
    CQvEShader m_hShadow1;
    CQvEShader m_hTexShadowWhite;
    CQvEShader m_hShadow3;
    CQvEShader m_hSceneShadowWhite;
    CQvEShader* m_pReceiverShader = nullptr;
    CQvEShader m_hShowMe;
    CQvEShader m_hWireframe;
    CQvEIndexBuffer m_tIndices;
    CQvEVertexBuffer m_tVertices;
};

// Receiver vertex format: position and one texture-coordinate pair (20 bytes).
inline constexpr DWORD QV_FVF_SHADOW_RECEIVER = 0x102;
