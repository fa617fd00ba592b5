#pragma once
// Club employees: the technical staff, the fitness coach, the medical team,
// the sporting director and the board. Each human manager owns one of each
// kind; a club without a manager is served by shared default employees.
#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"

class CQvnEquipo;
class CQvnJObject;
class CQvnJugador;
class CQvnPartido;

enum E_TIPO_EMPLEADO : int32_t
{
    E_EQUIPO_TECNICO = 0,
    E_PREPARADOR_FISICO = 1,
    E_EQUIPO_MEDICO = 2,
    E_DIRECTOR_DEPORTIVO = 3,
    E_DIRECTIVA = 4,
    E_NUM_EMPLEADOS = 5,
    E_NONE = 6,
    E_ALL = 7,
};

enum E_TIPO_EQUIPO_TECNICO : int32_t
{
    E_TIPO_EQUIPO_TECNICO_FISICO = 0,
    E_TIPO_EQUIPO_TECNICO_TECNICO = 1,
    E_TIPO_EQUIPO_TECNICO_RENDIMIENTO = 2,
    E_TIPO_EQUIPO_TECNICO_POTENCIA = 3,
    E_TIPO_EQUIPO_TECNICO_CLASICO = 4,
    E_TIPO_EQUIPO_TECNICO_SIZE = 5,
};

enum E_TIPO_PREPARADOR_FISICO : int32_t
{
    E_TIPO_PREPARADOR_FISICO_TECNICO = 0,
    E_TIPO_PREPARADOR_FISICO_FISICO = 1,
    E_TIPO_PREPARADOR_FISICO_EQUILIBRADO = 2,
    E_TIPO_PREPARADOR_FISICO_SIZE = 3,
};

enum E_TIPO_EQUIPO_MEDICO : int32_t
{
    E_TIPO_EQUIPO_MEDICO_SISTEMATICO = 0,
    E_TIPO_EQUIPO_MEDICO_IMPORTANCIA = 1,
    E_TIPO_EQUIPO_MEDICO_JERARQUIA = 2,
    E_TIPO_EQUIPO_MEDICO_PARTICIPACION = 3,
    E_TIPO_EQUIPO_MEDICO_SIZE = 4,
};

enum E_TIPO_DIRECTOR_DEPORTIVO : int32_t
{
    E_TIPO_DIRECTOR_DEPORTIVO_NACIONAL = 0,
    E_TIPO_DIRECTOR_DEPORTIVO_INTERNACIONAL = 1,
    E_TIPO_DIRECTOR_DEPORTIVO_UNIVERSAL = 2,
    E_TIPO_DIRECTOR_DEPORTIVO_SIZE = 3,
};

struct SDatosEmpleado
{
    int32_t tipo = E_NONE;
    CQvEString nombre;
    int64_t sueldo = 0;
    float calidad = 0.5f;
};

// The name every employee has until one is given to him.
inline constexpr const char* kNombreEmpleadoPorDefecto = "Nombre_empleado";

class CQvnEmpleado
{
public:
    CQvnEmpleado() = default;
    virtual ~CQvnEmpleado();
    virtual void Serialize(CQvnJObject* node);
    virtual void Deserialize(CQvnJObject* node);

    // The salary that follows from the quality (kinds without a scale keep
    // theirs).
    void ActualizarSueldo();
    SDatosEmpleado GetDatos() const { return m_tDatos; }
    // A name of its own, not the one every new employee starts with (the board never gets one).
    bool TieneNombre() const;
    SDatosEmpleado& Datos() { return m_tDatos; }
    // The working style; 0 for the board.
    int32_t GetSubtipo() const { return m_iSubtipo; }
    void SetSubtipo(int32_t subtipo) { m_iSubtipo = subtipo; }

protected:
    explicit CQvnEmpleado(int32_t tipo);
    // Technical staff, fitness coach and medical team: the base record plus
    // the subtype.
    void SerializeSubtipo(CQvnJObject* node);
    void DeserializeSubtipo(CQvnJObject* node);

    SDatosEmpleado m_tDatos;
    int32_t m_iSubtipo = 0;
};

class CQvnEmpleadoEquipoTecnico : public CQvnEmpleado
{
public:
    CQvnEmpleadoEquipoTecnico() : CQvnEmpleado(E_EQUIPO_TECNICO) {}
    void Serialize(CQvnJObject* node) override { SerializeSubtipo(node); }
    void Deserialize(CQvnJObject* node) override { DeserializeSubtipo(node); }

    static CQvnEmpleadoEquipoTecnico* GetDefault();
    // Made on first use; deleted by QvnDeleteDefaultEmpleados at the game's end.
    static CQvnEmpleadoEquipoTecnico* s_pDefault;
    // Subtype of the shared default, read once when the default is made.
    static void SetDefaultEquipoTecnico(int32_t subtipo);

    // Whether candidate a suits line-up index `indice` asking for
    // `demarcacion` better than b.
    static bool IsMejorParaPuesto(CQvnEmpleado* staff, CQvnJugador* a, CQvnJugador* b, int32_t demarcacion,
                                  int32_t indice);
    static void GetDemarcacionesAlternativas(int32_t demarcacion, TQvEDArray<int32_t>& lista);
    // The id the club's team file lists at line-up index `indice`; false
    // when it lists none there.
    static bool GetIdAlineacionFichero(const CQvnEquipo* equipo, int32_t indice, uint32_t& id);
    // Whether the footballer keeps line-up index `indice`: his club's team
    // file lists him there and the club still plays the file's scheme.
    static bool MantienePuesto(CQvnJugador* jugador, int32_t indice);
    // Fills the line-up (starters and substitutes) for a competition.
    static void ElegirAlineacion(CQvnEquipo* equipo, const char* competicion);
    // Makes sure line-up index `indice` holds a footballer who can play there.
    static void SustituirAutomaticamente(CQvnEquipo* equipo, const char* competicion, int32_t indice);
    // The planned-footballer turn of SustituirAutomaticamente for index i
    // asking for demarcation d; false when it does not apply.
    static bool SustituirPorPlaneado(CQvnEquipo* equipo, const char* competicion, int32_t i, int32_t d);
    // Position in `lista` of the footballer chosen to replace `saliente`, or
    // the list's length when none is chosen.
    static uint32_t ElegirSustituto(CQvnJugador* saliente, const TQvEDArray<CQvnJugador*>& lista, CQvnEquipo* equipo,
                                    const char* competicion, bool cualquiera);
    // The line-up, then the starters' morale for their demarcations.
    static void SeleccionarAlineacionCorrecta(CQvnEquipo* equipo, const char* competicion);
    // The squad index of the substitute who comes on for starter `indice`
    // during a simulated period; `indice` when none qualifies.
    static int32_t ElegirSustitutoPartido(CQvnEquipo* equipo, const char* competicion,
                                          const TQvEDArray<CQvnJugador*>& expulsados,
                                          const TQvEDArray<CQvnJugador*>& lesionados,
                                          const TQvEDArray<CQvnJugador*>& cambios, int32_t indice);
    // The footballer who takes over the starting index of one who leaves the
    // club, or null.
    static CQvnJugador* ElegirReemplazo(CQvnEquipo* equipo, int32_t indice);
    // Completes the club's set-piece taker lists to five each.
    static void SeleccionarTiradores(CQvnEquipo* equipo);
    // The shoot-out order chosen from a list of footballers (eight at most).
    static void SeleccionarTiradoresPenaltis(const TQvEDArray<CQvnJugador*>& jugadores,
                                             TQvEDArray<CQvnJugador*>& resultado);
    static CQvnJugador* BuscarLanzadorPorDemarcacion(CQvnEquipo* equipo, const TQvEDArray<CQvnJugador*>& candidatos,
                                                     int32_t demarcacion, int32_t tipo, bool excluirLanzadores,
                                                     const TQvEDArray<CQvnJugador*>& excluidos);
    static CQvnJugador* BuscarLanzadorPorPosicion(CQvnEquipo* equipo, const TQvEDArray<CQvnJugador*>& candidatos,
                                                  int32_t posicion, int32_t tipo, bool excluirLanzadores,
                                                  const TQvEDArray<CQvnJugador*>& excluidos);
    // The starters' roles for a fixture, from the strength of both sides.
    static void ModificarTacticaAutomatica(CQvnEquipo* equipo, const CQvnPartido* partido);
    // The set (1 to 5) the automatic roles use for a fixture.
    static int32_t ElegirConjuntoRoles(CQvnEquipo* equipo, const CQvnPartido* partido);
    static void AsignarRoles(CQvnEquipo* equipo, int32_t conjunto);
    // The starters' roles for a balance of E_EQUILIBRIO_TACTICA (0 all-out attack .. 4): the role set of that
    // balance; any other value changes nothing.
    static void AplicarEquilibrio(CQvnEquipo* equipo, int32_t equilibrio);
    static int32_t CalcularEquilibrioTactica(CQvnEquipo* equipo);
};

class CQvnEmpleadoPreparadorFisico : public CQvnEmpleado
{
public:
    CQvnEmpleadoPreparadorFisico() : CQvnEmpleado(E_PREPARADOR_FISICO)
    {
        m_iSubtipo = E_TIPO_PREPARADOR_FISICO_EQUILIBRADO;
    }
    void Serialize(CQvnJObject* node) override { SerializeSubtipo(node); }
    void Deserialize(CQvnJObject* node) override { DeserializeSubtipo(node); }

    static CQvnEmpleadoPreparadorFisico* GetDefault();
    // Made on first use; deleted by QvnDeleteDefaultEmpleados at the game's end.
    static CQvnEmpleadoPreparadorFisico* s_pDefault;
    // Chooses the training mode for a fixture and fills the plan.
    static void SeleccionarEntrenamientoColectivoAuto(CQvnEquipo* equipo, const CQvnPartido* partido);
    // The mode (0 to 4) the automatic choice takes for a fixture; -1 when
    // the club does not play it.
    static int32_t ElegirModoEntrenamiento(CQvnEquipo* equipo, const CQvnPartido* partido);
    // Empties the plan and assigns sessions of both groups by mode.
    static void AsignarEntrenamientoColectivo(CQvnEquipo* equipo, int32_t modo);
    // Balance of the assigned sessions: 1, 2 or 3.
    static int32_t CalcularEquilibrio(CQvnEquipo* equipo);
    // Order of two footballers by general quality (steps of 0.01).
    static int32_t CompararCalidad(CQvnJugador* a, CQvnJugador* b);
};

class CQvnEmpleadoEquipoMedico : public CQvnEmpleado
{
public:
    CQvnEmpleadoEquipoMedico() : CQvnEmpleado(E_EQUIPO_MEDICO) {}
    void Serialize(CQvnJObject* node) override { SerializeSubtipo(node); }
    void Deserialize(CQvnJObject* node) override { DeserializeSubtipo(node); }

    static CQvnEmpleadoEquipoMedico* GetDefault();
    // Made on first use; deleted by QvnDeleteDefaultEmpleados at the game's end.
    static CQvnEmpleadoEquipoMedico* s_pDefault;
    static bool RequiresHospital(int32_t lesion);
    static int32_t CalcularCoste(int32_t lesion, int32_t n);
    static int32_t GetCategoriaLesion(int32_t lesion);
    // Days of injury left after the medical team's treatment; with
    // `recuperacion`, the days recovered in `dias` days of treatment.
    static float ReducirLesion(float dias, int32_t lesion, int32_t subtipo, float calidad, CQvnEquipo* equipo,
                               uint32_t edad, bool recuperacion);
    // Refreshes the club's treatment list.
    static void AsignarTratamientos(CQvnEmpleado* medico, CQvnEquipo* equipo);
    // Index of the candidate treated first.
    static int32_t ElegirPrioritario(CQvnEmpleado* medico, const TQvEDArray<CQvnJugador*>& candidatos);
};

class CQvnEmpleadoDirectiva : public CQvnEmpleado
{
public:
    CQvnEmpleadoDirectiva() : CQvnEmpleado(E_DIRECTIVA) {}
};

// The employee of a kind that serves a club: its manager's, or the shared
// default of the kind for a club without a manager (null for the kinds that
// have no default).
CQvnEmpleado* QvnGetEmpleadoEquipo(CQvnEquipo* equipo, int32_t tipo);

// Deletes the three shared default staff members that exist (the game's end).
void QvnDeleteDefaultEmpleados();
