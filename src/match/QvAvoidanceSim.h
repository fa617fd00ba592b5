#pragma once
// Disc bodies on the ground plane that steer clear of one another: every
// step each body takes the velocity nearest its preferred one that keeps it
// from colliding with its nearest neighbours within a time horizon, each
// neighbour taking half of the avoidance (reciprocal velocity obstacles).
// A k-d tree over the positions finds the neighbours.
#include <cstdint>
#include <utility>
#include <vector>

#include "core/math/QvEMath.h"

class CQvAvoidanceSim;

// A velocity v satisfies the line when det(direction, point - v) <= 0: on
// the directed line or to its left.
struct SAvoidanceLine
{
    CQvEVector2 m_vPoint;
    CQvEVector2 m_vDirection; // unit length
};

struct SAvoidanceTreeNode
{
    uint32_t m_uBegin = 0;
    uint32_t m_uEnd = 0;
    uint32_t m_uLeft = 0;
    float m_fMaxX = 0.0f;
    float m_fMaxY = 0.0f;
    float m_fMinX = 0.0f;
    float m_fMinY = 0.0f;
    uint32_t m_uRight = 0;
};

class CQvAvoidanceBody
{
public:
    // (squared distance, body), nearest first, at most m_uMaxNeighbours.
    std::vector<std::pair<float, const CQvAvoidanceBody*>> m_arrNeighbours;
    uint32_t m_uMaxNeighbours = 0;
    float m_fMaxSpeed = 0.0f;
    float m_fNeighbourDistance = 0.0f;
    CQvEVector2 m_vNewVelocity{0.0f, 0.0f};
    std::vector<SAvoidanceLine> m_arrLines;
    CQvEVector2 m_vPosition{0.0f, 0.0f};
    CQvEVector2 m_vPreferredVelocity{0.0f, 0.0f};
    float m_fRadius = 0.0f;
    CQvAvoidanceSim* m_pOwner = nullptr;
    float m_fTimeHorizon = 0.0f;
    CQvEVector2 m_vVelocity{0.0f, 0.0f};
    uint32_t m_uIndex = 0;

    // The tree's neighbours, found among a few bodies without it while no two of them are
    // as far from this one: the tree's order of visit only decides between equal distances.
    void FindNeighbours();
    // Keeps the list sorted and bounded; shrinks rangeSq once it is full.
    void InsertNeighbour(const CQvAvoidanceBody* other, float& rangeSq);
    // Up to this many bodies the neighbours are searched among all of them in turn.
    static constexpr uint32_t kDirectSearchBodies = 32;
    void ComputeNewVelocity();
    void Advance();

private:
    // The search among all bodies; false (the list unfinished) at two equal distances.
    bool FindNeighboursDirectly(float& rangeSq);

    // The other bodies' indices, nearest first at the last direct search, within range before
    // the rest; m_uNearOrderCount of them (another count: bodies came since).
    uint8_t m_auNearOrder[kDirectSearchBodies] = {};
    uint32_t m_uNearOrderCount = 0;
};

class CQvAvoidanceTree
{
public:
    explicit CQvAvoidanceTree(CQvAvoidanceSim* owner) : m_pOwner(owner) {}

    // The tree's own order of the simulation's bodies; it never owns them.
    std::vector<CQvAvoidanceBody*> m_arrBodies;
    // Node 0 is the root; a subtree over k bodies takes 2k - 1 slots.
    std::vector<SAvoidanceTreeNode> m_arrNodes;
    CQvAvoidanceSim* m_pOwner = nullptr;

    // A leaf holds at most this many bodies.
    static constexpr uint32_t kMaxLeafSize = 10;

    void Build();
    void BuildNode(uint32_t begin, uint32_t end, uint32_t node);
    void QueryNeighbours(CQvAvoidanceBody& body, float& rangeSq) const;
    void QueryNode(CQvAvoidanceBody& body, float& rangeSq, uint32_t node) const;
};

class CQvAvoidanceSim
{
public:
    CQvAvoidanceSim();
    ~CQvAvoidanceSim();
    CQvAvoidanceSim(const CQvAvoidanceSim&) = delete;
    CQvAvoidanceSim& operator=(const CQvAvoidanceSim&) = delete;

    // The parameters of the bodies added from now on.
    void SetBodyDefaults(float neighbourDistance, uint32_t maxNeighbours, float timeHorizon, float radius,
                         float maxSpeed, const CQvEVector2& velocity);
    // The new body's index; every bit set when no defaults were given.
    uint32_t AddBody(const CQvEVector2& position);

    // Indices are not checked.
    void SetTimeStep(float step) { m_fTimeStep = step; }
    float GetTimeStep() const { return m_fTimeStep; }
    void SetBodyPosition(uint32_t index, const CQvEVector2& position) { m_arrBodies[index]->m_vPosition = position; }
    CQvEVector2 GetBodyPosition(uint32_t index) const { return m_arrBodies[index]->m_vPosition; }
    void SetBodyPreferredVelocity(uint32_t index, const CQvEVector2& velocity)
    {
        m_arrBodies[index]->m_vPreferredVelocity = velocity;
    }
    CQvEVector2 GetBodyVelocity(uint32_t index) const { return m_arrBodies[index]->m_vVelocity; }

    void Step();

    uint32_t GetBodyCount() const { return static_cast<uint32_t>(m_arrBodies.size()); }
    CQvAvoidanceBody& GetBody(uint32_t index) { return *m_arrBodies[index]; }
    CQvAvoidanceTree& GetTree() { return *m_pTree; }
    const CQvAvoidanceTree& GetTree() const { return *m_pTree; }

private:
    friend class CQvAvoidanceBody;
    friend class CQvAvoidanceTree;

    std::vector<CQvAvoidanceBody*> m_arrBodies;
    CQvAvoidanceBody* m_pTemplate = nullptr;
    CQvAvoidanceTree* m_pTree = nullptr;
    float m_fTimeStep = 1.0f;
};

// The 2-D linear program in the disc of permitted speeds. SolveInDisc
// returns the index of the first line it could not satisfy (the number of
// lines when it satisfied all); SolveFallback then finds the velocity that
// least violates the rest.
uint32_t SolveInDisc(const std::vector<SAvoidanceLine>& lines, float radius, const CQvEVector2& optimum,
                     bool directionOnly, CQvEVector2& result);
bool SolveOnLine(const std::vector<SAvoidanceLine>& lines, uint32_t k, float radius, const CQvEVector2& optimum,
                 bool directionOnly, CQvEVector2& result);
void SolveFallback(const std::vector<SAvoidanceLine>& lines, uint32_t start, float radius, CQvEVector2& result);
