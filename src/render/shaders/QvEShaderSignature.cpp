#include "render/shaders/QvEShaderSignature.h"

#include <cstring>
#include <deque>
#include <set>
#include <string>

#include "core/QvELog.h"
#include "reflection/QvEPropertyBasic.h"
#include "render/QvED3DDevice.h"

using namespace plat;

namespace {

BYTE TypeOfBit(uint32_t bit)
{
    switch (bit)
    {
    case 0x10:
    case 0x100:
    case 0x200:
    case 0x200000:
    case 0x400000:
    case 0x800000: return D3DDECLTYPE_D3DCOLOR;
    case 0x10000:
    case 0x20000: return D3DDECLTYPE_FLOAT4;
    case 0x400:
    case 0x800:
    case 0x1000: return D3DDECLTYPE_FLOAT2;
    case 0x20:
    case 0x80:
    case 0x40000: return D3DDECLTYPE_FLOAT1;
    default: return D3DDECLTYPE_FLOAT3;
    }
}

void UsageOfBit(uint32_t bit, BYTE& usage, BYTE& index)
{
    index = 0;
    switch (bit)
    {
    case 0x2: usage = D3DDECLUSAGE_NORMAL; return;
    case 0x4: usage = D3DDECLUSAGE_TANGENT; return;
    case 0x8: usage = D3DDECLUSAGE_BINORMAL; return;
    case 0x10: usage = D3DDECLUSAGE_COLOR; return;
    case 0x10000: usage = D3DDECLUSAGE_BLENDINDICES; return;
    case 0x20000: usage = D3DDECLUSAGE_BLENDWEIGHT; return;
    default:
        // The generated shaders read the position as texture coordinate 3.
        usage = D3DDECLUSAGE_TEXCOORD;
        index = bit == 0x1 ? 3 : (bit == 0x800 || bit == 0x800000) ? 1 : bit == 0x1000 ? 2 : 0;
        return;
    }
}

WORD StreamOfBit(uint32_t bit)
{
    switch (bit)
    {
    case 0x1: return 0;
    case 0x2: return 1;
    case 0x4: return 2;
    case 0x10: return 3;
    case 0x400: return 4;
    case 0x800: return 5;
    case 0x1000: return 6;
    case 0x10000:
    case 0x20000: return 7;
    default: return 10;
    }
}

WORD InterleavedOffset(uint32_t bit, DWORD fvf)
{
    const WORD position = (fvf & D3DFVF_XYZRHW) ? 16 : 12;
    const WORD colour = position + ((fvf & D3DFVF_NORMAL) ? 12 : 0);
    const WORD tex0 = colour + ((fvf & D3DFVF_DIFFUSE) ? 4 : 0);
    switch (bit)
    {
    case 0x2: return position;
    case 0x10: return colour;
    case 0x400: return tex0;
    case 0x800: return tex0 + 8;
    case 0x1000: return tex0 + 16;
    default: return 0;
    }
}

} // namespace

uint32_t CQvEShaderSignature::BuildElements(DWORD fvf, uint32_t streamBits, D3DVERTEXELEMENT9* out)
{
    uint32_t n = 0;
    for (uint32_t bit = 1; bit < (1u << 24); bit <<= 1)
    {
        if (!(streamBits & bit))
            continue;
        D3DVERTEXELEMENT9& e = out[n++];
        if (fvf)
        {
            e.Stream = 0;
            e.Offset = InterleavedOffset(bit, fvf);
        }
        else
        {
            e.Stream = StreamOfBit(bit);
            e.Offset = bit == 0x20000 ? 16 : 0;
        }
        e.Type = TypeOfBit(bit);
        e.Method = D3DDECLMETHOD_DEFAULT;
        UsageOfBit(bit, e.Usage, e.UsageIndex);
    }
    out[n] = D3DDECL_END();
    return n;
}

void CQvEShaderSignature::Set(DWORD fvf, uint32_t streamBits)
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!d || !d->m_pDevice)
        return;
    streamBits &= 0xFFFFFF;
    IDirect3DVertexDeclaration9* decl = nullptr;
    if (fvf)
    {
        auto it = m_mapInterleaved.find({fvf, streamBits});
        if (it != m_mapInterleaved.end())
            decl = it->second;
    }
    else
    {
        auto it = m_mapStreams.find(streamBits);
        if (it != m_mapStreams.end())
            decl = it->second;
    }
    if (!decl)
    {
        D3DVERTEXELEMENT9 elements[25];
        BuildElements(fvf, streamBits, elements);
        if (FAILED(d->m_pDevice->CreateVertexDeclaration(elements, &decl)) || !decl)
        {
            LogPrintf(fvf ? "#![CQvEShaderSignature] Error en CreateInputLayout.\n"
                          : "#![CQvEShaderSignature] Error al CreateVertexDeclaration.\n");
            return;
        }
        if (fvf)
            m_mapInterleaved[{fvf, streamBits}] = decl;
        else
            m_mapStreams[streamBits] = decl;
    }
    d->m_pDevice->SetVertexDeclaration(decl);
}

void CQvEShaderSignature::ReleaseAll()
{
    for (auto& e : m_mapStreams)
        e.second->Release();
    for (auto& e : m_mapInterleaved)
        e.second->Release();
    m_mapStreams.clear();
    m_mapInterleaved.clear();
}

// --- parameters ------------------------------------------------------------------

namespace {

const SQvEStandardVariable kStandard[] = {
    {0x1, "vPos", "float3", "TEXCOORD", 5, 3},
    {0x2, "vNor", "float3", "NORMAL", 3, 0},
    {0x4, "vTan", "float3", "TANGENT", 6, 0},
    {0x8, "vBin", "float3", "BINORMAL", 7, 0},
    {0x10, "vDiffuse", "float4", "COLOR", 10, 0},
    {0x20, "fSpecular", "float", nullptr, 5, 0},
    {0x40, "vEmissive", "float3", nullptr, 5, 0},
    {0x80, "fGloss", "float", nullptr, 5, 0},
    {0x100, "vLightsDiffuse", "float4", nullptr, 5, 0},
    {0x200, "vLightsSpecular", "float4", nullptr, 5, 0},
    {0x400, "vTexCoords0", "float2", "TEXCOORD", 5, 0},
    {0x800, "vTexCoords1", "float2", "TEXCOORD", 5, 1},
    {0x1000, "vTexCoords2", "float2", "TEXCOORD", 5, 2},
    {0x2000, "vLightsColor", "float3", nullptr, 5, 0},
    {0x4000, "vLightsDir", "float3", nullptr, 5, 0},
    {0x8000, "vLightsHalf", "float3", nullptr, 5, 0},
    {0x10000, "vBoneIndices", "float4", "BLENDINDICES", 2, 0},
    {0x20000, "vBoneWeights", "float4", "BLENDWEIGHT", 1, 0},
    {0x40000, "fCube", "float", nullptr, 5, 0},
    {0x80000, "vPosOrig", "float3", nullptr, 5, 0},
    {0x100000, "vNorOrig", "float3", nullptr, 5, 0},
    {0x200000, "vPosProj", "float4", "POSITION", 5, 0},
    {0x400000, "vColor", "float4", "COLOR", 5, 0},
    {0x800000, "vColor1", "float4", "COLOR", 5, 1},
};

std::set<std::string>& Names()
{
    static std::set<std::string> s_names;
    return s_names;
}

std::deque<std::string>& Semantics()
{
    static std::deque<std::string> s_semantics;
    return s_semantics;
}

// Standard names first, by bit; then the others by bytes.
bool SortsBefore(const CQvEShaderSignature::Param& a, const CQvEShaderSignature::Param& b)
{
    const uint64_t ba = CQvEShaderSignature::StandardBit(a.m_pName);
    const uint64_t bb = CQvEShaderSignature::StandardBit(b.m_pName);
    const uint64_t ka = ba ? ba : (uint64_t(1) << 32);
    const uint64_t kb = bb ? bb : (uint64_t(1) << 32);
    if (ka != kb)
        return ka < kb;
    return std::strcmp(a.m_pName ? a.m_pName : "", b.m_pName ? b.m_pName : "") < 0;
}

} // namespace

CQvEShaderSignature& CQvEShaderSignature::operator=(const CQvEShaderSignature& o)
{
    if (this != &o)
    {
        m_arrParams = o.m_arrParams;
        m_uRead = o.m_uRead;
        m_uWritten = o.m_uWritten;
    }
    return *this;
}

const char* CQvEShaderSignature::InternName(const char* name)
{
    return Names().insert(std::string(name ? name : "")).first->c_str();
}

const char* CQvEShaderSignature::InternSemantic(const char* semantic)
{
    std::deque<std::string>& list = Semantics();
    const char* text = semantic ? semantic : "";
    for (const std::string& s : list)
        if (s == text)
            return s.c_str();
    list.emplace_back(text);
    return list.back().c_str();
}

const SQvEStandardVariable* CQvEShaderSignature::FindStandard(const char* name)
{
    if (!name)
        return nullptr;
    for (const SQvEStandardVariable& v : kStandard)
        if (std::strcmp(v.pName, name) == 0)
            return &v;
    return nullptr;
}

const SQvEStandardVariable* CQvEShaderSignature::StandardOfBit(uint32_t bit)
{
    for (const SQvEStandardVariable& v : kStandard)
        if (v.uBit == bit)
            return &v;
    return nullptr;
}

uint32_t CQvEShaderSignature::StandardBit(const char* name)
{
    const SQvEStandardVariable* v = FindStandard(name);
    return v ? v->uBit : 0;
}

bool CQvEShaderSignature::PixelShader3()
{
    // Without a device the generator targets the 3.0 profile.
    const CQvED3DDevice* d = g_pQvED3DDevice;
    return !d || d->m_uPixelShaderVersion >= D3DPS_VERSION(3, 0);
}

const char* CQvEShaderSignature::StandardSemantic(const SQvEStandardVariable& v)
{
    if ((v.uBit == 0x2 || v.uBit == 0x4) && !PixelShader3())
        return nullptr;
    return v.pSemantic;
}

uint8_t CQvEShaderSignature::FreeTexCoordIndex(const char* name, const CQvEShaderSignature* ref) const
{
    const char* interned = InternName(name);
    const CQvEShaderSignature* lists[2] = {this, ref};
    for (const CQvEShaderSignature* l : lists)
    {
        if (!l)
            continue;
        const int32_t i = l->FindName(interned);
        if (i >= 0)
            return l->m_arrParams[uint32_t(i)].m_uSemanticIndex;
    }
    uint32_t start = 4;
    const uint32_t bit = StandardBit(name);
    if ((bit == 0x20 || bit == 0x80 || bit == 0x40) && !PixelShader3())
        start = 8;
    const char* texcoord = InternSemantic("TEXCOORD");
    uint32_t used = 0;
    for (const CQvEShaderSignature* l : lists)
    {
        if (!l)
            continue;
        for (const Param& p : l->m_arrParams)
            if (p.m_pSemantic == texcoord && p.m_uSemanticIndex < 32)
                used |= 1u << p.m_uSemanticIndex;
    }
    for (uint32_t i = start; i < 32; ++i)
        if (!(used & (1u << i)))
            return uint8_t(i);
    return 255;
}

CQvEShaderSignature::Param CQvEShaderSignature::MakeParam(const char* typeName, const char* name, const char* semantic,
                                                          int semanticIndex, uint8_t direction,
                                                          const CQvEShaderSignature* ref)
{
    Param p;
    p.m_pType = DescriptorForShaderType(typeName);
    p.m_pName = InternName(name);
    p.m_uDirection = direction;
    if (semantic && *semantic)
    {
        p.m_pSemantic = InternSemantic(semantic);
        p.m_uSemanticIndex = uint8_t(semanticIndex);
        return p;
    }
    const SQvEStandardVariable* v = FindStandard(name);
    const char* fixed = v ? StandardSemantic(*v) : nullptr;
    if (fixed)
    {
        p.m_pSemantic = InternSemantic(fixed);
        p.m_uSemanticIndex = v->uUsageIndex;
    }
    else
    {
        p.m_pSemantic = InternSemantic("TEXCOORD");
        const CQvEShaderSignature empty;
        p.m_uSemanticIndex = (ref ? *ref : empty).FreeTexCoordIndex(name);
    }
    return p;
}

void CQvEShaderSignature::Clear()
{
    m_arrParams.SetCount(0);
    UpdateMasks();
}

void CQvEShaderSignature::UpdateMasks()
{
    m_uRead = 0;
    m_uWritten = 0;
    for (const Param& p : m_arrParams)
    {
        const uint32_t bit = StandardBit(p.m_pName);
        if (p.m_uDirection & DIR_IN)
            m_uRead |= bit;
        if (p.m_uDirection & DIR_OUT)
            m_uWritten |= bit;
    }
}

int32_t CQvEShaderSignature::Find(const Param& p) const
{
    for (uint32_t i = 0; i < m_arrParams.count; ++i)
        if (m_arrParams[i] == p)
            return int32_t(i);
    return -1;
}

int32_t CQvEShaderSignature::FindName(const char* internedName) const
{
    for (uint32_t i = 0; i < m_arrParams.count; ++i)
        if (m_arrParams[i].m_pName == internedName)
            return int32_t(i);
    return -1;
}

void CQvEShaderSignature::Append(const Param& p)
{
    m_arrParams.Append(p);
    UpdateMasks();
}

void CQvEShaderSignature::InsertSorted(const Param& p)
{
    uint32_t lo = 0;
    uint32_t hi = m_arrParams.count;
    while (lo < hi)
    {
        const uint32_t mid = (lo + hi) / 2;
        if (SortsBefore(m_arrParams[mid], p))
            lo = mid + 1;
        else
            hi = mid;
    }
    m_arrParams.InsertAt(p, lo);
    UpdateMasks();
}

void CQvEShaderSignature::Merge(const Param& p)
{
    const int32_t i = Find(p);
    if (i < 0)
    {
        InsertSorted(p);
        return;
    }
    m_arrParams[uint32_t(i)].m_uDirection |= p.m_uDirection;
    UpdateMasks();
}

void CQvEShaderSignature::Merge(const CQvEShaderSignature& s)
{
    if (&s == this)
        return;
    for (const Param& p : s.m_arrParams)
        Merge(p);
}

void CQvEShaderSignature::Remove(const CQvEShaderSignature& s)
{
    if (&s == this)
    {
        Clear();
        return;
    }
    for (const Param& p : s.m_arrParams)
    {
        const int32_t i = Find(p);
        if (i < 0)
            continue;
        Param& mine = m_arrParams[uint32_t(i)];
        mine.m_uDirection &= uint8_t(~p.m_uDirection);
        if (!mine.m_uDirection)
            m_arrParams.RemoveAt(uint32_t(i), false);
    }
    UpdateMasks();
}

void CQvEShaderSignature::CopyDirection(const CQvEShaderSignature& src, uint8_t dirBits, uint8_t newDir)
{
    const CQvEShaderSignature copy(src);
    for (const Param& p : copy.m_arrParams)
    {
        if (!(p.m_uDirection & dirBits))
            continue;
        Param q = p;
        q.m_uDirection = newDir;
        m_arrParams.Append(q);
    }
    UpdateMasks();
}

void CQvEShaderSignature::BuildFromMask(uint32_t mask, uint8_t direction, const CQvEShaderSignature* ref)
{
    for (uint32_t bit = 1; bit && bit <= 0x800000; bit <<= 1)
    {
        if (!(mask & bit))
            continue;
        const SQvEStandardVariable* v = StandardOfBit(bit);
        if (!v)
            continue;
        // The free index must also avoid what this signature already holds.
        CQvEShaderSignature both(*this);
        if (ref)
            both.Merge(*ref);
        m_arrParams.Append(MakeParam(v->pType, v->pName, nullptr, 0, direction, &both));
    }
    UpdateMasks();
}

void CQvEShaderSignature::KeepMask(uint32_t mask)
{
    for (uint32_t i = m_arrParams.count; i-- > 0;)
    {
        const uint32_t bit = StandardBit(m_arrParams[i].m_pName);
        if (!bit || !(mask & bit))
            m_arrParams.RemoveAt(i, false);
    }
    UpdateMasks();
}
