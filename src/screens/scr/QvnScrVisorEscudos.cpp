#include "screens/scr/QvnScrVisorEscudos.h"

#include "game/QvnMain.h"

bool CQvnScrVisorEscudos::OnBackKey()
{
    if (g_pQvnMain && g_pQvnMain->HayScreensApiladas())
        g_pQvnMain->PopScreen();
    return true;
}
