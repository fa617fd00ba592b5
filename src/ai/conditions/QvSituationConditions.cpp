#include "ai/conditions/QvSituationConditions.h"

#include "ai/conditions/QvConditionHelpers.h"
#include "bt/LeafRegistry.h"
#include "club/QvnEquipo.h"
#include "game/QvnMain.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvPressCard.h"
#include "match/view/QvScoreBoard.h"
#include "match/view/QvSidePlayCard.h"
#include "matchsim/QvnPartido.h"

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvCartaDefensaActivadaCondition>
    s_tCartaDefensaActivada("CQvCartaDefensaActivadaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvCartaPresionActivadaCondition>
    s_tCartaPresionActivada("CQvCartaPresionActivadaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvSidePlayCardActiveCondition>
    s_tSidePlayCardActive("CQvSidePlayCardActiveCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBallPossessionCardActiveCondition>
    s_tBallPossessionCardActive("CQvBallPossessionCardActiveCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvClearShotCardActiveCondition>
    s_tClearShotCardActive("CQvClearShotCardActiveCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvSoyJugadorPresionCondition>
    s_tSoyJugadorPresion("CQvSoyJugadorPresionCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvPresionArmadaCondition> s_tPresionArmada("CQvPresionArmadaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvAmISidePlayCardMostForwardCondition>
    s_tAmISidePlayCardMostForward("CQvAmISidePlayCardMostForwardCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvMarcajeManagerAsignadoCondition>
    s_tMarcajeManagerAsignado("CQvMarcajeManagerAsignadoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvMarcajeManagerCercaCondition, float>
    s_tMarcajeManagerCerca("CQvMarcajeManagerCercaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBalonControladoOpMarcadoCondition>
    s_tBalonControladoOpMarcado("CQvBalonControladoOpMarcadoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvCondicionMarcajeAlHombreCondition>
    s_tCondicionMarcajeAlHombre("CQvCondicionMarcajeAlHombreCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvLastSlowdownTimeCondition, float>
    s_tLastSlowdownTime("CQvLastSlowdownTimeCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvIsGoodResultsCondition> s_tIsGoodResults("CQvIsGoodResultsCondition");
} // namespace

namespace {
using namespace qvplayer;

bool CardActive(const CQvSoccerPlayer* p, int32_t kind) { return p && IsTeamCardActive(p->m_pTeam, kind); }

// The rival his team's man-marking record pairs him with.
CQvSoccerPlayer* ManMarkingTarget(const CQvSoccerPlayer* p)
{
    return p->m_bUsePairedFactor ? p->m_pMarkedRival : nullptr;
}
// The tactic marks man to man ("individual").
bool IsManMarkingOn(const CQvSoccerTeam* team) { return team && team->m_tTacticMod.marcajes == 0; }

bool IsFirstTeam(const CQvSoccerTeam* team)
{
    const CQvCamp* camp = Camp();
    return camp && camp->m_pTeams[0] == team;
}
} // namespace

bool CQvCartaDefensaActivadaCondition::Evaluate(float) { return CardActive(GetOwner(), 0); }

bool CQvCartaPresionActivadaCondition::Evaluate(float) { return CardActive(GetOwner(), 1); }

bool CQvSidePlayCardActiveCondition::Evaluate(float) { return CardActive(GetOwner(), 3); }

bool CQvBallPossessionCardActiveCondition::Evaluate(float) { return CardActive(GetOwner(), 4); }

bool CQvClearShotCardActiveCondition::Evaluate(float) { return CardActive(GetOwner(), 8); }

bool CQvSoyJugadorPresionCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    return CardActive(p, 1) && IsPresser(p->m_pTeam, p);
}

bool CQvPresionArmadaCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    if (!CardActive(p, 1))
        return false;
    const CQvPressCard* card = p->m_pTeam->GetActivePressCard();
    return card && card->IsArmed();
}

bool CQvAmISidePlayCardMostForwardCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    if (!CardActive(p, 3))
        return false;
    const CQvSidePlayCard* card = p->m_pTeam->GetActiveSidePlayCard();
    if (!card)
        return false;
    if (card->IsInFirstGroup(p) && card->GetFirstMostForward() == p)
        return true;
    return card->IsInSecondGroup(p) && card->GetTargetPlayer() == p;
}

bool CQvMarcajeManagerAsignadoCondition::Evaluate(float) { return GetOwner() && GetOwner()->m_pMarkedRival; }

bool CQvMarcajeManagerCercaCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    const CQvSoccerPlayer* rival = p ? p->m_pMarkedRival : nullptr;
    return rival && DistSq(rival->GetPosition(), p->GetPosition()) < m_fDistanceSq;
}

bool CQvBalonControladoOpMarcadoCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    return p && p->m_pMarkedRival && g_pBall && g_pBall->GetOwner() == p->m_pMarkedRival;
}

bool CQvCondicionMarcajeAlHombreCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    if (!p || !g_pBall || !IsManMarkingOn(p->m_pTeam))
        return false;
    const CQvSoccerPlayer* target = ManMarkingTarget(p);
    return target && target->GetBallArea() == 3;
}

bool CQvLastSlowdownTimeCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    return p && p->m_pTeam && ConditionClock() - p->m_pTeam->GetLastSlowdownTime() > m_fSeconds;
}

bool CQvIsGoodResultsCondition::Evaluate(float)
{
    const CQvSoccerPlayer* p = GetOwner();
    const CQvCamp* camp = Camp();
    const CQvScoreBoard* board = g_pQvnSimMain ? g_pQvnSimMain->m_pScoreBoard : nullptr;
    if (!p || !p->m_pTeam || !camp || !board)
        return false;
    int32_t s1 = board->m_aiScore[0];
    int32_t s2 = board->m_aiScore[1];
    const bool first = IsFirstTeam(p->m_pTeam);
    const CQvnPartido* match = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
    const CQvnPartido* firstLeg = match ? match->GetPartidoIda() : nullptr;
    if (firstLeg && firstLeg != match && firstLeg->GetEquipoLocalId() == match->GetEquipoVisitanteId() &&
        match->GetEquipoLocalId() == firstLeg->GetEquipoVisitanteId())
    {
        // The first team played the first leg away.
        const int32_t awayGoals = firstLeg->GetGoles(false);
        s1 += awayGoals;
        s2 += firstLeg->GetGoles(true);
        if (s1 == s2)
        {
            if (awayGoals > board->m_aiScore[1])
                ++s1;
            else if (awayGoals < board->m_aiScore[1])
                ++s2;
        }
    }
    if (s1 == s2)
    {
        CQvnEquipo* own = p->m_pTeam->m_pEquipo;
        const CQvSoccerTeam* rivalTeam = RivalOf(p->m_pTeam);
        CQvnEquipo* rival = rivalTeam ? rivalTeam->m_pEquipo : nullptr;
        if (own && rival && own->GetCalidad() < 0.8f * rival->GetCalidad())
            return true;
    }
    return first ? s1 > s2 : s2 > s1;
}
