// Model drawing as the renderer does it: what a draw hands the shaders.
#pragma once

#include <cstdint>

#include "core/math/QvEMath.h"
#include "scene/model/QvEModelResource.h"

class CQvEShader;

// The bone palette of the current model draw (one matrix a bone); the shaders read it as rows
// (g_pQvECurrentBones) from its first bone (g_iQvEMinBone).
extern const CQvEMatrix* g_pQvEBonePalette;

// The shader a model's draw group draws with.
CQvEShader QvEGroupShader(const CQvEModelResource::IndexGroup& group);

// After a device reset: every model that has device streams fills them again
// from its own arrays (dynamic buffers for models with dynamic streams).
void QvEReuploadModelStreams();
