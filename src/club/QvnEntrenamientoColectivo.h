#pragma once
// A club's collective training plan: the sessions assigned for the coming
// match, the tactic cards they become, and how often each kind was held.
#include <cstdint>

#include "core/QvEDArray.h"
#include "gamedata/QvnDate.h"

class CQvnEquipo;
class CQvnJObject;

enum E_TIPO_ENTRENAMIENTO_COLECTIVO : int32_t
{
    E_TIPO_ENTRENAMIENTO_COLECTIVO_AGRESIVIDAD = 0,
    E_TIPO_ENTRENAMIENTO_COLECTIVO_PRESION,
    E_TIPO_ENTRENAMIENTO_COLECTIVO_ATAQUE_DIRECTO,
    E_TIPO_ENTRENAMIENTO_COLECTIVO_JUEGO_BANDAS,
    E_TIPO_ENTRENAMIENTO_COLECTIVO_MANTENER_BALON,
    E_TIPO_ENTRENAMIENTO_COLECTIVO_JUEGO_ENTRE_LINEAS,
    E_TIPO_ENTRENAMIENTO_COLECTIVO_FUERA_JUEGO,
    E_TIPO_ENTRENAMIENTO_COLECTIVO_JUGADAS_ENSAYADAS,
    E_TIPO_ENTRENAMIENTO_COLECTIVO_DESPEJES,
    E_TIPO_ENTRENAMIENTO_COLECTIVO_TRIANGULACIONES = 9,
    E_TIPO_ENTRENAMIENTO_COLECTIVO_SIZE = 10,
};

struct SUsageTraining
{
    uint32_t times = 0;
    int32_t type = 0;
};

class CQvnEntrenamientoColectivo
{
public:
    explicit CQvnEntrenamientoColectivo(CQvnEquipo* equipo = nullptr);
    CQvnEntrenamientoColectivo(const CQvnEntrenamientoColectivo&) = default;
    CQvnEntrenamientoColectivo& operator=(const CQvnEntrenamientoColectivo&) = default;
    ~CQvnEntrenamientoColectivo();

    bool IsSesionAsignada(int32_t tipo) const;
    void SetSesion(int32_t tipo, bool asignar);
    // Sessions the club may hold before its next match, at most 8.
    uint32_t GetTotalSesionesDisponible();
    // Extra sessions earned by a travelled manager, 0 to 2.
    uint32_t GetTotalSesionesExtra();
    uint32_t GetTotalSesionesAsignadas() const { return m_arrSesiones.count; }
    void SetCartas(bool single);
    TQvEDArray<int32_t> GetCartas() const { return m_arrCartas; }
    uint32_t GetNumCartas(int32_t tipo) const;
    bool ConsumirCarta(int32_t tipo);
    TQvEDArray<int32_t> GetFavourites(uint32_t n);
    // After the club's match: usage grows and the plan is cleared.
    void Update();
    void Serialize(CQvnJObject* node) const;
    void Deserialize(CQvnJObject* node);

    TQvEDArray<int32_t> m_arrSesiones;            // sesiones
    TQvEDArray<int32_t> m_arrUltimasAsignaciones; // ultimas_asignaciones
    TQvEDArray<int32_t> m_arrCartas;              // cards of the current match
    TQvEDArray<SUsageTraining> m_arrUsage;        // usage
    TQvEDArray<CQvnDate> m_arrFechas;             // fechas
    TQvEDArray<bool> m_arrSesionesExtra;          // sesiones_extra
    uint32_t m_uSesionesDisponibles = 0;          // sesiones_disponibles
    bool m_bMaxAsignados = false;                 // max_asignados
    CQvnEquipo* m_pEquipo = nullptr;

private:
    uint32_t CalcularDisponibles();
};
