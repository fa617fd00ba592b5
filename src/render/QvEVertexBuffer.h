// Device vertex and index buffers: static ones written with a plain lock,
// dynamic rings appended with no-overwrite locks and restarted with a
// discard lock when full. Every wrapper sits in a global list so that all
// device buffers can be dropped and made again around a device reset.
#pragma once

#include <cstdint>

#include "platform/d3d/Direct3D9.h"

class CQvEShader;
class CQvESubModel;

// Stream bits: which vertex elements a draw supplies.
inline constexpr uint32_t QV_STREAM_POSITION = 0x1;
inline constexpr uint32_t QV_STREAM_NORMAL = 0x2;
inline constexpr uint32_t QV_STREAM_TANGENT = 0x4;
inline constexpr uint32_t QV_STREAM_COLOR = 0x10;
inline constexpr uint32_t QV_STREAM_TEX0 = 0x400;
inline constexpr uint32_t QV_STREAM_TEX1 = 0x800;
inline constexpr uint32_t QV_STREAM_TEX2 = 0x1000;
inline constexpr uint32_t QV_STREAM_BLENDINDICES = 0x10000;
inline constexpr uint32_t QV_STREAM_BLENDWEIGHT = 0x20000;
inline constexpr uint32_t QV_STREAM_SKIN = 0x30000;

// Wrapper flags.
inline constexpr uint32_t QV_BUFFER_DYNAMIC = 0x80000000u;
inline constexpr uint32_t QV_BUFFER_STATIC = 0x40000000u;
inline constexpr uint32_t QV_BUFFER_KEEP = 0x20000000u;
inline constexpr uint32_t QV_BUFFER_LOCKED = 0x800000u;
inline constexpr uint32_t QV_BUFFER_RESTART = 0x400000u;

// The stream bits a fixed vertex format supplies.
uint32_t QvEStreamBitsFromFVF(DWORD fvf);
// Bytes per vertex of a fixed vertex format (position, normal, colour, texture sets).
uint32_t QvEStrideFromFVF(DWORD fvf);

class CQvEVertexBuffer
{
public:
    CQvEVertexBuffer();
    ~CQvEVertexBuffer();
    CQvEVertexBuffer(const CQvEVertexBuffer&) = delete;
    CQvEVertexBuffer& operator=(const CQvEVertexBuffer&) = delete;

    // False when the device gave no buffer.
    bool Create(uint32_t bytes, bool dynamic, const void* data = nullptr);
    ULONG Detach();
    // A block of bytes to write; null on failure. start: its offset in bytes.
    void* Lock(uint32_t bytes, uint32_t* start = nullptr);
    void Unlock();
    void Fill(const void* data, uint32_t bytes, bool dynamic);
    void DrawPrimitive(DWORD fvf, plat::D3DPRIMITIVETYPE type, uint32_t count, CQvEShader* shader);
    void DrawIndexed(DWORD fvf, class CQvEIndexBuffer& indices, uint32_t triangles, CQvEShader* shader);

    bool IsDynamic() const { return (m_uFlags & QV_BUFFER_DYNAMIC) != 0; }

    // Around a device reset: drop every device buffer, then make them again (empty).
    static void OnLostDeviceAll();
    static void OnResetDeviceAll();
    static CQvEVertexBuffer* GetListHead();

    plat::IDirect3DVertexBuffer9* m_pBuffer = nullptr;
    uint32_t m_uCapacity = 0;
    uint32_t m_uOffset = 0;
    uint32_t m_uLastStart = 0;
    uint32_t m_uFlags = QV_BUFFER_RESTART;
    CQvEVertexBuffer* m_pPrev = nullptr;
    CQvEVertexBuffer* m_pNext = nullptr;
    int32_t m_iFVF = -1;
};

// Indices are always 32-bit; sizes and offsets count indices.
class CQvEIndexBuffer
{
public:
    CQvEIndexBuffer();
    ~CQvEIndexBuffer();
    CQvEIndexBuffer(const CQvEIndexBuffer&) = delete;
    CQvEIndexBuffer& operator=(const CQvEIndexBuffer&) = delete;

    bool Create(uint32_t count, bool dynamic, const uint32_t* data = nullptr);
    void Release();
    uint32_t* Lock(uint32_t count, uint32_t* start = nullptr);
    void Unlock();
    void Fill(const uint32_t* data, uint32_t count, bool dynamic);
    // Two triangles per cell of a grid of (columns + 1) x (rows + 1) vertices.
    void FillGrid(uint32_t columns, uint32_t rows);

    bool IsDynamic() const { return (m_uFlags & QV_BUFFER_DYNAMIC) != 0; }
    static CQvEIndexBuffer* GetListHead();

    plat::IDirect3DIndexBuffer9* m_pBuffer = nullptr;
    uint32_t m_uCapacity = 0;
    uint32_t m_uOffset = 0;
    uint32_t m_uLastStart = 0;
    uint32_t m_uFlags = QV_BUFFER_RESTART;
    CQvEIndexBuffer* m_pPrev = nullptr;
    CQvEIndexBuffer* m_pNext = nullptr;
};

// A mesh on the device: eight vertex streams and the indices.
class CQvEVertexStreams
{
public:
    enum EStream
    {
        Positions,
        Normals,
        Tangents,
        Colors,
        Tex0,
        Tex1,
        Tex2,
        Skin,
        StreamCount
    };
    // Bytes per element and stream bits of each vertex stream.
    static constexpr uint32_t kElementSize[StreamCount] = {12, 12, 12, 4, 8, 8, 8, 32};
    static constexpr uint32_t kStreamBits[StreamCount] = {QV_STREAM_POSITION, QV_STREAM_NORMAL, QV_STREAM_TANGENT,
                                                          QV_STREAM_COLOR,    QV_STREAM_TEX0,   QV_STREAM_TEX1,
                                                          QV_STREAM_TEX2,     QV_STREAM_SKIN};

    void Upload(const CQvESubModel& mesh, bool dynamic);
    // Forgets every stream's fill state and makes each device buffer hold at
    // least its count (counts[StreamCount]: the indices, at least 1).
    void Reserve(const uint32_t counts[StreamCount + 1], bool dynamic);
    // Binds the streams and the indices of their last blocks to the device.
    void Apply() const;
    // The whole mesh as one indexed triangle list with the shader.
    void DrawAll(CQvEShader& shader) const;
    // A stream takes part in draws when it holds elements and a device buffer.
    bool Has(EStream s) const { return m_aCounts[s] != 0 && m_aStreams[s].m_pBuffer != nullptr; }

    CQvEVertexBuffer m_aStreams[StreamCount];
    uint32_t m_aCounts[StreamCount] = {};
    CQvEIndexBuffer m_tIndices;
    uint32_t m_uIndexCount = 0;
};

// The shared 2-D buffer (6144 bytes, dynamic): 2-D tools and single screen quads.
extern CQvEVertexBuffer g_tVertexBuffer2D;
inline constexpr uint32_t QV_VERTEX_BUFFER_2D_BYTES = 6144;
