#pragma once
// HLSL compilation as the engine asks the extension library for it: Shader
// Model 2/3 text in, shader code for the device and a constant table out.
// Matrices are packed by rows unless asked otherwise, so that the raw floats
// of a row-vector CPU matrix serve `mul(float4(p, 1), M)`.
#include "platform/d3d/Direct3D9.h"

#include <cstddef>

namespace plat {

class ID3DXBuffer : public IUnknownLike
{
public:
    virtual void* GetBufferPointer() = 0;
    virtual DWORD GetBufferSize() = 0;
};

using D3DXHANDLE = const char*;

enum D3DXREGISTER_SET : int32_t
{
    D3DXRS_BOOL = 0,
    D3DXRS_INT4 = 1,
    D3DXRS_FLOAT4 = 2,
    D3DXRS_SAMPLER = 3,
};

enum D3DXPARAMETER_CLASS : int32_t
{
    D3DXPC_SCALAR = 0,
    D3DXPC_VECTOR = 1,
    D3DXPC_MATRIX_ROWS = 2,
    D3DXPC_MATRIX_COLUMNS = 3,
    D3DXPC_OBJECT = 4,
    D3DXPC_STRUCT = 5,
};

enum D3DXPARAMETER_TYPE : int32_t
{
    D3DXPT_VOID = 0,
    D3DXPT_BOOL = 1,
    D3DXPT_INT = 2,
    D3DXPT_FLOAT = 3,
    D3DXPT_SAMPLER2D = 12,
    D3DXPT_SAMPLERCUBE = 14,
};

struct D3DXCONSTANTTABLE_DESC
{
    const char* Creator;
    DWORD Version;
    UINT Constants;
};

struct D3DXCONSTANT_DESC
{
    const char* Name;
    D3DXREGISTER_SET RegisterSet;
    UINT RegisterIndex;
    UINT RegisterCount;
    D3DXPARAMETER_CLASS Class;
    D3DXPARAMETER_TYPE Type;
    UINT Rows;
    UINT Columns;
    UINT Elements;
    UINT StructMembers;
    UINT Bytes;
    const void* DefaultValue;
};

class ID3DXConstantTable : public IUnknownLike
{
public:
    virtual HRESULT GetDesc(D3DXCONSTANTTABLE_DESC* desc) = 0;
    // *count in: room in desc, out: descriptions written (always 1 here).
    virtual HRESULT GetConstantDesc(D3DXHANDLE constant, D3DXCONSTANT_DESC* desc, UINT* count) = 0;
    // The register of a sampler constant, or -1.
    virtual UINT GetSamplerIndex(D3DXHANDLE constant) = 0;
    // Constants of the top level only (parent null); null past the end.
    virtual D3DXHANDLE GetConstant(D3DXHANDLE parent, UINT index) = 0;
    virtual D3DXHANDLE GetConstantByName(D3DXHANDLE parent, const char* name) = 0;
    virtual HRESULT SetInt(IDirect3DDevice9* device, D3DXHANDLE constant, INT value) = 0;
    virtual HRESULT SetFloat(IDirect3DDevice9* device, D3DXHANDLE constant, float value) = 0;
    // Floats fill the constant's registers in order, as many per register as
    // the constant has columns, never past its last register.
    virtual HRESULT SetFloatArray(IDirect3DDevice9* device, D3DXHANDLE constant, const float* values, UINT count) = 0;
};

inline constexpr DWORD D3DXSHADER_DEBUG = 0x1;
inline constexpr DWORD D3DXSHADER_PACKMATRIX_ROWMAJOR = 0x8;
inline constexpr DWORD D3DXSHADER_PACKMATRIX_COLUMNMAJOR = 0x10;

// Compiles `function` of the HLSL text for a "vs_2_0".."vs_3_0" or "ps_2_0".."ps_3_0"
// profile. On failure the errors buffer holds the compiler's text and the result is E_FAIL.
// defines and include are not supported and must be null.
HRESULT D3DXCompileShader(const char* source, UINT length, const void* defines, void* include, const char* function,
                          const char* profile, DWORD flags, ID3DXBuffer** code, ID3DXBuffer** errors,
                          ID3DXConstantTable** constants);
// The constant table of compiled code.
HRESULT D3DXGetShaderConstantTable(const DWORD* code, ID3DXConstantTable** constants);
// The bytes that compiled code says it holds; 0 when it is no compiled code.
// Reads the first two words.
UINT D3DXGetShaderSize(const DWORD* code);

// How many compilations the in-memory cache answered and how many it holds (for benchmarks).
struct SShaderCacheStats
{
    size_t hits = 0, entries = 0;
};
SShaderCacheStats GetShaderCacheStats();
void ClearShaderCache();

} // namespace plat
