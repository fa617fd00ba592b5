// Little-endian fields: byte order, and a reader that never reads past its bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "core/QvEBytes.h"

TEST(QvEBytesTest, FieldsAreLittleEndianBothWays)
{
    std::vector<uint8_t> out;
    CQvEByteWriter w(out);
    w.U32(0x11223344u);
    w.U16(0xA1B2u);
    w.Bytes("xy", 2);
    const std::vector<uint8_t> expected = {0x44, 0x33, 0x22, 0x11, 0xB2, 0xA1, 'x', 'y'};
    EXPECT_EQ(out, expected);

    CQvEByteReader r(out.data(), out.size());
    uint32_t v32 = 0;
    uint16_t v16 = 0;
    char text[2] = {};
    ASSERT_TRUE(r.U32(v32));
    ASSERT_TRUE(r.U16(v16));
    ASSERT_TRUE(r.Bytes(text, 2));
    EXPECT_EQ(v32, 0x11223344u);
    EXPECT_EQ(v16, 0xA1B2u);
    EXPECT_EQ(std::string(text, 2), "xy");
    EXPECT_EQ(r.Left(), 0u);
}

TEST(QvEBytesTest, ReaderRefusesFieldsPastItsEndAndKeepsItsPlace)
{
    const uint8_t data[3] = {1, 2, 3};
    struct Case
    {
        const char* what;
        bool (*read)(CQvEByteReader&);
    };
    const Case cases[] = {
        {"u32 from 3 bytes",
         [](CQvEByteReader& r) {
             uint32_t v;
             return r.U32(v);
         }},
        {"4 bytes from 3",
         [](CQvEByteReader& r) {
             uint8_t b[4];
             return r.Bytes(b, 4);
         }},
        {"huge length",
         [](CQvEByteReader& r) {
             uint8_t b[1];
             return r.Bytes(b, SIZE_MAX);
         }},
    };
    for (const Case& c : cases)
    {
        CQvEByteReader r(data, sizeof(data));
        EXPECT_FALSE(c.read(r)) << c.what;
        EXPECT_EQ(r.Left(), 3u) << c.what;
        uint16_t v = 0;
        EXPECT_TRUE(r.U16(v)) << c.what;
        EXPECT_EQ(v, 0x0201u) << c.what;
    }
}

// The same fields from memory and from a file: a field past the end yields
// zero, keeps the place and leaves the reader failed.
TEST(QvEBytesTest, MemoryAndFileSourcesReadTheSameFields)
{
    std::vector<uint8_t> bytes;
    CQvEByteWriter w(bytes);
    w.U32(0x3FC00000u); // 1.5f
    w.U16(0xFFFEu);     // -2
    w.Bytes("\x07", 1);
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);

    CQvEByteReader fromMemory(bytes.data(), bytes.size());
    CQvEByteReader fromFile(file);
    for (CQvEByteReader* r : {&fromMemory, &fromFile})
    {
        EXPECT_EQ(r->Left(), 7u);
        EXPECT_EQ(r->F32(), 1.5f);
        EXPECT_EQ(r->I16(), -2);
        EXPECT_TRUE(r->Ok());
        EXPECT_EQ(r->U16(), 0u);
        EXPECT_FALSE(r->Ok());
        EXPECT_EQ(r->Left(), 1u);
        EXPECT_EQ(r->U8(), 7u);
    }
    std::fclose(file);
}

// A file read ahead in blocks: each reader leaves the file just behind the
// last byte it gave, so dumps read one after another each start where the
// last ended, whatever the block size; a field past the end still fails.
TEST(QvEBytesTest, ReadAheadLeavesTheFileBehindTheLastField)
{
    std::vector<uint8_t> bytes;
    CQvEByteWriter w(bytes);
    w.U32(0xA1A2A3A4u);
    w.U16(0xB1B2u);
    std::vector<uint8_t> large(200000);
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<uint8_t>(i * 7);
    w.Bytes(large.data(), large.size());
    w.U32(0xC1C2C3C4u);
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    {
        CQvEByteReader first(file, true);
        EXPECT_EQ(first.U32(), 0xA1A2A3A4u);
    }
    EXPECT_EQ(std::ftell(file), 4);
    {
        CQvEByteReader second(file, true);
        EXPECT_EQ(second.U16(), 0xB1B2u);
        std::vector<uint8_t> back(large.size());
        ASSERT_TRUE(second.Bytes(back.data(), back.size()));
        EXPECT_EQ(back, large);
    }
    EXPECT_EQ(std::ftell(file), static_cast<long>(bytes.size() - 4));
    {
        CQvEByteReader last(file, true);
        EXPECT_EQ(last.U32(), 0xC1C2C3C4u);
        EXPECT_EQ(last.U8(), 0u);
        EXPECT_FALSE(last.Ok());
    }
    EXPECT_EQ(std::ftell(file), static_cast<long>(bytes.size()));
    std::fclose(file);
}
