#pragma once
// Money amounts as the game shows them.
#include <cstdint>

#include "core/QvEString.h"

// Truncated toward zero to a multiple of 10,000 from 1,000,000 up, else
// (negative amounts included) to a multiple of 1,000.
int64_t RoundCurrency(int64_t amount);

// An amount read from a file, kept within what the sums of a long game's
// amounts can hold: far beyond any club's money.
constexpr int64_t kQvnDineroMaximo = 1000000000000000; // 10^15
inline int64_t QvnDineroLeido(int64_t amount)
{
    return amount < -kQvnDineroMaximo ? -kQvnDineroMaximo : (amount > kQvnDineroMaximo ? kQvnDineroMaximo : amount);
}

// The amount with the thousands separator ("CURRENCY_THOUSAND_SEP") between
// groups of three digits and the currency symbol ("CURRENCY_SYMBOL") after
// it; a negative amount starts with "-".
CQvEString FormatCurrency(int64_t amount);
