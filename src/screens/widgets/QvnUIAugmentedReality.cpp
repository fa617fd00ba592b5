#include "screens/widgets/QvnUIAugmentedReality.h"

#include <algorithm>

#include "effects/QvEEffect.h"
#include "game/QvnGameOptions.h"
#include "game/QvnMain.h"
#include "game/QvnScreenLink.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnAnimUI.h"
#include "screens/QvnUI.h"
#include "screens/widgets/pitch/QvnUILineTracer.h"
#include "ui/QvEUI.h"
#include "ui/QvnAnimProperty.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace {

constexpr float kMaxTooltipWidth = 600.0f;
const CQvEColor kCalloutWhite(1.0f, 1.0f, 1.0f, 1.0f);
const CQvEVector2* s_pPlacementPoint = nullptr;

bool TooltipsOption() { return QvnGameOptions().bDisableTooltips; }

CQvEVector2 Pointer()
{
    if (s_pPlacementPoint)
        return *s_pPlacementPoint;
    return g_pQvEUI ? g_pQvEUI->m_vMouse : CQvEVector2(0.0f, 0.0f);
}

CQvEBox2 Area()
{
    return CQvEBox2(g_tLayoutRect.m_fLeft, g_tLayoutRect.m_fTop, g_tLayoutRect.m_fRight, g_tLayoutRect.m_fBottom);
}

// The element drawn at a scale about the centre of its box as it stands now.
void SetScaleAboutCentre(CQvEUIElement* element, float s)
{
    const CQvEVector2 c = element->GetAbsBox().GetCenter();
    CQvEMatrix m = CQvEUIElement::IdentityMatrix();
    m.m[0][0] = s;
    m.m[1][1] = s;
    m.m[3][0] = c.x * (1.0f - s);
    m.m[3][1] = c.y * (1.0f - s);
    element->m_tTransform = m;
}

QvnAnim::CQvnAnimSequencer* ScaleAboutCentre(CQvEUIElement* element, float from, float to, float time)
{
    auto* step = new QvnAnim::TAnimPropertyFunction([element](float s) { SetScaleAboutCentre(element, s); }, from, to,
                                                    QvnAnim::SCubicBezier());
    step->SetTime(time);
    return step;
}

// A call made once the wait is over.
QvnAnim::CQvnAnimSequencer* After(float seconds, std::function<void()> call)
{
    auto* sequence = QvnAnim::CQvnAnimSequencerSequencial::Create();
    sequence->Add(QvnAnim::MakeWait(seconds));
    sequence->Add(QvnAnim::MakeCall(std::move(call)));
    return sequence;
}

} // namespace

CQvEUIElement* QvnTooltipLabel(CQvEUIElement* target)
{
    if (!target)
        return nullptr;
    return QvEUITooltipTextLabel(target->m_sToolTip.c_str(), "LatoLight", 20, kCalloutWhite, kMaxTooltipWidth);
}

CQvEUITooltip* QvnTooltipCallout(CQvEUIElement* target, CQvEUIElement* content)
{
    return new CQvnUIAugmentedReality(target, content, false, 20.0f, true);
}

void CQvnUIAugmentedReality::SetPlacementPoint(const CQvEVector2* point) { s_pPlacementPoint = point; }

CQvnUIAugmentedReality::CQvnUIAugmentedReality(CQvEUIElement* target, CQvEUIElement* content, bool pointerMode,
                                               float inset, bool animate)
    : m_bAnimate(animate), m_bPointerMode(pointerMode), m_fInset(inset)
{
    Build(target, content);
}

CQvnUIAugmentedReality::CQvnUIAugmentedReality(CQvEUIElement* content, float x, float y, int32_t side, float distance)
    : m_bAnimate(true), m_bPointerMode(true), m_fInset(0.0f), m_iSide(side), m_fFixedX(x), m_fFixedY(y),
      m_fDistance(distance)
{
    Build(nullptr, content);
}

void CQvnUIAugmentedReality::Build(CQvEUIElement* target, CQvEUIElement* content)
{
    // Not the engine tooltip's own look: the frame carries it.
    GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
    const float cw = content ? content->m_fWidth : 0.0f, ch = content ? content->m_fHeight : 0.0f;
    m_fWidth = cw + 2.0f * m_fInset;
    m_fHeight = ch + 2.0f * m_fInset - 8.0f;
    m_pFrame = new CQvEUIElement(0.0f, 0.0f, m_fWidth, m_fHeight, nullptr);
    m_pFrame->SetEnabled(false);
    if (content)
    {
        content->m_uPivot = content->m_uParentPivot = ALIGN_TOP_LEFT;
        content->m_vPos = CQvEVector2(m_fInset, m_fInset - 4.0f);
        m_pFrame->AddElement(content);
    }
    AddElement(m_pFrame);
    CQvEUIImage& box = m_pFrame->GetOrCreateState("on");
    box.m_fBlur = 8.5f;
    StopAnimations();
    const int32_t side = target ? target->m_iToolTipPlacement : m_iSide;

    if (m_bPointerMode)
    {
        box.m_uPaint = CQvEUIImage::E_BOX;
        box.m_tColorFill = CQvEColor(0.7f, 0.7f, 0.7f, 0.2f);
        box.m_tColorBorder = kCalloutWhite;
        box.m_iBorderWidth = 0;
        m_uFlags &= ~FLAG_CLIP_CHILDREN;
        auto* knob = new CQvEUIIcon;
        QvnUI::SetImageAndSize(knob, "on", "general\\AR_knob_end", kCalloutWhite);
        knob->SetEnabled(false);
        AddElement(knob);
        QvnUI::SetAlpha(knob, 0.0f);
        m_pKnob = knob;
        m_pFrame->SetVisible(false);
        Place(target);
        if (TooltipsOption())
            return;
        CQvEUIElement* frame = m_pFrame;
        auto* all = AddAnimation();
        all->Add(QvnAnim::StandardTween(QvnAnim::UI::Alpha(knob), 0.0f, 1.0f, 0.6f));
        // The line of the moment: a new placing makes it again.
        all->Add(After(0.15f, [this] {
            if (m_pLine)
                m_pLine->AnimateProgress(0.2f);
        }));
        all->Add(After(0.35f, [frame] { frame->SetVisible(true); }));
        return;
    }

    box.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    box.m_tColorFill = CQvEColor(0.7f, 0.7f, 0.7f, 0.2f);
    box.m_tColorBorder = CQvEColor(1.0f, 1.0f, 1.0f, 0.3f);
    box.m_iBorderWidth = 1;
    m_uFlags |= FLAG_CLIP_CHILDREN;
    const float gap = side == SIDE_ABOVE ? 100.0f : 20.0f;
    const CQvEVector2 pointer = Pointer();
    const CQvEBox2 area = Area();
    float x = pointer.x - m_fWidth / 2.0f;
    float y = pointer.y - m_fHeight - gap;
    x = std::max(x, area.min.x + 10.0f);
    x = std::min(x, area.max.x - m_fWidth - 10.0f);
    if (y <= area.min.y)
        y = pointer.y + 35.0f;
    m_uPivot = m_uParentPivot = ALIGN_TOP_LEFT;
    SetAbsPositionTopLeft(CQvEVector2(x, y));
    m_pFrame->SetVisible(false);
    const float time = m_bAnimate ? 0.25f : 0.001f;
    CQvEUIElement* frame = m_pFrame;
    auto* appear = QvnAnim::CQvnAnimSequencerSequencial::Create();
    appear->Add(QvnAnim::MakeWait(m_bAnimate ? 0.2f : 0.001f));
    appear->Add(QvnAnim::MakeCall([] { CQvEUIElement::PlaySound("SwishA"); }));
    auto* together = QvnAnim::CQvnAnimSequencerParallel::Create();
    together->Add(ScaleAboutCentre(this, 0.0f, 1.0f, time));
    together->Add(QvnAnim::MakeCall([frame] { frame->SetVisible(true); }));
    appear->Add(together);
    // Nothing of the bubble shows before it grows.
    SetScaleAboutCentre(this, 0.0f);
    AddAnimation(appear);
}

void CQvnUIAugmentedReality::Place(CQvEUIElement* target)
{
    if (!m_bPointerMode || !g_pQvEUI)
        return;
    const float w = m_pFrame->m_fWidth, h = m_pFrame->m_fHeight;
    const CQvEBox2 t = target ? target->GetAbsBox() : CQvEBox2(m_fFixedX, m_fFixedY, m_fFixedX, m_fFixedY);
    const CQvEVector2 point = target ? t.GetCenter() : CQvEVector2(m_fFixedX, m_fFixedY);
    const float tw = target ? t.max.x - t.min.x : 0.0f, th = target ? t.max.y - t.min.y : 0.0f;
    const int32_t code = target ? target->m_iToolTipPlacement : m_iSide;
    const float refW = g_pQvEUI->m_fReferenceWidth, refH = g_pQvEUI->m_fReferenceHeight;
    const float left = t.min.x - w, above = t.min.y - h, right = refW - t.max.x - w, below = refH - t.max.y - h;
    enum
    {
        FIXED,
        LEFT,
        ABOVE,
        RIGHT,
        BELOW
    } chosen = BELOW;
    CQvEVector2 centre = point;
    if (code == SIDE_LEFT_FIXED)
    {
        chosen = FIXED;
        centre.x -= w / 2.0f + 105.0f;
    }
    else if (code == SIDE_LEFT || (t.min.x > w && left >= above && left >= right && left >= below))
        chosen = LEFT;
    else if (code == SIDE_ABOVE || (t.min.y > h && above >= left && above >= right && above >= below))
        chosen = ABOVE;
    else if (code == SIDE_RIGHT || (w < refW - t.max.x && right >= left && right >= above && right >= below))
        chosen = RIGHT;
    switch (chosen)
    {
    case LEFT: centre.x -= w / 2.0f + tw / 2.0f + m_fDistance; break;
    case ABOVE: centre.y -= h / 2.0f + th / 2.0f + m_fDistance; break;
    case RIGHT: centre.x += w / 2.0f + tw / 2.0f + m_fDistance; break;
    case BELOW: centre.y += h / 2.0f + th / 2.0f + m_fDistance; break;
    default: break;
    }
    SetAbsPosition(centre, ALIGN_CENTRE, ALIGN_TOP_LEFT);

    const CQvEBox2 box = GetAbsBox();
    const float l = box.min.x, tp = box.min.y, r = box.max.x, b = box.max.y, W = r - l, H = b - tp;
    const CQvEVector2 anchor = target ? target->GetAbsPosition(target->m_uPivot) : point;
    CQvEVector2 s, m, e, corners[4];
    switch (chosen)
    {
    case FIXED:
    case LEFT:
        s = chosen == FIXED ? point : CQvEVector2(anchor.x, point.y);
        m = CQvEVector2((s.x + r) / 2.0f, s.y);
        e = CQvEVector2(r, tp + H / 5.0f);
        corners[0] = CQvEVector2(r, b), corners[1] = CQvEVector2(l, b), corners[2] = CQvEVector2(l, tp),
        corners[3] = CQvEVector2(r, tp);
        break;
    case ABOVE:
        s = CQvEVector2(point.x, anchor.y);
        m = CQvEVector2(s.x, (s.y + b) / 2.0f);
        e = CQvEVector2(l + W / 5.0f, b);
        corners[0] = CQvEVector2(l, b), corners[1] = CQvEVector2(l, tp), corners[2] = CQvEVector2(r, tp),
        corners[3] = CQvEVector2(r, b);
        break;
    case RIGHT:
        s = CQvEVector2(anchor.x + tw, point.y);
        m = CQvEVector2((s.x + l) / 2.0f, s.y);
        e = CQvEVector2(l, tp + H / 5.0f);
        corners[0] = CQvEVector2(l, tp), corners[1] = CQvEVector2(r, tp), corners[2] = CQvEVector2(r, b),
        corners[3] = CQvEVector2(l, b);
        break;
    case BELOW:
        s = CQvEVector2(point.x, anchor.y + th);
        m = CQvEVector2(s.x, (s.y + tp) / 2.0f);
        e = CQvEVector2(l + W / 5.0f, tp);
        corners[0] = CQvEVector2(r, tp), corners[1] = CQvEVector2(r, b), corners[2] = CQvEVector2(l, b),
        corners[3] = CQvEVector2(l, tp);
        break;
    }

    if (m_pKnob)
    {
        const float kw = m_pKnob->m_fWidth, kh = m_pKnob->m_fHeight;
        CQvEVector2 at;
        switch (chosen)
        {
        case ABOVE: at = CQvEVector2(s.x - kw / 2.0f, s.y - 2.0f); break;
        case RIGHT: at = CQvEVector2(s.x - kw + 2.0f, s.y - kh / 2.0f); break;
        case BELOW: at = CQvEVector2(s.x - kw / 2.0f, s.y - kh + 2.0f); break;
        default: at = CQvEVector2(s.x - 2.0f, s.y - kh / 2.0f); break;
        }
        m_pKnob->m_uPivot = m_pKnob->m_uParentPivot = ALIGN_TOP_LEFT;
        m_pKnob->SetAbsPositionTopLeft(at);
    }

    TQvEDArray<CQvEVector2> points;
    for (const CQvEVector2& p : {s, m, e, corners[0], corners[1], corners[2], corners[3], e})
        points.Append(CQvEVector2(p.x - l, p.y - tp));
    if (m_pLine)
        delete m_pLine;
    m_pLine = new CQvnUILineTracer(points, 1.0f, 1.0f, 1.0f, 1.0f, false, false);
    m_pLine->SetWidth(2.0f);
    AddElement(m_pLine);
    m_pLine->SetProgress(0.0f);
}

void CQvnUIAugmentedReality::Hide()
{
    if (!g_pQvEUI)
    {
        delete this;
        return;
    }
    CQvEUIElement* under = nullptr;
    for (uint32_t i = g_pQvEUI->m_arrTopLevel.count; i-- > 0;)
    {
        CQvEUIElement* top = g_pQvEUI->m_arrTopLevel[i];
        if (top != this && top->m_bVisible && top->m_bEnabled)
        {
            under = top;
            break;
        }
    }
    if (!under && g_pQvnMain)
        if (IQvnScreen* screen = g_pQvnMain->GetCurrentScreen())
            under = screen->GetElement();
    if (under && !under->IsInHierarchy(this) && !IsInHierarchy(under))
        QvnUI::ChangeParent(this, under);
    CQvEUIImage& box = m_pFrame->GetOrCreateState("on");
    box.m_tColorBorder.a = 0.0f;
    box.m_iBorderWidth = 0;
    StopAnimations();
    if (TooltipsOption())
    {
        g_pQvEUI->RemoveElement(this, true);
        return;
    }
    auto* all = QvnAnim::CQvnAnimSequencerParallel::Create();
    all->Add(QvnAnim::StandardTween(QvnAnim::UI::Blur(m_pFrame), 0.0f, 4.5f, 0.1f));
    all->Add(QvnAnim::FadeOutRecursive(this, QvnAnim::SCubicBezier())->SetTime(0.2f));
    Animate(all, [this] {
        if (g_pQvEUI)
            g_pQvEUI->RemoveElement(this, true);
    });
}

void CQvnUIAugmentedReality::FrameMove(float dt)
{
    CQvEUITooltip::FrameMove(dt);
    if (!m_bPointerMode && g_pQvEUI && g_pQvEUI->m_bLeftDown && IsMouseOnMeIgnoringChildren())
        g_pQvEUI->RemoveElement(this, true);
}
