// Command lines split as the Windows rules split them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/ProcessRun.h"

TEST(ProcessRunTest, CommandLinesSplitByTheWindowsRules)
{
    struct SCase
    {
        const char* line;
        std::vector<std::string> args;
    };
    const SCase cases[] = {
        {"", {}},
        {"   ", {}},
        {"prog", {"prog"}},
        {"  prog  a\tb ", {"prog", "a", "b"}},
        // The program's name keeps its backslashes: they are folder separators.
        {"\"C:\\Program Files\\x.exe\" a", {"C:\\Program Files\\x.exe", "a"}},
        {"prog \"a b\" c", {"prog", "a b", "c"}},
        {"prog a\\\\b", {"prog", "a\\\\b"}},
        {"prog a\\\"b", {"prog", "a\"b"}},
        {"prog a\\\\\"b c\"", {"prog", "a\\b c"}},
        {"prog \"a\"\"b\"", {"prog", "a\"b"}},
        {"prog \"\"", {"prog", ""}},
        {"prog ; rm -rf x", {"prog", ";", "rm", "-rf", "x"}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(plat::SplitCommandLine(c.line), c.args) << c.line;
}
