#include <gtest/gtest.h>

#include <vector>

#include "club/ClubTestWorld.h"
#include "club/QvnPuntuacionJugador.h"
#include "gamedata/QvnJObject.h"

namespace {
const SAtributos kMedioPuntuacionJugador{70, 70, 70, 70, 70};
} // namespace

TEST(QvnPuntuacionJugadorTest, NewRecordReadsZeroAndUnrated)
{
    CQvnPuntuacionJugador p;
    EXPECT_FALSE(p.GetCalificacion());
    EXPECT_FALSE(p.GetCalificacionMedia());
    EXPECT_EQ(p.GetPuntuacionMedia(), 0);
    for (int32_t tipo : {0, 1, 2, 3, 4, 5, 6, 7})
    {
        EXPECT_EQ(p.GetPuntuacion(false, tipo), 0);
        EXPECT_EQ(p.GetPuntuacion(true, tipo), 0);
    }
}

TEST(QvnPuntuacionJugadorTest, MatchValueIsClampedAndAccumulatedOnlyWhenRated)
{
    CQvnPuntuacionJugador p;
    p.SetPuntuacionEquipo(3);
    p.SetPuntuacion(12, false, 1);
    EXPECT_EQ(p.GetPuntuacion(false, 1), 10);
    p.SetPuntuacion(-4, false, 1);
    EXPECT_EQ(p.GetPuntuacion(false, 1), 0);

    p.PrepararPartido();
    p.SetPuntuacionEquipo(6);
    p.SumarPuntos(2, false, 0);
    p.AcumularPartido(1); // unrated: nothing
    EXPECT_EQ(p.m_iPuntuacionLigaLocal, 0);
    EXPECT_EQ(p.m_iEvaluaciones, 0);
    p.SetCalificacion(true);
    p.AcumularPartido(1);
    EXPECT_EQ(p.m_iPuntuacionLigaLocal, 8);
    EXPECT_EQ(p.m_iEvaluacionesLigaLocal, 1);
    EXPECT_EQ(p.m_iEvaluaciones, 1);
    // A season total above 10 reads 10.
    p.SumarPuntos(5, true, 1);
    EXPECT_EQ(p.GetPuntuacion(true, 1), 10);
}

TEST(QvnPuntuacionJugadorTest, KindsMapToTheirTotals)
{
    struct SCaso
    {
        int32_t tipo;
        int32_t CQvnPuntuacionJugador::*total;
        bool legible; // read back through the season total of the kind
    } casos[] = {
        {1, &CQvnPuntuacionJugador::m_iPuntuacionLigaLocal, true},
        {2, &CQvnPuntuacionJugador::m_iPuntuacionCopaLocal, true},
        {3, &CQvnPuntuacionJugador::m_iPuntuacionCopaLocal2, true},
        {5, &CQvnPuntuacionJugador::m_iPuntuacionCopaEuropea, true},
        {6, &CQvnPuntuacionJugador::m_iPuntuacionLigaEuropea, true},
        {4, &CQvnPuntuacionJugador::m_iPuntuacionAmistosa, false},
        {0, &CQvnPuntuacionJugador::m_iPuntuacionAmistosa, false},
    };
    for (const SCaso& c : casos)
    {
        CQvnPuntuacionJugador p;
        p.SumarPuntos(7, true, c.tipo);
        EXPECT_EQ(p.*c.total, 7) << c.tipo;
        EXPECT_EQ(p.GetPuntuacion(true, c.tipo), c.legible ? 7 : 0) << c.tipo;
        // Setting an unlisted kind's total changes nothing.
        p.SetPuntuacion(2, true, c.tipo);
        EXPECT_EQ(p.*c.total, c.legible ? 2 : 7) << c.tipo;
    }
}

TEST(QvnPuntuacionJugadorTest, AveragesAndSeasonReset)
{
    CQvnPuntuacionJugador p;
    EXPECT_EQ(p.GetPuntuacionMediaLiga(1), 0.0f);
    p.m_iPuntuacionLigaLocal = 21;
    EXPECT_EQ(p.GetPuntuacionMediaLiga(1), 21.0f);
    p.m_iEvaluacionesLigaLocal = 3;
    EXPECT_EQ(p.GetPuntuacionMediaLiga(1), 7.0f);
    p.m_iPuntuacionCopaLocal = 8;
    p.m_iEvaluaciones = 4;
    EXPECT_EQ(p.GetPuntuacionMedia(), 7);
    EXPECT_TRUE(p.GetCalificacionMedia());
    p.m_iMaximo = 12;
    p.ResetTemporada();
    EXPECT_EQ(p.m_iPuntuacionLigaLocal, 0);
    EXPECT_EQ(p.m_iEvaluaciones, 0);
    EXPECT_FALSE(p.GetCalificacion());
    EXPECT_EQ(p.m_iMaximo, 12);
}

TEST(QvnPuntuacionJugadorTest, TeamResultBaseByTiersAndScore)
{
    struct SCaso
    {
        int32_t tipoLocal, tipoVisitante, gl, gv, local, visitante;
    } casos[] = {
        {5, 5, 1, 0, 5, 5}, {5, 5, 3, 0, 7, 3}, {5, 5, 0, 0, 5, 5},
        {5, 5, 0, 1, 5, 6}, {5, 5, 2, 2, 7, 7}, // draw with goals: 13 * 0.55
        {0, 9, 0, 3, 1, 6},                     // Y = 10: 10 * 0.7f truncates to 6; F = 7: 7 * 0.25
        {9, 0, 1, 0, 6, 5},                     // X = 10, F = 16: 16 * 0.4
    };
    for (const SCaso& c : casos)
    {
        int32_t bl = -1, bv = -1;
        CQvnPuntuacionJugador::CalcularPuntosEquipo(c.tipoLocal, c.tipoVisitante, c.gl, c.gv, bl, bv);
        EXPECT_EQ(bl, c.local) << c.tipoLocal << "v" << c.tipoVisitante << " " << c.gl << "-" << c.gv;
        EXPECT_EQ(bv, c.visitante) << c.tipoLocal << "v" << c.tipoVisitante << " " << c.gl << "-" << c.gv;
    }
}

TEST(QvnPuntuacionJugadorTest, SavedKeysSkipZeroCountersAndRoundTrip)
{
    CQvnPuntuacionJugador p;
    p.m_iPuntuacionPartido = 3;
    p.m_iPuntuacionCopaEuropea = -2;
    p.m_iEvaluacionesCopaEuropea = 1;
    p.m_iEvaluaciones = 1;
    p.SetCalificacion(true);
    p.SetPuntuacionEquipo(6);
    CQvnJObject nodo("puntuacion");
    p.Save(&nodo);
    EXPECT_EQ(nodo.GetNumChildren(), 5u);
    EXPECT_FALSE(nodo.HasChild("puntuacion_liga_local"));
    EXPECT_EQ(nodo.GetChild("sin_calificar")->GetType(), 4u);
    EXPECT_EQ(nodo.GetChild("evaluaciones")->GetType(), 9u);
    CQvnPuntuacionJugador q;
    q.m_iPuntuacionLigaLocal = 9;
    q.Load(&nodo);
    EXPECT_EQ(q.m_iPuntuacionPartido, 3);
    EXPECT_EQ(q.m_iPuntuacionCopaEuropea, -2);
    EXPECT_EQ(q.m_iPuntuacionLigaLocal, 0);
    EXPECT_EQ(q.m_iEvaluacionesCopaEuropea, 1);
    EXPECT_TRUE(q.GetCalificacion());
    EXPECT_EQ(q.m_iPuntuacionEquipo, 0);
    EXPECT_EQ(q.m_iMaximo, 10);
}

// Saved totals and counters at the 32-bit limits read within what a season
// adds to them: the next rated match accumulates without overflow.
TEST(QvnPuntuacionJugadorTest, ExtremeSavedNumbersAccumulateWithoutOverflow)
{
    CQvnJObject nodo("puntuacion");
    nodo.AddChild("puntuacion_partido")->SetInt(INT32_MAX);
    nodo.AddChild("puntuacion_liga_local")->SetInt(INT32_MAX);
    nodo.AddChild("puntuacion_copa_local")->SetInt(INT32_MIN);
    nodo.AddChild("evaluaciones")->SetInt(INT32_MAX);
    nodo.AddChild("evaluaciones_liga_local")->SetInt(INT32_MAX);
    nodo.AddChild("sin_calificar")->SetBool(false);
    CQvnPuntuacionJugador q;
    q.Load(&nodo);
    EXPECT_EQ(q.m_iPuntuacionLigaLocal, 1000000);
    EXPECT_EQ(q.m_iPuntuacionCopaLocal, -1000000);
    EXPECT_EQ(q.m_iEvaluaciones, 1000000);
    q.AcumularPartido(1);
    q.SumarPuntos(-5, false, 0);
    q.AcumularPartido(2);
    EXPECT_EQ(q.m_iEvaluaciones, 1000002);
    q.GetPuntuacionMedia();
    q.GetPuntuacionMediaLiga(1);
}

class QvnPuntuacionJugadorReglasTest : public ClubWorld
{
};

TEST_F(QvnPuntuacionJugadorReglasTest, RulesOnOneFootballer)
{
    CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_442, kMedioPuntuacionJugador);
    CQvnJugador* j = e->m_arrJugadores[5];
    CQvnPuntuacionJugador& p = j->m_tPuntuacion;
    CQvnPuntuacionJugador::CalificarPorMinutos(j, 19);
    EXPECT_FALSE(p.GetCalificacion());
    CQvnPuntuacionJugador::PenalizarSustitucion(j); // unrated: nothing
    EXPECT_EQ(p.m_iPuntuacionPartido, 0);
    CQvnPuntuacionJugador::SumarPuntosCalificado(j, 0);
    EXPECT_FALSE(p.GetCalificacion());
    CQvnPuntuacionJugador::CalificarPorMinutos(j, 20);
    EXPECT_TRUE(p.GetCalificacion());
    CQvnPuntuacionJugador::PenalizarSustitucion(j);
    CQvnPuntuacionJugador::PenalizarAmarilla(j);
    CQvnPuntuacionJugador::PenalizarRoja(j);
    CQvnPuntuacionJugador::BonusGolDecisivo(j);
    CQvnPuntuacionJugador::BonusAccion(j);
    CQvnPuntuacionJugador::PenalizarFallo(j);
    EXPECT_EQ(p.m_iPuntuacionPartido, -1 - 1 - 3 + 2 + 1 - 1);
    p.PrepararPartido();
    CQvnPuntuacionJugador::PenalizarFallo(j);
    EXPECT_FALSE(p.GetCalificacion());
}

TEST_F(QvnPuntuacionJugadorReglasTest, PerformanceGapAndFixtureRules)
{
    CQvnEquipo* h = EquipoCompleto(QVN_ESQPREDEF_442, kMedioPuntuacionJugador, 1);
    CQvnEquipo* a = EquipoCompleto(QVN_ESQPREDEF_442, kMedioPuntuacionJugador, 2);
    // Playing in his own demarcation at ordinary morale and form: the gap
    // to his best is positive and decides the points.
    CQvnJugador* j = h->m_arrJugadores[3];
    const float o = h->GetRendimientoOptimoJugador(j);
    const float r = h->GetRendimientoJugadorEnDemarcacion(j, h->GetTactica().GetDemarcacionParaIndice(3), false, true);
    const float d = o - r;
    const int32_t esperado = d > 0.14f ? -2 : (d >= 0.1f ? -1 : (d >= 0.0f && d <= 0.04f ? 1 : (d < 0.0f ? 2 : 0)));
    CQvnPuntuacionJugador::AjustarPorRendimiento(j);
    EXPECT_EQ(j->m_tPuntuacion.m_iPuntuacionPartido, esperado);

    // Best and worst: a clearly weaker footballer loses, a stronger one gains.
    a->m_arrJugadores[7]->m_aParametros[E_PARAM_PASE].act = 99;
    a->m_arrJugadores[7]->ClearCache();
    h->m_arrJugadores[8]->m_aParametros[E_PARAM_PASE].act = 10;
    h->m_arrJugadores[8]->ClearCache();
    for (CQvnEquipo* e : {h, a})
        for (CQvnJugador* x : e->m_arrJugadores)
            x->m_tPuntuacion.PrepararPartido();
    CQvnPuntuacionJugador::MejorPeorPartido(h, a);
    EXPECT_EQ(a->m_arrJugadores[7]->m_tPuntuacion.m_iPuntuacionPartido, 1);
    EXPECT_EQ(h->m_arrJugadores[8]->m_tPuntuacion.m_iPuntuacionPartido, -1);

    // Clean sheet: the goalkeeper and the best starters.
    std::vector<CQvnJugador*> titulares(a->m_arrJugadores.begin(), a->m_arrJugadores.end());
    CQvnPuntuacionJugador::BonusPorteriaCero(a, titulares, 2);
    EXPECT_GE(a->m_arrJugadores[0]->m_tPuntuacion.m_iPuntuacionPartido, 1);
    EXPECT_EQ(a->m_arrJugadores[7]->m_tPuntuacion.m_iPuntuacionPartido, 2);
    int32_t total = 0;
    for (CQvnJugador* x : a->m_arrJugadores)
        total += x->m_tPuntuacion.m_iPuntuacionPartido;
    EXPECT_EQ(total, 1 + 1 + 2);

    CQvnPuntuacionJugador::PenalizarDerrotaLocal({h->m_arrJugadores[1], h->m_arrJugadores[2]});
    EXPECT_EQ(h->m_arrJugadores[1]->m_tPuntuacion.m_iPuntuacionPartido, -1);
    CQvnPuntuacionJugador::PuntosEquipo(h, a, 1, 0, {h->m_arrJugadores[1]}, {a->m_arrJugadores[1]});
    EXPECT_EQ(h->m_arrJugadores[1]->m_tPuntuacion.m_iPuntuacionEquipo, 5);
    EXPECT_EQ(a->m_arrJugadores[1]->m_tPuntuacion.m_iPuntuacionEquipo, 5);
    EXPECT_EQ(h->m_arrJugadores[2]->m_tPuntuacion.m_iPuntuacionEquipo, 0);
}
