#include "render/shaders/QvEShaderEffectResource.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/QvEBytes.h"
#include "core/QvECase.h"
#include "core/QvELog.h"
#include "core/files/QvEFile.h"
#include "core/files/QvEFileManager.h"
#include "render/QvED3DDevice.h"
#include "scene/QvEScene.h"

int32_t CQvEShaderEffectResource::s_iType = -1;

namespace {

int s_iDetailLevel = 0;

// Cache files larger than this are not read.
constexpr uint32_t kMaxCacheFile = 64u << 20;

struct SConstantDefault
{
    const char* pName;
    float aValue[4];
    uint32_t uFloats;
};

const SConstantDefault kDefaults[] = {
    {"g_vdiffuse", {1.0f, 1.0f, 1.0f, 1.0f}, 4},
    {"g_fspecular", {0.0f}, 1},
    {"g_fgloss", {30.0f}, 1},
    {"g_fdepth", {1.0f}, 1},
    {"g_ftexcoordsfactor", {1.0f}, 1},
};

} // namespace

CQvEShaderEffectResource::CQvEShaderEffectResource() = default;

CQvEShaderEffectResource::~CQvEShaderEffectResource() = default;

void CQvEShaderEffectResource::Init()
{
    for (uint32_t i = 0; i < m_tConstants.GetFieldCount(); ++i)
    {
        CQvEPropertyInstance& field = m_tConstants.GetField(i);
        for (const SConstantDefault& d : kDefaults)
            if (field.m_pProperty && QvStrICmp(field.m_Name.c_str(), d.pName) == 0 &&
                field.m_pProperty->GetValueSize() == d.uFloats * 4)
                field.m_pProperty->ToValue(field.m_Default, d.aValue);
    }
    SelectTechnique(s_iDetailLevel);
    for (CQvETechnique& t : m_arrTechniques)
        for (CQvEPass& p : t.m_arrPass)
            p.Init(this);
    ReadCache();
}

void CQvEShaderEffectResource::SelectTechnique(int level)
{
    m_iTechnique = 0;
    for (uint32_t i = 0; i < m_arrTechniques.count; ++i)
        if (m_arrTechniques[i].m_iLod <= level)
            m_iTechnique = int32_t(i);
}

void CQvEShaderEffectResource::SetDetailLevel(int level)
{
    s_iDetailLevel = level;
    const TQvEDArray<CQvEGenericObject*>* list =
        CQvEScene::s_pCurrent ? CQvEScene::s_pCurrent->GetObjects(s_iType) : nullptr;
    if (!list)
        return;
    for (CQvEGenericObject* o : *list)
        static_cast<CQvEShaderEffectResource*>(o)->SelectTechnique(level);
}

int CQvEShaderEffectResource::GetDetailLevel() { return s_iDetailLevel; }

CQvETechnique* CQvEShaderEffectResource::GetTechnique()
{
    if (m_iTechnique < 0 || uint32_t(m_iTechnique) >= m_arrTechniques.count)
        return nullptr;
    return &m_arrTechniques[uint32_t(m_iTechnique)];
}

void CQvEShaderEffectResource::ReadCache()
{
    const CQvED3DDevice* d = g_pQvED3DDevice;
    if (!d || !d->m_pDevice)
        return;
    const DWORD vs = d->m_uVertexShaderVersion, ps = d->m_uPixelShaderVersion;
    if (((vs >> 8) & 0xFF) != ((ps >> 8) & 0xFF) || (vs & 0xFF) || (ps & 0xFF))
        return;
    const uint32_t major = (ps >> 8) & 0xFF;
    CQvEString path;
    GetObjectFilePath(path);
    std::string name(path.c_str());
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    name += major >= 2 && major <= 5 ? ".qsh" + std::to_string(major) : std::string(".qsh");
    if (!CQvEFileManager::Exists(name.c_str()))
        return;
    CQvEFile* file = CQvEFileManager::Open(name.c_str(), QVFILE_READ, false);
    if (!file)
        return;
    std::vector<uint8_t> bytes;
    const uint32_t size = file->Size();
    if (size <= kMaxCacheFile)
    {
        bytes.resize(size);
        if (file->Read(bytes.data(), size) != size)
            bytes.clear();
    }
    file->Close();
    CQvEByteReader reader(bytes.data(), bytes.size());
    uint32_t magic = 0;
    if (!reader.U32(magic) || magic != 207)
        return;
    std::string keys;
    uint32_t count = 0;
    bool whole = true;
    for (CQvETechnique& t : m_arrTechniques)
        for (CQvEPass& p : t.m_arrPass)
            whole = whole && p.ReadVariants(reader, &m_tConstants, keys, count);
    // What a damaged file left out is compiled on first use.
    if (!whole)
        LogPrintf("#![CQvEShader] Cache de shaders '%s' incompleta.\n", name.c_str());
    LogPrintf("#*[CQvEShader] Cargados %d/%d shaders precompilados '%s': %s\n", int(count), int(count), name.c_str(),
              keys.c_str());
}
