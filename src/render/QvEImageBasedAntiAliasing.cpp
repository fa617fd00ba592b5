#include "render/QvEImageBasedAntiAliasing.h"

int32_t CQvEImageBasedAntiAliasing::s_iType = -1;

CQvEImageBasedAntiAliasing::CQvEImageBasedAntiAliasing() = default;

CQvEImageBasedAntiAliasing::~CQvEImageBasedAntiAliasing() = default;
