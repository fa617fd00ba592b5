// One side of the 3-D match: its players, its copies of the club tactic, and
// the shared records through which its players, ticking their trees on the
// worker threads, coordinate (marking groups, registries, queued messages).
#pragma once

#include <atomic>
#include <cfloat>
#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "club/QvnEquipo.h"
#include "club/QvnTactica.h"
#include "core/QvEDArray.h"
#include "core/QvELocks.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "match/QvMatchLock.h"
#include "match/QvQueuedMessage.h"
#include "match/QvnTeamStats.h"
#include "match/pitch/QvZona.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvMarkingGroup.h"
#include "match/view/QvTacticCards.h"

class CQvCampSide;
class CQvDeadBallPosition;
class CQvGoal;
class CQvnJugador;
class CQvnTacticGraphManager;
class CQvnTeamStats;
class CQvPlayerTimeRegistry;
class CQvPressCard;
class CQvSimMatchEvent;
class CQvSidePlayCard;
class CQvSimulatorCard;
struct CQvKickDesc;

// A cell of the custom scheme matched to a predefined scheme's cell.
struct SSchemeCellMatch
{
    int32_t m_iEsquema = QVN_ESQ_PERSONALIZADO;
    int32_t m_iDemarcacion = QVN_DEMARCACION_INDEFINIDA;
    int32_t m_iLineupIndex = 0;
    int32_t m_iExtra = 0;
    // (-1, -1) while no cell of the demarcation was found.
    TPlayerPos m_tBestCell;
    TPlayerPos m_tWantedCell;
    bool m_bExact = false;
};

// A player's match counters, kept across a re-placement of the line-up.
struct SPlayerStatsSnapshot
{
    int32_t m_aiStats[8] = {};
    int32_t m_iDemarcacion = 0;
    CQvEVector3 m_tPosition{0.0f, 0.0f, 0.0f};
    int32_t m_iJugadorId = 0;
    bool m_bFlag = false;
};

// The receiver ratings of the pass plans: threat level -> (player, squared
// distance of his nearest rival).
using TRatedReceivers = std::multimap<int32_t, std::pair<CQvSoccerPlayer*, float>>;
// A receiver group of the pass plans: agent id -> (candidate, squared
// distance of his nearest rival); keyed by agent id so that its order is the
// same on every run.
using TReceiverGroup = std::multimap<int32_t, std::pair<CQvSoccerPlayer*, float>>;

// qsort comparisons: plain floats, and players by their ball-reach time
// (equal times by agent id, so that the order is the same on every run).
int CompareFloatAscending(const void* a, const void* b);
int ComparePlayersByBallTime(const void* a, const void* b);
// The same comparison of two players, for the team's own sort.
inline int ComparePlayersByBallTime(const CQvSoccerPlayer* x, const CQvSoccerPlayer* y)
{
    if (x->m_fBallReachTime != y->m_fBallReachTime)
        return x->m_fBallReachTime > y->m_fBallReachTime ? 1 : -1;
    return x->m_iAgentId > y->m_iAgentId ? 1 : (x->m_iAgentId < y->m_iAgentId ? -1 : 0);
}
// Orders the listed players by their sort key, equal keys by agent id.
void SortPlayersBySortKey(SPlayerList& players);
// The receivers of the map's entries of that key (of each key in turn), appended.
void CollectRatedByKey(const TRatedReceivers& map, int32_t key, SPlayerList& out);
void CollectRatedByKeys(const TRatedReceivers& map, const std::vector<int32_t>& keys, SPlayerList& out);
// The events of that kind, in order.
TQvEDArray<CQvSimMatchEvent> FilterSimEventsByKind(TQvEDArray<CQvSimMatchEvent> events, int32_t kind);
// Whether the 2-D segment from start to end crosses an edge of the zone
// (each corner taken on the ground as (z, x)).
bool CrossesZoneEdges(const SZona& zone, const CQvEVector2& start, const CQvEVector2& end);

// A cell of the position grid: column along the pitch, row across it.
struct SWingCell
{
    int32_t m_iColumn = -1;
    int32_t m_iRow = -1;
    bool operator==(const SWingCell& other) const { return m_iColumn == other.m_iColumn && m_iRow == other.m_iRow; }
};
// Ordered by agent id, so that the order is the same on every run.
struct SPlayerByAgentId
{
    bool operator()(const CQvSoccerPlayer* a, const CQvSoccerPlayer* b) const
    {
        return a->m_iAgentId != b->m_iAgentId ? a->m_iAgentId < b->m_iAgentId : a < b;
    }
};
// The side-play card's cell of each wing player.
using TWingCells = std::map<CQvSoccerPlayer*, SWingCell, SPlayerByAgentId>;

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
        CQvMatchLock& m_rLock;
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
    SCardSet m_mapCardsByKind;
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
    mutable CQvMatchLock m_tLock;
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
    // The fatigue of the play counted since the last update (UpdateFatigue).
    virtual void ApplyFatigueSince(int32_t minute);
    // Reloads each player's match ratings (RefreshRatings).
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

    // --- Set-piece formations the restart placement asks for (QvSoccerTeamSetPiece.cpp,
    // QvSoccerTeamWall.cpp, QvSoccerTeamCorner.cpp, QvSoccerTeamFreeKick.cpp)
    // The first player of a demarcation in list a (mode 0) or b (mode 1), else
    // of one his record lists, else the first outfield player; never the excluded.
    CQvSoccerPlayer* PickPlayerByDemarcaciones(int32_t mode, TQvEDArray<E_DEMARCACION> a, TQvEDArray<E_DEMARCACION> b,
                                               CQvSoccerPlayer* excluded);
    // Of the listed players of the demarcation, the one farthest up the grid (random among ties).
    CQvSoccerPlayer* PickMostAdvanced(SPlayerList players, int32_t demarcacion) const;
    // Destinations within the radius of the ball moved out of it towards the own goal.
    void PushOutOfBallRadius(SPlayerList excluded, CQvEVector3 ball, float radius, bool keepModels);
    // The designated player (the pitch manager's when none is given) on the
    // attacking spot of the kind's table best placed for the taker, or nearest the point.
    void PlaceDesignatedOnBestSpot(int32_t kind, CQvSoccerPlayer* reference, CQvSoccerPlayer* taker,
                                   const CQvEVector3& point, bool takenOnly, CQvSoccerPlayer* designated = nullptr);
    void PlaceDesignatedOnNearestSpot(int32_t kind, CQvSoccerPlayer* reference, bool takenOnly,
                                      const CQvEVector3& point, CQvSoccerPlayer* designated = nullptr);
    // The pitch manager's designated player takes the listed attacking spot
    // nearest the goal; its occupant goes to the front of the area.
    void ClaimBestSpotForDesignated(TQvEDArray<CQvDeadBallPosition*> spots, const CQvEVector3& from,
                                    CQvSoccerPlayer* reference, const CQvEVector3& ballPoint);
    // A side free kick or corner from the wing of the taker's foot goes astray.
    bool IsOppositeWingTaker(const CQvSoccerPlayer* player, int32_t kind) const;
    void ApplySetPieceCrossError(const CQvSoccerPlayer* taker, CQvEVector3& target, int32_t kind) const;
    // Every destination kept the distance from the fixed players' and from one another.
    void SpreadRestartSpots(SPlayerList fixed, float distance);
    // The players of the listed demarcations, list by list; the first slot is never examined.
    SPlayerList& GetPlayersInDemarcaciones(SPlayerList& out, TQvEDArray<E_DEMARCACION> demarcaciones) const;
    // Its outfield players whose destination lies nearer the attacked goal than the ball.
    void GetPlayersBeyondBall(SPlayerList& out, const CQvEVector3& ball) const;

    // Corners: the attackers on their spots, the short-corner receiver (or
    // null), the zonal or the man-marking defence.
    void PlaceAttackersForCorner(int32_t kind, CQvSoccerPlayer* taker);
    CQvSoccerPlayer* PlaceShortCornerReceiver(int32_t kind, CQvSoccerPlayer* taker);
    void PlaceDefendersForCornerZonal(int32_t kind, CQvSoccerPlayer* taker, bool longCorner);
    void PlaceDefendersForCornerIndividual(int32_t kind, CQvSoccerPlayer* taker, CQvSoccerPlayer* receiver);
    void AssignCornerMarkers(float distance, CQvSoccerPlayer* taker, CQvSoccerPlayer* receiver, int32_t kind);
    CQvSoccerPlayer* GetBestShootingCentreBack(const CQvSoccerPlayer* taker) const;

    // A direct free kick at goal: the wall and its centre, the defending block
    // (the quad handed to the attackers, and the defender they place), the attackers.
    SPlayerList& BuildDirectFreeKickWall(SPlayerList& wall, CQvSoccerPlayer* taker, const CQvEVector3& ball,
                                         CQvEVector3& wallCentre);
    SZona& PlaceDefendersForDirectFreeKick(SZona& block, CQvSoccerPlayer* taker, const CQvEVector3& ball,
                                           const SPlayerList& wall, const CQvEVector3& wallCentre,
                                           CQvSoccerPlayer*& handed);
    void PlaceAttackersForDirectFreeKick(const SZona& block, CQvSoccerPlayer* taker, CQvSoccerPlayer* second,
                                         CQvSoccerPlayer* handed, const CQvEVector3& wallCentre,
                                         const CQvEVector3& ball, bool offBall);
    // A free kick crossed into the box: the box attackers, and the defence
    // whose one-man wall it returns. crossing: the ball lies in a crossing zone.
    SPlayerList& PlaceAttackersForIndirectFreeKick(SPlayerList& boxAttackers, const CQvEVector3& ball,
                                                   CQvSoccerPlayer* taker, bool crossing);
    CQvSoccerPlayer* PlaceDefendersForIndirectFreeKick(const CQvEVector3& ball, CQvSoccerPlayer* taker, bool crossing);
    // 3 when the first post of the goal is strictly nearer the ball, else 2.
    static int32_t GetIndirectKind(const CQvGoal* goal, const CQvEVector3& ball);
    // The ball lies in one of the pitch manager's crossing zones at the corners of the areas.
    static bool IsInCrossingZone(const CQvEVector3& ball);
    // A wide free kick with two takers; the defence returns its two-player wall.
    void PlaceAttackersForWideFreeKick(int32_t kind, CQvEVector3 ball, CQvSoccerPlayer* taker, CQvSoccerPlayer* second);
    bool CollectWideFreeKickRunners(SPlayerList& runners, SPlayerList excluded);
    SPlayerList& PlaceDefendersForWideFreeKick(SPlayerList& wall, int32_t kind, CQvSoccerPlayer* taker);

    // The wall: 2 when the second post of the own goal is the near one (on a
    // tie too), else 1; lined up, turned and animated for the kick at kickTime.
    int32_t GetNearPostChoice(const CQvEVector3& ball) const;
    void FormWall(int32_t postChoice, SPlayerList players, CQvEVector3 ball, float kickTime);
    void RetimeWall(SPlayerList players, float kickTime, CQvEVector3 ball);
    // Set while it defends a corner against the man-markers' restart.
    bool m_bDefendingCorner = false;

    // The side-play card's wing cells (QvSoccerTeamWingCells.cpp).
    // The cells its wing players are to take: wanted cells, moved to the
    // nearest free cell when a teammate outside the wing group holds them.
    TWingCells ComputeWingCells();
    void RequestWingCells(SPlayerList players, bool& left, TWingCells& cells);
    static SWingCell& PickNearestFreeCell(SWingCell& out, const std::vector<SWingCell>& cells, SWingCell wanted);

    // --- Start, binding and reset (QvSoccerTeamStart.cpp, QvSoccerTeamBinding.cpp)
    // The player's formation slot and grid cell at the line-up index.
    void PlacePlayer(CQvSoccerPlayer* player, int32_t demarcacion, int32_t lineupIndex);
    // "ChapaAA" or "ChapaAB" by who manages the two teams.
    void ChooseDiscTexture();
    // Before the players are placed again after a substitution.
    void Reset();
    void ResetKickOffState();
    // Every spot of the defended half's set-piece tables left without occupant.
    void ReleaseDeadBallTables();
    // The scheme the team plays: the tactic's when supported (or custom), else 1.
    int32_t GetPlayedEsquema() const;
    // The demarcation of the line-up index in the scheme played.
    int32_t GetDemarcacionParaIndice(int32_t lineupIndex) const;
    // Full binding at a line-up index; the slot is his place in the list.
    void BindPlayer(CQvSoccerPlayer* player, CQvnJugador* jugador, int32_t slot, int32_t lineupIndex);
    // Binding that keeps the demarcation, the indices and the zones.
    void RebindPlayer(CQvSoccerPlayer* player, CQvnJugador* jugador);
    // Ratings, quality and performances of every player from his club player.
    void RefreshRatings();
    // The club players' fatigue for the play counted since the last update.
    void UpdateFatigue();
    // The six ratings of the player from his club player's attributes and effects.
    void ApplyRatings(CQvSoccerPlayer* player) const;

    // --- Queries and orderings (QvSoccerTeamQueries.cpp)
    CQvSoccerTeam* GetRivalTeam() const;
    CQvSoccerPlayer* FindPlayerByJugador(const CQvnJugador* jugador) const;
    bool HasSetPieceAction(const SQueuedMessage* action) const;
    CQvSoccerPlayer* FindPlayerBySetPieceAction(const SQueuedMessage* action) const;
    bool IsMedio(const CQvSoccerPlayer* player) const;
    bool IsDelantero(const CQvSoccerPlayer* player) const;
    SPlayerList& FilterByDemarcacion(SPlayerList& out, const SPlayerList& players, int32_t demarcacion) const;
    int32_t CountDemarcacion(const SPlayerList& players, int32_t demarcacion) const;
    bool ListHasDemarcacion(const SPlayerList& players, int32_t demarcacion) const;
    bool DemarcacionesDiffer(SPlayerList a, SPlayerList b) const;
    bool AllSetPiecePlaced(SPlayerList players) const;
    bool NoOtherPlayerInRun(const CQvSoccerPlayer* player) const;
    bool IsSidePlayCardPlayerPending(const CQvSoccerPlayer* player) const;
    CQvSidePlayCard* GetActiveSidePlayCard() const;
    CQvPressCard* GetActivePressCard() const;
    bool IsInOwnHalf(const CQvEVector3& point) const;
    // The camp's zone of the third of that type (1 own, 2 middle, 3 rival) for the team; null for any other.
    const SZona* GetAreaZone(int32_t type) const;
    bool AnyRivalInArea(int32_t area) const;
    SPlayerList& FilterInAreaZone(SPlayerList& out, const SPlayerList& players, int32_t type) const;
    SPlayerList& FilterInZone(SPlayerList& out, const SZona* zone, const SPlayerList& players) const;
    void SplitByZone(const SPlayerList& players, const SZona* zone, SPlayerList& inside, SPlayerList& outside,
                     bool usePredicted) const;
    SPlayerList& FilterInRivalHalf(SPlayerList& out, const SPlayerList& players) const;
    CQvSoccerPlayer* GetNearestInList(const SPlayerList& players, const CQvEVector3& point, bool usePredicted) const;
    CQvEVector3 GetNearestRivalGoalPoint(const CQvEVector3& point) const;
    CQvEVector3 GetNearestOwnCorner(const CQvEVector3& point) const;
    CQvEVector3 GetFarthestOwnCorner(const CQvEVector3& point) const;
    void GetOwnCorners(CQvEVector3& first, CQvEVector3& second) const;
    SPlayerList& GetPlayersNearerRivalGoal(SPlayerList& out, const CQvEVector3& point) const;
    CQvSoccerPlayer* GetNearestBySetPiecePosition(SPlayerList players, const CQvEVector3& point) const;
    void SplitByGoalDistance(const SPlayerList& players, const CQvEVector3& point, SPlayerList& nearer,
                             SPlayerList& farther, bool usePredicted) const;
    static bool IsWithinDistance(const CQvEVector3& a, float distance, const CQvEVector3& b);
    void GetPlayersAheadOf(const SPlayerList& players, const CQvEVector3& point, SPlayerList& predicted,
                           SPlayerList& current, int32_t option) const;
    static float GetMaxSpeedInList(const SPlayerList* players);
    SPlayerList& FilterGridColumnsAhead(SPlayerList& out, const SPlayerList& players,
                                        const CQvSoccerPlayer* player) const;
    CQvSoccerPlayer* GetNearestByGridCell(const SPlayerList& players, const CQvSoccerPlayer* player) const;
    static int32_t GetMirroredLineupIndex(int32_t lineupIndex);
    static int32_t GetSidePlayRole(int32_t demarcacion);
    static int32_t GetRunningLoad(int32_t demarcacion, int32_t role);
    CQvEColor GetDemarcacionColor(int32_t demarcacion) const;
    bool HasMediocentroOrganizador() const { return m_bHasMediocentroOrganizador; }
    bool HasMediocentroDefensivo() const { return m_bHasMediocentroDefensivo; }
    int32_t GetEstilo() const { return m_iEstilo; }
    std::list<SQueuedMessage>* GetQueuedMessages() { return &m_lstQueuedMessages; }
    bool IsRehearsedPlayOnShot() const { return m_bRehearsedPlayOnShot; }
    bool IsRehearsedPlayOnMarking() const { return m_bRehearsedPlayOnMarking; }
    bool IsRehearsedPlayPending() const { return m_bRehearsedPlayPending; }
    void SetRehearsedPlayPending(bool pending) { m_bRehearsedPlayPending = pending; }
    float GetMaxPlayerSpeed() const { return m_fMaxPlayerSpeed; }
    SPlayerList* GetBallPursuers() { return &m_tBallPursuers; }
    CQvnJugador* GetPendingInjured() const { return m_pPendingInjured; }
    void SetPendingInjured(CQvnJugador* jugador) { m_pPendingInjured = jugador; }
    float GetLastSlowdownTime() const { return m_fLastSlowdownTime; }
    SCardSet* GetCardsByKind() { return &m_mapCardsByKind; }
    void IncKickCount() { ++m_iKickCount; }
    int32_t GetKickCount() const { return m_iKickCount; }
    CQvnEquipo::SLayout* GetLayout() { return &m_tLayout; }
    bool GetDiscHighlight() const { return m_bDiscHighlight; }
    CQvSoccerPlayer* GetDiscHighlightPlayer() const { return m_pDiscHighlightPlayer; }
    // The players' jobs add recent times while others count them: under the lock.
    int32_t CountRecentEvents() const
    {
        Lock lock(*this);
        return static_cast<int32_t>(m_vecRecentTimes.size());
    }

    // --- List and record helpers (QvSoccerTeamQueries.cpp)
    SPlayerList& GetPlayersOfDemarcacion(SPlayerList& out, int32_t demarcacion) const;
    SPlayerList& FilterOutDemarcaciones(SPlayerList& out, SPlayerList players,
                                        TQvEDArray<E_DEMARCACION> demarcaciones) const;
    CQvSoccerPlayer* PickRandomOtherPlayer(SPlayerList excluded) const;
    void SetLayout(const CQvnEquipo::SLayout& layout) { m_tLayout = layout; }
    // A plate over the kicker for a clearance (kinds 19 and 20).
    void ShowClearPlate(CQvSoccerPlayer* kicker, const CQvKickDesc& kick);
    template <class T> void KeepLeadingFraction(TQvEDArray<T>& array, float fraction) const
    {
        Lock lock(*this);
        if (fraction < 0.0f || fraction > 1.0f || array.count <= 1)
            return;
        array.SetCount(static_cast<uint32_t>(static_cast<float>(array.count) * fraction));
    }
    TQvEDArray<SSchemeCellMatch> CollectSchemeCellMatches(int32_t demarcacion, int32_t x, int32_t y, int32_t extra,
                                                          TQvEDArray<QVN_ESQUEMA>& exactSchemes) const;
    static bool HasExactMatch(TQvEDArray<SSchemeCellMatch> matches);
    static bool FirstExactMatchByPreference(TQvEDArray<SSchemeCellMatch> matches, TQvEDArray<QVN_ESQUEMA> preference,
                                            SSchemeCellMatch& out);
    static bool FindMatchByWantedCell(TQvEDArray<SSchemeCellMatch> matches, int32_t x, int32_t y,
                                      SSchemeCellMatch& out);
    static bool FirstMatchByPreference(TQvEDArray<SSchemeCellMatch> matches, TQvEDArray<QVN_ESQUEMA> preference,
                                       SSchemeCellMatch& out);
    TQvEDArray<SPlayerStatsSnapshot> SnapshotPlayers() const;
    static bool SnapshotHasJugador(TQvEDArray<SPlayerStatsSnapshot> snapshots, int32_t jugadorId);
    static SPlayerList& CollectRatedOfLevel(SPlayerList& out, const TRatedReceivers& map, int32_t level);

    // --- Placement helpers (QvSoccerTeamPlacement.cpp)
    void AssignDeadBallPosition(CQvDeadBallPosition* spot, CQvSoccerPlayer* player, CQvSoccerPlayer* reference,
                                const CQvEVector3& ballPoint);
    void ClearSetPiecePlacement();
    void PlaceAtDemarcacionPoint(CQvSoccerPlayer* player, CQvSoccerPlayer* reference, const CQvEVector3& ballPoint);
    void PlaceForRestartNearArea(CQvSoccerPlayer* player, CQvSoccerPlayer* reference);
    void PlaceOnAreaFront(CQvSoccerPlayer* player, float distance);
    CQvEVector3& ComputeWallPoint(CQvEVector3& out, const CQvEVector3& ball, const CQvEVector3& target, float distance,
                                  CQvEVector3& direction) const;
    SSchemeCellMatch& FindNearestSchemeCell(SSchemeCellMatch& out, int32_t esquema, int32_t demarcacion, int32_t x,
                                            int32_t y, int32_t extra) const;
    static void ApplyStatsSnapshot(CQvSoccerPlayer* player, SPlayerStatsSnapshot snapshot);
    void UpdatePredictedPositions(SPlayerList players, float horizon, bool includeRunners);
    void WithdrawUnavailablePlayers();
    void SetLowPriorityHold(bool hold, float until);

    // --- The team's frame (QvSoccerTeamUpdate.cpp)
    // The receiver and point of the pass just kicked, due in t seconds; kind: the receive flag.
    void SetPassTarget(CQvSoccerPlayer* receiver, const CQvEVector3& target, float t, int32_t kind);
    // Every marking group's shape from where its rival stands.
    void UpdateMarkingShapes();
    // Pass plans.
    // How closely the rivals stand around the point: the smallest squared
    // distance of a rival and a level 1..5 (0 without rivals) by the two radii
    // and the cone about the direction; the highest level, or the one that
    // stands later in m_vecThreatOrder, wins.
    void EvaluateRivalThreat(const CQvEVector3& point, const CQvEVector3& direction, float& nearest, int32_t& level,
                             float r, float R, bool predicted, float cone, bool highestWins) const;
    // The candidates whose pass from the point no near rival can cut, and the
    // others; margins (when given) receive each risky one's time margin, in
    // the risky list's order.
    void SplitReceiversByLane(const CQvEVector3& passer, const SPlayerList& candidates, SPlayerList& safe,
                              SPlayerList& risky, bool predicted, float* margins = nullptr) const;
    // The post or the centre of the goal it defends nearest the point.
    CQvEVector3& GetNearestOwnGoalPoint(CQvEVector3& out, const CQvEVector3& point) const;
    // The first point stepped from start towards end that lies radius or more
    // from every point of the path; start for an empty path, zero for none.
    CQvEVector3& FindPointAwayFromPath(CQvEVector3& out, TQvEDArray<CQvEVector3> path, const CQvEVector3& start,
                                       const CQvEVector3& end, float step, float radius) const;
    // The ball holder's kick by the cards, his play style and where he stands;
    // false when it is the fallback to his nearest player.
    bool ChooseBallPlay(CQvSoccerPlayer* player, CQvKickDesc& kick, bool plainPass);
    bool ChooseLongPassPlay(CQvSoccerPlayer* player, CQvKickDesc& kick);
    // Threat level -> (candidate, squared distance of his nearest rival), equal
    // levels in the candidates' order.
    void RateReceivers(TRatedReceivers& out, const SPlayerList& candidates, float r, float R, bool predicted,
                       bool attackDirection) const;
    // The candidates of the open and of the covered levels (empty lists stand
    // for 1, 2, 3 and 4, 5 and are filled with them).
    void SplitReceiversByThreat(const SPlayerList& candidates, float r, float R, TReceiverGroup& open,
                                TReceiverGroup& covered, std::vector<int32_t>& openLevels,
                                std::vector<int32_t>& coveredLevels, bool predicted, bool attackDirection) const;
    // The levels from the first one equal to start on, or all of them.
    static void GetLevelOrderFrom(std::vector<int32_t>& out, int32_t start, const std::vector<int32_t>& levels);
    // Every rated candidate of the listed levels, level by level.
    static void CollectLevels(const TRatedReceivers& rating, const std::vector<int32_t>& levels, TReceiverGroup& out);
    // The plans: each resets the kick, fills it and says whether it found one.
    CQvKickDesc& PlanShortPass(CQvKickDesc& kick, CQvSoccerPlayer* passer, bool& success, bool allTeammates);
    CQvKickDesc& PlanLongPass(CQvKickDesc& kick, CQvSoccerPlayer* passer, bool& success, bool coveredAllowed);
    // The long-pass receivers of the candidates, by the thirds of the pitch.
    SPlayerList& FilterLongPassReceivers(SPlayerList& out, CQvSoccerPlayer* passer, const SPlayerList& candidates,
                                         bool coveredAllowed) const;
    CQvKickDesc& PlanThroughBall(CQvKickDesc& kick, CQvSoccerPlayer* passer, bool& success, bool forced);
    void PlanSidePlayPass(CQvKickDesc& kick, CQvSoccerPlayer* passer, bool& success);
    void PlanPossessionPass(CQvKickDesc& kick, CQvSoccerPlayer* passer, bool& success);
    // Always a kick (the defaults for a missing passer).
    void PlanClearance(CQvKickDesc& kick, CQvSoccerPlayer* passer);
    void PlanForwardKick(CQvKickDesc& kick, CQvSoccerPlayer* passer, bool& success, bool useList,
                         const SPlayerList* candidates);
    // Whether its tactic card of the kind is in force.
    virtual bool IsPassCardActive(int32_t kind) const;
    // The active side-play card's second and first target (either may be
    // null); false without such a card.
    virtual bool GetSidePlayTargets(CQvSoccerPlayer*& second, CQvSoccerPlayer*& first) const;
    // The same queries with the rivals seen at the given points (indexed as
    // the rival team's list) in place of their own, so that a plan can look
    // ahead without writing another team's players.
    void EvaluateRivalThreatAt(const CQvEVector3& point, const CQvEVector3& direction, float& nearest, int32_t& level,
                               float r, float R, bool predicted, float cone, bool highestWins,
                               const CQvEVector3* rivalPoints) const;
    void SplitReceiversByLaneAt(const CQvEVector3& passer, const SPlayerList& candidates, SPlayerList& safe,
                                SPlayerList& risky, bool predicted, float* margins,
                                const CQvEVector3* rivalPoints) const;
    void RateReceiversAt(TRatedReceivers& out, const SPlayerList& candidates, float r, float R, bool predicted,
                         bool attackDirection, const CQvEVector3* rivalPoints) const;

    // Reorganisation, substitutions and match events.
    // The depth (z) of its last line, leaving out the goalkeeper and the
    // agent; 0 with nobody left.
    float GetLastLineDepth(int32_t agentId) const;
    // The same, leaving out the goalkeeper and every player of his demarcation.
    float GetLastLineDepthExcluding(const CQvSoccerPlayer* player) const;
    // The nearest player by formation cell in the lines ahead of a defender
    // or a midfielder; null for anyone else.
    CQvSoccerPlayer* GetNearestPlayerAhead(const CQvSoccerPlayer* player) const;
    // The point nearest (or farthest from) the rival goal line; zero for none.
    CQvEVector3 PickPointByGoalLineDistance(TQvEDArray<CQvEVector3> points, bool farthest) const;
    // Who takes over the place of a player who left: the first outfield
    // player by the pitch's priority goes in goal; a forward moves into
    // midfield; a midfielder drops into defence (his place taken by a forward).
    void ReplaceGoalkeeper(CQvSoccerPlayer* leaving);
    void ReplaceMidfielder(CQvSoccerPlayer* leaving);
    void ReplaceDefender(CQvSoccerPlayer* leaving);
    // An outfield player goes in goal for a goalkeeper injured in the match
    // when no substitution is left.
    void ReplaceInjuredGoalkeeper();
    // The players taken off come back into the list; every player stops.
    void StopPlayers();
    // The cell of a predefined scheme for each outfield line-up index of a
    // custom tactic, and the order in which the custom tactic prefers the
    // predefined schemes.
    void BuildCustomCells();
    // The snapshot's counters of the club player go to the match player.
    void RestorePlayerStats(TQvEDArray<SPlayerStatsSnapshot> snapshot, const CQvnJugador* jugador,
                            CQvSoccerPlayer* player);
    // The trait a goal announces: the newly earned of "canonero", then
    // "hat_trick", a fourth match in a row scoring ("en_racha"), then the
    // team's first "abrelatas"; null for none.
    static const char* ChooseAnnouncedTrait(bool hadCanonero, bool hasCanonero, bool hadHatTrick, bool hasHatTrick,
                                            bool hasEnRacha, int32_t scoringRun, bool teamHadAbrelatas,
                                            bool hasAbrelatas);
    // Interception estimates and point rooms.
    // Under the lock: the player's estimate becomes (time, value); true.
    bool RecordEstimate(const CQvSoccerPlayer* player, const float& time, const float& value);
    // RecordEstimate for players[i] and values[i] in turn, at one time, the lock taken once. Each search starts
    // after the entry last written: players listed in the order of their ids are written without a search.
    void RecordEstimates(const CQvSoccerPlayer* const* players, const float* values, int32_t count, float time);
    // The time or value of his latest estimate; the largest float without one.
    float GetEstimateTime(const CQvSoccerPlayer* player) const;
    float GetEstimateValue(const CQvSoccerPlayer* player) const;
    // The interception solver on the attacker running from a to b and the
    // defender from c; the value is recorded for the player.
    bool EstimateInterceptValue(const CQvSoccerPlayer* player, const CQvEVector3& a, const CQvEVector3& b,
                                const CQvEVector3& c, float margin, float limit, float defenderSpeed,
                                float attackerSpeed, float& value);
    bool UpdatePressEstimate(const CQvSoccerPlayer* player, const CQvEVector3& a, const CQvEVector3& b,
                             const CQvEVector3& c, float margin, float limit, float defenderSpeed, float attackerSpeed);
    // The points by increasing room (squared distance to the nearest listed
    // player), equal rooms in input order; unchanged for an empty list.
    TQvEDArray<CQvEVector3>& SortPointsByClearance(TQvEDArray<CQvEVector3>& out, const TQvEDArray<CQvEVector3>& points,
                                                   const SPlayerList& players, bool predicted) const;

    // Ball play.
    // Match-clock time of the last pass its plan chose; two of its players'
    // tree jobs can pass in one frame.
    std::atomic<float> m_fLastPassTime{kLowest};

    // Pass feasibility.
    // Whether the centre of its own penalty area is covered against the
    // rivals' player nearest the ball: by the player, by its other players in
    // the box (both goalkeepers and the player left out).
    bool IsAreaCentreCovered(const CQvSoccerPlayer* player, bool& coveredByPlayer, bool& coveredByOthers) const;
    // Whether one of the defenders reaches his cover point first.
    bool CoversArea(const SPlayerList& defenders) const;
    // A pass from `from` whose line runs into a goal mouth moves sideways to
    // one unit beyond the nearer post, keeping its depth.
    void ClipPassAtEndLine(const CQvEVector3& from, CQvEVector3& target) const;
    // The interception solver's point for the caller; its value is recorded.
    bool EstimateInterceptPoint(const CQvSoccerPlayer* player, const CQvEVector3& a, const CQvEVector3& b,
                                const CQvEVector3& c, float margin, float limit, float defenderSpeed,
                                float attackerSpeed, CQvEVector3& point);
    // The first point with the largest sum of squared distances to the players.
    CQvEVector3& GetPointFarthestFromPlayers(CQvEVector3& out, const SPlayerList& players,
                                             const std::vector<CQvEVector3>& points) const;
    // The players of the list (or of the team) of each demarcation in turn.
    SPlayerList& GetPlayersOfDemarcations(SPlayerList& out, const SPlayerList& players,
                                          const TQvEDArray<E_DEMARCACION>& demarcaciones) const;
    SPlayerList& GetPlayersOfDemarcations(SPlayerList& out, const TQvEDArray<E_DEMARCACION>& demarcaciones) const;
    // Main thread: a recent interaction at that time.
    void AddRecentTime(const float& time);
    // Under the lock: he joins the group marking his rival (at most eight, once).
    void JoinMarkingGroup(CQvSoccerPlayer* player);
    // Combination plays.
    // Match time at which its last combination with steps started.
    float m_fLastComboTime = 0.0f;
    // Ball pursuit, tackles and slowing the game (the trees' jobs call these).
    // Lists the player as going for the ball; a second entry of one player
    // and a 23rd player are refused.
    bool AddBallPursuer(CQvSoccerPlayer* player);
    // Every entry of the player goes; the others keep their order.
    void RemoveBallPursuer(const CQvSoccerPlayer* player);
    // The player goes for the ball at that match time.
    void SetPursuitTime(CQvSoccerPlayer* player, float time);
    // The point of the path from b to g nearest b that the player, starting
    // at c, reaches p seconds before the rival; false with the zero vector
    // when there is none. The estimate goes to the team's record.
    bool FindInterception(const CQvSoccerPlayer* player, const CQvEVector3& b, const CQvEVector3& g,
                          const CQvEVector3& c, float p, float q, float playerSpeed, float rivalSpeed,
                          CQvEVector3& out);
    void SetLastTackleTime(float time);
    void SetLastSlowdownTime(float time);
    // The listed player nearest the point; null for an empty list.
    static CQvSoccerPlayer* GetNearestOf(const SPlayerList& players, const CQvEVector3& point);
    // Positioning without the ball: the defensive line, marking groups and spacing.
    // The player who holds the defensive line; read and written under the lock.
    CQvSoccerPlayer* GetLineHolder() const;
    void SetLineHolder(CQvSoccerPlayer* player);
    CQvSoccerPlayer* m_pLineHolder = nullptr;
    // The candidate with the most room from the players (the first on a tie);
    // the zero vector without candidates.
    CQvEVector3& ChooseFreePoint(CQvEVector3& out, const SPlayerList& players,
                                 const TQvEDArray<CQvEVector3>& candidates) const;
    // Tactic cards (QvTacticCards.cpp).
    // The new hand of the period, replacing (and freeing) the old one.
    void CreateCards();
    // Frees every card and empties the card set.
    void DeleteCards();
    // A play from the scoreboard: the orders waiting for a kick are cancelled
    // first; then the first card of the kind not active becomes active.
    void ActivateCard(int32_t kind);
    // An early end: the first active card of the kind stops (its time kept).
    void DeactivateCard(int32_t kind);
    // Time left of the first card of the kind; 0 without one.
    float GetCardTime(int32_t kind) const;
    // Kind -> time left of its first active card.
    std::map<int32_t, float> GetActiveCardTimes() const;
    // The active cards run and lose the step (the rehearsed plays' 40 times
    // over); a card whose time runs out leaves the set for good.
    void UpdateCards(float dt);
    // The other names of the same operations.
    void PlayCard(int32_t kind) { ActivateCard(kind); }
    void WithdrawCard(int32_t kind) { DeactivateCard(kind); }
    float GetCardValue(int32_t kind) const { return GetCardTime(kind); }
    void GetActiveCardValues(std::map<int32_t, float>& out) const { out = GetActiveCardTimes(); }
    bool IsCardActive(int32_t kind) const;
    const SCardSet* GetCardSet() const { return &m_mapCardsByKind; }
    // The first player whose current animation is a ball control, or null.
    CQvSoccerPlayer* FindBallController() const;
    bool FindPlayerInControl(CQvSoccerPlayer*& out) const { return (out = FindBallController()) != nullptr; }
    // The side-play cells of its wing players (ComputeWingCells).
    TWingCells ComputeSidePlayCells() { return ComputeWingCells(); }
    bool IsSidePlayPlayerPending(const CQvSoccerPlayer* player) const { return IsSidePlayCardPlayerPending(player); }
    CQvSidePlayCard* GetSidePlayCard() const { return GetActiveSidePlayCard(); }
};

// Sorts the list by the squared distance of the players' destinations from
// the point (equals keep their order) and returns the nearest, or null.
CQvSoccerPlayer* SortPlayersByDestinationDistance(SPlayerList& players, const CQvEVector3& point);
