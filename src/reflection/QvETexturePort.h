#pragma once
// What the texture descriptor needs of the texture class above it: its
// members are texture handles, which the renderer installs this port to
// build, load and name. Without it a handle stays empty.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/QvnPort.h"

// A texture handle is one pointer to its shared record; the texture class
// checks that it keeps this shape.
inline constexpr size_t QVE_TEXTURE_HANDLE_SIZE = sizeof(void*);
inline constexpr size_t QVE_TEXTURE_HANDLE_ALIGN = alignof(void*);

class IQvETexturePort
{
public:
    virtual ~IQvETexturePort() = default;

    // Makes the texture handle refer to the named texture.
    virtual void Load(void* /*texture*/, const char* /*name*/, uint32_t /*flags*/) {}
    // The name the texture handle was loaded with, "" for none.
    virtual const char* Name(const void* /*texture*/) { return ""; }
    // Builds an empty texture handle in raw storage (without the texture class a
    // null record pointer), and releases one.
    virtual void Construct(void* texture) { std::memset(texture, 0, QVE_TEXTURE_HANDLE_SIZE); }
    virtual void Destroy(void* /*texture*/) {}
};

inline IQvETexturePort& QvETexturePort() { return TQvnPort<IQvETexturePort>::Get(); }
// The caller keeps ownership; null puts the "none" answers back.
inline void QvESetTexturePort(IQvETexturePort* port) { TQvnPort<IQvETexturePort>::Set(port); }
