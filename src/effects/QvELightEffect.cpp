#include "effects/QvELightEffect.h"

CQvELightEffect::CQvELightEffect() = default;

CQvELightEffect::CQvELightEffect(const CQvELightEffect& other) = default;

CQvELightEffect::~CQvELightEffect() = default;

void CQvELightEffect::AfterRead() {}
