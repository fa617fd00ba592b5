#pragma once
// Little-endian fields of the binary formats, packed and read one by one
// (never as raw structures). The reader keeps count of what is left, so no
// count or length in damaged data can make it read past its bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

inline void QvEPutU16LE(uint8_t* out, uint16_t v)
{
    out[0] = static_cast<uint8_t>(v);
    out[1] = static_cast<uint8_t>(v >> 8);
}

inline void QvEPutU32LE(uint8_t* out, uint32_t v)
{
    out[0] = static_cast<uint8_t>(v);
    out[1] = static_cast<uint8_t>(v >> 8);
    out[2] = static_cast<uint8_t>(v >> 16);
    out[3] = static_cast<uint8_t>(v >> 24);
}

inline uint16_t QvEGetU16LE(const uint8_t* in) { return static_cast<uint16_t>(in[0] | in[1] << 8); }

inline uint32_t QvEGetU32LE(const uint8_t* in)
{
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
           static_cast<uint32_t>(in[3]) << 24;
}

// Appends fields to a byte buffer.
class CQvEByteWriter
{
public:
    explicit CQvEByteWriter(std::vector<uint8_t>& out) : m_out(out) {}

    void U16(uint16_t v)
    {
        uint8_t b[2];
        QvEPutU16LE(b, v);
        Bytes(b, 2);
    }
    void U32(uint32_t v)
    {
        uint8_t b[4];
        QvEPutU32LE(b, v);
        Bytes(b, 4);
    }
    void Bytes(const void* data, size_t size)
    {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        m_out.insert(m_out.end(), p, p + size);
    }

private:
    std::vector<uint8_t>& m_out;
};

class CQvEFile;

// The one bounded little-endian reader of the binary formats. It reads from
// bytes in memory, or from a file (from its position to its end) as it goes.
// Every field is checked against what is left: a field that does not fit
// reads nothing, yields zeros and keeps the reader's place, and the reader
// stays failed (Ok(), Has() and Seek() tell), so a caller may read a record
// and check Ok() once.
class CQvEByteReader
{
public:
    CQvEByteReader(const void* data, size_t size)
        : m_p(static_cast<const uint8_t*>(data)), m_size(size), m_left(size), m_bMemory(true)
    {
    }
    // From the file's position to its end.
    explicit CQvEByteReader(CQvEFile* file);
    // porBloques: the file (of known size) is read ahead a block at a time,
    // for fields of a few bytes each; it must outlive the reader, which
    // leaves it just behind the last byte it gave.
    explicit CQvEByteReader(FILE* file, bool porBloques = false);
    ~CQvEByteReader();
    CQvEByteReader(const CQvEByteReader&) = delete;
    CQvEByteReader& operator=(const CQvEByteReader&) = delete;

    bool Ok() const { return m_bOk; }
    bool Fail()
    {
        m_bOk = false;
        return false;
    }
    size_t Left() const { return m_left; }
    bool Has(uint64_t n) const { return m_bOk && n <= m_left; }

    bool Bytes(void* out, size_t n)
    {
        // Inline while the read-ahead block holds the field: most fields are a few bytes.
        if (m_bBloques && n <= m_left && n <= m_arrBloque.size() - m_uEnBloque)
        {
            std::memcpy(out, m_arrBloque.data() + m_uEnBloque, n);
            m_uEnBloque += n;
            m_left -= n;
            return true;
        }
        return BytesLento(out, n);
    }
    bool U16(uint16_t& v) { return Field(v); }
    bool U32(uint32_t& v) { return Field(v); }
    uint8_t U8() { return Value<uint8_t>(); }
    uint16_t U16() { return Value<uint16_t>(); }
    uint32_t U32() { return Value<uint32_t>(); }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32();
    void Floats(float* out, size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            out[i] = F32();
    }
    // n 32-bit words.
    bool Words(uint32_t* out, size_t n);

    // Bytes in memory only (a file reader fails them): the place from the
    // start, the bytes there, a move to a place, forward, or back.
    size_t Tell() const { return m_size - m_left; }
    const uint8_t* Here() const { return m_p; }
    bool Seek(uint64_t pos);
    bool Skip(uint64_t n) { return Seek(uint64_t(Tell()) + n); }
    void Back(size_t n);

private:
    template <class T> bool Field(T& v)
    {
        uint8_t b[sizeof(T)];
        if (!Bytes(b, sizeof(T)))
            return false;
        v = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            v = static_cast<T>(v | static_cast<T>(b[i]) << (8 * i));
        return true;
    }
    template <class T> T Value()
    {
        T v = 0;
        Field(v);
        return v;
    }

    bool BytesLento(void* out, size_t n);
    bool Llenar(size_t n);

    const uint8_t* m_p = nullptr;
    CQvEFile* m_pFile = nullptr;
    FILE* m_file = nullptr;
    std::vector<uint8_t> m_arrBloque;
    size_t m_uEnBloque = 0; // read from the block so far
    bool m_bBloques = false;
    size_t m_size = 0;
    size_t m_left = 0;
    bool m_bMemory = false;
    bool m_bOk = true;
};
