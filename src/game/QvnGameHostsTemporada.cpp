// The club host's answers about managers, their assistants and valuations,
// the offers' needs and the leagues a club's season is measured by.
#include <string>
#include <utility>
#include <vector>

#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnLua2JObject.h"
#include "Lua/QvnStats.h"
#include "Lua/QvnTraits.h"
#include "club/QvnEquipo.h"
#include "club/QvnFinanzasEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnStadium.h"
#include "competitions/cups/QvnCopa.h"
#include "competitions/leagues/QvnLiga.h"
#include "core/QvELog.h"
#include "game/QvnAssistantPort.h"
#include "game/QvnGameData.h"
#include "game/QvnGameHosts.h"
#include "game/QvnGameOptions.h"
#include "game/QvnMain.h"
#include "game/QvnProfile.h"
#include "game/QvnUser.h"
#include "game/QvnValoracion.h"
#include "gamedata/QvnJObject.h"
#include "matchsim/QvnPartido.h"

namespace {
// The node of a manager's parameter: a null group is the top level.
CQvnJObject* Parametro(CQvnUser* user, const char* grupo, const char* clave)
{
    if (!user || !clave)
        return nullptr;
    return grupo ? user->GetParam(grupo)->GetChild(clave) : user->m_tParams.GetChild(clave);
}

// The club's national league and its group there.
CQvnLiga* LigaDe(CQvnMain& main, const CQvnEquipo* equipo)
{
    return equipo ? dynamic_cast<CQvnLiga*>(main.GetLiga(equipo->m_iPais)) : nullptr;
}

CQvnLeagueGroup* GrupoDe(CQvnMain& main, const CQvnEquipo* equipo)
{
    CQvnLiga* liga = LigaDe(main, equipo);
    return liga ? liga->GetGroupEquipo(equipo) : nullptr;
}

using TTextos = std::vector<std::pair<CQvEString, CQvEString>>;

void Enviar(CQvnUser* user, int32_t mensaje, const CQvnJParam& params, const TTextos& textos)
{
    if (!user || !user->GetSIP() || mensaje < 0)
        return;
    QvnAssistantPort().AddMessage(user->GetSIP(), static_cast<uint32_t>(mensaje), params, textos);
}

CQvnValoracion* ValoracionDe(CQvnUser* user) { return user ? user->m_pValoracion : nullptr; }
} // namespace

// --- Managers' parameters ----------------------------------------------------------

void CQvnClubHostMain::SetParametroUsuario(CQvnUser* user, const char* grupo, const char* clave, int32_t valor)
{
    if (CQvnJObject* node = Parametro(user, grupo, clave))
        node->SetInt(valor);
}

void CQvnClubHostMain::SetParametroUsuarioUInt(CQvnUser* user, const char* grupo, const char* clave, uint32_t valor)
{
    if (CQvnJObject* node = Parametro(user, grupo, clave))
        node->SetUInt(valor);
}

uint32_t CQvnClubHostMain::GetParametroUsuario(CQvnUser* user, const char* grupo, const char* clave)
{
    CQvnJObject* node = Parametro(user, grupo, clave);
    return node ? node->GetUInt() : 0;
}

float CQvnClubHostMain::GetValoracionPublicoUsuario(CQvnUser* user)
{
    CQvnValoracion* valoracion = ValoracionDe(user);
    return valoracion ? valoracion->GetValoracionPublico() : 0.0f;
}

void CQvnClubHostMain::ActualizarCicloUsuario(CQvnUser* user)
{
    CQvnCycle* cycle = user && user->m_pProfile ? user->m_pProfile->GetCurrentCycle() : nullptr;
    if (cycle)
        cycle->ActualizarTemporada(user);
}

void CQvnClubHostMain::SetParametroUsuarioBool(CQvnUser* user, const char* clave, bool valor)
{
    if (CQvnJObject* node = Parametro(user, nullptr, clave))
        node->SetBool(valor);
}

CQvnEquipo* CQvnClubHostMain::GetEquipoDeUsuario(CQvnUser* user) { return user ? user->GetEquipo() : nullptr; }

void CQvnClubHostMain::OnUsuarioSinEquipo(CQvnUser* user)
{
    // The club has already had the sponsor start afresh.
    if (!user)
        return;
    EnvejecerMensajes(user);
    QvnAssistantPort().ResetConditionFlags(user);
}

// --- Offers and club changes -------------------------------------------------------

CQvnUser* CQvnClubHostMain::GetUsuarioActual() { return m_tMain.GetCurrentUser(); }

CQvnUser* CQvnClubHostMain::GetUsuario(int32_t index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_tMain.m_vecUsers.size())
        return nullptr;
    return m_tMain.m_vecUsers[static_cast<size_t>(index)];
}

int32_t CQvnClubHostMain::GetDificultad()
{
    // The game record keeps the difficulty the career started with.
    return m_tMain.m_pGameData ? m_tMain.m_pGameData->m_iDifficulty : QvnGameOptions().iDifficulty;
}

void CQvnClubHostMain::AddMensajeJugador(CQvnUser* user, int32_t mensaje, CQvnJugador* jugador,
                                         const TQvEDArray<SQvnParametroMensaje>& extra)
{
    CQvnJParam params;
    if (jugador)
        params.GetChild("players")->AddItem()->SetUInt(jugador->m_uId);
    TTextos textos;
    for (const SQvnParametroMensaje& p : extra)
        textos.emplace_back(CQvEString(p.clave ? p.clave : ""), p.valor);
    Enviar(user, mensaje, params, textos);
}

void CQvnClubHostMain::ModificarValoracionUsuario(CQvnUser* user, E_VALORACION_OFERTA cambio)
{
    CQvnValoracion* v = ValoracionDe(user);
    if (!v)
        return;
    switch (cambio)
    {
    case E_VALORACION_FICHAJE: v->ModificarCompraJugador(); break;
    case E_VALORACION_FICHAJE_ESTRELLA: v->ModificarCompraDestacada(); break;
    case E_VALORACION_VENTA: v->ModificarVentaJugador(); break;
    case E_VALORACION_VENTA_ESTRELLA: v->ModificarVentaDestacada(); break;
    case E_VALORACION_JOVEN_PROMESA: v->ModificarFichajeRango8(); break;
    }
}

void CQvnClubHostMain::SetEstadisticaUsuario(CQvnUser* user, const char* clave, int32_t valor)
{
    // The assistant reads these keys from the statistics of the manager's club.
    CQvnEquipo* equipo = user ? user->GetEquipo() : nullptr;
    if (equipo && equipo->m_pStats && clave)
        equipo->m_pStats->Set(clave, valor);
}

void CQvnClubHostMain::ContarGolUsuarios(CQvnEquipo* anota, CQvnEquipo* encaja)
{
    if (CQvnUser* user = anota ? anota->GetUser() : nullptr)
        ++user->m_tStats.golesAFavor;
    if (CQvnUser* user = encaja ? encaja->GetUser() : nullptr)
        ++user->m_tStats.golesEnContra;
}

CQvEString CQvnClubHostMain::GetNombrePosicionLargo(int32_t posicion)
{
    return CQvnMain::GetNombrePosicionLargo(posicion);
}

bool CQvnClubHostMain::JuegaLigaPais(CQvnEquipo* equipo) { return GrupoDe(m_tMain, equipo) != nullptr; }

CQvnTraits* CQvnClubHostMain::GetRasgosPerfil(CQvnUser* user)
{
    return user && user->m_pProfile ? user->m_pProfile->GetTraits() : nullptr;
}

CQvnEffectList* CQvnClubHostMain::GetEfectosPerfil(CQvnUser* user)
{
    return user && user->m_pProfile ? &user->m_pProfile->GetEffects() : nullptr;
}

// --- Leagues -----------------------------------------------------------------------

uint32_t CQvnClubHostMain::GetTotalSemanas()
{
    const int32_t semanas = m_tMain.m_tCalendario.GetTotalSemanas();
    return semanas > 0 ? static_cast<uint32_t>(semanas) : 0;
}

bool CQvnClubHostMain::PartidosDelDiaTomados()
{
    CQvnCalendario& calendario = m_tMain.m_tCalendario;
    const CQvnCalendario::TListaPartidos* dia = calendario.GetMatchDay(calendario.GetDiaActual());
    return dia && static_cast<size_t>(calendario.GetPartidoDia()) == dia->size();
}

uint32_t CQvnClubHostMain::GetSemanaActual()
{
    const int32_t semana = m_tMain.m_tCalendario.GetSemanaActual();
    return semana > 0 ? static_cast<uint32_t>(semana) : 0;
}

bool CQvnClubHostMain::IsPaisConLiga(int32_t pais)
{
    for (int32_t p : m_tMain.m_vecPaisesJugables)
        if (p == pais)
            return true;
    return false;
}

bool CQvnClubHostMain::GetEquiposGrupoLiga(CQvnEquipo* equipo, TQvEDArray<CQvnEquipo*>& out)
{
    CQvnLeagueGroup* grupo = GrupoDe(m_tMain, equipo);
    if (!grupo)
        return false;
    for (CQvnEquipo* e : grupo->m_vEquipos)
        out.Append(e);
    return true;
}

int32_t CQvnClubHostMain::GetObjetivoGrupoLiga(CQvnEquipo* equipo, uint32_t posicion)
{
    CQvnLeagueGroup* grupo = GrupoDe(m_tMain, equipo);
    return grupo ? grupo->GetObjetivo(static_cast<int32_t>(posicion)) : 5;
}

int32_t CQvnClubHostMain::GetDistanciaObjetivo(CQvnEquipo* equipo, bool anterior)
{
    CQvnLiga* liga = LigaDe(m_tMain, equipo);
    return liga ? liga->GetDistanciaObjetivo(equipo, anterior) : 0;
}

int32_t CQvnClubHostMain::GetJornadasRestantesGrupo(CQvnEquipo* equipo)
{
    CQvnLiga* liga = LigaDe(m_tMain, equipo);
    CQvnLeagueGroup* grupo = liga ? liga->GetGroupEquipo(equipo) : nullptr;
    return grupo ? static_cast<int32_t>(grupo->GetNumJornadas()) - static_cast<int32_t>(liga->GetCurrentWeek()) : -1;
}

int32_t CQvnClubHostMain::GetZonaEquipo(CQvnEquipo* equipo)
{
    CQvnLiga* liga = LigaDe(m_tMain, equipo);
    CQvnLeagueGroup* grupo = liga ? liga->GetGroupEquipo(equipo) : nullptr;
    return grupo ? grupo->GetZonaEquipo(equipo, static_cast<int32_t>(liga->GetCurrentWeek())) : 0;
}

void CQvnClubHostMain::GetPrevSeason(CQvnEquipo* equipo, int32_t& division, int32_t& grupo, int32_t& posicion)
{
    division = grupo = posicion = 0;
    if (CQvnLiga* liga = LigaDe(m_tMain, equipo))
    {
        const SPrevSeason prev = liga->GetPrevSeason(equipo);
        division = prev.m_iDivision;
        grupo = prev.m_iGroup;
        posicion = prev.m_iPosicion;
    }
}

int32_t CQvnClubHostMain::GetPosicionLiga(CQvnEquipo* equipo)
{
    CQvnLiga* liga = LigaDe(m_tMain, equipo);
    return liga ? liga->GetPosicion(equipo) : -1;
}

int32_t CQvnClubHostMain::GetJornadaLiga(int32_t pais)
{
    auto* liga = dynamic_cast<CQvnLiga*>(m_tMain.GetLiga(pais));
    return liga ? static_cast<int32_t>(liga->GetJornada(m_tMain.m_tCalendario.GetDiaActual())) : 0;
}

int32_t CQvnClubHostMain::GetSemanaActualLiga(int32_t pais)
{
    auto* liga = dynamic_cast<CQvnLiga*>(m_tMain.GetLiga(pais));
    return liga ? static_cast<int32_t>(liga->GetCurrentWeek()) : 0;
}

int32_t CQvnClubHostMain::GetJornadaActualLiga(const char* clave)
{
    auto* liga = dynamic_cast<CQvnLiga*>(m_tMain.GetCompeticion(clave));
    return liga ? static_cast<int32_t>(liga->GetCurrentWeek()) : 0;
}

uint32_t CQvnClubHostMain::GetPosicionEquipoLiga(const char* clave, CQvnEquipo* equipo, int32_t jornada)
{
    auto* liga = dynamic_cast<CQvnLiga*>(m_tMain.GetCompeticion(clave));
    return liga && equipo ? static_cast<uint32_t>(liga->GetPosicionEquipo(equipo, jornada)) : 0xFFFFFFFFu;
}

bool CQvnClubHostMain::CopaTieneFase(int32_t pais, int32_t fase)
{
    auto* copa = dynamic_cast<CQvnCopa*>(m_tMain.GetCopa(pais));
    return copa && copa->m_tournament.m_mapStages.count(fase) != 0;
}

int32_t CQvnClubHostMain::GetPaisLocal() { return m_tMain.m_iPaisLocal; }

int32_t CQvnClubHostMain::GetNivelInstalacion(CQvnEquipo* equipo, CQvENombreFijo instalacion)
{
    return equipo && equipo->m_pStadium ? equipo->m_pStadium->GetFacility(instalacion) : 0;
}

void CQvnClubHostMain::LlamarEstadio(CQvnEquipo* equipo, const char* metodo)
{
    if (!equipo || !equipo->m_pStadium || !metodo)
        return;
    // The club goes with the call: a stadium read from a saved game does
    // not know its club.
    CQvnScriptCall call(*equipo->m_pStadium, metodo);
    LuaPushObject(call.Args(), equipo, "Equipo");
    call.Run();
}

CQvEString CQvnClubHostMain::GetRandomName(int32_t pais)
{
    CQvEString nombre;
    m_tMain.GetRandomName(nombre, pais, 5);
    return nombre;
}

void CQvnClubHostMain::GetPesosPais(TQvEDArray<float>& out)
{
    for (float peso : m_tMain.m_vecPesosPais)
        out.Append(peso);
}

bool CQvnClubHostMain::TieneTraitPerfil(CQvnUser* user, const char* trait)
{
    CQvnTraits* rasgos = GetRasgosPerfil(user);
    return rasgos && trait && rasgos->Has(trait);
}

// --- Assistants ---------------------------------------------------------------------

void CQvnClubHostMain::AddMensaje(CQvnUser* user, int32_t mensaje, const SQvnMensaje& m)
{
    CQvnJParam params;
    if (m.jugadores.count)
    {
        CQvnJObject* lista = params.GetChild("players");
        for (uint32_t id : m.jugadores)
            lista->AddItem()->SetUInt(id);
    }
    for (uint32_t i = 0; i < m.nombresDinero.count && i < m.importes.count; ++i)
        params.GetChild(m.nombresDinero[i].c_str())->SetInt64(m.importes[i]);
    TTextos textos;
    for (uint32_t i = 0; i < m.nombres.count && i < m.textos.count; ++i)
        textos.emplace_back(m.nombres[i], m.textos[i]);
    Enviar(user, mensaje, params, textos);
}

void CQvnClubHostMain::AddMensajeDinero(CQvnUser* user, int32_t mensaje, int64_t dinero, const char* competicion)
{
    CQvnJParam params;
    params.GetChild("money")->SetInt64(dinero);
    Enviar(user, mensaje, params, {{CQvEString("COMPETITION"), CQvEString(competicion ? competicion : "")}});
}

void CQvnClubHostMain::EnvejecerMensajes(CQvnUser* user)
{
    if (user && user->GetSIP())
        QvnAssistantPort().Envejecer(user->GetSIP());
}

bool CQvnClubHostMain::IsPantallaDelegada(CQvnUser* user, const char* pantalla)
{
    return user && pantalla && user->GetSIP() && QvnAssistantPort().IsAutomated(user->GetSIP(), pantalla);
}

// --- Valuations ----------------------------------------------------------------------

void CQvnClubHostMain::ValoracionNuevoMes(CQvnUser* user)
{
    if (CQvnValoracion* v = ValoracionDe(user))
        v->AvanzarMes();
}

void CQvnClubHostMain::ValoracionSemana(CQvnUser* user, bool conDinero)
{
    CQvnValoracion* v = ValoracionDe(user);
    if (!v)
        return;
    if (conDinero)
        v->ModificarSaldoPositivo();
    else
        v->ModificarSaldoNegativo();
}

void CQvnClubHostMain::ValoracionNuevaTemporada(CQvnUser* user)
{
    if (CQvnValoracion* v = ValoracionDe(user))
    {
        v->ResetPublico();
        v->ResetDirectiva();
    }
}

// ValoracionBaseTemporada keeps the default: the valuation record has no
// separate base; the next season start restarts both series at 0.5.

// --- Sponsors ------------------------------------------------------------------------

void CQvnClubHostMain::SponsorLlamar(CQvnUser* user, const char* metodo)
{
    if (!user || !metodo || !user->m_tSponsor.HasObject())
        return;
    CQvnSponsor& sponsor = user->m_tSponsor;
    const std::string name(metodo);
    if (name == "GenerateSponsorsSeason")
        sponsor.GenerateSponsorsSeason();
    else if (name == "ResetSponsor")
        sponsor.ResetSponsor();
    else if (name == "OnWeekChange")
        sponsor.OnWeekChange();
    else if (name == "ReassignSponsors")
        sponsor.ReassignSponsors();
    else
        LogPrintf("#?[Sponsor] Metodo desconocido: %s\n", metodo);
}

bool CQvnClubHostMain::SponsorHasSponsor(CQvnUser* user)
{
    return user && user->m_tSponsor.HasObject() && user->m_tSponsor.HasSponsor();
}

int64_t CQvnClubHostMain::SponsorImporte(CQvnUser* user, const char* metodo)
{
    if (!user || !metodo || !user->m_tSponsor.HasObject())
        return 0;
    const CQvnSponsor& sponsor = user->m_tSponsor;
    const std::string name(metodo);
    if (name == "GetWeeklyObjectiveBonus")
        return sponsor.GetWeeklyObjectiveBonus();
    if (name == "GetDailyVictoryBonus")
        return sponsor.GetDailyVictoryBonus();
    if (name == "GetTShirtBonus")
        return sponsor.GetTShirtBonus();
    LogPrintf("#?[Sponsor] Cantidad desconocida: %s\n", metodo);
    return 0;
}

// --- Matches and footballers ----------------------------------------------------------

const char* CQvnClubHostMain::GetCompeticionPartido(const CQvnPartido* partido)
{
    return partido ? partido->GetCompeticion().c_str() : nullptr;
}

const SQvnMatchFacts* CQvnClubHostMain::GetHechosPartido(const CQvnPartido* partido)
{
    return partido ? &partido->GetHechos() : nullptr;
}

bool CQvnClubHostMain::GetDatosEncuentro(const CQvnPartido* partido, CQvnEquipo* equipo, SQvnDatosEncuentro& out)
{
    if (!partido || !equipo)
        return false;
    const bool local = partido->GetEquipoLocalId() == equipo->m_iId;
    if (!local && partido->GetEquipoVisitanteId() != equipo->m_iId)
        return false;
    out = SQvnDatosEncuentro{};
    out.rival = partido->GetEquipo(!local);
    out.local = local;
    out.flags = partido->GetFlags();
    out.golesPropios = partido->GetGoles(local);
    out.golesRival = partido->GetGoles(!local);
    // The first leg is seen from the same club, whichever side it was there.
    if (const CQvnPartido* ida = partido->GetPartidoIda())
    {
        const bool localIda = ida->GetEquipoLocalId() == equipo->m_iId;
        out.golesIdaPropios = ida->GetGoles(localIda);
        out.golesIdaRival = ida->GetGoles(!localIda);
    }
    return out.rival != nullptr;
}

bool CQvnClubHostMain::HayBajaEnPartidoActual(CQvnEquipo* equipo)
{
    const CQvnPartido* partido = m_tMain.m_pPartidoActual;
    if (!partido || !equipo)
        return false;
    const bool local = partido->GetEquipoLocalId() == equipo->m_iId;
    if (!local && partido->GetEquipoVisitanteId() != equipo->m_iId)
        return false;
    if (partido->GetNumExpulsados(local) > 0)
        return true;
    for (uint32_t i = 0; i < partido->GetNumPartes(); ++i)
        if (!partido->GetParte(i)->GetLesionados(local).empty())
            return true;
    return false;
}

bool CQvnClubHostMain::GetRendimientoMarcaje(const CQvnPartido* partido, const CQvnJugador* jugador, float& valor)
{
    if (!partido || !jugador)
        return false;
    // The pairs' reads drop the pairs that no longer hold, hence the record's
    // own non-const object. Their values read the club's performances without
    // a match, so they never come back here.
    CQvnMarcajes& marcajes = const_cast<CQvnPartido*>(partido)->GetMarcajes();
    if (marcajes.Vacias())
        return false;
    CQvnJugador* j = const_cast<CQvnJugador*>(jugador);
    bool sustituido = false;
    if (marcajes.IsMarcado(j))
    {
        valor = marcajes.GetRendimientoComoMarcado(j);
        sustituido = true;
    }
    if (marcajes.IsMarcador(j))
    {
        valor = marcajes.GetRendimientoComoMarcador(j);
        sustituido = true;
    }
    return sustituido;
}

void CQvnClubHostMain::GetJugadores(TQvEDArray<CQvnJugador*>& out)
{
    for (const auto& [id, jugador] : m_tMain.m_mapJugadores)
        if (jugador)
            out.Append(jugador);
}

// --- The competitions' view of a club's objectives ----------------------------------

int32_t CQvnCompHostMain::GetObjetivoEquipo(CQvnEquipo* team, bool lastSeason)
{
    if (!team)
        return 5;
    return lastSeason ? team->m_iOldObjetivo : team->GetObjetivo();
}

int32_t CQvnCompHostMain::GetObjetivoCopa(CQvnEquipo* team) { return team ? team->GetObjetivoCopa() : 13; }

int32_t CQvnCompHostMain::GetObjetivoEuropa(CQvnEquipo* team, int32_t type)
{
    return team ? team->GetObjetivoEuropa(type) : 13;
}

void CQvnCompHostMain::ModificarValoracion(CQvnEquipo* team, E_VALORACION_LIGA change)
{
    CQvnValoracion* v = team ? ValoracionDe(team->GetUser()) : nullptr;
    if (!v)
        return;
    switch (change)
    {
    case VALORACION_ZONA_DESCENSO: v->ModificarZonaDescenso(); break;
    case VALORACION_CAMPEON_LIGA: v->ModificarTitulo(); break;
    case VALORACION_ASCENSO: v->ModificarAscenso(); break;
    case VALORACION_DESCENSO: v->ModificarDescenso(); break;
    }
}

void CQvnCompHostMain::AddMensajeUsuario(int32_t id) { Enviar(m_tMain.GetCurrentUser(), id, CQvnJParam(), {}); }

void CQvnCompHostMain::AddMensajeEquipo(CQvnEquipo* team, int32_t id, const char* competition)
{
    TTextos textos;
    if (competition)
        textos.emplace_back(CQvEString("COMPETITION"), CQvEString(competition));
    Enviar(team ? team->GetUser() : nullptr, id, CQvnJParam(), textos);
}

void CQvnCompHostMain::AddPremioCompeticion(CQvnEquipo* team, int32_t kind, const char* key)
{
    if (CQvnFinanzasEquipo* finanzas = team ? team->GetFinanzas() : nullptr)
        finanzas->InsertIngresoInternacional(kind, key);
}
