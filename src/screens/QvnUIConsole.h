#pragma once
// The Lua console's log and print colour, which the Lua host writes into.
#include <utility>

#include "core/QvEDArray.h"
#include "core/QvEMath.h"
#include "core/QvEString.h"

// Every printed line with the colour it was printed in, oldest first.
extern TQvEDArray<std::pair<CQvEString, CQvEColor>> g_arrConsoleLines;
// The colour the next lines are printed in; white but while errors print.
extern CQvEColor g_tConsolePrintColor;

// Splits the text at line feeds and appends each line in the print colour.
void ConsoleAddText(const char* text);
// Opens the console when the configuration allows it and none is open.
void ConsoleOpenIfEnabled();
