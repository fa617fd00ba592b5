// The pitch manager: the pitch's geometry and zones, the two goals and side
// records, the two match teams, the scene objects of the pitch and stadium,
// and the per-match state that the frame update and the restarts read.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "club/QvnStadium.h"
#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "match/pitch/QvCampBalance.h"
#include "match/pitch/QvCampSide.h"
#include "match/pitch/QvZona.h"
#include "match/view/QvCrowd.h"
#include "render/shaders/QvEShader.h"

class CQvBall;
class CQvCrowd;
class CQvE3DObject;
class CQvFieldEffect;
class CQvGoal;
class CQvnJugador;
class CQvPitchGrid;
class CQvSimulatorBenchmark;
class CQvSoccerPlayer;
class CQvSoccerTeam;
struct SPlayerList;

// Pitch 2-D coordinates (z, -x) of a point, and back on the ground.
CQvEVector2 Vector3ToPitch2(const CQvEVector3& point);
CQvEVector3 Pitch2ToVector3(const CQvEVector2& point);
// Barycentric test in single precision; the edge B-C counts as outside.
bool PointInTriangle(float ax, float ay, float az, float bx, float by, float bz, float cx, float cy, float cz, float px,
                     float py, float pz);
// How a penalty kick goes: 0 (weight 55), 1, 2 or 3 (weight 15 each).
int32_t DrawPenaltyOutcome();
// The side (0 the positive-z end) whose goal the team defends.
int32_t DefendedSide(const CQvSoccerTeam* team);

class CQvCamp
{
public:
    static constexpr int32_t kZoneCount = 16;
    static constexpr int32_t kExtraZoneCount = 23;
    static constexpr int32_t kWholePitchZone = 15;
    static constexpr int32_t kTestActionCount = 64;
    static constexpr int32_t kTestConditionCount = 130;
    // One possession sample a second over the last minute; 255 is no sample.
    static constexpr uint32_t kPossessionSamples = 60;
    static constexpr uint8_t kNoSample = 255;
    // Checkpoints every seven minutes, at most this many between two starts.
    static constexpr size_t kCheckpointCount = 6;

    // One entry of the boards' logo table.
    struct SBoardTexture
    {
        const char* m_szTexture;
        uint32_t m_uColour;
    };
    static const SBoardTexture s_aBoardTextures[];
    static const uint32_t s_uBoardTextureCount;

    CQvCamp();
    virtual ~CQvCamp();
    CQvCamp(const CQvCamp&) = delete;
    CQvCamp& operator=(const CQvCamp&) = delete;

    // Match start: ends, teams and players (at every load).
    virtual void Start();
    // At every unload: the teams are kept for the next match.
    virtual void Stop();
    // The pitch's per-frame work; updates both teams.
    virtual void Update(float dt);
    virtual void ApplyTeamFatigue();
    virtual void ComputeMatchBalance(int32_t reason);
    virtual void RefreshTeamRatings();
    // The team of the last ball holder, or null.
    virtual CQvSoccerTeam* GetPossessionTeam() const;
    virtual CQvCampSide* GetSide(int32_t index);
    // The side record of the half the player's team defends.
    virtual CQvCampSide* GetSideOf(const CQvSoccerPlayer* player);

    // Scale (1, 1, 1) and the origin on the pitch model, the stadium and the root.
    void ResetModelTransforms();
    // Every zone from its relative corners over the whole pitch.
    void BuildZones();
    // The names of the sponsors from the scripts' "Sponsor" table.
    void ReadSponsorNames();
    // The names of the players' test actions and conditions, and the last of each selected.
    void FillTestNames();

    // Geometry.
    CQvEVector3 ClampToPitch(const CQvEVector3& point, float margin) const;
    void KeepInsidePitch(CQvEVector3& point, float margin) const;
    bool IsInsidePitch(float x, float y, float z) const;
    // The pitch box, edges included.
    bool IsInsideField(const CQvEVector3& point) const;
    // The same with the box grown by the margin on every side (shrunk when negative).
    bool IsInsideFieldWithMargin(const CQvEVector3& point, float margin) const;
    // False without a point when u or v lies outside [0, 1]; else whether the
    // point lies in the zone.
    bool GetRelativePoint(const SZona& zone, float u, float v, CQvEVector3& out) const;
    void ProjectOnTouchlines(const CQvEVector3& point, CQvEVector3& onPositiveX, CQvEVector3& onNegativeX) const;
    void GetNearestTouchlinePoint(CQvEVector3& out, const CQvEVector3& point) const;
    // The lane (zone 12, 13 or 14) of a point; null off the pitch.
    const SZona* GetLaneZone(const CQvEVector3& point) const;

    // Teams.
    CQvSoccerTeam* GetLocalTeam() const;
    CQvSoccerTeam* GetVisitorTeam() const;
    bool GetBothTeamsHuman() const { return m_bBothTeamsHuman; }
    void AssignHumanTeams();
    CQvSoccerTeam* GetHumanLocalTeam() const;
    CQvSoccerTeam* GetHumanVisitorTeam() const;
    // The first match team that no human manages, or null.
    CQvSoccerTeam* GetComputerTeam() const;
    // The first (0) or second (1) human team, or null.
    CQvSoccerTeam* GetHumanTeam(int32_t index) const;
    bool IsHumanBulletTimeActive() const;
    CQvSoccerPlayer* FindSoccerPlayer(const CQvnJugador* jugador) const;
    void ClearPassTargets();

    // Player searches.
    void GetPlayersInTriangle(SPlayerList& out, const CQvEVector3& a, const CQvEVector3& b, const CQvEVector3& c,
                              CQvSoccerPlayer* player, bool skipGoalkeeper) const;
    int32_t CountPlayersNearTriangle(const SPlayerList& players, float radius, const CQvEVector3& a,
                                     const CQvEVector3& b, const CQvEVector3& c) const;
    bool IsPlayerNearTriangle(CQvSoccerPlayer* player, float radius, const CQvEVector3& a, const CQvEVector3& b,
                              const CQvEVector3& c) const;
    void SplitPlayersByLane(const SPlayerList& players, SPlayerList& first, SPlayerList& middle, SPlayerList& third,
                            bool useTarget) const;
    // The players in the side's attacking third, in the middle third inside the pitch and in its defensive third
    // (thirds along the length).
    void SplitByThirds(const SPlayerList& players, int32_t side, SPlayerList& attacking, SPlayerList& middle,
                       SPlayerList& defensive) const;
    // Sorts the list by the position of each player's demarcation in the
    // preference (players of equal rank keep their order); whether any
    // player's demarcation is in it.
    bool OrderByDemarcation(SPlayerList& players, TQvEDArray<int32_t> preference) const;

    // Ball touches and offside: every touch of the ball by a player.
    void OnBallTouched(CQvSoccerPlayer* player);
    // Whether the shooter's shot beats the goalkeeper; penalty selects the
    // penalty formula, commit marks the kick itself (records and caches it).
    bool IsShotGoal(CQvSoccerPlayer* shooter, bool penalty, bool commit);
    // 4 when the penalty scores, else how it misses (DrawPenaltyOutcome).
    int32_t GetPenaltyKickResult(CQvSoccerPlayer* kicker);

    // Frame update parts.
    void UpdateFieldEffects();
    // Whether the ball will leave the pitch with nobody able to reach its
    // path; writes when it leaves (seconds from now).
    bool IsBallOutOfReach(float* leaveTime);
    // The disc texture of the team at the start: "ChapaAA" or "ChapaAB".
    const char* ChooseDiscTexture(const CQvSoccerTeam* team) const;
    // The sponsors for the boards at the start, in the order they are added.
    std::vector<CQvEString> ChooseSponsors(bool boardsHoldSponsor) const;

    // Field effects and others.
    std::vector<CQvFieldEffect*>& GetFieldEffects() { return m_lstFieldEffects; }
    bool FindFieldEffect(int32_t kind, const CQvSoccerPlayer* target) const;
    // For the match log writer.
    const TQvEDArray<SQvBalanceRecord>& GetBalanceLog() const { return m_arrBalanceLog; }
    void AddBalanceRecord(const SQvBalanceRecord& record);
    bool GetBallOutOfReach() const { return m_bBallOutOfReach; }

    // Accessors.
    CQvGoal* GetGoal(int32_t side) const { return side == 0 || side == 1 ? m_apGoals[side] : nullptr; }
    const SZona& GetZone(int32_t index) const { return m_aZones[index]; }
    const SZona& GetExtraZone(int32_t index) const { return m_aExtraZones[index]; }
    const std::vector<CQvEString>& GetSponsorNames() const { return m_lstSponsorNames; }

    // 1. The goals of side 0 and side 1.
    CQvGoal* m_apGoals[2] = {nullptr, nullptr};
    // 2. The side records of side 0 and side 1, with their set-piece tables.
    CQvCampSide m_aSides[2]{MakeCampSide(0), MakeCampSide(1)};
    // 3. A point inside side 0's penalty area and one inside side 1's.
    CQvEVector3 m_avAreaReference[2] = {};
    // 4. The match teams: 0 the home club's, 1 the visitor's.
    TQvEDArray<CQvSoccerTeam*> m_arrTeams;
    // 5. Team slots 0 (local) and 1 (visitor), in step with the list.
    CQvSoccerTeam* m_pTeams[2] = {nullptr, nullptr};
    // 6. The cells the match files its moving objects in.
    CQvPitchGrid* m_pGrid = nullptr;
    // 7. Match-state words.
    CQvSoccerPlayer* m_pLastOutfieldOwner = nullptr;
    CQvSoccerPlayer* m_pBusyPlayer = nullptr;
    CQvSoccerPlayer* m_pPreviousToucher = nullptr;
    CQvSoccerPlayer* m_pLastToucher = nullptr;
    CQvSoccerPlayer* m_pInfringer = nullptr;
    // 0 none, 1 yellow, 2 red.
    int32_t m_iInfringementCard = 0;
    bool m_bInfringementTackle = false;
    CQvSoccerPlayer* m_pPenaltyTaker = nullptr;
    int32_t m_iYellowCards = 0;
    // 8, 9, 10. Corners of the pitch, the same pushed out by two ball radii,
    // and the box around the pitch (min x, min z, max x, max z).
    CQvEVector3* m_pCorners = nullptr;
    CQvEVector3* m_pPaddedCorners = nullptr;
    CQvEBox2 m_tBox;
    // 11. Scene objects: the scene keeps the pitch model, the stadium and the
    // crowds in its pools; the root object is ours.
    CQvE3DObject* m_pCampModel = nullptr;
    CQvE3DObject* m_pStadium = nullptr;
    CQvE3DObject* m_pStandRoof = nullptr;
    TQvEDArray<CQvE3DObject*> m_arrStadiumParts;
    CQvE3DObject* m_pRoot = nullptr;
    // 12, 13.
    float m_fWidth = 0.0f;
    float m_fLength = 0.0f;
    CQvEVector3 m_vModelScale{1.0f, 1.0f, 1.0f};
    // 14. The four stands and their seat positions.
    TQvEDArray<CQvCrowd*> m_arrCrowds;
    // 15. Possession.
    CQvSoccerTeam* m_pPossessionTeam = nullptr;
    float m_fPossessionChangeTime = 0.0f;
    CQvSoccerTeam* m_pConfirmedPossessionTeam = nullptr;
    float m_fConfirmedPossessionTime = 0.0f;
    // Match-clock time at which the goal celebration ends.
    float m_fGoalCelebrationEnd = 0.0f;
    // 16. The players' test set-up reads these.
    int32_t m_iTestAction = kTestActionCount - 1;
    TQvEDArray<CQvEString> m_arrTestActionNames;
    int32_t m_iTestCondition = kTestConditionCount - 1;
    TQvEDArray<CQvEString> m_arrTestConditionNames;
    // 17, 18. Zone 15 is the whole pitch; then side 1's half and side 0's.
    SZona m_aZones[kZoneCount];
    SZona m_aHalves[2];
    // 19. Demarcation orders.
    TQvEDArray<int32_t> m_arrKickOffOrder;
    TQvEDArray<int32_t> m_arrAttackOrder;
    TQvEDArray<int32_t> m_arrDefenceOrder;
    CQvSoccerPlayer* m_pCornerTaker = nullptr;
    CQvSoccerPlayer* m_pCornerReceiver = nullptr;
    CQvSoccerPlayer* m_pCelebratingScorer = nullptr;
    // 20.
    SZona m_aExtraZones[kExtraZoneCount];
    // 21. Possession samples and the comment timers.
    TQvEDArray<uint8_t> m_arrPossessionSamples;
    int32_t m_iPossessionSampleIndex = 0;
    float m_fLastPossessionSample = 0.0f;
    float m_fLastPossessionComment = 0.0f;
    float m_fLastShotsComment = 0.0f;
    float m_fLastPoorPlayComment = 0.0f;
    // 22. Teams whose manager asked for a substitution, in asking order.
    std::vector<CQvSoccerTeam*> m_lstSubstitutionRequests;
    CQvSoccerTeam* m_pFirstHumanTeam = nullptr;
    CQvSoccerTeam* m_pSecondHumanTeam = nullptr;
    TQvEDArray<int32_t> m_arrLeftOrder;
    TQvEDArray<int32_t> m_arrRightOrder;
    TQvEDArray<int32_t> m_arrCentreOrder;
    // 23. Frame update.
    int32_t m_iFoulThrottle = 0;
    // One record per balance run.
    TQvEDArray<SQvBalanceRecord> m_arrBalanceLog;
    SZona m_aFrameZones[2];
    std::vector<CQvFieldEffect*> m_lstFieldEffects;
    float m_fNextReachCheck = 0.0f;
    bool m_bBallOutOfReach = false;
    float m_fBallLeaveTime = 0.0f;
    CQvSimulatorBenchmark* m_pBenchmark = nullptr;
    int32_t m_iLastFatigueMinute = 0;
    int32_t m_iLocalForecastGoals = 0;
    int32_t m_iVisitorForecastGoals = 0;
    int32_t m_iForecastDifference = 0;
    // 24.
    std::vector<CQvEString> m_lstSponsorNames;
    // 25.
    std::vector<bool> m_lstCheckpoints;
    int32_t m_iCheckpoint = 0;
    bool m_bCheckpointActive = false;
    bool m_bBothTeamsHuman = false;
    float m_fMarkerValue = 0.0f;
    // The players' discs: spacing of a two-digit shirt number along the length; the debug
    // harness's chosen action (0-63) and condition (51-129).
    float m_fDiscDigitSpacing = 0.3f;
    int32_t m_iHarnessAction = 0;
    int32_t m_iHarnessCondition = 0;
    // 26.
    CQvEShader m_tAdditiveShader;

    // The set-piece (play-graph) mode: on while a rehearsed play or set piece
    // is directed at one designated player, the player the play is for. The
    // restart placement and the rehearsed plays set them, the pitch's frame
    // update picks the designated player again every frame, and the team's
    // marking alarm clears both. In this mode the ball lets only the
    // designated player take a team pass, and a save against his team is
    // scripted.
    bool m_bSetPieceMode = false;
    CQvSoccerPlayer* m_pDesignatedPlayer = nullptr;
    CQvSoccerPlayer* GetFavouredPlayer() const { return m_pDesignatedPlayer; }

    // The stadium collisions' depth-first walk, reused from frame to frame.
    std::vector<CQvE3DObject*> m_lstCollisionStack;

    // The stadium of a new fixture and the sponsors of the boards (QvCampStadium.cpp).
    void ComputeStadiumModel(CQvnStadium::ModelInfo& info);
    void AddSponsor(const CQvEString& name);
    // The seats of the four stands, one list a stand.
    TQvEDArray<TQvEDArray<CQvCrowd::Position>> m_arrCrowdPositions;

    // The point of the ball's normalised pitch frame: u across from the
    // x = -30 touch line, v along from side 0's goal line; 0 and 1 on the lines.
    CQvEVector3 NormalisedToWorld(float u, float v) const;
    // The third of the pitch the point lies in for the team: 1 its defensive
    // third, 2 the middle (0.28 .. 0.72 of the length), 3 its attacking third.
    int32_t GetThirdFor(const CQvSoccerTeam* team, const CQvEVector3& point) const;
    // The penalty kick (QvPenaltySetUp.cpp): everybody but the taker to his
    // place, or around the centre circle in a shoot-out.
    void SetUpPenalty(CQvSoccerPlayer* taker);
    // The player's set-piece destination kept 5 to 7 m beyond the line at lineZ.
    void KeepBeyondPenaltyLine(CQvSoccerPlayer* player, CQvSoccerPlayer* taker, float lineZ);
    // The penalty tables of both side records; once, at construction.
    void BuildPenaltyTables();
    // The demarcations a penalty spot of the role is filled from first.
    const TQvEDArray<int32_t>& GetPenaltyPreference(int32_t roleMask) const;
    // What the players' queries read: the receiver the ball play chose for the
    // last pass (a new owner other than him clears it), the player the match
    // highlights, and the team taking the restart under way; null when none.
    CQvSoccerPlayer* m_pPassReceiver = nullptr;
    CQvSoccerPlayer* m_pHighlightedPlayer = nullptr;
    CQvSoccerTeam* m_pRestartTeam = nullptr;
    // What the players' and the teams' frame reads: the ball's length coordinate
    // beyond which a side blocked ahead prefers its deep full-back or winger as
    // receiver (side 0 attacks towards negative z, side 1 towards positive z);
    // the teams' diagnostic report; the disc option (1: the discs follow the
    // team's highlighted player).
    float m_afPassPreferenceLine[2] = {-23.08f, 23.08f};
    bool m_bDiagnostic = false;
    int32_t m_iDiscOption = 0;
    // The 3-D match writes its bookings, injuries and substitutions into the
    // match record; clear, the record is left as the simulation made it.
    bool m_bRecordMatchEvents = true;

    // Ball play: the player whose touch was accepted last, the ball kept for
    // one player until a match time, the match time of the last save, and the
    // players the play-graph mode follows (tracked and reference player).
    // The interacting player and the save time are written from the players' tree jobs.
    std::atomic<CQvSoccerPlayer*> m_pInteractingPlayer{nullptr};
    CQvSoccerPlayer* m_pReservedPlayer = nullptr;
    float m_fReservationExpiry = -3.4028235e38f;
    std::atomic<float> m_fLastSaveTime{-3.4028235e38f};
    CQvSoccerPlayer* m_pTrackedPlayer = nullptr;
    CQvSoccerPlayer* m_pReferencePlayer = nullptr;
    // The penalty kind the taker's aim follows: 0 or 4 on target, 1 a post,
    // 2 over the bar, 3 a miss; in a shoot-out the window's choice.
    int32_t GetPenaltyKind(CQvSoccerPlayer* taker);
    // The penalty rule: in a shoot-out whether the window scored the
    // shooter's kick (the keeper then only feigns his save), else whether the
    // decision already made lets the keeper save it.
    bool AcceptsPenaltyShooter(const CQvSoccerPlayer* shooter) const;
    // The outcome code the penalties window holds for the shoot-out kick the
    // taker is taking (4 scored, 0-3 missed); false when it holds none.
    // Unlike IsShotGoal it never ends the shoot-out.
    bool GetShootOutKickResult(const CQvSoccerPlayer* taker, int32_t& result) const;

private:
    // The ball outside the pitch against the stadium's and the root's objects.
    void CollideBallWithStadium(CQvBall& ball);
    // A possession sample a second, and the comments on the run of play.
    void UpdateCommentary(const CQvSoccerPlayer* owner, float now, bool playing);
    void UpdateCheckpoints();

public:
    // Jobs left for the main thread by the tree jobs.
    // Queued under their own lock; the next Update runs them in order.
    void PostMainThreadJob(std::function<void()> job);
    void RunMainThreadJobs();

private:
    std::mutex m_tMainThreadJobsLock;
    std::vector<std::function<void()>> m_vecMainThreadJobs;
};

// The order of the penalty tables: by the spot's |x|; -1, 0 or 1.
int32_t ComparePositionAbsX(const CQvDeadBallPosition& a, const CQvDeadBallPosition& b);

// The penalties window's stored shoot-out results, installed by the match's
// interface: the result of the team's kick (1-based) in `result`, false
// while the window is not shown or holds no result for that kick. A result
// is 4 for a goal, 0 to 3 for the ways of missing.
using PFNQvShootOutResult = bool (*)(int32_t teamIndex, int32_t kick, int32_t& result);
extern PFNQvShootOutResult g_pfnQvShootOutResult;

// The one pitch manager; null while there is none.
extern CQvCamp* g_pCamp;
