#pragma once
// Reading of model files into a registered resource.
#include <cstdint>

#include "core/QvEMath.h"
#include "core/QvEString.h"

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

// Little-endian reader over bytes in memory: every read is checked against
// the end, and a failed read leaves the reader failed and yields zeros.
class CQvEModelBytes
{
public:
    CQvEModelBytes(const uint8_t* data, uint32_t size) : m_pData(data), m_uSize(size) {}

    bool Ok() const { return m_bOk; }
    void Fail() { m_bOk = false; }
    uint32_t Tell() const { return m_uPos; }
    uint32_t Left() const { return m_uSize - m_uPos; }
    const uint8_t* Here() const { return m_pData + m_uPos; }
    bool Has(uint64_t n) const { return m_bOk && n <= m_uSize - m_uPos; }
    bool Seek(uint64_t pos);
    bool Skip(uint64_t n) { return Seek(uint64_t(m_uPos) + n); }
    bool Bytes(void* out, uint32_t n);
    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32();
    CQvEVector3 Vec3();
    CQvEQuaternion Quat();
    // A count or index of the file's width (2 or 4 bytes).
    uint32_t Word(uint32_t width) { return width == 4 ? U32() : U16(); }

private:
    const uint8_t* m_pData;
    uint32_t m_uSize;
    uint32_t m_uPos = 0;
    bool m_bOk = true;
};

// The skin section of a mesh record (after the draw groups); false when
// the section does not fit the file or the mesh.
bool ReadSkinSection(CQvEModelResource& res, CQvEModelBytes& in, uint32_t width);

// Cache steps of nested twin records: a fresh resource outside the cache,
// its return to the free pool, and its entry under its stored hashes.
CQvEModelResource* TakeUnregisteredModelResource();
void ReturnModelResource(CQvEModelResource* res);
void RegisterModelResource(CQvEModelResource* res);
