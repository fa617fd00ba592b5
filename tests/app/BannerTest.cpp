#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// The program's start banner: the milestone mark, name and version.
TEST(Banner, ProgramPrintsVersionBanner)
{
    std::string cmd = std::string(QV_TEST_BINARY_DIR) + "/../qvendo";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char line[256] = {};
    ASSERT_NE(fgets(line, sizeof line, p), nullptr);
    int rc = pclose(p);
    EXPECT_EQ(std::string(line), "#>Qvendo 1.0 v2.4.1.51\n");
    EXPECT_EQ(WEXITSTATUS(rc), 0);
}
