// The stencil shadow volumes of point lights: the frame's casters' volume
// meshes counted into the stencil buffer, then a darkening quad where the
// count is not zero.
#include "core/InputEngine.h"
#include "reflection/QvEEditorControlPort.h"
#include "render/QvED3DDevice.h"
#include "render/shaders/QvEShaderConstants.h"
#include "render/shadows/QvEAdvancedShadows.h"
#include "render/shadows/QvEShadowDraw.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/model/QvEModelResource.h"

using namespace plat;

bool CQvEAdvancedShadows::s_bVolumesSwitch = false;

namespace {

constexpr D3DRENDERSTATETYPE kCullMode = D3DRENDERSTATETYPE(22);
constexpr D3DRENDERSTATETYPE kColourWrite = D3DRENDERSTATETYPE(168);
constexpr int kKeyZ = 0x2C;
constexpr int kKeyX = 0x2D;
constexpr uint32_t kObjEditorOnly = 0x400;

// A debugging key counts only while the window has the focus.
bool KeyWithFocus(int key)
{
    return g_pInputEngine && g_pInputEngine->IsWindowFocused() && g_pInputEngine->IsKeyDown(key);
}

bool EditorExists() { return QvEEditorControlPort().Exists(); }

void WriteVector(CQvEShader& shader, const char* name, float x, float y, float z, float w)
{
    const float v[4] = {x, y, z, w};
    QvEWriteShaderValue(shader, name, v);
}

} // namespace

void CQvEAdvancedShadows::PrepareVolumeShaders()
{
    m_hVolumeFront.LoadFromFile("shadow_volume", "shadow_volume");
    m_hVolumeBack.LoadFromFile("shadow_volume", "shadow_volume_back");
    m_hVolumeDark.LoadFromFile("shadow_volume_dark", "shadow_volume_dark");
    // Front and back share one effect: each draw puts its own block back on the pass.
    QvESetPassBlock(m_hVolumeFront, QvEVolumeBlock(EQvEVolumeBlock::Front, QvEShaderPassFlags(m_hVolumeFront)));
    QvESetPassBlock(m_hVolumeBack, QvEVolumeBlock(EQvEVolumeBlock::Back, QvEShaderPassFlags(m_hVolumeBack)));
    QvESetPassBlock(m_hVolumeDark, QvEVolumeBlock(EQvEVolumeBlock::Dark, QvEShaderPassFlags(m_hVolumeDark)));
}

void CQvEAdvancedShadows::RenderShadowVolumes(CQvEShader& shader)
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!scene)
        return;
    const TQvEDArray<CQvE3DObject*>& visible = CQvERenderManager::ForScene(scene)->m_arrVisible;
    for (uint32_t i = 0; i < visible.count; ++i)
    {
        CQvE3DObject* object = visible[i];
        CQvEModelResource* res = object ? object->m_tModel.GetResource() : nullptr;
        if (!res || res->m_tMesh.m_arrPositions.count == 0)
            continue;
        if ((object->m_uObjectFlags & kObjEditorOnly) && !EditorExists())
            continue;
        if (object->m_fOpacity < 1.0f)
            continue;
        if ((object->m_uObjectFlags & CQvE3DObject::OBJ_SECTION) && !KeyWithFocus(kKeyZ))
            continue;
        object->GetWorldMatrix();
        // Built once, on the first frame the model casts.
        if (!res->m_pShadowModel)
            object->m_tModel.ComputeShadowVolume();
        if (res->m_pShadowModel)
            m_tCombo.AddObject(object, *res->m_pShadowModel);
    }
    m_tCombo.BatchRenderObjects(7, &shader);
}

void CQvEAdvancedShadows::RenderLightVolumes(const CQvETexture& target, const CQvERenderManager::Light& light,
                                             float scale)
{
    if (light.m_uType != 1 || (light.m_uFlag & 2))
        return;
    CQvED3DDevice* d = g_pQvED3DDevice;
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    if (!d || !d->m_pDevice || !camera)
        return;
    // The whole camera, so that its view-projection stays in step with the view.
    camera->Update();
    CQvEVector3 inView = light.m_vPosition;
    inView.TransformCoord(camera->m_mView);

    const CQvEVector3& p = light.m_vPosition;
    WriteVector(m_hVolumeFront, "g_vSVLightPos", p.x, p.y, p.z, 1.0f);
    WriteVector(m_hVolumeBack, "g_vSVLightPos", p.x, p.y, p.z, 1.0f);
    WriteVector(m_hVolumeDark, "g_vSVLightPos", inView.x, inView.y, inView.z, 1.0f);
    const float rangeInv = light.m_fRange != 0.0f ? 1.0f / light.m_fRange : QV_FLOAT_MAX;
    QvEWriteShaderValue(m_hVolumeDark, "g_fSVLightRangeInv", &rangeInv);
    WriteVector(m_hVolumeDark, "g_vSVLightColor", light.m_fColor[0] * scale, light.m_fColor[1] * scale,
                light.m_fColor[2] * scale, light.m_fIntensity);
    QvESetShaderTexture(m_hVolumeDark, 0, g_tShaderGlobals.tFloatZ);

    d->CheckResult(d->m_pDevice->Clear(0, nullptr, D3DCLEAR_STENCIL, 0, 1.0f, 0), "CQvED3DDevice haciendo Clear");
    const bool hideBack = KeyWithFocus(kKeyX);
    {
        CQvERenderStateScope colourWrites(kColourWrite, 0);
        WriteVector(m_hVolumeFront, "g_vSVColor", 0.5f, 0.5f, 0.0f, 1.0f);
        d->SetRenderState(kCullMode, 3);
        QvESetPassBlock(m_hVolumeFront, QvEVolumeBlock(EQvEVolumeBlock::Front, QvEShaderPassFlags(m_hVolumeFront)));
        RenderShadowVolumes(m_hVolumeFront);
        if (!hideBack)
        {
            WriteVector(m_hVolumeBack, "g_vSVColor", 0.5f, 0.0f, 0.5f, 1.0f);
            CQvERenderStateScope cull(kCullMode, 2);
            QvESetPassBlock(m_hVolumeBack, QvEVolumeBlock(EQvEVolumeBlock::Back, QvEShaderPassFlags(m_hVolumeBack)));
            RenderShadowVolumes(m_hVolumeBack);
        }
        d->SetRenderState(kCullMode, 3);
    }
    if (hideBack)
        return;
    const CQvETextureResource* res = target.m_pResource;
    const uint32_t width = res ? res->m_uWidth : d->m_tPresentParams.BackBufferWidth;
    const uint32_t height = res ? res->m_uHeight : d->m_tPresentParams.BackBufferHeight;
    const float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    CQvEPostProcess::Get().DrawRect(width, height, whole, 0xFFFFFFFF, &m_hVolumeDark);
}
