// Money as text: groups of three digits between the separators, the symbol
// after them, the sign in front, and the 64-bit extremes.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "club/QvnMoney.h"
#include "core/QvETranslate.h"

TEST(QvnMoneyTest, FormatCurrencyGroupsTheDigitsAndAppendsTheSymbol)
{
    CQvETranslateTable::Get().Clear();
    CQvETranslateTable::Get().Insert(CQvEString("CURRENCY_THOUSAND_SEP"), CQvEString("."));
    CQvETranslateTable::Get().Insert(CQvEString("CURRENCY_SYMBOL"), CQvEString(" EUR"));
    struct SCase
    {
        int64_t amount;
        const char* text;
    } const cases[] = {
        {0, "0 EUR"},
        {7, "7 EUR"},
        {1000, "1.000 EUR"},
        {1005, "1.005 EUR"},
        {-2500000, "-2.500.000 EUR"},
        {1000000000, "1.000.000.000 EUR"},
        {std::numeric_limits<int64_t>::max(), "9223372036.854.775.807 EUR"},
        {std::numeric_limits<int64_t>::min(), "-9223372036.854.775.808 EUR"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(std::string(FormatCurrency(c.amount).c_str()), c.text) << c.amount;
    CQvETranslateTable::Get().Clear();
}
