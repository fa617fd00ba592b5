// The scoreboard's card row and tactics buttons: the human teams' card
// widgets, their keys and looks, and the substitution requests.
#include <algorithm>
#include <cstdio>
#include <string>

#include "club/QvnEquipo.h"
#include "core/QvELog.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvScoreBoard.h"
#include "match/view/QvTacticCards.h"
#include "matchsim/QvnPartido.h"
#include "ui/QvEFont.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIFrame.h"
#include "ui/QvEUIImageLookup.h"
#include "ui/QvEUIScreenArea.h"
#include "ui/QvnAnim.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

bool QvScoreBoardSetImage(CQvEUIElement& element, const char* state, const char* name, bool resize);
CQvEUIElement* QvScoreBoardAtlasElement(const char* name, bool icon);

namespace {

struct SCardLook
{
    const char* image;
    const char* keys[3];
};

const SCardLook kCardLooks[CARD_KIND_COUNT] = {
    {"simulador\\entrada", {"3", "3", "8"}},       {"simulador\\presion", {"2", "2", "7"}},
    {"simulador\\asaltodirecto", {"9", "R", "O"}}, {"simulador\\juegobandas", {"6", "Q", "Y"}},
    {"simulador\\mantenerbalon", {"5", "5", "0"}}, {"simulador\\entrelineas", {"7", "W", "U"}},
    {"simulador\\fueradejuego", {"1", "1", "6"}},  {"simulador\\jugadasensayadas", {"0", "T", "P"}},
    {"simulador\\despejes", {"4", "4", "9"}},      {"simulador\\triangulaciones", {"8", "E", "I"}},
};

const CQvEColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const CQvEColor kGold(0.9725f, 0.8039f, 0.3451f, 1.0f);
const CQvEColor kGrey(0.5f, 0.5f, 0.5f, 1.0f);
const CQvEColor kGreen(0.6157f, 0.6902f, 0.2275f, 1.0f);
const CQvEColor kOrange(0.949f, 0.4941f, 0.0275f, 1.0f);
constexpr float kTween = 0.25f;

CQvCamp* Camp() { return g_pCamp; }
// The match's board, else the global one.
CQvScoreBoard* Board()
{
    return g_pQvnSimMain && g_pQvnSimMain->m_pScoreBoard ? g_pQvnSimMain->m_pScoreBoard : g_pScoreBoard;
}

const CQvnEquipo* FixtureClub(bool local)
{
    CQvnPartido* fixture = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
    if (!fixture)
        return nullptr;
    return local ? fixture->GetEquipoLocal() : fixture->GetEquipoVisitante();
}

// Whether the match team plays for the fixture's away club (the pitch's
// second team when there is no fixture).
bool IsVisitorTeam(const CQvSoccerTeam* team)
{
    if (!team)
        return false;
    if (const CQvnEquipo* away = FixtureClub(false))
        return team->m_pEquipo == away;
    const CQvCamp* camp = Camp();
    return camp && team == camp->m_pTeams[1];
}

bool BothHuman()
{
    const CQvCamp* camp = Camp();
    return camp && camp->GetHumanTeam(0) && camp->GetHumanTeam(1);
}

void SetTextColour(CQvEUIElement* element, const CQvEColor& colour)
{
    if (element)
        element->SetColor(colour.ToARGB());
}

void SetAlpha(CQvEUIElement* element, float alpha)
{
    if (element)
        element->m_fAlpha = alpha;
}

void Show(CQvEUIElement* element, bool shown)
{
    if (element)
        element->SetVisible(shown);
}

// A part of the card widget: a frame or icon of the given size, showing the
// atlas image when there is one.
CQvEUIElement* MakePart(CQvEUIElement* parent, bool icon, const char* image, float x, float y, float w, float h,
                        const char* name)
{
    CQvEUIElement* part = nullptr;
    if (icon)
    {
        CQvEUIIcon* made = new CQvEUIIcon(x, y, w, h, nullptr);
        made->InitIcon();
        part = made;
    }
    else
        part = new CQvEUIFrame(x, y, w, h, name);
    part->m_vPos = CQvEVector2(x, y);
    part->m_fWidth = w;
    part->m_fHeight = h;
    part->m_uPivot = 0;
    part->m_uParentPivot = 0;
    part->m_Name = name;
    part->m_uFlags &= ~CQvEUIElement::FLAG_CLIP_CHILDREN;
    if (image && *image && !QvScoreBoardSetImage(*part, "on", image, false))
        LogPrintf("#?[CQvPlayableCard] Falta la imagen '%s' del atlas\n", image);
    if (parent)
        parent->AddElement(part);
    return part;
}

CQvEUIElement* MakeText(CQvEUIElement* parent, float x, float y, float w, float h, int32_t size, uint32_t gravityX,
                        const char* caption, const char* name)
{
    CQvEUILabel* label = new CQvEUILabel(x, y, w, h, caption);
    label->m_vPos = CQvEVector2(x, y);
    label->m_uPivot = 0;
    label->m_uParentPivot = 0;
    label->m_Name = name;
    label->m_uTextGravityX = gravityX;
    label->m_uTextGravityY = CQvEUIElement::GRAVITY_TOP;
    label->SetTextParamsTtf("LatoBlack", size, kWhite);
    parent->AddElement(label);
    return label;
}

// A word wider than the label's room cannot go to a line of its own: it is cut with an ellipsis there
// ("Triangul..."), the other words kept.
void ShortenLongWords(CQvEUIElement* label)
{
    const CQvEFont* font = label ? label->GetFont() : nullptr;
    if (!font || label->m_fTextScaleX <= 0.0f)
        return;
    const float room = (label->m_fWidth - label->m_aPadding[0] - label->m_aPadding[2]) / label->m_fTextScaleX;
    const std::string text = label->m_Caption.c_str();
    std::string out;
    bool cut = false;
    for (size_t at = 0; at <= text.size();)
    {
        const size_t end = std::min(text.find(' ', at), text.size());
        std::string word = text.substr(at, end - at);
        if (font->GetTextWidth(word.c_str()) >= room)
        {
            cut = true;
            while (!word.empty() && font->GetTextWidth((word + "...").c_str()) >= room)
                word.pop_back();
            word += "...";
        }
        out += (out.empty() && at == 0 ? "" : " ") + word;
        at = end + 1;
    }
    if (cut)
        label->SetCaption(out.c_str());
}

// A tween of 0.25 s from the element's current value with the match easing.
void AddTween(QvnAnim::CQvnAnimSequencer* parallel, CQvEUIElement* element, const QvnAnim::SAnimProperty& property,
              float to)
{
    if (!element)
        return;
    const QvnAnim::SCubicBezier easing = QvnAnim::MatchEasing();
    parallel->Add(QvnAnim::MakeTween(element, property, property.get(*element), to, easing)->SetTime(kTween));
}

} // namespace

// --- tables

const char* CQvScoreBoard::GetCardIcon(int32_t kind)
{
    return kind >= 0 && kind < CARD_KIND_COUNT ? kCardLooks[kind].image : "";
}

const char* CQvScoreBoard::GetCardShortcut(int32_t kind, int32_t column)
{
    if (kind < 0 || kind >= CARD_KIND_COUNT || column < 0 || column > 2)
        return "";
    return kCardLooks[kind].keys[column];
}

const char* GetOrderText(int32_t code)
{
    switch (code)
    {
    case 0: return "Pasar";
    case 1: return "Tirar a puerta";
    case 2: return "Marcar rival cercano";
    case 3: return "Ir a posicion";
    case 5: return "Ir por balon";
    case 6: return "Desmarcarse";
    case 7: return "Despejar";
    case 8: return "Pedir balon";
    case 9: return "No orden";
    default: return "Orden Desconocida";
    }
}

void CQvScoreBoard::ComputeCardSlots()
{
    const SQvEUIScreenArea& area = g_tQvEUIScreenArea;
    const float left = area.fLeft, right = area.fRight, bottom = area.fBottom;
    m_fCardSlotWidth = 98.0f;
    const float wide = m_fCardSlotWidth + 5.0f;
    const float narrow = m_fCardSlotWidth + 3.0f;
    for (std::vector<CQvEVector2>& slots : m_arrCardSlots)
        slots.clear();
    for (int32_t i = 0; i < 10; ++i)
    {
        const float fi = static_cast<float>(i);
        m_arrCardSlots[SLOTS_ROW_LEFT].emplace_back(left + 15.0f + wide * fi, bottom - 15.0f);
        m_arrCardSlots[SLOTS_ROW_RIGHT].emplace_back(right - 108.0f - wide * (9.0f - fi), bottom - 15.0f);
        const bool upper = i < 3;
        const float column = upper ? fi : fi - 3.0f;
        const float y = upper ? bottom - 150.5f : bottom - 15.0f;
        m_arrCardSlots[SLOTS_TWO_ROW_LOCAL].emplace_back(left + 5.0f + narrow * column, y);
        m_arrCardSlots[SLOTS_TWO_ROW_VISITOR].emplace_back(right - 103.0f - narrow * column, y);
    }
}

int32_t CQvScoreBoard::CardSlot(int32_t position, int32_t rank, int32_t kinds, bool visitor)
{
    // A visitor's cards pack against the right edge in display order: where
    // the kinds held are the first ones of the order this is position - kinds + 10.
    const int32_t slot = visitor ? rank - kinds + 10 : position;
    return slot >= 0 && slot < 10 ? slot : -1;
}

// --- tactics buttons

void CQvScoreBoard::CreateTacticsButton(int32_t side)
{
    if (!m_pBand)
        return;
    CQvEUIElement* button = QvScoreBoardAtlasElement("simulador\\tacticas-off", false);
    if (!button)
        return;
    QvScoreBoardSetImage(*button, "over", "simulador\\tacticas-on", false);
    button->m_vPos = CQvEVector2(side == 0 ? 25.0f : 487.0f, 71.0f);
    button->m_uPivot = button->m_uParentPivot = 0;
    button->m_Name = side == 0 ? "LeftTS" : "RightTS";
    button->SetCallbackSlot(CQvEUIElement::OnLeftButtonRelease, &CQvScoreBoard::OnTacticsButton, button);
    m_pBand->AddElement(button);
    (side == 0 ? m_pLeftTacticsButton : m_pRightTacticsButton) = button;
}

void CQvScoreBoard::OnTacticsButton(CQvEUIElement* button, void*)
{
    CQvScoreBoard* board = Board();
    if (!button || !board || !g_pQvMatchGameState)
        return;
    const bool right = button->m_Name == "RightTS";
    if (!right && !(button->m_Name == "LeftTS"))
        return;
    bool& pending = right ? board->m_bVisitorSubstitutionPending : board->m_bLocalSubstitutionPending;
    if (pending)
        return;
    // A refused request leaves the button free for the next click.
    if (g_pQvMatchGameState->RequestSubstitution(FixtureClub(!right)))
        pending = true;
}

void CQvScoreBoard::OnSubstitutionsDone(const std::vector<CQvSoccerTeam*>& teams)
{
    CQvCamp* camp = Camp();
    for (CQvSoccerTeam* team : teams)
    {
        const bool human = team && camp && (team == camp->GetHumanTeam(0) || team == camp->GetHumanTeam(1));
        if (human && team->m_pEquipo == FixtureClub(false))
        {
            m_bVisitorSubstitutionPending = false;
            if (m_pRightTacticsButton)
                m_pRightTacticsButton->SetImagesOnOverOff("on", "over", "over");
        }
        else if (human && team->m_pEquipo == FixtureClub(true))
        {
            m_bLocalSubstitutionPending = false;
            if (m_pLeftTacticsButton)
                m_pLeftTacticsButton->SetImagesOnOverOff("on", "over", "over");
        }
        if (g_pQvEUI && g_pQvEUI->m_arrTopLevel.count > 0)
            if (CQvEUIElement* over = g_pQvEUI->GetElementUnderMouse(); over && !over->IsEnabledAndShown())
                g_pQvEUI->ForgetElementUnderMouse();
    }
    // On top again after the substitution screen.
    if (m_pRoot && g_pQvEUI)
    {
        g_pQvEUI->RemoveElement(m_pRoot, false, false);
        g_pQvEUI->FlushRemovals();
        g_pQvEUI->AddElement(m_pRoot);
    }
}

// --- the card row

void CQvScoreBoard::CreateTeamCards(CQvSoccerTeam* team, bool compact)
{
    if (!team || !m_pBottomLayer)
        return;
    const SCardSet& set = team->m_mapCardsByKind;
    int32_t kinds = 0;
    for (const auto& entry : set)
        if (entry.first >= 0 && entry.first < CARD_KIND_COUNT)
            ++kinds;
    const bool visitor = IsVisitorTeam(team);
    CQvCamp* camp = Camp();
    const bool local = camp ? team == camp->m_pTeams[0] : !visitor;
    const ESlotList list =
        compact ? (local ? SLOTS_TWO_ROW_LOCAL : SLOTS_TWO_ROW_VISITOR) : (local ? SLOTS_ROW_LEFT : SLOTS_ROW_RIGHT);
    int32_t column = 0;
    if (compact)
        column = camp && team == camp->GetHumanLocalTeam() ? 1 : 2;
    int32_t rank = 0;
    for (size_t i = 0; i < m_arrCardOrder.size(); ++i)
    {
        const int32_t kind = m_arrCardOrder[i];
        if (!set.count(kind))
            continue;
        const int32_t slot = CardSlot(static_cast<int32_t>(i), rank++, kinds, visitor);
        if (slot < 0 || slot >= static_cast<int32_t>(m_arrCardSlots[list].size()))
        {
            LogPrintf("#?[CQvScoreBoard::CreateTeamCards] La carta %d no cabe en la fila: se omite\n", kind);
            continue;
        }
        const CQvEVector2& point = m_arrCardSlots[list][static_cast<size_t>(slot)];
        m_arrCards.Append(new CQvPlayableCard(CQvEString(GetCardIcon(kind)), CQvEString(GetCardShortcut(kind, column)),
                                              CQvEString(Translate(GetSimulatorCardKey(kind).c_str())), kind, point.x,
                                              point.y, team, compact, m_pBottomLayer));
    }
}

void CQvScoreBoard::PlayCard(CQvSoccerTeam* team, int32_t kind)
{
    if (m_arrCards.count == 0)
    {
        // No card row (no display): the card is played on the team itself.
        if (!team && g_pCamp)
            team = g_pCamp->GetHumanTeam(0);
        if (team && m_bBallInPlay)
            team->ActivateCard(kind);
        return;
    }
    PlayCardByKey(kind, team != nullptr, team);
}

void CQvScoreBoard::PlayCardByKey(int32_t kind, bool bothHuman, CQvSoccerTeam* team)
{
    if (!QvBallIsPlaying())
        return;
    for (uint32_t i = 0; i < m_arrCards.count; ++i)
    {
        CQvPlayableCard* card = m_arrCards[i];
        if (card->m_iKind != kind || (bothHuman && card->m_pTeam != team))
            continue;
        const bool wasActive = card->m_iState == CQvPlayableCard::STATE_ACTIVE;
        CQvEUIElementRef frame(card->m_pFrame);
        if (!wasActive)
            card->m_pFrame->FireEvent(CQvEUIElement::OnEnterMouse);
        if (CQvEUIElement* f = frame.Get())
            f->FireEvent(CQvEUIElement::OnLeftButtonPress);
        if (CQvEUIElement* f = frame.Get(); f && wasActive)
            f->FireEvent(CQvEUIElement::OnExitMouse);
        return;
    }
}

void CQvScoreBoard::RefreshCard(int32_t kind, CQvSoccerTeam* team)
{
    if (!team)
        return;
    for (uint32_t i = 0; i < m_arrCards.count; ++i)
    {
        CQvPlayableCard* card = m_arrCards[i];
        if (card->m_iKind != kind || card->m_pTeam != team)
            continue;
        if (team->m_mapCardsByKind[kind].count > 0)
            card->SetActive(false);
        else
            card->MarkSpent();
    }
}

void CQvScoreBoard::DeactivateAllCards()
{
    for (uint32_t i = 0; i < m_arrCards.count; ++i)
    {
        CQvPlayableCard* card = m_arrCards[i];
        if (card->m_iState != CQvPlayableCard::STATE_ACTIVE && card->m_iState != CQvPlayableCard::STATE_ACTIVE_LOCKED)
            continue;
        if (card->m_pTeam)
            card->m_pTeam->DeactivateCard(card->m_iKind);
        card->SetActive(false);
        card->m_pFrame->FireEvent(CQvEUIElement::OnExitMouse);
    }
    LockOtherCards(nullptr);
}

void CQvScoreBoard::LockOtherCards(CQvPlayableCard* keep)
{
    const bool both = BothHuman();
    for (uint32_t i = 0; i < m_arrCards.count; ++i)
    {
        CQvPlayableCard* card = m_arrCards[i];
        if (card == keep || card->m_iState == CQvPlayableCard::STATE_SPENT)
            continue;
        for (CQvEUIElement* e :
             {card->m_pFrame, card->m_pBottom, card->m_pTop, card->m_pResize, card->m_pAsset, card->m_pText})
            SetAlpha(e, 0.5f);
        SetAlpha(card->m_pLifeTime, 0.9f);
        SetAlpha(card->m_pKey, 0.9f);
        const bool otherTeamActive =
            both && keep && card->m_pTeam != keep->m_pTeam &&
            (card->m_iState == CQvPlayableCard::STATE_ACTIVE || card->m_iState == CQvPlayableCard::STATE_ACTIVE_LOCKED);
        card->m_iState = otherTeamActive ? CQvPlayableCard::STATE_ACTIVE_LOCKED : CQvPlayableCard::STATE_LOCKED;
    }
}

void CQvScoreBoard::RestoreOtherCards()
{
    for (uint32_t i = 0; i < m_arrCards.count; ++i)
    {
        CQvPlayableCard* card = m_arrCards[i];
        if (card->m_iState == CQvPlayableCard::STATE_SPENT)
            continue;
        for (CQvEUIElement* e : {card->m_pFrame, card->m_pBottom, card->m_pTop, card->m_pResize, card->m_pAsset,
                                 card->m_pText, card->m_pLifeTime, card->m_pKey})
            SetAlpha(e, 1.0f);
        if (card->m_bCompact)
        {
            SetAlpha(card->m_pAsset, 0.33f);
            SetAlpha(card->m_pAssetShade, 0.25f);
            SetAlpha(card->m_pGlow, 0.0f);
        }
        if (card->m_iState == CQvPlayableCard::STATE_LOCKED)
            card->m_iState = CQvPlayableCard::STATE_AVAILABLE;
        else if (card->m_iState == CQvPlayableCard::STATE_ACTIVE_LOCKED)
            card->m_iState = CQvPlayableCard::STATE_ACTIVE;
    }
}

void CQvScoreBoard::RefreshCardTimes()
{
    for (uint32_t i = 0; i < m_arrCards.count; ++i)
    {
        CQvPlayableCard* card = m_arrCards[i];
        if (!card->m_pTeam ||
            (card->m_iState != CQvPlayableCard::STATE_ACTIVE && card->m_iState != CQvPlayableCard::STATE_ACTIVE_LOCKED))
            continue;
        const std::map<int32_t, float> times = card->m_pTeam->GetActiveCardTimes();
        const auto it = times.find(card->m_iKind);
        card->SetTimeText(it == times.end() ? 0.0f : it->second);
    }
}

// --- the card widget

CQvPlayableCard::CQvPlayableCard(const CQvEString& image, const CQvEString& key, const CQvEString& text, int32_t kind,
                                 float x, float y, CQvSoccerTeam* team, bool compact, CQvEUIElement* layer)
    : m_iKind(kind), m_bCompact(compact), m_pTeam(team)
{
    const CQvEColor& colour = GetColourClass(kind) == 1 ? kGreen : kOrange;
    // 1. Glow, under the card and taking no input.
    m_pGlow = MakePart(nullptr, true, "simulador\\carta_Glow", x - 11.25f, y + 10.5f, 119.8f, 154.7f, "Glow");
    m_pGlow->m_uPivot = 6;
    m_pGlow->m_bEnabled = false;
    m_pGlow->GetOrCreateState("on").m_tColorFill = colour;
    // 2. Card frame.
    m_pFrame = MakePart(nullptr, false, nullptr, x, y, 97.3f, 133.5f, "Frame");
    m_pFrame->m_uPivot = 6;
    m_pFrame->m_uFlags |= CQvEUIElement::FLAG_CLIP_CHILDREN;
    // 3-9.
    m_pAsset = MakePart(m_pFrame, false, image.c_str(), 1.5f, 56.0f, 93.8f, 93.8f, "Asset");
    m_pAssetShade = MakePart(m_pFrame, true, nullptr, 1.5f, 56.0f, 93.8f, 93.8f, "AssetOpacity");
    m_pAssetShade->m_bEnabled = compact;
    {
        CQvEUIImage& shade = m_pAssetShade->GetOrCreateState("on");
        shade.m_uPaint = CQvEUIImage::PAINT_BOX_FILLED;
        shade.m_tColorFill = CQvEColor(0.0f, 0.0f, 0.0f, 1.0f);
    }
    m_pBottom = MakePart(m_pFrame, false, "simulador\\carta01", 0.0f, 62.3f, 97.3f, 71.4f, "Bottom");
    const bool both = BothHuman();
    if (both && (kind == 3 || kind == 4 || kind == 5))
        m_pFocus = MakePart(m_pFrame, false, nullptr, 0.0f, 54.6f, 97.3f, 102.6f, "Focus");
    m_pTop = MakePart(m_pFrame, false, "simulador\\carta03", 0.0f, 54.6f, 97.3f, 32.2f, "FrameTop");
    {
        SQvEUINamedImage corner;
        QvEUIFindImage("simulador\\triangulito-carta", corner);
        m_pCorner = MakePart(m_pFrame, false, "simulador\\triangulito-carta", 0.0f, 54.6f, corner.m_fWidth,
                             corner.m_fHeight, "TopLeftCorner");
        m_pCorner->GetOrCreateState("on").m_tColorFill = colour;
    }
    m_pResize = MakePart(m_pFrame, false, "simulador\\carta02", 0.0f, 55.3f, 97.3f, 1.0f, "FrameResize");
    // 10-12. Texts.
    m_pText = MakeText(m_pFrame, 3.5f, 87.5f, 84.3f, 66.75f, 15, CQvEUIElement::GRAVITY_RIGHT, text.c_str(), "String");
    // A name wider than the card goes on to a second line rather than out of its side.
    m_pText->m_bCaptionWrap = true;
    ShortenLongWords(m_pText);
    char lifetime[32];
    std::snprintf(lifetime, sizeof(lifetime), "%.2f\n", team ? static_cast<double>(team->GetCardTime(kind)) : 0.0);
    m_pLifeTime =
        MakeText(m_pFrame, 19.95f, 54.6f, 87.3f, 50.0f, 27, CQvEUIElement::GRAVITY_LEFT, lifetime, "LifeTime");
    m_pKey = MakeText(m_pFrame, 4.55f, 54.6f, 20.0f, 50.0f, 13, CQvEUIElement::GRAVITY_LEFT, key.c_str(), "Shortcut");
    // 13. Handlers.
    for (CQvEUIElement* e : {m_pFrame, m_pBottom, m_pText, m_pLifeTime, m_pKey, m_pTop, m_pCorner, m_pResize, m_pAsset})
        e->SetCallbackSlot(CQvEUIElement::OnLeftButtonPress, &CQvPlayableCard::OnClick, this);
    HoverElement()->SetCallbackSlot(CQvEUIElement::OnEnterMouse, &CQvPlayableCard::OnHoverEnter, this);
    HoverElement()->SetCallbackSlot(CQvEUIElement::OnExitMouse, &CQvPlayableCard::OnHoverExit, this);
    // 14.
    if (layer)
    {
        layer->AddElement(m_pGlow);
        layer->AddElement(m_pFrame);
    }
}

int32_t CQvPlayableCard::GetColourClass(int32_t kind)
{
    return kind == 0 || kind == 1 || kind == 4 || kind == 6 || kind == 8 ? 1 : 0;
}

void CQvPlayableCard::SetNormalLook()
{
    for (CQvEUIElement* e : {m_pText, m_pLifeTime, m_pKey})
        SetTextColour(e, kWhite);
    for (CQvEUIElement* e : {m_pFrame, m_pBottom, m_pTop, m_pResize, m_pText, m_pKey, m_pLifeTime})
        SetAlpha(e, 1.0f);
    Show(m_pAsset, true);
}

void CQvPlayableCard::SetActive(bool on)
{
    for (CQvEUIElement* e : {m_pText, m_pLifeTime, m_pKey})
        SetTextColour(e, on ? kGold : kWhite);
    for (CQvEUIElement* e : {m_pFrame, m_pBottom, m_pTop, m_pResize, m_pAsset, m_pText, m_pLifeTime, m_pKey})
    {
        Show(e, true);
        if (!on && e)
            e->SetEnabled(true);
    }
    if (on)
    {
        if (m_pTeam)
            m_pTeam->ActivateCard(m_iKind);
        m_iState = STATE_ACTIVE;
    }
    else
        m_iState = STATE_AVAILABLE;
}

void CQvPlayableCard::SetSpentLook(bool resetTime)
{
    for (CQvEUIElement* e : {m_pText, m_pLifeTime, m_pKey})
        SetTextColour(e, kGrey);
    if (resetTime && m_pLifeTime)
        m_pLifeTime->SetCaption("00.00");
    for (CQvEUIElement* e : {m_pFrame, m_pBottom, m_pTop, m_pResize})
        SetAlpha(e, 0.5f);
    for (CQvEUIElement* e : {m_pText, m_pKey, m_pLifeTime})
        SetAlpha(e, 0.9f);
    Show(m_pAsset, false);
}

void CQvPlayableCard::MarkSpent()
{
    SetSpentLook(true);
    m_iState = STATE_SPENT;
    m_pFrame->FireEvent(CQvEUIElement::OnExitMouse);
}

CQvEString CQvPlayableCard::FormatTime(float seconds)
{
    // Fixed notation, so that a tiny time never shows an exponent; the zeros
    // that the stream's shortest form would not print are dropped.
    char number[64];
    std::snprintf(number, sizeof(number), "%f", static_cast<double>(seconds));
    std::string text(number);
    if (text.find('.') != std::string::npos)
    {
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    if (seconds > 0.0f && seconds < 10.0f)
        text.insert(0, "0");
    text += "\n";
    const size_t dot = text.find('.');
    if (dot != std::string::npos && text.size() >= 5 && dot + 3 < text.size())
        text.erase(dot + 3);
    return CQvEString(text.c_str());
}

void CQvPlayableCard::SetTimeText(float seconds)
{
    if (m_iState != STATE_ACTIVE && m_iState != STATE_ACTIVE_LOCKED)
        return;
    if (m_pLifeTime)
        m_pLifeTime->SetCaption(FormatTime(seconds));
}

namespace {
// The resize panel to the height and the top parts and the asset to their rows, together.
void Slide(CQvPlayableCard& card, float height, float topY, float assetY)
{
    card.m_pFrame->StopAnimations();
    QvnAnim::CQvnAnimSequencer* parallel = QvnAnim::CQvnAnimSequencerParallel::Create();
    AddTween(parallel, card.m_pResize, QvnAnim::Element::Height, height);
    for (CQvEUIElement* e : {card.m_pResize, card.m_pTop, card.m_pCorner, card.m_pKey})
        AddTween(parallel, e, QvnAnim::Element::PosY, topY);
    for (CQvEUIElement* e : {card.m_pAsset, card.m_pAssetShade})
        AddTween(parallel, e, QvnAnim::Element::PosY, assetY);
    card.m_pFrame->AddAnimation(parallel);
}
} // namespace

void CQvPlayableCard::Expand() { Slide(*this, 97.3f, 0.0f, 1.0f); }

// The top parts come back to 55, not to the 54.6 they are built at.
void CQvPlayableCard::Collapse() { Slide(*this, 1.0f, 55.0f, 56.0f); }

void CQvPlayableCard::FadeTo(float asset, float shade, float glow)
{
    m_pFrame->StopAnimations();
    QvnAnim::CQvnAnimSequencer* parallel = QvnAnim::CQvnAnimSequencerParallel::Create();
    AddTween(parallel, m_pAsset, QvnAnim::Element::Alpha, asset);
    AddTween(parallel, m_pAssetShade, QvnAnim::Element::Alpha, shade);
    AddTween(parallel, m_pGlow, QvnAnim::Element::Alpha, glow);
    m_pFrame->AddAnimation(parallel);
}

void CQvPlayableCard::OnHoverEnter(CQvEUIElement*, void* userData)
{
    CQvPlayableCard* card = static_cast<CQvPlayableCard*>(userData);
    if (!card || card->m_bHold || card->m_iState == STATE_ACTIVE || card->m_iState == STATE_SPENT ||
        card->m_iState == STATE_LOCKED)
        return;
    if (card->m_bCompact)
        card->FadeTo(1.0f, 0.0f, 0.66f);
    else
        card->Expand();
    card->m_bHover = true;
}

void CQvPlayableCard::OnHoverExit(CQvEUIElement*, void* userData)
{
    CQvPlayableCard* card = static_cast<CQvPlayableCard*>(userData);
    if (!card || card->m_bHold || card->m_iState == STATE_LOCKED)
        return;
    if (card->m_iState == STATE_ACTIVE && !BothHuman())
        return;
    if (card->m_iState == STATE_SPENT && !card->m_bHover)
        return;
    if (card->m_bCompact)
        card->FadeTo(0.33f, 0.25f, 0.0f);
    else
        card->Collapse();
    card->m_bHover = false;
}

void CQvPlayableCard::OnClick(CQvEUIElement*, void* userData)
{
    CQvPlayableCard* card = static_cast<CQvPlayableCard*>(userData);
    CQvScoreBoard* board = Board();
    if (!card || !board || card->m_iState == STATE_LOCKED || card->m_bHold || !QvBallIsPlaying())
        return;
    CQvSoccerTeam* team = card->m_pTeam;
    if (card->m_iState == STATE_AVAILABLE || card->m_iState == STATE_ACTIVE_LOCKED)
    {
        for (uint32_t i = 0; i < board->m_arrCards.count; ++i)
        {
            CQvPlayableCard* other = board->m_arrCards[i];
            if (other == card || other->m_pTeam != team || other->m_iState != STATE_ACTIVE)
                continue;
            if (team)
                team->DeactivateCard(other->m_iKind);
            other->SetActive(false);
            other->m_pFrame->FireEvent(CQvEUIElement::OnExitMouse);
        }
        if (card->m_iKind == CARD_BULLET_TIME)
            board->LockOtherCards(card);
        card->SetActive(true);
        if (BothHuman())
            card->HoverElement()->FireEvent(CQvEUIElement::OnExitMouse);
        return;
    }
    if (card->m_iState != STATE_ACTIVE)
        return;
    // Taking a card back: refused with a second or less left.
    if (!team || !(team->GetCardTime(card->m_iKind) > 1.0f))
        return;
    if (card->m_iKind == CARD_BULLET_TIME)
        board->RestoreOtherCards();
    team->DeactivateCard(card->m_iKind);
    card->SetActive(false);
    if (card->m_iKind == CARD_BULLET_TIME)
    {
        card->m_pFrame->FireEvent(CQvEUIElement::OnExitMouse);
        card->m_bHold = true;
        card->m_fHoldTime = QvMatchTime() + 3.0f;
        card->SetSpentLook(false);
    }
}
