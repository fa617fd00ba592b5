#include "screens/widgets/QvnUIRoundButton.h"

#include "screens/QvnUI.h"
#include "ui/QvEUI.h"
#include "ui/controls/QvEUIIcon.h"

namespace {

const char* const kRoundPictures[CQvnUIRoundButton::STYLE_COUNT][2] = {
    {"general\\btn_round", "general\\btn_round_over"},       {"general\\btn_cerrar", "general\\btn_cerrar_over"},
    {"general\\btn_help", "general\\btn_help_over"},         {"general\\btn_plus", "general\\btn_plus_over"},
    {"general\\btn_aceptar", "general\\btn_aceptar_over"},   {"general\\btn_cancelar", "general\\btn_cancelar_over"},
    {"general\\btn_finanzas", "general\\btn_finanzas_over"}, {"general\\btn_negociar", "general\\btn_negociar_over"},
    {"general\\btn_buscar", "general\\btn_buscar_over"},     {"general\\btn_aforo", "general\\btn_aforo_over"},
    {"general\\btn_cambiar", "general\\btn_cambiar_over"},   {"general\\btn_editor", "general\\btn_editor_over"},
};

const CQvEColor kRoundWhite(1.0f, 1.0f, 1.0f, 1.0f);
const CQvEColor kRoundGrey(0.4705882f, 0.4705882f, 0.4705882f, 1.0f);

int32_t KnownStyle(int32_t style) { return style < 0 || style >= CQvnUIRoundButton::STYLE_COUNT ? 0 : style; }

} // namespace

CQvnUIRoundButton::CQvnUIRoundButton(int32_t style, const CQvEString& caption, float scale)
{
    // The picture gives the size once; each Set scales the size it finds.
    QvnUI::SetImageAndSize(this, "on", kRoundPictures[KnownStyle(style)][0], kRoundWhite);
    Set(style, caption, scale);
}

void CQvnUIRoundButton::Set(int32_t style, const CQvEString& caption, float scale)
{
    style = KnownStyle(style);
    QvnUI::SetImage(this, "on", kRoundPictures[style][0], kRoundWhite);
    QvnUI::SetImage(this, "over", kRoundPictures[style][1], kRoundWhite);
    const CQvEUIImage on = *GetState("on");
    CQvEUIImage& off = GetOrCreateState("off");
    off = on;
    off.m_tColorFill = kRoundGrey;
    SetImagesOnOverOff("on", "over", "off");
    m_fWidth *= scale;
    m_fHeight *= scale;
    if (m_pCaptionLabel)
    {
        if (g_pQvEUI)
            g_pQvEUI->RemoveElement(m_pCaptionLabel, true, true);
        else
        {
            RemoveElement(m_pCaptionLabel);
            delete m_pCaptionLabel;
        }
        m_pCaptionLabel = nullptr;
    }
    if (caption.Length() > 0)
    {
        auto* label = new CQvEUIIcon;
        label->InitIcon();
        label->SetFont("hn18");
        label->SetTextScale(0.9f, 0.9f);
        label->SetColor(0xFFFFFFFFu);
        label->GetOrCreateState("over").m_tTextColor = CQvEColor(0.6313726f, 0.7882353f, 0.9215686f, 1.0f);
        label->GetOrCreateState("off").m_tTextColor = kRoundGrey;
        label->SetEnabled(true);
        AddElement(label);
        m_pCaptionLabel = label;
        SetCaption(caption.c_str());
    }
    Init();
}

void CQvnUIRoundButton::SetCaption(const char* text)
{
    if (!m_pCaptionLabel)
        return;
    m_pCaptionLabel->SetCaption(text);
    m_pCaptionLabel->ResizeToCaption();
    QvnUI::SetPositionWithPivot(m_pCaptionLabel, m_fWidth * 0.5f, 6.0f, CQvEUIElement::ALIGN_BOTTOM_CENTRE);
}
