// Vertex declarations by stream bits: one cache for separate streams, one
// for a single interleaved stream of a fixed vertex format. Declarations
// live until the device is released.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "platform/d3d/Direct3D9.h"

class CQvEShaderSignature
{
public:
    CQvEShaderSignature() = default;
    ~CQvEShaderSignature() { ReleaseAll(); }
    CQvEShaderSignature(const CQvEShaderSignature&) = delete;
    CQvEShaderSignature& operator=(const CQvEShaderSignature&) = delete;

    // Selects (creating on first use) the declaration; fvf 0 means separate streams.
    void Set(DWORD fvf, uint32_t streamBits);
    // The elements of that declaration, end marker included; count: elements before it.
    static uint32_t BuildElements(DWORD fvf, uint32_t streamBits, plat::D3DVERTEXELEMENT9* out);
    void ReleaseAll();

    std::map<uint32_t, plat::IDirect3DVertexDeclaration9*> m_mapStreams;
    std::map<std::pair<DWORD, uint32_t>, plat::IDirect3DVertexDeclaration9*> m_mapInterleaved;
};
