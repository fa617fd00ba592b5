// The seven states of the 3-D match: Main (root) holds Load, Unload and
// Match; Match holds Playing, PostPlaying and KickOff. Each is a singleton in
// a global of its own, made on first use by its creator and deleted by the
// controller's Shutdown.
#pragma once

#include <cstdint>

#include "core/QvEThreadPool.h"
#include "effects/QvEEffect.h"
#include "match/QvState.h"
#include "platform/steam/Steam.h"

class CQvE3DObject;
class CQvnSimMain;
class CQvSoccerPlayer;
class CQvSoccerTeam;
struct CQvKickDesc;

using CQvMatchState = CQvState<CQvnSimMain>;

// The kinds of restart.
enum E_TIPO_SAQUE : int32_t
{
    E_TIPO_SAQUE_BANDA = 0,
    // Also a free kick for an attacker's foul in the defending team's own big
    // area, taken by the goalkeeper where the foul was.
    E_TIPO_SAQUE_PUERTA = 1,
    E_TIPO_SAQUE_CORNER = 2,
    E_TIPO_SAQUE_FALTA = 3,
    E_TIPO_SAQUE_PENALTI = 4,
    E_TIPO_SAQUE_CENTRO = 5,
    E_TIPO_SAQUE_COUNT = 6
};

class CQvMainGameState : public CQvCompositeState<CQvnSimMain>
{
public:
    explicit CQvMainGameState(CQvnSimMain* owner) : CQvCompositeState("CQvMainGameState", owner) {}
    void Update(float dt) override;
};

class CQvLoadGameState : public CQvLeafState<CQvnSimMain>
{
public:
    explicit CQvLoadGameState(CQvnSimMain* owner) : CQvLeafState("CQvLoadGameState", owner) {}
    void Start() override;
    void Update(float dt) override;
};

class CQvUnloadGameState : public CQvLeafState<CQvnSimMain>
{
public:
    explicit CQvUnloadGameState(CQvnSimMain* owner) : CQvLeafState("CQvUnloadGameState", owner) {}
    void Start() override;
};

class CQvMatchGameState : public CQvCompositeState<CQvnSimMain>
{
public:
    // Ambience sounds by situation.
    enum EAmbience
    {
        AMBIENCE_NORMAL,
        AMBIENCE_WINNING,
        AMBIENCE_LOSING,
        AMBIENCE_HOME_NEAR,
        AMBIENCE_VISITOR_NEAR,
        AMBIENCE_COUNT
    };

    explicit CQvMatchGameState(CQvnSimMain* owner);
    ~CQvMatchGameState() override;

    void Start() override;
    void Update(float dt) override;
    void Exit() override;

    void GoToKickOff(const CQvEVector2& position);
    void OnPause(int value);
    void OnOverlayActivated(plat::GameOverlayActivated_t* overlay);
    void OnGoal(int value);
    // side: the fixture's home club or its away club. False when refused.
    bool RequestSubstitution(const class CQvnEquipo* side);
    void SetSubstitutionWindow(bool flag) { m_bSubstitutionWindow = flag; }
    // Match frames per rendered frame; a speed outside 1 to 4 is refused.
    void SetPlaySpeed(uint32_t speed)
    {
        if (speed >= 1 && speed <= 4)
            m_iSpeed = speed;
    }
    void ApplyForcedChanges();

    // The situation of the crowd: 1 home near the goal it attacks, 2 the
    // visitor near its goal, 3 home ahead, 4 home behind, 0 level.
    int32_t GetAmbienceSituation() const;
    // The volume the ambience sound goes towards in the situation.
    static float GetAmbienceTarget(EAmbience sound, int32_t situation, float volume);
    // The winning sound by last attendance and country index.
    static const char* GetWinningSound(int32_t attendance, int32_t country);
    static float GetAmbienceVolume(int32_t attendance);
    // The level the sounds go towards and the fade rate: the full volume on
    // the match screen, half of it (and a faster fade) under another screen
    // or while the goal or opening sound plays.
    static float GetAmbienceLevel(float volume, bool onMatchScreen, bool specialSound, float& rate);

    // One match frame.
    void RunMatchFrame(float dtMatch);
    // The manager's keys and mouse.
    void HandleInput(float dtMatch);
    // The leave dialog's "ok" and "cancel" (the pressed button).
    void OnExitConfirmed();
    void OnExitCancelled(class CQvEUIElement* button);

    // The referee's judgement of a foul by the fouler on the fouled player;
    // tackle: the tackle was not a clean one.
    bool IsRedCardFoul(const CQvSoccerPlayer* fouler, const CQvSoccerPlayer* fouled, bool tackle) const;
    bool IsYellowCardFoul(const CQvSoccerPlayer* fouler, const CQvSoccerPlayer* fouled, bool tackle) const;
    bool IsInjuryFoul(const CQvSoccerPlayer* fouler, const CQvSoccerPlayer* fouled, bool tackle) const;
    // Whether either side runs a rehearsed play.
    bool IsRehearsedPlayRunning() const;

    plat::CCallback<CQvMatchGameState, plat::GameOverlayActivated_t, false> m_tOverlayCallback;
    bool m_bAbandoned = false;
    bool m_bInjuryChange = false;
    uint32_t m_iSpeed = 1;
    CQvEEffectHandle m_hGoalSound;
    CQvSoccerPlayer* m_pHovered = nullptr;
    CQvSoccerPlayer* m_pInjuredPlayer = nullptr;
    CQvEEffectHandle m_ahAmbience[AMBIENCE_COUNT];
    CQvEEffect m_atAmbience[AMBIENCE_COUNT];
    float m_fAmbienceVolume = 1.0f;
    bool m_bFading = false;
    bool m_bPaused = false;
    bool m_bSubstitutionWindow = false;
    float m_fFadeTime = 0.75f;
    CQvEVector3 m_vPointed{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vOverlayTarget{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vOverlayEye{0.0f, 0.0f, 0.0f};

private:
    void UpdateSubstitutions();
    void UpdateInjuryChange();
    void UpdateAmbience();
    void Unsubscribe();
    bool m_bSubscribed = false;
};

// A composite without children: its work is the match frame's.
class CQvPlayingGameState : public CQvCompositeState<CQvnSimMain>
{
public:
    explicit CQvPlayingGameState(CQvnSimMain* owner) : CQvCompositeState("CQvPlayingGameState", owner) {}
};

class CQvKickOffGameState : public CQvLeafState<CQvnSimMain>
{
public:
    explicit CQvKickOffGameState(CQvnSimMain* owner);
    // Decides the restart that follows the dead ball: its kind, comments,
    // delays and replays.
    void Start() override;
    // The restart's waiting, fade, placement, kick and return to Playing.
    void Update(float dt) override;
    // A goal was scored: the restart is a kick-off of the given kind.
    void OnGoal(int32_t kind);
    // Whether the penalty shoot-out is decided.
    virtual bool IsShootOutOver() const;
    // The penalties window shows the latest kick.
    virtual void RefreshPenaltyWindow();

    // The waiting time of a restart kind; 4 s for an unknown kind.
    float GetRestartDelay(int32_t kind) const;
    void InitRestartDelays();
    // The set-piece kind (E_TIPO_LANZAMIENTO) of a free kick to the team at the spot.
    int32_t ClassifyFreeKick(const CQvSoccerTeam* team, const CQvEVector3& spot) const;
    // The taker of a set piece; the excluded player may be null.
    CQvSoccerPlayer* ChooseTaker(CQvSoccerTeam* team, int32_t kind, CQvSoccerPlayer* preferred,
                                 CQvSoccerPlayer* excluded) const;
    // Replays are only shown at speed 1.
    bool IsNormalSpeed() const;
    // Takes every player marked for sending off off the pitch.
    void ApplyPendingSendOffs();
    // Where a goal kick is played: 20 m either side of the centre, as deep into
    // the field as his kick attribute takes it.
    static CQvEVector3 GetGoalKickTarget(const CQvSoccerPlayer* taker);

    // Set once the period's opening kick-off is taken.
    bool m_bPeriodStarted = false;
    E_TIPO_SAQUE m_eKind = E_TIPO_SAQUE_CENTRO;
    // Seconds since the restart was placed; below 0 while it is being set up.
    float m_fTimer = -1.0f;
    // From the placement to the taker's kick.
    float m_fKickDelay = 3.6f;
    // Until the whistle sounds; the lowest float once it has.
    float m_fWhistleDelay = -3.4028235e38f;
    CQvEEffect m_pWhistleEffect;
    float m_fBallKickTimeAtPlacement = -3.4028235e38f;
    // The throw-in taker's hold point for the ball (his model's ball node; not owned).
    CQvE3DObject* m_pThrowHoldPoint = nullptr;
    float m_fReturnTime = -3.4028235e38f;
    CQvEVector3 m_vEntryBallPos{0.0f, 0.0f, 0.0f};
    uint32_t m_iPendingReplays = 0;
    float m_fReplayStartTime = 0.0f;
    // The space bar skipped the wait.
    bool m_bSkip = false;
    float m_fEntryTime = 0.0f;
    // Read by the ball's save threshold.
    float m_fCornerPlacementTime = 0.0f;
    float m_afRestartDelay[E_TIPO_SAQUE_COUNT] = {};
    // The goal kick is taken from the entry ball position.
    bool m_bKeeperKickAtSpot = false;
    // Start found nothing to restart while the switch into this state was
    // still under way: the next Update hands back to Playing.
    bool m_bReturnToPlay = false;
    // The shoot-out's next kick is not decided yet: the placement is tried
    // again on the next frame.
    bool m_bAwaitingKicker = false;

private:
    void StartPeriod();
    void StartShootOut();
    void StartFoul(CQvSoccerPlayer* fouler);
    void StartGoalLine(CQvSoccerPlayer* toucher);
    void CommentCard(CQvSoccerPlayer* fouler);
    void CommentShot();
    void FinishStart();
    // The first steps of the placement while the screen is black.
    void BeginPlacement();
    void ReturnToPlay();
    void SoundWhistle();

    // The placement by kind (QvKickOffPlacement.cpp); false when nobody takes it.
    struct SPlacement;
    void PlaceRestart();
    bool PlaceThrowIn(SPlacement& p);
    bool PlaceGoalKick(SPlacement& p);
    bool PlaceCorner(SPlacement& p);
    bool PlaceFreeKick(SPlacement& p);
    bool PlacePenalty(SPlacement& p);
    bool PlaceKickOff(SPlacement& p);
    // Standing animations, destinations, walls, receiver, the kick and the taker's stance.
    void FinishPlacement(SPlacement& p);
    void PlaceTaker(SPlacement& p);
    void ChooseNearestReceiver(SPlacement& p);
    void TurnTowardsShootOutGoal(CQvSoccerTeam* shooting, CQvSoccerTeam* other);

    // Seconds since this state asked for the fade to black.
    float m_fFadeWait = 0.0f;
};

// The taker of a set piece of the kind for the team: the preferred player
// when he is a designated taker, else the designated takers in a rotated
// order, else the preferred player, else a random outfield player; players
// in the excluded list are passed over. Null for a team without players.
CQvSoccerPlayer* ChooseSetPieceTaker(CQvSoccerTeam* team, int32_t kind, CQvSoccerPlayer* preferred,
                                     CQvSoccerPlayer* const* excluded, int32_t excludedCount);
// Whether a shoot-out with these goals and kicks taken can no longer turn.
bool IsShootOutDecided(int32_t goalsA, int32_t goalsB, int32_t kicksA, int32_t kicksB);
// Whether a goal celebrates as a late winner: it puts the scoring team one
// ahead, and a second-team goal only after the 79th minute unless the fixture
// is one of the finals that celebrate at any minute.
bool IsFinalMinuteGoal(bool anyMinuteFinal, bool firstTeamScored, int32_t firstGoals, int32_t secondGoals,
                       int32_t minute);

// The penalties window's kicker lists and its side flag, installed by the
// match's interface: the club player listed for the team's kick (0-based),
// null past the end of the list; whether the first team kicks first.
using PFNQvShootOutKicker = const class CQvnJugador* (*)(const CQvSoccerTeam* team, int32_t kick);
extern PFNQvShootOutKicker g_pfnQvShootOutKicker;
using PFNQvShootOutFirstTeamKicks = bool (*)();
extern PFNQvShootOutFirstTeamKicks g_pfnQvShootOutFirstTeamKicks;
const class CQvnJugador* QvShootOutKicker(const CQvSoccerTeam* team, int32_t kick);
// The kicker when no window lists them: the players on the pitch from the last slot.
const class CQvnJugador* QvShootOutPitchKicker(const CQvSoccerTeam* team, int32_t kick);
// The penalties window's opening with the first and the second team's clubs,
// and its showing of a team's kick (0-based; team by its index, 0 local).
using PFNQvShootOutOpen = void (*)(class CQvnEquipo* first, class CQvnEquipo* second);
extern PFNQvShootOutOpen g_pfnQvShootOutOpen;
using PFNQvShootOutShowKick = void (*)(int32_t teamIndex, int32_t kick);
extern PFNQvShootOutShowKick g_pfnQvShootOutShowKick;
bool QvShootOutFirstTeamKicks();
// Whether the window will still decide the team's kick (0-based) that it has
// not decided yet: it is open, has not stored the shoot-out, and is showing
// a kick or waiting for the takers of a new round. The pitch then waits for
// the kick instead of ending the shoot-out.
using PFNQvShootOutKickPending = bool (*)(const CQvSoccerTeam* team, int32_t kick);
extern PFNQvShootOutKickPending g_pfnQvShootOutKickPending;
bool QvShootOutKickPending(const CQvSoccerTeam* team, int32_t kick);

class CQvPostPlayingGameState : public CQvLeafState<CQvnSimMain>
{
public:
    explicit CQvPostPlayingGameState(CQvnSimMain* owner);
    void Start() override;
    void Update(float dt) override;

    float m_fEndTime = 0.0f;
    CQvEEffect m_tHalfTimeWhistle;
    CQvEEffect m_tFinalWhistle;
};

extern CQvMainGameState* g_pQvMainGameState;
extern CQvLoadGameState* g_pQvLoadGameState;
extern CQvUnloadGameState* g_pQvUnloadGameState;
extern CQvMatchGameState* g_pQvMatchGameState;
extern CQvPlayingGameState* g_pQvPlayingGameState;
extern CQvKickOffGameState* g_pQvKickOffGameState;
extern CQvPostPlayingGameState* g_pQvPostPlayingGameState;

// Each makes its state only while its global is null; returns the global.
CQvMainGameState* CreateMainGameState(CQvnSimMain* owner);
CQvLoadGameState* CreateLoadGameState(CQvnSimMain* owner);
CQvUnloadGameState* CreateUnloadGameState(CQvnSimMain* owner);
CQvMatchGameState* CreateMatchGameState(CQvnSimMain* owner);
CQvPlayingGameState* CreatePlayingGameState(CQvnSimMain* owner);
CQvKickOffGameState* CreateKickOffGameState(CQvnSimMain* owner);
CQvPostPlayingGameState* CreatePostPlayingGameState(CQvnSimMain* owner);
// Deletes the KickOff state at match shutdown.
void DestroyKickOffGameState();

// The pool jobs of a match frame. A player's tree tick (the user value is
// the player, the argument his tree's seed); the frame's trees, one after
// another (the user value an STreeJobs); a player's animation (the user
// value is the player).
struct STreeJobs
{
    static constexpr int32_t kCapacity = 32;
    CQvSoccerPlayer* m_apPlayers[kCapacity] = {};
    uint32_t m_auSeeds[kCapacity] = {};
    int32_t m_iCount = 0;
};
void TickBehaviourJob(CQvEThreadPool::Thread* worker, uintptr_t player, uintptr_t seed);
void TickBehaviourJobs(CQvEThreadPool::Thread* worker, uintptr_t jobs, uintptr_t unused);
void AnimationJob(CQvEThreadPool::Thread* worker, uintptr_t player, uintptr_t unused);

// Makes the user who manages the club the current user: the users are
// walked in turn, at most once each.
void MakeClubUserCurrent(const class CQvnEquipo* club);

// The match's four delayed-message queues, made by the Load state and
// deleted by the Unload state; Deliver runs them in the order int, float,
// vector, kick.
void CreateMatchMessageQueues();
void DeleteMatchMessageQueues();
void DeliverMatchMessages();
