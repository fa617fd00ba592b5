// Textures: shared records found by name in one texture table; users hold
// handles that count as one reference each.
#pragma once

#include <cstdint>

#include "core/QvEString.h"

class CQvETextureResource
{
public:
    int32_t m_iIndex = -1;
    uint32_t m_uReferences = 0;
    uint32_t m_uFlags = 0;
    CQvEString m_Name;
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

    CQvETextureResource* m_pResource = nullptr;
};
