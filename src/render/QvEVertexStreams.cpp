#include "render/QvED3DDevice.h"
#include "render/QvEVertexBuffer.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderCalls.h"

void CQvEVertexStreams::Reserve(const uint32_t counts[StreamCount + 1], bool dynamic)
{
    for (int s = 0; s < StreamCount; ++s)
    {
        CQvEVertexBuffer& b = m_aStreams[s];
        b.m_uFlags |= QV_BUFFER_RESTART;
        b.m_uOffset = 0;
        m_aCounts[s] = 0;
        const uint64_t bytes = uint64_t(counts[s]) * kElementSize[s];
        if (counts[s] > 0 && bytes <= 0xFFFFFFFCu &&
            (b.m_uCapacity < bytes || b.IsDynamic() != dynamic || !b.m_pBuffer))
            b.Create(uint32_t(bytes), dynamic);
    }
    const uint32_t indices = counts[StreamCount] > 0 ? counts[StreamCount] : 1;
    m_tIndices.m_uFlags |= QV_BUFFER_RESTART;
    m_tIndices.m_uOffset = 0;
    m_uIndexCount = 0;
    if (m_tIndices.m_uCapacity < indices || m_tIndices.IsDynamic() != dynamic || !m_tIndices.m_pBuffer)
        m_tIndices.Create(indices, dynamic);
}

void CQvEVertexStreams::Apply() const
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!d)
        return;
    d->m_uIndexBase = m_tIndices.m_uLastStart;
    if (d->m_pDevice)
        d->m_pDevice->SetIndices(m_tIndices.m_pBuffer);
    d->SetVertexStreams(*this);
}

void CQvEVertexStreams::DrawAll(CQvEShader& shader) const
{
    const uint32_t vertices = m_aCounts[Positions];
    if (vertices == 0 || m_uIndexCount == 0)
        return;
    Apply();
    QvEShaderDrawIndexed(shader, 0, 0, vertices, 0, m_uIndexCount / 3);
}
