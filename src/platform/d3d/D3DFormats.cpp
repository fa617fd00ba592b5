#include "platform/d3d/D3DFormats.h"

namespace plat {

namespace {

constexpr SFormatInfo kFormats[] = {
    {D3DFMT_R8G8B8, 3, 1, false, false},
    {D3DFMT_A8R8G8B8, 4, 1, false, false},
    {D3DFMT_X8R8G8B8, 4, 1, false, false},
    {D3DFMT_R5G6B5, 2, 1, false, false},
    {D3DFMT_X1R5G5B5, 2, 1, false, false},
    {D3DFMT_A1R5G5B5, 2, 1, false, false},
    {D3DFMT_A4R4G4B4, 2, 1, false, false},
    {D3DFMT_A8, 1, 1, false, false},
    {D3DFMT_A8B8G8R8, 4, 1, false, false},
    {D3DFMT_X8B8G8R8, 4, 1, false, false},
    {D3DFMT_A16B16G16R16, 8, 1, false, false},
    {D3DFMT_L8, 1, 1, false, false},
    {D3DFMT_A8L8, 2, 1, false, false},
    {D3DFMT_R16F, 2, 1, false, false},
    {D3DFMT_G16R16F, 4, 1, false, false},
    {D3DFMT_A16B16G16R16F, 8, 1, false, false},
    {D3DFMT_R32F, 4, 1, false, false},
    {D3DFMT_G32R32F, 8, 1, false, false},
    {D3DFMT_A32B32G32R32F, 16, 1, false, false},
    {D3DFMT_DXT1, 8, 4, false, false},
    {D3DFMT_DXT2, 16, 4, false, false},
    {D3DFMT_DXT3, 16, 4, false, false},
    {D3DFMT_DXT4, 16, 4, false, false},
    {D3DFMT_DXT5, 16, 4, false, false},
    {D3DFMT_D32, 4, 1, true, false},
    {D3DFMT_D15S1, 2, 1, true, true},
    {D3DFMT_D24S8, 4, 1, true, true},
    {D3DFMT_D24X8, 4, 1, true, false},
    {D3DFMT_D24X4S4, 4, 1, true, true},
    {D3DFMT_D16, 2, 1, true, false},
    {D3DFMT_D24FS8, 4, 1, true, true},
};

} // namespace

const SFormatInfo* GetFormatInfo(D3DFORMAT format)
{
    for (const SFormatInfo& f : kFormats)
        if (f.format == format)
            return &f;
    return nullptr;
}

bool IsDepthFormat(D3DFORMAT format)
{
    const SFormatInfo* f = GetFormatInfo(format);
    return f && f->depth;
}

bool IsCompressedFormat(D3DFORMAT format)
{
    const SFormatInfo* f = GetFormatInfo(format);
    return f && f->blockSize > 1;
}

UINT FormatPitch(D3DFORMAT format, UINT width)
{
    const SFormatInfo* f = GetFormatInfo(format);
    if (!f || width > kMaxTextureSize)
        return 0;
    return (width + f->blockSize - 1) / f->blockSize * f->bytesPerBlock;
}

size_t FormatImageBytes(D3DFORMAT format, UINT width, UINT height, size_t cap)
{
    const SFormatInfo* f = GetFormatInfo(format);
    if (!f || width == 0 || height == 0 || width > kMaxTextureSize || height > kMaxTextureSize)
        return 0;
    const size_t rows = (height + f->blockSize - 1) / f->blockSize;
    const size_t bytes = rows * FormatPitch(format, width);
    return bytes <= cap ? bytes : 0;
}

} // namespace plat
