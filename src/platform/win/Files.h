#pragma once
// Disk files and folders, shaped after the Win32 calls the file layer makes.
//
// Names come in the program's form: Windows-1252 bytes with backslashes.
// At the disk they become UTF-8 with slashes; when a name does not exist
// exactly, each component is matched without regard to case, so data
// written for a case-insensitive file system loads unchanged. Names handed
// back (listings, the current folder) are in the program's form again.
#include <string>

#include "platform/win/WinTypes.h"

namespace plat {

using FileHandle = intptr_t;
inline constexpr FileHandle INVALID_FILE_HANDLE = -1;
inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;

// Origins of SetFilePointer.
inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;

// Opens an existing file for reading.
FileHandle OpenFileForRead(const char* name);
// Creates or truncates a file for writing (and reading when asked).
FileHandle CreateFileForWrite(const char* name, bool alsoRead);

// Replaces a file's whole content: written beside it under a temporary name,
// then renamed over it, so a failed write leaves the old content as it was.
bool ReplaceFileContent(const char* name, const void* data, DWORD size);

bool ReadFile(FileHandle h, void* buffer, DWORD count, DWORD* done);
bool WriteFile(FileHandle h, const void* data, DWORD count, DWORD* done);
// New position, or INVALID_SET_FILE_POINTER (a position past 4 GB counts as failure).
DWORD SetFilePointer(FileHandle h, LONG offset, DWORD origin);
DWORD GetFileSize(FileHandle h);
bool CloseFile(FileHandle h);

// The error code of the last failed call of this layer on this thread.
DWORD GetLastError();
// Sets what GetLastError answers on this thread (an errno value).
void SetLastError(int error);

// Last-write time in nanoseconds since the epoch.
bool GetFileWriteTime(const char* name, int64_t* time);
bool FileExists(const char* name);
bool DeleteFile(const char* name);
bool CreateDirectory(const char* name);

// The process's current folder, in the program's form.
bool GetCurrentDirectory(DWORD size, char* buffer);
bool SetCurrentDirectory(const char* name);

// Directory listing: pattern = folder part (no wildcards) + name pattern.
// "." and ".." are listed like any other folder.
struct FindData
{
    char name[MAX_PATH];
    bool isDirectory;
};
using FindHandle = void*;
FindHandle FindFirstFile(const char* pattern, FindData* out); // null when nothing matches
bool FindNextFile(FindHandle h, FindData* out);
void FindClose(FindHandle h);

// Wildcard match of one name, without regard to case: '?' is one character,
// '*' any run (none included); every other character stands for itself, so
// "*.*" takes only names that hold a dot.
bool MatchFileName(const char* name, const char* pattern);

// Disk names back to the program's text (the other way is NativePath).
std::string Utf8ToCp1252(const char* text);

// The disk path a program name stands for (exposed for tests and diagnostics).
std::string ResolveDiskPath(const char* name);

} // namespace plat
