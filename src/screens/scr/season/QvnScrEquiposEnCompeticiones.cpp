#include "screens/scr/season/QvnScrEquiposEnCompeticiones.h"

#include "screens/scr/season/QvnScrFinalCompeticion.h"

void CQvnScrEquiposEnCompeticiones::Init()
{
    ClearMilestoneBag();
    InitLuaAndBars();
}
