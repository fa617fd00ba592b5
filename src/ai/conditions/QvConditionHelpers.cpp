#include "ai/conditions/QvConditionHelpers.h"

#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvPressCard.h"

namespace {
float SquaredSpan(const SPointSortEntry& e) { return (e.m_vPoint - e.m_vReference).LengthSq(); }
} // namespace

int ComparePointSortEntries(const void* a, const void* b)
{
    const float ka = SquaredSpan(*static_cast<const SPointSortEntry*>(a));
    const float kb = SquaredSpan(*static_cast<const SPointSortEntry*>(b));
    return ka > kb ? 1 : (ka < kb ? -1 : 0);
}

bool IsOutsideInterval(const float& x, const float& lo, const float& hi) { return lo > x || x > hi; }

float ConditionClock() { return g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f; }

bool IsPresser(const CQvSoccerTeam* team, const CQvSoccerPlayer* player)
{
    const CQvPressCard* card = team ? team->GetActivePressCard() : nullptr;
    return card && card->IsPresser(player);
}
