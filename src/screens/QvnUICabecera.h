#pragma once
// The management screens' header bar: the money text it shows.
#include <cstdint>

#include "core/QvEString.h"
#include "ui/QvEUIFrame.h"

class CQvnUIScreen;

// The header at the top of the management screens: the shared one that
// follows the screens showing the next match, or a screen's private title box.
class CQvnUICabecera : public CQvEUIFrame
{
public:
    // Gives the screen its header (the shared one moved to it, or a private one).
    static void AttachToScreen(CQvnUIScreen* screen, bool showCash);
};

// The amount with the thousands separator ("CURRENCY_THOUSAND_SEP") between
// groups of three digits and the currency symbol ("CURRENCY_SYMBOL") after
// it; a negative amount starts with "-".
CQvEString FormatCurrency(int64_t amount);
