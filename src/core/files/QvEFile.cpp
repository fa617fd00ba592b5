#include "core/files/QvEFile.h"

#include "core/QvEBytes.h"
#include "core/files/QvEFilePaths.h"

CQvEFile::CQvEFile(const char* name) : m_sName(name) { QvEFileOpened(this); }

CQvEFile::~CQvEFile()
{
    // A file deleted without Close must not stay in the manager's list.
    QvEFileDeleted(this);
}

void CQvEFile::Release() { QvEFileClosed(this); }

CQvEFileInternal::~CQvEFileInternal()
{
    if (m_hFile != plat::INVALID_FILE_HANDLE)
        plat::CloseFile(m_hFile);
}

void CQvEFileInternal::Close()
{
    if (m_hFile != plat::INVALID_FILE_HANDLE)
        plat::CloseFile(m_hFile);
    m_hFile = plat::INVALID_FILE_HANDLE;
    Release();
}

uint32_t CQvEFileInternal::Write(const void* data, uint32_t count)
{
    DWORD done = 0;
    if (!plat::WriteFile(m_hFile, data, count, &done))
    {
        QvEFileSetLastError(plat::GetLastError());
        return 0;
    }
    return done;
}

uint32_t CQvEFileInternal::Read(void* buffer, uint32_t count)
{
    DWORD done = 0;
    if (!plat::ReadFile(m_hFile, buffer, count, &done))
    {
        QvEFileSetLastError(plat::GetLastError());
        return 0;
    }
    return done;
}

uint32_t CQvEFileInternal::Seek(int32_t offset, int32_t origin)
{
    const DWORD r = plat::SetFilePointer(m_hFile, offset, static_cast<DWORD>(origin));
    if (r == plat::INVALID_SET_FILE_POINTER)
    {
        QvEFileSetLastError(plat::GetLastError());
        return QVFILE_SEEK_FAILED;
    }
    return r;
}

uint32_t CQvEFileInternal::Tell() { return Seek(0, QVFILE_SEEK_CUR); }

uint32_t CQvEFileInternal::Size()
{
    const DWORD size = plat::GetFileSize(m_hFile);
    if (size == plat::INVALID_FILE_SIZE)
    {
        QvEFileSetLastError(plat::GetLastError());
        return 0;
    }
    return size;
}

bool CQvEFileInternal::Eof() { return Tell() >= Size(); }

CQvEFile& operator<<(CQvEFile& file, const CQvEString& s)
{
    const uint32_t n = s.Length();
    uint8_t len[4];
    QvEPutU32LE(len, n);
    file.Write(len, 4);
    if (n > 0)
        file.Write(s.c_str(), n);
    return file;
}

CQvEFile& operator>>(CQvEFile& file, CQvEString& s)
{
    uint8_t len[4] = {};
    uint32_t n = 0;
    if (file.Read(len, 4) == 4)
        n = QvEGetU32LE(len);
    // A length beyond the rest of the file is damage: read what is there.
    const uint32_t pos = file.Tell(), size = file.Size();
    const uint32_t left = pos < size ? size - pos : 0;
    if (n > left)
        n = left;
    s.SetLength(n + 1, false);
    s.data[n] = '\0';
    if (n > 0)
        s.data[file.Read(s.data, n)] = '\0';
    return file;
}
