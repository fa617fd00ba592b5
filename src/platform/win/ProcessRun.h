// Running another program and waiting for it, as the scripts' RunProcess
// asks: the command line is split by the Windows rules and the program
// started directly, never through a shell.
#pragma once

#include <string>
#include <vector>

namespace plat {

// The arguments of a command line by the Windows rules: the program name
// runs to the next blank or, quoted, to the closing quote; later arguments
// take backslashes literally except before a quote (2n backslashes and a
// quote give n and toggle quoting, 2n+1 give n and a literal quote), and ""
// inside quotes is a literal quote.
std::vector<std::string> SplitCommandLine(const char* commandLine);

// Starts the program (searched on PATH), waits for it and gives its exit
// code, 128 + the signal for a child killed by one. False, with the
// system's message, when it could not be started.
bool RunProcessAndWait(const char* commandLine, int& exitCode, std::string& error);

} // namespace plat
