// The caption and value pairs of the screens' summaries.
#include "screens/QvnUI.h"
#include "ui/QvEUIFrame.h"
#include "ui/controls/QvEUILabel.h"

namespace {

CQvEUILabel* PairLabel(CQvEUIElement* frame, const char* name, const CQvEString& text, const char* font, int32_t size,
                       const CQvEColor& colour, uint32_t pivot)
{
    auto* label = new CQvEUILabel(text.c_str());
    label->m_Name = name;
    QvnUI::SetTextParamsTtf(label, font, size, colour);
    label->m_uPivot = pivot;
    label->m_uParentPivot = pivot;
    label->SetEnabled(false);
    frame->AddElement(label);
    return label;
}

CQvEUIFrame* PairFrame(float width)
{
    auto* frame = new CQvEUIFrame(0.0f, 0.0f, width, 54.0f, "");
    frame->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
    frame->m_uFlags &= ~CQvEUIElement::FLAG_CLIP_CHILDREN;
    frame->SetEnabled(false);
    return frame;
}

const CQvEColor kPairGrey(0.8666667f, 0.8666667f, 0.8666667f, 1.0f);
const CQvEColor kPairWhite(1.0f, 1.0f, 1.0f, 1.0f);

} // namespace

CQvEUIElement* QvnUI::CreateLabelPair(const CQvEString& caption, const CQvEString& value, bool bottomLeft)
{
    CQvEUIFrame* frame = PairFrame(150.0f);
    PairLabel(frame, "caption", caption, "LatoRegular", 14, kPairGrey,
              bottomLeft ? CQvEUIElement::ALIGN_TOP_LEFT : CQvEUIElement::ALIGN_TOP_RIGHT);
    PairLabel(frame, "value", value, "LatoBlack", 22, kPairWhite,
              bottomLeft ? CQvEUIElement::ALIGN_BOTTOM_LEFT : CQvEUIElement::ALIGN_BOTTOM_RIGHT);
    return frame;
}

CQvEUIElement* QvnUI::CreateLabelPairColor(const CQvEString& caption, const CQvEString& value, const CQvEColor& colour)
{
    CQvEUIFrame* frame = PairFrame(210.0f);
    PairLabel(frame, "caption", caption, "LatoRegular", 14, kPairWhite, CQvEUIElement::ALIGN_TOP_RIGHT);
    PairLabel(frame, "value", value, "LatoRegular", 14, colour, CQvEUIElement::ALIGN_BOTTOM_RIGHT);
    return frame;
}
