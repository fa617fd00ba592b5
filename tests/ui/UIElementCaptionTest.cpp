// Caption shortening with a trailing "...", on a fixed-width face (every
// character, the dots too, one advance wide) and on the proportional face the
// game's labels use.
#include <gtest/gtest.h>

#include "ui/UITestSupport.h"

using namespace qvtest;

namespace {

// fonts-liberation, which the set-up installs (its second version keeps the face in another folder).
const char* const kMonoFaces[] = {"/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
                                  "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf"};

} // namespace

TEST(UIElementCaptionTest, ShortensOneCharacterAPassBehindTheEllipsis)
{
    CUIFixture ui;
    CQvEFont mono;
    ASSERT_TRUE(mono.LoadTtf(kMonoFaces[0], 20) || mono.LoadTtf(kMonoFaces[1], 20))
        << "fonts-liberation is installed by the set-up";
    const float w = mono.GetTextWidth("a");
    ASSERT_GT(w, 0.0f);
    ASSERT_FLOAT_EQ(mono.GetTextWidth("abc..."), 6.0f * w) << "the face is fixed-width";

    struct SCase
    {
        const char* what;
        const char* caption;
        // The width in advances; 0 or less: the element's width (9 advances).
        float advances;
        const char* result;
    };
    const SCase cases[] = {
        {"fits: unchanged", "abc", 3.5f, "abc"},
        {"empty fits: unchanged", "", 1.0f, ""},
        {"equal width is too wide", "abc", 3.0f, "..."},
        {"ten letters into 7.5", "abcdefghij", 7.5f, "abcd..."},
        {"ten letters into exactly 7", "abcdefghij", 7.0f, "abc..."},
        {"already ends with the dots: no second ellipsis", "abcdef...", 7.5f, "abcd..."},
        {"a short caption gets the dots, then goes", "ab", 1.5f, "..."},
        {"not even one letter and the dots: dots alone", "abcdef", 3.5f, "..."},
        {"0 takes the element's width", "abcdefghijkl", 0.0f, "abcde..."},
        {"a negative width too", "abcdefghijkl", -4.0f, "abcde..."},
        {"fits the element's width", "abcdefgh", 0.0f, "abcdefgh"},
    };
    for (const SCase& c : cases)
    {
        CQvEUIElement e(0.0f, 0.0f, 9.0f * w, 20.0f, c.caption);
        e.m_pFont = &mono;
        e.ShortenCaption(c.advances > 0.0f ? c.advances * w : c.advances);
        EXPECT_STREQ(e.m_Caption.c_str(), c.result) << c.what;
    }

    // The horizontal text scale counts: at half scale twice as many advances fit.
    CQvEUIElement half(0.0f, 0.0f, 0.0f, 20.0f, "abcdefghij");
    half.m_pFont = &mono;
    half.m_fTextScaleX = 0.5f;
    half.ShortenCaption(3.75f * w);
    EXPECT_STREQ(half.m_Caption.c_str(), "abcd...");
}

TEST(UIElementCaptionTest, SixLettersEndAsThreeAndTheDotsOnAProportionalFace)
{
    CUIFixture ui;
    CGameFolder game;
    CQvEFont* lato = CQvEFont::GetTtf("LatoRegular", 40);
    ASSERT_NE(lato, nullptr);
    // Wide letters and narrow dots: "WWW..." fits where "WWWWWW" does not.
    const float fits = lato->GetTextWidth("WWW...");
    ASSERT_LT(fits, lato->GetTextWidth("WWWW..."));
    ASSERT_LT(fits, lato->GetTextWidth("WWWWWW"));
    CQvEUIElement e(0.0f, 0.0f, 0.0f, 40.0f, "WWWWWW");
    e.m_pFont = lato;
    e.ShortenCaption(fits + 0.5f);
    EXPECT_STREQ(e.m_Caption.c_str(), "WWW...");
}
