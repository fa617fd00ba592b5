#include "match/QvAvoidanceSim.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {
float Det(const CQvEVector2& a, const CQvEVector2& b) { return a.x * b.y - a.y * b.x; }
float Dot(const CQvEVector2& a, const CQvEVector2& b) { return a.x * b.x + a.y * b.y; }
// Division by a scalar goes through its rounded reciprocal.
CQvEVector2 DivideBy(const CQvEVector2& v, float s)
{
    const float inv = 1.0f / s;
    return v * inv;
}
CQvEVector2 Normalise(const CQvEVector2& v) { return DivideBy(v, std::sqrt(Dot(v, v))); }
float Square(float f) { return f * f; }
} // namespace

// ---------------------------------------------------------------------------
// Simulation

CQvAvoidanceSim::CQvAvoidanceSim() { m_pTree = new CQvAvoidanceTree(this); }

CQvAvoidanceSim::~CQvAvoidanceSim()
{
    delete m_pTemplate;
    for (CQvAvoidanceBody* body : m_arrBodies)
        delete body;
    delete m_pTree;
}

void CQvAvoidanceSim::SetBodyDefaults(float neighbourDistance, uint32_t maxNeighbours, float timeHorizon, float radius,
                                      float maxSpeed, const CQvEVector2& velocity)
{
    if (!m_pTemplate)
        m_pTemplate = new CQvAvoidanceBody();
    m_pTemplate->m_fNeighbourDistance = neighbourDistance;
    m_pTemplate->m_uMaxNeighbours = maxNeighbours;
    m_pTemplate->m_fTimeHorizon = timeHorizon;
    m_pTemplate->m_fRadius = radius;
    m_pTemplate->m_fMaxSpeed = maxSpeed;
    m_pTemplate->m_vVelocity = velocity;
}

uint32_t CQvAvoidanceSim::AddBody(const CQvEVector2& position)
{
    if (!m_pTemplate)
        return std::numeric_limits<uint32_t>::max();
    auto* body = new CQvAvoidanceBody();
    body->m_vPosition = position;
    body->m_uMaxNeighbours = m_pTemplate->m_uMaxNeighbours;
    body->m_fMaxSpeed = m_pTemplate->m_fMaxSpeed;
    body->m_fNeighbourDistance = m_pTemplate->m_fNeighbourDistance;
    body->m_fRadius = m_pTemplate->m_fRadius;
    body->m_fTimeHorizon = m_pTemplate->m_fTimeHorizon;
    body->m_vVelocity = m_pTemplate->m_vVelocity;
    body->m_pOwner = this;
    body->m_uIndex = static_cast<uint32_t>(m_arrBodies.size());
    m_arrBodies.push_back(body);
    return body->m_uIndex;
}

void CQvAvoidanceSim::Step()
{
    m_pTree->Build();
    // The solve reads only the others' positions and velocities, never their
    // new velocities, so the order of the bodies does not matter.
    for (CQvAvoidanceBody* body : m_arrBodies)
    {
        body->FindNeighbours();
        body->ComputeNewVelocity();
    }
    for (CQvAvoidanceBody* body : m_arrBodies)
        body->Advance();
}

// ---------------------------------------------------------------------------
// Tree

void CQvAvoidanceTree::Build()
{
    const std::vector<CQvAvoidanceBody*>& all = m_pOwner->m_arrBodies;
    if (m_arrBodies.size() < all.size())
    {
        m_arrBodies.insert(m_arrBodies.end(), all.begin() + static_cast<std::ptrdiff_t>(m_arrBodies.size()), all.end());
        m_arrNodes.resize(2 * m_arrBodies.size() - 1);
    }
    if (!m_arrBodies.empty())
        BuildNode(0, static_cast<uint32_t>(m_arrBodies.size()), 0);
}

void CQvAvoidanceTree::BuildNode(uint32_t begin, uint32_t end, uint32_t node)
{
    SAvoidanceTreeNode& n = m_arrNodes[node];
    n.m_uBegin = begin;
    n.m_uEnd = end;
    const CQvEVector2& first = m_arrBodies[begin]->m_vPosition;
    n.m_fMinX = n.m_fMaxX = first.x;
    n.m_fMinY = n.m_fMaxY = first.y;
    for (uint32_t i = begin + 1; i < end; ++i)
    {
        const CQvEVector2& p = m_arrBodies[i]->m_vPosition;
        n.m_fMaxX = std::max(n.m_fMaxX, p.x);
        n.m_fMinX = std::min(n.m_fMinX, p.x);
        n.m_fMaxY = std::max(n.m_fMaxY, p.y);
        n.m_fMinY = std::min(n.m_fMinY, p.y);
    }
    if (end - begin <= kMaxLeafSize)
        return;

    const bool splitX = (n.m_fMaxX - n.m_fMinX) > (n.m_fMaxY - n.m_fMinY);
    const float split = splitX ? 0.5f * (n.m_fMinX + n.m_fMaxX) : 0.5f * (n.m_fMinY + n.m_fMaxY);
    auto coord = [&](uint32_t i) { return splitX ? m_arrBodies[i]->m_vPosition.x : m_arrBodies[i]->m_vPosition.y; };

    uint32_t l = begin;
    uint32_t r = end;
    while (l < r)
    {
        while (l < r && coord(l) < split)
            ++l;
        while (r > l && coord(r - 1) >= split)
            --r;
        if (l < r)
        {
            std::swap(m_arrBodies[l], m_arrBodies[r - 1]);
            ++l;
            --r;
        }
    }
    // Nothing below the split value: the first body forms the left part.
    if (l == begin)
        l = begin + 1;

    const uint32_t left = node + 1;
    const uint32_t right = node + 2 * (l - begin);
    m_arrNodes[node].m_uLeft = left;
    m_arrNodes[node].m_uRight = right;
    BuildNode(begin, l, left);
    BuildNode(l, end, right);
}

void CQvAvoidanceTree::QueryNeighbours(CQvAvoidanceBody& body, float& rangeSq) const
{
    if (!m_arrNodes.empty() && !m_arrBodies.empty())
        QueryNode(body, rangeSq, 0);
}

namespace {
float BoxDistanceSq(const SAvoidanceTreeNode& n, const CQvEVector2& p)
{
    return Square(std::max(0.0f, n.m_fMinX - p.x)) + Square(std::max(0.0f, p.x - n.m_fMaxX)) +
           Square(std::max(0.0f, n.m_fMinY - p.y)) + Square(std::max(0.0f, p.y - n.m_fMaxY));
}
} // namespace

void CQvAvoidanceTree::QueryNode(CQvAvoidanceBody& body, float& rangeSq, uint32_t node) const
{
    const SAvoidanceTreeNode& n = m_arrNodes[node];
    if (n.m_uEnd - n.m_uBegin <= kMaxLeafSize)
    {
        for (uint32_t i = n.m_uBegin; i < n.m_uEnd; ++i)
            body.InsertNeighbour(m_arrBodies[i], rangeSq);
        return;
    }
    const float leftSq = BoxDistanceSq(m_arrNodes[n.m_uLeft], body.m_vPosition);
    const float rightSq = BoxDistanceSq(m_arrNodes[n.m_uRight], body.m_vPosition);
    if (leftSq < rightSq)
    {
        if (leftSq < rangeSq)
        {
            QueryNode(body, rangeSq, n.m_uLeft);
            if (rightSq < rangeSq)
                QueryNode(body, rangeSq, n.m_uRight);
        }
    }
    else if (rightSq < rangeSq)
    {
        QueryNode(body, rangeSq, n.m_uRight);
        if (leftSq < rangeSq)
            QueryNode(body, rangeSq, n.m_uLeft);
    }
}

// ---------------------------------------------------------------------------
// Body

void CQvAvoidanceBody::FindNeighbours()
{
    m_arrNeighbours.clear();
    if (m_uMaxNeighbours == 0)
        return;
    float rangeSq = Square(m_fNeighbourDistance);
    // The tree only skips bodies the list would refuse, and visits the rest in an order of its
    // own: the list is the same from any order of visit unless two distances are equal.
    if (m_pOwner->m_arrBodies.size() <= kDirectSearchBodies)
    {
        if (FindNeighboursDirectly(rangeSq))
            return;
        m_arrNeighbours.clear();
        rangeSq = Square(m_fNeighbourDistance);
    }
    m_pOwner->m_pTree->QueryNeighbours(*this, rangeSq);
}

bool CQvAvoidanceBody::FindNeighboursDirectly(float& rangeSq)
{
    const std::vector<CQvAvoidanceBody*>& bodies = m_pOwner->m_arrBodies;
    const uint32_t others = static_cast<uint32_t>(bodies.size()) - 1;
    if (bodies.size() > kDirectSearchBodies || m_uIndex > others || bodies[m_uIndex] != this)
        return false;
    if (m_uNearOrderCount != others)
    {
        // Bodies came: the others in the simulation's order.
        m_uNearOrderCount = 0;
        for (uint32_t i = 0; i <= others; ++i)
            if (i != m_uIndex)
                m_auNearOrder[m_uNearOrderCount++] = static_cast<uint8_t>(i);
    }
    // The others visited nearest first as they were last step: the sort below then hardly moves
    // any, and the order of visit changes nothing but at equal distances.
    float dist[kDirectSearchBodies];
    uint8_t near[kDirectSearchBodies];
    uint8_t far[kDirectSearchBodies];
    uint32_t n = 0;
    uint32_t f = 0;
    for (uint32_t k = 0; k < others; ++k)
    {
        const uint8_t index = m_auNearOrder[k];
        const CQvEVector2 d = m_vPosition - bodies[index]->m_vPosition;
        const float distSq = Dot(d, d);
        if (!(distSq < rangeSq))
        {
            far[f++] = index;
            continue;
        }
        uint32_t i = n++;
        while (i > 0 && distSq < dist[i - 1])
        {
            dist[i] = dist[i - 1];
            near[i] = near[i - 1];
            --i;
        }
        dist[i] = distSq;
        near[i] = index;
    }
    std::memcpy(m_auNearOrder, near, n);
    std::memcpy(m_auNearOrder + n, far, f);
    const uint32_t kept = std::min(n, m_uMaxNeighbours);
    // Two as far, both kept or one the last kept: only the tree's order of visit can decide.
    for (uint32_t i = 1; i <= kept && i < n; ++i)
        if (dist[i] == dist[i - 1])
            return false;
    // Appended to the emptied list: a resize would first clear the entries it adds.
    for (uint32_t i = 0; i < kept; ++i)
        m_arrNeighbours.emplace_back(dist[i], bodies[near[i]]);
    if (kept > 0 && kept == m_uMaxNeighbours)
        rangeSq = dist[kept - 1];
    return true;
}

void CQvAvoidanceBody::InsertNeighbour(const CQvAvoidanceBody* other, float& rangeSq)
{
    if (other == this)
        return;
    const CQvEVector2 d = m_vPosition - other->m_vPosition;
    const float distSq = Dot(d, d);
    if (!(distSq < rangeSq))
        return;
    if (m_arrNeighbours.size() < m_uMaxNeighbours)
        m_arrNeighbours.emplace_back(distSq, other);
    size_t i = m_arrNeighbours.size() - 1;
    // Of equal distances the one inserted first stays in front.
    while (i > 0 && distSq < m_arrNeighbours[i - 1].first)
    {
        m_arrNeighbours[i] = m_arrNeighbours[i - 1];
        --i;
    }
    m_arrNeighbours[i] = {distSq, other};
    if (m_arrNeighbours.size() == m_uMaxNeighbours)
        rangeSq = m_arrNeighbours.back().first;
}

void CQvAvoidanceBody::ComputeNewVelocity()
{
    m_arrLines.clear();
    // A horizon that is not positive looks ahead at nothing: only bodies that
    // already overlap are pushed apart. Likewise a step that is not positive
    // cannot separate them within it.
    const bool lookAhead = m_fTimeHorizon > 0.0f;
    const float invHorizon = lookAhead ? 1.0f / m_fTimeHorizon : 0.0f;
    const float step = m_pOwner->m_fTimeStep;

    for (const auto& [ignored, other] : m_arrNeighbours)
    {
        const CQvEVector2 relPos = other->m_vPosition - m_vPosition;
        const CQvEVector2 relVel = m_vVelocity - other->m_vVelocity;
        const float distSq = Dot(relPos, relPos);
        const float R = m_fRadius + other->m_fRadius;
        const float RSq = R * R;

        SAvoidanceLine line;
        CQvEVector2 u;
        if (distSq > RSq)
        {
            if (!lookAhead)
                continue;
            const CQvEVector2 w = relVel - relPos * invHorizon;
            const float wLenSq = Dot(w, w);
            const float dot1 = Dot(w, relPos);
            if (dot1 < 0.0f && Square(dot1) > RSq * wLenSq)
            {
                // Nearest the cut-off circle of the truncated cone.
                const float wLen = std::sqrt(wLenSq);
                const CQvEVector2 unitW = DivideBy(w, wLen);
                line.m_vDirection = CQvEVector2(unitW.y, -unitW.x);
                u = unitW * (R * invHorizon - wLen);
            }
            else
            {
                // Nearest one of the cone's legs.
                const float leg = std::sqrt(distSq - RSq);
                if (Det(relPos, w) > 0.0f)
                    line.m_vDirection =
                        DivideBy(CQvEVector2(relPos.x * leg - relPos.y * R, relPos.x * R + relPos.y * leg), distSq);
                else
                    line.m_vDirection =
                        -DivideBy(CQvEVector2(relPos.x * leg + relPos.y * R, -relPos.x * R + relPos.y * leg), distSq);
                u = line.m_vDirection * Dot(relVel, line.m_vDirection) - relVel;
            }
        }
        else
        {
            // Overlapping: separate within one step.
            if (!(step > 0.0f))
                continue;
            const float invStep = 1.0f / step;
            const CQvEVector2 w = relVel - relPos * invStep;
            const float wLen = std::sqrt(Dot(w, w));
            // Two bodies at one point with equal velocities: no direction can
            // be formed, and the line restricts nothing.
            if (!(wLen > 0.0f))
                continue;
            const CQvEVector2 unitW = DivideBy(w, wLen);
            line.m_vDirection = CQvEVector2(unitW.y, -unitW.x);
            u = unitW * (R * invStep - wLen);
        }
        // Half of the correction; the neighbour takes the other half.
        line.m_vPoint = m_vVelocity + u * 0.5f;
        m_arrLines.push_back(line);
    }

    const uint32_t failed = SolveInDisc(m_arrLines, m_fMaxSpeed, m_vPreferredVelocity, false, m_vNewVelocity);
    if (failed < m_arrLines.size())
        SolveFallback(m_arrLines, failed, m_fMaxSpeed, m_vNewVelocity);
}

void CQvAvoidanceBody::Advance()
{
    m_vVelocity = m_vNewVelocity;
    m_vPosition += m_vVelocity * m_pOwner->m_fTimeStep;
}

// ---------------------------------------------------------------------------
// Linear program

bool SolveOnLine(const std::vector<SAvoidanceLine>& lines, uint32_t k, float radius, const CQvEVector2& optimum,
                 bool directionOnly, CQvEVector2& result)
{
    const CQvEVector2& p = lines[k].m_vPoint;
    const CQvEVector2& d = lines[k].m_vDirection;
    const float dot = Dot(p, d);
    const float disc = Square(dot) + Square(radius) - Dot(p, p);
    if (disc < 0.0f)
        return false; // the line misses the speed disc
    const float s = std::sqrt(disc);
    float tLeft = -dot - s;
    float tRight = -dot + s;

    for (uint32_t i = 0; i < k; ++i)
    {
        const float denominator = Det(d, lines[i].m_vDirection);
        const float numerator = Det(lines[i].m_vDirection, p - lines[i].m_vPoint);
        if (std::fabs(denominator) <= 0.00001f)
        {
            if (numerator < 0.0f)
                return false;
            continue;
        }
        const float t = numerator / denominator;
        if (denominator >= 0.0f)
            tRight = std::min(tRight, t);
        else
            tLeft = std::max(tLeft, t);
        if (tLeft > tRight)
            return false;
    }

    if (directionOnly)
    {
        result = Dot(optimum, d) > 0.0f ? p + d * tRight : p + d * tLeft;
        return true;
    }
    const float t = Dot(d, optimum - p);
    if (t < tLeft)
        result = p + d * tLeft;
    else if (t > tRight)
        result = p + d * tRight;
    else
        result = p + d * t;
    return true;
}

uint32_t SolveInDisc(const std::vector<SAvoidanceLine>& lines, float radius, const CQvEVector2& optimum,
                     bool directionOnly, CQvEVector2& result)
{
    if (directionOnly)
        result = optimum * radius;
    else if (Dot(optimum, optimum) > Square(radius))
        result = Normalise(optimum) * radius;
    else
        result = optimum;

    for (uint32_t i = 0; i < lines.size(); ++i)
    {
        if (Det(lines[i].m_vDirection, lines[i].m_vPoint - result) > 0.0f)
        {
            const CQvEVector2 old = result;
            if (!SolveOnLine(lines, i, radius, optimum, directionOnly, result))
            {
                result = old;
                return i;
            }
        }
    }
    return static_cast<uint32_t>(lines.size());
}

void SolveFallback(const std::vector<SAvoidanceLine>& lines, uint32_t start, float radius, CQvEVector2& result)
{
    float distance = 0.0f;
    std::vector<SAvoidanceLine> projected;
    for (uint32_t i = start; i < lines.size(); ++i)
    {
        const CQvEVector2& pi = lines[i].m_vPoint;
        const CQvEVector2& di = lines[i].m_vDirection;
        if (!(Det(di, pi - result) > distance))
            continue;
        projected.clear();
        for (uint32_t j = 0; j < i; ++j)
        {
            const CQvEVector2& pj = lines[j].m_vPoint;
            const CQvEVector2& dj = lines[j].m_vDirection;
            SAvoidanceLine line;
            const float determinant = Det(di, dj);
            if (std::fabs(determinant) <= 0.00001f)
            {
                if (Dot(di, dj) > 0.0f)
                    continue; // same direction
                line.m_vPoint = (pi + pj) * 0.5f;
            }
            else
            {
                line.m_vPoint = pi + di * (Det(dj, pi - pj) / determinant);
            }
            line.m_vDirection = Normalise(dj - di);
            projected.push_back(line);
        }
        const CQvEVector2 old = result;
        if (SolveInDisc(projected, radius, CQvEVector2(-di.y, di.x), true, result) < projected.size())
            result = old;
        distance = Det(di, pi - result);
    }
}
