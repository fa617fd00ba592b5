// The batch renderer on the null device: shared index lists, slots and
// their growth, the six sort orders, merged runs with rebased indices,
// per-request viewports, partial flushes and the request builders.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "render/QvEBatchRender.h"
#include "render/QvEContextKey.h"
#include "render/QvERendereable.h"
#include "render/shaders/QvEShaderCalls.h"
#include "scene/model/QvEModelResource.h"

using namespace qvtest;

namespace {

std::vector<uint32_t> Head(const TQvEDArray<uint32_t>& list, uint32_t n)
{
    return std::vector<uint32_t>(list.begin(), list.begin() + std::min(n, list.count));
}

class BatchRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.Make());
        batch = std::make_unique<CQvEBatchRender>(2, "test");
        ClearDeviceRecord(rig.Raw());
        g_uShaderContextKey = 0;
    }
    void TearDown() override { batch.reset(); }

    // A geometry request of n vertices and n indices (one triangle per three) at a depth.
    CQvEToRender* Add(const char* shader, uint32_t n, float depth, uint32_t format = QV_BATCH_POSITIONS)
    {
        std::vector<uint32_t> src(n);
        for (uint32_t i = 0; i < n; ++i)
            src[i] = i;
        CQvEToRender* r = batch->AddToRender(CQvEShader(shader), n, n, format, src.data());
        r->m_fSortDepth = depth;
        for (uint32_t i = 0; i < n; ++i)
            r->m_pPositions[i] = CQvEVector3(float(i), depth, 0.0f);
        return r;
    }
    // The index counts of the indexed draws the device saw, in order (the
    // device refuses a draw whose indices reach past the bound vertices).
    std::vector<int64_t> DrawnIndexCounts() const
    {
        std::vector<int64_t> out;
        for (const SDeviceRecord& r : *GetDeviceRecord(rig.Raw()))
            if (r.kind == SDeviceRecord::DrawIndexed)
                out.push_back(r.args[4]);
        return out;
    }
    std::vector<uint32_t> FlushOrder(int mode, uint32_t first = 0)
    {
        batch->m_iSortMode = mode;
        batch->BatchRender(first, CQvEMatrix(), 3);
        return std::vector<uint32_t>(batch->GetSorted().begin(), batch->GetSorted().end());
    }

    CDeviceRig rig;
    std::unique_ptr<CQvEBatchRender> batch;
};

} // namespace

TEST_F(BatchRenderTest, SharedIndexListsHoldTwoTrianglesPerGroup)
{
    EXPECT_EQ(Head(batch->GetQuadIndices(), 12), (std::vector<uint32_t>{0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6}));
    EXPECT_EQ(Head(batch->GetStripIndices(), 12), (std::vector<uint32_t>{0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4}));
    EXPECT_EQ(batch->GetQuadIndices().count, 120u);
    // A larger need rounds up to whole groups of six.
    batch->ReserveQuadIndices(121);
    EXPECT_EQ(batch->GetQuadIndices().count, 126u);
    EXPECT_EQ(Head(batch->GetQuadIndices(), 126).back(), 4u * 20 + 2);
}

TEST_F(BatchRenderTest, SlotGrowthKeepsEarlierRequestsOnTheirOwnData)
{
    CQvEToRender* first = Add("S1", 3, 1.0f);
    first->m_pPositions[0] = CQvEVector3(7, 8, 9);
    for (int i = 0; i < 200; ++i)
        Add("S1", 3, 2.0f);
    const CQvEToRender& r = batch->GetRequest(0);
    const CQvESubModel& slot = batch->GetSlotMesh(0);
    EXPECT_EQ(batch->GetSlotCount(), 1u);
    EXPECT_EQ(r.m_pPositions, slot.m_arrPositions.data);
    EXPECT_EQ(r.m_pPositions[0], CQvEVector3(7, 8, 9));
    EXPECT_EQ(r.m_pIndices, slot.m_arrIndices.data);
    // Source indices are written rebased onto each request's first vertex.
    EXPECT_EQ(batch->GetRequest(5).m_pIndices[1], 5u * 3 + 1);
}

TEST_F(BatchRenderTest, SortModesTable)
{
    struct SCase
    {
        int mode;
        std::vector<std::pair<const char*, float>> requests;
        std::vector<uint32_t> order;
    };
    // Handles compare by identity: the first shader seen is not necessarily the smaller.
    CQvEShader s1("S1"), s2("S2");
    const bool s1First = QvEShaderIdentity(s1) < QvEShaderIdentity(s2);
    const std::vector<SCase> cases = {
        {0, {{"S1", 1}, {"S2", 5}, {"S1", 3}}, {0, 1, 2}},
        {2, {{"S1", 1}, {"S2", 5}, {"S1", 5}, {"S2", 3}}, {1, 2, 3, 0}},
        {5, {{"S1", 1}, {"S2", 5}}, {1, 0}},
        {4, {{"S1", 5}, {"S2", 5}, {"S1", 5}}, {0, 2, 1}},
        {4, {{"S2", 1}, {"S1", 9}, {"S2", 9}, {"S1", 9}}, {1, 3, 2, 0}},
        {3,
         {{"S1", 1}, {"S2", 4}, {"S1", 6}},
         s1First ? std::vector<uint32_t>{2, 0, 1} : std::vector<uint32_t>{1, 2, 0}},
    };
    for (const SCase& c : cases)
    {
        for (const auto& [shader, depth] : c.requests)
            Add(shader, 3, depth);
        EXPECT_EQ(FlushOrder(c.mode, 0), c.order) << "mode " << c.mode;
        EXPECT_EQ(batch->GetQueue().count, 0u);
    }
    // Mode 1 from a later index sorts by shader instead of drawing slots.
    Add("S2", 3, 1.0f);
    Add("S2", 3, 1.0f);
    Add("S1", 3, 1.0f);
    const std::vector<uint32_t> order = FlushOrder(1, 1);
    const std::vector<uint32_t> want = s1First ? std::vector<uint32_t>{2, 1} : std::vector<uint32_t>{1, 2};
    EXPECT_EQ(order, want);
    EXPECT_EQ(batch->GetQueue().count, 1u);
}

TEST_F(BatchRenderTest, EqualDepthRunsOfOneShaderMergeIntoOneDraw)
{
    Add("S1", 3, 5.0f);
    Add("S2", 6, 5.0f);
    Add("S1", 9, 5.0f);
    FlushOrder(4);
    EXPECT_EQ(batch->m_iDrawCalls, 2);
    EXPECT_EQ(DrawnIndexCounts(), (std::vector<int64_t>{12, 6}));
    EXPECT_EQ(batch->m_iPeakDraws, 2);
    EXPECT_EQ(batch->m_iLastCount, 3);
}

TEST_F(BatchRenderTest, MergedRunRebasesIndicesInDrawOrder)
{
    // The nearer request is drawn last, so its vertices follow the farther one's.
    Add("S1", 3, 1.0f);
    Add("S1", 6, 2.0f);
    batch->m_iSortMode = 2;
    batch->BatchRender(0, CQvEMatrix(), 3);
    ASSERT_EQ(DrawnIndexCounts(), (std::vector<int64_t>{9}));
    const SDeviceRecord& draw = GetDeviceRecord(rig.Raw())->back();
    EXPECT_EQ(draw.args[2], 3); // triangles
    // The index block the draw used: the far request's 0..5 then the near one's 6..8.
    const CQvEIndexBuffer* indices = CQvEIndexBuffer::GetListHead();
    const CQvEIndexBuffer* used = nullptr;
    for (; indices; indices = indices->m_pNext)
        if (indices->m_pBuffer && GetResourceId(indices->m_pBuffer) == draw.indices)
            used = indices;
    ASSERT_NE(used, nullptr);
    void* p = nullptr;
    ASSERT_EQ(used->m_pBuffer->Lock(used->m_uLastStart * 4, 9 * 4, &p, 0), D3D_OK);
    const uint32_t* got = static_cast<const uint32_t*>(p);
    EXPECT_EQ(std::vector<uint32_t>(got, got + 9), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    used->m_pBuffer->Unlock();
}

TEST_F(BatchRenderTest, SlotPathDrawsEachShaderOnceIgnoringViewports)
{
    D3DVIEWPORT9 left{0, 0, 32, 64, 0.0f, 1.0f}, right{32, 0, 32, 64, 0.0f, 1.0f};
    rig->SetViewport(left);
    Add("S1", 3, 1.0f);
    rig->SetViewport(right);
    Add("S1", 3, 2.0f);
    Add("S2", 6, 3.0f);
    ClearDeviceRecord(rig.Raw());
    batch->m_iSortMode = 1;
    batch->BatchRender(0, CQvEMatrix(), 3);
    EXPECT_EQ(DrawnIndexCounts(), (std::vector<int64_t>{6, 6}));
    EXPECT_EQ(batch->GetSlotCount(), 0u);
    EXPECT_EQ(batch->GetRenderStates().count, 0u);
}

TEST_F(BatchRenderTest, ViewportsSplitRunsAndAreRestoredAfterTheFlush)
{
    const D3DVIEWPORT9 full{0, 0, 64, 64, 0.0f, 1.0f};
    const D3DVIEWPORT9 left{0, 0, 32, 64, 0.0f, 1.0f};
    rig->SetViewport(left);
    Add("S1", 3, 2.0f);
    rig->SetViewport(full);
    Add("S1", 3, 1.0f);
    ClearDeviceRecord(rig.Raw());
    batch->BatchRender(0, CQvEMatrix(), 3);
    const std::vector<SDeviceRecord>& record = *GetDeviceRecord(rig.Raw());
    std::vector<DWORD> widths;
    for (const SDeviceRecord& r : record)
        if (r.kind == SDeviceRecord::DrawIndexed)
            widths.push_back(r.viewport.Width);
    EXPECT_EQ(widths, (std::vector<DWORD>{32, 64}));
    EXPECT_EQ(rig->m_tCurrentState.m_tViewport.Width, 64u);
}

TEST_F(BatchRenderTest, ContextKeyIsRecordedPerRequestAndRestored)
{
    g_uShaderContextKey = 0x40;
    Add("S1", 3, 2.0f);
    g_uShaderContextKey = 0x80;
    Add("S1", 3, 1.0f);
    EXPECT_EQ(batch->GetRenderStates().count, 2u);
    batch->BatchRender(0, CQvEMatrix(), 3);
    EXPECT_EQ(batch->m_iDrawCalls, 2);
    EXPECT_EQ(g_uShaderContextKey, 0x80u);
}

namespace {

class CMarker : public CQvERendereable
{
public:
    CMarker(std::vector<std::string>& log, CQvEBatchRender* batch) : m_Log(log), m_pBatch(batch) {}
    void Render() override
    {
        m_Log.push_back("callback");
        // Queued while the flush runs: not drawn by it, and the queue may move.
        for (int i = 0; i < 50; ++i)
            m_pBatch->AddToRender(CQvEShader("S9"), 3, 3, QV_BATCH_POSITIONS);
        g_uShaderContextKey = 0xDEAD;
    }
    std::vector<std::string>& m_Log;
    CQvEBatchRender* m_pBatch;
};

} // namespace

TEST_F(BatchRenderTest, FarthestCallbackRunsFirstAndCannotDisturbTheFlush)
{
    std::vector<std::string> log;
    CMarker marker(log, batch.get());
    Add("S1", 3, 4.0f);
    Add("S1", 3, 4.0f);
    batch->AddCallback(&marker)->m_fSortDepth = FLT_MAX;
    batch->BatchRender(0, CQvEMatrix(), 3);
    EXPECT_EQ(log, (std::vector<std::string>{"callback"}));
    // Both geometry requests still merged into one draw after the callback.
    EXPECT_EQ(DrawnIndexCounts(), (std::vector<int64_t>{6}));
    EXPECT_EQ(g_uShaderContextKey, 0u);
    EXPECT_EQ(batch->GetQueue().count, 0u);
}

TEST_F(BatchRenderTest, PartialFlushKeepsEarlierRequestsForTheNextFlush)
{
    Add("S1", 3, 1.0f);
    Add("S2", 6, 1.0f);
    Add("S2", 9, 1.0f);
    batch->BatchRender(1, CQvEMatrix(), 3);
    EXPECT_EQ(DrawnIndexCounts(), (std::vector<int64_t>{15}));
    ASSERT_EQ(batch->GetQueue().count, 1u);
    // The slots are kept until a flush from the start.
    EXPECT_EQ(batch->GetSlotCount(), 2u);
    ClearDeviceRecord(rig.Raw());
    batch->BatchRender(0, CQvEMatrix(), 3);
    EXPECT_EQ(DrawnIndexCounts(), (std::vector<int64_t>{3}));
    EXPECT_EQ(batch->GetSlotCount(), 0u);
}

TEST_F(BatchRenderTest, Quad3DCornersNormalsAndAlpha)
{
    const float uv[4] = {0.0f, 0.25f, 0.5f, 1.0f};
    batch->AddQuad3D(CQvEVector3(10, 0, 0), CQvEVector3(0, 1, 0), CQvEVector3(1, 0, 0), 2.0f, CQvEShader("Q"), uv,
                     0xFF112233u, 0.5f);
    const CQvEToRender& r = batch->GetRequest(0);
    ASSERT_EQ(r.m_iVertexCount, 4);
    // d = axis at length 2, l = axis x normal at length 2.
    const CQvEVector3 want[4] = {{8, 0, -2}, {8, 0, 2}, {12, 0, -2}, {12, 0, 2}};
    const CQvEVector2 wantUV[4] = {{0.0f, 0.25f}, {0.0f, 1.0f}, {0.5f, 0.25f}, {0.5f, 1.0f}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(r.m_pPositions[i], want[i]) << i;
        EXPECT_EQ(r.m_pNormals[i], CQvEVector3(0, 1, 0));
        EXPECT_EQ(r.m_pColors[i], 0x7F112233u);
        EXPECT_EQ(r.m_pUV[0][i], wantUV[i]);
    }
    EXPECT_EQ(std::vector<uint32_t>(r.m_pIndices, r.m_pIndices + 6), (std::vector<uint32_t>{0, 1, 2, 1, 3, 2}));
    EXPECT_EQ(r.DeriveLayout(), 0x152u);
}

TEST_F(BatchRenderTest, VertexByVertexRequestsJoinTheQueueAtTheFlush)
{
    CQvEBatchGeometry* g = batch->AddToRender("VertexColor", 4, 6, 0x42, true);
    for (int i = 0; i < 4; ++i)
        g->m_aVertices[i].position = CQvEVector3(float(i), 0, 0);
    batch->BatchRender(0, CQvEMatrix(), 3);
    EXPECT_TRUE(batch->GetRequests().empty());
    EXPECT_EQ(DrawnIndexCounts(), (std::vector<int64_t>{6}));
}

TEST_F(BatchRenderTest, FindTakesTheLastOfThatExactNameElseTheMain)
{
    CQvEBatchRender second(2, "test");
    CQvEBatchRender* saved = CQvEBatchRender::s_pDefault;
    CQvEBatchRender::s_pDefault = batch.get();
    EXPECT_EQ(CQvEBatchRender::Find("test"), &second);
    EXPECT_EQ(CQvEBatchRender::Find("TEST"), batch.get());
    CQvEBatchRender::s_pDefault = saved;
}
