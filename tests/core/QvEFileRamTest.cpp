#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/files/QvEFileManager.h"
#include "core/files/QvEFileRam.h"
#include "support/FileFixtures.h"

namespace {

CQvEFileRam* MakeFile(const std::string& content)
{
    auto* f = new CQvEFileRam("mem", static_cast<uint32_t>(content.size()));
    f->Write(content.data(), static_cast<uint32_t>(content.size()));
    f->m_uPosition = 0;
    return f;
}

TEST(QvEFileRamTest, BlockCapacities)
{
    struct Case
    {
        uint32_t size;
        uint32_t capacity;
    };
    const Case cases[] = {
        {1, 8494080},
        {8494080, 8494080},
        {8494081, 10192912},
        {10000000, 12000000},
        {10000001, 12000016},
        {300000000, 360000000},     // size * 20 no longer fits 32 bits
        {0xF0000000u, 0xFFFFFFF0u}, // a fifth more does not fit: the largest block
        {0xFFFFFFFFu, 0},           // cannot be had at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(MemoryChunkCapacity(c.size), c.capacity) << c.size;
}

TEST(QvEFileRamTest, BlocksAreReusedAfterClose)
{
    CQvEFileRam* small = MakeFile(std::string(1000, 's'));
    const uint32_t blocks = g_tFileMemoryPool.m_arrChunks.count;
    SFileMemoryChunk* chunk = small->m_pChunk;
    ASSERT_NE(chunk, nullptr);
    EXPECT_TRUE(chunk->m_bInUse);
    EXPECT_EQ(chunk->m_pOwner, small);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(chunk->m_pMemory) % 16, 0u);
    small->Close();
    EXPECT_FALSE(chunk->m_bInUse);

    auto* big = new CQvEFileRam("big", FILE_MEMORY_CHUNK_SIZE);
    EXPECT_EQ(g_tFileMemoryPool.m_arrChunks.count, blocks);
    EXPECT_GE(big->m_pChunk->m_uCapacity, FILE_MEMORY_CHUNK_SIZE);
    big->Close();
}

TEST(QvEFileRamTest, SeekClampsToTheEnd)
{
    struct Case
    {
        int32_t offset;
        int32_t origin;
        uint32_t result;
        uint32_t position;
    };
    const Case cases[] = {
        {5, 2, QVFILE_SEEK_FAILED, 10},
        {-1, 0, QVFILE_SEEK_FAILED, 10},
        {3, 0, 3, 3},
        {4, 1, 7, 7},
        {-2, 2, 8, 8},
        {0, 2, 10, 10},
        {-4, 1, 6, 6},
        {-7, 1, QVFILE_SEEK_FAILED, 10},
        {1, 3, 0, 10},
    };
    CQvEFileRam* f = MakeFile("0123456789");
    for (const Case& c : cases)
    {
        EXPECT_EQ(f->Seek(c.offset, c.origin), c.result) << c.offset << "," << c.origin;
        EXPECT_EQ(f->Tell(), c.position) << c.offset << "," << c.origin;
    }
    f->Close();
}

TEST(QvEFileRamTest, ReadsAndWrites)
{
    CQvEFileRam* f = MakeFile(std::string(20, '.'));
    EXPECT_EQ(f->Write("abcdefghij", 10), 10u);
    EXPECT_EQ(f->Size(), 20u); // overwritten, not grown
    char buf[32] = {};
    f->Seek(5, 0);
    EXPECT_EQ(f->Read(buf, 32), 15u);
    EXPECT_EQ(std::string(buf, 15), "fghij..........");
    EXPECT_TRUE(f->Eof());
    EXPECT_EQ(f->Read(buf, 1), 0u);

    // Past the block: the content moves to a block of twice what is needed.
    const std::string tail(FILE_MEMORY_CHUNK_SIZE, 't');
    ASSERT_EQ(f->Write(tail.data(), static_cast<uint32_t>(tail.size())), tail.size());
    EXPECT_EQ(f->Size(), 20u + tail.size());
    EXPECT_GE(f->m_pChunk->m_uCapacity, 2 * f->Size());
    f->Seek(0, 0);
    EXPECT_EQ(f->Read(buf, 12), 12u);
    EXPECT_EQ(std::string(buf, 12), "abcdefghij..");
    f->Close();
}

TEST(QvEFileRamTest, EmptyDiskFileHoldsNoBlock)
{
    CTempFolder dir;
    dir.Write("empty.bin", "");
    CQvEFileRam* f = OpenDiskFileToMemory(dir.Program("EMPTY.BIN").c_str(), true);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Size(), 0u);
    EXPECT_EQ(f->m_pChunk, nullptr);
    char c;
    EXPECT_EQ(f->Read(&c, 1), 0u);
    EXPECT_TRUE(f->Eof());
    f->Close();
    EXPECT_EQ(OpenDiskFileToMemory(dir.Program("NONE.BIN").c_str(), true), nullptr);
}

TEST(QvEFileRamTest, WriteBackThatCannotBeCreatedIsReported)
{
    CTempFolder dir;
    CTraceCapture trace;
    CQvEFileRam* f = CreateMemoryFileForWrite(dir.Program("NOFOLDER\\x.sav").c_str(), true, false);
    EXPECT_EQ(f->Size(), 0u);
    EXPECT_GE(f->m_pChunk->m_uCapacity, FILE_MEMORY_CHUNK_SIZE);
    f->Write("data", 4);
    f->Close();
    EXPECT_TRUE(trace.Contains("#¡[File] Imposible escribir '" + dir.Program("NOFOLDER\\x.sav") + "'"));
}

// A write-back that fails part way (here: the disk refuses more than 4 bytes)
// leaves the file as it was; one that works replaces it whole.
TEST(QvEFileRamTest, FailedWriteBackKeepsTheOldContent)
{
    CTempFolder dir;
    dir.Write("save.dat", "old content");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4, 4};
        setrlimit(RLIMIT_FSIZE, &limit);
        CQvEFileRam* f = CreateMemoryFileForWrite(dir.Program("SAVE.DAT").c_str(), true, false);
        f->Write("a much longer new content", 25);
        f->Close();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(dir.Read("save.dat"), "old content");
    EXPECT_FALSE(std::filesystem::exists(dir.Host("save.dat.tmp")));

    CQvEFileRam* f = CreateMemoryFileForWrite(dir.Program("SAVE.DAT").c_str(), true, false);
    f->Write("new", 3);
    f->Close();
    EXPECT_EQ(dir.Read("save.dat"), "new");
}

TEST(QvEFileRamTest, StringsOnFiles)
{
    auto* f = new CQvEFileRam("s", 0);
    *f << CQvEString("hello") << CQvEString();
    EXPECT_EQ(f->Size(), 13u);
    f->Seek(0, 0);
    char raw[9];
    f->Read(raw, 9);
    EXPECT_EQ(std::string(raw, 9), std::string("\x05\0\0\0hello", 9));

    f->Seek(0, 0);
    CQvEString a, b;
    *f >> a >> b;
    EXPECT_EQ(a.count, 6u);
    EXPECT_TRUE(a == "hello");
    EXPECT_TRUE(b.IsEmpty());

    // A length beyond the end of the file reads what is there.
    f->SetSize(0);
    f->Write("\xE8\x03\0\0abc", 7);
    f->Seek(0, 0);
    *f >> a;
    EXPECT_TRUE(a == "abc");
    f->Close();
}

} // namespace
