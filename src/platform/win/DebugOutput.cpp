#include "platform/win/DebugOutput.h"

#include <atomic>
#include <cstdio>

namespace plat {
namespace {
std::atomic<DebugOutputSink> s_sink{nullptr};
}

void OutputDebugStringA(const char* text)
{
    if (!text)
        return;
    if (DebugOutputSink sink = s_sink.load())
        sink(text);
    else
        fputs(text, stderr);
}

DebugOutputSink SetDebugOutputSink(DebugOutputSink sink) { return s_sink.exchange(sink); }
} // namespace plat
