#include "ui/QvEUIElement.h"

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

// A rectangle of layout units in pixels.
void ToPixels(const CQvEBox2& box, float* out)
{
    CQvEVector2 a = box.min, b = box.max;
    if (g_pQvEUI)
    {
        a = g_pQvEUI->LayoutToPixels(box.min.x, box.min.y);
        b = g_pQvEUI->LayoutToPixels(box.max.x, box.max.y);
    }
    out[0] = a.x;
    out[1] = a.y;
    out[2] = b.x;
    out[3] = b.y;
}

void FillRect(const float* px, uint32_t colour)
{
    g_t2DTools.AddRect(px[0], px[1], px[2], px[3], colour, colour, colour, colour, true);
}

// Images whose bitmap could not be had, reported once each.
void ReportMissingImage(const CQvEUIImage& image)
{
    static std::set<std::string> s_reported;
    const std::string name = image.m_Bitmap.c_str();
    if (s_reported.insert(name).second)
        TracePrintf("Imagen de interfaz sin textura: [%s]", name.c_str());
}

void DrawImage(const CQvEUIImage& image, const CQvEBox2& box, float alpha)
{
    float px[4];
    ToPixels(box, px);
    switch (image.m_uPaint)
    {
    case CQvEUIImage::PAINT_NONE: return;
    case CQvEUIImage::PAINT_BOX:
    case CQvEUIImage::PAINT_BOX_FILLED:
    case CQvEUIImage::PAINT_BOX_ROUNDED:
    {
        if (image.m_uPaint != CQvEUIImage::PAINT_BOX && image.m_tColorFill.a > 0.0f && image.m_fBlur == 0.0f)
            FillRect(px, WithAlpha(image.m_tColorFill, alpha));
        if (image.m_tColorBorder.a > 0.0f && image.m_iBorderWidth != 0)
        {
            const float sx = g_pQvEUI ? g_pQvEUI->m_fScale[0] : 1.0f;
            const float sy = g_pQvEUI ? g_pQvEUI->m_fScale[1] : 1.0f;
            const float w = static_cast<float>(image.m_iBorderWidth < 0 ? -image.m_iBorderWidth : image.m_iBorderWidth);
            const uint32_t c = WithAlpha(image.m_tColorBorder, alpha);
            const float top[4] = {px[0], px[1], px[2], px[1] + w * sy};
            const float bottom[4] = {px[0], px[3] - w * sy, px[2], px[3]};
            const float left[4] = {px[0], px[1] + w * sy, px[0] + w * sx, px[3] - w * sy};
            const float right[4] = {px[2] - w * sx, px[1] + w * sy, px[2], px[3] - w * sy};
            for (const float* r : {top, bottom, left, right})
                FillRect(r, c);
        }
        return;
    }
    default: break;
    }
    if (image.m_uPaint > CQvEUIImage::PAINT_BITMAP_BLEND2)
        return;
    if (!image.HasTexture())
    {
        ReportMissingImage(image);
        return;
    }
    // Textured quads are drawn at once: what was collected before goes first.
    g_t2DTools.Flush();
    const CQvEUIImage::SFrame& frame = image.m_arrFrames[0];
    const float tex[4] = {frame.m_tTexRect.min.x, frame.m_tTexRect.min.y, frame.m_tTexRect.max.x,
                          frame.m_tTexRect.max.y};
    const bool additive = image.m_uPaint == CQvEUIImage::PAINT_BITMAP_ADDITIVE;
    // Blend values as the device numbers them: source alpha, one, inverse source alpha, add.
    CQvE2DTools::DrawTexture(frame.m_tTexture, px, tex, WithAlpha(image.m_tColorFill, alpha), 5, additive ? 2 : 6, 1);
}

} // namespace

void CQvEUIElement::DrawImageIn(const CQvEUIImage& image, const CQvEBox2& box, float alpha)
{
    DrawImage(image, box, alpha);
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
        m_Caption = caption;
}

void CQvEUIElement::InitDefaults()
{
    m_pSelf = std::make_shared<CQvEUIElement*>(this);
    CQvEUIImage on;
    on.Reset("on");
    on.m_uPaint = CQvEUIImage::PAINT_NONE;
    m_arrImages.Append(on);
}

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
    // Aligned inside the parent: the same pivot on both sides.
    child->m_uPivot = child->m_uParentPivot = PivotOfGravity(gravityX, gravityY);
    child->m_vPos = CQvEVector2(x, y);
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

void CQvEUIElement::SetParentEx(CQvEUIElement* parent, bool keepAbsPosition)
{
    const CQvEVector2 abs = GetAbsPosition(m_uPivot);
    if (parent)
        parent->AddElement(this);
    else if (m_pParent)
        m_pParent->RemoveElement(this);
    if (keepAbsPosition && m_pParent == parent)
        SetAbsPosition(abs, m_uPivot, m_uParentPivot);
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
    for (const CQvEUIElement* p = m_pParent; p; p = p->m_pParent)
        if ((p->m_uFlags & FLAG_CLIP_CHILDREN) && !p->GetAbsBox().Contains(mouse))
            return false;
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

bool CQvEUIElement::IsFocusOnMe() const { return g_pQvEUI && g_pQvEUI->GetFocusElement() == this; }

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

void CQvEUIElement::SetAttr(const char* name, const char* text)
{
    if (!name)
        return;
    for (uint32_t i = 0; i < m_arrAttrs.count; ++i)
        if (m_arrAttrs[i].m_sName == name)
        {
            m_arrAttrs[i].m_sText = text ? text : "";
            return;
        }
    SAttr attr;
    attr.m_sName = name;
    attr.m_sText = text ? text : "";
    m_arrAttrs.Append(attr);
}

void CQvEUIElement::SetAttrNumber(const char* name, int64_t value)
{
    if (!name)
        return;
    for (uint32_t i = 0; i < m_arrAttrs.count; ++i)
        if (m_arrAttrs[i].m_sName == name)
        {
            m_arrAttrs[i].m_iValue = value;
            return;
        }
    SAttr attr;
    attr.m_sName = name;
    attr.m_iValue = value;
    m_arrAttrs.Append(attr);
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
    CQvEUIImage image;
    image.Reset(name);
    m_arrImages.Append(image);
    return m_arrImages[m_arrImages.count - 1];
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
    m_pFont = CQvEFont::GetTtf(name, size);
    m_bFontMissing = m_pFont == nullptr;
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

void CQvEUIElement::ResizeToCaption()
{
    const CQvEFont* font = GetFont();
    if (m_Caption.Length() == 0 || !font)
        return;
    const size_t lines = SplitLines(m_Caption.c_str()).size();
    m_fWidth = GetTextPixelWidth() + m_aPadding[0] + m_aPadding[2];
    m_fHeight = static_cast<float>(lines) * font->GetLineHeight() * m_fTextScaleY + m_aPadding[1] + m_aPadding[3];
}

void CQvEUIElement::SetToolTip(const char* text, int32_t placement)
{
    m_sToolTip = text ? text : "";
    m_pfnToolTip = m_sToolTip.Length() >= 2 ? &CQvEUIElement::TextToolTip : nullptr;
    m_pToolTipData = nullptr;
    m_iToolTipPlacement = placement;
}

// The mark of a text tooltip: the tooltip widget makes a label of the element's text.
void CQvEUIElement::TextToolTip(CQvEUIElement*, void*) {}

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
    const CQvEUIImage* image = GetCurrentState();
    if (image)
        DrawImage(*image, box, alpha);
    CQvEColor text = image ? image->m_tTextColor : CQvEColor(1.0f, 1.0f, 1.0f, 1.0f);
    text.a *= alpha;
    DrawCaption(box, text);
}

void CQvEUIElement::DrawCaption(const CQvEBox2& box, const CQvEColor& colour)
{
    CQvEFont* font = GetFont();
    if (!font || m_Caption.Length() == 0 || colour.a <= 0.0f)
        return;
    const char* text = m_Caption.c_str();
    const std::vector<SLine> lines = SplitLines(text);
    const float lineHeight = font->GetLineHeight() * m_fTextScaleY;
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
