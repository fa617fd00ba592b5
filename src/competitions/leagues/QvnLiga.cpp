#include "competitions/leagues/QvnLiga.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "club/QvnEquipo.h"
#include "club/QvnMoral.h"
#include "competitions/base/QvnCompServicios.h"
#include "competitions/base/QvnSorteoEvento.h"
#include "core/QvEProfiler.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "core/QvEventManager.h"
#include "core/QvProperties.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"
#include "matchsim/QvnPartido.h"

// Saved keys: one table for writing and reading.
namespace SavedLiga {
constexpr const char* kFechas = "fechas";
constexpr const char* kWeek = "week";
constexpr const char* kDate = "date";
constexpr const char* kWeekDay = "week_day";
constexpr const char* kGroups = "groups";
constexpr const char* kBag = "bag";
constexpr const char* kPrevSeason = "prev_season";
constexpr const char* kDiv = "div";
constexpr const char* kPos = "pos";
constexpr const char* kPrevRanking = "prev_ranking";
constexpr const char* kDraws = "draws";
constexpr const char* kDivision = "division";
constexpr const char* kGroup = "group";
constexpr const char* kStage = "stage";
} // namespace SavedLiga

using QvnCompSaved::Find;
using QvnCompSaved::NumChildren;
using QvnCompSaved::ReadDate;
using QvnCompSaved::ReadInt;
using QvnCompSaved::ReadUInt;

CQvEString QvnFormatTexto(const char* text, int32_t value)
{
    std::string s = text ? text : "";
    const size_t at = s.find("%d");
    if (at != std::string::npos)
        s.replace(at, 2, std::to_string(value));
    return CQvEString(s.c_str());
}

namespace {
// Definitions write their dates as day/month/year.
CQvnDate ParseFechaDefinicion(const char* text)
{
    int day = 0, month = 0, year = 0;
    char tail = 0;
    if (std::sscanf(text, "%d/%d/%d%c", &day, &month, &year, &tail) != 3)
        return CQvnDate();
    const CQvnDate date(day, month, year);
    return date.IsValidDate() ? date : CQvnDate();
}
} // namespace

CQvnLiga::CQvnLiga(const char* key) : CQvnCompeticion(key) {}

CQvnLiga::~CQvnLiga() { QuitarSorteos(false); }

void CQvnLiga::Reset()
{
    m_bStarted = false;
    SetFinalizada(false);
    m_arrFechasDef.clear();
    m_arrFechas.clear();
    m_arrGrupos.clear();
    m_arrBolsa.clear();
    m_mapPrevSeason.clear();
    m_arrRanking.clear();
}

int32_t CQvnLiga::GetDiaSemana(const char* name)
{
    static const char* const kDias[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
    if (!name || std::strlen(name) < 3)
        return 6;
    for (int32_t i = 0; i < 7; ++i)
    {
        bool same = true;
        for (int k = 0; k < 3 && same; ++k)
            same = std::tolower(static_cast<unsigned char>(name[k])) == kDias[i][k];
        if (same)
            return i;
    }
    return 6;
}

void CQvnLiga::LoadDefinition(const pugi::xml_node& element)
{
    for (pugi::xml_node division : element.child("liga").children("division"))
    {
        std::vector<CQvnEquipo*> teams;
        LeerEquipos(division, teams);
        const unsigned group = division.attribute("group").as_uint(1);
        const unsigned name = division.attribute("name").as_uint(1);
        // Divisions and groups count from 1; 0 or a number past a team's
        // byte fields would misfile every team of the group.
        if (name < 1 || name > 256 || group < 1 || group > 256)
        {
            TracePrintf("#!ERROR: [%s] división [%u] grupo [%u] fuera de rango", m_sNombre.c_str(), name, group);
            continue;
        }
        auto g = std::make_unique<CQvnLeagueGroup>(teams, nullptr, static_cast<int32_t>(name - 1),
                                                   static_cast<int32_t>(group - 1));
        // A zone holds no more places than the group has, and never fewer
        // than none.
        const int32_t plazas = static_cast<int32_t>(teams.size());
        for (pugi::xml_node zone : division.children("zone"))
            g->m_mapZonas[CQvnLeagueGroup::GetZonaFromNombre(zone.attribute("name").as_string(""))] =
                std::clamp(zone.attribute("size").as_int(0), 0, plazas);
        g->CompletarZonas();
        for (pugi::xml_node objective : division.children("objective"))
            g->m_mapObjetivos[CQvnLeagueGroup::GetObjetivoFromNombre(objective.attribute("name").as_string(""))] =
                objective.attribute("position").as_int(0);
        m_arrGrupos.push_back(std::move(g));
    }
    for (pugi::xml_node week : element.children("week"))
    {
        CQvnMatchDay anchor;
        anchor.m_uNumero = static_cast<uint32_t>(week.attribute("num").as_int(0));
        anchor.m_tFecha = ParseFechaDefinicion(week.attribute("date").as_string(""));
        if (!anchor.m_tFecha.IsValidDate())
            TracePrintf("#?WARN: [%s] jornada %u con fecha incorrecta [%s]", m_sNombre.c_str(), anchor.m_uNumero,
                        week.attribute("date").as_string(""));
        anchor.m_iDiaSemana = GetDiaSemana(week.attribute("week_day").as_string(""));
        m_arrFechasDef.push_back(anchor);
    }
    if (m_arrFechasDef.size() >= 2)
        std::stable_sort(m_arrFechasDef.begin(), m_arrFechasDef.end(),
                         [](const CQvnMatchDay& a, const CQvnMatchDay& b) { return a.m_uNumero < b.m_uNumero; });
    UpdatePrevSeason();
}

void CQvnLiga::PenalizarZonaDescenso(CQvnLeagueGroup* group, const CQvnPartido* fixture)
{
    if (!group->IsJornadaJugada(fixture->GetJornada()))
        return;
    const int32_t n = static_cast<int32_t>(group->GetNumEquipos());
    const auto zone = group->m_mapZonas.find(ZONE_Lower_0);
    const int32_t size = zone == group->m_mapZonas.end() ? 0 : zone->second;
    for (int32_t p = std::max(0, n - size); p < n; ++p)
    {
        CQvnEquipo* team = group->GetEquipo(static_cast<uint32_t>(p));
        if (team && team->IsUserManaged())
            QvnComp::Host().ModificarValoracion(team, IQvnCompHost::VALORACION_ZONA_DESCENSO);
    }
}

void CQvnLiga::Recompensar(CQvnEquipo* winner)
{
    if (!winner)
        return;
    CQvnMoral::ModificarGanadaCompeticion(winner, m_sNombre.c_str());
    if (winner->IsUserManaged())
        QvnComp::Host().ModificarValoracion(winner, IQvnCompHost::VALORACION_CAMPEON_LIGA);
}

void CQvnLiga::Promocionar(CQvnEquipo* team, bool up)
{
    if (team && team->IsUserManaged())
        QvnComp::Host().ModificarValoracion(team,
                                            up ? IQvnCompHost::VALORACION_ASCENSO : IQvnCompHost::VALORACION_DESCENSO);
}

void CQvnLiga::OnPartidoJugado(CQvnPartido* fixture)
{
    CQvnLeagueGroup* group = GetGroupEquipo(QvnComp::GetEquipo(fixture->GetEquipoLocalId()));
    if (!group)
    {
        TracePrintf("#!ERROR: [%s] partido %d de un equipo sin grupo", m_sNombre.c_str(), fixture->GetId());
        fixture->SetEstado(CQvnPartido::ESTADO_JUGADO, false);
        return;
    }
    group->RegistrarResultado(fixture);
    fixture->SetEstado(CQvnPartido::ESTADO_JUGADO, false);
    group->Sort();
    PenalizarZonaDescenso(group, fixture);
}

void CQvnLiga::ProcesarPartidoLiga(CQvnPartido* fixture)
{
    CQvnEquipo* home = QvnComp::GetEquipo(fixture->GetEquipoLocalId());
    CQvnEquipo* away = QvnComp::GetEquipo(fixture->GetEquipoVisitanteId());
    CQvnLeagueGroup* group = GetGroupEquipo(home);
    fixture->SetEstado(CQvnPartido::ESTADO_JUGADO, false);
    if (!group)
    {
        TracePrintf("#!ERROR: [%s] partido %d de un equipo sin grupo", m_sNombre.c_str(), fixture->GetId());
        return;
    }
    group->RegistrarResultado(fixture);
    group->Sort();
    if (away && !GetGroupEquipo(away))
        TracePrintf("#?WARN: [%s] el visitante %d no tiene grupo", m_sNombre.c_str(), away->m_iId);
    const uint32_t weeks = group->GetNumJornadas();
    if (!m_bAuxiliar && weeks > 0 && GetCurrentWeek() == weeks && group->IsJornadaJugada(static_cast<int32_t>(weeks)) &&
        group->m_iDivision == 0)
    {
        QvnComp::Host().PushEvento(QvnComp::MAINEVENT_SHOWPANTALLA_FINALCOMPETICION, this, 0, 0);
        Recompensar(group->GetEquipo(0));
    }
    PenalizarZonaDescenso(group, fixture);
}

CQvEString CQvnLiga::GetPartidoInfo(CQvnPartido* fixture)
{
    if (fixture->GetPairingId() == -1)
        return QvnFormatTexto(Translate("PARTIDO_INFO_LIGA"), fixture->GetJornada());
    for (int32_t division = 0; division < 3; ++division)
        if (CQvnTournament* playout = GetPlayOut(division, 0))
        {
            const bool playoutTie =
                static_cast<uint32_t>(fixture->GetPairingId()) >= static_cast<uint32_t>(playout->m_iFirstId);
            return Translate(playoutTie ? "PARTIDO_INFO_DESCENSO" : "PARTIDO_INFO_PROMOCION");
        }
    return Translate("PARTIDO_INFO_PROMOCION");
}

void CQvnLiga::GetInfoCampeon(CQvnEquipo* team, CQvnPartido* /*fixture*/, CQvEString& text, bool& isChampion)
{
    const uint32_t week = GetCurrentWeek();
    const int32_t position = GetPosicionEquipo(team, static_cast<int32_t>(week));
    const CQvnLeagueGroup* group = GetGroupEquipo(team);
    if (position == 0 && group && week >= group->GetNumJornadas())
    {
        text = Translate("PARTIDO_INFO_CAMPEON");
        isChampion = true;
        return;
    }
    text = QvnFormatTexto(Translate("PARTIDO_INFO_LIGA_POS"), position + 1);
    isChampion = false;
}

CQvnEquipo* CQvnLiga::GetPrevCampeon(uint32_t group)
{
    size_t index = 0;
    for (uint32_t g = 0; g < group && g < m_arrGrupos.size(); ++g)
        index += m_arrGrupos[g]->GetNumEquipos();
    return index < m_arrRanking.size() ? m_arrRanking[index] : nullptr;
}

CQvnEquipo* CQvnLiga::GetPrevSubcampeon(uint32_t group)
{
    size_t index = 1;
    for (uint32_t g = 0; g < group && g < m_arrGrupos.size(); ++g)
        index += m_arrGrupos[g]->GetNumEquipos();
    return index < m_arrRanking.size() ? m_arrRanking[index] : nullptr;
}

CQvnDate CQvnLiga::GetFechaInicio() { return m_arrFechasDef.empty() ? CQvnDate() : m_arrFechasDef.front().m_tFecha; }

uint32_t CQvnLiga::GetCurrentWeek() { return GetJornada(QvnComp::GetFechaActual()); }

CQvnEquipo* CQvnLiga::GetWinner(int32_t division, int32_t group)
{
    const CQvnLeagueGroup* g = GetGroup(division, group);
    return g ? g->GetEquipo(0) : nullptr;
}

CQvnEquipo* CQvnLiga::GetSubcampeonGrupo(int32_t division, int32_t group)
{
    const CQvnLeagueGroup* g = GetGroup(division, group);
    return g ? g->GetEquipo(1) : nullptr;
}

void CQvnLiga::UpdateRanking()
{
    m_arrRanking.clear();
    for (const auto& group : m_arrGrupos)
        m_arrRanking.insert(m_arrRanking.end(), group->m_vEquipos.begin(), group->m_vEquipos.end());
}

void CQvnLiga::UpdatePrevSeason()
{
    m_mapPrevSeason.clear();
    for (const auto& group : m_arrGrupos)
        for (size_t j = 0; j < group->m_vEquipos.size(); ++j)
            m_mapPrevSeason[group->m_vEquipos[j]] = {group->m_iDivision, group->m_iGroup, static_cast<int32_t>(j)};
}

namespace {
constexpr int32_t kMaxDivisionNumber = 1 << 16;
} // namespace

void CQvnLiga::GetFinalResult(int32_t division, TFinalResult& out)
{
    out.clear();
    // Divisions are a league's few levels; a number past them (a script's) has no result.
    if (division < 0 || division >= kMaxDivisionNumber)
        return;
    auto findPlace = [this](int32_t d, int32_t g, int32_t p) -> CQvnEquipo* {
        for (const auto& entry : m_mapPrevSeason)
            if (entry.second.m_iDivision == d && entry.second.m_iGroup == g && entry.second.m_iPosicion == p)
                return entry.first;
        return nullptr;
    };
    if (division == 0)
    {
        CQvnEquipo* champion = findPlace(0, 0, 0);
        CQvnEquipo* second = findPlace(0, 0, 1);
        out.emplace_back(champion, RESULT_Campeon);
        out.emplace_back(second, RESULT_Subcampeon);
        std::vector<CQvnEquipo*> europe;
        GetEquiposCopaEuropa(europe);
        for (CQvnEquipo* team : europe)
            if (team != champion && team != second)
                out.emplace_back(team, RESULT_CopaEuropa);
        europe.clear();
        GetEquiposLigaEuropa(europe);
        for (CQvnEquipo* team : europe)
            out.emplace_back(team, RESULT_LigaEuropa);
    }
    auto movedFrom = [&](int32_t groupDivision, int32_t result) {
        for (const auto& group : m_arrGrupos)
            if (group->m_iDivision == groupDivision)
                for (CQvnEquipo* team : group->m_vEquipos)
                    if (GetPrevSeason(team).m_iDivision == division)
                        out.emplace_back(team, result);
    };
    movedFrom(division - 1, RESULT_Ascenso);
    movedFrom(division + 1, RESULT_Descenso);
    bool lowest = true;
    for (const auto& group : m_arrGrupos)
        lowest = lowest && group->m_iDivision != division + 1;
    if (lowest)
    {
        for (CQvnEquipo* team : m_arrBolsa)
            if (m_mapPrevSeason.count(team))
                out.emplace_back(team, RESULT_Descenso);
        for (const auto& group : m_arrGrupos)
            if (group->m_iDivision == division)
                for (CQvnEquipo* team : group->m_vEquipos)
                    if (!m_mapPrevSeason.count(team))
                        out.emplace_back(team, RESULT_Ascenso);
    }
}

CQvnLeagueGroup* CQvnLiga::GetGroup(int32_t division, int32_t group) const
{
    for (const auto& g : m_arrGrupos)
        if (g->m_iDivision == division && g->m_iGroup == group)
            return g.get();
    return nullptr;
}

CQvnLeagueGroup* CQvnLiga::GetGroupEquipo(const CQvnEquipo* team) const
{
    return team ? GetGroup(team->m_uDivision, team->m_uGroup) : nullptr;
}

int32_t CQvnLiga::GetPosicionEquipo(const CQvnEquipo* team, int32_t week)
{
    CQvEProfileScope scope("GetPosicionEquipo");
    if (week == -1)
        week = static_cast<int32_t>(GetCurrentWeek());
    CQvnLeagueGroup* group = GetGroupEquipo(team);
    return group ? group->GetPosicion(team, week) : -1;
}

std::optional<CQvnEquipoLiga> CQvnLiga::GetEquipoLiga(const CQvnEquipo* team, int32_t week)
{
    if (week == -1)
    {
        for (const auto& group : m_arrGrupos)
            if (auto row = group->GetEquipoLiga(team, -1))
                return row;
        return std::nullopt;
    }
    CQvnLeagueGroup* group = GetGroupEquipo(team);
    return group ? group->GetEquipoLiga(team, week) : std::nullopt;
}

SPrevSeason CQvnLiga::GetPrevSeason(const CQvnEquipo* team) const
{
    auto it = m_mapPrevSeason.find(const_cast<CQvnEquipo*>(team));
    return it == m_mapPrevSeason.end() ? SPrevSeason() : it->second;
}

int32_t CQvnLiga::GetDistanciaObjetivo(CQvnEquipo* team, bool lastSeason)
{
    CQvnLeagueGroup* group = nullptr;
    int32_t position = 0;
    if (lastSeason)
    {
        const SPrevSeason prev = GetPrevSeason(team);
        group = GetGroup(prev.m_iDivision, prev.m_iGroup);
        position = prev.m_iPosicion;
    }
    else
    {
        group = GetGroupEquipo(team);
        position = GetPosicion(team);
    }
    if (!group || GetCurrentWeek() == 0)
        return 0;
    const int32_t objective = QvnComp::Host().GetObjetivoEquipo(team, lastSeason);
    return group->m_mapObjetivos[objective] - position;
}

uint32_t CQvnLiga::GetJornada(const CQvnDate& date) const
{
    const auto& anchors = m_arrFechas;
    if (anchors.empty() || date < anchors[0].m_tFecha)
        return 0;
    size_t i = 0;
    for (size_t k = 1; k < anchors.size() && anchors[k].m_tFecha <= date; ++k)
        i = k;
    const int32_t a = anchors[i].m_tFecha.GetWeekOfYear();
    CQvnDate d = date;
    d.PrevWeekDay(anchors[i].m_iDiaSemana);
    const int32_t b = d.GetWeekOfYear();
    int64_t result = int64_t(anchors[i].m_uNumero) + (b - a);
    if (a > b)
    {
        CQvnDate sunday(1, 1, anchors[0].m_tFecha.Year() + 1);
        sunday.NextWeekDay(6);
        CQvnDate next = sunday;
        next.AddToDay(7);
        result += (sunday.GetWeekOfYear() == 53 && next.GetWeekOfYear() == 1) ? 53 : 52;
    }
    if (i + 1 < anchors.size() && result >= int64_t(anchors[i + 1].m_uNumero))
        result = int64_t(anchors[i + 1].m_uNumero) - 1;
    return static_cast<uint32_t>(result);
}

bool CQvnLiga::IsJornadaJugada(int32_t division, int32_t group, int32_t week)
{
    if (week == -1)
        week = static_cast<int32_t>(GetCurrentWeek());
    for (const auto& g : m_arrGrupos)
        if (week > 0 && g->GetNumJornadas() < static_cast<uint32_t>(week))
            return false;
    for (const auto& g : m_arrGrupos)
        if ((division == -1 || g->m_iDivision == division) && (group == -1 || g->m_iGroup == group) &&
            !g->IsJornadaJugada(week))
            return false;
    return true;
}

uint32_t CQvnLiga::CreateFechasTemporada(int32_t year)
{
    m_arrFechas.clear();
    if (m_arrFechasDef.empty())
        return 0;
    const int32_t offset = year - m_arrFechasDef.front().m_tFecha.Year();
    for (const CQvnMatchDay& def : m_arrFechasDef)
    {
        CQvnMatchDay anchor = def;
        anchor.m_tFecha.AddToYear(offset);
        anchor.m_tFecha.NextWeekDay(anchor.m_iDiaSemana);
        m_arrFechas.push_back(anchor);
    }
    return static_cast<uint32_t>(m_arrFechas.size());
}

CQvEString CQvnLiga::GetNombreEventoSorteo(uint32_t division, uint32_t group, int32_t stage) const
{
    return CQvEString::FromFormat("OnSorteo_%s_%u_%u_%s", m_sNombre.c_str(), division, group,
                                  CQvnTournament::GetNombreFaseCorto(stage));
}

void CQvnLiga::AddSorteo(const CQvnDate& date, uint32_t division, uint32_t group, int32_t stage)
{
    CQvnDraw draw;
    draw.m_uDivision = division;
    draw.m_uGroup = group;
    draw.m_eStage = stage;
    draw.m_tFecha = date;
    m_arrSorteos.push_back(draw);
    QvnSorteoEvento::Suscribir(this, date, GetNombreEventoSorteo(division, group, stage).c_str());
}

void CQvnLiga::QuitarSorteos(bool fromCalendar)
{
    for (const CQvnDraw& draw : m_arrSorteos)
        QvnSorteoEvento::Quitar(this, draw.m_tFecha,
                                GetNombreEventoSorteo(draw.m_uDivision, draw.m_uGroup, draw.m_eStage).c_str(),
                                fromCalendar);
}

void CQvnLiga::ClearSorteos()
{
    QuitarSorteos(true);
    m_arrSorteos.clear();
}

void CQvnLiga::SortGroups()
{
    for (const auto& group : m_arrGrupos)
        group->Sort();
}

void CQvnLiga::Save(CQvnJObject* node)
{
    CQvnCompeticion::Save(node);
    CQvnJObject* fechas = node->GetChild(SavedLiga::kFechas);
    fechas->Reset();
    for (const CQvnMatchDay& anchor : m_arrFechas)
    {
        CQvnJObject* item = fechas->AddItem();
        item->GetChild(SavedLiga::kWeek)->SetUInt(anchor.m_uNumero);
        item->GetChild(SavedLiga::kDate)->SetDate(anchor.m_tFecha);
        item->GetChild(SavedLiga::kWeekDay)->SetInt(anchor.m_iDiaSemana);
    }
    CQvnJObject* groups = node->GetChild(SavedLiga::kGroups);
    groups->Reset();
    for (const auto& group : m_arrGrupos)
        group->Save(groups->AddItem());
    CQvnJObject* bag = node->GetChild(SavedLiga::kBag);
    bag->Reset();
    for (const CQvnEquipo* team : m_arrBolsa)
        bag->AddItem()->SetUInt(static_cast<uint32_t>(QvnComp::EquipoId(team)));
    CQvnJObject* prev = node->GetChild(SavedLiga::kPrevSeason);
    prev->Reset();
    for (const auto& entry : m_mapPrevSeason)
    {
        CQvnJObject* item = prev->GetItem(QvnComp::EquipoId(entry.first));
        item->GetChild(SavedLiga::kDiv)->SetUInt(static_cast<uint32_t>(entry.second.m_iDivision));
        item->GetChild(SavedLiga::kPos)->SetUInt(static_cast<uint32_t>(entry.second.m_iPosicion));
    }
    CQvnJObject* ranking = node->GetChild(SavedLiga::kPrevRanking);
    ranking->Reset();
    for (const CQvnEquipo* team : m_arrRanking)
        ranking->AddItem()->SetUInt(static_cast<uint32_t>(QvnComp::EquipoId(team)));
    CQvnJObject* draws = node->GetChild(SavedLiga::kDraws);
    draws->Reset();
    for (const CQvnDraw& draw : m_arrSorteos)
    {
        CQvnJObject* item = draws->AddItem();
        item->GetChild(SavedLiga::kDate)->SetDate(draw.m_tFecha);
        item->GetChild(SavedLiga::kDivision)->SetUInt(draw.m_uDivision);
        item->GetChild(SavedLiga::kGroup)->SetUInt(draw.m_uGroup);
        item->GetChild(SavedLiga::kStage)->SetInt(draw.m_eStage);
    }
}

void CQvnLiga::Load(CQvnJObject* node)
{
    CQvnCompeticion::Load(node);
    // Loading follows the new world's set-up: the saved season replaces it
    // instead of adding to it.
    m_arrFechas.clear();
    m_mapPrevSeason.clear();
    m_arrRanking.clear();
    CQvnJObject* fechas = Find(node, SavedLiga::kFechas);
    for (uint32_t i = 0; i < NumChildren(fechas); ++i)
    {
        CQvnJObject* item = fechas->GetChildAt(i);
        CQvnMatchDay anchor;
        anchor.m_uNumero = ReadUInt(item, SavedLiga::kWeek);
        anchor.m_tFecha = ReadDate(item, SavedLiga::kDate);
        anchor.m_iDiaSemana = ReadInt(item, SavedLiga::kWeekDay);
        m_arrFechas.push_back(anchor);
    }
    CQvnJObject* groups = Find(node, SavedLiga::kGroups);
    // The groups the definition made keep their zones and objectives, which
    // the saved data does not hold; only missing groups are made anew.
    m_arrGrupos.resize(NumChildren(groups));
    for (uint32_t i = 0; i < NumChildren(groups); ++i)
    {
        if (!m_arrGrupos[i])
            m_arrGrupos[i] = std::make_unique<CQvnLeagueGroup>();
        m_arrGrupos[i]->Load(groups->GetChildAt(i));
    }
    auto readTeams = [](CQvnJObject* list, std::vector<CQvnEquipo*>& out) {
        out.clear();
        for (uint32_t i = 0; i < NumChildren(list); ++i)
        {
            const uint32_t id = list->GetChildAt(i)->GetUInt();
            if (CQvnEquipo* team = QvnComp::GetEquipo(static_cast<int32_t>(id)))
                out.push_back(team);
            else
                TracePrintf("#?WARN: Equipo guardado desconocido [%u]", id);
        }
    };
    readTeams(Find(node, SavedLiga::kBag), m_arrBolsa);
    CQvnJObject* prev = Find(node, SavedLiga::kPrevSeason);
    for (uint32_t i = 0; i < NumChildren(prev); ++i)
    {
        CQvnJObject* item = prev->GetChildAt(i);
        if (CQvnEquipo* team = QvnComp::GetEquipo(static_cast<int32_t>(item->GetKey())))
            m_mapPrevSeason[team] = {static_cast<int32_t>(ReadUInt(item, SavedLiga::kDiv)), 0,
                                     static_cast<int32_t>(ReadUInt(item, SavedLiga::kPos))};
    }
    std::vector<CQvnEquipo*> ranking;
    readTeams(Find(node, SavedLiga::kPrevRanking), ranking);
    m_arrRanking.insert(m_arrRanking.end(), ranking.begin(), ranking.end());
    ClearSorteos();
    CQvnJObject* draws = Find(node, SavedLiga::kDraws);
    for (uint32_t i = 0; i < NumChildren(draws); ++i)
    {
        CQvnJObject* item = draws->GetChildAt(i);
        AddSorteo(ReadDate(item, SavedLiga::kDate), ReadUInt(item, SavedLiga::kDivision),
                  ReadUInt(item, SavedLiga::kGroup), ReadInt(item, SavedLiga::kStage));
    }
}
