// Model drawing as the renderer does it: what a draw hands the shaders.
#pragma once

#include <cstdint>

#include "core/QvEMath.h"
#include "scene/QvEModelResource.h"

class CQvEShader;

// The bone palette of the current model draw (one matrix a bone); the shaders read it as rows
// (g_pQvECurrentBones) from its first bone (g_iQvEMinBone).
extern const CQvEMatrix* g_pQvEBonePalette;

// The shader a model's draw group draws with.
CQvEShader QvEGroupShader(const CQvEModelResource::IndexGroup& group);
