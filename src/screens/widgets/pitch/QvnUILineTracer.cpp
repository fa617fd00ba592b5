#include "screens/widgets/pitch/QvnUILineTracer.h"

#include <algorithm>
#include <cmath>

#include "core/math/QvEGeometryHelpers.h"
#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/QvEVertexBuffer.h"
#include "render/shadows/QvEShadowDraw.h"
#include "ui/QvEUI.h"
#include "ui/QvnAnimProperty.h"

namespace {

// The interface units the joints' edges reach along to find where they meet.
constexpr float kJointReach = 1920.0f;
// Knobs: how far the band stops short of a point, and the knob's half-size.
constexpr float kKnobGap = 10.0f;
constexpr float kKnobHalf = 12.0f;
constexpr uint32_t kBlendSrcAlpha = 5, kBlendInvSrcAlpha = 6, kBlendOpAdd = 1;

float Cross(const CQvEVector2& a, const CQvEVector2& b) { return a.x * b.y - a.y * b.x; }

CQvEVector2 Unit(const CQvEVector2& v)
{
    const float length = v.Length();
    // A segment of no length points down, as the engine's segments do.
    return length > 0.0f ? v * (1.0f / length) : CQvEVector2(0.0f, 1.0f);
}

// The image state of a shader kind drawing the texture through an instance of "LineTracer".
void SetUpState(CQvEUIElement* element, const char* state, const char* instance, const char* texture)
{
    CQvEUIImage& image = element->GetOrCreateState(state);
    image.m_uPaint = CQvEUIImage::E_BITMAP_SHADER;
    CQvETexture handle;
    handle.Load(texture, 0);
    image.SetFrame(0, handle, CQvEBox2(0.0f, 0.0f, 1.0f, 1.0f));
    CQvEShader shader(instance);
    // A handle that only names a shader missing from the scene is made from the description.
    if (!shader.GetResource() || !shader.IsLoaded())
        shader.LoadFromFile("LineTracer", instance);
    QvESetShaderTexture(shader, 0, handle);
    image.m_tShader = shader;
}

// The state's shader, or a plain textured one when the description could not be had.
CQvEShader StateShader(CQvEUIElement* element, const char* state, CQvETexture* texture)
{
    const CQvEUIImage* image = element->GetState(state);
    const CQvEUIImage::SFrame* frame = image ? image->FindFrame(0) : nullptr;
    if (texture && frame)
        *texture = frame->m_tTexture;
    if (image && !image->m_tShader.IsEmpty())
        return image->m_tShader;
    return frame ? CQvEShader::CreateFromTextureT(frame->m_tTexture, kBlendSrcAlpha, kBlendInvSrcAlpha, kBlendOpAdd)
                 : CQvEShader();
}

// Four corners (top-left, top-right, bottom-left, bottom-right) in pixels with their texture coordinates.
void DrawTextured(const CQvEVector2* corners, const CQvEVector2* uv, uint32_t colour, CQvEShader& shader)
{
    float x[4], y[4], u[4], v[4];
    for (int i = 0; i < 4; ++i)
    {
        x[i] = corners[i].x * g_tDeviceApp.m_fScale2DX;
        y[i] = corners[i].y * g_tDeviceApp.m_fScale2DY;
        u[i] = uv[i].x;
        v[i] = uv[i].y;
    }
    CQvE2DTools::WriteCorners(g_tVertexBuffer2D, x, y, u, v, colour);
    g_tVertexBuffer2D.DrawPrimitive(QV_FVF_TL_TEX1, plat::D3DPT_TRIANGLESTRIP, 2, &shader);
}

QVETLVERTEX_TEX0 Vertex(const CQvEVector2& p, uint32_t colour)
{
    QVETLVERTEX_TEX0 v;
    v.x = p.x * g_tDeviceApp.m_fScale2DX;
    v.y = p.y * g_tDeviceApp.m_fScale2DY;
    v.colour = colour;
    return v;
}

} // namespace

CQvnUILineTracer::CQvnUILineTracer(const TQvEDArray<CQvEVector2>& points, float red, float green, float blue,
                                   float alpha, bool fillBelow, bool knobs)
{
    SetPoints(points, red, green, blue, alpha, fillBelow, knobs);
    SetEnabled(false);
    m_fLineWidth = 2.0f;
    SetLineLook("LineTracer_Lines", "linea");
    SetUpState(this, "knob", "LineTracer_Knobs", "linea_circulo");
    m_fProgress = 0.0f;
    m_uPivot = m_uParentPivot = ALIGN_TOP_LEFT;
    m_vPos = CQvEVector2(0.0f, 0.0f);
}

CQvnUILineTracer::~CQvnUILineTracer() = default;

void CQvnUILineTracer::SetPoints(const TQvEDArray<CQvEVector2>& points, float red, float green, float blue, float alpha,
                                 bool fillBelow, bool knobs)
{
    m_arrPoints = points;
    m_tColour = CQvEColor(red, green, blue, alpha);
    m_bFillBelow = fillBelow;
    m_bKnobs = knobs;
}

void CQvnUILineTracer::SetColor(float red, float green, float blue, float alpha)
{
    m_tColour = CQvEColor(red, green, blue, alpha);
}

void CQvnUILineTracer::SetWidth(float width) { m_fLineWidth = width; }

void CQvnUILineTracer::SetLineLook(const char* instance, const char* texture)
{
    SetUpState(this, "texture", instance, texture);
    if (const CQvEUIImage* state = GetState("texture"); state && state->FindFrame(0))
        m_tTexture = state->FindFrame(0)->m_tTexture;
}

void CQvnUILineTracer::SetProgress(float progress) { m_fProgress = std::clamp(progress, 0.0f, 1.0f); }

void CQvnUILineTracer::AnimateProgress(float seconds)
{
    StopAnimations();
    auto* step = new QvnAnim::TAnimPropertyFunction([this](float value) { SetProgress(value); }, 0.0f, 1.0f,
                                                    QvnAnim::SLerpInterpolator());
    step->SetTime(seconds);
    auto* sequence = QvnAnim::CQvnAnimSequencerSequencial::Create();
    sequence->Add(step);
    AddAnimation(sequence);
}

void CQvnUILineTracer::Compute(float scaleX, float scaleY)
{
    const uint32_t n = m_arrPoints.count;
    m_arrFractions.SetCount(0);
    m_arrVisible.SetCount(0);
    m_arrQuads.SetCount(0);
    if (n == 0)
        return;
    float total = 0.0f;
    m_arrFractions.Append(0.0f);
    for (uint32_t i = 1; i < n; ++i)
    {
        total += (m_arrPoints[i] - m_arrPoints[i - 1]).Length();
        m_arrFractions.Append(total);
    }
    for (float& f : m_arrFractions)
        f = total > 0.0f ? f / total : 0.0f;

    m_arrVisible.Append(m_arrPoints[0]);
    if (m_fProgress == 1.0f)
        for (uint32_t i = 1; i < n; ++i)
            m_arrVisible.Append(m_arrPoints[i]);
    else
        for (uint32_t i = 1; i < n; ++i)
        {
            if (m_fProgress > m_arrFractions[i])
            {
                m_arrVisible.Append(m_arrPoints[i]);
                continue;
            }
            if (m_fProgress > m_arrFractions[i - 1])
            {
                const float t = (m_fProgress - m_arrFractions[i - 1]) / (m_arrFractions[i] - m_arrFractions[i - 1]);
                m_arrVisible.Append(m_arrPoints[i - 1] + (m_arrPoints[i] - m_arrPoints[i - 1]) * t);
            }
            break;
        }

    const float half = m_fLineWidth / 2.0f;
    const auto scaled = [scaleX, scaleY](const CQvEVector2& p) { return CQvEVector2(p.x * scaleX, p.y * scaleY); };
    for (uint32_t i = 1; i < m_arrVisible.count; ++i)
    {
        const CQvEVector2 a = m_arrVisible[i - 1], b = m_arrVisible[i];
        const CQvEVector2 d = Unit(b - a);
        const CQvEVector2 normal(-d.y, d.x);
        SRectangle quad;
        quad.aCorners[0] = scaled(a + normal * half);
        quad.aCorners[1] = scaled(a - normal * half);
        quad.aCorners[2] = scaled(b - normal * half);
        quad.aCorners[3] = scaled(b + normal * half);
        quad.fLength2 = 2.0f * (b - a).Length();
        m_arrQuads.Append(quad);
    }

    // Mitred joints: each pair of neighbouring edges meets at one point.
    const float reach = kJointReach * std::max(scaleX, scaleY);
    const auto meet = [reach](const CQvEVector2& from, const CQvEVector2& toward, const CQvEVector2& from2,
                              const CQvEVector2& toward2, CQvEVector2& out) {
        const CQvESegment2Ex first(from, from + Unit(toward - from) * reach);
        const CQvESegment2Ex second(from2, from2 + Unit(toward2 - from2) * reach);
        return first.IsIntersecting(second, out);
    };
    for (uint32_t i = 1; i < m_arrQuads.count; ++i)
    {
        SRectangle& q = m_arrQuads[i - 1];
        SRectangle& r = m_arrQuads[i];
        if (Cross(q.aCorners[3] - q.aCorners[2], r.aCorners[1] - q.aCorners[2]) == 0.0f)
            continue;
        CQvEVector2 p;
        if (meet(q.aCorners[1], q.aCorners[2], r.aCorners[2], r.aCorners[1], p))
            q.aCorners[2] = r.aCorners[1] = p;
        if (meet(q.aCorners[0], q.aCorners[3], r.aCorners[3], r.aCorners[0], p))
            q.aCorners[3] = r.aCorners[0] = p;
    }
}

void CQvnUILineTracer::BandCorners(const SRectangle& quad, bool knobs, float scaleX, float scaleY, CQvEVector2 out[4])
{
    for (int i = 0; i < 4; ++i)
        out[i] = quad.aCorners[i];
    if (!knobs)
        return;
    const CQvEVector2 start = (quad.aCorners[0] + quad.aCorners[1]) * 0.5f;
    const CQvEVector2 end = (quad.aCorners[2] + quad.aCorners[3]) * 0.5f;
    const CQvEVector2 d = Unit(end - start);
    const CQvEVector2 gap(d.x * kKnobGap * scaleX, d.y * kKnobGap * scaleY);
    out[0] = out[0] + gap;
    out[1] = out[1] + gap;
    out[2] = out[2] - gap;
    out[3] = out[3] - gap;
}

void CQvnUILineTracer::Draw()
{
    const CQvEUIImage* on = GetState("on");
    const float alpha = (on ? on->m_tColorFill.a : 1.0f) * GetAlphaInHierarchy();
    if (!IsVisibleInHierarchy() || alpha <= 0.0f || !g_pQvEUI)
        return;
    const float sx = g_pQvEUI->m_fScale[0], sy = g_pQvEUI->m_fScale[1];
    Compute(sx, sy);
    if (m_arrQuads.count == 0)
        return;
    // The toolkit's textured drawing puts the pixel centres itself.
    const CQvEVector2 absolute = GetAbsPosition(ALIGN_TOP_LEFT);
    const CQvEVector2 origin = g_pQvEUI->LayoutToPixels(absolute.x, absolute.y);
    CQvEColor colour = m_tColour;
    colour.a = std::clamp(alpha, 0.0f, 1.0f);
    const uint32_t argb = colour.ToARGB();
    g_t2DTools.Flush();

    if (m_bFillBelow)
    {
        CQvEColor top = colour;
        top.a *= 0.16f;
        CQvEColor bottom = colour;
        bottom.a = 0.0f;
        const float floor = origin.y + m_fHeight * sy;
        for (const SRectangle& q : m_arrQuads)
        {
            const CQvEVector2 a = (q.aCorners[0] + q.aCorners[1]) * 0.5f + origin;
            const CQvEVector2 b = (q.aCorners[2] + q.aCorners[3]) * 0.5f + origin;
            const CQvEVector2 d = Unit(b - a);
            const CQvEVector2 inset(d.x * 2.0f * sx, d.y * 2.0f * sy);
            const CQvEVector2 left = a + inset, right = b - inset;
            g_t2DTools.m_arrQuads.Append(Vertex(CQvEVector2(left.x, floor), bottom.ToARGB()));
            g_t2DTools.m_arrQuads.Append(Vertex(left, top.ToARGB()));
            g_t2DTools.m_arrQuads.Append(Vertex(CQvEVector2(right.x, floor), bottom.ToARGB()));
            g_t2DTools.m_arrQuads.Append(Vertex(right, top.ToARGB()));
        }
        g_t2DTools.Flush();
    }

    if (m_bKnobs)
    {
        CQvEShader knob = StateShader(this, "knob", nullptr);
        const float half = kKnobHalf * sy;
        static const CQvEVector2 kUv[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
        for (const SRectangle& q : m_arrQuads)
        {
            const CQvEVector2 c = (q.aCorners[0] + q.aCorners[1]) * 0.5f + origin;
            const CQvEVector2 corners[4] = {
                {c.x - half, c.y - half}, {c.x + half, c.y - half}, {c.x - half, c.y + half}, {c.x + half, c.y + half}};
            DrawTextured(corners, kUv, argb, knob);
        }
    }

    CQvETexture texture;
    CQvEShader line = StateShader(this, "texture", &texture);
    uint32_t tw = 0, th = 0, bits = 0, last = 0;
    double bytes = 0.0;
    bool cube = false;
    texture.GetInfo(tw, th, bits, last, bytes, cube);
    const float textureWidth = tw > 0 ? static_cast<float>(tw) : 1.0f;
    for (const SRectangle& q : m_arrQuads)
    {
        CQvEVector2 band[4];
        BandCorners(q, m_bKnobs, sx, sy, band);
        // Right edge first: the strip then turns as the knobs' squares do, whatever the segment's direction.
        const CQvEVector2 corners[4] = {band[1] + origin, band[2] + origin, band[0] + origin, band[3] + origin};
        const float u = q.fLength2 / textureWidth;
        const CQvEVector2 uv[4] = {{0.0f, 1.0f}, {u, 1.0f}, {0.0f, 0.0f}, {u, 0.0f}};
        DrawTextured(corners, uv, argb, line);
    }
    g_t2DTools.Flush();
}
