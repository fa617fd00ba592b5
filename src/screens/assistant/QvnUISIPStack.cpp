#include "screens/assistant/QvnUISIPStack.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "core/QvETextFormat.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "screens/QvnAnimUI.h"
#include "screens/QvnUI.h"
#include "screens/assistant/QvnSIPDialog.h"
#include "screens/assistant/QvnSIPStaff.h"
#include "screens/frame/QvnUIScreenNav.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "ui/QvEUI.h"
#include "ui/QvnAnimProperty.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace {

constexpr float kStackHeight = 316.0f;
constexpr float kContainerHeight = 1000.0f;
// Consecutive bars overlap by this much.
constexpr float kOverlap = 2.0f;
constexpr float kStagger = 0.15f;
constexpr float kTween = 0.25f;
const CQvEColor kStopperRed(0.6039216f, 0.0392157f, 0.0078431f, 1.0f);
const CQvEColor kBlack(0.0f, 0.0f, 0.0f, 1.0f);

// The serials of the Game Over messages whose dialog has been shown: a
// message speaks once, however often the stack is built again.
std::set<uint32_t>& GameOverShown()
{
    static std::set<uint32_t> s_shown;
    return s_shown;
}

CQvnSIP* CurrentSIP()
{
    CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr;
    return user ? user->GetSIP() : nullptr;
}

void* SerialData(uint32_t serial) { return reinterpret_cast<void*>(static_cast<uintptr_t>(serial)); }
uint32_t SerialOf(void* data) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data)); }

// Decoration: the pointer goes through to the bar.
template <class T> T* Passive(T* element)
{
    element->m_bEnabled = false;
    return element;
}

void Tween(QvnAnim::CQvnAnimSequencer* parallel, QvnAnim::CQvnAnimSequencer* step)
{
    if (step)
        parallel->Add(step->SetTime(kTween));
}

float AttrNumber(const CQvEUIElement* element, const char* name)
{
    const CQvEUIElement::SAttr* attr = element->GetAttr(name);
    return attr ? static_cast<float>(attr->m_iValue) : 0.0f;
}

} // namespace

// --- the bar ---------------------------------------------------------------------

CQvnUISIPStack::CMsgItem::CMsgItem(const CQvnSIP::CMessage& message) : m_uMessage(message.serial) { Build(); }

CQvnSIP::CMessage* CQvnUISIPStack::CMsgItem::GetMessage() const { return CQvnSIP::FindAnyMessage(m_uMessage); }

CQvnUISIPStack* CQvnUISIPStack::CMsgItem::GetStack() const
{
    return m_pParent ? dynamic_cast<CQvnUISIPStack*>(m_pParent->m_pParent) : nullptr;
}

bool CQvnUISIPStack::CMsgItem::IsStopper() const
{
    const CQvnSIP::CMessage* message = GetMessage();
    return message && message->GetDefinition().tipo == CQvnSIP::E_STOPPER;
}

void CQvnUISIPStack::CMsgItem::Build()
{
    const CQvnSIP::CMessage* message = GetMessage();
    if (!message)
        return;
    const CQvnSIP::SMessageDef& def = message->GetDefinition();
    const bool stopper = def.tipo == CQvnSIP::E_STOPPER;
    // Named for the screen report: a driver points at the notice to open it, as a user does.
    m_Name = stopper ? "sip_stopper" : "sip_message";
    m_fWidth = kWidth;
    m_fHeight = kExpandedHeight;
    SetEnabled(true);
    m_uFlags |= FLAG_CLIP_CHILDREN;
    SetCallbackSlot(OnEnterMouse, &OnEnter, this);
    SetCallbackSlot(OnExitMouse, &OnExit, this);

    CQvEUIImage& on = GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    on.m_tColorFill = stopper ? kStopperRed : kBlack;
    on.m_tColorBorder = kBlack;
    on.m_iBorderWidth = 0;

    CQvEUIIcon* picture = Passive(QvnSIPStaffPicture(def.category));
    picture->m_fWidth = 90.0f;
    picture->m_fHeight = 90.0f;
    picture->m_vPos = CQvEVector2(2.0f, 2.0f);
    AddElement(picture);

    auto* shortText = Passive(new CQvEUILabel(CQvEUIElement::UnformatExplanation(message->textShort.c_str()).c_str()));
    QvnUI::SetTextParamsTtf(shortText, "LatoBlack", 18, kSIPTextGrey);
    shortText->m_vPos = CQvEVector2(96.0f, 3.0f);
    AddElement(shortText);

    auto* longFrame = Passive(new CQvEUIFrame(96.0f, 34.0f, 380.0f, 50.0f, nullptr));
    longFrame->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
    auto* longText = Passive(new CQvEUILabel(CQvEUIElement::UnformatExplanation(message->textLong.c_str()).c_str()));
    longText->SetTextParamsTtf("LatoRegular", 15, kSIPTextGrey);
    longText->m_fWidth = 380.0f;
    longText->m_fHeight = 50.0f;
    longText->m_bCaptionWrap = true;
    longText->m_uTextGravityX = GRAVITY_LEFT;
    longText->m_uTextGravityY = GRAVITY_TOP;
    longFrame->AddElement(longText);
    AddElement(longFrame);

    m_pCloseButton = new CQvEUIButton();
    // Named for the screen report, as the message's other buttons.
    m_pCloseButton->m_Name = "sip_close";
    QvnUI::SetImageAndSize(m_pCloseButton, "on", "sip\\close_blue", kSIPWhite);
    QvnUI::SetImage(m_pCloseButton, "over", "sip\\close_blue_over", kSIPWhite);
    m_pCloseButton->SetImagesOnOverOff("on", "over", "on");
    m_pCloseButton->m_vPos = CQvEVector2(0.0f, 0.0f);
    m_pCloseButton->m_uPivot = ALIGN_TOP_RIGHT;
    m_pCloseButton->m_uParentPivot = ALIGN_TOP_RIGHT;
    m_pCloseButton->SetCallbackSlot(OnLeftButtonRelease, &OnClose, this);
    FollowPointer(m_pCloseButton);
    m_pCloseButton->SetAttrNumber("width", static_cast<int64_t>(m_pCloseButton->m_fWidth));
    m_pCloseButton->SetAttrNumber("height", static_cast<int64_t>(m_pCloseButton->m_fHeight));
    m_pCloseButton->SetVisible(!stopper);
    m_pCloseButton->SetEnabled(!stopper);
    AddElement(m_pCloseButton);

    if (!def.accion.IsEmpty())
    {
        CQvEString action;
        action.AssignUpper(def.accion);
        if (const_cast<CQvnSIP::CParams&>(message->params).IsPlural())
            action += "_S";
        const CQvEString key = CQvEString::FromFormat("ICONO_SIP_ACTION_%s", action.c_str());
        auto* button = new CQvnUIBoxButton();
        button->m_Name = "sip_action";
        button->Set(Translate(key.c_str()), false, false, CQvnUIBoxButton::E_NONE, nullptr);
        button->m_fWidth = kWidth * 0.5f;
        button->m_fHeight = 28.0f;
        button->m_vPos = CQvEVector2(0.0f, kExpandedHeight);
        button->m_uPivot = ALIGN_BOTTOM_RIGHT;
        button->m_uParentPivot = ALIGN_TOP_RIGHT;
        button->SetCallbackSlot(OnLeftButtonRelease, &OnAction, this);
        FollowPointer(button);
        AddElement(button);
    }

    // A message shown on no screen has nowhere to go.
    if (def.tipo != CQvnSIP::E_GAMEOVER && !def.pantalla.IsEmpty())
    {
        const char* format = Translate("ICONO_SIP_BTN_GOTO");
        auto* button = new CQvnUIBoxButton();
        button->m_Name = "sip_goto";
        button->Set(QvEFormatChecked("ICONO_SIP_BTN_GOTO", format, {GetScreenNavTitle(def.pantalla.c_str(), false)}),
                    false, false, CQvnUIBoxButton::E_NONE, nullptr);
        button->m_fWidth = kWidth * 0.5f;
        button->m_fHeight = 28.0f;
        button->m_vPos = CQvEVector2(0.0f, kExpandedHeight);
        button->m_uPivot = ALIGN_BOTTOM_LEFT;
        button->m_uParentPivot = ALIGN_TOP_LEFT;
        button->SetCallbackSlot(OnLeftButtonRelease, &OnGoTo, this);
        FollowPointer(button);
        AddElement(button);
    }

    m_pShadow = Passive(new CQvEUIIcon());
    QvnUI::SetImageAndSize(m_pShadow, "on", "sip\\shadow_msg", kSIPWhite, CQvEVector2(40.0f, 0.0f),
                           CQvEVector2(40.0f, 0.0f));
    m_pShadow->m_fWidth = kWidth + 16.0f;
    m_pShadow->m_vPos = CQvEVector2(0.0f, 0.0f);
    m_pShadow->m_uPivot = ALIGN_BOTTOM_CENTRE;
    m_pShadow->m_uParentPivot = ALIGN_BOTTOM_CENTRE;
    AddElement(m_pShadow);

    // The buttons below lie outside the clipped bar until it opens.
    m_fHeight = kCollapsedHeight;
}

void CQvnUISIPStack::CMsgItem::AnimateIn(uint32_t index)
{
    StopAnimations();
    AddAnimation()->InitFrom(
        QvnAnim::CQvnAnimSequencerSequencial::Create()
            ->InitFrom(QvnAnim::MakeWait(kStagger * static_cast<float>(index)))
            ->Add(QvnAnim::MakeTween<float>(QvnAnim::UI::Height(this), 0.0f, m_fHeight, QvnSIPEasing())
                      ->SetTime(kTween)));
    m_fHeight = 0.0f;
}

void CQvnUISIPStack::CMsgItem::Expand()
{
    if (m_bExpanded)
        return;
    StopAnimations();
    QvnAnim::CQvnAnimSequencerParallel* steps = AddAnimation();
    Tween(steps, QvnAnim::MakeTween<float>(QvnAnim::UI::Height(m_pCloseButton), m_pCloseButton->m_fHeight,
                                           2.0f * AttrNumber(m_pCloseButton, "height"), QvnSIPEasing()));
    Tween(steps, QvnAnim::MakeTween<float>(QvnAnim::UI::Width(m_pCloseButton), m_pCloseButton->m_fWidth,
                                           2.0f * AttrNumber(m_pCloseButton, "width"), QvnSIPEasing()));
    Tween(steps,
          QvnAnim::MakeTween<float>(QvnAnim::UI::Alpha(m_pShadow), QvnUI::GetAlpha(m_pShadow), 0.0f, QvnSIPEasing()));
    Tween(steps,
          new QvnAnim::TAnimPropertyFunction([this](float f) { SetExpansion(f, true); }, 0.0f, 1.0f, QvnSIPEasing()));
    m_bExpanded = true;
}

void CQvnUISIPStack::CMsgItem::Collapse()
{
    if (!m_bExpanded || !g_pQvEUI || !g_pQvEUI->HasMouseMoved())
        return;
    StopAnimations();
    QvnAnim::CQvnAnimSequencerParallel* steps = AddAnimation();
    Tween(steps, QvnAnim::MakeTween<float>(QvnAnim::UI::Height(m_pCloseButton), m_pCloseButton->m_fHeight,
                                           AttrNumber(m_pCloseButton, "height"), QvnSIPEasing()));
    Tween(steps, QvnAnim::MakeTween<float>(QvnAnim::UI::Width(m_pCloseButton), m_pCloseButton->m_fWidth,
                                           AttrNumber(m_pCloseButton, "width"), QvnSIPEasing()));
    Tween(steps,
          QvnAnim::MakeTween<float>(QvnAnim::UI::Alpha(m_pShadow), QvnUI::GetAlpha(m_pShadow), 1.0f, QvnSIPEasing()));
    Tween(steps,
          new QvnAnim::TAnimPropertyFunction([this](float f) { SetExpansion(f, false); }, 0.0f, 1.0f, QvnSIPEasing()));
    m_bExpanded = false;
}

void CQvnUISIPStack::CMsgItem::SetExpansion(float factor, bool growing)
{
    const float v = QvnAnim::LerpClamped(kCollapsedHeight, kExpandedHeight, factor);
    m_fHeight = growing ? std::max(m_fHeight, v) : std::min(m_fHeight, kCollapsedHeight + kExpandedHeight - v);
}

void CQvnUISIPStack::CMsgItem::RunAction()
{
    CQvnSIP* sip = nullptr;
    CQvnSIP::CMessage* message = CQvnSIP::FindAnyMessage(m_uMessage, &sip);
    if (!message)
        return;
    const CQvEString action = message->GetDefinition().accion;
    if (action.IsEmpty())
        return;
    const uint32_t serial = m_uMessage;
    const CQvEUIElementRef stack(GetStack());
    sip->RunAction(action, *message);
    // The action may have changed the queue: the message is looked up again.
    if (CQvnSIP::CMessage* still = CQvnSIP::FindAnyMessage(serial, &sip))
        sip->RemoveMessage(still);
    if (auto* s = static_cast<CQvnUISIPStack*>(stack.Get()))
        s->Rebuild();
}

void CQvnUISIPStack::CMsgItem::FollowPointer(CQvEUIElement* button)
{
    // The toolkit reports the pointer entering and leaving the element under it: over one of its buttons the
    // bar is still under the pointer, and leaving the button may leave the bar.
    button->SetCallbackSlot(OnEnterMouse, &OnEnter, this);
    button->SetCallbackSlot(OnExitMouse, &OnExit, this);
}

void CQvnUISIPStack::CMsgItem::OnEnter(CQvEUIElement*, void* item) { static_cast<CMsgItem*>(item)->Expand(); }

void CQvnUISIPStack::CMsgItem::OnExit(CQvEUIElement*, void* item)
{
    auto* self = static_cast<CMsgItem*>(item);
    if (!self->IsMouseOnMe())
        self->Collapse();
}

void CQvnUISIPStack::CMsgItem::OnClose(CQvEUIElement*, void* item)
{
    auto* self = static_cast<CMsgItem*>(item);
    if (CQvnSIP::CMessage* message = self->GetMessage())
        message->state = 2;
    if (CQvnUISIPStack* stack = self->GetStack())
        stack->Rebuild();
}

void CQvnUISIPStack::CMsgItem::OnGoTo(CQvEUIElement*, void* item)
{
    auto* self = static_cast<CMsgItem*>(item);
    CQvnSIP::CMessage* message = self->GetMessage();
    if (!message || !g_pQvnMain)
        return;
    message->state = 2;
    const CQvEString screen = message->GetDefinition().pantalla;
    if (screen == g_pQvnMain->GetCurrentScreenName())
    {
        if (CQvnUISIPStack* stack = self->GetStack())
            stack->Rebuild();
    }
    else
        g_pQvnMain->GoToScreen(screen.c_str());
}

void CQvnUISIPStack::CMsgItem::OnAction(CQvEUIElement*, void* item) { static_cast<CMsgItem*>(item)->RunAction(); }

void CQvnUISIPStack::CMsgItem::OnGameOverClosed(CQvEUIElement*, void* serial)
{
    CQvnSIP* sip = nullptr;
    if (CQvnSIP::CMessage* message = CQvnSIP::FindAnyMessage(SerialOf(serial), &sip))
        sip->RunAction(message->GetDefinition().accion, *message);
}

// --- the column ------------------------------------------------------------------

CQvnUISIPStack::CQvnUISIPStack() { Init(); }

CQvnUISIPStack::~CQvnUISIPStack() { m_arrItems.Free(); }

void CQvnUISIPStack::Init()
{
    m_fWidth = CMsgItem::kWidth;
    m_fHeight = kStackHeight;
    SetEnabled(false);
    GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
    m_pContainer = new CQvEUIElement(0.0f, 0.0f, CMsgItem::kWidth, kContainerHeight, "");
    m_pContainer->SetEnabled(false);
    AddElement(m_pContainer);
    Rebuild();
    for (uint32_t i = 0; i < m_arrItems.count; ++i)
        m_arrItems[i]->AnimateIn(i);
}

int32_t CQvnUISIPStack::Rebuild()
{
    m_pContainer->RemoveAllElements(true);
    m_pContainer->m_vPos = CQvEVector2(0.0f, 0.0f);
    m_pContainer->m_uPivot = ALIGN_BOTTOM_LEFT;
    m_pContainer->m_uParentPivot = ALIGN_BOTTOM_LEFT;
    m_arrItems.count = 0;
    CQvnSIP* sip = CurrentSIP();
    if (!sip)
        return 0;
    // The queue does not change while the bars are made.
    const std::vector<CQvnSIP::CMessage*> messages = sip->GetMessagesAllScreens(false);
    float y = 0.0f;
    int32_t n = 0;
    for (size_t i = messages.size(); i-- > 0;)
    {
        const CQvnSIP::CMessage& message = *messages[i];
        const CQvnSIP::SMessageDef& def = message.GetDefinition();
        if (message.state == 2 && def.tipo != CQvnSIP::E_STOPPER)
            continue;
        if (def.tipo == CQvnSIP::E_GAMEOVER && g_pQvEUI && GameOverShown().insert(message.serial).second)
        {
            auto* dialog = new CQvnSIPDialog(message.textLong, 4);
            dialog->AddEventHandler("window_close", &CMsgItem::OnGameOverClosed, SerialData(message.serial));
            g_pQvEUI->ForgetStalePopup();
        }
        auto* item = new CMsgItem(message);
        item->m_vPos = CQvEVector2(0.0f, y);
        item->m_uPivot = ALIGN_BOTTOM_LEFT;
        item->m_uParentPivot = ALIGN_BOTTOM_LEFT;
        m_pContainer->AddElement(item);
        m_arrItems.Append(item);
        y -= item->m_fHeight - kOverlap;
        ++n;
    }
    if (94.0f - y >= 266.0f)
        m_pContainer->m_vPos = CQvEVector2(0.0f, 94.0f - y - 266.0f);
    return n;
}

void CQvnUISIPStack::LayoutItems(float)
{
    float y = 0.0f;
    for (uint32_t i = 0; i < m_arrItems.count; ++i)
    {
        CMsgItem* item = m_arrItems[i];
        item->m_vPos.y = y;
        y -= item->m_fHeight - kOverlap;
    }
}

void CQvnUISIPStack::PressStopper()
{
    if (m_arrItems.count == 0)
        return;
    CMsgItem* top = m_arrItems[m_arrItems.count - 1];
    if (!top->IsStopper())
        return;
    if (top->IsExpanded())
        top->RunAction();
    else
        top->FireEvent(OnEnterMouse);
}
