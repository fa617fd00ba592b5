// The user's own folder, below the documents folder, where the settings,
// saved games and mods live.
#pragma once

#include "core/QvEString.h"

// The documents folder, then the texts of COMPANY_NAME and GAME_NAME, each
// followed by a backslash; with `create`, each of the two folders is made
// when missing. The empty text when the documents folder cannot be had or a
// name from the text tables is unusable as one folder name.
CQvEString GetUserDocumentsFolder(bool create);

// The user folder followed by the text of `key` and a backslash (the profile
// and editor folders); with `create`, missing levels are made. The empty
// text when the user folder cannot be had or the text is unusable as one
// folder name.
CQvEString GetUserSubFolder(const char* key, bool create);
