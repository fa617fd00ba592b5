#include "match/QvSoccerPlayer.h"

#include <algorithm>
#include <cfloat>
#include <cstring>

#include "ai/bt/TreeNodeLeaf.h"
#include "club/QvnJugador.h"
#include "match/QvBall.h"
#include "match/QvBehaviour.h"
#include "match/QvMatchClock.h"
#include "match/QvSoccerPlayerModel.h"
#include "match/QvSoccerTeam.h"
#include "match/QvnSimMain.h"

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
    // His team may already be gone: only the tree goes here.
    DeleteBehaviourOf(*this);
    delete m_pOneOffAction;
    m_pOneOffAction = nullptr;
    // Pending: releases the selection marker under the scene's write lock, with the player model.
}

void CQvSoccerPlayer::OnLeafActivated(myBT::TreeNodeLeaf<CQvSoccerPlayer>* leaf)
{
    if (RecordActiveLeaf(*this, leaf, QvMatchTime()))
        DumpActivePath(leaf);
}

void CQvSoccerPlayer::DumpActivePath(myBT::TreeNodeLeaf<CQvSoccerPlayer>* leaf)
{
    bool holdsBall = false;
    if (g_pBall)
    {
        g_pBall->m_csLock.Enter();
        holdsBall = g_pBall->GetOwner() == this;
        g_pBall->m_csLock.Leave();
    }
    DumpActivePathOf(*this, leaf, QvMatchTime(), holdsBall, m_pModel && m_pModel->m_bVisibleInFrame);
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
    m_tHoldPosition = SLeafPair();
    m_tSeekCorrection = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_fShotAngleScratch = m_fFinishPassScratch = m_fAuxSortKey = m_fSortKey = 0.0f;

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

    // Pending: the debug fonts, the model and kit set-up, with the player model.
    m_tDemarcacionPoint = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_tDemarcacionBase = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_fNextDemarcacionTime = kLowest;
    // Pending: the model and animation set-up come first, with the player model.
    StartBehaviourOf(*this);
    // Pending: his avoidance agent and the ten message subscriptions, with the match runtime.
    m_tDesiredVelocity = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_fSteeringScratch = 0.0f;

    m_fKickRetryTime = m_fLastTouchTime = m_fLastDriveTime = m_fLastKickTime = kLowest;
    m_fCarryTime = m_fTimeWithBall = 0.0f;
    m_fPrevBallDistSq = m_fBallDistSq = FLT_MAX;
    m_bBallBoneLatched = false;
    m_tHalfFacing = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_iBallBone = 0;

    m_fSpeedFactor = m_fSpeedFactorTarget = ComputeSpeedFactor();

    ComputeZones();
    m_atUnmarkVectors[0].m_tPoint = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_arrCards.SetCount(0);
    m_bSelected = m_bPassPending = m_bShotPending = m_bKnockDown = false;
    m_uFactorFlag = 1;
    // Pending: the selection marker "SelectedPlayerFX.qom" in the side's colour, with the player model.
}

void CQvSoccerPlayer::Stop()
{
    // Pending: the listeners, the fonts and the model out of the scene, with the match runtime and the player
    // model; what is cleared here stays cleared when he is stopped twice.
    LeaveTeamRecords(*this);
    StopBehaviourOf(*this);
}

float CQvSoccerPlayer::GetRunSpeed() const
{
    // Pending: the length of the animation queue's current root velocity, with the match animations.
    const float rootSpeed = 0.0f;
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

void CQvSoccerPlayer::Update(float)
{
    m_csUpdate.Enter();
    StepSpeedFactor();
    // Pending: demarcation, haste, gait, possession, steering and avoidance, with the player's per-frame update.
    m_csUpdate.Leave();
}

void CQvSoccerPlayer::PostUpdate(float)
{
    // Pending: takes the animated model's position and places the body there, with the player's post-update.
}

bool CQvSoccerPlayer::HasBehaviour() const { return m_pBehaviour != nullptr; }

void CQvSoccerPlayer::TickBehaviour(float dt)
{
    if (m_pBehaviour)
        myBT::TickRoot<CQvSoccerPlayer>(m_pBehaviour->GetRoot(), dt);
}

bool CQvSoccerPlayer::NeedsAnimation() const
{
    // Pending: asks his model whether its animation is due this frame, with the player model.
    return false;
}

void CQvSoccerPlayer::EvaluateAnimation()
{
    // Pending: evaluates the animation queue and the bones, with the player model.
}

void CQvSoccerPlayer::UpdateModelTransform()
{
    // Pending: moves his model to his position and orientation, with the player's post-update.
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
    // Pending: clears his actions, targets and animation, with the match-state reset.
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

bool CQvSoccerPlayer::IsAnimationBusy() const
{
    // Pending: whether the current animation carries the "BUSY" event, with the player model.
    return false;
}

bool CQvSoccerPlayer::HasAnimation(const char*) const
{
    // Pending: looks the name up among his animation queue's animations and events, with the player model.
    return false;
}

void CQvSoccerPlayer::AdvanceKickAnimation()
{
    // Pending: finishes the current animation and raises the next one's blend to 0.33, with the player model.
}

void CQvSoccerPlayer::ResetAnimationQueue()
{
    // Pending: empties his animation queue, with the player model.
}

void CQvSoccerPlayer::QueueAnimation(const char*, float)
{
    // Pending: queues the animation by name with that blend time, with the player model.
}

bool CQvSoccerPlayer::GetBallBone(CQvEVector3&, CQvEQuaternion&)
{
    // Pending: the ball bone's world matrix of his model, with the player model.
    return false;
}

SQueuedMessage* CQvSoccerPlayer::GetSetPieceAction(int32_t& kind, bool& shot) const
{
    // Pending: his current set-piece message, its kind and shot flag, with the set-piece steps.
    kind = 0;
    shot = false;
    return nullptr;
}

void CQvSoccerPlayer::FinishSetPieceStep(SQueuedMessage*)
{
    // Pending: marks the action's pending steps done, with the set-piece steps.
}

float CQvSoccerPlayer::GetRatio(int32_t, bool) const
{
    // Pending: the ratio from his match statistics, with the player queries.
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
    // Pending: empties his list of recent ball targets, with the match player's ball-contact planning.
}
