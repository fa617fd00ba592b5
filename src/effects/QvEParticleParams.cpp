#include "effects/QvEParticleParams.h"

int32_t CQvEParticleParams::s_iType = -1;

CQvEParticleParams::CQvEParticleParams() = default;

CQvEParticleParams::~CQvEParticleParams() = default;
