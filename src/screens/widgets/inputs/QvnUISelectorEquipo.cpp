#include "screens/widgets/inputs/QvnUISelectorEquipo.h"

#include "club/QvnEquipo.h"
#include "club/QvnFinanzasEquipo.h"
#include "core/QvETextFormat.h"
#include "core/QvETranslate.h"
#include "screens/QvnImageAtlas.h"
#include "screens/QvnUI.h"
#include "screens/widgets/QvnUIMediaJugador.h"
#include "screens/widgets/QvnUIShield.h"
#include "screens/widgets/QvnUITeamFrame.h"
#include "ui/QvEUI.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace {

int32_t s_iSelectorType = -1;

const char kSelectorCardImage[] = "mercado\\frame_seleccion_equipos";
constexpr float kSelectorNameWidth = 115.0f;
// The widest shield a card holds: centred 25 past the end of the right card's name (520 + 115), it keeps
// two units of room.
constexpr float kShieldRoom = 46.0f;

CQvEUIElement* MakeSelector() { return new CQvnUISelectorEquipo(); }
CQvEUIElement* CopySelector(const CQvEUIElement& source)
{
    return new CQvnUISelectorEquipo(static_cast<const CQvnUISelectorEquipo&>(source).m_pEquipo);
}

// A label of the card's text at a point of it, placed by one of its pivots.
CQvEUILabel* AddSelectorText(CQvEUIElement* card, const CQvEString& text, const char* font, float x, float y,
                             uint32_t pivot)
{
    CQvEUILabel* label = CQvnImageAtlas::CreateLabel(text.c_str(), font);
    label->SetEnabled(false);
    QvnUI::SetPositionWithPivot(label, x, y, pivot);
    card->AddElement(label);
    return label;
}

// The club's name (or the surprise text) in its 115-wide box, shrunk to fit.
void AddSelectorName(CQvEUIElement* card, const CQvEString& text, float x, float height, bool highlighted)
{
    auto* label = new CQvEUILabel(x, -13.0f, kSelectorNameWidth, height, text.c_str());
    CQvnImageAtlas::ApplyTextStyle(label, "hn22");
    label->m_vPos = CQvEVector2(x, -13.0f);
    label->m_fWidth = kSelectorNameWidth;
    label->m_fHeight = height;
    label->SetEnabled(false);
    if (highlighted)
        QvnUI::SetTextColor(label, CQvEColor(1.0f, 1.0f, 1.0f, 0.4f));
    const float width = label->GetTextPixelWidth();
    if (width > kSelectorNameWidth)
        label->SetTextScale((kSelectorNameWidth - 6.0f) / width, (kSelectorNameWidth - 6.0f) / width);
    card->AddElement(label);
}

} // namespace

int32_t CQvnUISelectorEquipo::GetTypeId()
{
    return QvnUI::RegisterElementType(s_iSelectorType, "CQvnUISelectorEquipo", &MakeSelector, &CopySelector);
}

CQvnUISelectorEquipo::CQvnUISelectorEquipo(CQvnEquipo* club) : m_pEquipo(club)
{
    m_iType = GetTypeId();
    m_Name = "selector_equipo";
    GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
    Build(true, false);
}

const char* CQvnUISelectorEquipo::DivisionKey(uint32_t division)
{
    switch (division)
    {
    case 0: return "SCR_MAPA_EQUIPOS_DIVISION_1";
    case 1: return "SCR_MAPA_EQUIPOS_DIVISION_2";
    default: return "SCR_MAPA_EQUIPOS_DIVISION_3";
    }
}

int64_t CQvnUISelectorEquipo::BudgetMillions(CQvnEquipo* club, bool useCash)
{
    if (!club)
        return 0;
    if (useCash && club->GetUser() && club->GetFinanzas())
        return club->GetFinanzas()->GetDineroCaja() / 1000000;
    return static_cast<int64_t>(club->GetPresupuestoInicial());
}

void CQvnUISelectorEquipo::Build(bool left, bool highlighted)
{
    while (m_aChildren.count > 0)
    {
        CQvEUIElement* child = m_aChildren[m_aChildren.count - 1];
        RemoveElement(child);
        if (g_pQvEUI)
            g_pQvEUI->RemoveElement(child, true, true);
        else
            delete child;
    }
    auto* background = new CQvEUIIcon;
    background->InitIcon();
    QvnUI::SetImage(background, "on", kSelectorCardImage, CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    // The card's frame at the size its layout is drawn for, whatever the picture's.
    background->m_fWidth = kWidth;
    background->m_fHeight = kHeight;
    if (!left)
        background->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_BITMAP_MIRROR_X;
    background->SetEnabled(false);
    AddElement(background);
    m_fWidth = background->m_fWidth;
    m_fHeight = background->m_fHeight;
    const float h = background->m_fHeight;
    const float nameX = left ? 35.0f : 520.0f;

    CQvnEquipo* club = m_pEquipo;
    if (!club || club->m_iId == -1)
    {
        AddSelectorName(this, Translate("SCR_NPARTIDA_EQUIPO_SORPRESA"), nameX, h, highlighted);
        return;
    }

    auto* back = new CQvnUITeamBackFrame(club, true, false);
    back->SetEnabled(false);
    if (left)
        background->AddElementAt(back, GRAVITY_LEFT, GRAVITY_CENTRE, 0.0f, 0.0f);
    else
        background->AddElementAt(back, GRAVITY_RIGHT, GRAVITY_CENTRE, 0.0f, 0.0f);

    auto* shield = new CQvnUIShield(club, 1);
    shield->SetEnabled(false);
    // Centred on the card's edge, clear of the club's name on either card.
    shield->FitInto(kShieldRoom, h);
    QvnUI::SetPositionWithPivot(shield, left ? 0.0f : 660.0f, h / 2.0f, ALIGN_CENTRE);
    AddElement(shield);

    AddSelectorName(this, club->m_sNombreLargo, nameX, h, highlighted);

    auto* stars = new CQvnUIMediaJugador(0.6666667f);
    stars->SetTeamValue(club->GetCalidadMovil(), 0.6666667f);
    QvnUI::SetPositionWithPivot(stars, left ? 94.0f : 579.0f, h / 2.0f, ALIGN_CENTRE);
    AddElement(stars);

    const float s = (h - 20.0f) / 3.0f;
    const float y1 = s / 2.0f + 10.0f;
    const float y2 = y1 + s;
    const float y3 = y2 + s;
    const float titleX = left ? 165.0f : 495.0f;
    const float valueX = left ? 246.0f : 414.0f;
    const uint32_t pivot = left ? ALIGN_MIDDLE_LEFT : ALIGN_MIDDLE_RIGHT;
    AddSelectorText(this, Translate("SCR_MAPA_EQUIPOS_DIVISION"), "hn18", titleX, y1, pivot);
    AddSelectorText(this, Translate(DivisionKey(club->m_uDivision)), "hn18", valueX, y1, pivot);
    AddSelectorText(this, Translate("SCR_MAPA_EQUIPOS_OBJETIVO"), "hn18", titleX, y2, pivot);
    AddSelectorText(this, club->GetObjetivoTextShort(), "hn18", valueX, y2, pivot);
    AddSelectorText(this, Translate("SCR_MAPA_EQUIPOS_PRESUPUESTO"), "hn18", titleX, y3, pivot);
    const CQvEString budget = QvEFormatChecked("SCR_MAPA_EQUIPOS_PRESUP_VAL", Translate("SCR_MAPA_EQUIPOS_PRESUP_VAL"),
                                               {BudgetMillions(club, left)});
    AddSelectorText(this, budget, "hn18", valueX, y3, pivot);

    static const char* const kLines[] = {"SCR_MAPA_EQUIPOS_DEF", "SCR_MAPA_EQUIPOS_MED", "SCR_MAPA_EQUIPOS_DEL"};
    static const float kLeftX[] = {453.0f, 533.0f, 610.0f};
    static const float kRightX[] = {207.0f, 127.0f, 50.0f};
    for (int32_t line = 0; line < 3; ++line)
    {
        const float x = left ? kLeftX[line] : kRightX[line];
        AddSelectorText(this, Translate(kLines[line]), "hn18", x, y1, ALIGN_CENTRE);
        const int32_t value = static_cast<int32_t>(club->GetCalidadLinea(line + 1) * 100.0f);
        AddSelectorText(this, CQvEString::FromFormat("%d", value), "hn22", x, 50.0f, ALIGN_CENTRE);
    }
}

void CQvnUISelectorEquipo::FitTo(float width)
{
    if (width > 0.0f && m_fWidth > width)
        ScaleRecursive(width / m_fWidth);
}
