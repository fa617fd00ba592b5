#include "render/QvEVertexBuffer.h"

#include <cstring>
#include <vector>

#include "render/QvED3DDevice.h"
#include "render/shaders/QvEShader.h"
#include "scene/model/QvEModelResource.h"

using namespace plat;

CQvEVertexBuffer g_tVertexBuffer2D;

namespace {

CQvEVertexBuffer* s_pVertexBuffers = nullptr;
CQvEIndexBuffer* s_pIndexBuffers = nullptr;

template <class T> void LinkAtHead(T* item, T*& head)
{
    item->m_pNext = head;
    if (head)
        head->m_pPrev = item;
    head = item;
}

template <class T> void Unlink(T* item, T*& head)
{
    if (item->m_pPrev)
        item->m_pPrev->m_pNext = item->m_pNext;
    else if (head == item)
        head = item->m_pNext;
    if (item->m_pNext)
        item->m_pNext->m_pPrev = item->m_pPrev;
    item->m_pPrev = item->m_pNext = nullptr;
}

CQvED3DDevice* Device()
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    return d && d->m_pDevice ? d : nullptr;
}

DWORD CreateUsage(bool dynamic)
{
    DWORD usage = D3DUSAGE_WRITEONLY;
    if (g_pQvED3DDevice && (g_pQvED3DDevice->m_uClipping & 2))
        usage |= D3DUSAGE_DONOTCLIP;
    if (dynamic)
        usage |= D3DUSAGE_DYNAMIC;
    return usage;
}

// Wanted capacity for a block: a dynamic ring holds ten blocks. Rounded up
// to whole 32-bit words so that the block itself always fits.
uint32_t WantedCapacity(uint32_t bytes, bool dynamic)
{
    uint64_t wanted = dynamic ? uint64_t(bytes) * 10 : bytes;
    wanted = (wanted + 3) & ~uint64_t(3);
    return wanted > 0xFFFFFFFCu ? 0 : uint32_t(wanted);
}

bool Recreatable(uint32_t flags)
{
    return (flags & (QV_BUFFER_DYNAMIC | QV_BUFFER_STATIC)) && !(flags & QV_BUFFER_KEEP);
}

// Ring and static locks, shared by both wrappers; sizes count units (bytes or indices).
template <class TWrapper> void* LockUnits(TWrapper& w, uint32_t units, uint32_t unitBytes, uint32_t* start)
{
    const bool dynamic = w.IsDynamic();
    const uint32_t wanted = WantedCapacity(units, dynamic);
    if ((wanted == 0 && units != 0) || uint64_t(wanted) * unitBytes > 0xFFFFFFFCu)
        return nullptr;
    if (w.m_uCapacity < wanted || !w.m_pBuffer)
    {
        const uint32_t capacity = w.m_uCapacity > wanted ? w.m_uCapacity : wanted;
        if (!w.Create(capacity, dynamic))
            return nullptr;
    }
    CQvED3DDevice* d = Device();
    if (!d || (w.m_uFlags & QV_BUFFER_LOCKED))
        return nullptr;
    DWORD flags = D3DLOCK_NOSYSLOCK;
    if (dynamic)
    {
        if ((w.m_uFlags & QV_BUFFER_RESTART) || uint64_t(w.m_uOffset) + units > w.m_uCapacity)
        {
            w.m_uFlags &= ~QV_BUFFER_RESTART;
            w.m_uOffset = 0;
            flags |= D3DLOCK_DISCARD;
        }
        else
            flags |= D3DLOCK_NOOVERWRITE;
    }
    else
        w.m_uOffset = 0;
    void* p = nullptr;
    if (FAILED(d->LockBuffer(w.m_pBuffer, w.m_uOffset * unitBytes, units * unitBytes, &p, flags)) || !p)
        return nullptr;
    w.m_uFlags |= QV_BUFFER_LOCKED;
    w.m_uLastStart = w.m_uOffset;
    w.m_uOffset += units;
    if (start)
        *start = w.m_uLastStart;
    return p;
}

template <class TWrapper> void UnlockUnits(TWrapper& w)
{
    if (!(w.m_uFlags & QV_BUFFER_LOCKED))
        return;
    w.m_uFlags &= ~QV_BUFFER_LOCKED;
    if (CQvED3DDevice* d = Device(); d && w.m_pBuffer)
        d->UnlockBuffer(w.m_pBuffer);
}

template <class TWrapper, class TData>
void FillUnits(TWrapper& w, const TData* data, uint32_t units, uint32_t unitBytes, bool dynamic)
{
    if (units == 0)
        return;
    if (w.m_uCapacity < units || !w.m_pBuffer || w.IsDynamic() != dynamic)
    {
        w.Create(units, dynamic, data);
        return;
    }
    if (void* p = w.Lock(units))
    {
        std::memcpy(p, data, size_t(units) * unitBytes);
        w.Unlock();
    }
}

} // namespace

uint32_t QvEStreamBitsFromFVF(DWORD fvf)
{
    uint32_t bits = QV_STREAM_POSITION;
    if (fvf & D3DFVF_NORMAL)
        bits |= QV_STREAM_NORMAL;
    if (fvf & D3DFVF_DIFFUSE)
        bits |= QV_STREAM_COLOR;
    const DWORD texCount = (fvf >> D3DFVF_TEXCOUNT_SHIFT) & 0xF;
    if (texCount >= 1)
        bits |= QV_STREAM_TEX0;
    if (texCount >= 2)
        bits |= QV_STREAM_TEX1;
    if (texCount >= 3)
        bits |= QV_STREAM_TEX2;
    return bits;
}

uint32_t QvEStrideFromFVF(DWORD fvf)
{
    uint32_t stride = (fvf & D3DFVF_XYZRHW) ? 16 : 12;
    if (fvf & D3DFVF_NORMAL)
        stride += 12;
    if (fvf & D3DFVF_DIFFUSE)
        stride += 4;
    return stride + 8 * ((fvf >> D3DFVF_TEXCOUNT_SHIFT) & 0xF);
}

// Vertex buffers ------------------------------------------------------------

CQvEVertexBuffer::CQvEVertexBuffer() { LinkAtHead(this, s_pVertexBuffers); }

CQvEVertexBuffer::~CQvEVertexBuffer()
{
    Unlink(this, s_pVertexBuffers);
    Detach();
}

CQvEVertexBuffer* CQvEVertexBuffer::GetListHead() { return s_pVertexBuffers; }

bool CQvEVertexBuffer::Create(uint32_t bytes, bool dynamic, const void* data)
{
    Detach();
    m_uFlags |= dynamic ? QV_BUFFER_DYNAMIC : QV_BUFFER_STATIC;
    m_uCapacity = bytes;
    CQvED3DDevice* d = Device();
    if (!d || bytes == 0)
        return false;
    if (FAILED(d->CreateVertexBuffer(bytes, CreateUsage(dynamic), 0, D3DPOOL_DEFAULT, &m_pBuffer, data)))
        m_pBuffer = nullptr;
    // Data given at creation is the block the next draw uses.
    if (m_pBuffer && data)
        m_uOffset = bytes;
    return m_pBuffer != nullptr;
}

ULONG CQvEVertexBuffer::Detach()
{
    if (m_uFlags & QV_BUFFER_LOCKED)
        Unlock();
    const ULONG result = CQvED3DDevice::ReleaseResource(m_pBuffer);
    m_uCapacity = m_uOffset = m_uLastStart = 0;
    m_uFlags = QV_BUFFER_RESTART;
    m_iFVF = -1;
    return result;
}

void* CQvEVertexBuffer::Lock(uint32_t bytes, uint32_t* start) { return LockUnits(*this, bytes, 1, start); }

void CQvEVertexBuffer::Unlock() { UnlockUnits(*this); }

void CQvEVertexBuffer::Fill(const void* data, uint32_t bytes, bool dynamic)
{
    FillUnits(*this, static_cast<const uint8_t*>(data), bytes, 1, dynamic);
}

void CQvEVertexBuffer::DrawPrimitive(DWORD fvf, D3DPRIMITIVETYPE type, uint32_t count, CQvEShader* shader)
{
    CQvED3DDevice* d = Device();
    if (!d || d->m_bLost || count == 0)
        return;
    d->SetVertexBuffer(*this, fvf);
    if (shader && !shader->ApplyPass(0, fvf, d->m_uStreamBits))
        return;
    const HRESULT hr = d->DrawPrimitive(type, 0, count);
    if (hr != D3DERR_DEVICELOST)
        d->CheckResult(hr, "CQvEVertexBuffer haciendo DrawPrimitive");
}

void CQvEVertexBuffer::DrawIndexed(DWORD fvf, CQvEIndexBuffer& indices, uint32_t triangles, CQvEShader* shader)
{
    CQvED3DDevice* d = Device();
    if (!d || d->m_bLost || triangles == 0)
        return;
    d->SetVertexBuffer(*this, fvf);
    d->m_uIndexBase = indices.m_uLastStart;
    d->m_pDevice->SetIndices(indices.m_pBuffer);
    const uint32_t stride = QvEStrideFromFVF(fvf);
    const uint32_t vertices = stride ? (m_uOffset - m_uLastStart) / stride : 0;
    const uint32_t passes = shader ? shader->GetPassCount() : 1;
    for (uint32_t pass = 0; pass < passes; ++pass)
    {
        if (shader && !shader->ApplyPass(pass, fvf, d->m_uStreamBits))
            continue;
        d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, vertices, 0, triangles);
    }
}

void CQvEVertexBuffer::OnLostDeviceAll()
{
    for (CQvEVertexBuffer* b = s_pVertexBuffers; b; b = b->m_pNext)
    {
        b->Unlock();
        b->m_uFlags |= QV_BUFFER_RESTART;
        b->m_uOffset = 0;
        if (Recreatable(b->m_uFlags))
            CQvED3DDevice::ReleaseResource(b->m_pBuffer);
    }
    for (CQvEIndexBuffer* b = CQvEIndexBuffer::GetListHead(); b; b = b->m_pNext)
    {
        b->Unlock();
        if (Recreatable(b->m_uFlags))
            CQvED3DDevice::ReleaseResource(b->m_pBuffer);
    }
}

void CQvEVertexBuffer::OnResetDeviceAll()
{
    g_tVertexBuffer2D.Create(QV_VERTEX_BUFFER_2D_BYTES, true);
    for (CQvEVertexBuffer* b = s_pVertexBuffers; b; b = b->m_pNext)
        if (b != &g_tVertexBuffer2D && Recreatable(b->m_uFlags))
            b->Create(b->m_uCapacity, b->IsDynamic());
    for (CQvEIndexBuffer* b = CQvEIndexBuffer::GetListHead(); b; b = b->m_pNext)
        if (Recreatable(b->m_uFlags))
            b->Create(b->m_uCapacity, b->IsDynamic());
}

// Index buffers -------------------------------------------------------------

CQvEIndexBuffer::CQvEIndexBuffer() { LinkAtHead(this, s_pIndexBuffers); }

CQvEIndexBuffer::~CQvEIndexBuffer()
{
    Unlink(this, s_pIndexBuffers);
    Release();
}

CQvEIndexBuffer* CQvEIndexBuffer::GetListHead() { return s_pIndexBuffers; }

bool CQvEIndexBuffer::Create(uint32_t count, bool dynamic, const uint32_t* data)
{
    Release();
    m_uFlags |= dynamic ? QV_BUFFER_DYNAMIC : QV_BUFFER_STATIC;
    m_uCapacity = count;
    CQvED3DDevice* d = Device();
    if (!d || count == 0 || count > 0x3FFFFFFFu)
        return false;
    if (FAILED(d->CreateIndexBuffer(count * 4, CreateUsage(dynamic), D3DPOOL_DEFAULT, &m_pBuffer, data)))
        m_pBuffer = nullptr;
    if (m_pBuffer && data)
        m_uOffset = count;
    return m_pBuffer != nullptr;
}

void CQvEIndexBuffer::Release()
{
    if (m_uFlags & QV_BUFFER_LOCKED)
        Unlock();
    CQvED3DDevice::ReleaseResource(m_pBuffer);
    m_uCapacity = m_uOffset = m_uLastStart = 0;
    m_uFlags = QV_BUFFER_RESTART;
}

uint32_t* CQvEIndexBuffer::Lock(uint32_t count, uint32_t* start)
{
    return static_cast<uint32_t*>(LockUnits(*this, count, 4, start));
}

void CQvEIndexBuffer::Unlock() { UnlockUnits(*this); }

void CQvEIndexBuffer::Fill(const uint32_t* data, uint32_t count, bool dynamic)
{
    FillUnits(*this, data, count, 4, dynamic);
}

void CQvEIndexBuffer::FillGrid(uint32_t columns, uint32_t rows)
{
    const uint64_t count = uint64_t(columns) * rows * 6;
    if (count == 0 || count > 0x3FFFFFFFu / 10)
        return;
    uint32_t* p = Lock(uint32_t(count));
    if (!p)
        return;
    for (uint32_t i = 0; i < rows; ++i)
        for (uint32_t j = 0; j < columns; ++j)
        {
            const uint32_t b = i * (columns + 1) + j;
            *p++ = b;
            *p++ = b + 1;
            *p++ = b + columns + 2;
            *p++ = b;
            *p++ = b + columns + 2;
            *p++ = b + columns + 1;
        }
    Unlock();
}

// Mesh streams --------------------------------------------------------------

namespace {

void PutFloats(std::vector<uint8_t>& out, const float* f, int n)
{
    const size_t at = out.size();
    out.resize(at + size_t(n) * 4);
    std::memcpy(out.data() + at, f, size_t(n) * 4);
}

} // namespace

void CQvEVertexStreams::Upload(const CQvESubModel& mesh, bool dynamic)
{
    std::vector<uint8_t> bytes;
    auto fill = [&](EStream s, uint32_t count) {
        m_aCounts[s] = count;
        m_aStreams[s].Fill(bytes.data(), uint32_t(bytes.size()), dynamic);
        bytes.clear();
    };
    auto vectors = [&](EStream s, const CQvEVector3Array& a) {
        for (uint32_t i = 0; i < a.count; ++i)
        {
            const float f[3] = {a[i].x, a[i].y, a[i].z};
            PutFloats(bytes, f, 3);
        }
        fill(s, a.count);
    };
    auto uvs = [&](EStream s, const CQvEVector2Array& a) {
        for (uint32_t i = 0; i < a.count; ++i)
        {
            const float f[2] = {a[i].x, a[i].y};
            PutFloats(bytes, f, 2);
        }
        fill(s, a.count);
    };
    vectors(Positions, mesh.m_arrPositions);
    vectors(Normals, mesh.m_arrNormals);
    vectors(Tangents, mesh.m_arrTangents);
    for (uint32_t i = 0; i < mesh.m_arrColors.count; ++i)
    {
        const uint32_t c = mesh.m_arrColors[i];
        const uint8_t b[4] = {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), uint8_t(c >> 24)};
        bytes.insert(bytes.end(), b, b + 4);
    }
    fill(Colors, mesh.m_arrColors.count);
    uvs(Tex0, mesh.m_arrUV0);
    uvs(Tex1, mesh.m_arrUV1);
    uvs(Tex2, mesh.m_arrUV2);
    for (uint32_t i = 0; i < mesh.m_arrSkin.count; ++i)
    {
        PutFloats(bytes, mesh.m_arrSkin[i].m_fRegister, 4);
        PutFloats(bytes, mesh.m_arrSkin[i].m_fWeight, 4);
    }
    fill(Skin, mesh.m_arrSkin.count);
    m_uIndexCount = mesh.m_arrIndices.count;
    if (m_uIndexCount)
        m_tIndices.Fill(&mesh.m_arrIndices[0], m_uIndexCount, dynamic);
}
