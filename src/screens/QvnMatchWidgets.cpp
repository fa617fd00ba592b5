// The game's widgets that the 3-D match's overlays and plates are made of,
// handed to the match (a lower layer) when the program starts.
#include <memory>

#include "match/team/QvSoccerTeam.h"
#include "match/view/QvnMatchOverlayServices.h"
#include "screens/QvnImageAtlas.h"
#include "screens/widgets/QvnUIAugmentedReality.h"
#include "screens/widgets/QvnUIFlag.h"
#include "screens/widgets/QvnUIProgressCircle.h"
#include "screens/widgets/QvnUIProgressGradient.h"
#include "screens/widgets/QvnUIShield.h"
#include "stadium/QvnStadiumDrawing.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIFrame.h"
#include "ui/controls/QvEUIIcon.h"

namespace {

CQvEUIElement* CreateAtlasFrame(const char* image, float x, float y)
{
    CQvEUIFrame* frame = CQvnImageAtlas::CreateQvEUIFrame(image);
    if (frame)
        frame->m_vPos = CQvEVector2(x, y);
    return frame;
}

CQvEUIElement* CreateAtlasIcon(const char* image, float scale)
{
    CQvEUIIcon* icon = CQvnImageAtlas::CreateQvEUIIcon(image);
    if (icon)
    {
        icon->m_fWidth *= scale;
        icon->m_fHeight *= scale;
    }
    return icon;
}

void AddShine(CQvEUIElement* element, float x, int32_t alignRight) { CQvnUIShine::Add(element, x, alignRight != 0); }

CQvEUIElement* CreateShield(const CQvnEquipo* club, int32_t mode) { return new CQvnUIShield(club, mode); }

CQvEUIElement* CreateProgressGradient(float value, CQvEUIElement* valueLabel)
{
    auto* gradient = new CQvnUIProgressGradient(1.0f);
    gradient->SetAttachedLabel(valueLabel);
    gradient->SetValue(value, false);
    return gradient;
}

CQvEUIElement* CreateProgressCircle() { return new CQvnUIProgressCircle(false, false); }

void SetProgressCircleClub(CQvEUIElement* circle, CQvnEquipo* club)
{
    if (auto* c = dynamic_cast<CQvnUIProgressCircle*>(circle))
        c->SetRendimientosTeam(club);
}

// The overlays' bubble: placed at their point, which its owner follows, so it keeps its place from the owner.
CQvEUIElement* CreateAugmentedReality(CQvEUIElement* owner, CQvEUIElement* content, float pointerMode, float inset,
                                      float animate)
{
    const CQvEVector2 point = g_vQvnPlacementPoint;
    CQvnUIAugmentedReality::SetPlacementPoint(&point);
    auto* callout = new CQvnUIAugmentedReality(owner, content, pointerMode != 0.0f, inset, animate != 0.0f);
    CQvnUIAugmentedReality::SetPlacementPoint(nullptr);
    callout->m_vPos = CQvEVector2(callout->m_vPos.x - point.x, callout->m_vPos.y - point.y);
    return callout;
}

const CQvnEquipo::SLayout* KitOf(const CQvSoccerTeam* team) { return team ? &team->m_tLayout : nullptr; }

CQvEUIElement* CreateBigShirt(CQvnJugador* player, bool home, const CQvSoccerTeam* team)
{
    auto* shirt = new CQvnUIBigShirt;
    shirt->SetPlayerWithKit(player, home, KitOf(team));
    return shirt;
}

void SetBigShirtPlayer(CQvEUIElement* shirt, CQvnJugador* player, bool home, const CQvSoccerTeam* team)
{
    if (auto* big = dynamic_cast<CQvnUIBigShirt*>(shirt))
        big->SetPlayerWithKit(player, home, KitOf(team));
}

// The club's shield with its border, drawn centred in the shield square at the layout's origin and let go.
void DrawClubShield(const CQvnEquipo* club)
{
    if (!g_pQvEUI)
        return;
    auto shield = std::make_unique<CQvnUIShield>(club, 1);
    shield->m_vPos = CQvEVector2((kQvnClubShieldLayout - shield->m_fWidth) / 2.0f,
                                 (kQvnClubShieldLayout - shield->m_fHeight) / 2.0f);
    g_pQvEUI->DrawElement(shield.get());
}

} // namespace

void QvnInstallMatchWidgets()
{
    SQvnMatchWidgets widgets = QvnMatchWidgets();
    widgets.createAtlasFrame = &CreateAtlasFrame;
    widgets.createAtlasIcon = &CreateAtlasIcon;
    widgets.addShine = &AddShine;
    widgets.createShield = &CreateShield;
    widgets.createProgressGradient = &CreateProgressGradient;
    widgets.createProgressCircle = &CreateProgressCircle;
    widgets.setProgressCircleClub = &SetProgressCircleClub;
    widgets.createAugmentedReality = &CreateAugmentedReality;
    widgets.createBigShirt = &CreateBigShirt;
    widgets.setBigShirtPlayer = &SetBigShirtPlayer;
    QvnSetMatchWidgets(widgets);
    QvnSetDrawClubShield(&DrawClubShield);
}

namespace {
const bool s_bInstalled = [] {
    QvnInstallMatchWidgets();
    return true;
}();
} // namespace
