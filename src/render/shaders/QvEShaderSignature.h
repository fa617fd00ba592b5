// The parameter list of a shader function (which standard variables it reads
// and writes) and the vertex declarations by stream bits: one cache for
// separate streams, one for a single interleaved stream of a fixed vertex
// format. Declarations live until the device is released.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "core/QvEDArray.h"
#include "platform/d3d/Direct3D9.h"

class CQvEProperty;

// One variable by which fragments exchange data.
struct SQvEStandardVariable
{
    uint32_t uBit;
    const char* pName;
    const char* pType;
    // Null: no fixed semantic (a free "TEXCOORD" index is taken).
    const char* pSemantic;
    uint8_t uUsage;
    uint8_t uUsageIndex;
};

class CQvEShaderSignature
{
public:
    enum : uint8_t
    {
        DIR_IN = 1,
        DIR_OUT = 2,
        DIR_INOUT = 3,
    };

    class Param
    {
    public:
        // Equal when type, name and semantic are the same shared objects.
        bool operator==(const Param& o) const
        {
            return m_pType == o.m_pType && m_pName == o.m_pName && m_pSemantic == o.m_pSemantic;
        }

        CQvEProperty* m_pType = nullptr;
        // Interned texts: one copy of each distinct text for the whole program.
        const char* m_pName = nullptr;
        const char* m_pSemantic = nullptr;
        uint8_t m_uSemanticIndex = 0;
        uint8_t m_uDirection = DIR_IN;
    };

    CQvEShaderSignature() = default;
    ~CQvEShaderSignature() { ReleaseAll(); }
    // Copies the parameters only; the declarations belong to the object that created them.
    CQvEShaderSignature(const CQvEShaderSignature& o)
        : m_arrParams(o.m_arrParams), m_uRead(o.m_uRead), m_uWritten(o.m_uWritten)
    {
    }
    CQvEShaderSignature& operator=(const CQvEShaderSignature& o);

    // --- parameters ---
    static const char* InternName(const char* name);
    static const char* InternSemantic(const char* semantic);
    // The standard variable of that name (exact match), or null.
    static const SQvEStandardVariable* FindStandard(const char* name);
    static const SQvEStandardVariable* StandardOfBit(uint32_t bit);
    static uint32_t StandardBit(const char* name);
    // Semantic of a standard variable on this device (null: none).
    static const char* StandardSemantic(const SQvEStandardVariable& v);
    static bool PixelShader3();

    // A parameter of that type name, name and semantic (null: from the table or a free index against ref).
    static Param MakeParam(const char* typeName, const char* name, const char* semantic, int semanticIndex,
                           uint8_t direction, const CQvEShaderSignature* ref);
    // Index for a variable without a fixed semantic: the index of a parameter of that name
    // in this signature or ref, else the lowest "TEXCOORD" index that neither uses; 255 when none is left.
    uint8_t FreeTexCoordIndex(const char* name, const CQvEShaderSignature* ref = nullptr) const;

    void Clear();
    void Append(const Param& p);
    void InsertSorted(const Param& p);
    void Merge(const Param& p);
    void Merge(const CQvEShaderSignature& s);
    void Remove(const CQvEShaderSignature& s);
    // Appends copies of the parameters of src whose direction contains dirBits, with direction newDir.
    void CopyDirection(const CQvEShaderSignature& src, uint8_t dirBits, uint8_t newDir);
    // One parameter per set bit of the mask, in bit order, with that direction.
    void BuildFromMask(uint32_t mask, uint8_t direction, const CQvEShaderSignature* ref = nullptr);
    // Keeps the standard parameters inside the mask (drops the others, standard or not).
    void KeepMask(uint32_t mask);
    int32_t Find(const Param& p) const;
    int32_t FindName(const char* internedName) const;
    void UpdateMasks();

    TQvEDArray<Param> m_arrParams;
    uint32_t m_uRead = 0;
    uint32_t m_uWritten = 0;

    // --- vertex declarations ---
    // Selects (creating on first use) the declaration; fvf 0 means separate streams.
    void Set(DWORD fvf, uint32_t streamBits);
    // The elements of that declaration, end marker included; count: elements before it.
    static uint32_t BuildElements(DWORD fvf, uint32_t streamBits, plat::D3DVERTEXELEMENT9* out);
    void ReleaseAll();

    std::map<uint32_t, plat::IDirect3DVertexDeclaration9*> m_mapStreams;
    std::map<std::pair<DWORD, uint32_t>, plat::IDirect3DVertexDeclaration9*> m_mapInterleaved;
};
