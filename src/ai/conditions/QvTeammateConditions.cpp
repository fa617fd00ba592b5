#include "ai/conditions/QvTeammateConditions.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ai/conditions/QvConditionSupport.h"
#include "bt/LeafRegistry.h"
#include "match/QvPlayerTimeRegistry.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCampSide.h"
#include "match/player/QvSoccerPlayerQueries.h"
#include "match/team/QvSoccerTeam.h"

using namespace qvcond;
using qvplayer::DistSq;
using qvplayer::IsKeeperSlot;

namespace {
const myBT::LeafClass<CQvSoccerPlayer, CQvMasCercanoAPoseedorMiEquipoCondition>
    s_tMasCercanoAPoseedorMiEquipo("CQvMasCercanoAPoseedorMiEquipoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvMasCercanoBalonMiEquipoCondition>
    s_tMasCercanoBalonMiEquipo("CQvMasCercanoBalonMiEquipoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvSoyDefensorMasCercanoBalonCondition>
    s_tSoyDefensorMasCercanoBalon("CQvSoyDefensorMasCercanoBalonCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvSoyUnoDeDosCompanerosMasCercaBalonCondition>
    s_tSoyUnoDeDosCompanerosMasCercaBalon("CQvSoyUnoDeDosCompanerosMasCercaBalonCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvUnoDeDosMasCercaBalonDefensivoCondition>
    s_tUnoDeDosMasCercaBalonDefensivo("CQvUnoDeDosMasCercaBalonDefensivoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvMasRetrasadoMiEquipoCondition>
    s_tMasRetrasadoMiEquipo("CQvMasRetrasadoMiEquipoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvEntreTresCompanerosMasRetrasadosCondition>
    s_tEntreTresCompanerosMasRetrasados("CQvEntreTresCompanerosMasRetrasadosCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvHayAlgunCompaneroMasAtrasCondition>
    s_tHayAlgunCompaneroMasAtras("CQvHayAlgunCompaneroMasAtrasCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvSoyElMasAdelantadoMiEquipoCondition>
    s_tSoyElMasAdelantadoMiEquipo("CQvSoyElMasAdelantadoMiEquipoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvSoyElMasAdelantadoMiEquipoFutureCondition>
    s_tSoyElMasAdelantadoMiEquipoFuture("CQvSoyElMasAdelantadoMiEquipoFutureCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvCompaneroMasAdelantadoCercanoCondition>
    s_tCompaneroMasAdelantadoCercano("CQvCompaneroMasAdelantadoCercanoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvAlgunCompaneroCampoPropioCondition>
    s_tAlgunCompaneroCampoPropio("CQvAlgunCompaneroCampoPropioCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvUnSoloCompaneroCampoPropioCondition>
    s_tUnSoloCompaneroCampoPropio("CQvUnSoloCompaneroCampoPropioCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvAlgunCompaneroEnAreaContrariaCondition>
    s_tAlgunCompaneroEnAreaContraria("CQvAlgunCompaneroEnAreaContrariaCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvHayCompaneroCercaPuntoPenaltiCondition>
    s_tHayCompaneroCercaPuntoPenalti("CQvHayCompaneroCercaPuntoPenaltiCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvCentroAreaCubiertoCondition>
    s_tCentroAreaCubierto("CQvCentroAreaCubiertoCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvBestDefensiveOrganizerToPassCondition>
    s_tBestDefensiveOrganizerToPass("CQvBestDefensiveOrganizerToPassCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvAlgunOtroCortarOponenteConBalonCondition>
    s_tAlgunOtroCortarOponenteConBalon("CQvAlgunOtroCortarOponenteConBalonCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvAlgunCompaneroYendoPorBalonCondition, float>
    s_tAlgunCompaneroYendoPorBalon("CQvAlgunCompaneroYendoPorBalonCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvLlegoAntesQueBallPursuersCondition, float, float>
    s_tLlegoAntesQueBallPursuers("CQvLlegoAntesQueBallPursuersCondition");
const myBT::LeafClass<CQvSoccerPlayer, CQvLlegoAntesTodosSePreguntanCortarOppCondition, float, float>
    s_tLlegoAntesTodosSePreguntanCortarOpp("CQvLlegoAntesTodosSePreguntanCortarOppCondition");

// The caches of the request conditions among the player's condition pairs.
constexpr int32_t kCutOffPair = 0;
constexpr int32_t kPursuersPair = 1;
constexpr int32_t kCutOffAskersPair = 2;

// Whether some player of his team other than he passes the test, in the team's order.
template <class Test> bool AnyTeammate(const CQvSoccerPlayer& player, Test&& test)
{
    return player.m_pTeam && AnyPlayerOf(player.m_pTeam->m_tPlayers, &player, test);
}

// Whether he is among the first `places` of his side ranked by squared
// distance to the point, the goalkeeper and a holder of his side left out;
// a shorter ranking counts him in when he is in it at all.
bool IsAmongNearest(const CQvSoccerPlayer& player, const CQvEVector3& point, int32_t places)
{
    const CQvSoccerTeam* team = player.m_pTeam;
    if (!team)
        return false;
    const CQvSoccerPlayer* holder = g_pBall ? g_pBall->GetOwner() : nullptr;
    // The keys stay in the call: other trees rank the same players at once.
    std::pair<float, int32_t> ranked[SPlayerList::kCapacity];
    int32_t count = 0;
    int32_t mine = -1;
    for (int32_t i = 0; i < team->m_tPlayers.Size(); ++i)
    {
        const CQvSoccerPlayer* p = team->m_tPlayers.m_arrPlayers[i];
        if (!p || IsKeeperSlot(team, p) || p == holder)
            continue;
        if (p == &player)
            mine = p->m_iAgentId;
        ranked[count++] = {DistSq(p->GetPosition(), point), p->m_iAgentId};
    }
    if (mine < 0)
        return false;
    std::stable_sort(ranked, ranked + count, [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int32_t i = 0; i < std::min(count, places); ++i)
        if (ranked[i].second == mine)
            return true;
    return false;
}

// How far the point lies from the player's own goal line, along the pitch.
float FromOwnGoalLine(const CQvSoccerPlayer& player, const CQvEVector3& point)
{
    return std::fabs(qvplayer::OwnGoalCentre(player.m_pTeam).z - point.z);
}

bool IsDefenderMask(int32_t mask, bool withLibero)
{
    switch (mask)
    {
    case 0x2:
    case 0x4:
    case 0x10:
    case 0x20:
    case 0x40:
    case 0x80:
    case 0x400:
    case 0x20000: return true;
    case 0x8: return withLibero;
    default: return false;
    }
}

// Whether he reaches the ball before every other player whose request in the
// registry is at most the window old (at once without any), kept in his
// condition pair for the interval; estimates older than the age are redone.
bool ArrivesBeforeRequesters(CQvSoccerPlayer& player, CQvPlayerTimeRegistry* registry, int32_t pair, float interval,
                             float window, float margin, float age)
{
    auto& cache = player.m_atConditionPairs[pair];
    return Cached(cache.m_fValue, cache.m_uFlag, interval, [&] {
        SPlayerList others;
        if (registry)
            registry->GetRecent(others, &player, window);
        return others.Size() == 0 || player.ArrivesBeforeAll(others, margin, age);
    });
}
} // namespace

bool CQvMasCercanoAPoseedorMiEquipoCondition::Evaluate(float)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return false;
    return Cached(player->m_fNearestToHolder, player->m_uNearestToHolder, 0.05f, [player] {
        const CQvSoccerPlayer* holder = g_pBall ? g_pBall->GetOwner() : nullptr;
        if (IsGoalkeeper(holder) || holder == player)
            return false;
        const CQvEVector3 point = BallPoint();
        const float mine = DistSq(point, player->GetPosition());
        return !AnyTeammate(*player, [&](const CQvSoccerPlayer* mate) {
            return !IsGoalkeeper(mate) && mate != holder && DistSq(point, mate->GetPosition()) < mine &&
                   !mate->IsStopped();
        });
    });
}

bool CQvMasCercanoBalonMiEquipoCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    if (!player || IsGoalkeeper(player))
        return false;
    const CQvEVector3 point = GroundBallPoint();
    const float mine = DistSq(point, player->GetPosition());
    return !AnyTeammate(*player, [&](const CQvSoccerPlayer* mate) {
        return !IsKeeperSlot(player->m_pTeam, mate) && DistSq(point, mate->GetPosition()) < mine;
    });
}

bool CQvSoyDefensorMasCercanoBalonCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    if (!player || !IsDefenderMask(player->m_iDemarcacion, false))
        return false;
    const CQvEVector3 point = BallPoint();
    const float mine = DistSq(point, player->GetPosition());
    return !AnyTeammate(*player, [&](const CQvSoccerPlayer* mate) {
        return IsDefenderMask(mate->m_iDemarcacion, true) && DistSq(point, mate->GetPosition()) < mine;
    });
}

bool CQvSoyUnoDeDosCompanerosMasCercaBalonCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    return player && IsAmongNearest(*player, BallPoint(), 2);
}

bool CQvUnoDeDosMasCercaBalonDefensivoCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    return player && IsAmongNearest(*player, GroundBallPoint(), 2);
}

bool CQvMasRetrasadoMiEquipoCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    if (!player || IsGoalkeeper(player))
        return false;
    const float mine = FromOwnGoalLine(*player, player->GetPosition());
    return !AnyTeammate(*player, [&](const CQvSoccerPlayer* mate) {
        return !IsGoalkeeper(mate) && FromOwnGoalLine(*player, mate->GetPosition()) < mine;
    });
}

bool CQvEntreTresCompanerosMasRetrasadosCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    const CQvSoccerTeam* team = player ? player->m_pTeam : nullptr;
    if (!team || IsKeeperSlot(team, player))
        return false;
    const float goal = qvplayer::RivalGoalCentre(team).z;
    std::pair<float, int32_t> ranked[SPlayerList::kCapacity];
    int32_t count = 0;
    for (int32_t i = 0; i < team->m_tPlayers.Size(); ++i)
        if (const CQvSoccerPlayer* p = team->m_tPlayers.m_arrPlayers[i]; p && !IsKeeperSlot(team, p))
            ranked[count++] = {std::fabs(p->GetPosition().z - goal), p->m_iAgentId};
    if (count < 3)
        return false;
    // Farthest from the goal line it attacks first.
    std::stable_sort(ranked, ranked + count, [](const auto& a, const auto& b) { return a.first > b.first; });
    for (int32_t i = 0; i < 3; ++i)
        if (ranked[i].second == player->m_iAgentId)
            return true;
    return false;
}

bool CQvHayAlgunCompaneroMasAtrasCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return false;
    const float mine = FromOwnGoalLine(*player, player->GetPosition());
    return AnyTeammate(*player, [&](const CQvSoccerPlayer* mate) {
        return !IsKeeperSlot(player->m_pTeam, mate) && FromOwnGoalLine(*player, mate->GetPosition()) < mine;
    });
}

bool CQvSoyElMasAdelantadoMiEquipoCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    SPlayerList ahead;
    return player && player->GetTeammatesAhead(ahead) == 0;
}

bool CQvSoyElMasAdelantadoMiEquipoFutureCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return false;
    const float mine = player->GetDistanceToRivalGoalLine(player->GetPosition());
    return !AnyTeammate(*player, [&](const CQvSoccerPlayer* mate) {
        const CQvEVector3 future = mate->GetPosition() + mate->m_tVelocity * 1.5f;
        return player->GetDistanceToRivalGoalLine(future) < mine;
    });
}

bool CQvCompaneroMasAdelantadoCercanoCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return false;
    const float mine = DistSq(player->GetPosition(), player->GetNearestRivalGoalPoint());
    return AnyTeammate(*player, [&](const CQvSoccerPlayer* mate) {
        return DistSq(mate->GetPosition(), player->GetPosition()) <= 100.0f &&
               DistSq(mate->GetPosition(), mate->GetNearestRivalGoalPoint()) <= mine;
    });
}

bool CQvAlgunCompaneroCampoPropioCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    return player && CountTeammatesInOwnHalf(player) >= 1;
}

bool CQvUnSoloCompaneroCampoPropioCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    return player && CountTeammatesInOwnHalf(player) == 1;
}

bool CQvAlgunCompaneroEnAreaContrariaCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    const CQvSoccerTeam* rivals = player ? player->GetRivalTeam() : nullptr;
    const CQvCampSide* side = rivals ? rivals->m_pCampSide : nullptr;
    return side &&
           AnyTeammate(*player, [&](const CQvSoccerPlayer* mate) { return side->IsInAreaBig(mate->GetPosition()); });
}

bool CQvHayCompaneroCercaPuntoPenaltiCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return false;
    const CQvEVector3 goal = qvplayer::RivalGoalCentre(player->m_pTeam);
    const CQvEVector3 spot(goal.x, goal.y, 0.79f * goal.z);
    return AnyTeammate(*player,
                       [&](const CQvSoccerPlayer* mate) { return DistSq(mate->GetPosition(), spot) < 100.0f; });
}

bool CQvCentroAreaCubiertoCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    if (!player || !player->m_pTeam)
        return false;
    bool withPlayer = false, withoutPlayer = false;
    player->m_pTeam->IsAreaCentreCovered(player, withPlayer, withoutPlayer);
    return withoutPlayer;
}

bool CQvBestDefensiveOrganizerToPassCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    return player && player->GetFreeOrganizer() != nullptr;
}

bool CQvAlgunOtroCortarOponenteConBalonCondition::Evaluate(float)
{
    CQvSoccerPlayer* player = GetOwner();
    if (!player)
        return false;
    auto& cache = player->m_atConditionPairs[kCutOffPair];
    return Cached(cache.m_fValue, cache.m_uFlag, 0.01f, [player] {
        CQvSoccerPlayer* rival = player->GetRivalToWatch();
        return rival && player->CanTeammateCutRival(rival);
    });
}

bool CQvAlgunCompaneroYendoPorBalonCondition::Evaluate(float)
{
    const CQvSoccerPlayer* player = GetOwner();
    CQvPlayerTimeRegistry* registry = player && player->m_pTeam ? player->m_pTeam->m_pBallPursuers : nullptr;
    return registry && registry->CountRecent(player, m_fWindow) > 0;
}

bool CQvLlegoAntesQueBallPursuersCondition::Evaluate(float)
{
    CQvSoccerPlayer* player = GetOwner();
    return player && player->m_pTeam &&
           ArrivesBeforeRequesters(*player, player->m_pTeam->m_pBallPursuers, kPursuersPair, 0.01f, m_fWindow,
                                   m_fMargin, 0.05f);
}

bool CQvLlegoAntesTodosSePreguntanCortarOppCondition::Evaluate(float)
{
    CQvSoccerPlayer* player = GetOwner();
    return player && player->m_pTeam &&
           ArrivesBeforeRequesters(*player, player->m_pTeam->m_pCutOpponentAskers, kCutOffAskersPair, 0.1f, m_fWindow,
                                   m_fMargin, m_fWindow);
}
