// Writing a material's constants and textures by name, as the floor's and
// the beetles' materials are set up when they are made.
#pragma once

#include <cstdint>

#include "reflection/QvEPropertyStruct.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderResource.h"

struct SQvEFloat3
{
    float x, y, z;
};
struct SQvEFloat4
{
    float x, y, z, w;
};

// Only a constant that the material's effect declares is written.
template <class T> void WriteShaderConstant(CQvEShaderResource& shader, const char* name, const T& value)
{
    CQvEPropertyStruct* constants = shader.GetConstants();
    CQvEPropertyInstance* field = nullptr;
    if (constants && CQvEShader::FindConstant(*constants, name, &field) && field)
        CQvEShader::WriteConstant(shader.m_tEffect.m_arrParams, *field, &value);
}

inline void SetShaderTexture(CQvEShaderResource& shader, uint32_t stage, const CQvETexture& texture)
{
    if (shader.m_arrTextures.count <= stage)
        shader.m_arrTextures.SetCount(stage + 1, true);
    shader.m_arrTextures[stage].m_tTexture = texture;
}
