#include "screens/assistant/QvnSIPDialog.h"

#include "assistant/QvnAssistantView.h"
#include "club/staff/QvnEmpleado.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "screens/QvnAnimUI.h"
#include "screens/QvnUI.h"
#include "screens/assistant/QvnSIPStaff.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUIMediaJugador.h"
#include "screens/widgets/QvnUIShield.h"
#include "ui/QvEUI.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace {

constexpr float kDialogWidth = 626.0f;
constexpr float kDialogHeight = 383.0f;
constexpr float kGrowSeconds = 0.25f;

// The interface's dialogs of the assistant, for the model below the screens.
class CQvnSIPDialogView : public IQvnAssistantView
{
public:
    void ShowDialog(const CQvEString& text, int32_t category) override
    {
        if (!g_pQvEUI)
            return;
        new CQvnSIPDialog(text, category);
        g_pQvEUI->ForgetStalePopup();
    }
};

CQvnSIPDialogView g_tDialogView;

const bool s_bInstalled = [] {
    QvnSetAssistantView(&g_tDialogView);
    return true;
}();

} // namespace

CQvnSIPDialog::CQvnSIPDialog(const CQvEString& text, int32_t category)
    : CQvnUIBoxWindow(kDialogWidth, kDialogHeight, CQvEString(), false)
{
    SetEnabledCancelKey(true);
    CQvnUIShine::Add(this, -47.0f, true);

    m_pPicture = QvnSIPStaffPicture(category);
    m_pPicture->m_vPos = CQvEVector2(7.0f, 7.0f);
    AddElement(m_pPicture);
    CQvEString title;
    title.AssignUpper(CQvnMain::GetNombreEmpleado(category));
    m_pJobTitle = QvnSIPAddLabel(this, title, 26, 190.0f, 27.0f);
    // The board speaks as a body: no name and no stars.
    if (category != 4)
    {
        if (CQvnEmpleado* staff = QvnSIPStaffMember(category))
        {
            m_pStaffName = QvnSIPAddLabel(this, staff->GetDatos().nombre, 17, 192.0f, 7.0f);
            m_pStars = new CQvnUIMediaJugador(kSIPStarsScale);
            m_pStars->SetValue(staff->GetDatos().calidad, kSIPStarsScale);
            m_pStars->m_vPos = CQvEVector2(193.0f, 64.0f);
            AddElement(m_pStars);
        }
    }

    m_pText = new CQvEUILabel(text.c_str());
    m_pText->SetTextParamsTtf("LatoRegular", 21, kSIPTextGrey);
    m_pText->m_fWidth = 560.0f;
    m_pText->m_fHeight = 85.0f;
    // A long text keeps to the label's width.
    m_pText->m_bCaptionWrap = true;
    m_pText->m_vPos = CQvEVector2(-15.0f, 8.0f);
    m_pText->m_uPivot = ALIGN_TOP_RIGHT;
    m_pText->m_uParentPivot = ALIGN_MIDDLE_RIGHT;
    m_pText->m_uTextGravityX = GRAVITY_RIGHT;
    m_pText->m_uTextGravityY = GRAVITY_CENTRE;
    AddElement(m_pText);

    m_pOk = new CQvnUIBoxButton(Translate("MSG_BOX_OK"));
    m_pOk->m_Name = "sip_ok";
    m_pOk->m_vPos = CQvEVector2(-15.0f, -15.0f);
    m_pOk->m_uPivot = ALIGN_BOTTOM_RIGHT;
    m_pOk->m_uParentPivot = ALIGN_BOTTOM_RIGHT;
    m_pOk->SetCallbackSlot(OnLeftButtonRelease, &OnOk, this);
    AddElement(m_pOk);

    if (!g_pQvEUI)
        return;
    g_pQvEUI->AddElement(this);
    const CQvEVector2 mouse = g_pQvEUI->m_vMouse;
    const CQvEVector2 centre(g_pQvEUI->m_fReferenceWidth * 0.5f, g_pQvEUI->m_fReferenceHeight * 0.5f);
    AddAnimation()->InitFrom(
        QvnAnim::MakeTween<float>(QvnAnim::UI::TranslateAndScaleAbs(this, mouse, centre), 0.0f, 1.0f, QvnSIPEasing())
            ->SetTime(kGrowSeconds));
    // The first frame already shows the start of the growth.
    QvnAnim::UI::TranslateAndScaleAbs(this, mouse, centre).Apply(0.0f);
}

void CQvnSIPDialog::Close(bool fade, bool destroy)
{
    if (IsClosing())
        return;
    const CQvEUIElementRef alive(this);
    Hide();
    if (alive.Get())
        CQvnUIBoxWindow::Close(fade, destroy);
}

void CQvnSIPDialog::Hide()
{
    if (m_bHidden)
        return;
    m_bHidden = true;
    SetVisible(false);
    ExecuteCallback("window_close");
}

void CQvnSIPDialog::OnOk(CQvEUIElement*, void* dialog)
{
    auto* self = static_cast<CQvnSIPDialog*>(dialog);
    const CQvEUIElementRef alive(self);
    self->Close(true);
    if (alive.Get())
        self->ExecuteCallback("accept");
}
