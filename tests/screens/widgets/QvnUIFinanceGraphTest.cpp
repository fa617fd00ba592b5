// The finance graph: the months' row, the segments' colours by the
// threshold (its boundary level), the band taken from the amounts, a band of
// no height, value labels and the dashed look.
#include <gtest/gtest.h>

#include <cmath>

#include "core/QvETranslate.h"
#include "screens/widgets/QvnUIFinanceGraph.h"
#include "screens/widgets/WidgetTestSupport.h"
#include "screens/widgets/pitch/QvnUILineTracer.h"
#include "ui/controls/QvEUILabel.h"

using namespace qvtest;

namespace {

const CQvEColor kRed(1, 0, 0, 1), kGreen(0, 1, 0, 1), kYellow(1, 1, 0, 1);

CQvnUIFinanceGraph* Graph(std::initializer_list<int64_t> values)
{
    auto* graph = new CQvnUIFinanceGraph;
    for (const int64_t v : values)
        graph->AddValue(v);
    return graph;
}

} // namespace

TEST(QvnUIFinanceGraphTest, SegmentsAreColouredByTheChangeAgainstTheThreshold)
{
    CWidgetFixture ui;
    struct SCase
    {
        int64_t from, to;
        CQvEColor colour;
    } const cases[] = {{0, 15000, kGreen},  {15000, -10000, kRed}, {0, 10000, kYellow},
                       {10000, 0, kYellow}, {0, 10001, kGreen},    {10001, 0, kRed}};
    for (const SCase& c : cases)
    {
        CQvnUIFinanceGraph* graph = Graph({c.from, c.to});
        graph->InitAndDraw(0, 12, 10000);
        ASSERT_EQ(graph->GetSegments().count, 1u);
        EXPECT_EQ(graph->GetSegments()[0]->GetColor(), c.colour) << c.from << " to " << c.to;
        EXPECT_FLOAT_EQ(graph->GetSegments()[0]->GetProgress(), 1.0f);
        EXPECT_FLOAT_EQ(graph->GetSegments()[0]->GetLineWidth(), 4.0f);
        delete graph;
    }
    CQvnUIFinanceGraph* single = Graph({5000});
    single->DrawAuto(false, false, false);
    EXPECT_EQ(single->GetSegments().count, 0u) << "a single value draws no segment";
    delete single;
}

TEST(QvnUIFinanceGraphTest, TheAutomaticBandHoldsTheAmountsAndALevelBandDrawsAFlatLine)
{
    CWidgetFixture ui;
    CQvnUIFinanceGraph* graph = Graph({200000, 300000});
    graph->DrawAuto(true, true, false);
    const TQvEDArray<CQvEVector2>& points = graph->GetSegments()[0]->GetPoints();
    // From 100000 to one more than 300000: the curve in the band's upper part.
    EXPECT_NEAR(points[0].y, (1.0 - 100000.0 / 200001.0) * 147.0, 1e-3);
    EXPECT_NEAR(points[1].y, (1.0 - 200000.0 / 200001.0) * 147.0, 1e-3);
    EXPECT_LT(points[1].y, points[0].y);
    EXPECT_FLOAT_EQ(points[1].x, 76.0f);
    EXPECT_TRUE(graph->GetSegments()[0]->HasFillBelow());
    EXPECT_FALSE(graph->GetSegments()[0]->HasKnobs()) << "no knob at the first point";
    delete graph;

    // Minimum equal to maximum (scripts may ask for it): a level line, every value a number.
    CQvnUIFinanceGraph* level = Graph({100, 500, -20});
    level->InitAndDrawMinMax(0, 12, 10000, false, true, false, false, 500, 500);
    ASSERT_EQ(level->GetSegments().count, 2u);
    for (CQvnUILineTracer* segment : level->GetSegments())
        for (const CQvEVector2& p : segment->GetPoints())
        {
            EXPECT_TRUE(std::isfinite(p.y));
            EXPECT_FLOAT_EQ(p.y, level->GetSegments()[0]->GetPoints()[0].y);
        }
    EXPECT_TRUE(level->GetSegments()[1]->HasKnobs());
    delete level;
}

TEST(QvnUIFinanceGraphTest, MonthsWrapPastDecemberAndDrawingAgainReusesTheSegments)
{
    CWidgetFixture ui;
    for (int m = 1; m <= 12; ++m)
        CQvETranslateTable::Get().Insert(CQvEString::FromFormat("DATE_MONTH_SHORT_%02d", m),
                                         CQvEString::FromFormat("m%d", m));
    CQvnUIFinanceGraph* graph = Graph({0, 40000, 30000});
    graph->InitMonths(10, 4);
    ASSERT_EQ(graph->m_aChildren.count, 4u);
    const char* months[] = {"M11", "M12", "M1", "M2"};
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_STREQ(graph->m_aChildren[i]->m_Caption.c_str(), months[i]);
        EXPECT_FLOAT_EQ(graph->m_aChildren[i]->m_vPos.x, 230.0f * static_cast<float>(i));
    }
    EXPECT_FLOAT_EQ(graph->GetStep(), 230.0f);
    graph->InitMonths(0, 0);
    EXPECT_EQ(graph->m_aChildren.count, 4u) << "no months add nothing";
    EXPECT_FLOAT_EQ(graph->GetStep(), 230.0f);

    graph->SetThreshold(20000);
    graph->Draw(0, 50000, true, true, true);
    EXPECT_EQ(graph->GetSegments().count, 2u);
    const uint32_t children = graph->m_aChildren.count;
    EXPECT_EQ(children, 4u + 2u + 3u) << "months, segments, value labels";
    EXPECT_STREQ(graph->m_aChildren[children - 2]->m_Caption.c_str(), "40000");
    graph->AddValue(90000);
    graph->Draw(0, 50000, false, false, false);
    EXPECT_EQ(graph->GetSegments().count, 3u) << "the new segment only";
    EXPECT_EQ(graph->GetValues()[3], 50000) << "clamped into the band";
    EXPECT_FALSE(graph->GetSegments()[0]->HasFillBelow()) << "redrawn plain";

    graph->SetDashed(true);
    EXPECT_STREQ(graph->GetSegments()[1]->GetState("texture")->m_tShader.m_sName.c_str(), "LineTracer_Lines_dashed");
    graph->SetColor(CQvEColor(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(graph->GetSegments()[2]->GetColor(), CQvEColor(0.2f, 0.4f, 0.6f, 1.0f));
    delete graph;
    CQvETranslateTable::Get().Clear();
}
