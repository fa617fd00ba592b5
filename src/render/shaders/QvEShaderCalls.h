// What the batch renderer, the model drawing and the model combos ask of a
// shader handle, each in one function so that the handle's own operations
// can take their place in one spot.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d/Direct3D9.h"

class CQvEShader;
class CQvEBatchRender;

// The identity by which shaders are compared and ordered: the same shader
// gives the same pointer for as long as the program runs.
const void* QvEShaderIdentity(const CQvEShader& shader);
// Whether some pass of the selected technique blends (operation other than 6).
bool QvEShaderBlends(const CQvEShader& shader);
// The shader object's "flags" (bit 0x20: its model groups are not drawn).
uint8_t QvEShaderObjectFlags(const CQvEShader& shader);
// The batch renderer that draws the shader (its "batch_render"); the main one when none.
CQvEBatchRender* QvEShaderBatchRender(const CQvEShader& shader);
// Whether the shader's textures are resident.
bool QvEShaderIsLoaded(const CQvEShader& shader);
// Draws an indexed triangle list from the bound streams with every pass of the shader.
void QvEShaderDrawIndexed(CQvEShader& shader, INT baseVertex, UINT minIndex, UINT vertexCount, UINT startIndex,
                          UINT triangles);
// Lays `block` over the shader's value block for one draw; the old values go to `saved`.
void QvEShaderOverlayValues(CQvEShader& shader, const uint8_t* block, std::vector<uint8_t>& saved);
void QvEShaderRestoreValues(CQvEShader& shader, const std::vector<uint8_t>& saved);
// The "alpha_blend" context's mask and the "g_fAlphaBlend" constant's value for a faded draw.
uint32_t QvEAlphaBlendMask();
void QvESetAlphaBlendValue(float alpha);
