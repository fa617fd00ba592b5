// What the rival, team-mate, reach and receiver conditions share: the ball
// point they measure from, the match time and their per-player caches.
#pragma once

#include <cstdint>
#include <list>

#include "core/math/QvEMath.h"
#include "match/player/QvSoccerPlayer.h"

namespace qvcond {
// The match clock's time; 0 without a clock.
float Now();
// Where the play is: the holder's position while somebody holds the ball,
// else where the ball is heading (the point its flight comes down to, or the
// last kick's target until it is due), else the ball itself.
CQvEVector3 BallPoint();
// The ball point on the ground.
CQvEVector3 GroundBallPoint();
// A goalkeeper by his demarcation value.
bool IsGoalkeeper(const CQvSoccerPlayer* player);
// Whether the two players play for the same side.
bool SameTeam(const CQvSoccerPlayer* a, const CQvSoccerPlayer* b);

// The team's order services, read by a condition that already holds the
// team's lock over its whole answer (each service would take it again):
// the list's first active order, as the player's and the team's own look-ups
// give it.
inline SQueuedMessage* FirstActiveOrderHeld(std::list<SQueuedMessage>& orders)
{
    for (SQueuedMessage& order : orders)
        if (order.m_iKind == SQueuedMessage::kActive)
            return &order;
    return nullptr;
}
// Whether the order is the list's active one, compared as the team compares it.
inline bool IsActiveOrderHeld(const SQueuedMessage* order, const std::list<SQueuedMessage>& orders)
{
    if (!order)
        return false;
    for (const SQueuedMessage& o : orders)
        if (o.m_iKind == SQueuedMessage::kActive)
            return o == *order;
    return false;
}

// Whether some player of the list other than `skip` passes the test, in the list's order.
template <class Test> bool AnyPlayerOf(const SPlayerList& players, const CQvSoccerPlayer* skip, Test&& test)
{
    for (int32_t i = 0; i < players.Size(); ++i)
        if (const CQvSoccerPlayer* p = players.m_arrPlayers[i]; p && p != skip && test(p))
            return true;
    return false;
}

// A condition kept on its player: worked out again only once the clock is
// strictly past the stored time, which then moves on by the interval.
template <class Value, class Compute> bool Cached(float& nextTime, Value& value, float interval, Compute&& compute)
{
    const float now = Now();
    if (now > nextTime)
    {
        value = compute() ? 1 : 0;
        nextTime = now + interval;
    }
    return value != 0;
}
} // namespace qvcond
