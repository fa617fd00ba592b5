// Textures from image files in memory: the fixtures' sizes, levels and colours.
#include "platform/d3dx/D3DXTexture.h"
#include "platform/d3d/DeviceTestSupport.h"

#include <stb_image_write.h>

#include <fstream>
#include <iterator>

using namespace plat;
using namespace qvtest;

namespace {

std::vector<uint8_t> Fixture(const char* name)
{
    std::ifstream in(std::string(QV_TEST_FIXTURES) + "/images/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Mean of a 32-bit level, as ARGB.
uint32_t Average(const std::vector<uint32_t>& p)
{
    uint64_t sum[4] = {};
    for (uint32_t c : p)
        for (int k = 0; k < 4; ++k)
            sum[k] += (c >> (8 * k)) & 0xFF;
    uint32_t out = 0;
    for (int k = 0; k < 4; ++k)
        out |= uint32_t((sum[k] + p.size() / 2) / p.size()) << (8 * k);
    return out;
}

std::vector<uint32_t> Level(IDirect3DTexture9* t, UINT level)
{
    IDirect3DSurface9* s = nullptr;
    t->GetSurfaceLevel(level, &s);
    std::vector<uint32_t> p = ReadPixels(s);
    s->Release();
    return p;
}

class D3DXTextureTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_rig.Make(EDeviceBackEnd::Null)); }
    IDirect3DDevice9* Device() { return m_rig.m_pDevice; }
    CDrawRig m_rig;
};

TEST_F(D3DXTextureTest, ImageInformationOfEachFixture)
{
    struct
    {
        const char* file;
        UINT width, height, levels;
        D3DFORMAT format;
        D3DRESOURCETYPE type;
        D3DXIMAGE_FILEFORMAT fileFormat;
    } cases[] = {
        {"mips.dds", 16, 8, 5, D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE, D3DXIFF_DDS},
        {"cube.dds", 8, 8, 2, D3DFMT_X8R8G8B8, D3DRTYPE_CUBETEXTURE, D3DXIFF_DDS},
        {"dxt1.dds", 8, 8, 1, D3DFMT_DXT1, D3DRTYPE_TEXTURE, D3DXIFF_DDS},
        {"image.tga", 6, 4, 1, D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE, D3DXIFF_TGA},
        {"image.png", 5, 3, 1, D3DFMT_X8R8G8B8, D3DRTYPE_TEXTURE, D3DXIFF_PNG},
    };
    for (const auto& c : cases)
    {
        const std::vector<uint8_t> bytes = Fixture(c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        D3DXIMAGE_INFO info{};
        ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(bytes.data(), UINT(bytes.size()), &info), D3D_OK) << c.file;
        EXPECT_EQ(info.Width, c.width) << c.file;
        EXPECT_EQ(info.Height, c.height) << c.file;
        EXPECT_EQ(info.MipLevels, c.levels) << c.file;
        EXPECT_EQ(info.Format, c.format) << c.file;
        EXPECT_EQ(info.ResourceType, c.type) << c.file;
        EXPECT_EQ(info.ImageFileFormat, c.fileFormat) << c.file;
    }
}

TEST_F(D3DXTextureTest, LoadedLevelsKeepTheFilesColoursAndOrientation)
{
    IDirect3DTexture9* t = nullptr;
    std::vector<uint8_t> bytes = Fixture("mips.dds");
    ASSERT_EQ(D3DXCreateTextureFromFileInMemory(Device(), bytes.data(), UINT(bytes.size()), &t), D3D_OK);
    ASSERT_EQ(t->GetLevelCount(), 5u);
    const uint32_t levelColours[5] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF, 0};
    for (UINT l = 0; l < 5; ++l)
        EXPECT_EQ(Average(Level(t, l)), levelColours[l]) << l;
    t->Release();

    bytes = Fixture("image.tga");
    ASSERT_EQ(D3DXCreateTextureFromFileInMemory(Device(), bytes.data(), UINT(bytes.size()), &t), D3D_OK);
    std::vector<uint32_t> p = Level(t, 0);
    ASSERT_EQ(p.size(), 24u);
    EXPECT_EQ(p[0], 0xFFFF0000u); // stored bottom-up, read top row first
    EXPECT_EQ(p[23], 0xFF0000FFu);
    EXPECT_EQ(Average(p), 0xFF800080u);
    EXPECT_EQ(t->GetLevelCount(), 3u); // a full chain made from the one level
    EXPECT_EQ(Average(Level(t, 2)), 0xFF800080u);
    t->Release();

    bytes = Fixture("image.png");
    ASSERT_EQ(D3DXCreateTextureFromFileInMemory(Device(), bytes.data(), UINT(bytes.size()), &t), D3D_OK);
    p = Level(t, 0);
    ASSERT_EQ(p.size(), 15u);
    EXPECT_EQ(p[4], 0xFFFFFFFFu);
    EXPECT_EQ(p[5], 0xFF000000u);
    EXPECT_EQ(Average(p), 0xFF555555u);
    t->Release();
}

TEST_F(D3DXTextureTest, JpegAndBmpMadeInMemoryLoad)
{
    // 16x8: the left half red, the right half blue, as RGB bytes.
    std::vector<uint8_t> rgb(16 * 8 * 3);
    for (int i = 0; i < 16 * 8; ++i)
    {
        const bool left = i % 16 < 8;
        rgb[i * 3] = left ? 255 : 0;
        rgb[i * 3 + 2] = left ? 0 : 255;
    }
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    std::vector<uint8_t> jpg, bmp;
    ASSERT_TRUE(stbi_write_jpg_to_func(append, &jpg, 16, 8, 3, rgb.data(), 95));
    ASSERT_TRUE(stbi_write_bmp_to_func(append, &bmp, 16, 8, 3, rgb.data()));
    const struct
    {
        const std::vector<uint8_t>* bytes;
        D3DXIMAGE_FILEFORMAT format;
        int tolerance;
    } cases[] = {{&jpg, D3DXIFF_JPG, 12}, {&bmp, D3DXIFF_BMP, 0}};
    for (const auto& c : cases)
    {
        D3DXIMAGE_INFO info{};
        ASSERT_EQ(D3DXGetImageInfoFromFileInMemory(c.bytes->data(), UINT(c.bytes->size()), &info), D3D_OK);
        EXPECT_EQ(info.ImageFileFormat, c.format);
        EXPECT_EQ(info.Width, 16u);
        EXPECT_EQ(info.Height, 8u);
        EXPECT_EQ(info.Format, D3DFMT_X8R8G8B8);
        IDirect3DTexture9* t = nullptr;
        ASSERT_EQ(D3DXCreateTextureFromFileInMemory(Device(), c.bytes->data(), UINT(c.bytes->size()), &t), D3D_OK);
        const std::vector<uint32_t> p = Level(t, 0);
        EXPECT_TRUE(Near(p[2 * 16 + 1], 0xFFFF0000u, c.tolerance)) << std::hex << p[2 * 16 + 1];
        EXPECT_TRUE(Near(p[5 * 16 + 14], 0xFF0000FFu, c.tolerance)) << std::hex << p[5 * 16 + 14];
        EXPECT_TRUE(Near(Average(p), 0xFF800080u, c.tolerance)) << std::hex << Average(p);
        t->Release();
    }
}

// A DDS file around the pixels of one level.
std::vector<uint8_t> DdsOf(D3DFORMAT fourCC, UINT width, UINT height, const uint8_t* pixels, size_t bytes)
{
    std::vector<uint8_t> f(128 + bytes, 0);
    auto put = [&f](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f[at + i] = uint8_t(v >> (8 * i));
    };
    std::memcpy(f.data(), "DDS ", 4);
    put(4, 124);
    put(8, 0x1007);
    put(12, height);
    put(16, width);
    put(76, 32);
    put(80, 0x4);
    put(84, uint32_t(fourCC));
    put(108, 0x1000);
    std::memcpy(f.data() + 128, pixels, bytes);
    return f;
}

TEST_F(D3DXTextureTest, BlockCompressionBothWays)
{
    // A computed 32-bit image asked for as DXT5 with a full chain, read back through a DDS as ARGB.
    std::vector<uint8_t> bytes = Fixture("mips.dds");
    for (D3DFORMAT f : {D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5})
    {
        IDirect3DTexture9* t = nullptr;
        ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(Device(), bytes.data(), UINT(bytes.size()), D3DX_DEFAULT,
                                                      D3DX_DEFAULT, D3DX_DEFAULT, 0, f, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                      D3DX_DEFAULT, 0, nullptr, nullptr, &t),
                  D3D_OK);
        ASSERT_EQ(t->GetLevelCount(), 5u);
        for (UINT level : {0u, 3u})
        {
            D3DSURFACE_DESC desc{};
            t->GetLevelDesc(level, &desc);
            D3DLOCKED_RECT r{};
            ASSERT_EQ(t->LockRect(level, &r, nullptr, D3DLOCK_READONLY), D3D_OK);
            const size_t blocks = size_t((desc.Width + 3) / 4) * ((desc.Height + 3) / 4);
            const std::vector<uint8_t> dds =
                DdsOf(f, desc.Width, desc.Height, static_cast<uint8_t*>(r.pBits), blocks * (f == D3DFMT_DXT1 ? 8 : 16));
            t->UnlockRect(level);
            IDirect3DTexture9* back = nullptr;
            ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(Device(), dds.data(), UINT(dds.size()), 0, 0, 1, 0,
                                                          D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT,
                                                          0, nullptr, nullptr, &back),
                      D3D_OK);
            const uint32_t want = level == 0 ? 0xFFFF0000u : (f == D3DFMT_DXT1 ? 0xFFFFFFFFu : 0x80FFFFFFu);
            EXPECT_TRUE(Near(Average(Level(back, 0)), want, f == D3DFMT_DXT3 ? 8 : 2))
                << f << " level " << level << " " << std::hex << Average(Level(back, 0));
            back->Release();
        }
        t->Release();
    }
    // The DXT1 fixture decoded: each 4x4 block its colour.
    bytes = Fixture("dxt1.dds");
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(Device(), bytes.data(), UINT(bytes.size()), 0, 0, 0, 0,
                                                  D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                  nullptr, nullptr, &t),
              D3D_OK);
    const std::vector<uint32_t> p = Level(t, 0);
    EXPECT_EQ(p[0], 0xFFFF0000u);
    EXPECT_EQ(p[7], 0xFF00FF00u);
    EXPECT_EQ(p[56], 0xFF0000FFu);
    EXPECT_EQ(p[63], 0xFFFFFFFFu);
    EXPECT_TRUE(Near(Average(Level(t, 3)), 0xFF808080u, 1));
    t->Release();
}

TEST_F(D3DXTextureTest, SkippedLevelsAndRequestedSizes)
{
    std::vector<uint8_t> bytes = Fixture("mips.dds");
    IDirect3DTexture9* t = nullptr;
    D3DXIMAGE_INFO info{};
    // Two top levels skipped: the file's third level becomes level 0.
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(Device(), bytes.data(), UINT(bytes.size()), D3DX_DEFAULT,
                                                  D3DX_DEFAULT, 3, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                  D3DX_SKIP_DDS_MIP_LEVELS(2, D3DX_FILTER_BOX), 0, &info, nullptr, &t),
              D3D_OK);
    EXPECT_EQ(info.Width, 16u); // the file's own information
    D3DSURFACE_DESC d{};
    t->GetLevelDesc(0, &d);
    EXPECT_EQ(d.Width, 4u);
    EXPECT_EQ(d.Height, 2u);
    EXPECT_EQ(t->GetLevelCount(), 3u);
    EXPECT_EQ(Average(Level(t, 0)), 0xFF0000FFu);
    t->Release();

    // A one-level file asked at a quarter of its size, with a full chain.
    bytes = Fixture("image.tga");
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(Device(), bytes.data(), UINT(bytes.size()), 3, 2, D3DX_DEFAULT, 0,
                                                  D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_FILTER_BOX, 0,
                                                  nullptr, nullptr, &t),
              D3D_OK);
    EXPECT_EQ(t->GetLevelCount(), 2u);
    const std::vector<uint32_t> p = Level(t, 0);
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[0], 0xFFFF0000u);
    EXPECT_EQ(p[5], 0xFF0000FFu);
    t->Release();
}

TEST_F(D3DXTextureTest, CubeFileGivesSixFaces)
{
    const std::vector<uint8_t> bytes = Fixture("cube.dds");
    IDirect3DCubeTexture9* cube = nullptr;
    ASSERT_EQ(D3DXCreateCubeTextureFromFileInMemory(Device(), bytes.data(), UINT(bytes.size()), &cube), D3D_OK);
    EXPECT_EQ(cube->GetLevelCount(), 2u);
    const uint32_t faces[6] = {0xFFFF0000, 0xFF00FFFF, 0xFF00FF00, 0xFFFF00FF, 0xFF0000FF, 0xFFFFFF00};
    for (int f = 0; f < 6; ++f)
        for (UINT l = 0; l < 2; ++l)
        {
            IDirect3DSurface9* s = nullptr;
            ASSERT_EQ(cube->GetCubeMapSurface(f, l, &s), D3D_OK);
            EXPECT_EQ(Average(ReadPixels(s)), faces[f]) << f << " " << l;
            s->Release();
        }
    cube->Release();
    // A flat file is no cube.
    const std::vector<uint8_t> flat = Fixture("mips.dds");
    EXPECT_EQ(D3DXCreateCubeTextureFromFileInMemory(Device(), flat.data(), UINT(flat.size()), &cube),
              D3DERR_INVALIDCALL);
}

TEST_F(D3DXTextureTest, DamagedFilesAreRefused)
{
    for (const char* name : {"mips.dds", "cube.dds", "dxt1.dds", "image.tga", "image.png"})
    {
        const std::vector<uint8_t> bytes = Fixture(name);
        // Cut short anywhere, the file must be refused or read within its bytes.
        for (size_t cut : {size_t(3), size_t(20), size_t(127), bytes.size() - 1})
        {
            std::vector<uint8_t> shortFile(bytes.begin(), bytes.begin() + std::min(cut, bytes.size()));
            IDirect3DTexture9* t = nullptr;
            const HRESULT hr =
                D3DXCreateTextureFromFileInMemory(Device(), shortFile.data(), UINT(shortFile.size()), &t);
            if (SUCCEEDED(hr))
                t->Release();
            if (std::string(name).find(".dds") != std::string::npos)
            {
                EXPECT_EQ(hr, D3DERR_INVALIDCALL) << name << " cut at " << cut;
            }
        }
    }
    std::vector<uint8_t> dds = Fixture("dxt1.dds");
    struct
    {
        size_t at;
        uint32_t value;
    } headers[] = {
        {12, 8192},       // height: far more blocks than the file holds
        {16, 9000},       // width past the largest texture
        {28, 20},         // more levels than an 8x8 chain has
        {84, 0x31545859}, // an unknown four-character code
    };
    for (const auto& h : headers)
    {
        std::vector<uint8_t> bad = dds;
        for (int i = 0; i < 4; ++i)
            bad[h.at + i] = uint8_t(h.value >> (8 * i));
        if (h.at == 28)
            bad[10] |= 0x02; // the mip count flag, 0x20000
        D3DXIMAGE_INFO info{};
        EXPECT_EQ(D3DXGetImageInfoFromFileInMemory(bad.data(), UINT(bad.size()), &info), D3DERR_INVALIDCALL) << h.at;
    }
}

TEST_F(D3DXTextureTest, RequirementsFollowTheDeviceCapabilities)
{
    UINT w = 1000, h = 600, levels = 0;
    D3DFORMAT f = D3DFMT_DXT5;
    ASSERT_EQ(D3DXCheckTextureRequirements(Device(), &w, &h, &levels, D3DUSAGE_RENDERTARGET, &f, D3DPOOL_DEFAULT),
              D3D_OK);
    EXPECT_EQ(w, 1000u);
    EXPECT_EQ(h, 600u);
    EXPECT_EQ(levels, 10u);
    EXPECT_EQ(f, D3DFMT_A8R8G8B8); // no compressed render targets

    D3DCAPS9 pow2 = DefaultDeviceCaps();
    pow2.TextureCaps |= D3DPTEXTURECAPS_POW2;
    OverrideDeviceCaps(&pow2);
    CDrawRig older;
    ASSERT_TRUE(older.Make(EDeviceBackEnd::Null));
    OverrideDeviceCaps(nullptr);
    w = 1000;
    h = 600;
    levels = 1;
    f = D3DFMT_R32F;
    ASSERT_EQ(
        D3DXCheckTextureRequirements(older.m_pDevice, &w, &h, &levels, D3DUSAGE_RENDERTARGET, &f, D3DPOOL_DEFAULT),
        D3D_OK);
    EXPECT_EQ(w, 1024u);
    EXPECT_EQ(h, 1024u);
    EXPECT_EQ(f, D3DFMT_R32F);
}

TEST(D3DXTextureGlTest, CompressedTextureDrawsItsBlocks)
{
    QV_GL_RIG(rig);
    IDirect3DDevice9* d = rig.m_pDevice;
    const std::vector<uint8_t> bytes = Fixture("dxt1.dds");
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemory(d, bytes.data(), UINT(bytes.size()), &t), D3D_OK);
    EXPECT_EQ(t->GetLevelCount(), 4u); // the missing levels are made
    d->SetTexture(0, t);
    rig.Use(EPixel::Texture);
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    ASSERT_EQ(rig.DrawQuad(-0.5f, -0.5f, 7.5f, 7.5f, 0.5f, 0xFFFFFFFF), D3D_OK);
    const std::vector<uint32_t> p = ReadBackBuffer(d);
    std::vector<uint32_t> drawn;
    for (UINT y = 0; y < 8; ++y)
        for (UINT x = 0; x < 8; ++x)
            drawn.push_back(p[y * kTargetSize + x]);
    EXPECT_EQ(drawn[0], 0xFFFF0000u);
    EXPECT_EQ(drawn[7], 0xFF00FF00u);
    EXPECT_EQ(drawn[56], 0xFF0000FFu);
    EXPECT_EQ(drawn[63], 0xFFFFFFFFu);
    EXPECT_TRUE(Near(Average(drawn), 0xFF808080u, 1));
    d->SetTexture(0, nullptr);
    t->Release();
}

} // namespace
