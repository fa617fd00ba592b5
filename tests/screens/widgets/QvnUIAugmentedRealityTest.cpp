// The callouts: the tooltip label's width, the bubble's place by the pointer
// near the screen's edges, the pointer mode's side by the room around its
// target with the line that joins them, hiding, and the game's tooltips
// shown through the engine as bubbles.
#include <gtest/gtest.h>

#include <string>

#include "game/QvnGameOptions.h"
#include "match/view/QvnMatchOverlayServices.h"
#include "screens/QvnUI.h"
#include "screens/widgets/QvnUIAugmentedReality.h"
#include "screens/widgets/WidgetTestSupport.h"
#include "screens/widgets/pitch/QvnUILineTracer.h"
#include "ui/controls/QvEUILabel.h"

using namespace qvtest;

namespace {

CQvEUIElement* Content(float w, float h) { return new CQvEUIElement(0.0f, 0.0f, w, h, nullptr); }

// A pointer-mode callout of a 200 x 100 box (content 200 x 108) for a target box.
CQvnUIAugmentedReality* PointAt(CQvEUIElement* panel, float x, float y, float w, float h, int32_t code = 0)
{
    auto* target = new CQvEUIElement(x, y, w, h, nullptr);
    target->m_iToolTipPlacement = code;
    panel->AddElement(target);
    auto* callout = new CQvnUIAugmentedReality(target, Content(200.0f, 108.0f), true, 0.0f, true);
    panel->AddElement(callout);
    callout->Place(target);
    return callout;
}

} // namespace

TEST(QvnUIAugmentedRealityTest, TheTooltipLabelKeepsAShortTextsWidthAndWrapsALongOne)
{
    CWidgetFixture ui;
    const float advance = CWidgetFixture::Advance(20);
    CQvEUIElement target(0.0f, 0.0f, 10.0f, 10.0f, nullptr);
    target.SetToolTip("Ficha al jugador");
    CQvEUIElement* label = QvnTooltipLabel(&target);
    EXPECT_NEAR(label->m_fWidth, 16.0f * advance, 0.5f);
    EXPECT_FLOAT_EQ(label->m_fHeight, 24.0f) << "one line of the line height";
    EXPECT_FALSE(label->m_bCaptionWrap);
    delete label;
    std::string words;
    for (int i = 0; i < 30; ++i)
        words += "palabra ";
    target.SetToolTip(words.c_str());
    label = QvnTooltipLabel(&target);
    EXPECT_FLOAT_EQ(label->m_fWidth, 600.0f);
    EXPECT_GE(label->m_fHeight, 48.0f) << "wrapped over lines";
    EXPECT_TRUE(label->m_bCaptionWrap);
    delete label;
}

TEST(QvnUIAugmentedRealityTest, ABubbleStaysInsideTheScreenAndFlipsBelowNearTheTop)
{
    CWidgetFixture ui;
    struct SCase
    {
        CQvEVector2 pointer;
        float left, top;
    } const cases[] = {
        // Centred over the pointer, its bottom 20 above it: a 240 x 92 box (content 200 x 60, inset 20).
        {{900.0f, 500.0f}, 780.0f, 388.0f},
        // Near the right edge: pushed left, 10 inside.
        {{1900.0f, 500.0f}, 1920.0f - 240.0f - 10.0f, 388.0f},
        // Near the left edge.
        {{30.0f, 500.0f}, 10.0f, 388.0f},
        // Near the top: 35 below the pointer instead.
        {{900.0f, 60.0f}, 780.0f, 95.0f},
    };
    for (const SCase& c : cases)
    {
        ui.m_tUI.m_vMouse = c.pointer;
        CQvnUIAugmentedReality bubble(nullptr, Content(200.0f, 60.0f), false, 20.0f, true);
        const CQvEBox2 box = bubble.GetAbsBox();
        EXPECT_FLOAT_EQ(box.min.x, c.left) << c.pointer.x << ", " << c.pointer.y;
        EXPECT_FLOAT_EQ(box.min.y, c.top) << c.pointer.x << ", " << c.pointer.y;
        EXPECT_FLOAT_EQ(bubble.m_fWidth, 240.0f);
        EXPECT_FLOAT_EQ(bubble.m_fHeight, 92.0f);
        EXPECT_FALSE(bubble.GetFrame()->m_bVisible) << "hidden until it has grown";
        EXPECT_EQ(bubble.GetLine(), nullptr);
    }
    // The side code 2 (above) leaves a gap of 100.
    ui.m_tUI.m_vMouse = CQvEVector2(900.0f, 500.0f);
    CQvEUIElement above(0.0f, 0.0f, 10.0f, 10.0f, nullptr);
    above.m_iToolTipPlacement = 2;
    CQvnUIAugmentedReality high(&above, Content(200.0f, 60.0f), false, 20.0f, true);
    EXPECT_FLOAT_EQ(high.GetAbsBox().max.y, 400.0f);
}

TEST(QvnUIAugmentedRealityTest, ThePointerModeChoosesTheSideWithTheMostRoom)
{
    CWidgetFixture ui;
    auto* panel = new CQvEUIElement(0.0f, 0.0f, 1920.0f, 1080.0f, nullptr);
    ui.m_tUI.AddElement(panel);
    struct SCase
    {
        CQvEVector2 at;
        const char* side;
    } const cases[] = {{{100.0f, 500.0f}, "right"},
                       {{1780.0f, 500.0f}, "left"},
                       {{900.0f, 50.0f}, "below"},
                       {{900.0f, 990.0f}, "above"}};
    for (const SCase& c : cases)
    {
        CQvnUIAugmentedReality* callout = PointAt(panel, c.at.x, c.at.y, 40.0f, 40.0f);
        const CQvEBox2 box = callout->GetAbsBox();
        const std::string side = c.side;
        if (side == "right")
            EXPECT_FLOAT_EQ(box.min.x, c.at.x + 40.0f + 105.0f) << "the distance from the target's right edge";
        if (side == "left")
            EXPECT_FLOAT_EQ(box.max.x, c.at.x - 105.0f);
        if (side == "below")
            EXPECT_FLOAT_EQ(box.min.y, c.at.y + 40.0f + 105.0f);
        if (side == "above")
            EXPECT_FLOAT_EQ(box.max.y, c.at.y - 105.0f);
        // The line leaves the target's facing edge and ends where it entered the box's outline.
        ASSERT_NE(callout->GetLine(), nullptr) << side;
        const TQvEDArray<CQvEVector2>& points = callout->GetLine()->GetPoints();
        ASSERT_EQ(points.count, 8u);
        const CQvEVector2 start(points[0].x + box.min.x, points[0].y + box.min.y);
        if (side == "right")
            EXPECT_FLOAT_EQ(start.x, c.at.x + 40.0f);
        if (side == "left")
            EXPECT_FLOAT_EQ(start.x, c.at.x);
        if (side == "below")
            EXPECT_FLOAT_EQ(start.y, c.at.y + 40.0f);
        EXPECT_EQ(points[2], points[7]) << "the outline closes at its entry point";
        EXPECT_FLOAT_EQ(callout->GetLine()->GetProgress(), 0.0f) << "drawn by the appearance";
        EXPECT_FLOAT_EQ(callout->GetKnob()->GetState("on")->m_tColorFill.a, 0.0f);
        EXPECT_FALSE(callout->m_uFlags & CQvEUIElement::FLAG_CLIP_CHILDREN);
    }
    // Side code 1 ignores the target's width and the distance: the box's centre is w / 2 + 105 left of the point.
    CQvnUIAugmentedReality* fixed = PointAt(panel, 1000.0f, 500.0f, 300.0f, 40.0f, 1);
    EXPECT_FLOAT_EQ(fixed->GetAbsBox().GetCenter().x, 1150.0f - (100.0f + 105.0f));
    // The appearance: the knob, then the line, then the box.
    ui.Frames(60);
    EXPECT_FLOAT_EQ(fixed->GetLine()->GetProgress(), 1.0f);
    EXPECT_TRUE(fixed->GetFrame()->m_bVisible);
    EXPECT_FLOAT_EQ(fixed->GetKnob()->GetState("on")->m_tColorFill.a, 1.0f);
}

TEST(QvnUIAugmentedRealityTest, HidingFadesTheCalloutAwayOrRemovesItAtOnceWithTheOption)
{
    CWidgetFixture ui;
    for (const bool option : {false, true})
    {
        QvnGameOptions().bDisableTooltips = option;
        auto* callout = new CQvnUIAugmentedReality(Content(100.0f, 40.0f), 800.0f, 400.0f, 0, 80.0f);
        ui.m_tUI.AddElement(callout);
        if (option)
            EXPECT_FALSE(callout->IsAnimationRunning()) << "nothing animates with the option";
        const CQvEUIElementRef alive(callout);
        callout->Hide();
        ui.Frame(0.05f);
        EXPECT_EQ(alive.Get() == nullptr, option) << "removed at once only with the option";
        ui.Frames(20, 0.05f);
        EXPECT_EQ(alive.Get(), nullptr);
    }
    QvnGameOptions().bDisableTooltips = false;
}

TEST(QvnUIAugmentedRealityTest, TheGamesTooltipsShowAsBubblesOfTheirText)
{
    CWidgetFixture ui;
    QvnUI::InitDefaultStyles();
    auto* panel = new CQvEUIElement(0.0f, 0.0f, 1920.0f, 1080.0f, nullptr);
    panel->m_uFlags |= CQvEUIElement::FLAG_NOT_ACTIVE_WINDOW;
    auto* target = new CQvEUIElement(800.0f, 500.0f, 200.0f, 50.0f, "Fichar");
    target->SetToolTip("Ficha al jugador");
    panel->AddElement(target);
    ui.m_tUI.AddElement(panel);
    ui.MoveTo(900.0f, 520.0f);
    ui.m_tUI.FrameMove(0.6f);
    auto* bubble = dynamic_cast<CQvnUIAugmentedReality*>(CQvEUITooltip::GetShown());
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->IsPointerMode());
    ASSERT_EQ(bubble->GetFrame()->m_aChildren.count, 1u);
    EXPECT_STREQ(bubble->GetFrame()->m_aChildren[0]->m_Caption.c_str(), "Ficha al jugador");
    EXPECT_LT(bubble->GetAbsBox().max.y, 520.0f) << "above the pointer";
    ui.Frames(30);
    EXPECT_TRUE(bubble->GetFrame()->m_bVisible);
    // Pressed, the bubble goes.
    const CQvEUIElementRef alive(bubble);
    const CQvEVector2 centre = bubble->GetAbsBox().GetCenter();
    ui.MoveTo(centre.x, centre.y);
    ui.m_tUI.OnMouseButton(0, true);
    ui.Frame();
    ui.m_tUI.OnMouseButton(0, false);
    ui.Frames(20);
    EXPECT_EQ(alive.Get(), nullptr);
    g_pfnQvEUITooltipContent = nullptr;
    g_pfnQvEUITooltipFactory = nullptr;
}

TEST(QvnUIAugmentedRealityTest, AMatchOverlaysBubbleKeepsItsPlaceAboveThePointItsOwnerFollows)
{
    CWidgetFixture ui;
    auto* owner = new CQvEUIElement(0.0f, 0.0f, 1.0f, 1.0f, nullptr);
    ui.m_tUI.AddElement(owner);
    CQvEUIElement* content = Content(200.0f, 60.0f);
    // The trait text's carrier: placement code 2, inset 20, animated.
    QvnCarryOverlay(owner, content, CQvEVector2(800.0f, 500.0f), 2, 20.0f, 1.0f);
    auto* bubble = dynamic_cast<CQvnUIAugmentedReality*>(content->m_pParent ? content->m_pParent->m_pParent : nullptr);
    ASSERT_NE(bubble, nullptr) << "the game's callout carries the content";
    EXPECT_EQ(bubble->m_pParent, owner);
    for (const CQvEVector2 at : {CQvEVector2(800.0f, 500.0f), CQvEVector2(300.0f, 700.0f)})
    {
        owner->SetAbsPositionTopLeft(at);
        const CQvEBox2 box = bubble->GetAbsBox();
        EXPECT_FLOAT_EQ(box.GetCenter().x, at.x);
        EXPECT_FLOAT_EQ(box.max.y, at.y - 100.0f) << "a gap of 100 above the point for code 2";
    }
}
