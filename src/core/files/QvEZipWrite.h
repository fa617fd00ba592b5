#pragma once
// Writing zip archives (the crash reports'), beside the reading of packages
// in QvEZip. The archive's files are opened like every report file: no link
// is followed.
#include <cstdint>
#include <cstdio>
#include <minizip/zip.h>
#include <vector>

// APPEND_STATUS_CREATE or APPEND_STATUS_ADDINZIP; null when it cannot open.
zipFile OpenArchive(const char* path, int append);
// A new entry dated with the current time in UTC, deflated at level 9.
bool OpenEntry(zipFile zip, const char* name, const char* comment);
// Copies the first `size` bytes of the file into the open entry, through the
// buffer (which holds at least `size` bytes).
bool WriteEntry(zipFile zip, FILE* file, int32_t size, std::vector<char>& buffer);
