#pragma once
// Money amounts as the game shows them.
#include <cstdint>

// Truncated toward zero to a multiple of 10,000 from 1,000,000 up, else
// (negative amounts included) to a multiple of 1,000.
int64_t RoundCurrency(int64_t amount);
