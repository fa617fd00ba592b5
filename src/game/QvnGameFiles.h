#pragma once
// Files of the game core (saved games, profiles): written to a temporary
// file beside the target and renamed over it only once complete, so that a
// failed write never destroys the file that was there; read back with every
// dump checked before anything is used.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>

#include "core/QvEString.h"

class CQvnJObject;

class CQvnSafeFile
{
public:
    CQvnSafeFile() = default;
    ~CQvnSafeFile() { Abort(); }
    CQvnSafeFile(const CQvnSafeFile&) = delete;
    CQvnSafeFile& operator=(const CQvnSafeFile&) = delete;

    // Opens the temporary file of `path`; false (with a trace line) when it cannot be made.
    bool Open(const char* path);
    FILE* Get() const { return m_pFile; }
    bool Write(const void* bytes, size_t size);
    // Appends one dump of the tree; false when a write failed.
    bool Dump(CQvnJObject& tree);
    // Closes the temporary file and puts it in place of `path`; false (and
    // the old file untouched) when anything failed.
    bool Commit();
    // Closes and removes the temporary file.
    void Abort();

private:
    // Marks the file failed and writes the failure's one trace line (with
    // the system's reason, `error` being errno or 0).
    void Fail(int error);

    FILE* m_pFile = nullptr;
    CQvEString m_sPath;
    CQvEString m_sTemp;
    bool m_bFailed = false;
    bool m_bReported = false;
};

// Writes a header and one dump per tree safely.
bool QvnWriteFileSafely(const char* path, const uint8_t* header, uint32_t headerSize,
                        std::initializer_list<CQvnJObject*> trees);

enum class EQvnFileRead
{
    Ok,
    NotFound,
    BadMagic,
    BadVersion,
    Damaged
};

// Opens a game file for binary reading (program path); null when missing.
FILE* QvnOpenRead(const char* path);
// Reads the first `size` bytes; false when the file is missing or shorter.
bool QvnReadHeader(const char* path, uint8_t* out, uint32_t size);
// Reads a header, checks it (0 good, 1 foreign magic, 2 other version), then
// one dump into each tree; every dump must be complete.
EQvnFileRead QvnReadFileChecked(const char* path, uint32_t headerSize, const std::function<int(const uint8_t*)>& check,
                                std::initializer_list<CQvnJObject*> trees);
bool QvnDeleteFile(const char* path);
bool QvnFileExists(const char* path);
// The error dialog of the game files: title "DIALOG_ERROR", the translated text.
void QvnShowErrorDialog(const char* textKey);
