#include "platform/win/Paths.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {
namespace {

std::mutex s_overrideLock;
std::string s_override; // guarded by s_overrideLock

// Unicode code points of the Windows-1252 bytes 0x80..0x9F (0 where the code
// page leaves the byte undefined; those pass through as the C1 control).
const uint16_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                  0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80)
    {
        out += static_cast<char>(cp);
    }
    else if (cp < 0x800)
    {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// A folder that only this user can reach: created with mode 0700 when missing,
// refused when it is a link, not a folder, or someone else's.
bool EnsurePrivateFolder(const std::string& native)
{
    if (::mkdir(native.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    if (::lstat(native.c_str(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 077) != 0 && ::chmod(native.c_str(), 0700) != 0)
        return false;
    return true;
}

// Parent folders of the private folder (such as ~/.cache) only need to exist.
bool EnsureFolder(const std::string& native)
{
    if (::mkdir(native.c_str(), 0700) == 0 || errno == EEXIST)
    {
        struct stat st;
        return ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    return false;
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    struct passwd* pw = ::getpwuid(::geteuid());
    if (pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return pw->pw_dir;
    return std::string();
}

// The private folder in host form, ending in '/'; empty when none can be had.
std::string PrivateTempFolder()
{
    {
        std::lock_guard<std::mutex> guard(s_overrideLock);
        if (!s_override.empty())
        {
            std::string folder = NativePath(s_override.c_str());
            if (folder.back() != '/')
                folder += '/';
            return folder;
        }
    }
    return CacheFolder();
}

} // namespace

std::string CacheFolder()
{
    std::string cache;
    const char* xdgCache = std::getenv("XDG_CACHE_HOME");
    if (xdgCache && xdgCache[0] == '/')
    {
        cache = xdgCache;
    }
    else
    {
        std::string home = HomeFolder();
        if (!home.empty())
            cache = home + "/.cache";
    }
    if (!cache.empty() && EnsureFolder(cache))
    {
        std::string folder = cache + "/qvendo";
        if (EnsurePrivateFolder(folder))
            return folder + "/";
    }
    std::string folder = "/tmp/qvendo-" + std::to_string(::geteuid());
    if (EnsurePrivateFolder(folder))
        return folder + "/";
    return std::string();
}

std::string NativePath(const char* path)
{
    std::string out = TextToUtf8(path);
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

std::string TextToUtf8(const char* text)
{
    std::string out;
    if (!text)
        return out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    {
        unsigned char c = *p;
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0xA0)
            AppendUtf8(out, kCp1252High[c - 0x80] ? kCp1252High[c - 0x80] : c);
        else
            AppendUtf8(out, c);
    }
    return out;
}

void SetTempPathOverride(const char* folder)
{
    std::lock_guard<std::mutex> guard(s_overrideLock);
    s_override = folder ? folder : "";
}

uint32_t GetTempPath(uint32_t bufferLength, char* buffer)
{
    std::string native = PrivateTempFolder();
    if (native.empty())
        return 0;
    // Back to the program's form. The folder comes from the environment and
    // is taken byte for byte (such paths are ASCII in practice).
    std::string path = native;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    if (!buffer || path.size() + 1 > bufferLength)
        return 0;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<uint32_t>(path.size());
}

uint32_t GetModuleFileName(char* buffer, uint32_t bufferLength)
{
    if (!buffer || bufferLength == 0)
        return 0;
    char native[4096];
    ssize_t n = ::readlink("/proc/self/exe", native, sizeof(native) - 1);
    if (n <= 0)
        return 0;
    native[n] = '\0';
    if (static_cast<uint32_t>(n) + 1 > bufferLength)
        return 0;
    for (ssize_t i = 0; i <= n; ++i)
        buffer[i] = native[i] == '/' ? '\\' : native[i];
    return static_cast<uint32_t>(n);
}

FILE* OpenPrivateFile(const char* path, const char* mode)
{
    if (!path || !mode)
        return nullptr;
    int flags = O_CLOEXEC | O_NOFOLLOW;
    const char* fmode;
    if (std::strcmp(mode, "wb") == 0)
    {
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
        fmode = "wb";
    }
    else if (std::strcmp(mode, "ab") == 0)
    {
        flags |= O_WRONLY | O_CREAT | O_APPEND;
        fmode = "ab";
    }
    else if (std::strcmp(mode, "rb") == 0)
    {
        flags |= O_RDONLY;
        fmode = "rb";
    }
    else if (std::strcmp(mode, "r+b") == 0)
    {
        flags |= O_RDWR;
        fmode = "r+b";
    }
    else
    {
        errno = EINVAL;
        return nullptr;
    }
    std::string native = NativePath(path);
    int fd = ::open(native.c_str(), flags, 0600);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        ::close(fd);
        errno = EISDIR;
        return nullptr;
    }
    FILE* f = ::fdopen(fd, fmode);
    if (!f)
    {
        int saved = errno;
        ::close(fd);
        errno = saved;
    }
    return f;
}

bool DeletePrivateFile(const char* path)
{
    if (!path)
        return false;
    std::string native = NativePath(path);
    return ::unlink(native.c_str()) == 0 || errno == ENOENT;
}

} // namespace plat
