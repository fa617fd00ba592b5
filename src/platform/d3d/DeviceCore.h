#pragma once
// Inside the device stand-in: the resources, the device state both back ends
// share, and the interface a back end implements. Only src/platform/d3d uses it.
#include "platform/d3d/D3DFormats.h"
#include "platform/d3d/Device.h"
#include "platform/d3d/ShaderCode.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace plat {
// What the OpenGL back end read of its driver; RendererName() answers it.
void SetRendererName(const char* name);
} // namespace plat

namespace plat::d3d {

class CDevice;

// Pixels of one level of one face (or of a plain surface). The CPU copy is
// made on first lock; `gpuNewer` says the back end drew into it since.
struct SImage
{
    UINT width = 0, height = 0, pitch = 0;
    size_t bytesNeeded = 0;
    std::vector<uint8_t> bytes;
    uint64_t version = 1; // grows with every written unlock
    bool locked = false;
    DWORD lockFlags = 0;
    bool gpuNewer = false;
};

// What every resource shares: a count, an id and the device it belongs to
// (null once the device is gone; the resource then lives on the CPU only).
class CResourceBase
{
public:
    CResourceBase(CDevice* device, D3DPOOL pool);
    virtual ~CResourceBase();
    uint32_t Id() const { return m_id; }
    D3DPOOL Pool() const { return m_pool; }
    CDevice* Device() const { return m_pDevice; }
    void Orphan() { m_pDevice = nullptr; }
    // Counts of references held from outside the device.
    ULONG External() const { return m_refs.load() - m_internal.load(); }
    void AddInternal() { m_internal++; }
    void ReleaseInternal() { m_internal--; }

protected:
    ULONG DoAddRef() { return ++m_refs; }
    ULONG DoRelease();
    // Frees the object that owns this record when the last reference goes.
    virtual void Destroy() { delete this; }

private:
    std::atomic<ULONG> m_refs{1};
    std::atomic<ULONG> m_internal{0};
    uint32_t m_id;
    D3DPOOL m_pool;
    CDevice* m_pDevice;
};

class CTextureStore;

class CSurface final : public IDirect3DSurface9, public CResourceBase
{
public:
    // A plain surface: render target, depth-stencil or back buffer.
    CSurface(CDevice* device, UINT width, UINT height, D3DFORMAT format, DWORD usage, D3DMULTISAMPLE_TYPE ms,
             DWORD quality, D3DPOOL pool);
    // A level of a texture: counts with its texture.
    CSurface(CTextureStore* owner, UINT face, UINT level);

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    CTextureStore* Owner() const { return m_pOwner; }
    UINT Face() const { return m_uFace; }
    UINT Level() const { return m_uLevel; }
    SImage& Image();
    D3DSURFACE_DESC Desc() const;
    bool Valid() const { return m_bValid; }

private:
    CTextureStore* m_pOwner = nullptr;
    UINT m_uFace = 0, m_uLevel = 0;
    D3DSURFACE_DESC m_desc{};
    SImage m_image;
    bool m_bValid = true;
};

// The levels (and faces) of a texture and their surfaces.
class CTextureStore : public CResourceBase
{
public:
    CTextureStore(CDevice* device, IDirect3DBaseTexture9* self, UINT width, UINT height, UINT levels, bool cube,
                  DWORD usage, D3DFORMAT format, D3DPOOL pool);
    ~CTextureStore() override;
    bool Valid() const { return m_bValid; }
    UINT Faces() const { return m_bCube ? 6 : 1; }
    UINT Levels() const { return m_uLevels; }
    bool Cube() const { return m_bCube; }
    D3DFORMAT Format() const { return m_format; }
    DWORD Usage() const { return m_usage; }
    SImage& Image(UINT face, UINT level) { return m_aImages[face * m_uLevels + level]; }
    CSurface* Surface(UINT face, UINT level) { return m_aSurfaces[face * m_uLevels + level].get(); }
    D3DSURFACE_DESC LevelDesc(UINT level) const;
    IDirect3DBaseTexture9* Self() const { return m_pSelf; }
    std::recursive_mutex& Mutex() { return m_mutex; }

    ULONG StoreAddRef() { return DoAddRef(); }
    ULONG StoreRelease();
    HRESULT Lock(UINT face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
    HRESULT Unlock(UINT face, UINT level);

protected:
    void Destroy() override;

private:
    IDirect3DBaseTexture9* m_pSelf;
    UINT m_uLevels;
    bool m_bCube;
    DWORD m_usage;
    D3DFORMAT m_format;
    bool m_bValid = true;
    std::vector<SImage> m_aImages;
    std::vector<std::unique_ptr<CSurface>> m_aSurfaces;
    // Recursive: reading pixels back for a lock makes the back end look at the same texture.
    std::recursive_mutex m_mutex;
};

// Locks one image: shared by plain surfaces and texture levels.
HRESULT LockImage(CDevice* device, IUnknownLike* resource, SImage& image, D3DFORMAT format, D3DLOCKED_RECT* locked,
                  const RECT* rect, DWORD flags);
HRESULT UnlockImage(SImage& image);

class CTexture final : public IDirect3DTexture9
{
public:
    CTexture(CDevice* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool)
        : m_store(device, this, width, height, levels, false, usage, format, pool)
    {
    }
    ULONG AddRef() override { return m_store.StoreAddRef(); }
    ULONG Release() override { return m_store.StoreRelease(); }
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD GetLevelCount() override { return m_store.Levels(); }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override
    {
        return m_store.Lock(0, level, locked, rect, flags);
    }
    HRESULT UnlockRect(UINT level) override { return m_store.Unlock(0, level); }
    CTextureStore& Store() { return m_store; }

private:
    CTextureStore m_store;
};

class CCubeTexture final : public IDirect3DCubeTexture9
{
public:
    CCubeTexture(CDevice* device, UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool)
        : m_store(device, this, edge, edge, levels, true, usage, format, pool)
    {
    }
    ULONG AddRef() override { return m_store.StoreAddRef(); }
    ULONG Release() override { return m_store.StoreRelease(); }
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_CUBETEXTURE; }
    DWORD GetLevelCount() override { return m_store.Levels(); }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface9** surface) override;
    HRESULT LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(D3DCUBEMAP_FACES face, UINT level) override;
    CTextureStore& Store() { return m_store; }

private:
    CTextureStore m_store;
};

// The store behind a texture of either kind; null for anything else.
CTextureStore* StoreOf(IDirect3DBaseTexture9* texture);

// Vertex and index buffers: the bytes live on the CPU; the back end uploads
// a buffer whose version moved.
class CBuffer : public CResourceBase
{
public:
    CBuffer(CDevice* device, UINT length, DWORD usage, D3DPOOL pool);
    HRESULT DoLock(UINT offset, UINT size, void** data, DWORD flags);
    HRESULT DoUnlock();
    std::vector<uint8_t> m_bytes;
    uint64_t m_version = 1;
    DWORD m_usage;
    DWORD m_lastLockFlags = 0;
    bool m_bLocked = false;
    // What the writes since the back end last took the bytes touched: the bytes from m_uDirtyBegin to m_uDirtyEnd,
    // whether one of them discarded the contents, and whether one was a plain lock (neither discarding nor
    // promising to leave alone what earlier draws read). The back end resets them when it takes the bytes.
    UINT m_uDirtyBegin = 0, m_uDirtyEnd = 0;
    bool m_bDirtyDiscard = false;
    bool m_bDirtyPlain = true;
    std::mutex m_mutex;

private:
    UINT m_uLockBegin = 0, m_uLockEnd = 0;
};

class CVertexBuffer final : public IDirect3DVertexBuffer9, public CBuffer
{
public:
    CVertexBuffer(CDevice* device, UINT length, DWORD usage, D3DPOOL pool) : CBuffer(device, length, usage, pool) {}
    ULONG AddRef() override { return DoAddRef(); }
    ULONG Release() override { return DoRelease(); }
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override
    {
        return DoLock(offset, size, data, flags);
    }
    HRESULT Unlock() override { return DoUnlock(); }
    UINT GetSize() override { return static_cast<UINT>(m_bytes.size()); }
};

// The index range a draw last checked.
struct SIndexRange
{
    uint64_t version = 0;
    UINT start = 0, count = 0;
    uint32_t lowest = 0, highest = 0;
};

class CIndexBuffer final : public IDirect3DIndexBuffer9, public CBuffer
{
public:
    CIndexBuffer(CDevice* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
        : CBuffer(device, length, usage, pool), m_format(format)
    {
    }
    ULONG AddRef() override { return DoAddRef(); }
    ULONG Release() override { return DoRelease(); }
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override
    {
        return DoLock(offset, size, data, flags);
    }
    HRESULT Unlock() override { return DoUnlock(); }
    UINT GetSize() override { return static_cast<UINT>(m_bytes.size()); }
    D3DFORMAT GetFormat() override { return m_format; }
    D3DFORMAT m_format;
    SIndexRange m_checked;
};

class CVertexDeclaration final : public IDirect3DVertexDeclaration9, public CResourceBase
{
public:
    CVertexDeclaration(CDevice* device, std::vector<D3DVERTEXELEMENT9> elements)
        : CResourceBase(device, D3DPOOL_MANAGED), m_aElements(std::move(elements))
    {
    }
    ULONG AddRef() override { return DoAddRef(); }
    ULONG Release() override { return DoRelease(); }
    HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) override;
    std::vector<D3DVERTEXELEMENT9> m_aElements; // without the end marker
};

class CShader final : public IDirect3DVertexShader9, public IDirect3DPixelShader9, public CResourceBase
{
public:
    CShader(CDevice* device, SShaderCode code) : CResourceBase(device, D3DPOOL_MANAGED), m_code(std::move(code)) {}
    ULONG AddRef() override { return DoAddRef(); }
    ULONG Release() override { return DoRelease(); }
    SShaderCode m_code;
};

struct SStream
{
    CVertexBuffer* buffer = nullptr;
    UINT offset = 0, stride = 0;
};

// Everything a draw depends on.
struct SDeviceState
{
    std::array<DWORD, kRenderStateCount> renderStates{};
    std::array<std::array<DWORD, kSamplerStateCount>, kSamplerCount> samplerStates{};
    D3DVIEWPORT9 viewport{};
    RECT scissor{};
    std::array<CSurface*, 4> targets{};
    CSurface* depth = nullptr;
    std::array<CTextureStore*, kSamplerCount> textures{};
    std::array<SStream, kMaxStreams> streams{};
    CIndexBuffer* indices = nullptr;
    CVertexDeclaration* declaration = nullptr;
    CShader* vertexShader = nullptr;
    CShader* pixelShader = nullptr;
    DWORD fvf = 0;
    std::array<float, 256 * 4> vsFloat{};
    std::array<int, 16 * 4> vsInt{};
    std::array<BOOL, 16> vsBool{};
    std::array<float, 256 * 4> psFloat{};
    std::array<int, 16 * 4> psInt{};
    std::array<BOOL, 16> psBool{};
};

struct SDrawCall
{
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
    bool indexed = false;
    UINT start = 0; // first vertex, or first index
    INT baseVertex = 0;
    UINT primitives = 0;
};

// What a back end does with the state the device keeps.
class IBackEnd
{
public:
    virtual ~IBackEnd() = default;
    // Makes the back buffer (and the depth surface) real; false when it cannot.
    virtual bool Start(CSurface* backBuffer, HWND window) = 0;
    virtual void Clear(const SDeviceState& state, DWORD count, const RECT* rects, DWORD flags, D3DCOLOR colour, float z,
                       DWORD stencil) = 0;
    virtual void Draw(const SDeviceState& state, const SDrawCall& call) = 0;
    virtual bool StretchRect(CSurface* source, const RECT& sourceRect, CSurface* dest, const RECT& destRect,
                             D3DTEXTUREFILTERTYPE filter) = 0;
    virtual bool Present(CSurface* backBuffer, const D3DGAMMARAMP& ramp, HWND window) = 0;
    // Copies the pixels the back end drew into the image's CPU copy.
    virtual bool ReadBack(CSurface* surface) = 0;
    // Called from any thread when a resource goes; the back end frees its objects later.
    virtual void Forget(uint32_t id) = 0;
    virtual bool OnOwnerThread() const = 0;
};

std::unique_ptr<IBackEnd> MakeNullBackEnd();
// Null when no OpenGL 3.3 context can be had.
std::unique_ptr<IBackEnd> MakeGlBackEnd(HWND window);

} // namespace plat::d3d
