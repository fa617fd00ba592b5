#include "render/QvEBatchRender.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "reflection/QvEEngineServices.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"

CQvEBatchRender* CQvEBatchRender::s_pDefault = nullptr;

namespace {

TQvEDArray<CQvEBatchRender*>& List()
{
    static TQvEDArray<CQvEBatchRender*> list;
    return list;
}

} // namespace

CQvEBatchRender::CQvEBatchRender(int sortMode, const char* name) : m_iSortMode(sortMode), m_Name(name)
{
    // Pending: the request queue, accumulation slots and sorting of the batch renderer.
    List().Append(this);
}

CQvEBatchRender::~CQvEBatchRender()
{
    TQvEDArray<CQvEBatchRender*>& list = List();
    for (uint32_t i = 0; i < list.count; ++i)
    {
        if (list[i] == this)
        {
            for (uint32_t j = i; j + 1 < list.count; ++j)
                list[j] = list[j + 1];
            list.SetCount(list.count - 1);
            break;
        }
    }
    if (s_pDefault == this)
        s_pDefault = nullptr;
}

const TQvEDArray<CQvEBatchRender*>& CQvEBatchRender::GetList() { return List(); }

void CQvEToRender::ComputeViewDepth(const CQvEVector3& p)
{
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->m_pCamera : nullptr;
    if (!camera)
        return;
    const CQvEVector3 offset = p - camera->GetWorldPosition();
    const CQvEVector3 direction = camera->GetDirection();
    m_fSortDepth = plat::D3DXVec3Dot(&offset, &direction);
}

namespace {

// The batch-renderer descriptor finds renderers by name.
const bool s_bBatchRenderServices = [] {
    SQvEEngineServices& s = QvEEngineServices();
    s.pfnBatchRenderLookup = [](const char* name) {
        const TQvEDArray<CQvEBatchRender*>& list = CQvEBatchRender::GetList();
        CQvEBatchRender* found = nullptr;
        for (uint32_t i = 0; i < list.count; ++i)
            if (std::strcmp(list[i]->GetName(), name ? name : "") == 0)
                found = list[i];
        return found ? found : CQvEBatchRender::s_pDefault;
    };
    s.pfnBatchRenderName = [](const CQvEBatchRender* renderer) { return renderer->GetName(); };
    return true;
}();

} // namespace

namespace {

struct SCameraAxes
{
    CQvEVector3 eye{0.0f, 0.0f, 0.0f};
    CQvEVector3 right{1.0f, 0.0f, 0.0f};
    CQvEVector3 up{0.0f, 1.0f, 0.0f};
    CQvEVector3 direction{0.0f, 0.0f, 1.0f};
};

// The current camera's axes; without a camera, the unturned view down +z
// from the origin.
SCameraAxes CurrentAxes()
{
    SCameraAxes axes;
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->m_pCamera : nullptr;
    if (camera)
    {
        axes.eye = camera->GetWorldPosition();
        axes.right = camera->GetRight();
        axes.up = camera->GetUp();
        axes.direction = camera->GetDirection();
    }
    return axes;
}

uint32_t WithAlpha(uint32_t colour, float alpha)
{
    if (alpha == -1.0f)
        return colour;
    return (colour & 0x00FFFFFFu) | (uint32_t(int(alpha * 255.0f)) << 24);
}

// The quick square root of the segment: the float whose bits are half the
// argument's plus the bias.
float QuickSqrt(float x) { return std::bit_cast<float>((std::bit_cast<uint32_t>(x) >> 1) + 0x1FC00000u); }

void SetVertex(SQvEBatchVertex& v, const CQvEVector3& p, uint32_t colour, float u, float t)
{
    v.position = p;
    v.colour = colour;
    v.u = u;
    v.v = t;
}

constexpr uint32_t kFormatColourUV = 0x142;

float Dot(const CQvEVector3& a, const CQvEVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace

CQvEBatchGeometry* CQvEBatchRender::AddToRender(const char* shader, uint32_t vertexCount, uint32_t indexCount,
                                                uint32_t fvf, bool strip)
{
    CQvEBatchGeometry& request = m_aRequests.emplace_back();
    request.m_Shader = shader ? shader : "";
    request.m_uFVF = fvf;
    request.m_uIndexCount = indexCount;
    request.m_bStrip = strip;
    request.m_aVertices.resize(vertexCount);
    if (strip)
        ReserveStripIndices(indexCount);
    return &request;
}

void CQvEBatchRender::ReserveStripIndices(uint32_t count)
{
    if (count > m_uStripIndices)
        m_uStripIndices = count;
}

void CQvEBatchRender::AddBillboardRotated(const CQvEVector3& centre, float size, float angle, const char* shader,
                                          const float rect[4], uint32_t colour, float alpha)
{
    const SCameraAxes axes = CurrentAxes();
    CQvEVector3 axis = axes.direction;
    float length;
    axis.NormalizeKeepLength(length);
    const float c = std::cos(angle), s = std::sin(angle);
    auto turn = [&](const CQvEVector3& v) {
        CQvEVector3 side;
        side.Cross(axis, v);
        return v * c + side * s;
    };
    const CQvEVector3 r = turn(axes.right * (size * 0.5f));
    const CQvEVector3 u = turn(axes.up * (size * 0.5f));
    CQvEBatchGeometry* request = AddToRender(shader, 4, 6, kFormatColourUV, false);
    request->m_fSortDepth = Dot(centre - axes.eye, axes.direction);
    const uint32_t argb = WithAlpha(colour, alpha);
    SetVertex(request->m_aVertices[0], centre - r - u, argb, rect[0], rect[1]);
    SetVertex(request->m_aVertices[1], centre - r + u, argb, rect[0], rect[3]);
    SetVertex(request->m_aVertices[2], centre + r - u, argb, rect[2], rect[1]);
    SetVertex(request->m_aVertices[3], centre + r + u, argb, rect[2], rect[3]);
}

void CQvEBatchRender::AddSegment(const CQvEVector3& a, const CQvEVector3& b, float width, const char* shader,
                                 const float rect[4], uint32_t colour, float alpha)
{
    const SCameraAxes axes = CurrentAxes();
    CQvEVector3 n;
    n.Cross(a - b, axes.eye - b);
    // A segment pointing at the eye has no side; it is left flat rather
    // than scaled by infinity.
    const float lengthSq = n.LengthSq();
    if (lengthSq > 0.0f)
        n *= (width * 0.5f) / QuickSqrt(lengthSq);
    CQvEBatchGeometry* request = AddToRender(shader, 4, 6, kFormatColourUV, false);
    request->m_fSortDepth = Dot(b - axes.eye, axes.direction);
    const uint32_t argb = WithAlpha(colour, alpha);
    SetVertex(request->m_aVertices[0], b - n, argb, rect[2], rect[3]);
    SetVertex(request->m_aVertices[1], b + n, argb, rect[2], rect[1]);
    SetVertex(request->m_aVertices[2], a - n, argb, rect[0], rect[3]);
    SetVertex(request->m_aVertices[3], a + n, argb, rect[0], rect[1]);
}

void CQvEBatchRender::AddQuad3D(const CQvEVector3& centre, const CQvEVector3& normal, const CQvEVector3& along,
                                float size, const char* shader, const float rect[4], uint32_t colour)
{
    CQvEVector3 first = along, second;
    float length;
    first.NormalizeKeepLength(length);
    second.NormalizedCross(normal, first);
    first *= size * 0.5f;
    second *= size * 0.5f;
    const SCameraAxes axes = CurrentAxes();
    CQvEBatchGeometry* request = AddToRender(shader, 4, 6, kFormatColourUV, false);
    request->m_fSortDepth = Dot(centre - axes.eye, axes.direction);
    SetVertex(request->m_aVertices[0], centre - first - second, colour, rect[0], rect[1]);
    SetVertex(request->m_aVertices[1], centre - first + second, colour, rect[0], rect[3]);
    SetVertex(request->m_aVertices[2], centre + first - second, colour, rect[2], rect[1]);
    SetVertex(request->m_aVertices[3], centre + first + second, colour, rect[2], rect[3]);
}
