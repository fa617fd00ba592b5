#include "screens/widgets/QvnUITeamFrame.h"

#include "club/QvnEquipo.h"
#include "core/QvETextFormat.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "render/shadows/QvEShadowDraw.h"
#include "screens/QvnImageAtlas.h"
#include "screens/QvnUI.h"
#include "screens/widgets/QvnUIMediaJugador.h"
#include "screens/widgets/QvnUIShield.h"
#include "ui/controls/QvEUILabel.h"

namespace {

int32_t s_iBackFrameType = -1;
int32_t s_iDetailFrameType = -1;

const CQvEColor kTeamWhite(1.0f, 1.0f, 1.0f, 1.0f);
const CQvEColor kCaption(0.552941f, 0.858824f, 0.984314f, 1.0f);
const CQvEColor kGrey(0.866667f, 0.866667f, 0.866667f, 1.0f);
const char* const kStripBackground = "shields\\ShirtStripShortBackground";
constexpr float kRatingScale = 0.6666667f;

CQvEUIElement* MakeBackFrame() { return new CQvnUITeamBackFrame; }
CQvEUIElement* CopyBackFrame(const CQvEUIElement& source)
{
    auto* copy = new CQvnUITeamBackFrame;
    copy->m_vPos = source.m_vPos;
    return copy;
}
CQvEUIElement* MakeDetailFrame() { return new CQvnUITeamDetailFrame; }
CQvEUIElement* CopyDetailFrame(const CQvEUIElement& source)
{
    auto* copy = new CQvnUITeamDetailFrame;
    copy->m_vPos = source.m_vPos;
    return copy;
}

// The element's pivot point at (x, y) of its parent's top-left corner; it stays there as the element resizes.
void PlaceAt(CQvEUIElement* element, float x, float y, uint32_t pivot)
{
    element->m_uPivot = pivot;
    element->m_uParentPivot = CQvEUIElement::ALIGN_TOP_LEFT;
    element->m_vPos = CQvEVector2(x, y);
}

CQvEUILabel* AddLabel(CQvEUIElement* parent, const char* text, const char* font, const CQvEColor& colour, float x,
                      float y, uint32_t pivot)
{
    auto* label = new CQvEUILabel(text);
    QvnUI::SetTextParams(label, font, colour, 1.0f);
    PlaceAt(label, x, y, pivot);
    parent->AddElement(label);
    return label;
}

CQvEUILabel* AddLabelTtf(CQvEUIElement* parent, const CQvEString& text, int32_t size, float x, float y)
{
    auto* label = new CQvEUILabel(text.c_str());
    QvnUI::SetTextParamsTtf(label, "LatoRegular", size, kGrey);
    PlaceAt(label, x, y, CQvEUIElement::ALIGN_TOP_LEFT);
    parent->AddElement(label);
    return label;
}

CQvEString UpperCase(const CQvEString& text)
{
    CQvEString out;
    out.AssignUpper(text);
    return out;
}

const CQvnEquipo* CurrentUserClub()
{
    const CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr;
    return user ? user->GetEquipo() : nullptr;
}

} // namespace

// --- CQvnUITeamBackFrame ------------------------------------------------------------

int32_t CQvnUITeamBackFrame::GetTypeId()
{
    return QvnUI::RegisterElementType(s_iBackFrameType, "CQvnUITeamBackFrame", &MakeBackFrame, &CopyBackFrame);
}

CQvnUITeamBackFrame::CQvnUITeamBackFrame(const CQvnEquipo* club, bool stripOnly, bool masked)
{
    Set(club, stripOnly, true, masked);
}

void CQvnUITeamBackFrame::Set(const CQvnEquipo* club, bool stripOnly, bool sized, bool masked)
{
    GetTypeId();
    if (!club)
        club = CurrentUserClub();
    if (sized)
        QvnUI::SetImageAndSize(this, "on", kStripBackground, kTeamWhite);
    else
        QvnUI::SetImage(this, "on", kStripBackground, kTeamWhite);
    CQvEUIImage& on = GetOrCreateState("on");
    const CQvEVector2 none(0.0f, 0.0f);
    if (!stripOnly)
    {
        CQvnImageAtlas::SetLayerImage(on, 0, kStripBackground, none, none, false);
        const CQvEString strip =
            CQvEString::FromFormat("shields\\%s", club ? club->m_tLayout.sShortStrip1.c_str() : "");
        CQvnImageAtlas::SetLayerImage(on, 1, strip.c_str(), none, none, false);
    }
    else
        // Strip only: the background's own channels carry the colours, so it is read as both pictures.
        CQvnImageAtlas::SetLayerImage(on, 1, kStripBackground, none, none, false);
    if (masked)
        CQvnImageAtlas::SetLayerImage(on, 0, "general\\pcircle_mask_in", none, none, false);
    const int32_t id = club ? club->m_iId : 0;
    const CQvEString instance = masked ? CQvEString::FromFormat("DA_UI_TeamBackFrame_Mask_%d", id)
                                       : CQvEString::FromFormat("DA_UI_TeamBackFrame_%d", id);
    CQvEShader shader(instance.c_str());
    // A handle that only names a shader missing from the scene is made from the description.
    if (!shader.GetResource() || !shader.IsLoaded())
        shader.LoadFromFile("DA_UI_TeamBackFrame", instance.c_str());
    if (const CQvEUIImage::SFrame* first = on.FindFrame(0))
        QvESetShaderTexture(shader, 0, first->m_tTexture);
    if (const CQvEUIImage::SFrame* second = on.FindFrame(1))
        QvESetShaderTexture(shader, 1, second->m_tTexture);
    on.m_tShader = shader;
    on.m_uPaint = CQvEUIImage::E_BITMAP_SHADER;
    if (club)
    {
        const CQvEColor a = club->m_tLayout.stripColA, b = club->m_tLayout.stripColB, c = club->m_tLayout.stripColC;
        QvEWriteShaderValue(on.m_tShader, "g_colorTeamA", &a, nullptr);
        QvEWriteShaderValue(on.m_tShader, "g_colorTeamB", &b, nullptr);
        QvEWriteShaderValue(on.m_tShader, "g_colorTeamC", &c, nullptr);
    }
    on.m_tColorFill.a = 0.7f;
}

// --- CQvnUITeamDetailFrame -----------------------------------------------------------

int32_t CQvnUITeamDetailFrame::GetTypeId()
{
    return QvnUI::RegisterElementType(s_iDetailFrameType, "CQvnUITeamDetailFrame", &MakeDetailFrame, &CopyDetailFrame);
}

CQvnUITeamDetailFrame::CQvnUITeamDetailFrame(CQvnEquipo* club, bool flag)
{
    GetTypeId();
    QvnUI::SetImageAndSize(this, "on", "mercado\\frame_seleccion_equipos", kTeamWhite);
    const float h = m_fHeight;
    const float row = (h - 20.0f) / 3.0f;
    const float y0 = row * 0.5f + 10.0f;
    const float y1 = y0 + row;

    m_pBackFrame = new CQvnUITeamBackFrame(nullptr, true, false);
    m_pBackFrame->SetEnabled(false);
    AddElementAt(m_pBackFrame, GRAVITY_LEFT, GRAVITY_CENTRE, 0.0f, 0.0f);
    m_pShield = new CQvnUIShield(nullptr, 1);
    PlaceAt(m_pShield, 0.0f, h / 2.0f, ALIGN_CENTRE);
    AddElement(m_pShield);

    m_pName = new CQvEUILabel("");
    QvnUI::SetTextParams(m_pName, "hn22", kTeamWhite, 1.0f);
    m_pName->m_uTextGravityX = GRAVITY_CENTRE;
    m_pName->m_uTextGravityY = GRAVITY_CENTRE;
    m_pName->m_fWidth = 105.0f;
    m_pName->m_fHeight = h;
    PlaceAt(m_pName, 40.0f, -13.0f, ALIGN_TOP_LEFT);
    AddElement(m_pName);

    m_pRating = new CQvnUIMediaJugador(kRatingScale);
    PlaceAt(m_pRating, 92.5f - m_pRating->m_fWidth / 2.0f, h / 2.0f, ALIGN_TOP_LEFT);
    AddElement(m_pRating);

    AddLabel(this, Translate("SCR_MAPA_EQUIPOS_DIVISION"), "hn18", kCaption, 165.0f, y0, ALIGN_MIDDLE_LEFT);
    AddLabel(this, "-", "hn18", kTeamWhite, 240.0f, y0, ALIGN_CENTRE);
    m_pDivision =
        AddLabel(this, Translate("SCR_MAPA_EQUIPOS_DIVISION_1"), "hn18", kTeamWhite, 264.0f, y0, ALIGN_MIDDLE_LEFT);
    AddLabel(this, Translate("SCR_MAPA_EQUIPOS_PAIS"), "hn18", kCaption, 165.0f, y1, ALIGN_MIDDLE_LEFT);
    AddLabel(this, "-", "hn18", kTeamWhite, 240.0f, y1, ALIGN_CENTRE);
    m_pCountry = AddLabel(this, "-", "hn18", kTeamWhite, 264.0f, y1, ALIGN_MIDDLE_LEFT);
    const struct
    {
        const char* key;
        float x;
    } lines[3] = {{"SCR_MAPA_EQUIPOS_DEF", 453.0f}, {"SCR_MAPA_EQUIPOS_MED", 533.0f}, {"SCR_MAPA_EQUIPOS_DEL", 610.0f}};
    for (int32_t i = 0; i < 3; ++i)
    {
        AddLabel(this, Translate(lines[i].key), "hn18", kCaption, lines[i].x, y0, ALIGN_CENTRE);
        m_apLines[i] = AddLabel(this, "87", "hn22", kTeamWhite, lines[i].x, 50.0f, ALIGN_CENTRE);
    }
    if (club)
        Set(club, flag);
}

void CQvnUITeamDetailFrame::Set(CQvnEquipo* club, bool)
{
    if (!club)
        return;
    m_pShield->Set(club, 1);
    m_pName->SetCaption(club->m_sNombreLargo);
    m_pName->m_fTextScaleX = m_pName->m_fTextScaleY = 1.0f;
    const float textWidth = m_pName->GetTextPixelWidth();
    // A long name is squeezed sideways only.
    if (textWidth > m_pName->m_fWidth)
        m_pName->SetTextScale((m_pName->m_fWidth - 6.0f) / textWidth, 1.0f);
    m_pRating->SetTeamValue(club->GetCalidadMovil(), kRatingScale);
    m_pBackFrame->Set(club, true, false, false);
    const int32_t division = club->m_uDivision;
    const char* key = division == 0   ? "SCR_MAPA_EQUIPOS_DIVISION_1"
                      : division == 1 ? "SCR_MAPA_EQUIPOS_DIVISION_2"
                                      : "SCR_MAPA_EQUIPOS_DIVISION_3";
    m_pDivision->SetCaption(Translate(key));
    m_pCountry->SetCaption(CQvnMain::GetNombrePais(club->m_iPais));
    for (int32_t i = 0; i < 3; ++i)
        m_apLines[i]->SetCaption(
            CQvEString::FromFormat("%d", static_cast<int32_t>(club->GetCalidadLinea(i + 1) * 100.0f)));
    for (CQvEUILabel* label : {m_pDivision, m_pCountry, m_apLines[0], m_apLines[1], m_apLines[2]})
        label->ResizeToCaption();
}

// --- QvnUI::BuildTeamFrame ---------------------------------------------------------------

void QvnUI::BuildTeamFrame(CQvEUIElement* frame, CQvnEquipo* club, int32_t division, int32_t group)
{
    if (!frame || !club || club->m_iId == 0)
        return;
    auto* shield = new CQvnUIShield(club, 1);
    PlaceAt(shield, 46.0f, 45.0f, CQvEUIElement::ALIGN_CENTRE);
    frame->AddElement(shield);
    auto* rating = new CQvnUIMediaJugador(kRatingScale);
    rating->SetTeamValue(club->GetCalidadMovil(), kRatingScale);
    PlaceAt(rating, 14.0f, 90.0f, CQvEUIElement::ALIGN_TOP_CENTRE);
    frame->AddElement(rating);
    AddLabelTtf(frame, UpperCase(club->m_sNombreLargo), 19, 98.0f, 8.0f);
    const CQvEString flagName =
        CQvEString::FromFormat("flags\\flag_%s", CQvnMain::GetIdentificadorPais(club->m_iPais).c_str());
    if (CQvEUIIcon* flag = CQvnImageAtlas::CreateQvEUIIcon(flagName.c_str()))
    {
        flag->m_fWidth *= 0.6f;
        flag->m_fHeight *= 0.6f;
        PlaceAt(flag, 95.0f, 37.0f, CQvEUIElement::ALIGN_TOP_LEFT);
        frame->AddElement(flag);
    }
    if (division == -1)
        division = club->m_uDivision;
    if (group == -1)
        group = club->m_uGroup;
    const CQvEString country = CQvnMain::GetNombrePais(club->m_iPais);
    CQvEString league;
    if (g_pQvnMain)
        league = g_pQvnMain->GetNombreCompeticionObj(g_pQvnMain->GetLiga(club->m_iPais), division, group, 0);
    const char* key = "SCR_DIRECCIONDEPORTIVA_LIGA";
    AddLabelTtf(frame, UpperCase(QvEFormatChecked(key, Translate(key), {country, league})), 17, 126.0f, 33.0f);
}
