#include <gtest/gtest.h>

#include <string>

#include "Lua/QvnTraits.h"
#include "club/ClubTestWorld.h"
#include "club/QvnDemarcacionAbrev.h"
#include "club/QvnMoral.h"
#include "club/QvnStadium.h"
#include "gamedata/QvnJObject.h"

using namespace qvn_dem;

namespace {
const SAtributos kMedioMoral{70, 70, 70, 70, 70};
const SAtributos kEstrella{95, 95, 95, 95, 95};

// Traits the tests can read back in order.
const char kTraitsConAdd[] = R"(
local T = getmetatable(TraitList())
function T:Add(n) self.names[#self.names + 1] = n end
function T:Eval(n) end
function T:Remove(n) for i, v in ipairs(self.names) do if v == n then table.remove(self.names, i) return end end end
function T:Last() return self.names[#self.names] end
)";
} // namespace

class QvnMoralTest : public ClubWorld
{
protected:
    void SetUp() override
    {
        ClubWorld::SetUp();
        ASSERT_EQ(m_tHost.Run(kTraitsConAdd), "");
    }

    // A footballer alone in a club of tier `tipo`, with base morale `valor`.
    CQvnJugador* Solo(float valor = 50.0f, int32_t tipo = 5, int32_t demarcacion = DC, SAtributos a = kMedioMoral)
    {
        CQvnEquipo* e = Equipo(m_iNextClub++);
        e->m_iTipo = tipo;
        CQvnJugador* j = Jugador(demarcacion, a, e->m_iId);
        e->AddJugador(j);
        j->m_tMoral.valor = valor;
        return j;
    }

    bool Tiene(CQvnJugador* j, const char* rasgo) { return j->m_pTraits && j->m_pTraits->Has(rasgo); }

    int32_t m_iNextClub = 1;
};

TEST_F(QvnMoralTest, EffectiveValueIsCappedAndNeverNegative)
{
    CQvnJugador* j = Solo(120.0f);
    EXPECT_EQ(j->m_tMoral.GetValor(), 99u);
    j->m_tMoral.topeMoral = 0;
    EXPECT_EQ(j->m_tMoral.GetValor(), 0u);
    j->m_tMoral.topeMoral = 99;
    j->m_tMoral.valor = 10.9f;
    j->m_tMoral.modifPorVenta = -20;
    EXPECT_EQ(j->m_tMoral.GetValor(), 0u);
    // Each float modifier is truncated on its own.
    j->m_tMoral.modifPorVenta = 0;
    j->m_tMoral.modifGoles = 1.9f;
    j->m_tMoral.modifGolesEncajados = -1.9f;
    j->m_tMoral.modifAficion = 0.9f;
    EXPECT_EQ(j->m_tMoral.GetValor(), 10u);
    // The demarcation modifier counts for the effective value only.
    j->m_tMoral.modifDemarcacion = -4;
    EXPECT_EQ(j->m_tMoral.GetValor(), 6u);
    EXPECT_EQ(j->m_tMoral.GetMoralSinModDemarcacion(), 10u);
}

TEST_F(QvnMoralTest, IncreaseAddsStateTraitDecreaseStopsAtZero)
{
    struct SCaso
    {
        float antes;
        uint32_t suma;
        const char* rasgo; // null: none
    } casos[] = {
        {10.0f, 5, "descontento"}, {25.0f, 5, "descentrado"}, {60.0f, 10, "descentrado"},
        {70.0f, 1, nullptr},       {80.0f, 9, nullptr},       {85.0f, 5, "motivado"},
    };
    for (const SCaso& c : casos)
    {
        CQvnJugador* j = Solo(c.antes);
        j->m_tMoral.Sumar(c.suma);
        for (const char* r : {"descontento", "descentrado", "motivado"})
            EXPECT_EQ(Tiene(j, r), c.rasgo && std::string(c.rasgo) == r) << c.antes << "+" << c.suma << " " << r;
    }
    CQvnJugador* j = Solo(4.0f);
    j->m_tMoral.Restar(10);
    EXPECT_EQ(j->m_tMoral.valor, 0.0f);
    j->m_tMoral.valor = 95.0f;
    j->m_tMoral.Restar(1);
    EXPECT_FALSE(Tiene(j, "motivado"));
    j->m_tMoral.Sumar(500);
    EXPECT_EQ(j->m_tMoral.valor, 594.0f);
}

TEST_F(QvnMoralTest, WeeklyCapByObjectiveDivisionCountryAndPosition)
{
    struct SCaso
    {
        int32_t objetivo, division, pais;
        uint32_t posicion;
        uint8_t tope;
    } casos[] = {
        {0, 0, 0, 0, 99},  {0, 0, 0, 2, 99},  {0, 0, 0, 3, 80},  {0, 0, 0, 16, 35}, {0, 0, 0, 40, 35},
        {1, 0, 0, 7, 75},  {1, 0, 0, 30, 50}, {4, 0, 0, 13, 75}, {3, 1, 2, 6, 75},  {3, 1, 0, 6, 99},
        {3, 1, 3, 18, 40}, {5, 1, 4, 13, 85}, {3, 2, 1, 8, 75},  {3, 2, 0, 8, 75},  {4, 2, 1, 11, 99},
        {5, 2, 0, 16, 85}, {3, 0, 0, 3, 80}, // promotion in the first division: row 0
        {0, 1, 0, 3, 80},                    // winning the league in the second: row 0
    };
    for (const SCaso& c : casos)
    {
        CQvnJugador* j = Solo();
        j->GetEquipo()->m_iPais = c.pais;
        CQvnMoral::ModificarPosicionEquipo(j, c.objetivo, c.division, c.posicion);
        EXPECT_EQ(j->m_tMoral.topeMoral, c.tope)
            << c.objetivo << "/" << c.division << "/" << c.pais << " pos " << c.posicion;
    }
}

TEST_F(QvnMoralTest, TrotamundosKeepsFullCap)
{
    CQvnJugador* j = Solo();
    j->m_pTraits->Add("trotamundos");
    CQvnMoral::ModificarPosicionEquipo(j, 0, 0, 30);
    EXPECT_EQ(j->m_tMoral.topeMoral, 99);
}

TEST_F(QvnMoralTest, MatchHooksByQualityAndImportance)
{
    struct SCaso
    {
        void (*f)(CQvnJugador*, int32_t);
        SAtributos a;
        int32_t importancia;
        float cambio;
    } casos[] = {
        {CQvnMoral::ModificarPartidoSinLesion, kMedioMoral, 0, 3},
        {CQvnMoral::ModificarPartidoSinLesion, kMedioMoral, 1, 9},
        {CQvnMoral::ModificarPartidoSinLesion, kMedioMoral, 2, 15},
        {CQvnMoral::ModificarPartidoCambiado, kMedioMoral, 0, 2},
        {CQvnMoral::ModificarPartidoCambiado, kEstrella, 2, 5},
        {CQvnMoral::ModificarPartidoDesdeBanquillo, kMedioMoral, 1, 3},
        {CQvnMoral::ModificarPartidoDesdeBanquillo, kEstrella, 1, 0},
        {CQvnMoral::ModificarPartidoConvocadoSinJugar, kMedioMoral, 2, 0},
        {CQvnMoral::ModificarPartidoConvocadoSinJugar, kEstrella, 2, -5},
        {CQvnMoral::ModificarPartidoNoConvocado, kMedioMoral, 0, -2},
        {CQvnMoral::ModificarPartidoNoConvocado, kEstrella, 1, -9},
        {CQvnMoral::ModificarPartidoNoconvocadoPorLesion, kMedioMoral, 0, -4},
        {CQvnMoral::ModificarPartidoNoconvocadoPorLesion, kEstrella, 2, -25},
    };
    int n = 0;
    for (const SCaso& c : casos)
    {
        CQvnJugador* j = Solo(50.0f, 5, DC, c.a);
        c.f(j, c.importancia);
        EXPECT_EQ(j->m_tMoral.valor, 50.0f + c.cambio) << "case " << n;
        ++n;
    }
}

TEST_F(QvnMoralTest, ResultByTiersFinalAndTemporary)
{
    struct SCaso
    {
        int32_t tipoLocal, tipoVisitante, gl, gv;
        int32_t local; // change of a home footballer; the away one gets the opposite
    } casos[] = {
        {9, 0, 1, 0, 12}, {0, 9, 1, 0, 0},  {0, 0, 2, 1, 3}, {0, 0, 0, 1, -4},
        {3, 3, 1, 1, 0},  {0, 3, 2, 2, -3}, {5, 0, 0, 3, 0},
    };
    for (const SCaso& c : casos)
    {
        CQvnJugador* h = Solo(50.0f, c.tipoLocal);
        CQvnJugador* a = Solo(50.0f, c.tipoVisitante);
        CQvnEquipo* eh = h->GetEquipo();
        CQvnEquipo* ea = a->GetEquipo();
        CQvnMoral::ModificarResultadoPartido(eh, ea, h, true, c.gl, c.gv, false);
        CQvnMoral::ModificarResultadoPartido(eh, ea, a, false, c.gl, c.gv, false);
        EXPECT_EQ(h->m_tMoral.valor, std::max(0.0f, 50.0f + static_cast<float>(c.local)))
            << c.tipoLocal << "v" << c.tipoVisitante << " " << c.gl << "-" << c.gv;
        EXPECT_EQ(a->m_tMoral.valor, std::max(0.0f, 50.0f - static_cast<float>(c.local)));
        // The temporary form rebuilds the running-score modifier each time.
        CQvnMoral::ModificarResultadoPartido(eh, ea, h, true, c.gl, c.gv, true);
        CQvnMoral::ModificarResultadoPartido(eh, ea, h, true, c.gl, c.gv, true);
        EXPECT_EQ(h->m_tMoral.modifResultado, c.local);
        EXPECT_EQ(h->m_tMoral.valor, std::max(0.0f, 50.0f + static_cast<float>(c.local)));
    }
}

TEST_F(QvnMoralTest, GoalModifiersStayWithinTheirRanges)
{
    CQvnJugador* dc = Solo(50.0f, 5, DC);
    CQvnJugador* por = Solo(50.0f, 5, POR);
    dc->m_tMoral.modifGoles = 0.3f;
    CQvnMoral::ModificarGolesMetidos(dc, 0);
    EXPECT_EQ(dc->m_tMoral.modifGoles, 0.0f);
    CQvnMoral::ModificarGolesMetidos(dc, 1);
    EXPECT_FLOAT_EQ(dc->m_tMoral.modifGoles, 1.2f);
    CQvnMoral::ModificarGolesMetidos(por, 1);
    EXPECT_EQ(por->m_tMoral.modifGoles, 4.0f);
    CQvnMoral::ModificarGolesMetidos(por, 50);
    EXPECT_EQ(por->m_tMoral.modifGoles, 30.0f);

    por->m_tMoral.modifGolesEncajados = -19.0f;
    CQvnMoral::ModificarGolesRecibidos(por, 3);
    EXPECT_EQ(por->m_tMoral.modifGolesEncajados, -20.0f);
    por->m_tMoral.modifGolesEncajados = 14.0f;
    CQvnMoral::ModificarSinGolesRecibidos(por);
    EXPECT_EQ(por->m_tMoral.modifGolesEncajados, 15.0f);
}

TEST_F(QvnMoralTest, NeighbouringDemarcationsAreOneWay)
{
    EXPECT_TRUE(CQvnMoral::SonDemarcacionesVecinas(ED, MPD));
    EXPECT_FALSE(CQvnMoral::SonDemarcacionesVecinas(MPD, ED));
    EXPECT_FALSE(CQvnMoral::SonDemarcacionesVecinas(POR, LD));
    EXPECT_FALSE(CQvnMoral::SonDemarcacionesVecinas(DC, MPC));
    EXPECT_TRUE(CQvnMoral::SonDemarcacionesVecinas(LIB, CD));
    EXPECT_FALSE(CQvnMoral::SonDemarcacionesVecinas(LD, ID | PD));
}

TEST_F(QvnMoralTest, SigningOfANewcomerByRankDemarcationAndWage)
{
    struct SCaso
    {
        int32_t propia, otra;
        SAtributos nuevo;
        int64_t fichaNuevo;
        float cambio;
    } casos[] = {
        {DC, DC, SAtributos{72, 72, 72, 72, 72}, 100, -40},  // level, earns less
        {DC, DC, SAtributos{72, 72, 72, 72, 72}, 1000, -60}, // level, earns as much
        {DC, DC, SAtributos{75, 75, 75, 75, 75}, 100, -50},  // better
        {DC, DC, SAtributos{60, 60, 60, 60, 60}, 100, -30},  // worse
        {ED, MPD, SAtributos{70, 70, 70, 70, 70}, 1000, -50},
        {ED, MPD, SAtributos{60, 60, 60, 60, 60}, 1000, -20},
        {MPD, ED, SAtributos{70, 70, 70, 70, 70}, 1000, 0},
        {DC, DC, kEstrella, 100, 30}, // a world star lifts a weak club's footballers by 30
    };
    for (const SCaso& c : casos)
    {
        CQvnJugador* t = Solo(50.0f, 5, c.propia);
        t->m_iFicha = 1000;
        CQvnJugador* n = Jugador(c.otra, c.nuevo, t->m_iEquipo);
        n->m_iFicha = c.fichaNuevo;
        CQvnMoral::ModificarNuevoJugadorContratado(t, n);
        const float esperado = std::max(0.0f, 50.0f + c.cambio);
        EXPECT_EQ(t->m_tMoral.valor, esperado) << c.propia << " " << c.otra << " " << c.fichaNuevo;
    }
    // A top-ranked newcomer in a strong club: 5 * tier + 10.
    CQvnJugador* t = Solo(50.0f, 2, DC);
    CQvnMoral::ModificarNuevoJugadorContratado(t, Jugador(DC, kEstrella, t->m_iEquipo));
    EXPECT_EQ(t->m_tMoral.valor, 70.0f);
}

TEST_F(QvnMoralTest, DemarcationModifierForPlaceInLineUp)
{
    CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_442, kMedioMoral, 40);
    CQvnJugador* propio = e->m_arrJugadores[10];
    propio->m_tMoral.ActualizarModDemarcacion();
    EXPECT_EQ(propio->m_tMoral.modifDemarcacion, 0);
    // Out of position, but at home there too.
    CQvnJugador* j = e->m_arrJugadores[1];
    const int32_t d = e->GetTactica().GetDemarcacionParaIndice(1);
    j->m_aDemarcaciones[0] = DC;
    j->m_aDemarcaciones[1] = d;
    j->ClearCache();
    j->m_tMoral.ActualizarModDemarcacion();
    EXPECT_EQ(j->m_tMoral.modifDemarcacion, -3);
    // A youth footballer pays half, truncated.
    j->m_bJuvenil = true;
    j->m_uPais = 7; // no idol of his club
    j->m_tFechaNac = CQvnDate(1, 1, 1997);
    j->m_aParametros[0].act = 40;
    j->ClearCache();
    ASSERT_EQ(j->GetRank(false), E_RANK_JUVENIL);
    j->m_tMoral.ActualizarModDemarcacion();
    EXPECT_EQ(j->m_tMoral.modifDemarcacion, -1);
}

TEST_F(QvnMoralTest, CompetitionAndSaleChanges)
{
    CQvnJugador* j = Solo(50.0f);
    CQvnEquipo* e = j->GetEquipo();
    CQvnMoral::ModificarPuestaVenta(j);
    EXPECT_EQ(j->m_tMoral.modifPorVenta, 0); // no manager: nothing
    CQvnMoral::ModificarGanadaCompeticion(e, "amistosa");
    EXPECT_EQ(j->m_tMoral.valor, 50.0f);
    CQvnMoral::ModificarGanadaCompeticion(e, "copa_europa");
    EXPECT_EQ(j->m_tMoral.valor, 90.0f);
    CQvnMoral::ModificarGanadaCompeticion(e, "liga_es");
    EXPECT_EQ(j->m_tMoral.valor, 110.0f);
    CQvnMoral::ModificarDescalificacionFinal(e, "copa_europa");
    EXPECT_EQ(j->m_tMoral.valor, 90.0f);
    CQvnMoral::ModificarFaseCompeticion(e, true, true);
    EXPECT_EQ(j->m_tMoral.valor, 120.0f);
    CQvnMoral::ModificarDescalificacionCompeticion(e, false);
    EXPECT_EQ(j->m_tMoral.valor, 90.0f);
}

TEST_F(QvnMoralTest, MatchBonusRaisesModifierByShareOfWage)
{
    struct SCaso
    {
        int64_t parte;
        int32_t antes, despues;
    } casos[] = {{20000, 0, 8}, {15000, 0, 6}, {9000, 0, 4}, {8000, 0, 0}, {9000, 6, 6}, {0, 0, 0}};
    for (const SCaso& c : casos)
    {
        CQvnJugador* j = Solo();
        j->m_iFicha = 1000000;
        j->m_tMoral.modifPrima = c.antes;
        CQvnMoral::ModificarPrimaPartido(j, c.parte);
        EXPECT_EQ(j->m_tMoral.modifPrima, c.despues) << c.parte;
    }
}

TEST_F(QvnMoralTest, SavedKeysRoundTrip)
{
    CQvnJugador* j = Solo(73.5f);
    j->m_tMoral.modifDemarcacion = -7;
    j->m_tMoral.modifGoles = 2.5f;
    j->m_tMoral.modifGolesEncajados = -3.25f;
    j->m_tMoral.topeMoral = 80;
    j->m_tMoral.modifPrima = 8; // not saved
    CQvnJObject nodo("moral");
    ASSERT_TRUE(j->m_tMoral.Serialize(&nodo));
    ASSERT_EQ(nodo.GetNumChildren(), 5u);
    EXPECT_EQ(nodo.GetChild("moral")->GetType(), 13u);
    EXPECT_EQ(nodo.GetChild("mod_demarcacion")->GetType(), 9u);
    EXPECT_EQ(nodo.GetChild("tope")->GetType(), 6u);
    CQvnMoral leido;
    ASSERT_TRUE(leido.Deserialize(&nodo, j));
    EXPECT_EQ(leido.valor, 73.5f);
    EXPECT_EQ(leido.modifDemarcacion, -7);
    EXPECT_EQ(leido.modifGoles, 2.5f);
    EXPECT_EQ(leido.modifGolesEncajados, -3.25f);
    EXPECT_EQ(leido.topeMoral, 80);
    EXPECT_EQ(leido.modifPrima, 0);
    EXPECT_EQ(leido.jugador, j);
}

TEST_F(QvnMoralTest, SeasonResetKeepsMatchModifiers)
{
    CQvnJugador* j = Solo(10.0f);
    j->m_tMoral.topeMoral = 40;
    j->m_tMoral.modifGoles = 5.0f;
    j->m_tMoral.modifGolesEncajados = -5.0f;
    j->m_tMoral.modifPorVenta = -20;
    j->m_tMoral.Reset(j);
    EXPECT_GE(j->m_tMoral.valor, 80.0f);
    EXPECT_LE(j->m_tMoral.valor, 90.0f);
    EXPECT_EQ(j->m_tMoral.topeMoral, 99);
    EXPECT_EQ(j->m_tMoral.modifGoles, 0.0f);
    EXPECT_EQ(j->m_tMoral.modifPorVenta, 0);
    EXPECT_EQ(j->m_tMoral.modifGolesEncajados, -5.0f);
    j->m_bJuvenil = true;
    j->m_tMoral.Reset(j);
    EXPECT_EQ(j->m_tMoral.valor, 90.0f);
}
