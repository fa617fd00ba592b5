// The referee's judgement of a foul: a red card, a yellow card, an injury.
// The player update asks in that order when one of his tackles is a foul.
#include <cmath>

#include "core/QvECrc32.h"
#include "match/QvnSimMain.h"
#include "match/QvnTeamStats.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"

namespace {
constexpr int32_t kCentralLane = 13;
// The goalkeeper's demarcation; the squad role (GetMatchRole) is a tactical
// role, which for most keepers is 0 and never marked them.
constexpr int32_t kGoalkeeperDemarcacion = 1;
} // namespace

bool CQvMatchGameState::IsRedCardFoul(const CQvSoccerPlayer* fouler, const CQvSoccerPlayer* fouled, bool tackle) const
{
    if (!fouler || !fouled)
        return false;
    if (tackle && RandomUnit() >= 0.98f + 0.02f * fouler->GetDisciplineFactor())
        return true;
    // The last man: a foul in the central lane with nobody of the fouler's
    // side but a goalkeeper between the fouled player and the goal.
    const CQvCamp* camp = GetOwner()->m_pCamp;
    if (!camp || !camp->GetZone(kCentralLane).ContainsXZ(fouled->GetPosition()))
        return false;
    SPlayerList beyond;
    fouled->GetRivalsGoalSide(beyond);
    int32_t others = 0;
    const CQvSoccerPlayer* other = nullptr;
    for (int32_t i = 0; i < beyond.m_iCount; ++i)
        if (beyond.m_arrPlayers[i] != fouler)
        {
            ++others;
            other = beyond.m_arrPlayers[i];
        }
    return others == 0 || (others == 1 && other->m_iDemarcacion == kGoalkeeperDemarcacion);
}

bool CQvMatchGameState::IsYellowCardFoul(const CQvSoccerPlayer* fouler, const CQvSoccerPlayer* fouled,
                                         bool tackle) const
{
    if (!fouler || !fouled)
        return false;
    const CQvSoccerTeam* team = fouler->m_pTeam;
    if (team && fouler->CountTeammatesNearerOwnGoal(team->m_tPlayers.m_arrPlayers, team->m_tPlayers.m_iCount,
                                                    fouler->GetPosition()) <= 3)
        return true;
    if (team && team->CountMatchEventsOfJugador(E_SIM_EVENT_FALTA_NORMAL, fouler->m_pJugador) == 2)
        return true;

    // The angle between the fouled player's heading and the way to the fouler.
    const CQvEVector3& heading = fouled->GetVelocity();
    CQvEVector3 towards = fouler->GetPosition() - fouled->GetPosition();
    const float length = towards.Length();
    towards = length < 1e-7f ? towards * 1e7f : towards * (1.0f / length);
    const float dot = heading.x * towards.x + heading.y * towards.y + heading.z * towards.z;
    const float angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, dot))) * 57.2957764f;
    // A bit, not a uniform number: with a factor of at most 0.5 the bit
    // alone decides.
    const float bit = static_cast<float>(RandomBit());
    const float s = fouler->GetDisciplineFactor();
    if (tackle)
        return bit > 0.15f + 0.85f * s;
    return angle >= 120.0f && bit > 0.33f + 0.67f * s;
}

bool CQvMatchGameState::IsInjuryFoul(const CQvSoccerPlayer*, const CQvSoccerPlayer*, bool) const
{
    return RandomNext() % 20u == 19u;
}

bool CQvMatchGameState::IsRehearsedPlayRunning() const
{
    const CQvCamp* camp = GetOwner()->m_pCamp;
    if (!camp)
        return false;
    for (uint32_t i = 0; i < camp->m_arrTeams.count; ++i)
        if (camp->m_arrTeams[i] && camp->m_arrTeams[i]->m_bBulletTimeActive)
            return true;
    return false;
}
