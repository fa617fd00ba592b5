#include "match/QvPhysicsManager.h"

#include "core/QvEProfiler.h"
#include "match/QvAvoidanceSim.h"
#include "match/QvnSimMain.h"

CQvPhysicsManager* g_pPhysicsManager = nullptr;

namespace {
constexpr float kNeighbourDistance = 20.0f;
constexpr unsigned kMaxNeighbours = 11;
constexpr float kTimeHorizon = 1.0f;
constexpr float kBodyRadius = 0.41f; // two bodies touch at 0.82
constexpr float kMatchFrameStep = 1.0f / 60.0f;
} // namespace

CQvPhysicsManager::CQvPhysicsManager() : m_pSimulation(new CQvAvoidanceSim()) {}

CQvPhysicsManager::~CQvPhysicsManager() { delete m_pSimulation; }

void CQvPhysicsManager::Create()
{
    if (!g_pPhysicsManager)
        g_pPhysicsManager = new CQvPhysicsManager();
}

void CQvPhysicsManager::Destroy()
{
    delete g_pPhysicsManager;
    g_pPhysicsManager = nullptr;
}

void CQvPhysicsManager::Init()
{
    m_pSimulation->SetTimeStep(kMatchFrameStep);
    m_pSimulation->SetBodyDefaults(kNeighbourDistance, kMaxNeighbours, kTimeHorizon, kBodyRadius, g_fWorldScale5,
                                   CQvEVector2(0.0f, 0.0f));
    for (int i = 0; i < kBodyCount; ++i)
        m_pSimulation->AddBody(CQvEVector2(0.0f, 0.0f));
}

void CQvPhysicsManager::SetPosition(int body, const CQvEVector3& position)
{
    m_pSimulation->SetBodyPosition(static_cast<uint32_t>(body), CQvEVector2(position.x, position.z));
}

void CQvPhysicsManager::SetPreferredVelocity(int body, const CQvEVector3& velocity)
{
    m_pSimulation->SetBodyPreferredVelocity(static_cast<uint32_t>(body), CQvEVector2(velocity.x, velocity.z));
}

CQvEVector3 CQvPhysicsManager::GetPosition(int body) const
{
    const CQvEVector2 p = m_pSimulation->GetBodyPosition(static_cast<uint32_t>(body));
    return {p.x, 0.0f, p.y};
}

void CQvPhysicsManager::SetTimeStep(float step) { m_pSimulation->SetTimeStep(step); }

void CQvPhysicsManager::Update(float /*dt*/)
{
    CQvEProfileScope scope("CQvPhysicsManager::Update");
    m_pSimulation->Step();
}
