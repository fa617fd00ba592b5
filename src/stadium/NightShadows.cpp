#include "stadium/NightShadows.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/QvEBatchRender.h"
#include "render/QvED3DDevice.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShaderResource.h"
#include "scene/QvECamera.h"
#include "scene/model/QvEModel.h"
#include "stadium/MatchSceneEffects.h"

using namespace plat;

int32_t CNightShadows::s_iType = -1;

namespace {

constexpr float kGround = 0.05f;
constexpr uint32_t kFormat = QV_BATCH_POSITIONS | QV_BATCH_COLORS | 0x100;

bool IsShown(CQvE3DObject* object) { return object && object->IsVisible(); }

} // namespace

CNightShadows::CNightShadows() = default;

CNightShadows::~CNightShadows()
{
    m_hShadowShader.Release();
    m_hSceneShader.Release();
    m_hLowShader.Release();
    m_iAtlas.Release();
}

void CNightShadows::ReInit()
{
    CQvE3DObject::ReInit();
    m_hShadowShader.LoadFromFile("NightShadows", "NightShadows_Shadow");
    m_hSceneShader.LoadFromFile("DA_Vertex_Alpha", "NightShadows_Scene");
    if (CQvEShaderResource* res = m_hSceneShader.GetResource())
        res->m_uFlags |= 0x10;
    m_hLowShader.LoadFromFile("DA_Vertex_Alpha", "NightShadows_Low");
    CQvETexture particles;
    particles.Load("Particles", 0);
    qvfx::SetShaderTexture(m_hLowShader, 0, particles);
    particles.Release();
    m_hLowShader.m_uPassFlags = 4;
    if (g_pQvED3DDevice && g_pQvED3DDevice->m_pDevice)
    {
        const uint32_t side = std::max<uint32_t>(1, g_pQvED3DDevice->m_tDefaultState.m_tViewport.Width / 2);
        CQvEPostProcess::Get().GetRenderTarget(m_iAtlas, side, side, 0, 0, 0);
    }
    m_tLocalBounds = CQvEBox(CQvEVector3(-1000.0f, -1000.0f, -1000.0f), CQvEVector3(1000.0f, 1000.0f, 1000.0f));
}

void CNightShadows::Done()
{
    ReleaseId();
    m_iAtlas.Release();
}

void CNightShadows::AddCaster(CQvE3DObject* object)
{
    Caster c;
    c.m_pObject = object;
    m_arrCasters.Append(c);
}

uint32_t CNightShadows::AssignCells(const CQvEVector3& eye)
{
    std::vector<uint32_t> visible;
    for (uint32_t i = 0; i < m_arrCasters.count; ++i)
    {
        m_arrCasters[i].m_fLeft = -1.0f;
        if (IsShown(m_arrCasters[i].m_pObject))
            visible.push_back(i);
    }
    // The atlas has 25 cells: with more casters the nearest get them.
    if (visible.size() > kMaxCells)
    {
        auto distance = [&](uint32_t i) {
            const CQvEVector3 d = m_arrCasters[i].m_pObject->GetWorldPosition() - eye;
            return d.x * d.x + d.y * d.y + d.z * d.z;
        };
        std::stable_sort(visible.begin(), visible.end(),
                         [&](uint32_t a, uint32_t b) { return distance(a) < distance(b); });
        visible.resize(kMaxCells);
        std::sort(visible.begin(), visible.end());
    }
    uint32_t n = 0;
    for (uint32_t i : visible)
    {
        Caster& c = m_arrCasters[i];
        c.m_fLeft = 0.2f * float(n % kAtlasSide);
        c.m_fTop = 0.2f * float(n / kAtlasSide);
        c.m_fRight = c.m_fLeft + 0.2f;
        c.m_fBottom = c.m_fTop + 0.2f;
        ++n;
    }
    return n;
}

void CNightShadows::BuildQuads(const CQvEVector3& position, float boundsTop, const Caster& cell,
                               SQuad out[kQuadsPerCaster])
{
    const float x = position.x, z = position.z;
    const float h = std::clamp(boundsTop * 0.6666667f, 0.2f, 1.0f);
    const CQvEVector3 a(x, kGround, z - 2.0f), b(x, kGround, z + 2.0f);
    const int32_t column = int32_t((z + 16.0f) * 0.03125f);
    uint32_t q = 0;
    for (int32_t j = 0; j < 5; ++j)
    {
        const float rowZ = 32.0f * float(column) - 64.0f + 32.0f * float(j);
        for (const float side : {-35.0f, 35.0f})
        {
            const float len = side < 0.0f ? (x + 35.0f) * 0.1f + 1.0f : (35.0f - x) * 0.1f + 1.0f;
            float nx = x - side, nz = z - rowZ;
            const float l = std::sqrt(nx * nx + nz * nz);
            if (l > 0.0f)
            {
                nx = nx / l * len;
                nz = nz / l * len;
            }
            SQuad& quad = out[q++];
            quad.m_aCorners[0] = a;
            quad.m_aCorners[1] = b;
            quad.m_aCorners[2] = CQvEVector3(a.x + nx, kGround, a.z + nz);
            quad.m_aCorners[3] = CQvEVector3(b.x + nx, kGround, b.z + nz);
            quad.m_aUV[0] = CQvEVector2(cell.m_fLeft, cell.m_fBottom);
            quad.m_aUV[1] = CQvEVector2(cell.m_fRight, cell.m_fBottom);
            quad.m_aUV[2] = CQvEVector2(cell.m_fLeft, cell.m_fTop);
            quad.m_aUV[3] = CQvEVector2(cell.m_fRight, cell.m_fTop);
            const float alpha = std::max(0.0f, 0.2f - 0.02f * len) * h;
            quad.m_uColour = (uint32_t(alpha * 255.0f) << 24) | 0x00FFFFFFu;
        }
    }
}

void CNightShadows::RefreshCasters()
{
    // Outside a match (the stadium on its own) the casters are the ones added by hand.
    if (!qvfx::g_tMatchSceneHooks.shadowCasters || !qvfx::MatchLoaded())
        return;
    TQvEDArray<CQvE3DObject*> casters;
    qvfx::g_tMatchSceneHooks.shadowCasters(casters);
    m_arrCasters.SetCount(0);
    for (CQvE3DObject* caster : casters)
        AddCaster(caster);
}

void CNightShadows::Render()
{
    // Players are dressed, replaced and substituted after the lighting was set: a list kept from then would
    // point at models already freed.
    RefreshCasters();
    if (qvfx::MatchKind() == 5 || m_arrCasters.count == 0)
        return;
    if (g_tPostEffectSettings.m_iShadowQuality < 2 || m_iAtlas.IsNull())
        RenderLow();
    else
        RenderHigh();
}

void CNightShadows::RenderLow()
{
    CQvEBatchRender* batch = CQvEBatchRender::s_pDefault;
    if (!batch)
        return;
    const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (const Caster& c : m_arrCasters)
    {
        if (!IsShown(c.m_pObject))
            continue;
        const CQvEVector3 p = c.m_pObject->GetWorldPosition();
        const CQvEBox& box = c.m_pObject->GetLocalBounds();
        const float size = std::clamp(box.max.y - box.min.y, 0.2f, 2.0f) * 0.75f;
        batch->AddQuad3D(CQvEVector3(p.x, kGround, p.z), CQvEVector3(0.0f, 1.0f, 0.0f), CQvEVector3(1.0f, 0.0f, 0.0f),
                         size, m_hLowShader, uv, 0x80FFFFFFu, -1.0f);
    }
}

void CNightShadows::RenderHigh()
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    CQvECamera* camera = qvfx::CurrentCamera();
    CQvEBatchRender* batch = CQvEBatchRender::s_pDefault;
    if (!d || !camera || !batch)
        return;
    const uint32_t savedKey = g_uShaderContextKey;
    SQvERenderTargetState saved;
    d->GetRenderTargetState(saved);
    CQvETexture atlas = m_iAtlas.Acquire();
    d->SetRenderTargetTexture(atlas, 15);
    d->Clear(0);

    CQvEVector3 eye, target, up;
    camera->GetView(eye, target, up);
    const float nearPlane = camera->m_fNear, farPlane = camera->m_fFar;
    const float fovH = camera->m_fFovH, fovV = camera->m_fFovV;
    const uint32_t drawn = AssignCells(eye);
    camera->SetNearFar(0.01f, 10.0f);
    camera->SetFovAspect(1.0f, 1.0f);
    // The atlas camera looks from a fixed side, slightly down on the caster.
    CQvEVector3 along(0.86f, 0.01f, 0.0f);
    along = along / along.Length();
    const CQvEVector3 offset(along.x * 4.0f, along.y * 4.0f + 1.02f, along.z * 4.0f);
    const CQvEResolution side{int32_t(atlas.m_pResource ? atlas.m_pResource->m_uWidth : 0),
                              int32_t(atlas.m_pResource ? atlas.m_pResource->m_uHeight : 0)};
    for (const Caster& c : m_arrCasters)
    {
        if (c.m_fLeft < 0.0f)
            continue;
        D3DVIEWPORT9 v{};
        v.X = DWORD(c.m_fLeft * float(side.m_iWidth));
        v.Y = DWORD(c.m_fTop * float(side.m_iHeight));
        v.Width = DWORD(0.2f * float(side.m_iWidth));
        v.Height = DWORD(0.2f * float(side.m_iHeight));
        v.MaxZ = 1.0f;
        d->SetViewport(v);
        const CQvEVector3 p = c.m_pObject->GetWorldPosition();
        const CQvEVector3 focus(p.x, p.y + 1.02f * 0.5f, p.z);
        CQvEVector3 right, camUp;
        right.Cross(CQvEVector3(0.0f, 1.0f, 0.0f), along);
        camUp.Cross(along, right);
        camera->SetLookAt(focus + offset - CQvEVector3(0.0f, 1.02f * 0.5f, 0.0f), focus, camUp);
        camera->MakeCurrent(true);
        c.m_pObject->m_tModel.RenderObject(c.m_pObject, 1.0f, 3 | CQvEModel::DRAW_NOW, &m_hShadowShader);
    }
    camera->SetNearFar(nearPlane, farPlane);
    camera->SetFovAspect(fovH, fovV);
    camera->SetLookAt(eye, target, up);
    camera->MakeCurrent(true);

    CQvERenderTargetHandle blurred;
    const float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    CQvEPostProcess::Get().BlurRect(blurred, m_iAtlas, whole, 4.0f);
    qvfx::SetShaderTexture(m_hSceneShader, 0, blurred.IsNull() ? atlas : blurred.GetTexture());
    atlas.Release();
    d->SetRenderTarget(saved.m_pColor, saved.m_pDepth, 15);
    d->SetViewport(saved.m_tViewport);
    if (drawn == 0)
    {
        g_uShaderContextKey = savedKey;
        return;
    }

    batch->ReserveQuadIndices(drawn * kQuadsPerCaster * 6);
    CQvEToRender* item = batch->AddToRender(m_hSceneShader, drawn * kQuadsPerCaster * 4, drawn * kQuadsPerCaster * 6,
                                            kFormat, batch->GetQuadIndices().data);
    if (item && item->m_pPositions && item->m_pColors && item->m_pUV[0])
    {
        uint32_t v = 0;
        for (const Caster& c : m_arrCasters)
        {
            if (c.m_fLeft < 0.0f)
                continue;
            SQuad quads[kQuadsPerCaster];
            const CQvEBox& box = c.m_pObject->GetLocalBounds();
            BuildQuads(c.m_pObject->GetWorldPosition(), box.max.y, c, quads);
            for (const SQuad& q : quads)
                for (int k = 0; k < 4; ++k, ++v)
                {
                    item->m_pPositions[v] = q.m_aCorners[k];
                    item->m_pColors[v] = q.m_uColour;
                    item->m_pUV[0][v] = q.m_aUV[k];
                }
        }
    }
    blurred.Release();
    g_uShaderContextKey = savedKey;
}
