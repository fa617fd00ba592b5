#include "effects/QvELightEffect.h"

CQvELightEffect::CQvELightEffect() = default;

CQvELightEffect::CQvELightEffect(const CQvELightEffect& other) = default;

CQvELightEffect::~CQvELightEffect() = default;

void CQvELightEffect::AfterRead()
{
    QvEStretchKeyTimes(m_tColorIntensity.m_tFunction, m_fMaxSystemTime);
    QvEStretchKeyTimes(m_tRange.m_tFunction, m_fMaxSystemTime);
}
