#include "render/QvEEditPath.h"

#include <cmath>

#include "render/QvEBatchRender.h"

namespace {

constexpr const char* kShader = "PATH";
constexpr float kRaise = 0.33f;
constexpr float kMarkerSize = 0.7f;
constexpr float kRibbonWidth = 0.2f;
constexpr float kMarkerRect[4] = {0.0f, 0.5f, 0.5f, 1.0f};
constexpr float kRingRect[4] = {0.5f, 0.5f, 1.0f, 1.0f};

float GroundHeight(float x, float z)
{
    return CQvEPropertyPath::CEditPath::s_pfnGroundHeight ? CQvEPropertyPath::CEditPath::s_pfnGroundHeight(x, z) : 0.0f;
}

} // namespace

float (*CQvEPropertyPath::CEditPath::s_pfnGroundHeight)(float, float) = nullptr;

CQvEPropertyPath::CEditPath::CEditPath() = default;

void CQvEPropertyPath::CEditPath::SetPath(int count, const float* points, bool closed)
{
    m_iCount = points ? count : 0;
    m_pPoints = points;
    m_bClosed = closed;
}

void CQvEPropertyPath::CEditPath::Update(float seconds)
{
    CQvEVector3 ring(m_fRingDir[0], 0.0f, m_fRingDir[1]);
    ring.RotateY(4.3982296f * seconds);
    m_fRingDir[0] = ring.x;
    m_fRingDir[1] = ring.z;
    if (m_bPulseGrowing)
    {
        if (m_fPulse >= 1.2f)
            m_bPulseGrowing = false;
        else
            m_fPulse += 0.9f * seconds;
    }
    else
    {
        if (m_fPulse <= 0.9f)
            m_bPulseGrowing = true;
        else
            m_fPulse -= 0.9f * seconds;
    }
}

CQvEVector3 CQvEPropertyPath::CEditPath::Point(int i) const
{
    const float* p = m_pPoints + 3 * i;
    return CQvEVector3(p[0], p[1] + kRaise, p[2]);
}

void CQvEPropertyPath::CEditPath::Segment(int from, int to, uint32_t colour)
{
    const CQvEVector3 a = Point(from), b = Point(to);
    const float rect[4] = {0.0f, 0.0f, (b - a).Length(), 0.25f};
    CQvEBatchRender::s_pDefault->AddSegment(a, b, kRibbonWidth, kShader, rect, colour, -1.0f);
}

void CQvEPropertyPath::CEditPath::Render(uint32_t colourOverride)
{
    CQvEBatchRender* batch = CQvEBatchRender::s_pDefault;
    if (!m_pPoints || m_iCount <= 0 || !batch)
        return;
    auto pick = [colourOverride](uint32_t colour) { return colourOverride ? colourOverride : colour; };
    const int last = m_iHidden == m_iCount - 1 ? m_iCount - 2 : m_iCount - 1;
    for (int i = 0; i < m_iCount; ++i)
    {
        if (i == m_iHidden)
            continue;
        if (i > 0)
        {
            const int previous = i - 1 == m_iHidden ? i - 2 : i - 1;
            // A hidden first point leaves the second without a predecessor.
            if (previous >= 0)
                Segment(previous, i, pick(kSegmentColour));
        }
        if (m_bClosed && i == last && m_iCount > 2 && m_iHidden != 0)
            Segment(i, 0, pick(kSegmentColour));

        const CQvEVector3 p = Point(i);
        if (i == m_iSelected)
            batch->AddBillboardRotated(p, m_fPulse, 0.0f, kShader, kMarkerRect, kSelectedColour, -1.0f);
        else
            batch->AddBillboardRotated(p, kMarkerSize, 0.0f, kShader, kMarkerRect, pick(kPointColour), -1.0f);

        const float ground = GroundHeight(p.x, p.z);
        if (m_pPoints[3 * i + 1] - ground >= 0.1f)
        {
            const float rect[4] = {0.0f, 0.25f, p.y - ground, 0.5f};
            batch->AddSegment(CQvEVector3(p.x, ground, p.z), p, kRibbonWidth, kShader, rect, pick(kDropColour), -1.0f);
            batch->AddQuad3D(CQvEVector3(p.x, ground + kRaise, p.z), CQvEVector3(0.0f, 1.0f, 0.0f),
                             CQvEVector3(m_fRingDir[0], 0.0f, m_fRingDir[1]), 0.4f * m_fPulse, kShader, kRingRect,
                             pick(kRingColour));
        }
    }
    if (m_bTarget)
    {
        const CQvEVector3 target(m_vTarget.x, m_vTarget.y + kRaise, m_vTarget.z);
        batch->AddBillboardRotated(target, kMarkerSize, 0.0f, kShader, kMarkerRect, kSegmentColour, -1.0f);
    }
}
