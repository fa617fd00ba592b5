#include "render/QvEShaderSignature.h"

#include "core/QvELog.h"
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
    case 0x800000:
        return D3DDECLTYPE_D3DCOLOR;
    case 0x10000:
    case 0x20000:
        return D3DDECLTYPE_FLOAT4;
    case 0x400:
    case 0x800:
    case 0x1000:
        return D3DDECLTYPE_FLOAT2;
    case 0x20:
    case 0x80:
    case 0x40000:
        return D3DDECLTYPE_FLOAT1;
    default:
        return D3DDECLTYPE_FLOAT3;
    }
}

void UsageOfBit(uint32_t bit, BYTE& usage, BYTE& index)
{
    index = 0;
    switch (bit)
    {
    case 0x2:
        usage = D3DDECLUSAGE_NORMAL;
        return;
    case 0x4:
        usage = D3DDECLUSAGE_TANGENT;
        return;
    case 0x8:
        usage = D3DDECLUSAGE_BINORMAL;
        return;
    case 0x10:
        usage = D3DDECLUSAGE_COLOR;
        return;
    case 0x10000:
        usage = D3DDECLUSAGE_BLENDINDICES;
        return;
    case 0x20000:
        usage = D3DDECLUSAGE_BLENDWEIGHT;
        return;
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
    case 0x1:
        return 0;
    case 0x2:
        return 1;
    case 0x4:
        return 2;
    case 0x10:
        return 3;
    case 0x400:
        return 4;
    case 0x800:
        return 5;
    case 0x1000:
        return 6;
    case 0x10000:
    case 0x20000:
        return 7;
    default:
        return 10;
    }
}

WORD InterleavedOffset(uint32_t bit, DWORD fvf)
{
    const WORD position = (fvf & D3DFVF_XYZRHW) ? 16 : 12;
    const WORD colour = position + ((fvf & D3DFVF_NORMAL) ? 12 : 0);
    const WORD tex0 = colour + ((fvf & D3DFVF_DIFFUSE) ? 4 : 0);
    switch (bit)
    {
    case 0x2:
        return position;
    case 0x10:
        return colour;
    case 0x400:
        return tex0;
    case 0x800:
        return tex0 + 8;
    case 0x1000:
        return tex0 + 16;
    default:
        return 0;
    }
}

}  // namespace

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
