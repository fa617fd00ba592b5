// The slow-motion play graph of the rehearsed-plays card: one node per
// outfield player of both teams, the loose ball, the attacked goal and the
// points the manager drops on the pitch. Each drag he confirms adds links and
// at once queues orders for the players concerned or for the team; the card
// hands them over when it ends. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <utility>
#include <vector>

#include "core/math/QvEMath.h"
#include "match/QvQueuedMessage.h"

class CQvSoccerPlayer;
class CQvSoccerTeam;
struct SSegment3D;

// Node kinds.
enum EBulletTimeNodeKind : int32_t
{
    BTN_OWN_PLAYER = 0,
    BTN_MOVE_POINT = 1,
    BTN_BALL = 2,
    BTN_PASS_POINT = 3,
    BTN_OWN_HOLDER = 4,
    BTN_OWN_RECEIVER = 5,
    BTN_RECEIVE_POINT = 6,
    BTN_RIVAL = 7,
    BTN_RIVAL_HOLDER = 8,
    BTN_GOAL = 9,
};

class CQvnBulletTimeNode
{
public:
    static constexpr int32_t kSlotCount = 8;
    static constexpr float kSlotRadius = 1.4f;
    static constexpr float kApproachRadius = 0.7f;

    CQvnBulletTimeNode(int32_t kind, CQvSoccerPlayer* player, CQvnBulletTimeNode* back, CQvnBulletTimeNode* move,
                       CQvnBulletTimeNode* ball, const CQvEVector3& position, SPlayerOrder* order,
                       const CQvEColor& colour);
    virtual ~CQvnBulletTimeNode() = default;
    CQvnBulletTimeNode(const CQvnBulletTimeNode&) = default;
    CQvnBulletTimeNode& operator=(const CQvnBulletTimeNode&) = default;
    // Every field, the containers element by element.
    bool operator==(const CQvnBulletTimeNode& o) const;

    int32_t GetKind() const { return m_iKind; }
    void SetKind(int32_t kind) { m_iKind = kind; }
    CQvSoccerPlayer* GetPlayer() const { return m_pPlayer; }
    CQvnBulletTimeNode* GetMoveLink() const { return m_pMoveLink; }
    CQvnBulletTimeNode* GetBallLink() const { return m_pBallLink; }
    CQvnBulletTimeNode* GetBackLink() const { return m_pBackLink; }
    const CQvEVector3& GetPosition() const { return m_vPosition; }
    const CQvEColor& GetColor() const { return m_tColor; }
    SPlayerOrder* GetOrder() const { return m_pOrder; }
    float GetCreationTime() const { return m_fCreationTime; }
    bool HasMoveLink() const { return m_pMoveLink != nullptr; }
    bool HasBallLink() const { return m_pBallLink != nullptr; }
    bool HasBackLink() const { return m_pBackLink != nullptr; }
    bool HasArrivals() const { return !m_arrArrivals.empty(); }

    // Kind groups.
    bool IsPlayerKind() const;
    bool IsBallHolder() const;
    bool IsOwnBallHolder() const;
    bool IsOwnWithoutBall() const { return m_iKind == BTN_OWN_PLAYER || m_iKind == BTN_MOVE_POINT; }
    bool IsWithoutBall() const { return IsOwnWithoutBall() || m_iKind == BTN_RIVAL; }
    bool IsRival() const { return m_iKind == BTN_RIVAL || m_iKind == BTN_RIVAL_HOLDER; }
    bool IsBallTarget() const { return m_iKind == BTN_BALL || m_iKind == BTN_PASS_POINT; }

    // The player's live position for a player kind, the ball's ground point
    // for the ball, else the stored one; the offset added to x on request.
    CQvEVector3 GetDrawPosition(bool addOffset = false, float offset = 0.0f) const;
    // The arriving node's slot point; else a pass point's position, or the
    // ball's live position on the ground.
    CQvEVector3 GetTargetPoint(bool byArrival = false, const CQvnBulletTimeNode* arriving = nullptr) const;

    // Arrival slots around a ball or a pass point.
    void AddArrival(CQvnBulletTimeNode* arriving, const CQvEVector3& slot, int32_t index);
    bool IsArrival(const CQvnBulletTimeNode* node) const;
    CQvnBulletTimeNode* GetArrivalAt(int32_t index) const;
    // The first arrival whose slot point is exactly the point; -1 for none.
    int32_t GetArrivalIndexAt(const CQvEVector3& point) const;
    void SetArrivalPoint(const CQvnBulletTimeNode* arriving, const CQvEVector3& point);
    bool HasFreeSlot() const { return m_arrUsedSlots.size() < static_cast<size_t>(kSlotCount); }
    // The free slot nearest to where a runner from `from` meets the approach
    // circle; the zero vector and 8 without a free slot.
    void ChooseArrivalSlot(const CQvEVector3& from, CQvEVector3& slot, int32_t& index) const;
    // The ball node's slots follow the ball, chosen anew in arrival order.
    void FollowBall(const CQvEVector3& ball);
    // The slot point of slot i around the centre.
    static CQvEVector3 SlotPoint(const CQvEVector3& centre, int32_t i);

    // Where the player arriving here goes next.
    void SetContinuation(CQvnBulletTimeNode* arriving, CQvnBulletTimeNode* next);
    bool HasContinuation(const CQvnBulletTimeNode* arriving) const;

    int32_t m_iKind = BTN_OWN_PLAYER;
    // Not owned; none for the ball, pass points and the goal.
    CQvSoccerPlayer* m_pPlayer = nullptr;
    CQvnBulletTimeNode* m_pMoveLink = nullptr;
    CQvnBulletTimeNode* m_pBallLink = nullptr;
    CQvnBulletTimeNode* m_pBackLink = nullptr;
    CQvEVector3 m_vPosition{0.0f, 0.0f, 0.0f};
    CQvEColor m_tColor;
    std::vector<int32_t> m_arrUsedSlots;
    // Not owned: for a ball or pass point, the team order of its onward pass.
    SPlayerOrder* m_pOrder = nullptr;
    // In the order they came: the arrival index is the position here.
    std::vector<std::pair<CQvnBulletTimeNode*, CQvEVector3>> m_arrArrivals;
    std::vector<std::pair<CQvnBulletTimeNode*, CQvnBulletTimeNode*>> m_arrContinuations;
    float m_fCreationTime = 0.0f;
};

// One candidate point of a pick: a node's body, an own holder's pass handle
// or an arrival slot.
class CQvFieldPointSorting
{
public:
    enum EPointKind : int32_t
    {
        BODY = 0,
        HANDLE = 1,
        SLOT = 2,
    };
    CQvFieldPointSorting(CQvnBulletTimeNode* node, int32_t kind, const CQvEVector3& position)
        : m_pNode(node), m_iKind(kind), m_vPosition(position)
    {
    }
    virtual ~CQvFieldPointSorting() = default;
    CQvFieldPointSorting(const CQvFieldPointSorting&) = default;
    CQvFieldPointSorting& operator=(const CQvFieldPointSorting&) = default;

    CQvnBulletTimeNode* m_pNode;
    int32_t m_iKind;
    CQvEVector3 m_vPosition;
};

// The candidate nearest the point (first on a tie); null for none.
const CQvFieldPointSorting* FindNearestFieldPoint(const std::vector<CQvFieldPointSorting>& candidates,
                                                  const CQvEVector3& point);

class CQvnTacticGraphManager
{
public:
    static constexpr float kHandleOffset = 1.45f;
    static constexpr float kBallPickRadius = 1.0f;
    static constexpr float kPickDistanceSq = 4.0f;

    CQvnTacticGraphManager();
    virtual ~CQvnTacticGraphManager() = default;
    CQvnTacticGraphManager(const CQvnTacticGraphManager&) = delete;
    CQvnTacticGraphManager& operator=(const CQvnTacticGraphManager&) = delete;

    void Reset();
    // Appends a copy; returns the stored one.
    CQvnBulletTimeNode* AddNode(const CQvnBulletTimeNode& node);
    CQvnBulletTimeNode* FindStoredNode(const CQvnBulletTimeNode& node);
    void ClearSelection();

    void SetTeam(CQvSoccerTeam* team) { m_pTeam = team; }
    CQvSoccerTeam* GetTeam() const { return m_pTeam; }
    void SetCursor(const CQvEVector3& point) { m_vCursor = point; }
    const CQvEVector3& GetCursor() const { return m_vCursor; }
    void SetHovered(CQvnBulletTimeNode* node) { m_pHovered = node; }
    CQvnBulletTimeNode* GetHovered() const { return m_pHovered; }
    void SetBulletTimeNode(CQvnBulletTimeNode* node) { m_pSelected = node; }
    CQvnBulletTimeNode* GetBulletTimeNode() const { return m_pSelected; }
    void SetDragFromHandle(bool on) { m_bDragFromHandle = on; }
    bool GetDragFromHandle() const { return m_bDragFromHandle; }
    void SetHoverOnHandle(bool on) { m_bHoverOnHandle = on; }
    bool GetHoverOnHandle() const { return m_bHoverOnHandle; }
    void SetHoverOnSlot(bool on) { m_bHoverOnSlot = on; }
    bool GetHoverOnSlot() const { return m_bHoverOnSlot; }
    void SetHoveredSlotIndex(int32_t index) { m_iHoveredSlot = index; }
    int32_t GetHoveredSlotIndex() const { return m_iHoveredSlot; }
    std::list<CQvnBulletTimeNode>& GetNodes() { return m_lstNodes; }

    bool HasNodeOfKind(int32_t kind) const { return FindNodeOfKind(kind) != nullptr; }
    CQvnBulletTimeNode* FindNodeOfKind(int32_t kind) const;

    // Pass-point bookkeeping.
    void AddPassPointFor(CQvSoccerPlayer* player, CQvnBulletTimeNode* point);
    float GetLatestPassPointTime(CQvSoccerPlayer* player);
    bool IsLatestPassPointFor(CQvSoccerPlayer* player, const CQvnBulletTimeNode* point);
    bool IsReceiverAtPassPoint(const CQvSoccerPlayer* player) const;
    float GetEarliestReceiveTime(const CQvSoccerPlayer* player) const;

    // Whether a drop from s onto t (none: the cursor) makes a point at the cursor.
    bool IsFreeDrop(const CQvnBulletTimeNode* s, const CQvnBulletTimeNode* t, bool fromHandle) const;
    // The last point of a run a pass dropped on it goes to; null when the
    // drop is not redirected.
    CQvnBulletTimeNode* ResolvePassTarget(const CQvnBulletTimeNode* s, CQvnBulletTimeNode* t) const;
    // Applies the drag from the selected node to the hovered one or the cursor.
    void ConfirmLink();

    // The node under the pointing segment, updating the hover flags.
    CQvnBulletTimeNode* PickNode(const SSegment3D& segment, const CQvEVector3& ground);

    // Drawing on the pitch for this frame.
    void DrawLinks();
    void DrawNodes();
    void DrawDragArrow(CQvnBulletTimeNode* selected, const CQvEVector3& target, bool fromHandle);
    void DrawNodeMark(CQvnBulletTimeNode* node, bool highlight, bool hover, bool dim);
    void DrawLinkArrow(CQvnBulletTimeNode* from, CQvnBulletTimeNode* to, bool byBall, int32_t kind);
    void DrawArrowBetween(const CQvEVector3& from, const CQvEVector3& to, int32_t kind);

    CQvEVector3 m_vCursor{0.0f, 0.0f, 0.0f};
    CQvnBulletTimeNode* m_pSelected = nullptr;
    CQvnBulletTimeNode* m_pHovered = nullptr;
    bool m_bDragFromHandle = false;
    bool m_bHoverOnHandle = false;
    bool m_bHoverOnSlot = false;
    int32_t m_iHoveredSlot = -1;
    // By value: the links' and maps' pointers stay valid while nodes are added.
    std::list<CQvnBulletTimeNode> m_lstNodes;
    CQvSoccerTeam* m_pTeam = nullptr;
    // The pass points each player has been sent to, in order.
    std::map<const CQvSoccerPlayer*, std::vector<CQvnBulletTimeNode*>> m_mapPassPoints;

private:
    CQvnBulletTimeNode* NewPoint(int32_t kind, CQvSoccerPlayer* player, CQvnBulletTimeNode* s);
    SPlayerOrder* AddPlayerOrder(CQvSoccerPlayer* player, CQvSoccerPlayer* target, const CQvEVector3& point,
                                 int32_t kind, float parameter, int32_t state);
    SPlayerOrder* AddTeamOrder(CQvSoccerPlayer* target, const CQvEVector3& point, int32_t kind, int32_t state);
    void JoinBall(CQvnBulletTimeNode* s, CQvnBulletTimeNode* t);
    void JoinPassPoint(CQvnBulletTimeNode* a, CQvnBulletTimeNode* t, CQvnBulletTimeNode* s, bool continuation,
                       SPlayerOrder* x);
    void AfterTeamOrder(CQvnBulletTimeNode* s);
};

// The player's first pass order (kind 0) at exactly the point, under his team's lock.
SPlayerOrder* FindPassOrder(CQvSoccerPlayer* player, const CQvEVector3& point);
