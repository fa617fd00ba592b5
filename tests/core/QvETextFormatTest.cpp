// Translated texts used as formats: only the conversions the caller supplies
// are taken; anything else shows the key.
#include <gtest/gtest.h>

#include <string>

#include "core/QvETextFormat.h"

TEST(QvETextFormatTest, FormatsTakeOnlyTheValuesTheCallerSupplies)
{
    struct SCase
    {
        const char* format;
        std::string want;
    };
    const SCase cases[] = {
        {"Jornada %d de %s", "Jornada 7 de Liga"},
        {"%-4d|", "7   |"},
        {"Sin valores", "Sin valores"},
        // Fewer conversions than values: the rest are left out.
        {"Jornada %d", "Jornada 7"},
        {"%ld partidos", "7 partidos"},
        // What the caller did not supply, or cannot be formatted safely, shows the key.
        {"%s%n", "KEY_X"},
        {"%d %s %f %d", "KEY_X"},
        {"%s de %d", "KEY_X"},
        {"%p", "KEY_X"},
        {"%*d", "KEY_X"},
        {"%d %", "KEY_X"},
        {"%99999d", "KEY_X"},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(std::string(QvEFormatChecked("KEY_X", c.format, {7, "Liga", 55.5}).c_str()), c.want) << c.format;
    EXPECT_EQ(std::string(QvEFormatChecked("K", "%5.1f%% de posesi\xf3n", {55.5}).c_str()), " 55.5% de posesi\xf3n");
    // A character and a long text; without a key, a refused format shows itself.
    EXPECT_EQ(std::string(QvEFormatChecked("K", "[%c]", {int32_t('A')}).c_str()), "[A]");
    const std::string longText(5000, 'x');
    EXPECT_EQ(std::string(QvEFormatChecked("K", "%s!", {longText.c_str()}).c_str()), longText + "!");
    EXPECT_EQ(std::string(QvEFormatChecked(nullptr, "%n", {7}).c_str()), "%n");
    EXPECT_EQ(std::string(QvEFormatChecked("K", nullptr, {7}).c_str()), "K");
    EXPECT_TRUE(QvEFormatFits("%d/%d", {SQvEFormatArg::INTEGER, SQvEFormatArg::INTEGER}));
    EXPECT_FALSE(QvEFormatFits("%s", {SQvEFormatArg::INTEGER}));
}
