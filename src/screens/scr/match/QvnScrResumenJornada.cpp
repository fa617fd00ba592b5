#include "screens/scr/match/QvnScrResumenJornada.h"

#include "game/QvnMain.h"

// The hub's music: list 1, faded in over 4 s, the jukebox's choice of song.
void CQvnScrResumenJornada::OnScreenEnter()
{
    if (g_pQvnMain)
        g_pQvnMain->PlayMusic(1, 4.0f, -1, true);
}

void CQvnScrResumenJornada::OnScreenExit(const tDoneFunction& done) { PlayScreenOut(done); }
