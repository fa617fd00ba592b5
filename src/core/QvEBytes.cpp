#include "core/QvEBytes.h"

#include <algorithm>
#include <bit>

#include "core/files/QvEFile.h"

CQvEByteReader::CQvEByteReader(CQvEFile* file) : m_pFile(file)
{
    if (!file)
    {
        m_bOk = false;
        return;
    }
    const uint32_t size = file->Size();
    const uint32_t at = file->Tell();
    m_size = m_left = at <= size ? size - at : 0;
}

CQvEByteReader::CQvEByteReader(FILE* file, bool porBloques) : m_file(file)
{
    m_size = m_left = SIZE_MAX;
    if (!file)
    {
        m_bOk = false;
        return;
    }
    const long start = std::ftell(file);
    if (start >= 0 && std::fseek(file, 0, SEEK_END) == 0)
    {
        const long end = std::ftell(file);
        if (end >= start)
            m_size = m_left = static_cast<size_t>(end - start);
        m_bBloques = std::fseek(file, start, SEEK_SET) == 0 && porBloques && end >= start;
    }
}

CQvEByteReader::~CQvEByteReader()
{
    const size_t noLeidos = m_arrBloque.size() - m_uEnBloque;
    if (m_file && noLeidos)
        std::fseek(m_file, -static_cast<long>(noLeidos), SEEK_CUR);
}

bool CQvEByteReader::Llenar(size_t n)
{
    // What is left of the block goes first; then a block of its own for a
    // large field, or the usual block.
    constexpr size_t kBloque = 1 << 16;
    const size_t quedan = m_arrBloque.size() - m_uEnBloque;
    if (quedan)
        std::memmove(m_arrBloque.data(), m_arrBloque.data() + m_uEnBloque, quedan);
    const size_t pedir = std::min(std::max(n, kBloque), m_left) - quedan;
    m_arrBloque.resize(quedan + pedir);
    const size_t leidos = fread_unlocked(m_arrBloque.data() + quedan, 1, pedir, m_file);
    m_arrBloque.resize(quedan + leidos);
    m_uEnBloque = 0;
    return m_arrBloque.size() >= n;
}

bool CQvEByteReader::BytesLento(void* out, size_t n)
{
    bool read = n <= m_left;
    if (read && n)
    {
        if (m_bMemory)
        {
            std::memcpy(out, m_p, n);
            m_p += n;
        }
        else if (m_pFile)
            read = n <= UINT32_MAX && m_pFile->Read(out, static_cast<uint32_t>(n)) == n;
        else if (m_bBloques)
        {
            read = m_arrBloque.size() - m_uEnBloque >= n || Llenar(n);
            if (read)
            {
                std::memcpy(out, m_arrBloque.data() + m_uEnBloque, n);
                m_uEnBloque += n;
            }
        }
        else
            read = m_file && std::fread(out, 1, n, m_file) == n;
    }
    if (!read)
    {
        // A field that fits what the reader was made over is zeroed; a larger
        // one is a count from damaged data, not the size of the caller's buffer.
        if (n && n <= m_size && m_size != SIZE_MAX)
            std::memset(out, 0, n);
        return Fail();
    }
    m_left -= n;
    return true;
}

float CQvEByteReader::F32() { return std::bit_cast<float>(U32()); }

bool CQvEByteReader::Words(uint32_t* out, size_t n)
{
    uint8_t block[4096];
    while (n)
    {
        const size_t take = std::min(n, sizeof(block) / 4);
        if (!Bytes(block, take * 4))
            return false;
        for (size_t i = 0; i < take; ++i)
            out[i] = QvEGetU32LE(block + 4 * i);
        out += take;
        n -= take;
    }
    return m_bOk;
}

bool CQvEByteReader::Seek(uint64_t pos)
{
    if (!m_bOk || !m_bMemory || pos > m_size)
        return Fail();
    m_p += static_cast<ptrdiff_t>(pos) - static_cast<ptrdiff_t>(Tell());
    m_left = m_size - static_cast<size_t>(pos);
    return true;
}

void CQvEByteReader::Back(size_t n)
{
    if (!m_bMemory)
        return;
    n = std::min(n, Tell());
    m_p -= n;
    m_left += n;
}
