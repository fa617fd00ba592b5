#pragma once
// Reading of model files into a registered resource.
#include <cstdint>

#include "core/QvEBytes.h"

#include "core/QvEString.h"
#include "core/math/QvEMath.h"

class CQvEModelResource;

// What reading and copying models asks of the renderer: shaders, the texture
// lookup folder and the shadow black list. The renderer fills these at start-up; while one is
// null its step is left out (tools and tests without a renderer).
struct SQvEModelLoadHooks
{
    // Makes `path` the current shader-definition file (empty: none); returns the previous one.
    CQvEString (*swapShaderFile)(const CQvEString& path) = nullptr;
    void (*setTextureFolder)(const char* folder, bool enabled) = nullptr;
    bool (*isShadowBlackListed)(const char* key) = nullptr;
    // Finds or reads a draw group's shader (made on "Constant" when missing) and
    // warns when it needs texture coordinates that the model lacks.
    void (*loadGroupShader)(const char* shader, const char* model, bool hasUV0, bool hasUV1) = nullptr;
    // Reads a binary model's shader reference (a name, or a shader object's properties) from `size`
    // bytes: the shader's name and the bytes the record took; false when the record is damaged.
    bool (*readShaderReference)(const uint8_t* data, uint32_t size, const char* file, CQvEString& name,
                                uint32_t& used) = nullptr;
    // A new shader object called `name` with the properties of the shader `from`; false when none was made.
    bool (*makeOwnShader)(const char* from, const char* name) = nullptr;
};

extern SQvEModelLoadHooks g_tModelLoadHooks;

// The shader-definition file of a model path: in the model's ".aux" folder, "<title>.qvsh", then "<title>_sh.qvsh", then the
// first ".qvsh" listed there; empty when there is none.
CQvEString FindModelShaderFile(const CQvEString& path);

// Fills `res` (already registered under its name and key) from its file.
void LoadModelResource(CQvEModelResource& res, const char* file, const char* key);

// Fields of the model files, read through the one byte reader (core/QvEBytes.h).
CQvEVector3 ReadVec3(CQvEByteReader& in);
CQvEQuaternion ReadQuat(CQvEByteReader& in);
// A count or index of the file's width (2 or 4 bytes).
inline uint32_t ReadWord(CQvEByteReader& in, uint32_t width) { return width == 4 ? in.U32() : in.U16(); }

// The skin section of a mesh record (after the draw groups); false when
// the section does not fit the file or the mesh.
bool ReadSkinSection(CQvEModelResource& res, CQvEByteReader& in, uint32_t width);

// Cache steps of nested twin records: a fresh resource outside the cache,
// its return to the free pool, and its entry under its stored hashes.
CQvEModelResource* TakeUnregisteredModelResource();
void ReturnModelResource(CQvEModelResource* res);
void RegisterModelResource(CQvEModelResource* res);
