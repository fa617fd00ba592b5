#include "editor/QvEFloor.h"

int32_t CQvEFloor::s_iType = -1;

CQvEFloor::CQvEFloor() = default;

CQvEFloor::~CQvEFloor() = default;
