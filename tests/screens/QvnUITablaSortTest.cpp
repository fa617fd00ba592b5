#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "club/ClubTestWorld.h"
#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "core/QvETranslate.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/tables/QvnUITabla.h"
#include "screens/tables/QvnUITablaDescriptor.h"
#include "screens/widgets/QvnUIPropBar.h"
#include "ui/QvnAnim.h"
#include "ui/UITestSupport.h"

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
        // Countries no text table of the game names.
        const char* const countries[] = {"Brasil", "Chile", "Dinamarca", "Egipto"};
        for (int i = 0; i < 4; ++i)
        {
            const CQvEString key = CQvEString::FromFormat("MAIN_NOMBRE_PAIS_%02d", 91 + i);
            m_vSavedCountries.emplace_back(key, Translate(key.c_str()));
            CQvETranslateTable::Get().Replace(key, countries[i]);
        }
        CQvnEquipo* zeta = Equipo(1);
        zeta->m_sNombreLargo = "Zeta";
        zeta->m_uDivision = 0;
        zeta->m_iPais = 93;
        CQvnEquipo* atlas = Equipo(2);
        atlas->m_sNombreLargo = "Atlas";
        atlas->m_uDivision = 1;
        atlas->m_iPais = 94;
        // Names and birth years: Bravo and Delta share an age, as do Alfa and Carlos; the other
        // columns give ties of their own.
        const struct
        {
            const char* name;
            int year, club, pais;
            int64_t ficha, rescision;
            float moral;
            int ve, dem, asist, amarillas, rojas, ligaJugados, encajados, semanaMercado, puntos;
        } people[] = {
            {"Delta", 1990, 1, 91, 100, 500, 80.0f, 70, QVN_DEMARCACION_LATERALDERECHO, 3, 2, 0, 10, 5, -5, 5},
            {"Alfa", 1985, 2, 92, 300, 500, 60.0f, 70, QVN_DEMARCACION_PORTERO, 3, 0, 0, 0, 0, 0, 8},
            {"Carlos", 1985, 1, 91, 200, 100, 80.0f, 50, QVN_DEMARCACION_DELANTEROCENTRO, 1, 1, 0, 4, 2, 0, 5},
            {"Bravo", 1990, 2, 92, 100, 900, 60.0f, 90, 0, 0, 1, 1, 4, 4, 0, 0},
        };
        for (const auto& p : people)
        {
            CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kSortMedio, p.club);
            j->m_sNombreL = p.name;
            j->m_tFechaNac = CQvnDate(1, 1, p.year);
            j->m_uPais = static_cast<uint16_t>(p.pais);
            j->m_iFicha = p.ficha;
            j->m_iRescision = p.rescision;
            j->m_tMoral.valor = p.moral;
            j->m_aParametros[E_PARAM_VELOCIDAD].act = static_cast<uint8_t>(p.ve);
            j->m_aDemarcaciones[0] = p.dem;
            j->m_pStats->Set("AsistenciasGolEnLiga", p.asist);
            j->m_pStats->Set("AmarillasEnLiga", p.amarillas);
            j->m_pStats->Set("RojasEnLiga", p.rojas);
            j->m_pStats->Set("PartidosLigaJugados", p.ligaJugados);
            j->m_pStats->Set("GolesEncajadosEnLiga", p.encajados);
            j->m_pStats->Set("SemanaMercado", p.semanaMercado);
            j->m_tPuntuacion.m_iMaximo = 100;
            j->m_tPuntuacion.m_iPuntuacionLigaLocal = p.puntos;
            m_arrJugadores.Append(j);
        }
    }
    void TearDown() override
    {
        for (const auto& [key, text] : m_vSavedCountries)
            CQvETranslateTable::Get().Replace(key, text);
        ClubWorld::TearDown();
    }
    std::string Order()
    {
        std::string s;
        for (CQvnJugador* j : m_arrJugadores)
            s += std::string(s.empty() ? "" : " ") + j->m_sNombreL.c_str();
        return s;
    }

    TQvEDArray<CQvnJugador*> m_arrJugadores;
    std::vector<std::pair<CQvEString, CQvEString>> m_vSavedCountries;
};

TEST_F(QvnUITablaSortTest, KeysOrderThePlayersWithTheirTies)
{
    // One quality, so one star rating, for all.
    for (CQvnJugador* j : m_arrJugadores)
    {
        j->m_aParametros[E_PARAM_VELOCIDAD].act = 60;
        j->m_aDemarcaciones[0] = QVN_DEMARCACION_DELANTEROCENTRO;
        j->ClearCache();
    }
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

TEST_F(QvnUITablaSortTest, EveryColumnKeyWithItsModeAndTies)
{
    // Each case starts from the name order (Alfa Bravo Carlos Delta): the keys without a
    // tie-break keep it among equals.
    const struct
    {
        const char* key;
        int mode;
        const char* order;
    } cases[] = {
        {"pais", 1, "Carlos Delta Alfa Bravo"},
        {"pais", 0, "Bravo Alfa Delta Carlos"},
        {"moral", 1, "Delta Carlos Bravo Alfa"},
        {"VE", 1, "Bravo Delta Alfa Carlos"},
        {"VE", 0, "Carlos Alfa Delta Bravo"},
        {"demarcacion", 1, "Alfa Bravo Delta Carlos"},
        {"demarcacion", 0, "Carlos Delta Bravo Alfa"},
        {"ficha", 1, "Alfa Carlos Delta Bravo"},
        {"rescision", 1, "Bravo Delta Alfa Carlos"},
        {"traspaso", 0, "Carlos Alfa Delta Bravo"},
        {"asistencias", 1, "Delta Alfa Carlos Bravo"},
        {"asistencias", 2, "Bravo Carlos Alfa Delta"},
        {"partidos_liga", 1, "Delta Carlos Bravo Alfa"},
        {"tarjetas", 1, "Bravo Delta Carlos Alfa"},
        {"coef_goles_encajados", 1, "Alfa Carlos Delta Bravo"},
        {"puntos", 1, "Alfa Carlos Delta Bravo"},
        {"equipo", 0, "Carlos Delta Alfa Bravo"},
        {"division", 0, "Alfa Bravo Carlos Delta"},
        {"division", 1, "Carlos Delta Alfa Bravo"},
        {"liga", 1, "Carlos Delta Alfa Bravo"},
        {"semanas", 1, "Delta Carlos Bravo Alfa"},
        {"estado", 1, "Alfa Bravo Carlos Delta"},
    };
    CQvnUITablaDescriptorModularJugs d(&m_arrJugadores, "", false, false);
    for (const auto& c : cases)
    {
        d.Sort("nombre", 1);
        d.Sort(c.key, c.mode);
        EXPECT_EQ(Order(), c.order) << c.key << " " << c.mode;
    }
    // A player with no demarcation sorts with the goalkeepers.
    EXPECT_EQ(CQvnUITablaDescriptorModularJugs::GetDemarcacionOrder(QVN_DEMARCACION_INDEFINIDA), 0);
    EXPECT_EQ(CQvnUITablaDescriptorModularJugs::GetDemarcacionOrder(QVN_DEMARCACION_EXTREMOIZQUIERDO), 16);
    // The lists' own comparators: line first, then name; equal qualities in reverse name order.
    CQvnJugador* alfa = m_arrJugadores[0];
    CQvnJugador* bravo = m_arrJugadores[1];
    EXPECT_TRUE(CQvnUITablaDescriptorModularJugs::SortByPosition(alfa, bravo));
    alfa->m_iPos = QVN_POS_DEL;
    bravo->m_iPos = QVN_POS_DEF;
    EXPECT_TRUE(CQvnUITablaDescriptorModularJugs::SortByPosition(bravo, alfa));
    EXPECT_FALSE(CQvnUITablaDescriptorModularJugs::SortByPosition(alfa, alfa));
}

TEST_F(QvnUITablaSortTest, CopiedListsStayTheDescriptorsOwn)
{
    std::vector<CQvnJugador*> list(m_arrJugadores.begin(), m_arrJugadores.end());
    CQvnUITablaDescriptorModularJugs fromVector(list, "", false, false);
    fromVector.Sort("nombre", 3);
    EXPECT_EQ(fromVector.GetRowItem(0)->m_sNombreL, "Delta");
    EXPECT_EQ(Order(), "Delta Alfa Carlos Bravo");
    CQvnUITablaDescriptorModularJugs fromArray(static_cast<const TQvEDArray<CQvnJugador*>&>(m_arrJugadores), "", false,
                                               false);
    EXPECT_EQ(fromArray.GetNumFilas(), 4u);
    CQvnEquipo* club = m_tClub.GetEquipo(1);
    club->AddJugador(m_arrJugadores[0]);
    club->AddJugador(m_arrJugadores[2]);
    CQvnUITablaDescriptorModularJugs fromClub(club, "", false, false);
    ASSERT_EQ(fromClub.GetNumFilas(), 2u);
    EXPECT_EQ(fromClub.GetRowItem(1)->m_sNombreL, "Carlos");
    EXPECT_EQ(fromClub.GetRowItem(2), nullptr);
}

TEST_F(QvnUITablaSortTest, ProportionBarsShowTheLinesOfAnOrderedList)
{
    qvtest::CUIFixture ui;
    auto* manager = new CQvnTablaManager();
    ui.m_tUI.AddElement(manager);
    // Goalkeeper, defender, midfielder, forward: in line order.
    const int32_t lines[4] = {QVN_POS_POR, QVN_POS_DEF, QVN_POS_MED, QVN_POS_DEL};
    for (int i = 0; i < 4; ++i)
        m_arrJugadores[static_cast<uint32_t>(i)]->m_iPos = lines[i];
    struct SBarsDesc : CQvnUITablaDescriptorModularJugs
    {
        using CQvnUITablaDescriptorModularJugs::CQvnUITablaDescriptorModularJugs;
        float GetWidth() override { return 500.0f; }
        float GetHeight() override { return 300.0f; }
    };
    auto* d = new SBarsDesc(m_arrJugadores, "", true, true);
    CQvnUITabla* t = manager->AddTabla(d, nullptr);
    CQvEUIElement* left = t->FindChild("prop_bar_left");
    CQvEUIElement* right = t->FindChild("prop_bar_right");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(left->m_bVisible);
    EXPECT_EQ(right->m_uPivot, 2u);
    EXPECT_FLOAT_EQ(left->m_fHeight, d->GetContentHeight());
    auto* bar = static_cast<CQvnUIPropBar*>(left);
    EXPECT_FLOAT_EQ(bar->m_fValue1, 2.0f);
    EXPECT_FLOAT_EQ(bar->m_fValue2, 1.0f);
    EXPECT_FLOAT_EQ(bar->m_fValue3, 1.0f);
    EXPECT_EQ(d->m_aPosiciones[0], 1u);
    // Sorting by demarcation shows them, any other order hides them.
    d->Sort("nombre", 3);
    EXPECT_FALSE(left->m_bVisible);
    d->Sort("demarcacion", 1);
    EXPECT_TRUE(right->m_bVisible);
    // Rebuilt out of line order: hidden from the start.
    t->Reinit();
    EXPECT_FALSE(t->FindChild("prop_bar_left")->m_bVisible);
    QvnAnim::StopAllHandlers();
}
