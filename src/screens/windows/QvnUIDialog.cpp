#include "screens/windows/QvnUIDialog.h"

#include "core/QvETranslate.h"
#include "screens/QvnUI.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "ui/QvEUI.h"
#include "ui/controls/QvEUIInputText.h"
#include "ui/controls/QvEUILabel.h"

namespace {

// The buttons' bottom-right corners step left from (x, y).
CQvnUIBoxButton* AddDialogButton(CQvEUIElement* dialog, const char* key, int32_t icon, float& x, float y,
                                 CQvEUIElement::tCallback onClick)
{
    auto* button = new CQvnUIBoxButton(Translate(key), false, false, icon);
    QvnUI::SetPositionWithPivot(button, x, y, CQvEUIElement::ALIGN_BOTTOM_RIGHT);
    button->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, onClick, dialog);
    dialog->AddElement(button);
    x -= button->m_fWidth + 10.0f;
    return button;
}

// The element takes the focus unless an enabled one that can keep it has it.
void FocusUnlessHeld(CQvEUIElement* element)
{
    if (!g_pQvEUI || g_pQvEUI->m_arrTopLevel.count == 0)
        return;
    const CQvEUIElement* focus = g_pQvEUI->GetFocusElement();
    if (!focus || !focus->m_bEnabled || !focus->IsVisibleInHierarchy())
        g_pQvEUI->SetFocusElement(element);
}

} // namespace

CQvnUIDialog::CQvnUIDialog(const CQvEString& title, const CQvEString& text, int32_t withCancel, float width,
                           float height)
    : CQvnUIBoxWindow(width, height, title, true)
{
    Build(text, withCancel);
}

void CQvnUIDialog::Build(const CQvEString& text, int32_t withCancel)
{
    // A modal window: what stands under it takes neither clicks nor keys while it shows.
    m_bModal = true;
    ShowCloseButton(false);
    SetEnabledCancelKey(true);
    auto* body = new CQvEUIElement(0.0f, 0.0f, m_fWidth - 60.0f, 10.0f, "");
    CQvEBox2 bounds(0.0f, 0.0f, 0.0f, 0.0f);
    QvnUI::CreateExplanation(text.c_str(), body, bounds, 0.0f, 0.0f, nullptr);
    body->m_fHeight = bounds.max.y - bounds.min.y;
    AddElementAt(body, GRAVITY_CENTRE, GRAVITY_CENTRE, 0.0f, 0.0f);
    float x = m_fWidth - 10.0f;
    const float y = m_fHeight - 10.0f;
    m_pCancel =
        withCancel == 1 ? AddDialogButton(this, "MSG_BOX_CANCEL", CQvnUIBoxButton::E_CLOSE, x, y, &OnCancel) : nullptr;
    m_pOk = AddDialogButton(this, "MSG_BOX_OK", CQvnUIBoxButton::E_NONE, x, y, &OnOk);
    // Named for the screen report, so that a driver presses them as a user does.
    m_pOk->m_Name = "dialog_ok";
    // Return presses OK, also while the button that opened the dialog keeps the focus under it.
    m_tDefaultButton = CQvEUIElementRef(m_pOk);
    if (m_pCancel)
        m_pCancel->m_Name = "dialog_cancel";
    if (!g_pQvEUI)
        return;
    g_pQvEUI->AddElementAt(this, GRAVITY_CENTRE, GRAVITY_CENTRE, 0.0f, 0.0f);
    FocusUnlessHeld(m_pOk);
}

void CQvnUIDialog::OnOk(CQvEUIElement*, void* dialog)
{
    auto* self = static_cast<CQvnUIDialog*>(dialog);
    const CQvEUIElementRef alive(self);
    self->ExecuteCallback("ok");
    if (alive.Get())
        self->Close(true);
}

void CQvnUIDialog::OnCancel(CQvEUIElement*, void* dialog)
{
    auto* self = static_cast<CQvnUIDialog*>(dialog);
    const CQvEUIElementRef alive(self);
    self->ExecuteCallback("cancel");
    if (alive.Get())
        self->Close(true);
}

CQvnUIInputDialog::CQvnUIInputDialog(const CQvEString& title, const CQvEString& text, bool withCancel,
                                     int32_t maxLength)
    : CQvnUIBoxWindow(420.0f, 150.0f, title, true)
{
    Build(text, withCancel, maxLength);
}

void CQvnUIInputDialog::Build(const CQvEString& text, bool withCancel, int32_t maxLength)
{
    m_pLockLabel = nullptr;
    m_bModal = true;
    ShowCloseButton(false);
    SetEnabled(true);
    m_pInput = new CQvEUIInputText(46.0f, 60.0f, 322.0f, 40.0f, text.c_str());
    m_pInput->AddAllowSet(0x51);
    m_pInput->SetCallbackSlot(OnChangeValue, &OnConfirm, this);
    m_pInput->GetOrCreateState("on").Reset("on");
    m_pInput->m_iMaxChars = maxLength;
    m_pInput->SetTextSelected(true);
    m_pInput->GetOrCreateState("selection").m_tColorFill =
        CQvEColor(173.0f / 255.0f, 205.0f / 255.0f, 216.0f / 255.0f, 220.0f / 255.0f);
    AddElement(m_pInput);
    float x = m_fWidth - 10.0f;
    const float y = m_fHeight - 10.0f;
    m_pCancel =
        withCancel ? AddDialogButton(this, "MSG_BOX_CANCEL", CQvnUIBoxButton::E_CLOSE, x, y, &OnCancel) : nullptr;
    m_pOk = AddDialogButton(this, "MSG_BOX_OK", CQvnUIBoxButton::E_NONE, x, y, &OnConfirm);
    m_tDefaultButton = CQvEUIElementRef(m_pOk);
    if (!g_pQvEUI)
        return;
    g_pQvEUI->AddElementAt(this, GRAVITY_CENTRE, GRAVITY_CENTRE, 0.0f, 0.0f);
    FocusUnlessHeld(m_pInput);
}

void CQvnUIInputDialog::OnConfirm(CQvEUIElement*, void* dialog)
{
    auto* self = static_cast<CQvnUIInputDialog*>(dialog);
    // With a value-change callback the script reads the text and closes the dialog itself.
    if (self->m_aCallbacks[OnChangeValue].function && self->m_bEventsEnabled)
    {
        self->FireEvent(OnChangeValue);
        return;
    }
    self->Close(true);
}

void CQvnUIInputDialog::OnCancel(CQvEUIElement*, void* dialog) { static_cast<CQvnUIInputDialog*>(dialog)->Close(true); }

void CQvnUIInputDialog::ShowLock(const CQvEString& text)
{
    for (CQvEUIElement* e : {static_cast<CQvEUIElement*>(m_pOk), static_cast<CQvEUIElement*>(m_pCancel),
                             static_cast<CQvEUIElement*>(m_pInput)})
        if (e)
            e->SetVisible(false);
    if (m_pLockLabel)
    {
        m_pLockLabel->SetVisible(false);
        if (g_pQvEUI)
            g_pQvEUI->RemoveElement(m_pLockLabel, true, true);
        else
        {
            RemoveElement(m_pLockLabel);
            delete m_pLockLabel;
        }
    }
    m_pLockLabel = new CQvEUILabel(text.c_str());
    QvnUI::SetTextParamsTtf(m_pLockLabel, "LatoRegular", 18, CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    AddElementAt(m_pLockLabel, GRAVITY_CENTRE, GRAVITY_CENTRE, 0.0f, 0.0f);
}
