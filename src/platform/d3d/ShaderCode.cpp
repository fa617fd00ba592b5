#include "platform/d3d/ShaderCode.h"

#include <cstring>

namespace plat {

namespace {

constexpr uint32_t kMagic = 0x43485351u; // "QSHC"
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderBytes = 12;

class CWriter
{
public:
    void U8(uint8_t v) { m_bytes.push_back(v); }
    void U16(uint16_t v)
    {
        U8(static_cast<uint8_t>(v));
        U8(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void Str(const std::string& s)
    {
        U32(static_cast<uint32_t>(s.size()));
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
    }
    std::vector<uint8_t> m_bytes;
};

class CReader
{
public:
    CReader(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}
    bool U8(uint8_t* v)
    {
        if (m_at + 1 > m_n)
            return false;
        *v = m_p[m_at++];
        return true;
    }
    bool U16(uint16_t* v)
    {
        uint8_t a, b;
        if (!U8(&a) || !U8(&b))
            return false;
        *v = static_cast<uint16_t>(a | b << 8);
        return true;
    }
    bool U32(uint32_t* v)
    {
        uint16_t a, b;
        if (!U16(&a) || !U16(&b))
            return false;
        *v = a | static_cast<uint32_t>(b) << 16;
        return true;
    }
    bool Str(std::string* s)
    {
        uint32_t len;
        if (!U32(&len) || len > m_n - m_at)
            return false;
        s->assign(reinterpret_cast<const char*>(m_p + m_at), len);
        m_at += len;
        return true;
    }
    size_t Left() const { return m_n - m_at; }

private:
    const uint8_t* m_p;
    size_t m_n;
    size_t m_at = 0;
};

uint32_t ReadWord(const DWORD* code, size_t i)
{
    // The blob is read as bytes so that its byte order does not depend on the host.
    const auto* b = reinterpret_cast<const uint8_t*>(code) + i * 4;
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
}

} // namespace

std::vector<DWORD> WriteShaderCode(const SShaderCode& code)
{
    CWriter w;
    w.U32(kMagic);
    w.U32(0); // total, patched below
    w.U32(kVersion);
    w.U32(static_cast<uint32_t>(code.stage));
    w.Str(code.glsl);
    w.Str(code.blockName);
    w.U32(code.blockBytes);
    w.U32(static_cast<uint32_t>(code.inputs.size()));
    for (const SShaderInput& in : code.inputs)
    {
        w.U8(in.usage);
        w.U8(in.usageIndex);
        w.Str(in.glslName);
    }
    w.U32(static_cast<uint32_t>(code.constants.size()));
    for (const SShaderConstant& c : code.constants)
    {
        w.Str(c.name);
        w.Str(c.glslName);
        w.U8(static_cast<uint8_t>(c.registerSet));
        w.U8(static_cast<uint8_t>(c.type));
        w.U16(c.registerIndex);
        w.U16(c.registerCount);
        w.U16(c.elements);
        w.U32(c.blockOffset);
        w.U16(c.arrayStride);
        w.U16(c.matrixStride);
    }
    while (w.m_bytes.size() % 4)
        w.U8(0);
    if (w.m_bytes.size() > kMaxShaderCodeBytes)
        return {};
    const auto total = static_cast<uint32_t>(w.m_bytes.size());
    for (int i = 0; i < 4; ++i)
        w.m_bytes[4 + i] = static_cast<uint8_t>(total >> (8 * i));
    std::vector<DWORD> words(total / 4);
    std::memcpy(words.data(), w.m_bytes.data(), total);
    return words;
}

size_t ShaderCodeBytes(const DWORD* code)
{
    if (!code || ReadWord(code, 0) != kMagic)
        return 0;
    const uint32_t total = ReadWord(code, 1);
    if (total < kHeaderBytes || total % 4 || total > kMaxShaderCodeBytes)
        return 0;
    return total;
}

bool ReadShaderCode(const DWORD* code, SShaderCode* out)
{
    const size_t total = ShaderCodeBytes(code);
    if (!total || !out)
        return false;
    CReader r(reinterpret_cast<const uint8_t*>(code) + 8, total - 8);
    uint32_t version, stage, count;
    SShaderCode c;
    if (!r.U32(&version) || version != kVersion || !r.U32(&stage) || stage > 1 || !r.Str(&c.glsl) ||
        !r.Str(&c.blockName) || !r.U32(&c.blockBytes) || c.blockBytes > 65536)
        return false;
    c.stage = static_cast<EShaderStage>(stage);
    // Each entry takes at least 6 bytes, so a count larger than the rest is damage.
    if (!r.U32(&count) || count > r.Left() / 6)
        return false;
    c.inputs.resize(count);
    for (SShaderInput& in : c.inputs)
        if (!r.U8(&in.usage) || !r.U8(&in.usageIndex) || !r.Str(&in.glslName))
            return false;
    if (!r.U32(&count) || count > r.Left() / 24)
        return false;
    c.constants.resize(count);
    for (SShaderConstant& k : c.constants)
    {
        uint8_t set, type;
        if (!r.Str(&k.name) || !r.Str(&k.glslName) || !r.U8(&set) || !r.U8(&type) || !r.U16(&k.registerIndex) ||
            !r.U16(&k.registerCount) || !r.U16(&k.elements) || !r.U32(&k.blockOffset) || !r.U16(&k.arrayStride) ||
            !r.U16(&k.matrixStride))
            return false;
        if (set > static_cast<uint8_t>(ERegisterSet::Sampler) || type >= static_cast<uint8_t>(EConstantType::Count))
            return false;
        k.registerSet = static_cast<ERegisterSet>(set);
        k.type = static_cast<EConstantType>(type);
    }
    *out = std::move(c);
    return true;
}

} // namespace plat
