// Textures: shared records found by name in one texture table; users hold
// handles that count as one reference each.
#pragma once

#include <cstdint>

#include "core/QvEString.h"
#include "platform/d3d/Direct3D9.h"

// Record flags the device reads.
inline constexpr uint32_t QV_TEXTURE_CONTENTS_LOST = 0x10;
inline constexpr uint32_t QV_TEXTURE_OWN_DEPTH = 0x2000;
inline constexpr uint32_t QV_TEXTURE_MULTISAMPLED = 0x4000;
inline constexpr uint32_t QV_TEXTURE_NEEDS_RESOLVE = 0x8000;

class CQvETextureResource
{
public:
    int32_t m_iIndex = -1;
    uint32_t m_uReferences = 0;
    uint32_t m_uFlags = 0;
    CQvEString m_Name;
    // Device objects of a built texture (none until built).
    plat::IDirect3DTexture9* m_pTexture = nullptr;
    plat::IDirect3DSurface9* m_pSurface = nullptr;
    plat::IDirect3DSurface9* m_pDepthSurface = nullptr;
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
};

class CQvETexture
{
public:
    CQvETexture() = default;
    CQvETexture(const CQvETexture& other);
    CQvETexture& operator=(const CQvETexture& other);
    ~CQvETexture() { Release(); }

    // Refers to the record of that name (compared without regard to case),
    // created when absent; nothing changes when it already does.
    void Load(const char* name, uint32_t flags);
    void Release();
    // The name given to Load, or "" for no texture.
    const char* GetName() const;
    // Pending: textures are built and restored by the texture system; until then there is nothing to restore.
    static void RestoreAll() {}

    CQvETextureResource* m_pResource = nullptr;
};
