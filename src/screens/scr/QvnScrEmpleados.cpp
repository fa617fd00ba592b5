#include "screens/scr/QvnScrEmpleados.h"

#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "screens/QvnUICabecera.h"
#include "screens/QvnUIMainNavButtons.h"
#include "screens/scr/QvnClubScreens.h"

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
