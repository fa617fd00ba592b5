#pragma once

// The program version, as saves and the title screen show it.
inline constexpr const char* QV_PROGRAM_VERSION = "2.4.1.51";
inline constexpr const char* QV_VERSION_BANNER = "#>Qvendo 1.0 v2.4.1.51";

const char* ProgramVersion();
