#include "competitions/leagues/QvnLigasNacionales.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <string>

#include "club/QvnEquipo.h"
#include "club/ports/QvnCalendarPort.h"
#include "competitions/base/QvnCompServicios.h"
#include "competitions/base/QvnEquipoSorter.h"
#include "competitions/cups/QvnCopa.h"
#include "core/QvECrc32.h"
#include "core/QvETrace.h"
#include "core/QvProperties.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"
#include "matchsim/QvnPartido.h"

using QvnCompSaved::Find;
using QvnCompSaved::NumChildren;

namespace {
constexpr const char* kPlayOff = "playoff";
constexpr const char* kFasePlayOff = "$COMPETICION_FASE_PLAYOFF";
constexpr int32_t kDomingo = 6;
constexpr int32_t kMiercoles = 2;

bool Contiene(const std::vector<CQvnEquipo*>& list, const CQvnEquipo* team)
{
    return team && std::find(list.begin(), list.end(), team) != list.end();
}

CQvnDate DiaSiguiente(CQvnDate date)
{
    if (date.IsValidDate())
        date.IncDay();
    return date;
}

CQvnDate HastaDia(CQvnDate date, int32_t weekDay)
{
    if (date.IsValidDate())
        date.NextWeekDay(weekDay);
    return date;
}
} // namespace

// ---------------------------------------------------------------------------
// Shared

CQvnLigaNacional::CQvnLigaNacional(const char* key, int32_t country, const char* reserve, uint8_t reserveByte,
                                   uint32_t k, uint32_t m, ERegCopa rule)
    : CQvnLiga(key), m_szReserva(reserve), m_uDivReserva(reserveByte), m_uPlazasCopa(k), m_uPlazasLiga(m),
      m_eReglaCopa(rule)
{
    m_eTipo = QVN_TIPO_COMPETICION_LIGA;
    m_iPais = country;
}

void CQvnLigaNacional::LoadDefinition(const pugi::xml_node& element)
{
    CQvnLiga::LoadDefinition(element);
    m_arrBolsa.clear();
    for (pugi::xml_node division : element.child("liga").children("division"))
        if (std::strcmp(division.attribute("name").as_string(""), m_szReserva) == 0)
        {
            std::vector<CQvnEquipo*> teams;
            LeerEquipos(division, teams);
            m_arrBolsa.insert(m_arrBolsa.end(), teams.begin(), teams.end());
        }
    // The reserve division is not played: its teams live in the bag only
    // and had no place in last season's table.
    std::erase_if(m_arrGrupos, [this](const auto& g) { return g->m_iDivision == m_uDivReserva; });
    for (CQvnEquipo* team : m_arrBolsa)
        QvnComp::EquipoSetLiga(team, m_uDivReserva, 0);
    UpdatePrevSeason();
    InstalarComparadores();
}

void CQvnLigaNacional::Save(CQvnJObject* node)
{
    CQvnLiga::Save(node);
    const std::vector<CQvnTournament*> tournaments = GetTorneosPlayOff();
    if (tournaments.empty())
        return;
    CQvnJObject* list = node->GetChild(kPlayOff);
    list->Reset();
    for (const CQvnTournament* t : tournaments)
        t->Save(list->AddItem());
}

void CQvnLigaNacional::Load(CQvnJObject* node)
{
    CQvnLiga::Load(node);
    InstalarComparadores();
    SortGroups();
    const std::vector<CQvnTournament*> tournaments = GetTorneosPlayOff();
    CQvnJObject* list = Find(node, kPlayOff);
    for (size_t i = 0; i < tournaments.size(); ++i)
    {
        tournaments[i]->Clear();
        if (i < NumChildren(list))
            tournaments[i]->Load(list->GetChildAt(static_cast<uint32_t>(i)));
    }
}

CQvnEquipo* CQvnLigaNacional::GetEquipoPos(int32_t division, int32_t group, uint32_t position) const
{
    const CQvnLeagueGroup* g = GetGroup(division, group);
    return g ? g->GetEquipo(position) : nullptr;
}

void CQvnLigaNacional::SetPrevSeason(CQvnEquipo* team, int32_t division, int32_t position)
{
    if (!team)
        return;
    SPrevSeason& prev = m_mapPrevSeason[team];
    prev.m_iDivision = division;
    prev.m_iPosicion = position;
}

CQvnLigaNacional::TPlazas CQvnLigaNacional::GetPlazasPrimeraTemporada() const
{
    const CQvnLeagueGroup* top = GetGroup(0, 0);
    const CQvnLeagueGroup* second = GetGroup(1, 0);
    TPlazas places;
    if (!top || !second)
        return places;
    const int32_t n0 = static_cast<int32_t>(top->GetNumEquipos());
    for (int32_t i = 0; i < 3; ++i)
    {
        places.push_back({top->GetEquipo(static_cast<uint32_t>(n0 - 3 + i)), {1, 0, i}});
        places.push_back({second->GetEquipo(static_cast<uint32_t>(i)), {0, 0, n0 - 3 + i}});
    }
    return places;
}

// Places are worked out first and written afterwards, so that a team named
// twice keeps the later place.
void CQvnLigaNacional::AplicarPlazas(const TPlazas& places)
{
    for (const auto& [team, prev] : places)
        SetPrevSeason(team, prev.m_iDivision, prev.m_iPosicion);
}

void CQvnLigaNacional::MarcarPrimeraTemporada()
{
    TPlazas places = GetPlazasPrimeraTemporada();
    if (places.empty())
        return;
    const CQvnLeagueGroup* second = GetGroup(1, 0);
    const int32_t n1 = static_cast<int32_t>(second->GetNumEquipos());
    for (int32_t i = 0; i < 3; ++i)
        places.push_back({second->GetEquipo(static_cast<uint32_t>(n1 - 3 + i)), {2, 0, i}});
    AplicarPlazas(places);
}

void CQvnLigaNacional::IniciarTemporada(int32_t year, const char* className, bool clearDraws)
{
    TracePrintf("#>%s::InitTemporada %d", className, year);
    if (year == QvnCalendarPort().GetTemporadaInicial())
    {
        UpdateRanking();
        UpdatePrevSeason();
        MarcarPrimeraTemporada();
    }
    m_bStarted = false;
    SetFinalizada(false);
    CreateFechasTemporada(year);
    if (clearDraws)
        ClearSorteos();
    for (const auto& group : m_arrGrupos)
        group->GenerarCalendario(m_arrFechas, GetParejasFijas(*group), m_sNombre.c_str());
}

void CQvnLigaNacional::CerrarTemporada(const std::vector<CQvnTournament*>& tournaments)
{
    int32_t id = 0;
    for (CQvnTournament* t : tournaments)
        id = t->AsignarIds(id);
    QvnShuffle(m_arrBolsa);
}

void CQvnLigaNacional::CrearFase(CQvnTournament& tournament, int32_t code, const char* name, int32_t advance,
                                 uint32_t ties, const CQvnDate& first, uint32_t firstFlags, const CQvnDate* second,
                                 uint32_t secondFlags, const uint32_t* firstTieFlags)
{
    // A round without a calendar day would put its fixtures nowhere.
    if (!first.IsValidDate() || (second && !second->IsValidDate()))
    {
        TracePrintf("#!ERROR: [%s] sin fecha para la fase %s", m_sNombre.c_str(),
                    CQvnTournament::GetNombreFaseCorto(code));
        return;
    }
    CQvnStage stage(name, advance, 0);
    for (uint32_t k = 0; k < ties; ++k)
    {
        CQvnPairing tie;
        const bool own = k == 0 && firstTieFlags;
        tie.m_pIda =
            QvnComp::AddPartido(first, nullptr, nullptr, own ? firstTieFlags[0] : firstFlags, m_sNombre.c_str(), 0);
        if (second)
            tie.m_pVuelta = QvnComp::AddPartido(*second, nullptr, nullptr, own ? firstTieFlags[1] : secondFlags,
                                                m_sNombre.c_str(), 0);
        stage.AddPairing(tie);
    }
    tournament.SetStage(code, stage);
}

void CQvnLigaNacional::Colocar(int32_t division, int32_t group, uint32_t position, CQvnEquipo* team)
{
    CQvnLeagueGroup* g = GetGroup(division, group);
    // An undecided play-off leaves no team to move: the place keeps its team.
    if (!g || !team)
    {
        TracePrintf("#!ERROR: [%s] sin equipo para la posición %u de la división %d", m_sNombre.c_str(), position,
                    division);
        return;
    }
    g->ReplaceEquipo(position, team);
}

void CQvnLigaNacional::PonerEnBolsa(size_t index, CQvnEquipo* team, uint8_t group)
{
    if (index >= m_arrBolsa.size() || !team)
    {
        TracePrintf("#!ERROR: [%s] la bolsa no tiene la entrada %zu", m_sNombre.c_str(), index);
        return;
    }
    m_arrBolsa[index] = team;
    QvnComp::EquipoSetLiga(team, m_uDivReserva, group);
}

void CQvnLigaNacional::AnunciarCampeon(int32_t value, int32_t value2, CQvnEquipo* winner)
{
    QvnComp::Host().PushEvento(QvnComp::MAINEVENT_SHOWPANTALLA_FINALCOMPETICION, this, value, value2);
    Recompensar(winner);
}

bool CQvnLigaNacional::TomarOrdenes(std::vector<CQvnEquipo*>& o0, std::vector<CQvnEquipo*>& o1, size_t minBag)
{
    UpdatePrevSeason();
    const CQvnLeagueGroup* top = GetGroup(0, 0);
    const CQvnLeagueGroup* second = GetGroup(1, 0);
    if (!top || !second || m_arrBolsa.size() < minBag || top->GetNumEquipos() < 3 || second->GetNumEquipos() < 8)
    {
        TracePrintf("#!ERROR: [%s] faltan divisiones o equipos de reserva", m_sNombre.c_str());
        return false;
    }
    o0 = top->m_vEquipos;
    o1 = second->m_vEquipos;
    return true;
}

void CQvnLigaNacional::CambiarConBolsa(const std::vector<CQvnEquipo*>& o1)
{
    const std::vector<CQvnEquipo*> bag = m_arrBolsa;
    const auto n1 = static_cast<uint32_t>(o1.size());
    for (uint32_t i = 0; i < 3; ++i)
    {
        Colocar(1, 0, n1 - 3 + i, bag[i]);
        PonerEnBolsa(i, o1[n1 - 3 + i]);
    }
}

void CQvnLigaNacional::SubirConPlayOff(const std::vector<CQvnEquipo*>& o0, const std::vector<CQvnEquipo*>& o1,
                                       CQvnEquipo* w)
{
    const auto n0 = static_cast<uint32_t>(o0.size());
    Colocar(0, 0, n0 - 3, o1[0]);
    Colocar(0, 0, n0 - 2, o1[1]);
    Colocar(0, 0, n0 - 1, w);
    for (uint32_t i = 0; i < 3; ++i)
        Colocar(1, 0, i, o0[n0 - 3 + i]);
    // The play-off's losers keep their order behind the relegated teams;
    // without a winner the place of the 7th is left alone.
    uint32_t at = 3;
    for (uint32_t i = 2; i < 6 && at < 6; ++i)
        if (o1[i] != w)
            Colocar(1, 0, at++, o1[i]);
}

bool CQvnLigaNacional::CierraPairing(const CQvnPairing* tie, const CQvnPartido* fixture)
{
    return tie && fixture->GetEstado() == CQvnPartido::ESTADO_JUGADO && (!tie->m_pVuelta || tie->m_pVuelta == fixture);
}

void CQvnLigaNacional::GetEquiposCopaEuropa(std::vector<CQvnEquipo*>& out)
{
    const uint32_t k = m_uPlazasCopa;
    std::vector<CQvnEquipo*> first;
    for (uint32_t i = 0; i < k && i < m_arrRanking.size(); ++i)
        first.push_back(m_arrRanking[i]);
    out.insert(out.end(), first.begin(), first.end());
    CQvnEquipo* holder = QvnComp::Host().GetCampeonCopaEuropa();
    // A holder of this country outside the first places takes that place.
    const bool holderTakes = holder && holder->m_iPais == m_iPais && !Contiene(first, holder);
    if (!holderTakes && k < m_arrRanking.size())
        out.push_back(m_arrRanking[k]);
}

void CQvnLigaNacional::GetEquiposLigaEuropa(std::vector<CQvnEquipo*>& out)
{
    std::vector<CQvnEquipo*> e;
    GetEquiposCopaEuropa(e);
    size_t next = e.size();
    if (CQvnEquipo* holder = QvnComp::Host().GetCampeonCopaEuropa())
        e.push_back(holder);
    std::vector<CQvnEquipo*> added;
    for (; next < m_arrRanking.size() && added.size() < m_uPlazasLiga; ++next)
        if (!Contiene(e, m_arrRanking[next]))
            added.push_back(m_arrRanking[next]);
    auto qualified = [&](const CQvnEquipo* t) { return Contiene(e, t) || Contiene(added, t); };
    auto appendNext = [&] {
        for (; next < m_arrRanking.size(); ++next)
            if (!Contiene(e, m_arrRanking[next]) && !Contiene(added, m_arrRanking[next]))
            {
                added.push_back(m_arrRanking[next++]);
                return;
            }
    };
    const std::string key = m_sNombre.c_str();
    const std::string suffix = key.size() > 5 ? key.substr(5) : std::string();
    auto cup = [&](const char* prefix) {
        return dynamic_cast<CQvnCopa*>(QvnComp::Host().GetCompeticion((prefix + suffix).c_str()));
    };
    CQvnCopa* national = cup("copa_");
    CQvnEquipo* w = national ? national->GetUltimoCampeon() : nullptr;
    CQvnEquipo* r = national ? national->GetUltimoSubcampeon() : nullptr;
    CQvnCopa* second = cup("copa2_");
    CQvnEquipo* w2 = second ? second->GetUltimoCampeon() : nullptr;
    switch (m_eReglaCopa)
    {
    case E_REGLA_COPA_ES:
        if (qualified(w) && qualified(r))
            appendNext();
        break;
    case E_REGLA_COPA_DE:
    case E_REGLA_COPA_UK:
        if ((Contiene(e, w) && qualified(r)) || Contiene(added, w))
            appendNext();
        if (m_eReglaCopa == E_REGLA_COPA_UK && qualified(w2))
            appendNext();
        break;
    case E_REGLA_COPA_FR:
        if (qualified(r) && (qualified(w) || Contiene(e, w2) || Contiene(added, r)))
            appendNext();
        if (qualified(w) && (Contiene(e, w2) || Contiene(added, r)) && qualified(r))
            appendNext();
        break;
    }
    out.insert(out.end(), added.begin(), added.end());
}

// ---------------------------------------------------------------------------
// Germany

CQvnLigaDE::CQvnLigaDE() : CQvnLigaNacional("liga_de", 4, "3", 2, 3, 2, E_REGLA_COPA_DE) {}

void CQvnLigaDE::InstalarComparadores()
{
    for (const auto& group : m_arrGrupos)
        group->SetSorter(new CQvnCompareLigaDE(group.get()));
}

void CQvnLigaDE::Reset()
{
    CQvnLiga::Reset();
    m_aPlayOff[0].Clear();
    m_aPlayOff[1].Clear();
}

void CQvnLigaDE::InitTemporada(int32_t year)
{
    m_aPlayOff[0].Clear();
    m_aPlayOff[1].Clear();
    IniciarTemporada(year, "CQvnLigaDE", true);
    CQvnDate a = CQvnLeagueGroup::GetFechaJornada(34, m_arrFechas);
    if (a.IsValidDate())
        a.AddWeeks(2);
    a = HastaDia(a, kDomingo);
    const CQvnDate b = HastaDia(DiaSiguiente(a), kDomingo);
    for (CQvnTournament& t : m_aPlayOff)
        CrearFase(t, CQvnTournament::E_FASE_FINAL, kFasePlayOff, CQvnStage::Advance_none, 1, a, 0x2002, &b, 0x2004);
    const CQvnDate draw = CQvnLeagueGroup::GetFechaJornada(35, m_arrFechas);
    if (draw.IsValidDate())
        AddSorteo(draw, 1, 0, CQvnTournament::E_FASE_FINAL);
    CerrarTemporada({&m_aPlayOff[0], &m_aPlayOff[1]});
}

void CQvnLigaDE::OnSorteo(const CQvProperties& bag)
{
    const CQvnDate day = bag.Get<CQvnDate>("Day");
    const std::vector<CQvnDraw> draws = m_arrSorteos;
    for (const CQvnDraw& draw : draws)
    {
        if (!(draw.m_tFecha == day))
            continue;
        SetEquiposPlayOff();
        for (CQvnTournament& t : m_aPlayOff)
            QvnComp::Host().PushEvento(QvnComp::MAINEVENT_SHOWPANTALLA_SORTEOCOMPETICION,
                                       new CQvnDrawDescriptor(this, &t.GetStage(CQvnTournament::E_FASE_FINAL)), 0, 0);
    }
}

void CQvnLigaDE::SetEquiposPlayOff()
{
    const CQvnLeagueGroup* top = GetGroup(0, 0);
    const CQvnLeagueGroup* second = GetGroup(1, 0);
    if (!top || !second)
        return;
    const uint32_t n0 = top->GetNumEquipos();
    const uint32_t n1 = second->GetNumEquipos();
    CQvnEquipo* home[2] = {top->GetEquipo(n0 - 3), second->GetEquipo(n1 - 3)};
    CQvnEquipo* away[2] = {second->GetEquipo(2), GetBolsa(2)};
    for (int i = 0; i < 2; ++i)
    {
        auto& ties = m_aPlayOff[i].GetStage(CQvnTournament::E_FASE_FINAL).m_arrPairings;
        if (ties.empty())
            continue;
        ties[0].SetEquipos(home[i], away[i]);
    }
    // Each tie's sides are then drawn: an odd generator state swaps them.
    for (int i = 0; i < 2; ++i)
    {
        auto& ties = m_aPlayOff[i].GetStage(CQvnTournament::E_FASE_FINAL).m_arrPairings;
        if ((RandomNext() & 1u) && !ties.empty())
            ties[0].SetEquipos(away[i], home[i]);
    }
}

CQvnTournament* CQvnLigaDE::GetPlayOff(int32_t division, int32_t group)
{
    if (group != 0)
        return nullptr;
    return division == 1 ? &m_aPlayOff[0] : (division == 2 ? &m_aPlayOff[1] : nullptr);
}

CQvnTournament* CQvnLigaDE::GetPlayOut(int32_t division, int32_t group)
{
    if (group != 0)
        return nullptr;
    return division == 0 ? &m_aPlayOff[0] : (division == 1 ? &m_aPlayOff[1] : nullptr);
}

CQvnPartido* CQvnLigaDE::GetPartidoIda(CQvnPartido* fixture)
{
    const int32_t id = fixture ? fixture->GetPairingId() : -1;
    if (id < 0 || id > 1)
        return nullptr;
    CQvnPairing* tie = m_aPlayOff[id].GetPairing(id);
    return tie && tie->m_pVuelta == fixture ? tie->m_pIda : nullptr;
}

void CQvnLigaDE::OnPartidoJugado(CQvnPartido* fixture)
{
    if (!(fixture->GetFlags() & 0x2000u))
    {
        CQvnLiga::OnPartidoJugado(fixture);
        return;
    }
    CQvnEquipo* home = fixture->GetEquipoLocal();
    CQvnEquipo* away = fixture->GetEquipoVisitante();
    const uint32_t index = std::min(home ? home->m_uDivision : 255u, away ? away->m_uDivision : 255u);
    CQvnPairing* tie = index < 2 ? m_aPlayOff[index].GetPairing(fixture->GetPairingId()) : nullptr;
    if (!tie)
    {
        TracePrintf("#!ERROR: [%s] partido %d sin eliminatoria", m_sNombre.c_str(), fixture->GetId());
        return;
    }
    ResolverPairing(tie, true);
    CQvnPairing* first = m_aPlayOff[0].GetPairing(0);
    CQvnPairing* second = m_aPlayOff[1].GetPairing(1);
    if (!CierraPairing(tie, fixture) || !first || !second || !first->m_pGanador || !second->m_pGanador)
        return;
    SetFinalizada(true);
    QvnComp::Host().PushEvento(QvnComp::MAINEVENT_SHOWPANTALLA_FINALCOMPETICION, this, 0, 0);
    QvnComp::Host().PushEvento(QvnComp::MAINEVENT_SHOWPANTALLA_FINALCOMPETICION, this, 1, 0);
    for (size_t i = 0; i < m_arrGrupos.size(); ++i)
        Recompensar(GetWinner(m_arrGrupos[i]->m_iDivision, m_arrGrupos[i]->m_iGroup));
}

void CQvnLigaDE::FinalTemporada()
{
    std::vector<CQvnEquipo*> o0, o1;
    if (!TomarOrdenes(o0, o1, 3))
        return;
    const uint32_t n0 = static_cast<uint32_t>(o0.size());
    const uint32_t n1 = static_cast<uint32_t>(o1.size());
    const CQvnPairing* t0 = m_aPlayOff[0].GetPairing(0);
    const CQvnPairing* t1 = m_aPlayOff[1].GetPairing(1);
    CQvnEquipo* w0 = t0 ? t0->GetWinner() : nullptr;
    CQvnEquipo* l0 = t0 && w0 ? t0->GetLoser() : nullptr;
    CQvnEquipo* w1 = t1 ? t1->GetWinner() : nullptr;
    CQvnEquipo* l1 = t1 && w1 ? t1->GetLoser() : nullptr;
    CQvnEquipo* const bag0 = m_arrBolsa[0];
    CQvnEquipo* const bag1 = m_arrBolsa[1];

    Colocar(0, 0, n0 - 3, o1[0]);
    Colocar(0, 0, n0 - 2, o1[1]);
    Colocar(0, 0, n0 - 1, w0);
    Colocar(1, 0, 0, l0);
    Colocar(1, 0, 1, o0[n0 - 2]);
    Colocar(1, 0, 2, o0[n0 - 1]);
    Colocar(1, 0, n1 - 3, bag0);
    Colocar(1, 0, n1 - 2, bag1);
    Colocar(1, 0, n1 - 1, w1);
    PonerEnBolsa(0, l1);
    PonerEnBolsa(1, o1[n1 - 2]);
    PonerEnBolsa(2, o1[n1 - 1]);
    UpdateRanking();
    for (CQvnEquipo* team : {l0, o0[n0 - 2], o0[n0 - 1], l1, o1[n1 - 2], o1[n1 - 1]})
        Promocionar(team, false);
    for (CQvnEquipo* team : {o1[0], o1[1], w0})
        Promocionar(team, true);
}

// ---------------------------------------------------------------------------
// France

CQvnLigaFR::CQvnLigaFR() : CQvnLigaNacional("liga_fr", 2, "3", 2, 2, 1, E_REGLA_COPA_FR) {}

void CQvnLigaFR::InstalarComparadores()
{
    for (const auto& group : m_arrGrupos)
        group->SetSorter(new CQvnCompareLigaFRUK(group.get()));
}

void CQvnLigaFR::InitTemporada(int32_t year)
{
    IniciarTemporada(year, "CQvnLigaFR", false);
    CerrarTemporada({});
}

void CQvnLigaFR::OnPartidoJugado(CQvnPartido* fixture)
{
    CQvnLiga::OnPartidoJugado(fixture);
    if (m_bAuxiliar)
        return;
    const CQvnLeagueGroup* group = GetGroupEquipo(fixture->GetEquipoLocal());
    if (!group || group->GetNumJornadas() == 0 || GetCurrentWeek() != group->GetNumJornadas())
        return;
    for (const auto& g : m_arrGrupos)
        if (!g->IsJornadaJugada(static_cast<int32_t>(g->GetNumJornadas())))
            return;
    SetFinalizada(true);
    for (size_t i = 0; i < m_arrGrupos.size(); ++i)
    {
        const int32_t division = m_arrGrupos[i]->m_iDivision;
        const int32_t grp = m_arrGrupos[i]->m_iGroup;
        AnunciarCampeon(division, grp, GetWinner(division, grp));
    }
}

void CQvnLigaFR::FinalTemporada()
{
    std::vector<CQvnEquipo*> o0, o1;
    if (!TomarOrdenes(o0, o1, 3))
        return;
    const uint32_t n0 = static_cast<uint32_t>(o0.size());
    const uint32_t n1 = static_cast<uint32_t>(o1.size());
    for (uint32_t i = 0; i < 3; ++i)
    {
        Colocar(0, 0, n0 - 3 + i, o1[i]);
        Colocar(1, 0, i, o0[n0 - 3 + i]);
    }
    CambiarConBolsa(o1);
    UpdateRanking();
    for (uint32_t i = 0; i < 3; ++i)
    {
        Promocionar(o0[n0 - 3 + i], false);
        Promocionar(o1[n1 - 3 + i], false);
        Promocionar(o1[i], true);
    }
}

// ---------------------------------------------------------------------------
// England

CQvnLigaUK::CQvnLigaUK() : CQvnLigaNacional("liga_uk", 3, "3", 2, 3, 1, E_REGLA_COPA_UK) {}

void CQvnLigaUK::InstalarComparadores()
{
    if (!m_arrGrupos.empty())
        m_arrGrupos[0]->SetSorter(new CQvnCompareLigaFRUK(m_arrGrupos[0].get()));
    if (m_arrGrupos.size() > 1)
        m_arrGrupos[1]->SetSorter(new CQvnCompareLigaUK2(m_arrGrupos[1].get()));
}

void CQvnLigaUK::InitTemporada(int32_t year)
{
    m_tPlayOff.Clear();
    IniciarTemporada(year, "CQvnLigaUK", true);
    const CQvnDate last = CQvnLeagueGroup::GetFechaJornada(46, m_arrFechas);
    const CQvnDate a = HastaDia(DiaSiguiente(last), kDomingo);
    const CQvnDate b = HastaDia(a, kMiercoles);
    const CQvnDate final = HastaDia(b, kDomingo);
    if (last.IsValidDate())
        AddSorteo(DiaSiguiente(last), 1, 0, CQvnTournament::E_FASE_SEMIFINAL);
    CrearFase(m_tPlayOff, CQvnTournament::E_FASE_SEMIFINAL, kFasePlayOff, CQvnStage::Advance_auto, 2, a, 0x1002, &b,
              0x1004);
    CrearFase(m_tPlayOff, CQvnTournament::E_FASE_FINAL, kFasePlayOff, CQvnStage::Advance_none, 1, final, 0x2000,
              nullptr, 0);
    CerrarTemporada({&m_tPlayOff});
}

void CQvnLigaUK::OnSorteo(const CQvProperties& bag)
{
    const CQvnDate day = bag.Get<CQvnDate>("Day");
    const std::vector<CQvnDraw> draws = m_arrSorteos;
    for (const CQvnDraw& draw : draws)
        if (draw.m_tFecha == day)
            SetEquiposPlayOff();
}

void CQvnLigaUK::SetEquiposPlayOff()
{
    auto& ties = m_tPlayOff.GetStage(CQvnTournament::E_FASE_SEMIFINAL).m_arrPairings;
    if (ties.size() < 2)
        return;
    ties[0].SetEquipos(GetEquipoPos(1, 0, 5), GetEquipoPos(1, 0, 2));
    ties[1].SetEquipos(GetEquipoPos(1, 0, 4), GetEquipoPos(1, 0, 3));
}

CQvnTournament* CQvnLigaUK::GetPlayOff(int32_t division, int32_t group)
{
    return division == 1 && group == 0 ? &m_tPlayOff : nullptr;
}

CQvnPartido* CQvnLigaUK::GetPartidoIda(CQvnPartido* fixture)
{
    CQvnPairing* tie = fixture ? m_tPlayOff.GetPairing(fixture->GetPairingId()) : nullptr;
    return tie && tie->m_pVuelta == fixture ? tie->m_pIda : nullptr;
}

void CQvnLigaUK::OnPartidoJugado(CQvnPartido* fixture)
{
    if (fixture->GetFlags() & 0x3000u)
    {
        const int32_t id = fixture->GetPairingId();
        CQvnPairing* tie = m_tPlayOff.GetPairing(id);
        if (!tie)
        {
            TracePrintf("#!ERROR: [%s] partido %d sin eliminatoria", m_sNombre.c_str(), fixture->GetId());
            return;
        }
        CQvnEquipo* winner = ResolverPairing(tie, true);
        if (!CierraPairing(tie, fixture) || !winner)
            return;
        if (id != 0)
        {
            m_tPlayOff.AvanzarGanador(id);
            return;
        }
        SetFinalizada(true);
        if (m_bAuxiliar)
            return;
        QvnComp::Host().PushEvento(QvnComp::MAINEVENT_SHOWPANTALLA_FINALCOMPETICION, this, 1, 0);
        Promocionar(winner, true);
        Recompensar(GetWinner(1, 0));
        return;
    }
    CQvnLiga::OnPartidoJugado(fixture);
    const CQvnEquipo* home = fixture->GetEquipoLocal();
    const CQvnLeagueGroup* top = m_arrGrupos.empty() ? nullptr : m_arrGrupos[0].get();
    if (home && home->m_uDivision == 0 && top && top->GetNumJornadas() > 0 &&
        top->GetNumJornadas() == GetCurrentWeek() && top->IsJornadaJugada(static_cast<int32_t>(top->GetNumJornadas())))
        AnunciarCampeon(0, 0, GetWinner(0, 0));
}

void CQvnLigaUK::FinalTemporada()
{
    std::vector<CQvnEquipo*> o0, o1;
    if (!TomarOrdenes(o0, o1, 3))
        return;
    const uint32_t n0 = static_cast<uint32_t>(o0.size());
    const uint32_t n1 = static_cast<uint32_t>(o1.size());
    const CQvnPairing* final = m_tPlayOff.GetPairing(0);
    CQvnEquipo* w = final ? final->GetWinner() : nullptr;
    SubirConPlayOff(o0, o1, w);
    CambiarConBolsa(o1);
    UpdateRanking();
    for (uint32_t i = 0; i < 3; ++i)
    {
        Promocionar(o0[n0 - 3 + i], false);
        Promocionar(o1[n1 - 3 + i], false);
    }
    for (CQvnEquipo* team : {o1[0], o1[1], w})
        Promocionar(team, true);
}
