#pragma once
// Club employees: what the club model reads of them so far. Their model,
// salaries and decisions come with the staff work.
#include <cstdint>

class CQvnEquipo;

enum E_TIPO_EMPLEADO : int32_t
{
    E_EMPLEADO_TECNICO = 0,
    E_EMPLEADO_PREPARADOR_FISICO = 1,
    E_EMPLEADO_EQUIPO_MEDICO = 2,
    E_EMPLEADO_DIRECTOR_DEPORTIVO = 3,
    E_EMPLEADO_OJEADOR = 4,
};

class CQvnEmpleado
{
public:
    virtual ~CQvnEmpleado() = default;
    int32_t m_iTipo = 0;
    int32_t m_iSubtipo = 0;
    float m_fCalidad = 0.5f;
    int64_t m_iSalario = 0;
};

class CQvnEmpleadoEquipoMedico : public CQvnEmpleado
{
public:
    // Days of injury left after the medical team's treatment.
    static float ReducirLesion(float dias, int32_t lesion, int32_t subtipo, float calidad, CQvnEquipo* equipo,
                               uint32_t edad, bool recuperacion);
};

class CQvnJugador;

class CQvnEmpleadoEquipoTecnico : public CQvnEmpleado
{
public:
    // The footballer who takes over the starting index of one who leaves the
    // club, or null.
    static CQvnJugador* ElegirReemplazo(CQvnEquipo* equipo, int32_t indice);
    // Fills the club's set-piece taker lists.
    static void SeleccionarTiradores(CQvnEquipo* equipo);
};

// The employee of a kind that serves a club: its manager's, or the shared
// default of the kind for a computer club.
CQvnEmpleado* QvnGetEmpleadoEquipo(CQvnEquipo* equipo, int32_t tipo);
