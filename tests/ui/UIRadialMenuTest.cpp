// The radial menu's circle: its radius by item count, the even spread from
// the top, and the centre kept clear of the screen's edges.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ui/QvEUIElement.h"
#include "ui/QvnAnim.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIRadialMenu.h"

TEST(UIRadialMenuTest, RadiusSpreadAndEdgeClearance)
{
    qvtest::CUIFixture ui;
    const float pi = std::numbers::pi_v<float>;
    struct Case
    {
        uint32_t count;
        CQvEVector2 centre;
        float radius;
        CQvEVector2 expectedCentre;
    };
    const float r13 = 13.0f * 100.0f / (2.0f * pi);
    const Case cases[] = {
        {1, {10.0f, 10.0f}, 50.0f, {130.0f, 130.0f}},                  // top-left corner
        {3, {1900.0f, 500.0f}, 170.0f, {1920.0f - 250.0f, 500.0f}},    // right edge
        {13, {960.0f, 1079.0f}, r13, {960.0f, 1080.0f - r13 - 80.0f}}, // bottom edge
        {3, {960.0f, 540.0f}, 170.0f, {960.0f, 540.0f}},               // clear of every edge
    };
    for (const Case& c : cases)
    {
        TQvEDArray<CQvEUIElement*> items;
        for (uint32_t i = 0; i < c.count; ++i)
            items.Append(new CQvEUIElement(0.0f, 0.0f, 40.0f, 40.0f, ""));
        // The window the items live in lies at (100, 50): the centre is relative to it.
        const CQvEVector2 origin(100.0f, 50.0f);
        TQvEDArray<SQvEUIRadialPlacement> placed;
        ArrangeRadialMenu(items, CQvEVector2(c.centre.x - origin.x, c.centre.y - origin.y), origin, &placed);
        ASSERT_EQ(placed.count, c.count);
        for (uint32_t i = 0; i < c.count; ++i)
        {
            const SQvEUIRadialPlacement& p = placed[i];
            EXPECT_NEAR(p.m_fRadius, c.radius, 1e-3f);
            EXPECT_NEAR(p.m_vCentre.x + origin.x, c.expectedCentre.x, 1e-3f) << c.count;
            EXPECT_NEAR(p.m_vCentre.y + origin.y, c.expectedCentre.y, 1e-3f) << c.count;
            EXPECT_NEAR(p.m_fAngle, -pi / 2.0f + 2.0f * pi * static_cast<float>(i) / static_cast<float>(c.count),
                        1e-5f);
            // Every item ends on the circle inside the screen and starts at the centre.
            const float ex = p.m_vEnd.x + origin.x, ey = p.m_vEnd.y + origin.y;
            EXPECT_NEAR(std::hypot(ex - c.expectedCentre.x, ey - c.expectedCentre.y), c.radius, 1e-2f);
            EXPECT_GE(ex, 80.0f);
            EXPECT_LE(ex, 1840.0f);
            EXPECT_GE(ey, 80.0f);
            EXPECT_LE(ey, 1000.0f);
            EXPECT_FLOAT_EQ(items[i]->m_vPos.x, p.m_vStart.x);
            EXPECT_FLOAT_EQ(items[i]->m_vPos.y, p.m_vStart.y);
        }
        // The first item grows straight up.
        EXPECT_NEAR(placed[0].m_vEnd.x, placed[0].m_vCentre.x, 1e-3f);
        EXPECT_NEAR(placed[0].m_vEnd.y, placed[0].m_vCentre.y - c.radius, 1e-3f);
        for (uint32_t i = 0; i < items.count; ++i)
            delete items[i];
    }
}

TEST(UIRadialMenuTest, ItemsGrowOutToTheirPlace)
{
    qvtest::CUIFixture ui;
    auto* window = new CQvEUIElement(0.0f, 0.0f, 1920.0f, 1080.0f, "");
    ui.m_tUI.AddElement(window);
    TQvEDArray<CQvEUIElement*> items;
    for (int i = 0; i < 2; ++i)
    {
        items.Append(new CQvEUIElement(0.0f, 0.0f, 40.0f, 40.0f, ""));
        window->AddElement(items[static_cast<uint32_t>(i)]);
    }
    TQvEDArray<SQvEUIRadialPlacement> placed;
    ArrangeRadialMenu(items, CQvEVector2(960.0f, 540.0f), CQvEVector2(0.0f, 0.0f), &placed);
    for (int f = 0; f < 30; ++f)
        QvnAnim::RunSequencers(1.0f / 60.0f);
    EXPECT_NEAR(items[0]->m_vPos.y, 540.0f - 170.0f, 1e-2f);
    EXPECT_NEAR(items[1]->m_vPos.y, 540.0f + 170.0f, 1e-2f);
}
