// The render-target pool of the post effects and the engine's blur: pooled
// textures shared through counted handles, a pyramid of half-size copies and
// separable Gaussian passes generated per kernel width.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/QvEDArray.h"
#include "render/QvEVertexBuffer.h"
#include "render/shaders/QvEShader.h"
#include "render/textures/QvETexture.h"

class CQvEPropertyInstance;

// One pooled render target.
class CQvERenderTargetStoreable
{
public:
    CQvETexture m_tTexture;
    // Handle slot that renders into it; -1 when none.
    int32_t m_iOwner = -1;
    int32_t m_iReferences = 0;
    int32_t m_iId = 0;
    uint32_t m_uSizeKey = 0;
    uint32_t m_uFormatKey = 0;
};

// One handle slot: the storeable it points at (while free: the next free slot).
class CQvERenderTargetStoreableIndex
{
public:
    int32_t m_iStoreable = 0;
    int32_t m_iReferences = 0;
};

// A counted reference to a pooled target; slot 0 is the null handle.
class CQvERenderTargetHandle
{
public:
    CQvERenderTargetHandle() = default;
    CQvERenderTargetHandle(const CQvERenderTargetHandle& other);
    CQvERenderTargetHandle& operator=(const CQvERenderTargetHandle& other);
    ~CQvERenderTargetHandle() { Release(); }

    void Bind(int32_t storeable);
    void Release();
    // Makes this handle the owner of its target, moving to a free target of
    // the same size when another handle owns it; the texture with one more reference.
    CQvETexture Acquire();
    // Stops rendering into the target, so that other handles may share it.
    void ReleaseOwnership();
    bool IsNull() const { return m_iSlot == 0; }
    // The target's texture without taking ownership (empty for the null handle).
    const CQvETexture& GetTexture() const;
    CQvERenderTargetStoreable* GetStoreable() const;

    int32_t m_iSlot = 0;
};

// One region to blur, in texture coordinates of the source.
class CQvEBoxBlur
{
public:
    float m_fLeft = 0.0f;
    float m_fTop = 0.0f;
    float m_fRight = 1.0f;
    float m_fBottom = 1.0f;
    float m_fRadius = 0.0f;
    int32_t m_iLevel = 0;
    int32_t m_iKernel = 0;
    float m_fWeight = 0.0f;

    // The pyramid level, kernel half-width and blend weight for the radius.
    void ComputeLevel();
};

// The Gaussian pass of one kernel half-width.
class CQvEGaussianBlur
{
public:
    explicit CQvEGaussianBlur(int kernel);

    // w1 (sigma k, last tap 0) and w2 - w1 (sigma k + 1), k + 1 taps each,
    // each kernel normalised with every tap but the centre counted twice.
    static void ComputeWeights(int kernel, std::vector<float>& w1, std::vector<float>& w2);
    // The pixel fragment that blends the two kernels by g_fAlpha.
    static std::string BuildPixelFragment(int kernel);

    void Apply(const CQvERenderTargetHandle& source, CQvERenderTargetHandle& target, const CQvEBoxBlur& region,
               int direction, float weight);

    int m_iKernel = 0;
    CQvEShader m_hShader;
    CQvEPropertyInstance* m_pKernelFactor = nullptr;
    CQvEPropertyInstance* m_pAlpha = nullptr;
};

class CQvEPostProcess
{
public:
    CQvEPostProcess();
    ~CQvEPostProcess();
    CQvEPostProcess(const CQvEPostProcess&) = delete;
    CQvEPostProcess& operator=(const CQvEPostProcess&) = delete;

    // The process-wide pool (created on first use).
    static CQvEPostProcess& Get();

    // The screen size as used for pooled screen targets: raised to powers of
    // two when the device asks for them, then as the device accepts it.
    static void GetPoolSize(uint32_t backWidth, uint32_t backHeight, uint32_t* width, uint32_t* height);
    // Halves a size until it is at most 512.
    static uint32_t ReduceSize(uint32_t size);
    static uint32_t MakeSizeKey(uint32_t width, uint32_t height);
    static uint32_t MakeFormatKey(uint32_t height, uint32_t colourFormat, uint32_t depthFormat, uint32_t flags);

    // The device exists or was reset: pool sizes, store shaders, blit buffer.
    static void CreateDeviceObjects();
    void InitDeviceObjects(uint32_t screenWidth, uint32_t screenHeight);

    void GetRenderTarget(CQvERenderTargetHandle& out, uint32_t width, uint32_t height, uint32_t colourFormat,
                         uint32_t depthFormat, uint32_t flags);
    // A pooled target of the pool's screen size.
    void GetScreenTarget(CQvERenderTargetHandle& out, uint32_t colourFormat, uint32_t depthFormat, uint32_t flags);
    void ReleaseTargets();

    void Blur(CQvERenderTargetHandle& out, const CQvERenderTargetHandle& source, const CQvEBoxBlur& region,
              float amount, uint32_t flags);
    // Blurs the rectangle (texture coordinates) of a target that its owner
    // stops rendering into; out is the most blurred level.
    void BlurRect(CQvERenderTargetHandle& out, CQvERenderTargetHandle& source, const float* rect, float radius);
    void BlurRegions(CQvERenderTargetHandle& out, const CQvERenderTargetHandle& source,
                     std::vector<CQvEBoxBlur>& regions, uint32_t flags);
    void BuildPyramid(const CQvERenderTargetHandle& source, const CQvEBoxBlur& rectangle, int levels,
                      std::vector<CQvERenderTargetHandle>& list, uint32_t flags);
    CQvEGaussianBlur* GetGaussian(int kernel);

    // The rectangle through the blit buffer (SetPixelRectFromUV), drawn as a strip.
    void DrawRect(uint32_t width, uint32_t height, const float* uv, uint32_t colour, CQvEShader* shader);
    // The same through the margin fan that repeats the right and bottom edges.
    void DrawMarginFan(uint32_t width, uint32_t height, const float* uv, uint32_t colour, CQvEShader* shader);
    // The eight vertices of the margin fan: x, y, u, v each.
    static void ComputeMarginFan(uint32_t width, uint32_t height, const float* uv, float out[8][4]);

    std::vector<CQvERenderTargetStoreable*> m_arrStoreables;
    std::vector<CQvERenderTargetStoreableIndex> m_arrSlots;
    int32_t m_iFreeSlot = 1;
    int32_t m_iNextId = 1;
    uint32_t m_uReducedWidth = 0;
    uint32_t m_uReducedHeight = 0;
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
    bool m_bBlendFactor = false;
    CQvEShader m_aStoreShaders[3];
    std::vector<CQvERenderTargetHandle> m_arrLevels;
    std::vector<CQvEGaussianBlur*> m_arrGaussians;
    std::vector<CQvEBoxBlur> m_arrRegions;
    CQvEVertexBuffer m_tBlitBuffer;

private:
    int32_t CreateStoreable(uint32_t width, uint32_t height, uint32_t colourFormat, uint32_t depthFormat,
                            uint32_t flags);
    void RemoveStoreable(int32_t index);
    friend class CQvERenderTargetHandle;
};

// Bytes of the blit buffer: eight pre-transformed vertices of 28 bytes.
inline constexpr uint32_t QV_BLIT_BUFFER_BYTES = 224;
// Pre-transformed position, colour and one texture-coordinate set.
inline constexpr uint32_t QV_FVF_BLIT = 0x144;
// Blur flags: bit 0 blends the two previous levels into each new one,
// bit 1 repeats the edges of the rectangle into a margin instead of widening it.
inline constexpr uint32_t QV_BLUR_BLEND_LEVELS = 0x1;
inline constexpr uint32_t QV_BLUR_MARGIN = 0x2;

// Fills the pool's blit buffer with the four corners of the UV rectangle in
// pixels of a width x height target (offset by half a pixel, texture
// coordinates = the rectangle), ready to be drawn as a strip of two triangles.
void SetPixelRectFromUV(uint32_t width, uint32_t height, const float* uv, uint32_t colour);

// The video settings the post effects read; the application fills them when it applies the video options.
struct SQvEPostEffectSettings
{
    int32_t m_iShadowQuality = 0;
    int32_t m_iEnvironmentQuality = 1;
    int32_t m_iAntialiasing = 0;
    // The image-based anti-aliasing switch (option on and pixel shaders 3.0).
    bool m_bImageBasedAntiAliasing = false;
    // The application's background colour, which redirected frames are cleared to.
    uint32_t m_uBackgroundColour = 0;
    // The text of the command line's "/O" option (empty when it is absent),
    // which reduces the floor's texture borders and beetles.
    char m_szOptionO[16] = {};
};

extern SQvEPostEffectSettings g_tPostEffectSettings;

// Pixel shaders of version 3.0 or above on the device.
bool QvEDeviceHasPixelShader3();
