#include "scene/QvEColorFunction.h"

void CQvEColorFunction::SetConstantColor(const CQvEColor& color)
{
    m_arrColors.SetCount(2);
    m_arrColors[0].m_fTime = 0.0f;
    m_arrColors[0].m_tColor = color;
    m_arrColors[1].m_fTime = 1.0f;
    m_arrColors[1].m_tColor = color;
}
