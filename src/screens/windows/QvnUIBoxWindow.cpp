#include "screens/windows/QvnUIBoxWindow.h"

#include "core/QvETranslate.h"
#include "screens/QvnUI.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUIShield.h"
#include "ui/controls/QvEUILabel.h"

CQvnUIBoxWindow::CQvnUIBoxWindow(float width, float height, const CQvEString& title, bool shine)
    : CQvEUIWindow(0.0f, 0.0f, width, height, title.c_str())
{
    m_uFlags |= FLAG_NO_CLOSE_BOX | FLAG_NO_TITLE;
    CQvEUIImage& on = GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    on.m_tColorFill = CQvEColor(0.0f, 0.0f, 0.0f, 187.0f / 255.0f);
    on.m_tColorBorder = CQvEColor(28.0f / 255.0f, 28.0f / 255.0f, 28.0f / 255.0f, 1.0f);
    on.m_iBorderWidth = 1;
    if (shine)
        CQvnUIShine::Add(this, 0.0f, false);
    m_pTitle = new CQvEUILabel(title.c_str());
    m_pTitle->m_uTextGravityX = GRAVITY_RIGHT;
    m_pTitle->m_uTextGravityY = GRAVITY_CENTRE;
    QvnUI::SetTextParamsTtf(m_pTitle, "LatoRegular", 24, CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    m_uTextGravityX = GRAVITY_RIGHT;
    m_uTextGravityY = GRAVITY_CENTRE;
    m_pTitle->m_vPos = CQvEVector2(-15.0f, 10.0f);
    m_pTitle->m_uPivot = ALIGN_TOP_RIGHT;
    m_pTitle->m_uParentPivot = ALIGN_TOP_RIGHT;
    AddElement(m_pTitle);
    m_pCloseButton = new CQvnUIBoxButton(Translate("MSG_BOX_CLOSE"), false, false, CQvnUIBoxButton::E_CLOSE);
    m_pCloseButton->m_vPos = CQvEVector2(-6.0f, 6.0f);
    m_pCloseButton->m_uPivot = ALIGN_TOP_RIGHT;
    m_pCloseButton->m_uParentPivot = ALIGN_TOP_RIGHT;
    // Named so that input played through the window can find it.
    m_pCloseButton->m_Name = "box_close";
    m_pCloseButton->SetCallbackSlot(OnLeftButtonRelease, &OnCloseClick, this);
    ShowCloseButton(false);
    AddElement(m_pCloseButton);
}

CQvnUIBoxButton* CQvnUIBoxWindow::ShowCloseButton(bool show)
{
    m_pCloseButton->SetVisible(show);
    m_pCloseButton->SetEnabled(show);
    m_bCloseShown = show;
    if (show)
    {
        m_pTitle->m_vPos = CQvEVector2(15.0f, 10.0f);
        m_pTitle->m_uPivot = ALIGN_TOP_LEFT;
        m_pTitle->m_uParentPivot = ALIGN_TOP_LEFT;
    }
    else
    {
        m_pTitle->m_vPos = CQvEVector2(-15.0f, 10.0f);
        m_pTitle->m_uPivot = ALIGN_TOP_RIGHT;
        m_pTitle->m_uParentPivot = ALIGN_TOP_RIGHT;
    }
    return m_pCloseButton;
}

void CQvnUIBoxWindow::SetCaption(const CQvEString& text)
{
    if (!m_pTitle)
        return;
    m_pTitle->SetCaption(text);
    m_pTitle->ResizeToCaption();
}

void CQvnUIBoxWindow::OnCloseClick(CQvEUIElement*, void* window)
{
    auto* self = static_cast<CQvnUIBoxWindow*>(window);
    const CQvEUIElementRef alive(self);
    self->ExecuteCallback("close");
    if (alive.Get())
        self->Close(true);
}
