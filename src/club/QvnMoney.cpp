#include "club/QvnMoney.h"

#include "core/QvETranslate.h"

int64_t RoundCurrency(int64_t amount)
{
    int64_t step = amount >= 1000000 ? 10000 : 1000;
    return amount / step * step;
}

CQvEString FormatCurrency(int64_t amount)
{
    CQvEString text;
    // Unsigned, so that the most negative amount has an absolute value too.
    uint64_t value = static_cast<uint64_t>(amount);
    if (amount < 0)
    {
        text += "-";
        value = 0 - value;
    }
    const char* sep = Translate("CURRENCY_THOUSAND_SEP");
    const char* sym = Translate("CURRENCY_SYMBOL");
    unsigned long long b = value / 1000000000ull;
    unsigned m = static_cast<unsigned>(value / 1000000ull % 1000ull);
    unsigned t = static_cast<unsigned>(value / 1000ull % 1000ull);
    unsigned u = static_cast<unsigned>(value % 1000ull);
    if (b > 0)
        text.AppendFormat("%llu%s%03u%s%03u%s%03u%s", b, sep, m, sep, t, sep, u, sym);
    else if (m > 0)
        text.AppendFormat("%u%s%03u%s%03u%s", m, sep, t, sep, u, sym);
    else if (t > 0)
        text.AppendFormat("%u%s%03u%s", t, sep, u, sym);
    else
        text.AppendFormat("%u%s", u, sym);
    return text;
}
