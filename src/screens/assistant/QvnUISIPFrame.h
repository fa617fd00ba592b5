#pragma once
// The staff frame of a screen the manager can hand over: the staff member
// who answers for it (picture, job title, name, level and stars) and the
// "automatic" check box that hands the screen to him.
#include "ui/QvEUIFrame.h"

class CQvEUICheckBox;
class CQvnSIP;
class IQvnScreen;

class CQvnUISIPFrame : public CQvEUIFrame
{
public:
    // The creator adds it to the screen and places it. Without a screen it
    // shows the board's picture and title only.
    explicit CQvnUISIPFrame(IQvnScreen* screen);

    // The check box's change-value callback: the screen is handed over (and
    // managed at once) or taken back.
    static void OnAutoChanged(CQvEUIElement* checkBox, void* frame);

    CQvEUICheckBox* GetCheckBox() const { return m_pCheckBox; }

    // The current user's assistant when the frame was built (not owned).
    CQvnSIP* m_pSIP = nullptr;
    // The screen the frame stands on (not owned; may be null).
    IQvnScreen* m_pScreen = nullptr;
    // Null on screens that cannot be handed over.
    CQvEUICheckBox* m_pCheckBox = nullptr;
};
