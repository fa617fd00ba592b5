#pragma once
// What the competitions ask of the game's main object, its calendar and its
// day loop. The main object installs a host at start-up; until then the
// default answers "not available": no league, no competition list, fixtures
// only in the global fixture list. Clubs and the date come from the club
// model's host.
#include <cstdint>
#include <vector>

#include "gamedata/QvnDate.h"

class CQvnCompeticion;
class CQvnEquipo;
class CQvnLiga;
class CQvnPartido;
class CQvnStadium;

// The game's main object implements this host; the defaults answer "not
// available".
class IQvnCompHost
{
public:
    virtual ~IQvnCompHost() = default;

    // The league of a country (246: the current user's country), or null.
    virtual CQvnLiga* GetLiga(int32_t /*country*/) { return nullptr; }
    // The competition of that key in the game's competition list, or null.
    virtual CQvnCompeticion* GetCompeticion(const char* /*key*/) { return nullptr; }
    // The team of the user at that index (users in order), or null.
    virtual CQvnEquipo* GetEquipoUsuario(int32_t /*index*/) { return nullptr; }
    // The current user's team, or null.
    virtual CQvnEquipo* GetCurrentEquipo() { return nullptr; }
    // True only while a fast-debug run that skips match play is active.
    virtual bool IsFastDebugSkip() { return false; }
    // Appends a step to the day loop's queue. The step owns a draw
    // descriptor given as data; without a day loop it is freed here.
    virtual void PushEvento(int32_t type, void* data, int32_t value, int32_t value2);
    // A fixture was created: the calendar puts it on its day.
    virtual void OnPartidoCreado(CQvnPartido* /*fixture*/) {}
    // A cancelled fixture leaves the calendar.
    virtual void QuitarPartido(CQvnPartido* /*fixture*/) {}
    // The calendar's date events: a name registered for a date is fired
    // on that day; unregistering drops the name (and the date when empty).
    virtual void RegistrarEventoDia(const CQvnDate& /*date*/, const char* /*name*/) {}
    virtual void QuitarEventoDia(const CQvnDate& /*date*/, const char* /*name*/) {}
    // The stadium of a club, or null.
    virtual CQvnStadium* GetEstadioEquipo(int32_t /*id*/) { return nullptr; }
    // The club that owns a stadium, -1 when none.
    virtual int32_t GetEquipoEstadio(const CQvnStadium* /*stadium*/) { return -1; }
    // Assistant message to the current user.
    virtual void AddMensajeUsuario(int32_t /*id*/) {}
    // The holder of the European cup, or null.
    virtual CQvnEquipo* GetCampeonCopaEuropa();
    // A club's cup objective (a stage code; 13 for none).
    virtual int32_t GetObjetivoCopa(CQvnEquipo* /*team*/) { return 13; }
    // A club's league objective this season or last (E_OBJETIVO; 5, staying
    // up, when unknown).
    virtual int32_t GetObjetivoEquipo(CQvnEquipo* /*team*/, bool /*lastSeason*/) { return 5; }
    // The league's verdict on a club reaches its human manager's valuation.
    enum E_VALORACION_LIGA : int32_t
    {
        VALORACION_ZONA_DESCENSO,
        VALORACION_CAMPEON_LIGA,
        VALORACION_ASCENSO,
        VALORACION_DESCENSO,
    };
    virtual void ModificarValoracion(CQvnEquipo* /*team*/, E_VALORACION_LIGA /*change*/) {}

    // --- European competitions, super cups and friendlies
    // The club's finances credit the competition's prize of that kind.
    virtual void AddPremioCompeticion(CQvnEquipo* /*team*/, int32_t /*kind*/, const char* /*key*/) {}
    // A club's objective in a European competition (a stage id; 13 for none).
    virtual int32_t GetObjetivoEuropa(CQvnEquipo* /*team*/, int32_t /*type*/) { return 13; }
    // Assistant message to the manager of that club; with a name, its "COMPETITION" parameter.
    virtual void AddMensajeEquipo(CQvnEquipo* /*team*/, int32_t /*id*/, const char* /*competition*/) {}
    // The scripts' "Stadium.ChooseStadium" picks a final venue among the clubs.
    virtual CQvnStadium* ChooseStadium(const std::vector<CQvnEquipo*>& /*teams*/, int32_t /*n*/) { return nullptr; }
    // The fixtures of a calendar day; by default those of the global fixture list.
    virtual void GetPartidosDia(const CQvnDate& date, std::vector<CQvnPartido*>& out);
};

namespace QvnComp {
// The installed host; never null. Null restores the default; the caller
// keeps ownership.
IQvnCompHost& Host();
void SetHost(IQvnCompHost* host);

CQvnEquipo* GetEquipo(int32_t id);
CQvnDate GetFechaActual();
int32_t GetPais(const char* code);
int32_t GetNumUsuarios();

// Creates a fixture in the global list and hands it to the calendar.
CQvnPartido* AddPartido(const CQvnDate& date, const CQvnEquipo* home, const CQvnEquipo* away, uint32_t flags,
                        const char* key, int32_t week);

// What the competitions read and write of a club (null reads as no club).
int32_t EquipoId(const CQvnEquipo* team);
const char* EquipoNombre(const CQvnEquipo* team);
void EquipoSetLiga(CQvnEquipo* team, int32_t division, int32_t group);

// Day-loop step types the competitions queue.
inline constexpr int32_t MAINEVENT_SHOWPANTALLA_INICIOCOMPETICION = 5;
inline constexpr int32_t MAINEVENT_SHOWPANTALLA_FINALCOMPETICION = 6;
inline constexpr int32_t MAINEVENT_SHOWPANTALLA_SORTEOCOMPETICION = 7;
} // namespace QvnComp

// The run time's generator shuffle of a list: for j = 1 ... n - 1, entry j is
// swapped with entry r mod (j + 1), with r built from 15-bit draws.
uint32_t QvnRandBelow(uint32_t bound);
template <class T> void QvnShuffle(T& list)
{
    const auto n = static_cast<uint32_t>(list.size());
    for (uint32_t j = 1; j < n; ++j)
    {
        const uint32_t k = QvnRandBelow(j + 1);
        auto tmp = list[j];
        list[j] = list[k];
        list[k] = tmp;
    }
}
