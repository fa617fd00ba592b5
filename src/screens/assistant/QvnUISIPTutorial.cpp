#include "screens/assistant/QvnUISIPTutorial.h"

#include "core/QvETranslate.h"
#include "effects/QvEEffect.h"
#include "game/QvnMain.h"
#include "game/QvnScreenLink.h"
#include "game/QvnUser.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnUI.h"
#include "screens/assistant/QvnSIPStaff.h"
#include "screens/widgets/QvnUIShield.h"
#include "ui/QvEUI.h"
#include "ui/controls/QvEUILabel.h"

namespace {

constexpr float kPanelWidth = 340.0f;
constexpr float kPanelHeight = 430.0f;
constexpr float kEntryWait = 0.5f;
constexpr float kSlide = 0.25f;

} // namespace

bool CQvnUISIPTutorial::ShowNext(IQvnScreen* screen)
{
    if (!g_pQvnMain || g_pQvnMain->m_vecUsers.empty() || !screen)
        return false;
    CQvnUser* user = g_pQvnMain->GetCurrentUser();
    CQvnSIP* sip = user ? user->GetSIP() : nullptr;
    CQvEUIElement* element = screen->GetElement();
    if (!sip || !element)
        return false;
    CQvnSIP::CMessage* message = sip->GetTutorialMessage(screen->m_sScreenName.c_str());
    if (!message)
        return false;
    const CQvEString text = message->textLong;
    new CQvnUISIPTutorial(element, *message);
    sip->AddTutorialLog(screen->m_sScreenName.c_str(), text.c_str());
    return true;
}

CQvnUISIPTutorial::CQvnUISIPTutorial(CQvEUIElement* screen, CQvnSIP::CMessage& message)
    : CQvEUIElement(0.0f, 0.0f, kPanelWidth, kPanelWidth, "")
{
    Init(screen, message);
}

void CQvnUISIPTutorial::Init(CQvEUIElement* screen, CQvnSIP::CMessage& message)
{
    message.state = 2;
    m_fWidth = kPanelWidth;
    m_fHeight = kPanelHeight;
    m_Name = "tutorial";
    SetEnabled(true);
    CQvEUIImage& on = GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    on.m_tColorFill = CQvEColor(0.6f, 0.6f, 0.6f, 0.2f);
    on.m_tColorBorder = CQvEColor(0.5f, 0.5f, 0.5f, 1.0f);
    on.m_iBorderWidth = 1;
    on.m_fBlur = 8.5f;
    CQvnUIShine::Add(this, -36.0f, false);

    auto* title = new CQvEUILabel(Translate("SIP_TUTORIAL"));
    QvnUI::SetTextParamsTtf(title, "LatoBlack", 25, kSIPWhite);
    title->m_vPos = CQvEVector2(-22.0f, 10.0f);
    title->m_uPivot = ALIGN_TOP_RIGHT;
    title->m_uParentPivot = ALIGN_TOP_RIGHT;
    // Clicks on the text are the panel's.
    title->m_bEnabled = false;
    AddElement(title);
    auto* body = new CQvEUILabel(message.textLong.c_str());
    body->m_Name = "tutorial_texto";
    body->SetTextParamsTtf("LatoRegular", 22, kSIPWhite);
    body->m_vPos = CQvEVector2(-20.0f, 85.0f);
    body->m_uPivot = ALIGN_TOP_RIGHT;
    body->m_uParentPivot = ALIGN_TOP_RIGHT;
    body->m_uTextGravityX = GRAVITY_RIGHT;
    body->m_uTextGravityY = GRAVITY_TOP;
    body->m_fWidth = m_fWidth - 30.0f - 15.0f;
    body->m_fHeight = m_fHeight - 100.0f;
    body->m_bCaptionWrap = true;
    body->ZDelta = 101.0f;
    body->m_bEnabled = false;
    AddElement(body);

    m_uPivot = ALIGN_BOTTOM_RIGHT;
    m_uParentPivot = ALIGN_TOP_LEFT;
    m_vPos = CQvEVector2(g_tLayoutRect.m_fRight - 8.0f, g_tLayoutRect.m_fBottom - 128.0f);
    ZDelta = 100.0f;
    screen->AddElement(this);
    m_bSkipPress = g_pQvEUI && g_pQvEUI->m_bLeftPressed;

    QvnAnim::CQvnAnimSequencer* slide = QvnAnim::EnterRight(this, QvnSIPEasing());
    AddAnimation()->InitFrom(QvnAnim::CQvnAnimSequencerSequencial::Create()
                                 ->InitFrom(QvnAnim::MakeWait(kEntryWait))
                                 ->Add(QvnAnim::MakeCall([] { PlaySound(kSoundIn); }))
                                 ->Add(slide->SetTime(kSlide)));
}

bool CQvnUISIPTutorial::OnInput(const SQvEUIInput& input)
{
    if (input.m_iKind != 1 || input.m_uKey != 0 || m_bLeaving)
        return false;
    const bool over = IsMouseOnMe();
    const bool pressed = input.m_uFlags == 1;
    if (!(pressed && !over) && !(!pressed && over))
        return false;
    Dismiss();
    return true;
}

void CQvnUISIPTutorial::FrameMove(float dt)
{
    CQvEUIElement::FrameMove(dt);
    const bool skip = m_bSkipPress;
    m_bSkipPress = false;
    if (skip || m_bLeaving || !g_pQvEUI || !g_pQvEUI->m_bLeftPressed || IsMouseOnMe())
        return;
    SQvEUIInput press;
    press.m_iKind = 1;
    press.m_uKey = 0;
    press.m_uFlags = 1;
    OnInput(press);
}

void CQvnUISIPTutorial::Dismiss()
{
    m_bLeaving = true;
    StopAnimations();
    QvnAnim::CQvnAnimSequencer* slide = QvnAnim::ExitRight(this, QvnSIPEasing());
    AddAnimation()->InitFrom(QvnAnim::CQvnAnimSequencerSequencial::Create()
                                 ->InitFrom(slide->SetTime(kSlide))
                                 ->Add(QvnAnim::MakeCall([] {
                                     if (g_pQvnMain)
                                         ShowNext(g_pQvnMain->GetCurrentScreen());
                                 }))
                                 ->Add(QvnAnim::MakeCall([this] {
                                     if (g_pQvEUI)
                                         g_pQvEUI->RemoveElement(this, true);
                                 })));
    PlaySound(kSoundOut);
}
