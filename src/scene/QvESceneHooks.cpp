#include "scene/QvESceneHooks.h"

SQvEAppView g_tAppView;
SQvESceneHooks g_tSceneHooks;
