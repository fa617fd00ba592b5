// The line tracer's geometry: the part shown at a progress, the bands of the
// segments with their mitred joints, the knobs' gaps, and the animated reveal.
#include <gtest/gtest.h>

#include "screens/widgets/WidgetTestSupport.h"
#include "screens/widgets/pitch/QvnUILineTracer.h"

using namespace qvtest;

namespace {

TQvEDArray<CQvEVector2> Points(std::initializer_list<CQvEVector2> list)
{
    TQvEDArray<CQvEVector2> points;
    for (const CQvEVector2& p : list)
        points.Append(p);
    return points;
}

void ExpectNear(const CQvEVector2& got, const CQvEVector2& want, const char* what)
{
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

} // namespace

TEST(QvnUILineTracerTest, ProgressShowsThePartOfTheLineReached)
{
    CWidgetFixture ui;
    CQvnUILineTracer one(Points({{5.0f, 5.0f}}), 1, 1, 1, 1, false, false);
    one.SetProgress(1.0f);
    one.Compute(1.0f, 1.0f);
    EXPECT_EQ(one.GetQuads().count, 0u) << "one point draws nothing";

    CQvnUILineTracer line(Points({{0.0f, 0.0f}, {100.0f, 0.0f}, {100.0f, 100.0f}}), 1, 1, 1, 1, false, false);
    line.Compute(1.0f, 1.0f);
    ASSERT_EQ(line.GetFractions().count, 3u);
    EXPECT_FLOAT_EQ(line.GetFractions()[1], 0.5f);
    EXPECT_EQ(line.GetVisiblePoints().count, 1u) << "progress 0: the first point only";
    EXPECT_EQ(line.GetQuads().count, 0u);

    line.SetProgress(0.5f);
    line.Compute(1.0f, 1.0f);
    ASSERT_EQ(line.GetVisiblePoints().count, 2u);
    ExpectNear(line.GetVisiblePoints()[1], CQvEVector2(100.0f, 0.0f), "exactly the first segment");
    EXPECT_EQ(line.GetQuads().count, 1u);

    line.SetProgress(0.75f);
    line.Compute(1.0f, 1.0f);
    ASSERT_EQ(line.GetVisiblePoints().count, 3u);
    ExpectNear(line.GetVisiblePoints()[2], CQvEVector2(100.0f, 50.0f), "half of the second");
    EXPECT_FLOAT_EQ(line.GetQuads()[1].fLength2, 100.0f);

    // Points of no length between them share one fraction without a division by nothing.
    CQvnUILineTracer still(Points({{3.0f, 3.0f}, {3.0f, 3.0f}}), 1, 1, 1, 1, false, false);
    still.SetProgress(0.5f);
    still.Compute(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(still.GetFractions()[1], 0.0f);
}

TEST(QvnUILineTracerTest, JointsAreMitredAtCornersAndLeftAloneOnStraightLines)
{
    CWidgetFixture ui;
    CQvnUILineTracer straight(Points({{0.0f, 0.0f}, {10.0f, 0.0f}, {20.0f, 0.0f}}), 1, 1, 1, 1, false, false);
    straight.SetProgress(1.0f);
    straight.Compute(1.0f, 1.0f);
    ASSERT_EQ(straight.GetQuads().count, 2u);
    ExpectNear(straight.GetQuads()[0].aCorners[2], CQvEVector2(10.0f, -1.0f), "end-right kept");
    ExpectNear(straight.GetQuads()[1].aCorners[1], CQvEVector2(10.0f, -1.0f), "start-right kept");
    ExpectNear(straight.GetQuads()[0].aCorners[3], CQvEVector2(10.0f, 1.0f), "end-left kept");

    // A right angle: both bands meet at their outer and at their inner edges' crossing.
    CQvnUILineTracer corner(Points({{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 10.0f}}), 1, 1, 1, 1, false, false);
    corner.SetProgress(1.0f);
    corner.Compute(1.0f, 1.0f);
    ASSERT_EQ(corner.GetQuads().count, 2u);
    const CQvnUILineTracer::SRectangle& q = corner.GetQuads()[0];
    const CQvnUILineTracer::SRectangle& r = corner.GetQuads()[1];
    ExpectNear(q.aCorners[2], CQvEVector2(11.0f, -1.0f), "outer corner of the first");
    ExpectNear(r.aCorners[1], CQvEVector2(11.0f, -1.0f), "outer corner of the second");
    ExpectNear(q.aCorners[3], CQvEVector2(9.0f, 1.0f), "inner corner of the first");
    ExpectNear(r.aCorners[0], CQvEVector2(9.0f, 1.0f), "inner corner of the second");

    // The screen factors scale the bands; the width is in interface units.
    corner.SetWidth(4.0f);
    corner.Compute(0.5f, 0.5f);
    ExpectNear(corner.GetQuads()[0].aCorners[0], CQvEVector2(0.0f, 1.0f), "start-left at half scale");
}

TEST(QvnUILineTracerTest, KnobsShortenTheBandAndCrossAShortOne)
{
    CWidgetFixture ui;
    CQvnUILineTracer line(Points({{0.0f, 0.0f}, {100.0f, 0.0f}, {112.0f, 0.0f}}), 1, 1, 1, 1, false, true);
    line.SetProgress(1.0f);
    line.Compute(1.0f, 1.0f);
    CQvEVector2 band[4];
    CQvnUILineTracer::BandCorners(line.GetQuads()[0], true, 1.0f, 1.0f, band);
    ExpectNear(band[0], CQvEVector2(10.0f, 1.0f), "start 10 in");
    ExpectNear(band[2], CQvEVector2(90.0f, -1.0f), "end 10 back");
    CQvnUILineTracer::BandCorners(line.GetQuads()[1], true, 1.0f, 1.0f, band);
    EXPECT_GT(band[0].x, band[3].x) << "a 12-unit segment: its start passes its end";
    CQvnUILineTracer::BandCorners(line.GetQuads()[1], false, 1.0f, 1.0f, band);
    ExpectNear(band[0], CQvEVector2(100.0f, 1.0f), "without knobs the band keeps its ends");
}

TEST(QvnUILineTracerTest, AnimateProgressTracesTheLineLinearlyOverItsTime)
{
    CWidgetFixture ui;
    auto* line = new CQvnUILineTracer(Points({{0.0f, 0.0f}, {100.0f, 0.0f}}), 1, 1, 1, 1, false, false);
    ui.m_tUI.AddElement(line);
    line->AnimateProgress(0.2f);
    ui.Frame(0.1f);
    ui.Frame(0.0f);
    EXPECT_NEAR(line->GetProgress(), 0.5f, 0.01f);
    ui.Frames(5, 0.1f);
    EXPECT_FLOAT_EQ(line->GetProgress(), 1.0f);
    EXPECT_FALSE(line->IsAnimationRunning());
    EXPECT_FALSE(line->m_bEnabled) << "takes no input";
    // Drawing without a device computes the bands and draws nothing.
    line->Draw();
    EXPECT_EQ(line->GetQuads().count, 1u);
}
