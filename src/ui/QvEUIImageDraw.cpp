// The paint kinds of an interface image, drawn through the 2-D tools:
// untextured shapes are collected, textured quads drawn at once in order.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "core/QvETrace.h"
#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/QvEVertexBuffer.h"
#include "ui/QvEUIImage.h"

using namespace plat;

namespace {

// Blend values as the device numbers them.
constexpr DWORD kBlendZero = 1, kBlendOne = 2, kBlendSrcAlpha = 5, kBlendInvSrcAlpha = 6, kBlendOpAdd = 1;

uint32_t Pack(const CQvEColor& colour, float alpha)
{
    CQvEColor c = colour;
    c.a = std::clamp(c.a * alpha, 0.0f, 1.0f);
    c.r = std::clamp(c.r, 0.0f, 1.0f);
    c.g = std::clamp(c.g, 0.0f, 1.0f);
    c.b = std::clamp(c.b, 0.0f, 1.0f);
    return c.ToARGB();
}

// Four corners (top-left, top-right, bottom-left, bottom-right) in pixels with
// their texture coordinates, drawn at once; the 2-D tools apply the device's half-pixel rule.
void DrawTexturedCorners(const CQvEVector2* corners, const CQvEVector2* uv, uint32_t colour, CQvEShader& shader)
{
    g_t2DTools.Flush();
    float x[4], y[4], u[4], v[4];
    for (int i = 0; i < 4; ++i)
    {
        x[i] = corners[i].x * g_tDeviceApp.m_fScale2DX;
        y[i] = corners[i].y * g_tDeviceApp.m_fScale2DY;
        u[i] = uv[i].x;
        v[i] = uv[i].y;
    }
    CQvE2DTools::WriteCorners(g_tVertexBuffer2D, x, y, u, v, colour);
    g_tVertexBuffer2D.DrawPrimitive(QV_FVF_TL_TEX1, D3DPT_TRIANGLESTRIP, 2, &shader);
}

// The whole quad with two texture sets: a shader's second texture is read at
// the second layer's own rectangle (another picture of the same sheet).
void DrawTwoLayers(const SQvEUIDrawQuad& quad, const CQvEBox2& first, const CQvEBox2& second, uint32_t colour,
                   CQvEShader& shader)
{
    g_t2DTools.Flush();
    const CQvEVector2 corners[4] = {quad.At(0.0f, 0.0f), quad.At(1.0f, 0.0f), quad.At(0.0f, 1.0f), quad.At(1.0f, 1.0f)};
    float x[4], y[4];
    for (int i = 0; i < 4; ++i)
    {
        x[i] = corners[i].x * g_tDeviceApp.m_fScale2DX;
        y[i] = corners[i].y * g_tDeviceApp.m_fScale2DY;
    }
    const float u[4] = {first.min.x, first.max.x, first.min.x, first.max.x};
    const float v[4] = {first.min.y, first.min.y, first.max.y, first.max.y};
    const float u1[4] = {second.min.x, second.max.x, second.min.x, second.max.x};
    const float v1[4] = {second.min.y, second.min.y, second.max.y, second.max.y};
    CQvE2DTools::WriteCorners2(g_tVertexBuffer2D, x, y, u, v, u1, v1, colour);
    g_tVertexBuffer2D.DrawPrimitive(QV_FVF_TL_TEX2, D3DPT_TRIANGLESTRIP, 2, &shader);
}

// The part (u0, v0)-(u1, v1) of the quad filled with that part of a texture rectangle.
void DrawPart(const SQvEUIDrawQuad& quad, float u0, float v0, float u1, float v1, const CQvEBox2& tex, uint32_t colour,
              CQvEShader& shader)
{
    const CQvEVector2 corners[4] = {quad.At(u0, v0), quad.At(u1, v0), quad.At(u0, v1), quad.At(u1, v1)};
    const CQvEVector2 uv[4] = {
        {tex.min.x, tex.min.y}, {tex.max.x, tex.min.y}, {tex.min.x, tex.max.y}, {tex.max.x, tex.max.y}};
    DrawTexturedCorners(corners, uv, colour, shader);
}

void FillPart(const SQvEUIDrawQuad& quad, float u0, float v0, float u1, float v1, uint32_t colour)
{
    const CQvEVector2 a = quad.At(u0, v0), b = quad.At(u1, v0), c = quad.At(u0, v1), d = quad.At(u1, v1);
    if (a.y == b.y && a.x == c.x)
    {
        g_t2DTools.AddRect(a.x, a.y, d.x, d.y, colour, colour, colour, colour, true);
        return;
    }
    const float pa[2] = {a.x, a.y}, pb[2] = {b.x, b.y}, pc[2] = {c.x, c.y}, pd[2] = {d.x, d.y};
    g_t2DTools.AddTriangle(pa, pb, pc, colour, true);
    g_t2DTools.AddTriangle(pb, pd, pc, colour, true);
}

// A polygon given in fractions of the quad, filled as a fan from its first point.
void FillPolygon(const SQvEUIDrawQuad& quad, const CQvEVector2* points, int count, uint32_t colour)
{
    const CQvEVector2 first = quad.At(points[0].x, points[0].y);
    const float p0[2] = {first.x, first.y};
    for (int i = 1; i + 1 < count; ++i)
    {
        const CQvEVector2 a = quad.At(points[i].x, points[i].y), b = quad.At(points[i + 1].x, points[i + 1].y);
        const float pa[2] = {a.x, a.y}, pb[2] = {b.x, b.y};
        g_t2DTools.AddTriangle(p0, pa, pb, colour, true);
    }
}

// The outline of the quad, width pixels inside its edges.
void Outline(const SQvEUIDrawQuad& quad, float width, uint32_t colour)
{
    const float w = quad.Width(), h = quad.Height();
    if (w <= 0.0f || h <= 0.0f)
        return;
    const float bu = std::min(width * quad.scaleX / w, 0.5f), bv = std::min(width * quad.scaleY / h, 0.5f);
    FillPart(quad, 0.0f, 0.0f, 1.0f, bv, colour);
    FillPart(quad, 0.0f, 1.0f - bv, 1.0f, 1.0f, colour);
    FillPart(quad, 0.0f, bv, bu, 1.0f - bv, colour);
    FillPart(quad, 1.0f - bu, bv, 1.0f, 1.0f - bv, colour);
}

// How much a blurred box dims what lies under it for each unit of blur: a tutorial's 8.5 hides three
// quarters of it.
constexpr float kDimByBlur = 0.09f;

// Images whose bitmap could not be had, reported once each.
void ReportMissing(const CQvEUIImage& image)
{
    static std::set<std::string> s_reported;
    const std::string name = image.m_Bitmap.c_str();
    if (s_reported.insert(name).second)
        TracePrintf("#?[CQvEUIImage] Imagen de interfaz sin textura: [%s]", name.c_str());
}

void DrawBox(const CQvEUIImage& image, const SQvEUIDrawQuad& quad, float alpha)
{
    const bool filled = image.m_uPaint != CQvEUIImage::E_BOX;
    // A blurred box stands on a frosted copy of what lies under it, which this interface does not make: what
    // lies under it is dimmed instead, more as the blur grows, so that its own texts stand clear (a tutorial's
    // text over the screen's panels), and its colour tints it.
    if (filled && image.m_tColorFill.a > 0.0f && image.m_fBlur > 0.0f)
        FillPart(quad, 0.0f, 0.0f, 1.0f, 1.0f,
                 Pack(CQvEColor(0.0f, 0.0f, 0.0f, std::min(0.8f, image.m_fBlur * kDimByBlur)), alpha));
    if (filled && image.m_tColorFill.a > 0.0f)
    {
        const uint32_t fill = Pack(image.m_tColorFill, alpha);
        if (image.m_uPaint == CQvEUIImage::E_BOX_ROUNDED)
        {
            // Corners cut by a radius of a quarter of the shorter side, at most 8 layout units, in 4 steps.
            const float w = quad.Width(), h = quad.Height();
            const float r = std::min({8.0f * quad.scaleX, w * 0.25f, h * 0.25f});
            const float ru = w > 0.0f ? r / w : 0.0f, rv = h > 0.0f ? r / h : 0.0f;
            CQvEVector2 points[20];
            int n = 0;
            const float cu[4] = {1.0f - ru, 1.0f - ru, ru, ru}, cv[4] = {rv, 1.0f - rv, 1.0f - rv, rv};
            const float start[4] = {-1.5707964f, 0.0f, 1.5707964f, 3.1415927f};
            for (int corner = 0; corner < 4; ++corner)
                for (int step = 0; step <= 4; ++step)
                {
                    const float a = start[corner] + 0.39269908f * static_cast<float>(step);
                    points[n++] = CQvEVector2(cu[corner] + std::cos(a) * ru, cv[corner] + std::sin(a) * rv);
                }
            FillPolygon(quad, points, n, fill);
        }
        else
            FillPart(quad, 0.0f, 0.0f, 1.0f, 1.0f, fill);
    }
    if (image.m_tColorBorder.a > 0.0f && image.m_iBorderWidth != 0)
        Outline(quad, static_cast<float>(std::abs(image.m_iBorderWidth)), Pack(image.m_tColorBorder, alpha));
}

void DrawArrow(const CQvEUIImage& image, const SQvEUIDrawQuad& quad, float alpha)
{
    static const CQvEVector2 kArrows[4][3] = {
        {{0.5f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}}, // up
        {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}}, // down
        {{0.0f, 0.5f}, {1.0f, 0.0f}, {1.0f, 1.0f}}, // left
        {{0.0f, 0.0f}, {1.0f, 0.5f}, {0.0f, 1.0f}}, // right
    };
    if (image.m_tColorFill.a <= 0.0f)
        return;
    FillPolygon(quad, kArrows[image.m_uPaint - CQvEUIImage::E_ARROW_UP], 3, Pack(image.m_tColorFill, alpha));
}

void DrawTab(const CQvEUIImage& image, const SQvEUIDrawQuad& quad, float alpha)
{
    // A tab: the top corners slanted in by half the height, at most a quarter of the width.
    const float w = quad.Width(), h = quad.Height();
    const float cut = w > 0.0f ? std::min(h * 0.5f, w * 0.25f) / w : 0.0f;
    const CQvEVector2 points[4] = {{cut, 0.0f}, {1.0f - cut, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    if (image.m_tColorFill.a > 0.0f)
        FillPolygon(quad, points, 4, Pack(image.m_tColorFill, alpha));
    if (image.m_tColorBorder.a > 0.0f && image.m_iBorderWidth != 0)
    {
        const uint32_t c = Pack(image.m_tColorBorder, alpha);
        for (int i = 0; i < 4; ++i)
        {
            const CQvEVector2 a = quad.At(points[i].x, points[i].y),
                              b = quad.At(points[(i + 1) % 4].x, points[(i + 1) % 4].y);
            g_t2DTools.AddLine(a.x, a.y, b.x, b.y, c, c);
        }
    }
}

// Tiles of the bitmap at its pixel size across the quad, the last ones cut.
void DrawTiles(const CQvEUIBitmap& frame, const SQvEUIDrawQuad& quad, uint32_t colour, CQvEShader& shader)
{
    uint32_t tw = 0, th = 0;
    frame.GetTextureSize(tw, th);
    const float tileW = (frame.m_tTexRect.max.x - frame.m_tTexRect.min.x) * static_cast<float>(tw) * quad.scaleX;
    const float tileH = (frame.m_tTexRect.max.y - frame.m_tTexRect.min.y) * static_cast<float>(th) * quad.scaleY;
    const float w = quad.Width(), h = quad.Height();
    if (tileW < 1.0f || tileH < 1.0f || w <= 0.0f || h <= 0.0f || (w / tileW) * (h / tileH) > 4096.0f)
    {
        DrawPart(quad, 0.0f, 0.0f, 1.0f, 1.0f, frame.m_tTexRect, colour, shader);
        return;
    }
    for (float y = 0.0f; y < h; y += tileH)
        for (float x = 0.0f; x < w; x += tileW)
        {
            const float fx = std::min(1.0f, (w - x) / tileW), fy = std::min(1.0f, (h - y) / tileH);
            CQvEBox2 tex = frame.m_tTexRect;
            tex.max.x = tex.min.x + (tex.max.x - tex.min.x) * fx;
            tex.max.y = tex.min.y + (tex.max.y - tex.min.y) * fy;
            DrawPart(quad, x / w, y / h, (x + tileW * fx) / w, (y + tileH * fy) / h, tex, colour, shader);
        }
}

// Nine parts: the corners at their pixel size, the edges and the middle stretched.
void DrawNineSlice(const CQvEUIBitmap& frame, const SQvEUIDrawQuad& quad, uint32_t colour, CQvEShader& shader)
{
    uint32_t tw = 0, th = 0;
    frame.GetTextureSize(tw, th);
    const float w = quad.Width(), h = quad.Height();
    if (w <= 0.0f || h <= 0.0f)
        return;
    const CQvEBox2& t = frame.m_tTexRect;
    const float tu[4] = {t.min.x, t.min.x + frame.m_vBorderLU.x, t.max.x - frame.m_vBorderRD.x, t.max.x};
    const float tv[4] = {t.min.y, t.min.y + frame.m_vBorderLU.y, t.max.y - frame.m_vBorderRD.y, t.max.y};
    const float left = std::min(frame.m_vBorderLU.x * static_cast<float>(tw) * quad.scaleX / w, 0.5f);
    const float right = std::min(frame.m_vBorderRD.x * static_cast<float>(tw) * quad.scaleX / w, 0.5f);
    const float top = std::min(frame.m_vBorderLU.y * static_cast<float>(th) * quad.scaleY / h, 0.5f);
    const float bottom = std::min(frame.m_vBorderRD.y * static_cast<float>(th) * quad.scaleY / h, 0.5f);
    const float qu[4] = {0.0f, left, 1.0f - right, 1.0f};
    const float qv[4] = {0.0f, top, 1.0f - bottom, 1.0f};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            if (qu[col + 1] > qu[col] && qv[row + 1] > qv[row])
                DrawPart(quad, qu[col], qv[row], qu[col + 1], qv[row + 1],
                         CQvEBox2(tu[col], tv[row], tu[col + 1], tv[row + 1]), colour, shader);
}

} // namespace

SQvEUIDrawQuad SQvEUIDrawQuad::FromRect(float left, float top, float right, float bottom, float scaleX, float scaleY)
{
    SQvEUIDrawQuad q;
    q.corners[0] = CQvEVector2(left, top);
    q.corners[1] = CQvEVector2(right, top);
    q.corners[2] = CQvEVector2(left, bottom);
    q.corners[3] = CQvEVector2(right, bottom);
    q.scaleX = scaleX;
    q.scaleY = scaleY;
    return q;
}

CQvEVector2 SQvEUIDrawQuad::At(float u, float v) const
{
    return corners[0] + (corners[1] - corners[0]) * u + (corners[2] - corners[0]) * v;
}

float SQvEUIDrawQuad::Width() const { return (corners[1] - corners[0]).Length(); }

float SQvEUIDrawQuad::Height() const { return (corners[2] - corners[0]).Length(); }

void CQvEUIImage::Draw(const SQvEUIDrawQuad& quad, float alpha) const
{
    switch (m_uPaint)
    {
    case E_NONE: return;
    case E_BOX:
    case E_BOX_FILLED:
    case E_BOX_ROUNDED: DrawBox(*this, quad, alpha); return;
    case E_TAB: DrawTab(*this, quad, alpha); return;
    case E_ARROW_UP:
    case E_ARROW_DOWN:
    case E_ARROW_LEFT:
    case E_ARROW_RIGHT: DrawArrow(*this, quad, alpha); return;
    default: break;
    }
    if (m_uPaint > E_TILE)
        return;
    const CQvEUIBitmap* frame = FindFrame(0);
    if (!frame || frame->m_tTexture.IsEmpty())
    {
        ReportMissing(*this);
        return;
    }
    const uint32_t colour = Pack(m_tColorFill, alpha);
    DWORD src = kBlendSrcAlpha, dest = kBlendInvSrcAlpha;
    if (m_uPaint == E_BITMAP_ADDITIVE)
        dest = kBlendOne;
    else if (m_uPaint == E_BITMAP_OPAQUE)
    {
        src = kBlendOne;
        dest = kBlendZero;
    }
    CQvEShader shader = m_uPaint == E_BITMAP_SHADER && !m_tShader.IsEmpty()
                            ? m_tShader
                            : CQvEShader::CreateFromTextureT(frame->m_tTexture, src, dest, kBlendOpAdd);
    const CQvEBox2& t = frame->m_tTexRect;
    switch (m_uPaint)
    {
    case E_BITMAP_COMPOUND: DrawNineSlice(*frame, quad, colour, shader); return;
    case E_BITMAP_TILEABLE_MASKED:
    case E_TILE: DrawTiles(*frame, quad, colour, shader); return;
    case E_BITMAP_MIRROR_X:
        DrawPart(quad, 0.0f, 0.0f, 1.0f, 1.0f, CQvEBox2(t.max.x, t.min.y, t.min.x, t.max.y), colour, shader);
        return;
    case E_BITMAP_MIRROR_Y:
        DrawPart(quad, 0.0f, 0.0f, 1.0f, 1.0f, CQvEBox2(t.min.x, t.max.y, t.max.x, t.min.y), colour, shader);
        return;
    case E_BITMAP_ROTATE:
    {
        // Turned by the angle about the quad's centre.
        const CQvEVector2 centre = quad.At(0.5f, 0.5f);
        const float c = std::cos(m_fAngle), s = std::sin(m_fAngle);
        SQvEUIDrawQuad turned = quad;
        for (CQvEVector2& p : turned.corners)
        {
            const CQvEVector2 d = p - centre;
            p = centre + CQvEVector2(d.x * c - d.y * s, d.x * s + d.y * c);
        }
        DrawPart(turned, 0.0f, 0.0f, 1.0f, 1.0f, t, colour, shader);
        return;
    }
    case E_BITMAP_GRAYSCALE:
    {
        // Without a shader of its own the bitmap is drawn in the grey of the colour's luminance.
        const float grey = m_tColorFill.r * 0.299f + m_tColorFill.g * 0.587f + m_tColorFill.b * 0.114f;
        DrawPart(quad, 0.0f, 0.0f, 1.0f, 1.0f, t, Pack(CQvEColor(grey, grey, grey, m_tColorFill.a), alpha), shader);
        return;
    }
    case E_BITMAP_ALPHATEST:
    {
        CQvED3DDevice* device = g_pQvED3DDevice;
        if (device)
            device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        DrawPart(quad, 0.0f, 0.0f, 1.0f, 1.0f, t, colour, shader);
        if (device)
            device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        return;
    }
    case E_BITMAP_BLEND2:
    {
        // Layer 0 fades out as layer 1 fades in by the blend factor.
        const float f = std::clamp(m_fBlendFactor, 0.0f, 1.0f);
        DrawPart(quad, 0.0f, 0.0f, 1.0f, 1.0f, t, Pack(m_tColorFill, alpha * (1.0f - f)), shader);
        const CQvEUIBitmap* second = FindFrame(1);
        if (second && !second->m_tTexture.IsEmpty())
        {
            CQvEShader over = CQvEShader::CreateFromTextureT(second->m_tTexture, src, dest, kBlendOpAdd);
            DrawPart(quad, 0.0f, 0.0f, 1.0f, 1.0f, second->m_tTexRect, Pack(m_tColorFill, alpha * f), over);
        }
        return;
    }
    default:
        if (const CQvEUIBitmap* second = FindFrame(1);
            m_uPaint == E_BITMAP_SHADER && !m_tShader.IsEmpty() && second && !second->m_tTexture.IsEmpty())
        {
            DrawTwoLayers(quad, t, second->m_tTexRect, colour, shader);
            return;
        }
        DrawPart(quad, 0.0f, 0.0f, 1.0f, 1.0f, t, colour, shader);
        return;
    }
}
