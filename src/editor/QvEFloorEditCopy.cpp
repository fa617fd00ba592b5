#include "editor/QvEFloorEditCopy.h"

int32_t CQvEFloorEditCopy::s_iType = -1;

CQvEFloorEditCopy::CQvEFloorEditCopy() = default;

CQvEFloorEditCopy::~CQvEFloorEditCopy() = default;
