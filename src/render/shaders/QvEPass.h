// A pass of a shader effect: the vertex and pixel fragments from which a
// shader is generated per context key, its blending and its flags; and a
// technique, the passes an effect draws with at one detail level.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/QvEDArray.h"
#include "platform/d3d/Direct3D9.h"
#include "render/shaders/QvEShaderFunction.h"
#include "render/shaders/QvEShaderProgram.h"

class CQvEBlendState;
class CQvEDepthStencilState;
class CQvEPropertyStruct;
class CQvEShader;
class CQvEShaderEffectResource;
class CQvEShaderResource;
class CQvEByteReader;

// Bits of the shader context key that the engine's own code uses.
enum : uint32_t
{
    QVE_KEY_SKINNED = 0x1,
    QVE_KEY_DIR_LIGHTS = 0x3C,
    QVE_KEY_POINT_LIGHTS = 0x3C0,
    QVE_KEY_CLOUDS = 0x400,
    QVE_KEY_ALPHA_EYE_DEPTH = 0x800,
    QVE_KEY_ALPHA_ZERO = 0x1000,
    QVE_KEY_SOFT_DEPTH = 0x2000,
    // Pre-transformed vertices: positions are pixels of the current viewport and go
    // straight to clip space through the screen transform the world matrix holds.
    QVE_KEY_SCREEN_SPACE = 0x4000,
    QVE_KEY_ALPHA_TEST = 0x8000,
    QVE_KEY_DEBUG_VIEW = 0xF0000,
    QVE_KEY_CLIP_PLANE = 0x100000,
    QVE_KEY_SUN = 0x200000,
    QVE_KEY_COLOR1_NORMAL = 0x400000,
    QVE_KEY_COLOR1_CAMERA = 0x800000,
};

class CQvEPass
{
public:
    enum : uint8_t
    {
        FLAG_DEPTH_TEST = 0x1,
        FLAG_DEPTH_WRITE = 0x2,
        FLAG_UNLIT = 0x4,
        FLAG_COLOR1_CAMERA = 0x8,
    };
    // Draw flags of Apply.
    enum : uint32_t
    {
        DRAW_SCREEN_SPACE = 0x4,
    };

    CQvEPass();
    ~CQvEPass();
    // Copies what the files give; variants are never shared.
    CQvEPass(const CQvEPass& o);
    CQvEPass& operator=(const CQvEPass& o);
    CQvEPass(CQvEPass&&) noexcept;
    CQvEPass& operator=(CQvEPass&&) noexcept;

    // Sets the blend block again, empties the variants and parses both fragments.
    void Init(CQvEShaderEffectResource* effect);

    // Writes the HLSL text of one stage (0 vertex, 1 pixel) for the key and fills its
    // input and output signatures; the vertex stage's outputs must be given on entry.
    void GenerateStage(int stage, uint32_t key, CQvEShaderSignature& inputs, CQvEShaderSignature& outputs,
                       CQvEShaderSignature& passSignature, CQvEPropertyStruct* effectConstants, std::string& text);
    // The pixel stage, then the vertex stage that feeds it; both compiled.
    void CompileVariant(uint32_t key, CQvEShaderVariant& variant, CQvEPropertyStruct* effectConstants);
    // The variant of the key, generated and compiled on a miss (shader: for the log).
    CQvEShaderVariant* GetVariant(uint32_t key, CQvEShaderResource* shader = nullptr);
    // Reads this pass's section of a cache file; false when the file is damaged.
    bool ReadVariants(CQvEByteReader& file, CQvEPropertyStruct* effectConstants, std::string& keys, uint32_t& count);

    // Sets the pass up for one draw with the shader; fvf 0 draws from separate streams.
    // False when nothing can be drawn.
    bool Apply(CQvEShader& shader, uint32_t drawFlags, DWORD fvf = 0);
    // The key the pass draws a shader with (steps before the variant is taken).
    // handleFlags other than 255 replace the pass flags (a handle's own).
    uint32_t AdjustKey(const CQvEShaderResource* shader, uint32_t key, uint32_t drawFlags, uint32_t* depthBits,
                       uint8_t handleFlags = 255) const;

    bool Blends() const { return m_uBlendOp != 6; }

    CQvEShaderFunction m_tVSFragment;
    CQvEShaderFunction m_tPSFragment;
    uint32_t m_uBlendOp = 6;
    uint32_t m_uSrcBlend = 5;
    uint32_t m_uDestBlend = 6;
    uint32_t m_uBlendOpAlpha = 255;
    uint32_t m_uSrcBlendAlpha = 255;
    uint32_t m_uDestBlendAlpha = 255;
    uint8_t m_uFlags = 3;

    // The blend block made from the six values.
    std::unique_ptr<CQvEBlendState> m_pBlend;
    // A depth-stencil block set by its user (stencil passes); none: the flags decide.
    std::unique_ptr<CQvEDepthStencilState> m_pDepthStencil;
    CQvEShaderSignature m_tSignature;
    std::map<uint32_t, std::unique_ptr<CQvEShaderVariant>> m_mapVariants;
    CQvEShaderEffectResource* m_pEffect = nullptr;

private:
    void CopyProperties(const CQvEPass& o);
};

class CQvETechnique
{
public:
    TQvEDArray<CQvEPass> m_arrPass;
    int32_t m_iLod = 0;
};

// The current shader context key: what the drawing code switches on for its draws.
extern uint32_t g_uShaderContextKey;
// The application's key hook: may rewrite a key before its variant is taken.
extern void (*g_pfnShaderKeyHook)(uint32_t& key);
// The bone rows of the skinned draw (4 floats a row; null when none is current) and the first row in use.
extern const float* g_pQvECurrentBones;
extern uint32_t g_uQvECurrentBoneRows;
extern int32_t g_iQvEMinBone;
// True while the vertex and pixel stages are generated for the 3.0 profiles (no device: true).
bool QvEVertexShader3();
