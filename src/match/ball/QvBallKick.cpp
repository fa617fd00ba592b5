// Kicks: the target and its lead, the launch speed and elevation, the pass
// solvers that try launches on the predicted path, and the aim correction.
#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "match/QvJugadaEnCurso.h"
#include "match/QvPlayerTimeRegistry.h"
#include "match/QvnTeamStats.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvPulseEffect.h"

namespace {

constexpr float kDegree = 0.017453292f;
constexpr float kSin45 = 0.7071068f;
constexpr float kLoftedLow = 0.08726646f;
constexpr float kLoftedHigh = 0.9599311f;
constexpr float kSolverTime = 0.075f;
constexpr int32_t kSolverSteps = 100;
constexpr float kDrivenLifts[5] = {10.0f, 20.05f, 30.15f, 40.3f, 50.5f};
// The kick code of a penalty of open play (the restart placement gives it).
constexpr int32_t kPenaltyKick = 21;

CQvEVector3 Flat(const CQvEVector3& v) { return CQvEVector3(v.x, 0.0f, v.z); }

bool IsZero(const CQvEVector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

CQvSoccerTeam* RivalOf(const CQvSoccerTeam* team)
{
    CQvCamp* camp = QvBallCamp();
    if (!camp || !team)
        return nullptr;
    return camp->m_pTeams[0] == team ? camp->m_pTeams[1] : camp->m_pTeams[0];
}

// The square root by halving the float's exponent.
float ApproxSqrt(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    bits = bits / 2 + 0x1fc00000u;
    float out = 0.0f;
    std::memcpy(&out, &bits, sizeof out);
    return out;
}

// The point of segment ab nearest to p.
CQvEVector3 ClosestOnSegment(const CQvEVector3& a, const CQvEVector3& b, const CQvEVector3& p)
{
    const CQvEVector3 ab = b - a;
    const float lengthSq = ab.LengthSq();
    if (lengthSq <= 0.0f)
        return a;
    const CQvEVector3 ap = p - a;
    float t = (ap.x * ab.x + ap.y * ab.y + ap.z * ab.z) / lengthSq;
    t = std::min(std::max(t, 0.0f), 1.0f);
    return a + ab * t;
}

bool Between(float value, float a, float b) { return value >= std::min(a, b) && value <= std::max(a, b); }

// A bisection on one launch parameter until the path meets the wished time.
// `eval` returns the time of a candidate; false when the search fails.
template <class Eval> bool Bisect(float lo, float hi, float wishedTime, Eval eval, float& mid)
{
    float tLo = eval(lo), tHi = eval(hi);
    mid = 0.5f * (lo + hi);
    // Outside the ends the search fails before the middle counts: its launch is not tried (a failed
    // search leaves no launch that the kick reads).
    if (!Between(wishedTime, tLo, tHi))
        return false;
    float tMid = eval(mid);
    for (int32_t step = 0;; ++step)
    {
        if (!Between(wishedTime, tLo, tHi))
            return false;
        if (std::fabs(tMid - wishedTime) < kSolverTime)
            return true;
        if (step >= kSolverSteps)
            return false;
        if (Between(wishedTime, tLo, tMid))
        {
            hi = mid;
            tHi = tMid;
        }
        else
        {
            lo = mid;
            tLo = tMid;
        }
        mid = 0.5f * (lo + hi);
        tMid = eval(mid);
    }
}

} // namespace

CQvEVector3 CQvBall::ComputeLaunchVelocity(const CQvEVector3& from, const CQvEVector3& to, float range,
                                           float elevation) const
{
    const float dx = to.x - from.x, dz = to.z - from.z;
    const float l = std::sqrt(dx * dx + dz * dz);
    const float m = (to - from).Length();
    const float r = std::sqrt(m_fGravity * std::min(range, m) / std::sin(2.0f * elevation));
    const float scale = l <= 1e-7f ? 1e7f : 1.0f / l;
    const float c = std::cos(elevation) * r;
    return CQvEVector3(dx * scale * c, std::sin(elevation) * r, dz * scale * c);
}

void CQvBall::TryLaunch(const CQvEVector3& velocity)
{
    ResetFlight();
    m_tFlight.SetVelocity(velocity);
    PredictPath();
}

bool CQvBall::SolveLoftedPass(const CQvEVector3& target, float range, float low, float high, const CQvKickDesc& kick,
                              float wishedTime, float scale, CQvEVector3& out)
{
    const CQvEVector3 from = GetPosition();
    CQvEVector3 nearest;
    auto eval = [&](float elevation) {
        TryLaunch(ComputeLaunchVelocity(from, target, range, elevation));
        float time = 0.0f;
        GetNearestPathPoint(target, time, nearest);
        return time;
    };
    float mid = 0.0f;
    if (!Bisect(low, high, wishedTime, eval, mid))
        return false;
    out = ComputeLaunchVelocity(from, target, range, mid) * scale;
    const float dx = nearest.x - target.x, dz = nearest.z - target.z;
    const float tolerance = kick.m_bLeadsReceiver ? 2.0f : 0.5f;
    return dx * dx + dz * dz < tolerance * tolerance;
}

bool CQvBall::SolveDrivenPass(const CQvEVector3& target, float lift, const CQvKickDesc& kick, float wishedTime,
                              CQvEVector3& velocity)
{
    const CQvEVector3 from = GetPosition();
    const float vy = lift * wishedTime / m_fGravity;
    const float dx = target.x - from.x, dz = target.z - from.z;
    CQvEVector3 nearestFlat;
    auto candidate = [&](float f) { return CQvEVector3(dx * f, vy, dz * f); };
    auto eval = [&](float f) {
        TryLaunch(candidate(f));
        float time = 0.0f;
        GetNearestPathPointFlat(target, time, nearestFlat);
        return time;
    };
    const float speed = velocity.Length();
    float mid = 0.0f;
    if (!(speed > 0.0f) || !Bisect(speed / 50.0f, speed * 10.0f, wishedTime, eval, mid))
        return false;
    // The middle candidate's path is the one predicted last.
    float time3d = 0.0f;
    CQvEVector3 nearest3d;
    GetNearestPathPoint(target, time3d, nearest3d);
    const float mx = nearestFlat.x - target.x, mz = nearestFlat.z - target.z;
    const float tolerance = kick.m_bLeadsReceiver ? 2.0f : 0.5f;
    if (std::fabs(time3d - wishedTime) >= kSolverTime || mx * mx + mz * mz >= tolerance * tolerance)
        return false;
    velocity = candidate(mid);
    return true;
}

bool CQvBall::ShouldRefinePass(CQvSoccerPlayer* kicker, const CQvKickDesc& d, bool setPiece,
                               const CQvEVector3& target) const
{
    if (!d.m_pReceiver && !setPiece)
        return false;
    if (!d.m_bAllowBouncePass && !d.m_bAllowFastPass)
        return false;
    const CQvEVector3& ball = GetPosition();
    const float distance = (target - ball).Length();
    if (!(distance > 1.0f))
        return false;
    CQvSoccerTeam* team = kicker ? kicker->m_pTeam : nullptr;
    if (team && team->m_bDirectPlay && (d.m_iPassKind == 4 || d.m_iPassKind == 5))
        return false;
    if (distance > 48.0f && !d.m_bLeadsReceiver)
        return false;
    if (!d.m_bLeadsReceiver && kicker && d.m_pReceiver && team)
    {
        const int32_t area = kicker->GetBallArea();
        const CQvEVector3 offset = target - kicker->GetPosition();
        bool flag = false;
        if ((area == 1 || area == 2) && offset.LengthSq() > 144.0f &&
            !team->IsPassLaneSafe(kicker->GetPosition(), d.m_pReceiver, flag))
            return false;
    }
    return true;
}

int32_t CQvBall::Kick(CQvSoccerPlayer* kicker, const CQvKickDesc& kick)
{
    CQvKickDesc d = kick;
    const float now = QvBallClockTime();
    CQvSoccerTeam* team = kicker ? kicker->m_pTeam : nullptr;
    CQvSoccerTeam* rival = RivalOf(team);
    const bool shot = d.m_iTrajectoryMode == CQvKickDesc::kShot;
    bool setPiece = false;

    // 1. Set-piece bookkeeping and the team's counts.
    if (kicker)
    {
        int32_t kind = 0;
        bool shotFlag = false;
        SQueuedMessage* action = kicker->GetSetPieceAction(kind, shotFlag);
        if (action && (kind == 2 || kind == 5) && shotFlag == shot)
        {
            if (team)
                team->FlushSetPieceLists();
            if (rival)
                rival->FlushSetPieceLists();
            d.m_pOrder = action;
            kicker->FinishSetPieceStep(action);
            setPiece = true;
        }
        if (team)
        {
            team->RegisterKick(kicker, d);
            if (!shot && d.m_pReceiver != kicker)
                ++team->m_iPassCount;
            if (shot)
            {
                team->CountShot();
                // The record counts the shots struck, not the ones ordered.
                if (team->m_pStats)
                    team->m_pStats->AddShot();
            }
        }
        // A penalty of open play ends as it was decided: the flight keeps
        // the answer, since the keeper standing on its line would otherwise
        // decide it.
        CQvCamp* camp = QvBallCamp();
        m_iPenaltyOutcome = shot && camp && kicker == camp->m_pPenaltyTaker && d.m_iKickKind == kPenaltyKick &&
                                    kicker->m_bShotDecided && !QvBallIsShootOut()
                                ? (kicker->m_bShotScores ? 1 : 0)
                                : -1;
        // The shot is struck: the next one is decided afresh (a penalty's answer still holds its seconds).
        if (shot)
            kicker->m_bShotDecided = false;
    }
    else
        m_iPenaltyOutcome = -1;

    // 2-4. Origin, target and the horizontal launch direction.
    const CQvEVector3 origin = GetPosition();
    m_vKickOrigin = origin;
    m_bFirstTimeKick = kicker && GetOwner() != kicker;
    const bool lead = d.HasNoVelocity();
    // A combination under way leads its receiver even off an exact target.
    const bool combination = g_tJugadaEnCurso.IsComboRunning();
    CQvEVector3 target;
    if (d.m_bLeadsReceiver && !combination)
        target = d.m_vTarget;
    else if (!IsZero(d.m_vTarget))
        target = d.m_vTarget;
    else if (!lead)
        target = origin + d.m_vVelocity;
    else if (!d.m_pReceiver)
        target = d.m_vTarget;
    else
    {
        const CQvEVector3 q = d.m_pReceiver->GetPosition();
        const float v = d.m_pReceiver->GetMaxSpeed();
        const float dist = (q - origin).Length();
        float t = std::min(GetTimeToPoint(origin, q), 0.5f);
        if (t > 0.0f && v > dist / t)
            t = dist / v;
        const CQvEVector3 led = Flat(q + d.m_pReceiver->GetVelocity() * (v * t));
        const CQvEVector3 p = Flat(origin);
        target = p + (led - p) * 0.65f;
        target.y = origin.y;
    }
    target.y = std::max(target.y, m_fRadius);
    CQvEVector3 direction = Flat(target - origin);
    const float distance = direction.Length();
    direction = distance > 0.0f ? direction / distance : CQvEVector3(0.0f, 0.0f, 0.0f);

    // 5-7. The copy, the speed limit, speed and elevation.
    m_tKick = d;
    m_pKicker = kicker;
    ++m_iContactCount;
    float limit = d.m_fForceFactor * kKickSpeed;
    if (kicker)
        limit *= 1.0f - (1.0f - kicker->m_fKickPower) * 0.2f;
    float horizontal = 0.0f, vertical = 0.0f, elevation = 0.0f;
    if (shot || (d.m_iTrajectoryMode == CQvKickDesc::kPass && !lead))
    {
        const float given = lead ? 0.0f : d.m_vVelocity.Length();
        horizontal = given > 0.0f ? given : limit;
        const float time = horizontal > 0.0f ? distance / horizontal : 0.0f;
        vertical = m_fGravity * time / 2.0f;
        elevation = std::atan2(vertical, horizontal);
    }
    else if (d.m_iTrajectoryMode == CQvKickDesc::kLob)
    {
        const float r = std::min(std::sqrt(distance * m_fGravity), limit);
        horizontal = vertical = r * kSin45;
        elevation = 45.0f * kDegree;
    }
    else
    {
        float theta = 8.0f * kDegree;
        float r = 0.0f;
        for (;;)
        {
            theta += kDegree;
            r = std::sqrt(distance * m_fGravity / std::sin(2.0f * theta));
            if (r <= limit || theta >= 45.0f * kDegree - 1e-6f)
                break;
        }
        horizontal = r * std::cos(theta);
        vertical = r * std::sin(theta);
        elevation = theta;
    }
    m_tLaunch.angle = elevation;
    m_tLaunch.distance = distance;
    m_tLaunch.speed = horizontal;
    m_tLaunch.direction = direction;
    m_tLaunch.target = target;

    // 8-11. The launch.
    ResetFlight();
    const float flightTime = horizontal > 0.0f ? distance / horizontal : 0.0f;
    if (shot && kicker && kicker->m_bShotTiming)
    {
        kicker->m_bShotTiming = false;
        kicker->m_fShotArrivalTime = now + flightTime + 0.25f;
    }
    if (d.m_bContactSound)
    {
        const ESound sound = horizontal < 15.0f   ? SOUND_KICK_WEAK
                             : horizontal < 20.0f ? SOUND_KICK_MEDIUM
                                                  : SOUND_KICK_STRONG;
        m_ahSounds[sound].CreateInstance(nullptr, origin);
    }
    float wishedTime = flightTime;
    if (wishedTime > 0.0f)
        vertical += (target.y - origin.y) / wishedTime;
    CQvEVector3 launch = direction * horizontal;
    launch.y = vertical;
    m_tKick.m_fArrivalTime = now + wishedTime;

    // 12. A slow pass to a receiver far from the ball is wished sooner.
    const float toTarget = (d.m_vTarget - origin).Length();
    if (toTarget > 4.0f && !d.m_bLeadsReceiver && d.m_pReceiver && wishedTime > 0.0f && toTarget / wishedTime < 4.0f)
        wishedTime = toTarget * 0.25f;

    // 13. Play labels.
    if (d.m_iKickKind == 24 && d.m_bHighlight)
        m_tKick.m_fHighlightEndTime = now + wishedTime + 1.0f;
    if (m_tKick.m_iKickKind == 23 && d.m_pReceiver)
        d.m_pReceiver->m_fFinishPassHoldTime = now + wishedTime + 5.0f;

    // 14. The rival team hears of the kick.
    if (kicker && rival)
    {
        if (rival->HasPendingKickMessage() && rival->WantsKickMessageCancel())
            rival->SetKickMessageCancel(true);
        if (d.m_iKickKind != 27)
        {
            if (!shot && d.m_pReceiver != kicker)
                rival->NotifyPassStarted(true, now + 1.0f);
            if (rival->m_pCutOpponentAskers)
                rival->m_pCutOpponentAskers->ExpireAll();
            rival->ClearPlayerEstimates();
        }
    }
    if (kicker)
    {
        AddKickPulseEffect(m_tKick);
        // A push (a drive, a control's touch on) leaves the ball with him and
        // his touch done: anybody may plan the next. A kick that sends it
        // away keeps his interaction while his kicking animation plays on:
        // the others' touches stay shifted off the ball until it ends.
        CQvCamp* camp = QvBallCamp();
        if (camp && d.m_iKickKind == 27)
        {
            CQvSoccerPlayer* planned = kicker;
            camp->m_pInteractingPlayer.compare_exchange_strong(planned, nullptr);
        }
    }
    switch (m_tKick.m_iKickKind)
    {
    case 14:
    case 16:
    case 19:
    case 20:
    case 23:
    case 24:
    case 27:
        m_tKick.m_iKickKind = CQvKickDesc::kKickKindNone;
        if (kicker)
            kicker->m_tKick.m_iKickKind = CQvKickDesc::kKickKindNone;
        break;
    default: break;
    }

    // 15-16. The plain launch, then the solvers for a pass to a receiver.
    m_tFlight.SetVelocity(launch);
    PredictPath();
    CQvEVector3 chosen = launch;
    if (ShouldRefinePass(kicker, d, setPiece, target))
    {
        const float distance3d = (target - origin).Length();
        CQvEVector3 driven = launch;
        bool drivenFound = false;
        float lift = 0.0f;
        if (d.m_bAllowFastPass)
        {
            for (int32_t i = 0; i < 5 && !drivenFound; ++i)
            {
                lift = kDrivenLifts[i];
                driven = launch;
                drivenFound = SolveDrivenPass(target, lift, d, wishedTime, driven);
            }
        }
        CQvEVector3 lofted;
        bool loftedFound = false;
        float range = 0.0f;
        if (d.m_bAllowBouncePass || (d.m_bAllowFastPass && !drivenFound))
        {
            for (int32_t i = 0; i < 5 && !loftedFound; ++i)
            {
                const float step = 0.0027499944f;
                range = distance3d * (0.689f + step * static_cast<float>(i) + RandomRange(0.0f, step));
                loftedFound = SolveLoftedPass(target, range, kLoftedLow, kLoftedHigh, d, wishedTime, 1.0f, lofted);
            }
        }
        if (loftedFound)
        {
            chosen = lofted;
            LogPrintf(">>>>Pase con bote con distancia %f, tiempo %f, angulo minimo %f, angulo maximo %f, y rango %f\n",
                      distance3d, wishedTime, 5.0, 55.0, range);
        }
        else if (drivenFound)
        {
            chosen = driven;
            LogPrintf(">>>>Pase rapido con distancia %f, tiempo %f y rango %f\n", distance3d, wishedTime, lift);
        }
        else
            LogPrintf(">>>>Pase de estimacion NO asignada con distancia %f, tiempo %f\n", distance3d, wishedTime);
        ResetFlight();
        m_tFlight.SetVelocity(chosen);
    }

    // 17-18. A launch that is not finite becomes none.
    if (!std::isfinite(m_tFlight.velocity.Length()))
    {
        LogPrintf("Intento de patear el balón a velocidad NaN o infinita!\n");
        m_tFlight.SetVelocity(CQvEVector3(0.0f, 0.0f, 0.0f));
    }
    const CQvEVector3& v = m_tFlight.velocity;
    LogPrintf("Balon pateado a vel %.02f %.02f\n", v.Length(), std::sqrt(v.x * v.x + v.z * v.z));
    m_fLastKickTime = now;
    m_tFlight.aimCorrection = CQvEVector3(0.0f, 0.0f, 0.0f);
    PredictPath();

    // 19. The finished trajectory is nudged through the target.
    const int32_t aim = m_tKick.m_iCheckKind;
    if (aim == CQvKickDesc::kAimOrdinary || aim == CQvKickDesc::kAimShotAtGoal)
    {
        CQvEVector3 nearest = GetPosition();
        float best = (nearest - target).LengthSq();
        for (uint32_t i = 0; i + 1 < m_arrPath.count; ++i)
        {
            const CQvEVector3 c = ClosestOnSegment(m_arrPath[i], m_arrPath[i + 1], target);
            const float dsq = (c - target).LengthSq();
            if (dsq < best)
            {
                best = dsq;
                nearest = c;
            }
        }
        CQvEVector3 correction = target - nearest;
        if (!QvBallIsShootOut())
        {
            CQvEVector3 r;
            do
            {
                r = CQvEVector3(RandomRange(-0.05f, 0.05f), RandomRange(-0.05f, 0.05f), RandomRange(-0.05f, 0.05f));
            } while (r.LengthSq() > 0.0025f);
            correction += r;
        }
        m_tFlight.aimCorrection = correction;
        PredictPath();
    }
    m_bTouched = true;
    return aim;
}

CQvKickDesc CQvBall::MakeThroughPass(CQvSoccerPlayer* passer, CQvSoccerPlayer* receiver, bool flag) const
{
    CQvKickDesc d;
    d.m_pReceiver = receiver;
    d.m_iTrajectoryMode = CQvKickDesc::kLob;
    d.m_sAnimation = "PASS";
    if (!passer || !receiver)
        return d;
    const CQvEVector3 at = receiver->GetPosition();
    CQvEVector3 run;
    receiver->ProbeFreeDirection(run, 25.0f, 0);
    const CQvEVector3 probe = at + run * 20.0f;
    if (flag)
        run = receiver->GetRunDirection(probe);
    // A unit direction is kept; "no direction" means toward the goal his side attacks.
    if (run.Length() < 0.99f)
    {
        const bool side1 = receiver->m_pTeam && receiver->m_pTeam->GetDefendedSide() == 1;
        run = CQvEVector3(0.0f, 0.0f, side1 ? 1.0f : -1.0f);
    }
    float length = 0.0f;
    run.NormalizeKeepLength(length);
    const float a = ApproxSqrt(passer->GetRatio(4, false)) * kSin45 * 1.75f / m_fGravity;
    run *= a * ApproxSqrt(receiver->GetRatio(4, false));
    d.m_vVelocity =
        ComputeLaunchVelocity(passer->GetPosition(), at, (at - passer->GetPosition()).Length(), 45.0f * kDegree);
    const CQvCamp* camp = QvBallCamp();
    d.m_vTarget = camp && camp->m_pCorners ? camp->ClampToPitch(at + run, 5.0f) : at + run;
    return d;
}

CQvEVector3 CQvBall::GetThroughPassTarget(CQvSoccerPlayer* passer, CQvSoccerPlayer* receiver, bool flag) const
{
    return MakeThroughPass(passer, receiver, flag).m_vTarget;
}
