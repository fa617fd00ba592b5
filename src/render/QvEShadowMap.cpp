#include "render/QvEShadowMap.h"

int32_t CQvEShadowMap::s_iType = -1;

CQvEShadowMap::CQvEShadowMap() = default;

CQvEShadowMap::~CQvEShadowMap() = default;
