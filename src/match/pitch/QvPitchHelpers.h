#pragma once
// Helpers of the pitch and of player lists that the match's behaviour shares.
#include <cstdint>

#include "core/QvEDArray.h"

// qsort order of two CQvSoccerPlayer* entries by their sort keys, ascending.
// The keys live on the players: sort on the main thread only.
int ComparePlayersBySortKey(const void* a, const void* b);

// One of the orders over the eight ground directions: 2, 6, 4, 0, 3, 1, 5, 7.
TQvEDArray<uint32_t> MakeIndexOrderA();
