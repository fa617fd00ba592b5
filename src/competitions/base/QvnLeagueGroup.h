#pragma once
// League groups: the teams of one table, their rows, the season's match
// weeks, the comparator that orders the table, its zones and objectives.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "competitions/base/QvnTournament.h"
#include "gamedata/QvnDate.h"

class CQvnEquipo;
class CQvnEquipoSorter;
class CQvnJObject;
class CQvnPartido;

// One table row.
class CQvnEquipoLiga
{
public:
    void Save(CQvnJObject* node) const;
    void Load(CQvnJObject* node);
    int32_t GetDiferencia() const { return m_iGolesFavor - m_iGolesContra; }
    // Applies a fixture's result to the rows of its home and away teams.
    static void ActualizarResultado(const CQvnPartido* fixture, CQvnEquipoLiga& home, CQvnEquipoLiga& away);

    CQvnEquipo* m_pEquipo = nullptr;
    int32_t m_iPuntos = 0;
    int32_t m_iJugados = 0;
    int32_t m_iGanados = 0;
    int32_t m_iEmpatados = 0;
    int32_t m_iPerdidos = 0;
    int32_t m_iGolesFavor = 0;
    int32_t m_iGolesContra = 0;
    int32_t m_iPrevRank = 0;
};

// A match-week anchor of a league's calendar.
struct CQvnMatchDay
{
    uint32_t m_uNumero = 0;
    CQvnDate m_tFecha;
    int32_t m_iDiaSemana = 6;
};

// Orders rows by team id, never by pointer value.
struct SQvnEquipoIdLess
{
    bool operator()(const CQvnEquipo* a, const CQvnEquipo* b) const;
};

enum RankZone : int32_t
{
    ZONE_None = 0,
    ZONE_Upper_0 = 1,
    ZONE_Upper_1 = 2,
    ZONE_Lower_1 = 3,
    ZONE_Lower_0 = 4,
    ZONE_Max_Zone = 5,
};

enum E_OBJETIVO : int32_t
{
    E_OBJ_GANAR_LIGA = 0,
    E_OBJ_CLASIFICAR_COPA = 1,
    E_OBJ_CLASIFICAR_UEFA = 2,
    E_OBJ_PROMOCION = 3,
    E_OBJ_ZONA_TRANQUILA = 4,
    E_OBJ_PERMANENCIA = 5,
};

class CQvnLeagueGroup
{
public:
    using TPairList = std::vector<std::pair<int32_t, int32_t>>;

    CQvnLeagueGroup();
    // Takes ownership of `sorter` (may be null).
    CQvnLeagueGroup(const std::vector<CQvnEquipo*>& teams, CQvnEquipoSorter* sorter, int32_t division, int32_t group);
    ~CQvnLeagueGroup();
    CQvnLeagueGroup(const CQvnLeagueGroup&) = delete;
    CQvnLeagueGroup& operator=(const CQvnLeagueGroup&) = delete;

    void Reset();
    void ResetEquiposLiga();
    void ReplaceEquipo(uint32_t index, CQvnEquipo* team);
    void CompletarZonas();
    // Installs a comparator; the group owns it and deletes the old one.
    void SetSorter(CQvnEquipoSorter* sorter);
    CQvnEquipoSorter* GetSorter() const { return m_pSorter.get(); }

    CQvnEquipo* GetEquipo(uint32_t index) const;
    uint32_t GetNumEquipos() const { return static_cast<uint32_t>(m_vEquipos.size()); }
    uint32_t GetNumJornadas() const { return static_cast<uint32_t>(m_arrJornadas.size()); }
    // Fixtures of match week n (1-based); empty outside the season.
    const std::vector<CQvnPartido*>& GetJornada(int32_t n) const;
    bool IsJornadaJugada(int32_t n) const;
    bool HasEquipo(const CQvnEquipo* team) const;
    // The two meetings of two teams: the last in the first half of the
    // season and the last in the second half.
    CQvnPairing GetEmparejamiento(const CQvnEquipo* a, const CQvnEquipo* b) const;
    void RegistrarResultado(const CQvnPartido* fixture);
    void Sort();
    std::vector<CQvnEquipoLiga> GetClasificacion(int32_t weeks);
    // A team's row: live with weeks = -1, else from the standings after that
    // many weeks; nothing when the team has no row.
    std::optional<CQvnEquipoLiga> GetEquipoLiga(const CQvnEquipo* team, int32_t weeks = -1);
    // The row at a position: live with weeks = -1 (a zero row when the team
    // has none), else from the standings.
    CQvnEquipoLiga GetEquipoLigaPos(uint32_t position, int32_t weeks = -1);
    int32_t GetPosicion(const CQvnEquipo* team, int32_t weeks);
    int32_t GetZona(int32_t position) const;
    int32_t GetZonaEquipo(const CQvnEquipo* team, int32_t weeks) { return GetZona(GetPosicion(team, weeks)); }
    int32_t GetObjetivo(int32_t position) const;

    // The season's fixtures: a double round robin over the anchors' dates.
    void GenerarCalendario(const std::vector<CQvnMatchDay>& anchors, const TPairList& pairs, const char* key);
    static CQvnDate GetFechaJornada(int32_t week, const std::vector<CQvnMatchDay>& anchors);

    void Save(CQvnJObject* node) const;
    void Load(CQvnJObject* node);

    static int32_t GetZonaFromNombre(const char* name);
    static int32_t GetObjetivoFromNombre(const char* name);

    int32_t m_iDivision = 0;
    int32_t m_iGroup = 0;
    std::vector<CQvnEquipo*> m_vEquipos;
    std::map<CQvnEquipo*, CQvnEquipoLiga, SQvnEquipoIdLess> m_mapEquipoLiga;
    std::vector<std::vector<CQvnPartido*>> m_arrJornadas;
    std::map<int32_t, int32_t> m_mapZonas;
    std::map<int32_t, int32_t> m_mapObjetivos;
    std::vector<CQvnEquipoLiga> m_arrClasificacion;
    int32_t m_iJornadaClasificacion = -1;

private:
    // Rebuilds the meetings index when the calendar or any record's teams
    // changed since it was built.
    void ActualizarEmparejamientos() const;

    std::unique_ptr<CQvnEquipoSorter> m_pSorter;
    // The two meetings of each pair of team ids, from the calendar and the
    // records' teams as they were when it was built.
    struct SEmparejamientos
    {
        bool valido = false;
        uint32_t versionEquipos = 0;
        // The calendar it was built from, laid out in one run: the fixtures
        // week after week and each week's count.
        std::vector<CQvnPartido*> partidos;
        std::vector<size_t> tamanos;
        bool MismoCalendario(const std::vector<std::vector<CQvnPartido*>>& jornadas) const;
        // Each fixture's home and away team ids as they were read.
        std::vector<std::pair<int32_t, int32_t>> equipos;
        bool MismosEquipos() const;
        struct SPareja
        {
            CQvnPartido* ida = nullptr;
            CQvnPartido* vuelta = nullptr;
            size_t semana = 0; // the last week that gave a meeting
        };
        std::unordered_map<uint64_t, SPareja> parejas;
    };
    mutable SEmparejamientos m_tEmparejamientos;
    // While Sort runs the comparators change neither the calendar nor any
    // record's teams: the index is checked once for the whole sort, and
    // only when a comparator asks for meetings.
    bool m_bOrdenando = false;
    mutable bool m_bEmparejamientosComprobados = false;
};
