#include "screens/scr/club/QvnClubScreens.h"

#include "assistant/QvnSIP.h"
#include "core/QvEString.h"
#include "core/QvETranslate.h"
#include "game/QvnUser.h"
#include "screens/QvnUI.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIImage.h"
#include "ui/controls/QvEUILabel.h"

namespace QvnClubScreens {

const CQvEColor kGrey(221.0f / 255.0f, 221.0f / 255.0f, 221.0f / 255.0f, 1.0f);

CQvEColor Rgb255(int r, int g, int b, int a)
{
    return CQvEColor(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
                     static_cast<float>(a) / 255.0f);
}

CQvEUIElement* MakePanel(float x, float y, float width, float height, const CQvEColor& fill, const CQvEColor& border,
                         int32_t borderWidth)
{
    auto* panel = new CQvEUIElement();
    panel->m_vPos = CQvEVector2(x, y);
    panel->m_fWidth = width;
    panel->m_fHeight = height;
    CQvEUIImage& on = panel->GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    on.m_tColorFill = fill;
    on.m_tColorBorder = border;
    on.m_iBorderWidth = borderWidth;
    panel->SetEnabled(false);
    return panel;
}

CQvEUILabel* MakeLabel(const CQvEString& text, const char* font, int32_t size, const CQvEColor& colour)
{
    auto* label = new CQvEUILabel(text.c_str());
    QvnUI::SetTextParamsTtf(label, font, size, colour);
    label->FitToText();
    label->SetEnabled(false);
    return label;
}

CQvEString UpperText(const char* key)
{
    CQvEString text;
    text.AssignUpper(CQvEString(Translate(key)));
    return text;
}

void AddNotice(CQvnUser* user, uint32_t id)
{
    if (CQvnSIP* sip = user ? user->GetSIP() : nullptr)
        sip->AddMessage(id, CQvnSIP::CParams(), false);
}

void DropTooltip()
{
    CQvEUIElement* tip = g_pQvEUI ? g_pQvEUI->m_pTipElement : nullptr;
    if (!tip)
        return;
    tip->SetVisible(false);
    tip->SetEnabled(false);
    g_pQvEUI->m_pTipElement = nullptr;
}

} // namespace QvnClubScreens
