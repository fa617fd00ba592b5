// The day-advance loop: the queue of day events, the playing of each day's
// fixtures, the weather of a fixture, the season's end and the new season.
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnLua2JObject.h"
#include "club/QvnEquipo.h"
#include "club/QvnStadium.h"
#include "competitions/base/QvnTournament.h"
#include "competitions/friendlies/QvnAmistosos.h"
#include "competitions/leagues/QvnLiga.h"
#include "core/QvECrc32.h"
#include "core/QvEProfiler.h"
#include "core/QvETrace.h"
#include "core/QvEventManager.h"
#include "core/QvnScreenName.h"
#include "game/QvnGameOptions.h"
#include "game/QvnMain.h"
#include "game/QvnMatchView.h"
#include "game/QvnProfile.h"
#include "game/QvnScreenFrame.h"
#include "game/QvnUser.h"
#include "matchsim/QvnPartido.h"

namespace {
void FireNamed(const char* name, const CQvProperties& bag)
{
    if (auto* event = CQvEventManager::GetEvent<CQvProperties>(name))
        event->Fire(bag);
}

void CallLuaEvent(const char* name)
{
    CQvnScriptCall call(PushLuaEventTable(name));
    call.Run();
}

// Low and high temperatures by climate zone, January to December.
constexpr int8_t kTempLow[5][12] = {{6, 6, 7, 8, 11, 14, 16, 16, 14, 12, 9, 7},
                                    {1, 2, 4, 6, 10, 13, 15, 15, 12, 8, 5, 2},
                                    {2, 1, 3, 4, 7, 10, 12, 12, 10, 7, 4, 2},
                                    {-2, -2, 1, 4, 8, 11, 13, 13, 9, 6, 2, 0},
                                    {-9, -10, -4, 2, 8, 12, 14, 13, 7, 3, -3, -8}};
constexpr int8_t kTempHigh[5][12] = {{13, 14, 15, 16, 19, 21, 23, 24, 23, 19, 16, 14},
                                     {7, 9, 13, 16, 20, 24, 27, 26, 22, 17, 11, 8},
                                     {6, 7, 10, 13, 17, 20, 23, 22, 19, 15, 10, 7},
                                     {3, 4, 9, 13, 18, 21, 23, 23, 19, 14, 8, 4},
                                     {-4, -4, 3, 11, 19, 22, 24, 22, 16, 8, 1, -3}};

int32_t ClimateZone(int32_t pais)
{
    switch (pais)
    {
    case E_PAIS_FR:
    case E_PAIS_RO:
    case E_PAIS_AT:
    case E_PAIS_CH:
    case E_PAIS_HU:
    case E_PAIS_AD: return 1;
    case E_PAIS_UK:
    case E_PAIS_EO: return 2;
    case E_PAIS_DE:
    case E_PAIS_NL:
    case E_PAIS_DK:
    case E_PAIS_BE:
    case E_PAIS_CZ:
    case E_PAIS_SI: return 3;
    case E_PAIS_RU:
    case E_PAIS_UA:
    case E_PAIS_BY:
    case E_PAIS_NO:
    case E_PAIS_SE: return 4;
    default: return 0;
    }
}

bool IsIn(int32_t pais, std::initializer_list<int32_t> list)
{
    return std::find(list.begin(), list.end(), pais) != list.end();
}

float Draw() { return static_cast<float>(RandomNext() & 0x7FFF) / 32767.0f; }

bool DrawInvolvesUser(const CQvnDrawDescriptor* draw, const std::vector<CQvnUser*>& users)
{
    if (!draw)
        return false;
    for (CQvnUser* user : users)
    {
        CQvnEquipo* team = user ? user->GetEquipo() : nullptr;
        if (!team)
            continue;
        for (const auto* lists : {&draw->m_arrRollers, &draw->m_arrGroups})
        {
            for (const std::vector<CQvnEquipo*>& list : *lists)
            {
                if (std::find(list.begin(), list.end(), team) != list.end())
                    return true;
            }
        }
    }
    return false;
}
} // namespace

void CQvnMain::AskScreen(const char* name) { GoToScreen(name); }

void CQvnMain::RunDayLoop()
{
    bool newDay = false;
    for (;;)
    {
        SEvento evento{QVN_MAINEVENT_INVALIDEVENT, nullptr, 0, 0};
        PopEvento(evento);
        if (evento.tipo < 0 || evento.tipo > QVN_MAINEVENT_INVALIDEVENT)
            return;
        if (!HandleEvento(evento, newDay))
            return;
    }
}

bool CQvnMain::HandleEvento(const SEvento& evento, bool& newDay)
{
    switch (evento.tipo)
    {
    case QVN_MAINEVENT_PLAY_LOCAL:
    case QVN_MAINEVENT_PLAY_VISITANTE:
    {
        auto* partido = static_cast<CQvnPartido*>(evento.data);
        CQvnEquipo* team = partido ? partido->GetEquipo(evento.tipo == QVN_MAINEVENT_PLAY_LOCAL) : nullptr;
        if (team && team->GetUser())
            SetCurrentUser(team->GetUser());
        IQvnScreen* dia = GetScreen(QvnScreenName::kDiaPartido);
        m_tScreenProperties.Set<CQvEString>("NextScreen", CQvEString(QvnScreenName::kDiaPartido));
        m_tScreenProperties.Set<CQvEString>("Background",
                                            dia ? dia->GetBackgroundName() : IQvnScreen().GetBackgroundName());
        AskScreen(QvnScreenName::kCortinilla);
        return false;
    }
    case QVN_MAINEVENT_PLAYPARTIDO: return false;
    case QVN_MAINEVENT_PLAY_AGAIN:
    {
        auto* partido = static_cast<CQvnPartido*>(evento.data);
        if (!partido)
            return true;
        CQvnEquipo* home = GetEquipo(partido->GetEquipoLocalId());
        CQvnEquipo* away = GetEquipo(partido->GetEquipoVisitanteId());
        if (away && away->GetUser())
        {
            // The pre-match screen shows the gate it expects: the home
            // club's own estimate, else the venue's for the two clubs.
            if (home && home->m_pStadium)
                home->m_pStadium->CalcularAsistenciaLocal(away);
            else if (CQvnStadium* venue = partido->GetStadium())
                venue->CalcularAsistencia(home, away);
            AskScreen(QvnScreenName::kPrevioPartido);
            return false;
        }
        if (home && home->GetUser())
            return true;
        partido->PlayPartido();
        return false;
    }
    case QVN_MAINEVENT_SHOWPANTALLA_EQUIPOSENCOMPETICION:
        m_tScreenProperties.Set<EPais>("Country", static_cast<EPais>(evento.value));
        AskScreen(QvnScreenName::kEquiposEnCompeticiones);
        return false;
    case QVN_MAINEVENT_SHOWPANTALLA_INICIOCOMPETICION:
        m_tScreenProperties.Set<CQvnCompeticion*>("Competicion", static_cast<CQvnCompeticion*>(evento.data));
        AskScreen(QvnScreenName::kComienzoLiga);
        return false;
    case QVN_MAINEVENT_SHOWPANTALLA_FINALCOMPETICION:
    {
        auto* competicion = static_cast<CQvnCompeticion*>(evento.data);
        bool show = QvnGameOptions().bEnableExtraPrizes;
        for (CQvnUser* user : m_vecUsers)
        {
            if (show || !competicion)
                break;
            CQvnEquipo* team = user->GetEquipo();
            if (competicion->m_eTipo == QVN_TIPO_COMPETICION_LIGA && team)
                show = team->m_iPais == competicion->m_iPais && static_cast<int32_t>(team->m_uDivision) == evento.value;
            else if (team)
            {
                TQvEDArray<CQvnCompeticion*> list;
                team->GetCompeticionList(list);
                for (CQvnCompeticion* c : list)
                    show = show || c == competicion;
            }
        }
        if (!show)
            return true;
        m_tScreenProperties.Set<CQvnCompeticion*>("Competicion", competicion);
        m_tScreenProperties.Set<uint8_t>("Division", static_cast<uint8_t>(evento.value));
        m_tScreenProperties.Set<uint8_t>("Group", static_cast<uint8_t>(evento.value2));
        AskScreen(QvnScreenName::kFinalCompeticion);
        return false;
    }
    case QVN_MAINEVENT_SHOWPANTALLA_SORTEOCOMPETICION:
    {
        auto* draw = static_cast<CQvnDrawDescriptor*>(evento.data);
        const bool show =
            !m_vecUsers.empty() && (QvnGameOptions().bEnableExtraDraws || DrawInvolvesUser(draw, m_vecUsers));
        if (!show)
        {
            delete draw;
            return true;
        }
        if (m_tScreenProperties.Has("DrawDescriptor"))
            delete m_tScreenProperties.Get<CQvnDrawDescriptor*>("DrawDescriptor");
        m_tScreenProperties.Set<CQvnDrawDescriptor*>("DrawDescriptor", draw);
        AskScreen(QvnScreenName::kSorteoCompeticiones);
        return false;
    }
    case QVN_MAINEVENT_SHOWPANTALLA_PROMOCION: AskScreen(QvnScreenName::kPromocion); return false;
    case QVN_MAINEVENT_SHOWPANTALLA_OFERTAS:
        // Offers made today, at the season's turn too: the next ones for a manager left without a club come
        // on another day.
        m_tDiaOfertas = m_tCalendario.GetDiaActual();
        m_tScreenProperties.Set<CQvnUser*>("User", static_cast<CQvnUser*>(evento.data));
        AskScreen(QvnScreenName::kOfertasManager);
        return false;
    case QVN_MAINEVENT_SHOWPANTALLA_RESUMENJORNADA: AskScreen(QvnScreenName::kResumenJornada); return false;
    case QVN_MAINEVENT_SHOWPANTALLA:
    {
        auto* screen = static_cast<IQvnScreen*>(evento.data);
        if (screen)
            AskScreen(screen->m_sScreenName.c_str());
        return false;
    }
    case QVN_MAINEVENT_SHOW_EQUIPOSENCOMPETICION:
    {
        // Needs the first user's club; without one the step is skipped.
        CQvnUser* first = m_vecUsers.empty() ? nullptr : m_vecUsers.front();
        CQvnEquipo* team = first ? first->GetEquipo() : nullptr;
        if (!team)
            return true;
        PushEvento(QVN_MAINEVENT_SHOWPANTALLA_EQUIPOSENCOMPETICION, nullptr, team->m_iPais, 0);
        SetCurrentUser(first);
        PushEvento(QVN_MAINEVENT_SHOWPANTALLA, GetScreen(QvnScreenName::kPretemporada), 0, 0);
        PushEvento(QVN_MAINEVENT_DO_PRETEMPORADA, nullptr, 0, 0);
        return true;
    }
    case QVN_MAINEVENT_CHECK_DESPIDOS:
    {
        auto* user = static_cast<CQvnUser*>(evento.data);
        if (!user)
            return true;
        SetCurrentUser(user);
        CQvEString text;
        if (user->CheckDespidos(text))
        {
            m_tScreenProperties.Set<CQvEString>("GameOverMessage", text);
            AskScreen(QvnScreenName::kGameOver);
            return false;
        }
        return true;
    }
    case QVN_MAINEVENT_MANAGE_MANAGERS:
        for (CQvnUser* user : m_vecUsers)
            user->NotificarIngresosTV();
        m_uCurrentUser = 0;
        return false;
    case QVN_MAINEVENT_START_TEMPORADA:
        FireNamed("StartTemporada", CQvProperties());
        CallLuaEvent("StartTemporada");
        return true;
    case QVN_MAINEVENT_FINISH_TEMPORADA:
        for (CQvnCompeticion* c = m_tCompeticiones.GetFirst(); c; c = m_tCompeticiones.GetNext())
        {
            if (c->m_eTipo == QVN_TIPO_COMPETICION_LIGA)
            {
                if (auto* liga = dynamic_cast<CQvnLiga*>(c))
                    liga->FinalTemporada();
            }
        }
        m_tScreenProperties.Set<EPais>("Country", static_cast<EPais>(evento.value));
        AskScreen(QvnScreenName::kFinalTemporada);
        return false;
    case QVN_MAINEVENT_NEW_TEMPORADA: NewTemporada(); return true;
    case QVN_MAINEVENT_CONTINUE:
    {
        IQvnScreen* screen = GetCurrentScreen();
        if (!QvnScreenFrame().NavBarContinue(screen) && screen)
            screen->Continue();
        return false;
    }
    case QVN_MAINEVENT_DO_PRETEMPORADA: DoPretemporada(); return true;
    case QVN_MAINEVENT_INVALIDEVENT: return AdvanceStep(newDay);
    default: return false;
    }
}

bool CQvnMain::AdvanceStep(bool& newDay)
{
    for (;;)
    {
        CQvnPartido* partido = m_tCalendario.GetNextPartidoDelDia();
        if (!partido)
        {
            const CQvnDate& hoy = m_tCalendario.GetDiaActual();
            if (hoy.Month() == 7 && (hoy.Day() == 30 || hoy.Day() == 31))
            {
                // The season ends: every manager's career records it.
                for (CQvnUser* user : m_vecUsers)
                {
                    CQvnCycle* cycle = user->m_pProfile ? user->m_pProfile->GetCurrentCycle() : nullptr;
                    if (cycle)
                        cycle->ActualizarTemporada(user);
                }
                CallLuaEvent("EndTemporada");
                FireNamed("EndTemporada", CQvProperties());
                PushEvento(QVN_MAINEVENT_FINISH_TEMPORADA, nullptr, 0, 0);
                return true;
            }
            // Once a day: a manager who turned every offer down goes on without a club until the next.
            if (!m_tCompeticiones.NingunaEnCurso() && m_tDiaOfertas != hoy)
            {
                bool queued = false;
                for (CQvnUser* user : m_vecUsers)
                {
                    if (!user->GetEquipo())
                    {
                        PushEvento(QVN_MAINEVENT_SHOWPANTALLA_OFERTAS, user, 0, 0);
                        queued = true;
                    }
                }
                if (queued)
                    return true;
            }
            m_tCalendario.IncDay();
            TracePrintf("Pasado IncDay: %s", m_tCalendario.GetDiaActual().GetText().c_str());
            newDay = true;
            const bool parar = m_tCompeticiones.ProcesarDia(m_tCalendario.GetDiaActual());
            DropClashingFriendlies();
            if (parar)
                return true;
            continue;
        }

        if (newDay)
        {
            newDay = false;
            FireNamed("OnDiaPartido", CQvProperties());
            CQvEProfileScope scope("LuaEvent - OnDiaPartido");
            EvalLuaExpression("Events.OnDiaPartido()");
        }
        m_pPartidoActual = partido;
        CQvnEquipo* home = partido->GetEquipoLocal();
        CQvnEquipo* away = partido->GetEquipoVisitante();
        {
            CQvProperties bag;
            bag.Set<CQvnEquipo*>("Equipo", home);
            FireNamed("OnBeforePartido", bag);
            bag.Set<CQvnEquipo*>("Equipo", away);
            FireNamed("OnBeforePartido", bag);
            CQvEProfileScope scope("LuaEvent - OnBeforePartido");
            for (CQvnEquipo* team : {home, away})
            {
                CLuaParams call(nullptr, 0, 1, true, 0);
                if (team && team->BeginLuaEvent("OnBeforePartido", call))
                {
                    LuaPushObject(call, partido, "Partido");
                    call.Call();
                }
            }
        }
        // A listener or script may have dropped the fixture from the day.
        if (m_tCalendario.GetNextPartidoDelDia() != partido)
            continue;
        // A damaged save can list a fixture whose clubs were never set: it cannot be played.
        if (!partido->GetEquipoLocal() || !partido->GetEquipoVisitante())
        {
            TracePrintf("#!ERROR: El partido %d no tiene equipos; no se juega", partido->GetId());
            m_tCalendario.IncPartidoDia();
            continue;
        }
        const bool queued = partido->PlayPartido();
        m_tCalendario.IncPartidoDia();
        ElegirTiempo(home ? home->m_iPais : E_PAIS_SIZE, m_tCalendario.GetDiaActual().Month(), partido->GetFlags());
        if (!queued)
            continue;
        {
            CQvEProfileScope gc("collectgarbage");
            LuaRunString("collectgarbage()");
        }
        return true;
    }
}

void CQvnMain::ElegirTiempo(int32_t pais, int32_t month, uint32_t flags)
{
    const int32_t zone = ClimateZone(pais);
    const int32_t m = std::clamp(month, 1, 12) - 1;
    const int32_t low = kTempLow[zone][m];
    const int32_t high = kTempHigh[zone][m];
    uint32_t span = static_cast<uint32_t>(high - low + 1);
    if (static_cast<int32_t>(span) <= 1)
        span = 1;
    m_iTemperatura = low + static_cast<int32_t>(RandomNext() % span);

    const bool lluvia = Draw() < 0.2f && !(flags & 0x2000u) && QvnGameOptions().iVideoShadowQuality >= 2 &&
                        QvnMatchView().WeatherEffectsAllowed();
    const bool invierno = month >= 11 || month <= 3;
    const bool frio = month >= 10 || month <= 4;
    const bool nieve =
        IsIn(pais, {E_PAIS_RU, E_PAIS_UA, E_PAIS_DK, E_PAIS_LT, E_PAIS_PL, E_PAIS_SE, E_PAIS_NO, E_PAIS_BY, E_PAIS_CZ});
    const bool humedo = IsIn(pais, {E_PAIS_IA, E_PAIS_IE, E_PAIS_IS, E_PAIS_EO, E_PAIS_UK});
    const bool sur = IsIn(pais, {E_PAIS_ES, E_PAIS_FR, E_PAIS_IT, E_PAIS_EL});
    if (invierno && nieve)
    {
        m_iTiempo = 4 + static_cast<int32_t>(RandomNext() & 1u);
        return;
    }
    if (frio && humedo && Draw() < 0.5f)
    {
        m_iTiempo = 6 + static_cast<int32_t>(RandomNext() & 1u);
        return;
    }
    if (frio && sur && Draw() < 0.2f)
    {
        m_iTiempo = 6 + static_cast<int32_t>(RandomNext() & 1u);
        return;
    }
    m_iTiempo = lluvia ? 1 : 0;
}

void CQvnMain::NewTemporada()
{
    m_pPartidoActual = nullptr;
    const int32_t next = m_tCalendario.GetTemporada() + 1;
    m_tCalendario.CreateCalendario(next);
    CQvnPartido::ClearAll();
    m_tCompeticiones.InitTemporada(next);
    // What each club worked out last season is stale now.
    for (const auto& [id, team] : m_mapEquipos)
        if (team)
            team->ClearCache();
    if (m_pEquipoLibres)
        m_pEquipoLibres->ClearCache();
}

void CQvnMain::DoPretemporada() { CQvnAmistosos::ProgramarTemporada(); }

void CQvnMain::DropClashingFriendlies()
{
    CQvnCalendario::TListaPartidos* dia = m_tCalendario.GetMatchDay(m_tCalendario.GetDiaActual());
    if (!dia)
        return;
    std::set<int32_t> juegan;
    for (const CQvnPartido* p : *dia)
        if (p->GetCompeticion() != "amistosa")
        {
            juegan.insert(p->GetEquipoLocalId());
            juegan.insert(p->GetEquipoVisitanteId());
        }
    juegan.erase(-1);
    const CQvnCalendario::TListaPartidos copia = *dia;
    for (CQvnPartido* p : copia)
        if (p->GetCompeticion() == "amistosa" && p->GetEstado() != CQvnPartido::ESTADO_JUGADO &&
            (juegan.count(p->GetEquipoLocalId()) || juegan.count(p->GetEquipoVisitanteId())))
        {
            TracePrintf("#?WARN: amistoso %d anulado: %d y %d juegan otra competicion ese dia", p->GetId(),
                        p->GetEquipoLocalId(), p->GetEquipoVisitanteId());
            m_tCalendario.RemovePartido(p);
            // A record of no clubs: nobody plays it, nothing counts it.
            p->SetEquipoLocalId(-1);
            p->SetEquipoVisitanteId(-1);
        }
}
