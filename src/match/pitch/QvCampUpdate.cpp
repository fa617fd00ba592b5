// The pitch manager's match frame: possession time and changes, the team and
// goal updates, the ball against the stadium, the commentary on the run of
// play, the field effects, the reach check and the seven-minute checkpoints.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/InputEngine.h"
#include "core/QvECrc32.h"
#include "core/QvEProfiler.h"
#include "core/math/QvEHitInfo.h"
#include "game/QvnMain.h"
#include "match/QvCommentaryManager.h"
#include "match/QvJugadaEnCurso.h"
#include "match/QvnSimMain.h"
#include "match/QvnTeamStats.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/pitch/QvGoalModel.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvCamera.h"
#include "match/view/QvFieldEffect.h"
#include "match/view/QvScoreBoard.h"
#include "matchsim/QvnPartePartido.h"
#include "matchsim/QvnPartido.h"
#include "scene/QvEScene.h"
#include "scene/trees/QvEGeometryTree.h"

namespace {

constexpr float kConfirmDelay = 5.0f;
constexpr float kCommentSpacing = 60.0f;
constexpr float kShotWindow = 120.0f;
constexpr float kRecentShot = 15.0f;
constexpr float kReachCheckPeriod = 0.25f;
constexpr float kStadiumContactStrength = 0.4f;

float ClockTimeCampUpdate() { return g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f; }

bool IsPaused() { return g_pQvMatchGameState && g_pQvMatchGameState->m_bPaused; }

// A click on a goal net pushes it away from the camera where the mouse
// points: 500 m of ray against the goals, a kick along it within 3 m.
constexpr float kNetPushReach = 500.0f;
constexpr float kNetPushStrength = 0.25f;
constexpr float kNetPushRadius = 3.0f;

bool LeftButtonWentDown()
{
    if (!g_pInputEngine || !g_pInputEngine->HasMouse() || !g_pInputEngine->IsWindowFocused())
        return false;
    const plat::DIMOUSESTATE2* now = g_pInputEngine->GetMouseCurrent();
    const plat::DIMOUSESTATE2* before = g_pInputEngine->GetMousePrevious();
    return now && (now->rgbButtons[0] & CInputEngine::KEY_DOWN) &&
           !(before && (before->rgbButtons[0] & CInputEngine::KEY_DOWN));
}

void PushNetUnderMouse()
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!scene || CQvGoalModel::s_iType < 0 || !LeftButtonWentDown())
        return;
    float x = 0.0f, y = 0.0f;
    QvMouseScreenPoint(x, y);
    CQvEVector3 eye, direction;
    if (!QvPickingRay(x, y, eye, direction))
        return;
    TQvEDArray<int32_t> types;
    types.Append(CQvGoalModel::s_iType);
    // The net is seen from the pitch and from behind the goal: both faces count.
    CQvEHitInfo hit;
    hit.InitWithFlags(QV_HIT_NEAREST);
    if (!scene->IntersectTypesAlongSegment(eye, eye + direction * kNetPushReach, types, hit))
        return;
    if (auto* goal = dynamic_cast<CQvGoalModel*>(static_cast<CQvE3DObject*>(hit.m_pObject)))
        goal->Push(CQvEVector4(hit.m_vPoint.x, hit.m_vPoint.y, hit.m_vPoint.z, kNetPushRadius),
                   direction * kNetPushStrength);
}

// The team's attacking third: the third next to the goal it attacks.
const SZona& AttackingThird(const CQvCamp& camp, const CQvSoccerTeam* team)
{
    return camp.GetZone(DefendedSide(team) == 0 ? 4 : 7);
}

// Shots of the team in the last two minutes, and when its latest one was.
int32_t RecentShots(const CQvSoccerTeam* team, float now, float& latest)
{
    latest = -FLT_MAX;
    int32_t count = 0;
    if (!team)
        return 0;
    for (float t : team->m_vecShotTimes)
    {
        if (t > now - kShotWindow)
            ++count;
        latest = std::max(latest, t);
    }
    return count;
}

const char* Pick(const char* first, const char* second) { return (RandomNext() & 1u) ? first : second; }

void Comment(const char* code)
{
    if (g_pCommentaryManager)
        g_pCommentaryManager->AddComment(CQvCommentaryMessage(code));
}

} // namespace

void CQvCamp::Update(float dt)
{
    CQvEProfileScope scope("Campo");
    CQvBall* ball = g_pBall;
    const bool playing = QvBallIsPlaying();
    const float now = ClockTimeCampUpdate();
    CQvSoccerPlayer* owner = ball ? ball->GetOwner() : nullptr;

    // Possession time, for the team that has the ball (or touched it last).
    CQvSoccerPlayer* holder = owner ? owner : m_pLastToucher;
    CQvSoccerTeam* holderTeam = holder ? holder->m_pTeam : nullptr;
    if (!IsPaused() && playing && holderTeam && holderTeam == m_pPossessionTeam && holderTeam->m_pStats)
    {
        holderTeam->m_pStats->AddPossessionTime(dt);
        if (ball && AttackingThird(*this, holderTeam).ContainsXZ(ball->GetPosition()))
            holderTeam->m_pStats->AddAttackTime(dt);
    }

    // A change of possession counts once it lasts, or at once for a restart taker.
    if (owner)
    {
        if (owner->m_pTeam != m_pPossessionTeam)
        {
            m_fPossessionChangeTime = now;
            m_pPossessionTeam = owner->m_pTeam;
            for (CQvSoccerTeam* team : m_arrTeams)
                if (team && team != m_pPossessionTeam)
                    team->ResetSidePlayCard();
        }
        if (m_pPossessionTeam != m_pConfirmedPossessionTeam &&
            (now - m_fPossessionChangeTime > kConfirmDelay || owner->m_iRestartAction != 0))
        {
            m_fConfirmedPossessionTime = m_fPossessionChangeTime;
            m_pConfirmedPossessionTeam = m_pPossessionTeam;
        }
    }

    for (CQvSoccerTeam* team : m_pTeams)
        if (team)
            team->Update(dt);
    for (CQvGoal* goal : m_apGoals)
        if (goal)
            goal->Update(dt);

    if (ball)
        CollideBallWithStadium(*ball);
    // The rehearsed play under way plays its steps.
    g_tJugadaEnCurso.Update(dt);

    UpdateCommentary(owner, now, playing);
    PushNetUnderMouse();
    RunMainThreadJobs();
    UpdateFieldEffects();

    if (now > m_fNextReachCheck && playing)
    {
        m_fNextReachCheck = now + kReachCheckPeriod;
        m_bBallOutOfReach = IsBallOutOfReach(&m_fBallLeaveTime);
    }
    UpdateCheckpoints();
}

void CQvCamp::CollideBallWithStadium(CQvBall& ball)
{
    const CQvEVector3 now = ball.GetPosition();
    if (now.x >= m_tBox.min.x && now.x <= m_tBox.max.x && now.z >= m_tBox.min.y && now.z <= m_tBox.max.y)
        return;
    m_lstCollisionStack.clear();
    std::vector<CQvE3DObject*> pending;
    for (CQvE3DObject* root : {m_pRoot, m_pStadium})
        if (root)
            pending.push_back(root);
    // Depth first: each object, then its first child, then that child's next sibling.
    while (!pending.empty())
    {
        CQvE3DObject* object = pending.back();
        pending.pop_back();
        m_lstCollisionStack.push_back(object);
        std::vector<CQvE3DObject*> children;
        for (CQvE3DObject* child = object->m_pFirstChild; child; child = child->m_pNextSibling)
            children.push_back(child);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    const CQvEVector3 from = ball.m_vPrevPosition;
    for (CQvE3DObject* object : m_lstCollisionStack)
    {
        TQvEDArray<CQvE3DObject*> one;
        one.Append(object);
        for (float t : {0.25f, 0.5f, 0.75f, 1.0f})
        {
            CQvEHitInfo hit;
            hit.Init();
            if (!CQvEScene::TestObjectsAgainstSphere(one, CQvESphere(from + (now - from) * t, ball.m_fRadius), hit))
                continue;
            CollisionEffect contact;
            contact.normal = hit.GetPlaneNormal();
            const float length = contact.normal.Length();
            contact.normal = length > 1e-7f ? contact.normal * (1.0f / length) : CQvEVector3(0.0f, 1.0f, 0.0f);
            contact.strength = kStadiumContactStrength;
            ball.AddContact(contact);
            break;
        }
    }
}

void CQvCamp::UpdateCommentary(const CQvSoccerPlayer* owner, float now, bool playing)
{
    if (!(now - m_fLastPossessionSample > 1.0f))
        return;
    m_fLastPossessionSample = now;
    CQvSoccerTeam* local = GetLocalTeam();
    CQvSoccerTeam* visitor = GetVisitorTeam();
    uint8_t sample = kNoSample;
    if (playing && !(owner && owner->m_iDemarcacion == 1) && m_pPossessionTeam)
        sample = m_pPossessionTeam == local ? 0 : 1;
    if (m_arrPossessionSamples.count)
    {
        const uint32_t at = static_cast<uint32_t>(m_iPossessionSampleIndex) % m_arrPossessionSamples.count;
        m_arrPossessionSamples[at] = sample;
        m_iPossessionSampleIndex = static_cast<int32_t>((at + 1) % m_arrPossessionSamples.count);
    }

    const bool possible = g_pCommentaryManager && g_pCommentaryManager->IsQuietMoment();
    const CQvScoreBoard* board = g_pQvnSimMain ? g_pQvnSimMain->m_pScoreBoard : nullptr;
    const int32_t localGoals = board ? board->m_aiScore[0] : 0;
    const int32_t visitorGoals = board ? board->m_aiScore[1] : 0;
    const bool localOwns = m_pPossessionTeam && m_pPossessionTeam == local;
    const bool visitorOwns = m_pPossessionTeam && m_pPossessionTeam == visitor;

    if (now - m_fLastPossessionComment > kCommentSpacing && possible)
    {
        int32_t zeros = 0, ones = 0;
        for (uint8_t s : m_arrPossessionSamples)
        {
            zeros += s == 0;
            ones += s == 1;
        }
        const int32_t most = static_cast<int32_t>(kPossessionSamples * 3 / 4);
        const char* code = nullptr;
        if (zeros > most && localOwns && localGoals >= visitorGoals)
            code = Pick("BUJUPL", "BJGAPL");
        else if (ones > most && visitorOwns && visitorGoals >= localGoals)
            code = Pick("BUJUPV", "BJGAPV");
        if (code)
        {
            Comment(code);
            m_fLastPossessionComment = now;
        }
    }

    float latestLocal = -FLT_MAX, latestVisitor = -FLT_MAX;
    const int32_t shotsLocal = RecentShots(local, now, latestLocal);
    const int32_t shotsVisitor = RecentShots(visitor, now, latestVisitor);
    if (now - m_fLastShotsComment > kCommentSpacing && possible)
    {
        const char* code = nullptr;
        if (shotsLocal - shotsVisitor >= 3 && now - latestLocal <= kRecentShot && localGoals >= visitorGoals)
            code = Pick("BUJUOL", "BJGAOL");
        else if (shotsVisitor - shotsLocal >= 3 && now - latestVisitor <= kRecentShot && visitorGoals >= localGoals)
            code = Pick("BUJUOV", "BJGAOV");
        if (code)
        {
            Comment(code);
            m_fLastShotsComment = now;
        }
    }

    if (now > kShotWindow && now - m_fLastPoorPlayComment > kCommentSpacing && possible)
    {
        const char* code = nullptr;
        if (shotsLocal > 0 && shotsVisitor == 0 && localOwns && localGoals >= visitorGoals)
            code = "MAJUEV";
        else if (shotsVisitor > 0 && shotsLocal == 0 && visitorOwns && visitorGoals >= localGoals)
            code = "MAJUEL";
        if (code)
        {
            Comment(code);
            m_fLastPoorPlayComment = now;
        }
    }
}

void CQvCamp::UpdateFieldEffects()
{
    QvUpdateFieldEffects(m_lstFieldEffects, g_pMatchClock ? g_pMatchClock->GetDeltaTime() : 0.0f);
}

bool CQvCamp::IsBallOutOfReach(float* leaveTime)
{
    const CQvBall* ball = g_pBall;
    if (!ball || ball->m_arrPath.count == 0)
        return false;
    bool leaves = false;
    float leave = 0.0f;
    for (uint32_t i = 0; i < ball->m_arrPath.count; ++i)
    {
        const CQvEVector3& p = ball->m_arrPath[i];
        if (!IsInsidePitch(p.x, p.y, p.z))
        {
            leave = static_cast<float>(i + 1) / 60.0f;
            leaves = true;
        }
    }
    if (leaveTime && leaves)
        *leaveTime = leave;
    if (!leaves)
        return false;

    const CQvEVector3 position = ball->GetPosition();
    const CQvEVector2 start = Vector3ToPitch2(position);
    const CQvEVector2 end = Vector3ToPitch2(position + ball->GetVelocity() * 300.0f);
    CQvEVector2 direction = end - start;
    const float length = direction.Length();
    direction = length > 1e-7f ? direction * (1.0f / length) : CQvEVector2(0.0f, 1.0f);
    for (const CQvSoccerTeam* team : m_arrTeams)
        for (int32_t i = 0; team && i < team->m_tPlayers.m_iCount; ++i)
        {
            const CQvSoccerPlayer* player = team->m_tPlayers.m_arrPlayers[i];
            if (!player)
                continue;
            const float radius = player->GetMaxSpeed() * leave * 1.25f;
            const CQvEVector2 centre = Vector3ToPitch2(player->GetPosition());
            // The nearest point of the ball's path to the player.
            const CQvEVector2 toCentre = centre - start;
            float along = toCentre.x * direction.x + toCentre.y * direction.y;
            along = std::clamp(along, 0.0f, length > 1e-7f ? length : 0.0f);
            const CQvEVector2 nearest = start + direction * along;
            if ((centre - nearest).LengthSq() <= radius * radius)
                return false;
        }
    return true;
}

void CQvCamp::UpdateCheckpoints()
{
    const int32_t minute = g_pMatchClock ? g_pMatchClock->GetDisplayMinute() : 0;
    const bool multiple = minute % 7 == 0;
    if (minute != 0 && multiple && m_iCheckpoint >= 0 && static_cast<size_t>(m_iCheckpoint) < m_lstCheckpoints.size() &&
        !m_lstCheckpoints[static_cast<size_t>(m_iCheckpoint)])
    {
        m_lstCheckpoints[static_cast<size_t>(m_iCheckpoint)] = true;
        m_bCheckpointActive = true;
        CQvnPartido* fixture = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
        if (CQvnPartePartido* period = fixture ? fixture->GetUltimaParte() : nullptr)
            period->m_iMinuto = minute;
        ApplyTeamFatigue();
        ComputeMatchBalance(8);
        RefreshTeamRatings();
        if (g_pQvnSimMain && g_pQvnSimMain->m_pScoreBoard)
            g_pQvnSimMain->m_pScoreBoard->ShowTeams();
    }
    if (m_bCheckpointActive && !multiple)
    {
        ++m_iCheckpoint;
        m_bCheckpointActive = false;
    }
}

void CQvCamp::ApplyTeamFatigue()
{
    for (CQvSoccerTeam* team : m_arrTeams)
        if (team)
            team->ApplyFatigueSince(m_iLastFatigueMinute);
    m_iLastFatigueMinute = g_pMatchClock ? g_pMatchClock->m_iMinute : 0;
}

void CQvCamp::RefreshTeamRatings()
{
    for (CQvSoccerTeam* team : m_arrTeams)
        if (team)
            team->RefreshPlayerRatings();
}

void CQvCamp::PostMainThreadJob(std::function<void()> job)
{
    if (!job)
        return;
    std::lock_guard<std::mutex> lock(m_tMainThreadJobsLock);
    m_vecMainThreadJobs.push_back(std::move(job));
}

void CQvCamp::RunMainThreadJobs()
{
    std::vector<std::function<void()>> jobs;
    {
        std::lock_guard<std::mutex> lock(m_tMainThreadJobsLock);
        jobs.swap(m_vecMainThreadJobs);
    }
    for (std::function<void()>& job : jobs)
        job();
}
