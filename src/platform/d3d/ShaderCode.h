#pragma once
// The shader code the device's CreateVertexShader / CreatePixelShader take:
// a little-endian blob of our own, made by the shader compiler, holding the
// GLSL text of one stage, the vertex inputs by usage and usage index, and
// the constants with their registers and GLSL names.
//
// Layout (every number little-endian, strings as a 32-bit length and bytes):
//   "QSHC", u32 total bytes (header included, multiple of 4), u32 version 1,
//   u32 stage (0 vertex, 1 pixel), string GLSL, string block name, u32 block bytes,
//   u32 input count, per input: u8 usage, u8 usage index, string GLSL name,
//   u32 constant count, per constant: string name, string GLSL name,
//     u8 register set, u8 type, u16 register index, u16 register count,
//     u16 elements, u32 block offset, u16 array stride, u16 matrix stride;
//   then zero padding to the total.
//
// A constant lives either in the stage's uniform block (block offset set:
// each register fills one vector of the block, one per row of a matrix as
// the shader reads it) or in a plain uniform named glslName (block offset
// kNotInBlock).
#include "platform/win/WinTypes.h"

#include <string>
#include <vector>

namespace plat {

enum class EShaderStage : uint8_t
{
    Vertex = 0,
    Pixel = 1
};

// Register sets, as the constant table reports them.
enum class ERegisterSet : uint8_t
{
    Bool = 0,
    Int4 = 1,
    Float4 = 2,
    Sampler = 3
};

// How the GLSL uniform reads its registers: the first N floats of each
// register for the vectors; one register per row for the matrices.
enum class EConstantType : uint8_t
{
    Float1 = 0,
    Float2,
    Float3,
    Float4,
    Matrix3, // 3 registers
    Matrix4, // 4 registers
    Int1,
    Bool1,
    Sampler2D,
    SamplerCube,
    Count
};

// Floats a constant takes from each of its registers (vector width, or row width).
inline uint32_t ConstantColumns(EConstantType t)
{
    switch (t)
    {
    case EConstantType::Float2: return 2;
    case EConstantType::Float3:
    case EConstantType::Matrix3: return 3;
    case EConstantType::Float4:
    case EConstantType::Matrix4: return 4;
    default: return 1;
    }
}

// Registers one element takes (the rows of a matrix).
inline uint32_t ConstantRows(EConstantType t)
{
    return t == EConstantType::Matrix3 ? 3 : t == EConstantType::Matrix4 ? 4 : 1;
}

struct SShaderInput
{
    uint8_t usage = 0;
    uint8_t usageIndex = 0;
    std::string glslName;
};

struct SShaderConstant
{
    std::string name;     // as the constant table names it
    std::string glslName; // the uniform in the GLSL text
    ERegisterSet registerSet = ERegisterSet::Float4;
    EConstantType type = EConstantType::Float4;
    uint16_t registerIndex = 0;
    uint16_t registerCount = 1;
    uint16_t elements = 1; // array length
    uint32_t blockOffset = 0xFFFFFFFFu;
    uint16_t arrayStride = 16;
    uint16_t matrixStride = 16;
};

inline constexpr uint32_t kNotInBlock = 0xFFFFFFFFu;

struct SShaderCode
{
    EShaderStage stage = EShaderStage::Vertex;
    std::string glsl;
    std::string blockName; // the uniform block of the constants, empty for none
    uint32_t blockBytes = 0;
    std::vector<SShaderInput> inputs;
    std::vector<SShaderConstant> constants;
};

// The vertex shader may read this vec2 uniform and add it, times w, to the
// clip-space xy so that pixel centres fall where the engine expects them.
inline constexpr const char* kHalfPixelUniform = "qv_halfPixel";

inline constexpr size_t kMaxShaderCodeBytes = size_t(4) << 20;

// Words of the blob; empty when it would pass the size limit.
std::vector<DWORD> WriteShaderCode(const SShaderCode& code);
// Bytes the blob at code says it holds, 0 when it is no shader code blob.
size_t ShaderCodeBytes(const DWORD* code);
// Reads a blob, checking every length against the total; false when damaged.
bool ReadShaderCode(const DWORD* code, SShaderCode* out);

} // namespace plat
