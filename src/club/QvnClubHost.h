#pragma once
// What the club model asks of the game's main object, its calendar, its
// managers, the competition list and the current match. The club model sits
// below them, so the game core installs an implementation at start-up; until
// then the default answers "not available" (no date, no footballer, no club).
#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "game/QvnDate.h"

class CQvnEquipo;
class CQvnJugador;
class CQvnUser;
class CQvnPartido;
class CQvnEmpleado;
class CQvnCompeticion;
class CQvnTraits;
class CQvnEffectList;

// The card events of one footballer in a match.
struct SQvnTarjetasPartido
{
    bool bExpulsado = false; // among the sent-off footballers of either side
    bool bRoja = false;      // among the red-card events of either side
    bool bAmarilla = false;  // among the yellow-card events of either side
};

// A fixture as one of its clubs sees it.
struct SQvnDatosEncuentro
{
    CQvnEquipo* rival = nullptr;
    bool local = false;
    uint32_t flags = 0;          // the fixture's kind flags
    int32_t golesIdaPropios = 0; // first leg of a two-legged tie
    int32_t golesIdaRival = 0;
    int32_t golesPropios = 0; // this fixture so far
    int32_t golesRival = 0;
};

// A text parameter of an assistant message.
struct SQvnParametroMensaje
{
    const char* clave = "";
    CQvEString valor;
};

// Valuation changes of a manager through the market.
enum E_VALORACION_OFERTA : int32_t
{
    E_VALORACION_FICHAJE = 0,      // board -0.01, fans +0.015
    E_VALORACION_FICHAJE_ESTRELLA, // board +0.04, fans +0.06
    E_VALORACION_VENTA,            // board +0.015, fans -0.015
    E_VALORACION_VENTA_ESTRELLA,   // board +0.03, fans -0.03
    E_VALORACION_JOVEN_PROMESA,    // board +0.015, fans +0.015
};

// One entry of the match scene's weighted colour list.
struct SQvnVarianteColor
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    float extra = 0.0f;
    float peso = 0.0f;
};

class IQvnClubHost
{
public:
    virtual ~IQvnClubHost() = default;

    // --- Calendar and global data
    virtual CQvnDate GetFechaActual() { return CQvnDate(); }
    // Season year of the calendar.
    virtual int32_t GetTemporadaActual() { return 0; }
    // First season of the game data.
    virtual int32_t GetTemporadaInicial() { return 0; }
    // Week index of the season (weeks counted from the week of 1 August).
    virtual uint32_t GetSemanaActual() { return 0; }

    // --- World
    virtual CQvnJugador* GetJugador(uint32_t /*id*/) { return nullptr; }
    // Adds a footballer to the world's map; false when the id is taken.
    virtual bool InsertJugador(CQvnJugador* /*jugador*/) { return false; }
    virtual CQvnEquipo* GetEquipo(int32_t /*id*/) { return nullptr; }
    // Adds a club read from its team file to the world (id 0: the free-agents
    // team), which owns it from then on; false leaves it to the caller.
    virtual bool InsertEquipo(CQvnEquipo* /*equipo*/) { return false; }
    // Every club of the game in id order, the free-agents team excluded.
    virtual void GetEquipos(TQvEDArray<CQvnEquipo*>& /*out*/) {}
    virtual CQvnEquipo* GetEquipoLibre() { return nullptr; }
    // Country index of a two-letter code: 246 for an empty code, 0 for an
    // unknown one.
    virtual int32_t GetPaisFromCodigo(const char* codigo);
    // Identifier text of the local country (the names' language).
    virtual CQvEString GetIdentificadorPaisLocal() { return CQvEString("ES"); }
    // Counts one more footballer of a country for the new-game generator.
    virtual void AddPesoPais(int32_t /*pais*/) {}
    // Fitness-coach quality of a computer club from its quality and division.
    virtual float GetCalidadPreparador(float calidad, int32_t /*division*/) { return calidad; }
    // The club's place among the clubs of its country (its bucket), 9 by default.
    virtual uint32_t GetBucketEquipo(CQvnEquipo* /*equipo*/) { return 9; }

    // --- Managers
    // The manager's employee of a kind (0 technical, 1 fitness, 2 medical,
    // 3 director, 4 scout), null when he has none.
    virtual CQvnEmpleado* GetEmpleadoUsuario(CQvnUser* /*user*/, int32_t /*tipo*/) { return nullptr; }
    virtual int32_t GetNumUsuarios() { return 0; }
    // The manager now runs that club.
    virtual void SetEquipoUsuario(CQvnUser* /*user*/, CQvnEquipo* /*equipo*/) {}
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
    // The club the manager runs, or null.
    virtual CQvnEquipo* GetEquipoDeUsuario(CQvnUser* /*user*/) { return nullptr; }
    // Lowers the board's valuation of the manager for the current week by
    // that amount, to 0 at least.
    virtual void ReducirValoracionUsuario(CQvnUser* /*user*/, float /*cantidad*/) {}
    // Raises assistant message number `mensaje` for the manager with the
    // parameters "money" and "COMPETITION" (the competition's display name).
    virtual void AddMensajeDinero(CQvnUser* /*user*/, int32_t /*mensaje*/, int64_t /*dinero*/,
                                  const char* /*competicion*/)
    {
    }
    // The manager leaves his club: his sponsor runs "ResetSponsor" and then
    // "GenerateSponsorsSeason", and his assistant ages its messages by one
    // day's step and refreshes.
    virtual void OnUsuarioSinEquipo(CQvnUser* /*user*/) {}

    // --- Competitions
    // Kind (m_eTipo) of the competition with that key; -1 when there is none.
    virtual int32_t GetTipoCompeticion(const char* /*clave*/) { return -1; }
    // Numeric id of the competition with that key; -1 when there is none.
    virtual int32_t GetIdCompeticion(const char* /*clave*/) { return -1; }
    // The competitions that list the club, in the competition list's order.
    virtual void GetCompeticionesEquipo(CQvnEquipo* /*equipo*/, TQvEDArray<CQvnCompeticion*>& /*out*/) {}
    // Every league club, in competition-list order.
    virtual void GetEquiposLigas(TQvEDArray<CQvnEquipo*>& /*out*/) {}

    // --- The current match
    virtual const CQvnPartido* GetPartidoActual() { return nullptr; }
    // Key of the current match's competition; null when no match is set.
    virtual const char* GetCompeticionPartidoActual() { return nullptr; }
    // Whether the club's side of the current match already lost a footballer
    // to a red card or an injury.
    virtual bool HayBajaEnPartidoActual(CQvnEquipo* /*equipo*/) { return false; }
    virtual SQvnTarjetasPartido GetTarjetasPartido(const CQvnPartido* /*partido*/, uint32_t /*idJugador*/)
    {
        return {};
    }

    // The fixture seen from the club; false when the club does not play it.
    virtual bool GetDatosEncuentro(const CQvnPartido* /*partido*/, CQvnEquipo* /*equipo*/, SQvnDatosEncuentro& /*out*/)
    {
        return false;
    }

    // Days from today to the club's next fixture (0 when there is none).
    virtual int32_t GetDiasProximoPartido(CQvnEquipo* /*equipo*/) { return 0; }
    // National leagues the manager's profile records as played when the
    // profile has the trait "perfil_viajero"; -1 without that trait.
    virtual int32_t GetLigasJugadasViajero(CQvnUser* /*user*/) { return -1; }

    // Key of the club's next fixture's competition; null when there is none.
    virtual const char* GetCompeticionProximoPartido(CQvnEquipo* /*equipo*/) { return nullptr; }
    // The value of a footballer who marks or is man-marked in a match, in
    // place of his performance; false when he does neither.
    virtual bool GetRendimientoMarcaje(const CQvnPartido* /*partido*/, const CQvnJugador* /*jugador*/, float& /*valor*/)
    {
        return false;
    }

    // The colour list held by the match scene's object of the footballers'
    // variants (the scene makes that object when there is none).
    virtual void GetVariantesColor(TQvEDArray<SQvnVarianteColor>& /*out*/) {}

    // --- Stadium facilities ("dep_piscina", ...), 0 when absent.
    virtual int32_t GetNivelInstalacion(CQvnEquipo* /*equipo*/, const char* /*instalacion*/) { return 0; }

    // --- Offers and club changes
    // The manager whose turn it is; the manager at an index (0 .. number of
    // managers - 1).
    virtual CQvnUser* GetUsuarioActual() { return nullptr; }
    virtual CQvnUser* GetUsuario(int32_t /*index*/) { return nullptr; }
    // The career's difficulty (0 the easiest).
    virtual int32_t GetDificultad() { return 0; }
    // Raises an assistant message about a footballer for the manager, with
    // further text parameters ("TEAM", "POSITION", "SEASONS", "YEAR").
    virtual void AddMensajeJugador(CQvnUser* /*user*/, int32_t /*mensaje*/, CQvnJugador* /*jugador*/,
                                   const TQvEDArray<SQvnParametroMensaje>& /*extra*/)
    {
    }
    // Changes the manager's valuation for a signing or a sale.
    virtual void ModificarValoracionUsuario(CQvnUser* /*user*/, E_VALORACION_OFERTA /*cambio*/) {}
    // Sets one key of the manager's statistics.
    virtual void SetEstadisticaUsuario(CQvnUser* /*user*/, const char* /*clave*/, int32_t /*valor*/) {}
    // Long name of a line of the pitch (goalkeeper, defence, ...).
    virtual CQvEString GetNombrePosicionLargo(int32_t /*posicion*/) { return CQvEString(); }
    // Whether the club plays in a group of its country's league.
    virtual bool JuegaLigaPais(CQvnEquipo* /*equipo*/) { return false; }
    // The traits and the effects of the manager's profile; null without one.
    virtual CQvnTraits* GetRasgosPerfil(CQvnUser* /*user*/) { return nullptr; }
    virtual CQvnEffectList* GetEfectosPerfil(CQvnUser* /*user*/) { return nullptr; }
};

// The installed host; never null (the default until the game installs one).
IQvnClubHost& QvnClubHost();
// Installs a host (null restores the default). The caller keeps ownership.
void QvnSetClubHost(IQvnClubHost* host);
