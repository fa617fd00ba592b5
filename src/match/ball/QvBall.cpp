#include "match/ball/QvBall.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "core/QvEProfiler.h"
#include "core/QvEventManager.h"
#include "match/QvCommentaryManager.h"
#include "match/QvMatchEvents.h"
#include "match/QvnSimMain.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/pitch/QvPitchGrid.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/player/QvSoccerPlayerModel.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvCamera.h"
#include "scene/QvEScene.h"
#include "scene/trees/QvEGeometryTree.h"

int32_t CQvBall::s_iType = -1;
CQvBall* g_pBall = nullptr;

namespace {

constexpr float kLowest = -3.4028235e38f;
constexpr float kDisplayScale = 0.26f;
const char* const kSoundNames[CQvBall::SOUND_COUNT] = {"Balon_Vs_Cesped", "Balon_Vs_Pie_Debil", "Balon_Vs_Pie_Medio",
                                                       "Balon_Vs_Pie_Fuerte"};

bool IsFinite(const CQvEVector3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

bool SameTeam(const CQvSoccerPlayer* a, const CQvSoccerPlayer* b) { return a && b && a->m_pTeam == b->m_pTeam; }

// Whether the team defends the goal of that side (side 0's goal at +z).
bool DefendsSide(const CQvSoccerTeam* team, int32_t side) { return team && team->GetDefendedSide() == side; }

// The player on the pitch whose body index (his avoidance agent) the grid lists. Looked for by index: a
// player sent off leaves his team's list, and the ones after him move up a place in it.
CQvSoccerPlayer* PlayerOfBody(const CQvCamp& camp, int32_t body)
{
    const CQvSoccerTeam* t = body >= 0 && body < 22 ? camp.m_pTeams[body < 11 ? 0 : 1] : nullptr;
    for (int32_t i = 0; t && i < t->m_tPlayers.m_iCount; ++i)
        if (CQvSoccerPlayer* player = t->m_tPlayers.m_arrPlayers[i]; player && player->m_iAgentId == body)
            return player;
    return nullptr;
}

// The posts' u on the pitch padded by two ball radii.
void PostsU(float radius, float& post0, float& post1)
{
    const float m = 2.0f * radius;
    const float width = 2.0f * qvpitch::kHalfWidth + 2.0f * m;
    post0 = (-qvpitch::kGoalHalfWidth + qvpitch::kHalfWidth + m) / width;
    post1 = (qvpitch::kGoalHalfWidth + qvpitch::kHalfWidth + m) / width;
}

} // namespace

CQvCamp* QvBallCamp() { return g_pQvnSimMain ? g_pQvnSimMain->m_pCamp : nullptr; }
CQvCamera* QvBallCamera() { return g_pQvnSimMain ? g_pQvnSimMain->m_pCamera : nullptr; }

bool QvBallIsPlaying()
{
    return g_pQvMatchGameState && g_pQvPlayingGameState &&
           g_pQvMatchGameState->GetSM()->m_pCurrent == g_pQvPlayingGameState;
}

bool QvBallIsShootOut() { return g_pQvnSimMain && g_pQvnSimMain->m_iPeriod == 4; }

float QvBallClockTime() { return g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f; }

CQvBall::CQvBall()
{
    if (!g_pBall)
        g_pBall = this;
    LoadModel("Balon.qom", "");
    SetUniformScale(kDisplayScale * g_fWorldScale);
    InvalidateTransform();
    const CQvEBox& bounds = GetLocalBounds();
    const float radius = 0.5f * (bounds.max.y - bounds.min.y) * GetWorldScale().y;
    // Without a model (or with a flat one) the ball keeps a football's radius.
    if (!m_tModel.IsEmpty() && radius > 0.0f && std::isfinite(radius))
        m_fRadius = radius;
    else
        LogPrintf("#![CQvBall] Sin modelo \"Balon.qom\": radio %.02f\n", m_fRadius);
    m_tGridBox.halfX = m_fRadius;
    m_tGridBox.halfZ = m_fRadius;
    m_tFlight.radius = m_fRadius;
    m_arrPath.Append(m_tFlight.outPosition);
}

CQvEvent<CQvEVector3>* CQvBall::LiveResetEvent() const
{
    // The program's end deletes the named events before the scene lets its ball go.
    return m_pResetEvent && CQvEventManager::FindEvent("IN_RESET") == m_pResetEvent ? m_pResetEvent : nullptr;
}

CQvBall::~CQvBall()
{
    if (CQvEvent<CQvEVector3>* reset = LiveResetEvent())
        reset->Unsubscribe(this);
    if (g_pBall == this)
        g_pBall = nullptr;
}

void CQvBall::Reset()
{
    const CQvEVector3 centre(0.0f, m_fRadius, 0.0f);
    m_tFlight.outPosition = centre;
    m_tFlight.prevOutPosition = centre;
    m_tFlight.position = centre;
    m_vPrevPosition = centre;
    m_tLaunch = SLaunch();
    m_tLaunch.target = centre;
    SetPathToPosition();
    m_tFlight.rotation = CQvEQuaternion();
    m_tFlight.outRotation = CQvEQuaternion();
    m_tFlight.aimCorrection = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_tFlight.spinDamping = 0.0f;
    m_tFlight.radius = m_fRadius;
    m_fSpeed = 0.0f;
    m_fLastKickTime = kLowest;
    m_fLastPostTime = kLowest;
    m_vKickOrigin = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_pKicker = nullptr;
    m_iPenaltyOutcome = -1;
    m_pAssistant = nullptr;
    m_iContactCount = 0;
    for (int32_t i = 0; i < SOUND_COUNT; ++i)
        m_ahSounds[i].Load(kSoundNames[i]);
    if (CQvEvent<CQvEVector3>* reset = LiveResetEvent())
        reset->Unsubscribe(this);
    m_pResetEvent = CQvEventManager::GetEvent<CQvEVector3>("IN_RESET");
    if (m_pResetEvent)
        m_pResetEvent->Subscribe(this, &CQvBall::Teleport);
}

void CQvBall::Teleport(const CQvEVector3& point)
{
    if (!IsFinite(point))
        return;
    m_iAvailable = 0;
    const CQvEVector3 at(point.x, m_fRadius, point.z);
    m_vPrevPosition = at;
    m_tFlight.prevOutPosition = at;
    m_tFlight.outPosition = at;
    PlaceSceneObject(at, m_tFlight.outRotation);
    ResetFlight();
    m_iAvailable = m_iCapacity;
    SetOwner(nullptr);
}

void CQvBall::Shutdown()
{
    if (CQvEvent<CQvEVector3>* reset = LiveResetEvent())
    {
        reset->Lock();
        reset->Unsubscribe(this);
        reset->Unlock();
    }
    m_pResetEvent = nullptr;
    if (m_pOwner)
    {
        SetOwner(nullptr);
        if (m_iAvailable < m_iCapacity)
            ++m_iAvailable;
    }
    m_pAssistant = nullptr;
}

void CQvBall::SetOwner(CQvSoccerPlayer* player)
{
    m_pOwner = player;
    m_bAttached = false;
}

CQvEVector3 CQvBall::GetGroundPosition() const
{
    const CQvEVector3& p = GetPosition();
    return CQvEVector3(p.x, 0.0f, p.z);
}

void CQvBall::SetPosition(const CQvEVector3& point)
{
    m_tFlight.outPosition = point;
    SetPathToPosition();
    CQvE3DObject::SetPosition(point);
}

void CQvBall::SetPathToPosition()
{
    m_arrPath.SetCount(0);
    m_arrPath.Append(m_tFlight.outPosition);
}

void CQvBall::PlaceSceneObject(const CQvEVector3& position, const CQvEQuaternion& rotation)
{
    CQvE3DObject::SetPosition(position);
    SetRotation(rotation);
}

void CQvBall::Update(float dt)
{
    CQvEProfileScope scope("Ball");
    m_csLock.Enter();
    m_vPrevPosition = GetPosition();
    CheckOutOfPlay();
    m_tFlight.radius = m_fRadius;
    m_tFlight.Step(*this, dt, false);

    if (m_pOwner)
    {
        m_fLooseTime = 0.0f;
        m_fOwnedTime += dt;
    }
    else
    {
        m_fOwnedTime = 0.0f;
        m_fLooseTime += dt;
    }

    CQvEVector3 bonePosition;
    CQvEQuaternion boneRotation;
    if (m_pOwner && m_bAttached && m_pOwner->GetBallBone(bonePosition, boneRotation))
    {
        m_tFlight.outPosition = bonePosition;
        m_tFlight.position = bonePosition;
        m_tFlight.SetVelocity(m_pOwner->m_tVelocity);
        m_tFlight.outRotation = boneRotation;
        PlaceSceneObject(bonePosition, boneRotation);
    }
    else
    {
        if (m_tFlight.outPosition.y < m_fRadius)
            m_tFlight.outPosition.y = m_fRadius;
        PlaceSceneObject(m_tFlight.outPosition, m_tFlight.outRotation);
    }
    if (CQvEScene::s_pCurrent)
        CQvEScene::s_pCurrent->InsertInContainer(this);

    const float now = QvBallClockTime();
    const float timeout = m_tKick.m_iTrajectoryMode == CQvKickDesc::kShot ? 1.66f : 3.0f;
    if (now - m_fLastKickTime > timeout)
    {
        if (m_tKick.m_iTrajectoryMode == CQvKickDesc::kShot)
            m_tKick.m_iTrajectoryMode = CQvKickDesc::kPass;
        m_tKick.m_iCheckKind = CQvKickDesc::kAimOrdinary;
        m_tKick.m_iPassKind = CQvKickDesc::kPassNone;
        m_tKick.m_pContactData = nullptr;
    }

    m_fSpeed = m_tFlight.velocity.Length();
    m_tGridBox.centre = GetPosition();
    if (CQvCamp* camp = QvBallCamp(); camp && camp->m_pGrid)
        camp->m_pGrid->GetBoxCells(m_tGridBox.centre, m_tGridBox.halfX, m_tGridBox.halfZ, m_aiGridCells);

    if (!m_pOwner)
        CheckPlayerContacts();

    if (m_pOwner && m_bAttached)
        SetPathToPosition();
    else if (m_arrPath.count <= 120 || !(m_arrPath[1] == GetPosition()))
        PredictPath();
    else
        m_arrPath.RemoveAt(0, false);

    float extra = 0.0f;
    CQvCamera* camera = QvBallCamera();
    if (camera && camera->m_iMode == 1)
        extra = 0.06f + 0.04f * std::max(0.0f, GetPosition().y - 2.0f);
    SetUniformScale((kDisplayScale + extra) * g_fWorldScale);

    if (m_tKick.m_fHighlightEndTime != kLowest && m_tKick.m_bHighlight && now > m_tKick.m_fHighlightEndTime)
        m_tKick.m_bHighlight = false;
    m_csLock.Leave();
}

// ---- Player contacts

void CQvBall::CheckPlayerContacts()
{
    CQvCamp* camp = QvBallCamp();
    if (!camp || !camp->m_pGrid)
        return;
    const CQvPitchGrid& grid = *camp->m_pGrid;
    for (int32_t cell : m_aiGridCells)
    {
        if (cell < 0 || cell > grid.m_iLastIndex || static_cast<size_t>(cell) >= grid.m_lstCells.size())
            continue;
        // Nearest the ball first: the cell's set is ordered by body index, and
        // the home side's bodies come first, which would hand them every tie.
        // A copy: a contact may move players between cells.
        const CQvEVector3 at = GetPosition();
        std::vector<std::pair<float, CQvSoccerPlayer*>> order;
        for (int32_t body : grid.m_lstCells[static_cast<size_t>(cell)].m_setOccupants)
            if (CQvSoccerPlayer* player = PlayerOfBody(*camp, body))
            {
                const CQvEVector3 p = player->GetPosition();
                order.emplace_back((p.x - at.x) * (p.x - at.x) + (p.z - at.z) * (p.z - at.z), player);
            }
        // Stable: equal distances keep the set's order, as the frame must repeat under one seed.
        std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [distSq, player] : order)
            if (HandlePlayerContact(player))
                return;
    }
}

bool CQvBall::HandlePlayerContact(CQvSoccerPlayer* player)
{
    const float now = QvBallClockTime();
    CQvCamp* camp = QvBallCamp();
    const bool taker = camp && camp->m_pBusyPlayer == player;
    if (taker && !(player->GetMatchDemarcation() == 1 && !CanPlayerInteract(player)))
        return false;
    if (now - player->m_fLastTouchTime < 0.5f)
        return false;
    if (!player->m_pModel)
        return false;
    CQvEBallTree* tree = player->m_pModel->UpdateBallTree();
    if (!tree || !tree->Intersects(CQvESphere(GetPosition(), m_fRadius)))
        return false;

    CQvCamera* camera = QvBallCamera();
    if (camera && camera->IsSlowMotionRunning())
        camera->StopHeartbeat();
    else if (!CanPlayerTake(player) && m_tKick.m_pReceiver && m_tKick.m_pReceiver != player)
        return false;

    LogPrintf("[CQvBall] %.02f Balon choca con %s\n", now, player->GetName());

    const bool passTarget = player->m_pTeam && player->m_pTeam->m_pPassReceiver == player;
    if (!m_pOwner && QvBallIsPlaying() && (m_fSpeed < 20.0f || passTarget) && m_fLooseTime > 0.2f &&
        !player->IsAnimationBusy())
    {
        player->DoOwnerBall(false);
        m_tFlight.SetVelocity(player->m_tVelocity);
    }
    else
    {
        CQvEVector3 r;
        do
        {
            r = CQvEVector3((RandomUnit() - 0.5f) * 0.6f, (RandomUnit() - 0.5f) * 0.6f, (RandomUnit() - 0.5f) * 0.6f);
        } while (r.LengthSq() > 0.09f);
        CQvEVector3 normal = -GetVelocity() + r;
        float length = 0.0f;
        normal.NormalizeKeepLength(length);
        CollisionEffect contact;
        contact.normal = normal;
        contact.strength = 0.35f;
        contact.sound = m_ahSounds[SOUND_GRASS];
        contact.player = m_tKick.m_iTrajectoryMode == CQvKickDesc::kShot ? player : nullptr;
        AddContact(contact);
        m_tKick.m_fArrivalTime = 0.0f;
        if (camp)
            camp->ClearPassTargets();
        m_fLooseTime = 0.0f;
        player->m_fLastTouchTime = now;

        if (m_fSpeed > 20.0f && m_tKick.m_iTrajectoryMode == CQvKickDesc::kShot && !taker && player->m_pModel)
        {
            const CQvEVector3 forward = player->m_pModel->m_vForward;
            const CQvEVector3& v = m_tFlight.velocity;
            if (-(v.x * forward.x + v.y * forward.y + v.z * forward.z) > 0.0f)
            {
                player->m_iActionRequest = 0;
                player->m_fActionTimer = 0.0f;
                player->m_bHitByBall = true;
            }
        }
    }
    if (m_pKicker && now - m_fLastKickTime < 1.0f && QvBallIsPlaying() && !QvBallIsShootOut())
        m_pKicker->AdvanceKickAnimation();
    return true;
}

bool CQvBall::IsTeamPassOfPossessor()
{
    m_csLock.Enter();
    CQvCamp* camp = QvBallCamp();
    const CQvSoccerPlayer* possessor = camp ? camp->m_pDesignatedPlayer : nullptr;
    const int32_t kind = m_tKick.m_iPassKind;
    const bool result = possessor && SameTeam(m_pKicker, possessor) && kind >= 2 && kind <= 5;
    m_csLock.Leave();
    return result;
}

bool CQvBall::CanPlayerInteract(const CQvSoccerPlayer* player)
{
    m_csLock.Enter();
    bool result = true;
    if (player && m_tKick.m_iTrajectoryMode == CQvKickDesc::kShot)
    {
        CQvCamp* camp = QvBallCamp();
        const CQvSoccerPlayer* possessor = camp ? camp->m_pDesignatedPlayer : nullptr;
        if (possessor && possessor->m_pTeam != player->m_pTeam)
            result = false;
        else if (camp && m_tKick.m_fForceFactor >= 1.0f)
        {
            const CQvCampSide* side = camp->GetSideOf(player);
            if (side && side->IsInAreaBig(m_vKickOrigin))
                result = false;
        }
    }
    m_csLock.Leave();
    return result;
}

bool CQvBall::CanPlayerTake(const CQvSoccerPlayer* player)
{
    if (m_pOwner)
        return false;
    if (player && m_tKick.m_pReceiver == player)
        return true;
    CQvCamp* camp = QvBallCamp();
    if (camp && camp->m_bSetPieceMode && IsTeamPassOfPossessor())
        return player == camp->m_pDesignatedPlayer;
    if (!m_tKick.m_bHighlight)
        return true;
    const float since = QvBallClockTime() - m_fLastKickTime;
    return since > 4.0f || (since > 1.5f && m_fSpeed < 5.0f);
}

// ---- Out of play

void CQvBall::CheckOutOfPlay()
{
    // The pitch padded by two ball radii on every side, measured from its
    // corner at x = -30, z = +52.45.
    const float m = 2.0f * m_fRadius;
    const CQvEVector3& p = GetPosition();
    const float width = 2.0f * qvpitch::kHalfWidth + 2.0f * m;
    const float length = 2.0f * qvpitch::kHalfLength + 2.0f * m;
    m_vNormalised.x = (p.x + qvpitch::kHalfWidth + m) / width;
    m_vNormalised.y = (qvpitch::kHalfLength + m - p.z) / length;
    if (!QvBallIsPlaying())
        return;
    const float u = m_vNormalised.x;
    const float v = m_vNormalised.y;
    if (IsOverEndLineOutsideGoal())
    {
        CQvCamp* camp = QvBallCamp();
        const CQvSoccerPlayer* toucher = camp ? camp->m_pLastToucher : nullptr;
        if (!toucher)
            return;
        const int32_t side = v >= 0.5f ? 1 : 0;
        if (DefendsSide(toucher->m_pTeam, side))
            QvFireMatchEvent<CQvEVector2>("ON_CORNER", CQvEVector2(u, v));
        else
        {
            QvFireMatchEvent<CQvEVector2>("ON_GOALKICK", CQvEVector2(u, v));
            if (m_tKick.m_iCheckKind == CQvKickDesc::kAimShotAtGoal && g_pCommentaryManager)
            {
                float post0 = 0.0f, post1 = 0.0f;
                PostsU(m_fRadius, post0, post1);
                const bool high = u > post0 && u < post1;
                g_pCommentaryManager->AddComment(CQvCommentaryMessage(high ? "BALLHIG" : "BALLOUT"));
            }
        }
        return;
    }
    if (IsOverTouchLine())
    {
        QvFireMatchEvent<CQvEVector2>("ON_BAND", CQvEVector2(u, v));
        return;
    }
    if (IsGoal())
        QvFireMatchEvent<int>("ON_GOAL", v >= 0.5f ? 0 : 1);
}

bool CQvBall::IsOverEndLineOutsideGoal() const
{
    float post0 = 0.0f, post1 = 0.0f;
    PostsU(m_fRadius, post0, post1);
    const float u = m_vNormalised.x;
    const float v = m_vNormalised.y;
    if (!(v >= 1.0f || v <= 0.0f))
        return false;
    return u <= post0 || u >= post1 || GetPosition().y > qvpitch::kCrossbarHeight;
}

bool CQvBall::IsOverTouchLine() const { return m_vNormalised.x >= 1.0f || m_vNormalised.x <= 0.0f; }

bool CQvBall::IsGoal() const
{
    float post0 = 0.0f, post1 = 0.0f;
    PostsU(m_fRadius, post0, post1);
    const CQvEVector3& p = GetPosition();
    const bool beyond = p.z > qvpitch::kHalfLength + m_fRadius || p.z < -qvpitch::kHalfLength - m_fRadius;
    const float u = m_vNormalised.x;
    return beyond && u > post0 + 0.001f && u < post1 - 0.001f && p.y < qvpitch::kCrossbarHeight;
}

// ---- Target and path queries

CQvEVector3 CQvBall::GetTargetPosition() const
{
    const CQvEVector3& p = GetPosition();
    if (m_pOwner || !m_pKicker)
        return p;
    if (p.y > 2.0f)
    {
        CQvEVector3 below;
        if (!GetFirstPathPointBelow(0.3f, below))
            return p;
        const CQvCamp* camp = QvBallCamp();
        return camp && camp->m_pCorners ? camp->ClampToPitch(below, 0.5f) : below;
    }
    if (QvBallClockTime() < m_tKick.m_fArrivalTime)
        return m_tKick.m_vTarget;
    return p;
}

float CQvBall::GetTimeToPoint(const CQvEVector3& from, const CQvEVector3& to) const
{
    if (m_fSpeed <= 0.0001f)
        return FLT_MAX;
    return (to - from).Length() / m_fSpeed;
}

namespace {

// The path point nearest to the target by the distance given; the current position first, at time 0.
template <class Distance>
int32_t NearestPathPoint(const CQvEVector3& now, const TQvEDArray<CQvEVector3>& path, Distance distance, float& time,
                         CQvEVector3& point)
{
    point = now;
    time = 0.0f;
    float best = distance(point);
    uint32_t i = 0;
    for (; i < path.count; ++i)
    {
        const float d = distance(path[i]);
        if (d < best)
        {
            best = d;
            point = path[i];
            time = static_cast<float>(i + 1) * CQvBall::kPathStep;
        }
    }
    return static_cast<int32_t>(i);
}

} // namespace

int32_t CQvBall::GetNearestPathPoint(const CQvEVector3& target, float& time, CQvEVector3& point) const
{
    return NearestPathPoint(
        GetPosition(), m_arrPath, [&](const CQvEVector3& a) { return (a - target).LengthSq(); }, time, point);
}

int32_t CQvBall::GetNearestPathPointFlat(const CQvEVector3& target, float& time, CQvEVector3& point) const
{
    auto flat = [&](const CQvEVector3& a) {
        const float dx = a.x - target.x, dz = a.z - target.z;
        return dx * dx + dz * dz;
    };
    return NearestPathPoint(GetPosition(), m_arrPath, flat, time, point);
}

bool CQvBall::GetFirstPathPointBelow(float height, CQvEVector3& point) const
{
    for (const CQvEVector3& p : m_arrPath)
    {
        if (p.y <= height)
        {
            point = p;
            return true;
        }
    }
    point = CQvEVector3(0.0f, 0.0f, 0.0f);
    return false;
}

bool CQvBall::IsHeadingTowards(const CQvEVector3& point) const
{
    const float d0 = (GetPosition() - point).LengthSq();
    float counter = 0.0f;
    for (const CQvEVector3& p : m_arrPath)
    {
        counter += kPathStep;
        if (counter > 0.15f)
        {
            counter = 0.0f;
            if ((p - point).LengthSq() < d0)
                return true;
        }
    }
    return false;
}

CQvEVector3 CQvBall::GetPathPointAt(float t) const
{
    if (m_arrPath.count == 0)
        return GetPosition();
    const float steps = t > 0.0f ? t / kPathStep : 0.0f;
    const uint32_t i =
        steps >= static_cast<float>(m_arrPath.count - 1) ? m_arrPath.count - 1 : static_cast<uint32_t>(steps);
    return m_arrPath[i];
}

void CQvBall::Deflect(const CQvEVector3& direction, float strength)
{
    CollisionEffect contact;
    contact.normal = direction;
    float length = 0.0f;
    contact.normal.NormalizeKeepLength(length);
    contact.strength = strength;
    AddContact(contact);
}

void CQvBall::ResetFlight()
{
    m_tFlight.Clear();
    // Stopped where it stands.
    m_tFlight.position = m_tFlight.outPosition;
    m_tFlight.contacts.Free();
    m_fSpeed = 0.0f;
    SetPathToPosition();
}

void CQvBall::AddContact(const CollisionEffect& contact)
{
    m_tFlight.contacts.Append(contact);
    ++m_iContactCount;
}

void CQvBall::PredictPath()
{
    // A prediction leaves the match's generator as it found it.
    const uint32_t randomState = g_RandomState;
    CQvBallFlight copy = m_tFlight;
    copy.radius = m_fRadius;
    m_arrPath.SetCount(0);
    for (;;)
    {
        m_arrPath.Append(copy.outPosition);
        const CQvEVector3 before = copy.outPosition;
        copy.Step(*this, kPathStep, true);
        if ((copy.outPosition - before).LengthSq() < 1.0000001e-6f || m_arrPath.count >= kMaxPathPoints)
            break;
    }
    g_RandomState = randomState;
    if (CQvCamp* camp = QvBallCamp())
        for (CQvSoccerTeam* team : camp->m_pTeams)
            if (team)
                team->m_fBallReachStamp = kLowest;
}
