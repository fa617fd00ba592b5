#include "screens/scr/season/QvnScrSorteoCompeticiones.h"

#include "competitions/base/QvnCompeticion.h"
#include "competitions/base/QvnTournament.h"
#include "game/QvnMain.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/scr/season/QvnScrFinalCompeticion.h"

CQvnScrSorteoCompeticiones::~CQvnScrSorteoCompeticiones() { delete m_pDrawDescriptor; }

void CQvnScrSorteoCompeticiones::Init()
{
    m_pOverlay = nullptr;
    if (CQvnMain* main = g_pQvnMain)
    {
        CQvProperties& bag = main->m_tScreenProperties;
        // A refresh finds the bag empty and keeps the draw it shows.
        if (bag.Has("DrawDescriptor"))
        {
            CQvnDrawDescriptor* draw = bag.Get<CQvnDrawDescriptor*>("DrawDescriptor");
            bag.Set<CQvnDrawDescriptor*>("DrawDescriptor", nullptr);
            if (draw != m_pDrawDescriptor)
            {
                delete m_pDrawDescriptor;
                m_pDrawDescriptor = draw;
            }
        }
    }
    ClearMilestoneBag();
    SetLuaField("drawDescriptor", m_pDrawDescriptor);
    CallLua("Init");
    CQvnUICabecera::AttachToScreen(this, true);
    m_pOverlay = AddQuickenOverlay(this);
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->SetScreen(this);
}

bool CQvnScrSorteoCompeticiones::OnContinueKey()
{
    return CQvnScrFinalCompeticion::ContinueOrQuicken(this, m_pOverlay);
}

CQvEString CQvnScrSorteoCompeticiones::GetTitle() const
{
    CQvnCompeticion* competition = m_pDrawDescriptor ? m_pDrawDescriptor->m_pCompeticion : nullptr;
    CQvEString title;
    if (competition)
        title.AssignUpper(competition->GetNombre(false));
    return title;
}
