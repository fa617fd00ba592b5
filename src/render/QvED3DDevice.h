// The engine's one graphics device: creation, cached render and sampler
// states (with pinning), colour and depth targets with the depth pool, the
// gamma ramp, failure reporting and the lost / reset sequence.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <utility>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "platform/d3d/Direct3D9.h"

class CQvETexture;
class CQvEVertexBuffer;
class CQvEVertexStreams;
class CQvEShaderSignature;

// A cache entry that holds no known value.
inline constexpr DWORD QV_STATE_UNSET = 0xBADB10C6u;

using D3DRENDERSTATETYPE = DWORD;
using D3DBLEND = DWORD;
using D3DBLENDOP = DWORD;
using D3DFVF = DWORD;

// What the application gives the device: window, sizes, adapter modes and
// its own hooks. The application fills it before CreateDevice.
struct SQvEDeviceApp
{
    UINT m_uAdapter = 0;
    plat::HWND m_hFocusWindow = nullptr;
    bool m_bFullScreen = false;
    UINT m_uBackBufferWidth = 0;
    UINT m_uBackBufferHeight = 0;
    UINT m_uViewWidth = 0;
    UINT m_uViewHeight = 0;
    // The adapter's current mode, filled by CreateDevice.
    plat::D3DDISPLAYMODE m_tDisplayMode{};
    UINT m_uRefreshRate = 0;
    plat::D3DFORMAT m_eAdapterFormat = plat::D3DFMT_X8R8G8B8;
    // The current adapter's display modes (width, height) in the adapter's order.
    TQvEDArray<std::pair<int32_t, int32_t>> m_arrDisplayModes;
    // Prepares the floating-point control word; true when the device must keep it.
    bool (*m_pfnPrepareFpu)() = nullptr;
    // Called when video memory runs out (first report only).
    void (*m_pfnOutOfVideoMemory)() = nullptr;
    // Pixels per 2-D unit; every 2-D coordinate is multiplied by them.
    float m_fScale2DX = 1.0f;
    float m_fScale2DY = 1.0f;
    // Size of the application's "noise" texture (0 while it has none).
    UINT m_uNoiseWidth = 0;
    UINT m_uNoiseHeight = 0;
};

extern SQvEDeviceApp g_tDeviceApp;

// Colour targets, depth surface and viewport: what the device renders into.
struct SQvERenderTargetState
{
    plat::IDirect3DSurface9* m_pColor = nullptr;
    plat::IDirect3DSurface9* m_pColor1 = nullptr;
    plat::IDirect3DSurface9* m_pDepth = nullptr;
    plat::D3DVIEWPORT9 m_tViewport{};
};

class CQvEResolution
{
public:
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;

    // Snaps to a listed display mode; true when the resolution changed.
    bool Validate();
};

class CQvED3DDevice
{
public:
    // d3d: the Direct3D object to use, or null to create the platform's.
    explicit CQvED3DDevice(plat::IDirect3D9* d3d = nullptr);
    ~CQvED3DDevice();
    CQvED3DDevice(const CQvED3DDevice&) = delete;
    CQvED3DDevice& operator=(const CQvED3DDevice&) = delete;

    // Creates the device with m_eDeviceType and m_uBehaviorFlags; false without one.
    bool CreateDevice(const plat::D3DPRESENT_PARAMETERS& params);
    plat::IDirect3DDevice9* GetDevice() const { return m_pDevice; }

    // True for a failure; only the first reported failure of a run is written.
    bool CheckResult(HRESULT hr, const char* description, bool reportOnce = true);

    void SetRenderState(D3DRENDERSTATETYPE state, DWORD value, bool force = false, bool pin = false);
    DWORD GetRenderState(D3DRENDERSTATETYPE state) const;
    bool IsPinned(D3DRENDERSTATETYPE state) const;
    void SetPinned(D3DRENDERSTATETYPE state, bool pinned);
    void SetSamplerState(DWORD sampler, DWORD type, DWORD value, bool force = false);
    void GetSamplerState(DWORD sampler, DWORD type, DWORD* value);
    void SetCullFill(bool cull, bool wireframe);

    void Clear(plat::D3DCOLOR colour);
    HRESULT Present(const plat::RECT* source, const plat::RECT* dest, plat::HWND window);
    HRESULT DrawPrimitive(plat::D3DPRIMITIVETYPE type, UINT startVertex, UINT count);
    HRESULT DrawIndexedPrimitive(plat::D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT vertexCount,
                                 UINT startIndex, UINT count);
    HRESULT LockBuffer(plat::IDirect3DVertexBuffer9* buffer, UINT offset, UINT size, void** data, DWORD flags);
    HRESULT LockBuffer(plat::IDirect3DIndexBuffer9* buffer, UINT offset, UINT size, void** data, DWORD flags);
    HRESULT UnlockBuffer(plat::IDirect3DVertexBuffer9* buffer);
    HRESULT UnlockBuffer(plat::IDirect3DIndexBuffer9* buffer);
    HRESULT CreateVertexBuffer(UINT size, DWORD usage, DWORD fvf, plat::D3DPOOL pool,
                               plat::IDirect3DVertexBuffer9** buffer, const void* data = nullptr);
    HRESULT CreateIndexBuffer(UINT size, DWORD usage, plat::D3DPOOL pool, plat::IDirect3DIndexBuffer9** buffer,
                              const void* data = nullptr);
    template <class T> static ULONG ReleaseResource(T*& holder)
    {
        ULONG result = 0;
        if (holder)
            result = holder->Release();
        holder = nullptr;
        return result;
    }

    void SetTransform(DWORD type, const CQvEMatrix& matrix);
    void SetViewport(const plat::D3DVIEWPORT9& viewport);
    void UpdateScreenMatrix();
    // Carries pixels of the current viewport (row vectors, z kept) to clip space.
    CQvEMatrix PixelToClipMatrix() const;
    bool IsScreenMatrixOutOfDate() const { return (m_uClipping & kScreenMatrixOutOfDate) != 0; }
    void MarkScreenMatrixOutOfDate() { m_uClipping |= kScreenMatrixOutOfDate; }
    void SetScissorRect(const int32_t* rect);
    void SetDepthOffset(float value);
    void ApplyGamma(float gamma);

    void SetRenderTarget(plat::IDirect3DSurface9* colour, plat::IDirect3DSurface9* depth, DWORD mask);
    void SetRenderTargetTexture(const CQvETexture& texture, DWORD mask);
    void SetRenderTargetTextureArea(const CQvETexture& texture, const float* rect, DWORD mask);
    void GetRenderTargetState(SQvERenderTargetState& out, const CQvETexture* texture = nullptr);
    void EnsureDepthSurface(UINT width, UINT height);
    static plat::D3DVIEWPORT9 ViewportFromRect(const CQvETexture& texture, const float* rect);

    void OnLostDevice();
    HRESULT Reset(const plat::D3DPRESENT_PARAMETERS* params = nullptr);
    void OnResetDevice();
    void ReleaseDevice();

    static void EnumerateResolutions(TQvEDArray<CQvEResolution>& list);

    // Buffers and declarations (the buffer wrappers call these).
    void SetVertexBuffer(const CQvEVertexBuffer& buffer, D3DFVF fvf);
    void SetVertexStreams(const CQvEVertexStreams& streams);

    static constexpr uint32_t kScreenMatrixOutOfDate = 0x10;

    plat::IDirect3D9* m_pD3D = nullptr;
    plat::IDirect3DDevice9* m_pDevice = nullptr;
    plat::D3DCAPS9 m_tCaps{};
    char m_szVertexProfile[16] = {};
    char m_szPixelProfile[16] = {};
    DWORD m_uVertexShaderVersion = 0;
    DWORD m_uPixelShaderVersion = 0;
    plat::D3DDEVTYPE m_eDeviceType = plat::D3DDEVTYPE_HAL;
    DWORD m_uBehaviorFlags = plat::D3DCREATE_HARDWARE_VERTEXPROCESSING;
    plat::D3DDEVICE_CREATION_PARAMETERS m_tCreation{};
    UINT m_uTextureMemory = 0;
    plat::D3DPRESENT_PARAMETERS m_tPresentParams{};
    // Bit 1 guard band usable, bit 0 clipped transformed vertices too,
    // bit 4 screen matrix out of date.
    uint32_t m_uClipping = 0;
    DWORD m_aRenderStates[plat::kRenderStateCount];
    DWORD m_aSamplerStates[plat::kSamplerCount][plat::kSamplerStateCount];
    uint32_t m_aPinned[8] = {};
    DWORD m_uColorWriteMask = 15;
    DWORD m_uMagFilter = plat::D3DTEXF_LINEAR;
    DWORD m_uMinFilter = plat::D3DTEXF_LINEAR;
    DWORD m_uMipFilter = plat::D3DTEXF_LINEAR;
    DWORD m_uMaxAnisotropy = 1;
    CQvEMatrix m_mProjection;
    CQvEMatrix m_mIdentity;
    CQvEMatrix m_mScreen;
    float m_fDepthOffset = 0.0f;
    float m_fDepthOffsetScale = 1.0f;
    float m_fDepthOffsetProduct = 0.0f;
    SQvERenderTargetState m_tDefaultState;
    SQvERenderTargetState m_tCurrentState;
    plat::D3DSURFACE_DESC m_tBackBufferDesc{};
    std::map<std::pair<UINT, UINT>, plat::IDirect3DSurface9*> m_mapDepthPool;
    std::atomic<bool> m_bLost{false};
    bool m_bInScene = false;
    bool m_bCanCalibrateGamma = false;
    bool m_bFullScreenGamma = false;
    bool m_bLowVideoMemory = false;
    float m_fScreenArea[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    float m_fScreenAreaHalf[2] = {0.5f, 0.5f};
    float m_fNoiseTiling[2] = {0.0f, 0.0f};
    // Added to the start index of every indexed draw.
    UINT m_uIndexBase = 0;
    // The fixed vertex format of the current draw (0 for separate streams) and its stream bits.
    D3DFVF m_uCurrentFVF = 0;
    uint32_t m_uStreamBits = 0;
    CQvEShaderSignature* m_pSignature = nullptr;

    // The screen's share of the pooled targets and the noise tiling (again once the noise texture exists).
    void ComputeScreenArea();

private:
    bool IsMultisampled() const { return m_tBackBufferDesc.MultiSampleType != plat::D3DMULTISAMPLE_NONE; }
    void ReleaseDepthPool();

    bool m_bOwnsD3D = false;
    std::atomic<bool> m_bReportErrors{true};
};

// The device; every part of the engine reaches it through this pointer.
extern CQvED3DDevice* g_pQvED3DDevice;
// The world matrix the shader constants read, and the clip-space-to-texture matrix.
extern CQvEMatrix g_mWorld;
extern CQvEMatrix g_mClipToTexture;

// Fills the scene's device hooks (scissor, viewport, transforms) from the device.
void QvEInstallDeviceSceneHooks();

// Sets a state with force and pin for its lifetime, then puts the old value and pin back.
class CQvERenderStateScope
{
public:
    CQvERenderStateScope(D3DRENDERSTATETYPE state, DWORD value);
    ~CQvERenderStateScope();
    CQvERenderStateScope(const CQvERenderStateScope&) = delete;
    CQvERenderStateScope& operator=(const CQvERenderStateScope&) = delete;

private:
    D3DRENDERSTATETYPE m_uState;
    DWORD m_uOldValue;
    bool m_bWasPinned;
};

// Renders into a texture between Begin and End, then restores the targets.
class CQvERenderTargetScope
{
public:
    void Begin(const CQvETexture& texture, uint32_t renderFlags, DWORD mask, bool noDepth);
    void End();

private:
    SQvERenderTargetState m_tSaved;
    DWORD m_uSavedMask = 15;
    uint32_t m_uSavedRenderFlags = 0;
};

// Blend block of a shader pass.
class CQvEBlendState
{
public:
    D3DBLENDOP m_uOp = 1;
    D3DBLEND m_uSrc = 2;
    D3DBLEND m_uDest = 1;
    D3DBLENDOP m_uAlphaOp = 1;
    D3DBLEND m_uAlphaSrc = 2;
    D3DBLEND m_uAlphaDest = 1;
    bool m_bSeparate = false;

    // Alpha values of 255 or more follow the colour ones; returns the separate flag.
    bool Set(D3DBLENDOP op, D3DBLEND src, D3DBLEND dest, D3DBLENDOP alphaOp, D3DBLEND alphaSrc, D3DBLEND alphaDest);
    void Apply(DWORD mask) const;
};

// Depth-stencil block of a shader pass.
struct SQvEDepthStencilBlock
{
    uint32_t m_uZEnable = 1;
    uint8_t m_uZWrite = 1;
    uint32_t m_uZFunc = 4;
    uint32_t m_uStencilEnable = 0;
    uint8_t m_uStencilMask = 0xFF;
    uint8_t m_uStencilWriteMask = 0xFF;
    uint32_t m_uStencilFail = 1;
    uint32_t m_uStencilZFail = 1;
    uint32_t m_uStencilPass = 1;
    uint32_t m_uStencilFunc = 8;
    uint32_t m_uCcwStencilFail = 1;
    uint32_t m_uCcwStencilZFail = 1;
    uint32_t m_uCcwStencilPass = 1;
    uint32_t m_uCcwStencilFunc = 8;
};

class CQvEDepthStencilState
{
public:
    CQvEDepthStencilState() = default;
    ~CQvEDepthStencilState() { delete m_pBlock; }
    CQvEDepthStencilState(const CQvEDepthStencilState&) = delete;
    CQvEDepthStencilState& operator=(const CQvEDepthStencilState&) = delete;

    void SetBlock(const SQvEDepthStencilBlock& block);
    // Without a block, bit 0 of fallbackBits enables the depth test and bit 1 depth writes.
    static void Apply(const SQvEDepthStencilBlock* block, uint32_t fallbackBits);

    SQvEDepthStencilBlock* m_pBlock = nullptr;
};
