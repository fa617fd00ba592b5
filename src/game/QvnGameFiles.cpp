#include "game/QvnGameFiles.h"

#include "game/QvnScreenLink.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "game/QvnScreenLink.h"
#include "gamedata/QvnJObject.h"
#include "gamedata/QvnJObjectSerializer.h"
#include "platform/win/DurableFiles.h"
#include "platform/win/Files.h"

bool CQvnSafeFile::Open(const char* path)
{
    Abort();
    m_sPath = path ? path : "";
    m_sTemp = m_sPath + CQvEString(".tmp");
    m_bFailed = false;
    m_bReported = false;
    m_pFile = std::fopen(plat::ResolveDiskPath(m_sTemp.c_str()).c_str(), "wb");
    if (!m_pFile)
    {
        TracePrintf("#!ERROR: No se puede escribir el fichero [%s] (%s)", m_sTemp.c_str(), std::strerror(errno));
        m_bReported = true;
    }
    return m_pFile != nullptr;
}

void CQvnSafeFile::Fail(int error)
{
    m_bFailed = true;
    // One line a file: the caller stops at the first failure, and so does
    // the message.
    if (m_bReported)
        return;
    m_bReported = true;
    TracePrintf("#!ERROR: Fallo al escribir [%s] (%s); el fichero anterior se conserva", m_sPath.c_str(),
                error ? std::strerror(error) : "error de escritura");
}

bool CQvnSafeFile::Write(const void* bytes, size_t size)
{
    errno = 0;
    if (!m_bFailed && (!m_pFile || std::fwrite(bytes, 1, size, m_pFile) != size))
        Fail(errno);
    return !m_bFailed;
}

bool CQvnSafeFile::Dump(CQvnJObject& tree)
{
    errno = 0;
    if (!m_bFailed && (!m_pFile || CQvnJObjectSerializer::Dump(tree, m_pFile) < 0))
        Fail(errno);
    return !m_bFailed;
}

bool CQvnSafeFile::Commit()
{
    if (!m_pFile)
        return false;
    // The new content reaches the disk before it takes the old one's name,
    // so a power cut leaves one whole file or the other.
    errno = 0;
    const bool flushed = !m_bFailed && plat::SyncFile(m_pFile);
    int error = errno;
    errno = 0;
    const bool closed = std::fclose(m_pFile) == 0;
    if (!closed && flushed)
        error = errno;
    m_pFile = nullptr;
    const std::string temp = plat::ResolveDiskPath(m_sTemp.c_str());
    if (m_bFailed || !flushed || !closed)
    {
        std::remove(temp.c_str());
        Fail(error);
        return false;
    }
    errno = 0;
    if (!plat::ReplaceFile(m_sTemp.c_str(), m_sPath.c_str()))
    {
        error = errno;
        std::remove(temp.c_str());
        TracePrintf("#!ERROR: No se puede reemplazar [%s] (%s); el fichero anterior se conserva", m_sPath.c_str(),
                    error ? std::strerror(error) : "error del sistema");
        m_bReported = true;
        return false;
    }
    return true;
}

void CQvnSafeFile::Abort()
{
    if (!m_pFile)
        return;
    std::fclose(m_pFile);
    m_pFile = nullptr;
    std::remove(plat::ResolveDiskPath(m_sTemp.c_str()).c_str());
}

bool QvnWriteFileSafely(const char* path, const uint8_t* header, uint32_t headerSize,
                        std::initializer_list<CQvnJObject*> trees)
{
    CQvnSafeFile file;
    if (!file.Open(path) || !file.Write(header, headerSize))
        return false;
    for (CQvnJObject* tree : trees)
        if (!file.Dump(*tree))
            return false;
    return file.Commit();
}

FILE* QvnOpenRead(const char* path)
{
    return path && *path ? std::fopen(plat::ResolveDiskPath(path).c_str(), "rb") : nullptr;
}

bool QvnReadHeader(const char* path, uint8_t* out, uint32_t size)
{
    FILE* file = QvnOpenRead(path);
    if (!file)
        return false;
    const bool ok = std::fread(out, 1, size, file) == size;
    std::fclose(file);
    return ok;
}

EQvnFileRead QvnReadFileChecked(const char* path, uint32_t headerSize, const std::function<int(const uint8_t*)>& check,
                                std::initializer_list<CQvnJObject*> trees)
{
    FILE* file = QvnOpenRead(path);
    if (!file)
        return EQvnFileRead::NotFound;
    std::vector<uint8_t> header(headerSize);
    EQvnFileRead result = EQvnFileRead::Ok;
    if (std::fread(header.data(), 1, headerSize, file) != headerSize)
        result = EQvnFileRead::BadMagic;
    else if (const int verdict = check(header.data()))
        result = verdict == 1 ? EQvnFileRead::BadMagic : EQvnFileRead::BadVersion;
    for (CQvnJObject* tree : trees)
        if (result == EQvnFileRead::Ok && !CQvnJObjectSerializer::Load(*tree, file))
            result = EQvnFileRead::Damaged;
    std::fclose(file);
    return result;
}

bool QvnDeleteFile(const char* path) { return path && plat::DeleteFile(path); }

bool QvnFileExists(const char* path) { return path && plat::FileExists(path); }

void QvnShowErrorDialog(const char* textKey)
{
    TracePrintf("#!%s: %s", Translate("DIALOG_ERROR"), Translate(textKey));
    QvnFrontEnd().ShowMessageDialog(Translate("DIALOG_ERROR"), Translate(textKey));
}
