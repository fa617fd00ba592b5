#pragma once
// What the club model asks of the game's main object, its calendar, its
// managers, the competition list and the current match. The club model sits
// below them, so the game core installs an implementation at start-up; until
// then the default answers "not available" (no date, no footballer, no club).
#include <cstdint>
#include <vector>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "gamedata/QvnDate.h"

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

// The parameters of one assistant message.
struct SQvnMensaje
{
    TQvEDArray<uint32_t> jugadores;         // "players"
    TQvEDArray<CQvEString> nombres, textos; // named texts ("TRAINING", ...)
    TQvEDArray<CQvEString> nombresDinero;   // 64-bit amounts ("money", ...)
    TQvEDArray<int64_t> importes;
    void AddText(const char* nombre, const CQvEString& texto)
    {
        nombres.Append(CQvEString(nombre));
        textos.Append(texto);
    }
    void AddDinero(const char* nombre, int64_t importe)
    {
        nombresDinero.Append(CQvEString(nombre));
        importes.Append(importe);
    }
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
    // A goal in the career records of the managers of both clubs: for the
    // one that scored, against the other.
    virtual void ContarGolUsuarios(CQvnEquipo* /*anota*/, CQvnEquipo* /*encaja*/) {}
    // Long name of a line of the pitch (goalkeeper, defence, ...).
    virtual CQvEString GetNombrePosicionLargo(int32_t /*posicion*/) { return CQvEString(); }
    // Whether the club plays in a group of its country's league.
    virtual bool JuegaLigaPais(CQvnEquipo* /*equipo*/) { return false; }
    // The traits and the effects of the manager's profile; null without one.
    virtual CQvnTraits* GetRasgosPerfil(CQvnUser* /*user*/) { return nullptr; }
    virtual CQvnEffectList* GetEfectosPerfil(CQvnUser* /*user*/) { return nullptr; }
    // --- Season life: leagues, managers and their assistants
    // Weeks of the season (the divisor of weekly wages).
    virtual uint32_t GetTotalSemanas() { return 52; }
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
    // Match week of the country's league for today (0 outside its weeks),
    // and the league's current week; 246 stands for the current manager's
    // country.
    virtual int32_t GetJornadaLiga(int32_t /*pais*/) { return 0; }
    virtual int32_t GetSemanaActualLiga(int32_t /*pais*/) { return 0; }
    // Whether the country's national cup holds that stage.
    virtual bool CopaTieneFase(int32_t /*pais*/, int32_t /*fase*/) { return false; }
    // The setting "pais_local".
    virtual int32_t GetPaisLocal() { return 0; }
    // A random person's name of that country (style 5).
    virtual CQvEString GetRandomName(int32_t /*pais*/) { return CQvEString("Jugador"); }
    // The 246 country weights of generated footballers.
    virtual void GetPesosPais(TQvEDArray<float>& /*out*/) {}
    // Whether the manager's profile has a trait ("perfil_profesor", ...).
    virtual bool TieneTraitPerfil(CQvnUser* /*user*/, const char* /*trait*/) { return false; }
    // Raises an assistant message for the manager.
    virtual void AddMensaje(CQvnUser* /*user*/, int32_t /*mensaje*/, const SQvnMensaje& /*params*/) {}
    // The assistant ages its messages by one step.
    virtual void EnvejecerMensajes(CQvnUser* /*user*/) {}
    // Whether the manager has delegated that screen to his assistant.
    virtual bool IsPantallaDelegada(CQvnUser* /*user*/, const char* /*pantalla*/) { return false; }
    // A bool entry of the manager's parameters (top level).
    virtual void SetParametroUsuarioBool(CQvnUser* /*user*/, const char* /*clave*/, bool /*valor*/) {}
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
    // The club's stadium object runs a script method (errors go to the
    // script host).
    virtual void LlamarEstadio(CQvnEquipo* /*equipo*/, const char* /*metodo*/) {}
    // A fixture's competition key (null without one), and whether the
    // footballer took part in it.
    virtual const char* GetCompeticionPartido(const CQvnPartido* /*partido*/) { return nullptr; }
    virtual bool HaParticipado(const CQvnPartido* /*partido*/, const CQvnJugador* /*jugador*/) { return false; }
    // Every footballer of the game, in id order.
    virtual void GetJugadores(TQvEDArray<CQvnJugador*>& /*out*/) {}
};

// The installed host; never null (the default until the game installs one).
IQvnClubHost& QvnClubHost();
// Installs a host (null restores the default). The caller keeps ownership.
void QvnSetClubHost(IQvnClubHost* host);

// The human managers of the other clubs at least as strong as this one.
std::vector<CQvnUser*> QvnUsuariosRivales(CQvnEquipo* equipo);
