// The device's own rules, on the null back end, and the record both back ends keep.
#include "platform/d3d/DeviceTestSupport.h"
#include "platform/d3d/Direct3D9.h"

#include <thread>

using namespace plat;
using namespace qvtest;

namespace {

// One small frame: clear, a coloured quad, a textured quad into a second target, a copy, present.
void Frame(CDrawRig& rig, IDirect3DTexture9* texture, IDirect3DTexture9* target)
{
    IDirect3DDevice9* d = rig.m_pDevice;
    IDirect3DSurface9* level = nullptr;
    target->GetSurfaceLevel(0, &level);
    d->BeginScene();
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0);
    rig.Use(EPixel::Colour);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    rig.DrawQuad(-0.5f, -0.5f, 31.5f, 31.5f, 0.5f, 0x80FF0000);
    d->SetRenderTarget(1, level);
    d->SetTexture(0, texture);
    d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    rig.Use(EPixel::TwoTargets);
    rig.DrawQuad(8, 8, 40, 40, 0.25f, 0xFF00FF00);
    d->SetRenderTarget(1, nullptr);
    IDirect3DSurface9* back = nullptr;
    d->GetBackBuffer(0, 0, 0, &back);
    d->StretchRect(back, nullptr, level, nullptr, D3DTEXF_LINEAR);
    back->Release();
    d->EndScene();
    d->Present(nullptr, nullptr, nullptr, nullptr);
    d->SetTexture(0, nullptr);
    level->Release();
}

TEST(DeviceNullTest, BothBackEndsRecordTheSameFrame)
{
    CDrawRig gl, null;
    if (!gl.Make(EDeviceBackEnd::OpenGL))
        GTEST_SKIP() << "no OpenGL 3.3 context (surfaceless EGL) on this machine";
    ASSERT_TRUE(null.Make(EDeviceBackEnd::Null));
    // Null devices record from the start, OpenGL devices only when asked.
    for (CDrawRig* rig : {&gl, &null})
        rig->m_pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    EXPECT_TRUE(GetDeviceRecord(gl.m_pDevice)->empty());
    EXPECT_EQ(GetDeviceRecord(null.m_pDevice)->size(), 1u);
    std::vector<SDeviceRecord> records[2];
    int i = 0;
    for (CDrawRig* rig : {&gl, &null})
    {
        IDirect3DTexture9 *texture = nullptr, *target = nullptr;
        ASSERT_EQ(rig->m_pDevice->CreateTexture(8, 8, 0, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
        ASSERT_EQ(rig->m_pDevice->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                                &target, nullptr),
                  D3D_OK);
        SetDeviceRecording(rig->m_pDevice, true);
        ClearDeviceRecord(rig->m_pDevice);
        Frame(*rig, texture, target);
        records[i++] = *GetDeviceRecord(rig->m_pDevice);
        texture->Release();
        target->Release();
    }
    ASSERT_EQ(records[0].size(), 5u);
    const SDeviceRecord::EKind kinds[] = {SDeviceRecord::Clear, SDeviceRecord::Draw, SDeviceRecord::Draw,
                                          SDeviceRecord::StretchRect, SDeviceRecord::Present};
    for (size_t k = 0; k < 5; ++k)
        EXPECT_EQ(records[0][k].kind, kinds[k]);
    EXPECT_EQ(records[0][1].renderStates[D3DRS_ALPHABLENDENABLE], 1u);
    EXPECT_NE(records[0][2].targets[1], 0u);
    EXPECT_NE(records[0][2].textures[0], 0u);
    EXPECT_TRUE(records[0] == records[1]);
}

TEST(DeviceNullTest, LockedContentsSizesAndFormatsAreKept)
{
    CDrawRig rig;
    ASSERT_TRUE(rig.Make(EDeviceBackEnd::Null));
    IDirect3DDevice9* d = rig.m_pDevice;
    struct
    {
        D3DFORMAT format;
        UINT width, height, levels;
        UINT wantLevels, lastWidth, pitch;
    } cases[] = {
        {D3DFMT_A8R8G8B8, 64, 16, 0, 7, 1, 256},
        {D3DFMT_R32F, 5, 3, 0, 3, 1, 20},
        {D3DFMT_A16B16G16R16F, 8, 8, 2, 2, 4, 64},
        {D3DFMT_DXT1, 16, 16, 0, 5, 1, 32}, // pitch counts rows of 4x4 blocks
        {D3DFMT_DXT5, 6, 6, 1, 1, 6, 32},
    };
    for (const auto& c : cases)
    {
        IDirect3DTexture9* t = nullptr;
        ASSERT_EQ(d->CreateTexture(c.width, c.height, c.levels, 0, c.format, D3DPOOL_MANAGED, &t, nullptr), D3D_OK);
        EXPECT_EQ(t->GetLevelCount(), c.wantLevels) << c.format;
        D3DSURFACE_DESC desc{};
        t->GetLevelDesc(c.wantLevels - 1, &desc);
        EXPECT_EQ(desc.Width, c.lastWidth);
        EXPECT_EQ(desc.Format, c.format);
        D3DLOCKED_RECT r{};
        ASSERT_EQ(t->LockRect(0, &r, nullptr, 0), D3D_OK);
        EXPECT_EQ(UINT(r.Pitch), c.pitch);
        static_cast<uint8_t*>(r.pBits)[0] = 0x5A;
        EXPECT_EQ(t->LockRect(0, &r, nullptr, 0), D3DERR_INVALIDCALL); // already locked
        t->UnlockRect(0);
        ASSERT_EQ(t->LockRect(0, &r, nullptr, D3DLOCK_READONLY), D3D_OK);
        EXPECT_EQ(static_cast<uint8_t*>(r.pBits)[0], 0x5A);
        t->UnlockRect(0);
        t->Release();
    }
    // Sizes the device cannot hold, and compressed rectangles off the block grid, are refused.
    IDirect3DTexture9* t = nullptr;
    EXPECT_EQ(d->CreateTexture(100000, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->CreateTexture(0, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->CreateTexture(4, 4, 1, 0, D3DFMT_D24S8, D3DPOOL_MANAGED, &t, nullptr), D3DERR_INVALIDCALL);
    ASSERT_EQ(d->CreateTexture(16, 16, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &t, nullptr), D3D_OK);
    D3DLOCKED_RECT r{};
    const RECT offGrid = {2, 0, 6, 4}, onGrid = {4, 8, 8, 12}, outside = {0, 0, 20, 4};
    EXPECT_EQ(t->LockRect(0, &r, &offGrid, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(t->LockRect(0, &r, &outside, 0), D3DERR_INVALIDCALL);
    ASSERT_EQ(t->LockRect(0, &r, &onGrid, 0), D3D_OK);
    t->UnlockRect(0);
    t->Release();
}

TEST(DeviceNullTest, BuffersKeepTheirLocksAndDrawsStayInsideThem)
{
    CDrawRig rig;
    ASSERT_TRUE(rig.Make(EDeviceBackEnd::Null));
    IDirect3DDevice9* d = rig.m_pDevice;
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(d->CreateVertexBuffer(4 * sizeof(SVertex), D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT, &vb, nullptr), D3D_OK);
    void* p = nullptr;
    EXPECT_EQ(vb->Lock(sizeof(SVertex) * 3, sizeof(SVertex) * 2, &p, D3DLOCK_NOOVERWRITE), D3DERR_INVALIDCALL);
    ASSERT_EQ(vb->Lock(sizeof(SVertex), sizeof(SVertex), &p, D3DLOCK_NOOVERWRITE), D3D_OK);
    vb->Unlock();
    d->SetStreamSource(0, vb, 0, sizeof(SVertex));
    rig.Use(EPixel::Colour);
    EXPECT_EQ(d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    EXPECT_EQ(d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 1, 2), D3DERR_INVALIDCALL); // one vertex past the end
    d->SetStreamSource(0, vb, sizeof(SVertex), sizeof(SVertex));
    EXPECT_EQ(d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    EXPECT_EQ(d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 0), D3DERR_INVALIDCALL);
    // The device holds what is bound: releasing the caller's reference keeps the buffer alive.
    EXPECT_EQ(vb->Release(), 1u);
    EXPECT_EQ(d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    // Indices are checked again once the buffer changed.
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(d->CreateIndexBuffer(3 * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr), D3D_OK);
    const uint16_t good[3] = {0, 1, 2}, bad[3] = {0, 1, 3};
    ASSERT_EQ(ib->Lock(0, 0, &p, 0), D3D_OK);
    std::memcpy(p, good, sizeof(good));
    ib->Unlock();
    d->SetIndices(ib);
    EXPECT_EQ(d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1), D3D_OK);
    EXPECT_EQ(d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 3, 0, 1), D3DERR_INVALIDCALL); // base vertex 1
    ASSERT_EQ(ib->Lock(0, 0, &p, 0), D3D_OK);
    std::memcpy(p, bad, sizeof(bad));
    ib->Unlock();
    EXPECT_EQ(d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 0, 1), D3DERR_INVALIDCALL);
    d->SetIndices(nullptr);
    ib->Release();
    d->SetStreamSource(0, nullptr, 0, 0);
    EXPECT_EQ(d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
}

TEST(DeviceNullTest, LostDeviceResetsOnlyWithDefaultPoolResourcesReleased)
{
    CDrawRig rig;
    ASSERT_TRUE(rig.Make(EDeviceBackEnd::Null));
    IDirect3DDevice9* d = rig.m_pDevice;
    IDirect3DTexture9 *target = nullptr, *managed = nullptr;
    ASSERT_EQ(d->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target, nullptr),
              D3D_OK);
    ASSERT_EQ(d->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &managed, nullptr), D3D_OK);
    EXPECT_EQ(d->TestCooperativeLevel(), D3D_OK);
    SimulateDeviceLost(d);
    rig.Use(EPixel::Colour);
    EXPECT_EQ(rig.DrawQuad(0, 0, 4, 4, 0.5f, 0xFFFFFFFF), D3DERR_DEVICELOST);
    EXPECT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);

    D3DPRESENT_PARAMETERS p = Params(128, 96);
    // The render target and the rig's dynamic vertex buffer are still held.
    EXPECT_EQ(d->Reset(&p), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    target->Release();
    rig.m_pVb->Release();
    rig.m_pVb = nullptr;
    ASSERT_EQ(d->Reset(&p), D3D_OK);
    EXPECT_EQ(d->TestCooperativeLevel(), D3D_OK);
    IDirect3DSurface9* back = nullptr;
    d->GetBackBuffer(0, 0, 0, &back);
    D3DSURFACE_DESC desc{};
    back->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 128u);
    EXPECT_EQ(desc.Height, 96u);
    back->Release();
    // States go back to their defaults; managed textures live on.
    DWORD cull = 0;
    d->GetRenderState(D3DRS_CULLMODE, &cull);
    EXPECT_EQ(cull, D3DCULL_CCW);
    EXPECT_EQ(managed->GetLevelCount(), 1u);
    managed->Release();
}

TEST(DeviceNullTest, TargetsViewportsAndStatesAreChecked)
{
    CDrawRig rig;
    ASSERT_TRUE(rig.Make(EDeviceBackEnd::Null));
    IDirect3DDevice9* d = rig.m_pDevice;
    const D3DVIEWPORT9 tooWide = {40, 0, 40, 10, 0, 1}, fine = {40, 0, 24, 10, 0, 1};
    EXPECT_EQ(d->SetViewport(&tooWide), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->SetViewport(&fine), D3D_OK);
    EXPECT_EQ(d->SetRenderTarget(0, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->SetRenderTarget(2, nullptr), D3DERR_INVALIDCALL); // two targets at most
    IDirect3DTexture9* plain = nullptr;
    d->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &plain, nullptr);
    IDirect3DSurface9* level = nullptr;
    plain->GetSurfaceLevel(0, &level);
    EXPECT_EQ(d->SetRenderTarget(0, level), D3DERR_INVALIDCALL); // not a render target
    level->Release();
    plain->Release();
    EXPECT_EQ(d->SetRenderState(300, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->SetSamplerState(16, D3DSAMP_MAGFILTER, 1), D3DERR_INVALIDCALL);
    const float f[4] = {};
    EXPECT_EQ(d->SetVertexShaderConstantF(255, f, 2), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->SetPixelShaderConstantF(223, f, 1), D3D_OK);
    EXPECT_EQ(d->SetPixelShaderConstantF(224, f, 1), D3DERR_INVALIDCALL);
    // A depth clear needs a depth surface.
    d->SetDepthStencilSurface(nullptr);
    EXPECT_EQ(d->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    // Two elements of one usage and index cannot be told apart.
    const D3DVERTEXELEMENT9 twice[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_TEXCOORD, 3},
                                       {1, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_TEXCOORD, 3},
                                       D3DDECL_END()};
    IDirect3DVertexDeclaration9* decl = nullptr;
    EXPECT_EQ(d->CreateVertexDeclaration(twice, &decl), D3DERR_INVALIDCALL);
}

TEST(DeviceNullTest, CapabilitiesCanBeLoweredForTheOlderShaderPaths)
{
    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(d3d, nullptr);
    D3DCAPS9 caps{};
    ASSERT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    EXPECT_EQ(caps.PixelShaderVersion, D3DPS_VERSION(3, 0));
    EXPECT_EQ(caps.NumSimultaneousRTs, 2u);
    EXPECT_FALSE(caps.TextureCaps & D3DPTEXTURECAPS_POW2);
    EXPECT_TRUE(caps.PrimitiveMiscCaps & D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS);

    D3DCAPS9 older = DefaultDeviceCaps();
    older.PixelShaderVersion = D3DPS_VERSION(2, 0);
    older.VertexShaderVersion = D3DVS_VERSION(2, 0);
    older.NumSimultaneousRTs = 1;
    OverrideDeviceCaps(&older);
    D3DPRESENT_PARAMETERS p = Params();
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_NULLREF, nullptr, 0, &p, &device), D3D_OK);
    OverrideDeviceCaps(nullptr);
    device->GetDeviceCaps(&caps);
    EXPECT_EQ(caps.PixelShaderVersion, D3DPS_VERSION(2, 0));
    IDirect3DSurface9* back = nullptr;
    device->GetBackBuffer(0, 0, 0, &back);
    EXPECT_EQ(device->SetRenderTarget(1, back), D3DERR_INVALIDCALL);
    back->Release();
    device->Release();
    d3d->Release();
}

TEST(DeviceNullTest, ShaderCodeSurvivesARoundTripAndDamageIsRefused)
{
    const std::vector<DWORD> vs = VertexCode();
    SShaderCode c;
    ASSERT_TRUE(ReadShaderCode(vs.data(), &c));
    EXPECT_EQ(c.stage, EShaderStage::Vertex);
    EXPECT_EQ(c.glsl, kVertexGlsl);
    ASSERT_EQ(c.inputs.size(), 3u);
    EXPECT_EQ(c.inputs[0].usage, D3DDECLUSAGE_TEXCOORD);
    EXPECT_EQ(c.inputs[0].usageIndex, 3);
    ASSERT_EQ(c.constants.size(), 1u);
    EXPECT_EQ(c.constants[0].type, EConstantType::Matrix4);
    EXPECT_EQ(c.constants[0].registerCount, 4);
    EXPECT_EQ(ShaderCodeBytes(vs.data()), vs.size() * 4);

    // Damage: a string length past the end, a count past the end, a bad type, a wrong magic.
    struct
    {
        size_t byte;
        uint8_t value;
    } damage[] = {{16, 0xFF}, {18, 0x7F}, {0, 'X'}, {8, 2}};
    for (const auto& dmg : damage)
    {
        std::vector<DWORD> bad = vs;
        reinterpret_cast<uint8_t*>(bad.data())[dmg.byte] = dmg.value;
        EXPECT_FALSE(ReadShaderCode(bad.data(), &c)) << dmg.byte;
    }
    CDrawRig rig;
    ASSERT_TRUE(rig.Make(EDeviceBackEnd::Null));
    IDirect3DPixelShader9* ps = nullptr;
    EXPECT_EQ(rig.m_pDevice->CreatePixelShader(vs.data(), &ps), D3DERR_INVALIDCALL); // a vertex stage
    EXPECT_EQ(ps, nullptr);
}

TEST(DeviceNullTest, TexturesMadeOnWorkerThreadsDrawOnTheOwnerThread)
{
    QV_GL_RIG(rig);
    IDirect3DDevice9* d = rig.m_pDevice;
    IDirect3DTexture9* made = nullptr;
    std::thread worker([&] {
        IDirect3DTexture9* t = nullptr;
        if (FAILED(d->CreateTexture(4, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &t, nullptr)))
            return;
        D3DLOCKED_RECT r{};
        t->LockRect(0, &r, nullptr, 0);
        for (int i = 0; i < 16; ++i)
            static_cast<uint32_t*>(r.pBits)[i] = 0xFF00FF00;
        t->UnlockRect(0);
        made = t;
    });
    worker.join();
    ASSERT_NE(made, nullptr);
    d->SetTexture(0, made);
    rig.Use(EPixel::Texture);
    ASSERT_EQ(rig.DrawQuad(-0.5f, -0.5f, 63.5f, 63.5f, 0.5f, 0xFFFFFFFF), D3D_OK);
    EXPECT_EQ(ReadBackBuffer(d)[100], 0xFF00FF00u);
    // Released on another thread: the GL objects go on the owner's next call.
    d->SetTexture(0, nullptr);
    std::thread([made] { made->Release(); }).join();
    EXPECT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3D_OK);
}

} // namespace
