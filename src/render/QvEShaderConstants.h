// The engine's own shader constants, known to every shader by name.
#pragma once

// Adds one field per engine shader constant to the registry's "shader_ctes"
// structure; called once while the registry is built.
void RegisterEngineShaderConstants();
