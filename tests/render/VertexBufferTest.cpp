// Vertex and index buffers on the null back end: ring growth and wrap,
// kind changes, grids, declarations and their cache, mesh streams and
// indexed draws.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "render/QvED3DDevice.h"
#include "render/QvEVertexBuffer.h"
#include "render/RenderTestSupport.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderSignature.h"
#include "scene/model/QvEModelResource.h"

using namespace plat;
using namespace qvtest;

namespace {

// The bytes a device buffer holds now.
template <class TBuffer> std::vector<uint8_t> Contents(TBuffer* buffer)
{
    std::vector<uint8_t> out;
    void* p = nullptr;
    if (!buffer || FAILED(buffer->Lock(0, 0, &p, D3DLOCK_READONLY)))
        return out;
    out.assign(static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + buffer->GetSize());
    buffer->Unlock();
    return out;
}

uint32_t U32At(const std::vector<uint8_t>& bytes, size_t offset)
{
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + offset, 4);
    return v;
}

} // namespace

TEST(VertexBufferTest, DynamicRingGrowsTenfoldAndWraps)
{
    CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    CQvEVertexBuffer ring;
    ring.m_uFlags |= QV_BUFFER_DYNAMIC;
    for (uint32_t i = 0; i < 11; ++i)
    {
        uint32_t start = 12345;
        auto* p = static_cast<uint8_t*>(ring.Lock(100, &start));
        ASSERT_NE(p, nullptr) << i;
        std::memset(p, int(i + 1), 100);
        ring.Unlock();
        EXPECT_EQ(start, (i % 10) * 100) << "lock " << i;
        EXPECT_EQ(ring.m_uLastStart, start);
        EXPECT_EQ(ring.m_uCapacity, 1000u);
    }
    // The eleventh block overwrote the first; the others are untouched.
    const std::vector<uint8_t> bytes = Contents(ring.m_pBuffer);
    ASSERT_EQ(bytes.size(), 1000u);
    EXPECT_EQ(bytes[0], 11);
    EXPECT_EQ(bytes[150], 2);
    EXPECT_EQ(bytes[999], 10);

    // A larger block grows the ring to ten of it and restarts at 0.
    uint32_t start = 1;
    ASSERT_NE(ring.Lock(300, &start), nullptr);
    ring.Unlock();
    EXPECT_EQ(ring.m_uCapacity, 3000u);
    EXPECT_EQ(start, 0u);

    // A static buffer always locks from the start.
    CQvEVertexBuffer plain;
    ASSERT_TRUE(plain.Create(64, false));
    for (int i = 0; i < 2; ++i)
    {
        ASSERT_NE(plain.Lock(48, &start), nullptr);
        plain.Unlock();
        EXPECT_EQ(start, 0u);
    }
}

TEST(VertexBufferTest, FillRecreatesOnKindChangeAndWithoutDeviceGivesNothing)
{
    {
        CDeviceRig rig;
        ASSERT_TRUE(rig.Make());
        CQvEVertexBuffer b;
        ASSERT_TRUE(b.Create(1000, false));
        const uint8_t data[100] = {7};
        b.Fill(data, 100, false);
        EXPECT_EQ(b.m_uCapacity, 1000u); // large enough, same kind: written in place
        b.Fill(data, 100, true);
        EXPECT_TRUE(b.IsDynamic());
        EXPECT_EQ(b.m_uCapacity, 100u);
        EXPECT_EQ(Contents(b.m_pBuffer)[0], 7);
        b.Fill(data, 0, false); // nothing for no bytes
        EXPECT_TRUE(b.IsDynamic());
        EXPECT_EQ(b.Detach(), 0u);
        EXPECT_EQ(b.m_uFlags, QV_BUFFER_RESTART);
        EXPECT_EQ(b.m_iFVF, -1);
    }
    // No device: creation fails, locks give nothing and change nothing.
    CQvEVertexBuffer orphan;
    EXPECT_FALSE(orphan.Create(100, true));
    EXPECT_EQ(orphan.Lock(10), nullptr);
    EXPECT_EQ(orphan.m_uOffset, 0u);
    EXPECT_FALSE(orphan.m_uFlags & QV_BUFFER_LOCKED);
    CQvEIndexBuffer indices;
    EXPECT_EQ(indices.Lock(6), nullptr);
}

TEST(VertexBufferTest, FillGridWritesTwoTrianglesPerCell)
{
    CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    CQvEIndexBuffer grid;
    ASSERT_TRUE(grid.Create(12, false));
    grid.FillGrid(2, 1);
    const std::vector<uint8_t> bytes = Contents(grid.m_pBuffer);
    const uint32_t expected[] = {0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4};
    ASSERT_EQ(bytes.size(), sizeof(expected));
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(U32At(bytes, i * 4), expected[i]) << i;
    EXPECT_EQ(grid.m_pBuffer->GetFormat(), D3DFMT_INDEX32);
    grid.FillGrid(0, 5); // an empty grid locks nothing
    EXPECT_FALSE(grid.m_uFlags & QV_BUFFER_LOCKED);
}

TEST(VertexBufferTest, DeclarationElements)
{
    struct SElement
    {
        WORD stream, offset;
        BYTE type, usage, index;
    };
    struct SCase
    {
        const char* what;
        DWORD fvf;
        uint32_t bits;
        std::vector<SElement> elements;
    };
    const SCase cases[] = {
        {"position, diffuse, one texture set",
         322,
         0x411,
         {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_TEXCOORD, 3},
          {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0},
          {0, 16, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 0}}},
        {"transformed, diffuse, one texture set",
         324,
         0x411,
         {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_TEXCOORD, 3},
          {0, 16, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0},
          {0, 20, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 0}}},
        {"position, normal, two texture sets",
         0x212,
         0xC03,
         {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_TEXCOORD, 3},
          {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0},
          {0, 24, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 0},
          {0, 32, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 1}}},
        {"skinned streams",
         0,
         0x30001,
         {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_TEXCOORD, 3},
          {7, 0, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_BLENDINDICES, 0},
          {7, 16, D3DDECLTYPE_FLOAT4, D3DDECLUSAGE_BLENDWEIGHT, 0}}},
        {"every mesh stream",
         0,
         0x1C17,
         {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_TEXCOORD, 3},
          {1, 0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_NORMAL, 0},
          {2, 0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_TANGENT, 0},
          {3, 0, D3DDECLTYPE_D3DCOLOR, D3DDECLUSAGE_COLOR, 0},
          {4, 0, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 0},
          {5, 0, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 1},
          {6, 0, D3DDECLTYPE_FLOAT2, D3DDECLUSAGE_TEXCOORD, 2}}},
        {"a bit without a stream",
         0,
         0x40001,
         {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLUSAGE_TEXCOORD, 3}, {10, 0, D3DDECLTYPE_FLOAT1, D3DDECLUSAGE_TEXCOORD, 0}}},
    };
    for (const SCase& c : cases)
    {
        D3DVERTEXELEMENT9 out[25];
        const uint32_t n = CQvEShaderSignature::BuildElements(c.fvf, c.bits, out);
        ASSERT_EQ(n, c.elements.size()) << c.what;
        for (uint32_t i = 0; i < n; ++i)
        {
            EXPECT_EQ(out[i].Stream, c.elements[i].stream) << c.what << " " << i;
            EXPECT_EQ(out[i].Offset, c.elements[i].offset) << c.what << " " << i;
            EXPECT_EQ(out[i].Type, c.elements[i].type) << c.what << " " << i;
            EXPECT_EQ(out[i].Usage, c.elements[i].usage) << c.what << " " << i;
            EXPECT_EQ(out[i].UsageIndex, c.elements[i].index) << c.what << " " << i;
        }
        EXPECT_EQ(out[n].Stream, 0xFF);
        EXPECT_EQ(out[n].Type, D3DDECLTYPE_UNUSED);
    }
}

TEST(VertexBufferTest, DeclarationsAreMadeOncePerCombination)
{
    CDeviceRig rig;
    ASSERT_TRUE(rig.Make(EDeviceBackEnd::Null, true));
    CSpyDevice* spy = rig.Spy();
    CQvEShaderSignature& signature = *rig->m_pSignature;
    spy->ResetCalls();
    signature.Set(322, 0x411);
    signature.Set(322, 0x411);
    signature.Set(0, 0x411); // the same bits as separate streams are another declaration
    EXPECT_EQ(spy->Calls("CreateVertexDeclaration"), 2);
    EXPECT_EQ(spy->Calls("SetVertexDeclaration"), 3);
    ASSERT_EQ(signature.m_mapInterleaved.size(), 1u);
    UINT count = 8;
    D3DVERTEXELEMENT9 elements[8];
    ASSERT_EQ(signature.m_mapInterleaved.begin()->second->GetDeclaration(elements, &count), D3D_OK);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(elements[2].Offset, 16);
    rig->ReleaseDevice();
    EXPECT_TRUE(signature.m_mapInterleaved.empty());
    EXPECT_TRUE(signature.m_mapStreams.empty());
}

TEST(VertexBufferTest, MeshStreamsReachTheirSlots)
{
    CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    CQvESubModel mesh;
    for (int i = 0; i < 4; ++i)
    {
        CQvEVector3 p;
        p.x = float(i);
        p.y = 2.0f * float(i);
        p.z = 0.5f;
        mesh.m_arrPositions.Append(p);
        CQvEVector2 uv;
        uv.x = 0.25f * float(i);
        uv.y = 1.0f;
        mesh.m_arrUV0.Append(uv);
        CQvEVertexBone bone;
        bone.m_fRegister[0] = float(3 * i);
        bone.m_fWeight[0] = 1.0f;
        mesh.m_arrSkin.Append(bone);
    }
    for (uint32_t index : {0u, 1u, 2u, 2u, 1u, 3u})
        mesh.m_arrIndices.Append(index);
    CQvEVertexStreams streams;
    streams.Upload(mesh, false);
    EXPECT_TRUE(streams.Has(CQvEVertexStreams::Positions));
    EXPECT_TRUE(streams.Has(CQvEVertexStreams::Tex0));
    EXPECT_TRUE(streams.Has(CQvEVertexStreams::Skin));
    EXPECT_FALSE(streams.Has(CQvEVertexStreams::Normals));
    EXPECT_EQ(streams.m_aStreams[CQvEVertexStreams::Skin].m_uCapacity, 128u);

    // Positions are packed three floats apart, whatever the vector's own size.
    const std::vector<uint8_t> positions = Contents(streams.m_aStreams[0].m_pBuffer);
    ASSERT_EQ(positions.size(), 48u);
    float y3 = 0.0f;
    std::memcpy(&y3, positions.data() + 3 * 12 + 4, 4);
    EXPECT_EQ(y3, 6.0f);

    rig->SetVertexStreams(streams);
    EXPECT_EQ(rig->m_uStreamBits, 0x30401u);
    EXPECT_EQ(rig->m_uCurrentFVF, 0u);
    rig->m_pSignature->Set(0, rig->m_uStreamBits);
    rig.Raw()->SetIndices(streams.m_tIndices.m_pBuffer);
    ClearDeviceRecord(rig.Raw());
    EXPECT_EQ(rig->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), D3D_OK);
    const std::vector<SDeviceRecord>* record = GetDeviceRecord(rig.Raw());
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->size(), 1u);
    const SDeviceRecord& r = record->back();
    EXPECT_EQ(r.streamStrides[0], 12u);
    EXPECT_EQ(r.streamStrides[4], 8u);
    EXPECT_EQ(r.streamStrides[7], 32u);
    EXPECT_EQ(r.streams[1], 0u);
}

TEST(VertexBufferTest, IndexedDrawUsesTheLastBlocks)
{
    CDeviceRig rig;
    ASSERT_TRUE(rig.Make());
    CQvEVertexBuffer vertices;
    vertices.m_uFlags |= QV_BUFFER_DYNAMIC;
    CQvEIndexBuffer indices;
    indices.m_uFlags |= QV_BUFFER_DYNAMIC;
    // Earlier blocks, then the ones drawn: 4 vertices of format 66 (16 bytes) and 6 indices.
    for (int block = 0; block < 2; ++block)
    {
        ASSERT_NE(vertices.Lock(64), nullptr);
        vertices.Unlock();
        uint32_t* p = indices.Lock(6);
        ASSERT_NE(p, nullptr);
        const uint32_t quad[] = {0, 1, 2, 2, 1, 3};
        std::memcpy(p, quad, sizeof(quad));
        indices.Unlock();
    }
    CQvEShader shader("Vertex_Alpha");
    ClearDeviceRecord(rig.Raw());
    vertices.DrawIndexed(66, indices, 2, &shader);
    const std::vector<SDeviceRecord>* record = GetDeviceRecord(rig.Raw());
    ASSERT_EQ(record->size(), 1u);
    const SDeviceRecord& r = record->back();
    EXPECT_EQ(r.kind, SDeviceRecord::DrawIndexed);
    EXPECT_EQ(r.args[2], 2); // triangles
    EXPECT_EQ(r.args[5], 6); // start index: the index block's start
    EXPECT_EQ(r.streamOffsets[0], 64u);
    EXPECT_EQ(r.streamStrides[0], 16u);
    EXPECT_EQ(rig->m_uStreamBits, 0x11u);

    // Nothing is drawn while the device is lost or for no triangles.
    vertices.DrawIndexed(66, indices, 0, &shader);
    rig->m_bLost = true;
    vertices.DrawIndexed(66, indices, 2, &shader);
    vertices.DrawPrimitive(66, D3DPT_TRIANGLELIST, 1, &shader);
    EXPECT_EQ(record->size(), 1u);
    rig->m_bLost = false;
}
