#include "competitions/cups/QvnCopa.h"

#include <pugixml.hpp>

#include <algorithm>

#include "club/QvnEquipo.h"
#include "competitions/base/QvnCompServicios.h"
#include "competitions/base/QvnLeagueGroup.h"
#include "competitions/base/QvnSorteoEvento.h"
#include "competitions/leagues/QvnLiga.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "core/QvEventManager.h"
#include "core/QvProperties.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"
#include "matchsim/QvnPartido.h"

// Saved keys: one table for writing and reading.
namespace SavedCopa {
constexpr const char* kCampeon = "campeon";
constexpr const char* kSubcampeon = "subcampeon";
constexpr const char* kTournament = "tournament";
constexpr const char* kDraws = "draws";
constexpr const char* kDate = "date";
constexpr const char* kStage = "stage";
constexpr const char* kStadium = "stadium";
constexpr const char* kCurrentStage = "current_stage";
} // namespace SavedCopa

using QvnCompSaved::Find;
using QvnCompSaved::NumChildren;
using QvnCompSaved::ReadDate;
using QvnCompSaved::ReadInt;
using QvnCompSaved::ReadUInt;

namespace {
bool Contains(const std::vector<CQvnEquipo*>& list, const CQvnEquipo* team)
{
    return std::find(list.begin(), list.end(), team) != list.end();
}

CQvnEquipo* ReadEquipo(CQvnJObject* node, const char* name)
{
    CQvnJObject* child = Find(node, name);
    if (!child)
        return nullptr;
    const uint32_t id = child->GetUInt();
    return id == 0xFFFFFFFFu ? nullptr : QvnComp::GetEquipo(static_cast<int32_t>(id));
}
} // namespace

CQvnCopa::CQvnCopa(const char* key) : CQvnCompeticion(key) {}

CQvnCopa::~CQvnCopa() { QuitarSorteos(false); }

void CQvnCopa::Reset()
{
    CQvnCompeticion::Reset();
    m_tournament.Clear();
    m_pCampeon = nullptr;
    m_pSubcampeon = nullptr;
    m_pEstadioFinal = nullptr;
    m_eFaseActual = CQvnTournament::E_FASE_NINGUNA;
}

void CQvnCopa::LoadDefinition(const pugi::xml_node& element)
{
    const pugi::xml_node copa = element.child("copa");
    const int32_t holder = copa.child("campeon").text().as_int(0);
    const int32_t second = copa.child("subcampeon").text().as_int(0);
    // A missing id reads 0, the free-agents club: no holder, no venue.
    m_pCampeon = holder > 0 ? QvnComp::GetEquipo(holder) : nullptr;
    m_pSubcampeon = second > 0 ? QvnComp::GetEquipo(second) : nullptr;
    if (!m_pCampeon || !m_pSubcampeon)
        TracePrintf("#?WARN: [%s] campeón [%d] o subcampeón [%d] desconocido", m_sNombre.c_str(), holder, second);
    const int32_t venue = copa.child("estadio_final").child("equipo").text().as_int(0);
    m_pEstadioFinal = venue > 0 ? QvnComp::Host().GetEstadioEquipo(venue) : nullptr;
}

// ---------------------------------------------------------------------------
// Draws

CQvEString CQvnCopa::GetNombreEventoSorteo(int32_t stage) const
{
    return CQvEString::FromFormat("OnSorteo_%s_%s", m_sNombre.c_str(), CQvnTournament::GetNombreFaseCorto(stage));
}

void CQvnCopa::AddSorteo(const CQvnDate& date, int32_t stage)
{
    CQvnDraw draw;
    draw.m_eStage = stage;
    draw.m_tFecha = date;
    m_arrSorteos.push_back(draw);
    QvnSorteoEvento::Suscribir(this, date, GetNombreEventoSorteo(stage).c_str());
}

void CQvnCopa::QuitarSorteos(bool fromCalendar)
{
    for (const CQvnDraw& draw : m_arrSorteos)
        QvnSorteoEvento::Quitar(this, draw.m_tFecha, GetNombreEventoSorteo(draw.m_eStage).c_str(), fromCalendar);
}

void CQvnCopa::ClearSorteos()
{
    QuitarSorteos(true);
    m_arrSorteos.clear();
}

void CQvnCopa::OnSorteo(const CQvProperties& bag)
{
    const CQvnDate day = bag.Get<CQvnDate>("Day");
    const std::vector<CQvnDraw> draws = m_arrSorteos;
    for (const CQvnDraw& draw : draws)
    {
        if (!(draw.m_tFecha == day))
            continue;
        auto it = m_tournament.m_mapStages.find(draw.m_eStage);
        CQvnStage* stage = it == m_tournament.m_mapStages.end() ? nullptr : &it->second;
        QvnComp::Host().PushEvento(QvnComp::MAINEVENT_SHOWPANTALLA_SORTEOCOMPETICION,
                                   new CQvnDrawDescriptor(this, stage), 0, 0);
    }
}

// ---------------------------------------------------------------------------
// Season set-up

void CQvnCopa::EmpezarTemporada()
{
    m_bStarted = false;
    SetFinalizada(false);
    ClearSorteos();
    m_tournament.Clear();
    m_eFaseActual = CQvnTournament::E_FASE_NINGUNA;
}

CQvnLiga* CQvnCopa::GetLigaTemporada(int32_t country) const
{
    CQvnLiga* league = QvnComp::Host().GetLiga(country);
    if (!league)
        TracePrintf("#!ERROR: [%s] sin liga: la copa no tiene temporada", m_sNombre.c_str());
    return league;
}

void CQvnCopa::CrearTemporada(int32_t country, int32_t drawWeek, int32_t drawStage, const SFaseCopa* stages,
                              size_t count)
{
    EmpezarTemporada();
    const CQvnLiga* league = GetLigaTemporada(country);
    if (!league)
        return;
    AddSorteo(CQvnLeagueGroup::GetFechaJornada(drawWeek, league->m_arrFechas), drawStage);
    CrearFases(league, stages, count, EFechaCopa::DayAfter);
}

CQvnDate CQvnCopa::GetFechaFase(const CQvnLiga* league, int32_t week, int32_t weekDay, EFechaCopa rule)
{
    CQvnDate date = CQvnLeagueGroup::GetFechaJornada(week, league->m_arrFechas);
    if (!date.IsValidDate())
        return date;
    if (rule == EFechaCopa::DayAfter)
        date.IncDay();
    date.NextWeekDay(weekDay);
    return date;
}

void CQvnCopa::CrearFases(const CQvnLiga* league, const SFaseCopa* stages, size_t count, EFechaCopa rule,
                          const CQvnDate& firstDate)
{
    for (size_t i = 0; i < count; ++i)
    {
        const SFaseCopa& f = stages[i];
        CQvnDate date = GetFechaFase(league, f.week, f.weekDay, rule);
        if (i == 0 && firstDate.IsValidDate())
            date = firstDate;
        CQvnDate second = date;
        if (f.secondLeg > 0)
            second = GetFechaFase(league, f.secondLeg, f.weekDay, rule);
        else
            second.AddWeeks(1);
        // A stage without a calendar day would put fixtures nowhere.
        if (!date.IsValidDate() || !second.IsValidDate())
        {
            TracePrintf("#!ERROR: [%s] sin fecha para la fase %s", m_sNombre.c_str(),
                        CQvnTournament::GetNombreFaseCorto(f.stage));
            continue;
        }
        CQvnStage stage(f.name, f.advance, 0);
        for (uint32_t k = 0; k < f.ties; ++k)
        {
            CQvnPairing tie;
            const uint32_t legs = f.secondLeg ? CQvnPartido::FLAG_IDA : 0u;
            tie.m_pIda = QvnComp::AddPartido(date, nullptr, nullptr, f.flags | legs, m_sNombre.c_str(), 0);
            if (f.secondLeg)
                tie.m_pVuelta = QvnComp::AddPartido(second, nullptr, nullptr, f.flags | CQvnPartido::FLAG_VUELTA,
                                                    m_sNombre.c_str(), 0);
            if (f.stadium)
            {
                tie.m_pIda->SetEstadio(m_pEstadioFinal);
                if (tie.m_pVuelta)
                    tie.m_pVuelta->SetEstadio(m_pEstadioFinal);
            }
            stage.AddPairing(tie);
        }
        m_tournament.SetStage(f.stage, stage);
    }
    m_tournament.AsignarIds(0);
}

// ---------------------------------------------------------------------------
// Played fixtures

void CQvnCopa::FireEvento(const char* name, CQvnPairing* tie, int32_t stage, CQvnEquipo* team)
{
    QvnFireEventoCompeticion(name, this, tie, stage, team);
}

bool CQvnCopa::CerrarFinal()
{
    CQvnPairing* final = m_tournament.GetPairing(m_tournament.m_iFirstId);
    if (!final || !final->GetWinner())
        return false;
    m_pCampeon = final->GetWinner();
    m_pSubcampeon = final->GetLoser();
    SetFinalizada(true);
    return true;
}

bool CQvnCopa::AvanzarFase(bool announce)
{
    auto it = m_tournament.m_mapStages.find(m_eFaseActual);
    if (it == m_tournament.m_mapStages.end() || !it->second.IsCompleta())
        return false;
    if (announce)
    {
        TracePrintf("Fase finalizada: %s:%s", m_sNombre.c_str(), CQvnTournament::GetNombreFaseCorto(m_eFaseActual));
        FireEvento("OnEndStage", nullptr, m_eFaseActual, nullptr);
    }
    std::vector<CQvnEquipo*> winners;
    for (const CQvnPairing& tie : it->second.m_arrPairings)
        winners.push_back(tie.GetWinner());
    const int32_t next = m_tournament.GetSiguienteFase(m_eFaseActual);
    if (next == m_eFaseActual)
        return false;
    m_eFaseActual = next;
    m_tournament.GetStage(next).SetEquipos(winners);
    return true;
}

void CQvnCopa::OnPartidoJugado(CQvnPartido* fixture)
{
    CQvnPairing* tie = m_tournament.GetPairing(fixture->GetPairingId());
    if (!tie)
    {
        TracePrintf("#!ERROR: [%s] partido %d sin eliminatoria", m_sNombre.c_str(), fixture->GetId());
        return;
    }
    CQvnEquipo* winner = ResolverPairing(tie, true);
    if (fixture->GetEstado() != CQvnPartido::ESTADO_JUGADO)
        return;
    if (fixture == tie->m_pIda && tie->m_pVuelta)
        return;
    // Listeners may change the cup: nothing of the tie is read after the first event.
    const int32_t stage = m_eFaseActual;
    CQvnEquipo* loser = tie->GetLoser();
    FireEvento("OnPairingSolved", tie, stage, nullptr);
    FireEvento("OnEquipoEliminado", nullptr, stage, loser);
    if (!CerrarFinal())
        AvanzarFase(true);

    CQvnEquipo* home = QvnComp::GetEquipo(fixture->GetEquipoLocalId());
    CQvnEquipo* away = QvnComp::GetEquipo(fixture->GetEquipoVisitanteId());
    const bool managed = (home && home->IsUserManaged()) || (away && away->IsUserManaged());
    if (!managed || m_bFinished)
        return;
    CQvnEquipo* user = QvnComp::Host().GetCurrentEquipo();
    if (user && user == winner)
        QvnComp::Host().AddMensajeUsuario(1073);
    else if (QvnComp::Host().GetObjetivoCopa(user) <= m_eFaseActual)
        QvnComp::Host().AddMensajeUsuario(1074);
}

// ---------------------------------------------------------------------------
// Positions and texts

CQvnPairing* CQvnCopa::GetFinal()
{
    CQvnPairing* final = m_tournament.GetPairing(m_tournament.m_iFirstId);
    return final ? final : CQvnCompeticion::GetFinal();
}

int32_t CQvnCopa::GetPosicion(CQvnEquipo* team)
{
    const int32_t stage = m_tournament.GetFaseEquipo(team);
    if (stage == CQvnTournament::E_FASE_NINGUNA)
        return -1;
    if (stage > 0)
        return 100 + stage;
    const CQvnPairing* final = GetFinal();
    if (final->GetWinner() && final->HasEquipo(team))
        return final->GetWinner() == team ? 0 : 1;
    return 100;
}

void CQvnCopa::GetInfoCampeon(CQvnEquipo* team, CQvnPartido* /*fixture*/, CQvEString& text, bool& isChampion)
{
    const int32_t position = GetPosicion(team);
    isChampion = false;
    if (position == 0)
    {
        text = Translate("PARTIDO_INFO_CAMPEON");
        isChampion = GetFinal()->GetWinner() == team;
    }
    else if (position == 1)
        text = Translate("PARTIDO_INFO_SUBCAMPEON");
    else
        text = CQvnTournament::GetNombreFase(CQvnTournament::GetFaseFromPosicion(position));
}

CQvEString CQvnCopa::GetPartidoInfo(CQvnPartido* fixture)
{
    CQvEString text = CQvnTournament::GetNombreFase(fixture->GetStageId());
    if (fixture->IsReplay())
    {
        text += " ";
        text += Translate("PARTIDO_INFO_REPLAY");
    }
    return text;
}

CQvnPartido* CQvnCopa::GetPartidoIda(CQvnPartido* fixture)
{
    CQvnPairing* tie = fixture ? m_tournament.GetPairing(fixture->GetPairingId()) : nullptr;
    return tie && tie->m_pVuelta == fixture ? tie->m_pIda : nullptr;
}

void CQvnCopa::GetRondaActual(CQvnTournament::SRonda& out)
{
    out.m_eStage = m_eFaseActual;
    out.m_bSecondHalf = false;
}

// ---------------------------------------------------------------------------
// European league place

void CQvnCopa::GetClasificadosLiga(std::vector<CQvnEquipo*>& a, std::vector<CQvnEquipo*>& b)
{
    a.clear();
    b.clear();
    if (CQvnLiga* league = QvnComp::Host().GetLiga(m_iPais))
    {
        league->GetEquiposCopaEuropa(a);
        league->GetEquiposLigaEuropa(b);
    }
    if (CQvnEquipo* holder = QvnComp::Host().GetCampeonCopaEuropa())
        a.push_back(holder);
}

void CQvnCopa::AddClasificadoEuropa(std::vector<CQvnEquipo*>& list)
{
    std::vector<CQvnEquipo*> a, b;
    GetClasificadosLiga(a, b);
    CQvnEquipo* holder = GetUltimoCampeon();
    if (holder && !Contains(a, holder) && !Contains(b, holder))
        list.push_back(holder);
}

void CQvnCopa::AddSubcampeonEuropa(std::vector<CQvnEquipo*>& list, bool onlyWhenHolderInCup)
{
    std::vector<CQvnEquipo*> a, b;
    GetClasificadosLiga(a, b);
    CQvnEquipo* holder = GetUltimoCampeon();
    if (!holder)
        return;
    if (!Contains(a, holder) && !Contains(b, holder))
    {
        list.push_back(holder);
        return;
    }
    if (onlyWhenHolderInCup && !Contains(a, holder))
        return;
    CQvnEquipo* second = GetUltimoSubcampeon();
    if (second && !Contains(a, second) && !Contains(b, second))
        list.push_back(second);
}

// ---------------------------------------------------------------------------
// Saved data

void CQvnCopa::Save(CQvnJObject* node)
{
    CQvnCompeticion::Save(node);
    node->GetChild(SavedCopa::kCampeon)->SetUInt(static_cast<uint32_t>(QvnComp::EquipoId(m_pCampeon)));
    node->GetChild(SavedCopa::kSubcampeon)->SetUInt(static_cast<uint32_t>(QvnComp::EquipoId(m_pSubcampeon)));
    m_tournament.Save(node->GetChild(SavedCopa::kTournament));
    CQvnJObject* draws = node->GetChild(SavedCopa::kDraws);
    draws->Reset();
    for (const CQvnDraw& draw : m_arrSorteos)
    {
        CQvnJObject* item = draws->AddItem();
        item->GetChild(SavedCopa::kDate)->SetDate(draw.m_tFecha);
        item->GetChild(SavedCopa::kStage)->SetInt(draw.m_eStage);
    }
    const int32_t stadiumOwner = QvnComp::Host().GetEquipoEstadio(m_pEstadioFinal);
    node->GetChild(SavedCopa::kStadium)->SetUInt(static_cast<uint32_t>(stadiumOwner));
    node->GetChild(SavedCopa::kCurrentStage)->SetInt(m_eFaseActual);
}

void CQvnCopa::Load(CQvnJObject* node)
{
    CQvnCompeticion::Load(node);
    m_pCampeon = ReadEquipo(node, SavedCopa::kCampeon);
    m_pSubcampeon = ReadEquipo(node, SavedCopa::kSubcampeon);
    m_tournament.Clear();
    if (CQvnJObject* tournament = Find(node, SavedCopa::kTournament))
        m_tournament.Load(tournament);
    ClearSorteos();
    CQvnJObject* draws = Find(node, SavedCopa::kDraws);
    for (uint32_t i = 0; i < NumChildren(draws); ++i)
        AddSorteo(ReadDate(draws->GetChildAt(i), SavedCopa::kDate), ReadInt(draws->GetChildAt(i), SavedCopa::kStage));
    CQvnJObject* stadium = Find(node, SavedCopa::kStadium);
    m_pEstadioFinal = stadium ? QvnComp::Host().GetEstadioEquipo(static_cast<int32_t>(stadium->GetUInt())) : nullptr;
    const int32_t stage = ReadInt(node, SavedCopa::kCurrentStage);
    m_eFaseActual = Find(node, SavedCopa::kCurrentStage) ? stage : CQvnTournament::E_FASE_NINGUNA;
}
