#pragma once
// In-memory files. Every file opened for reading is read whole into one of
// these; one created for writing keeps its content in memory and writes it
// to disk when it is closed. The memory comes from a pool of large blocks
// that are reused from file to file and only freed at exit.
#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvELocks.h"
#include "core/files/QvEFile.h"

class CQvEFileRam;

// Smallest block the pool makes.
inline constexpr uint32_t FILE_MEMORY_CHUNK_SIZE = 8494080; // 0x819C00

struct SFileMemoryChunk
{
    uint8_t* m_pMemory = nullptr; // aligned to 16
    uint32_t m_uCapacity = 0;     // a multiple of 16
    uint8_t m_bInUse = 0;
    CQvEFileRam* m_pOwner = nullptr;
};

struct SFileMemoryPool
{
    SFileMemoryPool() = default;
    ~SFileMemoryPool();

    TQvEDArray<SFileMemoryChunk*> m_arrChunks;
    CQvECriticalSection m_tLock;
};

// The pool, one of the global objects (QvEGlobals.cpp).
extern SFileMemoryPool& g_tFileMemoryPool;
template <class T> union TQvEGlobalSlot;
extern TQvEGlobalSlot<SFileMemoryPool> g_tFileMemoryPoolSlot;

// A free block of at least `size` bytes (the first one found), or a new one;
// null only when the size cannot be had at all.
SFileMemoryChunk* GetMemoryChunk(uint32_t size, CQvEFileRam* owner);
void ReleaseMemoryChunk(SFileMemoryChunk* chunk);
// Capacity of a new block for `size` bytes.
uint32_t MemoryChunkCapacity(uint32_t size);

class CQvEFileRam : public CQvEFile
{
public:
    CQvEFileRam(const char* name, uint32_t size);
    ~CQvEFileRam() override;

    // Releases the block, sets the position to 0 and takes a block for
    // `size` bytes (none for 0).
    void SetSize(uint32_t size);

    void Close() override;
    uint32_t Write(const void* data, uint32_t count) override;
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Seek(int32_t offset, int32_t origin) override;
    uint32_t Tell() override { return m_uPosition; }
    uint32_t Size() override { return m_uSize; }
    bool Eof() override { return m_uPosition >= m_uSize; }

    uint8_t* GetData() { return m_pChunk ? m_pChunk->m_pMemory : nullptr; }

    SFileMemoryChunk* m_pChunk = nullptr;
    uint32_t m_uSize = 0;
    uint32_t m_uPosition = 0;
    uint8_t m_bWriteBack = 1;

private:
    void ReleaseChunk();
};

// The file manager's disk attempts.
CQvEFileRam* OpenDiskFileToMemory(const char* name, bool report);
CQvEFileRam* CreateMemoryFileForWrite(const char* name, bool report, bool scramble);
