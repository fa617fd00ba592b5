// A movie element whose file cannot be played keeps the picture it shows.
#include <gtest/gtest.h>

#include "ui/QvEUIMovie.h"
#include "ui/UITestSupport.h"

using namespace qvtest;

TEST(UIMovieTest, AFileItCannotPlayLeavesTheStillPicture)
{
    CUIFixture ui;
    CQvEUIMovie movie(0, 0, 320, 180, nullptr);
    EXPECT_EQ(movie.m_iType, CQvEUIElement::TYPE_ICON);
    const CQvEUIImage* on = movie.GetState("on");
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->m_uPaint, CQvEUIImage::PAINT_BOX_FILLED);
    EXPECT_TRUE(on->m_tColorFill == CQvEColor(0, 0, 0, 1)) << "black until a movie plays";
    movie.m_bVisible = false;
    EXPECT_FALSE(movie.Play("Videos\\no_existe", false, true));
    EXPECT_FALSE(movie.Play("", false, false));
    on = movie.GetState("on");
    EXPECT_EQ(on->m_uPaint, CQvEUIImage::PAINT_BOX_FILLED);
    EXPECT_FALSE(on->HasTexture());
    EXPECT_FALSE(movie.m_bVisible);
    // Stopping what never played does nothing.
    movie.Stop();
}
