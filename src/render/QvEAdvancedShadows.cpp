#include "render/QvEAdvancedShadows.h"

int32_t CQvEAdvancedShadows::s_iType = -1;

CQvEAdvancedShadows::CQvEAdvancedShadows() = default;

CQvEAdvancedShadows::~CQvEAdvancedShadows() = default;
