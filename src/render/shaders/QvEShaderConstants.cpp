#include "render/shaders/QvEShaderConstants.h"

#include <cstdio>
#include <cstring>

#include "reflection/QvEPropertyBasic.h"
#include "reflection/QvEPropertyStruct.h"

namespace {

CQvEPropertyStruct* s_pTable = nullptr;

std::vector<TQvEDArray<uint8_t>>& ValueBuffers()
{
    static std::vector<TQvEDArray<uint8_t>> s_buffers;
    return s_buffers;
}

void Add(CQvEPropertyStruct& t, const char* name, const char* type)
{
    t.AddMemberPackedKeepCase(name, 0, DescriptorForShaderType(type));
}

} // namespace

void RegisterEngineShaderConstants(CQvEPropertyStruct& t)
{
    // A new registry starts with no application constants.
    s_pTable = &t;
    ValueBuffers().clear();
    if (t.GetFieldCount() > 0)
        return;
    Add(t, "g_matWorld", "float4x4");
    Add(t, "g_matViewProj", "float4x4");
    Add(t, "g_vCameraPos", "float3");
    Add(t, "g_vCameraDir", "float3");
    Add(t, "g_vCameraUp", "float3");
    Add(t, "g_vCameraRight", "float3");
    Add(t, "g_arr192Bones", "float4");
    Add(t, "g_iMinBone", "int");
    Add(t, "g_vAmbient", "float4");
    char name[32];
    const char* const lightNames[4] = {"g_vLightColor%d", "g_vLightPos%d", "g_vLightDir%d", "g_fLightRange%d"};
    const char* const lightTypes[4] = {"float4", "float3", "float3", "float"};
    for (int kind = 0; kind < 4; ++kind)
        for (int i = 0; i < 15; ++i)
        {
            std::snprintf(name, sizeof(name), lightNames[kind], i);
            Add(t, name, lightTypes[kind]);
        }
    Add(t, "g_texSamplerCube", "sampler");
    Add(t, "g_texSamplerAlphaZ", "sampler");
    Add(t, "g_texSamplerCloudMap", "sampler");
    Add(t, "g_texSamplerNoise", "sampler");
    Add(t, "g_vSceneToNoise", "float2");
    Add(t, "g_matCloudMap", "float4x4");
    Add(t, "g_texSamplerShadowMap", "sampler");
    Add(t, "g_texSamplerFloatZ", "sampler");
    Add(t, "g_matShadowMap", "float4x4");
    Add(t, "g_nShadowMapSamples", "int");
    Add(t, "g_fShadowMapPCFInc", "float");
    Add(t, "g_fShadowMapBias", "float");
    Add(t, "g_fShadowMapFadeOut", "float");
    Add(t, "g_fShadowMapFadeOutFactor", "float");
    Add(t, "g_vSolarColor", "float3");
    Add(t, "g_vSolarDir", "float3");
    Add(t, "g_fEyeDistMax", "float");
    Add(t, "g_fEyeDistMaxInv", "float");
    Add(t, "g_vCoordsCenter", "float2");
    Add(t, "g_vCoordsResize", "float3");
    Add(t, "g_fRim", "float");
    Add(t, "g_fAlphaTest", "float");
    Add(t, "g_matBillboard", "float3x3");
    Add(t, "g_matWorld2Tex", "float4x4");
    Add(t, "g_matView2Tex", "float4x4");
    Add(t, "g_matView", "float4x4");
    Add(t, "g_matView2World", "float4x4");
    Add(t, "g_fTime", "float");
    Add(t, "g_vClipPlane", "float4");
    Add(t, "g_vBackColor", "float3");
    Add(t, "g_vLightsSummary", "float3");
    Add(t, "g_matViewOld", "float4x4");
    Add(t, "g_f1", "float");
    Add(t, "g_f2", "float");
    Add(t, "g_f3", "float");
    ValueBuffers().reserve(QVE_NUM_ENGINE_CONSTANTS + 50);
}

void ForgetEngineShaderConstants(const CQvEPropertyStruct& table)
{
    if (s_pTable != &table)
        return;
    s_pTable = nullptr;
    ValueBuffers().clear();
}

CQvEPropertyStruct* QvEGlobalShaderConstants() { return s_pTable; }

int QvEGetGlobalConstantIndex(const char* name) { return s_pTable && name ? s_pTable->FindFieldIndex(name) : -1; }

int QvEDeclareGlobalConstant(const char* name, CQvEProperty* type)
{
    if (!s_pTable || !name || !*name || !type)
        return -1;
    int index = s_pTable->FindFieldIndex(name);
    if (index < 0)
        index = s_pTable->AddMemberPackedKeepCase(name, 0, type);
    if (index < 0)
        return -1;
    std::vector<TQvEDArray<uint8_t>>& buffers = ValueBuffers();
    if (buffers.size() <= size_t(index))
        buffers.resize(size_t(index) + 1);
    // Engine constants take their values from the engine, not from a buffer.
    if (index >= QVE_NUM_ENGINE_CONSTANTS)
    {
        const uint32_t size = s_pTable->GetField(uint32_t(index)).m_pProperty->GetValueSize();
        TQvEDArray<uint8_t>& b = buffers[size_t(index)];
        const uint32_t old = b.count;
        b.SetCount(size, true);
        for (uint32_t i = old; i < size; ++i)
            b[i] = 0;
    }
    return index;
}

TQvEDArray<uint8_t>* QvEGlobalConstantValue(int index)
{
    std::vector<TQvEDArray<uint8_t>>& buffers = ValueBuffers();
    if (index < QVE_NUM_ENGINE_CONSTANTS || size_t(index) >= buffers.size())
        return nullptr;
    return &buffers[size_t(index)];
}

bool QvESetGlobalConstantValue(int index, const void* value, uint32_t size)
{
    TQvEDArray<uint8_t>* b = QvEGlobalConstantValue(index);
    if (!b || !value)
        return false;
    std::memcpy(b->begin(), value, size < b->count ? size : b->count);
    return true;
}
