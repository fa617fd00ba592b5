// A material described the way a fixed-function pipeline would: blending,
// depth, alpha test, colours and texture stages. It names the effect that
// draws it and writes that effect's pixel fragment.
#pragma once

#include <cstdint>
#include <string>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "render/textures/QvETexture.h"

class CQvEUtilFileTXT;

class CQvEOldShader
{
public:
    enum : uint32_t
    {
        FLAG_LIGHTING = 0x1,
        FLAG_VERTEX_COLOR = 0x2,
        FLAG_ZENABLE = 0x4,
        FLAG_ZWRITE = 0x8,
        FLAG_FROM_TEXTURE = 0x10,
    };

    class Texture
    {
    public:
        uint32_t m_uColorOp = 4;
        uint32_t m_uColorArg1 = 1;
        uint32_t m_uColorArg2 = 2;
        uint32_t m_uColorArg0 = 1;
        uint32_t m_uAlphaOp = 3;
        uint32_t m_uAlphaArg1 = 1;
        uint32_t m_uAlphaArg2 = 2;
        uint32_t m_uAlphaArg0 = 1;
        // Index in the low 16 bits, generation mode in the high 16.
        uint32_t m_uTexCoord = 0;
        CQvETexture m_tTexture;
        // The texture as the description names it (extension cut, or "$" and a name).
        CQvEString m_sTextureName;
    };

    // Reads the description of that shader (name without regard to case) from a .qvsh file;
    // true when its block with a valid detail word was found.
    bool Read(const char* fileName, const char* shaderName);
    // Keyword values; unknown words are reported and give the fallback.
    static uint32_t TexOpValue(const char* word);
    static uint32_t TexArgValue(const char* word);
    static uint32_t BlendValue(const char* word);
    // 0 when the word is not an operation.
    static uint32_t BlendOpValue(const char* word);
    static uint32_t CompareValue(const char* word);

    // What a model keeps of its description: lighting, blending, a "never" alpha test and the
    // first stage's texture; the rest takes the model's fixed values.
    void ApplyModelDefaults();
    // "Olds\Old_%08x" from a checksum of the blending, alpha test and stage operations.
    void ComputeName();
    // Computes the name and writes the "ps_old" fragment.
    void GeneratePixelFragment(CQvEString& name, std::string& hlsl);

    CQvEString m_sName;
    uint32_t m_uFlags = FLAG_ZENABLE;
    uint32_t m_uSrcBlend = 5;
    uint32_t m_uDestBlend = 6;
    uint32_t m_uBlendOp = 6;
    uint32_t m_uAlphaFunc = 8;
    float m_fAlphaRef = 0.0f;
    float m_vDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_vAmbient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_vSpecular[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_vEmissive[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_fSpecularPower = 1.0f;
    float m_vTFactor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    TQvEDArray<Texture> m_arrTextures;

private:
    void ReadStage(CQvEUtilFileTXT& file);
};
