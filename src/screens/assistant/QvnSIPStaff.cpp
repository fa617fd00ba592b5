#include "screens/assistant/QvnSIPStaff.h"

#include "assistant/QvnSIP.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "screens/QvnUI.h"
#include "screens/frame/QvnUIScreen.h"
#include "ui/QvnAnim.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

CQvnEmpleado* QvnSIPStaffMember(int32_t category)
{
    if (category < 0 || category > 4 || !g_pQvnMain)
        return nullptr;
    CQvnUser* user = g_pQvnMain->GetCurrentUser();
    return user ? user->GetEmpleado(static_cast<uint32_t>(category)) : nullptr;
}

CQvEUIIcon* QvnSIPStaffPicture(int32_t category)
{
    auto* icon = new CQvEUIIcon();
    QvnUI::SetImageAndSize(icon, "on", CQvnSIP::GetStaffPicture(category), kSIPWhite);
    return icon;
}

int32_t QvnSIPScreenCategory(IQvnScreen* screen)
{
    if (!screen)
        return 4;
    const auto* ui = dynamic_cast<CQvnUIScreen*>(screen);
    return ui ? ui->GetCategory() : CQvnSIP::CATEGORY_NONE;
}

QvnAnim::FloatInterpolator QvnSIPEasing() { return QvnAnim::SCubicBezier(); }

CQvEUILabel* QvnSIPAddLabel(CQvEUIElement* parent, const CQvEString& text, int32_t size, float x, float y)
{
    auto* label = new CQvEUILabel(text.c_str());
    QvnUI::SetTextParamsTtf(label, "LatoRegular", size, kSIPWhite);
    label->m_vPos = CQvEVector2(x, y);
    label->m_bEnabled = false;
    parent->AddElement(label);
    return label;
}
