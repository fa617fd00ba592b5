#include "screens/scr/QvnScrFinanzas.h"

#include "screens/QvnCurrentGame.h"
#include "screens/scr/QvnClubScreens.h"

void CQvnScrFinanzas::Init()
{
    m_pEquipo = QvnCurrentEquipo();
    InitLuaAndBars();
}

void CQvnScrFinanzas::ShowAssistantNotice(CQvnUser* user) { QvnClubScreens::AddNotice(user, 16001); }
