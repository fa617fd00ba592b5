// Where the tests find the source tree, its fixtures and the build folder. The
// folders are compiled into one object only (TestPaths.cpp), so that every other
// test object is the same in any clone and the compiler cache can share it.
#pragma once

#include <string>

namespace qvtest {
const std::string& SourceDir();
const std::string& FixturesDir();
const std::string& BinaryDir();
} // namespace qvtest

#define QV_SOURCE_DIR (::qvtest::SourceDir())
#define QV_TEST_FIXTURES (::qvtest::FixturesDir())
#define QV_TEST_BINARY_DIR (::qvtest::BinaryDir())
