#include "screens/scr/season/QvnScrPromocion.h"

#include "competitions/leagues/QvnLiga.h"
#include "game/QvnMain.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnUI.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/scr/season/QvnScrFinalCompeticion.h"

namespace {

CQvEUIElement* PromotionPanel(const char* name, float x)
{
    auto* panel = new CQvEUIElement(x, 180.0f, 760.0f, 720.0f, "");
    panel->m_Name = name;
    QvnUI::SetFlatColour(panel, CQvEColor(0.0f, 0.0f, 0.0f, 0.6f));
    return panel;
}

} // namespace

bool CQvnScrPromocion::HasPlayoff()
{
    auto* league = g_pQvnMain ? dynamic_cast<CQvnLiga*>(g_pQvnMain->GetLiga(246)) : nullptr;
    return league && league->GetPlayOff(1, 0);
}

void CQvnScrPromocion::Init()
{
    ClearMilestoneBag();
    const bool playoff = HasPlayoff();
    m_pPanel = PromotionPanel("panel", 160.0f);
    AddElement(m_pPanel);
    m_pPlayoffPanel = nullptr;
    if (playoff)
    {
        m_pPlayoffPanel = PromotionPanel("playoff_panel", 1000.0f);
        AddElement(m_pPlayoffPanel);
    }
    else
        QvnUI::SetPositionWithPivot(m_pPanel, m_fWidth * 0.5f, m_fHeight * 0.5f, ALIGN_CENTRE);
    SetLuaField("panel", m_pPanel);
    SetLuaField("playoffPanel", m_pPlayoffPanel);
    CallLua("Init");
    CQvnUICabecera::AttachToScreen(this, true);
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->SetScreen(this);
}

void CQvnScrPromocion::OnScreenEnter()
{
    if (!m_pPanel)
        return;
    QvnAnim::CQvnAnimSequencer* steps = QvnAnim::EnterLeft(m_pPanel, QvnAnim::SCubicBezier{})->SetTime(0.25f);
    if (m_pPlayoffPanel)
        steps->Add(QvnAnim::EnterLeft(m_pPlayoffPanel, QvnAnim::SCubicBezier{})->SetTime(0.25f));
    AddAnimation(steps);
}

void CQvnScrPromocion::OnScreenExit(const tDoneFunction& done)
{
    if (!m_pPanel)
    {
        CompleteExit(done);
        return;
    }
    QvnAnim::CQvnAnimSequencer* steps = QvnAnim::ExitLeft(m_pPanel, QvnAnim::SCubicBezier{})->SetTime(0.25f);
    if (m_pPlayoffPanel)
        steps->Add(QvnAnim::ExitLeft(m_pPlayoffPanel, QvnAnim::SCubicBezier{})->SetTime(0.25f));
    Animate(steps, [this, done] { CompleteExit(done); });
}
