#include "screens/widgets/inputs/QvnUIEditLabel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "club/QvnJugador.h"
#include "core/InputEngine.h"
#include "effects/QvEEffect.h"
#include "game/QvnMain.h"
#include "game/QvnScreenLink.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnAnimUI.h"
#include "screens/QvnUI.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/tables/QvnUITabla.h"
#include "ui/QvEUI.h"
#include "ui/controls/QvEUIInputText.h"

namespace {

constexpr float kTween = 0.25f;
// Key codes of the interface's key messages (virtual keys).
constexpr uint8_t kTab = 0x09, kEnter = 0x0D, kEscape = 0x1B, kUp = 0x26, kDown = 0x28;
const CQvEColor kSelection(173.0f / 255.0f, 205.0f / 255.0f, 216.0f / 255.0f, 220.0f / 255.0f);
const CQvEColor kText(221.0f / 255.0f, 221.0f / 255.0f, 221.0f / 255.0f, 1.0f);
const char* const kPlayerTag = "CQvnJugador";

int32_t s_iEditLabelType = -1;
int32_t s_iPlayerNameType = -1;
int32_t s_iMyTeamType = -1;

TQvEDArray<CQvnUIEditLabel*>& Labels()
{
    static TQvEDArray<CQvnUIEditLabel*> labels;
    return labels;
}

// The edit mode's backdrop and banner while the mode is on.
CQvEUIElementRef s_tBackdrop;
CQvEUIElementRef s_tBanner;

void DoNothing(CQvEUIElement*, void*) {}

// The label's input hands the navigation keys to its label before it types them.
class CEditLabelInput : public CQvEUIInputText
{
public:
    explicit CEditLabelInput(CQvnUIEditLabel* label) : m_pLabel(label) {}
    bool OnInput(const SQvEUIInput& input) override
    {
        if (m_pLabel->OnInput(input))
            return true;
        return CQvEUIInputText::OnInput(input);
    }

private:
    CQvnUIEditLabel* m_pLabel;
};

CQvEUIElement* TopMost()
{
    return g_pQvEUI && g_pQvEUI->m_arrTopLevel.count > 0 ? g_pQvEUI->m_arrTopLevel[g_pQvEUI->m_arrTopLevel.count - 1]
                                                         : nullptr;
}

IQvnScreen* CurrentScreen() { return g_pQvnMain ? g_pQvnMain->GetCurrentScreen() : nullptr; }

bool KeyDown(int key) { return g_pInputEngine && g_pInputEngine->IsKeyDown(key); }

bool InShownTree(const CQvEUIElement* element)
{
    return element->IsVisibleInHierarchy() && g_pQvEUI && g_pQvEUI->IsAddedHierarchy(element, false);
}

CQvEUIElement* MakeEditLabel()
{
    auto* label = new CQvnUIEditLabel;
    label->Init(false, 15, 110.0f);
    return label;
}
CQvEUIElement* CopyEditLabel(const CQvEUIElement& source)
{
    const auto& from = static_cast<const CQvnUIEditLabel&>(source);
    auto* copy = new CQvnUIEditLabel(from.m_Caption.c_str());
    copy->m_iTabOrder = from.m_iTabOrder;
    copy->Init(false, 15, 110.0f);
    copy->m_vPos = from.m_vPos;
    return copy;
}
CQvEUIElement* MakePlayerName() { return new CQvnUIEditPlayerName(nullptr, 0); }
CQvEUIElement* CopyPlayerName(const CQvEUIElement& source)
{
    auto* player = static_cast<CQvnJugador*>(source.GetAttrObject("player", kPlayerTag));
    auto* copy = new CQvnUIEditPlayerName(player, static_cast<const CQvnUIEditLabel&>(source).m_iTabOrder);
    copy->m_vPos = source.m_vPos;
    return copy;
}
CQvEUIElement* MakeMyTeam() { return new CQvnUIMyTeamFrame; }
CQvEUIElement* CopyMyTeam(const CQvEUIElement&) { return new CQvnUIMyTeamFrame; }

} // namespace

// --- CQvnUIEditLabel -----------------------------------------------------------

int32_t CQvnUIEditLabel::GetTypeId()
{
    return QvnUI::RegisterElementType(s_iEditLabelType, "CQvnUIEditLabel", &MakeEditLabel, &CopyEditLabel);
}

const TQvEDArray<CQvnUIEditLabel*>& CQvnUIEditLabel::GetList() { return Labels(); }

CQvnUIEditLabel::CQvnUIEditLabel(const char* text) : CQvEUIElement(text)
{
    GetTypeId();
    m_uTextGravityX = GRAVITY_LEFT;
    m_uTextGravityY = GRAVITY_CENTRE;
}

CQvnUIEditLabel::~CQvnUIEditLabel()
{
    const bool editing = m_bEditing;
    Leave();
    if (editing)
        SetEditMode(false);
}

void CQvnUIEditLabel::Init(bool strict, int32_t maxLength, float width)
{
    m_uTextGravityX = GRAVITY_LEFT;
    m_uTextGravityY = GRAVITY_CENTRE;
    m_bEditing = m_bBusy = false;
    m_pOrigin = nullptr;
    QvnUI::SetTextParamsTtf(this, "LatoRegular", 16, kText);
    SetCallbackSlot(OnRightButtonRelease, &DoNothing, nullptr);
    SetEnabled(true);

    // A second Init builds the input again rather than adding another one.
    delete m_pInput;
    m_pInput = new CEditLabelInput(this);
    QvnUI::InitInputStyle(m_pInput);
    m_pInput->m_uTextGravityX = GRAVITY_LEFT;
    m_pInput->m_uTextGravityY = GRAVITY_CENTRE;
    m_pInput->m_fWidth = width;
    m_pInput->m_fHeight = m_fHeight;
    m_pInput->SetAttrNumber("init_width", static_cast<int64_t>(width));
    m_pInput->m_iMaxChars = maxLength;
    uint32_t allow = 0x19D;
    if (!strict)
        allow |= 0x42;
    m_pInput->SetAllowSet(allow);
    m_pInput->SetCallbackSlot(OnRightButtonRelease, &DoNothing, nullptr);
    m_pInput->SetCallbackSlot(OnKillFocus, &OnInputKillFocus, this);
    m_pInput->GetOrCreateState("selection").m_tColorFill = kSelection;
    AddElement(m_pInput);
    m_pInput->SetVisible(false);
    m_pInput->SetEnabled(false);
    Insert();
}

void CQvnUIEditLabel::Insert()
{
    Leave();
    TQvEDArray<CQvnUIEditLabel*>& list = Labels();
    uint32_t at = 0;
    while (at < list.count && list[at]->m_iTabOrder <= m_iTabOrder)
        ++at;
    list.InsertAt(this, at);
}

void CQvnUIEditLabel::SetTabOrder(int32_t tabOrder)
{
    m_iTabOrder = tabOrder;
    int32_t index = -1;
    if (Labels().Find(this, index))
        Insert();
}

void CQvnUIEditLabel::Leave()
{
    TQvEDArray<CQvnUIEditLabel*>& list = Labels();
    for (uint32_t i = 0; i < list.count; ++i)
        if (list[i] == this)
        {
            list.RemoveAt(i, false);
            return;
        }
}

void CQvnUIEditLabel::OnInputKillFocus(CQvEUIElement* input, void*)
{
    auto* text = static_cast<CQvEUIInputText*>(input);
    text->SetTextSelected(true);
    text->GetOrCreateState("selection").m_tColorFill = kSelection;
}

bool CQvnUIEditLabel::SetEditing(bool on)
{
    if (!m_pInput)
        return false;
    const CQvEUIElementRef self(this);
    CQvEUIInputText* input = m_pInput;
    const float initWidth =
        input->GetAttr("init_width") ? static_cast<float>(input->GetAttr("init_width")->m_iValue) : input->m_fWidth;
    bool over = false;
    if (on)
    {
        input->SetVisible(true);
        input->SetEnabled(true);
        input->SetCaption(m_Caption);
        over = IsMouseOnMeIgnoringChildren();
        if (over)
            StopAnimations();
        auto* grow = QvnAnim::CQvnAnimSequencerSequencial::Create();
        grow->Add(QvnAnim::StandardTween(QvnAnim::UI::Width(input), 0.0f, initWidth, kTween));
        if (over)
            grow->Add(QvnAnim::MakeCall([input] {
                if (g_pQvEUI)
                    g_pQvEUI->SetFocusElement(input);
            }));
        input->AddAnimation(grow);
    }
    else if (m_bEditing)
    {
        // Only a label that was editing commits its input: leaving twice would hand in a stale text.
        if (input->m_Caption.Length() > 0)
        {
            SetCaption(input->m_Caption);
            // The handler may delete the label.
            FireEvent(OnChangeValue);
            if (!self.Get())
                return false;
        }
        auto* shrink = QvnAnim::CQvnAnimSequencerSequencial::Create();
        shrink->Add(QvnAnim::StandardTween(QvnAnim::UI::Width(input), input->m_fWidth, 0.0f, kTween));
        shrink->Add(QvnAnim::MakeCall([input, initWidth] {
            input->m_fWidth = initWidth;
            input->SetVisible(false);
            input->SetEnabled(false);
        }));
        input->AddAnimation(shrink);
        if (g_pQvEUI && g_pQvEUI->GetFocusElement() == input)
            g_pQvEUI->SetFocusElement(nullptr);
    }
    m_bEditing = on;
    return over;
}

bool CQvnUIEditLabel::IsEditMode() { return s_tBackdrop.Get() != nullptr; }

bool CQvnUIEditLabel::SetEditMode(bool on)
{
    IQvnScreen* screen = CurrentScreen();
    if (on && !s_tBackdrop.Get() && g_pQvEUI)
    {
        if (screen)
        {
            if (auto* base = dynamic_cast<CQvnUIScreen*>(screen))
                base->m_bEditing = true;
            screen->SetPopup(true);
            screen->SetEnabled(false);
        }
        if (CQvEUIElement* top = TopMost())
        {
            auto* backdrop = new CQvnUIMyTeamFrame;
            QvnUI::SetImage(backdrop, "on", "alineacion\\frame_myteam", CQvEColor(1.0f, 1.0f, 1.0f, 1.0f),
                            CQvEVector2(350.0f, 350.0f), CQvEVector2(350.0f, 350.0f));
            backdrop->m_fWidth = g_tLayoutRect.m_fRight - g_tLayoutRect.m_fLeft;
            backdrop->m_fHeight = g_tLayoutRect.m_fBottom - g_tLayoutRect.m_fTop;
            top->AddElement(backdrop);
            backdrop->SetAbsPositionTopLeft(CQvEVector2(g_tLayoutRect.m_fLeft, g_tLayoutRect.m_fTop));
            auto* banner = new CQvEUIIcon;
            QvnUI::SetImageAndSize(banner, "on", "texts\\myteam", CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
            banner->SetEnabled(false);
            top->AddElement(banner);
            banner->SetAbsPositionTopLeft(
                CQvEVector2(g_tLayoutRect.m_fRight - banner->m_fWidth, g_tLayoutRect.m_fBottom - 180.0f));
            backdrop->AddAnimation()->Add(QvnAnim::StandardTween(QvnAnim::UI::Scale(backdrop), 1.3f, 1.0f, kTween));
            banner->AddAnimation()->Add(QvnAnim::EnterRight(banner, QvnAnim::SCubicBezier())->SetTime(kTween));
            CQvEUIElement::PlaySound("myteam");
            s_tBackdrop = CQvEUIElementRef(backdrop);
            s_tBanner = CQvEUIElementRef(banner);
        }
    }
    else if (!on && s_tBackdrop.Get())
    {
        if (screen)
        {
            if (auto* base = dynamic_cast<CQvnUIScreen*>(screen))
                base->m_bEditing = false;
            screen->SetPopup(false);
            screen->SetEnabled(true);
        }
        CQvEUIElement* backdrop = s_tBackdrop.Get();
        CQvEUIElement* banner = s_tBanner.Get();
        s_tBackdrop = CQvEUIElementRef();
        s_tBanner = CQvEUIElementRef();
        CQvEUIElement* top = TopMost();
        if (top && backdrop->m_pParent == top)
        {
            auto* grow = QvnAnim::CQvnAnimSequencerSequencial::Create();
            grow->Add(QvnAnim::StandardTween(QvnAnim::UI::Scale(backdrop), 1.0f, 1.3f, 0.4f));
            backdrop->Animate(grow, [backdrop] {
                if (g_pQvEUI)
                    g_pQvEUI->RemoveElement(backdrop, true);
            });
            if (banner)
                banner->Animate(QvnAnim::ExitRight(banner, QvnAnim::SCubicBezier())->SetTime(kTween), [banner] {
                    if (g_pQvEUI)
                        g_pQvEUI->RemoveElement(banner, true);
                });
            CQvEUIElement::PlaySound("myteam");
        }
        else
        {
            // Left under another element: taken away at once, so that nothing stays blocking the pointer.
            if (g_pQvEUI)
            {
                g_pQvEUI->RemoveElement(backdrop, true);
                if (banner)
                    g_pQvEUI->RemoveElement(banner, true);
            }
        }
    }
    // A label's handler may delete labels: walk a copy, checking each one is still listed.
    bool over = false;
    std::vector<CQvEUIElementRef> labels;
    for (uint32_t i = 0; i < Labels().count; ++i)
        labels.emplace_back(Labels()[i]);
    for (const CQvEUIElementRef& ref : labels)
        if (auto* label = static_cast<CQvnUIEditLabel*>(ref.Get()))
            over = label->SetEditing(on) || over;
    // The labels' handlers may have changed the screen: asked again.
    if (!on)
        if (auto* base = dynamic_cast<CQvnUIScreen*>(CurrentScreen()))
            base->OnEditingFinished();
    return over;
}

void CQvnUIEditLabel::FrameMove(float dt)
{
    CQvEUIElement::FrameMove(dt);
    if (Labels().count == 0 || Labels()[0] != this || !g_pQvEUI || !g_pQvEUI->m_bRightReleased)
        return;
    if (m_bEditing)
    {
        SetEditMode(false);
        return;
    }
    const CQvEUIElementRef self(this);
    if (SetEditMode(true) || !self.Get())
        return;
    auto* later = QvnAnim::CQvnAnimSequencerSequencial::Create();
    later->Add(QvnAnim::MakeWait(0.26f));
    later->Add(QvnAnim::MakeCall([this] {
        if (g_pQvEUI && m_pInput && m_pInput->m_bVisible)
            g_pQvEUI->SetFocusElement(m_pInput);
    }));
    AddAnimation(later);
}

CQvnUIEditLabel* CQvnUIEditLabel::Step(bool backwards)
{
    const TQvEDArray<CQvnUIEditLabel*>& list = Labels();
    uint32_t at = 0;
    while (at < list.count && list[at] != this)
        ++at;
    if (at == list.count)
        return this;
    const uint32_t n = list.count;
    for (uint32_t k = 1; k < n; ++k)
    {
        CQvnUIEditLabel* next = list[(backwards ? at + n - k : at + k) % n];
        if (InShownTree(next))
            return next;
    }
    return this;
}

bool CQvnUIEditLabel::OnInput(const SQvEUIInput& input)
{
    if (input.m_iKind != 2 || input.m_uFlags != 0 || !m_pInput || !m_pInput->IsFocusOnMe())
        return false;
    const uint8_t key = input.m_uKey;
    if (key == kTab || key == kEnter || key == kUp || key == kDown)
    {
        const bool backwards = KeyDown(42) || (key == kTab && KeyDown(54)) || key == kUp;
        CQvnUIEditLabel* next = Step(backwards);
        if (next != this && next->m_pInput && g_pQvEUI)
            g_pQvEUI->SetFocusElement(next->m_pInput);
        return true;
    }
    if (key == kEscape && m_bEditing)
    {
        SetEditMode(false);
        return true;
    }
    return false;
}

bool CQvnUIEditLabel::OwnClipBox(CQvEBox2& box) const
{
    box = CQvEBox2(g_tLayoutRect.m_fLeft, g_tLayoutRect.m_fTop, g_tLayoutRect.m_fRight, g_tLayoutRect.m_fBottom);
    return true;
}

// --- CQvnUIEditPlayerName ----------------------------------------------------------

int32_t CQvnUIEditPlayerName::GetTypeId()
{
    return QvnUI::RegisterElementType(s_iPlayerNameType, "CQvnUIEditPlayerName", &MakePlayerName, &CopyPlayerName);
}

CQvnUIEditPlayerName::CQvnUIEditPlayerName(CQvnJugador* player, int32_t tabOrder)
    : CQvnUIEditLabel(player ? player->m_sNombreL.c_str() : "")
{
    GetTypeId();
    m_iTabOrder = tabOrder;
    Init(false, 15, 160.0f);
    SetOrigin(player);
    SetAttrObject("player", player, kPlayerTag);
    SetCallbackSlot(OnChangeValue, &OnNameChanged, nullptr);
}

void CQvnUIEditPlayerName::OnNameChanged(CQvEUIElement* label, void*)
{
    auto* player = static_cast<CQvnJugador*>(label->GetAttrObject("player", kPlayerTag));
    if (!player)
        return;
    if (label->m_Caption != player->m_sNombreL)
    {
        player->m_sNombreL = label->m_Caption;
        // The short name is the first three bytes of the long one (Windows-1252: one byte a character).
        const std::string whole = label->m_Caption.c_str();
        player->m_sNombreC = whole.substr(0, 3).c_str();
    }
    const CQvEUIElement::SAttr* row = label->GetAttr("row");
    if (!row || row->m_iValue < 0)
        return;
    for (CQvEUIElement* e = label->m_pParent; e; e = e->m_pParent)
        if (e->HasAttr("is_table"))
        {
            static_cast<CQvnUITabla*>(e)->RefreshRow(static_cast<uint32_t>(row->m_iValue));
            return;
        }
}

// --- CQvnUIMyTeamFrame ----------------------------------------------------------

int32_t CQvnUIMyTeamFrame::GetTypeId()
{
    return QvnUI::RegisterElementType(s_iMyTeamType, "CQvnUIMyTeamFrame", &MakeMyTeam, &CopyMyTeam);
}

CQvnUIMyTeamFrame::CQvnUIMyTeamFrame() { GetTypeId(); }

CQvEBox2 CQvnUIMyTeamFrame::GetHitBox() const
{
    if (g_pQvEUI)
    {
        const CQvEVector2& mouse = g_pQvEUI->m_vMouse;
        for (uint32_t i = 0; i < CQvnUIEditLabel::GetList().count; ++i)
        {
            const CQvnUIEditLabel* label = CQvnUIEditLabel::GetList()[i];
            const CQvEUIInputText* input = label->GetInput();
            if (!InShownTree(label))
                continue;
            if (label->GetAbsBox().Contains(mouse) ||
                (input && input->IsVisibleInHierarchy() && input->GetAbsBox().Contains(mouse)))
                return CQvEBox2(1.0f, 1.0f, 0.0f, 0.0f);
        }
    }
    return GetAbsBox();
}

bool CQvnUIMyTeamFrame::OnInput(const SQvEUIInput& input) { return input.m_iKind == 1 || input.m_iKind == 5; }
