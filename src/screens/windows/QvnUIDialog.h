// Small modal windows on the box window: a message with OK and optionally
// Cancel, and a one-line text question that can later turn into a plain
// message while the answer is handled. Both centre themselves on the screen
// and take the keyboard focus.
#pragma once

#include <cstdint>

#include "screens/windows/QvnUIBoxWindow.h"

class CQvEUIInputText;
class CQvEUILabel;
class CQvnUIBoxButton;

class CQvnUIDialog : public CQvnUIBoxWindow
{
public:
    // withCancel: 1 for OK and Cancel.
    CQvnUIDialog(const CQvEString& title, const CQvEString& text, int32_t withCancel, float width = 520.0f,
                 float height = 240.0f);

    // The text, the buttons, and the dialog shown centred with the focus on OK.
    void Build(const CQvEString& text, int32_t withCancel);

    CQvnUIBoxButton* GetOkButton() const { return m_pOk; }
    CQvnUIBoxButton* GetCancelButton() const { return m_pCancel; }

private:
    static void OnOk(CQvEUIElement* button, void* dialog);
    static void OnCancel(CQvEUIElement* button, void* dialog);

    CQvnUIBoxButton* m_pOk = nullptr;
    CQvnUIBoxButton* m_pCancel = nullptr;
};

class CQvnUIInputDialog : public CQvnUIBoxWindow
{
public:
    CQvnUIInputDialog(const CQvEString& title, const CQvEString& text, bool withCancel, int32_t maxLength);

    void Build(const CQvEString& text, bool withCancel, int32_t maxLength);
    // Hides the input and the buttons and shows the text instead (one way).
    void ShowLock(const CQvEString& text);

    CQvEUIInputText* GetInput() const { return m_pInput; }
    CQvnUIBoxButton* GetOkButton() const { return m_pOk; }
    CQvnUIBoxButton* GetCancelButton() const { return m_pCancel; }
    CQvEUILabel* GetLockLabel() const { return m_pLockLabel; }

private:
    static void OnConfirm(CQvEUIElement* sender, void* dialog);
    static void OnCancel(CQvEUIElement* button, void* dialog);

    CQvEUIInputText* m_pInput = nullptr;
    CQvnUIBoxButton* m_pOk = nullptr;
    CQvnUIBoxButton* m_pCancel = nullptr;
    CQvEUILabel* m_pLockLabel = nullptr;
};
