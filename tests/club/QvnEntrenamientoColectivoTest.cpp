#include <gtest/gtest.h>

#include <utility>

#include "ClubTestWorld.h"
#include "club/QvnDemarcacionAbrev.h"
#include "club/QvnEntrenamientoColectivo.h"
#include "club/staff/QvnEmpleado.h"
#include "gamedata/QvnJObject.h"

namespace {
const SAtributos kMedioEntrenamientoColectivo{70, 70, 70, 70, 70};
constexpr int32_t PRESION = E_TIPO_ENTRENAMIENTO_COLECTIVO_PRESION;
constexpr int32_t DESPEJES = E_TIPO_ENTRENAMIENTO_COLECTIVO_DESPEJES;

bool EsGrupoA(int32_t t) { return t == 0 || t == 1 || t == 4 || t == 6 || t == 8; }
} // namespace

class QvnEntrenamientoColectivoTest : public ClubWorld
{
protected:
    char m_cUser = 0;
    CQvnUser* Usuario() { return reinterpret_cast<CQvnUser*>(&m_cUser); }
};

TEST_F(QvnEntrenamientoColectivoTest, SessionsAvailable)
{
    struct
    {
        int32_t dias;
        int32_t ligas; // -1: no travelled manager
        bool gestionado;
        uint32_t disponibles;
    } casos[] = {{3, 5, true, 5}, {10, 5, true, 8}, {3, -1, true, 3},  {3, 5, false, 3},
                 {3, 7, true, 5}, {3, 1, true, 3},  {0, -1, false, 0}, {-4, -1, false, 0}};
    for (const auto& c : casos)
    {
        CQvnEquipo* e = Equipo(1);
        e->SetUser(c.gestionado ? Usuario() : nullptr);
        m_tClub.m_iDiasProximo = c.dias;
        m_tClub.m_iLigasViajero = c.ligas;
        CQvnEntrenamientoColectivo plan(e);
        EXPECT_EQ(plan.GetTotalSesionesDisponible(), c.disponibles) << c.dias << " " << c.ligas;
        e->SetUser(nullptr);
    }
}

TEST_F(QvnEntrenamientoColectivoTest, AssignCardsUsageAndSavedData)
{
    CQvnEquipo* e = Equipo(1);
    m_tClub.m_iDiasProximo = 3;
    CQvnEntrenamientoColectivo& plan = e->m_tEntrenamientoColectivo;
    plan.SetSesion(PRESION, true);
    plan.SetSesion(PRESION, true);
    plan.SetSesion(DESPEJES, true);
    plan.SetSesion(2, true);
    EXPECT_TRUE(plan.m_bMaxAsignados);
    plan.SetSesion(3, true); // a fourth kind with three sessions
    EXPECT_FALSE(plan.IsSesionAsignada(3));
    plan.SetSesion(2, false);
    EXPECT_FALSE(plan.m_bMaxAsignados);
    EXPECT_EQ(plan.m_arrUltimasAsignaciones.count, 2u);
    plan.SetSesion(3, true);
    EXPECT_TRUE(plan.IsSesionAsignada(3));
    plan.SetSesion(3, false);

    plan.SetCartas(false);
    const TQvEDArray<int32_t> cartas = plan.GetCartas();
    ASSERT_EQ(cartas.count, 4u);
    EXPECT_EQ(cartas[0], PRESION);
    EXPECT_EQ(cartas[1], PRESION);
    EXPECT_EQ(cartas[2], DESPEJES);
    EXPECT_EQ(cartas[3], DESPEJES);
    EXPECT_TRUE(plan.ConsumirCarta(PRESION));
    EXPECT_EQ(plan.GetNumCartas(PRESION), 1u);
    EXPECT_FALSE(plan.ConsumirCarta(7));
    EXPECT_EQ(plan.GetCartas().count, 3u);

    m_tClub.m_iDiasProximo = 12;
    plan.Update();
    EXPECT_EQ(plan.m_uSesionesDisponibles, 12u); // stored uncapped
    EXPECT_EQ(plan.GetTotalSesionesDisponible(), 8u);
    EXPECT_EQ(plan.GetTotalSesionesAsignadas(), 0u);
    plan.SetSesion(PRESION, true);
    plan.Update();
    const TQvEDArray<int32_t> favoritas = plan.GetFavourites(2);
    ASSERT_EQ(favoritas.count, 2u);
    EXPECT_EQ(favoritas[0], PRESION);
    EXPECT_EQ(favoritas[1], DESPEJES);
    EXPECT_EQ(plan.GetFavourites(40).count, 10u);

    plan.SetSesion(4, true);
    plan.m_arrSesionesExtra[3] = true;
    // Kinds held equally often keep the plan's order, which the favourites'
    // stable sort goes by.
    std::swap(plan.m_arrUsage[4], plan.m_arrUsage[9]);
    CQvnJObject nodo("entrenamiento_colectivo");
    plan.Serialize(&nodo);
    CQvnEntrenamientoColectivo leido(e);
    leido.Deserialize(&nodo);
    EXPECT_TRUE(leido.IsSesionAsignada(4));
    EXPECT_EQ(leido.m_uSesionesDisponibles, 12u);
    EXPECT_TRUE(leido.m_arrSesionesExtra[3]);
    EXPECT_TRUE(leido.m_arrFechas[0] == CQvnDate::FromDayNumber(0));
    EXPECT_EQ(leido.GetFavourites(1)[0], PRESION);
    const TQvEDArray<int32_t> antes = plan.GetFavourites(10);
    const TQvEDArray<int32_t> despues = leido.GetFavourites(10);
    ASSERT_EQ(despues.count, antes.count);
    for (uint32_t i = 0; i < antes.count; ++i)
        EXPECT_EQ(despues[i], antes[i]) << i;

    // An old save without dates, flags or usage keeps the defaults; a date
    // item of another type reads as the invalid date.
    CQvnJObject viejo("x");
    viejo.AddChild("sesiones_disponibles")->SetUInt(2);
    CQvnEntrenamientoColectivo v(e);
    v.Deserialize(&viejo);
    EXPECT_EQ(v.m_arrFechas.count, 10u);
    EXPECT_EQ(v.m_arrSesionesExtra.count, 10u);
    EXPECT_EQ(v.m_arrUsage.count, 10u);
    EXPECT_EQ(v.GetTotalSesionesDisponible(), 2u);
    CQvnJObject raro("x");
    raro.AddChild("fechas")->AddItemAt(0)->SetInt(5);
    v.Deserialize(&raro);
    ASSERT_EQ(v.m_arrFechas.count, 1u);
    EXPECT_TRUE(v.m_arrFechas[0] == CQvnDate(7, 13, 0));
}

TEST_F(QvnEntrenamientoColectivoTest, CoachModesAndBalance)
{
    CQvnEquipo* e = Equipo(1);
    struct
    {
        int32_t modo;
        int32_t dias;
        uint32_t a, b;
    } casos[] = {{2, 7, 3, 4}, {2, 6, 2, 4}, {0, 8, 0, 5}, {1, 8, 1, 5}, {1, 3, 1, 2},
                 {3, 8, 5, 1}, {4, 3, 3, 0}, {4, 8, 5, 0}, {1, 0, 0, 0}, {9, 8, 0, 0}};
    for (const auto& c : casos)
    {
        m_tClub.m_iDiasProximo = c.dias;
        e->m_tEntrenamientoColectivo = CQvnEntrenamientoColectivo(e);
        CQvnEmpleadoPreparadorFisico::AsignarEntrenamientoColectivo(e, c.modo);
        uint32_t a = 0, b = 0;
        for (uint32_t i = 0; i < e->m_tEntrenamientoColectivo.m_arrSesiones.count; ++i)
            (EsGrupoA(e->m_tEntrenamientoColectivo.m_arrSesiones[i]) ? a : b) += 1;
        EXPECT_EQ(a, c.a) << c.modo << " " << c.dias;
        EXPECT_EQ(b, c.b) << c.modo << " " << c.dias;
    }
    struct
    {
        std::vector<int32_t> sesiones;
        int32_t equilibrio;
    } planes[] = {{{}, 2}, {{2, 3, 5}, 2}, {{0, 1, 4, 6, 2}, 3}, {{0, 2, 3, 5}, 1}, {{0, 1, 2, 3}, 2}};
    m_tClub.m_iDiasProximo = 8;
    for (const auto& p : planes)
    {
        e->m_tEntrenamientoColectivo = CQvnEntrenamientoColectivo(e);
        for (int32_t s : p.sesiones)
            e->m_tEntrenamientoColectivo.SetSesion(s, true);
        EXPECT_EQ(CQvnEmpleadoPreparadorFisico::CalcularEquilibrio(e), p.equilibrio) << p.sesiones.size();
    }
}

TEST_F(QvnEntrenamientoColectivoTest, CoachModeForAFixture)
{
    CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_433, kMedioEntrenamientoColectivo, 1);
    CQvnEquipo* igual = EquipoCompleto(QVN_ESQPREDEF_433, kMedioEntrenamientoColectivo, 2);
    CQvnEquipo* fuerte = EquipoCompleto(QVN_ESQPREDEF_433, {95, 95, 95, 95, 95}, 3);
    CQvnEquipo* flojo = EquipoCompleto(QVN_ESQPREDEF_433, {40, 40, 40, 40, 40}, 4);
    m_tClub.m_iDiasProximo = 8;
    EXPECT_EQ(CQvnEmpleadoPreparadorFisico::ElegirModoEntrenamiento(e, nullptr), -1);
    struct
    {
        CQvnEquipo* rival;
        bool local;
        uint32_t flags;
        int32_t idaPropios, idaRival;
        bool gestionado;
        int32_t modo;
    } casos[] = {
        {igual, true, 0, 0, 0, false, 2},  {igual, false, 0, 0, 0, false, 3},  {flojo, true, 0, 0, 0, false, 3},
        {fuerte, true, 0, 0, 0, false, 1}, {fuerte, false, 0, 0, 0, false, 2}, {igual, true, 4, 3, 0, false, 0},
        {igual, false, 4, 3, 0, false, 2}, {igual, true, 4, 2, 0, false, 1},   {igual, true, 4, 4, 0, false, 2},
        {igual, true, 0, 3, 0, false, 2},  {igual, true, 4, 3, 0, true, 0},    {igual, false, 4, 2, 0, true, 1},
        {igual, true, 0, 0, 0, true, 3},
    };
    for (const auto& c : casos)
    {
        e->SetUser(c.gestionado ? Usuario() : nullptr);
        m_tClub.m_tEncuentro = SQvnDatosEncuentro();
        m_tClub.m_tEncuentro.rival = c.rival;
        m_tClub.m_tEncuentro.local = c.local;
        m_tClub.m_tEncuentro.flags = c.flags;
        m_tClub.m_tEncuentro.golesIdaPropios = c.idaPropios;
        m_tClub.m_tEncuentro.golesIdaRival = c.idaRival;
        EXPECT_EQ(CQvnEmpleadoPreparadorFisico::ElegirModoEntrenamiento(e, nullptr), c.modo)
            << c.local << " " << c.flags << " " << c.idaPropios << " " << c.gestionado;
    }
    // The rival's plan has no sessions: balance 2, mode 3 for a managed club.
    e->SetUser(Usuario());
    m_tClub.m_tEncuentro = SQvnDatosEncuentro();
    m_tClub.m_tEncuentro.rival = igual;
    CQvnEmpleadoPreparadorFisico::SeleccionarEntrenamientoColectivoAuto(e, nullptr);
    EXPECT_EQ(e->m_tEntrenamientoColectivo.GetTotalSesionesAsignadas(), 6u); // 5 of group A, 1 of group B
    e->SetUser(nullptr);
    m_tClub.m_tEncuentro = SQvnDatosEncuentro();
}

TEST_F(QvnEntrenamientoColectivoTest, IndividualGroups)
{
    CQvnEquipo* e = Equipo(1);
    CQvnJugador* js[6];
    for (auto& j : js)
        j = Jugador(qvn_dem::DC, kMedioEntrenamientoColectivo);
    e->SetCapacidadEntrenamiento(E_TIPO_ENTRENAMIENTO_TIROS, 5);
    for (auto* j : js)
        e->AddJugadorEntrenamiento(E_TIPO_ENTRENAMIENTO_TIROS, j);
    EXPECT_TRUE(e->IsEntrenamientoLleno(E_TIPO_ENTRENAMIENTO_TIROS));
    EXPECT_FALSE(e->IsJugadorEntrenando(js[5]));
    EXPECT_TRUE(js[4]->m_tEstadoForma.m_bEntrenando);
    e->SetCapacidadEntrenamiento(E_TIPO_ENTRENAMIENTO_TIROS, 2);
    int32_t indice = -1;
    EXPECT_TRUE(e->IsJugadorEnEntrenamiento(E_TIPO_ENTRENAMIENTO_TIROS, js[1], &indice));
    EXPECT_EQ(indice, 1);
    EXPECT_FALSE(e->IsJugadorEntrenando(js[2]));
    EXPECT_FALSE(js[2]->m_tEstadoForma.m_bEntrenando);
    e->QuitarJugadorEntrenamiento(js[0]);
    EXPECT_FALSE(js[0]->m_tEstadoForma.m_bEntrenando);
    EXPECT_FALSE(e->IsJugadorEnEntrenamiento(99, js[1]));

    // Capacities and quotas follow the coach's quality.
    struct
    {
        float calidad;
        uint32_t portero, tiros;
        uint32_t cuotas[4];
    } casos[] = {{0.15f, 0, 1, {0, 2, 2, 2}},
                 {0.2f, 1, 2, {1, 4, 4, 3}},
                 {0.5f, 2, 4, {2, 6, 6, 4}},
                 {0.79f, 2, 5, {2, 8, 8, 6}},
                 {0.8f, 3, 6, {3, 10, 10, 7}}};
    CQvnEmpleadoPreparadorFisico preparador;
    m_tClub.m_apEmpleados[E_PREPARADOR_FISICO] = &preparador;
    e->SetUser(Usuario());
    for (const auto& c : casos)
    {
        preparador.Datos().calidad = c.calidad;
        e->SetCapacidadesEntrenamiento();
        EXPECT_EQ(e->m_aCapacidadEntrenamiento[E_TIPO_ENTRENAMIENTO_PORTERO], c.portero) << c.calidad;
        EXPECT_EQ(e->m_aCapacidadEntrenamiento[E_TIPO_ENTRENAMIENTO_TIROS], c.tiros) << c.calidad;
        uint32_t q[4];
        e->GetCuotasEntrenamiento(q[0], q[1], q[2], q[3]);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(q[i], c.cuotas[i]) << c.calidad << " " << i;
    }
    e->SetUser(nullptr);
    m_tClub.m_apEmpleados[E_PREPARADOR_FISICO] = nullptr;
}

TEST_F(QvnEntrenamientoColectivoTest, AutomaticAssignment)
{
    using namespace qvn_dem;
    CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_433, kMedioEntrenamientoColectivo);
    CQvnJugador* porteroSuplente = Jugador(POR, {60, 60, 60, 60, 60});
    CQvnJugador* lesionado = Jugador(DC, kMedioEntrenamientoColectivo);
    e->AddJugador(porteroSuplente);
    e->AddJugador(lesionado);
    lesionado->SetLesion(10.0f, 0);
    // A computer club whose coach quality gives quotas 3, 10, 10, 7.
    e->m_fCalidadPreparador = 0.9f;
    for (int32_t g = 0; g < E_TIPO_ENTRENAMIENTO_SIZE; ++g)
        e->SetCapacidadEntrenamiento(g, 6);
    e->AsignarEntrenamientoAutomatico();
    // Both goalkeepers train goalkeeping; the third goalkeeping place went
    // to the defenders, and so on down the lines.
    EXPECT_EQ(e->m_aEntrenamiento[E_TIPO_ENTRENAMIENTO_PORTERO].count, 2u);
    EXPECT_TRUE(e->IsJugadorEnEntrenamiento(E_TIPO_ENTRENAMIENTO_PORTERO, porteroSuplente));
    EXPECT_FALSE(e->IsJugadorEntrenando(lesionado));
    uint32_t entrenando = 0;
    for (uint32_t k = 0; k < e->GetNumJugadores(); ++k)
        entrenando += e->IsJugadorEntrenando(e->m_arrJugadores[k]) ? 1 : 0;
    EXPECT_EQ(entrenando, e->GetNumJugadores() - 1);
    // Defenders start in the defending group.
    CQvnJugador* lateral = nullptr;
    for (uint32_t k = 0; k < 11; ++k)
        if (e->m_arrJugadores[k]->GetPosicion() == QVN_POS_DEF)
            lateral = e->m_arrJugadores[k];
    ASSERT_NE(lateral, nullptr);
    EXPECT_TRUE(e->IsJugadorEnEntrenamiento(E_TIPO_ENTRENAMIENTO_DEFENSA, lateral));

    // A coach below 0.2 trains no goalkeeper at all.
    e->m_fCalidadPreparador = 0.15f;
    e->SetCapacidadEntrenamiento(E_TIPO_ENTRENAMIENTO_PORTERO, 0);
    e->AsignarEntrenamientoAutomatico();
    EXPECT_EQ(e->m_aEntrenamiento[E_TIPO_ENTRENAMIENTO_PORTERO].count, 0u);
    EXPECT_FALSE(e->IsJugadorEntrenando(porteroSuplente));
}
