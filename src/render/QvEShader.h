// Shader handles as the device, buffers and 2-D tools use them.
// Pending: effects, techniques, passes and generated programs come with the shader system; a handle holds its name and its first pass sets only the vertex declaration and the texture.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "platform/d3d/Direct3D9.h"
#include "render/QvETexture.h"

class CQvEPropertyStruct;
class CQvEPropertyInstance;

// One constant of a compiled stage bound to the table that knows it.
struct SQvEConstantBinding
{
    // Handle in the stage's constant table, or the sampler register of a texture.
    uint32_t uHandle = 0;
    const CQvEPropertyInstance* pDescriptor = nullptr;
    // Index in the global table; -1 for a constant of the effect.
    int32_t iGlobalIndex = -1;
};

class CQvEShader
{
public:
    // The first member of that name, without regard to case.
    static bool FindConstant(CQvEPropertyStruct& table, const char* name, CQvEPropertyInstance** out);
    // Copies the type's size from value into the block at the descriptor's offset, growing the block.
    static void WriteConstant(TQvEDArray<uint8_t>& block, const CQvEPropertyInstance& descriptor, const void* value);
    static int GetGlobalConstantIndex(const char* name);
    // Global table first, then the effect's; false when neither knows the name.
    static bool BindConstant(SQvEConstantBinding& binding, uint32_t handle, const char* name,
                             CQvEPropertyStruct* effect);

    CQvEShader() = default;
    // The shader of that name (empty name: an empty handle).
    explicit CQvEShader(const char* name);

    static CQvEShader CreateFromTexture(const CQvETexture& texture);
    static CQvEShader CreateFromTextureT(const CQvETexture& texture, DWORD srcBlend, DWORD destBlend, DWORD blendOp);

    bool IsEmpty() const { return m_sName.IsEmpty(); }
    // The "flags" of the first pass of the selected technique.
    uint8_t GetFirstPassFlags() const { return 0; }
    uint32_t GetPassCount() const { return IsEmpty() ? 0 : 1; }
    // Sets the pass's state for a draw of that vertex format (0: separate streams with these bits).
    bool ApplyPass(uint32_t pass, DWORD fvf, uint32_t streamBits);

    CQvEString m_sName;
    CQvETexture m_tTexture;
    uint8_t m_uPassFlags = 255;
};
