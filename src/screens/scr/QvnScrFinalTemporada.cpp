#include "screens/scr/QvnScrFinalTemporada.h"

#include "screens/QvnUICabecera.h"
#include "screens/QvnUIMainNavButtons.h"
#include "screens/scr/QvnScrFinalCompeticion.h"

void CQvnScrFinalTemporada::Init()
{
    ClearMilestoneBag();
    CallLua("Init");
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->SetScreen(this);
    CQvnUICabecera::AttachToScreen(this, true);
}
