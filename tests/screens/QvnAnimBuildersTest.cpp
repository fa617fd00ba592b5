// The game's animated element properties and the animation builders, driven
// frame by frame as the toolkit drives them: the update rules, the values
// written, the builders' start values, and the screens' entrance under a
// seeded generator.
#include <gtest/gtest.h>

#include <memory>

#include "core/QvECrc32.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnAnimUI.h"
#include "screens/QvnUI.h"
#include "ui/QvEUIElement.h"
#include "ui/QvEUIImage.h"
#include "ui/UITestSupport.h"

namespace {

using namespace QvnAnim;
using Step = std::unique_ptr<CQvnAnimSequencer>;

float Linear(const float& from, const float& to, float t) { return from + (to - from) * t; }

// Runs the step to its end; the number of updates it took.
int RunToEnd(CQvnAnimSequencer* step, float dt, int limit = 1000)
{
    int n = 1;
    while (step->Update(dt) && n < limit)
        ++n;
    return n;
}

class QvnAnimBuildersTest : public testing::Test
{
protected:
    qvtest::CUIFixture m_tUI;
};

TEST_F(QvnAnimBuildersTest, ATweenWritesItsStartFirstItsEndAfterItsTimeAndRestoresOnRequest)
{
    CQvEUIElement e(0.0f, 0.0f, 100.0f, 50.0f, "");
    const struct
    {
        const char* name;
        float duration;
        bool restore;
        float first, last;
        int updates;
    } cases[] = {
        // Frames of 0.25 s over 1 s: t = 0, .25, .5, .75, 1 while running, then the end once more.
        {"one second", 1.0f, false, 10.0f, 50.0f, 6},
        {"restored", 1.0f, true, 10.0f, 10.0f, 6},
        // Zero duration: the start of the curve, then the end.
        {"zero", 0.0f, false, 10.0f, 50.0f, 2},
    };
    for (const auto& c : cases)
    {
        Step step(MakeTween<float>(UI::PosX(&e), 10.0f, 50.0f, Linear)->SetTime(c.duration));
        if (c.restore)
            step->SetRestoreAtEnd();
        ASSERT_TRUE(step->Update(0.25f)) << c.name;
        EXPECT_EQ(e.m_vPos.x, c.first) << c.name;
        EXPECT_EQ(1 + RunToEnd(step.get(), 0.25f), c.updates) << c.name;
        EXPECT_EQ(e.m_vPos.x, c.last) << c.name;
        // A reset plays it again from its start.
        step->Reset();
        step->Update(0.25f);
        EXPECT_EQ(e.m_vPos.x, 10.0f) << c.name;
    }
}

TEST_F(QvnAnimBuildersTest, ThePropertiesWriteTheirValuesWithTheirClamps)
{
    CQvEUIElement e(50.0f, 20.0f, 200.0f, 80.0f, "");
    const auto last = [](TAnimProperty<float>&& prototype, float from, float to) {
        Step step(MakeTween<float>(prototype, from, to, Linear)->SetTime(0.0f));
        RunToEnd(step.get(), 0.1f);
    };
    last(UI::Alpha(&e), 0.5f, 2.0f);
    EXPECT_EQ(e.GetState("on")->m_tColorFill.a, 1.0f);
    EXPECT_EQ(e.GetState("on")->m_tColorBorder.a, 1.0f);
    last(UI::AlphaText(&e), 0.5f, -1.0f);
    EXPECT_EQ(e.GetState("on")->m_tTextColor.a, 0.0f);
    last(UI::Blur(&e), 3.0f, -1.0f);
    EXPECT_EQ(e.GetState("on")->m_fBlur, 0.0f);
    last(UI::Angle(&e), 0.0f, 90.0f);
    EXPECT_NEAR(QvnUI::GetAngle(&e), 90.0f, 1e-4f);
    EXPECT_EQ(e.GetState("on")->m_uPaint, CQvEUIImage::E_BITMAP_ROTATE);
    // Keeping its centre: width 200 to 100 at x 50 moves x to 100.
    last(UI::Width(&e, true), 200.0f, 100.0f);
    EXPECT_EQ(e.m_fWidth, 100.0f);
    EXPECT_EQ(e.m_vPos.x, 100.0f);
    last(UI::Scale(&e), 1.0f, 0.5f);
    EXPECT_EQ(e.m_tTransform.m[0][0], 0.5f);
    EXPECT_EQ(e.m_tTransform.m[1][1], 0.5f);

    // The mouse: at v = 1 the element's top-left point is at the pointer, pivots 0.
    CQvEUIElement centred(0.0f, 0.0f, 40.0f, 40.0f, "");
    centred.m_uPivot = 4;
    m_tUI.MoveTo(300.0f, 200.0f);
    last(UI::PosMouse(&centred), 0.0f, 1.0f);
    EXPECT_EQ(centred.m_uPivot, 0u);
    EXPECT_EQ(centred.m_uParentPivot, 0u);
    EXPECT_EQ(centred.GetAbsPosition(0).x, 300.0f);
    EXPECT_EQ(centred.GetAbsPosition(0).y, 200.0f);

    // A colour takes its alpha from the target all the way.
    CQvEUIElement box(0.0f, 0.0f, 10.0f, 10.0f, "");
    Step colour(MakeTween<CQvEColor>(UI::BackgroundColor(&box), CQvEColor(0.0f, 0.0f, 0.0f, 0.2f),
                                     CQvEColor(1.0f, 1.0f, 1.0f, 0.8f), SLerpInterpolator())
                    ->SetTime(1.0f));
    colour->Update(0.5f);
    colour->Update(0.5f);
    EXPECT_EQ(box.GetState("on")->m_uPaint, CQvEUIImage::E_BOX_FILLED);
    EXPECT_FLOAT_EQ(box.GetState("on")->m_tColorFill.r, 0.5f);
    EXPECT_FLOAT_EQ(box.GetState("on")->m_tColorFill.a, 0.8f);
}

TEST_F(QvnAnimBuildersTest, DeletingAnElementDropsOnlyItsOwnSteps)
{
    auto* a = new CQvEUIElement(0.0f, 0.0f, 10.0f, 10.0f, "");
    CQvEUIElement b(0.0f, 0.0f, 10.0f, 10.0f, "");
    CQvnAnimSequencer* both = CQvnAnimSequencerParallel::Create();
    both->Add(MakeTween<float>(UI::Alpha(a), 1.0f, 0.0f, Linear)->SetTime(1.0f));
    both->Add(MakeTween<float>(UI::Alpha(&b), 1.0f, 0.0f, Linear)->SetTime(1.0f));
    b.AddAnimation(both);
    delete a;
    QvnAnim::RunSequencers(0.5f);
    QvnAnim::RunSequencers(0.5f);
    EXPECT_NEAR(QvnUI::GetAlpha(&b), 0.5f, 1e-5f);
    QvnAnim::StopAllHandlers();
}

TEST_F(QvnAnimBuildersTest, TheSlidesAndSwipesStartWhereTheScreenEdgesAndTheParentSay)
{
    CQvEUIElement parent(0.0f, 0.0f, 800.0f, 600.0f, "");
    auto* e = new CQvEUIElement(300.0f, 100.0f, 200.0f, 50.0f, "");
    parent.AddElement(e);
    e->m_uPivot = 4;
    {
        // Centred at x 300 (left edge 200): it jumps to -300 and slides back to 300.
        Step step(EnterLeft(e, Linear));
        EXPECT_EQ(e->m_vPos.x, -300.0f);
        RunToEnd(step.get(), 0.5f);
        EXPECT_EQ(e->m_vPos.x, 300.0f);
    }
    {
        Step step(EnterRight(e, Linear));
        EXPECT_EQ(e->m_vPos.x, 2020.0f);
        RunToEnd(step.get(), 0.5f);
    }
    {
        Step step(ExitBottom(e, Linear));
        EXPECT_EQ(e->m_vPos.y, 100.0f);
        RunToEnd(step.get(), 0.5f);
        EXPECT_EQ(e->m_vPos.y, 1080.0f + 25.0f);
    }
    e->m_vPos.y = 100.0f;
    {
        // The swipe first puts pivot 0 at the top-left corner, then runs across the whole parent.
        Step step(SwipeLeft(e, Linear));
        EXPECT_EQ(e->m_uPivot, 0u);
        EXPECT_EQ(e->m_vPos.x, 800.0f);
        EXPECT_EQ(e->m_vPos.y, 75.0f);
        RunToEnd(step.get(), 0.5f);
        EXPECT_EQ(e->m_vPos.x, -200.0f);
    }
    {
        Step up(FadeTo(e, 1.7f, Linear));
        RunToEnd(up.get(), 0.5f);
        EXPECT_EQ(QvnUI::GetAlpha(e), 1.0f);
        Step down(FadeTo(e, -0.2f, Linear));
        RunToEnd(down.get(), 0.5f);
        EXPECT_EQ(QvnUI::GetAlpha(e), 0.0f);
    }
}

TEST_F(QvnAnimBuildersTest, FadeInFromStartsTheSubtreeTogetherAndReturnsEachToItsAlpha)
{
    CQvEUIElement panel(0.0f, 0.0f, 400.0f, 300.0f, "");
    auto* child = new CQvEUIElement(10.0f, 10.0f, 50.0f, 50.0f, "");
    panel.AddElement(child);
    QvnUI::SetAlpha(child, 0.5f);
    Step step(FadeInFrom(&panel, 0.0f, Linear));
    EXPECT_EQ(QvnUI::GetAlpha(&panel), 0.0f);
    EXPECT_EQ(QvnUI::GetAlpha(child), 0.0f);
    RunToEnd(step.get(), 0.25f);
    EXPECT_EQ(QvnUI::GetAlpha(&panel), 1.0f);
    EXPECT_EQ(QvnUI::GetAlpha(child), 0.5f);

    // ScreenOut shrinks and fades, and leaves everything as it was once it completes.
    Step out(ScreenOut(&panel, Linear));
    out->Update(0.2f);
    out->Update(0.2f);
    EXPECT_LT(QvnUI::GetAlpha(child), 0.5f);
    RunToEnd(out.get(), 0.2f);
    EXPECT_EQ(QvnUI::GetAlpha(&panel), 1.0f);
    EXPECT_EQ(QvnUI::GetAlpha(child), 0.5f);
    EXPECT_EQ(panel.m_tTransform.m[0][0], 1.0f);
}

TEST_F(QvnAnimBuildersTest, ScreenInFlipsItsTilesFromTheEdgeTheInterfacesOwnGeneratorChooses)
{
    // A wide tile flips vertically from its top (0), its middle (1) or its bottom (2).
    const float expectedStartY[3] = {100.0f, 150.0f, 200.0f};
    int seen[3] = {0, 0, 0};
    for (uint32_t seed = 1; seed <= 12; ++seed)
    {
        CQvEUIElement screen(0.0f, 0.0f, 1920.0f, 1080.0f, "");
        auto* tile = new CQvEUIElement(300.0f, 100.0f, 200.0f, 100.0f, "");
        screen.AddElement(tile);
        tile->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_BOX_FILLED;
        // Skipped with its children: an invisible panel; looked into: a small container.
        auto* hidden = new CQvEUIElement(0.0f, 0.0f, 300.0f, 300.0f, "");
        hidden->m_bVisible = false;
        hidden->AddElement(new CQvEUIElement(0.0f, 0.0f, 200.0f, 100.0f, ""));
        hidden->m_aChildren[0]->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_BOX_FILLED;
        screen.AddElement(hidden);
        auto* small = new CQvEUIElement(900.0f, 900.0f, 90.0f, 40.0f, "");
        auto* inner = new CQvEUIElement(0.0f, 0.0f, 200.0f, 100.0f, "");
        inner->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_BOX_FILLED;
        small->AddElement(inner);
        screen.AddElement(small);

        SeedInterfaceRandom(seed);
        const uint32_t gameState = g_RandomState;
        uint32_t draw = seed;
        {
            const uint32_t saved = g_RandomState;
            g_RandomState = draw;
            draw = RandomNext();
            g_RandomState = saved;
        }
        Step in(ScreenIn(&screen, Linear));
        // The game's generator is untouched.
        EXPECT_EQ(uint32_t(g_RandomState), gameState);
        // The tiles vanish at once; the whole screen starts transparent.
        EXPECT_EQ(tile->m_tTransform.m[1][1], 0.0f);
        EXPECT_EQ(inner->m_tTransform.m[0][0], 0.0f);
        EXPECT_EQ(hidden->m_aChildren[0]->m_tTransform.m[0][0], 1.0f);
        EXPECT_EQ(QvnUI::GetAlpha(&screen), 0.0f);
        // After 0.066 s and the tile's delay its flip starts: the first frame of it scales the width back to 1
        // and puts the centre on the chosen edge.
        float time = 0.0f;
        while (tile->m_tTransform.m[0][0] == 0.0f && time < 1.0f)
        {
            in->Update(0.01f);
            time += 0.01f;
        }
        // The steps end a frame after their time, and each sequence starts with a null step of one frame.
        EXPECT_GE(time, 0.066f + 0.1f) << "seed " << seed;
        EXPECT_LE(time, 0.066f + 0.1f + 0.08f) << "seed " << seed;
        EXPECT_EQ(tile->m_tTransform.m[1][1], 0.0f);
        const float firstY = tile->GetPosForAnchor(4).y;
        const uint32_t r = draw % 3;
        EXPECT_NEAR(firstY, expectedStartY[r], 1e-3f) << "seed " << seed;
        ++seen[r];
        RunToEnd(in.get(), 0.01f);
        EXPECT_EQ(tile->m_tTransform.m[1][1], 1.0f);
        EXPECT_EQ(tile->m_vPos.x, 300.0f);
        EXPECT_EQ(tile->m_vPos.y, 100.0f);
        EXPECT_EQ(QvnUI::GetAlpha(&screen), 1.0f);
    }
    EXPECT_GT(seen[0] + seen[1] + seen[2], 0);
}

} // namespace
