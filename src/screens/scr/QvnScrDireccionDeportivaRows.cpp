// The rows of the sporting director's offers table: an entry's player, his
// attributes, the money involved, the state of the negotiation and the
// row's buttons; the first free row's big buttons.
#include <algorithm>

#include "Lua/Lua/LuaParams.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnMoney.h"
#include "club/offers/QvnOferta.h"
#include "club/staff/QvnDirectorDeportivo.h"
#include "core/QvETextFormat.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "screens/QvnImageAtlas.h"
#include "screens/QvnUI.h"
#include "screens/scr/QvnDirectorParts.h"
#include "screens/scr/QvnScrDireccionDeportiva.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUIMediaJugador.h"
#include "screens/widgets/QvnUIShield.h"
#include "screens/widgets/pitch/QvnUIMiniCampo.h"
#include "screens/windows/QvnTransferRules.h"
#include "ui/QvEUIFrame.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace {

constexpr float kOfferRowWidth = 1600.0f;
constexpr float kOfferRowHeight = 115.0f;
constexpr uint32_t kOfferAccepted = CQvnOferta::STATE_ACEPTADA;
const CQvEColor kOfferHover(1.0f, 0.0f, 0.0f, 1.0f);

CQvEString OfferText(const char* key) { return CQvEString(Translate(key)); }

// A frame of the size that does not clip and takes no input.
CQvEUIFrame* OfferBlock(float width, float height)
{
    auto* frame = new CQvEUIFrame(0.0f, 0.0f, width, height, "");
    frame->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
    frame->m_uFlags &= ~CQvEUIElement::FLAG_CLIP_CHILDREN;
    frame->SetEnabled(false);
    return frame;
}

// An icon of the atlas at its image's size, taking no input.
CQvEUIIcon* OfferIcon(const char* name, const CQvEColor& colour)
{
    auto* icon = new CQvEUIIcon();
    icon->InitIcon();
    QvnUI::SetImageAndSize(icon, "on", name, colour);
    icon->SetEnabled(false);
    return icon;
}

// The salary the player has, when his terms are known.
CQvEString OfferSalary(const CQvnJugador* jugador)
{
    return jugador->m_iFicha == 0 ? OfferText("SCR_DIRECCIONDEPORTIVA_MONEY_NO_FICHA")
                                  : FormatCurrency(jugador->m_iFicha);
}

CQvnUIBoxButton* OfferRowButton(const CQvEString& caption, int32_t icon, uint32_t row, CQvEUIElement::tCallback onClick,
                                void* descriptor)
{
    auto* button = new CQvnUIBoxButton(caption, false, false, icon);
    button->SetAttrNumber("index", row);
    button->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, onClick, descriptor);
    return button;
}

} // namespace

CQvnUITablaDescOfertas::CQvnUITablaDescOfertas(CQvnEquipo* equipo) : m_pEquipo(equipo) {}

uint32_t CQvnUITablaDescOfertas::CountEntries() const
{
    uint32_t n = 0;
    if (m_pEquipo)
        for (const CQvnOferta* o : m_pEquipo->m_arrOfertas)
            n += o && o->m_iState != static_cast<int32_t>(kOfferAccepted) ? 1u : 0u;
    return n;
}

uint32_t CQvnUITablaDescOfertas::GetNumFilas()
{
    // Seven rows as the screen was drawn for; an entry past them gets a row of its own in the scroll.
    return std::max(kRows, CountEntries());
}

CQvnOferta* CQvnUITablaDescOfertas::GetOfertaFila(uint32_t row) const
{
    if (!m_pEquipo)
        return nullptr;
    uint32_t seen = 0;
    for (CQvnOferta* o : m_pEquipo->m_arrOfertas)
    {
        if (!o || o->m_iState == static_cast<int32_t>(kOfferAccepted))
            continue;
        if (seen++ == row)
            return o;
    }
    return nullptr;
}

CQvnOferta* CQvnUITablaDescOfertas::OfertaOf(const CQvEUIElement* element) const
{
    const int64_t index = QvnUI::GetAttrNumber(element, "index", -1);
    // A number a script or a stale element carries may be anything.
    if (index < 0 || index >= static_cast<int64_t>(CountEntries()))
        return nullptr;
    return GetOfertaFila(static_cast<uint32_t>(index));
}

void CQvnUITablaDescOfertas::PushRowArgs(CLuaParams& call, uint32_t) { LuaPushObject(call, m_pEquipo, "Equipo"); }

bool CQvnUITablaDescOfertas::IsKnown(CQvnJugador* jugador, CQvnEquipo* club)
{
    if (!jugador)
        return false;
    if (jugador->m_bCedible || jugador->m_bTransferible || (club && jugador->m_iEquipo == club->m_iId))
        return true;
    const CQvnEmpleadoDirectorDeportivo* director = QvnTransfer::Director();
    return director && director->GetNivelAnalisis(jugador) >= 1;
}

void CQvnUITablaDescOfertas::OnRowFilled(uint32_t row, CQvEUIElement* element, bool isRowFrame)
{
    // Only the row itself: the table's drag copies are never made, its rows do not move.
    if (!isRowFrame || !element)
        return;
    element->m_fWidth = kOfferRowWidth;
    element->m_fHeight = kOfferRowHeight;
    if (CQvnOferta* oferta = GetOfertaFila(row))
    {
        element->m_Name = CQvEString::FromFormat("fila_oferta_%u", row);
        BuildEntry(row, element, oferta);
    }
    else if (row == CountEntries())
    {
        element->m_Name = "fila_oferta_libre";
        BuildFreeRow(element);
    }
}

// --- the blocks -------------------------------------------------------------------------------

CQvEUIElement* CQvnUITablaDescOfertas::CreateMoneyBlock(const CQvEString& title, const CQvEString& caption,
                                                        const CQvEString& value)
{
    CQvEUIFrame* frame = OfferBlock(267.0f, 57.5f);
    QvnDirectorUI::Place(QvnDirectorUI::Label(frame, title, "LatoRegular", 14, QvnDirectorUI::kBlue), -15.0f, 9.0f,
                         CQvEUIElement::ALIGN_TOP_RIGHT, CQvEUIElement::ALIGN_TOP_RIGHT);
    CQvEUILabel* shown = QvnDirectorUI::Label(frame, value, "LatoBlack", 23, QvnDirectorUI::kWhite);
    shown->m_Name = "valor";
    QvnDirectorUI::Place(shown, -16.0f, 50.0f, CQvEUIElement::ALIGN_BOTTOM_RIGHT, CQvEUIElement::ALIGN_TOP_RIGHT);
    CQvEUILabel* label = QvnDirectorUI::Label(frame, caption, "LatoRegular", 14, QvnDirectorUI::kGrey);
    label->m_Name = "caption";
    QvnDirectorUI::Place(label, -16.0f - shown->m_fWidth - 4.0f, 50.0f, CQvEUIElement::ALIGN_BOTTOM_RIGHT,
                         CQvEUIElement::ALIGN_TOP_RIGHT);
    return frame;
}

CQvEUIElement* CQvnUITablaDescOfertas::CreateValueBlock(const CQvEString& caption, const CQvEString& value, bool left)
{
    CQvEUIFrame* frame = OfferBlock(150.0f, 54.0f);
    const uint32_t pivot = left ? CQvEUIElement::ALIGN_TOP_LEFT : CQvEUIElement::ALIGN_TOP_RIGHT;
    const uint32_t parentPivot = left ? CQvEUIElement::ALIGN_BOTTOM_LEFT : CQvEUIElement::ALIGN_BOTTOM_RIGHT;
    CQvEUILabel* label = QvnDirectorUI::Label(frame, caption, "LatoRegular", 14, QvnDirectorUI::kBlue);
    label->m_Name = "caption";
    QvnDirectorUI::Place(label, 0.0f, -52.0f, pivot, parentPivot);
    CQvEUILabel* shown = QvnDirectorUI::Label(frame, value, "LatoBlack", 22, QvnDirectorUI::kWhite);
    shown->m_Name = "valor";
    QvnDirectorUI::Place(shown, 0.0f, -39.0f, pivot, parentPivot);
    return frame;
}

CQvEUIElement* CQvnUITablaDescOfertas::CreateStateBlock(const CQvEString& caption, const CQvEString& text,
                                                        const CQvEColor& colour)
{
    CQvEUIFrame* frame = OfferBlock(210.0f, 54.0f);
    CQvEUILabel* label = QvnDirectorUI::Label(frame, caption, "LatoRegular", 14, QvnDirectorUI::kBlue);
    label->m_Name = "caption";
    QvnDirectorUI::Place(label, 0.0f, -52.0f, CQvEUIElement::ALIGN_TOP_RIGHT, CQvEUIElement::ALIGN_BOTTOM_RIGHT);
    CQvEUILabel* shown = QvnDirectorUI::Label(frame, text, "LatoRegular", 14, colour);
    shown->m_Name = "valor";
    shown->m_fWidth = 205.0f;
    shown->m_fHeight = 30.0f;
    shown->m_uTextGravityX = CQvEUIElement::GRAVITY_RIGHT;
    shown->m_uTextGravityY = CQvEUIElement::GRAVITY_TOP;
    QvnDirectorUI::Place(shown, 0.0f, -37.0f, CQvEUIElement::ALIGN_TOP_RIGHT, CQvEUIElement::ALIGN_BOTTOM_RIGHT);
    return frame;
}

// --- an entry ---------------------------------------------------------------------------------

void CQvnUITablaDescOfertas::BuildEntry(uint32_t row, CQvEUIElement* e, CQvnOferta* o)
{
    CQvnJugador* p = g_pQvnMain ? g_pQvnMain->GetJugador(static_cast<int32_t>(o->m_uJugador)) : nullptr;
    if (!p)
        return;
    CQvnEquipo* c = g_pQvnMain->GetEquipo(p->m_iEquipo);

    auto* background = new CQvEUIIcon(0.0f, 0.0f, kOfferRowWidth, kOfferRowHeight, "");
    QvnUI::SetFlatColour(background, QvnDirectorUI::kPanelBlack);
    background->SetEnabled(false);
    e->AddElement(background);

    auto* pitch = new CQvnUIMiniCampo(p, 1.0f, "alineacion\\campito", true);
    pitch->m_vPos = CQvEVector2(8.0f, 9.0f);
    pitch->SetEnabled(false);
    e->AddElement(pitch);

    CQvnUIBoxButton* player = OfferRowButton(CQvEString(), CQvnUIBoxButton::E_NONE, row, &ShowPlayerWindow, this);
    player->m_Name = CQvEString::FromFormat("oferta_jugador_%u", row);
    player->m_fWidth = 50.0f;
    player->m_fHeight = 50.0f;
    player->m_vPos = CQvEVector2(232.0f, 10.0f);
    e->AddElement(player);
    static const char* const kHeads[] = {"general\\playerhead_por", "general\\playerhead_def",
                                         "general\\playerhead_med", "general\\playerhead_del"};
    CQvEUIIcon* head = OfferIcon(kHeads[std::clamp(p->GetPosicion(), 0, 3)], QvnDirectorUI::kWhite);
    QvnDirectorUI::Place(head, 0.0f, 0.0f, CQvEUIElement::ALIGN_CENTRE, CQvEUIElement::ALIGN_CENTRE);
    player->AddElement(head);
    CQvEUIIcon* flap = OfferIcon("general\\flap_triangle", QvnDirectorUI::kWhite);
    QvnDirectorUI::Place(flap, 0.0f, 0.0f, CQvEUIElement::ALIGN_BOTTOM_RIGHT, CQvEUIElement::ALIGN_BOTTOM_RIGHT);
    player->AddElement(flap);

    const char* ageKey = "SCR_DIRECCIONDEPORTIVA_EDAD";
    QvnUI::SetPositionWithPivot(QvnDirectorUI::Label(e, QvEFormatChecked(ageKey, Translate(ageKey), {p->GetEdad()}),
                                                     "LatoRegular", 17, QvnDirectorUI::kGrey),
                                229.0f, 6.0f, CQvEUIElement::ALIGN_TOP_RIGHT);
    QvnUI::SetPositionWithPivot(
        QvnDirectorUI::Label(e,
                             OfferText(p->m_bExtracomunitario ? "SCR_DIRECCIONDEPORTIVA_NO_COMUNITARIO"
                                                              : "SCR_DIRECCIONDEPORTIVA_COMUNITARIO"),
                             "LatoRegular", 17, QvnDirectorUI::kGrey),
        229.0f, 23.0f, CQvEUIElement::ALIGN_TOP_RIGHT);
    const float ratingScale = 2.0f / 3.0f;
    auto* rating = new CQvnUIMediaJugador(ratingScale);
    rating->InitJugador(c, p, ratingScale);
    rating->SetEnabled(false);
    e->AddElement(rating);
    QvnUI::SetPositionWithPivot(rating, 227.0f, 61.0f, CQvEUIElement::ALIGN_MIDDLE_RIGHT);
    const CQvEString flagName =
        CQvEString::FromFormat("flags\\flag_%s", CQvnMain::GetIdentificadorPais(p->m_uPais).c_str());
    if (CQvEUIIcon* flag = CQvnImageAtlas::CreateQvEUIIcon(flagName.c_str()))
    {
        flag->m_fWidth *= 0.6f;
        flag->m_fHeight *= 0.6f;
        flag->SetEnabled(false);
        e->AddElement(flag);
        QvnUI::SetPositionWithPivot(flag, 229.0f - rating->m_fWidth - 10.0f, 54.0f, CQvEUIElement::ALIGN_MIDDLE_RIGHT);
    }
    const int32_t demarcacion = p->GetDemarcacion(0) != 0 ? p->GetDemarcacion(0) : QVN_DEMARCACION_INDEFINIDA;
    QvnUI::SetPositionWithPivot(QvnDirectorUI::Label(e,
                                                     CQvnMain::GetNombreDemarcacion(static_cast<uint32_t>(demarcacion)),
                                                     "LatoRegular", 17, QvnDirectorUI::kGrey),
                                282.0f, 63.0f, CQvEUIElement::ALIGN_TOP_RIGHT);
    QvnUI::SetPositionWithPivot(QvnDirectorUI::Label(e, p->m_sNombreL, "LatoBlack", 21, QvnDirectorUI::kWhite), 282.0f,
                                81.0f, CQvEUIElement::ALIGN_TOP_RIGHT);

    // The five attributes as they count today: stored value and training bonus capped at 99, then his effects.
    CQvEUIFrame* attributes = OfferBlock(70.0f, 109.0f);
    QvnDirectorUI::Place(attributes, 288.0f, 0.0f, CQvEUIElement::ALIGN_MIDDLE_LEFT, CQvEUIElement::ALIGN_MIDDLE_LEFT);
    e->AddElement(attributes);
    const char* const kCaptions[] = {"TABLA_TITULARES_VE", "TABLA_TITULARES_DE", "TABLA_TITULARES_PA",
                                     "TABLA_TITULARES_RE", "TABLA_TITULARES_TI"};
    const uint32_t values[] = {p->GetVelocidad(), p->GetDefensa(), p->GetPase(), p->GetRegate(), p->GetTiro()};
    const float lineHeight = 109.0f / 5.0f;
    for (uint32_t i = 0; i < 5; ++i)
    {
        CQvEUIIcon* stripe =
            QvnDirectorUI::Stripe(attributes, 0.0f, lineHeight * static_cast<float>(i), 70.0f, lineHeight,
                                  i % 2 == 0 ? QvnDirectorUI::kStripeA : QvnDirectorUI::kStripeB);
        CQvEUILabel* caption =
            QvnDirectorUI::Label(stripe, OfferText(kCaptions[i]), "LatoRegular", 17, QvnDirectorUI::kGrey);
        caption->m_fWidth = 34.0f;
        caption->m_fHeight = lineHeight;
        caption->m_uTextGravityX = CQvEUIElement::GRAVITY_RIGHT;
        caption->m_uTextGravityY = CQvEUIElement::GRAVITY_CENTRE;
        CQvEUILabel* value = QvnDirectorUI::Label(stripe, CQvEString::FromFormat("%02u", values[i]), "LatoRegular", 17,
                                                  QvnDirectorUI::kGrey);
        value->m_Name = CQvEString::FromFormat("atributo_%u", i);
        value->m_vPos = CQvEVector2(42.0f, 0.0f);
        value->m_fHeight = lineHeight;
        value->m_uTextGravityX = CQvEUIElement::GRAVITY_LEFT;
        value->m_uTextGravityY = CQvEUIElement::GRAVITY_CENTRE;
    }

    const bool known = IsKnown(p, m_pEquipo);
    CQvEUIElement* salary = nullptr;
    if (o->m_bAnalisis)
    {
        CQvEString caption = OfferText("SCR_DIRECCIONDEPORTIVA_MONEY_FICHA");
        CQvEString value;
        if (known)
            value = OfferSalary(p);
        else
        {
            caption = OfferText("SCR_DIRECCIONDEPORTIVA_MONEY_PROGRESS");
            const char* key = o->m_iWeeks == 1 ? "SCR_DIRECCIONDEPORTIVA_MONEY_PROGRESS_WEEKS_1"
                                               : "SCR_DIRECCIONDEPORTIVA_MONEY_PROGRESS_WEEKS";
            value = QvEFormatChecked(key, Translate(key), {o->m_iWeeks});
        }
        salary = CreateMoneyBlock(OfferText("SCR_DIRECCIONDEPORTIVA_MONEY_TITLE"), caption, value);
        QvnDirectorUI::Place(salary, 360.0f, 0.0f, CQvEUIElement::ALIGN_MIDDLE_LEFT, CQvEUIElement::ALIGN_MIDDLE_LEFT);
        e->AddElement(salary);
    }
    else
    {
        salary = CreateMoneyBlock(OfferText("SCR_DIRECCIONDEPORTIVA_MONEY_TITLE"),
                                  known ? OfferText("SCR_DIRECCIONDEPORTIVA_MONEY_FICHA") : CQvEString(),
                                  known ? OfferSalary(p) : OfferText("SCR_DIRECCIONDEPORTIVA_MONEY_NOT_AVAILABLE_S"));
        salary->m_vPos = CQvEVector2(360.0f, 0.0f);
        e->AddElement(salary);
        if (!o->m_bCesion)
        {
            CQvEUIElement* offered =
                CreateMoneyBlock(OfferText("SCR_DIRECCIONDEPORTIVA_MONEY_OFERTA_TITLE"),
                                 OfferText("SCR_DIRECCIONDEPORTIVA_MONEY_FICHA"), FormatCurrency(o->m_iFicha));
            offered->m_Name = "ficha_ofrecida";
            offered->m_vPos = CQvEVector2(360.0f, salary->m_fHeight - 5.0f);
            e->AddElement(offered);
        }
    }
    salary->m_Name = "ficha";

    CQvEUIFrame* section = OfferBlock(415.0f, kOfferRowHeight);
    section->m_Name = "seccion_club";
    section->m_vPos = CQvEVector2(626.0f, 0.0f);
    e->AddElement(section);
    CQvnUIShine::Add(section, -74.0f, false);
    if (c && c->m_iId != 0)
    {
        QvnUI::BuildTeamFrame(section, c);
        CQvEString clause = OfferText("SCR_DIRECCIONDEPORTIVA_MONEY_NOT_AVAILABLE");
        if (known)
            clause = p->m_iRescision == 0 ? OfferText("SCR_DIRECCIONDEPORTIVA_MONEY_LIBRE")
                                          : FormatCurrency(p->m_iRescision);
        if (o->m_bCesion)
        {
            CQvEUILabel* loan = QvnDirectorUI::Label(section, OfferText("SCR_DIRECCIONDEPORTIVA_MONEY_CESION"),
                                                     "LatoBlack", 22, QvnDirectorUI::kWhite);
            loan->m_Name = "cesion";
            QvnDirectorUI::Place(loan, 95.0f, -13.0f, CQvEUIElement::ALIGN_BOTTOM_LEFT,
                                 CQvEUIElement::ALIGN_BOTTOM_LEFT);
        }
        else
        {
            CQvEUIElement* value = CreateValueBlock(OfferText("SCR_DIRECCIONDEPORTIVA_MONEY_TEAM_TITLE"), clause, true);
            value->m_Name = "clausula";
            QvnDirectorUI::Place(value, 95.0f, 0.0f, CQvEUIElement::ALIGN_BOTTOM_LEFT,
                                 CQvEUIElement::ALIGN_BOTTOM_LEFT);
            section->AddElement(value);
        }
        if (!o->m_bAnalisis && !o->m_bCesion && o->m_iCantEquipo > 0)
        {
            CQvEUIElement* amount = CreateValueBlock(OfferText("SCR_DIRECCIONDEPORTIVA_MONEY_OFERTA_TEAM_TITLE"),
                                                     FormatCurrency(o->m_iCantEquipo), false);
            amount->m_Name = "cantidad_equipo";
            QvnDirectorUI::Place(amount, 0.0f, 0.0f, CQvEUIElement::ALIGN_BOTTOM_RIGHT,
                                 CQvEUIElement::ALIGN_BOTTOM_RIGHT);
            section->AddElement(amount);
        }
    }
    else
    {
        CQvEUILabel* none = QvnDirectorUI::Label(section, OfferText("SCR_DIRECCIONDEPORTIVA_NO_TEAM"), "LatoRegular",
                                                 19, QvnDirectorUI::kGrey);
        none->m_Name = "sin_equipo";
        none->m_fWidth = section->m_fWidth;
        none->m_fHeight = section->m_fHeight;
        none->m_uTextGravityX = CQvEUIElement::GRAVITY_CENTRE;
        none->m_uTextGravityY = CQvEUIElement::GRAVITY_CENTRE;
    }

    CQvnUIBoxButton* state = OfferRowButton(CQvEString(), CQvnUIBoxButton::E_NONE, row, &ShowEventosOferta, this);
    state->m_Name = CQvEString::FromFormat("oferta_estado_%u", row);
    state->m_fWidth = 230.0f;
    state->m_fHeight = 105.0f;
    QvnDirectorUI::Place(state, -290.0f, 0.0f, CQvEUIElement::ALIGN_MIDDLE_RIGHT, CQvEUIElement::ALIGN_MIDDLE_RIGHT);
    e->AddElement(state);
    if (o->m_bAnalisis)
    {
        CQvEUIElement* block =
            CreateStateBlock(OfferText("SCR_DIRECCIONDEPORTIVA_ESTADO_ANA"), o->GetTextoEstado(), QvnDirectorUI::kGrey);
        block->m_Name = "estado_analisis";
        QvnDirectorUI::Place(block, 0.0f, 0.0f, CQvEUIElement::ALIGN_CENTRE, CQvEUIElement::ALIGN_CENTRE);
        state->AddElement(block);
    }
    else
    {
        // The selling club's side only while it can still matter: an immediate deal, or one more season of
        // contract to buy out; a free agent has no club to answer.
        const bool clubSide = (o->m_bInmediata || p->GetYearsContrato() > 1) && p->m_iEquipo != 0;
        const CQvEString clubText = clubSide ? o->GetTextoEstadoEquipo() : CQvEString();
        const CQvEString playerText = o->GetTextoEstadoJugador();
        CQvEUIElement* club = nullptr;
        CQvEUIElement* side = nullptr;
        if (!clubText.IsEmpty())
        {
            club = CreateStateBlock(OfferText("SCR_DIRECCIONDEPORTIVA_ESTADO_EQ"), clubText, QvnDirectorUI::kGrey);
            club->m_Name = "estado_equipo";
            state->AddElement(club);
        }
        if (!playerText.IsEmpty())
        {
            side = CreateStateBlock(OfferText("SCR_DIRECCIONDEPORTIVA_ESTADO_JUG"), playerText, QvnDirectorUI::kGrey);
            side->m_Name = "estado_jugador";
            state->AddElement(side);
        }
        if (club && side)
        {
            QvnDirectorUI::Place(club, 0.0f, 0.0f, CQvEUIElement::ALIGN_TOP_CENTRE, CQvEUIElement::ALIGN_TOP_CENTRE);
            QvnDirectorUI::Place(side, 0.0f, 0.0f, CQvEUIElement::ALIGN_BOTTOM_CENTRE,
                                 CQvEUIElement::ALIGN_BOTTOM_CENTRE);
        }
        else if (CQvEUIElement* only = club ? club : side)
            QvnDirectorUI::Place(only, 0.0f, 0.0f, CQvEUIElement::ALIGN_CENTRE, CQvEUIElement::ALIGN_CENTRE);
    }

    CQvEUIIcon* kind =
        OfferIcon(o->m_bAnalisis ? "mercado\\ico_analisis" : "mercado\\ico_ofertas", QvnDirectorUI::kWhite);
    QvnDirectorUI::Place(kind, -24.0f, 13.0f, CQvEUIElement::ALIGN_TOP_RIGHT, CQvEUIElement::ALIGN_TOP_RIGHT);
    e->AddElement(kind);
    CQvEUILabel* kindLabel = QvnDirectorUI::Label(
        kind, OfferText(o->m_bAnalisis ? "SCR_DIRECCIONDEPORTIVA_TYPE_ANALISIS" : "SCR_DIRECCIONDEPORTIVA_TYPE_OFERTA"),
        "LatoRegular", 19, QvnDirectorUI::kWhite);
    QvnDirectorUI::Place(kindLabel, 0.0f, -1.0f, CQvEUIElement::ALIGN_TOP_CENTRE, CQvEUIElement::ALIGN_BOTTOM_CENTRE);

    CQvnUIBoxButton* offer = OfferRowButton(OfferText(o->m_bAnalisis ? "SCR_DIRECCIONDEPORTIVA_BTN_OFERTA_NEW"
                                                                     : "SCR_DIRECCIONDEPORTIVA_BTN_OFERTA_MODIFICAR"),
                                            CQvnUIBoxButton::E_NONE, row, &ShowOfertaWindow, this);
    offer->m_Name = CQvEString::FromFormat("oferta_modificar_%u", row);
    offer->m_fWidth = 170.0f;
    QvnDirectorUI::Place(offer, -114.0f, 34.0f, CQvEUIElement::ALIGN_MIDDLE_RIGHT, CQvEUIElement::ALIGN_TOP_RIGHT);
    e->AddElement(offer);
    CQvnUIBoxButton* cancel = OfferRowButton(OfferText("SCR_DIRECCIONDEPORTIVA_BTN_CANCEL"), CQvnUIBoxButton::E_CLOSE,
                                             row, &ConfirmCancelOferta, this);
    cancel->m_Name = CQvEString::FromFormat("oferta_cancelar_%u", row);
    cancel->m_fWidth = 170.0f;
    QvnDirectorUI::Place(cancel, -114.0f, 85.0f, CQvEUIElement::ALIGN_MIDDLE_RIGHT, CQvEUIElement::ALIGN_TOP_RIGHT);
    e->AddElement(cancel);
}

// --- the first free row -----------------------------------------------------------------------

void CQvnUITablaDescOfertas::BuildFreeRow(CQvEUIElement* e)
{
    const auto big = [this, e](const char* name, const char* icon, const char* top, const char* bottom,
                               CQvEUIElement::tCallback onClick, uint32_t pivot) {
        auto* button = new CQvEUIButton();
        button->m_Name = name;
        button->m_fWidth = (kOfferRowWidth - 30.0f) / 2.0f;
        button->m_fHeight = kOfferRowHeight;
        QvnUI::SetFlatColour(button, QvnDirectorUI::kPanelBlack);
        CQvEUIImage& over = button->GetOrCreateState("over");
        over = *button->GetImageOrOn("on");
        over.m_Name = "over";
        over.m_tColorFill = kOfferHover;
        button->SetImagesOnOverOff("on", "over", "on");
        button->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, onClick, this);
        QvnDirectorUI::Place(button, 0.0f, 0.0f, pivot, pivot);
        e->AddElement(button);
        CQvEUIIcon* picture = OfferIcon(icon, QvnDirectorUI::kWhite);
        QvnDirectorUI::Place(picture, -30.0f, 0.0f, CQvEUIElement::ALIGN_MIDDLE_RIGHT,
                             CQvEUIElement::ALIGN_MIDDLE_RIGHT);
        button->AddElement(picture);
        QvnDirectorUI::Place(QvnDirectorUI::Label(button, OfferText(top), "LatoLight", 32, QvnDirectorUI::kGrey),
                             -126.0f, 24.0f, CQvEUIElement::ALIGN_TOP_RIGHT, CQvEUIElement::ALIGN_TOP_RIGHT);
        QvnDirectorUI::Place(QvnDirectorUI::Label(button, OfferText(bottom), "LatoBlack", 38, QvnDirectorUI::kWhite),
                             -126.0f, 53.0f, CQvEUIElement::ALIGN_TOP_RIGHT, CQvEUIElement::ALIGN_TOP_RIGHT);
    };
    big("btn_big_oferta", "mercado\\ico_ofertas", "SCR_DIRECCIONDEPORTIVA_BTN_BIG_OFERTA_1",
        "SCR_DIRECCIONDEPORTIVA_BTN_BIG_OFERTA_2", &GoToMapaOfertas, CQvEUIElement::ALIGN_TOP_LEFT);
    const CQvnEmpleadoDirectorDeportivo* director = QvnTransfer::Director();
    if (m_pEquipo && director && CQvnEmpleadoDirectorDeportivo::GetNumAnalisis(m_pEquipo) < director->GetMaxAnalisis())
        big("btn_big_analisis", "mercado\\ico_analisis", "SCR_DIRECCIONDEPORTIVA_BTN_BIG_ANALISIS_1",
            "SCR_DIRECCIONDEPORTIVA_BTN_BIG_ANALISIS_2", &GoToMapaAnalisis, CQvEUIElement::ALIGN_TOP_RIGHT);
}
