#pragma once
// Moving between the management screens: the title under which a screen is
// offered to the player, and a panel of buttons that each ask for a screen.
#include "core/QvEDArray.h"
#include "core/QvEString.h"

class CQvEUIElement;
class CQvEUIFrame;
class CQvnUIScreen;

// One screen of a list of screens offered: its name, and whether its button takes a whole row.
struct SQvnScreenListEntry
{
    CQvEString m_sName;
    bool m_bWide = false;
};
using TQvnScreenList = TQvEDArray<SQvnScreenListEntry>;

// The screen's translated navigation title ("SCR_NAV_..."), in capitals (byte by byte, the C locale's) when
// asked; the empty text for a screen offered under no title. Names are compared exactly.
CQvEString GetScreenNavTitle(const char* screen, bool upperCase);

// A new panel 460 wide holding one button per entry on a grid of two columns, each button asking for its
// screen; its height is that of its rows. The caller adds it where it wants.
CQvEUIFrame* BuildScreenSwitchPanel(CQvnUIScreen* owner, const TQvnScreenList& screens);

// The panel's buttons' click (user data: the owning screen): its screen, unless the owner is locked.
void OnScreenSwitchButton(CQvEUIElement* button, void* owner);
