#pragma once
// Where the program keeps its trace files and crash reports, and how those
// files are opened. Paths are in the program's own form: backslashes,
// Windows-1252 text.
#include <cstdint>
#include <cstdio>
#include <string>

namespace plat {

// The temporary folder, ending in a backslash. It is a private folder of the
// user (created with mode 0700 when missing; an existing one must be a real
// folder owned by the user), never a shared temporary folder. Returns the
// length copied (without the terminator), or 0 when no private folder can be
// had or the buffer is too small.
uint32_t GetTempPath(uint32_t bufferLength, char* buffer);

// The user's private cache folder of the program in host form, ending in '/':
// $XDG_CACHE_HOME/qvendo, else ~/.cache/qvendo, else /tmp/qvendo-<uid> (each
// made private as above); empty when none can be had. It is the temporary
// folder unless a test points that elsewhere.
std::string CacheFolder();

// Tests point the temporary folder at a folder of their own (nullptr undoes it).
void SetTempPathOverride(const char* folder);

// Full path of the running executable in the program's form; 0 on failure.
uint32_t GetModuleFileName(char* buffer, uint32_t bufferLength);

// A program path as the host file system wants it: backslashes become
// slashes and the text is converted from Windows-1252 to UTF-8.
std::string NativePath(const char* path);

// Windows-1252 text as UTF-8, for text that leaves the program.
std::string TextToUtf8(const char* text);

// Opens a report file without following a symbolic link at its name, created
// with mode 0600; only regular files are opened. mode is "wb" (create or
// truncate), "ab" (create or append), "rb" or "r+b". nullptr on failure
// (errno is kept).
FILE* OpenPrivateFile(const char* path, const char* mode);

// Deletes a report file; true when it is gone afterwards.
bool DeletePrivateFile(const char* path);

} // namespace plat
