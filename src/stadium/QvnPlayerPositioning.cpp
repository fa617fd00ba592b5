#include "stadium/QvnPlayerPositioning.h"

int32_t CQvnPlayerPositioning::s_iType = -1;

CQvnPlayerPositioning::CQvnPlayerPositioning() = default;

CQvnPlayerPositioning::~CQvnPlayerPositioning() = default;
