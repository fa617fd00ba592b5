// The manager's standard dialogs: the message box, the question box and the
// text dialog, each a modal window shown centred.
#include <algorithm>
#include <initializer_list>

#include "core/QvETranslate.h"
#include "ui/QvEUI.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUIInputText.h"
#include "ui/controls/QvEUILabel.h"
#include "ui/controls/QvEUIWindow.h"

namespace {

constexpr float kMargin = 30.0f;
constexpr float kButtonWidth = 150.0f;
constexpr float kButtonPadding = 20.0f;
constexpr float kButtonHeight = 40.0f;
constexpr float kButtonGap = 20.0f;
constexpr float kMinWidth = 420.0f;
constexpr float kInputHeight = 36.0f;

// The text of a key, or the key itself while the tables have none.
const char* TextOf(const char* key)
{
    const char* text = Translate(key);
    return text && *text ? text : key;
}

// A dialog's button: it hands its argument to the caller's handler, then closes its window.
class CDialogButton : public CQvEUIButton
{
public:
    CDialogButton(CQvEUIWindow* window, const char* caption, CQvEUI::PFNDialogHandler handler, void* userData)
        : CQvEUIButton(0.0f, 0.0f, kButtonWidth, kButtonHeight, caption), m_tWindow(window), m_pfnHandler(handler),
          m_pUserData(userData)
    {
        m_sClickSound = "click";
        SetCallbackSlot(OnLeftButtonRelease, &CDialogButton::OnPress, nullptr);
        // A long caption widens the button.
        m_fWidth = std::max(kButtonWidth, GetTextPixelWidth() + 2.0f * kButtonPadding);
    }

    static void OnPress(CQvEUIElement* sender, void*)
    {
        auto* button = static_cast<CDialogButton*>(sender);
        const CQvEUIElementRef window = button->m_tWindow;
        CQvEUIElement* argument = button->m_tArgument.Get() ? button->m_tArgument.Get() : button;
        auto* shown = static_cast<CQvEUIWindow*>(window.Get());
        // A second press while the window fades away does nothing.
        if (!shown || shown->IsClosing())
            return;
        if (button->m_pfnHandler)
            button->m_pfnHandler(argument, button->m_pUserData);
        // The handler may have closed or deleted the window itself.
        if (auto* still = static_cast<CQvEUIWindow*>(window.Get()))
            still->Close(true);
    }

    // Enter in the text dialog's input presses the button.
    static void OnEnter(CQvEUIElement*, void* button) { OnPress(static_cast<CQvEUIElement*>(button), nullptr); }

    CQvEUIElementRef m_tWindow;
    // What the handler is given: the text dialog's input, else the button.
    CQvEUIElementRef m_tArgument;
    CQvEUI::PFNDialogHandler m_pfnHandler;
    void* m_pUserData;
};

// The window with its text, sized to it, and room for the buttons (and an input) below.
CQvEUIWindow* MakeWindow(const char* name, const char* title, const char* text, float extraHeight, float& bodyBottom)
{
    auto* window = new CQvEUIWindow(0.0f, 0.0f, kMinWidth, 100.0f, title);
    window->m_Name = name;
    window->m_bModal = true;
    auto* label = new CQvEUILabel(kMargin, kMargin, 0.0f, 0.0f, text);
    label->m_uTextGravityY = CQvEUIElement::GRAVITY_TOP;
    label->ResizeToCaption();
    window->AddElement(label);
    window->m_fWidth = std::max(kMinWidth, label->m_fWidth + 2.0f * kMargin);
    bodyBottom = kMargin + label->m_fHeight + extraHeight;
    window->m_fHeight = bodyBottom + kButtonGap + kButtonHeight + kMargin;
    return window;
}

void PlaceButtons(CQvEUIWindow* window, std::initializer_list<CQvEUIButton*> buttons)
{
    float total = -kButtonGap;
    for (const CQvEUIButton* button : buttons)
        total += button->m_fWidth + kButtonGap;
    window->m_fWidth = std::max(window->m_fWidth, total + 2.0f * kMargin);
    float x = (window->m_fWidth - total) * 0.5f;
    for (CQvEUIButton* button : buttons)
    {
        button->m_vPos = CQvEVector2(x, window->m_fHeight - kMargin - kButtonHeight);
        window->AddElement(button);
        x += button->m_fWidth + kButtonGap;
    }
}

void Show(CQvEUI& ui, CQvEUIWindow* window, CQvEUIButton* ok)
{
    // Return presses OK.
    window->m_tDefaultButton = CQvEUIElementRef(ok);
    // Centred on the screen.
    ui.AddElementAt(window, CQvEUIElement::GRAVITY_CENTRE, CQvEUIElement::GRAVITY_CENTRE, 0.0f, 0.0f);
}

} // namespace

CQvEUIWindow* CQvEUI::MessageBox(const char* title, const char* text, PFNDialogHandler onOk, void* userData)
{
    float bottom = 0.0f;
    CQvEUIWindow* box = MakeWindow("message_box", title, text, 0.0f, bottom);
    auto* ok = new CDialogButton(box, TextOf("MSG_BOX_OK"), onOk, userData);
    ok->m_Name = "ok";
    PlaceButtons(box, {ok});
    Show(*this, box, ok);
    // Keys go to the box, no longer to the screen behind it.
    SetFocusElement(ok);
    return box;
}

CQvEUIWindow* CQvEUI::QuestionBox(const char* title, const char* text, PFNDialogHandler onOk, void* userData, uint32_t,
                                  uint32_t)
{
    float bottom = 0.0f;
    CQvEUIWindow* box = MakeWindow("message_box", title, text, 0.0f, bottom);
    auto* ok = new CDialogButton(box, TextOf("MSG_BOX_OK"), onOk, userData);
    ok->m_Name = "ok";
    auto* cancel = new CDialogButton(box, TextOf("MSG_BOX_CANCEL"), nullptr, nullptr);
    cancel->m_Name = "cancel";
    PlaceButtons(box, {ok, cancel});
    Show(*this, box, ok);
    SetFocusElement(ok);
    return box;
}

CQvEUIWindow* CQvEUI::TextDialog(const char* title, const char* prompt, const char* initialText,
                                 PFNDialogHandler onClose, void* userData)
{
    float bottom = 0.0f;
    CQvEUIWindow* dialog = MakeWindow("text_dialog", title, prompt, kButtonGap + kInputHeight, bottom);
    auto* input = new CQvEUIInputText(kMargin, bottom - kInputHeight, dialog->m_fWidth - 2.0f * kMargin, kInputHeight,
                                      initialText);
    input->m_Name = "input";
    input->AddAllowSet(0x51);
    // The first key replaces the text offered.
    input->SetTextSelected(true);
    dialog->AddElement(input);
    auto* ok = new CDialogButton(dialog, TextOf("MSG_BOX_OK"), onClose, userData);
    ok->m_Name = "ok";
    ok->m_tArgument = CQvEUIElementRef(input);
    input->SetCallbackSlot(CQvEUIElement::OnChangeValue, &CDialogButton::OnEnter, ok);
    PlaceButtons(dialog, {ok});
    Show(*this, dialog, ok);
    SetFocusElement(input);
    return dialog;
}
