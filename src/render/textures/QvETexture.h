// Textures: shared records found by name in one texture table; users hold
// handles that count as one reference each. Pixels are built lazily on the
// texture worker pool, and a video-memory budget evicts the least recently
// used textures.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "platform/d3d/Direct3D9.h"

class CQvEReadWriteLock;
class CQvEThreadPool;

// Record flags.
inline constexpr uint32_t QV_TEXTURE_MOVIE_PAUSED = 0x1;
inline constexpr uint32_t QV_TEXTURE_MOVIE = 0x4;
inline constexpr uint32_t QV_TEXTURE_RENDER_TARGET = 0x8;
inline constexpr uint32_t QV_TEXTURE_CONTENTS_LOST = 0x10;
inline constexpr uint32_t QV_TEXTURE_RENDER_TARGET_NEW = 0x20;
inline constexpr uint32_t QV_TEXTURE_KEEP_DDS = 0x40;
inline constexpr uint32_t QV_TEXTURE_CUBE = 0x80;
inline constexpr uint32_t QV_TEXTURE_ONE_LEVEL = 0x200;
inline constexpr uint32_t QV_TEXTURE_BUILD_PENDING = 0x400;
inline constexpr uint32_t QV_TEXTURE_AUTOGEN_MIPS = 0x800;
inline constexpr uint32_t QV_TEXTURE_FULL_QUALITY = 0x1000;
inline constexpr uint32_t QV_TEXTURE_OWN_DEPTH = 0x2000;
inline constexpr uint32_t QV_TEXTURE_MULTISAMPLED = 0x4000;
inline constexpr uint32_t QV_TEXTURE_NEEDS_RESOLVE = 0x8000;

// Bytes of the DDS header (magic included) of an in-memory DDS image.
inline constexpr uint32_t QV_DDS_HEADER_BYTES = 128;

// What the application gives the texture system (its video settings,
// clock and adapter). Filled at start-up; the defaults suit tools and tests.
struct SQvETextureApp
{
    // Application time in seconds (0 without a clock).
    float (*m_pfnAppTime)() = nullptr;
    // The adapter's video memory in MiB (0: unknown).
    uint32_t m_uVideoMemoryMiB = 0;
    // Top mip levels skipped when loading files: 2 minus the texture quality.
    int32_t m_iSkipLevels = 0;
    // The data folder (ends with a backslash), in front of "Textures\".
    CQvEString m_sDataFolder;
    // The scene preloads the textures near the camera (reason: a file name).
    void (*m_pfnPreloadNearCamera)(const char* reason) = nullptr;
};

extern SQvETextureApp g_tTextureApp;

// A generated image: colours column by column (x * height + y).
struct SQvEFloatImage
{
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    const CQvEColor* m_pColors = nullptr;
};

class CQvETextureResource
{
public:
    CQvETextureResource();
    virtual ~CQvETextureResource();
    CQvETextureResource(const CQvETextureResource&) = delete;
    CQvETextureResource& operator=(const CQvETextureResource&) = delete;

    // Releases the surfaces, the texture and the depth surface, and frees the bitmap.
    virtual void ReleaseD3D();

    int32_t m_iIndex = -1;
    uint32_t m_uReferences = 0;
    plat::IDirect3DBaseTexture9* m_pTexture = nullptr;
    plat::IDirect3DSurface9* m_pDepthSurface = nullptr;
    plat::IDirect3DSurface9* m_pSurface = nullptr;
    std::atomic<uint32_t> m_uFlags{0};
    CQvEString m_Name;
    CQvEString m_FileName;
    const char* m_pShortName = "";
    bool m_bMissing = false;
    uint32_t m_uWidth = 0;
    uint32_t m_uHeight = 0;
    plat::D3DFORMAT m_eFormat = plat::D3DFMT_UNKNOWN;
    plat::D3DPOOL m_ePool = plat::D3DPOOL_DEFAULT;
    uint32_t m_uRequestedWidth = 0;
    uint32_t m_uRequestedHeight = 0;
    uint8_t* m_pBitmap = nullptr;
    uint32_t m_uBitmapSize = 0;
    TQvEDArray<uint8_t> m_arrDDSImage;
    int32_t m_iLastColumn = -1;
    int32_t m_iLastRow = -1;
    uint32_t m_uAverageColor = 0;
    float m_fLastUse = -QV_FLOAT_MAX;
};

class CQvETexture
{
public:
    CQvETexture() = default;
    CQvETexture(const CQvETexture& other);
    CQvETexture& operator=(const CQvETexture& other);
    ~CQvETexture() { Release(); }

    // Binds the handle to the record of that name (compared without regard
    // to case), creating and registering it when new.
    void Load(const char* name, uint32_t flags);
    // format 0 asks for A8R8G8B8.
    void CreateRenderTarget(const char* name, uint32_t width, uint32_t height, plat::D3DFORMAT format, bool ownDepth);
    // An in-memory image file uploaded instead of a file (copied).
    void SetBitmap(const void* data, uint32_t size);
    void Release();
    void Request();
    // False when the budget refused to make room.
    bool RequestIfRoom();
    // Builds on demand and waits; points at the record's texture field.
    plat::IDirect3DBaseTexture9** GetD3DBaseTexture();
    // The device texture when built; none before or while a build runs. Never waits.
    plat::IDirect3DBaseTexture9* GetBuiltTexture() const;
    void ResolveMultisample();
    void SetImage(const SQvEFloatImage& image);
    HRESULT CreateFromFile();
    uint32_t GetMemorySize() const;
    void GetInfo(uint32_t& width, uint32_t& height, uint32_t& bitsPerPixel, uint32_t& lastMipLevel, double& bytes,
                 bool& cube) const;
    // The name given to Load, or "" for no texture.
    const char* GetName() const;
    bool IsEmpty() const { return m_pResource == nullptr; }

    static uint32_t GetBitsPerPixel(plat::D3DFORMAT format, bool* compressed = nullptr);
    static void ResetUsageTimes();
    static void SetLookupFolder(const char* folder, bool enabled);
    static const char* GetLookupFolder();
    static void RestoreAll();
    static void OnLostDevice();
    static void ReleaseAllD3D();
    static void DestroyAll();
    // Start-up: the table accepts records again and the worker pool runs
    // with `threads` workers (0: builds run at once on the caller).
    static void CreateTable(uint32_t threads);
    // Evicts least recently used textures until `bytes` more fit the budget.
    static bool MakeRoom(double bytes);
    static void ComputeTextureMemory();
    static double GetTotalMemory();
    static double GetBudget();
    // Forgets the computed budget (the adapter changed).
    static void ResetBudget();
    static CQvEReadWriteLock& GetLock();
    static CQvEThreadPool& GetPool();
    // Records in array order (for the memory pass and tests); under the lock.
    static const TQvEDArray<CQvETextureResource*>& GetRecords();
    // Fills the scene's texture hooks (use times, memory in use) and lets
    // the first use of a texture preload the current scene's textures.
    static void InstallSceneHooks();

    // The in-memory DDS image of a record.
    static void WriteDDSImage(CQvETextureResource* res, const SQvEFloatImage& image);
    static void ReadDDSImage(CQvETextureResource* res, const char* name, const uint8_t* bytes, uint32_t size,
                             bool keepPixels);
    static void ComputeAverageColour(CQvETextureResource* res);

    CQvETextureResource* m_pResource = nullptr;

private:
    void AddReference();
};

// Builds a record's device objects (the worker-pool job).
void QvETextureBuild(CQvETextureResource* res);
// Adds one reference under the texture lock.
void QvETextureAddReference(CQvETextureResource* res);
// Removes one reference under the texture lock (the last one deletes the record).
void QvETextureReleaseReference(CQvETextureResource* res);
void QvETextureReleaseReferenceLocked(CQvETextureResource* res);
// Sets the format under the texture lock (an estimate of a pending build reads it).
void QvETextureSetFormat(CQvETextureResource* res, plat::D3DFORMAT format);
// The device exists, is not lost and its cooperative level is fine.
bool QvETextureDeviceFine();
