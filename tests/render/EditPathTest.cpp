// Path display: which segments, markers and drop lines a path draws, and
// the pulse and ring animation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/QvEBatchRender.h"
#include "render/QvEEditPath.h"

namespace {

class EditPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pSaved = CQvEBatchRender::s_pDefault;
        CQvEBatchRender::s_pDefault = &m_Batch;
    }
    void TearDown() override { CQvEBatchRender::s_pDefault = m_pSaved; }

    // Requests by colour: segments yellow, markers green, selected red, drop lines blue.
    int CountColour(uint32_t colour) const
    {
        int n = 0;
        for (const CQvEBatchGeometry& r : m_Batch.GetRequests())
            n += r.m_aVertices[0].colour == colour;
        return n;
    }

    CQvEBatchRender m_Batch{0, "path-test"};
    CQvEBatchRender* m_pSaved = nullptr;
};

using EP = CQvEPropertyPath::CEditPath;

} // namespace

TEST_F(EditPathTest, SegmentsMarkersAndDropLines)
{
    // Ground is flat at 0; 0.05 up gets no drop line, 2 up does.
    const float points[] = {0, 0, 0, 4, 0.05f, 0, 4, 2, 3, 0, 0, 3};
    struct Case
    {
        const char* name;
        int count;
        bool closed;
        int hidden;
        int selected;
        int segments, markers, selectedMarkers, dropLines;
    };
    const Case cases[] = {
        {"one point", 1, false, -1, -1, 0, 1, 0, 0},
        {"open three", 3, false, -1, -1, 2, 3, 0, 1},
        {"closed three", 3, true, -1, -1, 3, 3, 0, 1},
        {"closed three, first hidden", 3, true, 0, -1, 1, 2, 0, 1},
        {"closed four, last hidden", 4, true, 3, -1, 3, 3, 0, 1},
        {"closed four, middle hidden", 4, true, 1, 2, 3, 2, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Batch.ClearRequests();
        EP path;
        path.SetPath(c.count, points, c.closed);
        path.m_iHidden = c.hidden;
        path.m_iSelected = c.selected;
        path.Render(0);
        EXPECT_EQ(CountColour(EP::kSegmentColour), c.segments);
        EXPECT_EQ(CountColour(EP::kPointColour), c.markers);
        EXPECT_EQ(CountColour(EP::kSelectedColour), c.selectedMarkers);
        // A drop line and a ring per raised point.
        EXPECT_EQ(CountColour(EP::kDropColour), 2 * c.dropLines);
    }
}

TEST_F(EditPathTest, GeometryOfSegmentMarkerAndRing)
{
    const float points[] = {0, 0, 0, 0, 0, 5, 0, 3, 5};
    EP path;
    path.SetPath(3, points, false);
    path.Render(0);
    const auto& r = m_Batch.GetRequests();
    // Marker 0, segment 0-1, marker 1, segment 1-2, marker 2, drop line, ring.
    ASSERT_EQ(r.size(), 7u);
    const CQvEBatchGeometry& segment = r[1];
    EXPECT_STREQ(segment.m_Shader.c_str(), "PATH");
    // Ribbon repeats once per unit: the far end's u is the length.
    EXPECT_FLOAT_EQ(segment.m_aVertices[0].u, 5.0f);
    EXPECT_FLOAT_EQ(segment.m_aVertices[2].u, 0.0f);
    EXPECT_FLOAT_EQ(segment.m_aVertices[0].position.y, 0.33f);
    // Without a camera the eye is at the origin; the side is about width / 2.
    const float half = std::abs(segment.m_aVertices[1].position.x - segment.m_aVertices[0].position.x) / 2;
    EXPECT_NEAR(half, 0.1f, 0.01f);
    const CQvEBatchGeometry& marker = r[0];
    EXPECT_NEAR(marker.m_aVertices[3].position.x - marker.m_aVertices[0].position.x, 0.7f, 1e-5f);
    EXPECT_EQ(marker.m_aVertices[0].u, 0.0f);
    EXPECT_EQ(marker.m_aVertices[1].v, 1.0f);
    const CQvEBatchGeometry& drop = r[5];
    EXPECT_FLOAT_EQ(drop.m_aVertices[2].position.y, 0.0f);
    EXPECT_FLOAT_EQ(drop.m_aVertices[0].position.y, 3.33f);
    EXPECT_FLOAT_EQ(drop.m_aVertices[0].u, 3.33f);
    const CQvEBatchGeometry& ring = r[6];
    for (const SQvEBatchVertex& v : ring.m_aVertices)
        EXPECT_FLOAT_EQ(v.position.y, 0.33f);
    EXPECT_NEAR(std::abs(ring.m_aVertices[3].position.x - ring.m_aVertices[0].position.x), 0.4f, 1e-5f);
}

TEST_F(EditPathTest, OverrideColourKeepsSelectedRed)
{
    const float points[] = {0, 0, 0, 1, 0, 0};
    EP path;
    path.SetPath(2, points, false);
    path.m_iSelected = 1;
    path.m_bTarget = true;
    path.Render(0xFF123456u);
    EXPECT_EQ(CountColour(0xFF123456u), 2);
    EXPECT_EQ(CountColour(EP::kSelectedColour), 1);
    EXPECT_EQ(CountColour(EP::kSegmentColour), 1); // the target marker
}

TEST_F(EditPathTest, NoPathDrawsNothing)
{
    EP path;
    path.Render(0);
    path.SetPath(3, nullptr, true);
    path.Render(0);
    EXPECT_TRUE(m_Batch.GetRequests().empty());
}

TEST(EditPathAnimationTest, PulseTurnsAtItsBoundsAndRingTurns)
{
    EP path;
    path.Update(0.25f);
    EXPECT_FLOAT_EQ(path.m_fPulse, 1.225f);
    EXPECT_TRUE(path.m_bPulseGrowing);
    path.Update(0.01f);
    EXPECT_FALSE(path.m_bPulseGrowing);
    EXPECT_FLOAT_EQ(path.m_fPulse, 1.225f);
    path.Update(0.4f);
    EXPECT_NEAR(path.m_fPulse, 0.865f, 1e-5f);
    path.Update(0.01f);
    EXPECT_TRUE(path.m_bPulseGrowing);

    EP ring;
    const float quarter = 1.5707964f / 4.3982296f;
    ring.Update(quarter);
    // (1, 0) turned a quarter: x' = cos x + sin z = 0, z' = cos z - sin x = -1.
    EXPECT_NEAR(ring.m_fRingDir[0], 0.0f, 1e-5f);
    EXPECT_NEAR(ring.m_fRingDir[1], -1.0f, 1e-5f);
}
