#include "match/view/AdvertisingTexture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/QvECrc32.h"
#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/shadows/QvEShadowDraw.h"
#include "scene/QvEScene.h"

int32_t CAdvertisingTexture::s_iType = -1;

namespace {

bool NamesEqual(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") == 0; }

float SceneTime() { return CQvEScene::s_pCurrent ? CQvEScene::s_pCurrent->m_fTime : 0.0f; }

// The clock the textures stamp their last use with.
float TextureTime() { return g_tTextureApp.m_pfnAppTime ? g_tTextureApp.m_pfnAppTime() : SceneTime(); }

} // namespace

CAdvertisingTexture::CAdvertisingTexture()
{
    // The name only has to be unique in the run (an address cut to 32 bits is not).
    static std::atomic<uint32_t> s_uCounter{0};
    char name[48];
    std::snprintf(name, sizeof(name), "AdvertisingTexture_%u", unsigned(++s_uCounter));
    // A depth surface of its own: a smaller one would cut the drawing to its size.
    m_tRenderTarget.CreateRenderTarget(name, kSize, kSize / 4, plat::D3DFMT_A8R8G8B8, true);
}

CAdvertisingTexture::~CAdvertisingTexture() = default;

void CAdvertisingTexture::AddAdsMatching(const char* name)
{
    if (!name || !*name)
        return;
    for (uint32_t i = 0; i < m_arrBoardTextures.count; ++i)
        if (m_arrBoardTextures[i].m_sTexture.EndsWith(name))
            m_arrRotation.Append(int32_t(i));
}

bool CAdvertisingTexture::FrameMove(float)
{
    const float now = SceneTime();
    if (now - m_fLastSwitch > kSwitchTime && m_arrRotation.count)
    {
        m_iPosition = (m_iPosition + 1) % int32_t(m_arrRotation.count);
        m_fLastSwitch = now;
        m_iTransition = int32_t(RandomNext() & 15);
    }
    return false;
}

CAdvertisingTexture::SQuad CAdvertisingTexture::ComputeQuad(float since, float now, uint32_t colour, int32_t kind)
{
    SQuad q;
    const float p = std::min(2.0f * since, 1.0f);
    const float e = 3.0f * p * p - 2.0f * p * p * p;

    float c[4] = {float((colour >> 16) & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                  float(colour & 0xFF) / 255.0f, float(colour >> 24) / 255.0f};
    const float flicker = 1.0f - (std::cos(50.265484f * now) * 0.5f + 0.5f) * 0.03f;
    for (int i = 0; i < 3; ++i)
        c[i] *= flicker;
    const float w = std::min(3.030303f * since, 1.0f);
    for (float& x : c)
        x = x + (1.0f - x) * (1.0f - w);

    float ox = 0.0f, oy = 0.0f, sx = 1.0f, sy = 1.0f;
    switch (kind)
    {
    case 0: ox = e - 1.0f; break;
    case 1: ox = 1.0f - e; break;
    case 2: oy = e - 1.0f; break;
    case 3: oy = 1.0f - e; break;
    case 4: sx = e; break;
    case 5: sy = e; break;
    case 6:
    case 7: sx = sy = e; break;
    case 8: sx = 10.0f - 9.0f * e; break;
    case 9: sy = 10.0f - 9.0f * e; break;
    case 10:
    case 11: sx = sy = 10.0f - 9.0f * e; break;
    default: q.m_fClip = e; break;
    }
    const float s = std::clamp(since * 0.6666667f, 0.0f, 1.0f);
    q.m_fWhite = 3.0f * s - 1.0f;
    q.m_afRect[0] = 0.5f - sx / 2.0f + ox;
    q.m_afRect[1] = 0.5f - sy / 2.0f + oy;
    q.m_afRect[2] = 0.5f + sx / 2.0f + ox;
    q.m_afRect[3] = 0.5f + sy / 2.0f + oy;
    q.m_uColour = CQvEColor(c[0], c[1], c[2], c[3]).ToARGB();
    return q;
}

void CAdvertisingTexture::Render()
{
    CQvETextureResource* target = m_tRenderTarget.m_pResource;
    if (!target || target->m_fLastUse < TextureTime() - 1.0f || !m_arrRotation.count)
        return;
    if (m_iPosition < 0 || uint32_t(m_iPosition) >= m_arrRotation.count)
        m_iPosition = 0;
    const int32_t index = m_arrRotation[uint32_t(m_iPosition)];
    if (index < 0 || uint32_t(index) >= m_arrBoardTextures.count)
        return;
    const SBoardTexture& board = m_arrBoardTextures[uint32_t(index)];
    const float now = SceneTime();
    const SQuad quad = ComputeQuad(now - m_fLastSwitch, now, board.m_uColour, m_iTransition);

    CQvED3DDevice* device = g_pQvED3DDevice;
    if (!device || !device->m_pDevice)
        return;
    // The target is made on the device at its first use (which is not a board's use).
    const float lastUse = target->m_fLastUse;
    m_tRenderTarget.GetD3DBaseTexture();
    target->m_fLastUse = lastUse;
    if (!target->m_pSurface)
        return;
    if (m_hQuadShader.IsEmpty())
        m_hQuadShader.LoadFromFile("Advertising", "AdvertisingBoard");
    // The logo in use stays loaded while its handle is kept.
    if (!NamesEqual(m_tLogo.GetName(), board.m_sTexture.c_str()))
        m_tLogo.Load(board.m_sTexture.c_str(), 0);
    QvESetShaderTexture(m_hQuadShader, 0, m_tLogo);
    QvEWriteShaderValue(m_hQuadShader, "g_fClipX", &quad.m_fClip);
    QvEWriteShaderValue(m_hQuadShader, "g_fWhiteX", &quad.m_fWhite);

    CQvERenderTargetScope scope;
    scope.Begin(m_tRenderTarget, 0, 15, false);
    const float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    device->SetViewport(CQvED3DDevice::ViewportFromRect(m_tRenderTarget, whole));
    device->m_pDevice->Clear(0, nullptr, plat::D3DCLEAR_TARGET, 0, 1.0f, 0);
    const float rect[4] = {0.0f, 0.0f, float(target->m_uWidth) / g_tDeviceApp.m_fScale2DX,
                           float(target->m_uHeight) / g_tDeviceApp.m_fScale2DY};
    CQvE2DTools::DrawTexturedQuad(rect, quad.m_afRect, &m_hQuadShader, quad.m_uColour);
    scope.End();
}
