// The play graph drawn on the pitch for the current frame: marks under the
// nodes that matter, an arrow per link, the drag in progress and the cursor.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvCamera.h"
#include "match/view/QvFieldEffect.h"
#include "match/view/QvnTacticGraph.h"
#include "render/QvEDebugRender.h"

namespace {

constexpr float kMarkHeightTacticGraphDraw = 0.1f;
constexpr float kShadowHeight = 0.05f;
constexpr float kArrowHeight = 0.15f;
constexpr const char* kMarkTexture = "zona-pase";
constexpr const char* kPassTexture = "flecha-jugadas";
constexpr const char* kRunTexture = "flecha-mov-jugador";

const CQvEColor kWhiteTacticGraphDraw(1.0f, 1.0f, 1.0f, 0.6f);
const CQvEColor kDim(0.0f, 0.0f, 0.0f, 0.6f);
const CQvEColor kHandleRed(1.0f, 0.0f, 0.0f, 0.8f);
const CQvEColor kHandleWhite(1.0f, 1.0f, 1.0f, 0.8f);
const CQvEColor kSlotYellow(1.0f, 0.854902f, 0.105882f, 1.0f);
const CQvEColor kSlotWhite(1.0f, 1.0f, 1.0f, 1.0f);
const CQvEColor kRedirectCyan(0.0f, 1.0f, 1.0f, 0.6f);
const CQvEColor kCursorYellow(1.0f, 1.0f, 0.0f, 0.8f);
const CQvEColor kGoalQuad(1.0f, 0.0f, 0.0f, 0.35f);
constexpr uint32_t kShadowColour = 0x20000000u;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

// Arrow styles by kind: 2 a pass, 4 a shot, others a run.
enum : int32_t
{
    ARROW_PASS = 2,
    ARROW_RUN = 3,
    ARROW_SHOT = 4,
};

uint32_t RunFirst() { return CQvEColor(1.0f, 1.0f, 0.0f, 0.8f).ToARGB(); }
uint32_t RunSecond() { return CQvEColor(1.0f, 0.545098f, 0.0062745f, 1.0f).ToARGB(); }
uint32_t PassFirst() { return CQvEColor(1.0f, 0.0f, 0.0f, 0.8f).ToARGB(); }

// The unit vector; a vector of length 1e-7 or less is scaled by 1e7 instead.
CQvEVector3 UnitTacticGraphDraw(const CQvEVector3& v)
{
    const float length = v.Length();
    return length <= 1e-7f ? v * 1e7f : v / length;
}

// The length by halving the bit pattern of its square.
float ApproxLength(float lengthSq)
{
    const uint32_t bits = (std::bit_cast<uint32_t>(lengthSq) >> 1) + 0x1FC00000u;
    return std::bit_cast<float>(bits);
}

bool CameraMode1() { return g_pQvnSimMain && g_pQvnSimMain->m_pCamera && g_pQvnSimMain->m_pCamera->m_iMode == 1; }

void GroundMark(const CQvEVector3& c, float h, const CQvEColor& colour)
{
    DrawPitchQuad(CQvEVector3(c.x + h, kMarkHeightTacticGraphDraw, c.z - h),
                  CQvEVector3(c.x - h, kMarkHeightTacticGraphDraw, c.z - h),
                  CQvEVector3(c.x + h, kMarkHeightTacticGraphDraw, c.z + h),
                  CQvEVector3(c.x - h, kMarkHeightTacticGraphDraw, c.z + h), kMarkTexture, colour, 0.0f, 0);
}

// The match input lowers the flags before each update's drawing.
// The flag records the player under the pointer for the graph; his model has no highlighted look of its own.
void Highlight(CQvSoccerPlayer* player)
{
    if (player)
        player->m_bGraphHighlight = true;
}

CQvEVector3 AtHeight(CQvEVector3 p, float y)
{
    p.y = y;
    return p;
}

void RunStyle(const CQvEVector3& from, const CQvEVector3& to, const char* texture)
{
    if (!g_pDebugRender)
        return;
    g_pDebugRender->AddArrow(0.0f, AtHeight(from, kShadowHeight), AtHeight(to, kShadowHeight), kShadowColour, texture,
                             1.8f, 1.0f, false, kOpaqueWhite);
    g_pDebugRender->AddArrow(0.0f, AtHeight(from, kArrowHeight), AtHeight(to, kArrowHeight), RunFirst(), texture, 1.8f,
                             1.0f, true, RunSecond());
}

void PassStyle(const CQvEVector3& from, const CQvEVector3& to, const char* texture, bool drag)
{
    if (!g_pDebugRender)
        return;
    float first = 1.0f, arc = drag ? 0.3f : 1.0f;
    if (CameraMode1())
    {
        first = 1.8f;
        arc = std::clamp(ApproxLength((to - from).LengthSq()), 0.0f, 4.0f);
    }
    g_pDebugRender->AddCurvedArrow(0.0f, from, to, PassFirst(), texture, first, 1.0f, arc, true, false, kOpaqueWhite);
}

void Styled(const CQvEVector3& from, const CQvEVector3& to, int32_t kind)
{
    if (kind == ARROW_PASS)
        PassStyle(from, to, kRunTexture, false);
    else if (kind == ARROW_SHOT)
    {
        if (g_pDebugRender)
            g_pDebugRender->AddShotArrow(0.0f, from, to);
    }
    else
        RunStyle(from, to, kPassTexture);
}

} // namespace

void CQvnTacticGraphManager::DrawNodeMark(CQvnBulletTimeNode* n, bool highlight, bool hover, bool dim)
{
    if (!n)
    {
        // The cursor: red while a pass is dragged, yellow otherwise.
        if (!g_pCamp || !g_pCamp->m_pCorners || !g_pCamp->IsInsidePitch(m_vCursor.x, m_vCursor.y, m_vCursor.z))
            return;
        const bool pass = m_pSelected && (m_bDragFromHandle || (m_pSelected->IsBallTarget() && !m_bHoverOnSlot));
        GroundMark(m_vCursor, pass ? 0.7f : 0.75f, pass ? kHandleRed : kCursorYellow);
        return;
    }
    if (n->GetKind() == BTN_GOAL)
    {
        const CQvGoal* goal = m_pTeam ? m_pTeam->m_pRivalGoal : nullptr;
        if (!goal || !goal->m_pLeftPost || !goal->m_pRightPost || !g_pDebugRender)
            return;
        const CQvEVector3 corners[4] = {goal->m_pLeftPost->m_tSegment.a, goal->m_pLeftPost->m_tSegment.b,
                                        goal->m_pRightPost->m_tSegment.a, goal->m_pRightPost->m_tSegment.b};
        g_pDebugRender->AddSquareNoTex(0.0f, corners, kGoalQuad);
        return;
    }
    if (n->IsOwnBallHolder())
    {
        const CQvEVector3 body = n->GetDrawPosition(false, 0.0f);
        const CQvEVector3 handle = n->GetDrawPosition(true, kHandleOffset);
        CQvEColor c = n->GetColor();
        const bool handleLit = (n == m_pSelected && m_bDragFromHandle) || (n == m_pHovered && m_bHoverOnHandle) ||
                               (m_bHoverOnHandle && hover);
        if (!handleLit)
        {
            if ((n == m_pSelected && !m_bDragFromHandle) || (n == m_pHovered && !m_bHoverOnHandle) ||
                (hover && !m_bHoverOnHandle))
                c = kWhiteTacticGraphDraw;
            else if (dim)
                c = kDim;
        }
        if (n->GetPlayer() && (n->GetKind() == BTN_OWN_HOLDER || n->GetKind() == BTN_OWN_RECEIVER))
            Highlight(n->GetPlayer());
        else
            GroundMark(body, 0.75f, c);
        GroundMark(handle, 0.7f, kHandleRed);
        if (highlight)
        {
            Highlight(n->GetPlayer());
            GroundMark(handle, 0.9f, kHandleWhite);
        }
        return;
    }
    const CQvEVector3 centre = n->IsBallTarget() ? n->GetTargetPoint(false, nullptr) : n->GetDrawPosition(false, 0.0f);
    CQvEColor c = hover && !m_bHoverOnSlot && !n->IsRival() ? kWhiteTacticGraphDraw : n->GetColor();
    if (dim)
        c = kDim;
    if (n->GetKind() == BTN_OWN_PLAYER || n->GetKind() == BTN_RIVAL)
        Highlight(n->GetPlayer());
    else
        GroundMark(centre, 0.75f, c);
    if (highlight && n != m_pSelected)
        GroundMark(centre, 0.95f, kWhiteTacticGraphDraw);
    if (!n->IsBallTarget())
        return;
    for (size_t i = 0; i < n->m_arrArrivals.size(); ++i)
    {
        const bool hovered = static_cast<int32_t>(i) == m_iHoveredSlot && m_bHoverOnSlot;
        CQvEColor slot = n == m_pHovered && hovered && !m_pSelected ? kSlotWhite : kSlotYellow;
        if (dim)
            slot = kDim;
        GroundMark(n->m_arrArrivals[i].second, 0.5f, slot);
        if (highlight && m_pSelected == n && hovered)
            GroundMark(n->m_arrArrivals[i].second, 0.7f, kWhiteTacticGraphDraw);
    }
}

void CQvnTacticGraphManager::DrawNodes()
{
    if (m_lstNodes.empty())
        return;
    CQvnBulletTimeNode* h = m_pHovered;
    CQvnBulletTimeNode* s = m_pSelected;
    if (h && !s)
        DrawNodeMark(h, false, true, false);
    if (s)
    {
        if (!h || IsFreeDrop(s, h, m_bDragFromHandle))
        {
            DrawNodeMark(s, false, false, false);
            DrawNodeMark(nullptr, true, false, false);
        }
        else if (h == s)
            DrawNodeMark(s, false, false, true);
        else
        {
            DrawNodeMark(h, !h->IsRival(), false, false);
            DrawNodeMark(s, true, false, false);
            // Where the run's end will hold its pass handle.
            if (const CQvnBulletTimeNode* r = ResolvePassTarget(s, h))
                GroundMark(r->GetDrawPosition(true, kHandleOffset), 0.7f, kRedirectCyan);
        }
    }
    for (CQvnBulletTimeNode& n : m_lstNodes)
    {
        if (&n == h || &n == s)
            continue;
        if (n.HasMoveLink() || n.HasBallLink() || n.HasBackLink() || (n.GetKind() == BTN_BALL && n.HasArrivals()))
            DrawNodeMark(&n, false, false, false);
    }
}

void CQvnTacticGraphManager::DrawArrowBetween(const CQvEVector3& from, const CQvEVector3& to, int32_t kind)
{
    if (from == to)
        return;
    Styled(from, to, kind);
}

void CQvnTacticGraphManager::DrawLinkArrow(CQvnBulletTimeNode* n, CQvnBulletTimeNode* t, bool byBall, int32_t kind)
{
    if (!n || !t)
        return;
    const float offset = byBall && n->IsOwnBallHolder() ? kHandleOffset : 0.0f;
    CQvEVector3 start, end;
    float startTrim = 0.75f, endTrim = 0.75f;
    if (!t->IsBallTarget())
    {
        start = n->GetDrawPosition(true, offset);
        end = t->GetDrawPosition(false, 0.0f);
        if (byBall)
            startTrim = endTrim = 0.7f;
    }
    else if (n->IsBallTarget())
    {
        start = n->GetDrawPosition(false, 0.0f);
        end = t->GetTargetPoint(false, nullptr);
        endTrim = 0.5f;
    }
    else
    {
        start = n->GetDrawPosition(true, offset);
        startTrim = 0.7f;
        const bool arrival = t->IsArrival(n);
        end = t->GetTargetPoint(arrival, n);
        endTrim = arrival ? 0.5f : 0.7f;
    }
    const CQvEVector3 u = UnitTacticGraphDraw(end - start);
    Styled(start + u * startTrim, end - u * endTrim, kind);
}

void CQvnTacticGraphManager::DrawLinks()
{
    for (CQvnBulletTimeNode& n : m_lstNodes)
    {
        if (n.IsBallTarget())
            for (const auto& [arriving, next] : n.m_arrContinuations)
            {
                if (!next)
                    continue;
                const CQvEVector3 p = n.GetTargetPoint(true, arriving);
                const bool run = next->GetKind() == BTN_MOVE_POINT;
                const CQvEVector3 q = run ? next->GetDrawPosition(false, 0.0f) : next->GetTargetPoint(true, arriving);
                const CQvEVector3 u = UnitTacticGraphDraw(q - p);
                DrawArrowBetween(p + u * 0.5f, q - u * (run ? 0.75f : 0.5f), ARROW_RUN);
            }
        if (n.HasMoveLink())
            DrawLinkArrow(&n, n.GetMoveLink(), false, ARROW_RUN);
        if (n.HasBallLink())
            DrawLinkArrow(&n, n.GetBallLink(), true, n.GetBallLink()->GetKind() == BTN_GOAL ? ARROW_SHOT : ARROW_PASS);
    }
}

void CQvnTacticGraphManager::DrawDragArrow(CQvnBulletTimeNode* s, const CQvEVector3& target, bool fromHandle)
{
    if (!s)
        return;
    CQvEVector3 p;
    if (s->IsBallTarget())
    {
        CQvnBulletTimeNode* arriving = m_bHoverOnSlot ? s->GetArrivalAt(m_iHoveredSlot) : nullptr;
        p = arriving ? s->GetTargetPoint(true, arriving) : s->GetTargetPoint(false, nullptr);
    }
    else
        p = s->GetDrawPosition(fromHandle, 0.75f);
    const CQvEVector3 u = UnitTacticGraphDraw(target - p);
    const CQvEVector3 start = p + u * 0.75f, end = target - u * 0.75f;
    // The drag swaps the link arrows' textures.
    if ((s->IsBallTarget() && !m_bHoverOnSlot) || ((m_bHoverOnHandle || fromHandle) && s->IsOwnBallHolder()))
        PassStyle(start, end, kPassTexture, true);
    else
        RunStyle(start, end, kRunTexture);
}
