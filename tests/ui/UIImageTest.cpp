// The image value of the interface: its reset values, copies that share
// bitmaps of the global table by reference count, blends, and an image
// whose bitmap cannot be found.
#include <gtest/gtest.h>

#include <string>

#include "support/TraceCapture.h"
#include "ui/QvEUIImage.h"
#include "ui/QvEUIImageLookup.h"

namespace {

void ExpectColour(const CQvEColor& got, const CQvEColor& want, const char* what)
{
    EXPECT_NEAR(got.r, want.r, 1e-5f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-5f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-5f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-5f) << what;
}

} // namespace

TEST(UIImageTest, ResetGivesEveryFieldItsValueAndLetsGoOfTheBitmaps)
{
    const uint32_t live = CQvEUIBitmapTable::LiveCount();
    CQvEUIImage image;
    image.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    image.m_tTextGlowColor = CQvEColor(1, 0, 0, 1);
    image.m_fTextGlowSize = 5;
    image.m_iBorderWidth = 3;
    image.m_uFlags = 7;
    image.m_Bitmap = "general\\boton";
    image.GetFrame(0).m_tTexRect = CQvEBox2(0.25f, 0.25f, 0.5f, 0.5f);
    image.GetFrame(4);
    EXPECT_EQ(CQvEUIBitmapTable::LiveCount(), live + 2);
    image.Reset("over");
    EXPECT_EQ(image.m_Name, "over");
    EXPECT_EQ(image.m_Bitmap, "");
    EXPECT_EQ(image.m_uPaint, uint32_t(CQvEUIImage::E_BITMAP));
    ExpectColour(image.m_tColorFill, CQvEColor(1, 1, 1, 1), "colour");
    ExpectColour(image.m_tColorBorder, CQvEColor(1, 1, 1, 1), "border");
    ExpectColour(image.m_tTextColor, CQvEColor(1, 1, 1, 1), "text");
    ExpectColour(image.m_tTextGlowColor, CQvEColor(0, 0, 0, 0), "glow");
    EXPECT_EQ(image.m_fTextGlowSize, 1.0f);
    EXPECT_EQ(image.m_fTextShadowAlpha, 0.0f);
    EXPECT_EQ(image.m_fBlur, 0.0f);
    EXPECT_EQ(image.m_iBorderWidth, 0);
    EXPECT_EQ(image.m_uFlags, 0u);
    for (uint16_t frame : image.m_aFrames)
        EXPECT_EQ(frame, CQvEUIBitmapTable::NONE);
    EXPECT_EQ(image.FindFrame(0), nullptr);
    EXPECT_EQ(CQvEUIBitmapTable::LiveCount(), live);
}

TEST(UIImageTest, CopiesShareBitmapsAndLeaveTheNameBehind)
{
    const uint32_t live = CQvEUIBitmapTable::LiveCount();
    {
        CQvEUIImage a;
        a.Reset("on");
        a.m_tColorFill = CQvEColor(0.5f, 0.25f, 0.125f, 1);
        a.GetFrame(0).m_tTexRect = CQvEBox2(0, 0, 0.5f, 0.5f);
        CQvEUIImage b;
        b.Reset("selected");
        b = a;
        // Assignment: everything but the name; the bitmap is the same entry, counted twice.
        EXPECT_EQ(b.m_Name, "selected");
        ExpectColour(b.m_tColorFill, a.m_tColorFill, "copied colour");
        ASSERT_EQ(b.m_aFrames[0], a.m_aFrames[0]);
        EXPECT_EQ(b.FindFrame(0)->m_uRefs, 2u);
        // Writing one copy's layer gives it an entry of its own: the other is left as it was.
        b.GetFrame(0).m_tTexRect = CQvEBox2(0.5f, 0.5f, 1, 1);
        EXPECT_NE(b.m_aFrames[0], a.m_aFrames[0]);
        EXPECT_EQ(a.FindFrame(0)->m_tTexRect.max.x, 0.5f);
        EXPECT_EQ(a.FindFrame(0)->m_uRefs, 1u);
        // A whole copy (construction) keeps the name too; self-assignment changes nothing.
        const CQvEUIImage c(a);
        EXPECT_EQ(c.m_Name, "on");
        a = a;
        EXPECT_EQ(a.FindFrame(0)->m_uRefs, 2u);
        // Layers out of the nine are none.
        EXPECT_EQ(a.FindFrame(9), nullptr);
        EXPECT_EQ(CQvEUIBitmapTable::LiveCount(), live + 2);
    }
    // Every reference went with its images; the freed entries are used again.
    EXPECT_EQ(CQvEUIBitmapTable::LiveCount(), live);
    const uint32_t count = CQvEUIBitmapTable::Count();
    CQvEUIImage d;
    d.GetFrame(0);
    EXPECT_EQ(CQvEUIBitmapTable::Count(), count);
}

TEST(UIImageTest, BlendPicksOrMixesAndTwoBitmapsBecomeTwoLayers)
{
    CQvEUIImage a, b;
    a.m_tColorFill = CQvEColor(0, 0, 0, 1);
    a.m_iBorderWidth = 0;
    a.m_fAngle = 0;
    b.m_tColorFill = CQvEColor(1, 0.5f, 0, 0);
    b.m_iBorderWidth = 4;
    b.m_fAngle = 2;
    b.m_uFlags = 3;
    a.GetFrame(0).m_tTexRect = CQvEBox2(0, 0, 0.5f, 1);
    b.GetFrame(0).m_tTexRect = CQvEBox2(0.5f, 0, 1, 1);
    struct SCase
    {
        float f;
        float red, alpha, angle;
        int32_t border;
        uint8_t flags;
        uint32_t paint;
    };
    const SCase cases[] = {
        {-1.0f, 0, 1, 0, 0, 0, CQvEUIImage::E_BITMAP},
        {0.0f, 0, 1, 0, 0, 0, CQvEUIImage::E_BITMAP},
        {0.25f, 0.25f, 0.75f, 0.5f, 1, 0, CQvEUIImage::E_BITMAP_BLEND2},
        {0.5f, 0.5f, 0.5f, 1, 2, 0, CQvEUIImage::E_BITMAP_BLEND2},
        {0.75f, 0.75f, 0.25f, 1.5f, 3, 3, CQvEUIImage::E_BITMAP_BLEND2},
        {1.0f, 1, 0, 2, 4, 3, CQvEUIImage::E_BITMAP},
        {2.0f, 1, 0, 2, 4, 3, CQvEUIImage::E_BITMAP},
    };
    for (const SCase& c : cases)
    {
        CQvEUIImage out;
        out.Reset("mixed");
        out.Blend(a, b, c.f);
        EXPECT_NEAR(out.m_tColorFill.r, c.red, 1e-5f) << c.f;
        EXPECT_NEAR(out.m_tColorFill.a, c.alpha, 1e-5f) << c.f;
        EXPECT_NEAR(out.m_fAngle, c.angle, 1e-5f) << c.f;
        EXPECT_EQ(out.m_iBorderWidth, c.border) << c.f;
        EXPECT_EQ(out.m_uFlags, c.flags) << c.f;
        EXPECT_EQ(out.m_uPaint, c.paint) << c.f;
        EXPECT_EQ(out.m_Name, "mixed");
        if (c.paint == CQvEUIImage::E_BITMAP_BLEND2)
        {
            EXPECT_EQ(out.m_aFrames[0], a.m_aFrames[0]) << c.f;
            EXPECT_EQ(out.m_aFrames[1], b.m_aFrames[0]) << c.f;
            EXPECT_EQ(out.m_fBlendFactor, c.f);
        }
    }
    // A box and a bitmap mix their colours but stay what the nearer one is.
    CQvEUIImage box;
    box.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    CQvEUIImage out;
    out.Blend(box, b, 0.25f);
    EXPECT_EQ(out.m_uPaint, uint32_t(CQvEUIImage::E_BOX_FILLED));
    // Blending an image with itself as a source is safe.
    a.Blend(a, b, 0.5f);
    EXPECT_EQ(a.m_aFrames[1], b.m_aFrames[0]);
}

TEST(UIImageTest, AnImageWhoseBitmapIsMissingIsReportedAndKeepsItsDefault)
{
    CTraceCapture trace;
    const PFNQvEUIFindImage saved = g_pfnQvEUIFindImage;
    g_pfnQvEUIFindImage = [](const char*, SQvEUINamedImage&) { return false; };
    CQvEUIImage image;
    image.Reset("on");
    image.m_Bitmap = "general\\no_such_picture";
    image.AfterRead();
    EXPECT_EQ(image.FindFrame(0), nullptr);
    EXPECT_EQ(image.m_uPaint, uint32_t(CQvEUIImage::E_BITMAP));
    bool reported = false;
    for (const std::string& line : trace.Lines())
        reported = reported || line.find("general\\no_such_picture") != std::string::npos;
    EXPECT_TRUE(reported);
    g_pfnQvEUIFindImage = saved;
}
