#pragma once
// The user's personal folders, in the program's form (backslashes,
// Windows-1252 text).
#include <cstdint>

namespace plat {

// The user's documents folder: XDG_DOCUMENTS_DIR when it names an existing
// folder, else ~/Documents when that exists; false when there is none (or it
// does not fit).
bool GetDocumentsFolder(char* buffer, uint32_t bufferLength);

} // namespace plat
