#include "render/QvEShaderConstants.h"

// Pending: adds the engine's shader constants (g_matWorld, g_matViewProj, g_vCameraPos and the rest) to "shader_ctes".
void RegisterEngineShaderConstants() {}
