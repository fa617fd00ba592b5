#include "effects/QvELightnings.h"

CQvELightnings::CQvELightnings() = default;

CQvELightnings::CQvELightnings(const CQvELightnings& other) = default;

CQvELightnings::~CQvELightnings() = default;
