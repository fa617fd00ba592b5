#pragma once
// The device stand-in's own calls: choosing a back end, the capability word
// the device reports, the record of what a frame did, and the lost-device hook.
#include "platform/d3d/Direct3D9.h"

#include <array>
#include <cstddef>
#include <vector>

namespace plat {

enum class EDeviceBackEnd
{
    Null,   // draws nothing, keeps every resource and state
    OpenGL, // OpenGL 3.3 core: an SDL window, or offscreen when there is none
};

// What Direct3D9::CreateDevice does; the window comes from params->hDeviceWindow or `window`.
HRESULT CreateDevice(EDeviceBackEnd backEnd, HWND window, DWORD behaviour, D3DPRESENT_PARAMETERS* params,
                     IDirect3DDevice9** device);

// The capabilities devices report: shader model 3.0, no power-of-two rule,
// two render targets of independent depths, scissor, anisotropy, gamma.
D3DCAPS9 DefaultDeviceCaps();
// Replaces them for devices and adapters made afterwards (null: the defaults again),
// so that the shader-model-2 paths can run.
void OverrideDeviceCaps(const D3DCAPS9* caps);
D3DCAPS9 CurrentDeviceCaps();

// The name the OpenGL driver gives its renderer, read when the last OpenGL device was made; "" before one.
const char* RendererName();
// The renderer draws on the processor (a software rasteriser), not on a graphics card.
bool IsSoftwareRenderer();

// Makes the device lost: draws and Present answer D3DERR_DEVICELOST until Reset.
void SimulateDeviceLost(IDirect3DDevice9* device);

// Frames that would show what the window shows already. The device keys every frame by what its clears, draws
// and copies draw with (states, shaders, the constants they read, textures' contents, vertices), from one present
// to the next. While a probe runs it draws nothing; its present then only settles whether the frame is the one on
// screen. A frame that reads what an earlier frame drew, copies or reads back pixels is never taken as the same.
void BeginFrameProbe(IDirect3DDevice9* device);
// Ends the probe: true when its frame is the one the window shows (nothing new to draw).
bool EndFrameProbe(IDirect3DDevice9* device);
// The last frame presented drew what the one before it drew (a still screen).
bool LastFrameRepeated(IDirect3DDevice9* device);
// The window lost what it showed (exposed, resized): the next frame is drawn whatever its key.
void ForgetShownFrame(IDirect3DDevice9* device);

// One clear, draw, copy or present as the device saw it. Resources are
// named by ids given in creation order, so two devices fed the same calls
// record the same entries.
struct SDeviceRecord
{
    enum EKind : uint8_t
    {
        Clear,
        Draw,
        DrawIndexed,
        StretchRect,
        Present
    };
    EKind kind = Clear;
    // Clear: flags, colour, stencil. Draws: type, start or base vertex,
    // primitive count, minimum index, vertex count, start index.
    // StretchRect: source, destination, filter.
    std::array<int64_t, 6> args{};
    float z = 0.0f;
    std::array<uint32_t, 2> targets{};
    uint32_t depth = 0;
    D3DVIEWPORT9 viewport{};
    std::array<LONG, 4> scissor{};
    uint32_t vertexShader = 0, pixelShader = 0, declaration = 0, indices = 0;
    std::array<uint32_t, kMaxStreams> streams{}, streamOffsets{}, streamStrides{};
    std::array<uint32_t, kSamplerCount> textures{};
    std::array<DWORD, kRenderStateCount> renderStates{};
    std::array<DWORD, kSamplerCount * kSamplerStateCount> samplerStates{};
    uint64_t constantsHash = 0;

    bool operator==(const SDeviceRecord& o) const;
};

// Keeps the last entries only; null for a device of another kind. Null devices record from the start;
// OpenGL devices only once asked (a frame of the game has thousands of draws).
inline constexpr size_t kMaxDeviceRecords = 4096;
const std::vector<SDeviceRecord>* GetDeviceRecord(IDirect3DDevice9* device);
void ClearDeviceRecord(IDirect3DDevice9* device);
void SetDeviceRecording(IDirect3DDevice9* device, bool on);
// The id the record names a resource by (0 for none).
uint32_t GetResourceId(IUnknownLike* resource);

} // namespace plat
