#include "ui/QvEUIWindow.h"

#include "ui/QvEUI.h"
#include "ui/QvnAnim.h"

CQvEUIWindow::CQvEUIWindow() { InitWindow(); }

CQvEUIWindow::CQvEUIWindow(float x, float y, float width, float height, const char* title)
    : CQvEUIFrame(x, y, width, height, nullptr)
{
    InitWindow();
    SetCaption(title);
}

void CQvEUIWindow::InitWindow() { m_iType = TYPE_WINDOW; }

void CQvEUIWindow::Close(bool fade)
{
    if (m_bClosing)
        return;
    m_bClosing = true;
    m_uFlags |= FLAG_NOT_ACTIVE_WINDOW;
    if (!fade)
    {
        FinishClose();
        return;
    }
    QvnAnim::CQvnAnimSequencer* steps =
        QvnAnim::CQvnAnimSequencerSequencial::Create()
            ->InitFrom(QvnAnim::MakeTween(this, QvnAnim::UI::Alpha, m_fAlpha, 0.0f)->SetTime(CLOSE_FADE))
            ->Add(QvnAnim::MakeCall([this] { FinishClose(); }));
    AddAnimation()->InitFrom(steps);
}

void CQvEUIWindow::FinishClose()
{
    const CQvEUIElementRef self(this);
    Hide();
    if (self.Get() && g_pQvEUI)
        g_pQvEUI->RemoveElement(this, true, true);
}

void CQvEUIWindow::Hide() { ExecuteCallback("window_close"); }

bool CQvEUIWindow::OnCancelKey()
{
    if (!m_bCancelKey || m_bClosing)
        return false;
    if (m_aCallbacks[OnCancelKeyRelease].function)
        FireEvent(OnCancelKeyRelease);
    else
        Close(true);
    return true;
}
