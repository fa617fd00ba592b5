#include "platform/win/Files.h"
#include "platform/win/DurableFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "platform/win/CharCase.h"
#include "platform/win/Paths.h"

namespace plat {

namespace {

thread_local DWORD t_lastError = 0;

void StoreError(int err) { t_lastError = static_cast<DWORD>(err); }

// The code point of each Windows-1252 byte 0x80..0x9F, read back from the
// forward conversion so the code page lives in one table.
const uint32_t* High1252CodePoints()
{
    static const auto table = [] {
        std::array<uint32_t, 32> t{};
        for (int i = 0; i < 32; ++i)
        {
            const char byte[2] = {static_cast<char>(0x80 + i), 0};
            const std::string u = NativePath(byte);
            const auto* p = reinterpret_cast<const unsigned char*>(u.data());
            t[i] = u.size() == 2 ? ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu)
                                 : ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
        }
        return t;
    }();
    return table.data();
}

char CodePointTo1252(uint32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    const uint32_t* high = High1252CodePoints();
    for (int i = 0; i < 32; ++i)
        if (high[i] == cp)
            return static_cast<char>(0x80 + i);
    return '?';
}

// The program's name in the disk's spelling: slashes and UTF-8.
std::string ToDiskSpelling(const char* name) { return NativePath(name); }

std::string ToProgramSpelling(const char* diskName)
{
    std::string s = Utf8ToCp1252(diskName);
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

std::string FoldKey(const std::string& cp1252)
{
    std::string k = cp1252;
    for (char& c : k)
        c = static_cast<char>(CharUpper1252(static_cast<unsigned char>(c)));
    return k;
}

bool PathExists(const std::string& p)
{
    struct stat st;
    return ::stat(p.empty() ? "." : p.c_str(), &st) == 0;
}

// Directory listings for the component matching, checked against the
// folder's change time on every use and dropped when this layer changes
// the disk, so a stale listing never hides a file.
class CDirCache
{
public:
    // The on-disk spelling of `component` in `dir`, matched without case.
    bool FindNoCase(const std::string& dir, const std::string& component, std::string* found)
    {
        const std::string dirPath = dir.empty() ? "." : dir;
        struct stat st;
        if (::stat(dirPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return false;
        const std::string key = FoldKey(Utf8ToCp1252(component.c_str()));
        std::lock_guard<std::mutex> lock(m_mutex);
        SEntry& e = m_entries[dirPath];
        if (!e.valid || e.mtime.tv_sec != st.st_mtim.tv_sec || e.mtime.tv_nsec != st.st_mtim.tv_nsec ||
            e.ino != st.st_ino)
        {
            Load(dirPath, &e);
            e.mtime = st.st_mtim;
            e.ino = st.st_ino;
        }
        auto it = std::lower_bound(e.names.begin(), e.names.end(), std::make_pair(key, std::string()));
        if (it == e.names.end() || it->first != key)
            return false;
        *found = it->second;
        return true;
    }

    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.clear();
    }

private:
    struct SEntry
    {
        bool valid = false;
        struct timespec mtime = {};
        ino_t ino = 0;
        std::vector<std::pair<std::string, std::string>> names; // (folded key, disk name), sorted
    };

    static void Load(const std::string& dirPath, SEntry* e)
    {
        e->names.clear();
        e->valid = true;
        DIR* d = ::opendir(dirPath.c_str());
        if (!d)
            return;
        while (struct dirent* de = ::readdir(d))
        {
            if (std::strcmp(de->d_name, ".") == 0 || std::strcmp(de->d_name, "..") == 0)
                continue;
            e->names.emplace_back(FoldKey(Utf8ToCp1252(de->d_name)), de->d_name);
        }
        ::closedir(d);
        std::sort(e->names.begin(), e->names.end());
    }

    std::mutex m_mutex;
    std::map<std::string, SEntry> m_entries;
};

CDirCache& DirCache()
{
    static CDirCache* cache = new CDirCache; // lives to the very end of the process
    return *cache;
}

struct SFind
{
    std::vector<FindData> entries;
    size_t next = 0;
};

bool IsDirectory(const std::string& p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::string Utf8ToCp1252(const char* text)
{
    std::string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p)
    {
        const unsigned char c = *p;
        int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? (c < 0xF0 ? 2 : -1) : c >= 0xC2 ? 1 : 0;
        if (c < 0x80)
        {
            out += static_cast<char>(c);
            ++p;
            continue;
        }
        uint32_t cp = extra > 0 ? (c & (0x3F >> extra)) : 0;
        bool ok = extra > 0;
        for (int i = 1; ok && i <= extra; ++i)
        {
            if ((p[i] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (p[i] & 0x3F);
        }
        if (!ok)
        {
            // Not UTF-8: most likely a name written in the code page itself.
            out += static_cast<char>(c);
            ++p;
            continue;
        }
        out += CodePointTo1252(cp);
        p += extra + 1;
    }
    return out;
}

std::string ResolveDiskPath(const char* name)
{
    const std::string disk = ToDiskSpelling(name);
    if (disk.empty() || PathExists(disk))
        return disk;

    // Walk the components, taking the exact spelling when it exists and the
    // spelling of the disk's listing otherwise.
    std::string base = disk[0] == '/' ? "/" : "";
    size_t pos = base.size();
    while (pos < disk.size())
    {
        const size_t slash = disk.find('/', pos);
        const size_t end = slash == std::string::npos ? disk.size() : slash;
        const std::string comp = disk.substr(pos, end - pos);
        if (!comp.empty() && comp != "." && comp != ".." && !PathExists(base + comp))
        {
            std::string found;
            if (!DirCache().FindNoCase(base, comp, &found))
                return base + disk.substr(pos); // missing: the rest stays as written
            base += found;
        }
        else
        {
            base += comp;
        }
        if (slash == std::string::npos)
            break;
        base += '/';
        pos = slash + 1;
    }
    return base;
}

FileHandle OpenFileForRead(const char* name)
{
    const std::string path = ResolveDiskPath(name);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        StoreError(errno);
        return INVALID_FILE_HANDLE;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))
    {
        // Folders are not files here, as on Windows.
        ::close(fd);
        StoreError(EISDIR);
        return INVALID_FILE_HANDLE;
    }
    return fd;
}

FileHandle CreateFileForWrite(const char* name, bool alsoRead)
{
    const std::string path = ResolveDiskPath(name);
    int fd = ::open(path.c_str(), (alsoRead ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        StoreError(errno);
        return INVALID_FILE_HANDLE;
    }
    DirCache().Clear();
    return fd;
}

namespace {

// Repeats a system read or write until `count` bytes moved, the end of the
// file (a read of 0) or an error.
template <class Op> bool Transfer(Op op, DWORD count, DWORD* done)
{
    DWORD total = 0;
    bool ok = true;
    while (total < count)
    {
        const ssize_t n = op(total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            StoreError(errno);
            ok = false;
        }
        if (n <= 0)
            break;
        total += static_cast<DWORD>(n);
    }
    if (done)
        *done = total;
    return ok;
}

} // namespace

bool ReadFile(FileHandle h, void* buffer, DWORD count, DWORD* done)
{
    char* p = static_cast<char*>(buffer);
    return Transfer([&](DWORD at) { return ::read(static_cast<int>(h), p + at, count - at); }, count, done);
}

bool WriteFile(FileHandle h, const void* data, DWORD count, DWORD* done)
{
    const char* p = static_cast<const char*>(data);
    return Transfer([&](DWORD at) { return ::write(static_cast<int>(h), p + at, count - at); }, count, done);
}

DWORD SetFilePointer(FileHandle h, LONG offset, DWORD origin)
{
    int whence = origin == FILE_BEGIN     ? SEEK_SET
                 : origin == FILE_CURRENT ? SEEK_CUR
                 : origin == FILE_END     ? SEEK_END
                                          : -1;
    if (whence < 0)
    {
        StoreError(EINVAL);
        return INVALID_SET_FILE_POINTER;
    }
    off_t r = ::lseek(static_cast<int>(h), offset, whence);
    if (r < 0)
    {
        StoreError(errno);
        return INVALID_SET_FILE_POINTER;
    }
    if (r >= static_cast<off_t>(INVALID_SET_FILE_POINTER))
    {
        StoreError(EFBIG);
        return INVALID_SET_FILE_POINTER;
    }
    return static_cast<DWORD>(r);
}

DWORD GetFileSize(FileHandle h)
{
    struct stat st;
    if (::fstat(static_cast<int>(h), &st) != 0)
    {
        StoreError(errno);
        return INVALID_FILE_SIZE;
    }
    if (st.st_size >= static_cast<off_t>(INVALID_FILE_SIZE))
    {
        StoreError(EFBIG);
        return INVALID_FILE_SIZE;
    }
    return static_cast<DWORD>(st.st_size);
}

bool CloseFile(FileHandle h)
{
    if (h == INVALID_FILE_HANDLE || ::close(static_cast<int>(h)) != 0)
    {
        StoreError(h == INVALID_FILE_HANDLE ? EBADF : errno);
        return false;
    }
    return true;
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(int error) { StoreError(error); }

bool GetFileWriteTime(const char* name, int64_t* time)
{
    struct stat st;
    const std::string path = ResolveDiskPath(name);
    if (::stat(path.c_str(), &st) != 0)
    {
        StoreError(errno);
        return false;
    }
    *time = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return true;
}

bool FileExists(const char* name) { return PathExists(ResolveDiskPath(name)); }

namespace {
ReplaceFileHook s_pfnReplaceHook = nullptr;

// Makes a rename in the folder of `path` durable: the entry itself lives in
// the folder, which the file's own flush does not write.
bool SyncFolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Renames a finished temporary file over the target and syncs the folder.
bool CommitReplace(const std::string& temporary, const std::string& path, int* error)
{
    if (s_pfnReplaceHook && !s_pfnReplaceHook(temporary.c_str(), path.c_str()))
    {
        *error = EIO;
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0)
    {
        *error = errno;
        return false;
    }
    // The new content is in place whatever the folder's flush gives; a
    // failure here only means a power cut could still bring back the old.
    SyncFolderOf(path);
    return true;
}
} // namespace

void SetReplaceFileHook(ReplaceFileHook hook) { s_pfnReplaceHook = hook; }

bool SyncFile(FILE* file)
{
    if (!file || std::fflush(file) != 0 || std::ferror(file))
        return false;
    if (::fsync(::fileno(file)) != 0)
    {
        StoreError(errno);
        return false;
    }
    return true;
}

bool ReplaceFile(const char* temporary, const char* name)
{
    const std::string from = ResolveDiskPath(temporary);
    // The target may differ in case from the program's name: resolved afresh.
    const std::string to = ResolveDiskPath(name);
    int error = 0;
    const bool ok = CommitReplace(from, to, &error);
    if (!ok)
        StoreError(error);
    DirCache().Clear();
    return ok;
}

bool ReplaceFileContent(const char* name, const void* data, DWORD size)
{
    const std::string path = ResolveDiskPath(name);
    const std::string temporary = path + ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
    {
        StoreError(errno);
        return false;
    }
    DWORD done = 0;
    bool ok = WriteFile(fd, data, size, &done) && done == size;
    int error = ok ? 0 : GetLastError();
    if (ok && ::fsync(fd) != 0)
    {
        ok = false;
        error = errno;
    }
    if (::close(fd) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    if (ok && !CommitReplace(temporary, path, &error))
        ok = false;
    if (!ok)
    {
        ::unlink(temporary.c_str());
        StoreError(error);
    }
    DirCache().Clear();
    return ok;
}

bool DeleteFile(const char* name)
{
    const std::string path = ResolveDiskPath(name);
    if (::unlink(path.c_str()) != 0)
    {
        StoreError(errno);
        return false;
    }
    DirCache().Clear();
    return true;
}

bool CreateDirectory(const char* name)
{
    const std::string path = ResolveDiskPath(name);
    if (::mkdir(path.c_str(), 0755) != 0)
    {
        StoreError(errno);
        return false;
    }
    DirCache().Clear();
    return true;
}

bool GetCurrentDirectory(DWORD size, char* buffer)
{
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd))
    {
        StoreError(errno);
        return false;
    }
    const std::string s = ToProgramSpelling(cwd);
    if (size == 0 || s.size() + 1 > size)
    {
        StoreError(ERANGE);
        return false;
    }
    std::memcpy(buffer, s.c_str(), s.size() + 1);
    return true;
}

bool SetCurrentDirectory(const char* name)
{
    const std::string path = ResolveDiskPath(name);
    if (path.empty() || ::chdir(path.c_str()) != 0)
    {
        StoreError(path.empty() ? ENOENT : errno);
        return false;
    }
    // Relative listings now mean other folders.
    DirCache().Clear();
    return true;
}

FindHandle FindFirstFile(const char* pattern, FindData* out)
{
    std::string pat = pattern;
    const size_t cut = pat.find_last_of("\\/");
    const std::string dirPart = cut == std::string::npos ? "" : pat.substr(0, cut + 1);
    const std::string namePart = cut == std::string::npos ? pat : pat.substr(cut + 1);
    std::string dir = dirPart.empty() ? "." : ResolveDiskPath(dirPart.c_str());
    if (dir.empty())
        dir = "/";

    DIR* d = ::opendir(dir.c_str());
    if (!d)
    {
        StoreError(errno);
        return nullptr;
    }
    auto* find = new SFind;
    while (struct dirent* de = ::readdir(d))
    {
        const std::string name = Utf8ToCp1252(de->d_name);
        if (name.size() >= MAX_PATH || !MatchFileName(name.c_str(), namePart.c_str()))
            continue;
        FindData fd = {};
        std::memcpy(fd.name, name.c_str(), name.size() + 1);
        fd.isDirectory = IsDirectory(dir + "/" + de->d_name);
        find->entries.push_back(fd);
    }
    ::closedir(d);
    // A stable order, as the file systems the data was made on list theirs.
    std::sort(find->entries.begin(), find->entries.end(), [](const FindData& a, const FindData& b) {
        const std::string ka = FoldKey(a.name), kb = FoldKey(b.name);
        return ka != kb ? ka < kb : std::strcmp(a.name, b.name) < 0;
    });
    if (find->entries.empty())
    {
        delete find;
        StoreError(ENOENT);
        return nullptr;
    }
    *out = find->entries[0];
    find->next = 1;
    return find;
}

bool FindNextFile(FindHandle h, FindData* out)
{
    auto* find = static_cast<SFind*>(h);
    if (!find || find->next >= find->entries.size())
    {
        StoreError(ENOENT);
        return false;
    }
    *out = find->entries[find->next++];
    return true;
}

void FindClose(FindHandle h) { delete static_cast<SFind*>(h); }

bool MatchFileName(const char* name, const char* pattern)
{
    // Greedy scan with one point to come back to: the last '*' and the name
    // position it has covered so far. Linear in practice, never recursive,
    // so no pattern of many stars can make a listing crawl.
    const unsigned char* n = reinterpret_cast<const unsigned char*>(name);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(pattern);
    const unsigned char* star = nullptr;
    const unsigned char* resume = nullptr;
    while (*n)
    {
        if (*p == '*')
        {
            star = ++p;
            resume = n;
        }
        else if (*p && (*p == '?' || CharUpper1252(*p) == CharUpper1252(*n)))
        {
            ++p;
            ++n;
        }
        else if (star)
        {
            p = star;
            n = ++resume;
        }
        else
        {
            return false;
        }
    }
    while (*p == '*')
        ++p;
    return *p == 0;
}

} // namespace plat
