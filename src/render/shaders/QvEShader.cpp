#include "render/shaders/QvEShader.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/QvEBytes.h"
#include "core/QvELog.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEPropertyBasic.h"
#include "reflection/QvEPropertyStruct.h"
#include "reflection/QvEPropertyValue.h"
#include "render/QvED3DDevice.h"
#include "render/shaders/QvEOldShader.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShaderConstants.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "render/shaders/QvEShaderResource.h"
#include "render/shaders/QvEShaderSignature.h"
#include "scene/QvEScene.h"

CQvEString g_sQvECurrentShaderFile;
bool g_bQvEExportShaders = false;

namespace {

// Property-value blocks nest at most this deep and hold at most this many bytes.
constexpr uint32_t kMaxNodeDepth = 64;
constexpr uint32_t kMaxReferenceBlock = 1u << 20;

bool ReadNode(CQvEByteReader& in, CQvEPropertyValue& node, uint32_t depth)
{
    if (depth > kMaxNodeDepth)
        return false;
    uint8_t first = 0;
    if (!in.Bytes(&first, 1))
        return false;
    uint32_t children = 0, length = 0;
    if (first != 255)
    {
        uint8_t len = 0;
        children = first;
        if (!in.Bytes(&len, 1) || !in.U32(node.m_uId))
            return false;
        length = len;
    }
    else if (!in.U32(node.m_uId) || !in.U32(length))
        return false;
    if (length > in.Left())
        return false;
    node.m_arrBytes.SetCount(length);
    if (length && !in.Bytes(node.m_arrBytes.begin(), length))
        return false;
    if (first == 255 && !in.U32(children))
        return false;
    // Every child takes at least six bytes.
    if (children > in.Left() / 6)
        return false;
    node.SetChildCount(children);
    for (uint32_t i = 0; i < children; ++i)
        if (!ReadNode(in, node.GetChild(i), depth + 1))
            return false;
    return true;
}

int ShaderType() { return CQvEShaderResource::s_iType; }

CQvEShaderResource* FindShader(const char* name)
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!scene || ShaderType() < 0 || !name || !*name)
        return nullptr;
    return static_cast<CQvEShaderResource*>(scene->FindObject(name, ShaderType()));
}

// A one-stage description on a texture.
CQvEOldShader OneStage(const CQvETexture& texture, uint32_t op, uint32_t arg)
{
    CQvEOldShader d;
    d.m_uFlags = 0;
    d.m_arrTextures.SetCount(1);
    CQvEOldShader::Texture& t = d.m_arrTextures[0];
    t.m_uColorOp = op;
    t.m_uAlphaOp = op;
    t.m_uColorArg1 = arg;
    t.m_uAlphaArg1 = arg;
    t.m_uColorArg2 = 2;
    t.m_uAlphaArg2 = 2;
    t.m_tTexture = texture;
    t.m_sTextureName = texture.GetName();
    return d;
}

void WriteNamed(CQvEShaderResource& shader, const char* name, const float* value)
{
    CQvEPropertyStruct* constants = shader.GetConstants();
    CQvEPropertyInstance* field = nullptr;
    if (constants && CQvEShader::FindConstant(*constants, name, &field))
        CQvEShader::WriteConstant(shader.m_tEffect.m_arrParams, *field, value);
}

} // namespace

CQvEShader::CQvEShader(const char* name) : m_sName(name ? name : "")
{
    if (ShaderType() >= 0 && !m_sName.IsEmpty())
        Find(ShaderType(), m_sName.c_str());
}

CQvEShaderResource* CQvEShader::GetResource() const { return static_cast<CQvEShaderResource*>(Get()); }

bool CQvEShader::IsLoaded()
{
    CQvEShaderResource* shader = GetResource();
    if (!shader)
        return true;
    bool loaded = true;
    for (CQvEShaderResource::ShaderTexture& t : shader->m_arrTextures)
    {
        if (t.m_tTexture.IsEmpty() || t.m_tTexture.GetBuiltTexture())
            continue;
        t.m_tTexture.RequestIfRoom();
        loaded = loaded && t.m_tTexture.GetBuiltTexture() != nullptr;
    }
    return loaded;
}

bool CQvEShader::Load(const char* name)
{
    m_sName = name ? name : "";
    if (ShaderType() >= 0 && Find(ShaderType(), m_sName.c_str()) && GetResource()->GetEffect())
        return true;
    if (g_sQvECurrentShaderFile.IsEmpty())
        return false;
    CQvEOldShader description;
    if (!description.Read(g_sQvECurrentShaderFile.c_str(), m_sName.c_str()))
        return false;
    description.ApplyModelDefaults();
    return Create(m_sName.c_str(), description, true);
}

bool CQvEShader::LoadFromFile(const char* effectName, const char* shaderName)
{
    if (Load(shaderName))
        return false;
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!scene || ShaderType() < 0)
        return false;
    CQvEShaderResource* shader = static_cast<CQvEShaderResource*>(scene->CreateObject(ShaderType()));
    if (!shader)
        return false;
    shader->SetName(shaderName);
    if (!shader->SetEffect(effectName))
        LogPrintf("#![CQvEShader] Peta porque falta el archivo '%s.qobj'.\n", effectName ? effectName : "");
    shader->Init();
    Set(shader);
    return true;
}

bool CQvEShader::Create(const char* name, CQvEOldShader& description, bool save)
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!scene || ShaderType() < 0 || CQvEShaderEffectResource::s_iType < 0)
        return false;
    m_sName = name ? name : "";
    CQvEShaderResource* shader = FindShader(m_sName.c_str());
    if (!shader)
    {
        shader = static_cast<CQvEShaderResource*>(scene->CreateObject(ShaderType()));
        if (!shader)
            return false;
        shader->SetName(m_sName.c_str());
    }
    Set(shader);
    if (!shader->GetEffect())
    {
        CQvEString effectName;
        std::string hlsl;
        description.GeneratePixelFragment(effectName, hlsl);
        const int type = CQvEShaderEffectResource::s_iType;
        auto* effect = static_cast<CQvEShaderEffectResource*>(scene->FindObject(effectName.c_str(), type));
        if (!effect)
            effect = static_cast<CQvEShaderEffectResource*>(scene->FindResource(type, effectName.c_str()));
        if (!effect)
        {
            effect = static_cast<CQvEShaderEffectResource*>(scene->CreateObject(type));
            if (!effect)
                return false;
            effect->SetName(effectName.c_str());
            effect->m_arrTechniques.SetCount(1);
            CQvETechnique& technique = effect->m_arrTechniques[0];
            technique.m_iLod = 0;
            technique.m_arrPass.SetCount(1);
            CQvEPass& pass = technique.m_arrPass[0];
            pass.m_tPSFragment.m_Source = hlsl.c_str();
            pass.m_uBlendOp = description.m_uBlendOp;
            pass.m_uSrcBlend = description.m_uSrcBlend;
            pass.m_uDestBlend = description.m_uDestBlend;
            pass.m_uFlags = uint8_t(((description.m_uFlags & CQvEOldShader::FLAG_ZENABLE) ? 1 : 0) |
                                    ((description.m_uFlags & CQvEOldShader::FLAG_ZWRITE) ? 2 : 0) |
                                    ((description.m_uFlags & CQvEOldShader::FLAG_LIGHTING) ? 0 : 4));
            effect->m_iNumTextures = int32_t(description.m_arrTextures.count);
            const char* const members[][2] = {{"g_vDiffuse", "float4"},
                                              {"g_vEmissive", "float3"},
                                              {"g_vSpecular", "float4"},
                                              {"g_vTFactor", "float4"},
                                              {"g_fAlphaRef", "float"}};
            for (const auto& m : members)
                effect->m_tConstants.AddMemberPackedKeepCase(m[0], 0, DescriptorForShaderType(m[1]));
            effect->m_tConstants.Repack();
            effect->Init();
            if (g_bQvEExportShaders)
                effect->SaveToFile();
        }
        shader->SetEffect(effectName.c_str());
    }
    if (CQvEShaderEffectResource* effect = shader->GetEffect())
        if (effect->m_arrTechniques.count && effect->m_arrTechniques[0].m_arrPass.count)
            effect->m_arrTechniques[0].m_arrPass[0].m_pBlend->Set(description.m_uBlendOp, description.m_uSrcBlend,
                                                                  description.m_uDestBlend, 255, 255, 255);
    shader->m_uPassBlendOp = 255;
    shader->m_uPassFlags = 255;
    shader->Init();
    WriteNamed(*shader, "g_vDiffuse", description.m_vDiffuse);
    WriteNamed(*shader, "g_vEmissive", description.m_vEmissive);
    WriteNamed(*shader, "g_vSpecular", description.m_vSpecular);
    WriteNamed(*shader, "g_vTFactor", description.m_vTFactor);
    WriteNamed(*shader, "g_fAlphaRef", &description.m_fAlphaRef);
    shader->m_arrTextures.SetCount(description.m_arrTextures.count);
    for (uint32_t i = 0; i < description.m_arrTextures.count; ++i)
    {
        CQvEOldShader::Texture& stage = description.m_arrTextures[i];
        if (stage.m_tTexture.IsEmpty() && !stage.m_sTextureName.IsEmpty())
            stage.m_tTexture.Load(stage.m_sTextureName.c_str(), 0);
        shader->m_arrTextures[i].m_tTexture = stage.m_tTexture;
    }
    if (save && g_bQvEExportShaders)
        shader->SaveToFile();
    return true;
}

bool CQvEShader::ReadReference(CQvEByteReader& in, const char* fileName)
{
    uint8_t inlined = 0;
    if (!in.Bytes(&inlined, 1))
        return false;
    if (inlined)
    {
        uint32_t size = 0;
        if (!in.U32(size) || size > in.Left() || size > kMaxReferenceBlock)
            return false;
        std::string bytes(size, '\0');
        in.Bytes(bytes.data(), size);
        CQvEByteReader block(bytes.data(), bytes.size());
        CQvEPropertyValue value;
        if (!ReadNode(block, value, 0))
            return false;
        CQvEObjectDesc* desc = CQvEObjectDesc::GetType(ShaderType());
        CQvEScene* scene = CQvEScene::s_pCurrent;
        if (!desc || !scene)
            return true;
        CQvEGenericObject* object = CreateObjectOfType(ShaderType());
        if (!object)
            return true;
        desc->FromValue(value, object);
        if (CQvEShaderResource* existing = FindShader(object->GetName().c_str()))
        {
            desc->m_arrFreePool.Append(object);
            Set(existing);
        }
        else
        {
            const CQvEString name = object->GetName();
            scene->AddObject(object);
            object->SetName(name.c_str());
            object->ReInit();
            Set(object);
        }
        m_sName = GetResource()->GetName();
        return true;
    }
    uint32_t length = 0;
    if (!in.U32(length) || length > in.Left())
        return false;
    std::string name(length, '\0');
    in.Bytes(name.data(), length);
    name.resize(std::strlen(name.c_str()));
    if (!Load(name.c_str()))
    {
        LogPrintf("#\xA1[CQvEShader] El fichero '%s' contiene referencia a un shader '%s' inexistente.\n",
                  fileName ? fileName : "", name.c_str());
        LoadFromFile("Constant", name.c_str());
    }
    return true;
}

CQvEShader CQvEShader::CreateFromTexture(const CQvETexture& texture)
{
    char name[128];
    std::snprintf(name, sizeof(name), "Tex_%s", texture.GetName());
    CQvEOldShader d = OneStage(texture, 4, 1);
    d.m_uFlags = CQvEOldShader::FLAG_VERTEX_COLOR;
    CQvEShader s;
    if (!s.Create(name, d, false))
        s.m_sName = name;
    s.m_tTexture = texture;
    return s;
}

CQvEShader CQvEShader::CreateFromTextureT(const CQvETexture& texture, DWORD srcBlend, DWORD destBlend, DWORD blendOp)
{
    char name[128];
    std::snprintf(name, sizeof(name), "TexT%u%u%u_%s", unsigned(srcBlend), unsigned(destBlend), unsigned(blendOp),
                  texture.GetName());
    CQvEOldShader d = OneStage(texture, 4, 1);
    d.m_uFlags = CQvEOldShader::FLAG_VERTEX_COLOR;
    d.m_uSrcBlend = srcBlend;
    d.m_uDestBlend = destBlend;
    d.m_uBlendOp = blendOp;
    CQvEShader s;
    if (!s.Create(name, d, false))
        s.m_sName = name;
    s.m_tTexture = texture;
    return s;
}

const CQvETexture& QvEDefaultTexture()
{
    CQvETexture& texture = g_tShaderGlobals.tDefault;
    if (texture.IsEmpty())
    {
        static const CQvEColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);
        texture.Load("QvEDefaultWhite", 0);
        SQvEFloatImage image;
        image.m_iWidth = image.m_iHeight = 1;
        image.m_pColors = &kWhite;
        texture.SetImage(image);
    }
    return texture;
}

CQvEShader CQvEShader::CreateTextureOnly(const char* name, const CQvETexture& texture)
{
    CQvEOldShader d = OneStage(texture, 2, 2);
    d.m_uFlags = CQvEOldShader::FLAG_ZENABLE;
    CQvEShader s;
    if (!s.Create(name, d, false))
        s.m_sName = name ? name : "";
    s.m_tTexture = texture;
    return s;
}

CQvEShader CQvEShader::CreateVertexColorOnly(const char* name)
{
    CQvEOldShader d = OneStage(QvEDefaultTexture(), 2, 0);
    d.m_uFlags = CQvEOldShader::FLAG_VERTEX_COLOR | CQvEOldShader::FLAG_ZENABLE;
    CQvEShader s;
    if (!s.Create(name, d, false))
        s.m_sName = name ? name : "";
    return s;
}

uint8_t CQvEShader::GetFirstPassFlags() const
{
    CQvEShaderResource* shader = GetResource();
    CQvEShaderEffectResource* effect = shader ? shader->GetEffect() : nullptr;
    CQvETechnique* t = effect ? effect->GetTechnique() : nullptr;
    return t && t->m_arrPass.count ? t->m_arrPass[0].m_uFlags : 0;
}

uint32_t CQvEShader::GetPassCount() const
{
    CQvEShaderResource* shader = GetResource();
    CQvEShaderEffectResource* effect = shader ? shader->GetEffect() : nullptr;
    CQvETechnique* t = effect ? effect->GetTechnique() : nullptr;
    if (t)
        return t->m_arrPass.count;
    // A handle without a shader object draws once with the caller's own programs.
    return m_sName.IsEmpty() ? 0 : 1;
}

bool CQvEShader::ApplyPass(uint32_t pass, DWORD fvf, uint32_t streamBits, uint32_t drawFlags)
{
    CQvEShaderResource* shader = GetResource();
    CQvEShaderEffectResource* effect = shader ? shader->GetEffect() : nullptr;
    CQvETechnique* t = effect ? effect->GetTechnique() : nullptr;
    if (t)
        return pass < t->m_arrPass.count && t->m_arrPass[pass].Apply(*this, drawFlags, fvf);
    CQvED3DDevice* device = g_pQvED3DDevice;
    if (pass >= GetPassCount() || !device || !device->m_pDevice)
        return false;
    // No shader object (it was made while no scene existed): the caller's programs draw; only the declaration and
    // the texture are set.
    if (device->m_pSignature)
        device->m_pSignature->Set(fvf, streamBits);
    if (plat::IDirect3DBaseTexture9* texture = m_tTexture.GetBuiltTexture())
        device->m_pDevice->SetTexture(0, texture);
    return true;
}

bool CQvEShader::FindConstant(CQvEPropertyStruct& table, const char* name, CQvEPropertyInstance** out)
{
    return table.FindField(name, out);
}

void CQvEShader::WriteConstant(TQvEDArray<uint8_t>& block, const CQvEPropertyInstance& descriptor, const void* value)
{
    if (!descriptor.m_pProperty || !value || descriptor.m_iOffset < 0)
        return;
    const uint32_t size = descriptor.m_pProperty->GetValueSize();
    const uint32_t end = uint32_t(descriptor.m_iOffset) + size;
    if (block.count < end)
    {
        const uint32_t old = block.count;
        block.SetCount(end, true);
        std::memset(block.begin() + old, 0, end - old);
    }
    std::memcpy(block.begin() + descriptor.m_iOffset, value, size);
}

int CQvEShader::GetGlobalConstantIndex(const char* name) { return QvEGetGlobalConstantIndex(name); }

bool CQvEShader::BindConstant(SQvEConstantBinding& binding, uint32_t handle, const char* name,
                              CQvEPropertyStruct* effect)
{
    binding.uHandle = handle;
    binding.pDescriptor = nullptr;
    binding.iGlobalIndex = QvEGetGlobalConstantIndex(name);
    if (binding.iGlobalIndex >= 0)
    {
        binding.pDescriptor = &QvEGlobalShaderConstants()->GetField(uint32_t(binding.iGlobalIndex));
        return true;
    }
    CQvEPropertyInstance* field = nullptr;
    if (effect && effect->FindField(name, &field))
    {
        binding.pDescriptor = field;
        return true;
    }
    return false;
}
