// The play graph's nodes, arrival slots and the rules that turn a confirmed
// drag into links and orders.
#include "match/view/QvnTacticGraph.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "core/math/QvEGeometry.h"
#include "core/math/QvEGeometryHelpers.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

namespace {

constexpr float kDiagonal = 0.7071068f;
const CQvEVector3 kSlotDirections[CQvnBulletTimeNode::kSlotCount] = {
    {-1.0f, 0.0f, 0.0f}, {-kDiagonal, 0.0f, kDiagonal}, {0.0f, 0.0f, 1.0f},  {kDiagonal, 0.0f, kDiagonal},
    {1.0f, 0.0f, 0.0f},  {kDiagonal, 0.0f, -kDiagonal}, {0.0f, 0.0f, -1.0f}, {-kDiagonal, 0.0f, -kDiagonal},
};

const CQvEColor kPointColour(1.0f, 0.854902f, 0.105882f, 0.6f);
const CQvEColor kPassPointColour(1.0f, 0.0f, 0.0f, 0.6f);

// Order kinds and states the graph writes.
enum : int32_t
{
    ORDER_PASS = 0,
    ORDER_SHOT = 1,
    ORDER_MARK = 2,
    ORDER_GO_TO = 3,
    ORDER_WAIT = 4,
    ORDER_BALL = 5,
};
constexpr int32_t kReady = 0;
constexpr int32_t kWaiting = 1;

CQvEVector3 BallPosition() { return g_pBall ? g_pBall->GetPosition() : CQvEVector3(0.0f, 0.0f, 0.0f); }

CQvEVector3 BallGround()
{
    CQvEVector3 p = BallPosition();
    p.y = 0.0f;
    return p;
}

bool InsidePitch(const CQvEVector3& p)
{
    return g_pCamp && g_pCamp->m_pCorners && g_pCamp->IsInsidePitch(p.x, p.y, p.z);
}

bool KindIn(const CQvnBulletTimeNode* t, std::initializer_list<int32_t> kinds, bool noneFree = true)
{
    if (!t)
        return noneFree;
    return std::find(kinds.begin(), kinds.end(), t->GetKind()) != kinds.end();
}

// Which of the rules A to G a drag from s follows; 0 for none.
char RuleOf(const CQvnBulletTimeNode* s, bool fromHandle)
{
    if (!s)
        return 0;
    switch (s->GetKind())
    {
    case BTN_OWN_PLAYER: return s->HasMoveLink() ? 0 : 'A';
    case BTN_MOVE_POINT: return s->HasMoveLink() ? 0 : 'B';
    case BTN_OWN_HOLDER:
    case BTN_OWN_RECEIVER:
    case BTN_RECEIVE_POINT:
        if (fromHandle)
            return !s->HasMoveLink() && !s->HasBallLink() ? 'E' : 'F';
        if (s->HasMoveLink())
            return 0;
        return s->HasBallLink() ? 'D' : 'C';
    case BTN_BALL:
    case BTN_PASS_POINT: return 'G';
    default: return 0;
    }
}

} // namespace

// --- The node

CQvnBulletTimeNode::CQvnBulletTimeNode(int32_t kind, CQvSoccerPlayer* player, CQvnBulletTimeNode* back,
                                       CQvnBulletTimeNode* move, CQvnBulletTimeNode* ball, const CQvEVector3& position,
                                       SPlayerOrder* order, const CQvEColor& colour)
    : m_iKind(kind), m_pPlayer(player), m_pMoveLink(move), m_pBallLink(ball), m_pBackLink(back), m_vPosition(position),
      m_tColor(colour), m_pOrder(order), m_fCreationTime(QvMatchTime())
{
}

bool CQvnBulletTimeNode::operator==(const CQvnBulletTimeNode& o) const
{
    return m_iKind == o.m_iKind && m_pPlayer == o.m_pPlayer && m_pMoveLink == o.m_pMoveLink &&
           m_pBallLink == o.m_pBallLink && m_pBackLink == o.m_pBackLink && m_vPosition == o.m_vPosition &&
           m_pOrder == o.m_pOrder && m_tColor == o.m_tColor && m_arrUsedSlots == o.m_arrUsedSlots &&
           m_arrContinuations == o.m_arrContinuations && m_arrArrivals == o.m_arrArrivals &&
           m_fCreationTime == o.m_fCreationTime;
}

bool CQvnBulletTimeNode::IsPlayerKind() const
{
    return m_iKind == BTN_OWN_PLAYER || m_iKind == BTN_OWN_HOLDER || m_iKind == BTN_OWN_RECEIVER ||
           m_iKind == BTN_RIVAL || m_iKind == BTN_RIVAL_HOLDER;
}

bool CQvnBulletTimeNode::IsBallHolder() const { return IsOwnBallHolder() || m_iKind == BTN_RIVAL_HOLDER; }

bool CQvnBulletTimeNode::IsOwnBallHolder() const
{
    return m_iKind == BTN_OWN_HOLDER || m_iKind == BTN_OWN_RECEIVER || m_iKind == BTN_RECEIVE_POINT;
}

CQvEVector3 CQvnBulletTimeNode::GetDrawPosition(bool addOffset, float offset) const
{
    CQvEVector3 p = m_vPosition;
    if (IsPlayerKind() && m_pPlayer)
        p = m_pPlayer->GetPosition();
    else if (m_iKind == BTN_BALL)
        p = g_pBall ? BallGround() : m_vPosition;
    if (addOffset)
        p.x += offset;
    return p;
}

CQvEVector3 CQvnBulletTimeNode::GetTargetPoint(bool byArrival, const CQvnBulletTimeNode* arriving) const
{
    if (byArrival)
    {
        for (const auto& a : m_arrArrivals)
            if (a.first == arriving)
                return a.second;
        return GetTargetPoint(false, nullptr);
    }
    if (m_iKind == BTN_PASS_POINT || !g_pBall)
        return m_vPosition;
    return BallGround();
}

CQvEVector3 CQvnBulletTimeNode::SlotPoint(const CQvEVector3& centre, int32_t i)
{
    return centre + kSlotDirections[i] * kSlotRadius;
}

void CQvnBulletTimeNode::AddArrival(CQvnBulletTimeNode* arriving, const CQvEVector3& slot, int32_t index)
{
    if (!IsArrival(arriving))
        m_arrArrivals.emplace_back(arriving, slot);
    m_arrUsedSlots.insert(m_arrUsedSlots.begin(), index);
}

bool CQvnBulletTimeNode::IsArrival(const CQvnBulletTimeNode* node) const
{
    for (const auto& a : m_arrArrivals)
        if (a.first == node)
            return true;
    return false;
}

CQvnBulletTimeNode* CQvnBulletTimeNode::GetArrivalAt(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_arrArrivals.size() ? m_arrArrivals[index].first : nullptr;
}

int32_t CQvnBulletTimeNode::GetArrivalIndexAt(const CQvEVector3& point) const
{
    for (size_t i = 0; i < m_arrArrivals.size(); ++i)
        if (m_arrArrivals[i].second == point)
            return static_cast<int32_t>(i);
    return -1;
}

void CQvnBulletTimeNode::SetArrivalPoint(const CQvnBulletTimeNode* arriving, const CQvEVector3& point)
{
    for (auto& a : m_arrArrivals)
        if (a.first == arriving)
            a.second = point;
}

void CQvnBulletTimeNode::ChooseArrivalSlot(const CQvEVector3& from, CQvEVector3& slot, int32_t& index) const
{
    const CQvEVector3 c = GetTargetPoint(false, nullptr);
    CQvEVector3 slots[kSlotCount];
    std::vector<int32_t> free;
    for (int32_t i = 0; i < kSlotCount; ++i)
    {
        slots[i] = SlotPoint(c, i);
        if (std::find(m_arrUsedSlots.begin(), m_arrUsedSlots.end(), i) == m_arrUsedSlots.end())
            free.push_back(i);
    }
    // Where the run meets the approach circle, in the pitch plane (u = z, v = -x).
    // A run that starts inside the circle never crosses it: its start counts.
    CQvEVector3 approach = from;
    CQvEVector2 first(0.0f, 0.0f), second(0.0f, 0.0f);
    const CQvESegment2Ex run(CQvEVector2(from.z, -from.x), CQvEVector2(c.z, -c.x));
    if (run.IntersectCircle(CQvEVector2(c.z, -c.x), kApproachRadius, first, second) > 0)
        approach = CQvEVector3(-first.y, 0.0f, first.x);
    slot = CQvEVector3(0.0f, 0.0f, 0.0f);
    float best = FLT_MAX;
    bool found = false;
    for (int32_t i : free)
    {
        const float d = (slots[i] - approach).LengthSq();
        if (!found || d < best)
        {
            best = d;
            slot = slots[i];
            found = true;
        }
    }
    index = kSlotCount;
    for (int32_t i = 0; found && i < kSlotCount; ++i)
        if (slots[i] == slot)
        {
            index = i;
            break;
        }
}

void CQvnBulletTimeNode::FollowBall(const CQvEVector3& ball)
{
    if (m_iKind != BTN_BALL)
        return;
    m_vPosition = ball;
    m_arrUsedSlots.clear();
    for (auto& a : m_arrArrivals)
    {
        CQvEVector3 slot;
        int32_t index = kSlotCount;
        ChooseArrivalSlot(a.first ? a.first->GetDrawPosition(false, 0.0f) : ball, slot, index);
        m_arrUsedSlots.push_back(index);
        a.second = slot;
    }
}

void CQvnBulletTimeNode::SetContinuation(CQvnBulletTimeNode* arriving, CQvnBulletTimeNode* next)
{
    for (auto& c : m_arrContinuations)
        if (c.first == arriving)
        {
            c.second = next;
            return;
        }
    m_arrContinuations.emplace_back(arriving, next);
}

bool CQvnBulletTimeNode::HasContinuation(const CQvnBulletTimeNode* arriving) const
{
    for (const auto& c : m_arrContinuations)
        if (c.first == arriving)
            return c.second != nullptr;
    return false;
}

// --- Picking candidates

const CQvFieldPointSorting* FindNearestFieldPoint(const std::vector<CQvFieldPointSorting>& candidates,
                                                  const CQvEVector3& point)
{
    const CQvFieldPointSorting* nearest = nullptr;
    float best = FLT_MAX;
    for (const CQvFieldPointSorting& c : candidates)
    {
        const float d = (c.m_vPosition - point).LengthSq();
        if (!nearest || d < best)
        {
            best = d;
            nearest = &c;
        }
    }
    return nearest;
}

SPlayerOrder* FindPassOrder(CQvSoccerPlayer* player, const CQvEVector3& point)
{
    if (!player || !player->m_pTeam)
        return nullptr;
    return player->m_pTeam->FindTeamMessageAtPoint(player->m_lstQueuedMessages, point);
}

// --- The manager

CQvnTacticGraphManager::CQvnTacticGraphManager() { Reset(); }

void CQvnTacticGraphManager::Reset()
{
    m_pTeam = nullptr;
    m_pSelected = m_pHovered = nullptr;
    m_vCursor = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_bDragFromHandle = m_bHoverOnHandle = m_bHoverOnSlot = false;
    m_iHoveredSlot = -1;
    m_lstNodes.clear();
    m_mapPassPoints.clear();
}

CQvnBulletTimeNode* CQvnTacticGraphManager::AddNode(const CQvnBulletTimeNode& node)
{
    m_lstNodes.push_back(node);
    return &m_lstNodes.back();
}

CQvnBulletTimeNode* CQvnTacticGraphManager::FindStoredNode(const CQvnBulletTimeNode& node)
{
    for (CQvnBulletTimeNode& n : m_lstNodes)
        if (n == node)
            return &n;
    return nullptr;
}

void CQvnTacticGraphManager::ClearSelection()
{
    m_pSelected = m_pHovered = nullptr;
    m_bDragFromHandle = m_bHoverOnHandle = false;
}

CQvnBulletTimeNode* CQvnTacticGraphManager::FindNodeOfKind(int32_t kind) const
{
    for (const CQvnBulletTimeNode& n : m_lstNodes)
        if (n.GetKind() == kind)
            return const_cast<CQvnBulletTimeNode*>(&n);
    return nullptr;
}

void CQvnTacticGraphManager::AddPassPointFor(CQvSoccerPlayer* player, CQvnBulletTimeNode* point)
{
    m_mapPassPoints[player].push_back(point);
}

float CQvnTacticGraphManager::GetLatestPassPointTime(CQvSoccerPlayer* player)
{
    float latest = -FLT_MAX;
    for (const CQvnBulletTimeNode* n : m_mapPassPoints[player])
        latest = std::max(latest, n->GetCreationTime());
    return latest;
}

bool CQvnTacticGraphManager::IsLatestPassPointFor(CQvSoccerPlayer* player, const CQvnBulletTimeNode* point)
{
    return point && point->GetKind() == BTN_PASS_POINT && point->GetCreationTime() > GetLatestPassPointTime(player);
}

bool CQvnTacticGraphManager::IsReceiverAtPassPoint(const CQvSoccerPlayer* player) const
{
    for (const CQvnBulletTimeNode& n : m_lstNodes)
        if (n.GetKind() == BTN_PASS_POINT)
            for (const auto& a : n.m_arrArrivals)
                if (a.first && a.first->GetPlayer() == player)
                    return true;
    return false;
}

float CQvnTacticGraphManager::GetEarliestReceiveTime(const CQvSoccerPlayer* player) const
{
    float earliest = FLT_MAX;
    for (const CQvnBulletTimeNode& n : m_lstNodes)
        if (n.GetKind() == BTN_PASS_POINT)
            for (const auto& a : n.m_arrArrivals)
                if (a.first && a.first->GetPlayer() == player)
                    earliest = std::min(earliest, n.GetCreationTime());
    return earliest;
}

bool CQvnTacticGraphManager::IsFreeDrop(const CQvnBulletTimeNode* s, const CQvnBulletTimeNode* t, bool fromHandle) const
{
    switch (RuleOf(s, fromHandle))
    {
    case 'A': return KindIn(t, {1, 4, 5, 6});
    case 'B': return KindIn(t, {0, 1, 4, 5, 6, 7});
    case 'C': return true;
    case 'D':
        if (s->GetKind() == BTN_OWN_HOLDER)
            return KindIn(t, {0, 1, 5, 6});
        if (s->GetKind() == BTN_OWN_RECEIVER)
            return t == nullptr;
        return KindIn(t, {0, 1, 2, 4, 5, 6});
    case 'E':
        if (s->GetKind() == BTN_OWN_HOLDER)
            return KindIn(t, {3, 5, 6, 7});
        return KindIn(t, {2, 3, 4, 5, 6, 7});
    case 'G':
        if (s->GetKind() == BTN_BALL)
            return KindIn(t, {3, 4, 5, 6, 7});
        return m_bHoverOnSlot ? KindIn(t, {0, 1, 4, 5, 6, 7}) : KindIn(t, {2, 3, 4, 5, 6, 7});
    default: return false;
    }
}

CQvnBulletTimeNode* CQvnTacticGraphManager::ResolvePassTarget(const CQvnBulletTimeNode* s, CQvnBulletTimeNode* t) const
{
    if (!s || !t)
        return nullptr;
    const bool passer = s->IsOwnBallHolder() || (s->IsBallTarget() && !m_bHoverOnSlot);
    if (!passer || !t->IsOwnWithoutBall() || !t->HasMoveLink())
        return nullptr;
    // With a slot hovered the walk starts from the source's arrival there,
    // which an own holder never has.
    if (m_bHoverOnSlot)
        return nullptr;
    CQvnBulletTimeNode* n = t;
    while (n->GetKind() == BTN_MOVE_POINT && n->HasMoveLink())
        n = n->GetMoveLink();
    return n->GetKind() == BTN_MOVE_POINT && !n->HasMoveLink() ? n : nullptr;
}

CQvnBulletTimeNode* CQvnTacticGraphManager::NewPoint(int32_t kind, CQvSoccerPlayer* player, CQvnBulletTimeNode* s)
{
    const CQvEColor& colour = kind == BTN_PASS_POINT ? kPassPointColour : kPointColour;
    return AddNode(CQvnBulletTimeNode(kind, player, s, nullptr, nullptr, m_vCursor, nullptr, colour));
}

SPlayerOrder* CQvnTacticGraphManager::AddPlayerOrder(CQvSoccerPlayer* player, CQvSoccerPlayer* target,
                                                     const CQvEVector3& point, int32_t kind, float parameter,
                                                     int32_t state)
{
    if (!player)
        return nullptr;
    return player->QueueNodeMessage(SPlayerOrder(target, point, kind, parameter, state, player));
}

SPlayerOrder* CQvnTacticGraphManager::AddTeamOrder(CQvSoccerPlayer* target, const CQvEVector3& point, int32_t kind,
                                                   int32_t state)
{
    if (!m_pTeam)
        return nullptr;
    return m_pTeam->PushQueuedMessage(SPlayerOrder(target, point, kind, 0.0f, state, nullptr));
}

void CQvnTacticGraphManager::JoinBall(CQvnBulletTimeNode* s, CQvnBulletTimeNode* t)
{
    s->m_pMoveLink = t;
    CQvEVector3 slot;
    int32_t index = 0;
    t->ChooseArrivalSlot(s->GetDrawPosition(false, 0.0f), slot, index);
    t->AddArrival(s, slot, index);
    AddPlayerOrder(s->GetPlayer(), nullptr, CQvEVector3(0.0f, 0.0f, 0.0f), ORDER_BALL, 0.0f, kReady);
}

void CQvnTacticGraphManager::JoinPassPoint(CQvnBulletTimeNode* a, CQvnBulletTimeNode* t, CQvnBulletTimeNode* s,
                                           bool continuation, SPlayerOrder* x)
{
    // A run from s itself; a continuation keeps s's own links.
    if (!continuation)
        s->m_pMoveLink = t;
    const bool wasEmpty = !t->HasArrivals();
    CQvEVector3 slot;
    int32_t index = 0;
    t->ChooseArrivalSlot(s->GetDrawPosition(false, 0.0f), slot, index);
    t->AddArrival(a, slot, index);
    CQvSoccerPlayer* player = a->GetPlayer();
    const CQvEVector3 none(0.0f, 0.0f, 0.0f);
    SPlayerOrder* r1 = AddPlayerOrder(player, nullptr, slot, ORDER_GO_TO, 0.0f, kReady);
    SPlayerOrder* r2 = AddPlayerOrder(player, nullptr, slot, ORDER_WAIT, 0.0f, kWaiting);
    SPlayerOrder* r3 = AddPlayerOrder(player, nullptr, none, ORDER_BALL, 0.0f, kWaiting);
    if (!continuation)
    {
        const CQvnBulletTimeNode* p = t->GetBackLink();
        x = !p ? nullptr : p->GetPlayer() ? FindPassOrder(p->GetPlayer(), t->GetPosition()) : p->GetOrder();
    }
    if (x && player)
    {
        x->m_lstFollowUps.push_back(r2);
        x->m_lstFollowUps.push_back(r3);
        x->m_lstPrerequisites.push_back(r1);
        x->m_lstDependents.push_back(r2);
        x->m_lstDependents.push_back(r3);
    }
    AddPassPointFor(player, t);
    if (x && player)
    {
        if (wasEmpty)
            x->m_lstReceivers.clear();
        x->m_lstReceivers.push_back(player);
    }
}

void CQvnTacticGraphManager::AfterTeamOrder(CQvnBulletTimeNode* s)
{
    if (s->GetKind() != BTN_PASS_POINT)
        return;
    CQvnBulletTimeNode* p = s->GetBackLink();
    if (!p)
        return;
    if (p->IsBallTarget())
    {
        if (p->GetOrder() && s->GetOrder())
            p->GetOrder()->m_lstFollowUps.push_back(s->GetOrder());
    }
    else if (p->IsOwnBallHolder())
    {
        SPlayerOrder* pass = FindPassOrder(p->GetPlayer(), s->GetPosition());
        SPlayerOrder* last = m_pTeam ? m_pTeam->GetLastTeamMessage() : nullptr;
        if (pass && last)
            pass->m_lstFollowUps.push_back(last);
    }
}

void CQvnTacticGraphManager::ConfirmLink()
{
    CQvnBulletTimeNode* s = m_pSelected;
    CQvnBulletTimeNode* t = m_pHovered;
    if (m_lstNodes.empty() || !s || (!t && !InsidePitch(m_vCursor)) || s == t)
        return;
    const bool free = IsFreeDrop(s, t, m_bDragFromHandle);
    if (CQvnBulletTimeNode* r = ResolvePassTarget(s, t))
        t = r;
    const CQvEVector3 none(0.0f, 0.0f, 0.0f);
    CQvSoccerPlayer* player = s->GetPlayer();
    const int32_t tk = t ? t->GetKind() : -1;

    switch (RuleOf(s, m_bDragFromHandle))
    {
    case 'A':
    case 'B':
    case 'D':
    {
        const char rule = RuleOf(s, m_bDragFromHandle);
        if (free)
        {
            s->m_pMoveLink = NewPoint(BTN_MOVE_POINT, player, s);
            AddPlayerOrder(player, nullptr, m_vCursor, ORDER_GO_TO, 0.0f, kReady);
        }
        else if (tk == BTN_RIVAL && rule != 'B')
        {
            // A holder who marks after his pass keeps at it for good.
            AddPlayerOrder(player, t->GetPlayer(), none, ORDER_MARK, rule == 'D' ? FLT_MAX : 0.0f, kReady);
            s->m_pMoveLink = t;
            t->m_pBackLink = s;
        }
        else if (tk == BTN_RIVAL_HOLDER && rule == 'A')
        {
            AddPlayerOrder(player, nullptr, none, ORDER_BALL, 0.0f, kReady);
            s->m_pMoveLink = t;
            t->m_pBackLink = s;
        }
        else if (tk == BTN_BALL && rule != 'D' && t->HasFreeSlot())
            JoinBall(s, t);
        else if (tk == BTN_PASS_POINT && t->HasFreeSlot() && IsLatestPassPointFor(player, t))
            JoinPassPoint(s, t, s, false, nullptr);
        break;
    }
    case 'C':
        s->m_pMoveLink = NewPoint(BTN_RECEIVE_POINT, player, s);
        AddPlayerOrder(player, nullptr, m_vCursor, ORDER_GO_TO, 0.0f, kReady);
        break;
    case 'E':
        if (free)
        {
            s->m_pBallLink = NewPoint(BTN_PASS_POINT, nullptr, s);
            AddPlayerOrder(player, nullptr, m_vCursor, ORDER_PASS, 0.0f, kReady);
        }
        else if (t && !t->HasMoveLink() &&
                 (tk == BTN_OWN_PLAYER ||
                  (tk == BTN_MOVE_POINT && (!IsReceiverAtPassPoint(t->GetPlayer()) ||
                                            GetEarliestReceiveTime(t->GetPlayer()) > s->GetCreationTime()))))
        {
            AddPlayerOrder(player, t->GetPlayer(), none, ORDER_PASS, 0.0f, kReady);
            t->SetKind(tk == BTN_OWN_PLAYER ? BTN_OWN_RECEIVER : BTN_RECEIVE_POINT);
            s->m_pBallLink = t;
            t->m_pBackLink = s;
        }
        else if (tk == BTN_GOAL)
        {
            AddPlayerOrder(player, nullptr, none, ORDER_SHOT, 0.0f, kReady);
            s->m_pBallLink = t;
            t->m_pBackLink = s;
        }
        break;
    case 'G':
        if (s->HasBallLink() && !m_bHoverOnSlot)
            break;
        if (m_bHoverOnSlot)
        {
            CQvnBulletTimeNode* e = s->GetArrivalAt(m_iHoveredSlot);
            if (s->HasContinuation(e))
                break;
            if (free)
            {
                CQvSoccerPlayer* runner = e ? e->GetPlayer() : nullptr;
                CQvnBulletTimeNode* m = NewPoint(BTN_MOVE_POINT, runner, s);
                AddPlayerOrder(runner, nullptr, m_vCursor, ORDER_GO_TO, 0.0f, kReady);
                // Without an arrival there is nobody to continue.
                if (e)
                    s->SetContinuation(e, m);
            }
            else if (e && tk == BTN_PASS_POINT && t->HasFreeSlot() && IsLatestPassPointFor(e->GetPlayer(), t))
            {
                s->SetContinuation(e, t);
                JoinPassPoint(e, t, s, true, s->GetOrder());
            }
            break;
        }
        if (free)
        {
            s->m_pBallLink = NewPoint(BTN_PASS_POINT, nullptr, s);
            s->m_pOrder = AddTeamOrder(nullptr, m_vCursor, ORDER_PASS, s->GetKind() == BTN_BALL ? kReady : kWaiting);
            AfterTeamOrder(s);
        }
        else if (tk == BTN_OWN_PLAYER || tk == BTN_MOVE_POINT)
        {
            t->SetKind(tk == BTN_OWN_PLAYER ? BTN_OWN_RECEIVER : BTN_RECEIVE_POINT);
            s->m_pBallLink = t;
            t->m_pBackLink = s;
            s->m_pOrder = AddTeamOrder(t->GetPlayer(), m_vCursor, ORDER_PASS, kWaiting);
            AfterTeamOrder(s);
        }
        else if (tk == BTN_GOAL)
        {
            s->m_pBallLink = t;
            t->m_pBackLink = s;
            s->m_pOrder = AddTeamOrder(nullptr, none, ORDER_SHOT, kWaiting);
            AfterTeamOrder(s);
        }
        break;
    default: break;
    }
}

// --- Picking

CQvnBulletTimeNode* CQvnTacticGraphManager::PickNode(const SSegment3D& segment, const CQvEVector3& ground)
{
    if (m_lstNodes.empty())
        return nullptr;
    m_bHoverOnHandle = false;
    if (!m_bHoverOnSlot)
        m_iHoveredSlot = -1;
    auto endSlotMode = [this] {
        m_bHoverOnSlot = false;
        m_iHoveredSlot = -1;
    };
    std::vector<CQvFieldPointSorting> candidates;
    CQvnBulletTimeNode* goal = nullptr;
    for (CQvnBulletTimeNode& n : m_lstNodes)
    {
        switch (n.GetKind())
        {
        case BTN_GOAL: goal = &n; continue;
        case BTN_BALL:
            // The ball wins whenever the ray passes within a metre of it.
            if (g_pBall && segment.DistanceSq(BallPosition()) < kBallPickRadius * kBallPickRadius)
            {
                if (m_bHoverOnSlot)
                    endSlotMode();
                return &n;
            }
            break;
        case BTN_OWN_HOLDER:
        case BTN_OWN_RECEIVER:
        case BTN_RECEIVE_POINT:
            candidates.emplace_back(&n, CQvFieldPointSorting::BODY, n.GetDrawPosition(false, 0.0f));
            candidates.emplace_back(&n, CQvFieldPointSorting::HANDLE, n.GetDrawPosition(true, kHandleOffset));
            continue;
        case BTN_PASS_POINT: break;
        default: candidates.emplace_back(&n, CQvFieldPointSorting::BODY, n.GetDrawPosition(false, 0.0f)); continue;
        }
        // The ball missed, and pass points: the body, then each arrival's slot.
        candidates.emplace_back(&n, CQvFieldPointSorting::BODY, n.GetTargetPoint(false, nullptr));
        for (const auto& a : n.m_arrArrivals)
            candidates.emplace_back(&n, CQvFieldPointSorting::SLOT, a.second);
    }
    if (goal && m_pTeam && m_pTeam->m_pRivalGoal)
    {
        CQvEBox box;
        m_pTeam->m_pRivalGoal->GetMouthBox(box.min, box.max);
        CQvEVector3 hit;
        float fraction = 0.0f;
        if (box.IntersectSegment(segment.a, segment.b, hit, fraction))
        {
            endSlotMode();
            return goal;
        }
    }
    const CQvFieldPointSorting* nearest = FindNearestFieldPoint(candidates, ground);
    if (!nearest)
        return nullptr;
    const float d = (nearest->m_vPosition - ground).LengthSq();
    if (d >= kPickDistanceSq || (m_pSelected && nearest->m_pNode == m_pSelected))
        return nullptr;
    if (nearest->m_iKind == CQvFieldPointSorting::HANDLE)
        m_bHoverOnHandle = true;
    else if (nearest->m_iKind == CQvFieldPointSorting::SLOT && !(nearest->m_pNode == m_pSelected && m_bHoverOnSlot))
    {
        m_bHoverOnSlot = true;
        m_iHoveredSlot = nearest->m_pNode->GetArrivalIndexAt(nearest->m_vPosition);
    }
    return nearest->m_pNode;
}
