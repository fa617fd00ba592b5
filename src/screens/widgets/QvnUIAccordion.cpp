#include "screens/widgets/QvnUIAccordion.h"

#include "screens/QvnAnimUI.h"
#include "screens/QvnUI.h"
#include "screens/widgets/QvnUIShield.h"
#include "ui/QvEUIBoxLook.h"
#include "ui/controls/QvEUIButton.h"

namespace {

constexpr float kAccordionTime = 0.25f;
constexpr float kButtonSize = 133.0f;
constexpr float kButtonHeight = 125.0f;
constexpr float kButtonStep = 142.0f;
int32_t s_iAccordionType = -1;

void SetCategoryBox(CQvEUIElement* button, const char* state, const CQvEColor& fill)
{
    SetBoxLook(*button, state, fill, CQvEColor(28.0f / 255.0f, 28.0f / 255.0f, 28.0f / 255.0f, 1.0f), 1,
               CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
}

float AccordionWidth(const CQvEUIElement* content)
{
    const CQvEUIElement::SAttr* attr = content->GetAttr("accordion_width");
    return attr ? static_cast<float>(attr->m_iValue) : 0.0f;
}

CQvEUIElement* MakeAccordion() { return new CQvnUIAccordion; }

template <class T> QvnAnim::CQvnAnimSequencer* Tween(const QvnAnim::TAnimProperty<T>& property, T from, T to)
{
    return QvnAnim::MakeTween<T>(property, from, to, QvnAnim::SCubicBezier())->SetTime(kAccordionTime);
}

} // namespace

CQvEUIElement* CopyAccordion(const CQvEUIElement& source)
{
    // The copy starts empty: categories hold content elements that belong to one tree only.
    auto* copy = new CQvnUIAccordion;
    copy->m_vPos = source.m_vPos;
    return copy;
}

int32_t CQvnUIAccordion::GetTypeId()
{
    return QvnUI::RegisterElementType(s_iAccordionType, "CQvnUIAccordion", &MakeAccordion, &CopyAccordion);
}

CQvnUIAccordion::CQvnUIAccordion() : CQvEUIElement(0.0f, 0.0f, kButtonSize, kButtonHeight, "")
{
    GetTypeId();
    GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
}

void CQvnUIAccordion::AddCategory(const CQvEString& name, CQvEUIElement* content)
{
    if (!content)
        return;
    auto* button = new CQvEUIButton;
    button->m_fWidth = kButtonSize;
    button->m_fHeight = kButtonHeight;
    button->m_vPos = CQvEVector2(kButtonStep * static_cast<float>(m_arrButtons.count), 0.0f);
    button->SetCaption(name);
    button->SetTextFontTtf("LatoBlack", 15);
    button->m_uTextGravityX = GRAVITY_RIGHT;
    button->m_uTextGravityY = GRAVITY_TOP;
    for (float& margin : button->m_aPadding)
        margin = 5.0f;
    SetCategoryBox(button, "on", CQvEColor(0.0f, 0.0f, 0.0f, 1.0f));
    SetCategoryBox(button, "over", CQvEColor(1.0f, 0.0f, 0.0f, 1.0f));
    SetCategoryBox(button, "open", CQvEColor(154.0f / 255.0f, 10.0f / 255.0f, 2.0f / 255.0f, 1.0f));
    for (const char* state : {"on", "over", "open", "off"})
        button->GetOrCreateState(state).m_tTextColor = CQvEColor(1.0f, 1.0f, 1.0f, 1.0f);
    button->SetImagesOnOverOff("on", "over", "off");
    CQvnUIShine::Add(button, 0.0f, false);
    button->SetCallbackSlot(OnLeftButtonRelease, &OnButtonClick, this);

    content->m_uFlags |= FLAG_CLIP_CHILDREN;
    content->m_vPos = CQvEVector2(0.0f, 0.0f);
    content->m_uPivot = ALIGN_BOTTOM_LEFT;
    content->m_uParentPivot = ALIGN_BOTTOM_RIGHT;
    button->AddElement(content);
    content->SetVisible(false);
    content->SetEnabled(false);
    content->SetAttrNumber("accordion_width", static_cast<int64_t>(content->m_fWidth));
    content->m_fWidth = 0.0f;

    AddElement(button);
    m_arrButtons.Append(button);
    m_arrContents.Append(content);
    const float right = button->m_vPos.x + button->m_fWidth;
    m_fWidth = m_fWidth > right ? m_fWidth : right;
}

void CQvnUIAccordion::SetOpen(int32_t n)
{
    const int32_t o = m_iOpen;
    const int32_t count = static_cast<int32_t>(m_arrButtons.count);
    if (n == o || n < -1 || n >= count)
        return;
    float closing = 0.0f;
    float opening = 0.0f;
    QvnAnim::CQvnAnimSequencerParallel* all = AddAnimation();
    if (o != -1)
    {
        CQvEUIElement* content = m_arrContents[static_cast<uint32_t>(o)];
        closing = content->m_fWidth;
        content->SetAttrNumber("accordion_width", static_cast<int64_t>(closing));
        m_arrButtons[static_cast<uint32_t>(o)]->SetImagesOnOverOff("on", "over", "off");
        auto* fold = QvnAnim::CQvnAnimSequencerSequencial::Create();
        fold->Add(Tween<float>(QvnAnim::UI::Width(content, false), closing, 0.0f));
        fold->Add(QvnAnim::MakeCall([content] {
            content->SetVisible(false);
            content->SetEnabled(false);
        }));
        all->Add(fold);
    }
    if (n != -1)
    {
        CQvEUIElement* content = m_arrContents[static_cast<uint32_t>(n)];
        opening = AccordionWidth(content);
        content->SetVisible(true);
        content->SetEnabled(true);
        m_arrButtons[static_cast<uint32_t>(n)]->SetImagesOnOverOff("open", "over", "off");
        all->Add(Tween<float>(QvnAnim::UI::Width(content, false), 0.0f, opening));
    }
    for (int32_t j = 0; j < count; ++j)
    {
        float shift = 0.0f;
        if (o != -1 && j > o)
            shift -= closing;
        if (n != -1 && j > n)
            shift += opening;
        CQvEUIButton* button = m_arrButtons[static_cast<uint32_t>(j)];
        all->Add(Tween<float>(QvnAnim::UI::PosX(button), button->m_vPos.x, button->m_vPos.x + shift));
    }
    all->Add(Tween<float>(QvnAnim::UI::Width(this, false), m_fWidth, m_fWidth - closing + opening));
    m_iOpen = n;
}

void CQvnUIAccordion::OnButtonClick(CQvEUIElement* button, void* accordion)
{
    auto* self = static_cast<CQvnUIAccordion*>(accordion);
    if (self->IsAnimationRunning())
        return;
    for (uint32_t i = 0; i < self->m_arrButtons.count; ++i)
        if (self->m_arrButtons[i] == button)
        {
            self->SetOpen(static_cast<int32_t>(i) == self->m_iOpen ? -1 : static_cast<int32_t>(i));
            return;
        }
}
