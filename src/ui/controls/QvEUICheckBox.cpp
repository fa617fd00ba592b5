#include "ui/controls/QvEUICheckBox.h"

#include "effects/QvEEffect.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIBoxLook.h"

namespace {

constexpr uint8_t kEnter = 0x0D;
// Space between the box and the caption.
constexpr float kCaptionGap = 6.0f;

} // namespace

CQvEUICheckBox::CQvEUICheckBox() : CQvEUIElement(TYPE_CHECK_BOX) { InitCheckBox(); }

CQvEUICheckBox::CQvEUICheckBox(float x, float y, float width, float height, const char* caption)
    : CQvEUIElement(x, y, width, height, nullptr, TYPE_CHECK_BOX)
{
    InitCheckBox();
    SetCaption(caption);
}

void CQvEUICheckBox::InitCheckBox()
{
    m_iType = TYPE_CHECK_BOX;
    m_uTextGravityX = GRAVITY_LEFT;
    m_uTextGravityY = GRAVITY_CENTRE;
    const CQvEColor border(0.80f, 0.85f, 0.95f, 1.0f);
    const CQvEColor empty(0.08f, 0.10f, 0.16f, 1.0f);
    const CQvEColor ticked(0.25f, 0.70f, 0.35f, 1.0f);
    const struct
    {
        const char* name;
        CQvEColor fill;
        float light;
    } looks[] = {
        {"unchecked_on", empty, 1.0f}, {"unchecked_over", empty, 1.25f}, {"unchecked_off", empty, 0.6f},
        {"checked_on", ticked, 1.0f},  {"checked_over", ticked, 1.25f},  {"checked_off", ticked, 0.6f},
    };
    for (const auto& look : looks)
    {
        const float text = look.light > 0.9f ? 1.0f : 0.6f;
        SetBoxLook(*this, look.name,
                   CQvEColor(look.fill.r * look.light, look.fill.g * look.light, look.fill.b * look.light, 1.0f),
                   border, 2, CQvEColor(text, text, text, 1.0f));
    }
    GetOrCreateState("over");
    GetOrCreateState("off");
    SetImagesOnOverOff("on", "over", "off");
    m_bChecked = false;
    ShowImages();
}

void CQvEUICheckBox::ShowImages()
{
    const char* const prefix = m_bChecked ? "checked_" : "unchecked_";
    for (const char* role : {"off", "on", "over"})
    {
        const CQvEString source = CQvEString(prefix) + role;
        const CQvEUIImage* from = GetState(source.c_str());
        CQvEUIImage* to = GetState(role);
        if (from && to)
        {
            // The copy keeps the role's own name.
            const CQvEString name = to->m_Name;
            *to = *from;
            to->m_Name = name;
        }
    }
}

void CQvEUICheckBox::SetChecked(bool checked, bool)
{
    if (checked == m_bChecked)
        return;
    m_bChecked = checked;
    ShowImages();
}

void CQvEUICheckBox::Toggle()
{
    const CQvEUIElementRef self(this);
    SetChecked(!m_bChecked);
    PlaySound("checkbox");
    if (g_pQvEUI)
        g_pQvEUI->SetFocusElement(this);
    if (!self.Get() || !m_bEnabled)
        return;
    if (m_aCallbacks[OnLeftButtonRelease].function && m_bEventsEnabled && m_sClickSound.Length() > 0)
        PlaySound(m_sClickSound.c_str());
    FireEvent(OnLeftButtonRelease);
    // The click handler may have deleted the box.
    if (self.Get())
        FireEvent(OnChangeValue);
}

bool CQvEUICheckBox::OnInput(const SQvEUIInput& input)
{
    if (!m_bEnabled)
        return false;
    // A left release over the box: the click.
    if (input.m_iKind == 1 && input.m_uKey == 0 && input.m_uFlags == 0 && IsMouseOnMeIgnoringChildren())
    {
        Toggle();
        return true;
    }
    if (input.m_iKind == 2 && input.m_uKey == kEnter && input.m_uFlags == 0 && IsFocusOnMe())
    {
        Toggle();
        return true;
    }
    return false;
}

void CQvEUICheckBox::Draw()
{
    const CQvEBox2 box = GetAbsBox();
    const float alpha = GetAlphaInHierarchy();
    const float side = box.max.y - box.min.y;
    const CQvEUIImage* image = GetCurrentState();
    if (image)
        DrawImageIn(*image, CQvEBox2(box.min.x, box.min.y, box.min.x + side, box.max.y), alpha);
    CQvEColor text = image ? image->m_tTextColor : CQvEColor(1.0f, 1.0f, 1.0f, 1.0f);
    text.a *= alpha;
    DrawCaption(CQvEBox2(box.min.x + side + kCaptionGap, box.min.y, box.max.x, box.max.y), text);
}
