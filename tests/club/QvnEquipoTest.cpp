#include <gtest/gtest.h>

#include <vector>

#include "ClubTestWorld.h"
#include "club/QvnFinanzasEquipo.h"
#include "club/offers/QvnOferta.h"
#include "core/QvEventManager.h"
#include "core/QvProperties.h"

namespace {
const SAtributos kMedioEquipo{70, 70, 70, 70, 70};
} // namespace

class QvnEquipoTest : public ClubWorld
{
protected:
    int m_iUsuario = 0;
    CQvnUser* Usuario() { return reinterpret_cast<CQvnUser*>(&m_iUsuario); }
};

TEST_F(QvnEquipoTest, SubstitutesAndNotCalledUp)
{
    struct
    {
        int n;
        uint32_t suplentes, fuera;
    } cases[] = {{0, 0, 0}, {11, 0, 0}, {12, 1, 0}, {15, 4, 0}, {18, 7, 0}, {19, 7, 1}, {25, 7, 7}};
    for (const auto& c : cases)
    {
        CQvnEquipo* e = Equipo(50 + c.n);
        for (int i = 0; i < c.n; ++i)
            e->AddJugador(Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioEquipo, 50 + c.n));
        EXPECT_EQ(e->GetNumJugadoresSuplentes(), c.suplentes) << c.n;
        EXPECT_EQ(e->GetNumJugadoresNoConvocados(), c.fuera) << c.n;
    }
}

TEST_F(QvnEquipoTest, PlaceInTheSquadOfEverySize)
{
    // Sizes on both sides of the search's four-place steps: every member at
    // his own place, an outsider at none, and a footballer listed twice at
    // the first of his places.
    CQvnJugador* fuera = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioEquipo, 99);
    for (int n = 0; n <= 9; ++n)
    {
        CQvnEquipo* e = Equipo(70 + n);
        std::vector<CQvnJugador*> plantilla;
        for (int i = 0; i < n; ++i)
        {
            plantilla.push_back(Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioEquipo, 70 + n));
            e->AddJugador(plantilla.back());
        }
        ASSERT_EQ(e->GetNumJugadores(), static_cast<uint32_t>(n));
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(e->GetTitularidadJugador(plantilla[static_cast<size_t>(i)]), i) << n << " " << i;
        EXPECT_EQ(e->GetTitularidadJugador(fuera), -1) << n;
        EXPECT_EQ(e->GetTitularidadJugador(nullptr), -1) << n;
        for (int i = 0; i < n; ++i)
        {
            e->m_arrJugadores.Append(plantilla[static_cast<size_t>(i)]);
            EXPECT_EQ(e->GetTitularidadJugador(plantilla[static_cast<size_t>(i)]), i) << n << " " << i;
            e->m_arrJugadores.RemoveAt(e->m_arrJugadores.count - 1, false);
        }
    }
}

TEST_F(QvnEquipoTest, ShirtNumbersAndModifiersOnJoining)
{
    CQvnEquipo* e = Equipo(1);
    CQvnJugador* a = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioEquipo);
    CQvnJugador* b = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioEquipo);
    CQvnJugador* c = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioEquipo);
    CQvnJugador* d = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioEquipo);
    a->m_uDorsal = 1;
    b->m_uDorsal = 9;
    c->m_uDorsal = 9;
    d->m_uDorsal = 1;
    c->m_aModificadoresDB[0] = 2;
    c->m_aModificadoresDB[2] = 1;
    c->m_iModificadorPase = 0;
    for (CQvnJugador* j : {a, b, c, d})
        e->AddJugador(j);
    EXPECT_EQ(b->m_uDorsal, 9);
    EXPECT_EQ(c->m_uDorsal, 2); // 9 taken: the lowest free from 1
    EXPECT_EQ(d->m_uDorsal, 3);
    EXPECT_EQ(c->m_iModificadorPase, 2);
    EXPECT_EQ(c->m_iModificadorConduccion, 1);
    EXPECT_EQ(e->GetJugadorPorDorsal(3, false), d);
    EXPECT_EQ(e->GetJugadorPorDorsal(3, true), nullptr);
    int32_t indice = -2;
    EXPECT_EQ(e->GetJugadorPorID(c->m_uId, &indice), c);
    EXPECT_EQ(indice, 2);
    EXPECT_EQ(c->GetTitularidad(), 2);

    // The free-agents team keeps numbers as they are.
    CQvnEquipo* libres = Equipo(0);
    CQvnJugador* f = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioEquipo, 0);
    CQvnJugador* g = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioEquipo, 0);
    f->m_uDorsal = g->m_uDorsal = 7;
    libres->AddJugador(f);
    libres->AddJugador(g);
    EXPECT_EQ(g->m_uDorsal, 7);
}

TEST_F(QvnEquipoTest, LeavingStarterIsReplacedFromTheBench)
{
    CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_433, kMedioEquipo, 1);
    e->SetUser(Usuario());
    CQvnJugador* delantero = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioEquipo);
    CQvnJugador* central = Jugador(QVN_DEMARCACION_CENTRALDERECHO, kMedioEquipo);
    CQvnJugador* mejorCentral = Jugador(QVN_DEMARCACION_CENTRALDERECHO, {90, 90, 70, 70, 70});
    e->AddJugador(delantero);
    e->AddJugador(central);
    e->AddJugador(mejorCentral);
    CQvnJugador* saliente = e->GetJugadorPorTitularidad(2); // CD
    e->SetLanzador(E_TIPO_LANZAMIENTO_PENALTIS, saliente, 0);
    e->SetLanzador(E_TIPO_LANZAMIENTO_PENALTIS, delantero, 1);
    e->SetLanzador(E_TIPO_LANZAMIENTO_CORNERDER, saliente, 3);
    ASSERT_TRUE(e->RemoveJugador(saliente));
    EXPECT_EQ(e->GetJugadorPorTitularidad(2), mejorCentral);
    EXPECT_EQ(e->GetNumJugadores(), 13u);
    EXPECT_EQ(e->GetTitularidadJugador(saliente), -1);
    // The footballers behind the leaving place moved up, and know it.
    EXPECT_EQ(delantero->GetTitularidad(), 11);
    EXPECT_EQ(e->GetLanzador(E_TIPO_LANZAMIENTO_PENALTIS, 0), delantero);
    EXPECT_FALSE(e->IsLanzador(E_TIPO_LANZAMIENTO_CORNERDER, saliente));
    EXPECT_EQ(e->m_uCambiado, 1);
    EXPECT_FALSE(e->RemoveJugador(saliente));
    e->SetUser(nullptr);
}

TEST_F(QvnEquipoTest, TreatmentListNonEuPlacesAndOffers)
{
    CQvnEquipo* e = Equipo(1);
    CQvnJugador* js[5];
    for (auto& j : js)
        j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioEquipo);
    for (int i = 0; i < 4; ++i)
        e->AddJugadorTratamiento(js[i]);
    EXPECT_TRUE(e->ContainsJugadorTratamiento(js[3]));
    e->SetMaxTratamiento(2);
    EXPECT_EQ(e->m_arrTratamiento.count, 2u);
    EXPECT_TRUE(e->ContainsJugadorTratamiento(js[1]));
    EXPECT_FALSE(e->ContainsJugadorTratamiento(js[2]));
    EXPECT_TRUE(e->IsTratamientoLleno());
    e->AddJugadorTratamiento(js[4]);
    EXPECT_FALSE(e->ContainsJugadorTratamiento(js[4]));
    e->QuitarJugadorTratamiento(js[0]);
    EXPECT_FALSE(e->IsTratamientoLleno());

    js[0]->m_bExtracomunitario = js[1]->m_bExtracomunitario = true;
    e->AddJugador(js[0]);
    e->AddJugador(js[1]);
    e->AddJugador(js[2]);
    CQvnJugador* objetivo = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioEquipo, 5);
    objetivo->m_bExtracomunitario = true;
    CQvnOferta oferta, analisis;
    oferta.m_uJugador = objetivo->m_uId;
    analisis.m_uJugador = objetivo->m_uId;
    analisis.m_bAnalisis = true;
    e->m_arrOfertas.Append(&analisis);
    EXPECT_EQ(e->GetPlazasExtracomunitarios(), 1u);
    EXPECT_EQ(e->GetOfertaJugador(objetivo, false), nullptr);
    EXPECT_EQ(e->GetOfertaJugador(objetivo, true), &analisis);
    e->m_arrOfertas.Append(&oferta);
    EXPECT_EQ(e->GetOfertaJugador(objetivo, false), &oferta);
    EXPECT_EQ(e->GetNumExtracomunitarios(false), 2u);
    EXPECT_EQ(e->GetNumExtracomunitarios(true), 3u);
    EXPECT_EQ(e->GetPlazasExtracomunitarios(), 0u);
    js[2]->m_bExtracomunitario = true;
    EXPECT_EQ(e->GetPlazasExtracomunitarios(), 0u);
    e->m_uDivision = 1;
    EXPECT_EQ(e->GetPlazasExtracomunitarios(), 0u);
    e->m_arrOfertas.SetCount(0);
}

TEST_F(QvnEquipoTest, CustomFormationReordersLines)
{
    CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_433, kMedioEquipo, 1);
    CQvnTactica& t = e->GetTactica();
    CQvnJugador* antes[11];
    for (int i = 0; i < 11; ++i)
        antes[i] = e->GetJugadorPorTitularidad(i);
    // Swap a defender's and a forward's cells: index 1 goes up front, index
    // 10 back to right back.
    t.SetPosicion(10, 8, 1);
    t.SetPosicion(2, 9, 8);
    e->SetTitularidadesFromEsquema();
    for (int i = 1; i < 11; ++i)
        EXPECT_EQ(t.GetPosicionParaIndice(i), CQvnTactica::GetPosicionFromDemarcacion(t.GetDemarcacionParaIndice(i)))
            << i;
    EXPECT_EQ(e->GetJugadorPorTitularidad(0), antes[0]);
    EXPECT_EQ(e->GetJugadorPorTitularidad(1), antes[2]);
    EXPECT_EQ(e->GetJugadorPorTitularidad(4), antes[8]);
    EXPECT_EQ(e->GetJugadorPorTitularidad(8), antes[1]);
    EXPECT_EQ(t.GetCasillaX(8), 10);
    EXPECT_EQ(t.GetCasillaY(8), 8);

    // Not on a custom formation: nothing moves.
    CQvnEquipo* f = EquipoCompleto(QVN_ESQPREDEF_442, kMedioEquipo, 2);
    CQvnJugador* primero = f->GetJugadorPorTitularidad(1);
    f->SetTitularidadesFromEsquema();
    EXPECT_EQ(f->GetJugadorPorTitularidad(1), primero);
}

TEST_F(QvnEquipoTest, SetPieceTakers)
{
    CQvnEquipo* e = Equipo(1);
    CQvnJugador* js[5];
    for (auto& j : js)
        j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioEquipo);
    e->SetLanzador(E_TIPO_LANZAMIENTO_FALTADIRECTA, js[0], 0);
    e->SetLanzador(E_TIPO_LANZAMIENTO_FALTADIRECTA, js[1], 2);
    EXPECT_EQ(e->GetNumLanzadores(E_TIPO_LANZAMIENTO_FALTADIRECTA), 1u);
    EXPECT_TRUE(e->IsLanzador(E_TIPO_LANZAMIENTO_FALTADIRECTA, js[1]));
    EXPECT_EQ(e->GetPosicionLanzador(E_TIPO_LANZAMIENTO_FALTADIRECTA, js[1]), 2);
    EXPECT_EQ(e->GetPosicionLanzador(E_TIPO_LANZAMIENTO_CORNERIZQ, js[1]), -1);
    EXPECT_EQ(e->GetLanzador(9, 0), nullptr);

    for (int i = 0; i < 5; ++i)
        e->SetLanzador(E_TIPO_LANZAMIENTO_PENALTIS, js[i], i);
    e->QuitarLanzador(E_TIPO_LANZAMIENTO_PENALTIS, js[0]);
    ASSERT_EQ(e->m_aLanzadores[0].count, 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(e->GetLanzador(E_TIPO_LANZAMIENTO_PENALTIS, i), js[i + 1]);
    EXPECT_EQ(e->GetLanzador(E_TIPO_LANZAMIENTO_PENALTIS, 4), nullptr);

    CQvnJugador* ld = Jugador(QVN_DEMARCACION_LATERALDERECHO, {70, 70, 81, 70, 70});
    CQvnJugador* li = Jugador(QVN_DEMARCACION_LATERALIZQUIERDO, {70, 70, 81, 70, 70});
    CQvnJugador* tirador = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, {70, 70, 70, 70, 81});
    struct
    {
        CQvnJugador* j;
        int32_t tipo, valor;
    } cases[] = {
        {ld, E_TIPO_LANZAMIENTO_CORNERIZQ, 60},
        {li, E_TIPO_LANZAMIENTO_CORNERIZQ, 81},
        {ld, E_TIPO_LANZAMIENTO_FALTADER, 81},
        {li, E_TIPO_LANZAMIENTO_CORNERDER, 60},
        {tirador, E_TIPO_LANZAMIENTO_FALTADIRECTA, 75},
        {tirador, E_TIPO_LANZAMIENTO_PENALTIS, 81},
        {tirador, 12, 81},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CQvnEquipo::GetParametroLanzamiento(c.j, c.tipo), c.valor) << c.tipo;
}

TEST_F(QvnEquipoTest, QualityOfLinesAndClub)
{
    CQvnEquipo* e = Equipo(1);
    e->m_fCalidad = 0.62f;
    e->AddJugador(Jugador(QVN_DEMARCACION_PORTERO, {50, 80, 80, 50, 50}));
    EXPECT_FLOAT_EQ(e->GetCalidad(), 0.62f);
    e->m_fCalidad = 0.5f;
    e->m_fCalidadDB = 0.7f;
    EXPECT_FLOAT_EQ(e->GetCalidadMovil(), 0.6f);
    e->SetUser(Usuario());
    EXPECT_FLOAT_EQ(e->GetCalidadMovil(), 0.5f);
    e->SetUser(nullptr);
    e->m_fCalidad = -1.0f;

    // Goalkeeper 0.8 and four defenders of 0.6: (0.8 + 2.4 + 2 x 0.4) / 7.
    for (int i = 0; i < 4; ++i)
        e->AddJugador(Jugador(QVN_DEMARCACION_CENTRALDERECHO, {60, 60, 50, 50, 50}));
    EXPECT_FLOAT_EQ(e->GetCalidadLinea(QVN_POS_DEF), (0.8f + 2.4f + 0.8f) / 7.0f);
    for (int i = 0; i < 2; ++i)
        e->AddJugador(Jugador(QVN_DEMARCACION_CENTRALDERECHO, {60, 60, 50, 50, 50}));
    EXPECT_FLOAT_EQ(e->GetCalidadLinea(QVN_POS_DEF), (0.8f + 3.6f) / 7.0f);
    EXPECT_FLOAT_EQ(e->GetCalidadLinea(QVN_POS_DEL), 0.4f);
    EXPECT_FLOAT_EQ(e->GetCalidadLinea(7), 0.0f);
    const float q = e->GetCalidad();
    EXPECT_FLOAT_EQ(q, (7 * e->GetCalidadLinea(1) + 5 * 0.4f + 3 * 0.4f) / 15.0f);

    // Best first, equal qualities by name.
    TQvEDArray<CQvnJugador*> lista;
    uint32_t plazas = 0;
    CQvnJugador* mejor = Jugador(QVN_DEMARCACION_LATERALDERECHO, {90, 90, 90, 50, 50});
    e->AddJugador(mejor);
    for (uint32_t i = 1; i < 7; ++i)
        e->GetJugadorPorTitularidad(i)->m_sNombreL = "Mm";
    CQvnJugador* ultimo = e->GetJugadorPorTitularidad(6);
    ultimo->m_sNombreL = "Zz";
    e->GetJugadorPorTitularidad(3)->m_sNombreL = "Aa";
    EXPECT_FALSE(e->GetMejoresLinea(QVN_POS_DEF, lista, plazas, ultimo));
    EXPECT_EQ(plazas, 6u);
    ASSERT_EQ(lista.count, 7u);
    EXPECT_EQ(lista[0], mejor);
    EXPECT_EQ(lista[1], e->GetJugadorPorTitularidad(3));
    EXPECT_EQ(lista[6], ultimo);
    EXPECT_TRUE(e->GetMejoresLinea(QVN_POS_DEF, lista, plazas, mejor));

    CQvnEquipo* otro = Equipo(2);
    otro->m_fCalidad = 0.7f;
    otro->m_fCalidadDB = 0.7f;
    e->m_fCalidad = e->m_fCalidadDB = 0.6f;
    EXPECT_EQ(CQvnEquipo::CompararCalidadMovil(e, otro), 1);
    EXPECT_EQ(CQvnEquipo::CompararCalidadMovil(otro, e), -1);
    EXPECT_EQ(CQvnEquipo::CompararCalidadMovil(e, e), 0);
    CQvnEquipo::ResetCalidades();
    EXPECT_LT(otro->m_fCalidad, 0.0f);
}

TEST_F(QvnEquipoTest, FootballerPerformance)
{
    // Quality 0.8 at his own demarcation, morale 75, form 70, rested: the
    // day's value is 0.75 x 0.8 x 0.35 + 0.8 x 0.45 + 0.8 x 0.7 x 0.2.
    CQvnEquipo* e = Equipo(1);
    CQvnJugador* j = Jugador(QVN_DEMARCACION_LATERALDERECHO, {90, 80, 70, 10, 10});
    e->AddJugador(j);
    EXPECT_NEAR(e->GetRendimientoJugadorEnDemarcacion(j, QVN_DEMARCACION_LATERALDERECHO, true, true), 0.682f, 1e-6);
    EXPECT_NEAR(e->GetRendimientoOptimoJugador(j), 0.8f * 0.45f + 0.8f * 0.99f * 0.35f + 0.8f * 0.99f * 0.2f, 1e-7);
    j->SetLesion(3.0f, QVN_LESION_GRIPE);
    EXPECT_EQ(e->GetRendimientoJugadorEnDemarcacion(j, QVN_DEMARCACION_LATERALDERECHO, true, true), 0.0f);
    EXPECT_GT(e->GetRendimientoJugadorEnDemarcacion(j, QVN_DEMARCACION_LATERALDERECHO, false, true), 0.0f);
    j->m_fSemanasLesionado = 0.0f;
    // Tired: a category-11 footballer above 800 plays at 0.7.
    j->m_tCansancio.m_fCansancio = 801.0f;
    EXPECT_NEAR(e->GetRendimientoJugadorEnDemarcacion(j, QVN_DEMARCACION_LATERALDERECHO, true, true), 0.682f * 0.7f,
                1e-6);
}

TEST_F(QvnEquipoTest, LinePerformancesAndTilt)
{
    CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_433, kMedioEquipo, 1);
    const float r = e->GetRendimientoJugador(e->GetJugadorPorTitularidad(1));
    EXPECT_GT(r, 0.0f);
    // Every starter has the same value here, so each band's mean is it.
    EXPECT_FLOAT_EQ(e->GetRendimientoDefensa(), r);
    EXPECT_FLOAT_EQ(e->GetRendimientoMediocampo(), r);
    EXPECT_FLOAT_EQ(e->GetRendimientoDelantera(), r);
    // No forward in rows 2 to 8: the wingers alone make no attack.
    e->GetJugadorPorTitularidad(9)->SetLesion(5.0f, QVN_LESION_GRIPE);
    EXPECT_FLOAT_EQ(e->GetRendimientoDelantera(), (r + 0.0f + r) / 3.0f);
    CQvnTactica& t = e->GetTactica();
    t.SetPosicion(10, 9, 8);
    t.SetPosicion(10, 1, 10);
    EXPECT_FLOAT_EQ(e->GetRendimientoDelantera(), (r + 0.0f + r) / 3.0f);
    t.SetPosicion(7, 5, 9);
    EXPECT_EQ(e->GetRendimientoDelantera(), 0.0f);

    const float suma = e->GetProporcionDelantera() + e->GetProporcionDefensa();
    EXPECT_NEAR(suma, 100.0f, 1e-4);
    EXPECT_GT(e->GetProporcionMediocampo(), 0.0f);
}

TEST_F(QvnEquipoTest, ModifierScore)
{
    CQvnEquipo* e = Equipo(1);
    CQvnJugador* portero = Jugador(QVN_DEMARCACION_PORTERO, kMedioEquipo);
    portero->m_aModificadoresDB[3] = 5; // adds nothing
    CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, {84, 70, 70, 89, 70});
    j->m_aModificadoresDB[0] = 5;
    j->m_aModificadoresDB[1] = 5;
    j->m_aModificadoresDB[2] = 0;
    e->AddJugador(portero);
    e->AddJugador(j);
    EXPECT_EQ(e->GetPuntuacionModificadores(), 0.0f);
    j->m_aParametros[E_PARAM_VELOCIDAD].act = 85;
    j->m_aParametros[E_PARAM_REGATE].act = 90;
    j->ClearCache();
    EXPECT_FLOAT_EQ(e->GetPuntuacionModificadores(), e->GetRendimientoJugador(j));
    portero->m_iModificadorPortero = 1;
    EXPECT_FLOAT_EQ(e->GetPuntuacionModificadores(),
                    e->GetRendimientoJugador(j) + 70.0f * e->GetRendimientoJugador(portero) / 50.0f);
}

TEST_F(QvnEquipoTest, StyleFitAndNeed)
{
    CQvnEquipo* e = Equipo(1);
    e->m_fCalidad = e->m_fCalidadDB = 0.7f;
    CQvnJugador* delantero = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, {70, 70, 75, 70, 80});
    CQvnJugador* lateral = Jugador(QVN_DEMARCACION_LATERALIZQUIERDO, kMedioEquipo);
    struct
    {
        int32_t estilo;
        bool delantero, lateral, destaca;
    } cases[] = {{0, true, false, true},
                 {1, true, false, false},
                 {2, false, false, true},
                 {3, true, true, true},
                 {4, false, false, false}};
    for (const auto& c : cases)
    {
        e->GetTactica().m_iEstiloJuego = c.estilo;
        EXPECT_EQ(e->EncajaEnEstiloJuego(delantero), c.delantero) << c.estilo;
        EXPECT_EQ(e->EncajaEnEstiloJuego(lateral), c.lateral) << c.estilo;
        EXPECT_EQ(e->DestacaEnEstiloJuego(delantero), c.destaca) << c.estilo;
    }
    delantero->m_uAltura = 186;
    e->GetTactica().m_iEstiloJuego = 2;
    EXPECT_TRUE(e->EncajaEnEstiloJuego(delantero));

    // Nobody plays his demarcation: the need is the quality ratio's 5th power.
    const float q = delantero->GetCalidad();
    const float base = 0.95f * q / 0.7f;
    EXPECT_FLOAT_EQ(e->GetInteresJugador(delantero), base * base * base * base * base);
    CQvnJugador* titular = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, kMedioEquipo);
    e->AddJugador(titular);
    const float suma = titular->GetCalidad(QVN_DEMARCACION_DELANTEROCENTRO, false);
    EXPECT_FLOAT_EQ(e->GetInteresJugador(delantero), (q / suma * 2.0f + base * base * base * base * base) / 3.0f);
}

TEST_F(QvnEquipoTest, EventsReachOnlyAttachedClubs)
{
    CQvEventManager::Init();
    const size_t antes = CQvEventManager::GetEvent<CQvProperties>("WeekChange")->GetListenerCount();
    {
        CQvnEquipo suelto(-1);
        EXPECT_EQ(CQvEventManager::GetEvent<CQvProperties>("WeekChange")->GetListenerCount(), antes);
        CQvnEquipo club(5);
        for (const char* nombre : {"MonthChange", "WeekChange", "StartTemporada", "EndTemporada", "OnDiaPartido"})
            EXPECT_EQ(CQvEventManager::GetEvent<CQvProperties>(nombre)->GetListenerCount(), antes + 1) << nombre;
        CQvProperties bolsa;
        CQvEventManager::GetEvent<CQvProperties>("WeekChange")->Fire(bolsa);
    }
    EXPECT_EQ(CQvEventManager::GetEvent<CQvProperties>("WeekChange")->GetListenerCount(), antes);
    CQvEventManager::Shutdown();
}

TEST_F(QvnEquipoTest, NewClubDefaults)
{
    CQvnEquipo* e = Equipo(3);
    for (int k = 0; k < E_TIPO_LANZAMIENTO_SIZE; ++k)
    {
        ASSERT_EQ(e->m_aLanzadores[k].count, 5u);
        EXPECT_EQ(e->GetNumLanzadores(k), 0u);
    }
    EXPECT_EQ(e->m_iMaxTratamientoSize, 5);
    EXPECT_EQ(e->m_iTipo, -1);
    EXPECT_LT(e->m_fCalidad, 0.0f);
    EXPECT_EQ(e->GetTactica().GetEquipo(), e);
    EXPECT_EQ(e->GetTactica().m_iEquilibrioTactica, E_EQUILIBRIO_TACTICA_SIZE);
    EXPECT_NE(e->GetFinanzas(), nullptr);
    e->m_dPresupuestoInicial = 12.5;
    e->SetUser(Usuario());
    e->SetUserManaged();
    EXPECT_EQ(e->GetFinanzas()->GetDineroCaja(), 12500000);
    e->SetNoUser();
    EXPECT_FALSE(e->IsUserManaged());
    EXPECT_EQ(e->GetFinanzas()->GetDineroCaja(), 0); // a computer club books nothing
}

TEST_F(QvnEquipoTest, RandomClubForANewManager)
{
    CQvnEquipo* a = Equipo(1);
    CQvnEquipo* b = Equipo(2);
    CQvnEquipo* c = Equipo(3);
    m_tClub.m_vLigas = {a, b, c};
    int otro = 0;
    a->SetUser(reinterpret_cast<CQvnUser*>(&otro));
    c->SetUser(reinterpret_cast<CQvnUser*>(&otro));
    // As many league clubs as managers: nothing happens.
    m_tClub.m_iUsuarios = 3;
    CQvnEquipo::AsignarEquipoAleatorio(Usuario());
    EXPECT_EQ(m_tClub.m_pEquipoUsuario, nullptr);
    // One free club: always that one, however many draws it takes.
    m_tClub.m_iUsuarios = 2;
    for (uint32_t semilla : {1u, 2u, 3u, 4u})
    {
        g_RandomState = semilla;
        b->SetUser(nullptr);
        CQvnEquipo::AsignarEquipoAleatorio(Usuario());
        EXPECT_EQ(m_tClub.m_pEquipoUsuario, b);
        EXPECT_EQ(b->GetUser(), Usuario());
        EXPECT_EQ(b->m_iMaxTratamientoSize, 12);
        EXPECT_EQ(m_tClub.m_fNivel, static_cast<float>(b->GetTipo()));
        b->SetNoUser();
    }
    a->SetUser(nullptr);
    c->SetUser(nullptr);
}
