#include "ui/controls/QvEUITooltip.h"

#include "ui/QvEUI.h"
#include "ui/controls/QvEUILabel.h"

PFNQvEUITooltipContent g_pfnQvEUITooltipContent = nullptr;
PFNQvEUITooltipFactory g_pfnQvEUITooltipFactory = nullptr;

namespace {

CQvEUIElementRef s_tTarget;
CQvEUIElementRef s_tShown;
float s_fRest = 0.0f;

bool IsInside(const CQvEUIElement* e, const CQvEUIElement* ancestor)
{
    for (; e; e = e->m_pParent)
        if (e == ancestor)
            return true;
    return false;
}

} // namespace

CQvEUITooltip::CQvEUITooltip()
{
    m_Name = "tooltip";
    // A tooltip never pauses the game as a window does.
    m_uFlags |= FLAG_NOT_ACTIVE_WINDOW;
    CQvEUIImage& on = GetOrCreateState("on");
    on.m_tColorFill = CQvEColor(0.02f, 0.03f, 0.06f, 0.92f);
    on.m_tColorBorder = CQvEColor(0.55f, 0.65f, 0.80f, 1.0f);
    on.m_iBorderWidth = 1;
}

bool CQvEUITooltip::HasToolTip(const CQvEUIElement* element) { return element && element->m_pfnToolTip; }

void CQvEUITooltip::Place(CQvEUIElement* target)
{
    if (!target)
        return;
    const CQvEBox2 box = target->GetAbsBox();
    float x = box.min.x, y = box.max.y + GAP;
    switch (target->m_iToolTipPlacement)
    {
    case 1: y = box.min.y - GAP - m_fHeight; break;
    case 2:
        x = box.max.x + GAP;
        y = box.min.y;
        break;
    case 3:
        x = box.min.x - GAP - m_fWidth;
        y = box.min.y;
        break;
    default:
        // Below, or above when there is no room below.
        if (y + m_fHeight > g_tLayoutRect.m_fBottom)
            y = box.min.y - GAP - m_fHeight;
        break;
    }
    const float right = g_tLayoutRect.m_fRight - m_fWidth, bottom = g_tLayoutRect.m_fBottom - m_fHeight;
    x = x > right ? right : x;
    y = y > bottom ? bottom : y;
    x = x < g_tLayoutRect.m_fLeft ? g_tLayoutRect.m_fLeft : x;
    y = y < g_tLayoutRect.m_fTop ? g_tLayoutRect.m_fTop : y;
    m_uPivot = m_uParentPivot = 0;
    m_vPos = CQvEVector2(x, y);
}

void CQvEUITooltip::Hide()
{
    if (g_pQvEUI)
        g_pQvEUI->RemoveElement(this, true, false);
    else
        delete this;
}

CQvEUITooltip* CQvEUITooltip::GetShown() { return static_cast<CQvEUITooltip*>(s_tShown.Get()); }

void CQvEUITooltip::Update(float dt)
{
    if (!g_pQvEUI)
        return;
    CQvEUIElement* over = g_pQvEUI->GetElementUnderMouse();
    CQvEUITooltip* shown = GetShown();
    // The mouse on the tooltip itself still rests on its target.
    if (shown && IsInside(over, shown))
        over = s_tTarget.Get();
    if (over != s_tTarget.Get())
    {
        if (shown)
            shown->Hide();
        s_tShown = CQvEUIElementRef();
        s_tTarget = CQvEUIElementRef(over);
        s_fRest = 0.0f;
        return;
    }
    if (!over || shown || !HasToolTip(over) || s_fRest >= REST)
        return;
    s_fRest += dt;
    if (s_fRest < REST)
        return;
    const CQvEUIElementRef target(over);
    CQvEUIElement* content = over->m_pfnToolTip(over, over->m_pToolTipData);
    if (!target.Get())
    {
        delete content;
        return;
    }
    if (!content)
        return;
    CQvEUITooltip* tip = g_pfnQvEUITooltipFactory ? g_pfnQvEUITooltipFactory(over, content) : nullptr;
    if (!tip)
    {
        tip = new CQvEUITooltip;
        content->m_uPivot = content->m_uParentPivot = 0;
        content->m_vPos = CQvEVector2(PADDING, PADDING);
        tip->AddElement(content);
        tip->m_fWidth = content->m_fWidth + 2.0f * PADDING;
        tip->m_fHeight = content->m_fHeight + 2.0f * PADDING;
    }
    if (!target.Get())
    {
        delete tip;
        return;
    }
    tip->Place(over);
    g_pQvEUI->AddElement(tip);
    s_tShown = CQvEUIElementRef(tip);
}

CQvEUIElement* CQvEUITooltip::MakeTextContent(CQvEUIElement* target)
{
    if (!target || target->m_sToolTip.Length() < 2)
        return nullptr;
    if (g_pfnQvEUITooltipContent)
        return g_pfnQvEUITooltipContent(target);
    auto* label = new CQvEUILabel(target->m_sToolTip.c_str());
    label->ResizeToCaption();
    return label;
}
