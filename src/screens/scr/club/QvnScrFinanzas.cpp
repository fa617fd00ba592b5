#include "screens/scr/club/QvnScrFinanzas.h"

#include "screens/QvnCurrentGame.h"
#include "screens/scr/club/QvnClubScreens.h"

void CQvnScrFinanzas::Init()
{
    m_pEquipo = QvnCurrentEquipo();
    InitLuaAndBars();
}

void CQvnScrFinanzas::ShowAssistantNotice(CQvnUser* user) { QvnClubScreens::AddNotice(user, 16001); }
