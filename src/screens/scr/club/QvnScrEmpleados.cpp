#include "screens/scr/club/QvnScrEmpleados.h"

#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/scr/club/QvnClubScreens.h"

void CQvnScrEmpleados::Init()
{
    // Every entry shows a new offer of candidates.
    if (CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr)
    {
        user->LimpiarOfertasEmpleados();
        user->GenerarOfertasEmpleados();
    }
    CQvnUICabecera::AttachToScreen(this, true);
    CallLua("Init");
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->SetScreen(this);
}

void CQvnScrEmpleados::ShowAssistantNotice(CQvnUser* user) { QvnClubScreens::AddNotice(user, 18003); }
