#include "core/files/QvEZip.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <vector>

#include "core/QvEBytes.h"
#include "core/QvECase.h"
#include "core/QvELog.h"
#include "core/files/QvEFilePaths.h"
#include "core/files/QvEFileRam.h"
#include "platform/win/Sync.h"

namespace {

// ---------------------------------------------------------------------------
// The package file as minizip reaches it: one system handle per open archive
// and a running position.

// minizip reads the records of an archive a field at a time: reads go
// through a buffer of the file, so that a field costs no call of the system.
struct SPackageFile
{
    plat::FileHandle m_hFile;
    uint32_t m_uPosition = 0;     // where minizip reads next
    uint32_t m_uFilePosition = 0; // where the system's handle stands
    uint32_t m_uBufferStart = 0;
    uint32_t m_uBuffered = 0;
    // The file's length when opened: a damaged entry's fields can send
    // minizip to read past it thousands of times, each answered here.
    uint32_t m_uEnd = 0;
    uint8_t m_aBuffer[16384];
};

voidpf ZCALLBACK PackageOpen(voidpf, const char* name, int mode)
{
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
        return nullptr;
    plat::FileHandle h = plat::OpenFileForRead(name);
    if (h == plat::INVALID_FILE_HANDLE)
        return nullptr;
    auto* f = new SPackageFile;
    f->m_hFile = h;
    const DWORD end = plat::SetFilePointer(h, 0, plat::FILE_END);
    f->m_uEnd = end == plat::INVALID_SET_FILE_POINTER ? 0 : end;
    f->m_uFilePosition = f->m_uEnd;
    return f;
}

// Reads at the file's position into `out`; the bytes read.
uint32_t ReadFileAt(SPackageFile& f, uint32_t position, void* out, uint32_t size)
{
    if (f.m_uFilePosition != position)
    {
        if (plat::SetFilePointer(f.m_hFile, static_cast<LONG>(position), plat::FILE_BEGIN) ==
            plat::INVALID_SET_FILE_POINTER)
            return 0;
        f.m_uFilePosition = position;
    }
    DWORD done = 0;
    plat::ReadFile(f.m_hFile, out, size, &done);
    f.m_uFilePosition += done;
    return done;
}

uLong ZCALLBACK PackageRead(voidpf, voidpf stream, void* buffer, uLong size)
{
    auto* f = static_cast<SPackageFile*>(stream);
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t want = static_cast<uint32_t>(size > 0xFFFFFFFFu ? 0xFFFFFFFFu : size);
    uint32_t done = 0;
    while (want > 0 && f->m_uPosition < f->m_uEnd)
    {
        if (f->m_uPosition >= f->m_uBufferStart && f->m_uPosition < f->m_uBufferStart + f->m_uBuffered)
        {
            const uint32_t at = f->m_uPosition - f->m_uBufferStart;
            const uint32_t n = std::min(want, f->m_uBuffered - at);
            std::memcpy(out + done, f->m_aBuffer + at, n);
            done += n;
            want -= n;
            f->m_uPosition += n;
            continue;
        }
        // A large read goes straight to the caller.
        if (want >= sizeof f->m_aBuffer)
        {
            const uint32_t n = ReadFileAt(*f, f->m_uPosition, out + done, want);
            done += n;
            f->m_uPosition += n;
            break;
        }
        f->m_uBufferStart = f->m_uPosition;
        f->m_uBuffered = ReadFileAt(*f, f->m_uPosition, f->m_aBuffer, sizeof f->m_aBuffer);
        if (f->m_uBuffered == 0)
            break;
    }
    return done;
}

uLong ZCALLBACK PackageWrite(voidpf, voidpf, const void*, uLong) { return 0; }

long ZCALLBACK PackageTell(voidpf, voidpf stream) { return static_cast<SPackageFile*>(stream)->m_uPosition; }

long ZCALLBACK PackageSeek(voidpf, voidpf stream, uLong offset, int origin)
{
    auto* f = static_cast<SPackageFile*>(stream);
    if (offset > static_cast<uLong>(INT32_MAX))
        return -1;
    uint64_t target;
    switch (origin)
    {
    case ZLIB_FILEFUNC_SEEK_SET: target = offset; break;
    case ZLIB_FILEFUNC_SEEK_CUR: target = uint64_t(f->m_uPosition) + offset; break;
    case ZLIB_FILEFUNC_SEEK_END:
    {
        const DWORD end = plat::SetFilePointer(f->m_hFile, 0, plat::FILE_END);
        if (end == plat::INVALID_SET_FILE_POINTER)
            return -1;
        f->m_uFilePosition = end;
        target = uint64_t(end) + offset;
        break;
    }
    default: return -1;
    }
    if (target > static_cast<uint64_t>(INT32_MAX))
        return -1;
    f->m_uPosition = static_cast<uint32_t>(target);
    return 0;
}

int ZCALLBACK PackageClose(voidpf, voidpf stream)
{
    auto* f = static_cast<SPackageFile*>(stream);
    plat::CloseFile(f->m_hFile);
    delete f;
    return 0;
}

int ZCALLBACK PackageError(voidpf, voidpf) { return 0; }

zlib_filefunc_def PackageFileFuncs()
{
    zlib_filefunc_def funcs = {};
    funcs.zopen_file = PackageOpen;
    funcs.zread_file = PackageRead;
    funcs.zwrite_file = PackageWrite;
    funcs.ztell_file = PackageTell;
    funcs.zseek_file = PackageSeek;
    funcs.zclose_file = PackageClose;
    funcs.zerror_file = PackageError;
    funcs.opaque = nullptr;
    return funcs;
}

// Entry names: slashes become backslashes and the OEM spellings of "ñ" and
// "º" the ANSI ones, before upper-casing.
void ConvertEntryName(char* name)
{
    for (unsigned char* p = reinterpret_cast<unsigned char*>(name); *p; ++p)
    {
        if (*p == '/')
            *p = '\\';
        else if (*p == 0xA4)
            *p = 0xF1;
        else if (*p == 0xA7)
            *p = 0xBA;
    }
    QvStrUpr(name);
}

// Sizes that no intact entry can have: data that does not fit in the
// archive (behind at least its local header and name), or more than deflate
// can expand the stored bytes to (at most ~1032:1).
bool EntrySizesPlausible(const unz_file_info& info, uint64_t archiveSize)
{
    if (info.uncompressed_size > 0xFFFFFFF0u)
        return false;
    if (uint64_t(info.compressed_size) + 30 + info.size_filename > archiveSize)
        return false;
    if (info.compression_method == 0)
        return info.compressed_size == info.uncompressed_size;
    return info.uncompressed_size <= uint64_t(info.compressed_size) * 1032 + 1024;
}

uint32_t CountBackslashes(const char* s)
{
    uint32_t n = 0;
    for (; *s; ++s)
        n += *s == '\\';
    return n;
}

bool IsAbsolutePath(const char* name)
{
    return name[0] == '\\' || name[0] == '/' || (std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':');
}

bool ListHolds(const TQvEDArray<CQvEString>& list, const CQvEString& s)
{
    int32_t index;
    return list.Find(s, index);
}

// The calling thread's record in a map of per-thread records, made by
// `make` (outside the lock: only this thread uses it) when missing.
template <class T, class Make> T* ThreadRecord(std::map<uint32_t, T*>& map, CQvEReadWriteLock& lock, Make make)
{
    const uint32_t tid = plat::GetCurrentThreadId();
    lock.LockRead();
    auto it = map.find(tid);
    T* record = it == map.end() ? nullptr : it->second;
    lock.UnlockRead();
    if (record)
        return record;
    record = make();
    lock.LockWrite();
    map[tid] = record;
    lock.UnlockWrite();
    return record;
}

} // namespace

// ---------------------------------------------------------------------------
// Entry readers

CQvEFileZip::CQvEFileZip(const char* name, CQvEZip* package) : CQvEFile(name), m_pPackage(package)
{
    QvStrUpr(m_sName.data);
}

CQvEFileZip::~CQvEFileZip() { m_pPackage->EndEntry(this); }

void CQvEFileZip::Close()
{
    m_iPosition = -1;
    Release(); // the destructor ends the entry
}

uint32_t CQvEFileZip::Read(void* buffer, uint32_t count)
{
    if (m_iPosition < 0 || !m_pPackage->SelectEntry(this))
        return 0;
    CQvEZip::SArchiveState* st = m_pPackage->GetThreadState();
    uint32_t total = 0;
    while (total < count)
    {
        const uint32_t ask = count - total > INT32_MAX ? INT32_MAX : count - total;
        const int n = unzReadCurrentFile(st->m_hArchive, static_cast<char*>(buffer) + total, ask);
        if (n < 0)
            m_bDamaged = true;
        if (n <= 0)
            break;
        total += static_cast<uint32_t>(n);
    }
    m_iPosition += total;
    st->m_iPosition += total;
    return total;
}

uint32_t CQvEFileZip::Seek(int32_t offset, int32_t origin)
{
    if (m_iPosition < 0 || origin < QVFILE_SEEK_SET || origin > QVFILE_SEEK_END)
        return 0;
    // Entries only read forwards: going back opens the entry again at 0.
    int64_t target;
    if (offset < 0)
    {
        target = m_iPosition + offset;
        origin = QVFILE_SEEK_SET;
    }
    else
    {
        target = origin == QVFILE_SEEK_CUR ? m_iPosition + offset : offset;
    }
    if (target < 0)
        target = 0;
    if (origin != QVFILE_SEEK_CUR || target < m_iPosition)
    {
        m_pPackage->EndEntry(this);
        m_iPosition = 0;
    }
    char skip[128];
    while (m_iPosition < target)
    {
        const int64_t left = target - m_iPosition;
        if (Read(skip, static_cast<uint32_t>(left < 128 ? left : 128)) == 0)
            break;
    }
    return static_cast<uint32_t>(m_iPosition);
}

uint32_t CQvEFileZip::Size()
{
    if (m_iPosition < 0 || !m_pPackage->SelectEntry(this))
        return 0;
    unz_file_info info;
    if (unzGetCurrentFileInfo(m_pPackage->GetThreadState()->m_hArchive, &info, nullptr, 0, nullptr, 0, nullptr, 0) !=
        UNZ_OK)
        return 0;
    return static_cast<uint32_t>(info.uncompressed_size);
}

// ---------------------------------------------------------------------------
// One package

CQvEZip::CQvEZip(const char* path, const char* prefix) : m_sPath(path) { m_bRefused = !ReadDirectory(prefix); }

CQvEZip::~CQvEZip()
{
    for (auto& [tid, st] : m_mapThreads)
    {
        if (st->m_hArchive)
        {
            if (st->m_pCurrent)
                unzCloseCurrentFile(st->m_hArchive);
            unzClose(st->m_hArchive);
        }
        delete st;
    }
    for (CQvEZippedData* d : m_arrDirectory)
        delete d;
}

void* CQvEZip::OpenArchive(const char* path)
{
    CQvEString name(path);
    if (!name.EndsWith(".QCM") && !name.EndsWith(".APK"))
        name += ".QCM";
    zlib_filefunc_def funcs = PackageFileFuncs();
    return unzOpen2(name.c_str(), &funcs);
}

namespace {
// The end record and the directory records of an archive.
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kEntrySignature = 0x02014b50;
constexpr uint32_t kEndRecordBytes = 22;
// An archive of more than 65535 entries ends in the larger records of
// "zip64": a locator right before the end record names where its end record lies.
constexpr uint32_t kEnd64Signature = 0x06064b50;
constexpr uint32_t kLocator64Signature = 0x07064b50;
constexpr uint32_t kLocator64Bytes = 20;
constexpr uint32_t kEnd64RecordBytes = 56;
constexpr uint32_t kEntryRecordBytes = 46;
// The end record lies behind the directory, followed by a comment of up to
// 64 KiB.
constexpr uint32_t kEndSearchBytes = kEndRecordBytes + 0xFFFF;

// Reads `size` bytes at `offset` of the open file; false when they are not all there.
bool ReadAt(plat::FileHandle h, uint64_t offset, void* out, uint32_t size)
{
    if (offset > static_cast<uint64_t>(INT32_MAX) ||
        plat::SetFilePointer(h, static_cast<LONG>(offset), plat::FILE_BEGIN) == plat::INVALID_SET_FILE_POINTER)
        return false;
    DWORD done = 0;
    return plat::ReadFile(h, out, size, &done) && done == size;
}

struct SDirectoryEntry
{
    CQvEString name;
    uint32_t position; // of the entry's record, as minizip counts it
    uint32_t number;
    unz_file_info info;
};
} // namespace

bool CQvEZip::ReadDirectory(const char* prefix)
{
    if (GetThreadZipFileFuncs()->m_iLookupOrder == QVZIP_DISK_ONLY)
        return true;
    CQvEString file(m_sPath);
    if (!file.EndsWith(".QCM") && !file.EndsWith(".APK"))
        file += ".QCM";
    plat::FileHandle h = plat::OpenFileForRead(file.c_str());
    if (h == plat::INVALID_FILE_HANDLE)
        return true;
    const DWORD fileSize = plat::GetFileSize(h);
    const uint64_t archiveSize = fileSize == plat::INVALID_FILE_SIZE ? 0 : fileSize;

    // The end record: the last one of the archive's tail, as minizip finds it.
    const uint32_t tail = static_cast<uint32_t>(archiveSize < kEndSearchBytes ? archiveSize : kEndSearchBytes);
    std::vector<uint8_t> end(tail);
    bool ok = tail >= kEndRecordBytes && ReadAt(h, archiveSize - tail, end.data(), tail);
    int64_t at = -1;
    for (int64_t i = int64_t(tail) - kEndRecordBytes; ok && i >= 0 && at < 0; --i)
        if (QvEGetU32LE(&end[size_t(i)]) == kEndSignature)
            at = i;
    ok = ok && at >= 0;
    uint64_t count = 0, directoryBytes = 0, directoryOffset = 0, before = 0;
    // A writer that counts no further than 65535 entries writes 65535 for
    // more: the directory is read to its end, as minizip reads it.
    bool toTheEnd = false;
    if (ok)
    {
        const uint8_t* e = &end[size_t(at)];
        uint64_t endPos = archiveSize - tail + uint64_t(at);
        count = QvEGetU16LE(e + 10);
        directoryBytes = QvEGetU32LE(e + 12);
        directoryOffset = QvEGetU32LE(e + 16);
        // One disk, one count.
        ok = QvEGetU16LE(e + 4) == 0 && QvEGetU16LE(e + 6) == 0 && QvEGetU16LE(e + 8) == count;
        uint8_t locator[kLocator64Bytes];
        if (ok && endPos >= kLocator64Bytes && ReadAt(h, endPos - kLocator64Bytes, locator, kLocator64Bytes) &&
            QvEGetU32LE(locator) == kLocator64Signature)
        {
            const uint64_t recordPos = QvEGetU32LE(locator + 8) | uint64_t(QvEGetU32LE(locator + 12)) << 32;
            uint8_t record[kEnd64RecordBytes];
            ok = recordPos < endPos && ReadAt(h, recordPos, record, kEnd64RecordBytes) &&
                 QvEGetU32LE(record) == kEnd64Signature;
            const auto u64 = [&record](size_t at64) {
                return QvEGetU32LE(record + at64) | uint64_t(QvEGetU32LE(record + at64 + 4)) << 32;
            };
            count = ok ? u64(32) : 0;
            ok = ok && QvEGetU32LE(record + 16) == 0 && QvEGetU32LE(record + 20) == 0 && u64(24) == count;
            directoryBytes = ok ? u64(40) : 0;
            directoryOffset = ok ? u64(48) : 0;
            endPos = recordPos;
        }
        else
            toTheEnd = count == 0xFFFF;
        // The directory lies before its end record (minizip counts its places
        // from the archive's start, behind whatever comes before it).
        ok = ok && directoryOffset <= endPos && directoryBytes <= endPos - directoryOffset;
        before = ok ? endPos - (directoryOffset + directoryBytes) : 0;
    }
    // A package of more entries or a larger directory than any of the game's
    // is refused, not read.
    if (ok && (count > kMaxPackageEntries || directoryBytes > kMaxPackageDirectoryBytes))
    {
        plat::CloseFile(h);
        LogPrintf("#¡[Zip] Paquete demasiado grande: '%s' (%llu entradas, %llu bytes de directorio)\n", file.c_str(),
                  static_cast<unsigned long long>(count), static_cast<unsigned long long>(directoryBytes));
        return false;
    }
    // The whole directory in one read.
    std::vector<uint8_t> directory(ok ? size_t(directoryBytes) : 0);
    ok = ok && (directoryBytes == 0 ||
                ReadAt(h, directoryOffset + before, directory.data(), static_cast<uint32_t>(directoryBytes)));
    plat::CloseFile(h);
    if (!ok)
    {
        LogPrintf("#¡[Zip] Directorio dañado en '%s'\n", m_sPath.c_str());
        return true;
    }

    std::vector<SDirectoryEntry> entries;
    entries.reserve(size_t(count));
    CQvEByteReader in(directory.data(), directory.size());
    for (uint32_t number = 0; toTheEnd ? in.Left() > 0 : number < count; ++number)
    {
        const size_t place = in.Tell();
        if (number >= kMaxPackageEntries)
        {
            LogPrintf("#¡[Zip] Paquete demasiado grande: '%s' (más de %u entradas)\n", file.c_str(),
                      kMaxPackageEntries);
            return false;
        }
        if (!in.Has(kEntryRecordBytes) || in.U32() != kEntrySignature)
        {
            LogPrintf("#¡[Zip] Directorio dañado en '%s'\n", m_sPath.c_str());
            break;
        }
        SDirectoryEntry entry{};
        unz_file_info& info = entry.info;
        info.version = in.U16();
        info.version_needed = in.U16();
        info.flag = in.U16();
        info.compression_method = in.U16();
        info.dosDate = in.U32();
        info.crc = in.U32();
        info.compressed_size = in.U32();
        info.uncompressed_size = in.U32();
        info.size_filename = in.U16();
        info.size_file_extra = in.U16();
        info.size_file_comment = in.U16();
        in.Skip(12);
        char name[200] = {};
        const uint32_t kept = info.size_filename < sizeof name ? info.size_filename : uint32_t(sizeof name - 1);
        in.Bytes(name, kept);
        in.Skip(uint64_t(info.size_filename - kept) + info.size_file_extra + info.size_file_comment);
        if (!in.Ok())
        {
            LogPrintf("#¡[Zip] Directorio dañado en '%s'\n", m_sPath.c_str());
            break;
        }
        if (info.uncompressed_size == 0)
            continue;
        if (!EntrySizesPlausible(info, archiveSize))
        {
            LogPrintf("#¡[Zip] Entrada dañada '%s' en '%s'\n", name, m_sPath.c_str());
            continue;
        }
        ConvertEntryName(name);
        entry.name = prefix ? prefix : "";
        entry.name += name;
        entry.position = static_cast<uint32_t>(directoryOffset + place);
        entry.number = number;
        entries.push_back(std::move(entry));
    }
    // In name order; equal names in archive order.
    std::stable_sort(entries.begin(), entries.end(), [](const SDirectoryEntry& a, const SDirectoryEntry& b) {
        return QvStrICmp(a.name.c_str(), b.name.c_str()) < 0;
    });
    m_arrDirectory.SetCapacity(static_cast<uint32_t>(entries.size()), false);
    m_arrDirectory.SetCount(0);
    for (SDirectoryEntry& entry : entries)
    {
        auto* d = new CQvEZippedData;
        d->m_sName = std::move(entry.name);
        d->m_uDirectoryPos = entry.position;
        d->m_uFileNumber = entry.number;
        d->m_uSize = static_cast<uint32_t>(entry.info.uncompressed_size);
        d->m_uDosTime = static_cast<uint32_t>(entry.info.dosDate);
        m_arrDirectory.Append(d);
    }
    return true;
}

CQvEZip::SArchiveState* CQvEZip::GetThreadState()
{
    return ThreadRecord(m_mapThreads, m_tLock, [this] {
        auto* st = new SArchiveState;
        st->m_hArchive = OpenArchive(m_sPath.c_str());
        return st;
    });
}

int32_t CQvEZip::FindEntry(const char* name) const
{
    uint32_t lo = 0, hi = m_arrDirectory.count;
    while (lo < hi)
    {
        const uint32_t mid = (lo + hi) / 2;
        const int c = QvStrICmp(m_arrDirectory[mid]->m_sName.c_str(), name);
        if (c == 0)
            return static_cast<int32_t>(mid);
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return -1;
}

bool CQvEZip::SelectEntry(CQvEFileZip* reader)
{
    if (GetThreadZipFileFuncs()->m_iLookupOrder == QVZIP_DISK_ONLY)
        return false;
    SArchiveState* st = GetThreadState();
    if (!st->m_hArchive)
        return false;
    if (st->m_pCurrent == reader)
        return true;
    if (st->m_pCurrent)
    {
        unzCloseCurrentFile(st->m_hArchive);
        st->m_pCurrent = nullptr;
        st->m_iCurrentIndex = -1;
    }
    const int32_t index = FindEntry(reader->m_sName.c_str());
    if (index < 0 || m_arrDirectory[index]->m_uSize == 0)
        return false;
    if (index != st->m_iCurrentIndex || reader->m_iPosition < st->m_iPosition)
    {
        unz_file_pos pos;
        pos.pos_in_zip_directory = m_arrDirectory[index]->m_uDirectoryPos;
        pos.num_of_file = m_arrDirectory[index]->m_uFileNumber;
        if (unzGoToFilePos(st->m_hArchive, &pos) != UNZ_OK)
            return false;
        st->m_iCurrentIndex = index;
    }
    if (unzOpenCurrentFile(st->m_hArchive) != UNZ_OK)
        return false;
    st->m_iPosition = 0;
    char skip[128];
    while (st->m_iPosition < reader->m_iPosition)
    {
        const int64_t left = reader->m_iPosition - st->m_iPosition;
        const int n = unzReadCurrentFile(st->m_hArchive, skip, static_cast<unsigned>(left < 128 ? left : 128));
        if (n <= 0)
        {
            reader->m_bDamaged = n < 0;
            reader->m_iPosition = st->m_iPosition;
            break;
        }
        st->m_iPosition += n;
    }
    st->m_pCurrent = reader;
    return true;
}

bool CQvEZip::EndEntry(CQvEFileZip* reader)
{
    SArchiveState* st = GetThreadState();
    if (st->m_pCurrent != reader)
        return true;
    const int rc = unzCloseCurrentFile(st->m_hArchive);
    st->m_pCurrent = nullptr;
    st->m_iCurrentIndex = -1;
    return rc == UNZ_OK;
}

bool CQvEZip::GetFilesFromWildcards(TQvEDArray<CQvEString>& list, const char* pattern, uint32_t flags) const
{
    if (!(flags & QVFILE_LIST_APPEND))
        list.SetCount(0);
    CQvEString pat = GetThreadZipFileFuncs()->m_sPackageDirectory + pattern;
    QvStrUpr(pat.data);
    pat.Replace("/", "\\");
    const uint32_t depth = CountBackslashes(pat.c_str());

    for (const CQvEZippedData* d : m_arrDirectory)
    {
        const char* name = d->m_sName.c_str();
        if (!WildcardMatch(name, pat.c_str()))
            continue;
        const uint32_t k = CountBackslashes(name);
        if (k > depth && (flags & QVFILE_LIST_FOLDERS))
        {
            // The folder directly below the pattern's folder.
            const char* start = name;
            for (uint32_t i = 0; i < depth; ++i)
                start = std::strchr(start, '\\') + 1;
            const CQvEString folder(d->m_sName, static_cast<unsigned>(start - name),
                                    static_cast<unsigned>(std::strchr(start, '\\') - start));
            if (!ListHolds(list, folder))
                list.Append(folder);
        }
        else if (k == depth && (flags & QVFILE_LIST_FILES))
        {
            const char* last = std::strrchr(name, '\\');
            list.Append(CQvEString(last ? last + 1 : name));
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// The package list

CQvEZipList::~CQvEZipList()
{
    for (CQvEZip* z : m_arrPackages)
        delete z;
    m_arrPackages.Free();
    for (auto& [tid, st] : m_mapThreads)
        delete st;
}

bool CQvEZipList::Mount(const char* name, const char* prefix)
{
    if (!name || !*name)
        return false;
    // Names and prefixes can come from data (mods): they stay inside their folder.
    if ((prefix && *prefix && !IsSafeRelativePath(prefix)) || (!IsAbsolutePath(name) && !IsSafeRelativePath(name)))
    {
        LogPrintf("#¡[Zip] Nombre de paquete no válido: '%s' '%s'\n", name, prefix ? prefix : "");
        return false;
    }
    CQvEString path(name);
    if (!IsAbsolutePath(name) && !path.BeginsWithNoCase(m_sStartupFolder.c_str()))
        path = CQvEString::FromFormat("%s\\%s", m_sStartupFolder.c_str(), name);
    QvStrUpr(path.data);
    // "X" and "x.qcm" are one package.
    if (path.EndsWith(".QCM"))
        path = CQvEString(path, 0, path.Length() - 4);

    for (const CQvEZip* z : m_arrPackages)
        if (z->m_sPath == path)
            return true;

    void* archive = CQvEZip::OpenArchive(path.c_str());
    if (!archive)
    {
        CQvEString file = path;
        if (!file.EndsWith(".APK"))
            file += ".QCM";
        if (plat::FileExists(file.c_str()))
            LogPrintf("#¡[Zip] Paquete dañado o ilegible: '%s'\n", file.c_str());
        return false;
    }
    unzClose(archive);
    auto* package = new CQvEZip(path.c_str(), prefix);
    if (package->m_bRefused)
    {
        delete package;
        return false;
    }
    m_arrPackages.InsertAt(package, 0);
    return true;
}

void CQvEZipList::MountStartupPackages(const char* folder)
{
    SetLookupOrder(QVZIP_DISK_FIRST);
    m_sStartupFolder = folder;
    CQvEString pattern = m_sStartupFolder.IsEmpty() ? CQvEString("*.qcm") : CQvEString::FromFormat("%s\\*.qcm", folder);
    TQvEDArray<CQvEString> names;
    plat::FindData fd;
    if (plat::FindHandle h = plat::FindFirstFile(pattern.c_str(), &fd))
    {
        do
        {
            const size_t n = std::strlen(fd.name);
            if (!fd.isDirectory && n > 4)
                names.Append(CQvEString(CQvEString(fd.name), 0, static_cast<unsigned>(n - 4)));
        } while (plat::FindNextFile(h, &fd));
        plat::FindClose(h);
    }
    for (const CQvEString& n : names)
    {
        if (n.EndsWith("_low") && ListHolds(names, CQvEString(n, 0, n.Length() - 4)))
            continue; // the full package is there
        Mount(n.c_str(), nullptr);
    }
    m_sStartupFolder.Clear();
}

void CQvEZipList::SetLookupOrder(int32_t order)
{
    m_iDefaultLookupOrder = order;
    m_tLock.LockWrite();
    for (auto& [tid, st] : m_mapThreads)
        delete st;
    m_mapThreads.clear();
    m_tLock.UnlockWrite();
}

SZipThreadState* CQvEZipList::GetThreadState()
{
    return ThreadRecord(m_mapThreads, m_tLock, [this] {
        auto* st = new SZipThreadState;
        st->m_iLookupOrder = m_iDefaultLookupOrder;
        return st;
    });
}

namespace {

// Whether some entry of some package begins with `prefix` (upper case).
bool AnyEntryBeginsWith(const CQvEZipList& zl, const CQvEString& prefix)
{
    for (const CQvEZip* z : zl.m_arrPackages)
    {
        const auto& dir = z->m_arrDirectory;
        uint32_t lo = 0, hi = dir.count;
        while (lo < hi)
        {
            const uint32_t mid = (lo + hi) / 2;
            if (QvStrICmp(dir[mid]->m_sName.c_str(), prefix.c_str()) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo < dir.count && dir[lo]->m_sName.BeginsWithNoCase(prefix.c_str()))
            return true;
    }
    return false;
}

} // namespace

bool CQvEZipList::SetPackageDirectory(const char* path)
{
    CQvEString rest(path);
    if (!m_sProgramFolder.IsEmpty() && rest.BeginsWithNoCase(m_sProgramFolder.c_str()))
        rest.EraseLeft(rest.Length() > m_sProgramFolder.Length() ? m_sProgramFolder.Length() + 1 : rest.Length());
    if (!rest.IsEmpty() && rest.data[rest.Length() - 1] != '\\')
        rest += "\\";
    if (!m_sStartupFolder.IsEmpty() && rest.BeginsWithNoCase(m_sStartupFolder.c_str()))
        rest.EraseLeft(m_sStartupFolder.Length());
    QvStrUpr(rest.data);

    SZipThreadState* ts = GetThreadState();
    if (AnyEntryBeginsWith(*this, rest))
    {
        ts->m_sPackageDirectory = rest;
        return true;
    }
    CQvEString joined = ts->m_sPackageDirectory + rest;
    if (AnyEntryBeginsWith(*this, joined))
    {
        ts->m_sPackageDirectory = joined;
        return true;
    }
    return false;
}

CQvEZip* CQvEZipList::FindPackage(const char* name) const
{
    for (CQvEZip* z : m_arrPackages)
    {
        const int32_t i = z->FindEntry(name);
        if (i >= 0 && z->m_arrDirectory[i]->m_uSize > 0)
            return z;
    }
    return nullptr;
}

bool CQvEZipList::GetFilesFromWildcards(TQvEDArray<CQvEString>& list, const char* pattern, uint32_t flags) const
{
    if (m_arrPackages.count == 0)
    {
        if (!(flags & QVFILE_LIST_APPEND))
            list.SetCount(0);
        return false;
    }
    for (uint32_t i = 0; i < m_arrPackages.count; ++i)
        m_arrPackages[i]->GetFilesFromWildcards(list, pattern, i == 0 ? flags : flags | QVFILE_LIST_APPEND);
    return true;
}

// ---------------------------------------------------------------------------

SZipThreadState* GetThreadZipFileFuncs() { return g_tZipList.GetThreadState(); }

void PushSleep(const char* name)
{
    SZipThreadState* ts = GetThreadZipFileFuncs();
    if (ts->m_iLookupOrder == QVZIP_DISK_ONLY && ts->m_arrSleepStack.count == 0)
        return;
    if (ts->m_arrSleepStack.count == 0)
    {
        ts->m_iSavedLookupOrder = ts->m_iLookupOrder;
        ts->m_iLookupOrder = QVZIP_DISK_ONLY;
    }
    ts->m_arrSleepStack.Append(CQvEString(name));
    LogPrintf("#*[Zip] >>>>>>>>>>>>>>> PushSleep: %s\n", name);
}

void PopSleep(const char* name)
{
    SZipThreadState* ts = GetThreadZipFileFuncs();
    auto& stack = ts->m_arrSleepStack;
    if (stack.count == 0)
        return;
    if (!(stack[stack.count - 1] == name))
        LogPrintf("#¡[Zip] *************** PopSleep FAILURE!!!!! %s\n", name);
    stack.SetCount(stack.count - 1);
    LogPrintf("#*[Zip] <<<<<<<<<<<<<<< PopSleep: %s\n", name);
    if (stack.count == 0)
        ts->m_iLookupOrder = ts->m_iSavedLookupOrder;
}

CQvEFile* OpenFromPackage(const char* name, int32_t mode, bool report)
{
    if (mode != QVFILE_READ)
    {
        LogPrintf("#![Zip] Se ha intentado abrir el fichero '%s' desde ZIP sin ser para lectura\n", name);
        return nullptr;
    }
    CQvEString joined = GetThreadZipFileFuncs()->m_sPackageDirectory + name;
    joined.Replace("/", "\\");

    CQvEZip* package = g_tZipList.FindPackage(joined.c_str());
    CQvEFileZip* reader = package ? new CQvEFileZip(joined.c_str(), package) : nullptr;
    if (!reader || !package->SelectEntry(reader))
    {
        if (reader)
            reader->Close();
        if (report)
            LogPrintf("#¡[Zip] Imposible abrir: '%s'\n", name);
        return nullptr;
    }
    const uint32_t size = reader->Size();
    if (size == 0)
    {
        reader->Close();
        return nullptr;
    }
    auto* ram = new CQvEFileRam(joined.c_str(), size);
    bool ok = ram->GetData() != nullptr && reader->Read(ram->GetData(), size) == size;
    ok = package->EndEntry(reader) && ok && !reader->m_bDamaged;
    reader->Close();
    if (!ok)
    {
        LogPrintf("#¡[Zip] Fichero dañado en el paquete '%s': '%s'\n", package->m_sPath.c_str(), name);
        ram->Close();
        return nullptr;
    }
    ram->m_uSize = QvEScrambleBuffer(ram->GetData(), size, ram->m_pChunk->m_uCapacity);
    return ram;
}
