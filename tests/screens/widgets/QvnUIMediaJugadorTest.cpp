#include <gtest/gtest.h>

#include <string>

#include "screens/widgets/QvnUIMediaJugador.h"
#include "ui/UITestSupport.h"

namespace {

// Counts the widget's star icons by picture: full, half, empty.
std::string Stars(const CQvnUIMediaJugador& m)
{
    int full = 0, half = 0, empty = 0;
    float lastX = -13.0f;
    for (const CQvEUIElement* c : m.m_aChildren)
    {
        EXPECT_FLOAT_EQ(c->m_vPos.x, lastX + 13.0f);
        lastX = c->m_vPos.x;
        const std::string name = c->m_Name.c_str();
        full += name == "alineacion\\estrella-on";
        half += name == "alineacion\\estrella-half";
        empty += name == "alineacion\\estrella-off";
    }
    return std::to_string(full) + "/" + std::to_string(half) + "/" + std::to_string(empty);
}

} // namespace

TEST(QvnUIMediaJugadorTest, QualityThresholdsForOutfieldersAndKeepers)
{
    struct Case
    {
        float q;
        bool keeper;
        float stars;
    };
    const Case cases[] = {{0.62f, false, 1.5f}, {1.0f, false, 5.0f},   {0.3f, false, 0.5f},  {0.5f, false, 0.5f},
                          {0.55f, false, 1.0f}, {0.949f, false, 4.5f}, {0.95f, false, 5.0f}, {0.52f, true, 1.0f},
                          {0.84f, true, 5.0f},  {0.83f, true, 4.5f},   {0.4f, true, 0.5f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(QvnStarsForQuality(c.q, c.keeper), c.stars) << c.q << (c.keeper ? " keeper" : "");
    EXPECT_FLOAT_EQ(GetPlayerStars(nullptr), 0.0f);
}

TEST(QvnUIMediaJugadorTest, ValuesGiveStarsAndAZeroScaleKeepsTheSize)
{
    qvtest::CUIFixture ui;
    CQvnUIMediaJugador m(0.6666667f);
    m.SetTeamValue(0.72f, 0.6666667f);
    EXPECT_EQ(Stars(m), "3/0/2");
    m.SetTeamValue(0.4f, 0.6666667f);
    EXPECT_EQ(Stars(m), "0/1/4");
    m.SetTeamValue(0.57f, 0.6666667f);
    EXPECT_EQ(Stars(m), "1/1/3");
    m.SetValue(0.65f, 0.6666667f);
    EXPECT_EQ(Stars(m), "4/0/1");
    m.SetValue(0.95f, 0.6666667f);
    EXPECT_EQ(Stars(m), "5/0/0");
    // A scale of 0 never collapses the element nor divides by it later.
    m.m_fWidth = 90.0f;
    m.InitValue(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(m.m_fWidth, 90.0f);
    m.InitValue(0.0f, 1.3333334f);
    EXPECT_FLOAT_EQ(m.m_fWidth, 180.0f);
    EXPECT_EQ(Stars(m), "5/0/0");
}
