#include "core/files/QvEFileRam.h"

#include <cstring>
#include <new>

#include "core/QvELog.h"
#include "core/files/QvEFilePaths.h"

namespace {

// The largest capacity that is a multiple of 16 and fits 32 bits.
constexpr uint64_t kMaxCapacity = 0xFFFFFFF0u;

} // namespace

SFileMemoryPool::~SFileMemoryPool()
{
    for (SFileMemoryChunk* chunk : m_arrChunks)
    {
        ::operator delete[](chunk->m_pMemory, std::align_val_t(16));
        delete chunk;
    }
    m_arrChunks.Free();
}

uint32_t MemoryChunkCapacity(uint32_t size)
{
    // 64-bit arithmetic: size + size/5 no longer fits 32 bits above ~3.5 GB.
    uint64_t cap = size <= FILE_MEMORY_CHUNK_SIZE ? FILE_MEMORY_CHUNK_SIZE : uint64_t(size) + uint64_t(size) * 20 / 100;
    cap = (cap + 15) & ~uint64_t(15);
    if (cap > kMaxCapacity)
        cap = size <= kMaxCapacity ? kMaxCapacity : 0;
    return static_cast<uint32_t>(cap);
}

SFileMemoryChunk* GetMemoryChunk(uint32_t size, CQvEFileRam* owner)
{
    SFileMemoryPool& pool = g_tFileMemoryPool;
    pool.m_tLock.Enter();
    for (SFileMemoryChunk* chunk : pool.m_arrChunks)
    {
        if (!chunk->m_bInUse && chunk->m_uCapacity >= size)
        {
            chunk->m_bInUse = 1;
            chunk->m_pOwner = owner;
            pool.m_tLock.Leave();
            return chunk;
        }
    }
    const uint32_t capacity = MemoryChunkCapacity(size);
    uint8_t* memory =
        capacity == 0 ? nullptr : static_cast<uint8_t*>(::operator new[](capacity, std::align_val_t(16), std::nothrow));
    if (!memory)
    {
        pool.m_tLock.Leave();
        return nullptr;
    }
    auto* chunk = new SFileMemoryChunk;
    chunk->m_pMemory = memory;
    chunk->m_uCapacity = capacity;
    chunk->m_bInUse = 1;
    chunk->m_pOwner = owner;
    pool.m_arrChunks.Append(chunk);
    pool.m_tLock.Leave();
    return chunk;
}

void ReleaseMemoryChunk(SFileMemoryChunk* chunk)
{
    if (!chunk)
        return;
    g_tFileMemoryPool.m_tLock.Enter();
    chunk->m_bInUse = 0;
    chunk->m_pOwner = nullptr;
    g_tFileMemoryPool.m_tLock.Leave();
}

CQvEFileRam::CQvEFileRam(const char* name, uint32_t size) : CQvEFile(name)
{
    m_bScrambled = 0;
    m_bWriteBack = 1;
    SetSize(size);
}

CQvEFileRam::~CQvEFileRam() { ReleaseChunk(); }

void CQvEFileRam::ReleaseChunk()
{
    ReleaseMemoryChunk(m_pChunk);
    m_pChunk = nullptr;
}

void CQvEFileRam::SetSize(uint32_t size)
{
    ReleaseChunk();
    m_uPosition = 0;
    m_uSize = size;
    if (size > 0)
    {
        m_pChunk = GetMemoryChunk(size, this);
        if (!m_pChunk)
        {
            LogPrintf("#¡[File] Sin memoria para '%s' (%u bytes)\n", m_sName.c_str(), size);
            m_uSize = 0;
        }
    }
}

void CQvEFileRam::Close()
{
    if (m_bWrite && m_bWriteBack)
    {
        if (m_bScrambled)
            m_uSize = QvEScrambleBuffer(GetData(), m_uSize, m_pChunk ? m_pChunk->m_uCapacity : 0);
        // The old content stays until the new one is wholly on the disk.
        if (!plat::ReplaceFileContent(m_sName.c_str(), GetData(), m_uSize))
            LogPrintf("#¡[File] Imposible escribir '%s'\n", m_sName.c_str());
    }
    ReleaseChunk();
    Release();
}

uint32_t CQvEFileRam::Read(void* buffer, uint32_t count)
{
    const uint32_t left = m_uPosition < m_uSize ? m_uSize - m_uPosition : 0;
    if (count > left)
        count = left;
    if (count > 0)
        std::memcpy(buffer, GetData() + m_uPosition, count);
    m_uPosition += count;
    return count;
}

uint32_t CQvEFileRam::Write(const void* data, uint32_t count)
{
    const uint64_t needed = uint64_t(m_uSize) + count;
    const uint64_t capacity = m_pChunk ? m_pChunk->m_uCapacity : 0;
    if (needed > capacity)
    {
        if (needed > kMaxCapacity)
        {
            LogPrintf("#¡[File] '%s' no puede crecer a %llu bytes\n", m_sName.c_str(),
                      static_cast<unsigned long long>(needed));
            return 0;
        }
        const uint64_t twice = needed * 2 > kMaxCapacity ? kMaxCapacity : needed * 2;
        SFileMemoryChunk* fresh = GetMemoryChunk(static_cast<uint32_t>(twice), this);
        if (!fresh)
        {
            LogPrintf("#¡[File] Sin memoria para '%s' (%llu bytes)\n", m_sName.c_str(),
                      static_cast<unsigned long long>(twice));
            return 0;
        }
        if (m_uSize > 0)
            std::memcpy(fresh->m_pMemory, GetData(), m_uSize);
        ReleaseChunk();
        m_pChunk = fresh;
    }
    if (count > 0)
        std::memcpy(GetData() + m_uPosition, data, count);
    m_uPosition += count;
    if (m_uPosition > m_uSize)
        m_uSize = m_uPosition;
    return count;
}

uint32_t CQvEFileRam::Seek(int32_t offset, int32_t origin)
{
    int64_t base;
    switch (origin)
    {
    case QVFILE_SEEK_SET: base = 0; break;
    case QVFILE_SEEK_CUR: base = m_uPosition; break;
    case QVFILE_SEEK_END: base = m_uSize; break;
    default: return 0;
    }
    const int64_t target = base + offset;
    if (target < 0 || target > int64_t(m_uSize))
    {
        m_uPosition = m_uSize;
        return QVFILE_SEEK_FAILED;
    }
    m_uPosition = static_cast<uint32_t>(target);
    return m_uPosition;
}

CQvEFileRam* OpenDiskFileToMemory(const char* name, bool /*report*/)
{
    plat::FileHandle h = plat::OpenFileForRead(name);
    if (h == plat::INVALID_FILE_HANDLE)
        return nullptr;
    const DWORD size = plat::GetFileSize(h);
    if (size == plat::INVALID_FILE_SIZE)
    {
        QvEFileSetLastError(plat::GetLastError());
        plat::CloseFile(h);
        LogPrintf("#¡[File] Imposible leer '%s'\n", name);
        return nullptr;
    }
    auto* ram = new CQvEFileRam(name, size);
    bool ok = size == 0 || ram->GetData() != nullptr;
    if (ok && size > 0)
    {
        DWORD done = 0;
        ok = plat::ReadFile(h, ram->GetData(), size, &done) && done == size;
        if (!ok)
            LogPrintf("#¡[File] Lectura incompleta de '%s' (%u de %u bytes)\n", name, done, size);
        else
            ram->m_uSize = QvEScrambleBuffer(ram->GetData(), size, ram->m_pChunk->m_uCapacity);
    }
    plat::CloseFile(h);
    if (!ok)
    {
        ram->Close();
        return nullptr;
    }
    return ram;
}

CQvEFileRam* CreateMemoryFileForWrite(const char* name, bool /*report*/, bool scramble)
{
    auto* ram = new CQvEFileRam(name, FILE_MEMORY_CHUNK_SIZE);
    ram->m_bWrite = 1;
    ram->m_bScrambled = scramble ? 1 : 0;
    ram->m_uSize = 0;
    return ram;
}
