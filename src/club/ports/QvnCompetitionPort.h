#pragma once
// The competitions as the club model sees them: kinds and ids by key, the
// club's fixtures, and its league group, table and objectives.
#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvnPort.h"

class CQvnEquipo;
class CQvnCompeticion;

class IQvnCompetitionPort
{
public:
    virtual ~IQvnCompetitionPort() = default;

    // Kind (m_eTipo) of the competition with that key; -1 when there is none.
    virtual int32_t GetTipoCompeticion(const char* /*clave*/) { return -1; }
    // Country (EPais) of the competition with that key; -1 when there is none.
    virtual int32_t GetPaisCompeticion(const char* /*clave*/) { return -1; }
    // Numeric id of the competition with that key; -1 when there is none.
    virtual int32_t GetIdCompeticion(const char* /*clave*/) { return -1; }
    // The competitions that list the club, in the competition list's order.
    virtual void GetCompeticionesEquipo(CQvnEquipo* /*equipo*/, TQvEDArray<CQvnCompeticion*>& /*out*/) {}
    // Every league club, in competition-list order.
    virtual void GetEquiposLigas(TQvEDArray<CQvnEquipo*>& /*out*/) {}

    // Key of the club's next fixture's competition; null when there is none.
    virtual const char* GetCompeticionProximoPartido(CQvnEquipo* /*equipo*/) { return nullptr; }
    // Days from today to the club's next fixture (0 when there is none).
    virtual int32_t GetDiasProximoPartido(CQvnEquipo* /*equipo*/) { return 0; }

    // Whether the club plays in a group of its country's league.
    virtual bool JuegaLigaPais(CQvnEquipo* /*equipo*/) { return false; }
    // Whether the country's national league is played.
    virtual bool IsPaisConLiga(int32_t /*pais*/) { return false; }
    // The clubs of the club's league group in the group's order; false when
    // its league has no group holding it.
    virtual bool GetEquiposGrupoLiga(CQvnEquipo* /*equipo*/, TQvEDArray<CQvnEquipo*>& /*out*/) { return false; }
    // The group's objective for a 0-based place (5 beyond its limits).
    virtual int32_t GetObjetivoGrupoLiga(CQvnEquipo* /*equipo*/, uint32_t /*posicion*/) { return 5; }
    // Position limit of the club's objective minus its position (this or
    // last season); 0 without a group or before the league starts.
    virtual int32_t GetDistanciaObjetivo(CQvnEquipo* /*equipo*/, bool /*anterior*/) { return 0; }
    // The club's zone in its group after the league's current week.
    virtual int32_t GetZonaEquipo(CQvnEquipo* /*equipo*/) { return 0; }
    // Last season's division, group and 0-based position.
    virtual void GetPrevSeason(CQvnEquipo* /*equipo*/, int32_t& division, int32_t& grupo, int32_t& posicion)
    {
        division = grupo = posicion = 0;
    }
    // The club's 0-based position in its league this season; -1 without one.
    virtual int32_t GetPosicionLiga(CQvnEquipo* /*equipo*/) { return -1; }
    // Match weeks of the club's league group after its league's current
    // one; -1 when the club is in no group.
    virtual int32_t GetJornadasRestantesGrupo(CQvnEquipo* /*equipo*/) { return -1; }
    // Match week of the country's league for today (0 outside its weeks),
    // and the league's current week; 246 stands for the current manager's
    // country.
    virtual int32_t GetJornadaLiga(int32_t /*pais*/) { return 0; }
    virtual int32_t GetSemanaActualLiga(int32_t /*pais*/) { return 0; }
    // Whether the country's national cup holds that stage.
    virtual bool CopaTieneFase(int32_t /*pais*/, int32_t /*fase*/) { return false; }
    // A league's current match week (1-based; 0 when the key names no league),
    // and a club's 0-based position in it after a match week (0xFFFFFFFF
    // when it is not in it).
    virtual int32_t GetJornadaActualLiga(const char* /*clave*/) { return 0; }
    virtual uint32_t GetPosicionEquipoLiga(const char* /*clave*/, CQvnEquipo* /*equipo*/, int32_t /*jornada*/)
    {
        return 0xFFFFFFFFu;
    }
};

inline IQvnCompetitionPort& QvnCompetitionPort() { return TQvnPort<IQvnCompetitionPort>::Get(); }
inline void QvnSetCompetitionPort(IQvnCompetitionPort* port) { TQvnPort<IQvnCompetitionPort>::Set(port); }
