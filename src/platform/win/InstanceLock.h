#pragma once
// One running copy of a program per user: a lock on a file, held for the life
// of the process and let go by the system when the process ends, however it
// ends. Programs of other users, of other names, or in other containers with
// folders of their own never hold it.
#include <string>

#include "platform/win/WinTypes.h"

namespace plat {

// The folder of the lock files in host form, ending in '/': $XDG_RUNTIME_DIR
// when it names a folder, else the cache folder; empty when neither exists.
std::string InstanceLockFolder();

enum class EInstanceLock
{
    Taken,         // this process holds it now (or already did)
    HeldElsewhere, // another process holds it
    Unavailable,   // the file cannot be opened or locked: nobody can hold it
};

// Takes the lock on the file `path` (host form, created with mode 0600) and
// keeps it to the end of the process, writing this process's id into it.
// When another process holds it, `holder` gets the id that process wrote
// (0 when it has not written one yet, or wrote none that reads as one).
EInstanceLock TakeInstanceLock(const std::string& path, DWORD* holder);

} // namespace plat
