// One side of the 3-D match: its players, its copies of the club tactic, and
// the shared records through which its players, ticking their trees on the
// worker threads, coordinate (marking groups, registries, queued messages).
#pragma once

#include <cfloat>
#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "club/QvnEquipo.h"
#include "club/QvnTactica.h"
#include "core/QvEDArray.h"
#include "core/QvELocks.h"
#include "core/QvEMath.h"
#include "core/QvEString.h"
#include "match/QvMarkingGroup.h"
#include "match/QvQueuedMessage.h"
#include "match/QvSoccerPlayer.h"

class CQvCampSide;
class CQvGoal;
class CQvnJugador;
class CQvnTacticGraphManager;
class CQvnTeamStats;
class CQvPlayerTimeRegistry;
class CQvSimMatchEvent;
class CQvSimulatorCard;
struct CQvKickDesc;

// A cell of the custom scheme matched to a predefined scheme's cell.
struct SSchemeCellMatch
{
    int32_t m_iEsquema = 0;
    int32_t m_iLineupIndex = 0;
    TPlayerPos m_tBestCell;
    TPlayerPos m_tWantedCell;
};

// A player's latest interception estimate: when it was made and its value.
struct SPlayerEstimate
{
    float m_fTime = FLT_MAX;
    float m_fValue = FLT_MAX;
};

// The names of the tactic settings, of the play style and of the side; a
// value outside the listed ones is "No_definido".
CQvEString EstiloName(int32_t value);
CQvEString EntradasName(int32_t value);
CQvEString CornersName(int32_t value);
CQvEString MarcajeName(int32_t value);
CQvEString PresionName(int32_t value);
CQvEString PasesName(int32_t value);
CQvEString TirosName(int32_t value);
CQvEString ConduccionName(int32_t value);
CQvEString DespejesName(int32_t value);
CQvEString FinalizacionName(int32_t value);
CQvEString SideName(int32_t value);

class CQvSoccerTeam
{
public:
    static constexpr int32_t kSlots = SPlayerList::kCapacity;
    static constexpr float kLowest = -3.4028235e38f;
    static constexpr int32_t kCardSlots = 11;

    CQvSoccerTeam(int32_t side = 0, CQvGoal* ownGoal = nullptr, CQvCampSide* campSide = nullptr);
    virtual ~CQvSoccerTeam();
    CQvSoccerTeam(const CQvSoccerTeam&) = delete;
    CQvSoccerTeam& operator=(const CQvSoccerTeam&) = delete;

    // Holds the team lock for a scope; the lock is re-entrant.
    class Lock
    {
    public:
        explicit Lock(const CQvSoccerTeam& team) : m_rLock(team.m_tLock) { m_rLock.Enter(); }
        ~Lock() { m_rLock.Leave(); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        CQvECriticalSection& m_rLock;
    };

    // Appends a player to the pitch list; false when it is full.
    bool AddPlayer(CQvSoccerPlayer* player);
    // The one rule for who scored: the team's last player on the ball, else
    // the player in its scorer slot, else the last player on the pitch. The
    // goal's record and its celebration both ask here.
    CQvSoccerPlayer* GetGoalScorer() const;
    // Puts the players taken off during the period back into the list.
    void RestoreSetAside();
    // At the team's start: a new fixture gets new statistics with an entry
    // for every squad player; the same fixture re-entered keeps them.
    void StartStats(bool newMatch);
    // Appends the event at the clock's minute to the statistics; the other
    // player receives it (none for an injury).
    void RecordMatchEvent(int32_t kind, const CQvSoccerPlayer* player, const CQvSoccerPlayer* other);
    // The team's events of the kind done by the club player.
    int32_t CountMatchEventsOfJugador(int32_t kind, const CQvnJugador* player) const;
    // The centre of the goal the team defends; zero without one.
    CQvEVector3 GetOwnGoalCentre() const;

    void SetSubstitutionRequest(bool request) { m_bSubstitutionRequest = request; }
    bool GetSubstitutionRequest() const { return m_bSubstitutionRequest; }

    // The team's per-frame update, from the pitch.
    virtual void Update(float dt);
    // Makes the substitutions its manager chose on the tactics screen.
    virtual void ApplySubstitutions();
    virtual void ApplyMarcajes();
    virtual void ApplyVeteranInfluence();
    // The player leaves the pitch and the club player comes on in his slot.
    virtual void Substitute(CQvSoccerPlayer* out, CQvnJugador* in);
    // Records a goal of the team (kind 4, 5 for a penalty kick).
    virtual void RecordGoal(int32_t kind, CQvSoccerPlayer* scorer, CQvSoccerPlayer* assistant);
    // The team's statistic total for the period record.
    virtual int32_t GetStatisticTotal() const;
    // At every match unload; the team is kept for the next match.
    virtual void Stop();

    // What the ball's kicks and contacts ask of the team.
    // Plates and statistics of a kick by one of its players.
    virtual void RegisterKick(CQvSoccerPlayer* kicker, const CQvKickDesc& kick);
    void CountShot() { ++m_iShotCount; }
    // Whether a pass from the point to the receiver is free of opponents.
    virtual bool IsPassLaneSafe(const CQvEVector3& from, CQvSoccerPlayer* receiver, bool& flag);
    bool WantsKickMessageCancel() const { return m_bWantsKickMessageCancel; }
    // The next update cancels the pending kick messages, even during a set piece.
    void SetKickMessageCancel(bool cancel) { m_bRehearsedPlayPending = cancel; }
    // Tells every player that a pass started and until when.
    virtual void NotifyPassStarted(bool flag, float until);
    // After a kick: the referenced active messages are cancelled, the ones
    // behind a fully cancelled sequence become active, and the references go.
    void FlushSetPieceLists();

    // The diagnostic report of the side (" Dif mngr: "), composed afresh.
    CQvEString BuildDiagnosticReport() const;

    // --- Queued messages
    // Appends a copy to the team's list, under the team lock.
    SQueuedMessage* PushQueuedMessage(const SQueuedMessage& message);
    SQueuedMessage* GetLastTeamMessage();
    // The first message of the list with step 0 at exactly that point.
    SQueuedMessage* FindTeamMessageAtPoint(std::list<SQueuedMessage>& messages, const CQvEVector3& point);
    // The first active message of the list with that step, or any active one
    // when the step is not to be matched.
    SQueuedMessage* FindActiveMessage(int32_t step, bool matchStep, std::list<SQueuedMessage>& messages);
    SQueuedMessage* GetActiveTeamMessage();
    // Any message of a player on the pitch or of the team waits for a kick.
    virtual bool HasPendingKickMessage() const;
    // Every message of the players on the pitch and of the team cancelled.
    void CancelAllQueuedMessages();
    // At the end of a rehearsed play: held messages wait for their kick, the
    // others become active, all expire in 30 match seconds.
    void ReleaseHeldMessages();
    void CancelReferencedActiveMessages(std::list<SQueuedMessage*>& refs);
    void ReactivateAfterKick(std::list<SQueuedMessage*>& refs);
    // Whether the list's first active message equals the given one.
    bool IsActiveQueuedMessage(const SQueuedMessage* message, std::list<SQueuedMessage>& messages);
    bool IsActiveTeamMessage(const SQueuedMessage* message);
    bool HasTeamMessage(const SQueuedMessage* message);
    // The same as CancelAllQueuedMessages without the lock and the flag: main
    // thread, between the jobs.
    void CancelQueuedMessages();

    // --- Registries, marking groups and estimates
    void ClearPlayerEstimates();
    // Missing or expired registries as at Start: created, else expired.
    void ResetRegistries();
    void RemoveMarker(CQvSoccerPlayer* player);
    CQvEVector3& GetMarkingPosition(CQvEVector3& out, CQvSoccerPlayer* player);
    // A marker of the rival stands strictly within the radius of him.
    bool IsMarkerNear(CQvSoccerPlayer* rival, const float& radius);
    // The listed players whose demarcation differs from the value, in list order.
    SPlayerList& ExcludeDemarcacion(SPlayerList& out, SPlayerList players, int32_t demarcation);

    // --- Fields
    // On the pitch, in line-up order (owned).
    SPlayerList m_tPlayers;
    // Taken off during the match (sent off, substituted), still owned.
    SPlayerList m_tOffPitchPlayers;
    // 0 local (home), 1 visitor.
    int32_t m_iSide = 0;
    CQvnEquipo* m_pEquipo = nullptr;
    CQvGoal* m_pOwnGoal = nullptr;
    CQvGoal* m_pRivalGoal = nullptr;
    CQvCampSide* m_pCampSide = nullptr;
    CQvSoccerPlayer* m_pNearestToBall = nullptr;
    SPlayerList m_tPlayersByBallTime;
    CQvEVector3 m_vBallReachPoint{0.0f, 0.0f, 0.0f};
    // When the ball-reach estimate was made; stale at the lowest float.
    float m_fBallReachStamp = kLowest;
    CQvSoccerPlayer* m_pPassReceiver = nullptr;
    float m_fPassArrivalTime = kLowest;
    int32_t m_iPassKind = 0;
    CQvEVector3 m_vPassTarget{0.0f, 0.0f, 0.0f};
    CQvSoccerPlayer* m_pGoalkeeper = nullptr;
    CQvSoccerPlayer* m_pOffsidePlayer = nullptr;
    float m_fLastTackleTime = kLowest;
    SPlayerList m_tPlayersByDepth;
    float m_fOffsideLine = 0.0f;
    int32_t m_iPenaltiesTaken = 0;
    int32_t m_iEstilo = 3;
    bool m_bHasMediocentroOrganizador = false;
    bool m_bHasMediocentroDefensivo = false;
    CQvSoccerPlayer* m_pRematador = nullptr;
    TQvEDArray<E_DEMARCACION> m_arrDemA, m_arrDemB, m_arrDemC, m_arrDemD;
    TTacticMod m_tTacticMod;
    TQvEDArray<E_DEMARCACION> m_arrDemE, m_arrDemF, m_arrDemG, m_arrDemH;
    TQvEDArray<QVN_ESQUEMA> m_arrSupportedEsquemas;
    TQvEDArray<SSchemeCellMatch> m_arrCustomCells;
    TQvEDArray<QVN_ESQUEMA> m_arrCustomEsquemas;
    TQvEDArray<E_DEMARCACION> m_arrDemI, m_arrDemJ;
    bool m_bMarkingAlarm = false;
    TQvEDArray<E_DEMARCACION> m_arrDemK, m_arrDemL, m_arrDemM, m_arrDemN, m_arrDemO, m_arrDemP, m_arrDemQ;
    float m_fSetPieceMarkDistance = 1.25f;
    TQvEDArray<E_DEMARCACION> m_arrDemR, m_arrDemS, m_arrDemT, m_arrDemU, m_arrDemV, m_arrDemW;
    TQvEDArray<E_DEMARCACION> m_arrDelanteros, m_arrMedios, m_arrDefensas;
    bool m_bSubstitutionRequest = false;
    TQvEDArray<CQvEColor> m_arrDebugColors;
    CQvSoccerPlayer* m_pHoldingPlayer = nullptr;
    CQvEColor m_cKitColor;
    bool m_bAlternateKit = false;
    // Owned.
    TQvEDArray<CQvSimulatorCard*> m_arrCards;
    // Card kind 0..9 -> the cards of that kind (not owned).
    std::map<int32_t, TQvEDArray<CQvSimulatorCard*>> m_mapCardsByKind;
    // Set while its rehearsed-play (bullet-time card) sequence runs.
    bool m_bBulletTimeActive = false;
    TQvEDArray<CQvSimMatchEvent> m_arrSimEvents;
    // The simulator modifier of its quality ("Mod simulador").
    float m_fSimModifier = 0.0f;
    // Owned; null before its first start.
    CQvnTeamStats* m_pStats = nullptr;
    bool m_bBallTowardsRivalGoal = false;
    bool m_bBallTowardsOwnGoal = false;
    CQvnTacticGraphManager* m_pTacticGraph = nullptr;
    // Messages of the players' and the team's lists handed over by the ball's kick code.
    std::list<SQueuedMessage*> m_lstKickMessageRefs;
    std::list<SQueuedMessage> m_lstQueuedMessages;
    bool m_bMessagesCancelled = false;
    bool m_bRehearsedPlayOnShot = false;
    bool m_bRehearsedPlayOnMarking = false;
    float m_afCardValue[kCardSlots] = {};
    int32_t m_aiCardCount[kCardSlots] = {};
    bool m_bPressCardFlag = false;
    bool m_bSidePlayCardFlag = false;
    std::vector<E_DEMARCACION> m_vecAllDemarcaciones;
    float m_fMaxPlayerSpeed = 0.0f;
    SPlayerList m_tBallPursuers;
    // The injured club player awaiting the match state.
    CQvnJugador* m_pPendingInjured = nullptr;
    float m_fLastSlowdownTime = 0.0f;
    std::vector<int32_t> m_vecThreatOrder;
    std::vector<SMarkingGroup> m_vecMarkingGroups;
    // Guards the player lists handed out, the marking groups, the queued
    // messages and the estimates; re-entrant for the thread that holds it.
    mutable CQvECriticalSection m_tLock;
    bool m_bRehearsedPlayPending = false;
    int32_t m_iKickCount = 0;
    CQvEVector3 m_vOwnCornerA{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vOwnCornerB{0.0f, 0.0f, 0.0f};
    CQvnEquipo::SLayout m_tLayout;
    // By agent id, so that the order is the same on every run.
    std::map<int32_t, SPlayerEstimate> m_mapPlayerEstimates;
    // Owned; kinds 0 and 1.
    CQvPlayerTimeRegistry* m_pBallPursuers = nullptr;
    CQvPlayerTimeRegistry* m_pCutOpponentAskers = nullptr;
    uint32_t m_iRecentWindow = 5;
    std::vector<float> m_vecRecentTimes;
    CQvEString m_strDiscTexture;
    float m_fDiscAlpha = 1.0f;
    bool m_bDiscHighlight = true;
    CQvSoccerPlayer* m_pDiscHighlightPlayer = nullptr;

    // Read by the ball and the match states.
    // -1: none set.
    int32_t m_iScorerSlot = -1;
    CQvSoccerPlayer* m_pLastOnBall = nullptr;
    // The substitutes on the bench.
    CQvSoccerPlayer* m_arrSubstitutes[kSlots] = {};
    int32_t m_iSubstituteCount = 0;
    // Direct play: no refined passes of kinds 4 and 5.
    bool m_bDirectPlay = false;
    int32_t m_iPassCount = 0;
    int32_t m_iShotCount = 0;
    bool m_bWantsKickMessageCancel = false;
    // What the pitch manager's match start, frame update, offside rule and shot outcome ask of the team.
    // Creates the players from the line-up.
    virtual void Start();
    // The fatigue of the minutes played since the minute given.
    virtual void ApplyFatigueSince(int32_t minute);
    // Reloads each player's match ratings.
    virtual void RefreshPlayerRatings();
    // 1 its own third, 2 the middle third, 3 elsewhere.
    virtual int32_t GetAreaOfPoint(const CQvEVector3& point) const;
    // Resets its side-play card when that card is active.
    virtual void ResetSidePlayCard();
    // The players' discs: "ChapaAA" highlighted, "ChapaAB" faded.
    void SetDiscTexture(const char* name);
    // The side (0 or 1) of the goal it defends; its index without a goal.
    int32_t GetDefendedSide() const;
    // Match-clock times of its shots.
    std::vector<float> m_vecShotTimes;
};
