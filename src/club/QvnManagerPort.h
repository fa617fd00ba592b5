#pragma once
// The human managers as the club model sees them: who they are and which
// club they run, their staff, parameters and statistics, their profile, the
// board's valuation and their sponsor.
#include <cstdint>
#include <vector>

#include "club/QvnPort.h"

class CQvnEquipo;
class CQvnUser;
class CQvnEmpleado;
class CQvnTraits;
class CQvnEffectList;

// Valuation changes of a manager through the market.
enum E_VALORACION_OFERTA : int32_t
{
    E_VALORACION_FICHAJE = 0,      // board -0.01, fans +0.015
    E_VALORACION_FICHAJE_ESTRELLA, // board +0.04, fans +0.06
    E_VALORACION_VENTA,            // board +0.015, fans -0.015
    E_VALORACION_VENTA_ESTRELLA,   // board +0.03, fans -0.03
    E_VALORACION_JOVEN_PROMESA,    // board +0.015, fans +0.015
};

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
    // The manager leaves his club: his sponsor runs "ResetSponsor" and then
    // "GenerateSponsorsSeason", and his assistant ages its messages by one
    // day's step and refreshes.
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

    // Lowers the board's valuation of the manager for the current week by
    // that amount, to 0 at least.
    virtual void ReducirValoracionUsuario(CQvnUser* /*user*/, float /*cantidad*/) {}
    // Changes the manager's valuation for a signing or a sale.
    virtual void ModificarValoracionUsuario(CQvnUser* /*user*/, E_VALORACION_OFERTA /*cambio*/) {}
    // The manager's valuation record: a new month, a week with or without
    // money, a new season (both series reset), the current value as the base
    // of the next season.
    virtual void ValoracionNuevoMes(CQvnUser* /*user*/) {}
    virtual void ValoracionSemana(CQvnUser* /*user*/, bool /*conDinero*/) {}
    virtual void ValoracionNuevaTemporada(CQvnUser* /*user*/) {}
    virtual void ValoracionBaseTemporada(CQvnUser* /*user*/) {}

    // The manager's sponsor object: a method without result, "HasSponsor",
    // and a method that returns an amount.
    virtual void SponsorLlamar(CQvnUser* /*user*/, const char* /*metodo*/) {}
    virtual bool SponsorHasSponsor(CQvnUser* /*user*/) { return false; }
    virtual int64_t SponsorImporte(CQvnUser* /*user*/, const char* /*metodo*/) { return 0; }
};

inline IQvnManagerPort& QvnManagerPort() { return TQvnPort<IQvnManagerPort>::Get(); }
inline void QvnSetManagerPort(IQvnManagerPort* port) { TQvnPort<IQvnManagerPort>::Set(port); }

// The human managers of the other clubs at least as strong as this one.
std::vector<CQvnUser*> QvnUsuariosRivales(CQvnEquipo* equipo);
