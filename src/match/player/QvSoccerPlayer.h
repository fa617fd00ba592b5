// One footballer of the 3-D match: the owner of his behaviour tree, a moving
// object that the ball, the pitch queries and the avoidance see, and the
// holder of everything his behaviour remembers between frames. The match
// runtime drives him: his update and post-update on the main thread, his
// behaviour-tree tick and his animation evaluation on the worker pool.
#pragma once

#include <atomic>
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "bt/Subject.h"
#include "bt/TreeNodeLeaf.h"
#include "club/QvnEquipo.h"
#include "club/QvnTactica.h"
#include "core/QvEDArray.h"
#include "core/QvELocks.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "match/QvAgent.h"
#include "match/QvMatchLock.h"
#include "match/QvQueuedMessage.h"
#include "match/QvSteering.h"
#include "match/ball/QvKickDesc.h"
#include "match/pitch/QvZona.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectHandle.h"
#include "scene/anim/QvEAnimQueue.h"
#include "scene/model/QvEModel.h"

class CQvE3DObject;
class CQvEFont;
class CQvnJugador;
class CQvSoccerPlayer;
class CQvSoccerPlayerModel;
class CQvSoccerTeam;
struct SQueuedMessage;
struct SPlayerList;
template <class T> class CQvEvent;
template <class T> class CQvBehaviour;

// The form in which the match hands players around: up to 22 with a count.
// Every query that fills one sets the count to 0 first.
// A point that one player's tree job writes while other players' jobs read it:
// read and written whole under its own lock, so no reader sees half a point.
class CQvSharedPoint
{
public:
    CQvEVector3 Get() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_tValue;
    }
    void Set(const CQvEVector3& value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tValue = value;
    }

private:
    mutable std::mutex m_mutex;
    CQvEVector3 m_tValue{0.0f, 0.0f, 0.0f};
};

struct SPlayerList
{
    static constexpr int32_t kCapacity = 22;
    CQvSoccerPlayer* m_arrPlayers[kCapacity] = {};
    int32_t m_iCount = 0;

    // False when the list is full.
    bool Add(CQvSoccerPlayer* player)
    {
        if (m_iCount < 0)
            m_iCount = 0;
        if (m_iCount >= kCapacity)
            return false;
        m_arrPlayers[m_iCount++] = player;
        return true;
    }
    // The count within 0..22, whatever a caller wrote into it.
    int32_t Size() const { return m_iCount < 0 ? 0 : (m_iCount > kCapacity ? kCapacity : m_iCount); }
    void Clear() { m_iCount = 0; }
    // Unordered: the last entry fills slot i; else the later ones move down.
    // An index outside the list changes nothing.
    void RemoveAt(int32_t i, bool unordered);
    void Reverse();
    bool Contains(const CQvSoccerPlayer* player) const;
    // Removes his first entry; false when he is not listed.
    bool Remove(const CQvSoccerPlayer* player, bool keepOrder);
    // An entry drawn with RandomNext; none for an empty list.
    CQvSoccerPlayer* PickRandom() const;

    // Pressure on the ball holder.
    // The entries in order, in an array sized to the count.
    TQvEDArray<CQvSoccerPlayer*>& CopyTo(TQvEDArray<CQvSoccerPlayer*>& out) const
    {
        out.SetCount(0);
        out.SetCapacity(static_cast<uint32_t>(Size()), false);
        for (int32_t i = 0; i < Size(); ++i)
            out.Append(m_arrPlayers[i]);
        return out;
    }
    // Drops every entry that the array holds; the others keep their order.
    void RemoveArray(const TQvEDArray<CQvSoccerPlayer*>& players)
    {
        int32_t kept = 0;
        for (int32_t i = 0; i < Size(); ++i)
        {
            bool listed = false;
            for (uint32_t k = 0; k < players.count && !listed; ++k)
                listed = players[k] == m_arrPlayers[i];
            if (!listed)
                m_arrPlayers[kept++] = m_arrPlayers[i];
        }
        m_iCount = kept;
    }
    // Appends the array's players in order, as many as still fit; returns
    // how many it appended.
    int32_t AppendArray(const TQvEDArray<CQvSoccerPlayer*>& players);
};

// The current step of a rehearsed play: mode 0 none, 1 run to the point, 2 kick.
struct SRehearsedPlayOrder
{
    // The player who carries the step out: his agent id plus one; 0 none.
    int32_t m_iLead = 0;
    int32_t m_iMode = 0;
    CQvKickDesc m_tKick;
};

// One locomotion speed of the gait table.
struct SGaitSpeed
{
    float m_fValue = 0.0f;
    float m_fDivisor = 1.0f;
};

// The gait table by key, kept in key order as a std::map would hold it, in one flat array: the key k of
// the full table (1 to 8) sits at index k - 1 and is found without a search.
class CQvGaitSpeeds
{
public:
    using value_type = std::pair<int32_t, SGaitSpeed>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    const_iterator find(int32_t key) const
    {
        const size_t direct = static_cast<size_t>(key) - 1;
        if (direct < m_arrItems.size() && m_arrItems[direct].first == key)
            return m_arrItems.begin() + static_cast<std::ptrdiff_t>(direct);
        const const_iterator it = LowerBound(key);
        return it != m_arrItems.end() && it->first == key ? it : m_arrItems.end();
    }
    SGaitSpeed& operator[](int32_t key)
    {
        const const_iterator at = LowerBound(key);
        const auto index = at - m_arrItems.cbegin();
        if (at == m_arrItems.end() || at->first != key)
            m_arrItems.insert(at, value_type{key, SGaitSpeed{}});
        return m_arrItems[static_cast<size_t>(index)].second;
    }
    void clear() { m_arrItems.clear(); }
    size_t size() const { return m_arrItems.size(); }
    bool empty() const { return m_arrItems.empty(); }
    iterator begin() { return m_arrItems.begin(); }
    iterator end() { return m_arrItems.end(); }
    const_iterator begin() const { return m_arrItems.begin(); }
    const_iterator end() const { return m_arrItems.end(); }

private:
    const_iterator LowerBound(int32_t key) const
    {
        const_iterator it = m_arrItems.begin();
        while (it != m_arrItems.end() && it->first < key)
            ++it;
        return it;
    }
    std::vector<value_type> m_arrItems;
};

// The thrower's choice: a receiving player, else a point to throw to.
struct SThrowInTarget
{
    CQvSoccerPlayer* m_pPlayer = nullptr;
    CQvEVector3 m_vPoint{0.0f, 0.0f, 0.0f};
};

class CQvSoccerPlayer : public myBT::Subject<CQvSoccerPlayer>, public CQvAgent
{
public:
    // The eight gait speeds that Start puts in `m_mapGaitSpeeds`: keys 1-4
    // without the ball, 5-8 with it, one per locomotion level 2-5.
    static constexpr int32_t kGaitCount = 8;
    static const SGaitSpeed kGaitSpeeds[kGaitCount];
    static constexpr float kLowest = -3.4028235e38f;

    CQvSoccerPlayer();
    ~CQvSoccerPlayer() override;
    CQvSoccerPlayer(const CQvSoccerPlayer&) = delete;
    CQvSoccerPlayer& operator=(const CQvSoccerPlayer&) = delete;

    // The subject's hook: the active leaf of a path changed.
    void OnLeafActivated(myBT::TreeNodeLeaf<CQvSoccerPlayer>* leaf) override;
    // Readies him for a match once the team has filled in his identity.
    virtual void Start();
    // Undoes what Start set up.
    virtual void Stop();
    // (Length of the animation's root velocity + 1.2) x the speed factor.
    virtual float GetRunSpeed() const;

    // The agent: his position, his facing (for a player the direction slot
    // holds his facing, not a velocity), the steering speed and his top speed. No kind of player
    // places himself elsewhere: the position is read directly wherever a player is known as one.
    const CQvEVector3& GetPosition() const final { return m_tPosition; }
    const CQvEVector3& GetVelocity() const override { return m_tFacing; }
    CQvEVector3 GetPredictedPosition() const { return m_tPredictedPosition.Get(); }
    void SetPredictedPosition(const CQvEVector3& at) { m_tPredictedPosition.Set(at); }
    float GetSpeed() const override { return m_fSpeed; }
    float GetMaxSpeed() const override;

    // The speed factor from the club player's "Velocidad" after effects:
    // 0.95 + 0.1 x max(0, v - 50) / 50, never below 0.95.
    float ComputeSpeedFactor() const;
    // One update's step of the speed factor towards its target: down at
    // once, up by at most 0.0075.
    void StepSpeedFactor();

    // Main thread, before the jobs: steering, avoidance body, actions.
    virtual void Update(float dt);
    // Main thread, after the jobs: position from the animated model.
    virtual void PostUpdate(float dt);
    // Whether he has a behaviour tree to tick.
    virtual bool HasBehaviour() const;
    // Worker job: ticks his tree's root with the path "1".
    virtual void TickBehaviour(float dt);
    // Whether his model must evaluate its animation this frame.
    virtual bool NeedsAnimation() const;
    // Worker job: evaluates his animation and the model's bones.
    virtual void EvaluateAnimation();
    // Main thread: hands the model his position and orientation.
    virtual void UpdateModelTransform();
    // 1 the ball is in his team's initiation zone, 2 in the creation zone, 3 elsewhere.
    virtual int32_t GetBallArea() const;
    // The multiplier through which his abilities act in the 3-D match.
    float GetCurrentFactor() const;
    // Keeps his demarcation and placement for RestoreDemarcacion.
    void SaveDemarcacion();
    // Puts back the demarcation saved before a special sequence (end of a period).
    virtual void RestoreDemarcacion();
    // The behaviour of his demarcation's single bit (none for any other mask); builds no tree.
    void CreateBehaviourForDemarcacion();
    // A new tree for his current demarcation, replacing the old one.
    void RebuildBehaviour();
    // The debug lines of the path down to the leaf. Leaves change far more
    // often than anything reads the lines: the leaf and what the header shows
    // are noted now, and the text is written when the lines are asked for.
    void DumpActivePath(myBT::TreeNodeLeaf<CQvSoccerPlayer>* leaf);
    // The debug lines, the active path's dump written first when one waits.
    const TQvEDArray<CQvEString>& GetDebugLines();
    // Writes a waiting dump now (before its tree's nodes go).
    void FlushActivePath();
    // No lines, and no dump waiting to replace them.
    void ClearDebugLines();
    // Back to his state at the start of play (after an injury replacement).
    virtual void Reset();
    // His role in this match (20 unknown) and his current demarcation.
    virtual int32_t GetMatchRole() const;
    virtual int32_t GetMatchDemarcation() const;
    // His match value of an attribute ("Regate", "Tiro", "Defensa") and his
    // current performance factor; the largest float while unknown.
    virtual float GetMatchValue(const char* attribute) const;
    virtual float GetPerformanceFactor() const;
    // Whether he stands in the half his team defends.
    virtual bool IsInOwnHalf() const;
    CQvEVector3 GetDemarcacionBase() const { return m_tDemarcacionBase; }

    // What the ball asks of him and tells him.
    // His name, or "" before the team names him.
    const char* GetName() const { return m_strName.c_str(); }
    // Makes him the ball's owner (false: as the ball's own contact does).
    virtual void DoOwnerBall(bool restart);
    // Whether his current animation carries the "BUSY" event.
    virtual bool IsAnimationBusy() const;
    // Whether his animations carry one of that name.
    virtual bool HasAnimation(const char* name) const;
    // Marks his kick animation finished and blends the next one in.
    virtual void AdvanceKickAnimation();
    virtual void ResetAnimationQueue();
    virtual void QueueAnimation(const char* name, float blendTime);
    // The world position and rotation of his model's ball bone; false when he has none.
    virtual bool GetBallBone(CQvEVector3& position, CQvEQuaternion& rotation);
    // The set-piece action given to him now, or null; its kind (2 or 5 count for a kick) and shot flag.
    virtual SQueuedMessage* GetSetPieceAction(int32_t& kind, bool& shot) const;
    // The set-piece step is done.
    virtual void FinishSetPieceStep(SQueuedMessage* action);
    // A ratio of his match statistics (kind 4: passing).
    virtual float GetRatio(int32_t kind, bool flag) const;
    // The unit ground direction of the free lane in a fan of rays of that
    // spread (degrees) towards the rival goal; zero when there is none.
    virtual void ProbeFreeDirection(CQvEVector3& out, float spread, int32_t flags);
    // The direction he will run toward the probe point.
    virtual CQvEVector3 GetRunDirection(const CQvEVector3& probe);

    // --- Identity, events and motion
    CQvEString m_strName;
    CQvEvent<CQvEVector3>* m_pEvtInTeleport = nullptr;
    CQvEvent<int32_t>* m_pEvtInInvalid = nullptr;
    CQvEvent<CQvEVector3>* m_pEvtInLook = nullptr;
    CQvEvent<CQvKickDesc>* m_pEvtInShot = nullptr;
    CQvEvent<CQvKickDesc>* m_pEvtInPass = nullptr;
    CQvEvent<int32_t>* m_pEvtInSelected = nullptr;
    CQvEvent<CQvEVector3>* m_pEvtInReset = nullptr;
    CQvEvent<int32_t>* m_pEvtOnExpandSelected = nullptr;
    CQvEvent<int32_t>* m_pEvtOnExpandOwner = nullptr;
    CQvEvent<int32_t>* m_pEvtOnColapseAll = nullptr;
    int32_t m_iLineupIndex0 = -1;
    CQvEVector3 m_tPosition{0.0f, 0.0f, 0.01f};
    CQvEVector3 m_tPrevPosition{0.0f, 0.0f, 0.01f};
    float m_fPitchU = 0.0f;
    float m_fPitchV = 0.0f;
    // Formation placement over the whole pitch; IN_RESET puts him there.
    float m_fBaseU = 0.0f;
    float m_fBaseV = 0.0f;
    // The current and the first line-up index.
    int32_t m_iCurrentLineupIndex = -1;
    int32_t m_iFirstLineupIndex = -1;
    // The point he heads for, and the same before the pressing adjustments.
    CQvEVector3 m_tDemarcacionPoint{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_tDemarcacionBase{0.0f, 0.0f, 0.0f};
    float m_fNextDemarcacionTime = kLowest;
    CQvEVector3 m_tVelocity{0.0f, 0.0f, 0.0f};
    // Length of the steering velocity before clamping.
    float m_fSpeed = 0.0f;
    CQvEQuaternion m_tOrientation{0.0f, 0.0f, 0.0f, 1.0f};
    CQvEVector3 m_tFacing{0.0f, 0.0f, -1.0f};
    float m_fRadius = 0.41f;
    // Where he was last filed in the pitch's zone grid, with his half extents.
    CQvEVector3 m_tGridPosition{0.0f, 0.0f, 0.01f};
    float m_fGridExtentX = 0.41f;
    float m_fGridExtentZ = 0.41f;
    int32_t m_aiPrevGridCells[4] = {};
    int32_t m_aiGridCells[4] = {};
    // Avoidance agent index: line-up index, plus 11 for the visitor.
    int32_t m_iAgentId = -1;
    // The debug test harness: request flag, target id and index.
    bool m_bHarnessRequest = false;
    int32_t m_iHarnessTarget = 0;
    int32_t m_iHarnessIndex = 0;
    CQvBehaviour<CQvSoccerPlayer>* m_pBehaviour = nullptr;
    // Expected performance at his demarcation; the pitch's balance moves it within 0.5..1.05.
    float m_fRendimiento = 1.0f;

    // --- Behaviour bookkeeping and debug text
    bool m_bReachAreaFlag = false;
    float m_fReachAreaTime = 0.0f;
    // The conditions his own code asks outside any tree, built once on first use (QvTemporaryConditions).
    std::unique_ptr<myBT::Condition<CQvSoccerPlayer>> m_apTemporaryLeaves[4];
    CQvEString m_strPrevLeafName;
    CQvEString m_strActiveLeafName;
    float m_fActiveLeafTime = 0.0f;
    float m_fMinLeafTime = 0.0f;
    myBT::TreeNodeLeaf<CQvSoccerPlayer>* m_pActiveLeaf = nullptr;
    myBT::TreeNodeLeaf<CQvSoccerPlayer>* m_pPrevLeaf = nullptr;
    bool m_bRefreshDebugName = false;
    // Read through GetDebugLines: a dump may be waiting to replace them.
    TQvEDArray<CQvEString> m_arrDebugLines;
    struct SPendingActivePath
    {
        myBT::TreeNodeLeaf<CQvSoccerPlayer>* m_pLeaf = nullptr;
        float m_fTime = 0.0f;
        bool m_bHoldsBall = false;
        bool m_bSelected = false;
        bool m_bOnCamera = false;
    };
    // The dump noted at the last switch and not yet written (guarded by m_csSubject).
    SPendingActivePath m_tPendingPath;
    bool m_bPassForFinishing = false;
    CQvEObjectHandle m_tObjectHandle;
    CQvEAnimQueue m_tAnimQueue;
    TQvEDArray<CQvEMatrix> m_arrPose;
    myBT::TreeNodeLeaf<CQvSoccerPlayer>* m_pOneOffAction = nullptr;
    SRehearsedPlayOrder m_tRehearsedOrder;
    float m_fHalfHeight = 0.0f;
    CQvE3DObject* m_pBallDummy = nullptr;
    CQvSoccerTeam* m_pTeam = nullptr;
    CQvSteeringSeek m_tSeek;
    CQvSteeringPursue m_tPursue;
    bool m_bSelected = false;
    bool m_bKnockDown = false;
    bool m_bPassPending = false;
    bool m_bShotPending = false;
    CQvKickDesc m_tKick;
    int32_t m_iDemarcacion = QVN_DEMARCACION_INDEFINIDA;
    CQvnJugador* m_pJugador = nullptr;
    uint8_t m_uBookings = 0;
    float m_fVelocidad = 0.0f;
    float m_fDefensa = 0.0f;
    float m_fPase = 0.0f;
    float m_fRegate = 0.0f;
    float m_fTiro = 0.0f;
    float m_fAgresividad = 0.0f;
    float m_fCalidad = 0.0f;
    float m_fRendimientoInicial = 0.0f;
    float m_fRendimientoOptimo = 0.0f;
    // Match counters: 2 shots kicked, 4 passes kicked.
    int32_t m_aiStats[8] = {};
    uint32_t m_uPriorGoals = 0;
    float m_fSpeedFactor = 1.0f;
    float m_fSpeedFactorTarget = 1.0f;
    // 20: not known before the team binds him.
    int32_t m_iRol = 20;
    CQvEVector3 m_tDesiredVelocity{0.0f, 0.0f, 0.0f};
    float m_fSteeringScratch = 0.0f;
    CQvEFont* m_pDebugFonts[3] = {};
    CQvSoccerPlayerModel* m_pModel = nullptr;
    CQvSoccerPlayer* m_pNearestRival = nullptr;
    float m_fNearestRivalDist = FLT_MAX;
    CQvSoccerPlayer* m_pNearestTeammate = nullptr;
    float m_fNearestTeammateDist = FLT_MAX;
    CQvKickDesc m_tPendingKick;
    float m_fLastOrderTime = kLowest;
    float m_fKickRetryTime = kLowest;
    float m_fLastDriveTime = kLowest;
    float m_fLastTouchTime = kLowest;
    float m_fLastKickTime = kLowest;
    float m_fTimeWithBall = 0.0f;
    float m_fCarryTime = 0.0f;
    CQvEVector3 m_tHalfFacing{0.0f, 0.0f, 0.0f};
    bool m_bBallBoneLatched = false;
    int32_t m_iBallBone = 0;
    // His estimated time to reach the ball; key of the team's ball-time order.
    float m_fBallReachTime = FLT_MAX;
    float m_fBallDistSq = FLT_MAX;
    float m_fPrevBallDistSq = FLT_MAX;
    CQvEVector3 m_tShotKeeperPoint{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_tShotFarPoint{0.0f, 0.0f, 0.0f};
    float m_fShotDistSqA = 0.0f;
    float m_fShotDistSqB = 0.0f;
    CQvEVector3 m_tShotTarget{0.0f, 0.0f, 0.0f};
    // Held for the whole per-frame update.
    CQvMatchLock m_csUpdate;
    // His animation queue and kick order, which other players' tree jobs and
    // his animation job read while his own job may change them. Held only
    // briefly and never while taking another lock, so it cannot close a
    // cycle with the update, subject or team locks.
    CQvMatchLock m_csAnimQueue;
    SZona m_tZona;
    SZona m_tZonaInfluencia;
    SZona m_tZonaB;
    SZona m_tZonaD;
    SZona m_tZonaE;
    CQvEVector3 m_tZonaCentro{0.0f, 0.0f, 0.0f};
    bool m_bZonaBForced = false;

    // --- Locomotion, orders and the memory of the tree's leaves
    float m_fShotAngleScratch = 0.0f;
    float m_fFinishPassScratch = 0.0f;
    float m_fAuxSortKey = 0.0f;
    float m_fSortKey = 0.0f;
    int32_t m_iHasteRequest = 0;
    int32_t m_iHasteComputed = 0;
    // 0 none, 1 "ALERTA", 2 "HASTE_LITTLE", 3 "HASTE_NORMAL", 4 "HASTE_GREAT",
    // 5 and 6 "HASTE_BLAZING", 7 "CELEBRANDO".
    int32_t m_iHaste = 0;
    bool m_bOffsideHeld = false;
    // Until when he runs at haste 6 to meet a pass, and when it is due. The
    // passer's job writes the rush time while his own job reads it.
    std::atomic<float> m_fRushUntil{kLowest};
    float m_fPassDueTime = kLowest;
    // A pass of the other side is under way until then (told by his team when the ball is kicked).
    bool m_bRivalPassStarted = false;
    float m_fRivalPassUntil = kLowest;
    float m_fPassPreference = 0.0f;
    int32_t m_iTiroAttr = 0;
    CQvEVector3 m_tSetPiecePosition{0.0f, 0.0f, 0.0f};
    bool m_bSetPiecePlaced = false;
    bool m_bSetPieceMarked = false;
    CQvSoccerPlayer* m_pSetPieceMarkTarget = nullptr;
    float m_fMarkerAlpha = 0.0f;
    // The formation placement that travels with a demarcation: the record
    // index in the formation object, the variant of the formation lookup and
    // the offset of the formation point in relative pitch units.
    struct SFormationSlot
    {
        int32_t m_iEsquema = QVN_ESQ_PERSONALIZADO;
        int32_t m_iLineupIndex = -1;
        float m_fFormationOffsetV = 0.0f;
        float m_fFormationOffsetU = 0.0f;
    };
    SFormationSlot m_tFormationSlot;
    uint8_t m_uLeafFlag = 0;
    // The pass-first-touch condition's flag and time.
    uint8_t m_uFirstTouchFlag = 0;
    float m_fTouchPassTime = kLowest;
    float m_afLeafFloats[2] = {};
    int32_t m_iRank = 0;
    float m_afUnmarkFloats[2] = {};
    float m_fDesmarqueTimer = 0.0f;
    float m_fUnmarkScratch = 0.0f;
    // Seconds an entry stays in the tackle-attempt list.
    float m_fTackleWindow = 30.0f;
    float m_fLeafScratchA = 0.0f;
    CQvEVector3 m_tLeafScratch{0.0f, 0.0f, 0.0f};
    float m_fLeafScratchB = 0.0f;
    // Read by the bicycle-kick and header conditions: 2 for ranks 0, 1, 3, 4, 5, else 0.
    float m_fBicycleFactor = 0.0f;
    // (tackler, match time) of the tackles tried on him.
    TQvEDArray<std::pair<CQvSoccerPlayer*, float>> m_arrTackleAttempts;
    float m_fHeadLookWeight = 0.0f;
    CQvEQuaternion m_tHeadLook{0.0f, 0.0f, 0.0f, 1.0f};
    // The head's rotation as the animation posed it, and as the turn towards
    // the ball wrote it: a pose the animation did not renew turns from its own.
    CQvEQuaternion m_tHeadPose{0.0f, 0.0f, 0.0f, 1.0f};
    CQvEQuaternion m_tHeadWritten{0.0f, 0.0f, 0.0f, 1.0f};
    // The placement saved before a special sequence and restored after it.
    bool m_bSavedPlacement = false;
    int32_t m_iSavedEsquema = 0;
    int32_t m_iSavedLineupIndex = 0;
    float m_fSavedU = 0.0f;
    float m_fSavedV = 0.0f;
    int32_t m_iSavedDemarcacion = 0;
    float m_fAdvanceCheckUntil = 0.0f;
    CQvEVector3 m_tAdvanceTarget{0.0f, 0.0f, 0.0f};
    // Set before he is taken off as unavailable; he walks off the pitch.
    bool m_bWithdrawn = false;
    bool m_bSentOff = false;
    // Both read by teammates' tree jobs while his own job writes them.
    CQvSharedPoint m_tPredictedPosition;
    std::atomic<bool> m_bInRun{false};
    uint8_t m_uInRunFlag = 0;
    CQvEVector3 m_tPositioningScratch{0.0f, 0.0f, 0.0f};
    int32_t m_iPositioningWord = 0;
    // The placement type word (9 after Start).
    int32_t m_iPlacementType = 0;
    float m_fPositioningScratch = 0.0f;
    struct SRivalAngle
    {
        CQvSoccerPlayer* m_pRival = nullptr;
        float m_fAngle = 0.0f;
    };
    TQvEDArray<SRivalAngle> m_arrRivalAngles;
    TQvEDArray<CQvEVector3> m_arrPassCandidates;
    TQvEDArray<CQvEVector3> m_arrBallPath;
    bool m_bFakeTouch = false;
    CQvEVector3 m_tContactDir{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_tAimPoint{0.0f, 0.0f, 0.0f};
    bool m_bDribbleBlocked = false;
    bool m_bTouchPending = false;
    float m_fContactWeight = 0.0f;
    bool m_bMoveTargetSet = false;
    CQvEVector3 m_tMoveTarget{0.0f, 0.0f, 0.0f};
    TQvEDArray<int32_t> m_arrCards;
    float m_fLeafScratchC = 0.0f;
    uint8_t m_uLeafScratchFlag = 0;
    // The cached answer of the shot-outcome rule and until when it holds.
    float m_fShotOutcomeUntil = 0.0f;
    uint8_t m_uShotOutcome = 0;
    std::list<SQueuedMessage> m_lstQueuedMessages;
    // The queued set-piece message he carries out (not owned).
    SQueuedMessage* m_pSetPieceAction = nullptr;
    uint32_t m_uGridColumn = 0;
    uint32_t m_uGridRow = 0;
    uint32_t m_uWantedColumn = 0;
    uint32_t m_uWantedRow = 0;
    float m_fPossessionWaitUntil = 0.0f;
    bool m_bPossessionWait = false;
    CQvGaitSpeeds m_mapGaitSpeeds;
    int32_t m_iGait = 0;
    float m_fGaitLevel = 0.0f;
    uint8_t m_uRivalAdvancingFlag = 0;
    float m_fRivalAdvancingTime = 0.0f;
    // Threat level, nearest rival's squared distance and match time of the
    // scans behind and ahead of him.
    int32_t m_iBackScanThreat = 0;
    float m_fBackScanDist = 0.0f;
    float m_fBackScanTime = 0.0f;
    int32_t m_iFrontScanThreat = 0;
    float m_fFrontScanDist = 0.0f;
    float m_fFrontScanTime = 0.0f;
    // Copies of the match team's tactic settings.
    int32_t m_iConduccion = 0;
    int32_t m_iPases = 0;
    int32_t m_iTiros = 0;
    int32_t m_iEstilo = 0;
    int32_t m_iFinalizacion = 0;
    float m_fVeteranFactor = 1.0f;
    bool m_bShotOutcomeCached = false;
    // The rival he marks, key of his marking group.
    CQvSoccerPlayer* m_pMarkedRival = nullptr;
    float m_fPairedFactor = 0.0f;
    float m_fMarkedFactor = 0.0f;
    bool m_bUsePairedFactor = false;
    bool m_bUseMarkedFactor = false;
    uint8_t m_uFactorFlag = 0;
    float m_fFinishingPass = 0.0f;
    CQvEModel m_tSelectionMarker;
    uint8_t m_uCrownFlag = 0;
    float m_fCrown = 0.0f;
    uint8_t m_uPassTargetFlag = 0;
    struct STimedEntry
    {
        int32_t m_iValue = 0;
        float m_fTime = 0.0f;
    };
    std::list<STimedEntry> m_lstTimedEntries;
    uint32_t m_uTimedEntryCount = 0;
    struct SUnmarkVector
    {
        float m_fValue = 0.0f;
        CQvEVector3 m_tPoint{0.0f, 0.0f, 0.0f};
    };
    SUnmarkVector m_atUnmarkVectors[3];
    float m_fNearestToHolder = 0.0f;
    uint8_t m_uNearestToHolder = 0;
    int32_t m_iHistorySize = 20;
    float m_fNextHistoryTime = 0.0f;
    std::vector<CQvEVector3> m_arrPositionHistory;
    uint8_t m_bAdvancing = 0;
    uint8_t m_uAccessorFlag = 0;
    uint8_t m_bLowPriorityHold = 0;
    float m_fLowPriorityHoldUntil = 0.0f;
    struct SLeafPair
    {
        float m_fValue = 0.0f;
        uint8_t m_uFlag = 0;
    };
    SLeafPair m_atConditionPairs[5];
    SLeafPair m_tHoldPosition;
    // The seek operation's correction of its target.
    CQvEVector3 m_tSeekCorrection{0.0f, 0.0f, 0.0f};
    // Strength of the highlighted disc rim, within 0..0.65.
    float m_fDiscHighlightLevel = 1.0f;
    float m_fTrailing = 0.0f;

    // --- Read by other subsystems' leaves and the ball
    // The set-piece flag of the ball play.
    bool m_bSetPieceFlag = false;
    // The marking-manager and ball-pursue actions' values.
    float m_fMarkingManagerValue = 0.0f;
    float m_fBallPursueValue = 0.0f;
    // The team's players who mark him.
    std::vector<CQvSoccerPlayer*> m_lstMarkers;
    // IN_LOOK's point and whether one is set.
    CQvEVector3 m_tLookAtTarget{0.0f, 0.0f, 0.0f};
    bool m_bLookAtSet = false;
    // His action request and its timer, cleared when a hard shot hits him.
    int32_t m_iActionRequest = 0;
    float m_fActionTimer = 0.0f;
    bool m_bHitByBall = false;
    // Set while his strike's arrival time is due; the shot writes the time.
    bool m_bShotTiming = false;
    float m_fShotArrivalTime = kLowest;
    // Until when he counts as receiving a pass for a finish.
    float m_fFinishPassHoldTime = kLowest;
    // Kick power in [0, 1].
    float m_fKickPower = 1.0f;

    // What the referee and the restarts ask of him.
    // Stands him still at the point, with his avoidance body.
    void Teleport(const CQvEVector3& position);
    // The factor (0 .. 0.5) his team last gave him; 0 until then.
    float GetDisciplineFactor() const { return m_fDisciplineFactor; }
    // How far the point lies from his own goal line, along the pitch.
    float GetDistanceToOwnGoalLine(const CQvEVector3& point) const;
    // How many of the listed players stand nearer their own goal line than
    // the point lies to his.
    uint32_t CountTeammatesNearerOwnGoal(CQvSoccerPlayer* const* players, int32_t count,
                                         const CQvEVector3& point) const;
    // The rivals beyond him towards the goal his team attacks, less the
    // player in their keeper slot; returns their count.
    int32_t GetRivalsGoalSide(SPlayerList& out) const;
    float m_fDisciplineFactor = 0.0f;
    // His latest foul has had its card comments.
    bool m_bFoulCommented = false;
    // What the pitch's offside rule and shot outcome read and write.
    // Whether he stands beyond the rival team's offside line (level is onside).
    bool IsInOffsidePosition() const;
    // Empties his list of recent ball targets (a touch of the ball).
    virtual void ClearBallTargets();
    // Flagged offside when a teammate touched the ball; cleared by a rival's touch.
    bool m_bOffside = false;
    // Match-clock time at which the ball was last taken from him.
    float m_fReleaseTime = 0.0f;
    // Non-zero while he takes a restart.
    int32_t m_iRestartAction = 0;
    // The cached shot decision: decided, its answer and until when it holds.
    bool m_bShotDecided = false;
    bool m_bShotScores = false;
    float m_fShotDecisionUntil = 0.0f;

    // --- What the restart placement asks of him (QvSoccerPlayerSetPiece.cpp)
    // His formation point for the ball point; with store also his demarcation point.
    CQvEVector3& GetDemarcacionPoint(CQvEVector3& out, const CQvEVector3& ball, bool rivalSide, bool useGiven,
                                     bool store);
    // The ball point his formation point is worked out from.
    CQvEVector3& GetDemarcacionBallPoint(CQvEVector3& out, const CQvEVector3& ball);
    // Where he aims his penalty kick (also kept as his shot target).
    CQvEVector3& GetPenaltyKickTarget(CQvEVector3& out);
    // The kick becomes his pass order unless his animations already carry
    // it; a pass to a receiver is announced to his team with its lead time.
    void RequestKick(const CQvKickDesc& kick);
    // The thrower's receiver or point for a throw-in from the spot in the third (1 defensive, 2 middle, 3 attacking).
    void ChooseThrowInTarget(SThrowInTarget& out, const CQvEVector3& spot, int32_t third);
    // The third of the pitch (1 defensive, 2 middle, 3 attacking for his team)
    // in which the ball, kept 1 m inside the pitch, lies.
    int32_t GetBallThird() const;
    // The restart placement clears it when it sets his standing animation.
    bool m_bAnimEventFlag = false;
    // The penalty placement leaves his destination alone.
    bool m_bLineRuleExempt = false;
    // His play style and pass, dribbling, shooting and finishing settings
    // from his team's tactic (his own settings under the custom style).
    void ComputeEstilo();
    // Finishing 2 for styles 2 and 3, 1 for 0 and 1; any other style leaves it.
    void UpdateFinalizacion();

    // --- Movement requests (QvSoccerPlayerMove.cpp). Leaves ask, his next
    // update on the main thread steers; the last request of a tick wins.
    // Haste: 0 none, 1 "ALERTA", 2 "HASTE_LITTLE", 3 "HASTE_NORMAL",
    // 4 "HASTE_GREAT", 5 and 6 "HASTE_BLAZING", 7 "CELEBRANDO".
    void GoTo(const CQvEVector3& target, int32_t haste);
    void PursueAgent(const CQvAgent* agent, int32_t haste);
    // Within 0.41 m of the target on the ground, whatever the height.
    bool IsAtTarget() const;
    // Lets the ball go when he holds it; with the flag its predicted flight
    // shrinks to where it is.
    void ReleaseBall(bool resetFlight);
    // A point up to 15 m into the rival half, deeper for a better shooter,
    // and with the limit at most 25 m beyond his side's average depth.
    void GetRandomLongKickTarget(CQvEVector3& out, bool limitByTeam) const;
    // Turns the target about the player, keeping its distance, towards the
    // clearest of seven headings within 30 degrees either side of it; with
    // the sidestep, away from a rival who would meet him on that heading.
    static void FindOpenHeading(const CQvSoccerPlayer* player, CQvEVector3& target, bool withSidestep);
    // 1 in his side's initiation zone, 2 in its creation zone, else 3.
    int32_t IsInsideAreaOfSide() const;
    // No outfield rival of the team within 60 degrees of its attack axis as
    // seen from the point.
    static bool IsPathToGoalClear(const CQvEVector3& point, const CQvSoccerTeam* team);
    bool IsPathToGoalClearFromHere() const;
    // The direction kept while running to a target; zero when none.
    CQvEVector3 m_tRunHeading{0.0f, 0.0f, 0.0f};
    // --- Where things are: the spatial queries of the trees, the team and the
    // cards. They run on the worker threads too: they read positions written
    // before the jobs and write nothing but their out-parameters (a sort keeps
    // its keys in the call, never in the players). Lists are cleared first and
    // keep the order of their source; "nothing qualifies" is an empty list, a
    // null player, false, the zero vector or FLT_MAX.
    CQvSoccerTeam* GetRivalTeam() const;
    // False while the ball is loose.
    bool IsBallOwnedByMyTeam() const;
    int32_t GetBallPlayArea() const;
    int32_t GetAreaOfPoint(const CQvEVector3& point) const;
    bool IsPointInOwnHalf(const CQvEVector3& point) const;
    bool IsBallInOwnHalf() const;
    bool IsBallFarAlongLength() const;
    bool IsDefensiveDemarcation() const;
    bool IsBallInRivalHalfWithin(float x) const;
    bool IsBallInRivalHalfBeyond(float x) const;
    bool IsNearPursuitTarget() const;
    float GetDistanceAlongLengthToRivalGoal() const;
    float GetDistanceAlongLengthToOwnGoal() const;
    float GetDistanceToRivalGoal() const;
    CQvEVector3 GetAttackAxis() const;
    CQvEVector3 GetNearestRivalGoalPoint() const;
    CQvEVector3 GetNearestOwnCorner() const;
    CQvEVector3 GetNearestTouchlineFoot() const;
    float GetDistanceToRivalGoalLine(const CQvEVector3& point) const;
    CQvEVector3 GetAttackDirection() const;
    float GetTimeToReach(const CQvEVector3& point) const;
    bool ReachesBefore(const CQvSoccerPlayer* other, const CQvEVector3& point) const;
    int32_t GetTeammatesBehind(SPlayerList& out) const;
    int32_t GetTeammatesAhead(SPlayerList& out) const;
    int32_t GetTeammatesBehindWithin(SPlayerList& out, float dz) const;
    int32_t GetTeammatesInRadius(SPlayerList& out, float r) const;
    int32_t GetRivalsBehind(SPlayerList& out) const;
    int32_t GetRivalsAhead(SPlayerList& out) const;
    int32_t GetRivalsGoalSideOfBall(SPlayerList& out) const;
    int32_t GetPlayersInRadius(SPlayerList& out, float r) const;
    int32_t GetRivalsInRadiusPredicted(SPlayerList& out, float r, float t) const;
    int32_t GetRivalsAwayFromIniciation(SPlayerList& out) const;
    int32_t GetKnockedDownRivals(SPlayerList& out) const;
    int32_t GetRecentTacklers(SPlayerList& out, float maxAge) const;
    int32_t FilterPlayersLevelOrAhead(SPlayerList& out, SPlayerList list) const;
    int32_t FilterPlayersNearerOwnGoalLine(SPlayerList& out, const SPlayerList& list, const CQvEVector3& point) const;
    int32_t CountPlayersNearerOwnGoalLine(const SPlayerList& list, const CQvEVector3& point) const;
    int32_t SplitPlayersByAngle(SPlayerList& out, const SPlayerList& list, const CQvEVector3& origin,
                                const CQvEVector3& dir, float maxDeg, SPlayerList& rest) const;
    // Ascending distance along the length to the rival goal; keys (when given) get the sort's keys.
    void SortPlayersByRivalGoalLine(SPlayerList& list, bool predicted, float* keys = nullptr) const;
    int32_t GetPlayersAhead(SPlayerList& out, const SPlayerList& list, const CQvEVector3& point, bool ahead,
                            bool predicted) const;
    int32_t GetPlayersAheadPredicted(SPlayerList& out, const SPlayerList& list, const CQvEVector3& point,
                                     bool predicted) const;
    // minDist is a minimum: 0 admits everybody.
    CQvSoccerPlayer* GetNearestTeammate(float minDist) const;
    CQvSoccerPlayer* GetNearestRival() const;
    CQvSoccerPlayer* GetNearestRivalNotHoldingBall() const;
    CQvSoccerPlayer* GetNearestPlayer() const;
    CQvSoccerPlayer* GetNearestOutfieldRivalToBall() const;
    CQvSoccerPlayer* GetRivalToPress() const;
    CQvSoccerPlayer* GetDeepestRival() const;
    CQvSoccerPlayer* GetRearmostTeammate() const;
    CQvSoccerPlayer* GetRearmostOf(SPlayerList list) const;
    int32_t CountRivalsInRadius(float r) const;
    int32_t CountRivalsNearPoint(float r, const CQvEVector3& point) const;
    int32_t CountTeammatesInRivalHalf() const;
    float GetMinRivalDistanceSq() const;
    bool IsNearerRivalGoalThanRivals() const;
    bool IsRivalNearPointAhead(const CQvEVector3& dir) const;
    bool IsBeyondRivalLine() const;
    float GetDepthBeyondRivalLine() const;
    float GetRivalPressure(bool excludeGoalkeeper) const;
    bool IsAnyRivalInTriangle(const CQvEVector3& a, const CQvEVector3& b, const CQvEVector3& c) const;
    bool IsNoRivalInTriangle(const CQvEVector3& a, const CQvEVector3& b, const CQvEVector3& c) const;
    bool AnyRivalAdvancing() const;
    // The squared distance of each listed player to him, in list order (the
    // keys stay with the caller).
    void SetAuxSortKeyByDistance(const SPlayerList& list, float (&keys)[SPlayerList::kCapacity]) const;
    bool IsPlayerAheadOfMe(const CQvSoccerPlayer* other) const;
    bool IsPlayerBehind(const CQvSoccerPlayer* other) const;
    bool IsNotFreeOnTouchline(float r, float margin) const;
    bool GetDemarcacionSideFlag() const;
    bool IsBallNearFinishingZone(float x) const;

    // --- The ball: taking it, reaching it, its predicted path.
    bool HasOrJustKickedBall() const;
    bool IsBallInterceptable(const CQvEVector3& point) const;
    bool CanInterceptPass(const CQvEVector3& targetPos, const CQvEVector3& targetVel, float maxTime,
                          CQvEVector3& outVelocity, float& outTime) const;
    bool IsBallPathThroughZone(const SZona* zone) const;
    bool IsBallPathAbove(float height) const;
    CQvEVector3 GetLeadPoint() const;

    // --- Goal and shot geometry.
    float GetGoalMouthAngle() const;
    bool IsShotAngleOpen() const;
    float GetShotAngleAtNearPost() const;
    float GetShootingZoneValue() const;
    // The free lane of a fan of rays towards the rival goal.
    CQvEVector3 FindShotLanePoint(float spreadDegrees, bool centred) const;
    // The point of the rival goal he shoots at; writes the shot scratch
    // fields. commit goes to the pitch's shot-outcome rule (the kick itself).
    CQvEVector3 GetBestDestinyGoal(bool log, bool allowEpicMiss, bool skipOpenGoalTest, bool commit);
    bool IsGoalOpen() const;

    // --- Further queries and helpers.
    int32_t GetRivalsNearExcluding(SPlayerList& out, const CQvEVector3& point, float r, const SPlayerList& exclude,
                                   bool predicted) const;
    int32_t GetRivalsNear(SPlayerList& out, const CQvEVector3& point, float r, bool predicted) const;
    int32_t GetTeammatesNearExcluding(SPlayerList& out, const CQvEVector3& point, float r, const SPlayerList& exclude,
                                      bool predicted) const;
    int32_t GetTeammatesNear(SPlayerList& out, const CQvEVector3& point, float r, bool predicted) const;
    int32_t GetTeammatesNearestToPoint(SPlayerList& out, const SPlayerList& exclude, const CQvEVector3& point) const;
    CQvSoccerPlayer* GetRearmostRival() const;
    int32_t GetTeammatesOfDemarcacion(SPlayerList& out, int32_t demarcation) const;
    CQvSoccerPlayer* GetMostAdvancedTeammateOfDemarcacion(int32_t demarcation) const;
    bool IsFarthestTeammateFromPoint(const CQvEVector3& point, const CQvSoccerPlayer* ignored) const;
    bool IsBallAheadOfMe() const;
    bool IsMostAdvancedPredicted(float t) const;
    int32_t CountRivalsAheadInZone() const;
    CQvEVector3 GetBylinePoint() const;
    int32_t CountRivalsNearerToByline() const;
    bool IsKickInterceptable(const CQvKickDesc& kick) const;
    bool FindSupportSpot(float horizon, bool flag, const CQvEVector3& reference, const SPlayerList& exclude,
                         CQvEVector3& out) const;
    // (threat level, squared distance) of the last rear and front rival scans.
    std::pair<int32_t, float> GetRearScanResult() const { return {m_iBackScanThreat, m_fBackScanDist}; }
    std::pair<int32_t, float> GetFrontScanResult() const { return {m_iFrontScanThreat, m_fFrontScanDist}; }
    bool IsMarkedBy(const CQvSoccerPlayer* player) const;
    // Main thread, while he carries the ball.
    void DragBallTowards(const CQvEVector3& point);
    void AdjustDemarcacionForPress(CQvEVector3& point) const;
    void GetRingPoints(TQvEDArray<CQvEVector3>& out, const CQvEVector3& centre) const;

    // --- Intercept, marking and press points.
    void GetBallLineInterceptPoint(CQvEVector3& out, CQvEVector3 d) const;
    void GetNearestOwnGoalPoint(CQvEVector3& out) const;
    bool GetSetPieceMarkingPoint(CQvEVector3& out) const;
    void GetNearestBandQuad(SZona& zone, float a, float b, float c) const;
    bool FindPressPoint(const CQvSoccerPlayer* rival, CQvEVector3& out) const;
    bool CanPress(const CQvSoccerPlayer* rival) const;

    // --- Start, messages, per-frame update, animation events and fouls
    // (QvSoccerPlayer.cpp, QvSoccerPlayerUpdate.cpp, QvSoccerPlayerAnimEvents.cpp, QvSoccerPlayerFoul.cpp).
    // The message listeners between Start and Stop.
    void OnInShot(const CQvKickDesc& kick);
    void OnInTeleport(const CQvEVector3& point);
    void OnInLook(const CQvEVector3& point);
    void OnInReset(const CQvEVector3& ignored);
    void OnExpandCollapse(int32_t value);
    void OnInInvalid(int32_t value);
    // The ball holder's carry of the ball and the dribble touch it calls for.
    void CarryBall(float dt);
    // One bone event of his animation this frame: a catch, a kick, a tackle, a cancel or a drive.
    struct SAnimEvent
    {
        CQvEString m_strName;
        // Only bone events (3) are played.
        uint8_t m_uKind = 3;
        int32_t m_iBone = 0;
        // -1 an ordinary bone, 0 the head, 1 and 2 the gloves.
        int32_t m_iSpecialBone = -1;
        CQvEString m_strBoneName;
        // The bone's world position at the event.
        CQvEVector3 m_tBonePosition{0.0f, 0.0f, 0.0f};
        float m_fStrength = 0.0f;
        // The animation of the queue's pending command.
        CQvEString m_strAnimation;
    };
    void HandleAnimationEvent(const SAnimEvent& event);
    void OnCatch(const SAnimEvent& event, float distSq);
    void OnKick(const SAnimEvent& event);
    void OnDrive(const SAnimEvent& event);
    // A tackle's "ROBO": wins the ball, fouls the holder or misses.
    void TryTackle(const SAnimEvent& event, float distSq);
    // The foul on the victim with the card (0 none, 1 yellow, 2 red) and the injury flag.
    void CommitFoul(CQvSoccerPlayer* victim, int32_t card, bool injury);
    // Whether his animation queue carries the tag or event (a step, a track or an event name).
    bool AnimCarries(const char* tag) const { return HasAnimation(tag); }
    // The events his animation advance reported this frame; the update plays and empties them.
    std::vector<SAnimEvent> m_arrFrameEvents;
    // What the update tells his animation queue each frame.
    struct SAnimDrive
    {
        float m_fTurnLimit = FLT_MAX;
        bool m_bLookAtBall = false;
        bool m_bRunning = false;
        // Unset: every bit set.
        float m_fSpeedOverride = 0.0f;
        bool m_bSpeedOverride = false;
        // The checksums (HashName) of the tags his locomotion is chosen by.
        std::vector<uint32_t> m_arrTags;
        bool m_bFarLook = false;
        float m_fTimeScale = 1.0f;
        CQvEVector3 m_tTarget{0.0f, 0.0f, 0.0f};
        bool m_bResetToIdle = false;
    };
    SAnimDrive m_tAnimDrive;
    // Set between Start and Stop; a second Stop only drops what the first left.
    bool m_bStarted = false;
    // The events he listens to (IN_RESET stays while he walks off withdrawn).
    void SubscribeEvents();
    void UnsubscribeEvents(bool keepReset);
    // The haste of the frame (update step 13) and the gait that follows it.
    void UpdateHaste(const CQvSoccerPlayer* holder);
    void UpdateGait();
    // Update step 26.
    void UpdateBookkeeping(const CQvEVector3& ballAtStart, bool amIPassTarget);
    // Advances his animation queue by dt, places his model at its root and files the frame's events.
    void AdvanceAnimation(float dt);
    // Update step 8: the ball led onto the contact point of the chosen receiver's animation.
    void GuideBallToContact(float dt);
    // The debug fast mode: right Shift held on the selected player in a focused window; debug builds only.
    bool IsFastMode() const;
    // Accessors, match events and leaving the pitch.
    bool SetSelected(int32_t flag);
    void ClearSetPieceFlag() { m_bSetPieceFlag = false; }
    // His team refreshes the listed players' predicted positions.
    void UpdatePredictedPositions(SPlayerList players, float horizon, bool includeRunners);
    // His expected performance at his line-up demarcation, from his club team.
    void RefreshRendimiento();
    std::list<SQueuedMessage>* GetQueuedMessages() { return &m_lstQueuedMessages; }
    TQvEDArray<std::pair<CQvSoccerPlayer*, float>>* GetTackleAttempts() { return &m_arrTackleAttempts; }
    void ClearTackleAttempts() { m_arrTackleAttempts.SetCount(0); }
    float GetActiveLeafAge() const;
    // The ball's owner when a teammate; with the ball loose, its last toucher
    // when a teammate; else null.
    CQvSoccerPlayer* GetBallTeammate() const;
    float GetMarkingManagerValue() const { return m_fMarkingManagerValue; }
    float GetRearScanTime() const { return m_fBackScanTime; }
    float GetFrontScanTime() const { return m_fFrontScanTime; }
    int32_t GetConduccion() const { return m_iConduccion; }
    int32_t GetPases() const { return m_iPases; }
    int32_t GetTiros() const { return m_iTiros; }
    int32_t GetEstilo() const { return m_iEstilo; }
    int32_t GetFinalizacion() const { return m_iFinalizacion; }
    float GetVeteranFactor() const { return m_fVeteranFactor; }
    void SetVeteranFactor(float factor) { m_fVeteranFactor = factor; }
    bool GetShortPassUnmarkFlag() const { return m_uAccessorFlag != 0; }
    void SetShortPassUnmarkFlag(bool flag) { m_uAccessorFlag = flag ? 1 : 0; }
    bool GetLowPriorityHold() const { return m_bLowPriorityHold != 0; }
    void SetLowPriorityHold(bool hold) { m_bLowPriorityHold = hold ? 1 : 0; }
    float GetLowPriorityHoldTime() const { return m_fLowPriorityHoldUntil; }
    void SetLowPriorityHoldTime(float until) { m_fLowPriorityHoldUntil = until; }
    bool IsAdvancing() const { return m_bAdvancing != 0; }
    float GetBallPursueValue() const { return m_fBallPursueValue; }
    // The rivals behind him or ahead of him between the two radii: threat
    // level, nearest squared distance and the time of the scan.
    void ScanRivalsBehind(float inner, float outer);
    void ScanRivalsAhead(float inner, float outer);
    // 0 until the ball is in the rival team's half; then up to 1 at the front
    // line of the rival penalty area.
    float GetPressFactor() const;
    // Sent off, injured or substituted during the match: off the team's
    // lists and out of every record that could still name him, then stopped.
    void LeavePitch();
    // The event of the kind (0 yellow, 1 red, 2 injury, 3 substitution,
    // 4 goal) for the club player in the current period, replacing the first
    // one of the same kind the simulation gave him; true when one was replaced.
    bool RegisterMatchEvent(int32_t kind, CQvnJugador* jugador);
    bool HasMatchEvent(int32_t kind, const CQvnJugador* jugador) const;
    // His club player's events of the kind over the whole match (3: sent off).
    uint32_t CountMatchEvents(int32_t kind) const;
    // Positioning: zones, demarcation point, perceptions, steering, runs and support points.
    // His five zones from his demarcation and his team's side; a goalkeeper,
    // "Indefinida" or an unknown mask keeps the ones he has.
    void ComputeZones();
    // Whether the point lies in his zones (the wider ones only while few
    // teammates stand in their own half and he does too).
    bool IsPointInMyZones(CQvEVector3 point) const;
    // The nearest rival and teammate with their squared distances.
    void UpdatePerceptions();
    // The sum of the active seek's and pursuit's outputs into m_tDesiredVelocity.
    void UpdateSteeringBehaviours();
    // His demarcation point for the ball's current kick, with the pressing
    // adjustments, and the time of the next one.
    void ComputeDemarcation();
    // The target kept inside his zone and behind the rivals' last man when
    // his team plays the offside trap.
    void ClampTargetToZone(CQvEVector3& target);
    // The offside trap's part of it: 1 m short of the rivals' deepest player;
    // sets m_bOffsideHeld when it moved the target.
    bool HoldOffsideTrapLine(CQvEVector3& target);
    // False when he should not advance to the target; else the target, maybe moved.
    bool LimitAdvanceTarget(CQvEVector3& target);
    // The nearest organising midfielder not in danger, else the nearest such
    // holding midfielder, else null.
    CQvSoccerPlayer* GetFreeOrganizer() const;
    void SplitByDanger(SPlayerList list, SPlayerList& safe, SPlayerList& danger) const;
    // The gait table's speed of a gait level (2..5) with or without the ball; 0 when absent.
    float GetGaitSpeed(int32_t gait, bool withBall) const;
    float GetCurrentGaitSpeed() const;
    // How far a gait level carries him in a second (value / divisor squared);
    // -1 for a level outside 2..5.
    float GetGaitReach(int32_t gait) const;
    // His team's estimate of his pressing the rival to press.
    void UpdatePressEstimate();
    // False when a listed player's estimate beats his by more than the
    // margin; estimates older than the threshold (or missing) are refreshed.
    bool CheckPressEstimates(const SPlayerList& list, float threshold, float margin);
    // A direction of the 32-direction table that leads away from the ball
    // and from the teammates within 20 m, nearest the reference; zero when none.
    void FindSupportDirection(CQvEVector3& out, const CQvEVector3& reference) const;
    // Where the play will be a moment from now (k scales a teammate's run).
    CQvEVector3& GetPlayReference(CQvEVector3& out, float k, CQvEVector3& direction, CQvSoccerPlayer*& mate,
                                  bool& onBall) const;
    // The point he runs to for a short pass from the teammate on the ball; sets m_bInRun.
    CQvEVector3& GetShortPassSupportPoint(CQvEVector3& out);
    // Whether another outfield teammate can cut the rival off before the
    // goal; records every teammate's estimate.
    bool CanTeammateCutRival(CQvSoccerPlayer* rival);
    // The point-set helpers of the free-space search.
    // Of the two points beside (x, z) across the offset, the one nearer him
    // (the second on a tie); direction gets the unit vector to it.
    CQvEVector3& GetNearerSidePoint(CQvEVector3& out, float x, float height, float z, float offX, float offZ,
                                    CQvEVector3& direction) const;
    TQvEDArray<CQvEVector3> SampleRing(const CQvEVector3& centre, const CQvEVector3& direction, float angleDeg,
                                       int32_t count, const TQvEDArray<float>& distances) const;
    TQvEDArray<CQvEVector3> KeepPointsWithin(const TQvEDArray<CQvEVector3>& points, const CQvEVector3& centre,
                                             float r) const;
    TQvEDArray<CQvEVector3> KeepPointsAwayFrom(TQvEDArray<CQvEVector3> points, TQvEDArray<CQvEVector3> others,
                                               float minDist) const;
    TQvEDArray<CQvEVector3> FilterPointsByRivalGoalLine(const TQvEDArray<CQvEVector3>& points,
                                                        const CQvEVector3& reference, bool ahead) const;
    TQvEDArray<CQvEVector3> FilterPointsAhead(const TQvEDArray<CQvEVector3>& points,
                                              const CQvEVector3& reference) const;
    // The points whose ground line from the origin no blocker's short segment
    // across it cuts (1.25 m either side for a blocker facing the origin,
    // else 0.6); all of them when none is cut.
    TQvEDArray<CQvEVector3> FilterReachableTargets(const TQvEDArray<CQvEVector3>& points, const SPlayerList& blockers,
                                                   const CQvEVector3& origin, bool predicted) const;
    // Model, kit, markers and debug facilities.
    // The dressed-model cache key: CRC-32 of everything that dresses a model.
    static uint32_t ComputeModelKey(const char* const templates[3], const uint32_t colours[9], uint8_t skin,
                                    uint8_t hairStyle, uint8_t hairColour, int32_t number, bool goalkeeper,
                                    uint32_t boots, const char* baseModel);
    // The dressed model resource "Jugador_0x%08x" of that look: shared when it exists, else dressed now.
    static CQvEModel BuildPlayerModel(const char* const templates[3], const uint32_t colours[9], uint8_t skin,
                                      uint8_t hairStyle, uint8_t hairColour, int32_t number, bool goalkeeper,
                                      uint32_t boots, const char* baseModel);
    // Paints the shirt-number render texture "Dorsal_%d".
    static void RenderShirtNumberTexture(int32_t number);
    // The goalkeeper layout (0..7) that replaces a kit clashing with both outfield
    // kits, drawn with the seed and the generator put back; -1 when it does not clash.
    static int32_t ChooseGoalkeeperLayout(const std::vector<CQvEColor>& keeper, const std::vector<CQvEColor>& local,
                                          const std::vector<CQvEColor>& visitor, uint32_t seed);
    // The layout's kit: three templates and nine ARGB colours (shirt, shorts, socks; A, B, C each).
    static void GetGoalkeeperLayout(int32_t layout, const char* templates[3], uint32_t colours[9]);
    // The body scale from height (cm), weight (kg) and the base model's height (m).
    static CQvEVector3 ComputeBodyScale(int32_t heightCm, int32_t weightKg, float modelHeight, float worldScale);
    // Dresses and places his model; the first time also makes it and his animation set.
    void SetupModel(bool first);
    // Redresses him in a one-colour kit when he takes over in goal.
    void RebuildModelForGoal();
    // Puts the dressed model on his model object, scales and places it; the
    // first time also makes the object and readies his animation set.
    void FinishModel(const CQvEModel& dressed, bool first);
    // The animation set "Anim_List" his queue plays from.
    CQvEResourcePtr m_tAnimSet;
    // His model was adopted by the scene, which then deletes it with itself.
    bool m_bModelInScene = false;
    // The three debug fonts and the selection marker of Start; what Stop undoes.
    void CreateDebugFonts();
    void CreateSelectionMarker();
    void ReleaseModelAndFonts();
    // The disc under him: highlighted (with his number) or plain.
    void DrawDisc();
    void DrawPlainDisc();
    // His model's draw slot: the ground ring or the 3-D marker, fading by dt.
    void DrawMarker(float dt);
    // Back to the per-match start values after the substitution screen.
    void ResetMatchState();
    // His cell on the side-play card's board.
    void SetBoardCell(int32_t x, int32_t y);
    // The debug harness: a forced action or a probed condition for this player.
    int32_t RunTestHarness(float dt);
    // The name "QvnSoccerPlayer:<n>" of the harness action of that index.
    static CQvEString GetHarnessActionName(int32_t index);
    // The debug texts: identifier, name, demarcation and role, animation and action.
    void RefreshDebugName();
    // The harness's condition request (the action request is m_bHarnessRequest).
    bool m_bHarnessConditionRequest = false;
    // CRC-32 of the name of the harness action he runs.
    uint32_t m_uHarnessActionId = 0;
    // Board cells: his and the origin his team gives.
    int32_t m_aiBoardCell[2] = {0, 0};
    int32_t m_aiBoardOrigin[2] = {0, 0};
    // The texts the debug refresh composes.
    CQvEString m_strDebugName;
    CQvEString m_strDebugAnim;
    // The seed of the goalkeeper kit draw.
    static uint32_t s_uKitSeed;

    // Ball play.
    // Plays the ball with an animation of the group ("KICK" or "CATCH" names
    // the contact event); a pass follows his team's plan. True when the
    // animation was queued. passKind: 1 a team pass, 3 a clearance, 4 a
    // volleyed clearance; may be null.
    bool InteractWithBall(const char* group, const char* eventTag, bool real, int32_t* passKind, bool oneTouch);
    // Whether he may touch the ball with an animation of the group, and how:
    // on true the plan holds the chosen animation, its start, contact time,
    // point and orientation. A probe (real false) changes neither the ball
    // nor a team.
    bool CanInteractWithBall(CQvEAnimPlay& plan, const char* group, const char* eventTag, bool real, int32_t* passKind);
    // Hands him a kick: a shot (trajectory mode 1) as a shot order, anything
    // else through RequestKick.
    void OrderKick(const CQvKickDesc& kick);
    // The pass target spoilt by his passing: unchanged above the skill threshold.
    CQvEVector3 ApplyPassError(const CQvEVector3& target) const;
    CQvEVector3 ApplyCrossError(const CQvEVector3& target) const;
    CQvEVector3 ApplyThroughBallError(const CQvEVector3& reference, const CQvEVector3& target) const;
    // His chance (0..2) against a ball holder of those dribbling and speed ratings.
    float GetDuelValue(float dribbling, float speed) const;
    // The update's rehearsed-play step and the holder's pending kick (main
    // thread, under his update lock).
    void UpdateRehearsedStep(bool amIPassTarget);
    void UpdatePendingKick();
    // How long the ball of his last contact plan stays within the pitch
    // (seconds); the largest float when it does not leave.
    float m_fBallPathDuration = FLT_MAX;
    // Where a receiver of a short restart taken at (x, y, z) stands; kind
    // picks the pattern; result is set to 0.
    CQvEVector3& GetRestartReceiverPoint(CQvEVector3& out, float x, float y, float z, int32_t& result, int32_t kind);
    // Replaces his one-off action (the old one leaves and is deleted); never null.
    void SetOneOffAction(myBT::TreeNodeLeaf<CQvSoccerPlayer>* action);
    SQueuedMessage* GetSetPieceAction() const { return m_pSetPieceAction; }
    void SetSetPieceAction(SQueuedMessage* message) { m_pSetPieceAction = message; }
    // Takes up a set-piece message as his current step and fills his kick from it.
    void StartSetPieceStep(SQueuedMessage* message, bool interrupt, bool start, bool force);
    // His queued messages, through his team's queue operations.
    SQueuedMessage* FindQueuedMessage(int32_t type, bool match);
    SQueuedMessage* FindKickMessage();
    bool IsActiveQueuedMessage(const SQueuedMessage* message);
    SQueuedMessage* GetCurrentSetPieceMessage();
    // Queues a copy of a rehearsed-play node's message for him; the copy.
    SQueuedMessage* QueueNodeMessage(const SQueuedMessage& node);
    // The message after this one in his list; null for the last or a stranger.
    SQueuedMessage* GetMessageAfter(const SQueuedMessage* message);
    // The queued message a pass of his follows, and which of the four rules applied.
    bool FindPassMessage(SQueuedMessage*& out, bool& f1, bool& f2, bool& f3, bool& f4);
    // Frees every slot of his side record's player lists that holds him.
    void ClearFromSideSlots();

    // Pass feasibility.
    // Whether a ground pass reaches the receiver at a point no rival can cut;
    // on true the kick holds that point and the ball's launch velocity. A step
    // of the play under way may aim at the receiver's run instead, and an
    // offside or missing receiver cancels the play.
    bool IsPassable(CQvSoccerPlayer* receiver, CQvKickDesc& kick, bool verbose);
    // The preferred passable teammate (his pass preference lowest), between
    // the distances; relief looks for a teammate under less pressure.
    bool FindPassReceiver(CQvSoccerPlayer*& receiver, CQvKickDesc& kick, float minDist, float maxDist, bool relief);
    // The first listed player (not him) nearer than maxDist, farther than
    // minDist and passable; the kick names him.
    bool FindPassableInList(const SPlayerList& players, CQvKickDesc& kick, float maxDist, float minDist);
    // Of the candidates, the best one whose lane the rivals near (1 s ahead)
    // leave open and who is passable; null when none.
    CQvSoccerPlayer* ChooseSafeReceiver(const SPlayerList& candidates, bool& found, float rivalRadius);
    // Any passable teammate 4 m or more away and nearer than maxDist.
    bool FindPassableTeammate(CQvKickDesc& kick, float maxDist);
    // A safe receiver among the listed players, or the teammates ahead (and
    // a few behind) of him.
    CQvSoccerPlayer* ChooseForwardReceiver(bool& found, bool useList, const SPlayerList& candidates);
    // The mates (in order) whose pass line from the origin no rival's short
    // blocking segment cuts; every mate when none is cut. keys (when given,
    // indexed as mates) get the lowest float, or for a cut mate the squared
    // distance from the nearer end of the cutting segment to the crossing.
    SPlayerList& FilterUnblockedReceivers(SPlayerList& out, SPlayerList rivals, SPlayerList mates,
                                          const CQvEVector3& origin, bool predicted, float* keys = nullptr) const;
    bool IsPointPassable(const CQvEVector3& point, const SPlayerList& blockers, const CQvEVector3& origin,
                         bool predicted) const;
    // The mate with fewest rivals within the radius, by wing, depth and pass
    // range; returns that smallest count (out may stay null).
    int32_t ChooseBestReceiver(SPlayerList mates, float radius, CQvSoccerPlayer*& out) const;
    // The free point among the candidates that the unmarking run heads for
    // (the search circle from a and b; mode 0 near the goal line, 1 most
    // room from the teammates near him, else away from every teammate).
    CQvEVector3& ChooseUnmarkingPoint(CQvEVector3& out, const TQvEDArray<CQvEVector3>& candidates, float horizon,
                                      const CQvEVector3& a, const CQvEVector3& b, const CQvSoccerPlayer* excluded,
                                      int32_t mode);
    // Passing options and combination plays.
    // The go-for-the-ball condition's cached answer and until when it holds.
    float m_fNextGoForBallTime = 0.0f;
    bool m_bGoForBall = false;
    // Before this time he is not asked again as a static one-two partner.
    float m_fNextStaticOneTwoTime = 0.0f;
    // Ball pursuit, advancing, holding the ball, tackles and ordered passes.
    // The rival who has the ball; with the ball loose, the receiver of its last
    // kick while he is a rival and less than 1 s past its arrival; else the
    // rival nearest the ball. Null only without rivals.
    CQvSoccerPlayer* GetRivalToWatch() const;
    // His outfield teammates in the lane zone that holds him who are farther
    // from the rival goal line than he is; 0 off every lane.
    int32_t CountTeammatesBehindInZone() const;
    // Whether he can get across the rival's run to his goal; never when he
    // is more than 1.5 m farther from his own goal line than the rival. The
    // estimate goes to his team's record.
    bool CanCutOffRival(CQvSoccerPlayer* rival);
    // The foot of his ground position on the goal line his team attacks.
    CQvEVector3 GetRivalGoalLinePoint() const;
    // Where a pass to him is aimed: 4 min(speed, 6) / 6 m along his run.
    CQvEVector3 GetReceptionPoint() const;
    // A point 3 m away, within spread degrees either side of the line to the
    // rival goal, from which the goal mouth looks widest; his position when
    // none beats it.
    CQvEVector3 FindShootingPosition(float spread) const;
    // The offside-safe replacement of the target (kept 0.25 s); false for
    // the ball holder, the pass target, or when the target may stand.
    bool AvoidOffside(CQvEVector3& target);
    // The rivals who tackled him, each kept 2 s (under his team's lock: a
    // tackler's job writes it).
    bool HasRecentTackler(const CQvSoccerPlayer* tackler) const;
    void AddRecentTackler(CQvSoccerPlayer* tackler, float expiry);
    // Shows the plates his tree asked for; main thread only.
    void ShowRequestedPlates();
    // Until when his spell of holding the ball may last; shared by the four
    // retention actions.
    float m_fRetentionDeadline = kLowest;
    // A spell of holding the ball has started since he last took the ball:
    // coming back to a retention past its deadline, he hands the ball on.
    bool m_bRetentionSpellInHold = false;
    // The next search for a better shooting angle.
    float m_fNextShotAngleSearch = kLowest;
    // Until when his current order stands, and when he last showed an order plate.
    float m_fOrderExpiryTime = kLowest;
    float m_fLastPlateTime = kLowest;
    // The text key of the plate his tree asked for; empty for none.
    std::string m_sRequestedPlate;
    // The side-play card's chosen carrier runs with the ball.
    bool m_bCardPlayHighlight = false;
    // Raised for one frame by the play graph's drawing.
    bool m_bGraphHighlight = false;
    // (tackler, expiry) of the rivals who tackled him.
    std::vector<std::pair<CQvSoccerPlayer*, float>> m_arrRecentTacklers;
    // Shooting, goalkeeper and pass leaves.
    // The ball while he holds it in his hands after a catch, else null.
    CQvAgent* GetBallInHands() const;
    // His perception's nearest rival and the squared distance to him (FLT_MAX without one).
    CQvSoccerPlayer* GetPerceivedNearestRival(float& distSq) const
    {
        distSq = m_fNearestRivalDist;
        return m_pNearestRival;
    }
    // 0 or 2 s: how long his header chances wait in each 10 s, by his rank.
    float GetHeaderDelay() const { return m_fBicycleFactor; }
    // (0, 0, 1) when the goal he attacks lies at a greater z than he does, else (0, 0, -1).
    CQvEVector3 GetAxisTowardRivalGoal() const;
    // Where a pass to him is aimed: ahead of him on his run, 4 m at 6 m/s or more.
    CQvEVector3& GetReceptionPoint(CQvEVector3& out) const;
    // His queue emptied to its idle step, then the animation and a closing step.
    void PlayAnimationByName(const char* name);
    // Match-clock time before which the teammate-shot condition answers false.
    float m_fNextTeammateShotTime = 0.0f;
    // Positioning without the ball: the plans the run and line leaves keep
    // between ticks, shared by every node of a kind in his tree. Written by
    // his own tree job only.
    // The values of the short support run's planning; the probe's zone run widens them.
    struct SSupportRunValues
    {
        // The look-ahead of the play's reference and of the predicted positions.
        float m_fHorizon = 1.25f;
        float m_fNear = 7.0f;
        float m_fFar = 9.0f;
        float m_fSpread = 70.0f;
        // Times his top speed: how far a candidate may lie from him.
        float m_fReach = 1.45f;
    };
    CQvEVector3& GetShortPassSupportPoint(CQvEVector3& out, const SSupportRunValues& values);
    bool IsPassLineBlocked() const { return m_bPassLineBlocked; }
    void SetPassLineBlocked(bool blocked) { m_bPassLineBlocked = blocked; }
    // The run of getting free and of the by-line run, and when it is planned again.
    CQvEVector3 m_tRunTarget{0.0f, 0.0f, 0.0f};
    float m_fRunReplanTime = 0.0f;
    // The line hold and when it is planned again.
    CQvEVector3 m_tHoldTarget{0.0f, 0.0f, 0.0f};
    float m_fHoldReplanTime = 0.0f;
    // The short support run: next plan, target, and whether the pass line to him is blocked.
    float m_fNextShortRunTime = 0.0f;
    CQvEVector3 m_tShortRunTarget{0.0f, 0.0f, 0.0f};
    bool m_bPassLineBlocked = false;
    // The diagonal run between the rival defenders.
    float m_fNextCrossRunTime = 0.0f;
    CQvEVector3 m_tCrossRunTarget{0.0f, 0.0f, 0.0f};
    // The covering run behind a team-mate.
    float m_fNextCoverTime = 0.0f;
    CQvEVector3 m_tCoverPoint{0.0f, 0.0f, 0.0f};
    float m_fNextAdvanceTime = 0.0f;
    // Where his path meets the ball's, as the interception condition found it.
    CQvEVector3 m_tBallInterceptionPoint{0.0f, 0.0f, 0.0f};
    // Tactic cards (QvPressCard.cpp, QvSidePlayCard.cpp).
    // Moves him to the cell of the team's grid, his positional offsets with it.
    void SetCasilla(int32_t x, int32_t y);
    // The listed players seen from the point within the limit (degrees) of the
    // direction; the others go to rest; both in list order.
    SPlayerList SplitByAngle(const SPlayerList& list, const CQvEVector3& point, const CQvEVector3& direction,
                             float limit, SPlayerList& rest) const;
    // No player of the other team, the excluded one aside, stands farther from the point than he does.
    bool IsFartherThanRivals(const CQvEVector3& point, const CQvSoccerPlayer* excluded) const;
    // Whether he can cut the target's run off, and where (FindPressPoint).
    bool CanCutOff(const CQvSoccerPlayer* target, CQvEVector3& point) const { return FindPressPoint(target, point); }
    // The post or the centre of his own goal nearest him.
    CQvEVector3 GetOwnGoalReference() const;
    // His current animation step (the first step still playing, else the
    // last) is a ball control, by its name or its labels, whatever their case.
    bool IsControllingBall() const;
    // Condition leaves: one (next evaluation time, last result) per cached
    // condition class, keyed by the class's tag; only his own tree uses them.
    struct SConditionCache
    {
        float m_fNextTime = 0.0f;
        bool m_bResult = false;
    };
    std::map<const void*, SConditionCache> m_mapConditionCaches;
    // Rival, team-mate and reach conditions.
    // The stop mark: set when the ball or a message stops his movement, cleared by his own update.
    bool m_bStopped = false;
    bool IsStopped() const { return m_bStopped; }
    // The outfield rivals ahead of him nearer than he is to the foot of his
    // position on the goal line his team attacks.
    int32_t CountRivalsCloserToGoalLine() const;
    // His time to the ball now: meeting a holder, else the first point of the
    // ball's path he can reach; the team keeps its own estimate per frame.
    float EstimateArrivalTime() const;
    // Whether his arrival time plus the margin is at most every listed
    // player's; estimates older than the age are worked out afresh in the call.
    bool ArrivesBeforeAll(const SPlayerList& list, float margin, float age) const;
};

// Ball play's small services.
// The candidate farthest (CIE L*a*b*) from the reference colours, skipping
// the excluded ones; opaque black when none qualifies.
void ChooseContrastColour(CQvEColor& out, const TQvEDArray<CQvEColor>& candidates,
                          const TQvEDArray<CQvEColor>& reference, const TQvEDArray<CQvEColor>& excluded);
// The goalkeeper groups of the layout from packed A8R8G8B8 colours and the
// three templates; nothing for a null layout.
void FillKitLayout(CQvnEquipo::SLayout* layout, uint32_t shirtA, uint32_t shirtB, uint32_t shirtC,
                   const char* shirtTemplate, uint32_t shortsA, uint32_t shortsB, uint32_t shortsC,
                   const char* shortsTemplate, uint32_t socksA, uint32_t socksB, uint32_t socksC,
                   const char* socksTemplate);
// A 3-D debug text, queued while the deferred debug list is on, else drawn now.
void DrawDebugString3D(const CQvEVector3& position, const char* text, const CQvEColor& colour, float size);
