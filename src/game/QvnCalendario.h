#pragma once
// The season calendar: the season runs from 1 August to 31 July, and every
// fixture is filed under its day, counted from 1 August in a fixed layout of
// 366 days in which 29 February always has a slot.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "core/QvEString.h"
#include "gamedata/QvnDate.h"

// A team id that names no team (a fixture's side not yet drawn).
inline constexpr uint32_t QVN_NO_TEAM_ID = 0xFFFFFFFFu;

class CQvEventBase;
class CQvnEquipo;
class CQvnJObject;
class CQvnPartido;
class CQvProperties;
template <class T> class CQvEvent;

class CQvnCalendario
{
public:
    static constexpr int32_t NUM_DIAS = 366;
    using TListaPartidos = std::vector<CQvnPartido*>;

    CQvnCalendario();
    ~CQvnCalendario();
    CQvnCalendario(const CQvnCalendario&) = delete;
    CQvnCalendario& operator=(const CQvnCalendario&) = delete;

    void CreateCalendario(int32_t temporada);
    // Destroys every fixture and empties the days, date events and memo.
    void ClearTemporada();
    void IncDay();

    int32_t GetDiaPartido(const CQvnDate& date) const;
    TListaPartidos* GetDia(int32_t index);
    TListaPartidos* GetMatchDay(const CQvnDate& date) { return GetDia(GetDiaPartido(date)); }
    CQvnPartido* GetNextPartidoDelDia() const;

    CQvnPartido* AddPartido(const CQvnDate& date, CQvnEquipo* local, CQvnEquipo* visitante, uint32_t tipo,
                            const CQvEString& competicion, int32_t jornada);
    CQvnPartido* AddPartido(const CQvnDate& date, uint32_t tipo, const CQvEString& competicion, int32_t jornada);
    // Files a match record made elsewhere under the day of `date`.
    CQvnPartido* FilePartido(CQvnPartido* partido, const CQvnDate& date) { return File(partido, date); }
    void RemovePartido(CQvnPartido* partido);

    CQvEvent<CQvProperties>* AddEvento(const CQvnDate& date, const CQvEString& name);
    void RemoveEvento(const CQvnDate& date, const CQvEString& name);

    // `date` is the caller's cursor and moves with the search.
    CQvnPartido* GetNextPartido(CQvnEquipo* team, CQvnDate& date);
    // The same search from the current date, for a caller that drops the
    // cursor: it is not moved.
    CQvnPartido* GetNextPartido(CQvnEquipo* team);
    int32_t GetDaysTillNextPartido(CQvnEquipo* team, CQvnDate& date);

    int32_t GetSemana(const CQvnDate& date) const;
    int32_t GetSemanaActual() const;
    int32_t GetTotalSemanas();

    void Save(CQvnJObject* node) const;
    void Load(CQvnJObject* node);

    int32_t GetTemporada() const { return m_iTemporada; }
    const CQvnDate& GetDiaActual() const { return m_tDiaActual; }
    int32_t GetPartidoDia() const { return m_iPartidoDia; }
    // The day loop counts the fixtures of the day it has handled.
    void IncPartidoDia() { ++m_iPartidoDia; }

private:
    struct SMemo
    {
        int32_t dia;
        CQvnPartido* partido;
        // What the index showed: no fixture of the team (by the id
        // `equipo`) from day `desde` until day `hasta`, which holds
        // `partido` first (none: the last day). It holds while the index of
        // generation `indice` does.
        int32_t desde, hasta;
        uint32_t indice, equipo;
    };
    // A team's fixtures by day, in the order a search of the days meets them.
    using TFixturesEquipo = std::vector<std::pair<int32_t, CQvnPartido*>>;

    CQvnPartido* File(CQvnPartido* partido, const CQvnDate& date);
    // The days' fixtures changed: what was found in them no longer holds.
    void Cambiado();
    // Whether a day index stands for a day of this season: 29 February of a
    // season without one does not.
    bool IsRealDay(int32_t index) const;
    CQvnDate DateOfDay(int32_t index) const;
    bool PlaysIn(const CQvnPartido* partido, uint32_t teamId) const;
    bool IsHumanMatch(const CQvnPartido* partido) const;

    int32_t m_iTemporada;
    CQvnDate m_tDiaActual;
    int32_t m_iPartidoDia;
    std::array<TListaPartidos, NUM_DIAS> m_aDias;
    std::map<CQvnDate, std::set<CQvEString>> m_mapEventos;
    // Looked up by team, never walked.
    std::unordered_map<const CQvnEquipo*, SMemo> m_mapMemo;
    // Every team's fixtures, built when first needed; it holds while no
    // fixture is filed, removed, put in another order or given other teams.
    // Small ids by index (a team's lists are looked up for every fixture of
    // the season when built), others by id.
    static constexpr uint32_t kIdsDensos = 4096;
    std::vector<TFixturesEquipo> m_vFixturesEquipo;
    std::unordered_map<uint32_t, TFixturesEquipo> m_mapFixturesEquipo;
    TFixturesEquipo& FixturesEquipo(uint32_t teamId);
    bool m_bFixturesEquipo = false;
    uint32_t m_uVersionEquipos = 0;
    // Where the index is, the first of the team's fixtures from day `start`.
    bool BuscarEnIndice(uint32_t teamId, int32_t start, CQvnPartido*& found, int32_t& dia);
    // Whether the index is built and still matches the records' teams.
    bool IndiceVigente() const;
    CQvnPartido* Buscar(CQvnEquipo* team, CQvnDate& date, bool moverFecha);
    // Counts the builds of the index; 0: never built.
    uint32_t m_uGeneracionIndice = 0;
    // The season's weeks counted from its first fixture; negative: unknown.
    int32_t m_iTotalSemanas = -1;
    // The current week as last worked out, with the day and season it is of.
    mutable CQvnDate m_tSemanaDia;
    mutable int32_t m_iSemanaTemporada = 0;
    mutable int32_t m_iSemana = -1;
};
