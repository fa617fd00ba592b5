#pragma once
// The management screens' header bar: the money text it shows.
#include <cstdint>

#include "core/QvEString.h"

// The amount with the thousands separator ("CURRENCY_THOUSAND_SEP") between
// groups of three digits and the currency symbol ("CURRENCY_SYMBOL") after
// it; a negative amount starts with "-".
CQvEString FormatCurrency(int64_t amount);
