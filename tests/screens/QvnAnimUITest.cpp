// The animated position of an element for a pivot, along the screens' Bezier easing, and the insertion of a
// first child.
#include <gtest/gtest.h>

#include <memory>

#include "screens/QvnAnimUI.h"
#include "ui/QvEUIElement.h"
#include "ui/QvnAnim.h"

namespace {

using QvnAnim::SCubicBezier;
using QvnAnim::UI::QvnPos;

TEST(QvnAnimUITest, APositionRunsTheEasedCurveThenEndsOnItsEnd)
{
    CQvEUIElement element;
    element.m_fWidth = 40.0f;
    element.m_fHeight = 20.0f;
    std::unique_ptr<QvnAnim::CQvnAnimSequencer> step(QvnAnim::MakeTween(QvnPos(&element, CQvEUIElement::ALIGN_CENTRE),
                                                                        CQvEVector2(100.0f, 200.0f),
                                                                        CQvEVector2(300.0f, 600.0f), SCubicBezier{}));
    step->SetTime(0.5f);
    EXPECT_TRUE(static_cast<QvnPos*>(step.get())->IsTarget(&element));
    EXPECT_FALSE(static_cast<QvnPos*>(step.get())->IsTarget(nullptr));
    // The curve's y at the parameter: P0's y (1/150), then 0.125 y0 + 0.375 y1 + 0.375 y2 + 0.125 y3, then 1.
    const float half = 0.125f * 0.006666667f + 0.375f * 0.96333337f + 0.375f * 0.9566667f + 0.125f;
    const float weights[] = {0.006666667f, half, 1.0f};
    for (float w : weights)
    {
        ASSERT_TRUE(step->Update(0.25f));
        // The position is given for the centre: the element's top-left corner lies half its size before it.
        EXPECT_NEAR(element.m_vPos.x, 100.0f + 200.0f * w - 20.0f, 1e-3f) << w;
        EXPECT_NEAR(element.m_vPos.y, 200.0f + 400.0f * w - 10.0f, 1e-3f) << w;
    }
    // Past its time: the end once more, and finished.
    element.m_vPos = CQvEVector2(0.0f, 0.0f);
    EXPECT_FALSE(step->Update(0.25f));
    EXPECT_FLOAT_EQ(element.m_vPos.x, 280.0f);
    EXPECT_FLOAT_EQ(element.m_vPos.y, 590.0f);
}

TEST(QvnAnimUITest, TheBezierWeightIsTheCurvesHeightAtTheClampedParameter)
{
    // The control points (0, 0), (0, 0), (1, 1), (1, 1) make a smooth step, 3x^2 - 2x^3.
    const SCubicBezier smooth{{}, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    for (float x : {0.25f, 0.5f, 0.8f})
        EXPECT_NEAR(smooth.Weight(x), 3.0f * x * x - 2.0f * x * x * x, 1e-6f) << x;
    EXPECT_FLOAT_EQ(smooth(CQvEVector2(0.0f, 0.0f), CQvEVector2(10.0f, 20.0f), 1.5f).x, 10.0f);
    EXPECT_FLOAT_EQ(smooth(CQvEVector2(0.0f, 0.0f), CQvEVector2(10.0f, 20.0f), -0.5f).y, 0.0f);
}

TEST(QvnAnimUITest, AFirstChildMovesFromItsOldParentToTheFront)
{
    CQvEUIElement oldParent, parent;
    auto* a = new CQvEUIElement;
    auto* b = new CQvEUIElement;
    auto* moved = new CQvEUIElement;
    parent.AddElement(a);
    parent.AddElement(b);
    oldParent.AddElement(moved);
    parent.AddElementAsFirst(moved);
    EXPECT_EQ(oldParent.m_aChildren.count, 0u);
    ASSERT_EQ(parent.m_aChildren.count, 3u);
    EXPECT_EQ(parent.m_aChildren[0], moved);
    EXPECT_EQ(parent.m_aChildren[1], a);
    EXPECT_EQ(parent.m_aChildren[2], b);
    EXPECT_EQ(moved->m_pParent, &parent);
}

} // namespace
