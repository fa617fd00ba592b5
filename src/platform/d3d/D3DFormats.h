#pragma once
// What the device knows of each surface format: the size of a block of
// pixels (4x4 for the compressed ones) and whether it holds depth.
#include "platform/d3d/Direct3D9.h"

#include <cstddef>

namespace plat {

struct SFormatInfo
{
    D3DFORMAT format;
    UINT bytesPerBlock;
    UINT blockSize; // 1, or 4 for block-compressed formats
    bool depth;
    bool stencil;
};

// Null for a format the device does not handle.
const SFormatInfo* GetFormatInfo(D3DFORMAT format);
bool IsDepthFormat(D3DFORMAT format);
bool IsCompressedFormat(D3DFORMAT format);
// Bytes of one row of pixels (of blocks, for compressed formats); 0 for an unknown format.
UINT FormatPitch(D3DFORMAT format, UINT width);
// Bytes of a width x height image; 0 for an unknown format or a size past `cap` bytes.
size_t FormatImageBytes(D3DFORMAT format, UINT width, UINT height, size_t cap);

// The largest image the device accepts (bytes of one level of one face).
inline constexpr size_t kMaxImageBytes = size_t(256) << 20;
inline constexpr UINT kMaxTextureSize = 8192;

} // namespace plat
