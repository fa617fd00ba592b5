// The disc under a player and the overlay that follows him, as the squares
// they queue on the frame's debug renderer and the interface's removals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "club/QvnJugador.h"
#include "match/QvnSimMain.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvCamera.h"
#include "render/QvEDebugRender.h"

namespace {

struct SSquare
{
    std::string texture;
    CQvEVector3 corners[4];
    CQvEColor colour;
};

// The debug renderer with its queue open: every square is kept to be read back.
class QvSoccerPlayerDiscTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tRender.m_bQueueOpen = true;
        g_pDebugRender = &m_tRender;
        g_pMatchClock = &m_tClock;
        m_tJugador.m_uDorsal = 7;
        m_tPlayer.m_pJugador = &m_tJugador;
        m_tPlayer.m_pTeam = &m_tTeam;
        m_tPlayer.m_tPosition = CQvEVector3(10.0f, 0.0f, -20.0f);
        m_tPlayer.m_iDemarcacion = 0x100;
    }
    void TearDown() override
    {
        Take();
        g_pDebugRender = nullptr;
        g_pMatchClock = nullptr;
    }
    std::vector<SSquare> Take()
    {
        std::vector<SSquare> out;
        for (uint32_t i = 0; i < m_tRender.m_aPrimitives.count; ++i)
        {
            auto* square = dynamic_cast<CQvEFinalSquare*>(m_tRender.m_aPrimitives[i]);
            if (square)
                out.push_back(
                    {square->m_Texture.c_str(),
                     {square->m_vCorners[0], square->m_vCorners[1], square->m_vCorners[2], square->m_vCorners[3]},
                     square->m_Colour});
            delete m_tRender.m_aPrimitives[i];
        }
        m_tRender.m_aPrimitives.SetCount(0);
        return out;
    }
    static CQvEVector3 Centre(const SSquare& s)
    {
        CQvEVector3 c(0.0f, 0.0f, 0.0f);
        for (const CQvEVector3& k : s.corners)
            c += k * 0.25f;
        return c;
    }

    CQvEDebugRender m_tRender;
    CQvMatchClock m_tClock;
    CQvSoccerTeam m_tTeam{0};
    CQvnJugador m_tJugador;
    CQvSoccerPlayer m_tPlayer;
};

TEST_F(QvSoccerPlayerDiscTest, TheBlinkingRimFadesOutInEightySevenHundredthsOfASecond)
{
    // Highlighted first: the level climbs to 0.65 and stops there.
    m_tTeam.m_pDiscHighlightPlayer = &m_tPlayer;
    m_tPlayer.m_fDiscHighlightLevel = 0.0f;
    for (int i = 0; i < 120; ++i)
        m_tPlayer.DrawDisc();
    EXPECT_FLOAT_EQ(m_tPlayer.m_fDiscHighlightLevel, 0.65f);
    Take();

    // Another player takes the highlight: 0.65 / 0.75 = 0.867 s at 60 frames a second.
    m_tTeam.m_pDiscHighlightPlayer = nullptr;
    int frames = 0;
    while (m_tPlayer.m_fDiscHighlightLevel > 0.0f && frames < 1000)
    {
        m_tPlayer.DrawDisc();
        ++frames;
    }
    EXPECT_NEAR(frames / 60.0f, 0.65f / 0.75f, 1.5f / 60.0f);
    const std::vector<SSquare> squares = Take();
    ASSERT_GE(squares.size(), 4u);
    // The last frame: the continuous rim back at full, the blinking one gone.
    const SSquare& continuous = squares[squares.size() - 3];
    const SSquare& blinking = squares[squares.size() - 2];
    EXPECT_EQ(continuous.texture, "chapa-borde-continuo");
    EXPECT_NEAR(continuous.colour.a, 0.65f * 0.65f, 1e-5f);
    EXPECT_EQ(blinking.texture, "chapa-borde-intermitente");
    EXPECT_EQ(blinking.colour.a, 0.0f);

    // Paused (no time step): the level stays.
    m_tPlayer.m_fDiscHighlightLevel = 0.3f;
    m_tClock.m_fScale = 0.0f;
    m_tPlayer.DrawDisc();
    EXPECT_EQ(m_tPlayer.m_fDiscHighlightLevel, 0.3f);
}

TEST_F(QvSoccerPlayerDiscTest, ShirtNumbersDrawOneDigitTwoAlongThePitchOrNone)
{
    const struct
    {
        uint8_t number;
        std::vector<std::string> digits;
    } cases[] = {{7, {"7"}}, {23, {"2", "3"}}, {100, {}}, {0, {"0"}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.number));
        m_tJugador.m_uDorsal = c.number;
        m_tPlayer.DrawDisc();
        const std::vector<SSquare> squares = Take();
        ASSERT_EQ(squares.size(), 3 + c.digits.size());
        EXPECT_EQ(squares[0].texture, "chapa-centro");
        // The line's colour at 0.6.
        const CQvEColor line = m_tTeam.GetDemarcacionColor(0x100);
        EXPECT_EQ(squares[0].colour.r, line.r);
        EXPECT_FLOAT_EQ(squares[0].colour.a, 0.6f);
        EXPECT_FLOAT_EQ(squares[0].corners[0].x, 10.0f + 1.3f);
        EXPECT_FLOAT_EQ(squares[0].corners[0].z, -20.0f - 1.3f);
        for (size_t d = 0; d < c.digits.size(); ++d)
        {
            const SSquare& digit = squares[3 + d];
            EXPECT_EQ(digit.texture, c.digits[d]);
            EXPECT_FLOAT_EQ(digit.colour.a, 0.65f);
            // Corners c2, c4, c1, c3: the number reads the right way.
            EXPECT_LT(digit.corners[0].x, digit.corners[2].x);
            EXPECT_LT(digit.corners[0].z, digit.corners[1].z);
        }
        if (c.digits.size() == 2)
        {
            // The first digit nearer the negative end of the length, lower on the grass.
            EXPECT_LT(Centre(squares[3]).z, Centre(squares[4]).z);
            EXPECT_FLOAT_EQ(Centre(squares[3]).x, 10.0f);
            EXPECT_LT(Centre(squares[3]).y, Centre(squares[4]).y);
        }
    }
}

TEST_F(QvSoccerPlayerDiscTest, ThePlainDiscIsBlackAtTheTeamsAlpha)
{
    m_tTeam.m_fDiscAlpha = 0.4f;
    m_tPlayer.DrawPlainDisc();
    const std::vector<SSquare> squares = Take();
    ASSERT_EQ(squares.size(), 2u);
    EXPECT_EQ(squares[0].texture, "chapa-centro");
    EXPECT_EQ(squares[1].texture, "chapa-borde-continuo");
    for (const SSquare& s : squares)
    {
        EXPECT_EQ(s.colour.r + s.colour.g + s.colour.b, 0.0f);
        EXPECT_FLOAT_EQ(s.colour.a, 0.4f);
    }
    EXPECT_FLOAT_EQ(squares[0].corners[0].y, 0.05f);
    EXPECT_FLOAT_EQ(squares[1].corners[0].y, 0.1f);
}

} // namespace
