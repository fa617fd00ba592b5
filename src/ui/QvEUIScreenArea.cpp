#include "ui/QvEUIScreenArea.h"

#include <algorithm>

SQvEUIScreenArea g_tQvEUIScreenArea;

SQvnScreenMetrics g_tScreenMetrics;

void ComputeScreenMetrics(int32_t width, int32_t height, SQvnScreenMetrics& m)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    if (m.m_bFixedVirtualSize || width <= 0 || height <= 0)
    {
        m.m_fVirtualWidth = m.m_fBaseWidth;
        m.m_fVirtualHeight = m.m_fBaseHeight;
    }
    else
    {
        m.m_fVirtualWidth = std::max(m.m_fBaseHeight * w / h, m.m_fBaseWidth);
        m.m_fVirtualHeight = std::max(m.m_fBaseWidth * h / w, m.m_fBaseHeight);
    }
    m.m_fScaleX = w / m.m_fBaseWidth;
    m.m_fScaleY = h / m.m_fBaseHeight;
    m.m_fInvScaleX = m.m_fScaleX != 0.0f ? 1.0f / m.m_fScaleX : 0.0f;
    m.m_fInvScaleY = m.m_fScaleY != 0.0f ? 1.0f / m.m_fScaleY : 0.0f;
}
