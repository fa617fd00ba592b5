// A frame that would draw what the window shows already is told before it is drawn: the device keys each frame
// by what it draws with, and a probe draws nothing.
#include "platform/d3d/DeviceTestSupport.h"
#include "platform/d3d/Direct3D9.h"

#include <functional>

using namespace plat;
using namespace qvtest;

namespace {

struct SFrameRig
{
    CDrawRig rig;
    IDirect3DTexture9* texture = nullptr;

    bool Make(EDeviceBackEnd backEnd)
    {
        if (!rig.Make(backEnd))
            return false;
        return SUCCEEDED(rig.m_pDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr));
    }
    ~SFrameRig()
    {
        if (texture)
            texture->Release();
    }

    // A small screen of the interface: a clear, a textured quad and a coloured one written at `at` vertices into
    // the ring of quads.
    void Frame(D3DCOLOR colour = 0xFF00FF00, UINT at = 0, const std::function<void()>& change = {})
    {
        IDirect3DDevice9* d = rig.m_pDevice;
        d->BeginScene();
        d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        d->SetTexture(0, texture);
        rig.Use(EPixel::Texture);
        rig.DrawQuad(0, 0, 32, 32, 0.5f, 0xFFFFFFFF);
        rig.Use(EPixel::Colour);
        if (change)
            change();
        SVertex q[4];
        Quad(q, 8, 8, 24, 24, 0.5f, colour);
        void* p = nullptr;
        rig.m_pVb->Lock(at * sizeof(SVertex), sizeof q, &p, D3DLOCK_NOOVERWRITE);
        std::memcpy(p, q, sizeof q);
        rig.m_pVb->Unlock();
        d->DrawPrimitive(D3DPT_TRIANGLESTRIP, at, 2);
        d->SetTexture(0, nullptr);
        d->EndScene();
        d->Present(nullptr, nullptr, nullptr, nullptr);
    }

    // The frame drawn as a probe: whether it is the one the window shows.
    bool Probe(D3DCOLOR colour = 0xFF00FF00, UINT at = 0, const std::function<void()>& change = {})
    {
        BeginFrameProbe(rig.m_pDevice);
        Frame(colour, at, change);
        return EndFrameProbe(rig.m_pDevice);
    }
};

} // namespace

TEST(DeviceFrameKeyTest, AStillScreenIsToldAndWhatChangesItIsSeen)
{
    SFrameRig f;
    ASSERT_TRUE(f.Make(EDeviceBackEnd::Null));
    IDirect3DDevice9* d = f.rig.m_pDevice;
    f.Frame();
    EXPECT_FALSE(LastFrameRepeated(d));
    f.Frame();
    EXPECT_TRUE(LastFrameRepeated(d));

    // The same frame probed: nothing drawn, and it is the one on screen, wherever the ring put its quad.
    const size_t recorded = GetDeviceRecord(d)->size();
    EXPECT_TRUE(f.Probe());
    EXPECT_TRUE(f.Probe(0xFF00FF00, 20));
    EXPECT_EQ(GetDeviceRecord(d)->size(), recorded) << "a probe draws nothing";

    const float moved[4] = {1, 0, 0, 0};
    const std::pair<const char*, std::function<bool()>> changes[] = {
        {"a vertex colour", [&] { return f.Probe(0xFFFF0000); }},
        {"a render state",
         [&] { return f.Probe(0xFF00FF00, 0, [&] { d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1); }); }},
        {"a sampler state",
         [&] { return f.Probe(0xFF00FF00, 0, [&] { d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR); }); }},
        {"a shader constant",
         [&] { return f.Probe(0xFF00FF00, 0, [&] { d->SetVertexShaderConstantF(0, moved, 1); }); }},
        {"a texture's pixels",
         [&] {
             D3DLOCKED_RECT r{};
             f.texture->LockRect(0, &r, nullptr, 0);
             static_cast<uint8_t*>(r.pBits)[0] ^= 0xFF;
             f.texture->UnlockRect(0);
             return f.Probe();
         }},
    };
    for (const auto& [what, probe] : changes)
    {
        // The screen still again, then the one change.
        f.Frame();
        f.Frame();
        ASSERT_TRUE(f.Probe()) << what;
        EXPECT_FALSE(probe()) << what;
        d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        f.rig.SetScreen(kTargetSize, kTargetSize);
    }

    // A window that lost its picture, and a frame that reads what the last frame drew, are always drawn.
    f.Frame();
    f.Frame();
    ForgetShownFrame(d);
    EXPECT_FALSE(f.Probe());
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(d->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target, nullptr),
              D3D_OK);
    auto readsLastFrame = [&] { d->SetTexture(1, target); };
    f.Frame(0xFF00FF00, 0, readsLastFrame);
    f.Frame(0xFF00FF00, 0, readsLastFrame);
    EXPECT_FALSE(LastFrameRepeated(d));
    EXPECT_FALSE(f.Probe(0xFF00FF00, 0, readsLastFrame));
    d->SetTexture(1, nullptr);
    target->Release();
}

TEST(DeviceFrameKeyTest, AProbeLeavesTheBackBufferAsItWas)
{
    SFrameRig f;
    if (!f.Make(EDeviceBackEnd::OpenGL))
        GTEST_SKIP() << "no OpenGL 3.3 context (surfaceless EGL) on this machine";
    f.Frame(0xFF00FF00);
    const std::vector<uint32_t> shown = ReadBackBuffer(f.rig.m_pDevice);
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(Near(shown[16 * kTargetSize + 16], 0xFF00FF00));
    EXPECT_FALSE(f.Probe(0xFFFF0000));
    EXPECT_EQ(ReadBackBuffer(f.rig.m_pDevice), shown);
}
