#include "TestPaths.h"

namespace qvtest {
const std::string& SourceDir()
{
    static const std::string dir = QV_PATH_SOURCE;
    return dir;
}
const std::string& FixturesDir()
{
    static const std::string dir = QV_PATH_SOURCE "/tests/fixtures";
    return dir;
}
const std::string& BinaryDir()
{
    static const std::string dir = QV_PATH_TEST_BINARY;
    return dir;
}
} // namespace qvtest
