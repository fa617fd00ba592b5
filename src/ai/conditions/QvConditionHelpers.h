// Small operations that the condition leaves share.
#pragma once

#include "core/math/QvEMath.h"
#include "match/player/QvSoccerPlayer.h"

// A point and the point it is measured from, for sorting by their distance.
struct SPointSortEntry
{
    CQvEVector3 m_vPoint{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vReference{0.0f, 0.0f, 0.0f};
};

// qsort order of two SPointSortEntry by the squared distance from each
// entry's point to its own reference point, ascending.
int ComparePointSortEntries(const void* a, const void* b);

// True when x lies below lo or above hi; the bounds themselves lie inside.
bool IsOutsideInterval(const float& x, const float& lo, const float& hi);

// The match clock's time; 0 without a clock.
float ConditionClock();

// The team's active press card counts him among its pressing players.
bool IsPresser(const CQvSoccerTeam* team, const CQvSoccerPlayer* player);

// The cached answer of a condition class for its player: recomputed only when
// the clock is strictly past the stored time, which then moves on by the
// interval of the new answer. Every node of the class in his tree shares the
// cache through the tag (the address of a static of the class's file). A leaf
// that evaluates another player's condition must not come through here.
template <class Compute>
bool EvaluateCached(CQvSoccerPlayer& player, const void* tag, float intervalIfTrue, float intervalIfFalse,
                    Compute compute)
{
    CQvSoccerPlayer::SConditionCache& cache = player.m_mapConditionCaches[tag];
    const float now = ConditionClock();
    if (now > cache.m_fNextTime)
    {
        cache.m_bResult = compute();
        cache.m_fNextTime = now + (cache.m_bResult ? intervalIfTrue : intervalIfFalse);
    }
    return cache.m_bResult;
}
