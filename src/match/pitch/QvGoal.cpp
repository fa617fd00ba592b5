#include "match/pitch/QvGoal.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "audio/QvESoundManager.h"
#include "core/QvECrc32.h"
#include "core/QvEProfiler.h"
#include "match/QvCommentaryManager.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvGoalModel.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/states/QvMatchStates.h"
#include "scene/QvE3DObject.h"
#include "scene/QvEScene.h"

namespace {

constexpr float kHalfLengthGoal = 52.45f;
constexpr int32_t kShootOutGoal = 4;

float ClockTimeGoal() { return g_pMatchClock ? g_pMatchClock->GetTime() : 0.0f; }

// Offers a contact to the record: a deeper one replaces a shallower one.
void OfferContact(CQvEHitInfo& hit, float depth, const CQvEVector3& point, const CQvEVector3& normal)
{
    if (!UpdateMaxFlagged(hit, depth))
        return;
    hit.m_vPoint = point;
    hit.m_vPlane = CQvEVector4(normal.x, normal.y, normal.z, 0.0f);
    hit.m_uFlags &= ~(QV_HIT_UNIT_NORMAL | QV_HIT_PLANE);
}

// The ball's sphere at four points of its last movement; the first sub-step
// with a contact ends the sweep.
template <class TTest> bool Sweep(const SQvGoalBall& ball, TTest test)
{
    for (float t = 0.25f; t <= 1.05f; t += 0.25f)
    {
        CQvEVector3 centre;
        centre.Lerp(ball.previous, ball.position, t);
        if (test(centre))
            return true;
    }
    return false;
}

// What the match's ball tells the goals.
bool ReadBall(SQvGoalBall& out)
{
    CQvBall* ball = g_pBall;
    if (!ball)
        return false;
    out.position = ball->GetPosition();
    out.radius = ball->m_fRadius;
    out.previous = ball->m_vPrevPosition;
    out.velocity = ball->m_tFlight.velocity;
    out.speed = ball->m_fSpeed;
    out.kickOrigin = ball->m_vKickOrigin;
    const CQvSoccerPlayer* owner = ball->GetOwner();
    out.ownerKicking = owner && (owner->m_bPassPending || owner->m_bShotPending);
    const float m = 2.0f * out.radius;
    out.v = (kHalfLengthGoal + m - out.position.z) / (2.0f * kHalfLengthGoal + 2.0f * m);
    out.shot = ball->GetKickState() == 1;
    return true;
}

} // namespace

// ---- bars ----

const char* const CQvGoalBar::s_aSoundNames[3] = {"Balon_Vs_Porteria_Debil", "Balon_Vs_porteria_Medio",
                                                  "Balon_Vs_Porteria_Fuerte"};

CQvGoalBar::CQvGoalBar(CQvGoal* goal, int32_t kind) : m_pGoal(goal), m_iKind(kind)
{
    for (int i = 0; i < 3; ++i)
        m_aSounds[i].Load(s_aSoundNames[i]);
}

void CQvGoalBar::SetAxis(const CQvEVector3& start, const CQvEVector3& end)
{
    m_tSegment = SSegment3D(start, end);
    m_fRadius = kRadius;
    m_vDirection = end - start;
    m_vDirection.NormalizeKeepLength(m_fLength);
}

int32_t CQvGoalBar::SoundForSpeed(float speed)
{
    if (speed < 10.0f)
        return 0;
    if (speed < 20.0f)
        return 1;
    return 2;
}

bool CQvGoalBar::IntersectSphere(const CQvEVector3& centre, float radius, CQvEHitInfo& hit) const
{
    CQvEVector3 p;
    m_tSegment.ClosestPoint(centre, p);
    const float d2 = (centre - p).LengthSq();
    const float reach = m_fRadius + radius;
    if (reach * reach <= d2)
        return false;
    OfferContact(hit, reach - std::sqrt(d2), p, centre - p);
    return true;
}

void CQvGoalBar::CommentCodes(int32_t kind, bool shot, bool far, bool randomBit, const char* codes[2])
{
    codes[1] = nullptr;
    if (kind == CROSSBAR)
    {
        codes[0] = "RD8LAR";
        if (far)
            codes[1] = "RD36CO";
        else if (shot)
            codes[1] = randomBit ? "RD17CO" : "RD27CO";
        return;
    }
    codes[0] = "RD8POS";
    codes[1] = far ? "RD36CO" : shot ? "RD26CO" : "RD16CO";
}

void CQvGoalBar::Update(float, const SQvGoalBall& ball)
{
    if (ball.ownerKicking)
        return;
    CQvEHitInfo hit;
    hit.Init();
    if (!Sweep(ball, [&](const CQvEVector3& c) { return IntersectSphere(c, ball.radius, hit); }))
        return;
    const bool far = (ball.position - ball.kickOrigin).LengthSq() > 400.0f;

    SQvGoalContact contact;
    contact.normal = hit.GetNormal();
    contact.strength = 0.3f;
    contact.soundIndex = SoundForSpeed(ball.speed);
    contact.sound = m_aSounds[contact.soundIndex];
    contact.bar = this;
    m_pGoal->AddContact(contact);
    m_fLastHitTime = ClockTimeGoal();

    const int32_t period = g_pQvnSimMain ? g_pQvnSimMain->m_iPeriod : 0;
    if (ball.shot && g_pQvMatchGameState && g_pSoundManager)
    {
        // The home team defends side 1's goal in periods 0 and 2, so the
        // visitors' own goal is side 0's then.
        const bool visitorsGoalIsSide0 = period == 0 || period == 2;
        CQvEEffectHandle& crowd = g_pQvMatchGameState->m_hGoalSound;
        crowd.Release();
        crowd = g_pSoundManager->PlaySound(
            (ball.v <= 0.5f) == visitorsGoalIsSide0 ? "falla_gol_local" : "falla_gol_visitante", 1.0f);
    }
    if (period == kShootOutGoal || !g_pCommentaryManager)
        return;
    const char* codes[2];
    CommentCodes(m_iKind, ball.shot, far, m_iKind == CROSSBAR && !far && ball.shot && RandomBit() == 1, codes);
    for (const char* code : codes)
        if (code)
            g_pCommentaryManager->AddComment(CQvCommentaryMessage(code));
}

// ---- nets ----

CQvGoalNet::CQvGoalNet(CQvGoal* goal, int32_t kind) : m_pGoal(goal), m_iKind(kind)
{
    m_tSound.Load("Balon_Vs_Red");
    const CQvEVector3& o = goal->GetPosition();
    const float w = CQvGoal::kHalfWidth, c = kHalfThickness, h = CQvGoal::kHeight;
    // Behind the line is +z at side 0, -z at side 1.
    const float behind = goal->GetSide() == 0 ? 1.0f : -1.0f;
    auto depth = [&](float from, float to) {
        const float a = o.z + behind * from, b = o.z + behind * to;
        m_vMin.z = std::min(a, b);
        m_vMax.z = std::max(a, b);
    };
    m_vMin.y = o.y;
    m_vMax.y = o.y + h;
    switch (kind)
    {
    case ROOF:
        m_vMin.x = o.x - w;
        m_vMax.x = o.x + w;
        m_vMin.y = o.y + h - c;
        m_vMax.y = o.y + h + c;
        depth(0.0f, CQvGoal::kDepth);
        break;
    case BACK:
        m_vMin.x = o.x - w;
        m_vMax.x = o.x + w;
        depth(CQvGoal::kDepth, 2.65f);
        break;
    default:
    {
        // Kind 2 stands at -x for side 1 and at +x for side 0; kind 3 opposite.
        const float sideX = (kind == SIDE_A) == (goal->GetSide() == 1) ? -w : w;
        m_vMin.x = o.x + sideX - c;
        m_vMax.x = o.x + sideX + c;
        depth(0.0f, CQvGoal::kDepth);
        break;
    }
    }
}

bool CQvGoalNet::IntersectSphere(const CQvEBox& box, const CQvEVector3& c, float r, CQvEHitInfo& hit)
{
    const bool inside = c.x >= box.min.x && c.x <= box.max.x && c.y >= box.min.y && c.y <= box.max.y &&
                        c.z >= box.min.z && c.z <= box.max.z;
    if (!inside)
    {
        const CQvEVector3 q(std::clamp(c.x, box.min.x, box.max.x), std::clamp(c.y, box.min.y, box.max.y),
                            std::clamp(c.z, box.min.z, box.max.z));
        const float d2 = (c - q).LengthSq();
        if (r * r <= d2)
            return false;
        OfferContact(hit, r - std::sqrt(d2), q, c - q);
        return true;
    }
    // Inside: out through the nearest face, weighting each axis by how near
    // its face is.
    float weights[3];
    const float cs[3] = {c.x, c.y, c.z}, mins[3] = {box.min.x, box.min.y, box.min.z},
                maxs[3] = {box.max.x, box.max.y, box.max.z};
    for (int i = 0; i < 3; ++i)
    {
        const float toMin = cs[i] - mins[i], toMax = maxs[i] - cs[i];
        const float distance = toMax > toMin ? -toMin : toMax;
        const float sign = distance < 0.0f ? -1.0f : 1.0f;
        weights[i] = sign / (distance * distance + 1e-6f);
    }
    CQvEVector3 n(weights[0], weights[1], weights[2]);
    const float length = n.Length();
    n = length > 1e-7f ? n / length : CQvEVector3(0.0f, 1.0f, 0.0f);
    // The far end lies outside, so entering from there is leaving from c.
    const CQvEVector3 far = c + n * (box.max - box.min).Length();
    CQvEVector3 exit = c;
    float fraction;
    if (!box.IntersectSegment(far, c, exit, fraction))
        exit = c;
    OfferContact(hit, (exit - c).Length() + r, exit, n);
    return true;
}

void CQvGoalNet::NetPush(const SQvGoalBall& ball, CQvEVector4& sphere, CQvEVector3& push)
{
    const float s = std::clamp(ball.speed * 0.013333334f, 0.0f, 0.2f);
    sphere = CQvEVector4(ball.position.x, ball.position.y, ball.position.z, s * 14.999999776f);
    push = ball.velocity * s;
}

void CQvGoalNet::Update(float, const SQvGoalBall& ball)
{
    const CQvEBox box(m_vMin, m_vMax);
    CQvEHitInfo hit;
    hit.Init();
    if (!Sweep(ball, [&](const CQvEVector3& c) { return IntersectSphere(box, c, ball.radius, hit); }))
        return;
    SQvGoalContact contact;
    contact.normal = hit.GetNormal();
    contact.strength = 0.1f;
    contact.sound = m_tSound;
    m_pGoal->AddContact(contact);
    if (std::fabs(ball.position.z) > std::fabs(m_pGoal->GetPosition().z) + 0.2f)
    {
        CQvEVector4 sphere;
        CQvEVector3 push;
        NetPush(ball, sphere, push);
        ApplyGoalNetPush(sphere, push, true);
    }
}

// ---- goal ----

CQvGoal::CQvGoal(int32_t side) : m_iSide(side), m_vPosition(0.0f, 0.0f, side == 0 ? 52.46f : -52.56f)
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (scene && CQvGoalModel::s_iType >= 0)
        m_pModel = dynamic_cast<CQvE3DObject*>(scene->CreateObject(CQvGoalModel::s_iType));
    if (m_pModel)
    {
        m_pModel->SetPosition(m_vPosition);
        CQvEQuaternion rotation;
        if (side == 0)
            rotation.FromAxisAngle(CQvEVector3(0.0f, 1.0f, 0.0f), 3.14159265f);
        m_pModel->SetRotation(rotation);
    }
    m_pLeftPost = new CQvGoalBar(this, CQvGoalBar::LEFT_POST);
    m_pRightPost = new CQvGoalBar(this, CQvGoalBar::RIGHT_POST);
    m_pCrossbar = new CQvGoalBar(this, CQvGoalBar::CROSSBAR);
    const int32_t netKinds[4] = {CQvGoalNet::BACK, CQvGoalNet::ROOF, CQvGoalNet::SIDE_B, CQvGoalNet::SIDE_A};
    for (int i = 0; i < 4; ++i)
        m_apNets[i] = new CQvGoalNet(this, netKinds[i]);

    const CQvEVector3& o = m_vPosition;
    const float w = kHalfWidth, h = kHeight;
    // Side 0 is seen from the other end: its posts swap.
    const float right = side == 1 ? w : -w;
    m_pRightPost->SetAxis(CQvEVector3(o.x + right, o.y, o.z), CQvEVector3(o.x + right, o.y + h, o.z));
    m_pLeftPost->SetAxis(CQvEVector3(o.x - right, o.y, o.z), CQvEVector3(o.x - right, o.y + h, o.z));
    m_pCrossbar->SetAxis(CQvEVector3(o.x + w, o.y + h, o.z), CQvEVector3(o.x - w, o.y + h, o.z));
}

CQvGoal::~CQvGoal()
{
    for (CQvGoalNet*& net : m_apNets)
    {
        delete net;
        net = nullptr;
    }
    delete m_pLeftPost;
    delete m_pRightPost;
    delete m_pCrossbar;
    // A pitch deleted after its match was unloaded: no scene frees the model.
    if (m_bModelDetached)
        delete m_pModel;
}

void CQvGoal::Start()
{
    for (CQvGoalBar* bar : {m_pLeftPost, m_pRightPost, m_pCrossbar})
        bar->m_fLastHitTime = -FLT_MAX;
    const CQvEVector3& post = m_pRightPost->m_tSegment.a;
    const float halfWidth = std::fabs(post.x);
    const float z0 = post.z, z1 = post.z * 1.05f;
    m_tMouthBox = CQvEBox(CQvEVector3(-halfWidth, 0.0f, std::min(z0, z1)),
                          CQvEVector3(halfWidth, m_pCrossbar->m_tSegment.a.y, std::max(z0, z1)));
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (scene && m_pModel)
    {
        if (!scene->ContainsObject(m_pModel))
            scene->AdoptObject(m_pModel);
        m_bModelDetached = false;
    }
}

void CQvGoal::Stop()
{
    if (CQvEScene* scene = CQvEScene::s_pCurrent; scene && m_pModel && scene->ContainsObject(m_pModel))
    {
        scene->RemoveObject(m_pModel);
        m_bModelDetached = true;
    }
}

void CQvGoal::Update(float dt)
{
    SQvGoalBall ball;
    if (ReadBall(ball))
        Update(dt, ball);
}

void CQvGoal::Update(float dt, const SQvGoalBall& ball)
{
    CQvEProfileScope scope("CQvGoal::Update");
    m_arrFrameContacts.SetCount(0);
    if (!(m_iSide == 1 ? ball.v > 0.98f : ball.v < 0.02f))
        return;
    m_pLeftPost->Update(dt, ball);
    m_pRightPost->Update(dt, ball);
    m_pCrossbar->Update(dt, ball);
    for (int i = 3; i >= 0; --i)
        m_apNets[i]->Update(dt, ball);
}

void CQvGoal::AddContact(const SQvGoalContact& contact)
{
    m_arrFrameContacts.Append(contact);
    if (CQvBall* ball = g_pBall)
    {
        ball->AddContact(CollisionEffect{contact.normal, contact.strength, contact.sound, nullptr, contact.bar});
        if (contact.bar)
            ball->m_fLastPostTime = QvBallClockTime();
    }
}

CQvGoalBar* CQvGoal::GetBar(int32_t kind) const
{
    switch (kind)
    {
    case CQvGoalBar::CROSSBAR: return m_pCrossbar;
    case CQvGoalBar::LEFT_POST: return m_pLeftPost;
    case CQvGoalBar::RIGHT_POST: return m_pRightPost;
    default: return nullptr;
    }
}

CQvGoalNet* CQvGoal::GetNet(int32_t kind) const
{
    for (CQvGoalNet* net : m_apNets)
        if (net && net->m_iKind == kind)
            return net;
    return nullptr;
}

CQvEVector3 CQvGoal::GetNearestGoalPoint(const CQvEVector3& point) const
{
    const CQvEVector3 candidates[3] = {m_pLeftPost->m_tSegment.a, m_pRightPost->m_tSegment.a, m_vPosition};
    return *std::min_element(std::begin(candidates), std::end(candidates), [&](const auto& a, const auto& b) {
        return (a - point).LengthSq() < (b - point).LengthSq();
    });
}

CQvEVector3 CQvGoal::GetFarthestGoalPoint(const CQvEVector3& point) const
{
    const CQvEVector3 candidates[3] = {m_pLeftPost->m_tSegment.a, m_pRightPost->m_tSegment.a, m_vPosition};
    return *std::max_element(std::begin(candidates), std::end(candidates), [&](const auto& a, const auto& b) {
        return (a - point).LengthSq() < (b - point).LengthSq();
    });
}

void CQvGoal::GetMouthBox(CQvEVector3& min, CQvEVector3& max) const
{
    min = m_tMouthBox.min;
    max = m_tMouthBox.max;
}

float CQvGoal::MouthDistanceSq(const CQvEVector3& point) const
{
    const float dx = point.x < m_tMouthBox.min.x   ? m_tMouthBox.min.x - point.x
                     : point.x > m_tMouthBox.max.x ? point.x - m_tMouthBox.max.x
                                                   : 0.0f;
    const float dy = point.y < m_tMouthBox.min.y   ? m_tMouthBox.min.y - point.y
                     : point.y > m_tMouthBox.max.y ? point.y - m_tMouthBox.max.y
                                                   : 0.0f;
    return dx * dx + dy * dy;
}
