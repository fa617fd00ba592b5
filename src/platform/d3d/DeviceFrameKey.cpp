// The frame's key: a hash of every clear, draw and copy of a frame with what it draws with (states, shaders, the
// constants the shaders read, the textures' contents, the vertices and indices it reads), so that a frame that
// would draw the pixels the window shows already is known before it is drawn. A software rasteriser spends a
// frame's time on pixels; an idle screen need not pay them again and again.
#include "platform/d3d/DeviceImpl.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace plat::d3d {

namespace {

constexpr uint64_t kKeySeed = 0x243F6A8885A308D3ull;

enum EKeyTag : uint32_t
{
    TagClear = 1,
    TagDraw,
    TagCopy,
    TagPresent
};

uint32_t TargetId(const CSurface* s)
{
    if (!s)
        return 0;
    return s->Owner() ? s->Owner()->Id() : s->Id();
}

bool IsTargetTexture(const CTextureStore* store)
{
    return (store->Usage() & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0;
}

uint64_t HashBytes(const void* data, size_t bytes)
{
    const auto* p = static_cast<const uint8_t*>(data);
    uint64_t h = kKeySeed;
    for (; bytes >= 8; bytes -= 8, p += 8)
    {
        uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    for (; bytes > 0; --bytes, ++p)
        h = (h ^ *p) * 0x100000001B3ull;
    return h;
}

} // namespace

void CDevice::Mix(const void* data, size_t bytes)
{
    const auto* p = static_cast<const uint8_t*>(data);
    uint64_t h = m_uFrameKey;
    auto step = [&h](uint64_t w) {
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    };
    for (; bytes >= 8; bytes -= 8, p += 8)
    {
        uint64_t w;
        std::memcpy(&w, p, 8);
        step(w);
    }
    if (bytes > 0)
    {
        uint64_t w = 0;
        std::memcpy(&w, p, bytes);
        step(w ^ (uint64_t(bytes) << 56));
    }
    m_uFrameKey = h;
}

void CDevice::MixTexture(CTextureStore* store)
{
    MixValue(store->Id());
    if (IsTargetTexture(store))
    {
        // What an earlier frame drew into a target is not in this frame's key.
        if (std::find(m_aDrawnTargets.begin(), m_aDrawnTargets.end(), store->Id()) == m_aDrawnTargets.end())
            m_bFrameKeyed = false;
        return;
    }
    // Textures are filled on worker threads too.
    std::lock_guard<std::recursive_mutex> lock(store->Mutex());
    for (UINT face = 0; face < store->Faces(); ++face)
        for (UINT level = 0; level < store->Levels(); ++level)
            MixValue(store->Image(face, level).version);
}

void CDevice::MixBuffer(CBuffer* buffer, uint64_t from, uint64_t bytes)
{
    MixValue(buffer->Id());
    // The bytes a draw reads when the buffer is rewritten every frame (the interface's quads, written again
    // with the same corners) or they are few; a large static buffer by its version, which only a written lock
    // moves.
    std::lock_guard<std::mutex> lock(buffer->m_mutex);
    const uint64_t size = buffer->m_bytes.size();
    from = std::min(from, size);
    bytes = std::min(bytes, size - from);
    if ((buffer->m_usage & D3DUSAGE_DYNAMIC) || bytes <= 64 * 1024)
    {
        Mix(buffer->m_bytes.data() + from, size_t(bytes));
        return;
    }
    MixValue(buffer->m_version);
    MixValue(from);
    MixValue(bytes);
}

void CDevice::KeyTargets()
{
    for (const CSurface* t : m_state.targets)
        MixValue(TargetId(t));
    MixValue(TargetId(m_state.depth));
    for (const CSurface* t : m_state.targets)
        if (t && std::find(m_aDrawnTargets.begin(), m_aDrawnTargets.end(), TargetId(t)) == m_aDrawnTargets.end())
            m_aDrawnTargets.push_back(TargetId(t));
    if (m_state.depth &&
        std::find(m_aDrawnTargets.begin(), m_aDrawnTargets.end(), TargetId(m_state.depth)) == m_aDrawnTargets.end())
        m_aDrawnTargets.push_back(TargetId(m_state.depth));
}

void CDevice::KeyDraw(const SDrawCall& call, uint32_t lowestVertex, uint32_t highestVertex)
{
    // Where in a buffer the vertices and indices lie is left out: the interface appends its quads to a ring that
    // moves every frame. What they hold is in (MixBuffer).
    MixValue(TagDraw);
    MixValue(call.type);
    MixValue(call.indexed);
    MixValue(call.primitives);
    if (!m_bRenderStatesKeyed)
    {
        m_uRenderStatesKey = HashBytes(m_state.renderStates.data(), sizeof(m_state.renderStates));
        m_bRenderStatesKeyed = true;
    }
    MixValue(m_uRenderStatesKey);
    MixValue(m_state.viewport);
    MixValue(m_state.scissor);
    for (UINT i = 0; i < kSamplerCount; ++i)
        if (CTextureStore* t = m_state.textures[i])
        {
            MixValue(i);
            if (!(m_uSamplersKeyed & (1u << i)))
            {
                m_aSamplerKeys[i] = HashBytes(m_state.samplerStates[i].data(), sizeof(m_state.samplerStates[i]));
                m_uSamplersKeyed |= 1u << i;
            }
            MixValue(m_aSamplerKeys[i]);
            MixTexture(t);
        }
    KeyTargets();
    MixValue(m_state.vertexShader ? m_state.vertexShader->Id() : 0u);
    MixValue(m_state.pixelShader ? m_state.pixelShader->Id() : 0u);
    MixValue(m_state.fvf);
    if (CVertexDeclaration* d = m_state.declaration)
    {
        MixValue(d->Id());
        uint32_t streamsDone = 0;
        for (const D3DVERTEXELEMENT9& e : d->m_aElements)
        {
            if (e.Stream >= kMaxStreams || (streamsDone & (1u << e.Stream)))
                continue;
            streamsDone |= 1u << e.Stream;
            const SStream& st = m_state.streams[e.Stream];
            MixValue(st.stride);
            if (st.buffer)
                MixBuffer(st.buffer, uint64_t(st.offset) + uint64_t(lowestVertex) * st.stride,
                          (uint64_t(highestVertex) - lowestVertex + 1) * (st.stride ? st.stride : 1));
        }
    }
    if (call.indexed && m_state.indices)
    {
        const uint64_t width = m_state.indices->m_format == D3DFMT_INDEX32 ? 4 : 2;
        MixValue(m_state.indices->m_format);
        MixBuffer(m_state.indices, uint64_t(call.start) * width, uint64_t(m_state.indices->m_checked.count) * width);
    }
    // The constants the shaders read.
    auto mixConstants = [this](const CShader* shader, const float* floats, const int* ints, const BOOL* bools) {
        if (!shader)
            return;
        for (const SShaderConstant& c : shader->m_code.constants)
        {
            const size_t first = c.registerIndex;
            switch (c.registerSet)
            {
            case ERegisterSet::Float4:
                if (first < 256)
                    Mix(floats + first * 4, std::min<size_t>(c.registerCount, 256 - first) * 4 * sizeof(float));
                break;
            case ERegisterSet::Int4:
                if (first < 16)
                    Mix(ints + first * 4, std::min<size_t>(c.registerCount, 16 - first) * 4 * sizeof(int));
                break;
            case ERegisterSet::Bool:
                if (first < 16)
                    Mix(bools + first, std::min<size_t>(c.registerCount, 16 - first) * sizeof(BOOL));
                break;
            default: break;
            }
        }
    };
    mixConstants(m_state.vertexShader, m_state.vsFloat.data(), m_state.vsInt.data(), m_state.vsBool.data());
    mixConstants(m_state.pixelShader, m_state.psFloat.data(), m_state.psInt.data(), m_state.psBool.data());
}

void CDevice::KeyClear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR colour, float z, DWORD stencil)
{
    MixValue(TagClear);
    MixValue(flags);
    MixValue(colour);
    MixValue(z);
    MixValue(stencil);
    MixValue(count);
    if (count > 0 && rects)
        Mix(rects, count * sizeof(RECT));
    MixValue(m_state.renderStates[D3DRS_SCISSORTESTENABLE]);
    MixValue(m_state.scissor);
    MixValue(m_state.viewport);
    KeyTargets();
}

void CDevice::KeyCopy(CSurface* source, const RECT& sourceRect, CSurface* dest, const RECT& destRect, DWORD filter)
{
    MixValue(TagCopy);
    MixValue(TargetId(source));
    MixValue(TargetId(dest));
    MixValue(sourceRect);
    MixValue(destRect);
    MixValue(filter);
    // A copy of what an earlier frame drew (the back buffer's last picture) is not in this frame's key; a probe
    // copies nothing, so a frame that copies is drawn for real.
    if (m_bProbe ||
        std::find(m_aDrawnTargets.begin(), m_aDrawnTargets.end(), TargetId(source)) == m_aDrawnTargets.end())
        m_bFrameKeyed = false;
    if (std::find(m_aDrawnTargets.begin(), m_aDrawnTargets.end(), TargetId(dest)) == m_aDrawnTargets.end())
        m_aDrawnTargets.push_back(TargetId(dest));
}

bool CDevice::EndFrameKey(bool probing)
{
    MixValue(TagPresent);
    MixValue(TargetId(m_pBackBuffer));
    MixValue(m_gamma);
    const bool same = m_bFrameKeyed && m_bShownKnown && m_uFrameKey == m_uShownKey;
    if (!probing)
    {
        m_bRepeated = same;
        m_uShownKey = m_uFrameKey;
        m_bShownKnown = m_bFrameKeyed;
    }
    m_uFrameKey = 0;
    m_bFrameKeyed = true;
    m_aDrawnTargets.clear();
    return same;
}

} // namespace plat::d3d
