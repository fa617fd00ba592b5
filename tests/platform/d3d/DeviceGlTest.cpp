// The OpenGL back end drawing offscreen: pixels read back after each kind of draw.
#include "platform/d3d/DeviceTestSupport.h"

#include <cfenv>
#include <cstdlib>
#include <sys/wait.h>

using namespace plat;
using namespace qvtest;

namespace {

constexpr D3DCOLOR kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kGrey = 0xFF404040;

uint32_t At(const std::vector<uint32_t>& p, UINT x, UINT y, UINT width = kTargetSize)
{
    return p[size_t(y) * width + x];
}

TEST(DeviceGlTest, ClearFillsTheViewportOnly)
{
    QV_GL_RIG(rig);
    IDirect3DDevice9* d = rig.m_pDevice;
    ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kGrey, 1.0f, 0), D3D_OK);
    const D3DVIEWPORT9 vp = {8, 16, 20, 10, 0.0f, 1.0f};
    ASSERT_EQ(d->SetViewport(&vp), D3D_OK);
    ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET, kRed, 1.0f, 0), D3D_OK);
    const RECT r = {0, 0, 4, 4};
    // Rectangles are cut by the viewport: this one lies outside it.
    ASSERT_EQ(d->Clear(1, &r, D3DCLEAR_TARGET, kBlue, 1.0f, 0), D3D_OK);
    const std::vector<uint32_t> p = ReadBackBuffer(d);
    ASSERT_EQ(p.size(), size_t(kTargetSize * kTargetSize));
    for (UINT y = 0; y < kTargetSize; ++y)
        for (UINT x = 0; x < kTargetSize; ++x)
        {
            const bool inside = x >= 8 && x < 28 && y >= 16 && y < 26;
            ASSERT_EQ(At(p, x, y), inside ? kRed : kGrey) << x << "," << y;
        }
}

TEST(DeviceGlTest, TriangleCoversItsPixelsAndCullingFollowsScreenWinding)
{
    QV_GL_RIG(rig);
    IDirect3DDevice9* d = rig.m_pDevice;
    rig.Use(EPixel::Colour);
    // Clockwise on screen (y down): the engine's front face.
    const SVertex clockwise[3] = {{-0.5f, -0.5f, 0.5f, 1, 0, 0, kGreen},
                                  {63.5f, -0.5f, 0.5f, 1, 0, 0, kGreen},
                                  {-0.5f, 63.5f, 0.5f, 1, 0, 0, kGreen}};
    struct
    {
        DWORD cull;
        bool drawn;
    } cases[] = {{D3DCULL_NONE, true}, {D3DCULL_CCW, true}, {D3DCULL_CW, false}};
    for (const auto& c : cases)
    {
        d->Clear(0, nullptr, D3DCLEAR_TARGET, kGrey, 1.0f, 0);
        d->SetRenderState(D3DRS_CULLMODE, c.cull);
        void* v = nullptr;
        ASSERT_EQ(rig.m_pVb->Lock(0, sizeof(clockwise), &v, D3DLOCK_DISCARD), D3D_OK);
        std::memcpy(v, clockwise, sizeof(clockwise));
        rig.m_pVb->Unlock();
        ASSERT_EQ(d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
        const std::vector<uint32_t> p = ReadBackBuffer(d);
        EXPECT_EQ(At(p, 2, 2), c.drawn ? kGreen : kGrey) << "cull " << c.cull;
        EXPECT_EQ(At(p, 60, 60), kGrey) << "cull " << c.cull;
        // The diagonal edge: pixel (31, 31) has its centre on the far side of the hypotenuse.
        EXPECT_EQ(At(p, 32, 32), kGrey);
        EXPECT_EQ(At(p, 30, 30), c.drawn ? kGreen : kGrey);
    }
}

TEST(DeviceGlTest, TextureMapsTexelsOntoPixelsOneToOne)
{
    QV_GL_RIG(rig);
    IDirect3DDevice9* d = rig.m_pDevice;
    IDirect3DTexture9* t = nullptr;
    ASSERT_EQ(d->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr), D3D_OK);
    D3DLOCKED_RECT r{};
    ASSERT_EQ(t->LockRect(0, &r, nullptr, 0), D3D_OK);
    std::vector<uint32_t> expected(64 * 64);
    for (UINT y = 0; y < 64; ++y)
        for (UINT x = 0; x < 64; ++x)
        {
            const uint32_t c = D3DCOLOR_ARGB(255, x * 4, y * 4, (x * 7 + y * 13) & 0xFF);
            expected[y * 64 + x] = c;
            std::memcpy(static_cast<uint8_t*>(r.pBits) + y * r.Pitch + x * 4, &c, 4);
        }
    ASSERT_EQ(t->UnlockRect(0), D3D_OK);
    d->SetTexture(0, t);
    // Bilinear filtering: any half-texel error would blend neighbours.
    d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    d->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    rig.Use(EPixel::Texture);
    ASSERT_EQ(rig.DrawQuad(-0.5f, -0.5f, 63.5f, 63.5f, 0.5f, 0xFFFFFFFF), D3D_OK);
    const std::vector<uint32_t> p = ReadBackBuffer(d);
    for (size_t i = 0; i < p.size(); ++i)
        ASSERT_TRUE(Near(p[i], expected[i], 1))
            << "pixel " << i % 64 << "," << i / 64 << " " << std::hex << p[i] << " want " << expected[i];
    d->SetTexture(0, nullptr);
    t->Release();
}

TEST(DeviceGlTest, RenderToTextureThenSampleIt)
{
    QV_GL_RIG(rig);
    IDirect3DDevice9* d = rig.m_pDevice;
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(d->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target, nullptr),
              D3D_OK);
    IDirect3DSurface9 *level = nullptr, *back = nullptr;
    ASSERT_EQ(target->GetSurfaceLevel(0, &level), D3D_OK);
    d->GetRenderTarget(0, &back);
    ASSERT_EQ(d->SetRenderTarget(0, level), D3D_OK);
    D3DVIEWPORT9 vp{};
    d->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 32u); // a new target brings its own viewport
    d->Clear(0, nullptr, D3DCLEAR_TARGET, kBlue, 1.0f, 0);
    rig.Use(EPixel::Colour);
    rig.SetScreen(32, 32);
    // Left half red, in the target's own pixels (the main depth surface is larger and shared).
    ASSERT_EQ(rig.DrawQuad(-0.5f, -0.5f, 15.5f, 31.5f, 0.5f, kRed), D3D_OK);

    const std::vector<uint32_t> inTarget = ReadPixels(level);
    ASSERT_EQ(inTarget.size(), 32u * 32u);
    EXPECT_EQ(inTarget[5 * 32 + 3], kRed);
    EXPECT_EQ(inTarget[5 * 32 + 20], kBlue);

    ASSERT_EQ(d->SetRenderTarget(0, back), D3D_OK);
    rig.SetScreen(kTargetSize, kTargetSize);
    d->Clear(0, nullptr, D3DCLEAR_TARGET, kGrey, 1.0f, 0);
    d->SetTexture(0, target);
    rig.Use(EPixel::Texture);
    ASSERT_EQ(rig.DrawQuad(-0.5f, -0.5f, 63.5f, 63.5f, 0.5f, 0xFFFFFFFF), D3D_OK);
    const std::vector<uint32_t> p = ReadBackBuffer(d);
    EXPECT_EQ(At(p, 4, 40), kRed);
    EXPECT_EQ(At(p, 50, 10), kBlue);
    d->SetTexture(0, nullptr);
    level->Release();
    back->Release();
    target->Release();
}

TEST(DeviceGlTest, TwoColourTargetsBesideTheBackBuffer)
{
    QV_GL_RIG(rig);
    IDirect3DDevice9* d = rig.m_pDevice;
    IDirect3DTexture9* second = nullptr;
    ASSERT_EQ(d->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &second, nullptr),
              D3D_OK);
    IDirect3DSurface9* level = nullptr;
    second->GetSurfaceLevel(0, &level);
    ASSERT_EQ(d->SetRenderTarget(1, level), D3D_OK);
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    rig.Use(EPixel::TwoTargets);
    ASSERT_EQ(rig.DrawQuad(-0.5f, -0.5f, 31.5f, 63.5f, 0.5f, D3DCOLOR_ARGB(255, 255, 64, 0)), D3D_OK);
    d->SetRenderTarget(1, nullptr);
    const std::vector<uint32_t> first = ReadBackBuffer(d), other = ReadPixels(level);
    EXPECT_TRUE(Near(At(first, 10, 10), D3DCOLOR_ARGB(255, 255, 64, 0)));
    EXPECT_TRUE(Near(At(other, 10, 10), D3DCOLOR_ARGB(255, 0, 191, 255)));
    EXPECT_EQ(At(first, 40, 10), 0xFF000000u);
    EXPECT_EQ(At(other, 40, 10), 0xFF000000u);
    level->Release();
    second->Release();
}

TEST(DeviceGlTest, DepthAndStencilTests)
{
    QV_GL_RIG(rig);
    IDirect3DDevice9* d = rig.m_pDevice;
    rig.Use(EPixel::Colour);
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, kGrey, 1.0f, 0);
    d->SetRenderState(D3DRS_ZENABLE, 1);
    d->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    d->SetRenderState(D3DRS_ZFUNC, 4); // less or equal
    ASSERT_EQ(rig.DrawQuad(-0.5f, -0.5f, 63.5f, 63.5f, 0.8f, kRed), D3D_OK);
    ASSERT_EQ(rig.DrawQuad(-0.5f, -0.5f, 31.5f, 63.5f, 0.2f, kGreen), D3D_OK);
    ASSERT_EQ(rig.DrawQuad(-0.5f, -0.5f, 63.5f, 63.5f, 0.5f, kBlue), D3D_OK); // behind green, before red
    std::vector<uint32_t> p = ReadBackBuffer(d);
    EXPECT_EQ(At(p, 10, 10), kGreen);
    EXPECT_EQ(At(p, 50, 10), kBlue);

    // Stencil: mark the top half without writing colour, then draw only where marked.
    d->SetRenderState(D3DRS_ZENABLE, 0);
    d->SetRenderState(D3DRS_STENCILENABLE, 1);
    d->SetRenderState(D3DRS_STENCILFUNC, 8); // always
    d->SetRenderState(D3DRS_STENCILREF, 1);
    d->SetRenderState(D3DRS_STENCILPASS, 3); // replace
    d->SetRenderState(D3DRS_COLORWRITEENABLE, 0);
    ASSERT_EQ(rig.DrawQuad(-0.5f, -0.5f, 63.5f, 31.5f, 0.5f, kRed), D3D_OK);
    d->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    d->SetRenderState(D3DRS_STENCILFUNC, 3); // equal
    d->SetRenderState(D3DRS_STENCILPASS, 1);
    ASSERT_EQ(rig.DrawQuad(-0.5f, -0.5f, 63.5f, 63.5f, 0.5f, kRed), D3D_OK);
    p = ReadBackBuffer(d);
    EXPECT_EQ(At(p, 10, 10), kRed);
    EXPECT_EQ(At(p, 50, 20), kRed);
    EXPECT_EQ(At(p, 10, 40), kGreen);
    EXPECT_EQ(At(p, 50, 40), kBlue);
}

// A clear that repeats the last one over a surface nothing wrote since may be left out; every write in
// between (a draw, a smaller clear, a copy into it, depth written by a draw) must make it run again.
TEST(DeviceGlTest, RepeatedClearsRunAgainAfterAnyWrite)
{
    QV_GL_RIG(rig);
    IDirect3DDevice9* d = rig.m_pDevice;
    rig.Use(EPixel::Colour);
    const auto allRed = [&](const char* after) {
        const std::vector<uint32_t> p = ReadBackBuffer(d);
        for (UINT y = 0; y < kTargetSize; y += 7)
            for (UINT x = 0; x < kTargetSize; x += 7)
                ASSERT_EQ(At(p, x, y), kRed) << after << " at " << x << "," << y;
    };
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, kRed, 1.0f, 0);
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, kRed, 1.0f, 0);
    allRed("a repeated clear");

    ASSERT_EQ(rig.DrawQuad(-0.5f, -0.5f, 31.5f, 63.5f, 0.5f, kGreen), D3D_OK);
    d->Clear(0, nullptr, D3DCLEAR_TARGET, kRed, 1.0f, 0);
    allRed("a draw");

    const RECT corner = {0, 0, 16, 16};
    d->Clear(1, &corner, D3DCLEAR_TARGET, kBlue, 1.0f, 0);
    d->Clear(0, nullptr, D3DCLEAR_TARGET, kRed, 1.0f, 0);
    allRed("a clear of a rectangle");

    d->SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
    d->SetScissorRect(&corner);
    d->Clear(0, nullptr, D3DCLEAR_TARGET, kBlue, 1.0f, 0);
    d->SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
    d->Clear(0, nullptr, D3DCLEAR_TARGET, kRed, 1.0f, 0);
    allRed("a scissored clear");

    IDirect3DSurface9 *back = nullptr, *blue = nullptr;
    d->GetBackBuffer(0, 0, 0, &back);
    ASSERT_EQ(
        d->CreateRenderTarget(kTargetSize, kTargetSize, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &blue, nullptr),
        D3D_OK);
    d->SetRenderTarget(0, blue);
    d->Clear(0, nullptr, D3DCLEAR_TARGET, kBlue, 1.0f, 0);
    d->SetRenderTarget(0, back);
    ASSERT_EQ(d->StretchRect(blue, nullptr, back, nullptr, D3DTEXF_POINT), D3D_OK);
    d->Clear(0, nullptr, D3DCLEAR_TARGET, kRed, 1.0f, 0);
    allRed("a copy into the target");
    blue->Release();
    back->Release();

    // Depth written near by a draw; the depth clear must put the far value back for the next draw to pass.
    d->SetRenderState(D3DRS_ZENABLE, 1);
    d->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    d->SetRenderState(D3DRS_ZFUNC, 4); // less or equal
    ASSERT_EQ(rig.DrawQuad(-0.5f, -0.5f, 63.5f, 63.5f, 0.1f, kGreen), D3D_OK);
    d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
    ASSERT_EQ(rig.DrawQuad(-0.5f, -0.5f, 63.5f, 63.5f, 0.5f, kRed), D3D_OK);
    allRed("depth written by a draw");
}

TEST(DeviceGlTest, BlendScissorAndColourMask)
{
    QV_GL_RIG(rig);
    IDirect3DDevice9* d = rig.m_pDevice;
    rig.Use(EPixel::Colour);
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000080, 1.0f, 0);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    d->SetRenderState(D3DRS_SRCBLEND, 5);  // source alpha
    d->SetRenderState(D3DRS_DESTBLEND, 6); // inverse source alpha
    d->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, 1);
    d->SetRenderState(D3DRS_SRCBLENDALPHA, 1);  // zero
    d->SetRenderState(D3DRS_DESTBLENDALPHA, 2); // one: alpha kept
    d->SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
    const RECT s = {0, 0, 32, 64};
    d->SetScissorRect(&s);
    ASSERT_EQ(rig.DrawQuad(-0.5f, -0.5f, 63.5f, 63.5f, 0.5f, D3DCOLOR_ARGB(128, 255, 0, 0)), D3D_OK);
    d->SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    d->SetRenderState(D3DRS_COLORWRITEENABLE, 0x2); // green only
    ASSERT_EQ(rig.DrawQuad(-0.5f, 47.5f, 63.5f, 63.5f, 0.5f, 0x00FFFFFF), D3D_OK);
    const std::vector<uint32_t> p = ReadBackBuffer(d);
    EXPECT_TRUE(Near(At(p, 10, 10), D3DCOLOR_ARGB(255, 128, 0, 64))) << std::hex << At(p, 10, 10);
    EXPECT_EQ(At(p, 40, 10), 0xFF000080u);
    EXPECT_TRUE(Near(At(p, 40, 50), 0xFF00FF80u)) << std::hex << At(p, 40, 50);
}

TEST(DeviceGlTest, StretchRectCopiesAndScales)
{
    QV_GL_RIG(rig);
    IDirect3DDevice9* d = rig.m_pDevice;
    IDirect3DSurface9* back = nullptr;
    d->GetBackBuffer(0, 0, 0, &back);
    d->Clear(0, nullptr, D3DCLEAR_TARGET, kGrey, 1.0f, 0);
    const RECT left = {0, 0, 32, 64};
    d->Clear(1, &left, D3DCLEAR_TARGET, kRed, 1.0f, 0);
    IDirect3DTexture9* small = nullptr;
    ASSERT_EQ(d->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &small, nullptr),
              D3D_OK);
    IDirect3DSurface9* level = nullptr;
    small->GetSurfaceLevel(0, &level);
    ASSERT_EQ(d->StretchRect(back, nullptr, level, nullptr, D3DTEXF_POINT), D3D_OK);
    const std::vector<uint32_t> p = ReadPixels(level);
    EXPECT_EQ(p[3 * 16 + 2] | 0xFF000000u, kRed);
    EXPECT_EQ(p[3 * 16 + 12] | 0xFF000000u, kGrey);
    const RECT outside = {0, 0, 80, 80};
    EXPECT_EQ(d->StretchRect(back, &outside, level, nullptr, D3DTEXF_POINT), D3DERR_INVALIDCALL);
    level->Release();
    small->Release();
    back->Release();
}

TEST(DeviceGlTest, CubeMapFacesAreSampledByDirection)
{
    QV_GL_RIG(rig);
    IDirect3DDevice9* d = rig.m_pDevice;
    IDirect3DCubeTexture9* cube = nullptr;
    ASSERT_EQ(d->CreateCubeTexture(8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube, nullptr), D3D_OK);
    const D3DCOLOR faces[6] = {kRed, 0xFF00FFFF, kGreen, 0xFFFF00FF, kBlue, 0xFFFFFF00};
    for (int f = 0; f < 6; ++f)
    {
        D3DLOCKED_RECT r{};
        ASSERT_EQ(cube->LockRect(f, 0, &r, nullptr, 0), D3D_OK);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                std::memcpy(static_cast<uint8_t*>(r.pBits) + y * r.Pitch + x * 4, &faces[f], 4);
        cube->UnlockRect(f, 0);
    }
    d->SetTexture(1, cube);
    rig.Use(EPixel::Cube);
    ASSERT_EQ(rig.DrawQuad(-0.5f, -0.5f, 63.5f, 63.5f, 0.5f, 0xFFFFFFFF), D3D_OK);
    const std::vector<uint32_t> p = ReadBackBuffer(d);
    // The centre looks along +z; the top edge leans to +y, the right edge to +x.
    EXPECT_EQ(At(p, 32, 32), kBlue);
    EXPECT_EQ(At(p, 32, 1), kGreen);
    EXPECT_EQ(At(p, 62, 32), kRed);
    d->SetTexture(1, nullptr);
    cube->Release();
}

TEST(DeviceGlTest, IndexedDrawWithBaseVertexAndThirtyTwoBitIndices)
{
    QV_GL_RIG(rig);
    IDirect3DDevice9* d = rig.m_pDevice;
    rig.Use(EPixel::Colour);
    d->Clear(0, nullptr, D3DCLEAR_TARGET, kGrey, 1.0f, 0);
    SVertex v[8];
    Quad(v, 0, 0, 1, 1, 0.5f, kRed); // never indexed
    Quad(v + 4, -0.5f, -0.5f, 31.5f, 31.5f, 0.5f, kGreen);
    void* p = nullptr;
    ASSERT_EQ(rig.m_pVb->Lock(0, sizeof(v), &p, D3DLOCK_DISCARD), D3D_OK);
    std::memcpy(p, v, sizeof(v));
    rig.m_pVb->Unlock();
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(d->CreateIndexBuffer(12 * 4, D3DUSAGE_WRITEONLY, D3DFMT_INDEX32, D3DPOOL_DEFAULT, &ib, nullptr), D3D_OK);
    const uint32_t indices[12] = {100, 100, 100, 100, 100, 100, 0, 1, 2, 1, 3, 2};
    ASSERT_EQ(ib->Lock(0, 0, &p, 0), D3D_OK);
    std::memcpy(p, indices, sizeof(indices));
    ib->Unlock();
    d->SetIndices(ib);
    ASSERT_EQ(d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 4, 0, 4, 6, 2), D3D_OK);
    // An index past the buffer is refused instead of read.
    EXPECT_EQ(d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 8, 0, 2), D3DERR_INVALIDCALL);
    const std::vector<uint32_t> px = ReadBackBuffer(d);
    EXPECT_EQ(At(px, 10, 10), kGreen);
    EXPECT_EQ(At(px, 40, 40), kGrey);
    d->SetIndices(nullptr);
    ib->Release();
}

} // namespace

namespace {

TEST(DeviceGlTest, MultisampledTargetResolvesIntoATexture)
{
    QV_GL_RIG(rig);
    IDirect3DDevice9* d = rig.m_pDevice;
    IDirect3DSurface9 *ms = nullptr, *back = nullptr, *level = nullptr;
    ASSERT_EQ(d->CreateRenderTarget(64, 64, D3DFMT_A8R8G8B8, 4, 0, FALSE, &ms, nullptr), D3D_OK);
    IDirect3DTexture9* resolved = nullptr;
    ASSERT_EQ(d->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &resolved, nullptr),
              D3D_OK);
    resolved->GetSurfaceLevel(0, &level);
    d->GetRenderTarget(0, &back);
    d->SetDepthStencilSurface(nullptr);
    ASSERT_EQ(d->SetRenderTarget(0, ms), D3D_OK);
    d->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, 1);
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    rig.Use(EPixel::Colour);
    const SVertex tri[3] = {{-0.5f, -0.5f, 0.5f, 1, 0, 0, 0xFFFFFFFF},
                            {63.5f, -0.5f, 0.5f, 1, 0, 0, 0xFFFFFFFF},
                            {-0.5f, 63.5f, 0.5f, 1, 0, 0, 0xFFFFFFFF}};
    void* v = nullptr;
    rig.m_pVb->Lock(0, sizeof(tri), &v, D3DLOCK_DISCARD);
    std::memcpy(v, tri, sizeof(tri));
    rig.m_pVb->Unlock();
    ASSERT_EQ(d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    D3DLOCKED_RECT r{};
    EXPECT_EQ(ms->LockRect(&r, nullptr, D3DLOCK_READONLY), D3DERR_INVALIDCALL); // resolve first
    ASSERT_EQ(d->StretchRect(ms, nullptr, level, nullptr, D3DTEXF_NONE), D3D_OK);
    const std::vector<uint32_t> p = ReadPixels(level);
    EXPECT_EQ(p[2 * 64 + 2], 0xFFFFFFFFu);
    EXPECT_EQ(p[60 * 64 + 60], 0xFF000000u);
    // Pixels on the diagonal edge are partly covered: neither black nor white.
    int between = 0;
    for (UINT x = 0; x < 64; ++x)
    {
        const uint32_t g = (p[(63 - x) * 64 + x] >> 8) & 0xFF;
        between += g > 0x10 && g < 0xF0 ? 1 : 0;
    }
    EXPECT_GT(between, 16);
    d->SetRenderTarget(0, back);
    back->Release();
    level->Release();
    resolved->Release();
    ms->Release();
}

} // namespace

namespace {

TEST(DeviceGlTest, FloatTargetsKeepTheirValues)
{
    QV_GL_RIG(rig);
    IDirect3DDevice9* d = rig.m_pDevice;
    struct
    {
        D3DFORMAT format;
        UINT bytes;
    } cases[] = {{D3DFMT_R32F, 4}, {D3DFMT_A16B16G16R16F, 8}};
    for (const auto& c : cases)
    {
        IDirect3DTexture9* t = nullptr;
        ASSERT_EQ(d->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, c.format, D3DPOOL_DEFAULT, &t, nullptr), D3D_OK);
        IDirect3DSurface9 *level = nullptr, *back = nullptr;
        t->GetSurfaceLevel(0, &level);
        d->GetRenderTarget(0, &back);
        d->SetRenderTarget(0, level);
        rig.SetScreen(8, 8);
        rig.Use(EPixel::Colour);
        // Vertex colours arrive as 0..1: 0x40 / 255 in red.
        ASSERT_EQ(rig.DrawQuad(-0.5f, -0.5f, 7.5f, 7.5f, 0.5f, 0xFF400000), D3D_OK);
        D3DLOCKED_RECT r{};
        ASSERT_EQ(level->LockRect(&r, nullptr, D3DLOCK_READONLY), D3D_OK);
        EXPECT_EQ(UINT(r.Pitch), 8 * c.bytes);
        if (c.format == D3DFMT_R32F)
        {
            float v = 0;
            std::memcpy(&v, static_cast<uint8_t*>(r.pBits) + 3 * r.Pitch + 4 * 4, 4);
            EXPECT_NEAR(v, 64.0f / 255.0f, 1e-6f);
        }
        else
        {
            uint16_t h[4];
            std::memcpy(h, static_cast<uint8_t*>(r.pBits) + 3 * r.Pitch + 4 * 8, 8);
            EXPECT_EQ(h[3], 0x3C00); // alpha 1.0 as a half float
            EXPECT_EQ(h[1], 0);      // green 0
        }
        level->UnlockRect();
        d->SetRenderTarget(0, back);
        rig.SetScreen(kTargetSize, kTargetSize);
        back->Release();
        level->Release();
        t->Release();
    }
}

// The program traps divisions by zero and overflows on its own thread from its start; the driver's threads,
// made with the context, must not inherit that: a shader dividing by zero draws (here, in a fresh process).
TEST(DeviceGlFpuTest, AShaderDividingByZeroDrawsWhileTheProgramTrapsDivisions)
{
    // The test runs again from its start in a fresh process: nothing may open the driver before the traps.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            feenableexcept(FE_DIVBYZERO | FE_OVERFLOW);
            CDrawRig rig;
            if (!rig.Make(EDeviceBackEnd::OpenGL))
                std::_Exit(3);
            const int trapsAfterCreate = fegetexcept();
            // The program masks them on its own thread once the device exists.
            fedisableexcept(FE_ALL_EXCEPT);
            SShaderCode c;
            c.stage = EShaderStage::Pixel;
            c.glsl = "#version 330 core\nin vec2 v_uv;\nin vec4 v_colour;\nlayout(location = 0) out vec4 o_c0;\n"
                     "void main() { o_c0 = vec4(vec3(1.0) / v_colour.rgb, 1.0); }\n";
            const std::vector<DWORD> code = WriteShaderCode(c);
            IDirect3DPixelShader9* divide = nullptr;
            if (rig.m_pDevice->CreatePixelShader(code.data(), &divide) != D3D_OK)
                std::_Exit(4);
            rig.m_pDevice->SetPixelShader(divide);
            // Black vertices: every pixel divides by zero.
            rig.m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, kGrey, 1.0f, 0);
            rig.DrawQuad(-0.5f, -0.5f, 63.5f, 63.5f, 0.5f, 0xFF000000);
            const std::vector<uint32_t> p = ReadBackBuffer(rig.m_pDevice);
            divide->Release();
            // The program's own thread keeps the traps it asked for across the device's creation.
            std::_Exit(p.size() == size_t(kTargetSize) * kTargetSize && At(p, 10, 10) == 0xFFFFFFFFu &&
                               trapsAfterCreate == (FE_DIVBYZERO | FE_OVERFLOW)
                           ? 0
                           : 5);
        },
        // 3: no OpenGL 3.3 context on this machine.
        [](int status) { return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3); }, "");
}

} // namespace
