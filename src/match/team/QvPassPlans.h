// What the team's pass plans share: orders whose keys stay in the call (the
// plans run in several players' jobs at once and never keep a key in a
// player), the pitch thirds and the goal-front zone, the ball's pass
// estimate, the rivals looked ahead without writing them, and the player's
// and the leaves' operations that the plans call before those exist.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "match/ball/QvKickDesc.h"
#include "match/pitch/QvZona.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSoccerTeam.h"

namespace qvplans {
// What every plan starts with: the kick at its defaults and success set.
// Fail puts both back for a plan that finds no kick.
class CPlanOutcome
{
public:
    CPlanOutcome(CQvKickDesc& kick, bool& success) : m_rKick(kick), m_rSuccess(success)
    {
        kick.Reset();
        success = true;
    }
    CQvKickDesc& Fail()
    {
        m_rKick.Reset();
        m_rSuccess = false;
        return m_rKick;
    }

private:
    CQvKickDesc& m_rKick;
    bool& m_rSuccess;
};
// Whether the team can plan a kick for the passer: one of its players, with a
// rival team to judge the receivers against.
inline bool CanPlan(const CQvSoccerTeam* team, const CQvSoccerPlayer* passer)
{
    return passer && passer->m_pTeam == team && team->GetRivalTeam();
}

// Sorts the list together with its keys (keys[i] goes with entry i),
// ascending or descending; equal keys keep the list's order.
void SortWithKeys(SPlayerList& list, float* keys, bool descending);
// floor(n x share), at least one (for n > 0) when asked.
int32_t Share(int32_t n, float share, bool atLeastOne);
// Keeps the first n entries.
inline void KeepFirst(SPlayerList& list, int32_t n)
{
    if (n < list.Size())
        list.m_iCount = n < 0 ? 0 : n;
}
// The list without the removed players, in order.
void RemoveAll(SPlayerList& list, const SPlayerList& removed);
// The players of a group in its order (by agent id).
SPlayerList GroupPlayers(const TReceiverGroup& group);

// A third of the pitch along its length, over the full width: 0 the end
// third at the negative-z goal line (relative length 0..0.33), 1 the middle
// third, 2 the end third at the positive-z goal line (0.66..1).
SZona PitchThird(int32_t index);
// The last 19 % of the length before the goal line the side attacks, over
// the middle 64 % of the width.
SZona GoalFrontZone(int32_t side);
// Whether the point lies inside the pitch.
bool InsidePitch(const CQvEVector3& point);
// The foot of the point on the nearer touchline (the second on equal distances).
CQvEVector3 NearestTouchlineFoot(const CQvEVector3& point);

// The ball's estimate of a pass from the passer to the receiver ("PASS",
// kind 0, the target led when asked); the receiver's position without a ball.
CQvKickDesc EstimatePassKick(CQvSoccerPlayer* passer, CQvSoccerPlayer* receiver, bool lead);
CQvEVector3 EstimatePassTarget(CQvSoccerPlayer* passer, CQvSoccerPlayer* receiver, bool lead);
// Where the team's rivals will be in t seconds (indexed as the rival team's
// list), players on a run at their own predicted points: the rivals'
// predicted positions refreshed, kept in the call.
void PredictRivals(const CQvSoccerTeam* team, float t, CQvEVector3 (&out)[SPlayerList::kCapacity]);

// The passer's lane and receiver queries and his pass errors, as
// the plans call them: measures (indexed as mates) get each cut mate's
// blocking measure, the lowest float for the others.
void FilterUnblockedReceivers(const CQvSoccerPlayer* passer, SPlayerList& out, const SPlayerList& rivals,
                              const SPlayerList& mates, const CQvEVector3& origin, bool predicted, float* measures);
TQvEDArray<CQvEVector3> FilterReachableTargets(const CQvSoccerPlayer* passer, const TQvEDArray<CQvEVector3>& points,
                                               const SPlayerList& blockers, const CQvEVector3& origin, bool predicted);
// A safe receiver ahead of the player (of the list when asked); null for none.
CQvSoccerPlayer* ChooseForwardReceiver(CQvSoccerPlayer* player, bool& found, bool useList, const SPlayerList* list);
// The target spoilt by the passer's skill.
CQvEVector3 ApplyPassError(CQvSoccerPlayer* passer, const CQvEVector3& target);
CQvEVector3 ApplyThroughBallError(CQvSoccerPlayer* passer, const CQvEVector3& reference, const CQvEVector3& target);
// A CQvDespejeAction leaf "Despeje" with the animation "SHOOT" made for the player, updated once with the frame
// step and destroyed.
void PlayClearanceLeaf(CQvSoccerPlayer* player);
// The CQvPuedoLlegarAreaSinSerEntradoCondition leaf "PuedoLlegarAreaSinSerEntrado" of the receiver, evaluated once
// with the frame step.
bool CanReachAreaUntackled(CQvSoccerPlayer* receiver);
} // namespace qvplans
