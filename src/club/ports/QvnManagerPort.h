#pragma once
// The human managers as the club model sees them: who they are and which
// club they run, their staff, parameters and statistics and their profile.
// The board's valuation and the sponsor are ports of their own
// (QvnBoardPort.h, QvnSponsorPort.h).
#include <cstdint>

#include "core/QvnPort.h"

class CQvnEquipo;
class CQvnUser;
class CQvnEmpleado;
class CQvnTraits;
class CQvnEffectList;

class IQvnManagerPort
{
public:
    virtual ~IQvnManagerPort() = default;

    // The manager whose turn it is; the manager at an index (0 .. number of
    // managers - 1).
    virtual CQvnUser* GetUsuarioActual() { return nullptr; }
    virtual CQvnUser* GetUsuario(int32_t /*index*/) { return nullptr; }
    virtual int32_t GetNumUsuarios() { return 0; }
    // The club the manager runs, or null.
    virtual CQvnEquipo* GetEquipoDeUsuario(CQvnUser* /*user*/) { return nullptr; }
    // The manager now runs that club.
    virtual void SetEquipoUsuario(CQvnUser* /*user*/, CQvnEquipo* /*equipo*/) {}
    // The manager has left his club (whose sponsor has started afresh): his
    // assistant ages its messages by one day's step and refreshes.
    virtual void OnUsuarioSinEquipo(CQvnUser* /*user*/) {}
    // The manager's employee of a kind (0 technical, 1 fitness, 2 medical,
    // 3 director, 4 scout), null when he has none.
    virtual CQvnEmpleado* GetEmpleadoUsuario(CQvnUser* /*user*/, int32_t /*tipo*/) { return nullptr; }
    virtual void CreateInitialStaff(CQvnUser* /*user*/) {}
    virtual void SetNivelManager(CQvnUser* /*user*/, float /*nivel*/) {}

    // A 32-bit entry of the manager's free-form parameters (group.key).
    virtual void SetParametroUsuario(CQvnUser* /*user*/, const char* /*grupo*/, const char* /*clave*/,
                                     int32_t /*valor*/)
    {
    }
    // The same entry stored as an unsigned value, and its current value (0
    // when absent).
    virtual void SetParametroUsuarioUInt(CQvnUser* /*user*/, const char* /*grupo*/, const char* /*clave*/,
                                         uint32_t /*valor*/)
    {
    }
    virtual uint32_t GetParametroUsuario(CQvnUser* /*user*/, const char* /*grupo*/, const char* /*clave*/) { return 0; }
    // A bool entry of the manager's parameters (top level).
    virtual void SetParametroUsuarioBool(CQvnUser* /*user*/, const char* /*clave*/, bool /*valor*/) {}
    // Sets one key of the manager's statistics.
    virtual void SetEstadisticaUsuario(CQvnUser* /*user*/, const char* /*clave*/, int32_t /*valor*/) {}
    // A goal in the career records of the managers of both clubs: for the
    // one that scored, against the other.
    virtual void ContarGolUsuarios(CQvnEquipo* /*anota*/, CQvnEquipo* /*encaja*/) {}

    // The traits and the effects of the manager's profile; null without one.
    virtual CQvnTraits* GetRasgosPerfil(CQvnUser* /*user*/) { return nullptr; }
    virtual CQvnEffectList* GetEfectosPerfil(CQvnUser* /*user*/) { return nullptr; }
    // Whether the manager's profile has a trait ("perfil_profesor", ...).
    virtual bool TieneTraitPerfil(CQvnUser* /*user*/, const char* /*trait*/) { return false; }
    // National leagues the manager's profile records as played when the
    // profile has the trait "perfil_viajero"; -1 without that trait.
    virtual int32_t GetLigasJugadasViajero(CQvnUser* /*user*/) { return -1; }
    // The fans' rating of the manager now (0 to 1).
    virtual float GetValoracionPublicoUsuario(CQvnUser* /*user*/) { return 0.0f; }
    // The manager's career record after a match of his club.
    virtual void ActualizarCicloUsuario(CQvnUser* /*user*/) {}
};

inline IQvnManagerPort& QvnManagerPort() { return TQvnPort<IQvnManagerPort>::Get(); }
inline void QvnSetManagerPort(IQvnManagerPort* port) { TQvnPort<IQvnManagerPort>::Set(port); }
