#include "core/files/QvEFileManager.h"

#include <cstring>
#include <string>

#include "core/QvECase.h"
#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "core/files/QvEFileRam.h"
#include "core/files/QvEZip.h"
#include "platform/win/Sync.h"

namespace {

CQvEFileManager* s_pInstance = nullptr;

// Where a lookup order looks, in order; "P" package, "D" disk.
const char* LookupAttempts(int32_t order)
{
    switch (order)
    {
    case QVZIP_DISK_ONLY: return "D";
    case QVZIP_PACKAGES_FIRST: return "PD";
    case QVZIP_DISK_FIRST: return "DP";
    case QVZIP_PACKAGES_ONLY: return "P";
    default: return "";
    }
}

// The name as the packages see it: under the thread's package folder.
CQvEString PackageName(const char* name)
{
    CQvEString joined = GetThreadZipFileFuncs()->m_sPackageDirectory + name;
    joined.Replace("/", "\\");
    return joined;
}

bool CopyOut(const CQvEString& s, uint32_t size, char* buffer)
{
    if (s.count > size)
        return false;
    std::memcpy(buffer, s.c_str(), s.count);
    return true;
}

} // namespace

CQvEFileManager::CQvEFileManager() : m_uMainThreadId(plat::GetCurrentThreadId())
{
    InitCrc32Table();
    m_arrOpenFiles.SetCapacity(20, false);
    if (!s_pInstance)
        s_pInstance = this;
}

CQvEFileManager::CQvEFileManager(SBuiltIn) : m_uMainThreadId(plat::GetCurrentThreadId())
{
    m_arrOpenFiles.SetCapacity(20, false);
}

CQvEFileManager::~CQvEFileManager()
{
    if (s_pInstance == this)
        s_pInstance = nullptr;
    m_tLock.LockWrite();
    for (CQvEFile* f : m_arrOpenFiles)
        f->m_pManager = nullptr;
    m_arrOpenFiles.SetCount(0);
    m_tLock.UnlockWrite();
}

CQvEFileManager& CQvEFileManager::Get()
{
    if (s_pInstance)
        return *s_pInstance;
    // Before the application makes its own; lives to the end of the process.
    static CQvEFileManager* s_pBuiltIn = new CQvEFileManager(SBuiltIn{});
    return *s_pBuiltIn;
}

void CQvEFileManager::RegisterFile(CQvEFile* file)
{
    CQvEFileManager& m = Get();
    m.m_tLock.LockWrite();
    m.m_arrOpenFiles.Append(file);
    file->m_pManager = &m;
    m.m_tLock.UnlockWrite();
}

void CQvEFileManager::Unregister(CQvEFile* file)
{
    m_tLock.LockWrite();
    int32_t index;
    if (m_arrOpenFiles.Find(file, index))
        m_arrOpenFiles.RemoveAt(static_cast<uint32_t>(index), true);
    file->m_pManager = nullptr;
    m_tLock.UnlockWrite();
}

void CQvEFileManager::CloseFile(CQvEFile* file)
{
    if (file->m_pManager)
        file->m_pManager->Unregister(file);
    delete file;
}

uint32_t CQvEFileManager::GetOpenFileCount()
{
    CQvEFileManager& m = Get();
    m.m_tLock.LockRead();
    const uint32_t n = m.m_arrOpenFiles.count;
    m.m_tLock.UnlockRead();
    return n;
}

void CQvEFileManager::SetOpenHook(std::function<void()> hook) { Get().m_fnOpenHook = std::move(hook); }
const std::function<void()>& CQvEFileManager::GetOpenHook() { return Get().m_fnOpenHook; }
uint32_t CQvEFileManager::GetLastError() { return Get().m_uLastError; }
void CQvEFileManager::SetLastError(uint32_t error) { Get().m_uLastError = error; }

void CQvEFileManager::ResetDirectories()
{
    CQvEFileManager& m = Get();
    m.m_sCurrentDirectory.Clear();
    m.m_bVirtualDirectory = false;
    m.m_arrDirectoryStack.SetCount(0);
}

void QvEFileOpened(CQvEFile* file) { CQvEFileManager::RegisterFile(file); }
void QvEFileClosed(CQvEFile* file) { CQvEFileManager::CloseFile(file); }
void QvEFileSetLastError(uint32_t error) { CQvEFileManager::SetLastError(error); }

void QvEFileDeleted(CQvEFile* file) { CQvEFileManager::ForgetFile(file); }

void CQvEFileManager::ForgetFile(CQvEFile* file)
{
    if (file->m_pManager)
        file->m_pManager->Unregister(file);
}

CQvEFile* CQvEFileManager::Open(const char* name, int32_t mode, bool report, bool writeInMemory)
{
    if (!name)
        return nullptr;
    CQvEFileManager& m = Get();
    if (m.m_fnOpenHook && (mode & QVFILE_READ) && plat::GetCurrentThreadId() == m.m_uMainThreadId)
        m.m_fnOpenHook();

    const char* attempts = LookupAttempts(GetThreadZipFileFuncs()->m_iLookupOrder);
    for (const char* a = attempts; *a; ++a)
    {
        // Only a failure of the last place looked at may be reported.
        const bool rep = report && a[1] == '\0';
        CQvEFile* file;
        if (*a == 'P')
            file = OpenFromPackage(name, mode, rep);
        else if (mode == QVFILE_READ)
            file = OpenDiskFileToMemory(name, rep);
        else if (mode == QVFILE_WRITE && writeInMemory)
            file = CreateMemoryFileForWrite(name, rep, true);
        else
            file = OpenDiskFile(name, static_cast<uint32_t>(mode), rep);
        if (file)
            return file;
    }
    return nullptr;
}

CQvEFile* OpenDiskFile(const char* name, uint32_t flags, bool /*report*/)
{
    plat::FileHandle h = plat::INVALID_FILE_HANDLE;
    if (flags & QVFILE_WRITE)
        h = plat::CreateFileForWrite(name, (flags & QVFILE_READ) != 0);
    else if (flags & QVFILE_READ)
        h = plat::OpenFileForRead(name);
    if (h == plat::INVALID_FILE_HANDLE)
        return nullptr;
    return new CQvEFileInternal(name, h);
}

bool CQvEFileManager::Exists(const char* name)
{
    if (!name)
        return false;
    const int32_t order = GetThreadZipFileFuncs()->m_iLookupOrder;
    if (order != QVZIP_DISK_ONLY)
    {
        if (g_tZipList.HasEntry(PackageName(name).c_str()))
            return true;
        if (order == QVZIP_PACKAGES_ONLY)
            return false;
    }
    plat::FileHandle h = plat::OpenFileForRead(name);
    if (h == plat::INVALID_FILE_HANDLE)
        return false;
    plat::CloseFile(h);
    return true;
}

bool CQvEFileManager::IsFileOlder(const char* first, const char* second)
{
    const int32_t order = GetThreadZipFileFuncs()->m_iLookupOrder;
    if (order != QVZIP_DISK_ONLY && g_tZipList.HasEntry(PackageName(first).c_str()) &&
        g_tZipList.HasEntry(PackageName(second).c_str()))
        return false;
    if (order == QVZIP_PACKAGES_ONLY || !Exists(second))
        return false;
    return CompareFileTimes(first, second) < 0;
}

int32_t CompareFileTimes(const char* first, const char* second)
{
    int64_t t1 = 0, t2 = 0;
    const bool has1 = plat::GetFileWriteTime(first, &t1);
    const bool has2 = plat::GetFileWriteTime(second, &t2);
    if (has1 && has2)
        return t1 < t2 ? -1 : t1 > t2 ? 1 : 0;
    return has1 ? 1 : has2 ? -1 : 0;
}

bool CQvEFileManager::GetCurrentDirectory(uint32_t size, char* buffer)
{
    CQvEFileManager& m = Get();
    if (GetThreadZipFileFuncs()->m_iLookupOrder == QVZIP_PACKAGES_ONLY)
    {
        const CQvEString& pkg = GetThreadZipFileFuncs()->m_sPackageDirectory;
        const CQvEString& program = g_tZipList.m_sProgramFolder;
        return CopyOut(program.IsEmpty() ? pkg : CQvEString::FromFormat("%s\\%s", program.c_str(), pkg.c_str()), size,
                       buffer);
    }
    if (!m.m_sCurrentDirectory.IsEmpty())
        return CopyOut(m.m_sCurrentDirectory, size, buffer);
    return plat::GetCurrentDirectory(size, buffer);
}

bool CQvEFileManager::SetDirectory(const char* path, bool allowPackages)
{
    if (!path)
        return false;
    CQvEFileManager& m = Get();
    CQvEString converted(path);
    converted.Replace("/", "\\");
    if (QvStrICmp(converted.c_str(), m.m_sCurrentDirectory.c_str()) == 0)
        return true;
    const int32_t order = GetThreadZipFileFuncs()->m_iLookupOrder;
    const bool packageSet =
        allowPackages && order != QVZIP_DISK_ONLY && g_tZipList.SetPackageDirectory(converted.c_str());
    if (plat::SetCurrentDirectory(path))
    {
        m.m_bVirtualDirectory = false;
        m.m_sCurrentDirectory = path;
        return true;
    }
    // A failure leaves the current directory as it was, flag included.
    if (order == QVZIP_DISK_ONLY || !packageSet)
        return false;
    m.m_bVirtualDirectory = true;
    m.m_sCurrentDirectory = path;
    return true;
}

bool CQvEFileManager::PushDirectory(const char* path)
{
    char current[MAX_PATH];
    if (!GetCurrentDirectory(MAX_PATH, current))
        current[0] = '\0';
    Get().m_arrDirectoryStack.Append(CQvEString(current));
    return SetDirectory(path, true);
}

void CQvEFileManager::PopDirectory()
{
    TQvEDArray<CQvEString>& stack = Get().m_arrDirectoryStack;
    if (stack.count == 0)
        return;
    const CQvEString top = stack[stack.count - 1];
    stack.SetCount(stack.count - 1);
    SetDirectory(top.c_str(), true);
}

bool CQvEFileManager::GetFilesFromWildcards(TQvEDArray<CQvEString>& list, const char* pattern, uint32_t flags)
{
    if (!(flags & QVFILE_LIST_APPEND))
        list.SetCount(0);
    const int32_t order = GetThreadZipFileFuncs()->m_iLookupOrder;
    bool packagesSearched = false;
    if (order != QVZIP_DISK_ONLY)
    {
        packagesSearched = g_tZipList.GetFilesFromWildcards(list, pattern, flags | QVFILE_LIST_APPEND);
        if (order == QVZIP_PACKAGES_ONLY && !packagesSearched)
            LogPrintf("#¡[Zip] Imposible GetFilesFromWildcards EN ZIP: %s\n", pattern);
    }
    if (order == QVZIP_PACKAGES_ONLY || Get().m_bVirtualDirectory)
        return packagesSearched;

    plat::FindData fd;
    plat::FindHandle h = plat::FindFirstFile(pattern, &fd);
    if (!h)
        return false;
    do
    {
        if (fd.isDirectory ? (flags & QVFILE_LIST_FOLDERS) : (flags & QVFILE_LIST_FILES))
            list.Append(CQvEString(fd.name));
    } while (plat::FindNextFile(h, &fd));
    plat::FindClose(h);
    return true;
}

void NormalizePath(CQvEString& path)
{
    std::string s = path.c_str();
    for (size_t i; (i = s.find("\\..")) != std::string::npos;)
    {
        const size_t start = i == 0 ? std::string::npos : s.rfind('\\', i - 1);
        if (start != std::string::npos)
        {
            s.erase(start, i + 3 - start);
        }
        else
        {
            const size_t end = i + 3 < s.size() && s[i + 3] == '\\' ? i + 4 : i + 3;
            s.erase(0, end);
        }
    }
    for (size_t i; (i = s.find("\\.\\")) != std::string::npos;)
        s.erase(i + 1, 2);
    path = s.c_str();
}

bool WildcardMatch(const char* name, const char* pattern) { return plat::MatchFileName(name, pattern); }

bool IsSafeRelativePath(const char* name)
{
    if (!name)
        return false;
    if (name[0] == '\\' || name[0] == '/' || (name[0] && name[1] == ':'))
        return false;
    for (const char* p = name; *p;)
    {
        const size_t n = std::strcspn(p, "\\/");
        if (n == 2 && p[0] == '.' && p[1] == '.')
            return false;
        p += n;
        if (*p)
            ++p;
    }
    return true;
}

uint32_t QvEScrambleBuffer(void* /*buffer*/, uint32_t length, uint32_t /*capacity*/) { return length; }

void* FileCallbackOpen(const char* name) { return CQvEFileManager::Open(name, QVFILE_READ, true, false); }

int FileCallbackClose(void* file)
{
    if (file)
        static_cast<CQvEFile*>(file)->Close();
    return 0;
}

size_t FileCallbackRead(void* buffer, size_t elementSize, size_t count, void* file)
{
    const uint64_t bytes = uint64_t(elementSize) * count;
    return static_cast<CQvEFile*>(file)->Read(buffer, bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes));
}

int FileCallbackSeek(void* file, int64_t offset, int origin)
{
    const uint32_t r = static_cast<CQvEFile*>(file)->Seek(static_cast<int32_t>(offset), origin);
    return r == QVFILE_SEEK_FAILED ? -1 : 0;
}

long FileCallbackTell(void* file) { return static_cast<long>(static_cast<CQvEFile*>(file)->Tell()); }

int FileCallbackEof(void* file) { return static_cast<CQvEFile*>(file)->Eof() ? 1 : 0; }
