#include "stadium/FieldShields.h"

#include <algorithm>
#include <cstdio>

#include "render/QvE2DTools.h"
#include "render/QvEBatchRender.h"
#include "stadium/MatchSceneEffects.h"
#include "stadium/QvnStadiumDrawing.h"

int32_t CFieldShields::s_iType = -1;

const CQvEVector3 CFieldShields::kCentres[2] = {CQvEVector3(-3.0f, 1.0f, -20.0f), CQvEVector3(-3.0f, 1.0f, 9.5f)};

namespace {

constexpr DWORD kBlendSrcAlpha = 5, kBlendInvSrcAlpha = 6, kBlendOpAdd = 1;
// Each pair of textures gets names of its own.
uint32_t s_uTextureSets = 0;

} // namespace

CFieldShields::CFieldShields() = default;

CFieldShields::~CFieldShields() { ReleaseTextures(); }

void CFieldShields::ReInit()
{
    CQvE3DObject::ReInit();
    ReleaseTextures();
    m_apClubs[0] = qvfx::MatchClub(0);
    m_apClubs[1] = qvfx::MatchClub(1);
    m_fTimer = qvfx::MatchKind() != 0 ? 4.0f : 10.0f;
    m_tLocalBounds = CQvEBox(CQvEVector3(-1000.0f, -1000.0f, -1000.0f), CQvEVector3(1000.0f, 1000.0f, 1000.0f));
    m_uObjectFlags |= 0x400;
}

float CFieldShields::Alpha(float timer) { return std::min(timer, 1.0f) * 0.25f; }

bool CFieldShields::FrameMove(float dt)
{
    CQvE3DObject::FrameMove(dt);
    // Drawn into their textures before the frame's scene, not in the middle of it.
    if (!m_bTexturesMade && m_fTimer > 0.0f && qvfx::MatchKind() != 5)
        MakeTextures();
    m_fTimer -= dt;
    return m_fTimer <= 0.0f;
}

void CFieldShields::MakeTextures()
{
    m_bTexturesMade = true;
    const uint32_t set = s_uTextureSets++;
    for (int i = 0; i < 2; ++i)
    {
        char name[64];
        std::snprintf(name, sizeof(name), "FieldShield%d_%u", i, set);
        m_atTextures[i].CreateRenderTarget(name, 256, 256, plat::D3DFMT_A8R8G8B8, false);
        if (QvnRenderClubShield(m_atTextures[i], m_apClubs[i]))
            m_atShaders[i] =
                CQvEShader::CreateFromTextureT(m_atTextures[i], kBlendSrcAlpha, kBlendInvSrcAlpha, kBlendOpAdd);
    }
}

void CFieldShields::ReleaseTextures()
{
    m_bTexturesMade = false;
    for (int i = 0; i < 2; ++i)
    {
        m_atShaders[i] = CQvEShader();
        m_atTextures[i].Release();
    }
}

void CFieldShields::RenderExtra()
{
    if (qvfx::MatchKind() == 5 || m_fTimer <= 0.0f)
        return;
    // What the interface queued so far is drawn before the shields go into the scene.
    g_t2DTools.Flush();
    CQvEBatchRender* batch = CQvEBatchRender::s_pDefault;
    if (!batch)
        return;
    if (!m_bTexturesMade)
        MakeTextures();
    const float alpha = Alpha(m_fTimer);
    // Interface x runs along world z, interface y along world x; the square's centre sits on the spot.
    const CQvEVector3 up(0.0f, 1.0f, 0.0f), interfaceX(0.0f, 0.0f, 1.0f);
    const float uv[4] = {0.0f, 1.0f, 1.0f, 0.0f};
    const uint32_t first = batch->GetQueue().count;
    for (int i = 0; i < 2; ++i)
        if (!m_atShaders[i].IsEmpty())
            batch->AddQuad3D(kCentres[i], up, interfaceX, kLayoutSize * kWorldPerUnit * 0.5f, m_atShaders[i], uv,
                             0xFFFFFFFFu, alpha);
    batch->BatchRender(first, CQvEMatrix(), 0xFFFFFFFFu);
}
