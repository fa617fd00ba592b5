#include "match/view/QvScoreBoard.h"

#include <cmath>
#include <cstdio>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "core/QvELog.h"
#include "core/QvEventManager.h"
#include "game/QvnMain.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvCamera.h"
#include "match/view/QvnMatchEventPlate.h"
#include "match/view/QvnMatchOverlayServices.h"
#include "match/view/QvnSoccerPlayerOverlayText.h"
#include "matchsim/QvnPartePartido.h"
#include "matchsim/QvnPartido.h"
#include "render/textures/QvETexture.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIFrame.h"
#include "ui/QvEUIImageLookup.h"
#include "ui/QvEUIScreenArea.h"
#include "ui/QvnAnim.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

CQvScoreBoard* g_pScoreBoard = nullptr;

namespace {

constexpr uint32_t kNeverPauses = CQvEUIElement::FLAG_NOT_ACTIVE_WINDOW;
const CQvEColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const char* const kSpeedNames[3] = {"Speed1x", "Speed2x", "Speed4x"};
// Between a club's name and its performance circle on the band.
constexpr float kNameGap = 6.0f;
const char* const kSpeedImages[3][2] = {{"simulador\\timer-1x-off", "simulador\\timer-1x-on"},
                                        {"simulador\\timer-2x-off", "simulador\\timer-2x-on"},
                                        {"simulador\\timer-4x-off", "simulador\\timer-4x-on"}};
const float kSpeedX[3] = {277.0f, 302.0f, 328.0f};

CQvnSimMain* Sim() { return g_pQvnSimMain; }
CQvCamp* Camp() { return g_pCamp; }
// The match's board, else the global one.
CQvScoreBoard* Board()
{
    return g_pQvnSimMain && g_pQvnSimMain->m_pScoreBoard ? g_pQvnSimMain->m_pScoreBoard : g_pScoreBoard;
}
CQvnPartido* Fixture() { return g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr; }
int32_t Period() { return g_pQvnSimMain ? g_pQvnSimMain->m_iPeriod : 0; }

const CQvnEquipo* FixtureClub(bool local)
{
    CQvnPartido* fixture = Fixture();
    if (!fixture)
        return nullptr;
    return local ? fixture->GetEquipoLocal() : fixture->GetEquipoVisitante();
}

} // namespace

// --- atlas images on elements

bool QvScoreBoardSetImage(CQvEUIElement& element, const char* state, const char* name, bool resize)
{
    SQvEUINamedImage image;
    if (!QvEUIFindImage(name, image) || !image.m_pTexture)
        return false;
    CQvEUIImage& on = element.GetOrCreateState(state);
    on.m_uPaint = CQvEUIImage::PAINT_BITMAP;
    on.m_tColorFill = kWhite;
    on.m_Bitmap = name;
    CQvEUIImage::SFrame& frame = on.GetFrame(0);
    frame.m_tTexture = *image.m_pTexture;
    frame.m_tTexRect = image.m_tTexRect;
    if (resize)
    {
        element.m_fWidth = image.m_fWidth;
        element.m_fHeight = image.m_fHeight;
    }
    return true;
}

// A frame (or icon) showing the atlas image at its size; none, with one trace
// line, when the atlas lacks the image.
CQvEUIElement* QvScoreBoardAtlasElement(const char* name, bool icon)
{
    SQvEUINamedImage image;
    if (!QvEUIFindImage(name, image))
    {
        LogPrintf("#?[CQvScoreBoard] Falta la imagen '%s' del atlas: se omite su elemento\n", name);
        return nullptr;
    }
    CQvEUIElement* element = nullptr;
    if (icon)
    {
        CQvEUIIcon* made = new CQvEUIIcon;
        made->InitIcon();
        element = made;
    }
    else
        element = new CQvEUIFrame;
    QvScoreBoardSetImage(*element, "on", name, true);
    element->m_uFlags &= ~CQvEUIElement::FLAG_CLIP_CHILDREN;
    return element;
}

namespace {

CQvEUIElement* MakeLabel(CQvEUIElement* parent, const char* name, float x, float y, float w, float h, const char* font,
                         int32_t size, uint32_t gravityX, uint32_t gravityY)
{
    if (!parent)
        return nullptr;
    CQvEUILabel* label = new CQvEUILabel(x, y, w, h, "");
    label->m_Name = name;
    label->m_uPivot = 0;
    label->m_uParentPivot = 0;
    label->m_uTextGravityX = gravityX;
    label->m_uTextGravityY = gravityY;
    label->SetTextParamsTtf(font, size, kWhite);
    parent->AddElement(label);
    return label;
}

void Place(CQvEUIElement* element, CQvEUIElement* parent, float x, float y)
{
    if (!element)
        return;
    element->m_vPos = CQvEVector2(x, y);
    element->m_uPivot = 0;
    element->m_uParentPivot = 0;
    if (parent)
        parent->AddElement(element);
}

// Every element's current image gets texture flag 0x20.
void MarkImages(CQvEUIElement* element)
{
    if (!element)
        return;
    if (CQvEUIImage* image = element->GetCurrentState())
        image->m_uFlags |= 0x20;
    for (uint32_t i = 0; i < element->m_aChildren.count; ++i)
        MarkImages(element->m_aChildren[i]);
}

} // namespace

// --- the scoreboard

CQvScoreBoard::CQvScoreBoard()
{
    if (!g_pScoreBoard)
        g_pScoreBoard = this;
}

CQvScoreBoard::~CQvScoreBoard()
{
    Release();
    if (g_pScoreBoard == this)
        g_pScoreBoard = nullptr;
}

void CQvScoreBoard::SetUpScoreBand() { Init(); }

void CQvScoreBoard::TearDownWindows() { Release(); }

void CQvScoreBoard::RefreshClock() { RefreshTexts(true, false); }

void CQvScoreBoard::ShowTeams() { SetMatchTeamsOnWidgets(); }

void CQvScoreBoard::ShowPeriodEnd() { DeactivateAllCards(); }

void CQvScoreBoard::ShowShootOut() { LockOtherCards(nullptr); }

void CQvScoreBoard::TakeSubstitutions(const std::vector<CQvSoccerTeam*>& teams) { OnSubstitutionsDone(teams); }

void CQvScoreBoard::Init()
{
    Release();
    const SQvEUIScreenArea& area = g_tQvEUIScreenArea;
    const float left = area.fLeft, right = area.fRight, top = area.fTop, bottom = area.fBottom;
    CQvCamp* camp = Camp();
    CQvSoccerTeam* first = camp ? camp->m_pTeams[0] : nullptr;
    CQvSoccerTeam* second = camp ? camp->m_pTeams[1] : nullptr;

    // 1. Root frame, shown at top level.
    m_pRoot = new CQvEUIFrame(0.0f, 0.0f, right, bottom, "ScoreBoard");
    m_pRoot->m_uFlags &= ~CQvEUIElement::FLAG_CLIP_CHILDREN;
    m_pRoot->m_bEnabled = true;
    if (g_pQvEUI)
        g_pQvEUI->AddElement(m_pRoot);

    // 2. The band; without its picture a bare frame of its size keeps the texts and buttons.
    m_pBand = QvScoreBoardAtlasElement("simulador\\banda-marcador", false);
    if (!m_pBand)
    {
        m_pBand = new CQvEUIFrame(0.0f, 0.0f, 600.0f, 110.0f, "");
        m_pBand->m_uFlags &= ~CQvEUIElement::FLAG_CLIP_CHILDREN;
    }
    m_pBand->m_Name = "banda";
    Place(m_pBand, m_pRoot, (left + right) / 2.0f - 300.0f, 0.0f);

    // 3. Labels.
    using G = CQvEUIElement::EGravity;
    m_pLocalLabel = MakeLabel(m_pBand, "local", 30, 26, 200, 28, "LatoRegular", 28, G::GRAVITY_LEFT, G::GRAVITY_CENTRE);
    m_pVisitorLabel =
        MakeLabel(m_pBand, "visitor", 370, 26, 200, 28, "LatoRegular", 28, G::GRAVITY_RIGHT, G::GRAVITY_CENTRE);
    m_pScoreLabel =
        MakeLabel(m_pBand, "result_local", 244, 14, 111, 38, "LatoBlack", 38, G::GRAVITY_CENTRE, G::GRAVITY_CENTRE);
    m_pClockLabel =
        MakeLabel(m_pBand, "crono", 247, 57, 111, 21, "LatoBlack", 18, G::GRAVITY_CENTRE, G::GRAVITY_CENTRE);
    m_pStoppageLabel =
        MakeLabel(m_pBand, "descuento", 326, 57, 102, 21, "LatoBlack", 18, G::GRAVITY_LEFT, G::GRAVITY_CENTRE);
    if (m_pStoppageLabel)
        m_pStoppageLabel->SetVisible(false);

    // 4. Both clubs' shields on the band.
    if (m_pBand && QvnMatchWidgets().createShield)
    {
        const struct
        {
            const CQvSoccerTeam* team;
            float x;
        } shields[] = {{first, -41.0f}, {second, 562.0f}};
        for (const auto& shield : shields)
            if (CQvEUIElement* widget =
                    QvnMatchWidgets().createShield(shield.team ? shield.team->m_pEquipo : nullptr, 1))
                Place(widget, m_pBand, shield.x, 3.0f);
    }

    // 5, 6. Name bars.
    for (int32_t side = 0; side < 2; ++side)
    {
        CQvEUIElement* bar = QvScoreBoardAtlasElement("simulador\\barra-nombre-player", false);
        (side == 0 ? m_pLeftBar : m_pRightBar) = bar;
        if (!bar)
            continue;
        bar->m_Name = side == 0 ? "LeftBar" : "RightBar";
        if (CQvEUIImage* image = bar->GetCurrentState())
            image->m_uPaint = 4;
        Place(bar, m_pRoot, side == 0 ? left + 50.0f : right - 470.0f, 0.0f);
        (side == 0 ? m_pLeftNumber : m_pRightNumber) =
            MakeLabel(bar, "number_player", 44, 3, 0, 40, "LatoBlack", 24, G::GRAVITY_LEFT, G::GRAVITY_CENTRE);
        (side == 0 ? m_pLeftName : m_pRightName) =
            MakeLabel(bar, "label_player", 0, 5, 0, 40, "LatoRegular", 24, G::GRAVITY_LEFT, G::GRAVITY_CENTRE);
        // The side's shirt shows the second player of the club's squad in the kit the side wears.
        CQvSoccerTeam* team = side == 0 ? first : second;
        const CQvnEquipo* club = team ? team->m_pEquipo : nullptr;
        CQvnJugador* shown = club && club->m_arrJugadores.count > 1 ? club->m_arrJugadores[1] : nullptr;
        CQvEUIElement* shirt = QvnMatchWidgets().createBigShirt
                                   ? QvnMatchWidgets().createBigShirt(shown, !team || !team->m_bAlternateKit, team)
                                   : nullptr;
        (side == 0 ? m_pLocalShirt : m_pVisitorShirt) = shirt;
        if (shirt)
        {
            bar->AddElement(shirt);
            PlaceShirt(shirt, side);
        }
    }

    // 7. Incident icons under their bars, hidden.
    struct SIcon
    {
        const char* image;
        bool right;
        float offset;
    };
    const SIcon icons[8] = {{"simulador\\amarilla", false, 420},  {"simulador\\amarilla", true, 462},
                            {"simulador\\amarilla", false, 440},  {"simulador\\amarilla", true, 482},
                            {"simulador\\roja", false, 420},      {"simulador\\roja", true, 462},
                            {"simulador\\lesionado", false, 420}, {"simulador\\lesionado", true, 462}};
    for (int32_t i = 0; i < 8; ++i)
    {
        CQvEUIElement* icon = QvScoreBoardAtlasElement(icons[i].image, false);
        m_apIncidentIcons[i] = icon;
        if (!icon)
            continue;
        if (icons[i].right)
            if (CQvEUIImage* image = icon->GetCurrentState())
                image->m_uPaint = 4;
        Place(icon, m_pRoot, icons[i].right ? right - icons[i].offset : left + icons[i].offset, 0.0f);
        if (CQvEUIElement* bar = icons[i].right ? m_pRightBar : m_pLeftBar)
            icon->SetParentEx(bar, true);
        icon->SetVisible(false);
    }

    // 8. Camera indicator.
    {
        CQvETexture texture;
        texture.Load("marcador_ecam", 0);
        CQvEUIFrame* indicator = new CQvEUIFrame(0.0f, 0.0f, texture, kWhite);
        texture.Release();
        indicator->m_uFlags &= ~CQvEUIElement::FLAG_CLIP_CHILDREN;
        indicator->m_Name = "camera";
        Place(indicator, m_pRoot, right - indicator->m_fWidth - 25.0f, top + 4.0f);
        indicator->SetVisible(false);
        m_pCameraIndicator = indicator;
    }

    // 9-11. Tactics buttons of the human teams.
    m_bLocalSubstitutionPending = m_bVisitorSubstitutionPending = false;
    m_pLeftTacticsButton = m_pRightTacticsButton = nullptr;
    m_pLocalHumanTeam = m_pVisitorHumanTeam = nullptr;
    CQvSoccerTeam* humans[2] = {camp ? camp->GetHumanTeam(0) : nullptr, camp ? camp->GetHumanTeam(1) : nullptr};
    if (humans[0] || humans[1])
    {
        m_pBottomLayer = new CQvEUIFrame(0.0f, 0.0f, right, bottom, "BottomLayer");
        m_pBottomLayer->m_uFlags &= ~CQvEUIElement::FLAG_CLIP_CHILDREN;
        m_pRoot->AddElement(m_pBottomLayer);
    }
    for (CQvSoccerTeam* human : humans)
        if (human && human->m_pEquipo && human->m_pEquipo == FixtureClub(false))
        {
            CreateTacticsButton(1);
            m_pVisitorHumanTeam = human;
        }
    for (CQvSoccerTeam* human : humans)
        if (human && human->m_pEquipo && human->m_pEquipo == FixtureClub(true))
        {
            CreateTacticsButton(0);
            m_pLocalHumanTeam = human;
        }

    // 12. Card slots.
    ComputeCardSlots();

    // 13, 14. Speed base and buttons.
    m_pSpeedBase = QvScoreBoardAtlasElement("simulador\\timer-base", true);
    if (m_pSpeedBase)
    {
        m_pSpeedBase->m_Name = "PlaySpeed";
        Place(m_pSpeedBase, m_pBand, 244.0f, 83.0f);
    }
    for (int32_t i = 0; i < 3; ++i)
    {
        CQvEUIElement* button = QvScoreBoardAtlasElement(kSpeedImages[i][0], false);
        m_apSpeedButtons[i] = button;
        if (!button)
            continue;
        QvScoreBoardSetImage(*button, "over", kSpeedImages[i][1], false);
        button->m_Name = kSpeedNames[i];
        button->SetCallbackSlot(CQvEUIElement::OnLeftButtonPress, &CQvScoreBoard::OnSpeedButton, button);
        Place(button, m_pBand, kSpeedX[i], 85.0f);
    }
    if (m_apSpeedButtons[0])
        m_apSpeedButtons[0]->SetImagesOnOverOff("over", "over", "over");

    // 15. Card display order.
    m_arrCardOrder = {6, 1, 0, 8, 4, 3, 5, 9, 2, 7};

    // 16. The card row.
    if (camp && humans[0] && humans[1])
    {
        CreateTeamCards(humans[0], true);
        CreateTeamCards(humans[1], true);
    }
    else if (CQvSoccerTeam* human = humans[0] ? humans[0] : humans[1])
        CreateTeamCards(human, false);
    for (uint32_t i = 0; i < m_arrCards.count; ++i)
    {
        CQvPlayableCard* card = m_arrCards[i];
        if (!card->m_bCompact)
            continue;
        for (CQvEUIElement* e : {card->m_pTop, card->m_pCorner, card->m_pResize, card->m_pKey})
            if (e)
                e->m_vPos.y = 0.0f;
        for (CQvEUIElement* e : {card->m_pAsset, card->m_pAssetShade})
            if (e)
                e->m_vPos.y = 1.0f;
        if (card->m_pResize)
            card->m_pResize->m_fHeight = 97.3f;
        if (card->m_pAsset)
            card->m_pAsset->m_fAlpha = 0.33f;
        if (card->m_pAssetShade)
            card->m_pAssetShade->m_fAlpha = 0.25f;
        if (card->m_pGlow)
            card->m_pGlow->m_fAlpha = 0.0f;
    }

    // 17. The two performance circles, either side of the band's centre.
    if (const SQvnMatchWidgets& widgets = QvnMatchWidgets(); widgets.createProgressCircle)
    {
        const struct
        {
            const char* name;
            bool local;
            float x;
            CQvEUIElement** slot;
        } circles[] = {{"LocalPerf", true, -71.5f, &m_pLocalPerf}, {"VisitorPerf", false, 71.5f, &m_pVisitorPerf}};
        for (const auto& c : circles)
        {
            CQvEUIElement* circle = widgets.createProgressCircle();
            if (!circle)
                continue;
            const CQvnEquipo* club = FixtureClub(c.local);
            circle->SetAttrNumber(c.name, club ? club->m_iId : -1);
            // Named for the screen report: the clubs' names and the clock lie between the two.
            if (circle->m_Name.Length() == 0)
                circle->m_Name = c.name;
            circle->m_vPos = CQvEVector2(c.x, 0.0f);
            circle->m_uPivot = CQvEUIElement::ALIGN_CENTRE;
            circle->m_uParentPivot = CQvEUIElement::ALIGN_CENTRE;
            m_pBand->AddElement(circle);
            *c.slot = circle;
        }
    }

    // 18. What the manager shows now never pauses the match.
    if (g_pQvEUI)
        for (uint32_t i = 0; i < g_pQvEUI->m_arrTopLevel.count; ++i)
            if (CQvEUIElement* shown = g_pQvEUI->m_arrTopLevel[i])
                shown->m_uFlags |= kNeverPauses;
    m_pRoot->m_uFlags |= kNeverPauses;
    MarkImages(m_pBand);
    MarkImages(m_pLeftBar);
    MarkImages(m_pRightBar);

    // 19. Team names.
    const CQvnEquipo* localClub = FixtureClub(true);
    const CQvnEquipo* visitorClub = FixtureClub(false);
    if (!localClub && first)
        localClub = first->m_pEquipo;
    if (!visitorClub && second)
        visitorClub = second->m_pEquipo;
    m_sLocalName = localClub ? localClub->m_sNombreLargo : CQvEString("");
    m_sVisitorName = visitorClub ? visitorClub->m_sNombreLargo : CQvEString("");

    // 20. Goals and cards of the periods already played.
    m_aiScore[0] = m_aiScore[1] = 0;
    if (camp)
        camp->m_iYellowCards = 0;
    const int32_t period = Period();
    if (CQvnPartido* fixture = Fixture(); fixture && period >= 1 && period <= 3)
    {
        int32_t cards = 0;
        for (int32_t p = 0; p < period; ++p)
        {
            const CQvnPartePartido* part = fixture->GetParte(static_cast<uint32_t>(p));
            if (!part)
                continue;
            m_aiScore[0] += static_cast<int32_t>(part->GetGoleadores(true).size());
            m_aiScore[1] += static_cast<int32_t>(part->GetGoleadores(false).size());
            for (bool local : {true, false})
                cards += static_cast<int32_t>(part->GetAmarillas(local).size() + part->GetRojas(local).size());
        }
        if (camp)
            camp->m_iYellowCards = cards;
    }

    // 21. No player on the bars; clubs on the circles; texts.
    m_pLeftPlayer = m_pRightPlayer = nullptr;
    SetMatchTeamsOnWidgets();
    RefreshTexts(true, true);

    // 22. Events.
    if (CQvEvent<int>* goal = CQvEventManager::GetEvent<int>("ON_GOAL"))
        goal->Subscribe(this, &CQvScoreBoard::OnGoal);
    if (CQvEvent<int>* pause = CQvEventManager::GetEvent<int>("ON_PAUSE"))
        pause->Subscribe(this, &CQvScoreBoard::OnPause);
    m_bSubscribed = true;

    // 23.
    m_fShown = 0.0f;
    m_bBallInPlay = false;
    m_arrBlinking.Free();
}

void CQvScoreBoard::Release()
{
    if (m_bSubscribed && g_pEventManager)
        for (const char* name : {"ON_GOAL", "ON_PAUSE"})
            if (CQvEventBase* event = CQvEventManager::FindEvent(name))
                event->Unsubscribe(this);
    m_bSubscribed = false;
    for (uint32_t i = 0; i < m_arrCards.count; ++i)
    {
        delete m_arrCards[i];
        m_arrCards[i] = nullptr;
    }
    m_arrCards.Free();
    CQvEUIElement* root = m_pRoot;
    m_pRoot = nullptr;
    m_pBand = m_pLocalLabel = m_pScoreLabel = m_pVisitorLabel = m_pClockLabel = m_pStoppageLabel = nullptr;
    m_pLeftBar = m_pLeftName = m_pLeftNumber = m_pRightBar = m_pRightName = m_pRightNumber = nullptr;
    m_pLocalShirt = m_pVisitorShirt = nullptr;
    m_pCameraIndicator = m_pBottomLayer = m_pLeftTacticsButton = m_pRightTacticsButton = m_pSpeedBase = nullptr;
    m_pLocalPerf = m_pVisitorPerf = nullptr;
    for (CQvEUIElement*& icon : m_apIncidentIcons)
        icon = nullptr;
    for (CQvEUIElement*& button : m_apSpeedButtons)
        button = nullptr;
    m_arrBlinking.Free();
    if (root)
    {
        if (g_pQvEUI)
            g_pQvEUI->RemoveElement(root, false, false);
        delete root;
    }
}

void CQvScoreBoard::Update(float dt)
{
    m_fClock += dt;
    // 1-3. The slide, 10 % of the way a rendered frame.
    m_fShown += ((m_bBallInPlay ? 1.0f : 0.0f) - m_fShown) * 0.1f;
    const float hidden = 1.0f - m_fShown;
    const float top = g_tQvEUIScreenArea.fTop;
    const float bottom = g_tQvEUIScreenArea.fBottom;
    for (CQvEUIElement* shirt : {m_pVisitorShirt, m_pLocalShirt})
        if (shirt)
            shirt->SetVisible(m_fShown > 0.99f);
    if (m_pBand)
        m_pBand->m_vPos.y = top + 36.0f - (m_pBand->m_fHeight + 36.0f) * hidden;
    for (CQvEUIElement* bar : {m_pLeftBar, m_pRightBar})
        if (bar)
            bar->m_vPos.y = top + 50.75f - (bar->m_fHeight + 60.0f) * hidden;

    // 4. The bottom layer.
    if (m_pBottomLayer)
    {
        if (Period() == 4)
        {
            bool hidNow = false;
            for (int32_t side = 0; side < 2; ++side)
            {
                CQvEUIElement* button = side == 0 ? m_pLeftTacticsButton : m_pRightTacticsButton;
                if (!button || !button->IsVisibleInHierarchy())
                    continue;
                button->SetVisible(false);
                (side == 0 ? m_bLocalSubstitutionPending : m_bVisitorSubstitutionPending) = false;
                hidNow = true;
            }
            if (CQvCamp* camp = Camp(); hidNow && camp)
            {
                for (CQvSoccerTeam* team : camp->m_lstSubstitutionRequests)
                    if (team)
                        team->SetSubstitutionRequest(false);
                camp->m_lstSubstitutionRequests.clear();
            }
        }
        bool anyActive = false;
        for (uint32_t i = 0; i < m_arrCards.count; ++i)
            anyActive = anyActive || m_arrCards[i]->m_iState == CQvPlayableCard::STATE_ACTIVE;
        if (anyActive)
            RefreshCardTimes();
        m_pBottomLayer->m_vPos.y = bottom - m_pBottomLayer->m_fHeight * m_fShown;
        const float now = QvMatchTime();
        for (uint32_t i = 0; i < m_arrCards.count; ++i)
        {
            CQvPlayableCard* card = m_arrCards[i];
            if (card->m_bHold && card->m_fHoldTime < now)
            {
                card->SetNormalLook();
                card->m_bHold = false;
            }
        }
    }

    // 5. The camera indicator blinks at 2 Hz while a cinematic sequence runs.
    if (m_pCameraIndicator)
    {
        const CQvnSimMain* sim = Sim();
        const bool sequence = sim && sim->m_pCamera && sim->m_pCamera->m_fSeqRemaining > 0.0f;
        const float time = g_tTextureApp.m_pfnAppTime ? g_tTextureApp.m_pfnAppTime() : m_fClock;
        m_pCameraIndicator->SetVisible(sequence && std::fmod(time, 0.5f) < 0.25f);
    }

    // 6. The name bars follow the last player on the ball and the nearest rival.
    if (CQvCamp* camp = Camp())
        if (CQvSoccerPlayer* last = camp->m_pLastToucher; last && last->m_pTeam)
        {
            CQvSoccerPlayer* rival = nullptr;
            const CQvSoccerTeam* other = last->m_pTeam->GetRivalTeam();
            const CQvBall* ball = Sim() ? Sim()->m_pBall : nullptr;
            float best = 0.0f;
            for (int32_t i = 0; other && ball && i < other->m_tPlayers.Size(); ++i)
            {
                CQvSoccerPlayer* player = other->m_tPlayers.m_arrPlayers[i];
                if (!player)
                    continue;
                const float d = (player->GetPosition() - ball->GetPosition()).LengthSq();
                if (!rival || d < best)
                {
                    rival = player;
                    best = d;
                }
            }
            CQvnJugador* mine = last->m_pJugador;
            CQvnJugador* theirs = rival ? rival->m_pJugador : nullptr;
            if (last->m_pTeam->m_iSide == 0)
                ShowPlayers(mine, theirs);
            else
                ShowPlayers(theirs, mine);
        }

    // 7. Blinking icons.
    for (uint32_t i = 0; i < m_arrBlinking.count;)
    {
        Blinking& entry = m_arrBlinking[i];
        if (entry.m_fDelay > 0.0f)
        {
            entry.m_fDelay -= dt;
            ++i;
            continue;
        }
        entry.m_fTimeLeft -= dt;
        if (entry.m_fTimeLeft <= 0.0f)
        {
            if (entry.m_pElement)
                entry.m_pElement->SetVisible(false);
            m_arrBlinking[i] = m_arrBlinking[m_arrBlinking.count - 1];
            m_arrBlinking.RemoveAt(m_arrBlinking.count - 1, false);
            continue;
        }
        if (entry.m_pElement)
            entry.m_pElement->SetVisible(std::fmod(entry.m_fTimeLeft, 0.25f) < 0.15f);
        CQvnJugador* player = entry.m_pPlayer ? entry.m_pPlayer->m_pJugador : nullptr;
        if (entry.m_pElement && m_pRightBar && entry.m_pElement->m_pParent == m_pRightBar)
            ShowPlayers(m_pLeftPlayer, player);
        else
            ShowPlayers(player, m_pRightPlayer);
        ++i;
    }
}

void CQvScoreBoard::ShowPlayers(CQvnJugador* left, CQvnJugador* right)
{
    if (left != m_pLeftPlayer)
    {
        m_pLeftPlayer = left;
        if (m_pLeftNumber)
            m_pLeftNumber->ResizeToCaption();
        if (m_pLeftName)
        {
            m_pLeftName->SetCaption(left ? left->m_sNombreC.c_str() : "");
            m_pLeftName->m_vPos.x = m_pLeftNumber ? m_pLeftNumber->m_vPos.x + m_pLeftNumber->m_fWidth : 0.0f;
            m_pLeftName->ResizeToCaption();
        }
        ShowShirt(0, left);
    }
    if (right != m_pRightPlayer)
    {
        m_pRightPlayer = right;
        if (m_pRightName)
        {
            m_pRightName->SetCaption(right ? right->m_sNombreC.c_str() : "");
            m_pRightName->ResizeToCaption();
            m_pRightName->m_vPos.x = (m_pRightBar ? m_pRightBar->m_fWidth : 0.0f) - m_pRightName->m_fWidth - 50.0f;
            if (m_pRightNumber)
            {
                m_pRightNumber->ResizeToCaption();
                m_pRightNumber->m_vPos.x = m_pRightName->m_vPos.x - m_pRightNumber->m_fWidth;
            }
        }
        ShowShirt(1, right);
    }
}

void CQvScoreBoard::PlaceShirt(CQvEUIElement* shirt, int32_t side)
{
    shirt->ScaleRecursive(0.35f);
    shirt->m_uPivot = CQvEUIElement::ALIGN_CENTRE;
    shirt->m_uParentPivot = CQvEUIElement::ALIGN_TOP_LEFT;
    shirt->m_vPos = CQvEVector2(side == 0 ? 0.0f : 420.0f, 24.0f);
    shirt->SetVisible(m_fShown > 0.99f);
}

void CQvScoreBoard::ShowShirt(int32_t side, CQvnJugador* player)
{
    CQvEUIElement* shirt = side == 0 ? m_pLocalShirt : m_pVisitorShirt;
    if (!shirt || !QvnMatchWidgets().setBigShirtPlayer)
        return;
    CQvCamp* camp = Camp();
    const CQvSoccerTeam* team = camp ? camp->m_pTeams[side == 0 ? 0 : 1] : nullptr;
    // The side's own kit, home or away as it plays.
    QvnMatchWidgets().setBigShirtPlayer(shirt, player, !team || !team->m_bAlternateKit, team);
    PlaceShirt(shirt, side);
}

void CQvScoreBoard::AddBlinking(CQvEUIElement* element, CQvSoccerPlayer* player)
{
    // An icon left out for want of its picture has nothing to blink.
    if (!element)
        return;
    Blinking entry;
    entry.m_pElement = element;
    entry.m_fTimeLeft = 3.0f;
    entry.m_fDelay = 0.0f;
    entry.m_pPlayer = player;
    m_arrBlinking.Append(entry);
}

CQvEUIElement* CQvScoreBoard::GetIncidentIcon(int32_t side, int32_t incident, int32_t second) const
{
    const int32_t right = side == 0 ? 0 : 1;
    switch (incident)
    {
    case 0: return m_apIncidentIcons[(second ? 2 : 0) + right];
    case 1: return m_apIncidentIcons[4 + right];
    case 2: return m_apIncidentIcons[6 + right];
    default: return nullptr;
    }
}

void CQvScoreBoard::SetMatchTeamsOnWidgets()
{
    const SQvnMatchWidgets& widgets = QvnMatchWidgets();
    CQvnPartido* fixture = Fixture();
    if (!m_pLocalPerf || !m_pVisitorPerf || !widgets.setProgressCircleClub || !fixture)
        return;
    widgets.setProgressCircleClub(m_pLocalPerf, fixture->GetEquipoLocal());
    widgets.setProgressCircleClub(m_pVisitorPerf, fixture->GetEquipoVisitante());
}

void CQvScoreBoard::RefreshTexts(bool clock, bool score)
{
    char text[64];
    if (clock && g_pMatchClock)
    {
        if (m_pClockLabel)
        {
            std::snprintf(text, sizeof(text), "%02d'", g_pMatchClock->m_iMinute);
            m_pClockLabel->SetCaption(text);
        }
        if (m_pStoppageLabel)
        {
            m_pStoppageLabel->SetVisible(g_pMatchClock->m_bStoppage);
            std::snprintf(text, sizeof(text), "+%d", g_pMatchClock->m_iStoppage);
            m_pStoppageLabel->SetCaption(text);
        }
    }
    if (score)
    {
        // A long name stops short of its side's performance circle, with an ellipsis.
        const float centre = m_pBand ? m_pBand->m_fWidth * 0.5f : 0.0f;
        if (m_pLocalLabel)
        {
            m_pLocalLabel->SetCaption(m_sLocalName);
            if (m_pLocalPerf)
                m_pLocalLabel->ShortenCaption(centre + m_pLocalPerf->m_vPos.x - m_pLocalPerf->m_fWidth * 0.5f -
                                              m_pLocalLabel->m_vPos.x - kNameGap);
        }
        if (m_pVisitorLabel)
        {
            m_pVisitorLabel->SetCaption(m_sVisitorName);
            if (m_pVisitorPerf)
                m_pVisitorLabel->ShortenCaption(m_pVisitorLabel->m_vPos.x + m_pVisitorLabel->m_fWidth - centre -
                                                m_pVisitorPerf->m_vPos.x - m_pVisitorPerf->m_fWidth * 0.5f - kNameGap);
        }
        if (m_pScoreLabel)
        {
            std::snprintf(text, sizeof(text), "%d : %d", m_aiScore[0], m_aiScore[1]);
            m_pScoreLabel->SetCaption(text);
        }
    }
}

void CQvScoreBoard::OnGoal(int goal)
{
    const int32_t period = Period();
    bool visitor = false;
    if (period == 4)
    {
        const CQvCamp* camp = Camp();
        const CQvSoccerPlayer* taker = camp ? camp->m_pPenaltyTaker : nullptr;
        visitor = taker && camp->m_pTeams[1] && taker->m_pTeam == camp->m_pTeams[1];
    }
    else if (period == 0 || period == 2)
        visitor = goal == 0;
    else
        visitor = goal != 0;
    ++m_aiScore[visitor ? 1 : 0];
    if (!m_pRoot)
    {
        RefreshTexts(true, true);
        return;
    }
    QvnAnim::CQvnAnimSequencer* sequence = QvnAnim::CQvnAnimSequencerSequencial::Create();
    sequence->Add(QvnAnim::MakeWait(0.33f));
    sequence->Add(QvnAnim::MakeCall([this] { RefreshTexts(true, true); }));
    m_pRoot->AddAnimation(sequence);
}

void CQvScoreBoard::OnPause(int paused) { m_bBallInPlay = paused != 1; }

uint32_t CQvScoreBoard::SpeedOfButton(const char* name)
{
    const CQvEString text(name ? name : "");
    if (text == "Speed1x")
        return 1;
    if (text == "Speed2x")
        return 2;
    return 4;
}

void CQvScoreBoard::OnSpeedButton(CQvEUIElement* button, void*)
{
    if (!button)
        return;
    if (g_pQvMatchGameState)
        g_pQvMatchGameState->SetPlaySpeed(SpeedOfButton(button->m_Name.c_str()));
    CQvScoreBoard* board = Board();
    if (!board)
        return;
    for (CQvEUIElement* other : board->m_apSpeedButtons)
        if (other)
        {
            if (other == button)
                other->SetImagesOnOverOff("over", "over", "over");
            else
                other->SetImagesOnOverOff("on", "over", "over");
        }
}

void CQvScoreBoard::RefreshSpeedButtons()
{
    const uint32_t speed = g_pQvMatchGameState ? g_pQvMatchGameState->m_iSpeed : 1;
    CQvEUIElement* button = m_apSpeedButtons[speed == 1 ? 0 : (speed == 2 ? 1 : 2)];
    if (button)
        button->FireEvent(CQvEUIElement::OnLeftButtonPress);
}

void CQvScoreBoard::SetSubstitutionButtonOver(int32_t side)
{
    if (CQvEUIElement* button = side == 0 ? m_pLeftTacticsButton : m_pRightTacticsButton)
        button->SetImagesOnOverOff("over", "over", "over");
}

void CQvScoreBoard::ShowEventPlate(const char* text, const CQvEVector3& position, float duration, float fadeIn,
                                   float fadeOut)
{
    QvnShowPointPlateText(text, position, duration, fadeIn, fadeOut);
}

void CQvScoreBoard::ShowTraitOverlay(const char* trait, const char* playerName)
{
    ::ShowTraitOverlay(QvnFindMatchPlayer(playerName), trait);
}

void CQvScoreBoard::ShowMatchEventPlate(int32_t, int32_t)
{
    // The board keeps no card or injury plates: the side's blinking icon shows the incident.
}
