#include "screens/scr/season/QvnScrFinalTemporada.h"

#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/scr/season/QvnScrFinalCompeticion.h"

void CQvnScrFinalTemporada::Init()
{
    ClearMilestoneBag();
    CallLua("Init");
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->SetScreen(this);
    CQvnUICabecera::AttachToScreen(this, true);
}
