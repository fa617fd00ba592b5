#include "render/textures/QvETexture.h"

#include <new>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/QvECase.h"
#include "core/QvELocks.h"
#include "core/QvELog.h"
#include "core/QvEThreadPool.h"
#include "core/files/QvEFileManager.h"
#include "core/files/QvEUtilFileTXT.h"
#include "platform/d3dx/D3DXTexture.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvETexturePort.h"
#include "render/QvEAppContext.h"
#include "render/QvEContextKey.h"
#include "render/QvED3DDevice.h"
#include "render/QvEVertexBuffer.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "render/shaders/QvEShaderResource.h"
#include "render/textures/QvETextureMovie.h"
#include "render/textures/QvETextureObject.h"
#include "render/textures/QvETextureProcedure.h"
#include "render/textures/QvETextureStats.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneHooks.h"

using namespace plat;

SQvETextureApp g_tTextureApp;

namespace {

constexpr float kNeverUsed = -QV_FLOAT_MAX;

struct STextureTable
{
    TQvEDArray<CQvETextureResource*> m_arrRecords;
    std::map<std::string, CQvETextureResource*> m_mapNames;
    bool m_bDestroying = false;
    std::thread::id m_MainThread = std::this_thread::get_id();
    double m_fTotalMemory = 0.0;
    double m_fBudget = -1.0;
    std::string m_sLookupFolder;
    bool m_bLookupEnabled = false;
};

STextureTable& Table()
{
    static STextureTable table;
    return table;
}

// Key: the last 64 characters of the name, upper-cased.
std::string MakeTextureKey(const char* name)
{
    const size_t n = std::strlen(name);
    std::string key(n > 64 ? name + (n - 64) : name);
    for (char& c : key)
        c = static_cast<char>(QvToUpper(static_cast<unsigned char>(c)));
    return key;
}

bool IsMainThread() { return std::this_thread::get_id() == Table().m_MainThread; }

// From the request that sets the pending flag until it clears it, the build
// is the only writer of the record's device objects, sizes, format and file
// fields; clearing the flag publishes them. Others test the flag before they
// read any of those fields.
bool BuildPending(const CQvETextureResource* res)
{
    return (res->m_uFlags.load(std::memory_order_acquire) & QV_TEXTURE_BUILD_PENDING) != 0;
}

// Sets the pending flag; false when a build was already pending.
bool ClaimBuild(CQvETextureResource* res)
{
    return (res->m_uFlags.fetch_or(QV_TEXTURE_BUILD_PENDING, std::memory_order_acq_rel) & QV_TEXTURE_BUILD_PENDING) ==
           0;
}

void EndBuild(CQvETextureResource* res)
{
    res->m_uFlags.fetch_and(~QV_TEXTURE_BUILD_PENDING, std::memory_order_release);
}

// A writer outside the build waits for it first.
void WaitForBuild(const CQvETextureResource* res)
{
    if (BuildPending(res))
        CQvETexture::GetPool().WaitIdle();
}

// The requested size and format are what a pending build is estimated from
// (GetInfo), so they change under the texture lock.
void SetRequestedImage(CQvETextureResource* res, uint32_t width, uint32_t height, D3DFORMAT format)
{
    CQvETexture::GetLock().LockWrite();
    res->m_uWidth = res->m_uRequestedWidth = width;
    res->m_uHeight = res->m_uRequestedHeight = height;
    res->m_eFormat = format;
    CQvETexture::GetLock().UnlockWrite();
}

float AppTime() { return g_tTextureApp.m_pfnAppTime ? g_tTextureApp.m_pfnAppTime() : 0.0f; }

IDirect3DDevice9* Device() { return g_pQvED3DDevice ? g_pQvED3DDevice->m_pDevice : nullptr; }

bool CheckResult(HRESULT hr, const char* text)
{
    if (g_pQvED3DDevice)
        return g_pQvED3DDevice->CheckResult(hr, text);
    if (FAILED(hr))
        LogResult(hr, "%s", text);
    return FAILED(hr);
}

bool EndsWithNoCase(const CQvEString& text, const char* tail)
{
    const size_t n = text.Length(), m = std::strlen(tail);
    return n >= m && QvStrICmp(text.c_str() + (n - m), tail) == 0;
}

// Reads a whole file through the file manager; false when it does not open.
bool ReadFileBytes(const char* name, std::vector<uint8_t>& bytes)
{
    CQvEFile* file = CQvEFileManager::Open(name, QVFILE_READ, false);
    if (!file)
        return false;
    const uint32_t size = file->Size();
    bool ok = size <= kMaxImageFileBytes;
    if (ok)
    {
        bytes.resize(size);
        ok = size == 0 || file->Read(bytes.data(), size) == size;
    }
    file->Close();
    return ok;
}

void ResolveFileName(CQvETextureResource* res)
{
    if (!res->m_FileName.IsEmpty() || (res->m_uFlags & (QV_TEXTURE_MOVIE | QV_TEXTURE_RENDER_TARGET)))
        return;
    const char* name = res->m_Name.c_str();
    const size_t n = std::strlen(name);
    const bool absolute = (n >= 2 && name[0] == '\\') ||
                          (n >= 2 && ((name[0] | 0x20) >= 'a' && (name[0] | 0x20) <= 'z') && name[1] == ':');
    std::string base =
        absolute ? std::string(name) : std::string(g_tTextureApp.m_sDataFolder.c_str()) + "Textures\\" + name;
    for (const char* ext : {".dds", ".tga", ".jpg", ".png", ".qobj"})
    {
        const std::string candidate = base + ext;
        if (CQvEFileManager::Exists(candidate.c_str()))
        {
            res->m_FileName = candidate.c_str();
            return;
        }
    }
    // A name with its folder and extension from the data folder's root (a mod's atlas sheet,
    // "MODS\<name>\textures\<sheet>.png").
    const char* dot = std::strrchr(name, '.');
    if (!absolute && dot && !std::strchr(dot, '\\'))
    {
        const std::string whole = std::string(g_tTextureApp.m_sDataFolder.c_str()) + name;
        if (CQvEFileManager::Exists(whole.c_str()))
        {
            res->m_FileName = whole.c_str();
            return;
        }
    }
    res->m_bMissing = true;
}

// Reads a texture object file: its size, and (when asked) its computed image.
bool ReadTextureObject(const char* fileName, uint32_t& width, uint32_t& height, std::vector<CQvEColor>* image)
{
    width = height = 0;
    CQvEObjectDesc* desc = CQvEObjectDesc::GetType(CQvETextureObject::s_iType);
    if (!desc || !fileName)
        return false;
    CQvEUtilFileTXT file(fileName);
    CQvEString token;
    if (file.IsEmpty() || !file.GetToken(token) || !(token == desc->GetName()))
        return false;
    CQvETextureObject object;
    desc->Read(file, token, &object);
    uint32_t w = 0, h = 0;
    if (!object.m_pTP || !object.m_pTP->GetSize(w, h) || w == 0 || h == 0)
        return false;
    // A procedure's size is data: no image beyond 16 million texels.
    constexpr uint64_t kMaxTexels = 1ull << 24;
    if (uint64_t(w) * h > kMaxTexels)
    {
        LogPrintf("#¡[Textures] La textura '%s' es demasiado grande (%ux%u)\n", fileName, w, h);
        return false;
    }
    width = w;
    height = h;
    if (image)
    {
        object.m_pTP->Compute(w, h, *image);
        if (image->size() != size_t(w) * h)
            return false;
    }
    return true;
}

void GetImageInfo(CQvETextureResource* res, const uint8_t* bytes, uint32_t size, const char* fileName)
{
    if (EndsWithNoCase(CQvEString(fileName), ".qobj"))
    {
        uint32_t w = 0, h = 0;
        if (ReadTextureObject(fileName, w, h, nullptr))
        {
            SetRequestedImage(res, w, h, D3DFMT_DXT5);
            res->m_bMissing = false;
        }
        return;
    }
    D3DXIMAGE_INFO info{};
    if (SUCCEEDED(D3DXGetImageInfoFromFileInMemory(bytes, size, &info)))
    {
        SetRequestedImage(res, info.Width, info.Height, info.Format);
        res->m_bMissing = false;
    }
    else
    {
        LogPrintf("#![Textures] La textura '%s' no se ha podido leer\n", fileName);
    }
}

void EmptyDDSImage(CQvETextureResource* res)
{
    res->m_arrDDSImage.SetCount(QV_DDS_HEADER_BYTES, false);
    std::memset(res->m_arrDDSImage.data, 0, QV_DDS_HEADER_BYTES);
}

bool DDSImageEmpty(const CQvETextureResource* res) { return res->m_arrDDSImage.count <= QV_DDS_HEADER_BYTES; }

uint32_t ReadU32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

void WriteU32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

void AddReferenceLocked(CQvETextureResource* res)
{
    CQvETexture::GetLock().LockWrite();
    ++res->m_uReferences;
    CQvETexture::GetLock().UnlockWrite();
}

// Removes one reference; the last one takes the record out of the table and
// deletes it. Called under the lock.
void ReleaseReferenceLocked(CQvETextureResource* res)
{
    STextureTable& table = Table();
    if (table.m_bDestroying || res->m_uReferences == 0)
        return;
    if (--res->m_uReferences != 0)
    {
        // Only the copy thread of a movie is left: stop it, so that its
        // reference goes too (a movie nobody shows never plays on).
        if (res->m_uReferences == 1 && (res->m_uFlags & QV_TEXTURE_MOVIE))
            CQvETextureMovie::StopIfOnlyThreadHolds(static_cast<CQvETextureMovieResource*>(res));
        return;
    }
    const uint32_t index = static_cast<uint32_t>(res->m_iIndex);
    if (index < table.m_arrRecords.count && table.m_arrRecords[index] == res)
    {
        table.m_arrRecords.RemoveAt(index, true);
        if (index < table.m_arrRecords.count)
            table.m_arrRecords[index]->m_iIndex = static_cast<int32_t>(index);
    }
    auto it = table.m_mapNames.find(MakeTextureKey(res->m_Name.c_str()));
    if (it != table.m_mapNames.end() && it->second == res)
        table.m_mapNames.erase(it);
    if (res->m_uFlags & QV_TEXTURE_MOVIE)
        CQvETextureMovie::Stop(static_cast<CQvETextureMovieResource*>(res));
    delete res;
}

} // namespace

bool QvETextureDeviceFine()
{
    IDirect3DDevice9* device = Device();
    return device && !g_pQvED3DDevice->m_bLost && device->TestCooperativeLevel() == D3D_OK;
}

void QvETextureReleaseReferenceLocked(CQvETextureResource* res) { ReleaseReferenceLocked(res); }

void QvETextureAddReference(CQvETextureResource* res) { AddReferenceLocked(res); }

void QvETextureSetFormat(CQvETextureResource* res, D3DFORMAT format)
{
    CQvETexture::GetLock().LockWrite();
    res->m_eFormat = format;
    CQvETexture::GetLock().UnlockWrite();
}

void QvETextureReleaseReference(CQvETextureResource* res)
{
    CQvETexture::GetLock().LockWrite();
    ReleaseReferenceLocked(res);
    CQvETexture::GetLock().UnlockWrite();
}

namespace {

void QueueBuild(CQvETextureResource* res)
{
    CQvETexture::GetPool().Queue([res] { QvETextureBuild(res); });
}

void UploadBitmap(CQvETextureResource* res, const uint8_t* bytes, uint32_t size)
{
    IDirect3DTexture9* texture = nullptr;
    const UINT levels = (res->m_uFlags & QV_TEXTURE_ONE_LEVEL) ? 1 : D3DX_DEFAULT;
    const HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(Device(), bytes, size, D3DX_DEFAULT, D3DX_DEFAULT, levels, 0,
                                                           D3DFMT_UNKNOWN, res->m_ePool, D3DX_FILTER_LINEAR,
                                                           D3DX_FILTER_POINT, 0, nullptr, nullptr, &texture);
    if (FAILED(hr))
    {
        LogResult(hr, "Error al upload el bitmap de la textura:'%s'\n", res->m_Name.c_str());
        CheckResult(hr, "UploadBitmap");
        return;
    }
    res->m_pTexture = texture;
    CQvETexture::ComputeTextureMemory();
}

void BuildRenderTarget(CQvETextureResource* res)
{
    IDirect3DDevice9* device = Device();
    if (!device)
        return;
    CQvETexture::MakeRoom(double(res->m_uWidth) * res->m_uHeight * (CQvETexture::GetBitsPerPixel(res->m_eFormat) / 8));
    DWORD usage = D3DUSAGE_RENDERTARGET;
    if (res->m_uFlags & QV_TEXTURE_AUTOGEN_MIPS)
        usage |= D3DUSAGE_AUTOGENMIPMAP;
    UINT width = res->m_uRequestedWidth, height = res->m_uRequestedHeight, levels = 1;
    D3DFORMAT format = res->m_eFormat;
    D3DXCheckTextureRequirements(device, &width, &height, &levels, usage, &format, res->m_ePool);
    if (width != res->m_uRequestedWidth || height != res->m_uRequestedHeight)
        LogPrintf("#?[Texture]Se ha pedido crear una textura RenderTarget de %dx%d, pero se creará de %dx%d por "
                  "requerimientos de tarjeta. ('%s')\n",
                  res->m_uRequestedWidth, res->m_uRequestedHeight, width, height, res->m_pShortName);
    res->m_uWidth = width;
    res->m_uHeight = height;
    QvETextureSetFormat(res, format);
    const bool multisampled = (res->m_uFlags & QV_TEXTURE_MULTISAMPLED) && g_pQvED3DDevice &&
                              g_pQvED3DDevice->m_tBackBufferDesc.MultiSampleType != D3DMULTISAMPLE_NONE;
    if (res->m_uFlags & QV_TEXTURE_CUBE)
    {
        IDirect3DCubeTexture9* cube = nullptr;
        if (CheckResult(device->CreateCubeTexture(width, 1, usage, format, res->m_ePool, &cube, nullptr),
                        "#!Error en CreateCubeTexture"))
            return;
        res->m_pTexture = cube;
    }
    else
    {
        IDirect3DTexture9* texture = nullptr;
        if (CheckResult(device->CreateTexture(width, height, 1, usage, format, res->m_ePool, &texture, nullptr),
                        "#!Error en CreateTexture"))
            return;
        res->m_pTexture = texture;
        if (multisampled)
        {
            const D3DSURFACE_DESC& bb = g_pQvED3DDevice->m_tBackBufferDesc;
            if (CheckResult(device->CreateRenderTarget(width, height, format, bb.MultiSampleType, bb.MultiSampleQuality,
                                                       FALSE, &res->m_pSurface, nullptr),
                            "#!Error en CreateRenderTarget"))
                return;
        }
        if (!res->m_pSurface &&
            CheckResult(texture->GetSurfaceLevel(0, &res->m_pSurface), "#!Error en GetSurfaceLevel de textura"))
            return;
    }
    if (res->m_uFlags & QV_TEXTURE_OWN_DEPTH)
    {
        const D3DSURFACE_DESC& bb = g_pQvED3DDevice->m_tBackBufferDesc;
        const D3DFORMAT depth = g_pQvED3DDevice->m_tPresentParams.AutoDepthStencilFormat != D3DFMT_UNKNOWN
                                    ? g_pQvED3DDevice->m_tPresentParams.AutoDepthStencilFormat
                                    : D3DFMT_D24S8;
        CheckResult(device->CreateDepthStencilSurface(
                        width, height, depth, multisampled ? bb.MultiSampleType : D3DMULTISAMPLE_NONE,
                        multisampled ? bb.MultiSampleQuality : 0, FALSE, &res->m_pDepthSurface, nullptr),
                    "Error al CreateDepthStencilSurface de textura");
    }
    CQvETexture::ComputeTextureMemory();
}

} // namespace

// ---------------------------------------------------------------------------
// Records

CQvETextureResource::CQvETextureResource() { EmptyDDSImage(this); }

CQvETextureResource::~CQvETextureResource() { CQvETextureResource::ReleaseD3D(); }

void CQvETextureResource::ReleaseD3D()
{
    CQvED3DDevice::ReleaseResource(m_pSurface);
    CQvED3DDevice::ReleaseResource(m_pTexture);
    CQvED3DDevice::ReleaseResource(m_pDepthSurface);
    std::free(m_pBitmap);
    m_pBitmap = nullptr;
    m_uBitmapSize = 0;
}

// ---------------------------------------------------------------------------
// Handles

CQvETexture::CQvETexture(const CQvETexture& other) : m_pResource(other.m_pResource)
{
    // Once the table is destroyed its records are gone: a copy refers to nothing.
    if (Table().m_bDestroying)
        m_pResource = nullptr;
    else if (m_pResource)
        AddReferenceLocked(m_pResource);
}

CQvETexture& CQvETexture::operator=(const CQvETexture& other)
{
    if (Table().m_bDestroying)
    {
        m_pResource = nullptr;
        return *this;
    }
    if (this == &other || m_pResource == other.m_pResource)
        return *this;
    GetLock().LockWrite();
    CQvETextureResource* old = m_pResource;
    m_pResource = other.m_pResource;
    if (m_pResource)
        ++m_pResource->m_uReferences;
    if (old)
        ReleaseReferenceLocked(old);
    GetLock().UnlockWrite();
    return *this;
}

void CQvETexture::AddReference() { AddReferenceLocked(m_pResource); }

void CQvETexture::Load(const char* name, uint32_t flags)
{
    if (!name)
        name = "";
    STextureTable& table = Table();
    // The handle's record went with the table: it is not even read.
    if (table.m_bDestroying)
    {
        Release();
        return;
    }
    if (m_pResource && QvStrICmp(m_pResource->m_Name.c_str(), name) == 0)
        return;
    GetLock().LockWrite();
    if (m_pResource)
    {
        ReleaseReferenceLocked(m_pResource);
        m_pResource = nullptr;
    }
    const std::string key = MakeTextureKey(name);
    auto it = table.m_mapNames.find(key);
    if (it != table.m_mapNames.end())
    {
        m_pResource = it->second;
        ++m_pResource->m_uReferences;
        GetLock().UnlockWrite();
        return;
    }
    CQvETextureResource* res = (flags & QV_TEXTURE_MOVIE) ? new CQvETextureMovieResource : new CQvETextureResource;
    res->m_uReferences = 1;
    res->m_iIndex = static_cast<int32_t>(table.m_arrRecords.count);
    table.m_arrRecords.Append(res);
    table.m_mapNames.emplace(key, res);
    // Set up before the lock is left: other threads may find it from here on.
    res->m_uFlags = flags;
    res->m_Name = name;
    const char* slash = std::strrchr(res->m_Name.c_str(), '\\');
    res->m_pShortName = slash ? slash + 1 : res->m_Name.c_str();
    m_pResource = res;
    GetLock().UnlockWrite();

    // The file's size and format.
    ResolveFileName(res);
    if (!res->m_FileName.IsEmpty())
    {
        res->m_bMissing = true;
        std::vector<uint8_t> bytes;
        if (EndsWithNoCase(res->m_FileName, ".qobj"))
            GetImageInfo(res, nullptr, 0, res->m_FileName.c_str());
        else if (ReadFileBytes(res->m_FileName.c_str(), bytes))
            GetImageInfo(res, bytes.data(), static_cast<uint32_t>(bytes.size()), res->m_FileName.c_str());
        if ((flags & QV_TEXTURE_KEEP_DDS) && !res->m_bMissing && DDSImageEmpty(res))
            ReadDDSImage(res, res->m_FileName.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size()), true);
    }
    res->m_ePool = D3DPOOL_DEFAULT;
    res->m_fLastUse = kNeverUsed;
}

void CQvETexture::CreateRenderTarget(const char* name, uint32_t width, uint32_t height, D3DFORMAT format, bool ownDepth)
{
    Load(name, 0);
    CQvETextureResource* res = m_pResource;
    if (!res)
        return;
    WaitForBuild(res);
    res->m_uFlags |=
        QV_TEXTURE_RENDER_TARGET | QV_TEXTURE_CONTENTS_LOST | QV_TEXTURE_RENDER_TARGET_NEW | QV_TEXTURE_ONE_LEVEL;
    if (ownDepth)
        res->m_uFlags |= QV_TEXTURE_OWN_DEPTH;
    res->m_bMissing = false;
    SetRequestedImage(res, width, height, format == D3DFMT_UNKNOWN ? D3DFMT_A8R8G8B8 : format);
    std::free(res->m_pBitmap);
    res->m_pBitmap = nullptr;
    res->m_uBitmapSize = 0;
}

void CQvETexture::SetBitmap(const void* data, uint32_t size)
{
    CQvETextureResource* res = m_pResource;
    if (!res || !data || size == 0)
        return;
    WaitForBuild(res);
    res->ReleaseD3D();
    // 16-byte aligned, freed with the device objects.
    res->m_pBitmap = static_cast<uint8_t*>(std::aligned_alloc(16, (size + 15) & ~15u));
    if (!res->m_pBitmap)
        return;
    std::memcpy(res->m_pBitmap, data, size);
    res->m_uBitmapSize = size;
    res->m_bMissing = false;
}

void CQvETexture::Release()
{
    if (!m_pResource || Table().m_bDestroying)
    {
        m_pResource = nullptr;
        return;
    }
    GetLock().LockWrite();
    ReleaseReferenceLocked(m_pResource);
    m_pResource = nullptr;
    GetLock().UnlockWrite();
}

const char* CQvETexture::GetName() const { return m_pResource ? m_pResource->m_Name.c_str() : ""; }

// ---------------------------------------------------------------------------
// Building

void CQvETexture::Request()
{
    CQvETextureResource* res = m_pResource;
    if (!res || BuildPending(res) || res->m_pTexture)
        return;
    // A missing file texture is never built.
    if (res->m_bMissing && !(res->m_uFlags & (QV_TEXTURE_RENDER_TARGET | QV_TEXTURE_MOVIE)) && !res->m_pBitmap &&
        DDSImageEmpty(res))
        return;
    if (!ClaimBuild(res))
        return;
    AddReference();
    if (res->m_uFlags & QV_TEXTURE_RENDER_TARGET)
        QvETextureBuild(res);
    else
        QueueBuild(res);
}

bool CQvETexture::RequestIfRoom()
{
    CQvETextureResource* res = m_pResource;
    if (!res || BuildPending(res))
        return true;
    if (!MakeRoom(GetMemorySize()))
        return false;
    if (!ClaimBuild(res))
        return true;
    AddReference();
    QueueBuild(res);
    res->m_fLastUse = AppTime();
    return true;
}

void QvETextureBuild(CQvETextureResource* res)
{
    if (!res->m_pTexture)
    {
        const uint32_t flags = res->m_uFlags;
        if (flags & QV_TEXTURE_MOVIE)
        {
            CQvETextureMovie::Restore(static_cast<CQvETextureMovieResource*>(res));
        }
        else if (flags & QV_TEXTURE_RENDER_TARGET)
        {
            BuildRenderTarget(res);
        }
        else if (res->m_pBitmap)
        {
            UploadBitmap(res, res->m_pBitmap, res->m_uBitmapSize);
        }
        else if (res->m_FileName.IsEmpty() && !DDSImageEmpty(res))
        {
            // A generated image: its DDS image outlives the device objects, so it rebuilds after a reset.
            UploadBitmap(res, res->m_arrDDSImage.data, res->m_arrDDSImage.count);
        }
        else
        {
            CQvETexture handle;
            handle.m_pResource = res;
            handle.CreateFromFile();
            handle.m_pResource = nullptr;
            CQvETexture::ComputeTextureMemory();
        }
    }
    EndBuild(res);
    QvETextureReleaseReference(res);
}

HRESULT CQvETexture::CreateFromFile()
{
    CQvETextureResource* res = m_pResource;
    if (!res || res->m_bMissing || !QvETextureDeviceFine())
        return E_FAIL;
    IDirect3DDevice9* device = Device();
    UINT skip = static_cast<UINT>(std::max(g_tTextureApp.m_iSkipLevels, 0));
    if ((res->m_uFlags & QV_TEXTURE_FULL_QUALITY) || g_pQvED3DDevice->m_bLowVideoMemory)
        skip = 0;
    ResolveFileName(res);
    if (res->m_FileName.IsEmpty())
        return E_FAIL;
    const bool computed = EndsWithNoCase(res->m_FileName, ".qobj");
    std::vector<uint8_t> fileBytes;
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
    if (!computed && (DDSImageEmpty(res) || (res->m_uFlags & QV_TEXTURE_KEEP_DDS)))
    {
        if (!ReadFileBytes(res->m_FileName.c_str(), fileBytes))
        {
            LogPrintf("#![Textures] La textura '%s' no se ha podido abrir\n", res->m_FileName.c_str());
            return D3DERR_INVALIDCALL;
        }
        bytes = fileBytes.data();
        size = static_cast<uint32_t>(fileBytes.size());
    }
    else
    {
        if (DDSImageEmpty(res))
        {
            uint32_t w = 0, h = 0;
            std::vector<CQvEColor> colours;
            const auto start = std::chrono::steady_clock::now();
            if (!ReadTextureObject(res->m_FileName.c_str(), w, h, &colours) || w < 1 || h < 1 ||
                colours.size() != size_t(w) * h)
            {
                LogPrintf("#¡Error en %s %s %d\n", __FILE__, "CQvETexture::CreateFromFile", __LINE__);
                return E_FAIL;
            }
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            LogPrintf("#*[Timing] CQvETextureObject::Compute %s en %.2f seg\n", res->m_FileName.c_str(), seconds);
            WriteDDSImage(res, {static_cast<int32_t>(w), static_cast<int32_t>(h), colours.data()});
        }
        bytes = res->m_arrDDSImage.data;
        size = res->m_arrDDSImage.count;
        // Cube map bit of the header's second capabilities word.
        if (size >= QV_DDS_HEADER_BYTES && (ReadU32(bytes + 112) & 0x200))
            res->m_uFlags |= QV_TEXTURE_CUBE;
    }
    GetImageInfo(res, bytes, size, computed ? "" : res->m_FileName.c_str());
    D3DXIMAGE_INFO info{};
    D3DXGetImageInfoFromFileInMemory(bytes, size, &info);
    UINT levels;
    D3DFORMAT format = res->m_eFormat;
    if (computed)
    {
        levels = D3DX_DEFAULT;
        format = D3DFMT_DXT5;
    }
    else if (res->m_uFlags & QV_TEXTURE_ONE_LEVEL)
        levels = 1;
    else
    {
        levels = info.MipLevels - skip;
        if (levels == 0)
            levels = 1;
    }
    HRESULT hr;
    if (info.ResourceType == D3DRTYPE_CUBETEXTURE)
        res->m_uFlags |= QV_TEXTURE_CUBE;
    if (res->m_uFlags & QV_TEXTURE_CUBE)
    {
        IDirect3DCubeTexture9* cube = nullptr;
        hr = D3DXCreateCubeTextureFromFileInMemory(device, bytes, size, &cube);
        res->m_pTexture = cube;
    }
    else
    {
        UINT width = D3DX_DEFAULT, height = D3DX_DEFAULT;
        UINT skipField = skip;
        if (skip != 0 && skip >= info.MipLevels)
        {
            width = std::max(info.Width >> skip, 1u);
            height = std::max(info.Height >> skip, 1u);
            skipField = info.MipLevels - 1;
        }
        // A skip larger than the chain wraps the unsigned count to a full chain.
        IDirect3DTexture9* texture = nullptr;
        hr = D3DXCreateTextureFromFileInMemoryEx(device, bytes, size, width, height, levels, 0, format, res->m_ePool,
                                                 D3DX_DEFAULT, D3DX_SKIP_DDS_MIP_LEVELS(skipField, D3DX_FILTER_BOX), 0,
                                                 nullptr, nullptr, &texture);
        res->m_pTexture = texture;
    }
    if (computed)
    {
        const uint32_t average = res->m_uAverageColor;
        EmptyDDSImage(res);
        res->m_uAverageColor = average;
    }
    if (FAILED(hr))
    {
        char folder[1024] = {};
        CQvEFileManager::GetCurrentDirectory(sizeof folder, folder);
        LogResult(hr, "#!Error al leer la textura:'%s' (directorio:'%s')\n", res->m_FileName.c_str(), folder);
        CheckResult(hr, "CQvETexture::CreateFromFile");
        res->m_pTexture = nullptr;
        res->m_bMissing = true;
        return hr;
    }
    if (res->m_pTexture)
    {
        D3DSURFACE_DESC desc{};
        if (res->m_pTexture->GetType() == D3DRTYPE_CUBETEXTURE)
            static_cast<IDirect3DCubeTexture9*>(res->m_pTexture)->GetLevelDesc(0, &desc);
        else
            static_cast<IDirect3DTexture9*>(res->m_pTexture)->GetLevelDesc(0, &desc);
        res->m_uWidth = desc.Width;
        res->m_uHeight = desc.Height;
    }
    return hr;
}

IDirect3DBaseTexture9** CQvETexture::GetD3DBaseTexture()
{
    static IDirect3DBaseTexture9* s_pNone = nullptr;
    CQvETextureResource* res = m_pResource;
    if (!res)
        return &s_pNone;
    res->m_fLastUse = AppTime();
    const bool pending = BuildPending(res);
    const auto buildable = [res] {
        return (!res->m_bMissing && !res->m_FileName.IsEmpty()) || res->m_pBitmap ||
               (res->m_uFlags & (QV_TEXTURE_MOVIE | QV_TEXTURE_RENDER_TARGET)) || !DDSImageEmpty(res);
    };
    if ((pending || (!res->m_pTexture && buildable())) && QvETextureDeviceFine())
    {
        const auto start = std::chrono::steady_clock::now();
        if (pending)
        {
            // Its size is known once the build has published it.
            GetPool().WaitIdle();
            MakeRoom(GetMemorySize());
        }
        else
        {
            MakeRoom(GetMemorySize());
            const std::string fileName = res->m_FileName.c_str();
            if (ClaimBuild(res))
            {
                AddReference();
                QueueBuild(res);
            }
            if (g_tTextureApp.m_pfnPreloadNearCamera)
                g_tTextureApp.m_pfnPreloadNearCamera(fileName.c_str());
        }
        GetPool().WaitIdle();
        ComputeTextureMemory();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        LogPrintf("#*[Timing] PreloadTexturesNearCamera por %s en %.2f seg\n", res->m_pShortName, seconds);
    }
    else if (pending)
    {
        // The caller reads the field: the build must not be writing it.
        GetPool().WaitIdle();
    }
    return &res->m_pTexture;
}

IDirect3DBaseTexture9* CQvETexture::GetBuiltTexture() const
{
    return m_pResource && !BuildPending(m_pResource) ? m_pResource->m_pTexture : nullptr;
}

void CQvETexture::ResolveMultisample()
{
    CQvETextureResource* res = m_pResource;
    if (!res || !(res->m_uFlags & QV_TEXTURE_MULTISAMPLED) || BuildPending(res) || !res->m_pTexture ||
        !res->m_pSurface || !Device() || g_pQvED3DDevice->m_tBackBufferDesc.MultiSampleType == D3DMULTISAMPLE_NONE ||
        res->m_pTexture->GetType() == D3DRTYPE_CUBETEXTURE)
        return;
    IDirect3DSurface9* level0 = nullptr;
    if (FAILED(static_cast<IDirect3DTexture9*>(res->m_pTexture)->GetSurfaceLevel(0, &level0)) || !level0)
    {
        LogPrintf("#![CQvETexture] Error en GetSurfaceLevel\n");
        return;
    }
    if (level0 != res->m_pSurface)
        Device()->StretchRect(res->m_pSurface, nullptr, level0, nullptr, D3DTEXF_NONE);
    level0->Release();
    res->m_uFlags &= ~QV_TEXTURE_NEEDS_RESOLVE;
}

namespace {

// Draws the image's pixels, clamped to 0..1, into the render target in use, in tiles of 64 by 64 pixels.
void PaintImage(const SQvEFloatImage& image)
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!d || !d->m_pDevice || image.m_iWidth < 1 || image.m_iHeight < 1 || !image.m_pColors)
        return;
    CQvEShader shader("Vertex_Alpha");
    if (!shader.GetResource())
        shader.LoadFromFile("Vertex_Alpha", "Vertex_Alpha");
    // The pixels replace what the target holds: the vertex-colour effect blends, so its blend is switched off here.
    CQvEShaderResource* resource = shader.GetResource();
    const uint32_t savedBlendOp = resource ? resource->m_uPassBlendOp : 255;
    if (resource)
        resource->m_uPassBlendOp = QVEBLENDOP_NO;
    const uint32_t savedKey = g_uShaderContextKey;
    g_uShaderContextKey = CQvEAppContext::GetMask("TexturePaintAux");
    if (d->IsScreenMatrixOutOfDate())
        d->UpdateScreenMatrix();
    d->SetTransform(D3DTS_WORLD, CQvEMatrix());

    constexpr uint32_t kTile = 64;
    constexpr uint32_t kSide = kTile + 1;
    constexpr DWORD kFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE;
    CQvEIndexBuffer indices;
    indices.Create(kTile * kTile * 6, true);
    indices.FillGrid(kTile, kTile);
    CQvEVertexBuffer vertices;
    vertices.Create(kSide * kSide * 16, false);
    const int32_t w = image.m_iWidth, h = image.m_iHeight;
    for (int32_t tx = 0; tx < w; tx += int32_t(kTile))
        for (int32_t ty = 0; ty < h; ty += int32_t(kTile))
        {
            auto* p = static_cast<uint8_t*>(vertices.Lock(kSide * kSide * 16));
            if (!p)
                continue;
            for (uint32_t gy = 0; gy < kSide; ++gy)
                for (uint32_t gx = 0; gx < kSide; ++gx, p += 16)
                {
                    const int32_t x = tx + int32_t(gx), y = ty + int32_t(gy);
                    CQvEVector3 position(float(x) - 0.5f, float(y) - 0.5f, 0.0f);
                    position.TransformCoord(d->m_mScreen);
                    // The image is stored column by column; the grid's far edge takes the last pixel.
                    CQvEColor c = image.m_pColors[size_t(std::min(x, w - 1)) * size_t(h) + size_t(std::min(y, h - 1))];
                    c.r = std::clamp(c.r, 0.0f, 1.0f);
                    c.g = std::clamp(c.g, 0.0f, 1.0f);
                    c.b = std::clamp(c.b, 0.0f, 1.0f);
                    c.a = std::clamp(c.a, 0.0f, 1.0f);
                    const uint32_t argb = c.ToARGB();
                    std::memcpy(p, &position.x, 12);
                    std::memcpy(p + 12, &argb, 4);
                }
            vertices.Unlock();
            vertices.DrawIndexed(kFormat, indices, kTile * kTile * 2, &shader);
        }
    g_uShaderContextKey = savedKey;
    if (resource)
        resource->m_uPassBlendOp = savedBlendOp;
}

} // namespace

void CQvETexture::SetImage(const SQvEFloatImage& image)
{
    CQvETextureResource* res = m_pResource;
    if (!res || image.m_iWidth < 1 || image.m_iHeight < 1 || !image.m_pColors)
        return;
    WaitForBuild(res);
    if (!(res->m_uFlags & QV_TEXTURE_RENDER_TARGET))
    {
        res->ReleaseD3D();
        res->m_bMissing = false;
        WriteDDSImage(res, image);
        GetImageInfo(res, res->m_arrDDSImage.data, res->m_arrDDSImage.count, "");
        // The build uploads the DDS image.
        Request();
        return;
    }
    Request();
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!d || !d->m_pDevice || !res->m_pTexture)
        return;
    const bool openScene = !d->m_bInScene;
    if (openScene)
        d->m_pDevice->BeginScene();
    CQvERenderTargetScope scope;
    scope.Begin(*this, 0, 15, false);
    PaintImage(image);
    scope.End();
    if (openScene)
        d->m_pDevice->EndScene();
}

// ---------------------------------------------------------------------------
// Memory

uint32_t CQvETexture::GetBitsPerPixel(D3DFORMAT format, bool* compressed)
{
    if (compressed)
        *compressed = false;
    switch (static_cast<uint32_t>(format))
    {
    case 20: return 24;
    case 21:
    case 22:
    case 75:
    case 114: return 32;
    case 36:
    case 113: return 64;
    case 41: return 8;
    case 51:
    case 80: return 16;
    default: break;
    }
    if (format == D3DFMT_DXT1)
    {
        if (compressed)
            *compressed = true;
        return 4;
    }
    if (format == D3DFMT_DXT3 || format == D3DFMT_DXT5)
    {
        if (compressed)
            *compressed = true;
        return 8;
    }
    return 0;
}

uint32_t CQvETexture::GetMemorySize() const
{
    const CQvETextureResource* res = m_pResource;
    if (!res)
        return 0;
    return res->m_uWidth * res->m_uHeight * (GetBitsPerPixel(res->m_eFormat) / 8);
}

void CQvETexture::GetInfo(uint32_t& width, uint32_t& height, uint32_t& bitsPerPixel, uint32_t& lastMipLevel,
                          double& bytes, bool& cube) const
{
    width = height = bitsPerPixel = lastMipLevel = 0;
    bytes = 0.0;
    cube = false;
    const CQvETextureResource* res = m_pResource;
    if (!res)
        return;
    cube = (res->m_uFlags & QV_TEXTURE_CUBE) != 0;
    if (BuildPending(res))
    {
        // Estimated from the size asked for; the build owns the rest.
        GetLock().LockWrite();
        width = res->m_uRequestedWidth;
        height = res->m_uRequestedHeight;
        bitsPerPixel = GetBitsPerPixel(res->m_eFormat);
        GetLock().UnlockWrite();
        const uint32_t larger = std::max(width, height);
        lastMipLevel = (res->m_uFlags & QV_TEXTURE_ONE_LEVEL) || larger == 0
                           ? 0
                           : static_cast<uint32_t>(std::floor(std::log2(double(larger))));
    }
    else if (res->m_pTexture)
    {
        bitsPerPixel = GetBitsPerPixel(res->m_eFormat);
        lastMipLevel = res->m_pTexture->GetLevelCount() - 1;
        D3DSURFACE_DESC desc{};
        if (res->m_pTexture->GetType() == D3DRTYPE_CUBETEXTURE)
            static_cast<IDirect3DCubeTexture9*>(res->m_pTexture)->GetLevelDesc(0, &desc);
        else
            static_cast<IDirect3DTexture9*>(res->m_pTexture)->GetLevelDesc(0, &desc);
        width = desc.Width;
        height = desc.Height;
    }
    else
    {
        bitsPerPixel = GetBitsPerPixel(res->m_eFormat);
        return;
    }
    for (uint32_t i = 0; i <= lastMipLevel; ++i)
        bytes += double(width) * height * bitsPerPixel / 8.0 * std::pow(0.25, double(i));
}

double CQvETexture::GetBudget()
{
    STextureTable& table = Table();
    if (table.m_fBudget < 0.0)
    {
        uint32_t mib = g_tTextureApp.m_uVideoMemoryMiB;
        if (mib > 4095)
            mib = 4095;
        if (mib == 0)
            mib = 512;
        uint32_t p = 1;
        while (p * 2 < mib)
            p *= 2;
        table.m_fBudget = std::floor(p * 0.8) * 1024.0 * 1024.0;
    }
    return table.m_fBudget;
}

void CQvETexture::ResetBudget() { Table().m_fBudget = -1.0; }

double CQvETexture::GetTotalMemory() { return Table().m_fTotalMemory; }

bool CQvETexture::MakeRoom(double bytes)
{
    if (!IsMainThread())
        return true;
    STextureTable& table = Table();
    const double budget = GetBudget();
    while (table.m_fTotalMemory > budget - bytes)
    {
        CQvETextureResource* oldest = nullptr;
        GetLock().LockWrite();
        for (uint32_t i = 0; i < table.m_arrRecords.count; ++i)
        {
            CQvETextureResource* res = table.m_arrRecords[i];
            if (!BuildPending(res) && res->m_pTexture && !(res->m_uFlags & QV_TEXTURE_RENDER_TARGET) &&
                (!oldest || res->m_fLastUse < oldest->m_fLastUse))
                oldest = res;
        }
        // Held while it is released: a movie's copy thread may drop the last other reference.
        if (oldest)
            ++oldest->m_uReferences;
        GetLock().UnlockWrite();
        if (!oldest)
            return false;
        const bool recent = oldest->m_fLastUse > AppTime() - 1.0f;
        if (!recent)
            oldest->ReleaseD3D();
        QvETextureReleaseReference(oldest);
        if (recent)
            return false;
        ComputeTextureMemory();
    }
    return true;
}

namespace {
std::atomic<bool> s_bStatsRequested{false};
} // namespace

void QvEUpdateTextureStats()
{
    if (IsMainThread() && s_bStatsRequested.load(std::memory_order_relaxed))
        CQvETexture::ComputeTextureMemory();
}

void CQvETexture::ComputeTextureMemory()
{
    // A build that ends on a worker asks for the sum; the main thread's frame makes it.
    if (!IsMainThread())
    {
        s_bStatsRequested.store(true, std::memory_order_relaxed);
        return;
    }
    s_bStatsRequested.store(false, std::memory_order_relaxed);
    STextureTable& table = Table();
    double total = 0.0;
    GetLock().LockWrite();
    // Copied so that GetInfo runs without the lock; each record is held meanwhile.
    std::vector<CQvETextureResource*> records(table.m_arrRecords.data,
                                              table.m_arrRecords.data + table.m_arrRecords.count);
    for (CQvETextureResource* res : records)
        ++res->m_uReferences;
    GetLock().UnlockWrite();
    for (CQvETextureResource* res : records)
    {
        // A texture still being built is counted once it is built.
        if (BuildPending(res))
            continue;
        CQvETexture handle;
        handle.m_pResource = res;
        uint32_t w, h, bpp, last;
        double bytes;
        bool cube;
        handle.GetInfo(w, h, bpp, last, bytes, cube);
        handle.m_pResource = nullptr;
        if (res->m_pTexture)
            total += std::trunc(bytes);
    }
    GetLock().LockWrite();
    for (CQvETextureResource* res : records)
        ReleaseReferenceLocked(res);
    GetLock().UnlockWrite();
    table.m_fTotalMemory = total;
}

// ---------------------------------------------------------------------------
// Table-wide operations

void CQvETexture::ResetUsageTimes()
{
    GetLock().LockWrite();
    for (uint32_t i = 0; i < Table().m_arrRecords.count; ++i)
        Table().m_arrRecords[i]->m_fLastUse = kNeverUsed;
    GetLock().UnlockWrite();
}

void CQvETexture::SetLookupFolder(const char* folder, bool enabled)
{
    Table().m_sLookupFolder = folder ? folder : "";
    Table().m_bLookupEnabled = enabled;
}

const char* CQvETexture::GetLookupFolder() { return Table().m_sLookupFolder.c_str(); }

void CQvETexture::RestoreAll()
{
    STextureTable& table = Table();
    const float now = AppTime();
    std::vector<CQvETextureResource*> records;
    GetLock().LockWrite();
    for (auto& entry : table.m_mapNames)
    {
        ++entry.second->m_uReferences;
        records.push_back(entry.second);
    }
    GetLock().UnlockWrite();
    // Requests run outside the lock: a render target builds at once.
    for (CQvETextureResource* res : records)
    {
        if (!BuildPending(res) && !res->m_pTexture &&
            ((res->m_uFlags & QV_TEXTURE_RENDER_TARGET) || res->m_fLastUse > now - 1.0f))
        {
            if (res->m_uFlags & QV_TEXTURE_MOVIE)
                CQvETextureMovie::RestoreAndResume(static_cast<CQvETextureMovieResource*>(res));
            else
            {
                CQvETexture handle;
                handle.m_pResource = res;
                handle.Request();
                handle.m_pResource = nullptr;
            }
        }
    }
    GetLock().LockWrite();
    for (CQvETextureResource* res : records)
        ReleaseReferenceLocked(res);
    GetLock().UnlockWrite();
}

void CQvETexture::OnLostDevice()
{
    // Builds still waiting finish first: they may be creating objects right now.
    GetPool().WaitIdle();
    GetLock().LockWrite();
    for (uint32_t i = 0; i < Table().m_arrRecords.count; ++i)
    {
        CQvETextureResource* res = Table().m_arrRecords[i];
        if (res->m_ePool != D3DPOOL_DEFAULT)
            continue;
        res->ReleaseD3D();
        if (res->m_uFlags & QV_TEXTURE_RENDER_TARGET)
            res->m_uFlags |= QV_TEXTURE_CONTENTS_LOST;
    }
    GetLock().UnlockWrite();
}

void CQvETexture::ReleaseAllD3D()
{
    GetPool().WaitIdle();
    GetLock().LockWrite();
    for (uint32_t i = 0; i < Table().m_arrRecords.count; ++i)
        Table().m_arrRecords[i]->ReleaseD3D();
    GetLock().UnlockWrite();
}

void CQvETexture::DestroyAll()
{
    STextureTable& table = Table();
    GetPool().WaitIdle();
    // Movie threads hold references: they are stopped and waited for first.
    std::vector<CQvETextureMovieResource*> movies;
    GetLock().LockWrite();
    for (uint32_t i = 0; i < table.m_arrRecords.count; ++i)
        if (table.m_arrRecords[i]->m_uFlags & QV_TEXTURE_MOVIE)
        {
            ++table.m_arrRecords[i]->m_uReferences;
            movies.push_back(static_cast<CQvETextureMovieResource*>(table.m_arrRecords[i]));
        }
    GetLock().UnlockWrite();
    for (CQvETextureMovieResource* movie : movies)
    {
        CQvETextureMovie::Stop(movie);
        CQvETextureMovie::WaitForThread(movie);
    }
    GetLock().LockWrite();
    table.m_bDestroying = true;
    for (uint32_t i = table.m_arrRecords.count; i-- > 0;)
        delete table.m_arrRecords[i];
    table.m_arrRecords.SetCount(0);
    table.m_mapNames.clear();
    table.m_fTotalMemory = 0.0;
    GetLock().UnlockWrite();
}

void CQvETexture::CreateTable(uint32_t threads)
{
    STextureTable& table = Table();
    table.m_bDestroying = false;
    table.m_MainThread = std::this_thread::get_id();
    GetPool().Start(threads, true);
}

CQvEReadWriteLock& CQvETexture::GetLock()
{
    // Never destroyed: objects that hold textures (the registered stadium model among them) release them while
    // the program's statics are torn down.
    static CQvEReadWriteLock* const lock = new CQvEReadWriteLock;
    return *lock;
}

CQvEThreadPool& CQvETexture::GetPool()
{
    // No workers until the table is made with a count.
    static CQvEThreadPool pool(0);
    return pool;
}

const TQvEDArray<CQvETextureResource*>& CQvETexture::GetRecords() { return Table().m_arrRecords; }

void CQvETexture::InstallSceneHooks()
{
    g_tSceneHooks.resetTextureUseTimes = [] { CQvETexture::ResetUsageTimes(); };
    g_tSceneHooks.textureMemoryInUse = [] { return CQvETexture::GetTotalMemory(); };
    g_tTextureApp.m_pfnPreloadNearCamera = [](const char* reason) {
        if (CQvEScene* scene = CQvEScene::s_pCurrent)
            scene->PreloadTexturesNearCamera(reason);
    };
}

// ---------------------------------------------------------------------------
// In-memory DDS images

void CQvETexture::WriteDDSImage(CQvETextureResource* res, const SQvEFloatImage& image)
{
    const uint32_t w = static_cast<uint32_t>(image.m_iWidth), h = static_cast<uint32_t>(image.m_iHeight);
    res->m_arrDDSImage.SetCount(QV_DDS_HEADER_BYTES + w * h * 4, false);
    uint8_t* p = res->m_arrDDSImage.data;
    std::memset(p, 0, QV_DDS_HEADER_BYTES);
    std::memcpy(p, "DDS ", 4);
    WriteU32(p + 4, 124);
    WriteU32(p + 8, 0x1007);
    WriteU32(p + 12, h);
    WriteU32(p + 16, w);
    WriteU32(p + 20, w * 4);
    // Pixel format at offset 76.
    WriteU32(p + 76, 32);
    WriteU32(p + 80, 0x41);
    WriteU32(p + 88, 32);
    WriteU32(p + 92, 0xFF0000);
    WriteU32(p + 96, 0xFF00);
    WriteU32(p + 100, 0xFF);
    WriteU32(p + 104, 0xFF000000u);
    WriteU32(p + 108, 0x1000);
    uint8_t* out = p + QV_DDS_HEADER_BYTES;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x, out += 4)
            WriteU32(out, image.m_pColors[size_t(x) * h + y].ToARGB());
    ComputeAverageColour(res);
}

void CQvETexture::ReadDDSImage(CQvETextureResource* res, const char* name, const uint8_t* bytes, uint32_t size,
                               bool keepPixels)
{
    if (bytes && size >= QV_DDS_HEADER_BYTES && std::memcmp(bytes, "DDS ", 4) == 0 && ReadU32(bytes + 80) == 0x41)
    {
        const uint32_t h = ReadU32(bytes + 12), w = ReadU32(bytes + 16);
        // The pixels must really be there.
        const uint64_t pixelBytes = uint64_t(w) * h * 4;
        if (keepPixels && pixelBytes > size - QV_DDS_HEADER_BYTES)
        {
            LogPrintf("#*Formato de textura DDS no reconocido: %s\n", name);
            EmptyDDSImage(res);
            return;
        }
        LogPrintf("#*Leída textura DDS %s: %dx%d con %d bpp\n", name, w, h, 4);
        res->m_arrDDSImage.SetCount(QV_DDS_HEADER_BYTES + (keepPixels ? uint32_t(pixelBytes) : 0), false);
        std::memcpy(res->m_arrDDSImage.data, bytes, res->m_arrDDSImage.count);
        if (keepPixels)
            ComputeAverageColour(res);
        return;
    }
    LogPrintf("#*Formato de textura DDS no reconocido: %s\n", name);
    EmptyDDSImage(res);
}

void CQvETexture::ComputeAverageColour(CQvETextureResource* res)
{
    const uint8_t* p = res->m_arrDDSImage.data;
    if (res->m_arrDDSImage.count < QV_DDS_HEADER_BYTES)
        return;
    res->m_iLastColumn = static_cast<int32_t>(ReadU32(p + 16)) - 1;
    res->m_iLastRow = static_cast<int32_t>(ReadU32(p + 12)) - 1;
    const uint32_t pixels = (res->m_arrDDSImage.count - QV_DDS_HEADER_BYTES) / 4;
    if (pixels == 0)
        return;
    double sum[4] = {};
    for (uint32_t i = 0; i < pixels; ++i)
    {
        const uint32_t argb = ReadU32(p + QV_DDS_HEADER_BYTES + i * 4);
        for (int c = 0; c < 4; ++c)
            sum[c] += ((argb >> (8 * c)) & 0xFF) / 255.0;
    }
    CQvEColor average(float(sum[2] / pixels), float(sum[1] / pixels), float(sum[0] / pixels), float(sum[3] / pixels));
    res->m_uAverageColor = average.ToARGB();
}

namespace {

// The texture descriptor's members are texture handles.
static_assert(sizeof(CQvETexture) == QVE_TEXTURE_HANDLE_SIZE && alignof(CQvETexture) == QVE_TEXTURE_HANDLE_ALIGN);

class CTexturePort final : public IQvETexturePort
{
public:
    void Load(void* texture, const char* name, uint32_t flags) override
    {
        static_cast<CQvETexture*>(texture)->Load(name, flags);
    }
    const char* Name(const void* texture) override { return static_cast<const CQvETexture*>(texture)->GetName(); }
    void Construct(void* texture) override { new (texture) CQvETexture(); }
    void Destroy(void* texture) override { static_cast<CQvETexture*>(texture)->~CQvETexture(); }
};
CTexturePort s_tTexturePort;
const bool s_bTexturePort = (QvESetTexturePort(&s_tTexturePort), true);

} // namespace
