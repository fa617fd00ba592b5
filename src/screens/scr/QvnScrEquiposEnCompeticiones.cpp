#include "screens/scr/QvnScrEquiposEnCompeticiones.h"

#include "screens/scr/QvnScrFinalCompeticion.h"

void CQvnScrEquiposEnCompeticiones::Init()
{
    ClearMilestoneBag();
    InitLuaAndBars();
}
