// The Spanish and Italian cups: entrants, the fixed bracket with its home
// rules, the Italian seeding and the final's venue.
#include <algorithm>
#include <iterator>
#include <utility>

#include "club/QvnEquipo.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/ports/QvnWorldPort.h"
#include "competitions/base/QvnCompServicios.h"
#include "competitions/cups/QvnCopasNacionales.h"
#include "competitions/leagues/QvnLiga.h"
#include "core/QvETrace.h"
#include "core/QvProperties.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"
#include "matchsim/QvnPartido.h"

using CT = CQvnTournament;
using QvnCompSaved::Find;
using QvnCompSaved::NumChildren;

namespace {
constexpr uint32_t kMaxIntentos = 1u << 20;

void AddUnico(std::vector<CQvnEquipo*>& set, CQvnEquipo* team)
{
    if (team && std::find(set.begin(), set.end(), team) == set.end())
        set.push_back(team);
}

bool Contiene(const std::vector<CQvnEquipo*>& list, const CQvnEquipo* team)
{
    return std::find(list.begin(), list.end(), team) != list.end();
}

void IntercambiarLados(CQvnPairing& tie)
{
    for (CQvnPartido* p : {tie.m_pIda, tie.m_pVuelta})
        if (p)
        {
            const int32_t home = p->GetEquipoLocalId();
            p->SetEquipoLocalId(p->GetEquipoVisitanteId());
            p->SetEquipoVisitanteId(home);
        }
}

void Colocar(CQvnPairing& tie, const CQvnEquipo* home, const CQvnEquipo* away)
{
    if (tie.m_pIda)
    {
        if (home)
            tie.m_pIda->SetEquipoLocal(home);
        if (away)
            tie.m_pIda->SetEquipoVisitante(away);
    }
    if (tie.m_pVuelta)
    {
        if (away)
            tie.m_pVuelta->SetEquipoLocal(away);
        if (home)
            tie.m_pVuelta->SetEquipoVisitante(home);
    }
}

void GuardarIds(CQvnJObject* node, const std::vector<CQvnEquipo*>& teams)
{
    node->Reset();
    for (const CQvnEquipo* team : teams)
        node->AddItem()->SetUInt(static_cast<uint32_t>(QvnComp::EquipoId(team)));
}

void LeerIds(CQvnJObject* node, std::vector<CQvnEquipo*>& out)
{
    out.clear();
    for (uint32_t i = 0; i < NumChildren(node); ++i)
    {
        const uint32_t id = node->GetChildAt(i)->GetUInt();
        if (CQvnEquipo* team = QvnComp::GetEquipo(static_cast<int32_t>(id)))
            out.push_back(team);
        else
            TracePrintf("#?WARN: Equipo guardado desconocido [%u]", id);
    }
}
} // namespace

// ---------------------------------------------------------------------------
// Spain

void CQvnCopaES::Reset()
{
    CQvnCopa::Reset();
    m_vEstadios.clear();
}

void CQvnCopaES::OnSorteo(const CQvProperties& bag)
{
    const CQvnDate day = bag.Get<CQvnDate>("Day");
    const std::vector<CQvnDraw> draws = m_arrSorteos;
    if (std::any_of(draws.begin(), draws.end(), [&day](const CQvnDraw& d) {
            return d.m_tFecha == day && d.m_eStage == CT::E_FASE_TREINTAIDOSAVOS;
        }))
        InitParticipantes();
    CQvnCopa::OnSorteo(bag);
}

void CQvnCopaES::InitParticipantes()
{
    CQvnLiga* league = QvnComp::Host().GetLiga(m_iPais);
    if (!league)
    {
        TracePrintf("#!ERROR: [%s] sin liga: la copa no tiene participantes", m_sNombre.c_str());
        return;
    }
    std::vector<CQvnEquipo*> entrants;
    for (int32_t i = 0; i < QvnComp::GetNumUsuarios(); ++i)
    {
        CQvnEquipo* team = QvnComp::Host().GetEquipoUsuario(i);
        if (team && team->m_iPais == m_iPais && team->m_iParent == 0)
            AddUnico(entrants, team);
    }
    if (const CQvnLeagueGroup* top = league->GetGroup(0, 0))
        for (uint32_t i = 0; i < 20; ++i)
            AddUnico(entrants, top->GetEquipo(i));
    if (const CQvnLeagueGroup* second = league->GetGroup(1, 0))
        for (uint32_t i = 0; i < 22; ++i)
            if (CQvnEquipo* team = second->GetEquipo(i); team && team->m_iParent == 0)
                AddUnico(entrants, team);
    // Third-division teams drawn at random fill the 64 places; a league too
    // small to fill them stops the draw instead of looping.
    for (uint32_t tries = 0; entrants.size() < 64 && tries < kMaxIntentos; ++tries)
    {
        const CQvnLeagueGroup* group = league->GetGroup(2, static_cast<int32_t>(QvnRandBelow(4)));
        if (!group || group->GetNumEquipos() == 0)
            continue;
        CQvnEquipo* team = group->GetEquipo(QvnRandBelow(group->GetNumEquipos()));
        if (team && team->m_iParent == 0)
            AddUnico(entrants, team);
    }
    if (entrants.size() < 64)
        TracePrintf("#!ERROR: [%s] sólo %zu participantes de 64", m_sNombre.c_str(), entrants.size());
    m_tournament.GetStage(CT::E_FASE_TREINTAIDOSAVOS).SetEquipos(entrants);
    m_bStarted = true;
    SetFinalizada(false);
    ElegirEstadioFinal(0);
}

void CQvnCopaES::ElegirEstadioFinal(int32_t country)
{
    // No final at a ground that had one lately, nor at a European final's.
    std::vector<CQvnEquipo*> excluded = m_vEstadios;
    for (const char* key : {"copa_europa", "liga_europa"})
    {
        CQvnCompeticion* european = QvnComp::Host().GetCompeticion(key);
        CQvnPairing* final = european ? european->GetFinal() : nullptr;
        if (final && final->m_pIda && final->m_pIda->GetEstadio())
            excluded.push_back(QvnComp::GetEquipo(QvnComp::Host().GetEquipoEstadio(final->m_pIda->GetEstadio())));
    }
    TQvEDArray<CQvnEquipo*> clubs;
    QvnWorldPort().GetEquipos(clubs);
    std::vector<CQvnEquipo*> candidates;
    for (CQvnEquipo* club : clubs)
        if (club && club->m_iPais == country && std::find(excluded.begin(), excluded.end(), club) == excluded.end())
            candidates.push_back(club);
    CQvnStadium* stadium = QvnComp::Host().ChooseStadium(candidates, 1);
    CQvnPairing* final = m_tournament.GetPairing(m_tournament.m_iFirstId);
    if (!final || !final->m_pIda)
        return;
    final->m_pIda->SetEstadio(stadium);
    if (!stadium)
        return;
    CQvnEquipo* owner = QvnComp::GetEquipo(QvnComp::Host().GetEquipoEstadio(stadium));
    if (!owner)
        return;
    if (m_vEstadios.size() >= 3)
    {
        const int32_t seasons = QvnCalendarPort().GetTemporadaActual() - QvnCalendarPort().GetTemporadaInicial();
        m_vEstadios[static_cast<size_t>(((seasons % 3) + 3) % 3)] = owner;
    }
    else
        m_vEstadios.push_back(owner);
    if (owner->IsUserManaged())
        QvnComp::Host().AddMensajeEquipo(owner, 1192, GetNombre(false).c_str());
}

void CQvnCopaES::OnPartidoJugado(CQvnPartido* fixture) { ProcesarPartido(fixture, false); }

void CQvnCopaES::ProcesarPartido(CQvnPartido* fixture, bool italian)
{
    const int32_t id = fixture->GetPairingId();
    CQvnPairing* tie = m_tournament.GetPairing(id);
    if (!tie)
    {
        TracePrintf("#!ERROR: [%s] partido %d sin eliminatoria", m_sNombre.c_str(), fixture->GetId());
        return;
    }
    CQvnEquipo* winner = ResolverPairing(tie, true);
    if (fixture->GetEstado() != CQvnPartido::ESTADO_JUGADO || (fixture == tie->m_pIda && tie->m_pVuelta))
        return;
    const int32_t stage = m_tournament.GetFasePairing(id);
    CQvnEquipo* loser = tie->GetLoser();
    // Listeners may change the cup: the tie is looked up again afterwards.
    FireEvento("OnPairingSolved", tie, stage, nullptr);
    FireEvento("OnEquipoEliminado", nullptr, stage, loser);
    if (id != m_tournament.m_iFirstId)
    {
        if (CQvnPairing* next = m_tournament.AvanzarGanador(id))
        {
            CQvnPartido* look =
                italian && m_tournament.GetFasePairing(next->m_iId) == CT::E_FASE_SEMIFINAL && next->m_pVuelta
                    ? next->m_pVuelta
                    : next->m_pIda;
            CQvnEquipo* home = look ? look->GetEquipoLocal() : nullptr;
            CQvnEquipo* away = look ? look->GetEquipoVisitante() : nullptr;
            if (home && away)
            {
                // Spain: the lower category plays at home; Italy: the team
                // later in the seeding order.
                const bool swap =
                    italian ? CQvnCopaIT::CompararOrden(static_cast<CQvnCopaIT*>(this)->m_vEquipos, home, away) == -1
                            : home->m_uDivision < away->m_uDivision;
                if (swap)
                    IntercambiarLados(*next);
            }
        }
    }
    else if (!italian)
    {
        m_pCampeon = winner;
        m_pSubcampeon = loser;
        SetFinalizada(true);
    }
    auto it = m_tournament.m_mapStages.find(stage);
    if (it != m_tournament.m_mapStages.end() && it->second.IsCompleta())
    {
        TracePrintf("Fase finalizada: %s:%s", m_sNombre.c_str(), CT::GetNombreFaseCorto(stage));
        FireEvento("OnEndStage", nullptr, stage, nullptr);
    }
    if (italian && stage == CT::E_FASE_FINAL)
    {
        m_pCampeon = winner;
        m_pSubcampeon = loser;
        SetFinalizada(true);
    }
    CQvnEquipo* home = fixture->GetEquipoLocal();
    CQvnEquipo* away = fixture->GetEquipoVisitante();
    if (stage < 1 || !((home && home->IsUserManaged()) || (away && away->IsUserManaged())))
        return;
    CQvnEquipo* user = QvnComp::Host().GetCurrentEquipo();
    if (user && user == winner)
        QvnComp::Host().AddMensajeUsuario(1073);
    else if (QvnComp::Host().GetObjetivoCopa(user) < stage)
        QvnComp::Host().AddMensajeUsuario(1074);
}

void CQvnCopaES::BuscarRonda(const std::pair<int32_t, bool>* stages, size_t count, CT::SRonda& out)
{
    out = CT::SRonda();
    if (!m_bStarted)
        return;
    auto played = [](const CQvnPartido* p) { return !p || p->GetEstado() == CQvnPartido::ESTADO_JUGADO; };
    for (size_t i = 0; i < count; ++i)
    {
        const auto& ties = m_tournament.GetStage(stages[i].first).m_arrPairings;
        const bool secondLegs = stages[i].second && !ties.empty() && ties[0].m_pVuelta;
        for (int leg = 0; leg < (secondLegs ? 2 : 1); ++leg)
            for (const CQvnPairing& tie : ties)
                if (!played(leg ? tie.m_pVuelta : tie.m_pIda))
                {
                    out.m_eStage = stages[i].first;
                    out.m_bSecondHalf = leg == 1;
                    return;
                }
    }
    out.m_eStage = CT::E_FASE_FINAL;
}

void CQvnCopaES::GetRondaActual(CT::SRonda& out)
{
    static const std::pair<int32_t, bool> kRondas[] = {
        {CT::E_FASE_TREINTAIDOSAVOS, false}, {CT::E_FASE_DIECISEISAVOS, false}, {CT::E_FASE_OCTAVOS, true},
        {CT::E_FASE_CUARTOS, true},          {CT::E_FASE_SEMIFINAL, true},
    };
    BuscarRonda(kRondas, std::size(kRondas), out);
}

void CQvnCopaES::Save(CQvnJObject* node)
{
    CQvnCopa::Save(node);
    GuardarIds(node->GetChild("estadios"), m_vEstadios);
}

void CQvnCopaES::Load(CQvnJObject* node)
{
    CQvnCopa::Load(node);
    LeerIds(Find(node, "estadios"), m_vEstadios);
}

// ---------------------------------------------------------------------------
// Italy

void CQvnCopaIT::Reset()
{
    CQvnCopaES::Reset();
    m_eSigSorteo = CT::E_FASE_NINGUNA;
    m_vCabezasSerie.clear();
    m_vEquipos.clear();
}

int32_t CQvnCopaIT::CompararOrden(const std::vector<CQvnEquipo*>& list, const CQvnEquipo* a, const CQvnEquipo* b)
{
    for (const CQvnEquipo* team : list)
    {
        if (team == a)
            return -1;
        if (team == b)
            return 1;
    }
    return 0;
}

int32_t CQvnCopaIT::SiguientePairingTurno2(int32_t index)
{
    const auto i = static_cast<uint32_t>(index);
    return static_cast<int32_t>(i < 12 ? i : (i - 12) / 2 + 12);
}

void CQvnCopaIT::OnPartidoJugado(CQvnPartido* fixture) { ProcesarPartido(fixture, true); }

void CQvnCopaIT::GetRondaActual(CT::SRonda& out)
{
    // The first round is not walked: while it is played the third round
    // is reported.
    static const std::pair<int32_t, bool> kRondas[] = {
        {CT::E_FASE_TURNO_3, false}, {CT::E_FASE_TURNO_4, false},  {CT::E_FASE_OCTAVOS, false},
        {CT::E_FASE_CUARTOS, false}, {CT::E_FASE_SEMIFINAL, true},
    };
    BuscarRonda(kRondas, std::size(kRondas), out);
}

void CQvnCopaIT::OnSorteo(const CQvProperties& bag)
{
    const CQvnDate day = bag.Get<CQvnDate>("Day");
    const std::vector<CQvnDraw> draws = m_arrSorteos;
    for (const CQvnDraw& draw : draws)
    {
        if (!(draw.m_tFecha == day))
            continue;
        if (draw.m_eStage == CT::E_FASE_OCTAVOS)
            ElegirEstadioFinal(1);
        else if (draw.m_eStage == CT::E_FASE_TURNO_2)
            InitEquipos();
    }
    CQvnCopa::OnSorteo(bag);
}

void CQvnCopaIT::InitCabezasSerie()
{
    m_vCabezasSerie.clear();
    CQvnLiga* league = QvnComp::Host().GetLiga(m_iPais);
    if (!league)
        return;
    league->GetEquiposCopaEuropa(m_vCabezasSerie);
    league->GetEquiposLigaEuropa(m_vCabezasSerie);
    if (GetUltimoCampeon() && !Contiene(m_vCabezasSerie, GetUltimoCampeon()))
        m_vCabezasSerie.push_back(GetUltimoCampeon());
    else if (GetUltimoSubcampeon() && !Contiene(m_vCabezasSerie, GetUltimoSubcampeon()))
        m_vCabezasSerie.push_back(GetUltimoSubcampeon());
    for (CQvnEquipo* team : league->m_arrRanking)
        AddUnico(m_vCabezasSerie, team);
    std::vector<CQvnEquipo*> head(m_vCabezasSerie.begin(),
                                  m_vCabezasSerie.begin() + std::min<size_t>(8, m_vCabezasSerie.size()));
    QvnShuffle(head);
    std::copy(head.begin(), head.end(), m_vCabezasSerie.begin());
}

void CQvnCopaIT::InitEquipos()
{
    m_vEquipos.clear();
    CQvnLiga* league = dynamic_cast<CQvnLiga*>(QvnComp::Host().GetCompeticion("liga_it"));
    InitCabezasSerie();
    const CQvnLeagueGroup* groups[4] = {
        league ? league->GetGroup(0, 0) : nullptr, league ? league->GetGroup(1, 0) : nullptr,
        league ? league->GetGroup(2, 0) : nullptr, league ? league->GetGroup(2, 1) : nullptr};
    if (!groups[0] || !groups[1] || !groups[2] || !groups[3] || groups[2]->GetNumEquipos() == 0 ||
        groups[3]->GetNumEquipos() == 0)
    {
        TracePrintf("#!ERROR: [%s] la liga no tiene las divisiones de la copa", m_sNombre.c_str());
        return;
    }
    const size_t n0 = groups[0]->GetNumEquipos(), n1 = groups[1]->GetNumEquipos();
    const size_t m0 = groups[2]->GetNumEquipos(), m1 = groups[3]->GetNumEquipos();
    auto seed = [this](size_t i) { return i < m_vCabezasSerie.size() ? m_vCabezasSerie[i] : nullptr; };
    std::vector<CQvnEquipo*> set;
    for (int32_t i = 0; i < QvnComp::GetNumUsuarios(); ++i)
        if (CQvnEquipo* team = QvnComp::Host().GetEquipoUsuario(i); team && team->m_iPais == 1)
            AddUnico(set, team);
    for (size_t i = 0; i < n0 + n1; ++i)
        AddUnico(set, seed(i));
    for (uint32_t tries = 0; set.size() < 60 && tries < kMaxIntentos; ++tries)
    {
        const bool even = (QvnRandBelow(0x8000) & 1u) == 0;
        AddUnico(set, even ? seed(n0 + n1 + QvnRandBelow(static_cast<uint32_t>(m0)))
                           : seed(n0 + n1 + m0 + QvnRandBelow(static_cast<uint32_t>(m1))));
    }
    for (CQvnEquipo* team : m_vCabezasSerie)
        if (Contiene(set, team))
            m_vEquipos.push_back(team);
    if (m_vEquipos.size() < 60)
    {
        TracePrintf("#!ERROR: [%s] sólo %zu participantes de 60", m_sNombre.c_str(), m_vEquipos.size());
        return;
    }
    auto shuffleBlock = [this](size_t from, size_t to) {
        std::vector<CQvnEquipo*> block(m_vEquipos.begin() + from, m_vEquipos.begin() + to);
        QvnShuffle(block);
        std::copy(block.begin(), block.end(), m_vEquipos.begin() + from);
    };
    shuffleBlock(8, 20);
    shuffleBlock(20, 42);
    shuffleBlock(42, m_vEquipos.size());
    const std::vector<CQvnEquipo*>& e = m_vEquipos;
    auto& round1 = m_tournament.GetStage(CT::E_FASE_TURNO_2).m_arrPairings;
    auto& round3 = m_tournament.GetStage(CT::E_FASE_TURNO_3).m_arrPairings;
    auto& last16 = m_tournament.GetStage(CT::E_FASE_OCTAVOS).m_arrPairings;
    for (size_t k = 0; k < 18 && k < round1.size(); ++k)
        Colocar(round1[k], e[42 + k], e[20 + k]);
    for (size_t j = 0; j < 2 && 18 + j < round1.size(); ++j)
    {
        const bool later = CompararOrden(e, e[38 + j], e[40 + j]) == -1;
        Colocar(round1[18 + j], later ? e[40 + j] : e[38 + j], later ? e[38 + j] : e[40 + j]);
    }
    for (size_t k = 0; k < 12 && k < round3.size(); ++k)
        Colocar(round3[k], nullptr, e[8 + k]);
    for (size_t k = 0; k < 8 && k < last16.size(); ++k)
        Colocar(last16[k], nullptr, e[k]);
    m_bStarted = true;
    SetFinalizada(false);
}

void CQvnCopaIT::Save(CQvnJObject* node)
{
    CQvnCopaES::Save(node);
    node->GetChild("sig_sorteo")->SetInt(m_eSigSorteo);
    GuardarIds(node->GetChild("seed"), m_vCabezasSerie);
    GuardarIds(node->GetChild("equipos"), m_vEquipos);
}

void CQvnCopaIT::Load(CQvnJObject* node)
{
    CQvnCopaES::Load(node);
    // The first round's rule is code, not data.
    m_tournament.GetStage(CT::E_FASE_TURNO_2).m_pfnAdvance = &CQvnCopaIT::SiguientePairingTurno2;
    m_eSigSorteo = QvnCompSaved::ReadInt(node, "sig_sorteo");
    LeerIds(Find(node, "seed"), m_vCabezasSerie);
    LeerIds(Find(node, "equipos"), m_vEquipos);
}
