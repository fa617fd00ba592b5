// Shared pieces of the two projected and stencil shadow passes: constant
// writes by name and the depth-stencil blocks of the volume shaders.
#pragma once

#include <cstdint>

#include "render/QvED3DDevice.h"
#include "render/shaders/QvEShader.h"

class CQvEPropertyInstance;

// Writes the named constant of the shader's effect; false when it has none of that name.
bool QvEWriteShaderValue(CQvEShader& shader, const char* name, const void* value,
                         CQvEPropertyInstance** found = nullptr);
// The shader's texture `slot` becomes the texture.
void QvESetShaderTexture(CQvEShader& shader, uint32_t slot, const CQvETexture& texture);
// The pass flags a shader draws with: its own when set, else its first pass's.
uint8_t QvEShaderPassFlags(const CQvEShader& shader);

// The stencil blocks of the volume pass: front faces count up, back faces
// down, the darkening draws where the count is not zero.
enum class EQvEVolumeBlock
{
    Front,
    Back,
    Dark,
};
SQvEDepthStencilBlock QvEVolumeBlock(EQvEVolumeBlock which, uint8_t passFlags);
// Puts the block on the first pass of the shader's selected technique.
void QvESetPassBlock(CQvEShader& shader, const SQvEDepthStencilBlock& block);
