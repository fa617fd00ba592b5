#include "effects/QvEParticleSystem.h"

CQvEParticleSystem::CQvEParticleSystem() = default;

CQvEParticleSystem::CQvEParticleSystem(const CQvEParticleSystem& other) = default;

CQvEParticleSystem::~CQvEParticleSystem() = default;

void CQvEParticleSystem::AfterRead() {}
