#pragma once
// The footballers' bodies: one disc per player on the ground plane, kept from
// running through one another by the avoidance simulation. Home players use
// bodies 0 to 10 by line-up slot, away players 11 to 21. Main thread only.
#include "core/math/QvEMath.h"

class CQvAvoidanceSim;

class CQvPhysicsManager
{
public:
    static constexpr int kBodyCount = 22;

    CQvAvoidanceSim* m_pSimulation = nullptr;

    CQvPhysicsManager();
    ~CQvPhysicsManager();
    CQvPhysicsManager(const CQvPhysicsManager&) = delete;
    CQvPhysicsManager& operator=(const CQvPhysicsManager&) = delete;

    // Creates the one manager unless it exists.
    static void Create();
    // Frees it with its bodies, when it exists.
    static void Destroy();

    // The body parameters and the 22 bodies at the origin; once per manager.
    void Init();
    // Body indices are not checked: 0 to 21. Heights are dropped.
    void SetPosition(int body, const CQvEVector3& position);
    void SetPreferredVelocity(int body, const CQvEVector3& velocity);
    // The simulated position on the ground (height 0).
    CQvEVector3 GetPosition(int body) const;
    // The length of the following steps, in seconds.
    void SetTimeStep(float step);
    // One step of the simulation with its own time step; dt is unused.
    void Update(float dt);
};

extern CQvPhysicsManager* g_pPhysicsManager;
