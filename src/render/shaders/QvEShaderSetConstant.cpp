// Setting the bound constants of a stage on the device for one draw.
#include <cstring>
#include <new>

#include "platform/d3dx/D3DXShader.h"
#include "reflection/QvEPropertyBasic.h"
#include "reflection/QvEPropertyStruct.h"
#include "render/QvED3DDevice.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderConstants.h"
#include "render/shaders/QvEShaderResource.h"
#include "render/shadows/QvEShadowMap.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"

using namespace plat;

SQvEShaderGlobals g_tShaderGlobals;

namespace {

// A value of the descriptor's type from a block.
// holdsObjects: the block was laid out by the structure, so a texture member is a live handle;
// the value buffers of application constants hold plain bytes and put no texture on the device.
void SetByType(const SQvEConstantBinding& b, ID3DXConstantTable* table, uint8_t* value, bool holdsObjects)
{
    IDirect3DDevice9* device = g_pQvED3DDevice->m_pDevice;
    const char* type = ShaderTypeName(b.pDescriptor->m_pProperty);
    if (type && std::strcmp(type, "float") == 0)
    {
        float f;
        std::memcpy(&f, value, sizeof f);
        table->SetFloat(device, b.hConstant, f);
    }
    else if (type && std::strcmp(type, "int") == 0)
    {
        int32_t i;
        std::memcpy(&i, value, sizeof i);
        table->SetInt(device, b.hConstant, i);
    }
    else if (type && std::strcmp(type, "sampler") == 0)
    {
        if (holdsObjects)
            QvESetShaderTexture(b.uHandle, *std::launder(reinterpret_cast<CQvETexture*>(value)), false);
    }
    else
    {
        const uint32_t floats = b.pDescriptor->m_pProperty->GetValueSize() / 4;
        float buffer[64] = {};
        std::memcpy(buffer, value, std::min<uint32_t>(floats, 64) * 4);
        table->SetFloatArray(device, b.hConstant, buffer, std::min<uint32_t>(floats, 64));
    }
}

// The scene's sun shadow map; null without one.
CQvEShadowMap* SceneShadowMap()
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    CQvEGenericObject* object = scene ? scene->m_pShadowMapObject : nullptr;
    if (!object || object->m_iType != CQvEShadowMap::s_iType || CQvEShadowMap::s_iType < 0)
        return nullptr;
    return static_cast<CQvEShadowMap*>(object);
}

void SetShadowMapConstant(const SQvEConstantBinding& b, ID3DXConstantTable* table, int index)
{
    IDirect3DDevice9* device = g_pQvED3DDevice->m_pDevice;
    CQvEShadowMap* map = SceneShadowMap();
    if (index == 75)
    {
        // A reference is held while the texture is set.
        CQvETexture texture;
        if (map)
            texture = map->m_tMap;
        QvESetShaderTexture(b.uHandle, texture, false);
        return;
    }
    if (index == 78)
    {
        table->SetInt(device, b.hConstant, map ? map->m_iActiveSamples : 0);
        return;
    }
    if (!map)
        return;
    switch (index)
    {
    case 77: table->SetFloatArray(device, b.hConstant, &map->m_mShadowMap.m[0][0], 16); break;
    case 79:
    {
        uint32_t width = 0, height = 0, bits = 0, last = 0;
        double bytes = 0.0;
        bool cube = false;
        if (!map->m_tMap.IsEmpty())
            map->m_tMap.GetInfo(width, height, bits, last, bytes, cube);
        table->SetFloat(device, b.hConstant, width ? 0.5f / float(width) : 0.0f);
        break;
    }
    case 80: table->SetFloat(device, b.hConstant, map->m_fBias); break;
    case 81: table->SetFloat(device, b.hConstant, 0.9f * map->m_fFadeDistance); break;
    case 82:
        table->SetFloat(device, b.hConstant, map->m_fFadeDistance != 0.0f ? 10.0f / map->m_fFadeDistance : 0.0f);
        break;
    case 83: table->SetFloatArray(device, b.hConstant, &map->m_vSunColor.x, 3); break;
    case 84: table->SetFloatArray(device, b.hConstant, &map->m_vSunDir.x, 3); break;
    default: break;
    }
}

} // namespace

void QvESetShaderTexture(uint32_t reg, CQvETexture& texture, bool clamp)
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!d || !d->m_pDevice)
        return;
    IDirect3DBaseTexture9* t = nullptr;
    if (!texture.IsEmpty())
    {
        if (IDirect3DBaseTexture9* built = texture.GetBuiltTexture())
            t = built;
        else if (IDirect3DBaseTexture9** p = texture.GetD3DBaseTexture())
            t = *p;
    }
    d->m_pDevice->SetTexture(reg, t);
    const DWORD mode = clamp ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP;
    d->SetSamplerState(reg, D3DSAMP_ADDRESSU, mode);
    d->SetSamplerState(reg, D3DSAMP_ADDRESSV, mode);
}

void CQvEShader::SetConstant(const SQvEConstantBinding& b, ID3DXConstantTable* table, CQvEShaderResource* shader)
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!d || !d->m_pDevice || !table || !b.pDescriptor || !b.pDescriptor->m_pProperty)
        return;
    IDirect3DDevice9* device = d->m_pDevice;
    SQvEShaderGlobals& g = g_tShaderGlobals;
    const int index = b.iGlobalIndex;
    if (index < 0)
    {
        // A constant of the effect: the drawing shader's value.
        if (!shader)
            return;
        const TQvEDArray<unsigned char>& block = shader->m_tEffect.m_arrParams;
        const uint32_t size = b.pDescriptor->m_pProperty->GetValueSize();
        if (b.pDescriptor->m_iOffset < 0 || uint32_t(b.pDescriptor->m_iOffset) + size > block.count)
            return;
        SetByType(b, table, const_cast<unsigned char*>(block.begin()) + b.pDescriptor->m_iOffset, true);
        return;
    }
    if (index >= QVE_NUM_ENGINE_CONSTANTS)
    {
        TQvEDArray<uint8_t>* value = QvEGlobalConstantValue(index);
        if (value && value->count >= b.pDescriptor->m_pProperty->GetValueSize())
            SetByType(b, table, value->begin(), false);
        return;
    }
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    const auto floats = [&](const float* v, UINT n) { table->SetFloatArray(device, b.hConstant, v, n); };
    const auto matrix = [&](const CQvEMatrix& m) { floats(&m.m[0][0], 16); };
    if (index >= 9 && index <= 68)
    {
        const uint32_t group = uint32_t(index - 9) / 15;
        const SQvEShaderGlobals::Light& l = g.arrLights[(index - 9) % 15];
        if (group == 0)
            floats(l.vColor, 4);
        else if (group == 1)
            floats(l.vPos, 3);
        else if (group == 2)
            floats(l.vDir, 3);
        else
            table->SetFloat(device, b.hConstant, l.fRange == 0.0f ? QV_FLOAT_MAX : 1.0f / l.fRange);
        return;
    }
    switch (index)
    {
    case 0: matrix(g_mWorld); break;
    case 1:
        if (camera)
        {
            camera->Update();
            matrix(camera->m_mViewProj);
        }
        break;
    case 2:
        if (camera)
        {
            CQvEVector3 eye, target, up;
            camera->GetView(eye, target, up);
            floats(&eye.x, 3);
        }
        break;
    case 3:
        if (camera)
        {
            const CQvEVector3 dir = camera->GetDirection();
            floats(&dir.x, 3);
        }
        break;
    case 4:
        if (camera)
            floats(&camera->GetUp().x, 3);
        break;
    case 5:
        if (camera)
            floats(&camera->GetRight().x, 3);
        break;
    case 6:
        if (g_pQvECurrentBones && g_iQvEMinBone >= 0 && uint32_t(g_iQvEMinBone) < g_uQvECurrentBoneRows)
        {
            const uint32_t rows = std::min<uint32_t>(g_uQvECurrentBoneRows - uint32_t(g_iQvEMinBone), 192);
            floats(g_pQvECurrentBones + size_t(g_iQvEMinBone) * 4, rows * 4);
        }
        break;
    case 7: table->SetInt(device, b.hConstant, g_iQvEMinBone); break;
    case 8: floats(g.vAmbient, 4); break;
    case 69: QvESetShaderTexture(b.uHandle, g.tCube, false); break;
    case 70: QvESetShaderTexture(b.uHandle, g.tAlphaZ, false); break;
    case 71: QvESetShaderTexture(b.uHandle, g.tCloudMap, false); break;
    case 72: QvESetShaderTexture(b.uHandle, g.tNoise, false); break;
    case 73: floats(d->m_fNoiseTiling, 2); break;
    case 74: matrix(g.mCloudMap); break;
    case 76: QvESetShaderTexture(b.uHandle, g.tFloatZ, false); break;
    case 75:
    case 77:
    case 78:
    case 79:
    case 80:
    case 81:
    case 82:
    case 83:
    case 84: SetShadowMapConstant(b, table, index); break;
    case 85: table->SetFloat(device, b.hConstant, 1.0f / g.fEyeDistMaxInv); break;
    case 86: table->SetFloat(device, b.hConstant, g.fEyeDistMaxInv); break;
    case 87: floats(d->m_fScreenAreaHalf, 2); break;
    case 88: floats(g.vCoordsResize, 3); break;
    case 89: table->SetFloat(device, b.hConstant, g.fRim); break;
    case 90: table->SetFloat(device, b.hConstant, g.fAlphaTest); break;
    case 91:
        if (camera)
        {
            const CQvEMatrix& m = camera->m_mYawBillboard;
            const float rows[9] = {m.m[0][0], m.m[0][1], m.m[0][2], m.m[1][0], m.m[1][1],
                                   m.m[1][2], m.m[2][0], m.m[2][1], m.m[2][2]};
            floats(rows, 9);
        }
        break;
    case 92:
        if (camera)
            camera->Update();
        matrix(g.mWorld2Tex);
        break;
    case 93: matrix(g.mView2Tex); break;
    case 94:
        if (camera)
            matrix(camera->m_mView);
        break;
    case 95:
        if (camera)
            matrix(camera->m_mInverseView);
        break;
    case 96: table->SetFloat(device, b.hConstant, g.fTime); break;
    case 97: floats(g.vClipPlane, 4); break;
    case 98: floats(g.vBackColor, 3); break;
    case 99: floats(g.vLightsSummary, 3); break;
    case 100:
        if (camera)
            matrix(camera->m_mPreviousView);
        break;
    case 101:
    case 102:
    case 103: table->SetFloat(device, b.hConstant, g.fFree[index - 101]); break;
    default: break;
    }
}
