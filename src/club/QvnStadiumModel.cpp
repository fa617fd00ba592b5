// The stadium's 3-D description as the program completes it: buildings
// around an empty surroundings model, the shield and the name banner.
#include <cmath>

#include "club/QvnStadium.h"
#include "core/QvECrc32.h"
#include "core/QvEProfiler.h"
#include "core/math/QvEMath.h"
#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderResource.h"
#include "render/textures/QvETexture.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelResource.h"
#include "ui/QvEFont.h"
#include "ui/QvEUI.h"

namespace {

constexpr int kAttempts = 100;
constexpr float kTexelsPerUnit = 0.033333335f;

float Uniform() { return float(RandomNext() & 0x7FFF) / 32767.0f; }

float Tiles(float length) { return std::round(length * kTexelsPerUnit); }

struct SBuilding
{
    float minX, minZ, maxX, maxZ, height;
};

// One draw group over the indices from `first` on.
void CloseGroup(CQvEModelResource& res, uint32_t first, const char* shader)
{
    CQvEModelResource::IndexGroup group;
    group.m_uFirstIndex = first;
    group.m_uIndexCount = res.m_tMesh.m_arrIndices.count - first;
    group.m_hShader = CQvEString(shader);
    group.ComputeVertexRange(res.m_tMesh);
    res.m_arrGroups.Append(group);
}

void AddVertex(CQvESubModel& mesh, float x, float y, float z, float u, float v)
{
    mesh.m_arrPositions.Append(CQvEVector3(x, y, z));
    mesh.m_arrUV0.Append(CQvEVector2(u, v));
}

} // namespace

void CQvnStadium::ModelInfo::ComputeProceduralBuildingsIfEmpty()
{
    CQvEModel model = CQvEModel::Load((m_sSurroundings + ".qom").c_str(), "");
    CQvEModelResource* res = model.GetResource();
    if (!res || res->m_tMesh.m_arrPositions.count || res->m_arrGroups.count || res->m_arrChildren.count)
        return;
    CQvEProfileScope scope("CQvnStadium::ModelInfo::ComputeProceduralBuildingsIfEmpty");
    res->Reset();

    TQvEDArray<SBuilding> boxes;
    for (int attempt = 0; attempt < kAttempts; ++attempt)
    {
        const float w = 20.0f + 20.0f * Uniform();
        const float h = w / 2.0f;
        const float height = 20.0f + 20.0f * Uniform();
        const float z = 500.0f * Uniform() - 200.0f;
        const float x = 500.0f * Uniform() - 300.0f;
        // Nothing stands on the stadium's own ground.
        if (x + h > -70.0f && x - h < 70.0f && z + h > -100.0f && z - h < 100.0f)
            continue;
        boxes.Append(SBuilding{x - h, z - h, x + h, z + h, height});
    }

    CQvESubModel& mesh = res->m_tMesh;
    for (const SBuilding& b : boxes)
    {
        const uint32_t first = mesh.m_arrPositions.count;
        const float corners[5][2] = {
            {b.minX, b.maxZ}, {b.maxX, b.maxZ}, {b.maxX, b.minZ}, {b.minX, b.minZ}, {b.minX, b.maxZ}};
        const float edges[4] = {b.maxX - b.minX, b.maxZ - b.minZ, b.maxX - b.minX, b.maxZ - b.minZ};
        float u = 0.0f;
        for (int c = 0; c < 5; ++c)
        {
            AddVertex(mesh, corners[c][0], 0.0f, corners[c][1], u, Tiles(b.height));
            AddVertex(mesh, corners[c][0], b.height, corners[c][1], u, 0.0f);
            if (c < 4)
                u += Tiles(edges[c]);
        }
        for (uint32_t q = 0; q < 8; q += 2)
            for (uint32_t k : {0u, 2u, 1u, 1u, 2u, 3u})
                mesh.m_arrIndices.Append(first + q + k);
    }
    CloseGroup(*res, 0, "building_test_01");

    const uint32_t roofs = mesh.m_arrIndices.count;
    for (const SBuilding& b : boxes)
    {
        const uint32_t k = mesh.m_arrPositions.count;
        const float tx = Tiles(b.maxX - b.minX), tz = Tiles(b.maxZ - b.minZ);
        AddVertex(mesh, b.minX, b.height, b.maxZ, 0.0f, tz);
        AddVertex(mesh, b.maxX, b.height, b.maxZ, tx, tz);
        AddVertex(mesh, b.minX, b.height, b.minZ, 0.0f, 0.0f);
        AddVertex(mesh, b.maxX, b.height, b.minZ, tx, 0.0f);
        for (uint32_t i : {0u, 1u, 2u, 1u, 3u, 2u})
            mesh.m_arrIndices.Append(k + i);
    }
    CloseGroup(*res, roofs, "concrete");

    // Normals from the triangles.
    mesh.m_arrNormals.SetCount(mesh.m_arrPositions.count);
    for (CQvEVector3& n : mesh.m_arrNormals)
        n = CQvEVector3(0.0f, 0.0f, 0.0f);
    for (uint32_t i = 0; i + 2 < mesh.m_arrIndices.count; i += 3)
    {
        const uint32_t a = mesh.m_arrIndices[i], b = mesh.m_arrIndices[i + 1], c = mesh.m_arrIndices[i + 2];
        CQvEVector3 n;
        n.Cross(mesh.m_arrPositions[b] - mesh.m_arrPositions[a], mesh.m_arrPositions[c] - mesh.m_arrPositions[a]);
        mesh.m_arrNormals[a] = mesh.m_arrNormals[a] + n;
        mesh.m_arrNormals[b] = mesh.m_arrNormals[b] + n;
        mesh.m_arrNormals[c] = mesh.m_arrNormals[c] + n;
    }
    for (CQvEVector3& n : mesh.m_arrNormals)
    {
        const float length = n.Length();
        n = length > 0.0f ? n / length : CQvEVector3(0.0f, 1.0f, 0.0f);
    }
    res->ComputeBounds();
    res->m_uFlags |= QV_MODEL_STREAMS_STALE;
    CQvEReadWriteLock& lock = CQvEModel::GetLock();
    lock.LockWrite();
    model.Release();
    lock.UnlockWrite();
}

namespace {

QvnDrawClubShieldFn s_pfnDrawClubShield = nullptr;

void SetFirstTexture(const char* shaderName, const CQvETexture& texture)
{
    CQvEShader shader(shaderName);
    CQvEShaderResource* res = shader.GetResource();
    if (res && res->m_arrTextures.count > 0)
        res->m_arrTextures[0].m_tTexture = texture;
}

// Interface drawing into a render-target texture: a scene open, no depth
// test, the plain shader context, the interface's offset at 0 and its
// scale as given; the target, viewport, colour mask and all the rest are
// put back on leaving. A texture whose surface cannot be had is not drawn
// into at all, so that nothing lands on the target of the moment.
class CTextureDrawing
{
public:
    CTextureDrawing(CQvETexture& texture, float scaleX, float scaleY, uint32_t clear) : m_pDevice(g_pQvED3DDevice)
    {
        CQvED3DDevice* d = m_pDevice;
        // The render target's device objects are made on first use.
        texture.GetD3DBaseTexture();
        const CQvETextureResource* res = texture.m_pResource;
        if (!d || !d->m_pDevice || !g_pQvEUI || !res || !res->m_pSurface)
            return;
        m_bActive = true;
        // What the interface queued so far goes where it was meant to.
        g_t2DTools.Flush();
        m_bOwnScene = !d->m_bInScene;
        if (m_bOwnScene)
        {
            d->m_bInScene = true;
            d->m_pDevice->BeginScene();
        }
        m_uDepth = d->GetRenderState(plat::D3DRS_ZENABLE);
        d->SetRenderState(plat::D3DRS_ZENABLE, 0);
        m_uSavedKey = g_uShaderContextKey;
        g_uShaderContextKey = 0;
        for (int i = 0; i < 2; ++i)
        {
            m_afScale[i] = g_pQvEUI->m_fScale[i];
            m_afOffset[i] = g_pQvEUI->m_fOffset[i];
            g_pQvEUI->m_fOffset[i] = 0.0f;
        }
        g_pQvEUI->m_fScale[0] = scaleX;
        g_pQvEUI->m_fScale[1] = scaleY;
        m_af2DScale[0] = g_tDeviceApp.m_fScale2DX;
        m_af2DScale[1] = g_tDeviceApp.m_fScale2DY;
        g_tDeviceApp.m_fScale2DX = g_tDeviceApp.m_fScale2DY = 1.0f;
        m_tScope.Begin(texture, 0, 15, true);
        const float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        d->SetViewport(CQvED3DDevice::ViewportFromRect(texture, whole));
        d->m_pDevice->Clear(0, nullptr, plat::D3DCLEAR_TARGET, clear, 1.0f, 0);
    }
    ~CTextureDrawing()
    {
        if (!m_bActive)
            return;
        CQvED3DDevice* d = m_pDevice;
        g_t2DTools.Flush();
        m_tScope.End();
        g_tDeviceApp.m_fScale2DX = m_af2DScale[0];
        g_tDeviceApp.m_fScale2DY = m_af2DScale[1];
        for (int i = 0; i < 2; ++i)
        {
            g_pQvEUI->m_fScale[i] = m_afScale[i];
            g_pQvEUI->m_fOffset[i] = m_afOffset[i];
        }
        g_uShaderContextKey = m_uSavedKey;
        d->SetRenderState(plat::D3DRS_ZENABLE, m_uDepth);
        if (m_bOwnScene)
        {
            d->m_pDevice->EndScene();
            d->m_bInScene = false;
        }
    }
    CTextureDrawing(const CTextureDrawing&) = delete;
    CTextureDrawing& operator=(const CTextureDrawing&) = delete;

    bool IsActive() const { return m_bActive; }

private:
    CQvED3DDevice* m_pDevice;
    bool m_bActive = false;
    bool m_bOwnScene = false;
    DWORD m_uDepth = 0;
    uint32_t m_uSavedKey = 0;
    float m_afScale[2] = {1.0f, 1.0f};
    float m_afOffset[2] = {0.0f, 0.0f};
    float m_af2DScale[2] = {1.0f, 1.0f};
    CQvERenderTargetScope m_tScope;
};

bool CanDrawIntoTextures() { return g_pQvED3DDevice && g_pQvED3DDevice->m_pDevice && g_pQvEUI; }

} // namespace

void QvnSetDrawClubShield(QvnDrawClubShieldFn draw) { s_pfnDrawClubShield = draw; }

QvnDrawClubShieldFn QvnDrawClubShield() { return s_pfnDrawClubShield; }

bool QvnRenderClubShield(CQvETexture& texture, const CQvnEquipo* club)
{
    if (!CanDrawIntoTextures() || !texture.m_pResource)
        return false;
    const CQvETextureResource* res = texture.m_pResource;
    // The shield's square fills the texture.
    CTextureDrawing drawing(texture, float(res->m_uRequestedWidth) / kQvnClubShieldLayout,
                            float(res->m_uRequestedHeight) / kQvnClubShieldLayout, 0x00000000u);
    if (!drawing.IsActive())
        return false;
    if (s_pfnDrawClubShield)
        s_pfnDrawClubShield(club);
    return true;
}

void CQvnStadium::ModelInfo::RenderShieldAndBanner(CQvnEquipo* club, const CQvEString& name)
{
    if (!CanDrawIntoTextures())
        return;
    CQvETexture shieldTexture;
    shieldTexture.CreateRenderTarget("Stadium_shield", 256, 256, plat::D3DFMT_A8R8G8B8, false);
    if (QvnRenderClubShield(shieldTexture, club))
    {
        SetFirstTexture("SHIELD_00", shieldTexture);
        SetFirstTexture("SHIELD", shieldTexture);
    }

    CQvETexture bannerTexture;
    if (CQvEShader("BANNER_STADIUM").GetResource())
    {
        bannerTexture.CreateRenderTarget("Stadium_banner", 512, 64, plat::D3DFMT_A8R8G8B8, false);
        bool drawn = false;
        {
            CTextureDrawing drawing(bannerTexture, 1.0f, 1.0f, 0xFF20158Bu);
            const CQvETextureResource* res = bannerTexture.m_pResource;
            if (drawing.IsActive() && res)
            {
                drawn = true;
                if (CQvEFont* font = CQvEFont::GetNamed("h1"))
                {
                    CQvEString upper;
                    upper.AssignUpper(name);
                    // Centred (the font's alignment 2) on the banner, opaque white, at 0.8 x 0.8.
                    const float width = font->GetTextWidth(upper.c_str()) * 0.8f;
                    font->DrawText(float(res->m_uWidth) / 2.0f - 2.0f - width / 2.0f,
                                   float(res->m_uHeight) / 2.0f - 32.0f, upper.c_str(), 0xFFFFFFFFu, 0.8f, 0.8f, 2, 0,
                                   0.0f, 0.0f, 0.0f, 0.0f);
                }
            }
        }
        if (drawn)
            SetFirstTexture("BANNER_STADIUM", bannerTexture);
    }

    // Release takes the texture lock; the shaders keep their own references.
    shieldTexture.Release();
    bannerTexture.Release();
}
