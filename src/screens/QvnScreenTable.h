#pragma once
// The screen set: the object of each name of the game core's screen
// registry. The core asks for every name at start-up, in its own order.
class CQvnUIScreen;

// A new screen object for the registry's name; null, and a trace line, for a name without one.
CQvnUIScreen* QvnCreateScreen(const char* name);
