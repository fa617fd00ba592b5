// A compiled stage of a generated shader and a variant: the pair of stages
// that one pass draws with under one shader context key.
#pragma once

#include <cstdint>
#include <string>

#include "core/QvEDArray.h"
#include "platform/d3d/Direct3D9.h"
#include "platform/d3dx/D3DXShader.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderSignature.h"

class CQvEPropertyStruct;
class CQvEShaderResource;

class CQvEShaderProgram
{
public:
    CQvEShaderProgram() = default;
    ~CQvEShaderProgram() { Release(); }
    CQvEShaderProgram(const CQvEShaderProgram&) = delete;
    CQvEShaderProgram& operator=(const CQvEShaderProgram&) = delete;

    // Drops the code, the constant table and the shader.
    void Release();
    // Compiles the text for the device's profile of the stage (0 vertex, 1 pixel) and
    // binds its constants; an empty text leaves the stage without a shader. False on failure.
    bool Compile(int stage, const char* text, CQvEPropertyStruct* effectConstants);
    // Creates the shader from code compiled earlier (no text, so no signature). False on failure.
    bool CreateFromCode(int stage, const void* code, uint32_t size, CQvEPropertyStruct* effectConstants);
    // Sets the shader on the device, then every bound constant in order.
    void SetShaderAndConstants(CQvEShaderResource* shader);
    bool HasShader() const { return m_pVertexShader || m_pPixelShader; }

    int m_iStage = 0;
    std::string m_sSource;
    CQvEShaderSignature m_tSignature;
    plat::IDirect3DVertexShader9* m_pVertexShader = nullptr;
    plat::IDirect3DPixelShader9* m_pPixelShader = nullptr;
    plat::ID3DXBuffer* m_pCode = nullptr;
    plat::ID3DXConstantTable* m_pConstantTable = nullptr;
    // Entry N: the sampler register of "g_texSamplerN", -1 where there is none.
    TQvEDArray<int> m_arrSamplerMap;
    TQvEDArray<SQvEConstantBinding> m_arrBindings;

private:
    bool CreateShader(CQvEPropertyStruct* effectConstants);
};

class CQvEShaderVariant
{
public:
    // Makes both stages current for a draw of that vertex format (0: separate streams)
    // with the shader's textures.
    void Apply(DWORD fvf, CQvEShaderResource* shader);

    CQvEShaderProgram m_tVS;
    CQvEShaderProgram m_tPS;
};
