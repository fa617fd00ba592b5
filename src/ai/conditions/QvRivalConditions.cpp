#include "ai/conditions/QvRivalConditions.h"

#include <cmath>

#include "ai/conditions/QvConditionSupport.h"
#include "bt/LeafRegistry.h"
#include "match/ball/QvBall.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/team/QvSoccerTeam.h"

using namespace qvcond;

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvHayRivalesCercaCondition> s_tHayRivalesCerca("CQvHayRivalesCercaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvAlgunRivalMenosQuinceMetrosCondition>
    s_tAlgunRivalMenosQuinceMetros("CQvAlgunRivalMenosQuinceMetrosCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvRivalesMuyCercaCondition, float>
    s_tRivalesMuyCerca("CQvRivalesMuyCercaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvAnyOppNearCondition, float> s_tAnyOppNear("CQvAnyOppNearCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvHayRivalPegadoAMiPosicionCondition>
    s_tHayRivalPegadoAMiPosicion("CQvHayRivalPegadoAMiPosicionCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvRivalesDelanteCercaLejosCondition>
    s_tRivalesDelanteCercaLejos("CQvRivalesDelanteCercaLejosCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvRivalesDetrasCercaLejosCondition>
    s_tRivalesDetrasCercaLejos("CQvRivalesDetrasCercaLejosCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvRivalesCercaDetrasCondition>
    s_tRivalesCercaDetras("CQvRivalesCercaDetrasCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvNingunAdversarioEntreYoYLineaFondoCondition>
    s_tNingunAdversarioEntreYoYLineaFondo("CQvNingunAdversarioEntreYoYLineaFondoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvUnSoloAdversarioEntreYoYLineaFondoCondition>
    s_tUnSoloAdversarioEntreYoYLineaFondo("CQvUnSoloAdversarioEntreYoYLineaFondoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvRivalMeHaSuperadoDefensaCondition>
    s_tRivalMeHaSuperadoDefensa("CQvRivalMeHaSuperadoDefensaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvNingunRivalHastaPorteriaSalvoPorteroCondition>
    s_tNingunRivalHastaPorteriaSalvoPortero("CQvNingunRivalHastaPorteriaSalvoPorteroCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvRivalMasArribaBalonMiZonaCondition>
    s_tRivalMasArribaBalonMiZona("CQvRivalMasArribaBalonMiZonaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvRivalAvanzaAMiPorteriaCondition>
    s_tRivalAvanzaAMiPorteria("CQvRivalAvanzaAMiPorteriaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvLowerMatesOutnumberedCondition>
    s_tLowerMatesOutnumbered("CQvLowerMatesOutnumberedCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvMasRivalesQueCompanerosIniciacionCondition>
    s_tMasRivalesQueCompanerosIniciacion("CQvMasRivalesQueCompanerosIniciacionCondition");

// The survey of the rivals about him is refreshed once it is more than 0.1 s old.
constexpr float kSurveyAge = 0.1f;
constexpr float kSurveyInner = 5.0f;
constexpr float kSurveyOuter = 12.0f;

int32_t AheadSurvey(CQvSoccerPlayer& player)
{
    if (Now() - player.GetFrontScanTime() > kSurveyAge)
        player.ScanRivalsAhead(kSurveyInner, kSurveyOuter);
    return player.GetFrontScanResult().first;
}

int32_t BehindSurvey(CQvSoccerPlayer& player)
{
    if (Now() - player.GetRearScanTime() > kSurveyAge)
        player.ScanRivalsBehind(kSurveyInner, kSurveyOuter);
    return player.GetRearScanResult().first;
}

// Whether some rival passes the test, in the rival team's order.
template <class Test> bool AnyRival(const CQvSoccerPlayer& player, Test&& test)
{
    const CQvSoccerTeam* rivals = player.GetRivalTeam();
    return rivals && AnyPlayerOf(rivals->m_tPlayers, nullptr, test);
}
} // namespace

bool CQvHayRivalesCercaCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    return player && player->CountRivalsInRadius(15.0f) > 0;
}

bool CQvAlgunRivalMenosQuinceMetrosCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    return player && AnyRival(*player, [&](const CQvSoccerPlayer* rival) {
               return !IsGoalkeeper(rival) && qvplayer::DistSq(rival->GetPosition(), player->GetPosition()) < 225.0f;
           });
}

bool CQvRivalesMuyCercaCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    return player && player->CountRivalsInRadius(m_fRadius) >= 1;
}

bool CQvAnyOppNearCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    const CQvSoccerTeam* rivals = player ? player->GetRivalTeam() : nullptr;
    const CQvSoccerPlayer* nearest =
        rivals ? rivals->GetNearestInList(rivals->m_tPlayers, player->GetPosition(), false) : nullptr;
    return nearest && qvplayer::DistSq(nearest->GetPosition(), player->GetPosition()) < m_fRadius * m_fRadius;
}

bool CQvHayRivalPegadoAMiPosicionCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return false;
    SPlayerList ahead;
    player->GetRivalsAhead(ahead);
    bool close = false;
    for (int32_t i = 0; i < ahead.Size() && !close; ++i)
        close = qvplayer::DistSq(ahead.m_arrPlayers[i]->GetPosition(), player->GetPosition()) < 9.0f;
    if (!close)
        return false;
    const float ball = GroundBallPoint().z;
    const float z = player->GetPosition().z;
    return qvplayer::SideOf(player->m_pTeam) == 1 ? z >= ball : z <= ball;
}

bool CQvRivalesDelanteCercaLejosCondition::Evaluate(float)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return false;
    const int32_t survey = AheadSurvey(*player);
    return survey == 5 || survey == 4;
}

bool CQvRivalesDetrasCercaLejosCondition::Evaluate(float)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return false;
    const int32_t survey = BehindSurvey(*player);
    return survey == 3 || survey == 2;
}

bool CQvRivalesCercaDetrasCondition::Evaluate(float)
{
    CQvSoccerPlayer* player = GetOwner();
    return player && BehindSurvey(*player) == 3;
}

bool CQvNingunAdversarioEntreYoYLineaFondoCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    return player && player->CountRivalsCloserToGoalLine() == 0;
}

bool CQvUnSoloAdversarioEntreYoYLineaFondoCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    return player && player->CountRivalsCloserToGoalLine() == 1;
}

bool CQvRivalMeHaSuperadoDefensaCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    SPlayerList behind;
    return player && player->GetRivalsBehind(behind) > 0;
}

bool CQvNingunRivalHastaPorteriaSalvoPorteroCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return false;
    const CQvEVector3 goal = qvplayer::RivalGoalCentre(player->m_pTeam);
    const CQvEVector3& at = player->GetPosition();
    const float d = 1.15f * std::sqrt(qvplayer::DistSq(at, goal));
    const CQvSoccerTeam* rivals = player->GetRivalTeam();
    return !AnyRival(*player, [&](const CQvSoccerPlayer* rival) {
        return !qvplayer::IsKeeperSlot(rivals, rival) && qvplayer::DistSq(rival->GetPosition(), goal) < d * d &&
               qvplayer::DistSq(rival->GetPosition(), at) < d * d;
    });
}

bool CQvRivalMasArribaBalonMiZonaCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return false;
    SPlayerList goalSide;
    player->GetRivalsGoalSideOfBall(goalSide);
    for (int32_t i = 0; i < goalSide.Size(); ++i)
        if (player->m_tZona.ContainsXZ(goalSide.m_arrPlayers[i]->GetPosition()))
            return true;
    return false;
}

bool CQvRivalAvanzaAMiPorteriaCondition::Evaluate(float)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return false;
    return Cached(player->m_fRivalAdvancingTime, player->m_uRivalAdvancingFlag, 0.1f, [player] {
        const CQvBall* ball = g_pBall;
        const CQvSoccerPlayer* holder = ball ? ball->GetOwner() : nullptr;
        if (SameTeam(holder, player) || (ball && !holder && SameTeam(ball->GetLastKicker(), player)))
            return false;
        // The team's own advancing mark is not kept by its update; the
        // players' marks, kept by their updates, tell it.
        return player->AnyRivalAdvancing();
    });
}

bool CQvLowerMatesOutnumberedCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    const CQvSoccerTeam* rivals = player ? player->GetRivalTeam() : nullptr;
    if (!rivals)
        return false;
    SPlayerList ahead, behind;
    const int32_t rivalsAhead = player->GetPlayersAhead(ahead, rivals->m_tPlayers, player->GetPosition(), true, false);
    return rivalsAhead >= player->GetTeammatesBehind(behind);
}

bool CQvMasRivalesQueCompanerosIniciacionCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    const CQvSoccerTeam* team = player ? player->m_pTeam : nullptr;
    const CQvSoccerTeam* rivals = player ? player->GetRivalTeam() : nullptr;
    if (!team || !rivals)
        return false;
    auto count = [team](const CQvSoccerTeam* side, bool withKeeper) {
        int32_t n = 0;
        for (int32_t i = 0; i < side->m_tPlayers.Size(); ++i)
        {
            const CQvSoccerPlayer* p = side->m_tPlayers.m_arrPlayers[i];
            if (p && (withKeeper || !qvplayer::IsKeeperSlot(side, p)) && team->GetAreaOfPoint(p->GetPosition()) == 1)
                ++n;
        }
        return n;
    };
    return count(rivals, true) > count(team, false);
}
