#pragma once
// The abstract file behind every file the program reads or writes: on disk,
// in memory or inside a package. Positions and sizes are 32-bit.
#include <cstdint>

#include "core/QvEString.h"
#include "platform/win/Files.h"

class CQvEFileManager;

// Origins of Seek.
enum : int32_t
{
    QVFILE_SEEK_SET = 0,
    QVFILE_SEEK_CUR = 1,
    QVFILE_SEEK_END = 2
};

inline constexpr uint32_t QVFILE_SEEK_FAILED = 0xFFFFFFFFu;

class CQvEFile
{
public:
    // Registers the new file with the file manager, when there is one.
    explicit CQvEFile(const char* name);
    virtual ~CQvEFile();
    CQvEFile(const CQvEFile&) = delete;
    CQvEFile& operator=(const CQvEFile&) = delete;

    // Releases the resource and deletes the object: the caller's pointer is
    // dead afterwards.
    virtual void Close() = 0;
    virtual uint32_t Write(const void* data, uint32_t count) = 0;
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    // New position, or QVFILE_SEEK_FAILED.
    virtual uint32_t Seek(int32_t offset, int32_t origin) = 0;
    virtual uint32_t Tell() = 0;
    virtual uint32_t Size() = 0;
    virtual bool Eof() = 0;

    const CQvEString& GetName() const { return m_sName; }

    CQvEString m_sName;
    uint8_t m_bScrambled = 0;
    uint32_t m_uScrambleState = 0;
    uint8_t m_bWrite = 0;

protected:
    // Removes the file from the manager's list and deletes it.
    void Release();

private:
    friend class CQvEFileManager;
    CQvEFileManager* m_pManager = nullptr;
};

// A file on disk, read and written as the caller goes.
class CQvEFileInternal : public CQvEFile
{
public:
    CQvEFileInternal(const char* name, plat::FileHandle handle) : CQvEFile(name), m_hFile(handle) {}
    ~CQvEFileInternal() override;

    void Close() override;
    uint32_t Write(const void* data, uint32_t count) override;
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Seek(int32_t offset, int32_t origin) override;
    uint32_t Tell() override;
    uint32_t Size() override;
    bool Eof() override;

    plat::FileHandle m_hFile;
};

// Strings on files: a 4-byte little-endian length, then the characters.
CQvEFile& operator<<(CQvEFile& file, const CQvEString& s);
CQvEFile& operator>>(CQvEFile& file, CQvEString& s);
