// "/simulator" on the command line: the program shows a manager's next match
// and ends at full time.
#pragma once

// Whether the command line holds "/simulator" (in any case).
bool QvnSimulatorSwitch(const char* commandLine);
// After the game core has started: a new game with one manager. False when
// there is no club for him (the program then stays on its first screen).
bool QvnStartSimulatorMode();
// After each step of the game: moves the game on towards the match and
// through it; true once the match is over (the program ends).
bool QvnSimulatorModeStep();
// The shoot-out window's choice as the manager makes it: each of his sides
// waiting for its takers gets them in its staff's order, then the window's
// OK. True when it pressed OK.
bool QvnSimulatorShootOutChoice();
