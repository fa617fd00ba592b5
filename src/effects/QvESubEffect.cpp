#include "effects/QvESubEffect.h"

CQvESubEffect::~CQvESubEffect() = default;
