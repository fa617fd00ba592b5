#include "render/QvE2DTools.h"

#include <cmath>
#include <cstring>

#include "render/QvEAppContext.h"
#include "render/QvEContextKey.h"
#include "render/QvED3DDevice.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShaderResource.h"

using namespace plat;

CQvE2DTools g_t2DTools;

namespace {

constexpr uint32_t kBufferBytes = 40960;

QVETLVERTEX_TEX0 Vertex(float x, float y, uint32_t colour)
{
    QVETLVERTEX_TEX0 v;
    v.x = x;
    v.y = y;
    v.colour = colour;
    return v;
}

float ScaleX(float x) { return x * g_tDeviceApp.m_fScale2DX; }

float ScaleY(float y) { return y * g_tDeviceApp.m_fScale2DY; }

void PutFloat(uint8_t*& p, float f)
{
    std::memcpy(p, &f, 4);
    p += 4;
}

void PutU32(uint8_t*& p, uint32_t v)
{
    std::memcpy(p, &v, 4);
    p += 4;
}

} // namespace

void CQvE2DTools::Init()
{
    m_tBuffer.Create(kBufferBytes, true);
    // The vertex-colour effect's shader, drawn with the "2DTools" context switched on.
    m_tShader.LoadFromFile("Vertex_Alpha", "Vertex_Alpha");
    m_uContextMask = CQvEAppContext::GetMask("2DTools");
    // No depth test, no depth write, unlit.
    m_tShader.m_uPassFlags = uint8_t((m_tShader.GetFirstPassFlags() & ~3u) | 4u);
    if (CQvEShaderResource* shader = m_tShader.GetResource())
        shader->m_uPassFlags = m_tShader.m_uPassFlags;
}

void CQvE2DTools::AddPoint(float x, float y, uint32_t colour)
{
    m_arrPoints.Append(Vertex(ScaleX(x), ScaleY(y), colour));
}

void CQvE2DTools::AddScaledLine(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2)
{
    m_arrLines.Append(Vertex(x1, y1, colour1));
    m_arrLines.Append(Vertex(x2, y2, colour2));
}

void CQvE2DTools::AddLine(float x1, float y1, float x2, float y2, uint32_t colour1, uint32_t colour2)
{
    AddScaledLine(ScaleX(x1), ScaleY(y1), ScaleX(x2), ScaleY(y2), colour1, colour2);
}

void CQvE2DTools::AddRect(float x1, float y1, float x2, float y2, uint32_t topLeft, uint32_t bottomLeft,
                          uint32_t topRight, uint32_t bottomRight, bool filled)
{
    if (filled)
    {
        const float l = ScaleX(x1), t = ScaleY(y1), r = ScaleX(x2), b = ScaleY(y2);
        m_arrQuads.Append(Vertex(l, b, bottomLeft));
        m_arrQuads.Append(Vertex(l, t, topLeft));
        m_arrQuads.Append(Vertex(r, b, bottomRight));
        m_arrQuads.Append(Vertex(r, t, topRight));
        return;
    }
    AddLine(x1, y1, x2, y1, topLeft, topRight);
    AddLine(x1, y1, x1, y2, topLeft, bottomLeft);
    AddLine(x2, y1, x2, y2, topRight, bottomRight);
    AddLine(x1, y2, x2, y2, bottomLeft, bottomRight);
}

void CQvE2DTools::AddTriangle(const float* p1, const float* p2, const float* p3, uint32_t colour, bool filled)
{
    if (filled)
    {
        m_arrQuads.Append(Vertex(ScaleX(p1[0]), ScaleY(p1[1]), colour));
        m_arrQuads.Append(Vertex(ScaleX(p2[0]), ScaleY(p2[1]), colour));
        m_arrQuads.Append(Vertex(ScaleX(p3[0]), ScaleY(p3[1]), colour));
        m_arrQuads.Append(Vertex(ScaleX(p2[0]), ScaleY(p2[1]), colour));
        return;
    }
    AddLine(p1[0], p1[1], p2[0], p2[1], colour, colour);
    AddLine(p2[0], p2[1], p3[0], p3[1], colour, colour);
    AddLine(p3[0], p3[1], p1[0], p1[1], colour, colour);
}

void CQvE2DTools::AddCircle(float x, float y, float radius, uint32_t colour, int segments)
{
    if (segments < 0)
        return;
    const float step = 2.0f * 3.14159265358979f / float(segments + 1);
    float a = 0.0f;
    float px = x, py = y - radius;
    for (int i = 0; i <= segments; ++i)
    {
        a += step;
        const float nx = x + radius * std::sin(a), ny = y - radius * std::cos(a);
        AddLine(px, py, nx, ny, colour, colour);
        px = nx;
        py = ny;
    }
}

void CQvE2DTools::DrawList(TQvEDArray<QVETLVERTEX_TEX0>& list, D3DPRIMITIVETYPE type)
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    const uint32_t n = list.count;
    list.SetCount(0);
    if (n == 0 || !d || !d->m_pDevice || uint64_t(n) * sizeof(QVETLVERTEX_TEX0) > 0x7FFFFFFF)
        return;
    HRESULT hr = S_OK;
    if (type == D3DPT_POINTLIST || type == D3DPT_LINELIST)
    {
        m_tBuffer.Fill(list.data, n * uint32_t(sizeof(QVETLVERTEX_TEX0)), true);
        d->SetVertexBuffer(m_tBuffer, QV_FVF_TL);
        hr = d->DrawPrimitive(type, 0, type == D3DPT_POINTLIST ? n : n / 2);
    }
    else
    {
        // Every quad of the list in one draw: each strip of four corners as the strip's own two triangles, in
        // the strip's order and winding. A quad a draw costs a frame's time on a software rasteriser (text is
        // thousands of quads).
        const uint32_t quads = n / 4;
        m_arrTriangles.SetCount(0);
        for (uint32_t q = 0; q < quads; ++q)
        {
            const QVETLVERTEX_TEX0* v = list.data + q * 4;
            for (const int corner : {0, 1, 2, 2, 1, 3})
                m_arrTriangles.Append(v[corner]);
        }
        if (quads > 0)
        {
            m_tBuffer.Fill(m_arrTriangles.data, m_arrTriangles.count * uint32_t(sizeof(QVETLVERTEX_TEX0)), true);
            d->SetVertexBuffer(m_tBuffer, QV_FVF_TL);
            hr = d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, quads * 2);
        }
    }
    if (hr != D3DERR_DEVICELOST)
        d->CheckResult(hr, "CQvE2DTools haciendo DrawPrimitive");
}

void CQvE2DTools::Flush()
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    // The context's first value, for these draws only.
    const uint32_t savedKey = g_uShaderContextKey;
    g_uShaderContextKey = (savedKey & ~m_uContextMask) | (m_uContextMask & (~m_uContextMask + 1));
    if (d && d->m_pDevice)
        m_tShader.ApplyPass(0, QV_FVF_TL, QvEStreamBitsFromFVF(QV_FVF_TL), CQvEPass::DRAW_SCREEN_SPACE);
    g_uShaderContextKey = savedKey;
    DrawList(m_arrPoints, D3DPT_POINTLIST);
    DrawList(m_arrQuads, D3DPT_TRIANGLESTRIP);
    DrawList(m_arrLines, D3DPT_LINELIST);
}

void CQvE2DTools::DrawQuad(CQvEVertexBuffer& buffer, const float* rect, const float* texRect, uint32_t colour)
{
    const float x[4] = {rect[0], rect[2], rect[0], rect[2]};
    const float y[4] = {rect[1], rect[1], rect[3], rect[3]};
    const float u[4] = {texRect[0], texRect[2], texRect[0], texRect[2]};
    const float v[4] = {texRect[1], texRect[1], texRect[3], texRect[3]};
    WriteCorners(buffer, x, y, u, v, colour);
}

void CQvE2DTools::WriteCorners(CQvEVertexBuffer& buffer, const float* x, const float* y, const float* u, const float* v,
                               uint32_t colour)
{
    buffer.m_iFVF = int32_t(QV_FVF_TL_TEX1);
    auto* p = static_cast<uint8_t*>(buffer.Lock(4 * 28));
    if (!p)
        return;
    for (int corner = 0; corner < 4; ++corner)
    {
        // Half a pixel up and left: texel centres land on pixel centres.
        PutFloat(p, x[corner] - 0.5f);
        PutFloat(p, y[corner] - 0.5f);
        PutFloat(p, 0.5f);
        PutFloat(p, 0.5f);
        PutU32(p, colour);
        PutFloat(p, u[corner]);
        PutFloat(p, v[corner]);
    }
    buffer.Unlock();
}

void CQvE2DTools::WriteCorners2(CQvEVertexBuffer& buffer, const float* x, const float* y, const float* u,
                                const float* v, const float* u1, const float* v1, uint32_t colour)
{
    buffer.m_iFVF = int32_t(QV_FVF_TL_TEX2);
    auto* p = static_cast<uint8_t*>(buffer.Lock(4 * 36));
    if (!p)
        return;
    for (int corner = 0; corner < 4; ++corner)
    {
        PutFloat(p, x[corner] - 0.5f);
        PutFloat(p, y[corner] - 0.5f);
        PutFloat(p, 0.5f);
        PutFloat(p, 0.5f);
        PutU32(p, colour);
        PutFloat(p, u[corner]);
        PutFloat(p, v[corner]);
        PutFloat(p, u1[corner]);
        PutFloat(p, v1[corner]);
    }
    buffer.Unlock();
}

void CQvE2DTools::DrawRect(CQvEVertexBuffer& buffer, const int32_t* rect, const float* texRect, uint32_t colour)
{
    const float r[4] = {float(rect[0]), float(rect[1]), float(int64_t(rect[0]) + rect[2]),
                        float(int64_t(rect[1]) + rect[3])};
    DrawQuad(buffer, r, texRect, colour);
}

void CQvE2DTools::DrawTexturedQuad(const float* rect, const float* texRect, CQvEShader* shader, uint32_t colour)
{
    const float r[4] = {ScaleX(rect[0]), ScaleY(rect[1]), ScaleX(rect[2]), ScaleY(rect[3])};
    DrawQuad(g_tVertexBuffer2D, r, texRect, colour);
    g_tVertexBuffer2D.DrawPrimitive(QV_FVF_TL_TEX1, D3DPT_TRIANGLESTRIP, 2, shader);
}

void CQvE2DTools::DrawFullScreen(const CQvETexture& texture)
{
    CQvEShader shader = CQvEShader::CreateFromTexture(texture);
    const float rect[4] = {0.0f, 0.0f, float(g_tDeviceApp.m_uViewWidth), float(g_tDeviceApp.m_uViewHeight)};
    const float texRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    DrawTexturedQuad(rect, texRect, &shader, 0xFFFFFFFF);
}

void CQvE2DTools::DrawTexture(const CQvETexture& texture, const float* rect, const float* texRect, uint32_t colour,
                              DWORD srcBlend, DWORD destBlend, DWORD blendOp)
{
    CQvEShader shader = CQvEShader::CreateFromTextureT(texture, srcBlend, destBlend, blendOp);
    DrawTexturedQuad(rect, texRect, &shader, colour);
}
