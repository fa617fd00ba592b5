// One side of the 3-D match: its players on the pitch in fixed slots, the
// players taken off, its club and its requests.
#pragma once

#include <cfloat>
#include <cstdint>
#include <vector>

#include "core/QvELocks.h"
#include "core/QvEMath.h"

class CQvnEquipo;
class CQvnJugador;
class CQvSoccerPlayer;
class CQvnTeamStats;
struct SQvPlayerList;

class CQvSoccerTeam
{
public:
    static constexpr int32_t kSlots = 22;

    CQvSoccerTeam() = default;
    virtual ~CQvSoccerTeam();
    CQvSoccerTeam(const CQvSoccerTeam&) = delete;
    CQvSoccerTeam& operator=(const CQvSoccerTeam&) = delete;

    // Appends a player to the pitch slots; false when they are full.
    bool AddPlayer(CQvSoccerPlayer* player);
    // The one rule for who scored: the team's last player on the ball, else
    // the player in its scorer slot, else the last occupied slot. The goal's
    // record and its celebration both ask here.
    CQvSoccerPlayer* GetGoalScorer() const;
    // Puts the players taken off during the period back into the list.
    void RestoreSetAside();
    // At the team's start: a new fixture gets new statistics with an entry
    // for every squad player; the same fixture re-entered keeps them.
    void StartStats(bool newMatch);
    // Appends the event at the clock's minute to the statistics; the other
    // player receives it (none for an injury).
    void AddMatchEvent(int32_t kind, const CQvSoccerPlayer* player, const CQvSoccerPlayer* other);
    // The team's events of the kind done by the club player.
    int32_t CountPlayerEvents(int32_t kind, const CQvnJugador* player) const;

    void SetSubstitutionRequest(bool request) { m_bSubstitutionRequest = request; }
    bool GetSubstitutionRequest() const { return m_bSubstitutionRequest; }

    // The team's per-frame update (offside line, set pieces), from the pitch.
    virtual void Update(float dt);
    // Makes the substitutions its manager chose on the tactics screen.
    virtual void ApplySubstitutions();
    virtual void RecomputeMarking();
    virtual void AssignDisciplineFactors();
    // The player leaves the pitch and the club player comes on in his slot.
    virtual void Substitute(CQvSoccerPlayer* out, CQvnJugador* in);
    // Records a goal of the team (kind 4, 5 for a penalty kick).
    virtual void RecordGoal(int32_t kind, CQvSoccerPlayer* scorer, CQvSoccerPlayer* assistant);
    // The team's statistic total for the period record.
    virtual int32_t GetStatisticTotal() const;
    // At every match unload; the team is kept for the next match.
    virtual void Stop();
    // The listed players whose demarcation differs from the value, in list
    // order, under the team's lock.
    void GetPlayersNotInDemarcation(const SQvPlayerList& players, int32_t demarcation, SQvPlayerList& out);

    CQvSoccerPlayer* m_arrPlayers[kSlots] = {};
    int32_t m_iPlayerCount = 0;
    CQvSoccerPlayer* m_arrSetAside[kSlots] = {};
    int32_t m_iSetAsideCount = 0;
    CQvnEquipo* m_pClub = nullptr;
    // The side's match statistics (owned); null before its first start.
    CQvnTeamStats* m_pStats = nullptr;
    // The last change the forecast balance gave its players ("Mod simulador").
    float m_fSimulatorModifier = 0.0f;
    bool m_bSubstitutionRequest = false;
    // -1: none set.
    int32_t m_iScorerSlot = -1;
    CQvSoccerPlayer* m_pLastOnBall = nullptr;
    // The club player a forced change takes off; null when none is pending.
    CQvnJugador* m_pPendingReplacement = nullptr;
    // Position of the goal the team defends.
    CQvEVector3 m_vOwnGoal{0.0f, 0.0f, 0.0f};
    // The substitutes on the bench, in slots like the pitch list.
    CQvSoccerPlayer* m_arrSubstitutes[kSlots] = {};
    int32_t m_iSubstituteCount = 0;
    // The half the team defends: 0 the positive-z end, 1 the negative-z end.
    int32_t m_iSide = 0;
    // The player the team's current pass goes to, and when it arrives.
    CQvSoccerPlayer* m_pPassTarget = nullptr;
    float m_fPassArrivalTime = -FLT_MAX;
    // Set while its rehearsed-play (bullet-time card) sequence runs.
    bool m_bBulletTimeActive = false;
    CQvECriticalSection m_tLock;

    // What the ball's kicks and contacts ask of the team.
    // Plates and statistics of a kick by one of its players.
    virtual void RegisterKick(CQvSoccerPlayer* kicker, const struct CQvKickDesc& kick);
    void CountShot() { ++m_iShotCount; }
    // Whether a pass from the point to the receiver is free of opponents.
    virtual bool IsPassLineClear(const CQvEVector3& from, CQvSoccerPlayer* receiver, bool& flag);
    // A player or the team has a queued kick message.
    virtual bool HasPendingKickMessage() const;
    bool WantsKickMessageCancel() const { return m_bWantsKickMessageCancel; }
    void SetKickMessageCancel(bool cancel) { m_bKickMessageCancel = cancel; }
    // Tells every player that a pass started and until when.
    virtual void NotifyPassStarted(bool flag, float until);
    virtual void ResetMarkingTimes();
    virtual void RefreshPassReaction();
    // Marks the pending set-piece steps abandoned and empties the list.
    virtual void FlushSetPieceLists();

    // When its cached estimate of the ball's interception was made; stale at -FLT_MAX.
    float m_fInterceptionTime = -3.4028235e38f;
    // Direct play: no refined passes of kinds 4 and 5.
    bool m_bDirectPlay = false;
    int32_t m_iPassCount = 0;
    int32_t m_iShotCount = 0;
    bool m_bWantsKickMessageCancel = false;
    bool m_bKickMessageCancel = false;

    // What the pitch manager's match start, frame update, offside rule and shot outcome ask of the team.
    // Index 0 plays as the home club; the goal it defends and its half of the pitch.
    CQvSoccerTeam(int32_t index, class CQvGoal* ownGoal, class CQvCampSide* campSide);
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
    int32_t m_iIndex = 0;
    class CQvGoal* m_pOwnGoal = nullptr;
    class CQvGoal* m_pRivalGoal = nullptr;
    class CQvCampSide* m_pCampSide = nullptr;
    // Depth (z) of the line its defence holds; recomputed by its update.
    float m_fOffsideLine = 0.0f;
    // Its shoot-out kicks so far.
    int32_t m_iPenaltiesTaken = 0;
    // Its forward demarcations: Delantero CENTRO, Extremo IZDO, Extremo DCHO.
    int32_t m_arrDelanteros[3] = {256, 8192, 2048};
    // Match-clock times of its shots.
    std::vector<float> m_vecShotTimes;
    const char* m_szDiscTexture = "";
    float m_fDiscAlpha = 1.0f;
    bool m_bDiscHighlight = true;
};
