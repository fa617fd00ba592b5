#include "screens/widgets/QvnUIEquipationModel.h"

#include <algorithm>
#include <cmath>

#include "core/QvECase.h"
#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "match/player/QvSoccerPlayerModel.h"
#include "platform/d3dx/D3DXMath.h"
#include "render/QvE2DTools.h"
#include "render/QvEContextKey.h"
#include "render/QvED3DDevice.h"
#include "render/QvERenderManager.h"
#include "render/shaders/QvEShaderConstants.h"
#include "render/shadows/QvEShadowDraw.h"
#include "render/textures/QvETexture.h"
#include "scene/QvE3DPhysiqueObject.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/model/QvEModelResource.h"
#include "ui/QvEUI.h"

namespace {

constexpr const char* kModelName = "Kit_Editor_Player";
constexpr const char* kModelFile = "Kit_Editor_Player.qom";
constexpr const char* kColourNames[9] = {"g_colShirtA",  "g_colShirtB", "g_colShirtC", "g_colShortsA", "g_colShortsB",
                                         "g_colShortsC", "g_colSocksA", "g_colSocksB", "g_colSocksC"};

void WriteFloats(CQvEShader& shader, const char* name, float a, float b = 0.0f, float c = 0.0f, float d = 0.0f)
{
    const float v[4] = {a, b, c, d};
    QvEWriteShaderValue(shader, name, v);
}

void WriteColour(CQvEShader& shader, const char* name, const CQvEColor& colour)
{
    WriteFloats(shader, name, colour.r, colour.g, colour.b, colour.a);
}

// The shirt-number texture every kit material samples last: "Dorsal_%d" with 0.
CQvEString NumberTextureName() { return CQvEString::FromFormat("Dorsal_%d", 0); }

// A shirt-number texture made for the preview shows no number until one is drawn into it.
void ClearNumberTexture(CQvED3DDevice& d)
{
    CQvETexture number;
    number.Load(NumberTextureName().c_str(), 0);
    number.GetD3DBaseTexture();
    CQvERenderTargetScope scope;
    scope.Begin(number, 0, 15, true);
    const float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    d.SetViewport(CQvED3DDevice::ViewportFromRect(number, whole));
    d.GetDevice()->Clear(0, nullptr, plat::D3DCLEAR_TARGET, 0, 1.0f, 0);
    scope.End();
}

} // namespace

CQvnUIEquipationModel::SKit CQvnUIEquipationModel::GetKit(const CQvnEquipo::SLayout& layout, bool home, bool keeper)
{
    const CQvnEquipo::SLayout::SPrenda* garments[3] = {&layout.awayShirt, &layout.awayShorts, &layout.awaySocks};
    if (keeper)
    {
        garments[0] = &layout.keeperShirt;
        garments[1] = &layout.keeperShorts;
        garments[2] = &layout.keeperSocks;
    }
    else if (home)
    {
        garments[0] = &layout.homeShirt;
        garments[1] = &layout.homeShorts;
        garments[2] = &layout.homeSocks;
    }
    SKit kit;
    for (int i = 0; i < 3; ++i)
    {
        kit.aTemplates[i] = garments[i]->sTemplate;
        kit.aColors[3 * i] = garments[i]->colA;
        kit.aColors[3 * i + 1] = garments[i]->colB;
        kit.aColors[3 * i + 2] = garments[i]->colC;
    }
    return kit;
}

uint32_t CQvnUIEquipationModel::KitCrc(const SKit& kit)
{
    uint32_t reg = 0xFFFFFFFFu;
    for (const CQvEString& name : kit.aTemplates)
        Crc32Update(name.c_str(), name.Length(), reg);
    for (const CQvEColor& colour : kit.aColors)
    {
        const uint32_t argb = colour.ToARGB();
        const uint8_t bytes[4] = {static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 8),
                                  static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 24)};
        Crc32Update(bytes, 4, reg);
    }
    return ~reg;
}

CQvEString CQvnUIEquipationModel::MaterialName(const SKit& kit)
{
    return CQvEString::FromFormat("Soccer_Player_editor_0x%08x", KitCrc(kit));
}

CQvnUIEquipationModel::~CQvnUIEquipationModel()
{
    delete m_pObject;
    m_tModel.Clear();
}

void CQvnUIEquipationModel::Load(const CQvnEquipo::SLayout& layout)
{
    // One model for every preview, shared once made: its first material is the shown kit's.
    if (IsModelCached(kModelName, ""))
        m_tModel = CQvEModel::Load(kModelName, "");
    else
    {
        const CQvEModel source = CQvEModel::Load(kModelFile, "");
        m_tModel = CQvEModel::Load(kModelName, "");
        CQvEModelResource* res = m_tModel.GetResource();
        if (res && source.HasGeometry())
            res->Copy(*source.GetResource());
        else
            LogPrintf("#![CQvnUIEquipationModel] Falta el modelo '%s'\n", kModelFile);
    }
    ApplyKit(layout, true, false);
    if (!m_pObject)
        m_pObject = new CQvE3DPhysiqueObject;
    m_pObject->SetModel(m_tModel);
}

void CQvnUIEquipationModel::ApplyKit(const CQvnEquipo::SLayout& layout, bool home, bool keeper)
{
    m_tKit = GetKit(layout, home, keeper);
    m_sMaterial = MaterialName(m_tKit);

    const CQvEString numberName = NumberTextureName();
    CQvETexture number;
    number.Load(numberName.c_str(), 0);
    if (number.m_pResource && !(number.m_pResource->m_uFlags & QV_TEXTURE_RENDER_TARGET))
    {
        number.CreateRenderTarget(numberName.c_str(), 64, 64, plat::D3DFMT_A8R8G8B8, false);
        m_bClearNumber = true;
    }

    CQvEShader material =
        QvMaterialInstance(QvPixelShader3() ? "Soccer_Player" : "Soccer_Player_Low", m_sMaterial.c_str());
    if (material.GetResource())
    {
        const char* textures[6] = {"KitPlayerBody_Fair_AA_D",
                                   "m300_body_SJ Normal",
                                   "KitPlayerTemplateMask",
                                   QvPlainKitTemplate(m_tKit.aTemplates[0].c_str()),
                                   QvPlainKitTemplate(m_tKit.aTemplates[1].c_str()),
                                   QvPlainKitTemplate(m_tKit.aTemplates[2].c_str())};
        for (uint32_t slot = 0; slot < 6; ++slot)
        {
            CQvETexture texture;
            texture.Load(textures[slot], 0);
            QvESetShaderTexture(material, slot, texture);
        }
        QvESetShaderTexture(material, 6, number);
        for (int i = 0; i < 9; ++i)
            WriteColour(material, kColourNames[i], m_tKit.aColors[i]);
        WriteFloats(material, "g_colBoots", 1.0f, 1.0f, 1.0f, 1.0f);
        WriteFloats(material, "g_vDiffuse", 0.5f, 0.4f, 0.5f, 1.0f);
        WriteFloats(material, "g_fSpecular", 0.12f);
        WriteFloats(material, "g_vEmissive", 0.5f, 0.6f, 0.5f, 1.0f);
        WriteFloats(material, "g_fGloss", 11.0f);
        WriteFloats(material, "g_fDepth", 0.5f);
    }
    // Only the preview's own model: before Load the handle holds the cache's empty one.
    CQvEModelResource* res = m_tModel.GetResource();
    if (res && res->m_arrGroups.count && QvStrICmp(m_tModel.GetFileName(), kModelName) == 0)
        res->m_arrGroups[0].m_hShader = m_sMaterial;
}

void CQvnUIEquipationModel::SetGarmentColors(int garment, const CQvEColor& a, const CQvEColor& b, const CQvEColor& c)
{
    const CQvEColor colours[3] = {a, b, c};
    CQvEShader material(m_sMaterial.c_str());
    for (int i = 0; i < 3; ++i)
    {
        m_tKit.aColors[3 * garment + i] = colours[i];
        if (material.GetResource())
            WriteColour(material, kColourNames[3 * garment + i], colours[i]);
    }
}

void CQvnUIEquipationModel::SetShirtColors(const CQvEColor& a, const CQvEColor& b, const CQvEColor& c)
{
    SetGarmentColors(0, a, b, c);
}

void CQvnUIEquipationModel::SetShortsColors(const CQvEColor& a, const CQvEColor& b, const CQvEColor& c)
{
    SetGarmentColors(1, a, b, c);
}

void CQvnUIEquipationModel::SetSocksColors(const CQvEColor& a, const CQvEColor& b, const CQvEColor& c)
{
    SetGarmentColors(2, a, b, c);
    CQvEShader material(m_sMaterial.c_str());
    if (material.GetResource())
        WriteFloats(material, "g_colBoots", 1.0f, 1.0f, 1.0f, 1.0f);
}

void CQvnUIEquipationModel::DrawModel(CQvECamera& camera, int64_t left, int64_t top, int64_t right, int64_t bottom,
                                      float aspect)
{
    CQvED3DDevice& d = *g_pQvED3DDevice;
    camera.SetAspect(aspect);
    camera.Update();
    plat::D3DVIEWPORT9 viewport{};
    viewport.X = DWORD(left);
    viewport.Y = DWORD(top);
    viewport.Width = DWORD(right - left);
    viewport.Height = DWORD(bottom - top);
    viewport.MinZ = 0.0f;
    viewport.MaxZ = 1.0f;
    d.SetViewport(viewport);
    d.GetDevice()->Clear(0, nullptr, plat::D3DCLEAR_ZBUFFER, 0, 1.0f, 0);

    // Always the same side to the camera: turned, then carried along the camera's turn.
    CQvEMatrix yaw, pitch, inverseView;
    plat::D3DXMatrixRotationY(&yaw, 0.55f);
    plat::D3DXMatrixRotationX(&pitch, -0.15f);
    plat::D3DXMatrixTranspose(&inverseView, &camera.m_mView);
    inverseView.m[0][3] = inverseView.m[1][3] = inverseView.m[2][3] = 0.0f;
    inverseView.m[3][0] = inverseView.m[3][1] = inverseView.m[3][2] = 0.0f;
    inverseView.m[3][3] = 1.0f;
    CQvEMatrix world = yaw * pitch * inverseView;

    // Far enough along the view for the model's largest extent to fill 0.62 of the wider half-angle.
    const CQvEBox box = m_tModel.GetBoundingBox();
    const float extent = std::max({box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z});
    const float tangent = std::max(camera.m_fTanHalfFovH, camera.m_fTanHalfFovV);
    if (!(tangent > 0.0f) || !(extent > 0.0f))
        return;
    CQvEVector3 direction = camera.GetDirection();
    plat::D3DXVec3Normalize(&direction, &direction);
    const CQvEVector3 centre = (box.min + box.max) * (0.5f * g_pQvEUI->m_fScale[0]);
    CQvEVector3 turned;
    plat::D3DXVec3TransformNormal(&turned, &centre, &inverseView);
    const CQvEVector3 position = camera.GetWorldPosition() + direction * (0.62f * extent / tangent) - turned;
    world.m[3][0] = position.x;
    world.m[3][1] = position.y;
    world.m[3][2] = position.z;
    m_pObject->SetWorldMatrix(world);
    m_tModel.RenderObject(
        m_pObject, 1.0f,
        CQvEModel::DRAW_OPAQUE | CQvEModel::DRAW_BLENDING | CQvEModel::DRAW_NOW | CQvEModel::DRAW_ALL_HERE, nullptr);
}

void CQvnUIEquipationModel::Draw()
{
    CQvEUIIcon::Draw();
    DrawPreview();
}

void CQvnUIEquipationModel::DrawPreview()
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    plat::IDirect3DDevice9* raw = d ? d->GetDevice() : nullptr;
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    const CQvEModelResource* res = m_tModel.GetResource();
    if (!m_pObject || !raw || !camera || !g_pQvEUI || !res || !m_tModel.HasGeometry() || m_fHeight <= 0.0f)
        return;
    g_t2DTools.Flush();
    if (m_bClearNumber)
    {
        ClearNumberTexture(*d);
        m_bClearNumber = false;
    }

    // The window pixels of the element, clipped to the viewport in use.
    plat::D3DVIEWPORT9 saved{};
    raw->GetViewport(&saved);
    const CQvEVector2 at = GetAbsPosition(0);
    const CQvEVector2 from = g_pQvEUI->LayoutToPixels(at.x, at.y);
    const CQvEVector2 to = g_pQvEUI->LayoutToPixels(at.x + m_fWidth, at.y + m_fHeight);
    const float width = to.x - from.x, height = to.y - from.y;
    const int64_t left = std::max<int64_t>(int64_t(from.x), saved.X);
    const int64_t top = std::max<int64_t>(int64_t(from.y), saved.Y);
    const int64_t right = std::min<int64_t>(int64_t(from.x) + int64_t(width), int64_t(saved.X) + saved.Width);
    const int64_t bottom = std::min<int64_t>(int64_t(from.y) + int64_t(height), int64_t(saved.Y) + saved.Height);
    if (width <= 0.0f || height <= 0.0f || right <= left || bottom <= top)
        return;

    // What the preview changes, put back after it.
    DWORD states[plat::kRenderStateCount];
    for (DWORD s = 0; s < plat::kRenderStateCount; ++s)
        raw->GetRenderState(s, &states[s]);
    DWORD cached[plat::kRenderStateCount];
    std::copy(std::begin(d->m_aRenderStates), std::end(d->m_aRenderStates), cached);
    CQvERenderManager* manager = CQvEScene::s_pCurrent ? CQvERenderManager::ForScene(CQvEScene::s_pCurrent) : nullptr;
    const uint32_t key = g_uShaderContextKey;
    float shaderAmbient[4];
    std::copy(std::begin(g_tShaderGlobals.vAmbient), std::end(g_tShaderGlobals.vAmbient), shaderAmbient);
    SQvEShaderGlobals::Light shaderLights[15];
    std::copy(std::begin(g_tShaderGlobals.arrLights), std::end(g_tShaderGlobals.arrLights), shaderLights);
    const float aspect = camera->m_fAspect, fovH = camera->m_fFovH, fovV = camera->m_fFovV;

    d->SetRenderState(plat::D3DRS_ZENABLE, TRUE);
    if (manager)
    {
        const TQvEDArray<CQvERenderManager::Light> lights = manager->m_arrLights;
        const TQvEDArray<CQvERenderManager::Light> selected = manager->m_arrSelected;
        const uint32_t directional = manager->m_uDirectionalCount, other = manager->m_uOtherCount;
        float ambient[4];
        std::copy(std::begin(manager->m_fAmbient), std::end(manager->m_fAmbient), ambient);

        // A warm key light, a cool one from behind and a dim fill, over a near-black ambient.
        const struct
        {
            float colour[3];
            CQvEVector3 direction;
        } kLights[3] = {{{1.0f, 0.97f, 0.92f}, CQvEVector3(0.7f, -0.5f, 0.8f)},
                        {{0.63f, 0.7f, 0.98f}, CQvEVector3(-0.693567f, 0.693567f, -0.194753f)},
                        {{0.4f, 0.38f, 0.37f}, CQvEVector3(0.7f, -0.5f, 0.8f)}};
        manager->m_arrLights.SetCount(0);
        for (const auto& from : kLights)
        {
            CQvERenderManager::Light light;
            light.m_uType = 3;
            std::copy(std::begin(from.colour), std::end(from.colour), light.m_fColor);
            plat::D3DXVec3Normalize(&light.m_vDirection, &from.direction);
            manager->m_arrLights.Append(light);
        }
        const float preview[4] = {0.06f, 0.06f, 0.07f, 1.0f};
        std::copy(std::begin(preview), std::end(preview), manager->m_fAmbient);
        std::copy(std::begin(preview), std::end(preview), g_tShaderGlobals.vAmbient);
        manager->SetLights(manager->m_arrLights);

        DrawModel(*camera, left, top, right, bottom, width / height);

        manager->m_arrLights = lights;
        manager->m_arrSelected = selected;
        manager->m_uDirectionalCount = directional;
        manager->m_uOtherCount = other;
        std::copy(std::begin(ambient), std::end(ambient), manager->m_fAmbient);
    }
    else
        DrawModel(*camera, left, top, right, bottom, width / height);

    d->SetViewport(saved);
    camera->SetAspect(aspect);
    camera->SetFovAspect(fovH, fovV);
    camera->Update();
    std::copy(std::begin(shaderAmbient), std::end(shaderAmbient), g_tShaderGlobals.vAmbient);
    std::copy(std::begin(shaderLights), std::end(shaderLights), g_tShaderGlobals.arrLights);
    g_uShaderContextKey = key;
    for (DWORD s = 0; s < plat::kRenderStateCount; ++s)
    {
        DWORD now = 0;
        raw->GetRenderState(s, &now);
        if (now != states[s])
            raw->SetRenderState(s, states[s]);
    }
    std::copy(std::begin(cached), std::end(cached), d->m_aRenderStates);
}
