#include "render/QvECutter.h"

CQvECutter::CQvECutter() { UseOwnPair(); }

void CQvECutter::UsePair(TQvEDArray<uint32_t>* a, TQvEDArray<uint32_t>* b, bool* toggle)
{
    m_pA = a;
    m_pB = b;
    m_pToggle = toggle;
    Select();
}

void CQvECutter::Select()
{
    m_pInput = *m_pToggle ? m_pB : m_pA;
    m_pOutput = *m_pToggle ? m_pA : m_pB;
}

void CQvECutter::Reset()
{
    m_aVertices.count = 0;
    m_pA->count = 0;
    m_pB->count = 0;
}

CQvECutterVertex* CQvECutter::AddVertex()
{
    if (m_aVertices.count >= kMaxVertices)
        return nullptr;
    m_pInput->Append(m_aVertices.count);
    CQvECutterVertex* v = m_aVertices.AddNew();
    v->useCount = 1;
    v->position = CQvEVector3();
    return v;
}

uint32_t CQvECutter::NewVertex(uint32_t from, uint32_t to, float t, int16_t uses)
{
    if (m_aVertices.count >= kMaxVertices)
        return UINT32_MAX;
    CQvEVector3 p;
    p.Lerp(m_aVertices[from].position, m_aVertices[to].position, t);
    const uint32_t index = m_aVertices.count;
    CQvECutterVertex* v = m_aVertices.AddNew();
    v->useCount = uses;
    v->position = p;
    return index;
}

void CQvECutter::ClipByPlanes(const TQvEDArray<CQvEPlane>& planes)
{
    for (const CQvEPlane& plane : planes)
    {
        const uint32_t end = m_pInput->count;
        uint32_t position = 0;
        while (position + 3 <= end)
            ClipTriangle(plane, position);
        *m_pToggle = !*m_pToggle;
        Select();
        m_pOutput->count = 0;
    }
}

void CQvECutter::ClipTriangle(const CQvEPlane& plane, uint32_t& position)
{
    const uint32_t idx[3] = {(*m_pInput)[position], (*m_pInput)[position + 1], (*m_pInput)[position + 2]};
    position += 3;
    float dist[3];
    int outside = 0;
    for (int k = 0; k < 3; ++k)
    {
        dist[k] = plane.Distance(m_aVertices[idx[k]].position);
        if (dist[k] >= 0.0f)
            ++outside;
    }
    auto drop = [&]() {
        for (uint32_t i : idx)
            --m_aVertices[i].useCount;
    };
    auto keep = [&]() {
        for (uint32_t i : idx)
            m_pOutput->Append(i);
    };
    if (outside == 3)
    {
        drop();
        return;
    }
    if (outside == 0)
    {
        keep();
        return;
    }
    if (outside == 2)
    {
        int in = 0;
        while (dist[in] >= 0.0f)
            ++in;
        const int o1 = (in + 1) % 3;
        const int o2 = (in + 2) % 3;
        if (dist[in] > -kTolerance)
        {
            drop();
            return;
        }
        const uint32_t p = NewVertex(idx[in], idx[o1], dist[in] / (dist[in] - dist[o1]), 1);
        const uint32_t q = NewVertex(idx[in], idx[o2], dist[in] / (dist[in] - dist[o2]), 1);
        if (p == UINT32_MAX || q == UINT32_MAX)
        {
            // A full mesh cannot take the cut; the triangle goes as if outside.
            if (p != UINT32_MAX)
                m_aVertices[p].useCount = 0;
            drop();
            return;
        }
        m_pOutput->Append(idx[in]);
        m_pOutput->Append(p);
        m_pOutput->Append(q);
        --m_aVertices[idx[o1]].useCount;
        --m_aVertices[idx[o2]].useCount;
        return;
    }
    int out = 0;
    while (dist[out] < 0.0f)
        ++out;
    const int n1 = (out + 1) % 3;
    const int n2 = (out + 2) % 3;
    if (dist[out] < kTolerance)
    {
        keep();
        return;
    }
    const uint32_t p = NewVertex(idx[out], idx[n1], dist[out] / (dist[out] - dist[n1]), 2);
    const uint32_t q = NewVertex(idx[out], idx[n2], dist[out] / (dist[out] - dist[n2]), 1);
    if (p == UINT32_MAX || q == UINT32_MAX)
    {
        // No room for the cut: keep the whole triangle rather than lose it.
        if (p != UINT32_MAX)
            m_aVertices[p].useCount = 0;
        keep();
        return;
    }
    m_pOutput->Append(p);
    m_pOutput->Append(idx[n1]);
    m_pOutput->Append(idx[n2]);
    m_pOutput->Append(p);
    m_pOutput->Append(idx[n2]);
    m_pOutput->Append(q);
    --m_aVertices[idx[out]].useCount;
    ++m_aVertices[idx[n2]].useCount;
}
