// Batch renderers: named collectors of small draws, merged and drawn later.
#pragma once

#include "core/QvEDArray.h"
#include "core/QvEMath.h"
#include "core/QvEString.h"

#include <vector>

// Pending: the queued draw request of the batch renderer (geometry, model or callback).
struct CQvEToRender
{
    // Sorting depth: larger is farther in front of the camera.
    float m_fSortDepth = 0.0f;

    // The depth of p along the current camera's view direction.
    void ComputeViewDepth(const CQvEVector3& p);
};

// One vertex of a geometry request: position, diffuse colour, one UV set.
struct SQvEBatchVertex
{
    CQvEVector3 position;
    uint32_t colour = 0;
    float u = 0.0f;
    float v = 0.0f;
};

// Pending: the geometry request of the batch renderer (shader handle, device streams).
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

class CQvEBatchRender
{
public:
    explicit CQvEBatchRender(int sortMode, const char* name = "");
    ~CQvEBatchRender();

    CQvEBatchRender(const CQvEBatchRender&) = delete;
    CQvEBatchRender& operator=(const CQvEBatchRender&) = delete;

    const char* GetName() const { return m_Name.c_str(); }

    // Every batch renderer, in creation order.
    static const TQvEDArray<CQvEBatchRender*>& GetList();
    // The one the application creates with the device; null before.
    static CQvEBatchRender* s_pDefault;

    // A request of `vertexCount` vertices (zeroed for the caller to fill) and
    // `indexCount` indices of the shared strip or quad list.
    CQvEBatchGeometry* AddToRender(const char* shader, uint32_t vertexCount, uint32_t indexCount, uint32_t fvf,
                                   bool strip);
    // Makes sure the shared strip index list holds at least `count` indices.
    void ReserveStripIndices(uint32_t count);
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
    // Pending: the flush hands the requests to the device; until then they are dropped here.
    void ClearRequests() { m_aRequests.clear(); }
    const std::vector<CQvEBatchGeometry>& GetRequests() const { return m_aRequests; }
    uint32_t GetStripIndexCount() const { return m_uStripIndices; }

    int m_iSortMode;
    CQvEString m_Name;

private:
    std::vector<CQvEBatchGeometry> m_aRequests;
    uint32_t m_uStripIndices = 0;
};
