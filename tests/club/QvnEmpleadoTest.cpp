#include <gtest/gtest.h>

#include "ClubTestWorld.h"
#include "club/QvnDemarcacionAbrev.h"
#include "club/staff/QvnEmpleado.h"
#include "gamedata/QvnJObject.h"

namespace {
const SAtributos kMedioEmpleado{70, 70, 70, 70, 70};
} // namespace

TEST(QvnEmpleadoTest, SalaryByKindAndQuality)
{
    CQvnEmpleadoEquipoTecnico tecnico;
    CQvnEmpleadoPreparadorFisico preparador;
    CQvnEmpleadoEquipoMedico medico;
    CQvnEmpleadoDirectiva directiva;
    struct
    {
        CQvnEmpleado* e;
        float calidad;
        int64_t sueldo;
    } casos[] = {
        {&tecnico, 0.5f, 1112500},    {&preparador, 0.5f, 412500}, {&medico, 0.5f, 180000},  {&tecnico, 1.0f, 4000000},
        {&preparador, 1.0f, 1500000}, {&medico, 1.0f, 600000},     {&tecnico, 0.0f, 150000}, {&medico, 0.0f, 40000},
    };
    for (const auto& c : casos)
    {
        c.e->Datos().calidad = c.calidad;
        c.e->ActualizarSueldo();
        EXPECT_EQ(c.e->GetDatos().sueldo, c.sueldo) << c.e->GetDatos().tipo << " " << c.calidad;
    }
    // The board and an employee of no kind keep their salary.
    directiva.Datos().sueldo = 123;
    directiva.ActualizarSueldo();
    EXPECT_EQ(directiva.GetDatos().sueldo, 123);
    tecnico.Datos().tipo = E_NONE;
    tecnico.Datos().sueldo = 9;
    tecnico.ActualizarSueldo();
    EXPECT_EQ(tecnico.GetDatos().sueldo, 9);

    EXPECT_TRUE(preparador.GetDatos().nombre == "Nombre_empleado");
    EXPECT_EQ(preparador.GetSubtipo(), E_TIPO_PREPARADOR_FISICO_EQUILIBRADO);
    EXPECT_EQ(directiva.GetDatos().tipo, E_DIRECTIVA);
}

TEST(QvnEmpleadoTest, DefaultsAndChoiceForAClub)
{
    CQvnEmpleadoEquipoTecnico::SetDefaultEquipoTecnico(E_TIPO_EQUIPO_TECNICO_RENDIMIENTO);
    CQvnEmpleadoEquipoTecnico* tecnico = CQvnEmpleadoEquipoTecnico::GetDefault();
    CQvnEmpleadoEquipoTecnico::SetDefaultEquipoTecnico(E_TIPO_EQUIPO_TECNICO_CLASICO);
    EXPECT_EQ(tecnico->GetSubtipo(), E_TIPO_EQUIPO_TECNICO_RENDIMIENTO);
    CQvnEmpleadoEquipoTecnico::SetDefaultEquipoTecnico(E_TIPO_EQUIPO_TECNICO_RENDIMIENTO);
    EXPECT_FLOAT_EQ(tecnico->GetDatos().calidad, 0.7f);
    EXPECT_EQ(tecnico->GetDatos().sueldo, 0);
    EXPECT_EQ(CQvnEmpleadoPreparadorFisico::GetDefault()->GetSubtipo(), E_TIPO_PREPARADOR_FISICO_TECNICO);
    EXPECT_EQ(CQvnEmpleadoEquipoMedico::GetDefault()->GetSubtipo(), E_TIPO_EQUIPO_MEDICO_JERARQUIA);
    EXPECT_EQ(QvnGetEmpleadoEquipo(nullptr, E_EQUIPO_MEDICO), CQvnEmpleadoEquipoMedico::GetDefault());
    EXPECT_EQ(QvnGetEmpleadoEquipo(nullptr, E_EQUIPO_TECNICO), tecnico);
    EXPECT_EQ(QvnGetEmpleadoEquipo(nullptr, E_DIRECTOR_DEPORTIVO), nullptr);
    EXPECT_EQ(QvnGetEmpleadoEquipo(nullptr, 99), nullptr);
}

TEST(QvnEmpleadoTest, SavedRecord)
{
    CQvnEmpleadoEquipoMedico medico;
    medico.Datos().nombre = "Dr. Vidal";
    medico.Datos().calidad = 0.625f;
    medico.ActualizarSueldo();
    medico.SetSubtipo(E_TIPO_EQUIPO_MEDICO_PARTICIPACION);
    CQvnJObject nodo("equipo_medico");
    medico.Serialize(&nodo);
    CQvnEmpleadoEquipoMedico leido;
    leido.Deserialize(&nodo);
    EXPECT_TRUE(leido.GetDatos().nombre == "Dr. Vidal");
    EXPECT_EQ(leido.GetDatos().sueldo, medico.GetDatos().sueldo);
    EXPECT_FLOAT_EQ(leido.GetDatos().calidad, 0.625f);
    EXPECT_EQ(leido.GetDatos().tipo, E_EQUIPO_MEDICO);
    EXPECT_EQ(leido.GetSubtipo(), E_TIPO_EQUIPO_MEDICO_PARTICIPACION);

    // Missing keys: type 0, empty name, salary 0, quality 0; a text type reads 0.
    CQvnJObject vacio("x");
    vacio.AddChild("empleado_tipo")->SetText("3");
    CQvnEmpleadoEquipoTecnico t;
    t.SetSubtipo(3);
    t.Deserialize(&vacio);
    EXPECT_EQ(t.GetDatos().tipo, 0);
    EXPECT_TRUE(t.GetDatos().nombre.IsEmpty());
    EXPECT_EQ(t.GetDatos().sueldo, 0);
    EXPECT_EQ(t.GetDatos().calidad, 0.0f);
    EXPECT_EQ(t.GetSubtipo(), 0);
}

TEST(QvnEmpleadoEquipoMedicoTest, CostsCategoriesAndReduction)
{
    struct
    {
        int32_t lesion;
        bool hospital;
        int32_t coste3;
        int32_t categoria;
    } casos[] = {{2, false, 210, 2},  {3, false, 210, 2},  {11, true, 1020, 1}, {4, false, 780, 1},
                 {19, false, 780, 1}, {20, true, 1020, 1}, {-1, true, 1020, 1}, {0, false, 780, 0},
                 {7, false, 780, 0},  {10, false, 780, 0}, {1, false, 780, 1}};
    for (const auto& c : casos)
    {
        EXPECT_EQ(CQvnEmpleadoEquipoMedico::RequiresHospital(c.lesion), c.hospital) << c.lesion;
        EXPECT_EQ(CQvnEmpleadoEquipoMedico::CalcularCoste(c.lesion, 3), c.coste3) << c.lesion;
        EXPECT_EQ(CQvnEmpleadoEquipoMedico::GetCategoriaLesion(c.lesion), c.categoria) << c.lesion;
    }
    struct
    {
        float calidad;
        int32_t lesion;
        uint32_t edad;
        float restantes;
    } reducciones[] = {
        {0.5f, 0, 25, 8.0f}, {0.5f, 1, 25, 9.0f}, {0.1f, 0, 25, 9.0f},  {0.1f, 4, 25, 9.5f},  {0.3f, 4, 25, 9.0f},
        {0.7f, 4, 25, 8.0f}, {0.8f, 4, 25, 7.0f}, {0.5f, 0, 30, 8.04f}, {0.5f, 0, 34, 8.08f}, {0.5f, 0, 38, 8.1f},
    };
    for (const auto& r : reducciones)
        EXPECT_NEAR(CQvnEmpleadoEquipoMedico::ReducirLesion(10.0f, r.lesion, 0, r.calidad, nullptr, r.edad, false),
                    r.restantes, 1e-4f)
            << r.calidad << " " << r.lesion << " " << r.edad;
    EXPECT_FLOAT_EQ(CQvnEmpleadoEquipoMedico::ReducirLesion(10.0f, 0, 0, 0.5f, nullptr, 25, true), 12.5f);
    EXPECT_EQ(CQvnEmpleadoEquipoMedico::ReducirLesion(0.0f, 0, 0, 0.5f, nullptr, 25, true), 0.0f);
}

class QvnEmpleadoStaffWorldTest : public ClubWorld
{
protected:
    // The last line-up index whose demarcation is `d`; -1 for none.
    static int32_t IndiceDe(CQvnEquipo* e, int32_t d)
    {
        int32_t indice = -1;
        for (int32_t i = 0; i < 11; ++i)
            if (e->GetTactica().GetDemarcacionParaIndice(i) == d)
                indice = i;
        return indice;
    }
};

TEST_F(QvnEmpleadoStaffWorldTest, ReductionSharesTreatmentAndGym)
{
    CQvnEquipo* e = Equipo(1);
    e->AddJugadorTratamiento(Jugador(qvn_dem::DC, kMedioEmpleado));
    e->AddJugadorTratamiento(Jugador(qvn_dem::DC, kMedioEmpleado));
    // Two in treatment halve the rate: 10 - 0.1 * 10.
    EXPECT_NEAR(CQvnEmpleadoEquipoMedico::ReducirLesion(10.0f, 0, 0, 0.5f, e, 25, false), 9.0f, 1e-5f);
    struct CGimnasio : CAllClubPorts
    {
        int32_t GetNivelInstalacion(CQvnEquipo*, CQvENombreFijo nombre) override
        {
            return std::string(nombre) == "dep_gimnasio" ? 1 : 0;
        }
    } gimnasio;
    QvnInstallClubPorts(&gimnasio);
    const float r = CQvnEmpleadoEquipoMedico::ReducirLesion(10.0f, 0, 0, 0.5f, e, 25, false);
    QvnInstallClubPorts(&m_tClub);
    EXPECT_NEAR(r, 9.0f - 0.025f * 9.0f, 1e-5f);
}

TEST_F(QvnEmpleadoStaffWorldTest, TreatmentList)
{
    CQvnEquipo* e = Equipo(1);
    CQvnJugador* bueno = Jugador(qvn_dem::DC, {90, 90, 90, 90, 90});
    CQvnJugador* malo = Jugador(qvn_dem::DC, {40, 40, 40, 40, 40});
    CQvnJugador* medio1 = Jugador(qvn_dem::DC, kMedioEmpleado);
    CQvnJugador* medio2 = Jugador(qvn_dem::DC, kMedioEmpleado);
    CQvnJugador* sano = Jugador(qvn_dem::DC, kMedioEmpleado);
    for (CQvnJugador* j : {bueno, malo, medio1, medio2, sano})
        e->AddJugador(j);
    bueno->SetLesion(20.0f, 0);
    malo->SetLesion(5.0f, 0);
    medio1->SetLesion(30.0f, 0);
    medio2->SetLesion(8.0f, 0);
    e->AddJugadorTratamiento(sano); // healed: leaves the list
    e->SetMaxTratamiento(3);

    CQvnEmpleadoEquipoMedico medico;
    medico.SetSubtipo(E_TIPO_EQUIPO_MEDICO_SISTEMATICO);
    CQvnEmpleadoEquipoMedico::AsignarTratamientos(&medico, e);
    ASSERT_EQ(e->m_arrTratamiento.count, 3u);
    // Lowest quality first; the two of equal quality in squad order.
    EXPECT_EQ(e->m_arrTratamiento[0], malo);
    EXPECT_EQ(e->m_arrTratamiento[1], medio1);
    EXPECT_EQ(e->m_arrTratamiento[2], medio2);

    struct
    {
        int32_t subtipo;
        CQvnJugador* primero;
    } prioridades[] = {{E_TIPO_EQUIPO_MEDICO_IMPORTANCIA, medio1},
                       {E_TIPO_EQUIPO_MEDICO_JERARQUIA, bueno},
                       {E_TIPO_EQUIPO_MEDICO_PARTICIPACION, bueno}};
    for (const auto& p : prioridades)
    {
        medico.SetSubtipo(p.subtipo);
        CQvnEmpleadoEquipoMedico::AsignarTratamientos(&medico, e);
        ASSERT_EQ(e->m_arrTratamiento.count, 3u) << p.subtipo;
        EXPECT_EQ(e->m_arrTratamiento[0], p.primero) << p.subtipo;
        EXPECT_FALSE(e->ContainsJugadorTratamiento(sano));
    }
}

TEST_F(QvnEmpleadoStaffWorldTest, AlternativesAndMatchSubstitutes)
{
    using namespace qvn_dem;
    TQvEDArray<int32_t> alt;
    alt.Append(123);
    CQvnEmpleadoEquipoTecnico::GetDemarcacionesAlternativas(LD, alt);
    ASSERT_EQ(alt.count, 4u);
    EXPECT_EQ(alt[0], LI);
    EXPECT_EQ(alt[3], PD);
    CQvnEmpleadoEquipoTecnico::GetDemarcacionesAlternativas(PI, alt);
    ASSERT_EQ(alt.count, 2u);
    EXPECT_EQ(alt[1], II);
    for (int32_t sin :
         {static_cast<int32_t>(POR), static_cast<int32_t>(PD), static_cast<int32_t>(QVN_DEMARCACION_INDEFINIDA), 0})
    {
        CQvnEmpleadoEquipoTecnico::GetDemarcacionesAlternativas(sin, alt);
        EXPECT_EQ(alt.count, 0u) << sin;
    }

    CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_433, kMedioEmpleado);
    int32_t indice = -1;
    for (int32_t i = 0; i < 11; ++i)
        if (e->GetTactica().GetDemarcacionParaIndice(i) == DC)
            indice = i;
    ASSERT_GE(indice, 0);
    CQvnJugador* portero = Jugador(POR, kMedioEmpleado);
    CQvnJugador* extremo = Jugador(ED, kMedioEmpleado);
    CQvnJugador* mediapunta = Jugador(MPC, kMedioEmpleado);
    CQvnJugador* delantero = Jugador(DC, kMedioEmpleado);
    for (CQvnJugador* j : {portero, extremo, mediapunta, delantero})
        e->AddJugador(j);
    auto indiceDe = [e](CQvnJugador* j) {
        for (uint32_t k = 0; k < e->GetNumJugadores(); ++k)
            if (e->m_arrJugadores[k] == j)
                return static_cast<int32_t>(k);
        return -1;
    };
    TQvEDArray<CQvnJugador*> expulsados, lesionados, cambios;
    // First demarcation, then the alternatives in order, then any.
    EXPECT_EQ(CQvnEmpleadoEquipoTecnico::ElegirSustitutoPartido(e, "liga", expulsados, lesionados, cambios, indice),
              indiceDe(delantero));
    cambios.Append(delantero);
    EXPECT_EQ(CQvnEmpleadoEquipoTecnico::ElegirSustitutoPartido(e, "liga", expulsados, lesionados, cambios, indice),
              indiceDe(extremo));
    extremo->SetLesion(3.0f, 0);
    EXPECT_EQ(CQvnEmpleadoEquipoTecnico::ElegirSustitutoPartido(e, "liga", expulsados, lesionados, cambios, indice),
              indiceDe(mediapunta));
    expulsados.Append(mediapunta);
    EXPECT_EQ(CQvnEmpleadoEquipoTecnico::ElegirSustitutoPartido(e, "liga", expulsados, lesionados, cambios, indice),
              indiceDe(portero));
    lesionados.Append(portero);
    EXPECT_EQ(CQvnEmpleadoEquipoTecnico::ElegirSustitutoPartido(e, "liga", expulsados, lesionados, cambios, indice),
              indice);
}

TEST_F(QvnEmpleadoStaffWorldTest, CandidateComparisonBySubtype)
{
    using namespace qvn_dem;
    CQvnEquipo* e = Equipo(1);
    CQvnJugador* fuerte = Jugador(DC, {90, 90, 90, 90, 90});
    CQvnJugador* flojo = Jugador(ED, {50, 50, 50, 50, 50});
    e->AddJugador(fuerte);
    e->AddJugador(flojo);
    fuerte->GetCansancio().m_fCansancio = 50.0f;
    flojo->m_tEstadoForma.m_uValorEstadoForma = 90;
    CQvnEmpleadoEquipoTecnico staff;
    struct
    {
        int32_t subtipo;
        bool fuerteGana;
    } casos[] = {{E_TIPO_EQUIPO_TECNICO_TECNICO, true},
                 {E_TIPO_EQUIPO_TECNICO_RENDIMIENTO, true},
                 {E_TIPO_EQUIPO_TECNICO_POTENCIA, false},
                 {E_TIPO_EQUIPO_TECNICO_CLASICO, true},
                 {E_TIPO_EQUIPO_TECNICO_FISICO, true}};
    for (const auto& c : casos)
    {
        staff.SetSubtipo(c.subtipo);
        EXPECT_EQ(CQvnEmpleadoEquipoTecnico::IsMejorParaPuesto(&staff, fuerte, flojo, DC, 9), c.fuerteGana)
            << c.subtipo;
        EXPECT_EQ(CQvnEmpleadoEquipoTecnico::IsMejorParaPuesto(&staff, flojo, fuerte, DC, 9), !c.fuerteGana)
            << c.subtipo;
        // A tie answers false.
        EXPECT_FALSE(CQvnEmpleadoEquipoTecnico::IsMejorParaPuesto(&staff, fuerte, fuerte, DC, 9)) << c.subtipo;
    }
}

TEST_F(QvnEmpleadoStaffWorldTest, RolesAndBalance)
{
    using namespace qvn_dem;
    CQvnEquipo* vacio = Equipo(2);
    EXPECT_EQ(CQvnEmpleadoEquipoTecnico::CalcularEquilibrioTactica(vacio), E_EQUILIBRIO_OFENSIVO);

    CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_433, kMedioEmpleado);
    auto rolDe = [e](int32_t dem) {
        for (int32_t i = 0; i < 11; ++i)
            if (e->GetTactica().GetDemarcacionParaIndice(i) == dem)
                return e->m_arrJugadores[static_cast<uint32_t>(i)]->m_iRol;
        return -1;
    };
    struct
    {
        int32_t conjunto;
        int32_t dem;
        int32_t rol;
    } casos[] = {{1, POR, E_ROL_PORTERO_ADELANTADO},
                 {4, POR, E_ROL_PORTERO},
                 {1, CD, E_ROL_SUBIR_AL_ATAQUE},
                 {2, CD, E_ROL_MARCADOR},
                 {5, DC, E_ROL_ARIETE},
                 {3, LD, E_ROL_CARRILERO},
                 {4, LD, E_ROL_SOLO_DEFENSA}};
    for (const auto& c : casos)
    {
        CQvnEmpleadoEquipoTecnico::AsignarRoles(e, c.conjunto);
        const int32_t rol = rolDe(c.dem);
        if (rol >= 0)
        {
            EXPECT_EQ(rol, c.rol) << c.conjunto << " " << c.dem;
        }
    }
    // Set 5: the first centre forward is the target man, a later one the
    // second striker.
    CQvnEquipo* dos = EquipoCompleto(QVN_ESQPREDEF_442, kMedioEmpleado, 3);
    CQvnEmpleadoEquipoTecnico::AsignarRoles(dos, 5);
    std::vector<int32_t> roles;
    for (int32_t i = 0; i < 11; ++i)
        if (dos->GetTactica().GetDemarcacionParaIndice(i) == DC)
            roles.push_back(dos->m_arrJugadores[static_cast<uint32_t>(i)]->m_iRol);
    ASSERT_EQ(roles.size(), 2u);
    EXPECT_EQ(roles[0], E_ROL_ARIETE);
    EXPECT_EQ(roles[1], E_ROL_SEGUNDA_PUNTA);

    // Balance: the tie order prefers 2, 3, 4, 1, 0.
    CQvnEquipo* uno = Equipo(4);
    CQvnJugador* dc = Jugador(DC, kMedioEmpleado, 4);
    uno->AddJugador(dc);
    const int32_t d0 = uno->GetTactica().GetDemarcacionParaIndice(0);
    dc->m_iRol = d0 == POR ? E_ROL_PORTERO : E_ROL_ARIETE;
    const int32_t esperado = d0 == POR ? E_EQUILIBRIO_DEFENSIVO : E_EQUILIBRIO_OFENSIVO;
    EXPECT_EQ(CQvnEmpleadoEquipoTecnico::CalcularEquilibrioTactica(uno), esperado);
    CQvnEmpleadoEquipoTecnico::AsignarRoles(e, 1);
    EXPECT_LE(CQvnEmpleadoEquipoTecnico::CalcularEquilibrioTactica(e), E_EQUILIBRIO_OFENSIVO);
    CQvnEmpleadoEquipoTecnico::AsignarRoles(e, 5);
    EXPECT_GE(CQvnEmpleadoEquipoTecnico::CalcularEquilibrioTactica(e), E_EQUILIBRIO_DEFENSIVO);
}

TEST_F(QvnEmpleadoStaffWorldTest, RoleSetForAFixture)
{
    CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_433, kMedioEmpleado, 1);
    CQvnEquipo* igual = EquipoCompleto(QVN_ESQPREDEF_433, kMedioEmpleado, 2);
    CQvnEquipo* fuerte = EquipoCompleto(QVN_ESQPREDEF_433, {95, 95, 95, 95, 95}, 3);
    ASSERT_GT(fuerte->GetRendimientoTitulares(), e->GetRendimientoTitulares() + 0.04f);
    EXPECT_EQ(CQvnEmpleadoEquipoTecnico::ElegirConjuntoRoles(e, nullptr), 0); // not its fixture
    struct
    {
        CQvnEquipo* rival;
        bool local;
        uint32_t flags;
        int32_t idaPropios, idaRival;
        int32_t conjunto;
    } casos[] = {
        {igual, true, 0, 0, 0, 3},      {igual, false, 0, 0, 0, 4},      {fuerte, true, 0, 0, 0, 4},
        {fuerte, false, 0, 0, 0, 5},    {igual, true, 0x2004, 3, 0, 1},  {igual, false, 0x2004, 3, 0, 2},
        {igual, true, 0x2004, 2, 0, 2}, {igual, false, 0x2004, 2, 0, 3}, {igual, true, 0x1004, 3, 0, 3},
        {igual, true, 0x2004, 0, 3, 3},
    };
    for (const auto& c : casos)
    {
        m_tClub.m_tEncuentro = SQvnDatosEncuentro();
        m_tClub.m_tEncuentro.rival = c.rival;
        m_tClub.m_tEncuentro.local = c.local;
        m_tClub.m_tEncuentro.flags = c.flags;
        m_tClub.m_tEncuentro.golesIdaPropios = c.idaPropios;
        m_tClub.m_tEncuentro.golesIdaRival = c.idaRival;
        EXPECT_EQ(CQvnEmpleadoEquipoTecnico::ElegirConjuntoRoles(e, nullptr), c.conjunto)
            << c.local << " " << c.flags << " " << c.idaPropios << "-" << c.idaRival;
    }
    m_tClub.m_tEncuentro = SQvnDatosEncuentro();
}

TEST_F(QvnEmpleadoStaffWorldTest, SetPieceTakers)
{
    using namespace qvn_dem;
    CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_433, kMedioEmpleado);
    // A bench footballer is never a taker.
    CQvnJugador* suplente = Jugador(MCO, {99, 99, 99, 99, 99});
    e->AddJugador(suplente);
    e->m_bLanzadoresPendientes = true;
    CQvnEmpleadoEquipoTecnico::SeleccionarTiradores(e);
    EXPECT_FALSE(e->m_bLanzadoresPendientes);
    for (int32_t tipo = 0; tipo < E_TIPO_LANZAMIENTO_SIZE; ++tipo)
    {
        EXPECT_EQ(e->GetNumLanzadores(tipo), 5u) << tipo;
        EXPECT_FALSE(e->IsLanzador(tipo, suplente)) << tipo;
        for (int32_t a = 0; a < 5; ++a)
            for (int32_t b = a + 1; b < 5; ++b)
                EXPECT_NE(e->GetLanzador(tipo, a), e->GetLanzador(tipo, b)) << tipo;
    }
    // Penalties: the centre forward first.
    EXPECT_EQ(e->GetLanzador(E_TIPO_LANZAMIENTO_PENALTIS, 0)->GetDemarcacion(0), DC);
    // A kept list is completed, not redone.
    CQvnJugador* portero = e->m_arrJugadores[0];
    e->QuitarLanzador(E_TIPO_LANZAMIENTO_CORNERDER, e->GetLanzador(E_TIPO_LANZAMIENTO_CORNERDER, 4));
    CQvnJugador* primero = e->GetLanzador(E_TIPO_LANZAMIENTO_CORNERDER, 0);
    CQvnEmpleadoEquipoTecnico::SeleccionarTiradores(e);
    EXPECT_EQ(e->GetLanzador(E_TIPO_LANZAMIENTO_CORNERDER, 0), primero);
    EXPECT_EQ(e->GetNumLanzadores(E_TIPO_LANZAMIENTO_CORNERDER), 5u);

    TQvEDArray<CQvnJugador*> jugadores, orden;
    for (uint32_t i = 0; i < 11; ++i)
        jugadores.Append(e->m_arrJugadores[i]);
    CQvnEmpleadoEquipoTecnico::SeleccionarTiradoresPenaltis(jugadores, orden);
    EXPECT_EQ(orden.count, 8u);
    // Goalkeepers are in no searched line: three outfield footballers give
    // three takers, a goalkeeper alone none.
    jugadores.RemoveAt(0, false);
    jugadores.SetCount(3);
    ASSERT_FALSE(jugadores[0]->IsPortero() || jugadores[1]->IsPortero() || jugadores[2]->IsPortero());
    CQvnEmpleadoEquipoTecnico::SeleccionarTiradoresPenaltis(jugadores, orden);
    EXPECT_EQ(orden.count, 3u);
    jugadores.SetCount(0);
    jugadores.Append(portero);
    CQvnEmpleadoEquipoTecnico::SeleccionarTiradoresPenaltis(jugadores, orden);
    EXPECT_EQ(orden.count, 0u);
}

TEST_F(QvnEmpleadoStaffWorldTest, ShootOutOrderTakesTheBestShotOfEachDemarcationThenLine)
{
    using namespace qvn_dem;
    // Shots of the candidates by index; the same footballer may be listed
    // twice and a place may be empty (null).
    auto con = [&](int32_t dem, int tiro) { return Jugador(dem, {60, 60, 60, 60, tiro}); };
    CQvnJugador* dc70 = con(DC, 70);
    CQvnJugador* mco80 = con(MCO, 80);
    CQvnJugador* dc90 = con(DC, 90);
    CQvnJugador* mpc85 = con(MPC, 85);
    CQvnJugador* ld60 = con(LD, 60);
    CQvnJugador* dc90b = con(DC, 90);
    CQvnJugador* ed99 = con(ED, 99);
    CQvnJugador* por99 = con(POR, 99);
    CQvnJugador* cd50 = con(CD, 50);
    struct SCaso
    {
        const char* nombre;
        std::vector<CQvnJugador*> candidatos;
        std::vector<CQvnJugador*> orden;
    };
    const SCaso casos[] = {
        // Centre forwards by shot (the first of two equal ones first), then
        // the attacking midfielders, then the lines: attack, midfield, defence.
        {"demarcations then lines",
         {dc70, mco80, dc90, mpc85, ld60, nullptr, dc90b},
         {dc90, dc90b, dc70, mco80, mpc85, ld60}},
        {"a winger is of the attack's line", {ld60, ed99, mpc85}, {mpc85, ed99, ld60}},
        {"a footballer listed twice kicks once", {dc70, dc70, mco80}, {dc70, mco80}},
        {"a goalkeeper is in no searched line", {por99, ld60}, {ld60}},
        // Eight takers at most, however many are listed.
        {"eight at most",
         {dc70, dc90, dc90b, mco80, mpc85, ed99, ld60, con(CI, 40), cd50, con(LI, 30)},
         {dc90, dc90b, dc70, mco80, mpc85, ed99, ld60, cd50}},
    };
    for (const SCaso& c : casos)
    {
        TQvEDArray<CQvnJugador*> jugadores, orden;
        for (CQvnJugador* j : c.candidatos)
            jugadores.Append(j);
        CQvnEmpleadoEquipoTecnico::SeleccionarTiradoresPenaltis(jugadores, orden);
        EXPECT_EQ(std::vector<CQvnJugador*>(orden.begin(), orden.end()), c.orden) << c.nombre;
    }
}

TEST_F(QvnEmpleadoStaffWorldTest, AutomaticLineUp)
{
    using namespace qvn_dem;
    CQvnEmpleadoEquipoTecnico clasico;
    clasico.SetSubtipo(E_TIPO_EQUIPO_TECNICO_CLASICO);
    m_tClub.m_apEmpleados[E_EQUIPO_TECNICO] = &clasico;
    char usuario = 0;
    for (bool gestionado : {false, true})
    {
        CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_433, kMedioEmpleado, gestionado ? 2 : 1);
        // A better centre forward on the bench, an injured winger, and the
        // starters shuffled.
        CQvnJugador* estrella = Jugador(DC, {95, 95, 95, 95, 95}, e->m_iId);
        CQvnJugador* lesionado = Jugador(ED, {99, 99, 99, 99, 99}, e->m_iId);
        e->AddJugador(estrella);
        e->AddJugador(lesionado);
        lesionado->SetLesion(10.0f, 0);
        for (uint32_t i = 0; i < 5; ++i)
            e->SwapTitularidades(e->m_arrJugadores[i], e->m_arrJugadores[10 - i]);
        if (gestionado)
            e->SetUser(reinterpret_cast<CQvnUser*>(&usuario));
        CQvnEmpleadoEquipoTecnico::SeleccionarAlineacionCorrecta(e, "liga");
        e->SetUser(nullptr);
        for (int32_t i = 0; i < 11; ++i)
        {
            CQvnJugador* j = e->m_arrJugadores[static_cast<uint32_t>(i)];
            EXPECT_EQ(j->GetDemarcacion(0), e->GetTactica().GetDemarcacionParaIndice(i)) << gestionado << " " << i;
            EXPECT_NE(j, lesionado);
        }
        bool estrellaTitular = false;
        for (uint32_t i = 0; i < 11; ++i)
            estrellaTitular |= e->m_arrJugadores[i] == estrella;
        EXPECT_EQ(estrellaTitular, !gestionado) << "the classic coach compares demarcations only";
    }
    // Ten footballers: the line-up never fails.
    m_tClub.m_apEmpleados[E_EQUIPO_TECNICO] = nullptr;
    CQvnEquipo* corto = Equipo(5);
    for (int i = 0; i < 10; ++i)
        corto->AddJugador(Jugador(DC, kMedioEmpleado, 5));
    CQvnEmpleadoEquipoTecnico::ElegirAlineacion(corto, "liga");
    EXPECT_EQ(corto->GetNumJugadores(), 10u);
}

TEST_F(QvnEmpleadoStaffWorldTest, SubstituteForAnIndex)
{
    using namespace qvn_dem;
    CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_433, kMedioEmpleado);
    const int32_t idc = IndiceDe(e, DC);
    ASSERT_GE(idc, 0);
    CQvnJugador* titular = e->m_arrJugadores[static_cast<uint32_t>(idc)];
    CQvnJugador* portero = Jugador(POR, kMedioEmpleado);
    CQvnJugador* extremo = Jugador(ED, kMedioEmpleado);
    CQvnJugador* delantero = Jugador(DC, kMedioEmpleado);
    for (CQvnJugador* j : {portero, extremo, delantero})
        e->AddJugador(j);
    titular->SetLesion(12.0f, 0);
    // The bench centre forward comes in; without him, the winger (an
    // alternative of the centre forward).
    CQvnEmpleadoEquipoTecnico::SustituirAutomaticamente(e, "liga", idc);
    EXPECT_EQ(e->m_arrJugadores[static_cast<uint32_t>(idc)], delantero);
    delantero->SetLesion(12.0f, 0);
    CQvnEmpleadoEquipoTecnico::SustituirAutomaticamente(e, "liga", idc);
    EXPECT_EQ(e->m_arrJugadores[static_cast<uint32_t>(idc)], extremo);
    // A fit holder who plays there stays.
    CQvnEmpleadoEquipoTecnico::SustituirAutomaticamente(e, "liga", 0);
    EXPECT_NE(e->m_arrJugadores[0], portero);

    // The list's first footballer holds the place; anyone who can play
    // only when asked for.
    TQvEDArray<CQvnJugador*> lista;
    lista.Append(delantero); // injured
    lista.Append(portero);
    CQvnJugador* saliente = e->m_arrJugadores[static_cast<uint32_t>(idc)];
    EXPECT_EQ(CQvnEmpleadoEquipoTecnico::ElegirSustituto(saliente, lista, e, "liga", false), 2u);
    EXPECT_EQ(CQvnEmpleadoEquipoTecnico::ElegirSustituto(saliente, lista, e, "liga", true), 1u);
    CQvnJugador* otro = Jugador(DC, kMedioEmpleado);
    CQvnJugador* mediapunta = Jugador(MPC, kMedioEmpleado);
    lista.Append(mediapunta);
    EXPECT_EQ(CQvnEmpleadoEquipoTecnico::ElegirSustituto(saliente, lista, e, "liga", false), 2u);
    lista.Append(otro);
    EXPECT_EQ(CQvnEmpleadoEquipoTecnico::ElegirSustituto(saliente, lista, e, "liga", false), 3u);

    // The right man at the head of the list is chosen, by his demarcation or by an alternative of it.
    for (CQvnJugador* primero : {otro, mediapunta})
    {
        TQvEDArray<CQvnJugador*> cabeza;
        cabeza.Append(primero);
        cabeza.Append(portero);
        EXPECT_EQ(CQvnEmpleadoEquipoTecnico::ElegirSustituto(saliente, cabeza, e, "liga", false), 0u)
            << primero->GetDemarcacion(0);
    }
}

// A managed club short of a player turns to its own youth list: the youth
// footballer chosen joins the squad (for an automatic substitution without
// taking anyone's place).
TEST_F(QvnEmpleadoStaffWorldTest, AManagedClubCallsUpItsOwnYouth)
{
    using namespace qvn_dem;
    int usuario = 0;
    for (bool reemplazo : {true, false})
    {
        SCOPED_TRACE(reemplazo);
        CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_433, kMedioEmpleado, reemplazo ? 1 : 2);
        e->SetUser(reinterpret_cast<CQvnUser*>(&usuario));
        const int32_t idc = IndiceDe(e, DC);
        ASSERT_GE(idc, 0);
        CQvnJugador* titular = e->m_arrJugadores[static_cast<uint32_t>(idc)];
        CQvnJugador* portero = Jugador(POR, kMedioEmpleado, e->m_iId);
        CQvnJugador* juvenil = Jugador(DC, kMedioEmpleado, e->m_iId);
        for (CQvnJugador* j : {portero, juvenil})
        {
            j->m_bJuvenil = true;
            e->AddJugadorJuvenil(j);
        }
        if (reemplazo)
            EXPECT_EQ(CQvnEmpleadoEquipoTecnico::ElegirReemplazo(e, idc), juvenil);
        else
        {
            // A goalkeeper stands up front and the bench is empty.
            titular->m_aDemarcaciones[0] = POR;
            titular->m_iPos = CQvnTactica::GetPosicionFromDemarcacion(POR);
            CQvnEmpleadoEquipoTecnico::SustituirAutomaticamente(e, "liga", idc);
            EXPECT_EQ(e->m_arrJugadores[static_cast<uint32_t>(idc)], titular);
        }
        int32_t donde = -1;
        EXPECT_TRUE(e->m_arrJugadores.Find(juvenil, donde));
        EXPECT_FALSE(e->EstaEnJuveniles(juvenil));
        EXPECT_TRUE(e->EstaEnJuveniles(portero));
        EXPECT_EQ(e->GetNumJugadores(), 12u);
        e->SetUser(nullptr);
    }
}

// Seven outfield footballers and no goalkeeper: the line-up calls the youth
// up, the goalkeeper and then the best who can play, until eleven can take
// the field, whatever the coach's kind.
TEST_F(QvnEmpleadoStaffWorldTest, AShortSquadCallsUpItsYouthToFieldEleven)
{
    using namespace qvn_dem;
    for (const int32_t subtipo : {E_TIPO_EQUIPO_TECNICO_CLASICO, E_TIPO_EQUIPO_TECNICO_RENDIMIENTO})
    {
        SCOPED_TRACE(subtipo);
        CQvnEmpleadoEquipoTecnico staff;
        staff.SetSubtipo(subtipo);
        m_tClub.m_apEmpleados[E_EQUIPO_TECNICO] = &staff;
        CQvnEquipo* e = Equipo(10 + subtipo);
        for (int32_t d : {LD, CD, CI, LI, ID, MCO, DC})
            e->AddJugador(Jugador(d, kMedioEmpleado, e->m_iId));
        CQvnJugador* portero = Jugador(POR, {60, 60, 60, 60, 60}, e->m_iId);
        CQvnJugador* lesionado = Jugador(II, {90, 90, 90, 90, 90}, e->m_iId);
        CQvnJugador* flojo = Jugador(EI, {40, 40, 40, 40, 40}, e->m_iId);
        std::vector<CQvnJugador*> buenos;
        for (int32_t d : {ED, II, EI})
            buenos.push_back(Jugador(d, {65, 65, 65, 65, 65}, e->m_iId));
        for (CQvnJugador* j : {flojo, lesionado, portero, buenos[0], buenos[1], buenos[2]})
        {
            j->m_bJuvenil = true;
            e->AddJugadorJuvenil(j);
        }
        lesionado->SetLesion(10.0f, 0);
        CQvnEmpleadoEquipoTecnico::SeleccionarAlineacionCorrecta(e, "liga");
        ASSERT_EQ(e->GetNumJugadores(), 11u);
        EXPECT_EQ(e->m_arrJugadores[0], portero);
        for (uint32_t i = 0; i < 11; ++i)
            EXPECT_TRUE(e->m_arrJugadores[i]->CanPlay("liga")) << i;
        for (CQvnJugador* j : buenos)
            EXPECT_FALSE(e->EstaEnJuveniles(j));
        EXPECT_TRUE(e->EstaEnJuveniles(lesionado)) << "one who cannot play stays with the youth";
        EXPECT_TRUE(e->EstaEnJuveniles(flojo)) << "eleven can play: no more are called up";
    }
    m_tClub.m_apEmpleados[E_EQUIPO_TECNICO] = nullptr;
}

// Eighteen footballers for eighteen places, one of the starters unable to
// play: the bench must not keep the last eligible footballers while he
// starts, whatever the coach's kind; with no one left, he keeps his place
// (the match leaves him out at kick-off).
TEST_F(QvnEmpleadoStaffWorldTest, NoSuspendedOrInjuredStarterWhileTheBenchCanPlay)
{
    using namespace qvn_dem;
    const int32_t subtipos[] = {-1,
                                E_TIPO_EQUIPO_TECNICO_CLASICO,
                                E_TIPO_EQUIPO_TECNICO_FISICO,
                                E_TIPO_EQUIPO_TECNICO_TECNICO,
                                E_TIPO_EQUIPO_TECNICO_RENDIMIENTO,
                                E_TIPO_EQUIPO_TECNICO_POTENCIA};
    int32_t id = 10;
    for (const int32_t subtipo : subtipos)
        for (const bool suspendido : {true, false})
        {
            CQvnEmpleadoEquipoTecnico staff;
            if (subtipo >= 0)
                staff.SetSubtipo(subtipo);
            m_tClub.m_apEmpleados[E_EQUIPO_TECNICO] = subtipo >= 0 ? &staff : nullptr;
            CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_433, kMedioEmpleado, ++id);
            for (int k = 0; k < 7; ++k)
                e->AddJugador(Jugador(DC, kMedioEmpleado, id));
            const int32_t ied = IndiceDe(e, ED);
            ASSERT_GE(ied, 0);
            CQvnJugador* fuera = e->m_arrJugadores[static_cast<uint32_t>(ied)];
            if (suspendido)
                fuera->GetSancion("liga").jornadas = 1;
            else
                fuera->SetLesion(10.0f, 0);
            ASSERT_FALSE(fuera->CanPlay("liga"));
            const std::string caso = std::to_string(subtipo) + (suspendido ? " suspended" : " injured");
            // A manager's own staff (a computer club has the shared default).
            char usuario = 0;
            if (subtipo >= 0)
                e->SetUser(reinterpret_cast<CQvnUser*>(&usuario));
            CQvnEmpleadoEquipoTecnico::SeleccionarAlineacionCorrecta(e, "liga");
            e->SetUser(nullptr);
            ASSERT_EQ(e->GetNumJugadores(), 18u) << caso;
            for (uint32_t i = 0; i < 11; ++i)
                EXPECT_TRUE(e->m_arrJugadores[i]->CanPlay("liga")) << caso << ": place " << i;
            // In a friendly a suspension does not count.
            EXPECT_EQ(fuera->CanPlay("amistosa"), suspendido);
        }
    m_tClub.m_apEmpleados[E_EQUIPO_TECNICO] = nullptr;

    // Eleven footballers, one suspended: nobody can take his place, the
    // line-up still completes without failing.
    CQvnEquipo* corto = EquipoCompleto(QVN_ESQPREDEF_433, kMedioEmpleado, ++id);
    CQvnJugador* sancionado = corto->m_arrJugadores[3];
    sancionado->GetSancion("liga").jornadas = 1;
    CQvnEmpleadoEquipoTecnico::SeleccionarAlineacionCorrecta(corto, "liga");
    ASSERT_EQ(corto->GetNumJugadores(), 11u);
    int eligible = 0;
    for (uint32_t i = 0; i < 11; ++i)
        eligible += corto->m_arrJugadores[i]->CanPlay("liga");
    EXPECT_EQ(eligible, 10);
}

// The performance-first coach with a central defender unable to play and no
// other central defender: the place goes to the bench's best at it, a
// defender, never the spare goalkeeper who merely comes first in the squad.
TEST_F(QvnEmpleadoStaffWorldTest, PerformanceFirstFillsAnEmptyPlaceWithItsBestCandidate)
{
    using namespace qvn_dem;
    CQvnEmpleadoEquipoTecnico staff;
    staff.SetSubtipo(E_TIPO_EQUIPO_TECNICO_RENDIMIENTO);
    m_tClub.m_apEmpleados[E_EQUIPO_TECNICO] = &staff;
    CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_433, kMedioEmpleado);
    const int32_t icd = IndiceDe(e, CD);
    ASSERT_GE(icd, 0);
    CQvnJugador* fuera = e->m_arrJugadores[static_cast<uint32_t>(icd)];
    fuera->SetLesion(10.0f, 0);
    CQvnJugador* portero = Jugador(POR, kMedioEmpleado);
    CQvnJugador* libero1 = Jugador(LIB, kMedioEmpleado);
    CQvnJugador* libero2 = Jugador(LIB, kMedioEmpleado);
    for (CQvnJugador* j : {portero, libero1, libero2})
        e->AddJugador(j);
    char usuario = 0;
    e->SetUser(reinterpret_cast<CQvnUser*>(&usuario));
    CQvnEmpleadoEquipoTecnico::SeleccionarAlineacionCorrecta(e, "liga");
    e->SetUser(nullptr);
    m_tClub.m_apEmpleados[E_EQUIPO_TECNICO] = nullptr;
    CQvnJugador* central = e->m_arrJugadores[static_cast<uint32_t>(icd)];
    EXPECT_TRUE(central == libero1 || central == libero2) << "place " << icd << " holds " << central->m_uId;
    for (uint32_t i = 0; i < 11; ++i)
        EXPECT_NE(e->m_arrJugadores[i], portero) << "the spare goalkeeper starts at " << i;
    // Everyone else keeps his place.
    for (uint32_t i = 0; i < 11; ++i)
        if (static_cast<int32_t>(i) != icd)
            EXPECT_EQ(e->GetTactica().GetDemarcacionParaIndice(static_cast<int32_t>(i)),
                      e->m_arrJugadores[i]->GetDemarcacion(0))
                << i;
}
