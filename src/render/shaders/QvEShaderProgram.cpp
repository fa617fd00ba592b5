#include "render/shaders/QvEShaderProgram.h"

#include <algorithm>
#include <cstring>

#include "core/QvELog.h"
#include "reflection/QvEPropertyStruct.h"
#include "render/QvED3DDevice.h"
#include "render/shaders/QvEShaderConstants.h"
#include "render/shaders/QvEShaderFunction.h"
#include "render/shaders/QvEShaderResource.h"

using namespace plat;

namespace {

// Sampler numbers past the device's samplers are not mapped.
constexpr uint32_t kMaxSamplers = 16;

const char* Profile(int stage)
{
    const CQvED3DDevice* d = g_pQvED3DDevice;
    const char* p = d ? (stage ? d->m_szPixelProfile : d->m_szVertexProfile) : "";
    if (p && *p)
        return p;
    return stage ? "ps_3_0" : "vs_3_0";
}

void LogSourceLines(const char* text)
{
    int line = 1;
    const char* p = text;
    while (*p)
    {
        const char* end = std::strchr(p, '\n');
        const size_t n = end ? size_t(end - p) : std::strlen(p);
        LogPrintf("Line %02d: %.*s\n", line++, int(n), p);
        p += n + (end ? 1 : 0);
    }
}

} // namespace

void CQvEShaderProgram::Release()
{
    CQvED3DDevice::ReleaseResource(m_pVertexShader);
    CQvED3DDevice::ReleaseResource(m_pPixelShader);
    CQvED3DDevice::ReleaseResource(m_pCode);
    CQvED3DDevice::ReleaseResource(m_pConstantTable);
    m_arrSamplerMap.SetCount(0);
    m_arrBindings.SetCount(0);
}

bool CQvEShaderProgram::Compile(int stage, const char* text, CQvEPropertyStruct* effectConstants)
{
    Release();
    m_iStage = stage;
    m_sSource = text ? text : "";
    m_tSignature.Clear();
    if (m_sSource.empty())
        return true;
    ID3DXBuffer* errors = nullptr;
    const HRESULT hr = D3DXCompileShader(m_sSource.c_str(), UINT(m_sSource.size()), nullptr, nullptr, "main",
                                         Profile(stage), 0, &m_pCode, &errors, &m_pConstantTable);
    if (FAILED(hr))
    {
        LogSourceLines(m_sSource.c_str());
        if (errors)
            LogPrintf("%.*s\n", int(errors->GetBufferSize()), static_cast<const char*>(errors->GetBufferPointer()));
        CQvED3DDevice::ReleaseResource(errors);
        CQvED3DDevice::ReleaseResource(m_pCode);
        CQvED3DDevice::ReleaseResource(m_pConstantTable);
        if (g_pQvED3DDevice)
            g_pQvED3DDevice->CheckResult(hr, stage ? "Error al compilar PS" : "Error al compilar VS");
        return false;
    }
    CQvED3DDevice::ReleaseResource(errors);
    if (!CreateShader(effectConstants))
        return false;
    CQvEShaderFunction main;
    main.m_Source = m_sSource.c_str();
    main.Compute(stage, nullptr);
    m_tSignature = main.m_tSignature;
    return true;
}

bool CQvEShaderProgram::CreateFromCode(int stage, const void* code, uint32_t size, CQvEPropertyStruct* effectConstants)
{
    Release();
    m_iStage = stage;
    m_sSource.clear();
    m_tSignature.Clear();
    if (size == 0)
        return false;
    // The code is copied into a buffer of whole words before anything reads it.
    struct CodeBuffer : ID3DXBuffer
    {
        std::vector<DWORD> words;
        DWORD bytes = 0;
        ULONG refs = 1;
        ULONG AddRef() override { return ++refs; }
        ULONG Release() override
        {
            const ULONG r = --refs;
            if (!r)
                delete this;
            return r;
        }
        void* GetBufferPointer() override { return words.data(); }
        DWORD GetBufferSize() override { return bytes; }
    };
    CodeBuffer* buffer = new CodeBuffer;
    // At least the two words that hold the code's own length.
    buffer->words.assign(std::max<size_t>((size + 3) / 4, 2), 0);
    std::memcpy(buffer->words.data(), code, size);
    buffer->bytes = size;
    m_pCode = buffer;
    // Code that claims more bytes than there are (a damaged cache) is refused before it is read.
    const UINT claimed = D3DXGetShaderSize(buffer->words.data());
    if (claimed == 0 || claimed > size || FAILED(D3DXGetShaderConstantTable(buffer->words.data(), &m_pConstantTable)) ||
        !m_pConstantTable)
    {
        Release();
        return false;
    }
    return CreateShader(effectConstants);
}

bool CQvEShaderProgram::CreateShader(CQvEPropertyStruct* effectConstants)
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (d && d->m_pDevice)
    {
        const DWORD* code = static_cast<const DWORD*>(m_pCode->GetBufferPointer());
        const HRESULT hr = m_iStage ? d->m_pDevice->CreatePixelShader(code, &m_pPixelShader)
                                    : d->m_pDevice->CreateVertexShader(code, &m_pVertexShader);
        if (FAILED(hr))
        {
            LogPrintf("%s %s\n", m_iStage ? "Error al crear PS" : "Error al crear VS", QvEResultName(hr));
            return false;
        }
    }
    D3DXCONSTANTTABLE_DESC desc{};
    if (!m_pConstantTable || FAILED(m_pConstantTable->GetDesc(&desc)))
        return true;
    for (UINT i = 0; i < desc.Constants; ++i)
    {
        D3DXHANDLE handle = m_pConstantTable->GetConstant(nullptr, i);
        D3DXCONSTANT_DESC c{};
        UINT one = 1;
        if (!handle || FAILED(m_pConstantTable->GetConstantDesc(handle, &c, &one)) || !c.Name)
            continue;
        const bool sampler = c.RegisterSet == D3DXRS_SAMPLER;
        if (sampler && QvEGetGlobalConstantIndex(c.Name) < 0)
        {
            // "g_texSamplerN": the digits at the end give N.
            const size_t len = std::strlen(c.Name);
            size_t start = len;
            while (start > 0 && c.Name[start - 1] >= '0' && c.Name[start - 1] <= '9')
                --start;
            if (start == len || len - start > 2)
                continue;
            const uint32_t n = uint32_t(std::atoi(c.Name + start));
            if (n >= kMaxSamplers)
                continue;
            while (m_arrSamplerMap.count <= n)
                m_arrSamplerMap.Append(-1);
            m_arrSamplerMap[n] = int(c.RegisterIndex);
            continue;
        }
        SQvEConstantBinding binding;
        if (CQvEShader::BindConstant(binding, sampler ? c.RegisterIndex : 0, c.Name, effectConstants))
        {
            binding.hConstant = handle;
            m_arrBindings.Append(binding);
        }
    }
    return true;
}

void CQvEShaderProgram::SetShaderAndConstants(CQvEShaderResource* shader)
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!d || !d->m_pDevice)
        return;
    if (m_iStage)
        d->m_pDevice->SetPixelShader(m_pPixelShader);
    else
        d->m_pDevice->SetVertexShader(m_pVertexShader);
    for (const SQvEConstantBinding& b : m_arrBindings)
        CQvEShader::SetConstant(b, m_pConstantTable, shader);
}

void CQvEShaderVariant::Apply(DWORD fvf, CQvEShaderResource* shader)
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!d || !d->m_pDevice)
        return;
    for (uint32_t s = m_tPS.m_arrSamplerMap.count; s < 8; ++s)
        d->m_pDevice->SetTexture(s, nullptr);
    if (d->m_pSignature)
        d->m_pSignature->Set(fvf, m_tVS.m_tSignature.m_uRead);
    m_tVS.SetShaderAndConstants(shader);
    m_tPS.SetShaderAndConstants(shader);
    for (uint32_t n = 0; n < m_tPS.m_arrSamplerMap.count; ++n)
    {
        const int reg = m_tPS.m_arrSamplerMap[n];
        if (reg < 0)
            continue;
        CQvETexture none;
        const bool has = shader && n < shader->m_arrTextures.count;
        QvESetShaderTexture(uint32_t(reg), has ? shader->m_arrTextures[n].m_tTexture : none, false);
    }
}
