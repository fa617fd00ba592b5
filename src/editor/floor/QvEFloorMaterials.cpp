// The shader objects of floor tiles and wall groups. They are shared by
// name: a section that needs one that exists takes it unchanged.
#include <cstdio>
#include <cstring>

#include "core/QvECase.h"

#include "editor/QvEShaderValues.h"
#include "editor/floor/QvEFloor.h"
#include "editor/floor/QvEFloorParams.h"
#include "editor/floor/QvEWallStyle.h"
#include "reflection/QvEPropertyStruct.h"
#include "render/QvEBatchRender.h"
#include "render/QvED3DDevice.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "render/shaders/QvEShaderResource.h"
#include "scene/model/QvEModelResource.h"

namespace {

// The wall definitions: low (plain) and high (normal mapped); entry 0 draws pits, entry 1 does not.
const char* const kWallLow[2] = {"D_wall", "D_wall_norenderpits"};
const char* const kWallHigh[2] = {"D_N_wall", "D_N_wall_norenderpits"};

// The existing material of that name, or a new one on the definition (false then).
bool FindOrCreate(CQvEShader& out, const char* name, const char* definition, CQvEShaderResource*& created)
{
    created = nullptr;
    out = CQvEShader(name);
    if (out.GetResource())
        return true;
    out.LoadFromFile(definition, name);
    created = out.GetResource();
    return created == nullptr;
}

const CQvETexture& FloorTexture(const CQvEFloorParams& params, uint32_t texture, bool normal)
{
    if (texture == QVE_FLOOR_TEX_NONE || texture >= params.m_arrTexs.count)
        return normal ? params.m_tTexOuterNormal : params.m_tTexOuter;
    return normal ? params.m_arrTexs[texture].m_tTexNormal : params.m_arrTexs[texture].m_tTex;
}

bool HighWallDefinitions()
{
    return CQvEShaderEffectResource::GetDetailLevel() >= 3 && g_pQvED3DDevice &&
           g_pQvED3DDevice->m_tCaps.PixelShaderVersion >= 0xFFFF0300u;
}

} // namespace

void CQvEFloor::FloorMaterial(CQvEShader& out, uint32_t texture, uint32_t layers) const
{
    const CQvEFloorParams* params = CQvEFloorParams::GetCurrent();
    const bool pit = params && static_cast<int32_t>(texture) == params->m_iFloorPit;
    const bool lava = params && static_cast<int32_t>(texture) == params->m_iFloorLava;
    char name[64];
    std::snprintf(name, sizeof(name), "floor_%u_%u%s", texture, layers, pit && !m_bRenderPits ? "_nrp" : "");
    uint32_t used = 0;
    for (uint32_t i = 0; i < 3; ++i)
        used += (layers >> i) & 1;
    char definition[32];
    if (pit && !m_bRenderPits)
        std::snprintf(definition, sizeof(definition), "Constant_Backcolor");
    else if (lava)
        std::snprintf(definition, sizeof(definition), "D_D_N_Lava");
    else if (pit)
        std::snprintf(definition, sizeof(definition), "D_pit");
    else if (used > 0)
        std::snprintf(definition, sizeof(definition), "D_N_M_D%u_floor", used);
    else
        std::snprintf(definition, sizeof(definition), "D_N_floor");
    CQvEShaderResource* shader = nullptr;
    if (FindOrCreate(out, name, definition, shader) || !shader || !params || (pit && !m_bRenderPits))
        return;
    SetShaderTexture(*shader, 0, FloorTexture(*params, texture, false));
    if (!lava && !pit)
    {
        SetShaderTexture(*shader, 1, FloorTexture(*params, texture, true));
        if (used > 0)
        {
            SetShaderTexture(*shader, 2, params->m_tTexMask);
            uint32_t n = 0;
            for (uint32_t i = 0; i < 3; ++i)
                if ((layers >> i) & 1)
                {
                    if (i < params->m_arrMasks.count)
                        SetShaderTexture(*shader, 3 + n, params->m_arrMasks[i]);
                    ++n;
                }
        }
    }
    if (lava && params->m_bLavaGlow)
        shader->m_pBatchRender = CQvEBatchRender::Find("add");
    const uint32_t entry = texture < params->m_arrTexs.count ? texture : params->m_arrTexs.count - 1;
    const bool hasEntry = params->m_arrTexs.count > 0;
    WriteShaderConstant(*shader, "g_vDiffuse", SQvEFloat4{1.0f, 1.0f, 1.0f, 1.0f});
    WriteShaderConstant(*shader, "g_fSpecular", hasEntry ? params->m_arrTexs[entry].m_fSpecular : 0.0f);
    WriteShaderConstant(*shader, "g_fGloss", 30.0f);
    WriteShaderConstant(*shader, "g_fDepth",
                        texture == QVE_FLOOR_TEX_NONE || !hasEntry ? 1.0f : params->m_arrTexs[entry].m_fDepth);
    WriteShaderConstant(*shader, "g_fTexCoordsFactor", 1.0f / 12.0f);
    WriteShaderConstant(*shader, "g_fMask", 0.0f);
    WriteShaderConstant(*shader, "g_fMaskNormal", 0.0f);
    float mask[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (uint32_t i = 0, n = 0; i < 3; ++i)
        if ((layers >> i) & 1)
        {
            if (static_cast<int32_t>(i) == params->m_iFloorOil && n < 3)
                mask[n] = 1.0f;
            ++n;
        }
    WriteShaderConstant(*shader, "g_vSpecularMask", SQvEFloat4{mask[0], mask[1], mask[2], mask[3]});
    WriteShaderConstant(*shader, "g_fEmissiveFactor", -0.5f);
}

void CQvEFloor::WallMaterial(CQvEShader& out, uint32_t lowTile, uint32_t highTile) const
{
    const CQvEFloorTile low(lowTile), high(highTile);
    const bool lava = low.IsLava(), pit = low.IsPit();
    char name[64];
    std::snprintf(name, sizeof(name), "wall_%u_%u_%u%s", low.StyleSlot(), low.Texture(), high.Texture(),
                  lava  ? "_lava"
                  : pit ? (m_bRenderPits ? "_pit" : "_pit2")
                        : "");
    const char* definition = (HighWallDefinitions() ? kWallHigh : kWallLow)[m_bRenderPits ? 0 : 1];
    CQvEShaderResource* shader = nullptr;
    if (FindOrCreate(out, name, definition, shader) || !shader)
        return;
    const CQvEFloorParams* params = CQvEFloorParams::GetCurrent();
    const CQvEWallStyle* style = low.StyleSlot() < WALL_STYLE_SLOTS ? m_apWallStyleSlots[low.StyleSlot()] : nullptr;
    // A floor whose slots are still empty has no style: its walls draw without wall textures.
    if (style)
        SetShaderTexture(*shader, 0, style->m_tPitTexture);
    if (params)
    {
        SetShaderTexture(*shader, 1, FloorTexture(*params, low.Texture(), false));
        SetShaderTexture(*shader, 2, FloorTexture(*params, high.Texture(), false));
    }
    if (style)
        SetShaderTexture(*shader, 3, style->m_tPitNormal);
    const float ceiling = params && high.HasFloor() && high.Texture() < params->m_arrTexs.count
                              ? params->m_arrTexs[high.Texture()].m_fSpecular
                              : 0.0f;
    WriteShaderConstant(*shader, "g_vDiffuse", SQvEFloat4{1.0f, 1.0f, 1.0f, 1.0f});
    WriteShaderConstant(*shader, "g_fSpecular", 0.1f);
    WriteShaderConstant(*shader, "g_fSpecularCeil", ceiling);
    WriteShaderConstant(*shader, "g_fTexCoordsFactor", 1.0f / 12.0f);
    WriteShaderConstant(*shader, "g_vEmissive",
                        lava  ? SQvEFloat4{0.5f, 0.2f, 0.0f, 0.0f}
                        : pit ? SQvEFloat4{-0.2f, -0.2f, -0.2f, 0.0f}
                              : SQvEFloat4{0.0f, 0.0f, 0.0f, 0.0f});
    WriteShaderConstant(*shader, "g_fEmissiveFactor",
                        lava  ? m_fLavaEmissiveFactor
                        : pit ? (m_bRenderPits ? -0.5f : -0.1f)
                              : -0.1f);
    WriteShaderConstant(*shader, "g_fDepth", 2.5f);
}

void CQvEFloor::SwapWallShaders(const CQvEModel& model, bool high)
{
    CQvEModelResource* res = model.GetResource();
    if (!res)
        return;
    const char* const* from = high ? kWallLow : kWallHigh;
    const char* const* to = high ? kWallHigh : kWallLow;
    for (const CQvEModelResource::IndexGroup& group : res->m_arrGroups)
    {
        CQvEShaderResource* shader = CQvEShader(group.m_hShader.c_str()).GetResource();
        const CQvEShaderEffectResource* effect = shader ? shader->GetEffect() : nullptr;
        if (!effect)
            continue;
        for (uint32_t j = 0; j < 2; ++j)
            if (QvStrICmp(effect->GetName().c_str(), from[j]) == 0)
            {
                shader->SetEffect(to[j]);
                shader->Init();
                break;
            }
    }
}

const char* CQvEFloor::BorderMaterial()
{
    static const char* const kName = "floor_border";
    CQvEShader shader;
    CQvEShaderResource* created = nullptr;
    FindOrCreate(shader, kName, "Vertex_Alpha", created);
    return kName;
}
