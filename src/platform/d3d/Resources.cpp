// Resources of the device stand-in: counts, ids, CPU copies and locks.
#include "platform/d3d/DeviceCore.h"

#include "platform/d3d/DeviceImpl.h"

#include <algorithm>
#include <cstring>

namespace plat::d3d {

CResourceBase::CResourceBase(CDevice* device, D3DPOOL pool) : m_pool(pool), m_pDevice(device)
{
    m_id = device ? device->Register(this) : 0;
}

CResourceBase::~CResourceBase()
{
    if (m_pDevice)
        m_pDevice->Unregister(this);
}

ULONG CResourceBase::DoRelease()
{
    const ULONG left = --m_refs;
    if (left == 0)
        Destroy();
    return left;
}

// --- images -----------------------------------------------------------------

HRESULT LockImage(CDevice* device, IUnknownLike* resource, SImage& image, D3DFORMAT format, D3DLOCKED_RECT* locked,
                  const RECT* rect, DWORD flags)
{
    if (!locked || image.locked)
        return D3DERR_INVALIDCALL;
    const SFormatInfo* f = GetFormatInfo(format);
    if (!f || f->depth)
        return D3DERR_INVALIDCALL;
    RECT r = {0, 0, static_cast<LONG>(image.width), static_cast<LONG>(image.height)};
    if (rect)
    {
        if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
            rect->right > r.right || rect->bottom > r.bottom)
            return D3DERR_INVALIDCALL;
        // Compressed images lock whole blocks.
        if (f->blockSize > 1 && (rect->left % 4 || rect->top % 4))
            return D3DERR_INVALIDCALL;
        r = *rect;
    }
    if (image.gpuNewer && !(flags & D3DLOCK_DISCARD))
    {
        if (!device || !device->ReadBack(resource))
            return D3DERR_INVALIDCALL;
    }
    if (image.bytes.size() != image.bytesNeeded)
        image.bytes.assign(image.bytesNeeded, 0);
    image.gpuNewer = false;
    image.locked = true;
    image.lockFlags = flags;
    const size_t row = static_cast<size_t>(r.top) / f->blockSize;
    const size_t col = static_cast<size_t>(r.left) / f->blockSize;
    locked->Pitch = static_cast<INT>(image.pitch);
    locked->pBits = image.bytes.data() + row * image.pitch + col * f->bytesPerBlock;
    return D3D_OK;
}

HRESULT UnlockImage(SImage& image)
{
    if (!image.locked)
        return D3DERR_INVALIDCALL;
    image.locked = false;
    if (!(image.lockFlags & D3DLOCK_READONLY))
        image.version++;
    return D3D_OK;
}

// --- surfaces ---------------------------------------------------------------

CSurface::CSurface(CDevice* device, UINT width, UINT height, D3DFORMAT format, DWORD usage, D3DMULTISAMPLE_TYPE ms,
                   DWORD quality, D3DPOOL pool)
    : CResourceBase(device, pool)
{
    m_desc = {format, D3DRTYPE_SURFACE, usage, pool, ms, quality, width, height};
    m_image.width = width;
    m_image.height = height;
    m_image.pitch = FormatPitch(format, width);
    m_image.bytesNeeded = FormatImageBytes(format, width, height, kMaxImageBytes);
    m_bValid = m_image.bytesNeeded != 0;
}

CSurface::CSurface(CTextureStore* owner, UINT face, UINT level)
    : CResourceBase(owner->Device(), owner->Pool()), m_pOwner(owner), m_uFace(face), m_uLevel(level)
{
    m_desc = owner->LevelDesc(level);
}

ULONG CSurface::AddRef() { return m_pOwner ? m_pOwner->StoreAddRef() : DoAddRef(); }

ULONG CSurface::Release() { return m_pOwner ? m_pOwner->StoreRelease() : DoRelease(); }

HRESULT CSurface::GetDevice(IDirect3DDevice9** device) { return CDevice::GiveDevice(Device(), device); }

SImage& CSurface::Image() { return m_pOwner ? m_pOwner->Image(m_uFace, m_uLevel) : m_image; }

D3DSURFACE_DESC CSurface::Desc() const { return m_desc; }

HRESULT CSurface::GetDesc(D3DSURFACE_DESC* desc)
{
    if (!desc)
        return D3DERR_INVALIDCALL;
    *desc = m_desc;
    return D3D_OK;
}

HRESULT CSurface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    if (m_pOwner)
        return m_pOwner->Lock(m_uFace, m_uLevel, locked, rect, flags);
    if (m_desc.MultiSampleType != D3DMULTISAMPLE_NONE)
        return D3DERR_INVALIDCALL;
    return LockImage(Device(), this, m_image, m_desc.Format, locked, rect, flags);
}

HRESULT CSurface::UnlockRect()
{
    if (m_pOwner)
        return m_pOwner->Unlock(m_uFace, m_uLevel);
    return UnlockImage(m_image);
}

// --- textures ---------------------------------------------------------------

CTextureStore::CTextureStore(CDevice* device, IDirect3DBaseTexture9* self, UINT width, UINT height, UINT levels,
                             bool cube, DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : CResourceBase(device, pool), m_pSelf(self), m_bCube(cube), m_usage(usage), m_format(format)
{
    UINT full = 1;
    for (UINT w = width, h = height; w > 1 || h > 1; w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1)
        ++full;
    m_uLevels = levels == 0 || levels > full ? full : levels;
    if (usage & D3DUSAGE_AUTOGENMIPMAP)
        m_uLevels = 1;
    const UINT faces = cube ? 6 : 1;
    m_aImages.resize(static_cast<size_t>(faces) * m_uLevels);
    for (UINT face = 0; face < faces; ++face)
        for (UINT level = 0; level < m_uLevels; ++level)
        {
            SImage& im = Image(face, level);
            im.width = width >> level ? width >> level : 1;
            im.height = height >> level ? height >> level : 1;
            im.pitch = FormatPitch(format, im.width);
            im.bytesNeeded = FormatImageBytes(format, im.width, im.height, kMaxImageBytes);
            if (!im.bytesNeeded || width == 0 || height == 0)
                m_bValid = false;
        }
    if (!m_bValid)
        return;
    m_aSurfaces.resize(m_aImages.size());
    for (UINT face = 0; face < faces; ++face)
        for (UINT level = 0; level < m_uLevels; ++level)
            m_aSurfaces[face * m_uLevels + level] = std::make_unique<CSurface>(this, face, level);
}

CTextureStore::~CTextureStore() = default;

D3DSURFACE_DESC CTextureStore::LevelDesc(UINT level) const
{
    const SImage& im = m_aImages[level];
    return {m_format, D3DRTYPE_SURFACE, m_usage, Pool(), D3DMULTISAMPLE_NONE, 0, im.width, im.height};
}

void CTextureStore::Destroy()
{
    if (auto* t = dynamic_cast<CTexture*>(m_pSelf))
        delete t;
    else
        delete static_cast<CCubeTexture*>(m_pSelf);
}

ULONG CTextureStore::StoreRelease() { return DoRelease(); }

HRESULT CTextureStore::Lock(UINT face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    if (face >= Faces() || level >= m_uLevels)
        return D3DERR_INVALIDCALL;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return LockImage(Device(), Surface(face, level), Image(face, level), m_format, locked, rect, flags);
}

HRESULT CTextureStore::Unlock(UINT face, UINT level)
{
    if (face >= Faces() || level >= m_uLevels)
        return D3DERR_INVALIDCALL;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return UnlockImage(Image(face, level));
}

CTextureStore* StoreOf(IDirect3DBaseTexture9* texture)
{
    if (auto* t = dynamic_cast<CTexture*>(texture))
        return &t->Store();
    if (auto* c = dynamic_cast<CCubeTexture*>(texture))
        return &c->Store();
    return nullptr;
}

HRESULT CTexture::GetDevice(IDirect3DDevice9** device) { return CDevice::GiveDevice(m_store.Device(), device); }

HRESULT CTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc)
{
    if (!desc || level >= m_store.Levels())
        return D3DERR_INVALIDCALL;
    *desc = m_store.LevelDesc(level);
    return D3D_OK;
}

HRESULT CTexture::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface)
{
    if (!surface || level >= m_store.Levels())
        return D3DERR_INVALIDCALL;
    *surface = m_store.Surface(0, level);
    (*surface)->AddRef();
    return D3D_OK;
}

HRESULT CCubeTexture::GetDevice(IDirect3DDevice9** device) { return CDevice::GiveDevice(m_store.Device(), device); }

HRESULT CCubeTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc)
{
    if (!desc || level >= m_store.Levels())
        return D3DERR_INVALIDCALL;
    *desc = m_store.LevelDesc(level);
    return D3D_OK;
}

HRESULT CCubeTexture::GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface9** surface)
{
    if (!surface || face < 0 || face >= 6 || level >= m_store.Levels())
        return D3DERR_INVALIDCALL;
    *surface = m_store.Surface(static_cast<UINT>(face), level);
    (*surface)->AddRef();
    return D3D_OK;
}

HRESULT CCubeTexture::LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    if (face < 0)
        return D3DERR_INVALIDCALL;
    return m_store.Lock(static_cast<UINT>(face), level, locked, rect, flags);
}

HRESULT CCubeTexture::UnlockRect(D3DCUBEMAP_FACES face, UINT level)
{
    if (face < 0)
        return D3DERR_INVALIDCALL;
    return m_store.Unlock(static_cast<UINT>(face), level);
}

// --- buffers and declarations --------------------------------------------------

CBuffer::CBuffer(CDevice* device, UINT length, DWORD usage, D3DPOOL pool)
    : CResourceBase(device, pool), m_bytes(length), m_usage(usage)
{
}

HRESULT CBuffer::DoLock(UINT offset, UINT size, void** data, DWORD flags)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!data || m_bLocked || offset > m_bytes.size() || size > m_bytes.size() - offset)
        return D3DERR_INVALIDCALL;
    m_bLocked = true;
    m_lastLockFlags = flags;
    m_uLockBegin = offset;
    // A size of 0 locks the rest of the buffer.
    m_uLockEnd = size ? offset + size : static_cast<UINT>(m_bytes.size());
    *data = m_bytes.data() + offset;
    return D3D_OK;
}

HRESULT CBuffer::DoUnlock()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bLocked)
        return D3DERR_INVALIDCALL;
    m_bLocked = false;
    if (m_lastLockFlags & D3DLOCK_READONLY)
        return D3D_OK;
    m_version++;
    if (m_uDirtyEnd <= m_uDirtyBegin)
    {
        m_uDirtyBegin = m_uLockBegin;
        m_uDirtyEnd = m_uLockEnd;
    }
    else
    {
        m_uDirtyBegin = std::min(m_uDirtyBegin, m_uLockBegin);
        m_uDirtyEnd = std::max(m_uDirtyEnd, m_uLockEnd);
    }
    m_bDirtyDiscard = m_bDirtyDiscard || (m_lastLockFlags & D3DLOCK_DISCARD);
    m_bDirtyPlain = m_bDirtyPlain || !(m_lastLockFlags & (D3DLOCK_DISCARD | D3DLOCK_NOOVERWRITE));
    return D3D_OK;
}

HRESULT CVertexBuffer::GetDevice(IDirect3DDevice9** device) { return CDevice::GiveDevice(Device(), device); }

HRESULT CIndexBuffer::GetDevice(IDirect3DDevice9** device) { return CDevice::GiveDevice(Device(), device); }

HRESULT CVertexDeclaration::GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count)
{
    if (!count)
        return D3DERR_INVALIDCALL;
    const UINT needed = static_cast<UINT>(m_aElements.size()) + 1;
    if (!elements)
    {
        *count = needed;
        return D3D_OK;
    }
    if (*count < needed)
        return D3DERR_INVALIDCALL;
    for (size_t i = 0; i < m_aElements.size(); ++i)
        elements[i] = m_aElements[i];
    elements[needed - 1] = D3DDECL_END();
    *count = needed;
    return D3D_OK;
}

} // namespace plat::d3d
