#include "screens/scr/season/QvnScrFinalCompeticion.h"

#include "competitions/base/QvnCompeticion.h"
#include "competitions/base/QvnTournament.h"
#include "effects/QvEEffect.h"
#include "game/QvnMain.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "ui/QvnAnim.h"

void QuickenAnimation(CQvnUIScreen* screen)
{
    if (QvnAnim::CQvnAnimSequencer* running = QvnAnim::FirstHandlerOf(screen))
        running->SetTime(0.125f);
}

void OnQuickenClick(CQvEUIElement*, void* screen) { QuickenAnimation(static_cast<CQvnUIScreen*>(screen)); }

CQvEUIElement* AddQuickenOverlay(CQvnUIScreen* screen)
{
    auto* overlay = new CQvEUIElement(0.0f, 0.0f, screen->m_fWidth, screen->m_fHeight, "");
    overlay->m_Name = "overlay";
    overlay->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
    screen->AddElement(overlay);
    overlay->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, &OnQuickenClick, screen);
    return overlay;
}

void ClearMilestoneBag()
{
    CQvnMain* main = g_pQvnMain;
    if (!main)
        return;
    CQvProperties& bag = main->m_tScreenProperties;
    if (bag.Has("DrawDescriptor"))
        delete bag.Get<CQvnDrawDescriptor*>("DrawDescriptor");
    bag.Clear();
}

bool CQvnScrFinalCompeticion::ContinueOrQuicken(CQvnUIScreen* screen, CQvEUIElement* overlay)
{
    CQvnMainNavigation& navigation = QvnMainNavigation();
    if (!screen || !navigation.HasScreen() || !navigation.m_pNavButtons)
        return false;
    bool mainMenu = false, continueScreen = false, newGame = false;
    GetNavScreenFlags(screen->m_Name.c_str(), mainMenu, continueScreen, newGame);
    if (!continueScreen)
        return false;
    if (navigation.m_pNavButtons->IsActionAvailable())
    {
        navigation.m_pNavButtons->Proceed();
        return true;
    }
    if (overlay && overlay->m_bEnabled && overlay->m_aCallbacks[CQvEUIElement::OnLeftButtonRelease].function)
    {
        if (overlay->m_sClickSound.Length() > 1)
            CQvEUIElement::PlaySound(overlay->m_sClickSound.c_str());
        overlay->FireEvent(CQvEUIElement::OnLeftButtonRelease);
    }
    return true;
}

void CQvnScrFinalCompeticion::Init()
{
    m_pOverlay = nullptr;
    CQvnCompeticion* competition = nullptr;
    uint8_t division = 0, group = 0;
    if (CQvnMain* main = g_pQvnMain)
    {
        const CQvProperties& bag = main->m_tScreenProperties;
        if (bag.Has("Competicion"))
            competition = bag.Get<CQvnCompeticion*>("Competicion");
        if (bag.Has("Division"))
            division = bag.Get<uint8_t>("Division");
        if (bag.Has("Group"))
            group = bag.Get<uint8_t>("Group");
    }
    ClearMilestoneBag();
    SetLuaField("competicion", competition, "Competicion");
    SetLuaField("division", division);
    SetLuaField("group", group);
    CallLua("Init");
    CQvnUICabecera::AttachToScreen(this, true);
    m_pOverlay = AddQuickenOverlay(this);
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->SetScreen(this);
}
