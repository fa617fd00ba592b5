// Batch renderers: collectors of small pieces of geometry and deferred draws,
// drawn later sorted and merged so that neighbours sharing a shader, a
// vertex layout and a viewport become one draw call.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "render/QvEVertexBuffer.h"
#include "render/shaders/QvEShader.h"
#include "scene/model/QvEModel.h"

class CQvE3DObject;
class CQvERendereable;
class CQvESubModel;

// Vertex-format bits of a geometry request.
inline constexpr uint32_t QV_BATCH_POSITIONS = 0x2;
inline constexpr uint32_t QV_BATCH_NORMALS = 0x10;
inline constexpr uint32_t QV_BATCH_COLORS = 0x40;
inline constexpr uint32_t QV_BATCH_UV_MASK = 0xF00;

// One queued request: geometry (pointers into the shader's slot), a model,
// or a callback.
struct CQvEToRender
{
    // Sorting depth: larger is farther in front of the camera.
    float m_fSortDepth = 0.0f;
    int32_t m_iVertexCount = 0;
    int32_t m_iIndexCount = 0;
    // Geometry: its shader; model: an optional override.
    CQvEShader m_hShader;
    // Set for a model request only (a handle always holds a reference).
    std::optional<CQvEModel> m_hModel;
    CQvE3DObject* m_pObject = nullptr;
    CQvEVector3* m_pPositions = nullptr;
    CQvEVector3* m_pNormals = nullptr;
    uint32_t* m_pColors = nullptr;
    CQvEVector2* m_pUV[3] = {nullptr, nullptr, nullptr};
    uint32_t* m_pIndices = nullptr;
    CQvEMatrix m_mWorld;
    const uint8_t* m_pConstants = nullptr;
    float m_fAlpha = 1.0f;
    uint32_t m_uModelFlags = 0;
    CQvERendereable* m_pCallback = nullptr;
    // 32 bits: a slot may hold more than 65535 vertices before a flush.
    uint32_t m_uBaseVertex = 0;
    uint16_t m_uStateIndex = 0;
    uint32_t m_uLayout = 0;

    // The depth of p along the current camera's view direction.
    void ComputeViewDepth(const CQvEVector3& p);
    // Fixed-function format bits of the streams the request supplies.
    uint32_t DeriveLayout() const;
};

// One vertex of a geometry request written by callers that fill whole vertices.
struct SQvEBatchVertex
{
    CQvEVector3 position;
    uint32_t colour = 0;
    float u = 0.0f;
    float v = 0.0f;
};

// A geometry request filled vertex by vertex; it becomes a queued request
// (positions, colours and, for a textured layout, one UV set) at the next flush.
struct CQvEBatchGeometry
{
    // The shader by name; with a texture name it is made from that texture.
    CQvEString m_Shader;
    CQvEString m_Texture;
    uint32_t m_uFVF = 0;
    uint32_t m_uIndexCount = 0;
    // The shared strip index list rather than the quad list.
    bool m_bStrip = false;
    bool m_bCullOff = false;
    bool m_bDepthTest = false;
    // Alpha blending (source 5, destination 6, operation 1).
    bool m_bAlphaBlend = false;
    float m_fSortDepth = 0.0f;
    std::vector<SQvEBatchVertex> m_aVertices;
};

// Camera basis of the view sprites, refreshed once per use.
class CQvEViewSpriteBasis
{
public:
    void Update();

    float m_fViewport[6] = {0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    CQvEVector3 m_vHorizontal{1.0f, 0.0f, 0.0f};
    CQvEVector3 m_vVertical{0.0f, 1.0f, 0.0f};
    CQvEVector3 m_vEye{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vCentre{0.0f, 0.0f, 1.0f};
    float m_fInvWidth = 1.0f;
    float m_fInvHeight = 1.0f;
};

class CQvEBatchRender
{
public:
    // The viewport and context key a request was queued under.
    struct RenderState
    {
        uint16_t x = 0, y = 0, width = 0, height = 0;
        uint32_t key = 0;
        bool operator==(const RenderState& o) const
        {
            return x == o.x && y == o.y && width == o.width && height == o.height && key == o.key;
        }
    };

    explicit CQvEBatchRender(int sortMode, const char* name = "");
    ~CQvEBatchRender();

    CQvEBatchRender(const CQvEBatchRender&) = delete;
    CQvEBatchRender& operator=(const CQvEBatchRender&) = delete;

    const char* GetName() const { return m_Name.c_str(); }

    // Every batch renderer, in creation order.
    static const TQvEDArray<CQvEBatchRender*>& GetList();
    // The one the application creates with the device; null before.
    static CQvEBatchRender* s_pDefault;
    // The last registered renderer of that exact name; the main one when none.
    static CQvEBatchRender* Find(const char* name);

    void Reset(int sortMode);
    // A geometry request: room for its vertices in the shader's slot (the
    // streams the format bits name) and for its indices; source indices,
    // when given, are written rebased onto the request's first vertex.
    CQvEToRender* AddToRender(const CQvEShader& shader, uint32_t vertexCount, uint32_t indexCount, uint32_t format,
                              const uint32_t* sourceIndices = nullptr);
    uint16_t FindOrAddRenderState();
    uint32_t GetSlot(const CQvEShader& shader);
    // Make sure the shared lists hold at least `count` indices.
    void ReserveStripIndices(uint32_t count);
    void ReserveQuadIndices(uint32_t count);
    // Draws the requests from `first` on and cuts the queue back to it.
    void BatchRender(uint32_t first, const CQvEMatrix& world, uint32_t modelFlagMask);
    void Truncate(uint32_t count);

    // Request builders.
    void AddQuad3D(const CQvEVector3& centre, const CQvEVector3& normal, const CQvEVector3& axis, float size,
                   const CQvEShader& shader, const float uv[4], uint32_t colour, float alpha);
    void AddScreenQuad(const float rect[4], const float uv[4], const CQvEShader& shader, uint32_t colour);
    void AddScreenQuadScaled(const float rect[4], const float uv[4], const CQvEShader& shader, uint32_t colour);
    void AddRotatedScreenQuad(const CQvETexture& texture, DWORD srcBlend, DWORD destBlend, DWORD blendOp,
                              const float rect[4], const float uv[4], float angle, uint32_t colour);
    void AddViewSprite(float x, float y, float size, float angle, const CQvEShader& shader, const float uv[4],
                       uint32_t colour, const CQvEViewSpriteBasis& basis);
    void AddViewSpriteWrapped(float x, float y, float size, float angle, const CQvEShader& shader, const float uv[4],
                              uint32_t colour, const CQvEViewSpriteBasis& basis);
    void AddModel(const CQvEModel& model, const CQvEMatrix& world, float alpha, uint32_t flags);
    void AddSubMesh(const CQvEModel& model, uint32_t group, const CQvEMatrix& world);
    void AddObject(CQvE3DObject* object, float alpha, uint32_t deferredFlags);
    // A request whose Render is called when the flush reaches it.
    CQvEToRender* AddCallback(CQvERendereable* callback);

    // Geometry filled vertex by vertex (strip or quad index list); queued as a request at the next flush.
    CQvEBatchGeometry* AddToRender(const char* shader, uint32_t vertexCount, uint32_t indexCount, uint32_t fvf,
                                   bool strip);
    // A camera-facing quad of side `size` drawn with the shader handle (its
    // pass flags kept); alpha -1 keeps the colour's own.
    void AddBillboard(const CQvEVector3& position, float size, const CQvEShader& shader, const float rect[4],
                      uint32_t colour, float alpha);
    // A camera-facing quad turned by `angle` about the view direction;
    // alpha -1 keeps the colour's own.
    void AddBillboardRotated(const CQvEVector3& centre, float size, float angle, const char* shader,
                             const float rect[4], uint32_t colour, float alpha);
    // A ribbon from a to b of the given width, turned towards the eye.
    void AddSegment(const CQvEVector3& a, const CQvEVector3& b, float width, const char* shader, const float rect[4],
                    uint32_t colour, float alpha);
    // A square quad of side `size` at `centre` in the plane square to
    // `normal`, its first side along `along`.
    void AddQuad3D(const CQvEVector3& centre, const CQvEVector3& normal, const CQvEVector3& along, float size,
                   const char* shader, const float rect[4], uint32_t colour);
    // Drops the vertex-by-vertex requests not yet queued.
    void ClearRequests() { m_aRequests.clear(); }
    const std::vector<CQvEBatchGeometry>& GetRequests() const { return m_aRequests; }
    uint32_t GetStripIndexCount() const { return m_arrStripIndices.count; }

    // Read-only views for callers and tests.
    const TQvEDArray<CQvEToRender>& GetQueue() const { return m_arrQueue; }
    CQvEToRender& GetRequest(uint32_t i) { return m_arrQueue[i]; }
    uint32_t GetSlotCount() const { return m_arrSlots.count; }
    const CQvESubModel& GetSlotMesh(uint32_t i) const { return *m_arrSlots[i]; }
    const TQvEDArray<RenderState>& GetRenderStates() const { return m_arrStates; }
    const TQvEDArray<uint32_t>& GetStripIndices() const { return m_arrStripIndices; }
    const TQvEDArray<uint32_t>& GetQuadIndices() const { return m_arrQuadIndices; }
    // The draw order the last flush built, as queue indices.
    const TQvEDArray<uint32_t>& GetSorted() const { return m_arrSorted; }

    int m_iSortMode = 2;
    CQvEString m_Name;
    float m_fDefaultDepth = 0.0f;
    int32_t m_iLastCount = 0;
    int32_t m_iPeakCount = 0;
    int32_t m_iDrawCalls = 0;
    int32_t m_iPeakDraws = 0;
    int32_t m_iFlushes = 0;

private:
    // Grows a slot array (or a shared list) by n elements; requests that
    // pointed into its old storage are moved to the new one.
    template <class TArray, class TGet> auto ReserveStream(TArray& array, uint32_t n, TGet get) -> decltype(array.data);
    void ReserveShared(TQvEDArray<uint32_t>& list, uint32_t count, bool quads);
    // Turns the vertex-by-vertex requests into queued ones.
    void QueueGeometry();
    void SortRequests(uint32_t first);
    void DrawSlots();
    void DrawRun(uint32_t from, uint32_t to);
    void ApplyState(const RenderState& state);
    CQvEToRender* AppendRequest();

    TQvEDArray<CQvEToRender> m_arrQueue;
    // Indices, not pointers: a callback may queue requests and move the queue.
    TQvEDArray<uint32_t> m_arrSorted;
    CQvEVertexStreams m_tStreams;
    // Owned; each slot's arrays stay where they are when the list grows.
    TQvEDArray<CQvESubModel*> m_arrSlots;
    std::map<const void*, uint32_t> m_mapSlots;
    TQvEDArray<CQvEShader> m_arrSlotShaders;
    TQvEDArray<uint32_t> m_arrStripIndices;
    TQvEDArray<uint32_t> m_arrQuadIndices;
    TQvEDArray<RenderState> m_arrStates;
    std::vector<CQvEBatchGeometry> m_aRequests;
};
