#pragma once
// The debugger output: lines meant for a developer watching the program,
// not for the trace. Written to standard error unless a sink is set.

namespace plat {
void OutputDebugStringA(const char* text);

// Replaces where the lines go (null: standard error again); returns the
// previous sink. Tests use it to read the lines.
using DebugOutputSink = void (*)(const char* text);
DebugOutputSink SetDebugOutputSink(DebugOutputSink sink);
} // namespace plat
