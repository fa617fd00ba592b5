#include "competitions/cups/QvnCopasNacionales.h"

#include <algorithm>

#include "club/QvnEquipo.h"
#include "competitions/base/QvnCompServicios.h"
#include "competitions/base/QvnLeagueGroup.h"
#include "competitions/leagues/QvnLiga.h"
#include "core/QvECrc32.h"
#include "core/QvETrace.h"
#include "core/QvProperties.h"
#include "matchsim/QvnPartido.h"

namespace {
using CT = CQvnTournament;
constexpr int32_t kWed = 2;
constexpr int32_t kSun = 6;
constexpr uint32_t kEntrants = 32;
// Bound on the random picks of one fill; the pools of real data fill long before.
constexpr uint32_t kMaxSorteos = 1u << 20;

bool ContainsCopasNacionales(const std::vector<CQvnEquipo*>& list, const CQvnEquipo* team)
{
    return std::find(list.begin(), list.end(), team) != list.end();
}
} // namespace

// ---------------------------------------------------------------------------
// Cups with a first draw day

CQvnLiga* CQvnCopaSorteada::GetLigaCopa() const { return QvnComp::Host().GetLiga(m_iPais); }

void CQvnCopaSorteada::OnSorteo(const CQvProperties& bag)
{
    const CQvnDate day = bag.Get<CQvnDate>("Day");
    const std::vector<CQvnDraw> draws = m_arrSorteos;
    for (const CQvnDraw& draw : draws)
        if (draw.m_tFecha == day && draw.m_eStage == GetPrimeraFase())
            InitParticipantes();
    CQvnCopa::OnSorteo(bag);
}

void CQvnCopaSorteada::InitParticipantes()
{
    std::vector<CQvnEquipo*> entrants;
    const bool sinFiliales = SinFiliales();
    auto eligible = [sinFiliales](const CQvnEquipo* team) { return team && !(sinFiliales && team->m_iParent != 0); };
    auto add = [&entrants](CQvnEquipo* team) {
        if (!ContainsCopasNacionales(entrants, team))
            entrants.push_back(team);
    };
    for (int32_t i = 0; i < QvnComp::GetNumUsuarios(); ++i)
    {
        CQvnEquipo* team = QvnComp::Host().GetEquipoUsuario(i);
        if (eligible(team) && team->m_iPais == m_iPais)
            add(team);
    }

    CQvnLiga* league = GetLigaCopa();
    CQvnLeagueGroup* divisions[2] = {league ? league->GetGroup(0, 0) : nullptr,
                                     league ? league->GetGroup(1, 0) : nullptr};
    if (GetRelleno() == ERelleno::Division0YSorteo && divisions[0])
        for (CQvnEquipo* team : divisions[0]->m_vEquipos)
            add(team);

    // The picks stop when no eligible team is left to add, so divisions too
    // small for the cup cannot keep the draw going for ever.
    auto remaining = [&]() {
        uint32_t n = 0;
        for (int d = 0; d < 2; ++d)
        {
            if (!divisions[d] || (GetRelleno() == ERelleno::Division0YSorteo && d == 0))
                continue;
            for (const CQvnEquipo* team : divisions[d]->m_vEquipos)
                n += eligible(team) && !ContainsCopasNacionales(entrants, team);
        }
        return n;
    };
    uint32_t left = remaining();
    for (uint32_t picks = 0; entrants.size() < kEntrants && left > 0; ++picks)
    {
        if (picks == kMaxSorteos)
        {
            TracePrintf("#!ERROR: [%s] el sorteo de participantes no termina", m_sNombre.c_str());
            break;
        }
        int d = 1;
        if (GetRelleno() == ERelleno::DivisionAlAzar)
            d = (RandomNext() & 1u) ? 0 : 1;
        CQvnLeagueGroup* division = divisions[d];
        if (!division || division->m_vEquipos.empty())
            continue;
        CQvnEquipo* team = division->m_vEquipos[static_cast<size_t>(QvRand()) % division->m_vEquipos.size()];
        if (eligible(team) && !ContainsCopasNacionales(entrants, team))
        {
            entrants.push_back(team);
            --left;
        }
    }
    if (entrants.size() < kEntrants)
        TracePrintf("#!ERROR: [%s] sólo %u participantes de %u", m_sNombre.c_str(),
                    static_cast<unsigned>(entrants.size()), kEntrants);

    auto it = m_tournament.m_mapStages.find(GetPrimeraFase());
    if (it != m_tournament.m_mapStages.end())
        it->second.SetEquipos(entrants);
    m_eFaseActual = GetPrimeraFase();
    m_bStarted = true;
    SetFinalizada(false);
}

// ---------------------------------------------------------------------------
// Season set-ups

void CQvnCopaDE::InitTemporada(int32_t /*year*/)
{
    static const SFaseCopa kFases[] = {
        {CT::E_FASE_TURNO_2, 16, "$COMPETICION_FASE_TURNO_2", 6, kWed, 0x8, 0, 0, false},
        {CT::E_FASE_TURNO_3, 8, "$COMPETICION_FASE_TURNO_3", 16, kSun, 0x10, 0, 0, false},
        {CT::E_FASE_CUARTOS, 4, "$COMPETICION_FASE_CUARTOS", 20, kWed, 0x800, 0, 0, false},
        {CT::E_FASE_SEMIFINAL, 2, "$COMPETICION_FASE_SEMIFINAL", 26, kWed, 0x1000, 0, 0, false},
        {CT::E_FASE_FINAL, 1, "$COMPETICION_FASE_FINAL", 34, kSun, 0x2000, 0, 3, true},
    };
    CrearTemporada(m_iPais, 5, CT::E_FASE_TURNO_2, kFases, std::size(kFases));
}

void CQvnCopaFR::InitTemporada(int32_t /*year*/)
{
    static const SFaseCopa kFases[] = {
        {CT::E_FASE_DIECISEISAVOS, 16, "$COMPETICION_FASE_DIECISEISAVOS", 22, kWed, 0x200, 0, 3, false},
        {CT::E_FASE_OCTAVOS, 8, "$COMPETICION_FASE_OCTAVOS", 24, kWed, 0x400, 0, 3, false},
        {CT::E_FASE_CUARTOS, 4, "$COMPETICION_FASE_CUARTOS", 28, kWed, 0x800, 0, 3, false},
        {CT::E_FASE_SEMIFINAL, 2, "$COMPETICION_FASE_SEMIFINAL", 32, kWed, 0x1000, 0, 3, false},
        {CT::E_FASE_FINAL, 1, "$COMPETICION_FASE_FINAL", 37, kWed, 0x2000, 0, 3, true},
    };
    CrearTemporada(m_iPais, 22, CT::E_FASE_DIECISEISAVOS, kFases, std::size(kFases));
}

void CQvnCopa2FR::InitTemporada(int32_t /*year*/)
{
    static const SFaseCopa kFases[] = {
        {CT::E_FASE_TURNO_2, 16, "$COMPETICION_FASE_TURNO_2", 4, kWed, 0x8, 0, 3, false},
        {CT::E_FASE_OCTAVOS, 8, "$COMPETICION_FASE_OCTAVOS", 9, kWed, 0x400, 0, 3, false},
        {CT::E_FASE_CUARTOS, 4, "$COMPETICION_FASE_CUARTOS", 11, kWed, 0x800, 0, 3, false},
        {CT::E_FASE_SEMIFINAL, 2, "$COMPETICION_FASE_SEMIFINAL", 23, kWed, 0x1000, 0, 3, false},
        {CT::E_FASE_FINAL, 1, "$COMPETICION_FASE_FINAL", 29, kWed, 0x2000, 0, 3, true},
    };
    CrearTemporada(m_iPais, 4, CT::E_FASE_TURNO_2, kFases, std::size(kFases));
}

void CQvnCopaUK::InitTemporada(int32_t /*year*/)
{
    static const SFaseCopa kFases[] = {
        {CT::E_FASE_TURNO_4, 16, "$COMPETICION_FASE_TURNO_4", 23, kWed, 0x20, 0, 3, false},
        {CT::E_FASE_TURNO_5, 8, "$COMPETICION_FASE_TURNO_5", 25, kWed, 0x40, 0, 3, false},
        {CT::E_FASE_TURNO_6, 4, "$COMPETICION_FASE_TURNO_6", 29, kWed, 0x80, 0, 3, false},
        // The semi-finals a week before the European cup's quarter-final
        // first legs, which fall on the Wednesday after week 33: a club in
        // both would play twice on one day.
        {CT::E_FASE_SEMIFINAL, 2, "$COMPETICION_FASE_SEMIFINAL", 32, kWed, 0x1000, 0, 3, true},
        {CT::E_FASE_FINAL, 1, "$COMPETICION_FASE_FINAL", 38, kWed, 0x2000, 0, 3, true},
    };
    CrearTemporada(m_iPais, 23, CT::E_FASE_TURNO_4, kFases, std::size(kFases));
}

void CQvnCopa2UK::InitTemporada(int32_t /*year*/)
{
    static const SFaseCopa kFases[] = {
        {CT::E_FASE_TURNO_3, 16, "$COMPETICION_FASE_TURNO_3", 4, kWed, 0x10, 0, 3, false},
        {CT::E_FASE_TURNO_4, 8, "$COMPETICION_FASE_TURNO_4", 9, kWed, 0x20, 0, 3, false},
        {CT::E_FASE_CUARTOS, 4, "$COMPETICION_FASE_CUARTOS", 16, kWed, 0x800, 0, 3, false},
        {CT::E_FASE_SEMIFINAL, 2, "$COMPETICION_FASE_SEMIFINAL", 20, kWed, 0x1000, 21, 3, false},
        {CT::E_FASE_FINAL, 1, "$COMPETICION_FASE_FINAL", 28, kWed, 0x2000, 0, 3, true},
    };
    CrearTemporada(m_iPais, 4, CT::E_FASE_TURNO_3, kFases, std::size(kFases));
}

void CQvnCopaES::InitTemporada(int32_t /*year*/)
{
    static const SFaseCopa kFases[] = {
        {CT::E_FASE_TREINTAIDOSAVOS, 32, "$COMPETICION_FASE_TREINTAIDOSAVOS", 6, kWed, 0x100, 0, 0, false},
        {CT::E_FASE_DIECISEISAVOS, 16, "$COMPETICION_FASE_DIECISEISAVOS", 11, kWed, 0x200, 0, 0, false},
        {CT::E_FASE_OCTAVOS, 8, "$COMPETICION_FASE_OCTAVOS", 19, kWed, 0x400, -1, 0, false},
        {CT::E_FASE_CUARTOS, 4, "$COMPETICION_FASE_CUARTOS", 22, kWed, 0x800, -1, 0, false},
        {CT::E_FASE_SEMIFINAL, 2, "$COMPETICION_FASE_SEMIFINAL", 28, kWed, 0x1000, -1, 0, false},
        {CT::E_FASE_FINAL, 1, "$COMPETICION_FASE_FINAL", 37, kWed, 0x2000, 0, 0, false},
    };
    // Always dated by the Spanish league, whatever the cup's country.
    CrearTemporada(0, 6, CT::E_FASE_TREINTAIDOSAVOS, kFases, std::size(kFases));
}

void CQvnCopaIT::InitTemporada(int32_t year)
{
    EmpezarTemporada();
    const CQvnLiga* league = GetLigaTemporada(m_iPais);
    if (!league)
        return;
    // The first round is placed by the calendar, its draw on the Sunday before.
    CQvnDate first(8, 8, year);
    first.NextWeekDay(kWed);
    CQvnDate draw = first;
    draw.PrevWeekDay(kSun);
    AddSorteo(draw, CT::E_FASE_TURNO_2);
    AddSorteo(CQvnLeagueGroup::GetFechaJornada(14, league->m_arrFechas), CT::E_FASE_OCTAVOS);
    m_eSigSorteo = CT::E_FASE_NINGUNA;
    static const SFaseCopa kFases[] = {
        {CT::E_FASE_TURNO_2, 20, "$COMPETICION_FASE_TURNO_2", 1, kWed, 0x8, 0, 2, false},
        {CT::E_FASE_TURNO_3, 16, "$COMPETICION_FASE_TURNO_3", 2, kWed, 0x10, 0, 0, false},
        {CT::E_FASE_TURNO_4, 8, "$COMPETICION_FASE_TURNO_4", 11, kWed, 0x20, 0, 1, false},
        {CT::E_FASE_OCTAVOS, 8, "$COMPETICION_FASE_OCTAVOS", 16, kWed, 0x400, 0, 0, false},
        {CT::E_FASE_CUARTOS, 4, "$COMPETICION_FASE_CUARTOS", 20, kWed, 0x800, 0, 0, false},
        {CT::E_FASE_SEMIFINAL, 2, "$COMPETICION_FASE_SEMIFINAL", 22, kWed, 0x1000, -1, 0, false},
        {CT::E_FASE_FINAL, 1, "$COMPETICION_FASE_FINAL", 37, kWed, 0x2000, 0, 0, false},
    };
    CrearFases(league, kFases, std::size(kFases), EFechaCopa::OnOrAfter, first);
    m_tournament.GetStage(CT::E_FASE_TURNO_2).m_pfnAdvance = &CQvnCopaIT::SiguientePairingTurno2;
}

// ---------------------------------------------------------------------------
// English replays

void CQvnCopaUK::OnPartidoJugado(CQvnPartido* fixture)
{
    CQvnPairing* tie = m_tournament.GetPairing(fixture->GetPairingId());
    if (!tie)
    {
        TracePrintf("#!ERROR: [%s] partido %d sin eliminatoria", m_sNombre.c_str(), fixture->GetId());
        return;
    }
    if (fixture->IsReplay() || fixture->GetPairingId() == 0)
        ResolverPairing(tie, true);
    else
    {
        CQvnEquipo* winner = QvnTie::GetGanadorPartido(fixture);
        fixture->SetEstado(CQvnPartido::ESTADO_JUGADO, false);
        if (winner)
            tie->m_pGanador = winner;
        else
        {
            CQvnDate date = QvnComp::GetFechaActual();
            date.AddToDay(2);
            CQvnPartido* replay =
                QvnComp::AddPartido(date, QvnComp::GetEquipo(fixture->GetEquipoVisitanteId()),
                                    QvnComp::GetEquipo(fixture->GetEquipoLocalId()),
                                    fixture->GetFlags() | CQvnPartido::FLAG_REPLAY, m_sNombre.c_str(), 0);
            replay->SetPairingId(fixture->GetPairingId());
            tie->m_pReplay = replay;
            return;
        }
    }
    if (fixture->GetEstado() != CQvnPartido::ESTADO_JUGADO)
        return;
    if (fixture == tie->m_pIda && tie->m_pReplay)
        return;
    if (CerrarFinal())
        return;
    AvanzarFase(false);
}
