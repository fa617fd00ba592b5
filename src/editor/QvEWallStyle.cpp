#include "editor/QvEWallStyle.h"

int32_t CQvEWallStyle::s_iType = -1;

CQvEWallStyle::CQvEWallStyle() = default;

CQvEWallStyle::~CQvEWallStyle() = default;
