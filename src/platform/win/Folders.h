#pragma once
// The user's personal folders, in the program's form (backslashes,
// Windows-1252 text).
#include <cstdint>
#include <string>

namespace plat {

// The user's documents folder, found as the desktop finds it: the
// XDG_DOCUMENTS_DIR entry of $XDG_CONFIG_HOME/user-dirs.dirs (default
// ~/.config), else the XDG_DOCUMENTS_DIR variable, else ~/Documents; each
// only when it names an existing folder other than the home folder. With
// none, $XDG_DATA_HOME (default ~/.local/share), made when missing. False
// when there is no home folder to start from (or the name does not fit).
bool GetDocumentsFolder(char* buffer, uint32_t bufferLength);

// The value of one entry of a user-dirs file (disk form): the last line
// `KEY="value"` with the value a quoted absolute path or "$HOME/...";
// "" when the file has none.
std::string ReadUserDirsEntry(const std::string& file, const char* key, const std::string& home);

} // namespace plat
