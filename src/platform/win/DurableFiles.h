#pragma once
// Replacing a file so that a crash or a power cut leaves the old content or
// the new one, whole: the new content is written to a temporary file beside
// it, synced to the disk, renamed over the old one, and the folder synced.
// Names are in the program's form.
#include <cstdio>

namespace plat {

// Sends a stream's buffered data to the disk itself (not only to the
// system), so that it outlives a power cut.
bool SyncFile(FILE* file);
// Renames a finished, synced temporary file over `name` and syncs the
// folder, so that after a power cut the name holds the old content or the
// new one, never a part. False, with both files as they were, when the
// rename fails.
bool ReplaceFile(const char* temporary, const char* name);

// A check run just before each replace's rename (tests stop a save there,
// as a crash would); false stops the replace as a failed rename does.
using ReplaceFileHook = bool (*)(const char* temporaryDiskPath, const char* diskPath);
void SetReplaceFileHook(ReplaceFileHook hook);

} // namespace plat
