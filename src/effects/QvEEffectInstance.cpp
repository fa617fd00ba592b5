#include "effects/QvEEffectInstance.h"

int32_t CQvEEffectInstance::s_iType = -1;

CQvEEffectInstance::CQvEEffectInstance() = default;

CQvEEffectInstance::~CQvEEffectInstance() = default;
