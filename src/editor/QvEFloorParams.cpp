#include "editor/QvEFloorParams.h"

int32_t CQvEFloorParams::s_iType = -1;

CQvEFloorParams::CQvEFloorParams() = default;

CQvEFloorParams::~CQvEFloorParams() = default;
