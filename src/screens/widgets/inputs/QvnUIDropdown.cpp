#include "screens/widgets/inputs/QvnUIDropdown.h"

#include "screens/QvnAnimUI.h"
#include "screens/QvnUI.h"
#include "screens/widgets/QvnUICompositeButton.h"
#include "screens/widgets/QvnUIScrollFrame.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIBoxLook.h"
#include "ui/QvEUIFrame.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

CQvnUIDropdown* CQvnUIDropdown::s_pOpen = nullptr;

namespace {

constexpr float kOptionHeight = 32.0f;
constexpr float kToggleTime = 0.125f;
int32_t s_iDropdownType = -1;

void SetDropdownBox(CQvEUIElement* element, const char* state, const CQvEColor& fill, const CQvEColor& text)
{
    SetBoxLook(*element, state, fill, fill, 0, text);
}

void CopyState(CQvEUIElement* element, const char* from, const char* to)
{
    const CQvEUIImage copy = *element->GetImageOrOn(from);
    element->GetOrCreateState(to) = copy;
}

CQvEUIElement* MakeDropdown() { return new CQvnUIDropdown; }

// A copy has option labels of its own.
CQvEUIElement* CopyDropdown(const CQvEUIElement& source)
{
    const auto& from = static_cast<const CQvnUIDropdown&>(source);
    auto* copy = new CQvnUIDropdown;
    copy->m_vPos = from.m_vPos;
    copy->m_uPivot = from.m_uPivot;
    copy->m_uParentPivot = from.m_uParentPivot;
    for (uint32_t i = 0; i < from.GetOptions().count; ++i)
        copy->AddOption(from.GetOptions()[i]);
    copy->SetSelected(from.GetSelected(), false);
    return copy;
}

} // namespace

int32_t CQvnUIDropdown::GetTypeId()
{
    return QvnUI::RegisterElementType(s_iDropdownType, "CQvnUIDropdown", &MakeDropdown, &CopyDropdown);
}

CQvnUIDropdown::CQvnUIDropdown() : CQvnUIDropdown(200.0f, 200.0f, 200.0f) {}

CQvnUIDropdown::CQvnUIDropdown(float width, float listWidth, float listHeight)
    : m_fListWidth(listWidth), m_fListHeight(listHeight)
{
    GetTypeId();
    m_fWidth = width;
    m_fHeight = 21.0f;
    GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;

    m_pDisplay = new CQvnUICompositeButton;
    m_pDisplay->m_fWidth = m_fWidth;
    m_pDisplay->m_fHeight = m_fHeight;
    StyleDisplay();
    QvnUI::SetTextParamsTtf(m_pDisplay, "LatoRegular", 15, CQvEColor(0.0f, 0.0f, 0.0f, 1.0f));
    // Fitting the font must not shrink the bar to its caption.
    m_pDisplay->m_fWidth = m_fWidth;
    m_pDisplay->m_fHeight = m_fHeight;
    m_pDisplay->m_uTextGravityX = GRAVITY_CENTRE;
    m_pDisplay->m_uTextGravityY = GRAVITY_CENTRE;
    m_pDisplay->m_sClickSound = "dropdown";

    m_pArrow = new CQvEUIButton;
    const CQvEColor black(0.0f, 0.0f, 0.0f, 1.0f);
    const CQvEColor white(1.0f, 1.0f, 1.0f, 1.0f);
    QvnUI::SetImageAndSize(m_pArrow, "arrow_up_on", "general\\dropdown_arrow_up", black);
    QvnUI::SetImage(m_pArrow, "arrow_down_on", "general\\dropdown_arrow_down", black);
    QvnUI::SetImage(m_pArrow, "arrow_up_over", "general\\dropdown_arrow_up", white);
    QvnUI::SetImage(m_pArrow, "arrow_down_over", "general\\dropdown_arrow_down", white);
    CopyState(m_pArrow, "arrow_down_on", "on");
    CopyState(m_pArrow, "arrow_down_over", "over");
    CopyState(m_pArrow, "on", "off");
    m_pArrow->GetOrCreateState("off").m_tColorFill = CQvEColor(0.47058824f, 0.47058824f, 0.47058824f, 1.0f);
    m_pArrow->SetImagesOnOverOff("on", "over", "off");
    m_pArrow->m_sClickSound = "";
    m_pArrow->m_vPos = CQvEVector2(-6.0f, 0.0f);
    m_pArrow->m_uPivot = ALIGN_MIDDLE_RIGHT;
    m_pArrow->m_uParentPivot = ALIGN_MIDDLE_RIGHT;
    m_pDisplay->AddElement(m_pArrow);
    m_pDisplay->SetCallbackSlot(OnLeftButtonRelease, &OnDisplayClick, this);
    m_pDisplay->Init();
    AddElement(m_pDisplay);

    m_pListFrame = new CQvEUIFrame(-10.0f, -10.0f, m_fListWidth + 20.0f, m_fListHeight + 20.0f, "");
    QvnUI::SetPositionWithPivot(m_pListFrame, m_fWidth * 0.5f, m_fHeight, ALIGN_TOP_CENTRE);
    CQvEUIImage& listOn = m_pListFrame->GetOrCreateState("on");
    listOn.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    listOn.m_tColorFill = white;
    listOn.m_tColorBorder = CQvEColor(0.10980393f, 0.10980393f, 0.10980393f, 1.0f);
    listOn.m_iBorderWidth = 1;
    m_pListFrame->m_fHeight = 0.0f;
    m_pListFrame->ZDelta = 100.0f;
    m_pListFrame->SetVisible(false);
    m_pListFrame->SetEnabled(false);
    AddElement(m_pListFrame);

    m_pScroll = new CQvnUIScrollFrame;
    m_pScroll->Init(m_fListWidth - 10.0f, m_fListHeight - 20.0f, m_fListHeight);
    // The content grows with the options (three make it 96 high), as after Clear.
    m_pScroll->GetContent()->m_fHeight = 0.0f;
    m_pScroll->m_vPos = CQvEVector2(10.0f, 10.0f);
    // The depth adds up down the tree: 101 in all.
    m_pScroll->ZDelta = 1.0f;
    m_pListFrame->AddElement(m_pScroll);
}

CQvnUIDropdown::~CQvnUIDropdown()
{
    if (s_pOpen == this)
        s_pOpen = nullptr;
}

void CQvnUIDropdown::StyleDisplay()
{
    SetDropdownBox(m_pDisplay, "on", CQvEColor(1.0f, 1.0f, 1.0f, 1.0f), CQvEColor(0.0f, 0.0f, 0.0f, 1.0f));
    SetDropdownBox(m_pDisplay, "over", CQvEColor(1.0f, 0.0f, 0.0f, 1.0f), CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    CopyState(m_pDisplay, "on", "off");
    m_pDisplay->GetOrCreateState("off").m_tTextColor.a = 0.4f;
    m_pDisplay->SetImagesOnOverOff("on", "over", "off");
}

CQvEUIElement* CQvnUIDropdown::GetContent() const { return m_pScroll ? m_pScroll->GetContent() : nullptr; }

void CQvnUIDropdown::AddOption(const CQvEString& text)
{
    m_arrOptions.Append(text);
    if (m_arrOptions.count == 1)
        m_pDisplay->SetCaption(text);
    float y = static_cast<float>(m_arrOptions.count - 1) * kOptionHeight;
    auto* label = new CQvEUILabel(text.c_str());
    QvnUI::SetTextParamsTtf(label, "LatoRegular", 16, CQvEColor(0.0f, 0.0f, 0.0f, 1.0f));
    label->m_uTextGravityX = GRAVITY_CENTRE;
    label->m_uTextGravityY = GRAVITY_CENTRE;
    label->m_fWidth = m_fListWidth - 10.0f;
    label->m_fHeight = kOptionHeight;
    SetDropdownBox(label, "over", CQvEColor(1.0f, 0.0f, 0.0f, 1.0f), CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    label->SetImagesOnOverOff("on", "over", "off");
    label->SetEnabled(true);
    label->SetAttrNumber("index", static_cast<int64_t>(m_arrOptions.count - 1));
    label->SetCallbackSlot(OnLeftButtonRelease, &OnOptionClick, this);
    CQvEUIElement* content = GetContent();
    content->AddElementAt(label, GRAVITY_CENTRE, GRAVITY_TOP, 0.0f, y);
    CQvEUIIcon* bar = QvnUI::CreateHBar(10.0f, y + label->m_fHeight, m_fListWidth - 20.0f);
    content->AddElement(bar);
    y += kOptionHeight;
    if (y > content->m_fHeight)
        content->m_fHeight = y;
}

void CQvnUIDropdown::OnOptionClick(CQvEUIElement* label, void* dropdown)
{
    auto* self = static_cast<CQvnUIDropdown*>(dropdown);
    const SAttr* index = label->GetAttr("index");
    const int32_t i = index ? static_cast<int32_t>(index->m_iValue) : 0;
    self->ToggleExpand();
    self->SetSelected(i, true);
}

void CQvnUIDropdown::SetSelected(int32_t index, bool notify)
{
    m_iSelected = index;
    const int32_t count = static_cast<int32_t>(m_arrOptions.count);
    if (count > 0)
    {
        int32_t shown = index;
        if (shown >= count || shown < 0)
            shown = shown < 0 ? 0 : count - 1;
        m_pDisplay->SetCaption(m_arrOptions[static_cast<uint32_t>(shown)]);
    }
    if (notify)
        FireEvent(OnChangeValue);
}

void CQvnUIDropdown::ToggleExpand()
{
    const auto curve = QvnAnim::SCubicBezier();
    if (!m_bExpanded)
    {
        if (s_pOpen && s_pOpen != this)
            s_pOpen->ToggleExpand();
        m_bExpanded = true;
        s_pOpen = this;
        m_pListFrame->SetVisible(true);
        m_pListFrame->SetEnabled(true);
        m_pListFrame->StopAnimations();
        m_pListFrame->AddAnimation()->Add(QvnAnim::MakeTween<float>(QvnAnim::UI::Height(m_pListFrame, false),
                                                                    m_pListFrame->m_fHeight, m_fListHeight, curve)
                                              ->SetTime(kToggleTime));
    }
    else
    {
        m_bExpanded = false;
        if (s_pOpen == this)
            s_pOpen = nullptr;
        m_pListFrame->StopAnimations();
        CQvEUIFrame* list = m_pListFrame;
        auto* fold = QvnAnim::CQvnAnimSequencerSequencial::Create();
        fold->Add(QvnAnim::MakeTween<float>(QvnAnim::UI::Height(list, false), list->m_fHeight, 0.0f, curve)
                      ->SetTime(kToggleTime));
        fold->Add(QvnAnim::MakeCall([list] {
            list->SetVisible(false);
            list->SetEnabled(false);
        }));
        list->AddAnimation(fold);
    }
    CopyState(m_pArrow, m_bExpanded ? "arrow_up_on" : "arrow_down_on", "on");
    CopyState(m_pArrow, m_bExpanded ? "arrow_up_over" : "arrow_down_over", "over");
    StyleDisplay();
    m_pDisplay->Init();
}

void CQvnUIDropdown::OnDisplayClick(CQvEUIElement*, void* dropdown)
{
    static_cast<CQvnUIDropdown*>(dropdown)->ToggleExpand();
}

bool CQvnUIDropdown::OnInput(const SQvEUIInput& input)
{
    if (!m_bExpanded && !IsMouseOnMe())
        return false;
    if (input.m_iKind == 1 && input.m_uKey == 0 && input.m_uFlags == 1)
    {
        ToggleExpand();
        return true;
    }
    return false;
}

void CQvnUIDropdown::FrameMove(float dt)
{
    CQvEUIElement::FrameMove(dt);
    if (m_bExpanded && g_pQvEUI && g_pQvEUI->m_bLeftPressed && !IsMouseOnMe())
        ToggleExpand();
}

void CQvnUIDropdown::Clear()
{
    m_iSelected = 0;
    m_arrOptions.Free();
    if (CQvEUIElement* content = GetContent())
    {
        content->RemoveAllElements(true);
        content->m_fHeight = 0.0f;
    }
}

void CQvnUIDropdown::SetEnabled(bool enabled)
{
    CQvEUIElement::SetEnabled(enabled);
    m_pDisplay->SetEnabled(enabled);
}
