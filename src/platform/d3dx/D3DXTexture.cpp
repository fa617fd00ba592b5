#include "platform/d3dx/D3DXTexture.h"

#include "platform/d3d/D3DFormats.h"

#include <stb_dxt.h>
#include <stb_image.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

namespace plat {

namespace {

constexpr UINT kDdsHeaderBytes = 128;
constexpr uint32_t kDdpfAlphaPixels = 0x1, kDdpfAlpha = 0x2, kDdpfFourCC = 0x4, kDdpfRgb = 0x40,
                   kDdpfLuminance = 0x20000;
constexpr uint32_t kDdsdMipMapCount = 0x20000;
constexpr uint32_t kDdsCaps2CubeMap = 0x200, kDdsCaps2AllFaces = 0xFC00, kDdsCaps2Volume = 0x200000;

// A decoded file: every level of every face, rows packed at the format's pitch.
struct SImageFile
{
    D3DXIMAGE_INFO info{};
    UINT faces = 1;
    std::vector<std::vector<uint8_t>> images; // face * levels + level
};

uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

UINT LevelSize(UINT size, UINT level) { return size >> level ? size >> level : 1; }

UINT FullChain(UINT width, UINT height)
{
    UINT n = 1;
    while (width > 1 || height > 1)
    {
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
        ++n;
    }
    return n;
}

D3DFORMAT DdsFormat(const uint8_t* pf)
{
    const uint32_t flags = U32(pf + 4), fourCC = U32(pf + 8), bits = U32(pf + 12);
    const uint32_t r = U32(pf + 16), g = U32(pf + 20), b = U32(pf + 24), a = U32(pf + 28);
    const bool alpha = (flags & kDdpfAlphaPixels) != 0;
    if (flags & kDdpfFourCC)
    {
        const auto f = static_cast<D3DFORMAT>(fourCC);
        return GetFormatInfo(f) && !IsDepthFormat(f) ? f : D3DFMT_UNKNOWN;
    }
    if (flags & kDdpfRgb)
    {
        if (bits == 32 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF)
            return alpha && a == 0xFF000000u ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
        if (bits == 32 && r == 0xFF && g == 0xFF00 && b == 0xFF0000)
            return alpha && a == 0xFF000000u ? D3DFMT_A8B8G8R8 : D3DFMT_X8B8G8R8;
        if (bits == 24 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF)
            return D3DFMT_R8G8B8;
        if (bits == 16 && r == 0xF800 && g == 0x07E0 && b == 0x1F)
            return D3DFMT_R5G6B5;
        if (bits == 16 && r == 0x7C00 && g == 0x03E0 && b == 0x1F)
            return alpha && a == 0x8000 ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
        if (bits == 16 && r == 0x0F00 && g == 0x00F0 && b == 0x0F && alpha && a == 0xF000)
            return D3DFMT_A4R4G4B4;
        return D3DFMT_UNKNOWN;
    }
    if (flags & kDdpfLuminance)
    {
        if (bits == 8)
            return D3DFMT_L8;
        if (bits == 16 && alpha)
            return D3DFMT_A8L8;
        return D3DFMT_UNKNOWN;
    }
    if ((flags & kDdpfAlpha) && bits == 8)
        return D3DFMT_A8;
    return D3DFMT_UNKNOWN;
}

// Reads a DDS file; every size in the header is checked against the bytes there.
bool ReadDds(const uint8_t* p, size_t size, bool pixels, SImageFile* out)
{
    if (size < kDdsHeaderBytes || std::memcmp(p, "DDS ", 4) != 0 || U32(p + 4) != 124 || U32(p + 76) != 32)
        return false;
    const uint32_t flags = U32(p + 8), height = U32(p + 12), width = U32(p + 16);
    const uint32_t caps2 = U32(p + 112);
    if (width == 0 || height == 0 || width > kMaxTextureSize || height > kMaxTextureSize || (caps2 & kDdsCaps2Volume))
        return false;
    const D3DFORMAT format = DdsFormat(p + 76);
    if (format == D3DFMT_UNKNOWN)
        return false;
    UINT levels = (flags & kDdsdMipMapCount) && U32(p + 28) > 0 ? U32(p + 28) : 1;
    if (levels > FullChain(width, height))
        return false;
    const bool cube = (caps2 & kDdsCaps2CubeMap) != 0;
    if (cube && ((caps2 & kDdsCaps2AllFaces) != kDdsCaps2AllFaces || width != height))
        return false;
    const UINT faces = cube ? 6 : 1;
    size_t needed = 0;
    for (UINT level = 0; level < levels; ++level)
    {
        const size_t n = FormatImageBytes(format, LevelSize(width, level), LevelSize(height, level), kMaxImageBytes);
        if (!n)
            return false;
        needed += n;
    }
    if (needed * faces > size - kDdsHeaderBytes)
        return false;
    out->info = {width, height, 1, levels, format, cube ? D3DRTYPE_CUBETEXTURE : D3DRTYPE_TEXTURE, D3DXIFF_DDS};
    out->faces = faces;
    if (!pixels)
        return true;
    const uint8_t* at = p + kDdsHeaderBytes;
    out->images.clear();
    for (UINT face = 0; face < faces; ++face)
        for (UINT level = 0; level < levels; ++level)
        {
            const size_t n =
                FormatImageBytes(format, LevelSize(width, level), LevelSize(height, level), kMaxImageBytes);
            out->images.emplace_back(at, at + n);
            at += n;
        }
    return true;
}

D3DXIMAGE_FILEFORMAT FileFormatOf(const uint8_t* p, size_t size)
{
    if (size >= 8 && std::memcmp(p, "\x89PNG", 4) == 0)
        return D3DXIFF_PNG;
    if (size >= 2 && p[0] == 0xFF && p[1] == 0xD8)
        return D3DXIFF_JPG;
    if (size >= 2 && p[0] == 'B' && p[1] == 'M')
        return D3DXIFF_BMP;
    return D3DXIFF_TGA;
}

// PNG, JPEG, TGA and BMP through stb, as 32-bit ARGB (X8R8G8B8 when the file has no alpha).
bool ReadOther(const uint8_t* p, size_t size, bool pixels, SImageFile* out)
{
    if (size > kMaxImageFileBytes)
        return false;
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(p, int(size), &w, &h, &comp) || w <= 0 || h <= 0 || w > int(kMaxTextureSize) ||
        h > int(kMaxTextureSize))
        return false;
    const bool alpha = comp == 2 || comp == 4;
    out->info = {
        UINT(w), UINT(h), 1, 1, alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8, D3DRTYPE_TEXTURE, FileFormatOf(p, size)};
    out->faces = 1;
    if (!pixels)
        return true;
    int lw = 0, lh = 0, lc = 0;
    stbi_uc* rgba = stbi_load_from_memory(p, int(size), &lw, &lh, &lc, 4);
    if (!rgba || lw != w || lh != h)
    {
        stbi_image_free(rgba);
        return false;
    }
    std::vector<uint8_t> argb(size_t(w) * h * 4);
    for (size_t i = 0; i < size_t(w) * h; ++i)
    {
        argb[i * 4 + 0] = rgba[i * 4 + 2];
        argb[i * 4 + 1] = rgba[i * 4 + 1];
        argb[i * 4 + 2] = rgba[i * 4 + 0];
        argb[i * 4 + 3] = alpha ? rgba[i * 4 + 3] : 0xFF;
    }
    stbi_image_free(rgba);
    out->images.clear();
    out->images.push_back(std::move(argb));
    return true;
}

bool ReadImage(const void* data, UINT size, bool pixels, SImageFile* out)
{
    if (!data || size == 0 || size > kMaxImageFileBytes)
        return false;
    const auto* p = static_cast<const uint8_t*>(data);
    if (size >= 4 && std::memcmp(p, "DDS ", 4) == 0)
        return ReadDds(p, size, pixels, out);
    return ReadOther(p, size, pixels, out);
}

bool IsDxt(D3DFORMAT f)
{
    return f == D3DFMT_DXT1 || f == D3DFMT_DXT2 || f == D3DFMT_DXT3 || f == D3DFMT_DXT4 || f == D3DFMT_DXT5;
}

uint32_t Expand565(uint16_t c)
{
    const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    return D3DCOLOR_ARGB(255, (r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2));
}

uint32_t Mix(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb)
{
    uint32_t out = 0xFF000000u;
    for (int k = 0; k < 24; k += 8)
        out |= (((a >> k & 0xFF) * wa + (b >> k & 0xFF) * wb) / (wa + wb)) << k;
    return out;
}

// Block-compressed pixels to 32-bit ARGB; the blocks hold 4x4 pixels, cut at the image's edge.
void DecodeDxt(D3DFORMAT f, const uint8_t* in, UINT w, UINT h, std::vector<uint32_t>* out)
{
    out->assign(size_t(w) * h, 0);
    const bool dxt1 = f == D3DFMT_DXT1;
    const size_t blockBytes = dxt1 ? 8 : 16;
    const UINT bw = (w + 3) / 4, bh = (h + 3) / 4;
    for (UINT by = 0; by < bh; ++by)
        for (UINT bx = 0; bx < bw; ++bx)
        {
            const uint8_t* b = in + (size_t(by) * bw + bx) * blockBytes;
            const uint8_t* colour = dxt1 ? b : b + 8;
            const uint16_t c0 = uint16_t(colour[0] | colour[1] << 8), c1 = uint16_t(colour[2] | colour[3] << 8);
            uint32_t palette[4] = {Expand565(c0), Expand565(c1), 0, 0};
            if (!dxt1 || c0 > c1)
            {
                palette[2] = Mix(palette[0], palette[1], 2, 1);
                palette[3] = Mix(palette[0], palette[1], 1, 2);
            }
            else
                palette[2] = Mix(palette[0], palette[1], 1, 1); // the fourth is transparent black
            uint8_t alphas[8] = {};
            if (f == D3DFMT_DXT4 || f == D3DFMT_DXT5)
            {
                alphas[0] = b[0];
                alphas[1] = b[1];
                for (int i = 2; i < 8; ++i)
                    alphas[i] = b[0] > b[1] ? uint8_t(((8 - i) * b[0] + (i - 1) * b[1]) / 7)
                                : i < 6     ? uint8_t(((6 - i) * b[0] + (i - 1) * b[1]) / 5)
                                            : uint8_t(i == 6 ? 0 : 255);
            }
            const uint32_t indices = U32(colour + 4);
            uint64_t alphaBits = 0;
            for (int i = 0; i < 6; ++i)
                alphaBits |= uint64_t(b[2 + i]) << (8 * i);
            for (UINT i = 0; i < 16; ++i)
            {
                const UINT x = bx * 4 + i % 4, y = by * 4 + i / 4;
                if (x >= w || y >= h)
                    continue;
                uint32_t c = palette[(indices >> (2 * i)) & 3];
                if (f == D3DFMT_DXT2 || f == D3DFMT_DXT3)
                    c = (c & 0xFFFFFF) | uint32_t(((b[i / 2] >> (4 * (i % 2))) & 0xF) * 17) << 24;
                else if (f == D3DFMT_DXT4 || f == D3DFMT_DXT5)
                    c = (c & 0xFFFFFF) | uint32_t(alphas[(alphaBits >> (3 * i)) & 7]) << 24;
                (*out)[size_t(y) * w + x] = c;
            }
        }
}

// 32-bit ARGB to blocks, edge pixels repeated to fill the blocks the image cuts.
std::vector<uint8_t> EncodeDxt(D3DFORMAT f, const std::vector<uint32_t>& argb, UINT w, UINT h)
{
    const bool dxt1 = f == D3DFMT_DXT1, explicitAlpha = f == D3DFMT_DXT2 || f == D3DFMT_DXT3;
    const size_t blockBytes = dxt1 ? 8 : 16;
    const UINT bw = (w + 3) / 4, bh = (h + 3) / 4;
    std::vector<uint8_t> out(size_t(bw) * bh * blockBytes);
    for (UINT by = 0; by < bh; ++by)
        for (UINT bx = 0; bx < bw; ++bx)
        {
            unsigned char rgba[64];
            for (UINT i = 0; i < 16; ++i)
            {
                const UINT x = std::min(bx * 4 + i % 4, w - 1), y = std::min(by * 4 + i / 4, h - 1);
                const uint32_t c = argb[size_t(y) * w + x];
                rgba[i * 4 + 0] = uint8_t(c >> 16);
                rgba[i * 4 + 1] = uint8_t(c >> 8);
                rgba[i * 4 + 2] = uint8_t(c);
                rgba[i * 4 + 3] = uint8_t(c >> 24);
            }
            uint8_t* dst = out.data() + (size_t(by) * bw + bx) * blockBytes;
            if (explicitAlpha)
            {
                for (UINT i = 0; i < 16; i += 2)
                    dst[i / 2] = uint8_t((rgba[i * 4 + 3] >> 4) | (rgba[(i + 1) * 4 + 3] & 0xF0));
                stb_compress_dxt_block(dst + 8, rgba, 0, STB_DXT_NORMAL);
            }
            else
                stb_compress_dxt_block(dst, rgba, dxt1 ? 0 : 1, STB_DXT_NORMAL);
        }
    return out;
}

// Pixels of 32-bit ARGB in the layout of format f (A8R8G8B8, X8R8G8B8 or a block-compressed one).
std::vector<uint8_t> FromArgb(D3DFORMAT f, const std::vector<uint32_t>& argb, UINT w, UINT h)
{
    if (IsDxt(f))
        return EncodeDxt(f, argb, w, h);
    std::vector<uint8_t> bytes(argb.size() * 4);
    for (size_t i = 0; i < argb.size(); ++i)
    {
        const uint32_t c = f == D3DFMT_X8R8G8B8 ? argb[i] | 0xFF000000u : argb[i];
        bytes[i * 4 + 0] = uint8_t(c);
        bytes[i * 4 + 1] = uint8_t(c >> 8);
        bytes[i * 4 + 2] = uint8_t(c >> 16);
        bytes[i * 4 + 3] = uint8_t(c >> 24);
    }
    return bytes;
}

// Formats whose pixels can be turned into 32-bit ARGB for resizing, mip levels and conversion.
bool ToArgb(D3DFORMAT f, const std::vector<uint8_t>& in, UINT w, UINT h, std::vector<uint32_t>* out)
{
    if (IsDxt(f))
    {
        DecodeDxt(f, in.data(), w, h, out);
        return true;
    }
    const size_t n = size_t(w) * h;
    out->resize(n);
    for (size_t i = 0; i < n; ++i)
    {
        const uint8_t* s = in.data();
        uint32_t c;
        switch (f)
        {
        case D3DFMT_A8R8G8B8: c = U32(s + i * 4); break;
        case D3DFMT_X8R8G8B8: c = U32(s + i * 4) | 0xFF000000u; break;
        case D3DFMT_A8B8G8R8:
        case D3DFMT_X8B8G8R8:
        {
            const uint8_t* q = s + i * 4;
            c = D3DCOLOR_ARGB(f == D3DFMT_A8B8G8R8 ? q[3] : 0xFF, q[0], q[1], q[2]);
            break;
        }
        case D3DFMT_R8G8B8: c = D3DCOLOR_ARGB(0xFF, s[i * 3 + 2], s[i * 3 + 1], s[i * 3]); break;
        case D3DFMT_L8: c = D3DCOLOR_ARGB(0xFF, s[i], s[i], s[i]); break;
        case D3DFMT_A8L8: c = D3DCOLOR_ARGB(s[i * 2 + 1], s[i * 2], s[i * 2], s[i * 2]); break;
        default: return false;
        }
        (*out)[i] = c;
    }
    return true;
}

// Half size in each dimension, each pixel the mean of the two or four it covers.
std::vector<uint32_t> Halve(const std::vector<uint32_t>& in, UINT w, UINT h)
{
    const UINT nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
    std::vector<uint32_t> out(size_t(nw) * nh);
    for (UINT y = 0; y < nh; ++y)
        for (UINT x = 0; x < nw; ++x)
        {
            uint32_t sum[4] = {};
            UINT count = 0;
            for (UINT dy = 0; dy < (h > 1 ? 2u : 1u); ++dy)
                for (UINT dx = 0; dx < (w > 1 ? 2u : 1u); ++dx)
                {
                    const uint32_t c = in[size_t(y * (h > 1 ? 2 : 1) + dy) * w + x * (w > 1 ? 2 : 1) + dx];
                    for (int k = 0; k < 4; ++k)
                        sum[k] += (c >> (8 * k)) & 0xFF;
                    ++count;
                }
            uint32_t c = 0;
            for (int k = 0; k < 4; ++k)
                c |= ((sum[k] + count / 2) / count) << (8 * k);
            out[size_t(y) * nw + x] = c;
        }
    return out;
}

// Any other size: halving while that stays at least as large, then the nearest pixel.
std::vector<uint32_t> Resize(std::vector<uint32_t> in, UINT w, UINT h, UINT nw, UINT nh)
{
    while (w / 2 >= nw && h / 2 >= nh && (w > 1 || h > 1))
    {
        in = Halve(in, w, h);
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
    }
    if (w == nw && h == nh)
        return in;
    std::vector<uint32_t> out(size_t(nw) * nh);
    for (UINT y = 0; y < nh; ++y)
        for (UINT x = 0; x < nw; ++x)
            out[size_t(y) * nw + x] = in[size_t(uint64_t(y) * h / nh) * w + uint64_t(x) * w / nw];
    return out;
}

void CopyLevel(D3DLOCKED_RECT& r, const uint8_t* src, D3DFORMAT format, UINT w, UINT h)
{
    const UINT pitch = FormatPitch(format, w);
    const UINT rows = IsCompressedFormat(format) ? (h + 3) / 4 : h;
    for (UINT y = 0; y < rows; ++y)
        std::memcpy(static_cast<uint8_t*>(r.pBits) + size_t(y) * r.Pitch, src + size_t(y) * pitch, pitch);
}

bool IsDefault(UINT v) { return v == 0 || v == D3DX_DEFAULT || v == D3DX_DEFAULT_NONPOW2 || v == D3DX_FROM_FILE; }

} // namespace

HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, UINT size, D3DXIMAGE_INFO* info)
{
    SImageFile f;
    if (!info || !ReadImage(data, size, false, &f))
        return D3DERR_INVALIDCALL;
    *info = f.info;
    return D3D_OK;
}

HRESULT D3DXCheckTextureRequirements(IDirect3DDevice9* device, UINT* width, UINT* height, UINT* mipLevels, DWORD usage,
                                     D3DFORMAT* format, D3DPOOL)
{
    if (!device)
        return D3DERR_INVALIDCALL;
    D3DCAPS9 caps{};
    device->GetDeviceCaps(&caps);
    UINT w = width && !IsDefault(*width) ? *width : 256;
    UINT h = height && !IsDefault(*height) ? *height : 256;
    if (caps.TextureCaps & D3DPTEXTURECAPS_POW2)
    {
        UINT pw = 1, ph = 1;
        while (pw < w && pw < caps.MaxTextureWidth)
            pw *= 2;
        while (ph < h && ph < caps.MaxTextureHeight)
            ph *= 2;
        w = pw;
        h = ph;
    }
    w = std::min<UINT>(w, caps.MaxTextureWidth);
    h = std::min<UINT>(h, caps.MaxTextureHeight);
    if (width)
        *width = w;
    if (height)
        *height = h;
    if (format)
    {
        const SFormatInfo* f = GetFormatInfo(*format);
        // Render targets cannot be block-compressed; unknown formats become 32-bit ARGB.
        if (!f || f->depth || ((usage & D3DUSAGE_RENDERTARGET) && f->blockSize > 1))
            *format = D3DFMT_A8R8G8B8;
    }
    if (mipLevels)
    {
        const UINT full = FullChain(w, h);
        if (usage & D3DUSAGE_AUTOGENMIPMAP)
            *mipLevels = 1;
        else if (IsDefault(*mipLevels) || *mipLevels > full)
            *mipLevels = full;
    }
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            DWORD, DWORD mipFilter, D3DCOLOR, D3DXIMAGE_INFO* sourceInfo, void*,
                                            IDirect3DTexture9** texture)
{
    if (!device || !texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    SImageFile file;
    if (!ReadImage(data, size, true, &file))
        return D3DERR_INVALIDCALL;
    if (sourceInfo)
        *sourceInfo = file.info;
    // A cube file gives its first face.
    D3DFORMAT source = file.info.Format;
    UINT sw = file.info.Width, sh = file.info.Height, available = file.info.MipLevels;
    UINT first = 0;
    const UINT skip =
        mipFilter == D3DX_DEFAULT ? 0 : (mipFilter >> D3DX_SKIP_DDS_MIP_LEVELS_SHIFT) & D3DX_SKIP_DDS_MIP_LEVELS_MASK;
    if (file.info.ImageFileFormat == D3DXIFF_DDS && skip > 0 && skip < available)
    {
        first = skip;
        sw = LevelSize(sw, skip);
        sh = LevelSize(sh, skip);
        available -= skip;
    }
    UINT w = IsDefault(width) ? sw : width, h = IsDefault(height) ? sh : height;
    D3DFORMAT f = format == D3DFMT_UNKNOWN || format == D3DFMT_FROM_FILE ? source : format;
    UINT levels = mipLevels == D3DX_FROM_FILE ? available : mipLevels;
    D3DXCheckTextureRequirements(device, &w, &h, &levels, usage, &f, pool);

    // Pixels are resized, filtered and converted through 32-bit ARGB; other formats keep their size and levels.
    std::vector<uint32_t> argb;
    const bool convertible =
        (f == D3DFMT_A8R8G8B8 || f == D3DFMT_X8R8G8B8 || IsDxt(f)) && ToArgb(source, file.images[first], sw, sh, &argb);
    if (!convertible)
    {
        if (f != source)
            return D3DERR_NOTAVAILABLE;
        w = sw;
        h = sh;
        levels = std::min(levels, available);
    }
    IDirect3DTexture9* t = nullptr;
    HRESULT hr = device->CreateTexture(w, h, levels, usage, f, pool, &t, nullptr);
    if (FAILED(hr))
        return hr;
    levels = t->GetLevelCount();
    const bool samePixels = w == sw && h == sh;
    for (UINT level = 0; level < levels && SUCCEEDED(hr); ++level)
    {
        D3DLOCKED_RECT r{};
        hr = t->LockRect(level, &r, nullptr, 0);
        if (FAILED(hr))
            break;
        const UINT lw = LevelSize(w, level), lh = LevelSize(h, level);
        const bool fileLevel = samePixels && level < available;
        if (fileLevel && f == source)
        {
            // The file's own level, copied as it is.
            CopyLevel(r, file.images[first + level].data(), f, lw, lh);
            if (convertible && level + 1 < levels)
                ToArgb(source, file.images[first + level], lw, lh, &argb);
        }
        else
        {
            // The file's level converted, or one made from the level above.
            std::vector<uint32_t> pixels;
            if (fileLevel && ToArgb(source, file.images[first + level], lw, lh, &pixels))
                argb = std::move(pixels);
            else if (level == 0)
                argb = Resize(argb, sw, sh, lw, lh);
            else
                argb = Halve(argb, LevelSize(w, level - 1), LevelSize(h, level - 1));
            CopyLevel(r, FromArgb(f, argb, lw, lh).data(), f, lw, lh);
        }
        hr = t->UnlockRect(level);
    }
    if (FAILED(hr))
    {
        t->Release();
        return hr;
    }
    *texture = t;
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, UINT size,
                                          IDirect3DTexture9** texture)
{
    return D3DXCreateTextureFromFileInMemoryEx(device, data, size, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                               D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                               nullptr, texture);
}

HRESULT D3DXCreateCubeTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, UINT size,
                                              IDirect3DCubeTexture9** texture)
{
    if (!device || !texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    SImageFile file;
    if (!ReadImage(data, size, true, &file) || file.faces != 6)
        return D3DERR_INVALIDCALL;
    const D3DFORMAT f = file.info.Format;
    IDirect3DCubeTexture9* t = nullptr;
    HRESULT hr = device->CreateCubeTexture(file.info.Width, file.info.MipLevels, 0, f, D3DPOOL_MANAGED, &t, nullptr);
    if (FAILED(hr))
        return hr;
    const UINT levels = file.info.MipLevels;
    for (UINT face = 0; face < 6 && SUCCEEDED(hr); ++face)
        for (UINT level = 0; level < levels && SUCCEEDED(hr); ++level)
        {
            D3DLOCKED_RECT r{};
            hr = t->LockRect(D3DCUBEMAP_FACES(face), level, &r, nullptr, 0);
            if (FAILED(hr))
                break;
            const UINT s = LevelSize(file.info.Width, level);
            CopyLevel(r, file.images[face * levels + level].data(), f, s, s);
            hr = t->UnlockRect(D3DCUBEMAP_FACES(face), level);
        }
    if (FAILED(hr))
    {
        t->Release();
        return hr;
    }
    *texture = t;
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileEx(IDirect3DDevice9* device, const char* path, UINT width, UINT height, UINT mipLevels,
                                    DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                    D3DCOLOR colourKey, D3DXIMAGE_INFO* sourceInfo, void* palette,
                                    IDirect3DTexture9** texture)
{
    if (!path || !texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return D3DERR_NOTFOUND;
    const std::streamoff length = in.tellg();
    if (length <= 0 || length > std::streamoff(kMaxImageFileBytes))
        return D3DERR_INVALIDCALL;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length))
        return D3DERR_INVALIDCALL;
    return D3DXCreateTextureFromFileInMemoryEx(device, bytes.data(), UINT(bytes.size()), width, height, mipLevels,
                                               usage, format, pool, filter, mipFilter, colourKey, sourceInfo, palette,
                                               texture);
}

} // namespace plat
