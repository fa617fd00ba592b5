#include "ui/controls/QvEUIButton.h"

#include "ui/QvEUI.h"
#include "ui/QvEUIBoxLook.h"

CQvEUIButton::CQvEUIButton() : CQvEUIElement(TYPE_BUTTON) { InitButton(); }

CQvEUIButton::CQvEUIButton(const char* caption) : CQvEUIElement(TYPE_BUTTON)
{
    InitButton();
    SetCaption(caption);
    ResizeToCaption();
}

CQvEUIButton::CQvEUIButton(float x, float y, float width, float height, const char* caption)
    : CQvEUIElement(x, y, width, height, nullptr, TYPE_BUTTON)
{
    InitButton();
    SetCaption(caption);
}

void CQvEUIButton::InitButton()
{
    m_iType = TYPE_BUTTON;
    SetFont("Round18");
    const struct
    {
        const char* name;
        CQvEColor fill, border, text;
    } looks[] = {
        {"on", CQvEColor(0.10f, 0.24f, 0.45f, 1.0f), CQvEColor(0.55f, 0.70f, 0.90f, 1.0f), CQvEColor(1, 1, 1, 1)},
        {"over", CQvEColor(0.18f, 0.38f, 0.66f, 1.0f), CQvEColor(0.80f, 0.90f, 1.0f, 1.0f), CQvEColor(1, 1, 1, 1)},
        {"off", CQvEColor(0.25f, 0.25f, 0.28f, 1.0f), CQvEColor(0.40f, 0.40f, 0.42f, 1.0f),
         CQvEColor(0.6f, 0.6f, 0.6f, 1.0f)},
    };
    for (const auto& look : looks)
        SetBoxLook(*this, look.name, look.fill, look.border, 1, look.text);
    SetImagesOnOverOff("on", "over", "off");
}

bool CQvEUIButton::IsPressed() const
{
    return m_bEnabled && IsVisibleInHierarchy() && g_pQvEUI && g_pQvEUI->m_bLeftDown && IsMouseOnMeIgnoringChildren();
}
