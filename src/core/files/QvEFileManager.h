#pragma once
// The one file manager: every file read or written by name goes through it.
// Names are looked for on disk and in the mounted packages in the order the
// calling thread's lookup order gives (0 disk only, 1 packages then disk,
// 2 disk then packages, 3 packages only). A file opened for reading always
// comes back as an in-memory file holding the whole content.
//
// The operations are static: they work on the manager that the application
// created, or on a built-in one before it exists (tools and tests).
#include <cstddef>
#include <cstdint>
#include <functional>

#include "core/QvEDArray.h"
#include "core/QvELocks.h"
#include "core/QvEString.h"
#include "core/files/QvEFile.h"
#include "core/files/QvEFilePaths.h"

class CQvEFileManager
{
public:
    CQvEFileManager();
    ~CQvEFileManager();
    CQvEFileManager(const CQvEFileManager&) = delete;
    CQvEFileManager& operator=(const CQvEFileManager&) = delete;

    // The manager in use (the application's, else the built-in one).
    static CQvEFileManager& Get();

    // mode QVFILE_READ or QVFILE_WRITE; `report` asks for a message when the
    // file is found nowhere; `writeInMemory` (writing) keeps the content in
    // memory and writes it to disk at Close. Null when nothing opens.
    static CQvEFile* Open(const char* name, int32_t mode, bool report = true, bool writeInMemory = false);
    static bool Exists(const char* name);
    static bool IsFileOlder(const char* first, const char* second);

    static bool GetCurrentDirectory(uint32_t size, char* buffer);
    static bool SetDirectory(const char* path, bool allowPackages);
    // Enters the folder, remembering the current one for PopDirectory; false when it cannot be entered
    // (the current folder stays, and PopDirectory is still due).
    static bool PushDirectory(const char* path);
    static void PopDirectory();
    // Back to the start state: no current directory, none on the stack.
    static void ResetDirectories();

    static bool GetFilesFromWildcards(TQvEDArray<CQvEString>& list, const char* pattern, uint32_t flags);

    static void RegisterFile(CQvEFile* file);
    static void CloseFile(CQvEFile* file);
    // Takes a file deleted without Close out of the list.
    static void ForgetFile(CQvEFile* file);

    // Called on the main thread before every read open (loading progress).
    static void SetOpenHook(std::function<void()> hook);
    static const std::function<void()>& GetOpenHook();

    static uint32_t GetLastError();
    static void SetLastError(uint32_t error);

    static bool IsVirtualDirectory() { return Get().m_bVirtualDirectory; }
    static uint32_t GetOpenFileCount();

private:
    CQvEString m_sCurrentDirectory;
    bool m_bVirtualDirectory = false;
    std::function<void()> m_fnOpenHook;
    TQvEDArray<CQvEString> m_arrDirectoryStack;
    uint32_t m_uLastError = 0;
    uint32_t m_uMainThreadId;
    TQvEDArray<CQvEFile*> m_arrOpenFiles;
    CQvEReadWriteLock m_tLock;

    struct SBuiltIn
    {
    };
    explicit CQvEFileManager(SBuiltIn);
    void Unregister(CQvEFile* file);
};

// The disk open behind writing: flags bit 1 read, bit 2 write. Writing
// creates or truncates. Null on failure, without a message.
CQvEFile* OpenDiskFile(const char* name, uint32_t flags, bool report);

// Last-write times of two disk files: <0 when the first is older, 1 when
// only the first exists, -1 when only the second does, 0 when neither.
int32_t CompareFileTimes(const char* first, const char* second);

// The sound library's file callbacks, installed in the order open, close,
// read, seek, tell, end of file. `file` is a CQvEFile*.
void* FileCallbackOpen(const char* name);
int FileCallbackClose(void* file);
size_t FileCallbackRead(void* buffer, size_t elementSize, size_t count, void* file);
int FileCallbackSeek(void* file, int64_t offset, int origin);
long FileCallbackTell(void* file);
int FileCallbackEof(void* file);
