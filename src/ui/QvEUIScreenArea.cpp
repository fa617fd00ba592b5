#include "ui/QvEUIScreenArea.h"

SQvEUIScreenArea g_tQvEUIScreenArea;
