// Shader handles: a counted reference to a "shader" scene object, and the
// operations that find, load and create shaders and bind their constants.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "platform/d3d/Direct3D9.h"
#include "reflection/QvEGenericObject.h"
#include "render/textures/QvETexture.h"

class CQvEPropertyStruct;
class CQvEPropertyInstance;
class CQvEShaderResource;
class CQvEOldShader;
class CQvEByteReader;
namespace plat {
class ID3DXConstantTable;
}

// One constant of a compiled stage bound to the table that knows it.
struct SQvEConstantBinding
{
    // The sampler register of a texture constant.
    uint32_t uHandle = 0;
    // The constant in the stage's constant table.
    const char* hConstant = nullptr;
    const CQvEPropertyInstance* pDescriptor = nullptr;
    // Index in the global table; -1 for a constant of the effect.
    int32_t iGlobalIndex = -1;
};

class CQvEShader : public CQvEResourcePtr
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
    // Sets one bound constant on the device for a draw with that shader.
    static void SetConstant(const SQvEConstantBinding& binding, plat::ID3DXConstantTable* table,
                            CQvEShaderResource* shader);

    CQvEShader() = default;
    // The shader of that name among the scene's shaders, or an empty handle.
    explicit CQvEShader(const char* name);

    CQvEShaderResource* GetResource() const;
    bool IsEmpty() const { return !Get() && m_sName.IsEmpty(); }
    // True when every texture of the shader is resident.
    bool IsLoaded();
    // The shader of that name, or one read from the current shader-definition file.
    bool Load(const char* name);
    // Load, or a new shader of that name on the effect; true when it created the shader.
    bool LoadFromFile(const char* effectName, const char* shaderName);
    // Creates or completes the shader from a fixed-function description.
    bool Create(const char* name, CQvEOldShader& description, bool save);
    // Reads a shader reference of a binary model stream (fileName for the messages);
    // false when the stream is damaged.
    bool ReadReference(CQvEByteReader& in, const char* fileName);

    static CQvEShader CreateFromTexture(const CQvETexture& texture);
    static CQvEShader CreateFromTextureT(const CQvETexture& texture, DWORD srcBlend, DWORD destBlend, DWORD blendOp);
    static CQvEShader CreateTextureOnly(const char* name, const CQvETexture& texture);
    static CQvEShader CreateVertexColorOnly(const char* name);

    // The "flags" of the first pass of the selected technique (0 without one).
    uint8_t GetFirstPassFlags() const;
    uint32_t GetPassCount() const;
    // Sets pass `pass` of the selected technique up for a draw of that vertex format
    // (0: separate streams with these bits); false when nothing can be drawn.
    bool ApplyPass(uint32_t pass, DWORD fvf, uint32_t streamBits, uint32_t drawFlags = 0);

    // The name asked for; the texture of a handle made from a texture.
    CQvEString m_sName;
    CQvETexture m_tTexture;
    // Pass flags of this handle's draws; 255: the shader's own.
    uint8_t m_uPassFlags = 255;
};

// Path of the shader-definition file that Load reads missing shaders from (empty: none).
extern CQvEString g_sQvECurrentShaderFile;
// True when generated effects and shaders are written to their object files.
extern bool g_bQvEExportShaders;

// The application's start-up, before the device exists: reads "Effects\shader_contexts.txt"
// and keeps the "alpha_blend" mask and the index of "g_fAlphaBlend" (-1 when missing).
void QvEReadShaderContexts();
extern uint32_t g_uQvEAlphaBlendMask;
extern int g_iQvEAlphaBlendConstant;

// The default shaders, made by the application once the device exists.
void QvECreateDefaultShaders();
class CQvEBlendState;
extern CQvEBlendState g_tQvEDefaultBlend;
extern CQvEShader g_tQvEShaderConstant;
extern CQvEShader g_tQvEShaderConstantBlend;
extern CQvEShader g_tQvEShaderVertexColor;
extern CQvEShader g_tQvEShaderCelerity;
// The global floor-colour texture: the floor's baked colour map, one texel a tile.
extern CQvETexture g_tQvEFloorColour;
