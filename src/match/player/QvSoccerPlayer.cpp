#include "match/player/QvSoccerPlayer.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

#include "bt/TreeNodeLeaf.h"
#include "club/QvnJugador.h"
#include "core/InputEngine.h"
#include "core/QvEventManager.h"
#include "match/QvBehaviour.h"
#include "match/QvPhysicsManager.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayerModel.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "platform/input/KeyCodes.h"
#include "scene/QvEMatrixHelpers.h"
#include "scene/anim/QvEAnimQueue.h"
#include "ui/QvEFont.h"

const SGaitSpeed CQvSoccerPlayer::kGaitSpeeds[kGaitCount] = {
    {0.697392f, 1.0f}, {5.1897397f, 1.0f}, {30.442806f, 1.0f}, {30.384348f, 1.0f},
    {0.697392f, 1.0f}, {10.898582f, 1.0f}, {15.809928f, 1.0f}, {16.06695f, 1.0f},
};

CQvSoccerPlayer::CQvSoccerPlayer()
{
    // His steering moves him.
    m_tSeek.m_pOwner = this;
    m_tPursue.m_pOwner = this;
}

namespace {
// A tree torn down gives its running leaves no exit: the team's marking
// groups and pursuer list must not keep naming him.
void LeaveTeamRecords(CQvSoccerPlayer& player)
{
    CQvSoccerTeam* team = player.m_pTeam;
    if (!team || !player.m_pBehaviour)
        return;
    team->RemoveMarker(&player);
    CQvSoccerTeam::Lock lock(*team);
    team->m_tBallPursuers.Remove(&player, true);
}
} // namespace

CQvSoccerPlayer::~CQvSoccerPlayer()
{
    // Whatever a stop left subscribed (a withdrawn player's "IN_RESET") goes with him.
    UnsubscribeEvents(false);
    // His team may already be gone: only the tree goes here.
    DeleteBehaviourOf(*this);
    delete m_pOneOffAction;
    m_pOneOffAction = nullptr;
    // The model is the scene's (Stop takes it out); the fonts are his.
    for (CQvEFont*& font : m_pDebugFonts)
    {
        delete font;
        font = nullptr;
    }
    CQvEReadWriteLock& lock = CQvEModel::GetLock();
    lock.LockWrite();
    m_tSelectionMarker.Clear();
    lock.UnlockWrite();
}

void CQvSoccerPlayer::OnLeafActivated(myBT::TreeNodeLeaf<CQvSoccerPlayer>* leaf)
{
    if (RecordActiveLeaf(*this, leaf, QvMatchTime()))
        DumpActivePath(leaf);
}

void CQvSoccerPlayer::DumpActivePath(myBT::TreeNodeLeaf<CQvSoccerPlayer>* leaf)
{
    if (!leaf || leaf->IsCompleted())
        return;
    bool holdsBall = false;
    if (g_pBall)
    {
        g_pBall->m_csLock.Enter();
        holdsBall = g_pBall->GetOwner() == this;
        g_pBall->m_csLock.Leave();
    }
    // Called under the subject's lock, which guards the noted dump.
    m_tPendingPath =
        SPendingActivePath{leaf, QvMatchTime(), holdsBall, m_bSelected, m_pModel && m_pModel->m_bVisibleInFrame};
}

void CQvSoccerPlayer::FlushActivePath()
{
    Lock lock(*this);
    const SPendingActivePath pending = m_tPendingPath;
    if (!pending.m_pLeaf)
        return;
    m_tPendingPath = SPendingActivePath{};
    WriteActivePathLines(m_arrDebugLines, m_strName.c_str(), pending.m_pLeaf, pending.m_fTime, pending.m_bHoldsBall,
                         pending.m_bSelected, pending.m_bOnCamera);
}

const TQvEDArray<CQvEString>& CQvSoccerPlayer::GetDebugLines()
{
    FlushActivePath();
    return m_arrDebugLines;
}

void CQvSoccerPlayer::ClearDebugLines()
{
    Lock lock(*this);
    m_tPendingPath = SPendingActivePath{};
    m_arrDebugLines.SetCount(0);
}

void CQvSoccerPlayer::CreateBehaviourForDemarcacion() { CreateBehaviourForDemarcacionOf(*this); }

void CQvSoccerPlayer::RebuildBehaviour()
{
    LeaveTeamRecords(*this);
    RebuildBehaviourOf(*this);
}

void CQvSoccerPlayer::SaveDemarcacion()
{
    m_iSavedEsquema = m_tFormationSlot.m_iEsquema;
    m_iSavedLineupIndex = m_tFormationSlot.m_iLineupIndex;
    m_fSavedU = m_fBaseU;
    m_fSavedV = m_fBaseV;
    m_iSavedDemarcacion = m_iDemarcacion;
    m_bSavedPlacement = true;
}

void CQvSoccerPlayer::Start()
{
    const float now = QvMatchTime();
    // The per-play state back to its start values.
    m_iHasteRequest = m_iHasteComputed = m_iHaste = m_iGait = 0;
    m_fGaitLevel = 0.0f;
    m_fHeadLookWeight = 0.0f;
    m_tHeadLook = CQvEQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
    m_fRushUntil = m_fPassDueTime = m_fTouchPassTime = kLowest;
    m_fActiveLeafTime = now - 1.0f;
    m_fMinLeafTime = 0.5f;
    m_fTackleWindow = 30.0f;
    m_uFactorFlag = 1;
    m_uFirstTouchFlag = 1;
    m_iHistorySize = 20;
    m_fNextHistoryTime = 0.0f;
    m_fDiscHighlightLevel = 1.0f;
    m_fTrailing = 0.0f;
    m_iPlacementType = 9;
    // He owns the one-off action: a new match frees the last one.
    delete m_pOneOffAction;
    m_pOneOffAction = nullptr;
    m_pActiveLeaf = m_pPrevLeaf = nullptr;
    m_pSetPieceAction = nullptr;
    m_pSetPieceMarkTarget = nullptr;
    m_bReachAreaFlag = false;
    m_fReachAreaTime = 0.0f;
    m_bRefreshDebugName = m_bPassForFinishing = false;
    m_bOffsideHeld = m_bOffside = false;
    m_fPassPreference = 0.0f;
    m_tSetPiecePosition = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_bSetPiecePlaced = m_bSetPieceMarked = false;
    m_fMarkerAlpha = 0.0f;
    m_uLeafFlag = 0;
    m_afLeafFloats[0] = m_afLeafFloats[1] = 0.0f;
    m_afUnmarkFloats[0] = m_afUnmarkFloats[1] = 0.0f;
    m_fDesmarqueTimer = m_fUnmarkScratch = 0.0f;
    m_fLeafScratchA = m_fLeafScratchB = m_fLeafScratchC = 0.0f;
    m_tLeafScratch = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_uLeafScratchFlag = 0;
    m_bSavedPlacement = false;
    m_fAdvanceCheckUntil = 0.0f;
    m_tAdvanceTarget = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_bWithdrawn = m_bSentOff = false;
    m_bInRun = false;
    m_uInRunFlag = 0;
    m_tPositioningScratch = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_iPositioningWord = 0;
    m_fPositioningScratch = 0.0f;
    m_fShotOutcomeUntil = 0.0f;
    m_uShotOutcome = 0;
    m_bShotOutcomeCached = false;
    m_bPossessionWait = false;
    m_uRivalAdvancingFlag = 0;
    m_fRivalAdvancingTime = 0.0f;
    m_iBackScanThreat = m_iFrontScanThreat = 0;
    m_fBackScanDist = m_fBackScanTime = m_fFrontScanDist = m_fFrontScanTime = 0.0f;
    m_fFinishingPass = 0.0f;
    m_uCrownFlag = m_uPassTargetFlag = 0;
    m_fCrown = 0.0f;
    for (SUnmarkVector& v : m_atUnmarkVectors)
        v = SUnmarkVector();
    m_fNearestToHolder = 0.0f;
    m_uNearestToHolder = 0;
    m_bAdvancing = m_uAccessorFlag = m_bLowPriorityHold = 0;
    m_fLowPriorityHoldUntil = 0.0f;
    for (SLeafPair& p : m_atConditionPairs)
        p = SLeafPair();
    m_mapConditionCaches.clear();
    m_tHoldPosition = SLeafPair();
    m_tSeekCorrection = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_fShotAngleScratch = m_fFinishPassScratch = m_fAuxSortKey = m_fSortKey = 0.0f;
    m_fNextTeammateShotTime = 0.0f;
    m_fLastPlateTime = kLowest;

    // The leaf names, the tackle attempts, the history and the queued messages go.
    m_strPrevLeafName = "";
    m_strActiveLeafName = "";
    m_arrTackleAttempts.SetCount(0);
    m_arrPositionHistory.clear();
    m_lstQueuedMessages.clear();

    m_mapGaitSpeeds.clear();
    m_lstTimedEntries.clear();
    m_uTimedEntryCount = 0;
    for (int32_t i = 0; i < kGaitCount; ++i)
        m_mapGaitSpeeds[i + 1] = kGaitSpeeds[i];

    CreateDebugFonts();
    SetupModel(true);
    m_tDemarcacionPoint = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_tDemarcacionBase = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_fNextDemarcacionTime = kLowest;
    StartBehaviourOf(*this);
    if (g_pPhysicsManager && m_iAgentId >= 0 && m_iAgentId < CQvPhysicsManager::kBodyCount)
        g_pPhysicsManager->SetPosition(m_iAgentId, m_tPosition);
    SubscribeEvents();
    m_bStarted = true;
    m_tDesiredVelocity = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_fSteeringScratch = 0.0f;

    // The clock starts again with every period: a stamp of the last one would
    // lie ahead of the new clock and hold back what it times (his order's
    // stamp kept him from ever catching the ball he was sent for).
    m_fLastOrderTime = m_fKickRetryTime = m_fLastTouchTime = m_fLastDriveTime = m_fLastKickTime = kLowest;
    m_fRivalPassUntil = m_fShotArrivalTime = m_fFinishPassHoldTime = m_fNextShotAngleSearch = m_fOrderExpiryTime =
        kLowest;
    m_fPossessionWaitUntil = m_fShotDecisionUntil = m_fNextGoForBallTime = m_fNextStaticOneTwoTime = 0.0f;
    m_fRunReplanTime = m_fHoldReplanTime = m_fNextShortRunTime = m_fNextCrossRunTime = m_fNextCoverTime =
        m_fNextAdvanceTime = 0.0f;
    m_fCarryTime = m_fTimeWithBall = 0.0f;
    m_fPrevBallDistSq = m_fBallDistSq = FLT_MAX;
    m_bBallBoneLatched = false;
    m_tHalfFacing = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_iBallBone = 0;

    m_fSpeedFactor = m_fSpeedFactorTarget = ComputeSpeedFactor();

    ComputeZones();
    m_atUnmarkVectors[0].m_tPoint = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_arrCards.SetCount(0);
    m_bSelected = m_bPassPending = m_bShotPending = m_bRetentionSpellInHold = m_bKnockDown = false;
    m_uFactorFlag = 1;
    CreateSelectionMarker();
}

void CQvSoccerPlayer::Stop()
{
    // A player who walked off is stopped again with his team: that stop only
    // drops the "IN_RESET" he kept.
    if (!m_bStarted)
    {
        UnsubscribeEvents(false);
        StopBehaviourOf(*this);
        return;
    }
    m_bStarted = false;
    // The user's selection is the player's own flag: a player who stops is no longer selected.
    m_bSelected = false;
    ClearDebugLines();
    UnsubscribeEvents(m_bWithdrawn);
    LeaveTeamRecords(*this);
    StopBehaviourOf(*this);
    ReleaseModelAndFonts();
}

namespace {
// Fetches the event by name and subscribes the member; the pointer is kept in the field.
template <class T, class M> void Listen(CQvEvent<T>*& field, const char* name, CQvSoccerPlayer* player, M method)
{
    field = CQvEventManager::GetEvent<T>(name);
    if (!field)
        return;
    field->Lock();
    field->Subscribe(player, method);
    field->Unlock();
}

// The event is looked up again by name: the manager may have shut down (and
// freed its events) before a player is deleted.
template <class T> void Unlisten(CQvEvent<T>*& field, const char* name, const CQvSoccerPlayer* player)
{
    CQvEvent<T>* event = field;
    field = nullptr;
    if (!event || !g_pEventManager || CQvEventManager::FindEvent(name) != event)
        return;
    event->Lock();
    event->Unsubscribe(player);
    event->Unlock();
}
} // namespace

void CQvSoccerPlayer::SubscribeEvents()
{
    // A repeated start leaves no second listener behind.
    UnsubscribeEvents(false);
    Listen(m_pEvtInShot, "IN_SHOT", this, &CQvSoccerPlayer::OnInShot);
    Listen(m_pEvtInPass, "IN_PASS", this, &CQvSoccerPlayer::RequestKick);
    Listen(m_pEvtInTeleport, "IN_TELEPORT", this, &CQvSoccerPlayer::OnInTeleport);
    Listen(m_pEvtInLook, "IN_LOOK", this, &CQvSoccerPlayer::OnInLook);
    Listen(m_pEvtInSelected, "IN_SELECTED", this, &CQvSoccerPlayer::SetSelected);
    Listen(m_pEvtInReset, "IN_RESET", this, &CQvSoccerPlayer::OnInReset);
    Listen(m_pEvtOnExpandSelected, "ON_EXPAND_SELECTED", this, &CQvSoccerPlayer::OnExpandCollapse);
    Listen(m_pEvtOnExpandOwner, "ON_EXPAND_OWNER", this, &CQvSoccerPlayer::OnExpandCollapse);
    Listen(m_pEvtOnColapseAll, "ON_COLAPSE_ALL", this, &CQvSoccerPlayer::OnExpandCollapse);
    Listen(m_pEvtInInvalid, "IN_INVALID", this, &CQvSoccerPlayer::OnInInvalid);
}

void CQvSoccerPlayer::UnsubscribeEvents(bool keepReset)
{
    Unlisten(m_pEvtInShot, "IN_SHOT", this);
    Unlisten(m_pEvtInPass, "IN_PASS", this);
    if (!keepReset)
        Unlisten(m_pEvtInReset, "IN_RESET", this);
    Unlisten(m_pEvtOnExpandSelected, "ON_EXPAND_SELECTED", this);
    Unlisten(m_pEvtOnExpandOwner, "ON_EXPAND_OWNER", this);
    Unlisten(m_pEvtOnColapseAll, "ON_COLAPSE_ALL", this);
    Unlisten(m_pEvtInTeleport, "IN_TELEPORT", this);
    Unlisten(m_pEvtInLook, "IN_LOOK", this);
    Unlisten(m_pEvtInSelected, "IN_SELECTED", this);
    Unlisten(m_pEvtInInvalid, "IN_INVALID", this);
}

void CQvSoccerPlayer::OnInShot(const CQvKickDesc& kick)
{
    if (AnimCarries(kick.m_sAnimation.c_str()))
        return;
    m_bPassPending = false;
    m_bShotPending = true;
    m_tKick = kick;
    m_fLastOrderTime = QvMatchTime();
}

void CQvSoccerPlayer::OnInTeleport(const CQvEVector3& point) { Teleport(point); }

void CQvSoccerPlayer::OnInLook(const CQvEVector3& point)
{
    m_tLookAtTarget = point;
    m_bLookAtSet = true;
}

void CQvSoccerPlayer::OnInReset(const CQvEVector3&)
{
    CQvCamp* camp = g_pCamp;
    if (!camp)
        return;
    // The centre-forward of the side that does not kick off waits on the centre spot.
    const CQvSoccerTeam* kickOff = g_pQvnSimMain ? g_pQvnSimMain->m_pKickOffTeam : nullptr;
    const bool centre = m_iDemarcacion == QVN_DEMARCACION_DELANTEROCENTRO && m_pTeam != kickOff;
    CQvEVector3 target;
    const SZona& pitch = camp->GetZone(CQvCamp::kWholePitchZone);
    if (!camp->GetRelativePoint(pitch, centre ? 0.5f : m_fBaseU, centre ? 0.5f : m_fBaseV, target))
        target = m_tPosition;
    OnInTeleport(target);
    m_tSeek.m_bActive = false;
    m_tPursue.m_bActive = false;
    m_bPassPending = false;
    m_bShotPending = false;
}

void CQvSoccerPlayer::OnExpandCollapse(int32_t) {}

void CQvSoccerPlayer::OnInInvalid(int32_t)
{
    m_tSeek.m_bActive = false;
    m_tPursue.m_bActive = false;
    m_bKnockDown = true;
}

bool CQvSoccerPlayer::IsFastMode() const
{
#ifndef NDEBUG
    // Right Shift also asks for a substitution: the speed-up is a debug aid only.
    return m_bSelected && g_pInputEngine->IsKeyDown(plat::DIK_RSHIFT) && g_pInputEngine->IsWindowFocused();
#else
    return false;
#endif
}

float CQvSoccerPlayer::GetRunSpeed() const
{
    const float rootSpeed = m_tAnimQueue.m_vRootVelocity.Length();
    return (rootSpeed + 1.2f) * m_fSpeedFactor;
}

float CQvSoccerPlayer::GetMaxSpeed() const { return m_fSpeedFactor * g_fWorldScale5; }

float CQvSoccerPlayer::ComputeSpeedFactor() const
{
    const float v = m_pJugador ? static_cast<float>(m_pJugador->GetVelocidad(true)) : 0.0f;
    return 0.95f + 0.1f * std::max(0.0f, v - 50.0f) / 50.0f;
}

void CQvSoccerPlayer::StepSpeedFactor()
{
    if (m_fSpeedFactorTarget <= m_fSpeedFactor)
        m_fSpeedFactor = m_fSpeedFactorTarget;
    else
        m_fSpeedFactor = std::min(m_fSpeedFactorTarget, m_fSpeedFactor + 0.0075f);
}

bool CQvSoccerPlayer::HasBehaviour() const { return m_pBehaviour != nullptr; }

void CQvSoccerPlayer::TickBehaviour(float dt)
{
    if (m_pBehaviour)
        myBT::TickRoot<CQvSoccerPlayer>(m_pBehaviour->GetRoot(), dt);
}

bool CQvSoccerPlayer::NeedsAnimation() const
{
    // A model that is seen or whose bones someone asked for.
    return m_pModel && (m_pModel->m_bVisibleInFrame || m_pModel->m_bBonesNeeded || m_pModel->AreBonesDirty());
}

void CQvSoccerPlayer::EvaluateAnimation()
{
    // What to sample is read under his queue lock: tree jobs may be changing his queue now.
    m_csAnimQueue.Enter();
    const SQvEAnimSample sample = m_tAnimQueue.GetSample();
    m_csAnimQueue.Leave();
    m_tAnimQueue.EvaluatePose(sample);
    // Of his bones the frame reads a few (the head's parent, the ball's hand, an event's bone):
    // each is made when read.
    if (m_pModel && m_pModel->AreBonesDirty())
        m_pModel->UpdateBonesWhenRead();
}

void CQvSoccerPlayer::UpdateModelTransform()
{
    if (!m_pModel)
        return;
    m_pModel->SetPosition(m_tPosition);
    m_pModel->SetRotation(m_tOrientation);
}

void CQvSoccerPlayer::RestoreDemarcacion()
{
    // The saved flag stays as it is.
    m_tFormationSlot.m_iEsquema = m_iSavedEsquema;
    m_tFormationSlot.m_iLineupIndex = m_iSavedLineupIndex;
    m_fBaseU = m_fSavedU;
    m_fBaseV = m_fSavedV;
    m_iDemarcacion = m_iSavedDemarcacion;
    ComputeZones();
    RebuildBehaviour();
}

void CQvSoccerPlayer::Reset()
{
    // A replacement takes over the injured man's place with none of his play.
    ResetMatchState();
    m_tKick.Reset();
    ResetAnimationQueue();
}

int32_t CQvSoccerPlayer::GetMatchRole() const { return m_iRol; }

int32_t CQvSoccerPlayer::GetMatchDemarcation() const { return m_iDemarcacion; }

float CQvSoccerPlayer::GetMatchValue(const char* attribute) const
{
    // The ratings his team's binding gave him; unknown before it.
    if (!m_pJugador || !attribute)
        return FLT_MAX;
    if (std::strcmp(attribute, "Regate") == 0)
        return m_fRegate;
    if (std::strcmp(attribute, "Tiro") == 0)
        return m_fTiro;
    if (std::strcmp(attribute, "Defensa") == 0)
        return m_fDefensa;
    return FLT_MAX;
}

float CQvSoccerPlayer::GetPerformanceFactor() const { return m_pJugador ? m_fRendimiento : FLT_MAX; }

bool CQvSoccerPlayer::IsInOwnHalf() const
{
    // The halfway line is z = 0; side 0 defends the goal at positive z.
    if (!m_pTeam)
        return false;
    return m_pTeam->GetDefendedSide() == 0 ? m_tPosition.z >= 0.0f : m_tPosition.z <= 0.0f;
}

bool CQvSoccerPlayer::IsAnimationBusy() const { return AnimIsBusy(m_tAnimQueue); }

bool CQvSoccerPlayer::HasAnimation(const char* name) const
{
    // Queued or playing, by its name or by one of its events.
    return name && *name && AnimHasEvent(m_tAnimQueue, name);
}

void CQvSoccerPlayer::AdvanceKickAnimation()
{
    // The kick is over: its command goes and the next blends in over at least 0.33 s.
    TQvEDArray<CQvEAnimCommand>& commands = m_tAnimQueue.m_arrCommands;
    if (!commands.count)
        return;
    commands.RemoveAt(0, true);
    if (commands.count && commands[0].m_fTimeA < 0.33f)
        commands[0].m_fTimeA = 0.33f;
}

void CQvSoccerPlayer::ResetAnimationQueue()
{
    m_tAnimQueue.m_arrCommands.SetCount(0);
    for (uint32_t i = 0; i < m_tAnimQueue.m_arrPlays.count; ++i)
        m_tAnimQueue.m_arrPlays[i].m_bUsed = 0;
}

void CQvSoccerPlayer::QueueAnimation(const char* name, float blendTime)
{
    if (name && *name)
        m_tAnimQueue.QueueAnimByName(CQvEString(name), 0, 0, blendTime, FLT_MAX);
}

bool CQvSoccerPlayer::GetBallBone(CQvEVector3& position, CQvEQuaternion& rotation)
{
    // The hand bone that holds the ball, else the model's ball node.
    if (!m_pModel)
        return false;
    CQvEMatrix world;
    if (m_iBallBone > 0 && uint32_t(m_iBallBone) < m_pModel->GetBoneCount())
        world = m_pModel->GetBoneWorldMatrix(m_iBallBone);
    else if (m_pBallDummy)
        world = m_pBallDummy->GetWorldMatrix();
    else
        return false;
    position = CQvEVector3(world.m[3][0], world.m[3][1], world.m[3][2]);
    CQvEMatrix unit = world;
    for (int r = 0; r < 3; ++r)
    {
        const float length = CQvEVector3(unit.m[r][0], unit.m[r][1], unit.m[r][2]).Length();
        for (int c = 0; c < 3 && length > 1e-7f; ++c)
            unit.m[r][c] /= length;
    }
    rotation = QuaternionFromMatrix(unit);
    return true;
}

float CQvSoccerPlayer::GetRatio(int32_t, bool) const
{
    // His match counters hold no ratio for a kind: the through ball leads him by the neutral 1.
    return 1.0f;
}

void CQvSoccerPlayer::ProbeFreeDirection(CQvEVector3& out, float spread, int32_t flags)
{
    // The free lane of a fan of rays of that spread; no lane leaves the zero vector.
    CQvEVector3 lane = FindShotLanePoint(spread, flags != 0) - m_tPosition;
    lane.y = 0.0f;
    const float length = lane.Length();
    out = length > 1e-7f ? lane / length : CQvEVector3(0.0f, 0.0f, 0.0f);
}

CQvEVector3 CQvSoccerPlayer::GetRunDirection(const CQvEVector3& probe)
{
    // What his seek would ask of him toward the probe, as a unit direction.
    CQvSteeringSeek seek;
    seek.m_pOwner = this;
    seek.m_tTarget = probe;
    CQvEVector4 v(0.0f, 0.0f, 0.0f, 0.0f);
    seek.Compute(v);
    const CQvEVector3 d(v.x, 0.0f, v.z);
    const float length = d.Length();
    return length > 1e-7f ? d / length : CQvEVector3(0.0f, 0.0f, 0.0f);
}

void CQvSoccerPlayer::ClearBallTargets()
{
    // A touch makes his planned ball points stale: the path copy and the aim.
    m_arrBallPath.SetCount(0);
    m_tAimPoint = CQvEVector3::Invalid;
    m_fBallPathDuration = FLT_MAX;
}
