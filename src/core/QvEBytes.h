#pragma once
// Little-endian fields of the binary formats, packed and read one by one
// (never as raw structures). The reader keeps count of what is left, so no
// count or length in damaged data can make it read past its bytes.
#include <cstddef>
#include <cstdint>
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

// Reads fields from bytes in memory; a field that does not fit in what is
// left fails and reads nothing.
class CQvEByteReader
{
public:
    CQvEByteReader(const void* data, size_t size) : m_p(static_cast<const uint8_t*>(data)), m_left(size) {}

    bool U16(uint16_t& v)
    {
        if (m_left < 2)
            return false;
        v = QvEGetU16LE(m_p);
        Skip(2);
        return true;
    }
    bool U32(uint32_t& v)
    {
        if (m_left < 4)
            return false;
        v = QvEGetU32LE(m_p);
        Skip(4);
        return true;
    }
    bool Bytes(void* data, size_t size)
    {
        if (size > m_left)
            return false;
        std::memcpy(data, m_p, size);
        Skip(size);
        return true;
    }
    size_t Left() const { return m_left; }

private:
    void Skip(size_t n)
    {
        m_p += n;
        m_left -= n;
    }

    const uint8_t* m_p;
    size_t m_left;
};
