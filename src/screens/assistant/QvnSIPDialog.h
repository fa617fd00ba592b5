#pragma once
// The assistant's dialog: one staff member (picture, job title, name and
// stars) saying a text, with an OK button. It grows from the mouse to the
// middle of the screen; every closing, by OK or Escape, tells "window_close",
// OK then "accept".
#include <cstdint>

#include "core/QvEString.h"
#include "screens/windows/QvnUIBoxWindow.h"

class CQvEUIIcon;
class CQvEUILabel;
class CQvnUIBoxButton;
class CQvnUIMediaJugador;

class CQvnSIPDialog : public CQvnUIBoxWindow
{
public:
    // Builds the dialog, shows it and starts its growth. A category outside
    // 0 to 4 shows the first picture and no staff member.
    CQvnSIPDialog(const CQvEString& text, int32_t category);

    // The hide step runs first, so "window_close" comes before "accept".
    void Close(bool fade, bool destroy = true) override;
    // Invisible, then "window_close"; once.
    void Hide() override;

    CQvEUIIcon* GetPicture() const { return m_pPicture; }
    CQvEUILabel* GetJobTitle() const { return m_pJobTitle; }
    CQvEUILabel* GetStaffName() const { return m_pStaffName; }
    CQvnUIMediaJugador* GetStars() const { return m_pStars; }
    CQvEUILabel* GetText() const { return m_pText; }
    CQvnUIBoxButton* GetOkButton() const { return m_pOk; }

private:
    static void OnOk(CQvEUIElement* button, void* dialog);

    CQvEUIIcon* m_pPicture = nullptr;
    CQvEUILabel* m_pJobTitle = nullptr;
    CQvEUILabel* m_pStaffName = nullptr;
    CQvnUIMediaJugador* m_pStars = nullptr;
    CQvEUILabel* m_pText = nullptr;
    CQvnUIBoxButton* m_pOk = nullptr;
    bool m_bHidden = false;
};
