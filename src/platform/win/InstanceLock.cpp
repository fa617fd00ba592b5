#include "platform/win/InstanceLock.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/win/Paths.h"

namespace plat {
namespace {

std::mutex s_heldLock;
std::map<std::string, int> s_held; // path -> open descriptor; guarded by s_heldLock

// The id the holder wrote, 0 when there is none (yet).
DWORD ReadHolder(int fd)
{
    char text[24] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0)
        return 0;
    char* end = nullptr;
    const unsigned long pid = std::strtoul(text, &end, 10);
    return end != text && (*end == '\n' || *end == 0) && pid <= 0x7FFFFFFFul ? static_cast<DWORD>(pid) : 0;
}

} // namespace

std::string InstanceLockFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st
    {
    };
    if (runtime && runtime[0] == '/' && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode))
    {
        std::string folder = runtime;
        if (folder.back() != '/')
            folder += '/';
        return folder;
    }
    return CacheFolder();
}

EInstanceLock TakeInstanceLock(const std::string& path, DWORD* holder)
{
    *holder = 0;
    std::lock_guard<std::mutex> guard(s_heldLock);
    if (s_held.count(path))
        return EInstanceLock::Taken;
    // Not inherited by programs this one starts: the lock ends with this process.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return EInstanceLock::Unavailable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        const int error = errno;
        if (error == EWOULDBLOCK)
        {
            // The holder writes its id right after taking the lock.
            for (int i = 0; i < 20 && (*holder = ReadHolder(fd)) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::close(fd);
        return error == EWOULDBLOCK ? EInstanceLock::HeldElsewhere : EInstanceLock::Unavailable;
    }
    // The file is never removed: a copy starting meanwhile would lock a file of its own.
    const std::string id = std::to_string(::getpid()) + "\n";
    const bool written =
        ::ftruncate(fd, 0) == 0 && ::pwrite(fd, id.data(), id.size(), 0) == static_cast<ssize_t>(id.size());
    (void)written; // unwritten, the lock holds all the same: a second copy only cannot name this one
    s_held.emplace(path, fd);
    return EInstanceLock::Taken;
}

} // namespace plat
