#pragma once
// Packages: zip archives whose entries stand in for files under the program
// folder. Each thread has its own lookup order, package folder and archive
// handle per package, so threads read packages independently.
#include <cstdint>
#include <map>

#include "core/QvEDArray.h"
#include "core/QvELocks.h"
#include "core/QvEString.h"
#include "core/files/QvEFile.h"

class CQvEZip;
class CQvEFileRam;

// Lookup orders.
enum : int32_t
{
    QVZIP_DISK_ONLY = 0,
    QVZIP_PACKAGES_FIRST = 1,
    QVZIP_DISK_FIRST = 2,
    QVZIP_PACKAGES_ONLY = 3
};

struct SZipThreadState
{
    int32_t m_iLookupOrder = 0;
    TQvEDArray<CQvEString> m_arrSleepStack;
    int32_t m_iSavedLookupOrder = 0;
    // Upper case, ending in a backslash, or empty.
    CQvEString m_sPackageDirectory;
};

// One entry of a package.
struct CQvEZippedData
{
    CQvEString m_sName; // prefix + path inside the archive, converted and upper-cased
    uint32_t m_uDirectoryPos = 0;
    uint32_t m_uFileNumber = 0;
    uint32_t m_uSize = 0;
    uint32_t m_uDosTime = 0;
};

// A reader of one entry; short-lived, used by one thread.
class CQvEFileZip : public CQvEFile
{
public:
    CQvEFileZip(const char* name, CQvEZip* package);
    ~CQvEFileZip() override;

    void Close() override;
    uint32_t Write(const void*, uint32_t) override { return 0; }
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Seek(int32_t offset, int32_t origin) override;
    uint32_t Tell() override { return static_cast<uint32_t>(m_iPosition); }
    uint32_t Size() override;
    bool Eof() override { return true; }

    CQvEZip* m_pPackage;
    int64_t m_iPosition = 0; // -1 when closed
    // Bytes or CRC did not check out.
    bool m_bDamaged = false;
};

class CQvEZip
{
public:
    // Reads the directory through the creating thread's archive handle.
    CQvEZip(const char* path, const char* prefix);
    ~CQvEZip();
    CQvEZip(const CQvEZip&) = delete;
    CQvEZip& operator=(const CQvEZip&) = delete;

    struct SArchiveState
    {
        void* m_hArchive = nullptr; // unzFile
        CQvEFileZip* m_pCurrent = nullptr;
        int32_t m_iCurrentIndex = -1;
        int64_t m_iPosition = 0;
    };

    // Opens the archive (".QCM" added unless it ends in ".QCM" or ".APK").
    static void* OpenArchive(const char* path);

    // Reads the archive's directory in one read; false when the package is
    // over the caps below and refused (the directory is then empty).
    bool ReadDirectory(const char* prefix);
    SArchiveState* GetThreadState();
    bool SelectEntry(CQvEFileZip* reader);
    // Ends the thread's current entry; false when its data did not check out.
    bool EndEntry(CQvEFileZip* reader);

    // Index of the entry (without regard to case), or -1.
    int32_t FindEntry(const char* name) const;
    bool GetFilesFromWildcards(TQvEDArray<CQvEString>& list, const char* pattern, uint32_t flags) const;

    const CQvEString& GetPath() const { return m_sPath; }

    // No package of the game comes near these: one past them is refused.
    static constexpr uint32_t kMaxPackageEntries = 200000;
    static constexpr uint32_t kMaxPackageDirectoryBytes = 64u << 20;

    CQvEString m_sPath;
    TQvEDArray<CQvEZippedData*> m_arrDirectory;
    bool m_bRefused = false;
    std::map<uint32_t, SArchiveState*> m_mapThreads;
    CQvEReadWriteLock m_tLock;
};

class CQvEZipList
{
public:
    CQvEZipList() = default;
    ~CQvEZipList();
    CQvEZipList(const CQvEZipList&) = delete;
    CQvEZipList& operator=(const CQvEZipList&) = delete;

    // Mounts a package (prefix: a folder its entries appear under, or null).
    // True when it is mounted afterwards, also when it already was.
    bool Mount(const char* name, const char* prefix);
    // The program's packages: sets the lookup order to disk first, then
    // mounts every "*.qcm" of `folder`; a "_low" package only when its full
    // twin is missing; the last mounted is searched first.
    void MountStartupPackages(const char* folder);

    // Sets the default order and drops every thread's state.
    void SetLookupOrder(int32_t order);
    int32_t GetDefaultLookupOrder() const { return m_iDefaultLookupOrder; }

    bool SetPackageDirectory(const char* path);

    // The most recently mounted package holding a non-empty entry of that
    // name, or null.
    CQvEZip* FindPackage(const char* name) const;
    bool HasEntry(const char* name) const { return FindPackage(name) != nullptr; }

    bool GetFilesFromWildcards(TQvEDArray<CQvEString>& list, const char* pattern, uint32_t flags) const;

    SZipThreadState* GetThreadState();
    uint32_t GetPackageCount() const { return m_arrPackages.count; }

    // The application's folders: the program folder (names under it are
    // taken relative to it) and the start-up folder (put in front of
    // relative package names while the program's packages are mounted).
    CQvEString m_sProgramFolder;
    CQvEString m_sStartupFolder;

    TQvEDArray<CQvEZip*> m_arrPackages; // the most recently mounted first
    int32_t m_iDefaultLookupOrder = 0;
    std::map<uint32_t, SZipThreadState*> m_mapThreads;
    CQvEReadWriteLock m_tLock;
};

// The package list, one of the global objects (QvEGlobals.cpp).
extern CQvEZipList& g_tZipList;
template <class T> union TQvEGlobalSlot;
extern TQvEGlobalSlot<CQvEZipList> g_tZipListSlot;

// The calling thread's package state, made on first use.
SZipThreadState* GetThreadZipFileFuncs();

// Suspend and resume package lookups for the calling thread, nested.
void PushSleep(const char* name);
void PopSleep(const char* name);

// Opens an entry for reading as an in-memory file, or returns null.
CQvEFile* OpenFromPackage(const char* name, int32_t mode, bool report);
