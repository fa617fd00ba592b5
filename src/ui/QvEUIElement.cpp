#include "ui/QvEUIElement.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "audio/QvESoundManager.h"
#include "core/QvETrace.h"
#include "effects/QvEEffect.h"
#include "render/QvE2DTools.h"
#include "ui/QvEFont.h"
#include "ui/QvEUI.h"
#include "ui/QvnAnim.h"
#include "ui/controls/QvEUITooltip.h"

CQvEUIElementRef::CQvEUIElementRef(const CQvEUIElement* element)
{
    if (element)
        m_pSlot = element->m_pSelf;
}

namespace {

// Lines of a caption, each as [first, last] byte indices (last -1: empty line).
struct SLine
{
    int32_t first;
    int32_t last;
};

std::vector<SLine> SplitLines(const char* text)
{
    std::vector<SLine> lines;
    int32_t start = 0;
    int32_t i = 0;
    for (; text[i]; ++i)
        if (text[i] == '\n')
        {
            lines.push_back({start, i - 1});
            start = i + 1;
        }
    lines.push_back({start, i - 1});
    return lines;
}

float LineWidth(const CQvEFont& font, const char* text, const SLine& line)
{
    return line.last >= line.first ? font.GetTextWidth(text, line.first, line.last) : 0.0f;
}

// The lines of a caption wrapped at a width (in unscaled font pixels; <= 0:
// no wrapping): breaks fall at spaces, a word wider than the width keeps a
// line of its own, and the spaces at a break are dropped.
std::vector<SLine> WrapLines(const CQvEFont& font, const char* text, float width)
{
    std::vector<SLine> hard = SplitLines(text);
    if (width <= 0.0f)
        return hard;
    std::vector<SLine> lines;
    for (const SLine& line : hard)
    {
        int32_t start = line.first;
        while (start <= line.last)
        {
            int32_t end = start;
            int32_t lastBreak = -1;
            while (end <= line.last)
            {
                if (text[end] == ' ')
                    lastBreak = end;
                if (font.GetTextWidth(text, start, end) > width && end > start)
                    break;
                ++end;
            }
            if (end > line.last)
            {
                lines.push_back({start, line.last});
                break;
            }
            // Break at the last space inside the width, else after the overlong word.
            int32_t cut = lastBreak > start ? lastBreak : -1;
            if (cut < 0)
            {
                cut = end;
                while (cut <= line.last && text[cut] != ' ')
                    ++cut;
            }
            int32_t last = cut - 1;
            while (last >= start && text[last] == ' ')
                --last;
            lines.push_back({start, last});
            start = cut;
            while (start <= line.last && text[start] == ' ')
                ++start;
        }
        if (line.last < line.first)
            lines.push_back(line);
    }
    return lines;
}

uint32_t WithAlpha(const CQvEColor& colour, float alpha)
{
    CQvEColor c = colour;
    c.a *= alpha;
    if (c.a < 0.0f)
        c.a = 0.0f;
    if (c.a > 1.0f)
        c.a = 1.0f;
    return c.ToARGB();
}

} // namespace

void CQvEUIElement::DrawImageIn(const CQvEUIImage& image, const CQvEBox2& box, float alpha)
{
    const float sx = g_pQvEUI ? g_pQvEUI->m_fScale[0] : 1.0f;
    const float sy = g_pQvEUI ? g_pQvEUI->m_fScale[1] : 1.0f;
    const CQvEVector2 a = g_pQvEUI ? g_pQvEUI->LayoutToPixels(box.min.x, box.min.y) : box.min;
    const CQvEVector2 b = g_pQvEUI ? g_pQvEUI->LayoutToPixels(box.max.x, box.max.y) : box.max;
    image.Draw(SQvEUIDrawQuad::FromRect(a.x, a.y, b.x, b.y, sx, sy), alpha);
}

// --- construction ---

CQvEUIElement::CQvEUIElement(int type) : m_iType(type) { InitDefaults(); }

CQvEUIElement::CQvEUIElement(float x, float y, float width, float height, const char* caption, int type) : m_iType(type)
{
    InitDefaults();
    m_vPos = CQvEVector2(x, y);
    m_fWidth = width;
    m_fHeight = height;
    if (caption)
        SetCaptionText(caption);
}

CQvEUIElement::CQvEUIElement(const char* caption, int type) : m_iType(type)
{
    InitDefaults();
    if (caption)
        SetCaptionText(caption);
}

CQvEUIElement::CQvEUIElement(const CQvEVector2& position, float width, float height, const char* caption, int type)
    : m_iType(type)
{
    InitDefaults();
    m_vPos = position;
    m_fWidth = width;
    m_fHeight = height;
    if (caption)
        SetCaptionText(caption);
}

CQvEUIElement::CQvEUIElement(const CQvEVector2& topLeft, const CQvEVector2& bottomRight, const char* caption, int type)
    : m_iType(type)
{
    InitDefaults();
    m_vPos = topLeft;
    m_fWidth = bottomRight.x - topLeft.x;
    m_fHeight = bottomRight.y - topLeft.y;
    if (caption)
        SetCaptionText(caption);
}

CQvEMatrix CQvEUIElement::IdentityMatrix()
{
    CQvEMatrix m;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m.m[i][j] = i == j ? 1.0f : 0.0f;
    return m;
}

void CQvEUIElement::ResetMatrix() { m_tTransform = IdentityMatrix(); }

namespace {
std::atomic<CQvEUIElement::MadeHook> s_pfnMadeHook{nullptr};
}

void CQvEUIElement::SetMadeHook(MadeHook hook) { s_pfnMadeHook.store(hook, std::memory_order_relaxed); }

void CQvEUIElement::InitDefaults()
{
    m_pSelf = std::make_shared<CQvEUIElement*>(this);
    // The image is made in its slot: an image's assignment leaves its name behind.
    CQvEUIImage* on = m_arrImages.AddNew();
    on->Reset("on");
    on->m_uPaint = CQvEUIImage::PAINT_NONE;
    if (const MadeHook hook = s_pfnMadeHook.load(std::memory_order_relaxed))
        hook(sizeof(CQvEUIElement) + sizeof(CQvEUIElement*) + m_arrImages.capacity * sizeof(CQvEUIImage));
}

void CQvEUIElement::SetCaptionText(const char* caption)
{
    m_Caption = caption ? caption : "";
    m_Caption.Replace("\\n", "\n");
}

PFNQvEUIReleaseLuaRef g_pfnQvEUIReleaseLuaRef = nullptr;

CQvEUIElement::~CQvEUIElement()
{
    StopAnimations();
    QvnAnim::ForgetElement(this);
    if (g_pQvEUI)
        g_pQvEUI->OnElementDestroyed(this);
    if (m_pParent)
        m_pParent->RemoveElement(this);
    TQvEDArray<CQvEUIElement*> children = m_aChildren;
    m_aChildren.Free();
    for (uint32_t i = children.count; i-- > 0;)
    {
        children[i]->m_pParent = nullptr;
        delete children[i];
    }
    *m_pSelf = nullptr;
    // Last: the handlers and builders above could still have used them.
    for (uint32_t i = m_arrLuaRefs.count; i-- > 0;)
        if (g_pfnQvEUIReleaseLuaRef)
            g_pfnQvEUIReleaseLuaRef(m_arrLuaRefs[i]);
    m_arrLuaRefs.Free();
}

// --- tree ---

void CQvEUIElement::AddElement(CQvEUIElement* child)
{
    if (!child || child == this)
        return;
    // An ancestor cannot become a child: the tree would close on itself.
    for (const CQvEUIElement* p = m_pParent; p; p = p->m_pParent)
        if (p == child)
            return;
    if (child->m_pParent)
        child->m_pParent->RemoveElement(child);
    else if (g_pQvEUI && g_pQvEUI->IsTopLevel(child))
        g_pQvEUI->RemoveElement(child, false, false);
    child->m_pParent = this;
    m_aChildren.Append(child);
}

void CQvEUIElement::AddElementAt(CQvEUIElement* child, uint32_t gravityX, uint32_t gravityY, float x, float y)
{
    if (!child)
        return;
    AddElement(child);
    if (child->m_pParent != this)
        return;
    // Aligned inside the reference unless told otherwise.
    if (!(gravityX & (GRAVITY_INSIDE | GRAVITY_OUTSIDE)))
        gravityX |= GRAVITY_INSIDE;
    if (!(gravityY & (GRAVITY_INSIDE | GRAVITY_OUTSIDE)))
        gravityY |= GRAVITY_INSIDE;
    child->m_uGravityX = gravityX;
    child->m_uGravityY = gravityY;
    child->m_pGravityRef = this;
    child->ApplyGravity(x, y);
}

namespace {

// The offset on one axis from the reference's near edge: the first of the
// near, centre and far bits that is set.
float GravityOffset(uint32_t word, uint32_t nearBit, uint32_t farBit, float size, float own)
{
    const bool outside = (word & CQvEUIElement::GRAVITY_OUTSIDE) && !(word & CQvEUIElement::GRAVITY_INSIDE);
    if (word & nearBit)
        return outside ? -own : 0.0f;
    if (word & CQvEUIElement::GRAVITY_CENTRE)
        return (size - own) * 0.5f;
    if (word & farBit)
        return outside ? size : size - own;
    return 0.0f;
}

} // namespace

void CQvEUIElement::ApplyGravity(float x, float y)
{
    const CQvEUIElement* ref = m_pGravityRef ? m_pGravityRef : m_pParent;
    const float w = ref ? ref->m_fWidth : 1920.0f;
    const float h = ref ? ref->m_fHeight : 1080.0f;
    CQvEVector2 pos(GravityOffset(m_uGravityX, GRAVITY_LEFT, GRAVITY_RIGHT, w, m_fWidth) + x,
                    GravityOffset(m_uGravityY, GRAVITY_TOP, GRAVITY_BOTTOM, h, m_fHeight) + y);
    if (ref && ref != m_pParent)
        pos += ref->m_vPos;
    m_vPos = pos;
}

void CQvEUIElement::AddElementAsFirst(CQvEUIElement* child)
{
    AddElement(child);
    if (!child || child->m_pParent != this)
        return;
    for (uint32_t i = m_aChildren.count; i-- > 1;)
        m_aChildren[i] = m_aChildren[i - 1];
    m_aChildren[0] = child;
}

bool CQvEUIElement::IsInHierarchy(const CQvEUIElement* other) const
{
    for (const CQvEUIElement* e = other; e; e = e->m_pParent)
        if (e == this)
            return true;
    return false;
}

void CQvEUIElement::AddChildNamed(CQvEUIElement* child, const char* name, const char* caption)
{
    if (!child)
        return;
    child->m_Name = name ? name : "";
    if (caption)
        child->SetCaption(caption);
    AddElement(child);
}

bool CQvEUIElement::RemoveElement(CQvEUIElement* child)
{
    for (uint32_t i = 0; i < m_aChildren.count; ++i)
        if (m_aChildren[i] == child)
        {
            m_aChildren.RemoveAt(i, false);
            child->m_pParent = nullptr;
            return true;
        }
    return false;
}

void CQvEUIElement::RemoveAllElements(bool destroy)
{
    TQvEDArray<CQvEUIElement*> children = m_aChildren;
    m_aChildren.Free();
    for (uint32_t i = 0; i < children.count; ++i)
    {
        CQvEUIElement* child = children[i];
        child->m_pParent = nullptr;
        if (!destroy)
            continue;
        // Through the manager, at the end of the frame: a child may be running the callback that asked.
        if (g_pQvEUI)
            g_pQvEUI->RemoveElement(child, true, true);
        else
            delete child;
    }
}

CQvEUIElement* CQvEUIElement::FindChild(const char* name)
{
    if (!name)
        return nullptr;
    if (m_Name == name)
        return this;
    for (uint32_t i = 0; i < m_aChildren.count; ++i)
        if (CQvEUIElement* found = m_aChildren[i]->FindChild(name))
            return found;
    return nullptr;
}

CQvEUIElement* CQvEUIElement::GetElement(const char* name)
{
    if (!g_pQvEUI || !name)
        return nullptr;
    for (uint32_t i = 0; i < g_pQvEUI->m_arrTopLevel.count; ++i)
        if (CQvEUIElement* found = g_pQvEUI->m_arrTopLevel[i]->FindChild(name))
            return found;
    return nullptr;
}

void CQvEUIElement::SetParentEx(CQvEUIElement* parent, bool keepAbsPosition)
{
    if (parent == m_pParent)
        return;
    const CQvEVector2 abs = GetAbsPosition(0);
    if (parent)
        parent->AddElement(this);
    else
    {
        // No parent: the element becomes one of the manager's top-level elements.
        if (m_pParent)
            m_pParent->RemoveElement(this);
        if (g_pQvEUI)
            g_pQvEUI->AddElement(this);
    }
    if (keepAbsPosition && m_pParent == parent)
        ResetAbsPosition(abs);
}

void CQvEUIElement::ResetAbsPosition(const CQvEVector2& position) { SetAbsPosition(position, 0, 0); }

CQvEBox2 CQvEUIElement::GetRelBoxHierarchy() const
{
    CQvEBox2 box(QV_FLOAT_MAX, QV_FLOAT_MAX, -QV_FLOAT_MAX, -QV_FLOAT_MAX);
    const CQvEVector2 tl = GetPosForAnchor(0);
    for (uint32_t i = 0; i < m_aChildren.count; ++i)
    {
        const CQvEUIElement* child = m_aChildren[i];
        if (!child->IsVisibleInHierarchy())
            continue;
        CQvEBox2 inner = child->GetRelBoxHierarchy();
        inner.min += tl;
        inner.max += tl;
        box.Join(inner);
    }
    box.Join(CQvEBox2(tl.x, tl.y, tl.x + m_fWidth, tl.y + m_fHeight));
    return box;
}

// --- layout ---

CQvEVector2 CQvEUIElement::PivotOffset(uint32_t pivot, float width, float height)
{
    if (pivot > 8)
        pivot = 0;
    return CQvEVector2(static_cast<float>(pivot % 3) * 0.5f * width, static_cast<float>(pivot / 3) * 0.5f * height);
}

uint32_t CQvEUIElement::PivotOfGravity(uint32_t gravityX, uint32_t gravityY)
{
    const uint32_t col = (gravityX & GRAVITY_LEFT) ? 0u : (gravityX & GRAVITY_RIGHT) ? 2u : 1u;
    const uint32_t row = (gravityY & GRAVITY_TOP) ? 0u : (gravityY & GRAVITY_BOTTOM) ? 2u : 1u;
    return row * 3 + col;
}

CQvEVector2 CQvEUIElement::GetPosForAnchor(uint32_t pivot) const
{
    return m_vPos - PivotOffset(m_uPivot, m_fWidth, m_fHeight) + PivotOffset(pivot, m_fWidth, m_fHeight);
}

namespace {

// The point of the parent (or of the 1920 x 1080 reference area) from which the position counts.
CQvEVector2 ParentReference(const CQvEUIElement& element)
{
    if (element.m_pParent)
        return element.m_pParent->GetAbsPosition(0) + CQvEUIElement::PivotOffset(element.m_uParentPivot,
                                                                                 element.m_pParent->m_fWidth,
                                                                                 element.m_pParent->m_fHeight);
    return CQvEUIElement::PivotOffset(element.m_uParentPivot, 1920.0f, 1080.0f);
}

} // namespace

CQvEVector2 CQvEUIElement::GetAbsPosition(uint32_t pivot) const
{
    return ParentReference(*this) + m_vOffset + GetPosForAnchor(pivot);
}

void CQvEUIElement::SetAbsPosition(const CQvEVector2& position, uint32_t pivot, uint32_t parentPivot)
{
    m_uPivot = pivot;
    m_uParentPivot = parentPivot;
    m_vPos = position - ParentReference(*this) - m_vOffset;
}

CQvEBox2 CQvEUIElement::GetAbsBox() const
{
    const CQvEVector2 tl = GetAbsPosition(0);
    return CQvEBox2(tl.x, tl.y, tl.x + m_fWidth, tl.y + m_fHeight);
}

void CQvEUIElement::Scale(float factor)
{
    m_vPos = m_vPos * factor;
    m_fWidth *= factor;
    m_fHeight *= factor;
    m_fTextScaleX *= factor;
    m_fTextScaleY *= factor;
}

void CQvEUIElement::ScaleRecursive(float factor)
{
    Scale(factor);
    for (uint32_t i = 0; i < m_aChildren.count; ++i)
        m_aChildren[i]->ScaleRecursive(factor);
}

// --- state queries ---

bool CQvEUIElement::IsVisibleInHierarchy() const
{
    for (const CQvEUIElement* e = this; e; e = e->m_pParent)
        if (!e->m_bVisible)
            return false;
    return true;
}

bool CQvEUIElement::IsMouseOnMeIgnoringChildren() const
{
    if (!g_pQvEUI || !IsVisibleInHierarchy())
        return false;
    const CQvEVector2& mouse = g_pQvEUI->m_vMouse;
    if (!GetAbsBox().Contains(mouse))
        return false;
    CQvEBox2 own;
    if (OwnClipBox(own))
        return own.Contains(mouse);
    for (const CQvEUIElement* p = m_pParent; p; p = p->m_pParent)
    {
        if ((p->m_uFlags & FLAG_CLIP_CHILDREN) && !p->GetAbsBox().Contains(mouse))
            return false;
        if (p->OwnClipBox(own))
            return own.Contains(mouse);
    }
    return true;
}

bool CQvEUIElement::IsMouseOnMe() const
{
    if (!g_pQvEUI)
        return false;
    for (const CQvEUIElement* e = g_pQvEUI->GetElementUnderMouse(); e; e = e->m_pParent)
        if (e == this)
            return true;
    return false;
}

bool CQvEUIElement::IsOver() const { return g_pQvEUI && g_pQvEUI->GetElementUnderMouse() == this; }

bool CQvEUIElement::IsFocusOnMe() const
{
    if (!g_pQvEUI)
        return false;
    // With nothing focused, a top-level element counts as focused.
    const CQvEUIElement* focus = g_pQvEUI->GetFocusElement();
    return focus ? focus == this : m_pParent == nullptr;
}

bool CQvEUIElement::IsFocusOnMeOrMyChildren() const
{
    if (IsFocusOnMe())
        return true;
    for (uint32_t i = 0; i < m_aChildren.count; ++i)
        if (m_aChildren[i]->IsFocusOnMe())
            return true;
    return false;
}

void CQvEUIElement::SetFocusLink(bool forward, int index, const CQvEUIElement* target)
{
    if (index < 0 || index >= FOCUS_LINKS)
        return;
    (forward ? m_aFocusForward : m_aFocusBackward)[index] = CQvEUIElementRef(target);
}

void CQvEUIElement::SetFocusLinks(bool forward, const CQvEUIElement* target)
{
    for (int i = 0; i < FOCUS_LINKS; ++i)
        SetFocusLink(forward, i, target);
}

CQvEUIElement* CQvEUIElement::GetFocusLink(bool forward, int index) const
{
    if (index < 0 || index >= FOCUS_LINKS)
        return nullptr;
    return (forward ? m_aFocusForward : m_aFocusBackward)[index].Get();
}

bool CQvEUIElement::HasFocusLinks(bool forward) const
{
    for (int i = 0; i < FOCUS_LINKS; ++i)
        if (GetFocusLink(forward, i))
            return true;
    return false;
}

bool CQvEUIElement::MoveFocus(bool forward)
{
    if (!g_pQvEUI)
        return false;
    // The links may run in a ring: each element is passed once at most.
    std::vector<const CQvEUIElement*> passed{this};
    for (const CQvEUIElement* at = this; at;)
    {
        const CQvEUIElement* onward = nullptr;
        for (int i = 0; i < FOCUS_LINKS; ++i)
        {
            CQvEUIElement* target = at->GetFocusLink(forward, i);
            if (!target || target == this)
                continue;
            if (target->CanTakeFocus())
            {
                g_pQvEUI->SetFocusElement(target);
                return g_pQvEUI->GetFocusElement() == target;
            }
            if (!onward && std::find(passed.begin(), passed.end(), target) == passed.end())
                onward = target;
        }
        if (onward)
            passed.push_back(onward);
        at = onward;
    }
    return false;
}

bool CQvEUIElement::IsOnTop() const
{
    if (!g_pQvEUI || g_pQvEUI->m_arrTopLevel.count == 0)
        return false;
    const CQvEUIElement* root = this;
    while (root->m_pParent)
        root = root->m_pParent;
    return g_pQvEUI->m_arrTopLevel[g_pQvEUI->m_arrTopLevel.count - 1] == root;
}

CQvEUIElement* CQvEUIElement::GetAnyMouseElement()
{
    for (uint32_t i = m_aChildren.count; i-- > 0;)
        if (CQvEUIElement* hit = m_aChildren[i]->GetAnyMouseElement())
            return hit;
    if (!g_pQvEUI || !IsVisibleInHierarchy())
        return nullptr;
    const CQvEVector2 mouse(static_cast<float>(g_pQvEUI->m_iMouseX), static_cast<float>(g_pQvEUI->m_iMouseY));
    return GetAbsBox().Contains(mouse) ? this : nullptr;
}

void CQvEUIElement::SetPopup(bool popup)
{
    m_bPopup = popup;
    if (popup && g_pQvEUI)
        g_pQvEUI->OnPopupMarked(this);
}

float CQvEUIElement::GetAlphaInHierarchy() const
{
    float alpha = 1.0f;
    for (const CQvEUIElement* e = this; e; e = e->m_pParent)
        alpha *= e->m_fAlpha;
    return alpha;
}

void CQvEUIElement::SetEnabled(bool enabled)
{
    m_bEnabled = enabled;
    if (!enabled && g_pQvEUI && g_pQvEUI->GetFocusElement() == this)
        g_pQvEUI->SetFocusElement(nullptr);
}

void CQvEUIElement::SetTextScale(float x, float y)
{
    m_fTextScaleX = x;
    m_fTextScaleY = y;
}

void CQvEUIElement::FrameMove(float) {}

// --- callbacks, events and attributes ---

void CQvEUIElement::SetCallbackSlot(int event, tCallback function, void* userData)
{
    if (event < 0 || event >= EVENT_COUNT)
        return;
    m_aCallbacks[event].function = function;
    m_aCallbacks[event].userData = userData;
}

void CQvEUIElement::FireEvent(int event)
{
    if (event < 0 || event >= EVENT_COUNT || !m_bEventsEnabled || !m_aCallbacks[event].function)
        return;
    const tCallbackData entry = m_aCallbacks[event];
    entry.function(this, entry.userData);
}

void CQvEUIElement::AddEventHandler(const char* name, tCallback function, void* userData)
{
    if (!name || !function)
        return;
    SEventHandler handler;
    handler.m_sName = name;
    handler.m_pfnFunction = function;
    handler.m_pUserData = userData;
    m_arrEventHandlers.Append(handler);
}

void CQvEUIElement::UnsetCallback(const char* name)
{
    if (!name)
        return;
    for (uint32_t i = 0; i < m_arrEventHandlers.count;)
        if (m_arrEventHandlers[i].m_sName == name)
            m_arrEventHandlers.RemoveAt(i, false);
        else
            ++i;
}

void CQvEUIElement::ExecuteCallback(const char* name)
{
    if (!name)
        return;
    // A copy: a handler may change the list or delete the element.
    std::vector<tCallbackData> calls;
    for (uint32_t i = 0; i < m_arrEventHandlers.count; ++i)
        if (m_arrEventHandlers[i].m_sName == name)
            calls.push_back({m_arrEventHandlers[i].m_pfnFunction, m_arrEventHandlers[i].m_pUserData});
    const CQvEUIElementRef self(this);
    for (const tCallbackData& call : calls)
    {
        CQvEUIElement* alive = self.Get();
        if (!alive)
            return;
        call.function(alive, call.userData);
    }
}

namespace {

CQvEUIElement::SAttr& AttrSlot(TQvEDArray<CQvEUIElement::SAttr>& attrs, const char* name)
{
    for (uint32_t i = 0; i < attrs.count; ++i)
        if (attrs[i].m_sName == name)
            return attrs[i];
    CQvEUIElement::SAttr attr;
    attr.m_sName = name;
    attrs.Append(attr);
    return attrs[attrs.count - 1];
}

} // namespace

void CQvEUIElement::SetAttr(const char* name, const char* text)
{
    if (!name)
        return;
    SAttr& attr = AttrSlot(m_arrAttrs, name);
    attr.m_iValue = -1;
    attr.m_sText = text ? text : "";
    attr.m_pObject = nullptr;
    attr.m_szClass = nullptr;
    attr.m_tElement = CQvEUIElementRef();
    attr.m_bElement = false;
}

void CQvEUIElement::SetAttrNumber(const char* name, int64_t value)
{
    if (!name)
        return;
    SAttr& attr = AttrSlot(m_arrAttrs, name);
    attr.m_iValue = value;
    attr.m_sText = "";
    attr.m_pObject = nullptr;
    attr.m_szClass = nullptr;
    attr.m_tElement = CQvEUIElementRef();
    attr.m_bElement = false;
}

void CQvEUIElement::SetAttrObject(const char* name, void* object, const char* classTag)
{
    if (!name)
        return;
    SAttr& attr = AttrSlot(m_arrAttrs, name);
    attr.m_iValue = 0;
    attr.m_sText = "";
    attr.m_pObject = object;
    attr.m_szClass = classTag;
    attr.m_tElement = CQvEUIElementRef();
    attr.m_bElement = false;
}

void* CQvEUIElement::GetAttrObject(const char* name, const char* classTag) const
{
    const SAttr* attr = GetAttr(name);
    if (!attr || !attr->m_szClass || !classTag || std::strcmp(attr->m_szClass, classTag) != 0)
        return nullptr;
    return attr->m_bElement ? attr->m_tElement.Get() : attr->m_pObject;
}

void CQvEUIElement::SetAttrElement(const char* name, const CQvEUIElement* element, const char* classTag)
{
    if (!name)
        return;
    SAttr& attr = AttrSlot(m_arrAttrs, name);
    attr.m_iValue = 0;
    attr.m_sText = "";
    attr.m_pObject = nullptr;
    attr.m_szClass = classTag;
    attr.m_tElement = CQvEUIElementRef(element);
    attr.m_bElement = true;
}

bool CQvEUIElement::ExecuteCallbackSlot(int slot)
{
    if (slot < 0 || slot >= EVENT_COUNT || !m_bEventsEnabled || !m_aCallbacks[slot].function)
        return false;
    if (slot == OnLeftButtonRelease && m_sClickSound.Length() > 0)
        PlaySound(m_sClickSound.c_str());
    FireEvent(slot);
    return true;
}

bool CQvEUIElement::ExecuteCallbackFrom(const char* name, CQvEUIElement* sender)
{
    if (!name)
        return false;
    std::vector<tCallbackData> calls;
    for (uint32_t i = 0; i < m_arrEventHandlers.count; ++i)
        if (m_arrEventHandlers[i].m_sName == name)
            calls.push_back({m_arrEventHandlers[i].m_pfnFunction, m_arrEventHandlers[i].m_pUserData});
    if (calls.empty())
        return false;
    const CQvEUIElementRef self(this);
    const CQvEUIElementRef from(sender);
    for (const tCallbackData& call : calls)
    {
        if (!self.Get())
            break;
        call.function(from.Get(), call.userData);
    }
    return true;
}

const CQvEUIElement::SAttr* CQvEUIElement::GetAttr(const char* name) const
{
    if (!name)
        return nullptr;
    for (uint32_t i = 0; i < m_arrAttrs.count; ++i)
        if (m_arrAttrs[i].m_sName == name)
            return &m_arrAttrs[i];
    return nullptr;
}

// --- visual states ---

CQvEUIImage* CQvEUIElement::GetState(const char* name)
{
    if (!name)
        return nullptr;
    for (uint32_t i = 0; i < m_arrImages.count; ++i)
        if (m_arrImages[i].m_Name == name)
            return &m_arrImages[i];
    return nullptr;
}

CQvEUIImage& CQvEUIElement::GetOrCreateState(const char* name)
{
    if (CQvEUIImage* found = GetState(name))
        return *found;
    CQvEUIImage* image = m_arrImages.AddNew();
    image->Reset(name);
    // A new state of a role's name takes that role.
    const uint32_t index = m_arrImages.count - 1;
    if (index < 256 && name)
    {
        if (std::strcmp(name, "on") == 0)
            m_uOnImage = static_cast<uint8_t>(index);
        else if (std::strcmp(name, "over") == 0)
            m_uOverImage = static_cast<uint8_t>(index);
        else if (std::strcmp(name, "off") == 0)
            m_uOffImage = static_cast<uint8_t>(index);
    }
    return *image;
}

CQvEUIImage& CQvEUIElement::SetImageUnique(const char* name)
{
    for (uint32_t i = 1; i < m_arrImages.count; ++i)
        m_arrImages[i].Reset("");
    m_arrImages.SetCount(1);
    m_arrImages[0].Reset(name);
    m_uOnImage = m_uOverImage = m_uOffImage = 0;
    return m_arrImages[0];
}

bool CQvEUIElement::HasImage(const char* name) const
{
    return const_cast<CQvEUIElement*>(this)->GetState(name) != nullptr;
}

CQvEUIImage* CQvEUIElement::GetImageOrOn(const char* name)
{
    if (CQvEUIImage* found = GetState(name))
        return found;
    return m_uOnImage < m_arrImages.count ? &m_arrImages[m_uOnImage] : nullptr;
}

CQvEUIImage* CQvEUIElement::GetCurrentState()
{
    uint32_t index = m_uOnImage;
    if (!m_bEnabled)
        index = m_uOffImage;
    else if (IsOver())
        index = m_uOverImage;
    if (index >= m_arrImages.count)
        index = 0;
    return m_arrImages.count > 0 ? &m_arrImages[index] : nullptr;
}

bool CQvEUIElement::RemoveImage(const char* name)
{
    if (!name)
        return false;
    for (uint32_t i = 0; i < m_arrImages.count; ++i)
    {
        if (m_arrImages[i].m_Name != name)
            continue;
        m_arrImages.RemoveAt(i, false);
        // The slot left behind the last image lets go of its bitmaps now.
        m_arrImages.data[m_arrImages.count].Reset("");
        for (uint8_t* role : {&m_uOnImage, &m_uOverImage, &m_uOffImage})
        {
            if (*role == i)
                *role = 0;
            else if (*role > i)
                --*role;
        }
        return true;
    }
    return false;
}

void CQvEUIElement::SetImagesOnOverOff(const char* on, const char* over, const char* off)
{
    const char* names[3] = {on, over, off};
    uint8_t* roles[3] = {&m_uOnImage, &m_uOverImage, &m_uOffImage};
    for (int r = 0; r < 3; ++r)
        if (names[r])
            for (uint32_t i = 0; i < m_arrImages.count && i < 256; ++i)
                if (m_arrImages[i].m_Name == names[r])
                {
                    *roles[r] = static_cast<uint8_t>(i);
                    break;
                }
}

// --- text ---

void CQvEUIElement::SetCaption(const char* text)
{
    m_Caption = text ? text : "";
    // A written "\n" becomes a line break.
    m_Caption.Replace("\\n", "\n");
}

void CQvEUIElement::SetCaptionNumber(int32_t value) { SetCaption(CQvEString::FromFormat("%d", value).c_str()); }

void CQvEUIElement::SetTextFontTtf(const char* name, int32_t size)
{
    // The face is rasterised at the window's pixel size and scaled back to layout units, so text stays sharp;
    // never below the size small type stays readable at (a small window's captions grow a little instead).
    const float pixelsPerUnit = g_pQvEUI && g_pQvEUI->m_fScale[1] > 0.0f ? g_pQvEUI->m_fScale[1] : 1.0f;
    // A script may ask any size: no face is rasterised past kMaxTextPixels.
    const int64_t units = std::clamp<int64_t>(size, 0, kMaxTextPixels);
    int64_t pixels = std::llround(static_cast<double>(units) * pixelsPerUnit);
    if (pixels < kMinTextPixels && units > 0)
        pixels = std::min<int64_t>(kMinTextPixels, units * 4);
    pixels = std::clamp<int64_t>(pixels, 1, kMaxTextPixels);
    m_pFont = CQvEFont::GetTtf(name, static_cast<int32_t>(pixels));
    // A missing face is reported once by the font; the element keeps the default font.
    m_bFontMissing = false;
    if (!m_pFont)
        return;
    m_fTextScaleX = m_fTextScaleY = 1.0f / pixelsPerUnit;
}

void CQvEUIElement::SetTextParamsTtf(const char* name, int32_t size, const CQvEColor& colour)
{
    SetTextFontTtf(name, size);
    SetColor(colour.ToARGB());
}

void CQvEUIElement::SetColor(uint32_t argb)
{
    const CQvEColor colour(argb);
    for (const uint8_t role : {m_uOnImage, m_uOverImage, m_uOffImage})
        if (role < m_arrImages.count)
            m_arrImages[role].m_tTextColor = colour;
}

CQvEFont* CQvEUIElement::GetFont() const
{
    if (m_bFontMissing)
        return nullptr;
    if (m_pFont)
        return m_pFont;
    return g_pQvEUI ? g_pQvEUI->m_pDefaultFont : nullptr;
}

float CQvEUIElement::GetTextPixelWidth() const
{
    const CQvEFont* font = GetFont();
    if (!font)
        return 0.0f;
    float widest = 0.0f;
    for (const SLine& line : SplitLines(m_Caption.c_str()))
    {
        const float w = LineWidth(*font, m_Caption.c_str(), line);
        widest = w > widest ? w : widest;
    }
    return widest * m_fTextScaleX;
}

float CQvEUIElement::GetLineHeight(const CQvEFont& font) const
{
    if (std::bit_cast<uint32_t>(m_fLineHeight) != LINE_HEIGHT_UNSET)
        return m_fLineHeight;
    return font.GetLineHeight() * m_fTextScaleY;
}

void CQvEUIElement::MeasureCaption(float& width, float& height, const char* caption, const CQvEFont* font) const
{
    width = height = 0.0f;
    if (!caption || !*caption || !font)
        return;
    const float wrapAt =
        m_bCaptionWrap && m_fTextScaleX > 0.0f ? (m_fWidth - m_aPadding[0] - m_aPadding[2]) / m_fTextScaleX : 0.0f;
    const std::vector<SLine> lines = WrapLines(*font, caption, m_bCaptionWrap ? (wrapAt > 0.0f ? wrapAt : 1.0f) : 0.0f);
    for (const SLine& line : lines)
    {
        const float w = LineWidth(*font, caption, line) * m_fTextScaleX;
        width = w > width ? w : width;
    }
    height = static_cast<float>(lines.size()) * GetLineHeight(*font);
}

CQvEFont* CQvEUIElement::SetFont(const char* name)
{
    CQvEFont* font = g_pQvEUI ? g_pQvEUI->FindFont(name) : nullptr;
    if (font)
    {
        m_pFont = font;
        m_bFontMissing = false;
    }
    return font;
}

void CQvEUIElement::ResizeToCaption()
{
    const CQvEFont* font = GetFont();
    if (m_Caption.Length() == 0 || !font)
        return;
    float w = 0.0f, h = 0.0f;
    MeasureCaption(w, h, m_Caption.c_str(), font);
    if (!m_bCaptionWrap)
        m_fWidth = w + m_aPadding[0] + m_aPadding[2];
    m_fHeight = h + m_aPadding[1] + m_aPadding[3];
}

void CQvEUIElement::SetToolTip(const char* text, int32_t placement)
{
    m_sToolTip = text ? text : "";
    m_pfnToolTip = m_sToolTip.Length() >= 2 ? &CQvEUIElement::TextToolTip : nullptr;
    m_pToolTipData = nullptr;
    m_iToolTipPlacement = placement;
}

CQvEUIElement* CQvEUIElement::TextToolTip(CQvEUIElement* sender, void*)
{
    return CQvEUITooltip::MakeTextContent(sender);
}

CQvEEffectHandle CQvEUIElement::PlaySound(const char* name, uint32_t flags)
{
    if (!name || !*name || !g_pSoundManager)
        return CQvEEffectHandle();
    const CQvEString full = CQvEString::FromFormat("UI.%s", name);
    return g_pSoundManager->PlaySound(full.c_str(), 1.0f, flags != 0);
}

// --- animations ---

QvnAnim::CQvnAnimSequencerParallel* CQvEUIElement::AddAnimation(uint32_t* outId)
{
    QvnAnim::CQvnAnimSequencerParallel* sequencer = QvnAnim::CQvnAnimSequencerParallel::Create();
    const uint32_t id = AddAnimation(sequencer);
    if (outId)
        *outId = id;
    return sequencer;
}

uint32_t CQvEUIElement::AddAnimation(QvnAnim::CQvnAnimSequencer* sequencer)
{
    const uint32_t id = QvnAnim::RegisterHandler(this, sequencer);
    if (id)
        m_arrAnimIds.Append(id);
    return id;
}

void CQvEUIElement::StopAnimation(uint32_t id)
{
    for (uint32_t i = 0; i < m_arrAnimIds.count; ++i)
        if (m_arrAnimIds[i] == id)
        {
            m_arrAnimIds.RemoveAt(i, false);
            QvnAnim::StopHandler(id);
            return;
        }
}

void CQvEUIElement::StopAnimations()
{
    QvnAnim::StopHandlersOf(this);
    m_arrAnimIds.Free();
}

bool CQvEUIElement::IsAnimationRunning() const
{
    for (uint32_t i = 0; i < m_arrAnimIds.count; ++i)
        if (QvnAnim::IsHandlerRunning(m_arrAnimIds[i]))
            return true;
    return false;
}

// --- drawing ---

void CQvEUIElement::Draw()
{
    const CQvEBox2 box = GetAbsBox();
    const float alpha = GetAlphaInHierarchy();
    // The element's transform moves its corners; the caption follows the transformed box.
    CQvEVector2 corners[4] = {box.min, CQvEVector2(box.max.x, box.min.y), CQvEVector2(box.min.x, box.max.y), box.max};
    const bool transformed = !m_tTransform.IsIdentity();
    if (transformed)
        for (CQvEVector2& c : corners)
        {
            const float x = c.x, y = c.y;
            c.x = x * m_tTransform.m[0][0] + y * m_tTransform.m[1][0] + m_tTransform.m[3][0];
            c.y = x * m_tTransform.m[0][1] + y * m_tTransform.m[1][1] + m_tTransform.m[3][1];
        }
    SQvEUIDrawQuad quad;
    quad.scaleX = g_pQvEUI ? g_pQvEUI->m_fScale[0] : 1.0f;
    quad.scaleY = g_pQvEUI ? g_pQvEUI->m_fScale[1] : 1.0f;
    for (int i = 0; i < 4; ++i)
        quad.corners[i] = g_pQvEUI ? g_pQvEUI->LayoutToPixels(corners[i].x, corners[i].y) : corners[i];
    // Whole pixels of the drawn rectangle: the loading view places itself by them.
    m_aPixelRect[0] = static_cast<int32_t>(quad.corners[0].x);
    m_aPixelRect[1] = static_cast<int32_t>(quad.corners[0].y);
    m_aPixelRect[2] = static_cast<int32_t>(quad.corners[3].x - quad.corners[0].x);
    m_aPixelRect[3] = static_cast<int32_t>(quad.corners[3].y - quad.corners[0].y);
    if (m_bShadow)
        DrawShadow(quad, alpha);
    const CQvEUIImage* image = GetCurrentState();
    if (image)
        image->Draw(quad, alpha);
    CQvEColor text = image ? image->m_tTextColor : CQvEColor(1.0f, 1.0f, 1.0f, 1.0f);
    text.a *= alpha;
    CQvEBox2 textBox = box;
    if (transformed)
    {
        textBox = CQvEBox2(QV_FLOAT_MAX, QV_FLOAT_MAX, -QV_FLOAT_MAX, -QV_FLOAT_MAX);
        for (const CQvEVector2& c : corners)
            textBox.AddPoint(c);
    }
    DrawCaption(textBox, text);
}

void CQvEUIElement::DrawShadow(const SQvEUIDrawQuad& quad, float alpha)
{
    // The manager's shadow image, grown by the size factor and its margin, moved by the offset.
    const float margin = g_pQvEUI ? g_pQvEUI->m_fShadowMargin : 0.0f;
    const CQvEVector2 centre = quad.At(0.5f, 0.5f);
    const CQvEVector2 offset(m_vShadowOffset.x * quad.scaleX, m_vShadowOffset.y * quad.scaleY);
    SQvEUIDrawQuad shadow = quad;
    for (CQvEVector2& c : shadow.corners)
    {
        CQvEVector2 d = (c - centre) * m_fShadowSize;
        d.x += (d.x < 0.0f ? -margin : margin) * quad.scaleX;
        d.y += (d.y < 0.0f ? -margin : margin) * quad.scaleY;
        c = centre + d + offset;
    }
    if (g_pQvEUI && g_pQvEUI->m_pShadowImage)
    {
        g_pQvEUI->m_pShadowImage->Draw(shadow, alpha * m_fShadowAlpha);
        return;
    }
    // Without an image: a soft black box.
    CQvEUIImage plain;
    plain.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    plain.m_tColorFill = CQvEColor(0.0f, 0.0f, 0.0f, 0.35f);
    plain.m_iBorderWidth = 0;
    plain.Draw(shadow, alpha * m_fShadowAlpha);
}

void CQvEUIElement::DrawCaption(const CQvEBox2& box, const CQvEColor& colour)
{
    CQvEFont* font = GetFont();
    if (!font || m_Caption.Length() == 0 || colour.a <= 0.0f)
        return;
    const char* text = m_Caption.c_str();
    const float wrapAt = m_bCaptionWrap && m_fTextScaleX > 0.0f
                             ? (box.max.x - box.min.x - m_aPadding[0] - m_aPadding[2]) / m_fTextScaleX
                             : 0.0f;
    const std::vector<SLine> lines = WrapLines(*font, text, m_bCaptionWrap ? (wrapAt > 0.0f ? wrapAt : 1.0f) : 0.0f);
    const float lineHeight = GetLineHeight(*font);
    const float total = lineHeight * static_cast<float>(lines.size());
    float y = (box.min.y + box.max.y - total) * 0.5f;
    if (m_uTextGravityY & GRAVITY_TOP)
        y = box.min.y + m_aPadding[1];
    else if (m_uTextGravityY & GRAVITY_BOTTOM)
        y = box.max.y - m_aPadding[3] - total;
    const float sx = g_pQvEUI ? g_pQvEUI->m_fScale[0] : 1.0f;
    const float sy = g_pQvEUI ? g_pQvEUI->m_fScale[1] : 1.0f;
    const uint32_t argb = WithAlpha(colour, 1.0f);
    for (const SLine& line : lines)
    {
        const float w = LineWidth(*font, text, line) * m_fTextScaleX;
        float x = (box.min.x + box.max.x - w) * 0.5f;
        if (m_uTextGravityX & GRAVITY_LEFT)
            x = box.min.x + m_aPadding[0];
        else if (m_uTextGravityX & GRAVITY_RIGHT)
            x = box.max.x - m_aPadding[2] - w;
        if (line.last >= line.first)
        {
            const std::string part(text + line.first, static_cast<size_t>(line.last - line.first + 1));
            const CQvEVector2 at = g_pQvEUI ? g_pQvEUI->LayoutToPixels(x, y) : CQvEVector2(x, y);
            font->DrawString(at.x, at.y, part.c_str(), argb, m_fTextScaleX * sx, m_fTextScaleY * sy, 0);
        }
        y += lineHeight;
    }
}

// --- the editor's super button ---

void CQvEUISuperButton::OnArrowClick(CQvEUIElement* sender, void*)
{
    CQvEUISuperButton* button = sender ? dynamic_cast<CQvEUISuperButton*>(sender->m_pParent) : nullptr;
    if (!button)
        return;
    if (sender == button->m_pScrollLeft && button->m_uFirstVisible > 0)
    {
        --button->m_uFirstVisible;
        return;
    }
    // Unsigned like the counts; with no more options than shown the arrows
    // do not exist, and a right click can only move while options remain.
    if (sender == button->m_pScrollRight && button->m_uUnfoldedCount > button->m_uVisibleCount &&
        button->m_uFirstVisible < button->m_uUnfoldedCount - button->m_uVisibleCount)
        ++button->m_uFirstVisible;
}

void CQvEUISuperButton::OnNumberChange(CQvEUIElement* sender, void*)
{
    CQvEUISuperButton* button = sender ? dynamic_cast<CQvEUISuperButton*>(sender->m_pParent) : nullptr;
    auto* input = dynamic_cast<CQvEUIInputNumber*>(sender);
    if (!button || !input)
        return;
    TQvEDArray<unsigned char>& bytes = button->m_Value.m_arrBytes;
    if (bytes.count < 4)
        bytes.SetCountZeroed(4, true);
    // All 32 bits as they are, the no-value pattern included.
    std::memcpy(&bytes[0], &input->m_fValue, 4);
    button->FireEvent(OnChangeValue);
}

float CQvEUISuperButton::GetEditedValue() const
{
    if (m_aChildren.count == 0)
        return 0.0f;
    const CQvEUIElement* child = m_aChildren[0];
    if (child->m_iType == TYPE_SCROLL_BAR)
    {
        const auto* bar = static_cast<const CQvEUIScrollBar*>(child);
        return bar->m_fPosition + bar->m_fMinimum;
    }
    if (const auto* input = dynamic_cast<const CQvEUIInputNumber*>(child))
        return input->m_fValue;
    return 0.0f;
}
