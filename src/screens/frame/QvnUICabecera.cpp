#include "screens/frame/QvnUICabecera.h"

#include <cstring>

#include "club/QvnEquipo.h"
#include "club/QvnFinanzasEquipo.h"
#include "competitions/base/QvnCompeticion.h"
#include "competitions/leagues/QvnLiga.h"
#include "core/QvETextFormat.h"
#include "core/QvETranslate.h"
#include "core/QvnScreenName.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "matchsim/QvnPartido.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnUI.h"
#include "screens/frame/QvnUIScreenNav.h"
#include "screens/scr/season/QvnScrSorteoCompeticiones.h"
#include "screens/widgets/QvnUIProgressCircle.h"
#include "screens/widgets/QvnUIShield.h"
#include "ui/QvEFont.h"
#include "ui/QvEUI.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace {

constexpr float kSlideSeconds = 0.25f;
const CQvEColor kHeaderWhite(1.0f, 1.0f, 1.0f, 1.0f);
const CQvEColor kHeaderRed(1.0f, 0.0f, 0.0f, 1.0f);
const CQvEColor kCompetitionBlue(120.0f / 255.0f, 199.0f / 255.0f, 242.0f / 255.0f, 1.0f);
// The club a performance circle shows, kept in its element attribute.
const char kTeamAttr[] = "team";
const char kTeamClass[] = "CQvnEquipo";

CQvnUICabecera* s_pShared = nullptr;

const char* const kPrivateScreens[] = {QvnScreenName::kNuevaPartida,
                                       QvnScreenName::kPretemporada,
                                       QvnScreenName::kEquiposEnCompeticiones,
                                       QvnScreenName::kFinalCompeticion,
                                       QvnScreenName::kFinalTemporada,
                                       QvnScreenName::kPromocion,
                                       QvnScreenName::kSorteoCompeticiones,
                                       QvnScreenName::kOfertasManager,
                                       QvnScreenName::kResumenJornada,
                                       QvnScreenName::kHistorialManager,
                                       QvnScreenName::kEditor,
                                       QvnScreenName::kOpciones,
                                       QvnScreenName::kGameOver,
                                       QvnScreenName::kLoadPartida,
                                       QvnScreenName::kSavePartida};

const struct
{
    const char* screen;
    const char* key;
} kPrivateTitles[] = {{QvnScreenName::kNuevaPartida, "SRC_NPARTIDA_SELECCIONAR_EQUIPO"},
                      {QvnScreenName::kPretemporada, "SCR_PRETEMP_TITULO"},
                      {QvnScreenName::kEquiposEnCompeticiones, "SCR_EQUIPOS_EN_COMP_TITULO"},
                      {QvnScreenName::kFinalCompeticion, "SCR_FINAL_COMP_TITULO"},
                      {QvnScreenName::kFinalTemporada, "SCR_FINAL_TEMPORADA_TITULO"},
                      {QvnScreenName::kPromocion, "SCR_PROMOCION_TITULO"},
                      {QvnScreenName::kResumenJornada, "SCR_NAV_RESUMEN_JORNADA"},
                      {QvnScreenName::kOfertasManager, "SCR_OFERTAS_MANAGER_CABECERA"},
                      {QvnScreenName::kLoadPartida, "SCR_SAVEGAME_LOAD_TITULO"},
                      {QvnScreenName::kSavePartida, "SCR_SAVEGAME_SAVE_TITULO"}};

CQvEString Upper(const CQvEString& text)
{
    CQvEString upper;
    upper.AssignUpper(text);
    return upper;
}

CQvnUser* CurrentUser() { return g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr; }

CQvnEquipo* CurrentClub()
{
    CQvnUser* user = CurrentUser();
    return user ? user->GetEquipo() : nullptr;
}

int64_t CashOf(CQvnEquipo* club)
{
    CQvnFinanzasEquipo* finances = club ? club->GetFinanzas() : nullptr;
    return finances ? finances->GetDineroCaja() : 0;
}

CQvEUILabel* AddLabel(CQvEUIElement* parent, const CQvEString& text, const char* font, int32_t size,
                      const CQvEColor& colour, float x, float y, uint32_t pivot, uint32_t parentPivot)
{
    auto* label = new CQvEUILabel(text.c_str());
    QvnUI::SetTextParamsTtf(label, font, size, colour);
    label->m_vPos = CQvEVector2(x, y);
    label->m_uPivot = pivot;
    label->m_uParentPivot = parentPivot;
    label->SetEnabled(false);
    parent->AddElement(label);
    return label;
}

// The screen's title stands between the two clubs' rings (their centres 165 to each side, 40 in radius): a title
// longer than the room between them is drawn smaller, or the rings would cover its ends.
void FitTitle(CQvEUILabel* title, float base)
{
    constexpr float kRoom = 236.0f;
    if (!title || !title->m_pFont || base <= 0.0f)
        return;
    const float width = title->m_pFont->GetTextWidth(title->m_Caption.c_str()) * base;
    const float scale = width > kRoom ? base * kRoom / width : base;
    title->SetTextScale(scale, scale);
}

// The name of the club's manager: its user's, else its coach's.
CQvEString ManagerName(const CQvnEquipo* club)
{
    if (!club)
        return CQvEString();
    if (const CQvnUser* user = club->GetUser())
        return user->m_sName;
    return club->m_sNombreEntrenador;
}

} // namespace

CQvnUICabecera::CQvnUICabecera(bool isPrivate) : m_bPrivate(isPrivate) { InitFrame(); }

CQvnUICabecera::~CQvnUICabecera()
{
    if (s_pShared == this)
        s_pShared = nullptr;
}

CQvnUICabecera* CQvnUICabecera::GetShared() { return s_pShared; }

bool CQvnUICabecera::IsPrivateScreen(const char* screenName)
{
    for (const char* name : kPrivateScreens)
        if (std::strcmp(name, screenName ? screenName : "") == 0)
            return true;
    return false;
}

CQvEString CQvnUICabecera::GetPrivateTitle(const char* screenName)
{
    const char* name = screenName ? screenName : "";
    for (const auto& title : kPrivateTitles)
        if (std::strcmp(title.screen, name) == 0)
            return Translate(title.key);
    CQvnUser* user = CurrentUser();
    if (std::strcmp(name, QvnScreenName::kHistorialManager) == 0 && user && g_pQvnMain)
    {
        const uint32_t first = static_cast<uint32_t>(g_pQvnMain->m_iTemporadaInicial);
        const int32_t current = g_pQvnMain->m_tCalendario.GetTemporada();
        const CQvEString manager = Upper(user->m_sName);
        return static_cast<uint32_t>(current) == first
                   ? CQvEString::FromFormat("%s %u", manager.c_str(), first)
                   : CQvEString::FromFormat("%s %u/%d", manager.c_str(), first, current);
    }
    if (std::strcmp(name, QvnScreenName::kGameOver) == 0 && user)
        return Upper(user->m_sName);
    // The draw screen's title is its competition's name.
    if (std::strcmp(name, QvnScreenName::kSorteoCompeticiones) == 0 && g_pQvnMain)
        if (const auto* draw = dynamic_cast<const CQvnScrSorteoCompeticiones*>(g_pQvnMain->GetScreen(name)))
            return draw->GetTitle();
    return GetScreenNavTitle(name, false);
}

void CQvnUICabecera::AttachToScreen(CQvEUIElement* screen, bool showCash)
{
    if (!screen)
        return;
    const char* name = screen->m_Name.c_str();
    if (IsPrivateScreen(name))
    {
        auto* header = new CQvnUICabecera(true);
        header->BuildPrivate(name);
        screen->AddElement(header);
        return;
    }
    if (CQvnUICabecera* shared = s_pShared)
    {
        // Moving between screens keeps the header and its match; only the title and the cash change.
        if (shared->m_pParent)
            shared->m_pParent->RemoveElement(shared);
        screen->AddElement(shared);
        if (shared->m_pTitleLabel)
        {
            shared->m_pTitleLabel->SetCaption(GetScreenNavTitle(name, false));
            FitTitle(shared->m_pTitleLabel, shared->m_fTitleScale);
        }
        shared->ShowCash(showCash);
        RefreshTeams();
        return;
    }
    auto* header = new CQvnUICabecera(false);
    s_pShared = header;
    header->BuildShared(name);
    header->ShowCash(showCash);
    screen->AddElement(header);
    header->AddAnimation(QvnAnim::EnterTop(header, QvnAnim::SCubicBezier())->SetTime(kSlideSeconds));
}

void CQvnUICabecera::Dismiss()
{
    CQvnUICabecera* shared = s_pShared;
    if (!shared)
        return;
    shared->AddAnimation(QvnAnim::ExitTopBy(shared, 300.0f, QvnAnim::SCubicBezier())->SetTime(kSlideSeconds));
    s_pShared = nullptr;
}

void CQvnUICabecera::LeaveScreen()
{
    if (s_pShared && s_pShared->m_pParent)
        s_pShared->m_pParent->RemoveElement(s_pShared);
}

void CQvnUICabecera::DismissUnlessOn(const CQvEUIElement* screen)
{
    if (s_pShared && s_pShared->m_pParent != screen)
        Dismiss();
}

void CQvnUICabecera::RefreshTeams()
{
    if (!s_pShared)
        return;
    for (CQvnUIProgressCircle* circle : {s_pShared->m_pHomeCircle, s_pShared->m_pAwayCircle})
        if (circle)
            circle->SetRendimientosTeam(static_cast<CQvnEquipo*>(circle->GetAttrObject(kTeamAttr, kTeamClass)));
}

void CQvnUICabecera::ShowCash(bool show)
{
    for (CQvEUIElement* e : {static_cast<CQvEUIElement*>(m_pCashLabel), static_cast<CQvEUIElement*>(m_pCoinIcon)})
        if (e)
            e->SetVisible(show);
}

void CQvnUICabecera::SetCash(int64_t cash)
{
    m_iShownCash = cash;
    if (!m_pCashLabel)
        return;
    m_pCashLabel->SetCaption(FormatCurrency(cash));
    QvnUI::SetTextColor(m_pCashLabel, cash <= 0 ? kHeaderRed : kHeaderWhite);
}

void CQvnUICabecera::FrameMove(float dt)
{
    CQvEUIFrame::FrameMove(dt);
    if (m_bPrivate || s_pShared != this)
        return;
    if (CQvnEquipo* club = CurrentClub())
        if (const int64_t cash = CashOf(club); cash != m_iShownCash)
            SetCash(cash);
}

void CQvnUICabecera::BuildPrivate(const char* screenName)
{
    m_uFlags &= ~FLAG_CLIP_CHILDREN;
    m_pTitleLabel = AddLabel(this, GetPrivateTitle(screenName), "LatoBlack", 38, kHeaderWhite, -18.0f, -4.0f,
                             ALIGN_MIDDLE_RIGHT, ALIGN_MIDDLE_RIGHT);
    m_fHeight = 60.0f;
    m_fWidth = m_pTitleLabel->m_fWidth + 60.0f + 18.0f;
    CQvEUIImage& on = GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    on.m_tColorFill = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
    QvnUI::SetPositionWithPivot(this, 1745.0f, 31.0f, ALIGN_TOP_RIGHT);
    SetEnabled(false);
}

void CQvnUICabecera::BuildShared(const char* screenName)
{
    m_uFlags &= ~FLAG_CLIP_CHILDREN;
    const float left = g_tLayoutRect.m_fLeft, top = g_tLayoutRect.m_fTop, right = g_tLayoutRect.m_fRight;
    m_fWidth = right - left;
    m_fHeight = 96.0f;
    CQvEUIImage& on = GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    on.m_tColorFill = CQvEColor(0.0f, 0.0f, 0.0f, 0.5f);
    on.m_tColorBorder = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
    on.m_iBorderWidth = 0;

    auto* strip = new CQvEUIElement(0.0f, 0.0f, m_fWidth, 87.0f, "");
    CQvEUIImage& stripOn = strip->GetOrCreateState("on");
    stripOn.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    stripOn.m_tColorFill = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
    stripOn.m_iBorderWidth = 0;
    strip->SetEnabled(false);
    AddElement(strip);

    CQvnUser* user = CurrentUser();
    CQvnEquipo* club = user ? user->GetEquipo() : nullptr;
    CQvnPartido* match = club && g_pQvnMain ? g_pQvnMain->GetNextPartido(club) : nullptr;
    CQvnEquipo* home = match ? match->GetEquipoLocal() : nullptr;
    CQvnEquipo* away = match ? match->GetEquipoVisitante() : nullptr;
    const bool userHome = !match || (home && user && home->GetUser() == user);

    if (match)
    {
        m_pBarImage = new CQvEUIElement(0.0f, 0.0f, 0.0f, 0.0f, "");
        QvnUI::SetImageAndSize(m_pBarImage, "on", "mercado\\barra-superior", kHeaderWhite);
        m_pBarImage->m_uPivot = m_pBarImage->m_uParentPivot = userHome ? ALIGN_BOTTOM_LEFT : ALIGN_BOTTOM_RIGHT;
        if (!userHome)
            m_pBarImage->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_BITMAP_MIRROR_X;
        m_pBarImage->SetEnabled(false);
        strip->AddElement(m_pBarImage);

        const struct
        {
            CQvnEquipo* club;
            float sign;
            uint32_t parentPivot;
            uint32_t textGravity;
            const char* positionKey;
            CQvnUIProgressCircle** circle;
        } sides[] = {{home, 1.0f, ALIGN_TOP_LEFT, GRAVITY_LEFT, "CABECERA_POS_LEFT", &m_pHomeCircle},
                     {away, -1.0f, ALIGN_TOP_RIGHT, GRAVITY_RIGHT, "CABECERA_POS_RIGHT", &m_pAwayCircle}};
        CQvnCompeticion* competition = g_pQvnMain->m_tCompeticiones.GetCompeticion(match->GetCompeticion().c_str());
        auto* league = competition && competition->m_eTipo == QVN_TIPO_COMPETICION_LIGA
                           ? dynamic_cast<CQvnLiga*>(competition)
                           : nullptr;
        for (const auto& side : sides)
        {
            const uint32_t pivot = side.sign > 0.0f ? ALIGN_TOP_LEFT : ALIGN_TOP_RIGHT;
            auto* shield = new CQvnUIShield(side.club, 1);
            shield->m_vPos = CQvEVector2(45.5f * side.sign, 44.5f);
            shield->m_uPivot = ALIGN_CENTRE;
            shield->m_uParentPivot = side.parentPivot;
            shield->SetEnabled(false);
            AddElement(shield);
            CQvEUILabel* name = AddLabel(this, side.club ? side.club->m_sNombreLargo : CQvEString(), "LatoRegular", 40,
                                         kHeaderWhite, 85.0f * side.sign, 19.0f, pivot, side.parentPivot);
            name->m_fWidth = 600.0f;
            name->m_uTextGravityX = side.textGravity;
            name->m_uTextGravityY = GRAVITY_CENTRE;
            // Four units higher than 5: there its descenders ran into the club name's capitals.
            AddLabel(this, ManagerName(side.club), "LatoLight", 20, kHeaderWhite, 85.0f * side.sign, 1.0f, pivot,
                     side.parentPivot);
            if (league && match->GetJornada() > 1)
            {
                const int32_t position = league->GetPosicionEquipo(side.club, match->GetJornada() - 1) + 1;
                // A translated format is checked against the number it is given.
                AddLabel(this, QvEFormatChecked(side.positionKey, Translate(side.positionKey), {position}), "LatoLight",
                         16, kHeaderWhite, 85.0f * side.sign, 62.0f, pivot, side.parentPivot);
            }
            auto* circle = new CQvnUIProgressCircle(false, false);
            circle->m_vPos = CQvEVector2(-165.0f * side.sign, -5.0f);
            circle->m_uPivot = circle->m_uParentPivot = ALIGN_CENTRE;
            circle->SetAttrObject(kTeamAttr, side.club, kTeamClass);
            AddElement(circle);
            circle->SetRendimientosTeam(side.club);
            *side.circle = circle;
        }

        CQvEString competitionName = g_pQvnMain->GetNombreCompeticion(match->GetCompeticion().c_str(), -1, -1, 0);
        AddLabel(this, Upper(competitionName), "LatoBlack", 18, kCompetitionBlue, 0.0f, 25.0f, ALIGN_TOP_CENTRE,
                 ALIGN_TOP_CENTRE);
        CQvEString stage;
        g_pQvnMain->GetPartidoInfo(match, stage);
        AddLabel(this, Upper(stage), "LatoRegular", 15, kHeaderWhite, 0.0f, 47.0f, ALIGN_TOP_CENTRE, ALIGN_TOP_CENTRE);
    }

    if (g_pQvnMain)
    {
        const CQvnDate& today = g_pQvnMain->m_tCalendario.GetDiaActual();
        AddLabel(this, Upper(CQvEString::FromFormat("%s %s", today.GetTextDay().c_str(), today.GetText().c_str())),
                 "LatoRegular", 15, kHeaderWhite, 0.0f, 63.0f, ALIGN_TOP_CENTRE, ALIGN_TOP_CENTRE);
    }

    // The cash of the user's club, beside the centre on the user's side.
    const int64_t cash = CashOf(userHome ? (home ? home : club) : away);
    m_pCashLabel = AddLabel(this, CQvEString("1.999.999.999\x80"), "LatoRegular", 18, kHeaderWhite, 0.0f, 0.0f,
                            ALIGN_TOP_LEFT, ALIGN_TOP_LEFT);
    SetCash(cash);
    m_pCashLabel->m_uTextGravityX = userHome ? GRAVITY_LEFT : GRAVITY_RIGHT;
    m_pCashLabel->m_uTextGravityY = GRAVITY_CENTRE;
    const float centre = m_fWidth * 0.5f;
    QvnUI::SetPositionWithPivot(m_pCashLabel, userHome ? centre - 190.0f : centre + 190.0f, 56.0f,
                                userHome ? ALIGN_TOP_RIGHT : ALIGN_TOP_LEFT);
    m_pCoinIcon = new CQvEUIIcon;
    QvnUI::SetImageAndSize(m_pCoinIcon, "on", "general\\icon_moneda", kHeaderWhite);
    const float coinX =
        userHome ? m_pCashLabel->m_vPos.x - 30.0f : m_pCashLabel->m_vPos.x + m_pCashLabel->m_fWidth + 25.0f;
    QvnUI::SetPositionWithPivot(m_pCoinIcon, coinX, 56.0f, ALIGN_TOP_CENTRE);
    m_pCoinIcon->SetEnabled(false);
    AddElement(m_pCoinIcon);

    m_pTitleLabel = AddLabel(this, GetScreenNavTitle(screenName, false), "LatoBlack", 24, kHeaderWhite, 0.0f, -1.0f,
                             ALIGN_TOP_CENTRE, ALIGN_TOP_CENTRE);
    m_pTitleLabel->m_Name = "titulo_pantalla";
    m_pTitleLabel->m_fWidth = 280.0f;
    m_pTitleLabel->m_fHeight = 32.0f;
    m_pTitleLabel->m_uTextGravityX = GRAVITY_CENTRE;
    m_pTitleLabel->m_uTextGravityY = GRAVITY_CENTRE;
    m_fTitleScale = m_pTitleLabel->m_fTextScaleX;
    FitTitle(m_pTitleLabel, m_fTitleScale);

    QvnUI::SetPositionWithPivot(this, (left + right) * 0.5f, top, ALIGN_TOP_CENTRE);
    SetEnabled(false);
}
