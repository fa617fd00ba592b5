// Arrows and labels asked for by worker jobs wait in the debug queue and are
// drawn by the next render pass on the main thread, for one frame.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "render/QvEBatchRender.h"
#include "render/QvEDebugQueue.h"
#include "render/QvEDebugRender.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/SceneTestSupport.h"

namespace {

class DebugQueueTest : public SceneStateTest
{
protected:
    void SetUp() override
    {
        SceneStateTest::SetUp();
        m_pSavedBatch = CQvEBatchRender::s_pDefault;
        CQvEBatchRender::s_pDefault = &m_Batch;
        g_pDebugRender = &m_Render;
    }
    void TearDown() override
    {
        m_Render.FrameMove(1.0e9f);
        g_pDebugRender = nullptr;
        CQvEBatchRender::s_pDefault = m_pSavedBatch;
        SceneStateTest::TearDown();
    }

    CQvEBatchRender m_Batch{0, "debug-queue-test"};
    CQvEDebugRender m_Render;
    CQvEBatchRender* m_pSavedBatch = nullptr;
};

} // namespace

TEST_F(DebugQueueTest, WorkerRequestsAreDrawnByTheNextRenderPassOnly)
{
    CQvERenderContext context;
    CQvECamera* camera = new CQvECamera;
    context.SetCamera(camera);
    camera->SetLookAt({0, 0, 0}, {0, 0, 10}, {0, 1, 0});
    camera->Update();

    // The frame's step opens the queue; a render pass has begun and closed it
    // again: what the jobs ask for must wait all the same.
    m_Render.FrameMove(1.0f / 60.0f);
    m_Render.BeginFrame();
    constexpr int kThreads = 8;
    std::vector<std::thread> jobs;
    for (int t = 0; t < kThreads; ++t)
        jobs.emplace_back([t]() {
            const CQvEVector3 from(float(t), 0, 0), to(float(t), 0, 10);
            AddPlanarArrow(from, to, 0.0f, 0x20000000u, "flecha-jugadas", 1.0f, 1.0f, false, 0);
            AddCurvedArrow(from, to, 0.0f, 0xFFFF0000u, "flecha-jugadas", 1.0f, 1.0f, 0.0f, false, true, 0xFF00FF00u);
            AddDebugString3D({0, 0, 5}, "Pase", 0.0f, CQvEColor(1, 1, 1, 1), 1.0f);
        });
    for (std::thread& job : jobs)
        job.join();
    // Nothing was drawn on the jobs' threads.
    EXPECT_TRUE(m_Batch.GetRequests().empty());
    EXPECT_TRUE(m_Render.m_aTexts.empty());
    EXPECT_EQ(m_Render.m_aPrimitives.count, 3u * kThreads);

    // The render pass: one strip a planar arrow, a shadow and an arc a curved one, a text a label.
    m_Render.PostRender();
    EXPECT_EQ(m_Batch.GetRequests().size(), 3u * kThreads);
    EXPECT_EQ(m_Render.m_aTexts.size(), size_t(kThreads));

    // Duration 0 is this frame only.
    m_Render.FrameMove(1.0f / 60.0f);
    EXPECT_EQ(m_Render.m_aPrimitives.count, 0u);
    // A duration keeps them for as long.
    AddPlanarArrow({0, 0, 0}, {0, 0, 5}, 0.5f, 0xFFFFFFFFu, "flecha-mov-jugador", 0.9f, 1.0f, true, 0x80000000u);
    m_Render.FrameMove(0.25f);
    EXPECT_EQ(m_Render.m_aPrimitives.count, 1u);
    m_Render.FrameMove(0.25f);
    EXPECT_EQ(m_Render.m_aPrimitives.count, 0u);
}

TEST_F(DebugQueueTest, WithoutADebugRendererNothingIsKept)
{
    g_pDebugRender = nullptr;
    AddPlanarArrow({0, 0, 0}, {0, 0, 5}, 0.0f, 0xFFFFFFFFu, "a", 1, 1, false, 0);
    AddCurvedArrow({0, 0, 0}, {0, 0, 5}, 1.0f, 0xFFFFFFFFu, "a", 1, 1, 1, true, false, 0);
    AddDebugString3D({0, 0, 0}, "x", 1.0f, CQvEColor(1, 1, 1, 1), 1.0f);
    EXPECT_TRUE(m_Batch.GetRequests().empty());
    g_pDebugRender = &m_Render;
    EXPECT_EQ(m_Render.m_aPrimitives.count, 0u);
}
