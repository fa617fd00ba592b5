// The device wrapper on the null back end: creation, state caches and pins,
// shader profiles, clipping mode, depth pool, failure reports, gamma,
// resolutions and a lost / reset cycle.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/InputEngine.h"
#include "platform/input/ScriptedInput.h"
#include "render/QvED3DDevice.h"
#include "render/QvEVertexBuffer.h"
#include "render/RenderTestSupport.h"
#include "render/textures/QvETexture.h"
#include "scene/QvERenderContext.h"
#include "scene/QvESceneHooks.h"
#include "support/TraceCapture.h"

using namespace plat;
using namespace qvtest;

namespace {

bool TraceHas(const CTraceCapture& trace, const std::string& text)
{
    for (const std::string& line : trace.Lines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

DWORD DeviceState(const CDeviceRig& rig, DWORD state)
{
    DWORD v = 0;
    rig.Raw()->GetRenderState(state, &v);
    return v;
}

constexpr DWORD One = 0x3F800000u; // 1.0f

// A render target texture record made on the device (no texture system needed).
void MakeRenderTarget(CQvETexture& texture, const char* name, UINT width, UINT height, bool ownDepth)
{
    texture.Load(name, 0);
    CQvETextureResource* res = texture.m_pResource;
    IDirect3DDevice9* d = g_pQvED3DDevice->m_pDevice;
    IDirect3DTexture9* made = nullptr;
    ASSERT_EQ(
        d->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &made, nullptr),
        D3D_OK);
    res->m_pTexture = made;
    ASSERT_EQ(made->GetSurfaceLevel(0, &res->m_pSurface), D3D_OK);
    if (ownDepth)
    {
        ASSERT_EQ(d->CreateDepthStencilSurface(width, height, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, FALSE,
                                               &res->m_pDepthSurface, nullptr),
                  D3D_OK);
        res->m_uFlags |= QV_TEXTURE_OWN_DEPTH;
    }
    res->m_uWidth = width;
    res->m_uHeight = height;
}

void DropDeviceObjects(CQvETexture& texture)
{
    CQvETextureResource* res = texture.m_pResource;
    CQvED3DDevice::ReleaseResource(res->m_pSurface);
    CQvED3DDevice::ReleaseResource(res->m_pDepthSurface);
    CQvED3DDevice::ReleaseResource(res->m_pTexture);
}

} // namespace

TEST(D3DDeviceTest, CreationForcesTheDefaultsOnTheDevice)
{
    CTraceCapture trace;
    CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    struct SCase
    {
        DWORD state, value;
    };
    const SCase cases[] = {{7, 1},   {8, 3},     {9, 2},     {19, 2},           {20, 1},           {22, 3},
                           {23, 4},  {25, 8},    {37, One},  {38, One},         {58, 0xFFFFFFFF},  {136, 0},
                           {141, 1}, {146, 2},   {158, One}, {161, 0},          {162, 0xFFFFFFFF}, {168, 15},
                           {171, 1}, {182, One}, {189, 8},   {193, 0xFFFFFFFF}, {207, 2},          {209, 1}};
    for (const SCase& c : cases)
    {
        EXPECT_EQ(rig->GetRenderState(c.state), c.value) << "state " << c.state;
        EXPECT_EQ(DeviceState(rig, c.state), c.value) << "device state " << c.state;
    }
    // Anisotropic filters when offered, anisotropy at most 2.
    for (DWORD sampler : {0u, 15u})
    {
        DWORD v = 0;
        rig.Raw()->GetSamplerState(sampler, D3DSAMP_MAGFILTER, &v);
        EXPECT_EQ(v, DWORD(D3DTEXF_ANISOTROPIC));
        rig.Raw()->GetSamplerState(sampler, D3DSAMP_MAXANISOTROPY, &v);
        EXPECT_EQ(v, 2u);
        rig.Raw()->GetSamplerState(sampler, D3DSAMP_MIPFILTER, &v);
        EXPECT_EQ(v, DWORD(D3DTEXF_LINEAR));
    }
    EXPECT_STREQ(rig->m_szVertexProfile, "vs_3_0");
    EXPECT_STREQ(rig->m_szPixelProfile, "ps_3_0");
    EXPECT_EQ(rig->m_uPixelShaderVersion, 0xFFFF0300u);
    EXPECT_EQ(rig->m_uVertexShaderVersion, 0xFFFE0300u);
    EXPECT_TRUE(rig->m_uBehaviorFlags & D3DCREATE_MULTITHREADED);
    EXPECT_TRUE(TraceHas(trace, "#*[D3DDevice] activamos ps_3_0"));
    // The shared 2-D buffer exists with the device.
    EXPECT_NE(g_tVertexBuffer2D.m_pBuffer, nullptr);
    EXPECT_EQ(g_tVertexBuffer2D.m_uCapacity, 6144u);
    EXPECT_TRUE(g_tVertexBuffer2D.IsDynamic());
}

TEST(D3DDeviceTest, ShaderProfileFollowsTheWeakerStage)
{
    struct SCase
    {
        DWORD ps, vs;
        const char *psProfile, *vsProfile;
    };
    const SCase cases[] = {
        {D3DPS_VERSION(3, 0), D3DVS_VERSION(3, 0), "ps_3_0", "vs_3_0"},
        {D3DPS_VERSION(3, 0), D3DVS_VERSION(2, 0), "ps_2_0", "vs_2_0"},
        {D3DPS_VERSION(2, 0), D3DVS_VERSION(3, 0), "ps_2_0", "vs_2_0"},
        {D3DPS_VERSION(1, 4), D3DVS_VERSION(1, 1), "ps_1_0", "vs_1_0"},
        {D3DPS_VERSION(2, 0), D3DVS_VERSION(1, 1), "ps_2_0", "vs_1_0"},
    };
    for (const SCase& c : cases)
    {
        D3DCAPS9 caps = DefaultDeviceCaps();
        caps.PixelShaderVersion = c.ps;
        caps.VertexShaderVersion = c.vs;
        OverrideDeviceCaps(&caps);
        CDeviceRig rig;
        ASSERT_TRUE(rig.Make());
        EXPECT_STREQ(rig->m_szPixelProfile, c.psProfile);
        EXPECT_STREQ(rig->m_szVertexProfile, c.vsProfile);
    }
}

TEST(D3DDeviceTest, ClippingModeFromTheGuardBand)
{
    struct SCase
    {
        float band;
        DWORD clipTL;
        uint32_t mode;
        DWORD state136;
        const char* log;
    };
    const SCase cases[] = {
        {1.0e6f, 0, 2, 1, "Clipping manual. Flag=0. bandGuard=-1000000,1000000,-1000000,1000000"},
        {1.0e6f, D3DPMISCCAPS_CLIPTLVERTS, 3, 0, "Clipping automático. Flag=512."},
        {5.0e4f, D3DPMISCCAPS_CLIPTLVERTS, 0, 1, "Clipping manual. Flag=512."},
    };
    for (const SCase& c : cases)
    {
        CTraceCapture trace;
        D3DCAPS9 caps = DefaultDeviceCaps();
        caps.GuardBandLeft = caps.GuardBandTop = -c.band;
        caps.GuardBandRight = caps.GuardBandBottom = c.band;
        caps.PrimitiveMiscCaps = (caps.PrimitiveMiscCaps & ~D3DPMISCCAPS_CLIPTLVERTS) | c.clipTL;
        OverrideDeviceCaps(&caps);
        CDeviceRig rig;
        ASSERT_TRUE(rig.Make());
        EXPECT_EQ(rig->m_uClipping & 3, c.mode);
        EXPECT_EQ(rig->GetRenderState(136), c.state136);
        EXPECT_TRUE(TraceHas(trace, c.log)) << c.log;
    }
}

TEST(D3DDeviceTest, StateCacheSendsOnlyChangesUnlessForced)
{
    CDeviceRig rig;
    ASSERT_TRUE(rig.Make(EDeviceBackEnd::Null, true));
    CSpyDevice* spy = rig.Spy();
    ASSERT_NE(spy, nullptr);
    spy->ResetCalls();
    rig->SetRenderState(27, 0); // already the default
    EXPECT_EQ(spy->Calls("SetRenderState"), 0);
    rig->SetRenderState(27, 0, true);
    EXPECT_EQ(spy->Calls("SetRenderState"), 1);
    rig->SetRenderState(27, 1);
    EXPECT_EQ(spy->Calls("SetRenderState"), 2);
    EXPECT_EQ(DeviceState(rig, 27), 1u);
    EXPECT_EQ(rig->GetRenderState(27), 1u);

    spy->ResetCalls();
    rig->SetSamplerState(3, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    rig->SetSamplerState(3, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    EXPECT_EQ(spy->Calls("SetSamplerState"), 1);
    rig->SetSamplerState(3, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP, true);
    EXPECT_EQ(spy->Calls("SetSamplerState"), 2);
    DWORD v = 0;
    rig->GetSamplerState(3, D3DSAMP_ADDRESSU, &v);
    EXPECT_EQ(v, DWORD(D3DTADDRESS_CLAMP));
}

TEST(D3DDeviceTest, PinnedStatesAndScopes)
{
    CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    rig->SetRenderState(22, 1, false, true); // pin cull mode at none
    EXPECT_TRUE(rig->IsPinned(22));
    rig->SetRenderState(22, 3); // ordinary change: ignored
    EXPECT_EQ(rig->GetRenderState(22), 1u);
    EXPECT_EQ(DeviceState(rig, 22), 1u);
    rig->SetRenderState(22, 2, true); // forced change passes
    EXPECT_EQ(DeviceState(rig, 22), 2u);
    rig->SetPinned(22, false);

    // A scope pins its value and puts back the old value and the old pin.
    {
        CQvERenderStateScope scope(27, 1);
        rig->SetRenderState(27, 0);
        EXPECT_EQ(DeviceState(rig, 27), 1u);
        EXPECT_TRUE(rig->IsPinned(27));
    }
    EXPECT_EQ(DeviceState(rig, 27), 0u);
    EXPECT_FALSE(rig->IsPinned(27));

    rig->SetRenderState(14, 0, false, true);
    {
        CQvERenderStateScope outer(14, 1);
        {
            CQvERenderStateScope inner(14, 0);
            EXPECT_EQ(DeviceState(rig, 14), 0u);
        }
        EXPECT_EQ(DeviceState(rig, 14), 1u);
    }
    EXPECT_EQ(DeviceState(rig, 14), 0u);
    EXPECT_TRUE(rig->IsPinned(14));
}

TEST(D3DDeviceTest, OnlyTheFirstFailureIsReported)
{
    CTraceCapture trace;
    static int s_outOfMemory = 0;
    s_outOfMemory = 0;
    CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    g_tDeviceApp.m_pfnOutOfVideoMemory = [] { ++s_outOfMemory; };
    EXPECT_FALSE(rig->CheckResult(D3D_OK, "nothing"));
    EXPECT_TRUE(rig->CheckResult(D3DERR_OUTOFVIDEOMEMORY, "first"));
    EXPECT_TRUE(rig->CheckResult(D3DERR_INVALIDCALL, "second"));
    EXPECT_TRUE(rig->CheckResult(D3DERR_OUTOFVIDEOMEMORY, "third"));
    EXPECT_TRUE(TraceHas(trace, "#\xA1"
                                "first#!: 'D3DERR_OUTOFVIDEOMEMORY'."));
    EXPECT_FALSE(TraceHas(trace, "second"));
    EXPECT_FALSE(TraceHas(trace, "third"));
    EXPECT_EQ(s_outOfMemory, 1);

    // A failed Present is always written, and a lost one marks the device lost.
    SimulateDeviceLost(rig.Raw());
    EXPECT_EQ(rig->Present(nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_TRUE(TraceHas(trace, "#!Error al Present en Idle#!: 'D3DERR_DEVICELOST'."));
    EXPECT_TRUE(rig->m_bLost);
    EXPECT_EQ(rig->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_DEVICELOST);
}

TEST(D3DDeviceTest, GammaRamp)
{
    CTraceCapture trace;
    CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    D3DGAMMARAMP ramp{};
    rig->ApplyGamma(1.0f);
    rig.Raw()->GetGammaRamp(0, &ramp);
    for (int i = 0; i < 256; i += 51)
        EXPECT_EQ(ramp.red[i], WORD(i * 257)) << i;
    EXPECT_EQ(ramp.blue[255], 65535);
    EXPECT_TRUE(TraceHas(trace, "CQvED3DDevice::ApplyGamma 1.00"));

    // Gamma 0.5: exponent 2; entry 128 is (128/255)^2 * 65535 = 16512.5..., truncated.
    rig->ApplyGamma(0.5f);
    rig.Raw()->GetGammaRamp(0, &ramp);
    EXPECT_EQ(ramp.green[128], 16512);
    EXPECT_EQ(ramp.green[0], 0);

    // Without full-screen gamma nothing is set and nothing written.
    CTraceCapture quiet;
    D3DCAPS9 caps = DefaultDeviceCaps();
    caps.Caps2 &= ~D3DCAPS2_FULLSCREENGAMMA;
    OverrideDeviceCaps(&caps);
    CDeviceRig plain;
    ASSERT_TRUE(plain.Make());
    D3DGAMMARAMP before{};
    plain.Raw()->GetGammaRamp(0, &before);
    plain->ApplyGamma(0.5f);
    D3DGAMMARAMP after{};
    plain.Raw()->GetGammaRamp(0, &after);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof(before)), 0);
    EXPECT_FALSE(TraceHas(quiet, "ApplyGamma"));
}

TEST(D3DDeviceTest, ResolutionsSnapToListedLandscapeModes)
{
    struct SCase
    {
        int32_t w, h;
        bool changed;
        int32_t outW, outH;
    };
    const SCase cases[] = {
        {1280, 1024, true, 1280, 960}, {1024, 768, false, 1024, 768}, {640, 480, true, 1024, 768},
        {1600, 1200, true, 1280, 960}, {1100, 800, true, 1024, 768},
    };
    g_tDeviceApp.m_arrDisplayModes.SetCount(0);
    for (auto m : {std::pair{1024, 768}, std::pair{768, 1024}, std::pair{1280, 960}, std::pair{1024, 768}})
        g_tDeviceApp.m_arrDisplayModes.Append(m);
    TQvEDArray<CQvEResolution> list;
    CQvED3DDevice::EnumerateResolutions(list);
    ASSERT_EQ(list.count, 2u); // portrait and repeated modes left out
    EXPECT_EQ(list[0].m_iWidth, 1024);
    EXPECT_EQ(list[1].m_iWidth, 1280);
    for (const SCase& c : cases)
    {
        CQvEResolution r{c.w, c.h};
        EXPECT_EQ(r.Validate(), c.changed) << c.w << "x" << c.h;
        EXPECT_EQ(r.m_iWidth, c.outW);
        EXPECT_EQ(r.m_iHeight, c.outH);
    }
    g_tDeviceApp = SQvEDeviceApp{};
}

TEST(D3DDeviceTest, SingleSampledTargetsShareTheMainDepth)
{
    CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    IDirect3DSurface9* mainDepth = rig->m_tDefaultState.m_pDepth;
    ASSERT_NE(mainDepth, nullptr);
    CQvETexture target;
    MakeRenderTarget(target, "rt_a", 32, 16, false);
    rig->SetRenderTargetTexture(target, 15);
    EXPECT_TRUE(rig->m_mapDepthPool.empty());
    EXPECT_EQ(rig->m_tCurrentState.m_pColor, target.m_pResource->m_pSurface);
    EXPECT_EQ(rig->m_tCurrentState.m_pDepth, mainDepth);
    EXPECT_EQ(rig->m_tCurrentState.m_tViewport.Width, 32u);
    EXPECT_EQ(rig->m_tCurrentState.m_tViewport.Height, 16u);
    EXPECT_TRUE(rig->IsScreenMatrixOutOfDate());
    rig->EnsureDepthSurface(2048, 2048);
    EXPECT_TRUE(rig->m_mapDepthPool.empty());

    // The scope renders into the texture and puts everything back.
    CQvETexture other;
    MakeRenderTarget(other, "rt_b", 8, 8, true);
    rig->SetRenderTarget(rig->m_tDefaultState.m_pColor, nullptr, 15);
    const D3DVIEWPORT9 before = rig->m_tCurrentState.m_tViewport;
    // The render context's flags are the scope's own while it lasts.
    CQvERenderContext* const savedContext = g_pRenderContext;
    CQvERenderContext context;
    context.m_uRenderFlags = 0x400123u;
    CQvERenderTargetScope scope;
    scope.Begin(other, 0x10u, 3, false);
    EXPECT_EQ(context.m_uRenderFlags, 0x10u);
    EXPECT_EQ(rig->m_tCurrentState.m_pColor, other.m_pResource->m_pSurface);
    EXPECT_EQ(rig->m_tCurrentState.m_pDepth, other.m_pResource->m_pDepthSurface);
    EXPECT_EQ(rig->GetRenderState(168), 3u);
    scope.End();
    EXPECT_EQ(context.m_uRenderFlags, 0x400123u);
    g_pRenderContext = savedContext;
    EXPECT_EQ(rig->m_tCurrentState.m_pColor, rig->m_tDefaultState.m_pColor);
    EXPECT_EQ(rig->m_tCurrentState.m_pDepth, mainDepth);
    EXPECT_EQ(rig->m_tCurrentState.m_tViewport.Width, before.Width);
    EXPECT_EQ(rig->GetRenderState(168), 15u);
    EXPECT_EQ(rig->m_uColorWriteMask, 15u);
    IDirect3DSurface9* bound = nullptr;
    rig.Raw()->GetRenderTarget(0, &bound);
    EXPECT_EQ(bound, rig->m_tDefaultState.m_pColor);
    if (bound)
        bound->Release();
    DropDeviceObjects(target);
    DropDeviceObjects(other);
}

TEST(D3DDeviceTest, MultisampledBackBufferPoolsOneGrowingDepthSurface)
{
    CDeviceRig rig;
    ASSERT_TRUE(rig.Make(EDeviceBackEnd::Null, false, 64, 48, 4));
    ASSERT_EQ(rig->m_tBackBufferDesc.MultiSampleType, 4);
    ASSERT_EQ(rig->m_mapDepthPool.size(), 1u);
    EXPECT_EQ(rig->m_mapDepthPool.begin()->first, (std::pair<UINT, UINT>{64, 48}));

    // A single-sampled target takes the pooled surface.
    CQvETexture target;
    MakeRenderTarget(target, "rt_ms", 64, 48, false);
    rig->SetRenderTargetTexture(target, 15);
    IDirect3DSurface9* pooled = rig->m_mapDepthPool.begin()->second;
    EXPECT_EQ(rig->m_tCurrentState.m_pDepth, pooled);

    // Smaller asks keep it; a larger one replaces it, and the current depth follows.
    rig->EnsureDepthSurface(32, 32);
    EXPECT_EQ(rig->m_mapDepthPool.begin()->second, pooled);
    rig->EnsureDepthSurface(128, 40);
    ASSERT_EQ(rig->m_mapDepthPool.size(), 1u);
    EXPECT_EQ(rig->m_mapDepthPool.begin()->first, (std::pair<UINT, UINT>{128, 48}));
    EXPECT_EQ(rig->m_tCurrentState.m_pDepth, rig->m_mapDepthPool.begin()->second);
    IDirect3DSurface9* bound = nullptr;
    rig.Raw()->GetDepthStencilSurface(&bound);
    EXPECT_EQ(bound, rig->m_mapDepthPool.begin()->second);
    if (bound)
        bound->Release();
    DropDeviceObjects(target);
}

TEST(D3DDeviceTest, LostAndResetRestoresEveryState)
{
    CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    rig->SetRenderState(27, 1);
    rig->SetRenderState(19, 5);
    rig->SetRenderState(20, 6);
    rig->SetRenderState(22, 1);
    rig->SetRenderState(168, 7);
    rig->SetSamplerState(2, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    rig->SetSamplerState(5, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    CQvEVertexBuffer keep, ring;
    ring.Create(4000, true);
    keep.Create(400, false);
    keep.m_uFlags |= QV_BUFFER_KEEP;
    CQvEIndexBuffer indices;
    indices.Create(300, false);

    SimulateDeviceLost(rig.Raw());
    EXPECT_EQ(rig->Present(nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    rig->OnLostDevice();
    CQvEVertexBuffer::OnLostDeviceAll();
    EXPECT_EQ(ring.m_pBuffer, nullptr);
    EXPECT_NE(keep.m_pBuffer, nullptr);
    EXPECT_EQ(indices.m_pBuffer, nullptr);
    // A kept buffer in the default pool blocks the reset; its owner handles it.
    keep.Detach();
    EXPECT_TRUE(ring.m_uFlags & QV_BUFFER_RESTART);
    EXPECT_EQ(rig->Reset(), D3D_OK);
    EXPECT_FALSE(rig->m_bLost);
    rig->OnResetDevice();
    CQvEVertexBuffer::OnResetDeviceAll();

    for (DWORD s = 0; s < kRenderStateCount; ++s)
    {
        if (rig->GetRenderState(s) != QV_STATE_UNSET)
        {
            EXPECT_EQ(DeviceState(rig, s), rig->GetRenderState(s)) << "state " << s;
        }
    }
    for (DWORD sampler = 0; sampler < kSamplerCount; ++sampler)
        for (DWORD type = 1; type < kSamplerStateCount; ++type)
        {
            DWORD cached = 0, onDevice = 0;
            rig->GetSamplerState(sampler, type, &cached);
            rig.Raw()->GetSamplerState(sampler, type, &onDevice);
            if (cached != QV_STATE_UNSET)
            {
                EXPECT_EQ(onDevice, cached) << sampler << "/" << type;
            }
        }
    EXPECT_EQ(DeviceState(rig, 27), 1u);
    EXPECT_NE(ring.m_pBuffer, nullptr);
    EXPECT_EQ(ring.m_uCapacity, 4000u);
    EXPECT_TRUE(ring.IsDynamic());
    EXPECT_NE(indices.m_pBuffer, nullptr);
    EXPECT_EQ(indices.m_uCapacity, 300u);
    EXPECT_NE(g_tVertexBuffer2D.m_pBuffer, nullptr);
    EXPECT_NE(rig->m_tDefaultState.m_pDepth, nullptr);
    EXPECT_EQ(rig->m_tCurrentState.m_pColor, rig->m_tDefaultState.m_pColor);
    EXPECT_EQ(rig->m_tCurrentState.m_tViewport.Width, 64u);
    EXPECT_EQ(rig->Present(nullptr, nullptr, nullptr), D3D_OK);
}

TEST(D3DDeviceTest, BlendAndDepthStencilBlocks)
{
    CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    struct SCase
    {
        DWORD op, src, dest, aop, asrc, adest;
        bool separate;
        DWORD wantAop, wantAsrc, wantAdest;
    };
    const SCase cases[] = {
        {1, 5, 6, 255, 255, 255, false, 1, 5, 6}, // alpha factors already alpha ones
        {1, 3, 4, 255, 255, 255, true, 1, 5, 6},  // colour factors map to alpha ones
        {1, 9, 10, 255, 255, 255, true, 1, 7, 8}, {2, 2, 2, 1, 2, 2, true, 1, 2, 2}, {1, 2, 1, 1, 2, 1, false, 1, 2, 1},
    };
    for (const SCase& c : cases)
    {
        CQvEBlendState b;
        EXPECT_EQ(b.Set(c.op, c.src, c.dest, c.aop, c.asrc, c.adest), c.separate);
        EXPECT_EQ(b.m_uAlphaOp, c.wantAop);
        EXPECT_EQ(b.m_uAlphaSrc, c.wantAsrc);
        EXPECT_EQ(b.m_uAlphaDest, c.wantAdest);
        b.Apply(7);
        EXPECT_EQ(DeviceState(rig, 206), c.separate ? 1u : 0u);
        EXPECT_EQ(DeviceState(rig, 19), c.src);
        EXPECT_EQ(DeviceState(rig, 168), 7u);
        if (c.separate)
        {
            EXPECT_EQ(DeviceState(rig, 207), c.wantAsrc);
        }
    }
    CQvEBlendState none;
    none.Set(6, 2, 1, 255, 255, 255);
    none.Apply(15);
    EXPECT_EQ(DeviceState(rig, 27), 0u);

    CQvEDepthStencilState::Apply(nullptr, 2);
    EXPECT_EQ(DeviceState(rig, 7), 0u);
    EXPECT_EQ(DeviceState(rig, 14), 1u);
    CQvEDepthStencilState state;
    SQvEDepthStencilBlock block;
    block.m_uZWrite = 7;
    block.m_uZFunc = 2;
    block.m_uStencilEnable = 1;
    block.m_uStencilFunc = 3;
    state.SetBlock(block);
    rig->SetRenderState(57, 9);
    CQvEDepthStencilState::Apply(state.m_pBlock, 0);
    EXPECT_EQ(DeviceState(rig, 14), 1u);
    EXPECT_EQ(DeviceState(rig, 23), 2u);
    EXPECT_EQ(DeviceState(rig, 56), 3u);
    EXPECT_EQ(DeviceState(rig, 57), 9u); // the reference is never touched

    rig->SetCullFill(false, true);
    EXPECT_EQ(DeviceState(rig, 22), 1u);
    EXPECT_EQ(DeviceState(rig, 8), 2u);
}

TEST(D3DDeviceTest, SceneHooksReachTheDevice)
{
    CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    QvEInstallDeviceSceneHooks();
    ASSERT_NE(g_tSceneHooks.setScissor, nullptr);
    EXPECT_TRUE(g_tSceneHooks.hasScissorTest());
    const int32_t rect[4] = {-10, 4, 100, 20};
    g_tSceneHooks.setScissor(rect);
    RECT onDevice{};
    rig.Raw()->GetScissorRect(&onDevice);
    // Clamped into the 64 x 64 viewport.
    EXPECT_EQ(onDevice.left, 0);
    EXPECT_EQ(onDevice.top, 4);
    EXPECT_EQ(onDevice.right, 64);
    EXPECT_EQ(onDevice.bottom, 20);
    EXPECT_EQ(DeviceState(rig, D3DRS_SCISSORTESTENABLE), 1u);
    g_tSceneHooks.setScissor(nullptr);
    EXPECT_EQ(DeviceState(rig, D3DRS_SCISSORTESTENABLE), 0u);
    float x, y, w, h;
    g_tSceneHooks.getViewport(&x, &y, &w, &h);
    EXPECT_EQ(w, 64.0f);
    EXPECT_EQ(h, 64.0f);
    g_tSceneHooks = SQvESceneHooks{};
}

TEST(D3DDeviceTest, ScreenMatrixCarriesPixelsOntoTheNearPlane)
{
    CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    rig->SetViewport({0, 0, 64, 32, 0.0f, 1.0f});
    rig->UpdateScreenMatrix();
    EXPECT_FALSE(rig->IsScreenMatrixOutOfDate());
    // Without a camera both tangents are 1: the centre pixel is straight ahead at depth 1.
    struct SCase
    {
        float px, py, x, y;
    };
    const SCase cases[] = {{32, 16, 0, 0}, {0, 0, -1, 1}, {64, 32, 1, -1}};
    for (const SCase& c : cases)
    {
        CQvEVector3 p;
        p.x = c.px;
        p.y = c.py;
        p.z = 0.0f;
        p.TransformCoord(rig->m_mScreen);
        EXPECT_FLOAT_EQ(p.x, c.x);
        EXPECT_FLOAT_EQ(p.y, c.y);
        EXPECT_FLOAT_EQ(p.z, 1.0f);
    }
}

TEST(D3DDeviceTest, PixelsOfTheViewportReachClipSpace)
{
    CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    // An offset viewport: its corners are the clip square's, whatever the camera; z stays.
    rig->SetViewport({10, 20, 100, 50, 0.0f, 1.0f});
    const CQvEMatrix m = rig->PixelToClipMatrix();
    struct SCase
    {
        float px, py, x, y;
    };
    const SCase cases[] = {{10, 20, -1, 1}, {110, 70, 1, -1}, {60, 45, 0, 0}};
    for (const SCase& c : cases)
    {
        CQvEVector3 p(c.px, c.py, 0.5f);
        p.TransformCoord(m);
        EXPECT_NEAR(p.x, c.x, 1e-6f) << c.px;
        EXPECT_NEAR(p.y, c.y, 1e-6f) << c.py;
        EXPECT_FLOAT_EQ(p.z, 0.5f);
    }
}

TEST(D3DDeviceTest, PureDeviceAndFailedCreation)
{
    {
        CDeviceRig rig;
        g_tDeviceApp.m_uBackBufferWidth = 64;
        g_tDeviceApp.m_uBackBufferHeight = 64;
        g_tDeviceApp.m_uViewWidth = 32;
        g_tDeviceApp.m_uViewHeight = 16;
        rig.m_pDevice = std::make_unique<CQvED3DDevice>(nullptr);
        g_pQvED3DDevice = rig.m_pDevice.get();
        rig->m_eDeviceType = D3DDEVTYPE_NULLREF;
        rig->m_uBehaviorFlags |= D3DCREATE_PUREDEVICE;
        ASSERT_TRUE(rig->CreateDevice(TestParams(64, 64)));
        // Nothing is read back from a pure device: states without a forced default stay unknown.
        EXPECT_EQ(rig->GetRenderState(154), QV_STATE_UNSET);
        EXPECT_EQ(rig->GetRenderState(7), 1u);
        EXPECT_EQ(rig->m_tCurrentState.m_tViewport.Width, 64u);
    }
    {
        CDeviceRig rig;
        ASSERT_TRUE(rig.Make());
        EXPECT_NE(rig->GetRenderState(154), QV_STATE_UNSET);
        // The default viewport is the view, centred in the back buffer.
        EXPECT_EQ(rig->m_tDefaultState.m_tViewport.X, 0u);
    }
    {
        CTraceCapture trace;
        CDeviceRig rig;
        EXPECT_FALSE(rig.Make(EDeviceBackEnd::Null, false, 0, 48));
        EXPECT_EQ(rig->m_pDevice, nullptr);
        EXPECT_TRUE(TraceHas(trace, "Error al CreateDevice: Behavior="));
        EXPECT_TRUE(TraceHas(trace, ", 0x48 '"));
    }
}

TEST(D3DDeviceTest, ViewportsOfTextureAreasAndDepthOffset)
{
    CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    CQvETexture target;
    MakeRenderTarget(target, "rt_area", 40, 20, false);
    const float area[4] = {0.25f, 0.5f, 0.5f, 0.75f};
    const D3DVIEWPORT9 vp = CQvED3DDevice::ViewportFromRect(target, area);
    EXPECT_EQ(vp.X, 10u);
    EXPECT_EQ(vp.Y, 10u);
    EXPECT_EQ(vp.Width, 10u);
    EXPECT_EQ(vp.Height, 5u);
    rig->SetRenderTargetTextureArea(target, area, 15);
    EXPECT_EQ(rig->m_tCurrentState.m_tViewport.Width, 20u);
    EXPECT_EQ(rig->m_tCurrentState.m_tViewport.Height, 15u);
    D3DVIEWPORT9 onDevice{};
    rig.Raw()->GetViewport(&onDevice);
    EXPECT_EQ(onDevice.Width, 20u);
    DropDeviceObjects(target);

    // The depth offset waits for a projection and is dropped by the next one.
    rig->SetDepthOffset(0.5f);
    EXPECT_EQ(rig->m_fDepthOffsetProduct, 0.0f);
    CQvEMatrix projection;
    rig->SetTransform(D3DTS_PROJECTION, projection);
    rig->SetDepthOffset(0.5f);
    EXPECT_EQ(rig->m_fDepthOffsetProduct, 0.5f);
    rig->SetTransform(D3DTS_PROJECTION, projection);
    EXPECT_EQ(rig->m_fDepthOffsetProduct, 0.0f);
}

// An input failure reported once switches off the device wrapper's reports as well: both go through one switch.
TEST(D3DDeviceInputTest, InputFailuresShareTheDeviceWrappersReportSwitch)
{
    CTraceCapture trace;
    CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    CScriptedInput world;
    SetInputSystem(&world);
    world.SetCreateDirectInputResult(E_FAIL);
    int windowObject = 0;
    CInputEngine engine;
    EXPECT_EQ(engine.Init(nullptr, &windowObject, false), E_FAIL);
    SetInputSystem(nullptr);
    EXPECT_TRUE(TraceHas(trace, "Error en DirectInput8Create"));
    EXPECT_TRUE(rig->CheckResult(D3DERR_INVALIDCALL, "after the input failure"));
    EXPECT_FALSE(TraceHas(trace, "after the input failure"));
}
