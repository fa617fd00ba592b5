#include "screens/assistant/QvnUISIPFrame.h"

#include "assistant/QvnSIP.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "game/QvnScreenLink.h"
#include "game/QvnUser.h"
#include "screens/QvnUI.h"
#include "screens/assistant/QvnSIPStaff.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/widgets/QvnUIMediaJugador.h"
#include "ui/controls/QvEUICheckBox.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace {

// The assistant is still one of a user's: a frame outlives no game.
CQvnSIP* LiveAssistant(CQvnSIP* sip)
{
    if (!sip || !g_pQvnMain)
        return nullptr;
    for (CQvnUser* user : g_pQvnMain->m_vecUsers)
        if (user && user->GetSIP() == sip)
            return sip;
    return nullptr;
}

} // namespace

CQvnUISIPFrame::CQvnUISIPFrame(IQvnScreen* screen)
{
    m_fWidth = 495.0f;
    m_fHeight = 82.0f;
    CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr;
    m_pSIP = user ? user->GetSIP() : nullptr;
    m_pScreen = screen;
    CQvEUIImage& on = GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    on.m_tColorFill = CQvEColor(0.0f, 0.0f, 0.0f, 187.0f / 255.0f);
    on.m_tColorBorder = on.m_tColorFill;
    on.m_iBorderWidth = 0;

    const CQvEString name = screen ? screen->m_sScreenName : CQvEString();
    const int32_t category = QvnSIPScreenCategory(screen);
    CQvEUIIcon* picture = QvnSIPStaffPicture(category);
    picture->m_fWidth = 76.0f;
    picture->m_fHeight = 76.0f;
    picture->m_vPos = CQvEVector2(2.0f, 0.0f);
    picture->m_uPivot = ALIGN_MIDDLE_LEFT;
    picture->m_uParentPivot = ALIGN_MIDDLE_LEFT;
    picture->m_bEnabled = false;
    AddElement(picture);
    QvnSIPAddLabel(this, CQvnMain::GetNombreEmpleado(category), 24, 92.0f, 24.0f);

    if (category != 4)
    {
        if (CQvnEmpleado* staff = QvnSIPStaffMember(category))
        {
            QvnSIPAddLabel(this, staff->GetDatos().nombre, 16, 92.0f, 4.0f);
            CQvEUILabel* level =
                QvnSIPAddLabel(this, CQvnMain::GetNombreEmpleadoTipo(category, staff->GetSubtipo()), 20, -8.0f, 24.0f);
            level->m_uPivot = ALIGN_TOP_RIGHT;
            level->m_uParentPivot = ALIGN_TOP_RIGHT;
            level->m_uTextGravityX = GRAVITY_RIGHT;
            level->m_uTextGravityY = GRAVITY_BOTTOM;
            auto* stars = new CQvnUIMediaJugador(kSIPStarsScale);
            stars->SetValue(staff->GetDatos().calidad, kSIPStarsScale);
            // The row of stars ends 5 units above the frame's bottom edge (the frame stands 2 above the
            // window's): its pictures are taller than the scaled background they are laid on.
            const CQvEBox2 row = stars->GetRelBoxHierarchy();
            stars->m_vPos = CQvEVector2(92.0f, -5.0f - (row.max.y - row.min.y - stars->m_fHeight));
            stars->m_uPivot = ALIGN_BOTTOM_LEFT;
            stars->m_uParentPivot = ALIGN_BOTTOM_LEFT;
            AddElement(stars);
        }
    }

    if (!screen || !CQvnSIP::CanBeAutomated(name.c_str()))
        return;
    m_pCheckBox = new CQvEUICheckBox();
    // The size of the check pictures: a box of the toolkit's has none of its own.
    m_pCheckBox->m_fWidth = 24.0f;
    m_pCheckBox->m_fHeight = 24.0f;
    m_pCheckBox->SetChecked(m_pSIP && m_pSIP->IsAutomated(name.c_str()));
    m_pCheckBox->SetCallbackSlot(OnChangeValue, &OnAutoChanged, this);
    const CQvEString tipKey = CQvEString::FromFormat("ICONO_SIP_AUTO_%s", name.c_str());
    m_pCheckBox->SetToolTip(Translate(tipKey.c_str()));
    m_pCheckBox->m_vPos = CQvEVector2(-23.0f, -21.0f);
    m_pCheckBox->m_uPivot = ALIGN_CENTRE;
    m_pCheckBox->m_uParentPivot = ALIGN_BOTTOM_RIGHT;
    AddElement(m_pCheckBox);
    CQvEUILabel* label = QvnSIPAddLabel(this, Translate("ICONO_SIP_AUTO"), 15, -84.0f, -23.0f);
    label->m_uPivot = ALIGN_CENTRE;
    label->m_uParentPivot = ALIGN_BOTTOM_RIGHT;
}

void CQvnUISIPFrame::OnAutoChanged(CQvEUIElement* checkBox, void* frame)
{
    auto* self = static_cast<CQvnUISIPFrame*>(frame);
    CQvnSIP* sip = LiveAssistant(self->m_pSIP);
    if (!sip || !self->m_pScreen)
        return;
    const bool ticked = static_cast<CQvEUICheckBox*>(checkBox)->IsChecked();
    sip->SetAutomated(self->m_pScreen->m_sScreenName.c_str(), ticked);
    if (!ticked || !g_pQvnMain)
        return;
    // The current screen's staff member does its work at once; its refresh builds the screen again, this
    // frame with it.
    auto* current = dynamic_cast<CQvnUIScreen*>(g_pQvnMain->GetCurrentScreen());
    if (!current)
        return;
    if (CQvnUser* user = g_pQvnMain->GetCurrentUser())
        current->RunAutomatedTask(user);
    current->Refresh();
}
