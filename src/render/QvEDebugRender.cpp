#include "render/QvEDebugRender.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "core/QvEProfiler.h"
#include "render/QvEBatchRender.h"
#include "render/QvED3DDevice.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderResource.h"
#include "render/shadows/QvEShadowDraw.h"
#include "scene/QvE3DObject.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"

CQvEDebugRender* g_pDebugRender = nullptr;

namespace {

constexpr size_t kMaxText = 1024;
constexpr uint32_t kFormatColourUVDebugRender = 0x142;
constexpr uint32_t kFormatColour = 0x42;
constexpr uint32_t kShadowColour = 0x20000000;
constexpr float kTailLength = 0.14f;
constexpr float kArrowU[4] = {0.0664059966802597f, 0.0976559966802597f, 0.6933590173721313f, 0.9335929751396179f};

CQvEString Truncated(const char* text)
{
    CQvEString out;
    if (!text)
        return out;
    size_t n = 0;
    while (n < kMaxText && text[n])
        ++n;
    out.AssignSubstring(text, 0, unsigned(n));
    return out;
}

float DotDebugRender(const CQvEVector3& a, const CQvEVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// What an arrow's body shares between its straight and curved forms.
struct SArrowFrame
{
    CQvEVector3 unit;
    CQvEVector3 side;
    CQvEVector3 tail;
    CQvEVector3 neck;
    float length;
};

// False for a zero-length arrow, which has no direction.
bool ArrowFrame(const CQvEVector3& from, const CQvEVector3& to, float width, float headLength, SArrowFrame& f)
{
    const CQvEVector3 d = to - from;
    f.length = d.Length();
    if (!(f.length > 0.0f) || !std::isfinite(f.length))
        return false;
    f.unit = d / f.length;
    CQvEVector3 side(d.z, 0.0f, -d.x);
    const float sideLength = side.Length();
    f.side = sideLength > 0.0f ? side * (width * 0.5f / sideLength) : CQvEVector3(0.0f, 0.0f, 0.0f);
    const float hl = std::min(headLength, f.length * headLength / (kTailLength + headLength));
    const float tl = std::min(kTailLength, f.length * kTailLength / (kTailLength + headLength));
    f.tail = from + f.unit * tl;
    f.neck = to - f.unit * hl;
    return true;
}

void SetPair(SQvEBatchVertex* pair, const CQvEVector3& p, const CQvEVector3& side, float u, uint32_t colour)
{
    pair[0].position = p + side;
    pair[0].u = u;
    pair[0].v = 0.0f;
    pair[0].colour = colour;
    pair[1].position = p - side;
    pair[1].u = u;
    pair[1].v = 1.0f;
    pair[1].colour = colour;
}

CQvEBatchGeometry* ArrowRequest(const char* texture, uint32_t vertices, uint32_t indices)
{
    CQvEBatchRender* batch = QvEDebugBatch();
    if (!batch)
        return nullptr;
    CQvEBatchGeometry* request = batch->AddToRender("", vertices, indices, kFormatColourUVDebugRender, true);
    request->m_Texture = texture ? texture : "";
    request->m_bAlphaBlend = true;
    request->m_bCullOff = true;
    request->m_bDepthTest = true;
    return request;
}

uint32_t Blend(uint32_t a, uint32_t b, float w)
{
    const CQvEColor ca(a), cb(b);
    return CQvEColor(w * ca.r + (1.0f - w) * cb.r, w * ca.g + (1.0f - w) * cb.g, w * ca.b + (1.0f - w) * cb.b, 1.0f)
        .ToARGB();
}

// Spare squares: a deleted square's memory waits here for the next one.
TQvEDArray<void*>& SquarePool()
{
    static TQvEDArray<void*> pool;
    return pool;
}

CQvEReadWriteLock& SquarePoolLock()
{
    static CQvEReadWriteLock lock;
    return lock;
}

// To the nearest whole number; an exact half goes towards zero.
float RoundHalfToTruncation(float v)
{
    const float t = std::trunc(v);
    return v - t > 0.5f ? t + 1.0f : (v - t < -0.5f ? t - 1.0f : t);
}

} // namespace

CQvEBatchRender* QvEDebugBatch() { return CQvEBatchRender::s_pDefault; }

// ---- primitives ----

CQvEDebugString2D::CQvEDebugString2D(float lifetime, float x, float y, const char* text)
    : CQvEDebugRendereable(lifetime), m_fX(x), m_fY(y), m_Text(Truncated(text))
{
}

void CQvEDebugString2D::Render()
{
    if (m_Text.Length() == 0 || !g_pDebugRender)
        return;
    CQvEDebugRender& dr = *g_pDebugRender;
    if (IsUndefinedFloat(m_fX))
    {
        dr.AddText(0.0f, dr.m_fLineCursor, m_Text.c_str(), 0xFFFFFFFFu, 1, dr.m_fTextScale);
        dr.m_fLineCursor += 20.0f;
    }
    else
    {
        dr.AddText(m_fX, m_fY, m_Text.c_str(), 0xFFFFFFFFu, 1, dr.m_fTextScale);
    }
}

CQvEDebugString3D::CQvEDebugString3D(float lifetime, const char* text, CQvE3DObject* object,
                                     const CQvEVector3& position, const CQvEColor& colour, float scale)
    : CQvEDebugRendereable(lifetime), m_Text(Truncated(text)), m_pObject(object), m_vPosition(position),
      m_Colour(colour), m_fScale(scale)
{
}

void CQvEDebugString3D::Render()
{
    if (m_Text.Length() == 0 || !g_pDebugRender)
        return;
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->m_pCamera : nullptr;
    if (!camera)
        return;
    if (m_pObject)
        m_vPosition = m_pObject->GetWorldPosition();
    const CQvEVector3 eye = camera->GetWorldPosition();
    if (DotDebugRender(camera->GetDirection(), m_vPosition - eye) <= 0.0f)
        return;
    const CQvEMatrix& m = camera->m_mViewProj;
    const CQvEVector3& p = m_vPosition;
    const float cx = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
    const float cy = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
    const float cw = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
    if (cw == 0.0f)
        return;
    CQvEDebugRender& dr = *g_pDebugRender;
    // Pixels of the device's viewport, rounded to the nearest.
    plat::D3DVIEWPORT9 viewport{0, 0, g_tDeviceApp.m_uBackBufferWidth, g_tDeviceApp.m_uBackBufferHeight, 0.0f, 1.0f};
    if (g_pQvED3DDevice && g_pQvED3DDevice->m_tCurrentState.m_tViewport.Width > 0)
        viewport = g_pQvED3DDevice->m_tCurrentState.m_tViewport;
    const float px = RoundHalfToTruncation(float(viewport.X) + float(viewport.Width) * (cx / cw + 1.0f) * 0.5f);
    const float py = RoundHalfToTruncation(float(viewport.Y) + float(viewport.Height) * (1.0f - cy / cw) * 0.5f);
    dr.AddText(px * g_tDeviceApp.m_fScale2DX - dr.m_fOffset2D[0], py * g_tDeviceApp.m_fScale2DY - dr.m_fOffset2D[1],
               m_Text.c_str(), m_Colour.ToARGB(), 2, dr.m_fTextScale * m_fScale);
}

CQvEFinalSquare::CQvEFinalSquare(float lifetime, const CQvEVector3 corners[4], const char* texture,
                                 const CQvEColor& colour, bool worldUV)
    : CQvEDebugRendereable(lifetime), m_Texture(texture ? texture : ""), m_Colour(colour), m_bWorldUV(worldUV)
{
    std::copy(corners, corners + 4, m_vCorners);
}

void CQvEFinalSquare::operator delete(void* p)
{
    if (!p)
        return;
    SquarePoolLock().LockWrite();
    SquarePool().Append(p);
    SquarePoolLock().UnlockWrite();
}

CQvEFinalSquare* CQvEFinalSquare::Create(float lifetime, const CQvEVector3 corners[4], const char* texture,
                                         const CQvEColor& colour, bool worldUV)
{
    void* memory = nullptr;
    SquarePoolLock().LockWrite();
    TQvEDArray<void*>& pool = SquarePool();
    if (pool.count)
    {
        memory = pool[pool.count - 1];
        pool.SetCount(pool.count - 1);
    }
    SquarePoolLock().UnlockWrite();
    if (!memory)
        memory = ::operator new(sizeof(CQvEFinalSquare));
    return ::new (memory) CQvEFinalSquare(lifetime, corners, texture, colour, worldUV);
}

void CQvEFinalSquare::FreePool()
{
    SquarePoolLock().LockWrite();
    for (void* p : SquarePool())
        ::operator delete(p);
    SquarePool().Free();
    SquarePoolLock().UnlockWrite();
}

void CQvEFinalSquare::Render()
{
    CQvEBatchRender* batch = QvEDebugBatch();
    if (!batch)
        return;
    char name[1100];
    std::snprintf(name, sizeof(name), "Square_Final_%s", m_Texture.c_str());
    // The square's shader is made once, from its effect, with the texture on its first stage.
    CQvEShader shader(name);
    if (!shader.GetResource() && shader.LoadFromFile("DA_Shadows_without_lighting", name))
    {
        CQvETexture texture;
        texture.Load(m_Texture.c_str(), 0);
        QvESetShaderTexture(shader, 0, texture);
        texture.Release();
        shader.GetResource()->m_uFlags |= 1;
    }
    CQvEBatchGeometry* request = batch->AddToRender(name, 4, 6, kFormatColourUVDebugRender, true);
    // Without its effect the square still shows, drawn with the plain one-texture shader.
    const CQvEShaderResource* resource = shader.GetResource();
    if (!resource || !resource->GetEffect())
        request->m_Texture = m_Texture;
    request->m_bCullOff = true;
    const uint32_t argb = m_Colour.ToARGB();
    static constexpr float kUV[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i)
    {
        SQvEBatchVertex& v = request->m_aVertices[i];
        v.position = m_vCorners[i];
        v.colour = argb;
        v.u = m_bWorldUV ? m_vCorners[i].x : kUV[i][0];
        v.v = m_bWorldUV ? m_vCorners[i].z : kUV[i][1];
    }
}

CQvEFinalSquareNoTex::CQvEFinalSquareNoTex(float lifetime, const CQvEVector3 corners[4], const CQvEColor& colour)
    : CQvEDebugRendereable(lifetime), m_Colour(colour)
{
    std::copy(corners, corners + 4, m_vCorners);
}

void CQvEFinalSquareNoTex::Render()
{
    CQvEBatchRender* batch = QvEDebugBatch();
    if (!batch)
        return;
    CQvEBatchGeometry* request = batch->AddToRender("VertexColor", 4, 6, kFormatColour, true);
    request->m_bCullOff = true;
    request->m_bDepthTest = true;
    const uint32_t argb = m_Colour.ToARGB();
    for (int i = 0; i < 4; ++i)
    {
        request->m_aVertices[i].position = m_vCorners[i];
        request->m_aVertices[i].colour = argb;
    }
}

void CQvEShotArrow::Render()
{
    const CQvEVector3 lift(0.0f, 1.0f, 0.0f);
    CQvEDebugRender::DrawArrow(m_vFrom, m_vTo, kShadowColour, "flecha-jugadas", 2.0f, 1.0f, false, 0);
    CQvEDebugRender::DrawArrow(m_vFrom + lift, m_vTo + lift, CQvEColor(1.0f, 0.0f, 0.0f, 0.8f).ToARGB(),
                               "flecha-jugadas", 2.0f, 1.0f, false, 0);
}

CQvEArrowPlanar::CQvEArrowPlanar(float lifetime, const CQvEVector3& from, const CQvEVector3& to, uint32_t colour,
                                 const char* texture, float width, float headLength, bool tailColourSet,
                                 uint32_t tailColour)
    : CQvEDebugRendereable(lifetime), m_vFrom(from), m_vTo(to), m_uColour(colour), m_Texture(texture ? texture : ""),
      m_fWidth(width), m_fHeadLength(headLength), m_bTailColour(tailColourSet), m_uTailColour(tailColour)
{
}

void CQvEArrowPlanar::Render()
{
    CQvEDebugRender::DrawArrow(m_vFrom, m_vTo, m_uColour, m_Texture.c_str(), m_fWidth, m_fHeadLength, m_bTailColour,
                               m_uTailColour);
}

CQvECurvedArrow::CQvECurvedArrow(float lifetime, const CQvEVector3& from, const CQvEVector3& to, uint32_t colour,
                                 const char* texture, float width, float headLength, float height, bool heightGiven,
                                 bool gradient, uint32_t secondColour)
    : CQvEDebugRendereable(lifetime), m_vFrom(from), m_vTo(to), m_uColour(colour), m_Texture(texture ? texture : ""),
      m_fWidth(width), m_fHeadLength(headLength), m_fHeight(height), m_bHeightGiven(heightGiven), m_bGradient(gradient),
      m_uSecondColour(secondColour)
{
}

void CQvECurvedArrow::Render()
{
    CQvEDebugRender::DrawArrow(m_vFrom, m_vTo, kShadowColour, m_Texture.c_str(), m_fWidth, m_fHeadLength, false, 0);
    SArrowFrame f;
    if (!ArrowFrame(m_vFrom, m_vTo, m_fWidth, m_fHeadLength, f))
        return;
    float h = m_bHeightGiven ? m_fHeight : f.length / 10.0f;
    h = std::max(h, 0.0f);
    if (!m_bHeightGiven)
        h = std::min(h, 2.0f);
    // About one segment per unit of length; an exact half rounds down.
    const float rounded = std::ceil(f.length - 0.5f);
    const uint32_t n = rounded >= 1024.0f ? 1024u : uint32_t(std::max(rounded, 0.0f));
    const uint32_t pairs = n + 4;
    const uint32_t vertexCount = 2 * n + 8;
    CQvEBatchRender* batch = QvEDebugBatch();
    if (!batch)
        return;
    batch->ReserveStripIndices(6 * n + 18);
    CQvEBatchGeometry* request = ArrowRequest(m_Texture.c_str(), vertexCount, 6 * n + 18);
    SQvEBatchVertex* v = request->m_aVertices.data();
    for (uint32_t k = 0; k < pairs; ++k)
    {
        CQvEVector3 p;
        float u;
        if (k == 0)
        {
            p = m_vFrom;
            u = kArrowU[0];
        }
        else if (k == 1)
        {
            p = f.tail;
            u = kArrowU[1];
        }
        else if (k == pairs - 2)
        {
            p = f.neck;
            u = kArrowU[2];
        }
        else if (k == pairs - 1)
        {
            p = m_vTo;
            u = kArrowU[3];
        }
        else
        {
            const float t = float(k - 1) / float(n + 1);
            p.Lerp(f.tail, f.neck, t);
            u = kArrowU[1] + (kArrowU[2] - kArrowU[1]) * std::clamp(t, 0.0f, 1.0f);
        }
        const float q = 0.5f - float(k) / float(pairs);
        p.y += h * (1.0f - 4.0f * q * q);
        uint32_t colour = m_uColour;
        if (m_bGradient && k < pairs - 2)
            colour = Blend(m_uColour, m_uSecondColour, float(2 * k) / float(vertexCount));
        SetPair(v + 2 * k, p, f.side, u, colour);
    }
}

// ---- the renderer ----

void CQvEDebugRender::DrawArrow(const CQvEVector3& from, const CQvEVector3& to, uint32_t colour, const char* texture,
                                float width, float headLength, bool tailColourSet, uint32_t tailColour)
{
    SArrowFrame f;
    if (!ArrowFrame(from, to, width, headLength, f))
        return;
    CQvEBatchGeometry* request = ArrowRequest(texture, 8, 18);
    if (!request)
        return;
    const CQvEVector3 lift(0.0f, 0.1f, 0.0f);
    const CQvEVector3 sections[4] = {from, f.tail, f.neck, to};
    const uint32_t tail = tailColourSet ? tailColour : colour;
    for (int i = 0; i < 4; ++i)
        SetPair(&request->m_aVertices[2 * i], sections[i] + lift, f.side, kArrowU[i], i < 2 ? tail : colour);
}

CQvEDebugRender::~CQvEDebugRender()
{
    for (uint32_t i = m_aPrimitives.count; i-- > 0;)
        delete m_aPrimitives[i];
    m_aPrimitives.Free();
}

void CQvEDebugRender::FrameMove(float dt)
{
    if (!m_bPaused)
    {
        for (uint32_t i = 0; i < m_aPrimitives.count;)
        {
            CQvEDebugRendereable* p = m_aPrimitives[i];
            p->m_fLifetime -= dt;
            if (p->m_fLifetime <= 0.0f)
            {
                delete p;
                m_aPrimitives.RemoveAt(i, true);
                continue;
            }
            ++i;
        }
    }
    m_bQueueOpen = true;
}

void CQvEDebugRender::PostRender()
{
    CQvEProfileScope scope("CQvEDebugRender::PostRender");
    m_aTexts.clear();
    m_fLineCursor = 100.0f;
    for (CQvEDebugRendereable* p : m_aPrimitives)
        p->Render();
}

void CQvEDebugRender::AddText(float x, float y, const char* text, uint32_t colour, int alignment, float scale)
{
    m_aTexts.push_back({x, y, CQvEString(text), colour, alignment, scale});
    if (m_pfnDrawText)
        m_pfnDrawText(x, y, text, colour, scale, alignment);
}

void CQvEDebugRender::Add(CQvEDebugRendereable* primitive)
{
    if (m_bQueueOpen || primitive->m_fLifetime > 0.0f)
    {
        m_Lock.LockWrite();
        m_aPrimitives.Append(primitive);
        m_Lock.UnlockWrite();
        return;
    }
    primitive->Render();
    delete primitive;
}

namespace {

// Heap-built only when it must wait in the queue; otherwise drawn from the stack.
template <class T, class... A> void QueueOrDraw(CQvEDebugRender& dr, float lifetime, const A&... args)
{
    if (dr.m_bQueueOpen || lifetime > 0.0f)
    {
        dr.Add(new T(lifetime, args...));
        return;
    }
    T primitive(lifetime, args...);
    primitive.Render();
}

} // namespace

void CQvEDebugRender::AddString2D(float lifetime, float x, float y, const char* text)
{
    QueueOrDraw<CQvEDebugString2D>(*this, lifetime, x, y, text);
}

void CQvEDebugRender::AddString3D(float lifetime, const char* text, CQvE3DObject* object, const CQvEVector3& position,
                                  const CQvEColor& colour, float scale)
{
    QueueOrDraw<CQvEDebugString3D>(*this, lifetime, text, object, position, colour, scale);
}

void CQvEDebugRender::AddSquare(float lifetime, const CQvEVector3 corners[4], const char* texture,
                                const CQvEColor& colour, bool worldUV)
{
    if (m_bQueueOpen || lifetime > 0.0f)
    {
        Add(CQvEFinalSquare::Create(lifetime, corners, texture, colour, worldUV));
        return;
    }
    CQvEFinalSquare square(lifetime, corners, texture, colour, worldUV);
    square.Render();
}

void CQvEDebugRender::AddSquareNoTex(float lifetime, const CQvEVector3 corners[4], const CQvEColor& colour)
{
    QueueOrDraw<CQvEFinalSquareNoTex>(*this, lifetime, corners, colour);
}

void CQvEDebugRender::AddShotArrow(float lifetime, const CQvEVector3& from, const CQvEVector3& to)
{
    QueueOrDraw<CQvEShotArrow>(*this, lifetime, from, to);
}

void CQvEDebugRender::AddArrow(float lifetime, const CQvEVector3& from, const CQvEVector3& to, uint32_t colour,
                               const char* texture, float width, float headLength, bool tailColourSet,
                               uint32_t tailColour)
{
    QueueOrDraw<CQvEArrowPlanar>(*this, lifetime, from, to, colour, texture, width, headLength, tailColourSet,
                                 tailColour);
}

void CQvEDebugRender::AddCurvedArrow(float lifetime, const CQvEVector3& from, const CQvEVector3& to, uint32_t colour,
                                     const char* texture, float width, float headLength, float height, bool heightGiven,
                                     bool gradient, uint32_t secondColour)
{
    QueueOrDraw<CQvECurvedArrow>(*this, lifetime, from, to, colour, texture, width, headLength, height, heightGiven,
                                 gradient, secondColour);
}
