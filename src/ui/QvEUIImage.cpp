#include "ui/QvEUIImage.h"

void CQvEUIImage::AfterRead() {}

void CQvEUIImage::Reset(const char* name)
{
    *this = CQvEUIImage();
    m_Name = name ? name : "";
    const CQvEColor white(1.0f, 1.0f, 1.0f, 1.0f);
    m_tColorFill = m_tColorBorder = m_tTextColor = m_tTextGlowColor = white;
    m_uPaint = E_BITMAP;
}

CQvEUIImage::SFrame& CQvEUIImage::GetFrame(uint32_t i)
{
    while (m_arrFrames.count <= i)
        m_arrFrames.Append(SFrame());
    return m_arrFrames[i];
}
