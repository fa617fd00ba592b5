#include "editor/QvEWallSection.h"

int32_t CQvEWallSection::s_iType = -1;

CQvEWallSection::CQvEWallSection() = default;

CQvEWallSection::~CQvEWallSection() = default;
