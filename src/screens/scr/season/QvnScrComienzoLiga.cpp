#include "screens/scr/season/QvnScrComienzoLiga.h"

#include <cstring>

#include "club/QvnEquipo.h"
#include "club/QvnStadium.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnUI.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/scr/season/QvnScrFinalCompeticion.h"
#include "ui/controls/QvEUIIcon.h"

CQvEString CQvnScrComienzoLiga::BackgroundOfLevel(int32_t level)
{
    const int32_t shown = level >= 1 && level <= 4 ? level : 5;
    return QvnScreenBackground(CQvEString::FromFormat("background_comienzo_liga_1200-nivel%d", shown).c_str());
}

int32_t CQvnScrComienzoLiga::CurrentStadiumLevel()
{
    CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr;
    CQvnEquipo* club = user ? user->GetEquipo() : nullptr;
    return club && club->m_pStadium ? club->m_pStadium->GetLevel() : 0;
}

CQvEString CQvnScrComienzoLiga::GetBackground() const { return BackgroundOfLevel(CurrentStadiumLevel()); }

void CQvnScrComienzoLiga::TurnLabels()
{
    for (uint32_t i = 0; i < m_aChildren.count; ++i)
    {
        CQvEUIElement* child = m_aChildren[i];
        if (!child || std::strncmp(child->m_Name.c_str(), "label", 5) != 0)
            continue;
        // About the vertical axis through the element's centre.
        const CQvEBox2 box = child->GetAbsBox();
        const float cx = (box.min.x + box.max.x) * 0.5f, cy = (box.min.y + box.max.y) * 0.5f;
        CQvEMatrix to, turn, back;
        plat::D3DXMatrixTranslation(&to, -cx, -cy, 0.0f);
        plat::D3DXMatrixRotationYawPitchRoll(&turn, 0.9f, 0.0f, 0.0f);
        plat::D3DXMatrixTranslation(&back, cx, cy, 0.0f);
        child->m_tTransform = to * turn * back;
    }
}

void CQvnScrComienzoLiga::Init()
{
    m_pTexts = new CQvEUIIcon;
    m_pTexts->m_Name = "texts";
    QvnUI::SetImageAndSize(m_pTexts, "on", "texts\\comienza_la_liga", CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    m_pTexts->SetEnabled(false);
    AddElement(m_pTexts);
    QvnUI::SetPositionWithPivot(m_pTexts, 1692.0f, 45.0f, ALIGN_TOP_RIGHT);
    ClearMilestoneBag();
    CallLua("Init");
    if (CurrentStadiumLevel() == 2)
        TurnLabels();
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->SetScreen(this);
}

void CQvnScrComienzoLiga::OnScreenEnter()
{
    if (g_pQvnMain)
        g_pQvnMain->PlayMusic(5, 4.0f, 0, true);
    if (m_pTexts)
        AddAnimation(QvnAnim::EnterLeft(m_pTexts, QvnAnim::SCubicBezier{})->SetTime(0.25f));
}

void CQvnScrComienzoLiga::OnScreenExit(const tDoneFunction& done)
{
    Animate(QvnAnim::FadeOutRecursive(this, QvnAnim::SCubicBezier{})->SetTime(0.25f),
            [this, done] { CompleteExit(done); });
}
