#include "game/QvnGameHosts.h"

#include <algorithm>
#include <vector>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnStadium.h"
#include "competitions/leagues/QvnLiga.h"
#include "game/QvnMain.h"
#include "game/QvnModelLinks.h"
#include "game/QvnUser.h"
#include "matchsim/QvnPartido.h"

CQvnDate CQvnClubHostMain::GetFechaActual() { return m_tMain.m_tCalendario.GetDiaActual(); }

int32_t CQvnClubHostMain::GetTemporadaActual() { return m_tMain.m_tCalendario.GetTemporada(); }

CQvnJugador* CQvnClubHostMain::GetJugador(uint32_t id)
{
    // The club model also asks for ids that are free: no warning here.
    const auto it = m_tMain.m_mapJugadores.find(static_cast<int32_t>(id));
    return it == m_tMain.m_mapJugadores.end() ? nullptr : it->second;
}

bool CQvnClubHostMain::InsertJugador(CQvnJugador* jugador)
{
    return jugador && m_tMain.m_mapJugadores.emplace(static_cast<int32_t>(jugador->m_uId), jugador).second;
}

CQvnEquipo* CQvnClubHostMain::GetEquipo(int32_t id) { return m_tMain.GetEquipo(id); }

void CQvnClubHostMain::GetEquipos(TQvEDArray<CQvnEquipo*>& out)
{
    const std::vector<CQvnEquipo*>& equipos = m_tMain.m_mapEquipos.EnOrden();
    out.MakeRoom(static_cast<uint32_t>(equipos.size()));
    for (CQvnEquipo* team : equipos)
        out.Append(team);
}

CQvnEquipo* CQvnClubHostMain::GetEquipoLibre() { return m_tMain.m_pEquipoLibres; }

CQvnEmpleado* CQvnClubHostMain::GetEmpleadoUsuario(CQvnUser* user, int32_t tipo)
{
    // The board is no employee of this kind.
    if (!user || tipo < 0 || tipo >= static_cast<int32_t>(CQvnUser::NUM_TIPOS_STAFF))
        return nullptr;
    return user->GetEmpleado(static_cast<uint32_t>(tipo));
}

int32_t CQvnClubHostMain::GetNumUsuarios() { return static_cast<int32_t>(m_tMain.m_vecUsers.size()); }

int32_t CQvnClubHostMain::GetTipoCompeticion(const char* clave)
{
    CQvnCompeticion* competicion = m_tMain.GetCompeticion(clave);
    return competicion ? competicion->m_eTipo : -1;
}

int32_t CQvnClubHostMain::GetPaisCompeticion(const char* clave)
{
    CQvnCompeticion* competicion = m_tMain.GetCompeticion(clave);
    return competicion ? competicion->m_iPais : -1;
}

// The slot of the club's income and expense figures kept per competition.
int32_t CQvnClubHostMain::GetIdCompeticion(const char* clave)
{
    CQvnCompeticion* competicion = m_tMain.GetCompeticion(clave);
    return competicion ? competicion->m_iId : -1;
}

bool CQvnClubHostMain::InsertEquipo(CQvnEquipo* equipo)
{
    if (!equipo)
        return false;
    if (equipo->m_iId == 0)
    {
        if (m_tMain.m_pEquipoLibres)
            return false;
        m_tMain.m_pEquipoLibres = equipo;
        return true;
    }
    return m_tMain.m_mapEquipos.emplace(equipo->m_iId, equipo).second;
}

void CQvnClubHostMain::SetEquipoUsuario(CQvnUser* user, CQvnEquipo* equipo)
{
    // The manager's side only: the caller checks that the club has no manager yet and then links it.
    if (user)
        user->SetEquipoReference(equipo);
}

void CQvnClubHostMain::CreateInitialStaff(CQvnUser* user)
{
    if (user)
        user->CreateInitialStaff();
}

void CQvnClubHostMain::SetNivelManager(CQvnUser* user, float nivel)
{
    if (user)
        user->m_fNivelManager = nivel < 0.0f ? 0.0f : (nivel > 9.0f ? 9.0f : nivel);
}

namespace {
// The whole list first: a competition asked below may walk the list itself.
std::vector<CQvnCompeticion*> Competiciones(CQvnListaCompeticiones& lista)
{
    std::vector<CQvnCompeticion*> all;
    for (CQvnCompeticion* c = lista.GetFirst(); c; c = lista.GetNext())
        all.push_back(c);
    return all;
}
} // namespace

void CQvnClubHostMain::GetCompeticionesEquipo(CQvnEquipo* equipo, TQvEDArray<CQvnCompeticion*>& out)
{
    for (CQvnCompeticion* c : Competiciones(m_tMain.m_tCompeticiones))
    {
        std::vector<CQvnEquipo*> teams;
        c->GetEquipos(teams);
        if (std::find(teams.begin(), teams.end(), equipo) != teams.end())
            out.Append(c);
    }
}

void CQvnClubHostMain::GetEquiposLigas(TQvEDArray<CQvnEquipo*>& out)
{
    for (CQvnCompeticion* c : Competiciones(m_tMain.m_tCompeticiones))
    {
        if (c->m_eTipo != QVN_TIPO_COMPETICION_LIGA)
            continue;
        std::vector<CQvnEquipo*> teams;
        c->GetEquipos(teams);
        for (CQvnEquipo* team : teams)
            out.Append(team);
    }
}

const CQvnPartido* CQvnClubHostMain::GetPartidoActual() { return m_tMain.m_pPartidoActual; }

const char* CQvnClubHostMain::GetCompeticionPartidoActual()
{
    return m_tMain.m_pPartidoActual ? m_tMain.m_pPartidoActual->GetCompeticion().c_str() : nullptr;
}

int32_t CQvnClubHostMain::GetFasePartidoActual()
{
    return m_tMain.m_pPartidoActual ? m_tMain.m_pPartidoActual->GetStageId() : 13;
}

const char* CQvnClubHostMain::GetCompeticionProximoPartido(CQvnEquipo* equipo)
{
    CQvnPartido* next = m_tMain.GetNextPartido(equipo);
    return next ? next->GetCompeticion().c_str() : nullptr;
}

CQvnLiga* CQvnCompHostMain::GetLiga(int32_t country) { return dynamic_cast<CQvnLiga*>(m_tMain.GetLiga(country)); }

CQvnCompeticion* CQvnCompHostMain::GetCompeticion(const char* key) { return m_tMain.GetCompeticion(key); }

CQvnEquipo* CQvnCompHostMain::GetEquipoUsuario(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_tMain.m_vecUsers.size())
        return nullptr;
    return m_tMain.m_vecUsers[static_cast<size_t>(index)]->GetEquipo();
}

CQvnEquipo* CQvnCompHostMain::GetCurrentEquipo()
{
    CQvnUser* user = m_tMain.GetCurrentUser();
    return user ? user->GetEquipo() : nullptr;
}

bool CQvnCompHostMain::IsFastDebugSkip() { return m_tMain.IsFastDebugSkip(); }

void CQvnCompHostMain::OnPartidoCreado(CQvnPartido* fixture)
{
    if (fixture)
        m_tMain.m_tCalendario.FilePartido(fixture, fixture->GetFecha());
}

void CQvnCompHostMain::RegistrarEventoDia(const CQvnDate& date, const char* name)
{
    m_tMain.m_tCalendario.AddEvento(date, CQvEString(name ? name : ""));
}

void CQvnCompHostMain::QuitarEventoDia(const CQvnDate& date, const char* name)
{
    m_tMain.m_tCalendario.RemoveEvento(date, CQvEString(name ? name : ""));
}

CQvnStadium* CQvnCompHostMain::GetEstadioEquipo(int32_t id) { return m_tMain.GetEstadio(id); }

int32_t CQvnCompHostMain::GetEquipoEstadio(const CQvnStadium* stadium)
{
    const CQvnEquipo* owner = stadium ? stadium->GetEquipo() : nullptr;
    return owner ? owner->m_iId : -1;
}

CQvnStadium* CQvnCompHostMain::ChooseStadium(const std::vector<CQvnEquipo*>& teams, int32_t n)
{
    return CQvnStadium::ChooseStadium(teams, n);
}

void CQvnCompHostMain::PushEvento(int32_t type, void* data, int32_t value, int32_t value2)
{
    m_tMain.PushEvento(type, data, value, value2);
}

void CQvnCompHostMain::QuitarPartido(CQvnPartido* fixture) { m_tMain.m_tCalendario.RemovePartido(fixture); }

void CQvnCompHostMain::GetPartidosDia(const CQvnDate& date, std::vector<CQvnPartido*>& out)
{
    if (const auto* day = m_tMain.m_tCalendario.GetMatchDay(date))
        out.insert(out.end(), day->begin(), day->end());
}
