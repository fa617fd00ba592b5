#include <gtest/gtest.h>

#include <string>

#include "ai/conditions/QvRoleConditions.h"
#include "ai/leaves/LeafFixture.h"

class QvRoleConditionsTest : public LeafFixture
{
protected:
    bool Ask(const std::string& name, CQvSoccerPlayer* p)
    {
        return Holds(Make(("CQv" + name + "Condition").c_str(), p, {}, name.c_str()));
    }
};

TEST_F(QvRoleConditionsTest, EachRoleConditionHoldsForItsOwnValueOnly)
{
    const std::pair<const char*, int32_t> roles[] = {
        {"Carrilero", 2},  {"SoloDefensa", 3},  {"SubirAlAtaque", 4}, {"Marcador", 5},
        {"Atacante", 6},   {"Organizador", 8},  {"SegundaPunta", 10}, {"Ariete", 11},
        {"Ofensivo", 12},  {"Recuperador", 13}, {"TodoTerreno", 14},  {"Rematador", 15},
        {"Asistente", 16}, {"ConLlegada", 17},  {"Pasador", 18},      {"Libre", 19},
    };
    CQvSoccerPlayer* p = P(0, 5);
    for (const auto& [name, value] : roles)
        for (int32_t role = 1; role <= 20; ++role)
        {
            p->m_iRol = role;
            EXPECT_EQ(Ask(std::string("Rol") + name, p), role == value) << name << " " << role;
        }
}

TEST_F(QvRoleConditionsTest, TheDefensiveRoleIsNineForTheTwoPivotsAndSevenForEveryoneElse)
{
    struct Case
    {
        int32_t demarcation, role;
        bool holds;
    };
    const Case cases[] = {
        {0x80, 9, true},   {0x80, 7, false},   {0x20000, 9, true}, {0x20000, 7, false},
        {0x4000, 7, true}, {0x4000, 9, false}, {0x2, 7, true},     {0x2, 9, false},
    };
    CQvSoccerPlayer* p = P(0, 5);
    for (const Case& c : cases)
    {
        p->m_iDemarcacion = c.demarcation;
        p->m_iRol = c.role;
        EXPECT_EQ(Ask("RolDefensivo", p), c.holds) << c.demarcation << " " << c.role;
    }
}

TEST_F(QvRoleConditionsTest, DemarcationsStylesAndSettings)
{
    CQvSoccerPlayer* p = P(0, 5);
    const std::pair<int32_t, bool> wide[] = {{0x8000, true}, {0x10000, true}, {0x1000, false}, {0x4000, false}};
    for (const auto& [d, holds] : wide)
    {
        p->m_iDemarcacion = d;
        EXPECT_EQ(Ask("SoyMediapuntaLateral", p), holds) << d;
        EXPECT_EQ(Ask("SoyMediocentroDefensivo", p), d == 0x4000) << d;
    }
    Team(0)->m_bHasMediocentroDefensivo = true;
    EXPECT_TRUE(Ask("MediocentroDefensivoEnMiEquipo", p));
    EXPECT_FALSE(Ask("MediocentroDefensivoEnMiEquipo", P(1, 5)));

    const char* styles[] = {"EstiloPosesion", "EstiloContraAtaque", "EstiloDirecto", "EstiloMixto"};
    for (int32_t style = 0; style < 4; ++style)
    {
        p->m_iEstilo = style;
        // Each player answers his own style: a teammate may differ.
        P(0, 6)->m_iEstilo = (style + 1) % 4;
        for (int32_t k = 0; k < 4; ++k)
        {
            EXPECT_EQ(Ask(styles[k], p), k == style) << styles[k];
            EXPECT_EQ(Ask(styles[k], P(0, 6)), k == (style + 1) % 4) << styles[k];
        }
    }
    Team(0)->m_iEstilo = 4;
    EXPECT_TRUE(Ask("EstiloPersonalizado", p));
    Team(0)->m_iEstilo = 3;
    EXPECT_FALSE(Ask("EstiloPersonalizado", p));

    p->m_iConduccion = 2;
    EXPECT_TRUE(Ask("ConduccionBalonNunca", p));
    p->m_iConduccion = 1;
    EXPECT_FALSE(Ask("ConduccionBalonNunca", p));
    p->m_iTiros = 1;
    EXPECT_TRUE(Ask("TiroMediaDistancia", p));
    EXPECT_FALSE(Ask("TiroDisparoLejano", p));
    p->m_iTiros = 2;
    EXPECT_TRUE(Ask("TiroDisparoLejano", p));
    p->m_iFinalizacion = 0;
    EXPECT_TRUE(Ask("ModFinalizacionCentroAlArea", p));
    EXPECT_FALSE(Ask("ModFinalizacionPared", p));
    p->m_iFinalizacion = 1;
    EXPECT_TRUE(Ask("ModFinalizacionPared", p));
}

TEST_F(QvRoleConditionsTest, SkillsComeFromTheRankOrFromFormTimesAbility)
{
    CQvSoccerPlayer* p = P(0, 5);
    p->m_fRendimiento = 1.0f;
    p->m_fRegate = 0.5f;
    p->m_fCalidad = 0.5f;
    struct Case
    {
        int32_t rank;
        bool chip, lob, rehearsed;
    };
    const Case cases[] = {
        {0, true, true, true},  {1, true, true, true},  {2, false, false, false}, {3, true, true, true},
        {4, true, false, true}, {5, true, false, true}, {6, false, false, false}, {11, false, false, false},
    };
    for (const Case& c : cases)
    {
        p->m_iRank = c.rank;
        EXPECT_EQ(Ask("PuedoHacerVaselina", p), c.chip) << c.rank;
        EXPECT_EQ(Ask("PuedoHacerSombrerito", p), c.lob) << c.rank;
        EXPECT_EQ(Ask("PuedoHacerJugadasEnsayadas", p), c.rehearsed) << c.rank;
    }
    // Form times dribbling of exactly 0.8 is enough for the lob.
    p->m_iRank = 11;
    p->m_fRegate = 0.8f;
    EXPECT_TRUE(Ask("PuedoHacerSombrerito", p));
    p->m_fRegate = 0.79f;
    EXPECT_FALSE(Ask("PuedoHacerSombrerito", p));
    p->m_fCalidad = 0.75f;
    EXPECT_TRUE(Ask("PuedoHacerJugadasEnsayadas", p));
    p->m_fCalidad = 0.5f;
    PlayTestCard(Team(0), 9);
    EXPECT_TRUE(Ask("PuedoHacerJugadasEnsayadas", p));
}
