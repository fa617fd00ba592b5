#include "platform/win/ProcessRun.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace plat {

std::vector<std::string> SplitCommandLine(const char* commandLine)
{
    std::vector<std::string> args;
    const char* c = commandLine ? commandLine : "";
    auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
    while (blank(*c))
        ++c;
    if (!*c)
        return args;
    // The program name: no escapes, backslashes are folder separators.
    std::string name;
    if (*c == '"')
    {
        ++c;
        while (*c && *c != '"')
            name += *c++;
        if (*c == '"')
            ++c;
    }
    else
        while (*c && !blank(*c))
            name += *c++;
    args.push_back(name);
    for (;;)
    {
        while (blank(*c))
            ++c;
        if (!*c)
            break;
        std::string arg;
        bool quoted = false;
        while (*c && (quoted || !blank(*c)))
        {
            if (*c == '\\')
            {
                size_t n = 0;
                while (*c == '\\')
                {
                    ++n;
                    ++c;
                }
                if (*c == '"')
                {
                    arg.append(n / 2, '\\');
                    if (n % 2 == 1)
                    {
                        arg += '"';
                        ++c;
                    }
                }
                else
                    arg.append(n, '\\');
            }
            else if (*c == '"')
            {
                if (quoted && c[1] == '"')
                {
                    arg += '"';
                    c += 2;
                }
                else
                {
                    quoted = !quoted;
                    ++c;
                }
            }
            else
                arg += *c++;
        }
        args.push_back(arg);
    }
    return args;
}

bool RunProcessAndWait(const char* commandLine, int& exitCode, std::string& error)
{
    exitCode = 1;
    const std::vector<std::string> args = SplitCommandLine(commandLine);
    if (args.empty() || args[0].empty())
    {
        error = std::strerror(ENOENT);
        return false;
    }
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0)
    {
        error = std::strerror(rc);
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
    {
        if (errno != EINTR)
        {
            error = std::strerror(errno);
            return false;
        }
    }
    if (WIFEXITED(status))
        exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        exitCode = 128 + WTERMSIG(status);
    return true;
}

} // namespace plat
