#include "ui/QvEUIMouseCursor.h"

#include "core/QvETrace.h"
#include "render/QvE2DTools.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"

CQvEUIMouseCursor::CQvEUIMouseCursor() = default;

bool CQvEUIMouseCursor::Create(const char* modelFile, const char* modelName)
{
    m_sModelFile = modelFile ? modelFile : "";
    m_sModelName = modelName ? modelName : "";
    m_tModel = CQvEModel::Load(m_sModelFile.c_str(), m_sModelName.c_str());
    if (m_tModel.IsLoaded())
        return true;
    TracePrintf("#?[CQvEUIMouseCursor] Modelo del cursor no disponible: [%s] [%s]", m_sModelFile.c_str(),
                m_sModelName.c_str());
    return false;
}

void CQvEUIMouseCursor::FrameMove(float)
{
    if (!g_pQvEUI)
        return;
    m_vPosition = g_pQvEUI->m_vMouse;
    m_iWheel = g_pQvEUI->m_iWheel;
    m_bVisible = g_pQvEUI->m_bCursorVisible;
}

void CQvEUIMouseCursor::FrameMove2(int32_t)
{
    // The interface may have consumed the wheel in its update.
    if (g_pQvEUI)
        m_iWheel = g_pQvEUI->m_iWheel;
}

void CQvEUIMouseCursor::Render()
{
    if (!m_bVisible || !g_pQvEUI)
        return;
    // The image the screens chose; a plain arrow until they choose one.
    if (g_pQvEUI->DrawCursor())
    {
        g_t2DTools.Flush();
        return;
    }
    // The pointer's tip at the mouse: a dark outline under a light arrow.
    CQvEUIImage arrow;
    arrow.m_uPaint = CQvEUIImage::PAINT_ARROW_UP;
    const float x = m_vPosition.x;
    const float y = m_vPosition.y;
    arrow.m_tColorFill = CQvEColor(0.0f, 0.0f, 0.0f, 0.8f);
    arrow.m_tColorBorder = arrow.m_tColorFill;
    CQvEUIElement::DrawImageIn(arrow, CQvEBox2(x - 1.0f, y - 1.0f, x + m_fSize * 0.7f + 1.0f, y + m_fSize + 1.0f),
                               1.0f);
    arrow.m_tColorFill = CQvEColor(1.0f, 1.0f, 1.0f, 1.0f);
    arrow.m_tColorBorder = arrow.m_tColorFill;
    CQvEUIElement::DrawImageIn(arrow, CQvEBox2(x, y, x + m_fSize * 0.7f, y + m_fSize), 1.0f);
    g_t2DTools.Flush();
}

// The model's device buffers are made again on its next draw, and the pointer has none of its own.
void CQvEUIMouseCursor::OnResetDevice() {}
