// Model drawing as the renderer does it: what a draw hands the shaders.
#pragma once

#include <cstdint>

#include "core/QvEMath.h"
#include "scene/QvEModelResource.h"

class CQvEShader;

// The bone rows of the current draw ("g_arr192Bones") and its first bone ("g_iMinBone").
extern const CQvEMatrix* g_pQvEBonePalette;
extern int32_t g_iQvEMinBone;

// The shader a model's draw group draws with.
CQvEShader QvEGroupShader(const CQvEModelResource::IndexGroup& group);
