// The shader constants known to every shader by name: the engine's own, then
// those that application contexts declare, each with a value buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "core/QvEDArray.h"

class CQvEPropertyStruct;
class CQvEPropertyInstance;
class CQvEProperty;

// Number of engine constants at the start of the global table.
constexpr int QVE_NUM_ENGINE_CONSTANTS = 104;

// Adds one field per engine constant to the global table (the registry's
// "shader_ctes") and remembers that table; called once while the registry is built.
void RegisterEngineShaderConstants(CQvEPropertyStruct& table);
// The registry that owns the table is going away: the table is no longer the global one.
void ForgetEngineShaderConstants(const CQvEPropertyStruct& table);
// The global table (null before the registry is built or after it is gone).
CQvEPropertyStruct* QvEGlobalShaderConstants();

// Index of a global constant by name, without regard to case; -1 when missing.
int QvEGetGlobalConstantIndex(const char* name);
// Finds or appends an application constant of that type; makes sure its value
// buffer holds exactly the type's size. -1 without a table.
int QvEDeclareGlobalConstant(const char* name, CQvEProperty* type);
// The value buffer of a global constant (null for engine constants and unknown indices).
TQvEDArray<uint8_t>* QvEGlobalConstantValue(int index);
// Writes a value into the buffer of an application constant; false when there is none.
bool QvESetGlobalConstantValue(int index, const void* value, uint32_t size);

#include "core/math/QvEMath.h"
#include "render/textures/QvETexture.h"

// The sources of the engine constants that no camera or device supplies:
// the parts that own them write them here before they draw.
struct SQvEShaderGlobals
{
    struct Light
    {
        float vColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        float vPos[3] = {0.0f, 0.0f, 0.0f};
        // The light's direction, negated.
        float vDir[3] = {0.0f, 0.0f, 0.0f};
        float fRange = 0.0f;
    };

    float vAmbient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The frame's lights, directional ones first.
    Light arrLights[15];
    CQvETexture tCube;
    CQvETexture tAlphaZ;
    CQvETexture tCloudMap;
    CQvETexture tNoise;
    // One opaque white texel: what a stage that samples no texture of its own holds.
    CQvETexture tDefault;
    CQvETexture tFloatZ;
    CQvEMatrix mCloudMap;
    // Eye depths are measured against 1 / this distance.
    float fEyeDistMaxInv = 0.005f;
    float fRim = 0.0f;
    float fAlphaTest = 0.0f;
    CQvEMatrix mWorld2Tex;
    CQvEMatrix mView2Tex;
    float fTime = 0.0f;
    float vClipPlane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float vBackColor[3] = {0.0f, 0.0f, 0.0f};
    float vLightsSummary[3] = {0.0f, 0.0f, 0.0f};
    float vCoordsResize[3] = {0.0f, 0.0f, 0.0f};
    float fFree[3] = {0.0f, 0.0f, 0.0f};
};

extern SQvEShaderGlobals g_tShaderGlobals;

// The engine's default texture (tDefault above), made on first use; the
// application releases it with the other shared handles.
const CQvETexture& QvEDefaultTexture();

// Puts the texture (built first when needed) on a sampler register with its addressing.
void QvESetShaderTexture(uint32_t reg, CQvETexture& texture, bool clamp);
