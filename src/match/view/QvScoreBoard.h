// The match's scoreboard: score band, clock, speed buttons, name bars with
// their blinking incident icons, the tactics buttons and the human teams'
// card row, and event plates. It keeps the live score of the match.
#pragma once

#include <cstdint>
#include <vector>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"

class CQvEUIElement;
class CQvnJugador;
class CQvSoccerPlayer;
class CQvSoccerTeam;
class CQvPlayableCard;

class CQvScoreBoard
{
public:
    // One blinking incident icon.
    struct Blinking
    {
        CQvEUIElement* m_pElement = nullptr;
        float m_fTimeLeft = 3.0f;
        float m_fDelay = 0.0f;
        CQvSoccerPlayer* m_pPlayer = nullptr;
    };

    // Becomes the global instance when there is none; creates no element.
    CQvScoreBoard();
    virtual ~CQvScoreBoard();
    CQvScoreBoard(const CQvScoreBoard&) = delete;
    CQvScoreBoard& operator=(const CQvScoreBoard&) = delete;

    // Builds the display (Init).
    virtual void SetUpScoreBand();
    // Empties the display (Release).
    virtual void TearDownWindows();
    virtual void Update(float dt);
    // The clock texts (a new match minute).
    virtual void RefreshClock();
    // Both clubs on the performance circles again (after match events and substitutions).
    virtual void ShowTeams();
    // The end of a period: every active card is taken back and the row locked.
    virtual void ShowPeriodEnd();
    // Before a shoot-out: the card row is locked.
    virtual void ShowShootOut();
    // The substitution button of the side (0 home, 1 away) lit: its request ran.
    virtual void SetSubstitutionButtonOver(int32_t side);
    // The substitutions just made.
    virtual void TakeSubstitutions(const std::vector<CQvSoccerTeam*>& teams);
    virtual void ShowEventPlate(const char* text, const CQvEVector3& position, float width, float height, float time);
    // The overlay of a trait the player has just earned ("SIM_GET_TRAIT").
    virtual void ShowTraitOverlay(const char* trait, const char* playerName);
    // The speed buttons show the match state's speed.
    virtual void RefreshSpeedButtons();
    // Plays the team's card of the kind from the keyboard (null: the human
    // team's of a one-human match), only while the ball is in play.
    virtual void PlayCard(CQvSoccerTeam* team, int32_t kind);
    // The match-event plate of the side (0 local, 1 visitor): kind 0 a yellow
    // card, 1 a red card, 2 an injury.
    virtual void ShowMatchEventPlate(int32_t side, int32_t kind);

    // --- the display ---
    void Init();
    void Release();
    void RefreshTexts(bool clock, bool score);
    void ShowPlayers(CQvnJugador* left, CQvnJugador* right);
    void AddBlinking(CQvEUIElement* element, CQvSoccerPlayer* player);
    // The incident icon of a match team's side (0 left, 1 right): incident 0
    // yellow (second 1: the second yellow), 1 red, 2 injury; null when absent.
    CQvEUIElement* GetIncidentIcon(int32_t side, int32_t incident, int32_t second = 0) const;
    void SetMatchTeamsOnWidgets();
    const std::vector<int32_t>& GetCardOrder() const { return m_arrCardOrder; }
    void OnGoal(int goal);
    void OnPause(int paused);
    static void OnSpeedButton(CQvEUIElement* button, void* userData);
    // The speed that a speed button's name selects.
    static uint32_t SpeedOfButton(const char* name);

    // --- the card row and tactics buttons ---
    void CreateTacticsButton(int32_t side);
    static void OnTacticsButton(CQvEUIElement* button, void* userData);
    void OnSubstitutionsDone(const std::vector<CQvSoccerTeam*>& teams);
    void CreateTeamCards(CQvSoccerTeam* team, bool compact);
    void PlayCardByKey(int32_t kind, bool bothHuman, CQvSoccerTeam* team);
    void RefreshCard(int32_t kind, CQvSoccerTeam* team);
    void DeactivateAllCards();
    void LockOtherCards(CQvPlayableCard* card);
    void RestoreOtherCards();
    void RefreshCardTimes();
    // The kind's atlas image and key text (column 0 one human team, 1 the
    // local human of two, 2 the visitor human of two); empty for other kinds.
    static const char* GetCardIcon(int32_t kind);
    static const char* GetCardShortcut(int32_t kind, int32_t column);
    // The card slot lists: one-row left and right, two-row local and visitor.
    enum ESlotList
    {
        SLOTS_ROW_LEFT = 0,
        SLOTS_ROW_RIGHT = 1,
        SLOTS_TWO_ROW_LOCAL = 2,
        SLOTS_TWO_ROW_VISITOR = 3
    };
    // A side's shirt at its place on the name bar, at 0.35 of its size.
    void PlaceShirt(CQvEUIElement* shirt, int32_t side);
    void ShowShirt(int32_t side, CQvnJugador* player);
    void ComputeCardSlots();
    // The slot of the card at a display position (rank: its place among the
    // team's kinds held), packed to the right edge for a visitor; -1 when it
    // falls outside the ten slots.
    static int32_t CardSlot(int32_t position, int32_t rank, int32_t kinds, bool visitor);

    // Goals on the board: home, away (the live score).
    int32_t m_aiScore[2] = {0, 0};
    // The visible target: set every rendered frame while the ball is in play.
    bool m_bBallInPlay = false;

    CQvEString m_sLocalName;
    CQvEString m_sVisitorName;
    // How far the display has slid onto the screen, 0 to 1.
    float m_fShown = 0.0f;
    CQvEUIElement* m_pBand = nullptr;
    CQvEUIElement* m_pLocalLabel = nullptr;
    CQvEUIElement* m_pScoreLabel = nullptr;
    CQvEUIElement* m_pVisitorLabel = nullptr;
    CQvEUIElement* m_pClockLabel = nullptr;
    CQvEUIElement* m_pStoppageLabel = nullptr;
    std::vector<int32_t> m_arrCardOrder;
    CQvEUIElement* m_pLeftBar = nullptr;
    CQvEUIElement* m_pLeftName = nullptr;
    CQvEUIElement* m_pLeftNumber = nullptr;
    CQvEUIElement* m_pRightBar = nullptr;
    CQvEUIElement* m_pRightName = nullptr;
    CQvEUIElement* m_pRightNumber = nullptr;
    // The sides' shirts on their name bars (none without the game's shirt widget).
    CQvEUIElement* m_pLocalShirt = nullptr;
    CQvEUIElement* m_pVisitorShirt = nullptr;
    CQvEUIElement* m_pCameraIndicator = nullptr;
    // The clubs' performance circles on the band; none without the game's widgets.
    CQvEUIElement* m_pLocalPerf = nullptr;
    CQvEUIElement* m_pVisitorPerf = nullptr;
    TQvEDArray<Blinking> m_arrBlinking;
    CQvnJugador* m_pLeftPlayer = nullptr;
    CQvnJugador* m_pRightPlayer = nullptr;
    std::vector<CQvEVector2> m_arrCardSlots[4];
    float m_fCardSlotWidth = 98.0f;
    CQvEUIElement* m_pRoot = nullptr;
    CQvEUIElement* m_pBottomLayer = nullptr;
    CQvEUIElement* m_pLeftTacticsButton = nullptr;
    CQvEUIElement* m_pRightTacticsButton = nullptr;
    bool m_bLocalSubstitutionPending = false;
    bool m_bVisitorSubstitutionPending = false;
    CQvSoccerTeam* m_pLocalHumanTeam = nullptr;
    CQvSoccerTeam* m_pVisitorHumanTeam = nullptr;
    // Yellow left 1, right 1, left 2, right 2; red left, right; injury left, right.
    CQvEUIElement* m_apIncidentIcons[8] = {};
    TQvEDArray<CQvPlayableCard*> m_arrCards;
    CQvEUIElement* m_pSpeedBase = nullptr;
    CQvEUIElement* m_apSpeedButtons[3] = {};
    bool m_bSubscribed = false;
    // Seconds of display time, for the camera indicator's blink without an application clock.
    float m_fClock = 0.0f;
};

// The one scoreboard, or null.
extern CQvScoreBoard* g_pScoreBoard;

// A card widget of the card row: a human team's cards of one kind.
class CQvPlayableCard
{
public:
    enum EState
    {
        STATE_AVAILABLE = 0,
        STATE_ACTIVE = 1,
        STATE_SPENT = 2,
        STATE_LOCKED = 3,
        STATE_ACTIVE_LOCKED = 4
    };

    CQvPlayableCard(const CQvEString& image, const CQvEString& key, const CQvEString& text, int32_t kind, float x,
                    float y, CQvSoccerTeam* team, bool compact, CQvEUIElement* layer);
    CQvPlayableCard(const CQvPlayableCard&) = delete;
    CQvPlayableCard& operator=(const CQvPlayableCard&) = delete;

    static void OnClick(CQvEUIElement* sender, void* userData);
    static void OnHoverEnter(CQvEUIElement* sender, void* userData);
    static void OnHoverExit(CQvEUIElement* sender, void* userData);

    void SetActive(bool on);
    void SetSpentLook(bool resetTime);
    void SetNormalLook();
    void MarkSpent();
    void SetTimeText(float seconds);
    void Expand();
    void Collapse();
    void FadeTo(float asset, float shade, float glow);
    // 1 for the defending kinds (0, 1, 4, 6, 8), 0 for the others.
    static int32_t GetColourClass(int32_t kind);
    // The lifetime text of the time; the empty text when the card shows no time.
    static CQvEString FormatTime(float seconds);
    // The element whose mouse-leave handler collapses the widget.
    CQvEUIElement* HoverElement() const { return m_pFocus ? m_pFocus : m_pFrame; }

    CQvEUIElement* m_pFrame = nullptr;
    CQvEUIElement* m_pFocus = nullptr;
    CQvEUIElement* m_pGlow = nullptr;
    CQvEUIElement* m_pTop = nullptr;
    CQvEUIElement* m_pCorner = nullptr;
    CQvEUIElement* m_pResize = nullptr;
    CQvEUIElement* m_pAsset = nullptr;
    CQvEUIElement* m_pAssetShade = nullptr;
    CQvEUIElement* m_pBottom = nullptr;
    CQvEUIElement* m_pText = nullptr;
    CQvEUIElement* m_pLifeTime = nullptr;
    CQvEUIElement* m_pKey = nullptr;
    int32_t m_iKind = 0;
    int32_t m_iState = STATE_AVAILABLE;
    bool m_bHover = false;
    bool m_bHold = false;
    bool m_bCompact = false;
    CQvSoccerTeam* m_pTeam = nullptr;
    float m_fHoldTime = 0.0f;
};

// The text of a player's order code, for the debug plate.
const char* GetOrderText(int32_t code);
