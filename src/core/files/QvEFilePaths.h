#pragma once
// The file layer's common ground: open modes, listing flags, path
// normalising, wildcards, the safe-path check, the scrambling step of package
// contents, and the bookkeeping calls that files make on the manager. Files,
// in-memory files and packages use this header rather than the manager's.
#include <cstdint>

class CQvEFile;
class CQvEString;

// Open modes.
enum : int32_t
{
    QVFILE_READ = 1,
    QVFILE_WRITE = 2
};

// Flags of GetFilesFromWildcards.
enum : uint32_t
{
    QVFILE_LIST_FILES = 1,
    QVFILE_LIST_FOLDERS = 2,
    QVFILE_LIST_APPEND = 4
};

// Removes "\.." with the component before it, then "\.\" steps.
void NormalizePath(CQvEString& path);

// '?' any one character, '*' any run (also across backslashes), without
// regard to case; "*.*" takes only names that hold a dot.
bool WildcardMatch(const char* name, const char* pattern);

// A name taken from data may only reach down into its folder: relative,
// no drive, no ".." component.
bool IsSafeRelativePath(const char* name);

// The scrambling step of package contents: the identity here. Returns the
// length of the content afterwards.
uint32_t QvEScrambleBuffer(void* buffer, uint32_t length, uint32_t capacity);

// The manager's list of open files and its last error (QvEFileManager.cpp):
// a new file joins the list, a closed one leaves it and is deleted, and a
// file deleted without Close leaves it too.
void QvEFileOpened(CQvEFile* file);
void QvEFileClosed(CQvEFile* file);
void QvEFileDeleted(CQvEFile* file);
void QvEFileSetLastError(uint32_t error);
