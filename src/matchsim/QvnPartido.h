#pragma once
// The record of one fixture: its clubs (by id), date, competition, kind flags,
// state and the periods that hold its events. Every record lives in one
// global list and is named by its id, its position there; a removed record
// leaves its slot empty so that the ids of the others never move.
#include <cstdint>
#include <memory>
#include <vector>

#include "club/QvnTactica.h"
#include "club/ports/QvnMatchFacts.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "gamedata/QvnDate.h"
#include "matchsim/QvnBloquesPartido.h"
#include "matchsim/QvnMarcajes.h"
#include "matchsim/QvnPartePartido.h"

class CQvnEquipo;
class CQvnStadium;
class CQvnJObject;

class CQvnPartido
{
public:
    // Kind flags.
    static constexpr uint32_t FLAG_LIGA = 0x1;
    static constexpr uint32_t FLAG_IDA = 0x2;
    static constexpr uint32_t FLAG_VUELTA = 0x4;
    static constexpr uint32_t FLAG_SEMIFINAL = 0x1000;
    static constexpr uint32_t FLAG_FINAL = 0x2000;
    static constexpr uint32_t FLAG_PRETEMPORADA = 0x4000000;
    static constexpr uint32_t FLAG_REPLAY = 0x10000000;
    // States: 0 not played, 1 first half over, 2 extra time wanted, 3 first
    // extra-time half over, 4 shoot-out wanted, 5 played.
    static constexpr int32_t ESTADO_JUGADO = 5;

    // A new record appended to the global list (tie id -1, state 0).
    static CQvnPartido* Crear(const CQvnDate& date, int32_t home, int32_t away, uint32_t flags, const char* key,
                              int32_t week);
    // The record with that id, or null (outside the list or removed).
    static CQvnPartido* Get(int32_t index);
    static int32_t GetCount();
    // Frees every record (a new game, a new calendar or a test).
    static void DeleteAll();
    static void ClearAll() { DeleteAll(); }

    CQvnPartido();
    ~CQvnPartido();
    // A simulated match's record is freed once played: its storage is kept for the next.
    static void* operator new(std::size_t n) { return QvnBloquesPartido::Tomar(n); }
    static void operator delete(void* p, std::size_t n) noexcept { QvnBloquesPartido::Devolver(p, n); }
    CQvnPartido(const CQvnPartido&) = delete;
    // A working copy: every field, its periods as plain periods.
    CQvnPartido& operator=(const CQvnPartido& other);

    void Init(const CQvnDate& date, int32_t home, int32_t away, uint32_t flags, const char* key, int32_t week);

    int32_t GetId() const { return m_iId; }
    int32_t GetPairingId() const { return m_iPairingId; }
    void SetPairingId(int32_t id) { m_iPairingId = id; }
    int32_t GetEquipoLocalId() const { return m_iLocal; }
    int32_t GetEquipoVisitanteId() const { return m_iVisitante; }
    void SetEquipoLocalId(int32_t id)
    {
        m_iLocal = id;
        ++s_uVersionEquipos;
    }
    void SetEquipoVisitanteId(int32_t id)
    {
        m_iVisitante = id;
        ++s_uVersionEquipos;
    }
    // Changes whenever any record's teams are set, so that whoever searches
    // many records for a team may keep what it found until then.
    static uint32_t GetVersionEquipos() { return s_uVersionEquipos; }
    CQvnEquipo* GetEquipoLocal() const;
    CQvnEquipo* GetEquipoVisitante() const;
    CQvnEquipo* GetEquipo(bool home) const { return home ? GetEquipoLocal() : GetEquipoVisitante(); }
    void SetEquipoLocal(const CQvnEquipo* team);
    void SetEquipoVisitante(const CQvnEquipo* team);
    uint32_t GetFlags() const { return m_uFlags; }
    int32_t GetJornada() const { return m_iJornada; }
    const CQvnDate& GetFecha() const { return m_tFecha; }
    const CQvEString& GetCompeticion() const { return m_sCompeticion; }
    CQvnStadium* GetEstadio() const { return m_pEstadio; }
    // The record's own venue, else the home club's stadium.
    CQvnStadium* GetStadium() const;
    int32_t GetEquipacionEquipoLocal() const { return m_aiEquipacion[0]; }
    int32_t GetEquipacionEquipoVisitante() const { return m_aiEquipacion[1]; }
    void ResetEquipacionEquipoLocal() { m_aiEquipacion[0] = 0; }
    void SetEstadio(CQvnStadium* stadium) { m_pEstadio = stadium; }
    // Whether the away club must wear its second kit; stores the choice.
    bool CalcularCambioEquipacion() const;
    void ElegirEquipacionVisitante();
    // Mean over A of the mean squared L*a*b* distance to the colours of B;
    // the largest float when either list is empty.
    static float GetDistanciaColores(const std::vector<CQvEColor>& a, const std::vector<CQvEColor>& b);

    int32_t GetEstado() const { return m_iEstado; }
    int32_t SetEstado(int32_t state, bool nextPeriod);

    int32_t GetStageId() const;
    int32_t GetFaseFinal() const;
    bool IsReplay() const { return (m_uFlags & FLAG_REPLAY) != 0; }
    int32_t GetMaxCambios() const;
    int32_t GetCambiosRestantes(bool home) const { return m_aiCambiosRestantes[home ? 0 : 1]; }
    void SetCambiosRestantes(bool home, int32_t n) { m_aiCambiosRestantes[home ? 0 : 1] = n; }
    float GetPorcentajeFuerza(bool home) const;
    int32_t GetUltimoEvento() const { return m_iUltimoEvento; }
    void SetUltimoEvento(int32_t e) { m_iUltimoEvento = e; }

    CQvnMarcajes& GetMarcajes() { return *m_pMarcajes; }

    // --- Periods
    uint32_t GetNumPartes() const { return static_cast<uint32_t>(m_arrPartes.size()); }
    CQvnPartePartido* GetParte(uint32_t i) const { return i < m_arrPartes.size() ? m_arrPartes[i].get() : nullptr; }
    CQvnPartePartido* GetPrimeraParte() const { return GetParte(0); }
    CQvnPartePartido* GetSegundaParte() const { return GetParte(1); }
    CQvnPartePartido* GetProrrogaPrimeraParte() const { return GetParte(2); }
    CQvnPartePartido* GetProrrogaSegundaParte() const { return GetParte(3); }
    CQvnPartePartido* GetPenalties() const { return GetParte(4); }
    CQvnPartePartido* GetUltimaParte() const { return m_arrPartes.empty() ? nullptr : m_arrPartes.back().get(); }

    // --- Goals and outcome
    // The goals of normal and extra time, kept as the periods' goals change.
    int32_t GetGoles(bool home) const { return m_aiGoles[home ? 0 : 1]; }
    int32_t GetGolesProrroga(bool home) const;
    int32_t GetGolesPenalties(bool home) const;
    int32_t GetGolesPenaltis(bool home) const { return GetGolesPenalties(home); }
    CQvnEquipo* GetWinner() const;
    // 0 not played, 1 on goals, 2 on away goals, 3 level league second leg,
    // 4 on penalties, 5 otherwise.
    int32_t GetResolution() const;
    CQvnPartido* GetPartidoIda() const;
    CQvnJugador* GetGoleadorDecisivo() const;
    CQvnEquipo* GetEquipoGolAgonico() const;
    bool IsDerby() const;
    int32_t GetCompetitionLevel() const;
    CQvEString GetInfo() const;

    // Results set directly (scripts, competitions' own tests): the first
    // half holds the normal-time goals, the first extra-time half the
    // extra-time goals, the shoot-out its goals; missing periods are made.
    void SetGoles(int32_t home, int32_t away);
    void SetGolesProrroga(int32_t home, int32_t away);
    void SetGolesPenaltis(int32_t home, int32_t away);

    // --- Event lists over the whole match
    TEventos GetAmarillas(bool home) const;
    TEventos GetRojas(bool home) const;
    TEventos GetLesionados(bool home) const;
    TEventos GetGoleadores(bool home) const;
    TEventos GetExpulsados(bool home) const;
    // How many GetExpulsados lists, without building the list.
    size_t GetNumExpulsados(bool home) const;
    bool IsExpulsado(const CQvnJugador* jugador, bool home) const;
    // Copies the card events of both sides into the facts the club model
    // reads; every new card calls it.
    void AnotarTarjetas();
    TCambios GetCambios(bool home) const;
    bool HaSidoSustituido(const CQvnJugador* jugador) const;

    // --- Players and minutes
    int32_t GetMinutosJugados(const CQvnJugador* jugador) const;
    int32_t GetMinutosJugados(const CQvnJugador* jugador, bool home) const;
    bool EsTitular(const CQvnJugador* jugador) const;
    bool AcabaPartido(const CQvnJugador* jugador) const;
    bool HaParticipado(const CQvnJugador* jugador) const;
    // With `fijos`, lists once who took part, for HaParticipado to answer
    // from, until called without it: only while no period's line-ups can
    // change (the match is over; no script reaches a fixture).
    void FijarParticipantes(bool fijos);
    // What the club model reads of this match.
    const SQvnMatchFacts& GetHechos() const { return m_tHechos; }
    void ActualizarContadoresSustitucion();
    // After the match: statistics, traits, morale and form of both squads,
    // then the squad order, tactic and match bonus of before kick-off.
    void ActualizarEstadisticas();
    void ActualizarMoralJugador(CQvnJugador* jugador, bool local, const TEventos& goles, const TEventos& lesiones,
                                const TEventos& expulsados, int32_t fase, uint32_t posicion);
    // Rating points of both squads once the second half is over; once per
    // match: the full-time screen asks again after a match simulated before it.
    void CalcularPuntuaciones();
    // A quarter-final or later, a top-tier opponent or a close derby.
    bool IsImportante(CQvnEquipo* equipo) const;
    TJugadores GetJugadoresAlineados(bool home) const;

    // --- Match figures
    int32_t GetMinutoActual() const;
    float GetPosesion(bool home) const;
    int32_t GetOcasionesGol(bool home) const;
    // The last goal of the match: scorer and match minute (null, 0 without goals).
    CQvnJugador* GetUltimoGoleador(int32_t& minuto) const;

    // --- Changing goals
    void AddGoles(bool home, int32_t count, CQvnJugador* scorer);
    void RemoveGoles();
    void RemoveGol(bool home, int32_t index);

    // --- Line-ups and substitutions
    // The side's first eleven and substitutes as the match last recorded them.
    const TJugadores& GetTitularesRegistrados(bool home) const { return m_arrTitulares[home ? 0 : 1]; }
    const TJugadores& GetSuplentesRegistrados(bool home) const { return m_arrSuplentes[home ? 0 : 1]; }
    // Each side's starters' suspension entries for the match's competition,
    // read once and kept for the periods' line-ups: an entry stands while
    // its footballer's GetVersionSanciones does.
    struct SSancionLeida
    {
        const CQvnJugador* jugador = nullptr;
        uint64_t version = 0;
        const SSancion* sancion = nullptr;
    };
    struct SSancionesLeidas
    {
        CQvEString competicion;
        bool valida = false;
        bool conSanciones = true; // not a friendly
        SSancionLeida indice[11];
    };
    SSancionesLeidas& GetSancionesLeidas(bool home) const { return m_aSancionesLeidas[home ? 0 : 1]; }
    // The pre-match actions have run: the match has started.
    bool IsPreparado() const { return m_bPreparado; }
    void RegistrarTitularesIntermedio();
    // The same with both clubs as the caller found them by the match's ids.
    void RegistrarTitularesIntermedio(CQvnEquipo* local, CQvnEquipo* visitante);
    void RegistrarCambiosIntermedio();
    void CalcularCambios(CQvnEquipo* equipo, const TJugadores& titulares, const TJugadores& suplentes, TCambios& out,
                         int32_t minuto) const;
    static void EmparejarCambios(const TJugadores& titularesReg, const TJugadores& titulares,
                                 const TJugadores& suplentesReg, const TJugadores& suplentes, TCambios& out,
                                 int32_t minuto);
    static int32_t ContarCambios(const TJugadores& viejos, const TJugadores& nuevos);
    void SetResultadoPenaltis(const TJugadores& lanzadoresH, const std::vector<bool>& marcadosH,
                              const TJugadores& lanzadoresA, const std::vector<bool>& marcadosA);

    // --- Saved game
    void Save(CQvnJObject* node) const;
    void Load(CQvnJObject* node);

    // --- Playing
    bool PlayPartido();
    void PrePartidoActions();
    void PlayNonInteractiveMatch();
    bool PostPartidoActions();
    // Prepares, simulates and closes the newest period.
    void JugarParte();

private:
    friend class CQvnGolesParte;
    void CrearParte(uint32_t posicion);
    // Adds up the goals of the periods again (after any of them changed).
    void SumarGoles();

    int32_t m_iId = -1;
    int32_t m_iPairingId = -1;
    CQvnDate m_tFecha;
    int32_t m_iLocal = -1;
    int32_t m_iVisitante = -1;
    static inline uint32_t s_uVersionEquipos = 0;
    int32_t m_iEstado = 0;
    CQvnStadium* m_pEstadio = nullptr;
    int32_t m_iJornada = 0;
    CQvEString m_sCompeticion;
    uint32_t m_uFlags = 1;
    int32_t m_aiEquipacion[2] = {0, 0};
    std::vector<std::unique_ptr<CQvnPartePartido>> m_arrPartes;
    int32_t m_aiGoles[2] = {0, 0};
    std::unique_ptr<CQvnMarcajes> m_pMarcajes = std::make_unique<CQvnMarcajes>(this);
    int32_t m_aiCambiosRestantes[2] = {3, 3};
    int32_t m_aiRes[2] = {0, 0};
    int32_t m_aiGolesPenal[2] = {0, 0};
    TJugadores m_arrOrden[2];
    int32_t m_aiEstilo[2] = {0, 0};
    int32_t m_aiEsquema[2] = {9, 9};
    int32_t m_aiEsquemaPers[2] = {0, 0};
    TTacticMod m_aTacticMod[2];
    TJugadores m_arrTitulares[2];
    TJugadores m_arrSuplentes[2];
    bool m_bPreparado = false;
    // The match's rating points are given (not saved: a loaded match is rated).
    bool m_bPuntuado = false;
    int32_t m_iUltimoEvento = 0;
    // Who took part (each period's line-ups in one run) while
    // FijarParticipantes holds it, and the cards so far.
    SQvnMatchFacts m_tHechos;
    // Not copied: a copy reads its own.
    mutable SSancionesLeidas m_aSancionesLeidas[2];
};
