#include "screens/widgets/QvnUICompositeButton.h"

#include "effects/QvEEffect.h"
#include "ui/QvEUI.h"

CQvnUICompositeButton::CQvnUICompositeButton() { m_sClickSound = "click"; }

CQvnUICompositeButton::CQvnUICompositeButton(const char* caption) : CQvEUIButton(caption) { m_sClickSound = "click"; }

CQvnUICompositeButton::CQvnUICompositeButton(float x, float y, float width, float height, const char* caption)
    : CQvEUIButton(x, y, width, height, caption)
{
    m_sClickSound = "click";
}

bool CQvnUICompositeButton::SaveImages(CQvEUIElement* element)
{
    const struct
    {
        const char* from;
        const char* to;
    } copies[] = {{"on", "btn_on"}, {"over", "btn_over"}, {"off", "btn_off"}};
    for (const auto& c : copies)
    {
        // A copy first: creating the saved state may move the images.
        const CQvEUIImage source = *element->GetImageOrOn(c.from);
        CQvEUIImage& saved = element->GetOrCreateState(c.to);
        saved = source;
    }
    return element->RemoveImage("over");
}

bool CQvnUICompositeButton::Init()
{
    m_iHoverCount = 0;
    m_bPressed = false;
    m_fHoverFactor = 0.0f;
    SetCallbackSlot(OnMouseMoveOnMe, nullptr, nullptr);
    bool result = false;
    for (uint32_t i = 0; i < m_aChildren.count; ++i)
    {
        CQvEUIElement* child = m_aChildren[i];
        child->SetEnabled(true);
        if (!child->HasAttr("disable_composite"))
        {
            child->SetCallbackSlot(OnLeftButtonPress, &OnChildPress, this);
            child->SetCallbackSlot(OnLeftButtonRelease, &OnChildRelease, this);
            child->SetCallbackSlot(OnEnterMouse, &OnMouseEnter, this);
            child->SetCallbackSlot(OnExitMouse, &OnMouseExit, this);
        }
        result = SaveImages(child);
    }
    SetCallbackSlot(OnEnterMouse, &OnMouseEnter, this);
    SetCallbackSlot(OnExitMouse, &OnMouseExit, this);
    result = SaveImages(this);
    return result;
}

void CQvnUICompositeButton::ResetImages()
{
    const auto restore = [](CQvEUIElement* e) {
        const struct
        {
            const char* from;
            const char* to;
        } copies[] = {{"btn_on", "on"}, {"btn_over", "over"}, {"btn_off", "off"}};
        for (const auto& c : copies)
            if (const CQvEUIImage* saved = e->GetState(c.from))
            {
                const CQvEUIImage source = *saved;
                e->GetOrCreateState(c.to) = source;
            }
        e->SetImagesOnOverOff("on", "over", "off");
    };
    restore(this);
    for (uint32_t i = 0; i < m_aChildren.count; ++i)
        restore(m_aChildren[i]);
}

void CQvnUICompositeButton::OnChildPress(CQvEUIElement*, void* composite)
{
    auto* self = static_cast<CQvnUICompositeButton*>(composite);
    self->m_bPressed = true;
    self->FireEvent(OnLeftButtonPress);
}

void CQvnUICompositeButton::OnChildRelease(CQvEUIElement*, void* composite)
{
    auto* self = static_cast<CQvnUICompositeButton*>(composite);
    self->m_bPressed = false;
    if (!self->m_aCallbacks[OnLeftButtonRelease].function || !self->m_bEventsEnabled)
        return;
    if (self->m_sClickSound.Length() > 0)
        self->PlaySound(self->m_sClickSound.c_str());
    self->FireEvent(OnLeftButtonRelease);
}

void CQvnUICompositeButton::OnMouseEnter(CQvEUIElement*, void* composite)
{
    ++static_cast<CQvnUICompositeButton*>(composite)->m_iHoverCount;
}

void CQvnUICompositeButton::OnMouseExit(CQvEUIElement*, void* composite)
{
    auto* self = static_cast<CQvnUICompositeButton*>(composite);
    if (self->m_iHoverCount > 0)
        --self->m_iHoverCount;
    if (self->m_iHoverCount == 0)
        self->m_bPressed = false;
}

bool CQvnUICompositeButton::IsPressed() const { return CQvEUIButton::IsPressed() || m_bPressed; }

void CQvnUICompositeButton::RecomputeOn(CQvEUIElement* element) const
{
    const CQvEUIImage* on = element->GetState("btn_on");
    const CQvEUIImage* over = element->GetState("btn_over");
    const CQvEUIImage* off = element->GetState("btn_off");
    if (!on || !over || !off)
        return;
    CQvEUIImage image;
    if (element->m_bEnabled)
        image.Blend(*on, *over, m_fHoverFactor);
    else
        image = *off;
    element->GetOrCreateState("on") = image;
}

void CQvnUICompositeButton::FrameMove(float dt)
{
    CQvEUIButton::FrameMove(dt);
    const CQvEUIElement* under = g_pQvEUI ? g_pQvEUI->GetElementUnderMouse() : nullptr;
    const float before = m_fHoverFactor;
    if (m_iHoverCount > 0 && under && IsInHierarchy(under))
        m_fHoverFactor = m_fHoverFactor + 0.25f < 1.0f ? m_fHoverFactor + 0.25f : 1.0f;
    else
        m_fHoverFactor = m_fHoverFactor - 0.05f > 0.0f ? m_fHoverFactor - 0.05f : 0.0f;
    if (m_fHoverFactor == before)
        return;
    for (uint32_t i = 0; i < m_aChildren.count; ++i)
        RecomputeOn(m_aChildren[i]);
    RecomputeOn(this);
}

void CQvnUICompositeButton::SetEnabled(bool enabled)
{
    // The element's own operation hands the focus on when it is disabled.
    CQvEUIElement::SetEnabled(enabled);
    const auto showOn = [](CQvEUIElement* e) {
        if (const CQvEUIImage* saved = e->GetState("btn_on"))
        {
            const CQvEUIImage copy = *saved;
            e->GetOrCreateState("on") = copy;
        }
    };
    showOn(this);
    for (uint32_t i = 0; i < m_aChildren.count; ++i)
    {
        m_aChildren[i]->SetEnabled(enabled);
        showOn(m_aChildren[i]);
    }
}
