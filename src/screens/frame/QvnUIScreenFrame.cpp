#include "screens/frame/QvnUIScreenFrame.h"

#include "screens/QvnAnimUI.h"
#include "screens/QvnUI.h"
#include "screens/assistant/QvnUISIPTutorial.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/frame/QvnUIScreen.h"
#include "ui/QvEUI.h"
#include "ui/QvnAnim.h"
#include "ui/controls/QvEUIIcon.h"

namespace {
CQvEUIElement* ElementOf(IQvnScreen* screen) { return screen ? screen->GetElement() : nullptr; }

// Both gravities centred: a 1920 x 1080 screen in the 1920 x 1200 root lies on the canvas.
constexpr uint32_t kCentred = CQvEUIElement::GRAVITY_CENTRE;
} // namespace

CQvnUIScreenFrame::~CQvnUIScreenFrame() { Destroy(); }

void CQvnUIScreenFrame::Create()
{
    if (m_tRoot.Get())
        return;
    auto* root = new CQvEUIElement;
    root->m_Name = "screens_root";
    root->m_vPos = CQvEVector2(0.0f, -60.0f);
    root->m_fWidth = 1920.0f;
    root->m_fHeight = 1200.0f;
    QvnUI::SetImage(root, "on", "background_loading_screen", CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    if (g_pQvEUI)
        g_pQvEUI->AddElement(root);
    auto* icon = new CQvEUIIcon;
    icon->InitIcon();
    icon->m_fWidth = root->m_fWidth;
    icon->m_fHeight = root->m_fHeight;
    icon->SetVisible(false);
    root->AddElementAt(icon, kCentred, kCentred, 0.0f, 0.0f);
    m_tRoot = CQvEUIElementRef(root);
    m_tCrossFade = CQvEUIElementRef(icon);
}

void CQvnUIScreenFrame::Destroy()
{
    CQvEUIElement* root = m_tRoot.Get();
    m_tRoot = CQvEUIElementRef();
    m_tCrossFade = CQvEUIElementRef();
    if (!root)
        return;
    if (g_pQvEUI)
        g_pQvEUI->RemoveElement(root, true, false);
    else
        delete root;
}

void CQvnUIScreenFrame::ShowLoadingRoot(bool show)
{
    if (CQvEUIElement* root = m_tRoot.Get())
        root->SetVisible(show);
}

void CQvnUIScreenFrame::RaiseLoadingRoot()
{
    CQvEUIElement* root = m_tRoot.Get();
    if (!root || !g_pQvEUI)
        return;
    g_pQvEUI->RemoveElementNow(root);
    g_pQvEUI->AddElement(root);
}

void CQvnUIScreenFrame::ClearLoadingRoot()
{
    CQvEUIElement* root = m_tRoot.Get();
    if (!root)
        return;
    root->RemoveAllElements(false);
    if (CQvEUIElement* icon = m_tCrossFade.Get())
        root->AddElementAt(icon, kCentred, kCentred, 0.0f, 0.0f);
}

void CQvnUIScreenFrame::AddToLoadingRoot(IQvnScreen* screen)
{
    CQvEUIElement* root = m_tRoot.Get();
    if (CQvEUIElement* element = ElementOf(screen); element && root)
        root->AddElementAt(element, kCentred, kCentred, 0.0f, 0.0f);
}

void CQvnUIScreenFrame::RemoveFromLoadingRoot(IQvnScreen* screen)
{
    CQvEUIElement* element = ElementOf(screen);
    CQvEUIElement* root = m_tRoot.Get();
    if (!element || !root || element->m_pParent != root)
        return;
    root->RemoveElement(element);
    // The keyboard does not stay with a screen that has left.
    if (g_pQvEUI && g_pQvEUI->GetFocusElement() && element->IsInHierarchy(g_pQvEUI->GetFocusElement()))
        g_pQvEUI->SetFocusElement(nullptr);
}

void CQvnUIScreenFrame::SetBackgroundKinds(int32_t kind)
{
    for (CQvEUIElement* e : {m_tRoot.Get(), m_tCrossFade.Get()})
        if (e)
            e->GetOrCreateState("on").m_uPaint = static_cast<uint32_t>(kind);
}

void CQvnUIScreenFrame::CrossFadeBackground(const CQvEString& name, int32_t kind, float u0, float v0, float u1,
                                            float v1)
{
    CQvEUIElement* root = m_tRoot.Get();
    CQvEUIElement* icon = m_tCrossFade.Get();
    if (!root || !icon)
        return;
    // The icon takes the picture shown so far and fades it out over the new one.
    icon->GetOrCreateState("on") = root->GetOrCreateState("on");
    QvnUI::SetImage(root, "on", name.c_str(), CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    CQvEUIImage& on = root->GetOrCreateState("on");
    on.m_uPaint = static_cast<uint32_t>(kind);
    // The rectangle is given as fractions of the whole picture, which is the atlas image.
    if (on.FindFrame(0))
    {
        CQvEUIImage::SFrame& frame = on.GetFrame(0);
        const CQvEBox2 image = frame.m_tTexRect;
        const CQvEVector2 size(image.max.x - image.min.x, image.max.y - image.min.y);
        frame.m_tTexRect = CQvEBox2(image.min.x + u0 * size.x, image.min.y + v0 * size.y, image.min.x + u1 * size.x,
                                    image.min.y + v1 * size.y);
    }
    icon->StopAnimations();
    icon->SetVisible(true);
    QvnUI::SetAlpha(icon, 1.0f);
    auto* steps = QvnAnim::CQvnAnimSequencerSequencial::Create();
    steps->Add(QvnAnim::MakeTween(QvnAnim::UI::Alpha(icon), 1.0f, 0.0f, QvnAnim::SCubicBezier{})->SetTime(0.4f));
    const CQvEUIElementRef ref(icon);
    steps->Add(QvnAnim::MakeCall([ref] {
        if (CQvEUIElement* e = ref.Get())
            e->SetVisible(false);
    }));
    icon->AddAnimation(steps);
}

void CQvnUIScreenFrame::HideNavBar() { QvnMainNavigation().Detach(); }

void CQvnUIScreenFrame::AttachNavBar(IQvnScreen* screen)
{
    // Each screen keeps its tables in its own table manager, which it creates in its Init: the bar only
    // takes the message stack.
    QvnMainNavigation().AttachMessages(dynamic_cast<CQvnUIScreen*>(screen));
}

bool CQvnUIScreenFrame::NavBarContinue(IQvnScreen* screen)
{
    CQvnMainNavigation& navigation = QvnMainNavigation();
    if (!navigation.IsCurrentScreen(dynamic_cast<CQvnUIScreen*>(screen)))
        return false;
    navigation.Proceed();
    return true;
}

void CQvnUIScreenFrame::DismissHeaderPopup(IQvnScreen* except) { CQvnUICabecera::DismissUnlessOn(ElementOf(except)); }

void CQvnUIScreenFrame::RemoveHeaderPopup() { CQvnUICabecera::LeaveScreen(); }

// The panel itself asks the current user's assistant.
void CQvnUIScreenFrame::StartTutorial(IQvnScreen* screen, CQvnUser* /*user*/) { CQvnUISIPTutorial::ShowNext(screen); }

CQvnUIScreenFrame& QvnUIScreenFrame()
{
    static CQvnUIScreenFrame s_tFrame;
    return s_tFrame;
}

void QvnStartUpScreens()
{
    QvnUIScreenFrame().Create();
    QvnMainNavigation().Create();
    QvnSetHelpOverlay(&QvnMainNavigation());
    QvnSetScreenFrame(&QvnUIScreenFrame());
}

void QvnShutDownScreens()
{
    if (&QvnHelpOverlay() == &QvnMainNavigation())
        QvnSetHelpOverlay(nullptr);
    QvnMainNavigation().Destroy();
    if (&QvnScreenFrame() == &QvnUIScreenFrame())
        QvnSetScreenFrame(nullptr);
    QvnUIScreenFrame().Destroy();
}
