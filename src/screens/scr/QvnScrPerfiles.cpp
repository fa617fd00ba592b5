#include "screens/scr/QvnScrPerfiles.h"

#include "core/QvETranslate.h"
#include "core/QvnScreenName.h"
#include "game/QvnMain.h"
#include "screens/widgets/QvnUIBoxButton.h"

void CQvnScrPerfiles::Init()
{
    auto* back =
        new CQvnUIBoxButton(CQvEString(Translate("SCR_OPCIONES_BTN_VOLVER")), false, false, CQvnUIBoxButton::E_PREV);
    back->m_Name = "VOLVER";
    back->m_vPos = CQvEVector2(172.0f, -26.0f);
    back->m_uPivot = CQvEUIElement::ALIGN_BOTTOM_LEFT;
    back->m_uParentPivot = CQvEUIElement::ALIGN_BOTTOM_LEFT;
    back->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, &CQvnScrPerfiles::OnBackButton, this);
    AddElement(back);
    CallLua("Init");
}

bool CQvnScrPerfiles::OnBackKey()
{
    GoBack();
    return true;
}

void CQvnScrPerfiles::OnBackButton(CQvEUIElement* /*button*/, void* screen)
{
    auto* self = static_cast<CQvnScrPerfiles*>(screen);
    // A screen in a change takes no request: the change finds its screens by the pending name.
    if (self && !self->IsLocked())
        self->GoBack();
}

void CQvnScrPerfiles::GoBack()
{
    if (!g_pQvnMain)
        return;
    if (m_Name == QvnScreenName::kGameOver)
    {
        g_pQvnMain->RequestDayLoop();
        g_pQvnMain->EndUserGame();
    }
    else if (g_pQvnMain->HayScreensApiladas())
        g_pQvnMain->PopScreen();
}
