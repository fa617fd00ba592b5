#pragma once
// For a test that plays the program through its window: with the
// environment's QV_SCREEN_REPORT naming a file, the program keeps in it what
// it shows (the count of its frames and the time of the last one's end, the current screen, the change in
// progress, and the box of every shown element that has a name, in window
// pixels), written again after every frame. QV_SEED fixes the random
// generators' seed, so that a run repeats. Without them nothing changes.
#include <string>

// Reads the two settings; once, before the game starts.
void QvnReadTestSettings();
// After each frame drawn: the report written again.
void QvnWriteScreenReport();
// The report's text of the moment (the file's content but for its leading count of frames).
std::string QvnScreenReportText();
