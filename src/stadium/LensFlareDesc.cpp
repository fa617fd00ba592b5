#include "stadium/LensFlareDesc.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "core/QvECrc32.h"
#include "render/QvEBatchRender.h"
#include "render/QvED3DDevice.h"
#include "render/shaders/QvEShaderResource.h"
#include "scene/QvECamera.h"
#include "stadium/MatchSceneEffects.h"

int32_t CLensFlareDesc::s_iType = -1;

namespace {

// Shader names unique in the run (never made from addresses).
std::atomic<uint32_t> s_uShaderCounter{0};

float Reciprocal(float d) { return d != 0.0f ? 1.0f / d : 0.0f; }

void LoadSpriteShader(CQvEShader& shader, const char* effect, const char* prefix, const CQvETexture* texture)
{
    const CQvEString name = CQvEString::FromFormat("%s0x%08x", prefix, s_uShaderCounter.fetch_add(1) + 1);
    shader.LoadFromFile(effect, name.c_str());
    shader.m_uPassFlags = 4;
    if (texture)
        qvfx::SetShaderTexture(shader, 0, *texture);
}

uint32_t Argb(float r, float g, float b, float a)
{
    auto byte = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (byte(a) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

} // namespace

CLensFlareDesc::CLensFlareDesc() = default;

CLensFlareDesc::~CLensFlareDesc()
{
    m_hLensShader.Release();
    m_hFilterShader.Release();
}

void CLensFlareDesc::ReInit()
{
    CQvEGenericObject::ReInit();
    for (Lens& lens : m_arrLenses)
    {
        lens.m_iBitmap = -1;
        for (uint32_t b = 0; b < m_arrBitmaps.count && lens.m_iBitmap < 0; ++b)
            if (std::strcmp(m_arrBitmaps[b].m_Name.c_str(), lens.m_BitmapName.c_str()) == 0)
                lens.m_iBitmap = int32_t(b);
    }
    m_hLensShader.Release();
    m_hFilterShader.Release();
    LoadSpriteShader(m_hLensShader, "DA_Vertex_Additive", "LensFlares_", &m_tTexture);
    LoadSpriteShader(m_hFilterShader, "Vertex_Additive", "LensFlares_Filter_", nullptr);
    m_fInvDistRange = Reciprocal(m_fMaxDist - m_fMinDist);
    m_fInvLensRange = Reciprocal(1.0f - m_fLensFrom);
    m_fInvFilterRange = Reciprocal(1.0f - m_fFilterFrom);
}

CLensFlareDesc::SLook CLensFlareDesc::Evaluate(const CQvEVector3& v, const CQvEVector3& forward, float fade) const
{
    SLook look;
    if (fade <= 0.0f)
        return look;
    const float d = qvfx::FastSqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (d <= 0.0f)
        return look;
    const CQvEVector3 u = v / d;
    const float k = std::clamp((m_fMaxDist - d) * Reciprocal(m_fMaxDist - m_fMinDist), 0.0f, 1.0f);
    look.m_fAlpha = k * fade;
    if (look.m_fAlpha == 0.0f)
        return look;
    const float c = u.x * forward.x + u.y * forward.y + u.z * forward.z;
    if (c > m_fLensFrom)
        look.m_fLensAlpha = (c - m_fLensFrom) * Reciprocal(1.0f - m_fLensFrom) * look.m_fAlpha;
    if (m_fFilterAlpha > 0.0f && c > m_fFilterFrom)
        look.m_fFilterAlpha = m_fFilterAlpha * look.m_fAlpha * (c - m_fFilterFrom) * Reciprocal(1.0f - m_fFilterFrom);
    return look;
}

CQvEVector2 CLensFlareDesc::LensCentre(const CQvEVector2& light, const CQvEVector2& mirror, float pos)
{
    return CQvEVector2(mirror.x + pos * (light.x - mirror.x), mirror.y + pos * (light.y - mirror.y));
}

void CLensFlareDesc::Draw(const CQvEVector3& position, float fade)
{
    CQvECamera* camera = qvfx::CurrentCamera();
    CQvEBatchRender* batch = CQvEBatchRender::s_pDefault;
    CQvED3DDevice* device = g_pQvED3DDevice;
    if (!camera || !batch || !device)
        return;
    const CQvEVector3 eye = camera->GetWorldPosition();
    const CQvEVector3 forward = camera->GetDirection();
    const CQvEVector3 v = position - eye;
    const SLook look = Evaluate(v, forward, fade);
    if (look.m_fAlpha <= 0.0f)
        return;
    const float width = float(device->m_tDefaultState.m_tViewport.Width);
    const float height = float(device->m_tDefaultState.m_tViewport.Height);
    if (look.m_fLensAlpha > 0.0f)
    {
        const float d = qvfx::FastSqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        CQvEVector3 p = eye + v * (100.0f / d);
        p.TransformCoord(camera->m_mViewProj);
        const CQvEVector2 screen((p.x * 0.5f + 0.5f) * width, (0.5f - p.y * 0.5f) * height);
        const CQvEVector2 mirror(width - screen.x, height - screen.y);
        const float texHeight = m_tTexture.m_pResource ? float(m_tTexture.m_pResource->m_uHeight) : 0.0f;
        for (const Lens& lens : m_arrLenses)
        {
            if (lens.m_iBitmap < 0)
                continue;
            const CQvEBox2& coords = m_arrBitmaps[uint32_t(lens.m_iBitmap)].m_tCoords;
            const CQvEVector2 centre = LensCentre(screen, mirror, lens.m_fPos);
            const float size = texHeight * 0.0016666667f * lens.m_fScale * height * 0.5f;
            const float rect[4] = {centre.x - size, centre.y - size, centre.x + size, centre.y + size};
            const float uv[4] = {coords.min.x, coords.min.y, coords.max.x, coords.max.y};
            batch->AddScreenQuad(rect, uv, m_hLensShader,
                                 Argb(lens.m_tColor.r * m_tLensColor.r, lens.m_tColor.g * m_tLensColor.g,
                                      lens.m_tColor.b * m_tLensColor.b, look.m_fLensAlpha));
        }
    }
    if (look.m_fFilterAlpha > 0.0f)
    {
        const float rect[4] = {width * 0.5f - 50.0f, height * 0.5f - 50.0f, width * 0.5f + 50.0f,
                               height * 0.5f + 50.0f};
        const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        batch->AddScreenQuad(rect, uv, m_hFilterShader,
                             Argb(m_tFilterColor.r, m_tFilterColor.g, m_tFilterColor.b, look.m_fFilterAlpha));
    }
}

void CLensFlareDesc::Randomize()
{
    // Without a bitmap no lens could name one.
    if (m_arrBitmaps.count == 0)
        return;
    qvfx::CEffectRandomScope stream;
    const uint32_t choices = m_arrBitmaps.count >= 2 ? 2 : 1;
    const int32_t n = RandomInt(15, 25);
    m_arrLenses.SetCount(0);
    for (int32_t i = 0; i < n; ++i)
    {
        Lens lens;
        const float g = 0.5f * qvfx::Uniform() + 0.5f;
        lens.m_tColor = CQvEColor(g, g, g, 1.0f);
        const uint32_t bitmap = RandomNext() % choices;
        lens.m_iBitmap = int32_t(bitmap);
        lens.m_BitmapName = m_arrBitmaps[bitmap].m_Name;
        lens.m_fScale = 0.3f * qvfx::Uniform() + 0.2f;
        const float u = qvfx::Uniform();
        lens.m_fPos = (1.0f - u * u * u) * 0.4f + 0.3f;
        m_arrLenses.Append(lens);
    }
    std::stable_sort(m_arrLenses.begin(), m_arrLenses.end(),
                     [](const Lens& a, const Lens& b) { return a.m_fPos < b.m_fPos; });
}
