#include "editor/QvEFloorSection.h"

int32_t CQvEFloorSection::s_iType = -1;

CQvEFloorSection::CQvEFloorSection() = default;

CQvEFloorSection::~CQvEFloorSection() = default;
