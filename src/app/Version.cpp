#include "app/Version.h"

const char* ProgramVersion() { return QV_PROGRAM_VERSION; }
