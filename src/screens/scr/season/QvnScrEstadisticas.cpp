#include "screens/scr/season/QvnScrEstadisticas.h"

#include <algorithm>
#include <set>

#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnStats.h"
#include "assistant/QvnSIP.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "competitions/base/QvnLeagueGroup.h"
#include "core/QvnScreenName.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "screens/QvnUITabla.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/tables/QvnTablaManager.h"

namespace {
int32_t SheetStat(CQvnJugador* j, const char* key) { return j->m_pStats ? j->m_pStats->Get(key) : 0; }

// Highest first by a statistic.
auto ByStat(int32_t (*value)(CQvnJugador*))
{
    return [value](CQvnJugador* a, CQvnJugador* b) { return value(a) > value(b); };
}

int32_t LeagueAssists(CQvnJugador* j) { return SheetStat(j, "AsistenciasGolEnLiga"); }
int32_t LeagueCards(CQvnJugador* j) { return SheetStat(j, "AmarillasEnLiga") + SheetStat(j, "RojasEnLiga"); }
int32_t InjuredDays(CQvnJugador* j) { return SheetStat(j, "DiasLesionado"); }
} // namespace

// --- The tables

CQvnUITablaDescEstadisticas::CQvnUITablaDescEstadisticas(const TQvEDArray<CQvnJugador*>& jugadores, float width,
                                                         float height)
    : CQvnUITablaDescriptorModularJugs(jugadores, "", true, true), m_fWidth(width), m_fHeight(height)
{
}

void CQvnUITablaDescEstadisticas::PushRowArgs(CLuaParams& call, uint32_t row)
{
    if (m_pRows->count == 0)
        return;
    LuaPushObject(call, row < m_pRows->count ? (*m_pRows)[row] : nullptr, "Jugador");
}

// --- The screen

CQvnScrEstadisticas::CQvnScrEstadisticas() : CQvnUIScreen(QvnScreenName::kEstadisticas) {}

bool CQvnScrEstadisticas::IsListedKeeper(CQvnJugador* jugador)
{
    CQvnEquipo* club = jugador ? jugador->GetEquipo() : nullptr;
    if (!club || jugador->GetDemarcacion(0) != QVN_DEMARCACION_PORTERO)
        return false;
    const int32_t played = SheetStat(jugador, "PartidosJugados");
    // Three quarters of the club's matches, rounded up, in whole numbers.
    const int64_t needed = (3 * static_cast<int64_t>(std::max(club->m_iPartidosJugados, 0)) + 3) / 4;
    return played >= 1 && played >= needed;
}

void CQvnScrEstadisticas::GatherCandidates()
{
    for (TQvEDArray<CQvnJugador*>* lista :
         {&m_arrGoleadores, &m_arrPorteros, &m_arrAsistencias, &m_arrAmonestados, &m_arrLesionados, &m_arrDemarcacion})
        lista->SetCount(0);
    if (!g_pQvnMain)
        return;
    for (const auto& [id, j] : g_pQvnMain->m_mapJugadores)
    {
        CQvnEquipo* club = j ? j->GetEquipo() : nullptr;
        if (!club || club->m_iId == 0)
            continue;
        if (SheetStat(j, "Goles") >= 1)
            m_arrGoleadores.Append(j);
        if (IsListedKeeper(j))
            m_arrPorteros.Append(j);
        if (SheetStat(j, "AsistenciasGol") >= 1)
            m_arrAsistencias.Append(j);
        if (SheetStat(j, "Amarillas") + SheetStat(j, "Rojas") >= 1)
            m_arrAmonestados.Append(j);
        if (SheetStat(j, "DiasLesionado") >= 1)
            m_arrLesionados.Append(j);
        if (j->m_tPuntuacion.GetPuntuacion(true, 1) >= 1)
            m_arrDemarcacion.Append(j);
    }
}

void CQvnScrEstadisticas::Init()
{
    m_pTablaGoleadores = m_pTablaPorteros = m_pTablaAsistencias = nullptr;
    m_pTablaDemarcacion = m_pTablaAmonestados = m_pTablaLesionados = nullptr;
    SetLuaField("mainFilter", static_cast<const CQvEUIElement*>(nullptr), "UIElement");
    SetLuaField("countryFilter", static_cast<const CQvEUIElement*>(nullptr), "UIElement");
    m_pTablaManager = new CQvnTablaManager();
    AddElement(m_pTablaManager);
    CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr;
    SetLuaField("team", user ? user->GetEquipo() : nullptr, "Equipo");
    GatherCandidates();

    // Each table starts from the register's first player, as the tables of players do.
    TQvEDArray<CQvnJugador*> first;
    if (g_pQvnMain && !g_pQvnMain->m_mapJugadores.empty() && g_pQvnMain->m_mapJugadores.begin()->second)
        first.Append(g_pQvnMain->m_mapJugadores.begin()->second);
    m_pTablaGoleadores = m_pTablaManager->AddTabla(new CQvnUITablaDescGoleadores(first, 1333.0f, 776.0f), nullptr);
    m_pTablaPorteros = m_pTablaManager->AddTabla(new CQvnUITablaDescPorteros(first, 1275.0f, 776.0f), nullptr);
    m_pTablaAsistencias = m_pTablaManager->AddTabla(new CQvnUITablaDescAsistencias(first, 1333.0f, 776.0f), nullptr);
    m_pTablaDemarcacion = m_pTablaManager->AddTabla(new CQvnUITablaDescDemarcacion(first, 1333.0f, 776.0f), nullptr);
    m_pTablaAmonestados = m_pTablaManager->AddTabla(new CQvnUITablaDescAmonestados(first, 1333.0f, 776.0f), nullptr);
    m_pTablaLesionados = m_pTablaManager->AddTabla(new CQvnUITablaDescLesionados(first, 1333.0f, 776.0f), nullptr);
    const struct
    {
        const char* field;
        CQvnUITabla* tabla;
    } fields[] = {{"goleadores", m_pTablaGoleadores},   {"porteros", m_pTablaPorteros},
                  {"asistencias", m_pTablaAsistencias}, {"demarcacion", m_pTablaDemarcacion},
                  {"amonestados", m_pTablaAmonestados}, {"lesionados", m_pTablaLesionados}};
    for (const auto& f : fields)
    {
        f.tabla->m_Name = CQvEString::FromFormat("stats_%s", f.field);
        SetLuaField(f.field, static_cast<const CQvEUIElement*>(f.tabla), "UITabla");
    }
    CallLua("Init");
    AddEventHandler("OnChangeRank", &OnChangeRank, this);
    BuildStatsSheet();
    CQvnUICabecera::AttachToScreen(this, true);
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->SetScreen(this);
}

void CQvnScrEstadisticas::Reset()
{
    CQvnUIScreen::Reset();
    UnsetCallback("OnChangeRank");
}

void CQvnScrEstadisticas::OnScreenEnter() { PlayScreenIn(); }

void CQvnScrEstadisticas::OnScreenExit(const tDoneFunction& done) { PlayScreenOut(done); }

void CQvnScrEstadisticas::ShowAssistantNotice(CQvnUser* user)
{
    if (CQvnSIP* sip = user ? user->GetSIP() : nullptr)
        sip->AddMessage(14001, CQvnSIP::CParams(), false);
}

void CQvnScrEstadisticas::OnChangeRank(CQvEUIElement* /*sender*/, void* screen)
{
    static_cast<CQvnScrEstadisticas*>(screen)->BuildStatsSheet();
}

CQvnLeagueGroup* CQvnScrEstadisticas::SelectedGroup()
{
    CLuaCall call = PrepareLuaCall("GetSelectedGroup");
    lua_State* L = call.m_pL;
    if (!L)
        return nullptr;
    const int base = call.m_iTop - 1;
    call.Call();
    // Anything but a league group (nil, another object, a plain value) is no group.
    auto* group = lua_gettop(L) > base ? static_cast<CQvnLeagueGroup*>(call.GetObject("LeagueGroup")) : nullptr;
    lua_settop(L, base);
    return group;
}

std::vector<CQvnJugador*> CQvnScrEstadisticas::InGroup(const TQvEDArray<CQvnJugador*>& lista, CQvnLeagueGroup* group)
{
    std::vector<CQvnJugador*> out;
    if (!group)
        return out;
    const std::set<const CQvnEquipo*> clubs(group->m_vEquipos.begin(), group->m_vEquipos.end());
    for (CQvnJugador* j : lista)
        if (j && clubs.count(j->GetEquipo()))
            out.push_back(j);
    return out;
}

void CQvnScrEstadisticas::BuildStatsSheet()
{
    CQvnLeagueGroup* group = SelectedGroup();
    if (!group)
    {
        CallLua("BuildStatsSheet");
        return;
    }
    // The group's players are taken before any script runs: the comparators run the scripts.
    std::vector<CQvnJugador*> goleadores = InGroup(m_arrGoleadores, group);
    std::vector<CQvnJugador*> porteros = InGroup(m_arrPorteros, group);
    std::vector<CQvnJugador*> asistencias = InGroup(m_arrAsistencias, group);
    std::vector<CQvnJugador*> amonestados = InGroup(m_arrAmonestados, group);
    std::vector<CQvnJugador*> lesionados = InGroup(m_arrLesionados, group);
    const std::vector<CQvnJugador*> demarcacion = InGroup(m_arrDemarcacion, group);
    QvnSortPlayersStrict(goleadores,
                         [](CQvnJugador* a, CQvnJugador* b) { return QvnLuaRanksBefore("IsBetterScorer", a, b); });
    QvnSortPlayersStrict(porteros,
                         [](CQvnJugador* a, CQvnJugador* b) { return QvnLuaRanksBefore("IsBetterKeeper", a, b); });
    QvnSortPlayersStrict(asistencias, ByStat(&LeagueAssists));
    QvnSortPlayersStrict(amonestados, ByStat(&LeagueCards));
    QvnSortPlayersStrict(lesionados, ByStat(&InjuredDays));
    for (std::vector<CQvnJugador*>* lista : {&goleadores, &porteros, &asistencias, &amonestados, &lesionados})
        if (lista->size() > kMaxRows)
            lista->resize(kMaxRows);
    Publish(m_pTablaGoleadores, goleadores, "showGoleadores");
    Publish(m_pTablaPorteros, porteros, "showPorteros");
    Publish(m_pTablaAsistencias, asistencias, "showAsistencias");
    Publish(m_pTablaAmonestados, amonestados, "showAmonestados");
    Publish(m_pTablaLesionados, lesionados, "showLesionados");
    Publish(m_pTablaDemarcacion, demarcacion, "showDemarcacion");
    CallLua("BuildStatsSheet");
}

void CQvnScrEstadisticas::Publish(CQvnUITabla* tabla, const std::vector<CQvnJugador*>& lista, const char* flag)
{
    SetLuaField(flag, !lista.empty());
    auto* descriptor = tabla ? dynamic_cast<CQvnUITablaDescEstadisticas*>(tabla->GetDescriptor()) : nullptr;
    if (lista.empty() || !descriptor)
        return;
    descriptor->m_arrRows.SetCount(0);
    for (CQvnJugador* j : lista)
        descriptor->m_arrRows.Append(j);
    descriptor->m_pRows = &descriptor->m_arrRows;
    descriptor->ClearRowObjects();
    tabla->Reinit();
}
