#pragma once
// Textures from image files in memory, as the engine asks the extension
// library for them: image information, 2-D and cube textures with the size,
// level and skip-level rules, and the texture requirements of the device.
// DDS is read here; PNG, JPEG, TGA and BMP are decoded by stb.
#include "platform/d3d/Direct3D9.h"

namespace plat {

inline constexpr UINT D3DX_DEFAULT = 0xFFFFFFFFu;
inline constexpr UINT D3DX_DEFAULT_NONPOW2 = 0xFFFFFFFEu;
inline constexpr UINT D3DX_FROM_FILE = 0xFFFFFFFDu;
inline constexpr D3DFORMAT D3DFMT_FROM_FILE = static_cast<D3DFORMAT>(0xFFFFFFFDu);

inline constexpr DWORD D3DX_FILTER_NONE = 1;
inline constexpr DWORD D3DX_FILTER_POINT = 2;
inline constexpr DWORD D3DX_FILTER_LINEAR = 3;
inline constexpr DWORD D3DX_FILTER_TRIANGLE = 4;
inline constexpr DWORD D3DX_FILTER_BOX = 5;
inline constexpr DWORD D3DX_SKIP_DDS_MIP_LEVELS_MASK = 0x1F;
inline constexpr DWORD D3DX_SKIP_DDS_MIP_LEVELS_SHIFT = 26;
// A mip filter that also skips the top `levels` levels of a DDS file.
inline constexpr DWORD D3DX_SKIP_DDS_MIP_LEVELS(DWORD levels, DWORD filter)
{
    return (levels & D3DX_SKIP_DDS_MIP_LEVELS_MASK) << D3DX_SKIP_DDS_MIP_LEVELS_SHIFT | filter;
}

enum D3DXIMAGE_FILEFORMAT : int32_t
{
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
    D3DXIFF_DDS = 4,
};

struct D3DXIMAGE_INFO
{
    UINT Width;
    UINT Height;
    UINT Depth;
    UINT MipLevels;
    D3DFORMAT Format;
    D3DRESOURCETYPE ResourceType;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

// The largest file the loaders read.
inline constexpr UINT kMaxImageFileBytes = 256u << 20;

HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, UINT size, D3DXIMAGE_INFO* info);

// width, height: 0 or D3DX_DEFAULT for the file's size (after skipped levels).
// mipLevels: 0 or D3DX_DEFAULT for a full chain. format: D3DFMT_UNKNOWN for the file's.
// mipFilter may carry D3DX_SKIP_DDS_MIP_LEVELS. colourKey and palette are not used.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            DWORD filter, DWORD mipFilter, D3DCOLOR colourKey,
                                            D3DXIMAGE_INFO* sourceInfo, void* palette, IDirect3DTexture9** texture);
HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, UINT size,
                                          IDirect3DTexture9** texture);
// Cube maps come from DDS files holding all six faces.
HRESULT D3DXCreateCubeTextureFromFileInMemory(IDirect3DDevice9* device, const void* data, UINT size,
                                              IDirect3DCubeTexture9** texture);
// The file at `path` (a path of this system, UTF-8), read and passed to the call above.
HRESULT D3DXCreateTextureFromFileEx(IDirect3DDevice9* device, const char* path, UINT width, UINT height, UINT mipLevels,
                                    DWORD usage, D3DFORMAT format, D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                    D3DCOLOR colourKey, D3DXIMAGE_INFO* sourceInfo, void* palette,
                                    IDirect3DTexture9** texture);
// Adjusts a wanted size, level count and format to what the device can make.
HRESULT D3DXCheckTextureRequirements(IDirect3DDevice9* device, UINT* width, UINT* height, UINT* mipLevels, DWORD usage,
                                     D3DFORMAT* format, D3DPOOL pool);

} // namespace plat
