#include "screens/widgets/inputs/QvnUIColorEditor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "screens/QvnUI.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/widgets/inputs/QvnUISlider.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIBoxLook.h"
#include "ui/controls/QvEUIInputText.h"
#include "ui/controls/QvEUILabel.h"

CQvnUIColorEditor* CQvnUIColorEditor::s_pOpen = nullptr;

namespace {

const CQvEColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const CQvEColor kGrey(0.5f, 0.5f, 0.5f, 1.0f);
constexpr float kSquareSize = 90.0f;

CQvEColor Channel(int channel)
{
    return CQvEColor(channel == 0 ? 1.0f : 0.0f, channel == 1 ? 1.0f : 0.0f, channel == 2 ? 1.0f : 0.0f, 1.0f);
}

void Tint(CQvEUIElement* element, const CQvEColor& colour)
{
    if (CQvEUIImage* image = element ? element->GetState("on") : nullptr)
        image->m_tColorFill = colour;
}

} // namespace

SQvnHsv QvnRgbToHsv(const CQvEColor& c)
{
    const float maxc = std::max({c.r, c.g, c.b});
    const float minc = std::min({c.r, c.g, c.b});
    SQvnHsv out;
    out.v = maxc;
    const float delta = maxc - minc;
    if (maxc <= 0.0f || delta <= 0.0f)
        return out;
    out.s = delta / maxc;
    float h = 0.0f;
    if (c.r >= maxc)
        h = (c.g - c.b) / delta;
    else if (c.g >= maxc)
        h = 2.0f + (c.b - c.r) / delta;
    else
        h = 4.0f + (c.r - c.g) / delta;
    h /= 6.0f;
    out.h = h < 0.0f ? h + 1.0f : h;
    return out;
}

CQvEColor QvnHsvToRgb(const SQvnHsv& hsv)
{
    const float v = hsv.v;
    if (hsv.s <= 0.0f)
        return CQvEColor(v, v, v, 1.0f);
    const float h = (hsv.h >= 1.0f ? 0.0f : hsv.h) * 6.0f;
    const int sector = std::clamp(static_cast<int>(h), 0, 5);
    const float f = h - static_cast<float>(sector);
    const float p = v * (1.0f - hsv.s);
    const float q = v * (1.0f - hsv.s * f);
    const float t = v * (1.0f - hsv.s * (1.0f - f));
    switch (sector)
    {
    case 0: return CQvEColor(v, t, p, 1.0f);
    case 1: return CQvEColor(q, v, p, 1.0f);
    case 2: return CQvEColor(p, v, t, 1.0f);
    case 3: return CQvEColor(p, q, v, 1.0f);
    case 4: return CQvEColor(t, p, v, 1.0f);
    default: return CQvEColor(v, p, q, 1.0f);
    }
}

CQvnUIColorEditor::CQvnUIColorEditor()
{
    m_fWidth = 33.0f;
    m_fHeight = 15.0f;
    SetBoxLook(*this, "on", m_tColor, kGrey, 1, kWhite);
    SetBoxLook(*this, "over", kWhite, m_tColor, 1, kWhite);
    SetImagesOnOverOff("on", "over", "on");
    SetCallbackSlot(OnLeftButtonRelease, &OnSwatchClick, this);

    // The pop-up, left of the swatch and hidden until opened.
    m_pPopup = new CQvEUIElement(0.0f, 0.0f, 380.0f, 130.0f, "");
    m_pPopup->m_Name = "color_popup";
    SetBoxLook(*m_pPopup, "on", CQvEColor(0.07451f, 0.070588f, 0.062745f, 1.0f), kGrey, 1, kWhite);
    m_pPopup->m_uPivot = ALIGN_MIDDLE_RIGHT;
    m_pPopup->m_uParentPivot = ALIGN_MIDDLE_LEFT;
    m_pPopup->m_vPos = CQvEVector2(-10.0f, 0.0f);
    auto* inner = new CQvEUIElement(0.0f, 12.0f, 240.0f, 106.0f, "");
    inner->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
    m_pPopup->AddElement(inner);
    const char* const kNames[3] = {"R", "G", "B"};
    for (int i = 0; i < 3; ++i)
    {
        const float y = 25.0f + 30.0f * static_cast<float>(i);
        auto* label = new CQvEUILabel(kNames[i]);
        QvnUI::SetTextParamsTtf(label, "LatoRegular", 16, kWhite);
        label->ResizeToCaption();
        label->SetEnabled(false);
        QvnUI::SetPositionWithPivot(label, 10.0f, y, ALIGN_MIDDLE_LEFT);
        inner->AddElement(label);
        auto* slider = new CQvnUISlider(Channel(i));
        slider->SetRange(0.0f, 1.0f, 1.0f);
        QvnUI::SetImage(slider, "on", "general\\editor_gradient", Channel(i));
        slider->m_Name = CQvEString("color_slider_") + kNames[i];
        QvnUI::SetPositionWithPivot(slider, 30.0f, y, ALIGN_MIDDLE_LEFT);
        slider->SetCallbackSlot(OnChangeValue, &OnChannelMoved, this);
        inner->AddElement(slider);
        auto* input = new CQvEUIInputText("255");
        input->m_Name = CQvEString("color_input_") + kNames[i];
        input->m_fWidth = 44.0f;
        input->m_fHeight = 22.0f;
        input->m_iMaxChars = 3;
        input->SetAllowSet(CQvEUIInputText::ALLOW_DIGITS);
        SetBoxLook(*input, "on", kWhite, kGrey, 1, CQvEColor(0.0f, 0.0f, 0.0f, 1.0f));
        QvnUI::SetTextParamsTtf(input, "LatoRegular", 16, CQvEColor(0.0f, 0.0f, 0.0f, 1.0f));
        QvnUI::SetPositionWithPivot(input, 236.0f, y, ALIGN_MIDDLE_RIGHT);
        input->SetCallbackSlot(OnChangeValue, &OnInputChanged, this);
        inner->AddElement(input);
        m_apSliders[i] = slider;
        m_apInputs[i] = input;
    }
    m_pSquare = new CQvEUIIcon(250.0f, 10.0f, kSquareSize * 1.3f, kSquareSize, "");
    m_pSquare->m_Name = "color_square";
    QvnUI::SetImage(m_pSquare, "on", "general\\color_map", kWhite);
    m_pSquare->SetCallbackSlot(OnMouseMoveOnMe, &OnSquareMove, this);
    m_pSquare->SetCallbackSlot(OnLeftButtonPress, &OnSquareMove, this);
    m_pPopup->AddElement(m_pSquare);
    m_pMarker = new CQvEUIElement(0.0f, 0.0f, 3.0f, 3.0f, "");
    SetBoxLook(*m_pMarker, "on", kWhite, CQvEColor(0.0f, 0.0f, 0.0f, 1.0f), 1, kWhite);
    m_pMarker->SetEnabled(false);
    m_pSquare->AddElement(m_pMarker);
    m_pValue = new CQvnUISlider(kWhite);
    m_pValue->m_Name = "color_value";
    m_pValue->SetRange(0.0f, 1.0f, 1.0f);
    QvnUI::SetImage(m_pValue, "on", "general\\editor_gradient", kWhite);
    m_pValue->m_fWidth = 128.0f;
    m_pValue->m_fHeight = 18.0f;
    m_pValue->m_vPos = CQvEVector2(250.0f, 10.0f + kSquareSize + 5.0f);
    m_pValue->SetCallbackSlot(OnChangeValue, &OnValueMoved, this);
    m_pPopup->AddElement(m_pValue);
    m_pPopup->SetVisible(false);
    AddElement(m_pPopup);
    m_tPopup = CQvEUIElementRef(m_pPopup);
    SetColor(m_tColor);
}

CQvnUIColorEditor::~CQvnUIColorEditor()
{
    if (s_pOpen == this)
        s_pOpen = nullptr;
    // An open pop-up stands on the screen: it goes with the swatch.
    CQvEUIElement* popup = m_tPopup.Get();
    if (popup && popup->m_pParent != this)
    {
        if (popup->m_pParent)
            popup->m_pParent->RemoveElement(popup);
        if (g_pQvEUI)
            g_pQvEUI->RemoveElement(popup, true, true);
        else
            delete popup;
    }
}

void CQvnUIColorEditor::SetColor(const CQvEColor& colour)
{
    m_tColor = CQvEColor(std::clamp(colour.r, 0.0f, 1.0f), std::clamp(colour.g, 0.0f, 1.0f),
                         std::clamp(colour.b, 0.0f, 1.0f), colour.a);
    m_tHsv = QvnRgbToHsv(m_tColor);
    if (CQvEUIImage* on = GetState("on"))
        on->m_tColorFill = m_tColor;
    if (CQvEUIImage* over = GetState("over"))
    {
        over->m_tColorBorder = m_tColor;
        over->m_tColorFill = kWhite;
    }
    m_bUpdating = true;
    const float channels[3] = {m_tColor.r, m_tColor.g, m_tColor.b};
    for (int i = 0; i < 3; ++i)
    {
        m_apInputs[i]->SetCaption(CQvEString::FromFormat("%d", static_cast<int>(channels[i] * 255.0f)));
        m_apSliders[i]->Set(channels[i], false);
    }
    m_pValue->Set(m_tHsv.v, false);
    Tint(m_pValue, QvnHsvToRgb(SQvnHsv{m_tHsv.h, m_tHsv.s, 1.0f}));
    QvnUI::SetPositionWithPivot(m_pMarker, m_pSquare->m_fWidth * m_tHsv.h, m_pSquare->m_fHeight * (1.0f - m_tHsv.s),
                                ALIGN_CENTRE);
    m_bUpdating = false;
}

void CQvnUIColorEditor::Edit(const CQvEColor& colour)
{
    SetColor(colour);
    FireEvent(OnChangeValue);
}

bool CQvnUIColorEditor::IsOpen() const { return s_pOpen == this && m_tPopup.Get() && m_pPopup->m_bVisible; }

void CQvnUIColorEditor::Open()
{
    if (s_pOpen && s_pOpen != this)
        s_pOpen->Close();
    if (!m_tPopup.Get())
        return;
    s_pOpen = this;
    // Over everything else of the screen while open: its screen's last child, where it stands now.
    CQvEUIElement* top = m_pParent;
    while (top && !dynamic_cast<CQvnUIScreen*>(top) && top->m_pParent)
        top = top->m_pParent;
    m_pPopup->SetVisible(true);
    if (top)
        m_pPopup->SetParentEx(top, true);
}

void CQvnUIColorEditor::Close()
{
    if (s_pOpen == this)
        s_pOpen = nullptr;
    if (!m_tPopup.Get())
        return;
    if (m_pPopup->m_pParent != this)
    {
        m_pPopup->SetParentEx(this, false);
        m_pPopup->m_uPivot = ALIGN_MIDDLE_RIGHT;
        m_pPopup->m_uParentPivot = ALIGN_MIDDLE_LEFT;
        m_pPopup->m_vPos = CQvEVector2(-10.0f, 0.0f);
    }
    m_pPopup->SetVisible(false);
}

bool CQvnUIColorEditor::OnInput(const SQvEUIInput& input) { return CQvEUIIcon::OnInput(input); }

void CQvnUIColorEditor::FrameMove(float dt)
{
    CQvEUIIcon::FrameMove(dt);
    if (!IsOpen() || !g_pQvEUI || !g_pQvEUI->m_bLeftPressed)
        return;
    if (!m_pPopup->IsMouseOnMe() && !IsMouseOnMeIgnoringChildren())
    {
        Close();
        g_pQvEUI->m_bLeftPressed = false;
    }
}

void CQvnUIColorEditor::OnSwatchClick(CQvEUIElement*, void* editor)
{
    auto* self = static_cast<CQvnUIColorEditor*>(editor);
    if (self->IsOpen())
        self->Close();
    else
        self->Open();
}

void CQvnUIColorEditor::OnChannelMoved(CQvEUIElement*, void* editor)
{
    auto* self = static_cast<CQvnUIColorEditor*>(editor);
    if (self->m_bUpdating)
        return;
    self->Edit(CQvEColor(self->m_apSliders[0]->GetValue(), self->m_apSliders[1]->GetValue(),
                         self->m_apSliders[2]->GetValue(), 1.0f));
}

void CQvnUIColorEditor::OnInputChanged(CQvEUIElement*, void* editor)
{
    auto* self = static_cast<CQvnUIColorEditor*>(editor);
    if (self->m_bUpdating)
        return;
    float channels[3];
    for (int i = 0; i < 3; ++i)
        channels[i] =
            static_cast<float>(std::clamp(std::atoi(self->m_apInputs[i]->m_Caption.c_str()), 0, 255)) / 255.0f;
    self->Edit(CQvEColor(channels[0], channels[1], channels[2], 1.0f));
}

void CQvnUIColorEditor::OnValueMoved(CQvEUIElement*, void* editor)
{
    auto* self = static_cast<CQvnUIColorEditor*>(editor);
    if (self->m_bUpdating)
        return;
    self->Edit(QvnHsvToRgb(SQvnHsv{self->m_tHsv.h, self->m_tHsv.s, self->m_pValue->GetValue()}));
}

void CQvnUIColorEditor::OnSquareMove(CQvEUIElement*, void* editor)
{
    auto* self = static_cast<CQvnUIColorEditor*>(editor);
    if (!self->IsOpen() || !g_pQvEUI || !g_pQvEUI->m_bLeftDown)
        return;
    const CQvEVector2 at = g_pQvEUI->m_vMouse - self->m_pSquare->GetAbsPosition();
    const float w = self->m_pSquare->m_fWidth, h = self->m_pSquare->m_fHeight;
    if (w <= 0.0f || h <= 0.0f)
        return;
    const SQvnHsv hsv{std::clamp(at.x / w, 0.0f, 1.0f), 1.0f - std::clamp(at.y / h, 0.0f, 1.0f),
                      self->m_pValue->GetValue()};
    self->Edit(QvnHsvToRgb(hsv));
}
