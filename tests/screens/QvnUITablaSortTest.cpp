#include <gtest/gtest.h>

#include <string>

#include "club/ClubTestWorld.h"
#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "screens/QvnUITablaDescriptor.h"

namespace {

const SAtributos kSortMedio{60, 60, 60, 60, 60};

} // namespace

// Sorting a player table by its column keys over a small squad of the club model.
class QvnUITablaSortTest : public ClubWorld
{
protected:
    void SetUp() override
    {
        ClubWorld::SetUp();
        // Names and birth years: Bravo and Delta share an age, as do Alfa and Carlos.
        const struct
        {
            const char* name;
            int year;
        } people[] = {{"Delta", 1990}, {"Alfa", 1985}, {"Carlos", 1985}, {"Bravo", 1990}};
        for (const auto& p : people)
        {
            CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kSortMedio);
            j->m_sNombreL = p.name;
            j->m_tFechaNac = CQvnDate(1, 1, p.year);
            m_arrJugadores.Append(j);
        }
    }
    std::string Order()
    {
        std::string s;
        for (CQvnJugador* j : m_arrJugadores)
            s += std::string(s.empty() ? "" : " ") + j->m_sNombreL.c_str();
        return s;
    }

    TQvEDArray<CQvnJugador*> m_arrJugadores;
};

TEST_F(QvnUITablaSortTest, KeysOrderThePlayersWithTheirTies)
{
    CQvnUITablaDescriptorModularJugs d(&m_arrJugadores, "", false, false);
    d.Sort("nombre", 1);
    EXPECT_EQ(Order(), "Alfa Bravo Carlos Delta");
    d.Sort("nombre", 3);
    EXPECT_EQ(Order(), "Delta Carlos Bravo Alfa");
    // Oldest first, equal ages in reverse name order; youngest first, ties by name.
    d.Sort("edad", 1);
    EXPECT_EQ(Order(), "Carlos Alfa Delta Bravo");
    d.Sort("edad", 0);
    EXPECT_EQ(Order(), "Bravo Delta Alfa Carlos");
    // Equal stars throughout: the ties decide.
    d.Sort("nombre", 2);
    EXPECT_EQ(Order(), "Delta Carlos Bravo Alfa");
    d.Sort("nombre", 0);
    EXPECT_EQ(Order(), "Alfa Bravo Carlos Delta");
    // A key without a comparator keeps the order.
    d.Sort("sin_clave", 1);
    EXPECT_EQ(Order(), "Alfa Bravo Carlos Delta");
}

TEST_F(QvnUITablaSortTest, ScriptComparatorsThatAnswerTrueForEqualsSortCleanly)
{
    // Many rows, so the sort takes its long path; the script says "better" both ways.
    for (int i = 0; i < 40; ++i)
        m_arrJugadores.Append(m_arrJugadores[static_cast<uint32_t>(i % 4)]);
    ASSERT_EQ(m_tHost.Run("function IsBetterScorer(a, b) return true end\n"
                          "function IsBetterKeeper(a, b) error('no keeper') end"),
              "");
    CQvnUITablaDescriptorModularJugs d(&m_arrJugadores, "", false, false);
    const uint32_t n = m_arrJugadores.count;
    for (const char* key : {"goles", "goles_encajados"})
        for (int mode : {0, 1})
        {
            d.Sort(key, mode);
            ASSERT_EQ(m_arrJugadores.count, n);
        }
    // Every player is still listed as often as before.
    int alfa = 0;
    for (CQvnJugador* j : m_arrJugadores)
        alfa += j->m_sNombreL == "Alfa";
    EXPECT_EQ(alfa, 11);
    EXPECT_GE(CLuaTestHost::ErrorsContaining("no keeper"), 1u);
}
