#include <cstdio>
#include <string>

#include "app/QvnEntry.h"
#include "platform/Heap.h"
#include "platform/win/Files.h"
#include "platform/window/Window.h"

int main(int argc, char** argv)
{
    plat::PrepareHeap();
    // Without a display there is no window to open: say so and stop at once.
    std::string reason;
    if (!plat::HasDisplay(&reason))
    {
        std::fprintf(stderr, "qvendo: no display available (%s); run it on a desktop or under xvfb-run\n",
                     reason.c_str());
        return 1;
    }
    // The command line as one text, as the program reads its switches.
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            commandLine += ' ';
        const std::string arg = plat::Utf8ToCp1252(argv[i]);
        const bool quote = arg.find(' ') != std::string::npos;
        commandLine += quote ? "\"" + arg + "\"" : arg;
    }
    return WinMain(nullptr, nullptr, commandLine.c_str(), 0);
}
