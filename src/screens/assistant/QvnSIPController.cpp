#include "screens/assistant/QvnSIPController.h"

#include "assistant/QvnSIP.h"
#include "game/QvnMain.h"
#include "game/QvnScreenLink.h"
#include "game/QvnUser.h"
#include "screens/assistant/QvnSIPStaff.h"
#include "screens/assistant/QvnUISIPFrame.h"
#include "ui/QvEUI.h"

void CQvnSIPController::OnScreenEnter(IQvnScreen* screen)
{
    if (!screen || !g_pQvnMain)
        return;
    const char* name = screen->m_sScreenName.c_str();
    const int32_t category = QvnSIPScreenCategory(screen);
    if (category == CQvnSIP::CATEGORY_NONE || category == CQvnSIP::CATEGORY_DIA_PARTIDO)
        return;
    CQvnUser* user = g_pQvnMain->GetCurrentUser();
    CQvnSIP* sip = user ? user->GetSIP() : nullptr;
    if (!sip)
        return;
    sip->EvalMessages(name, false);
    CQvEUIElement* element = screen->GetElement();
    if (element && CQvnSIP::CanBeAutomated(name))
    {
        auto* frame = new CQvnUISIPFrame(screen);
        element->AddElement(frame);
        frame->m_uPivot = CQvEUIElement::ALIGN_BOTTOM_LEFT;
        frame->m_vPos = CQvEVector2(g_tLayoutRect.m_fLeft + 9.0f, g_tLayoutRect.m_fBottom - 2.0f);
    }
    sip->MarkMessagesSeen(name);
}
