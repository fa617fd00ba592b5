#include "match/QvnMatchReplay.h"

int32_t CQvnMatchReplay::s_iType = -1;

CQvnMatchReplay::CQvnMatchReplay() = default;

CQvnMatchReplay::~CQvnMatchReplay() = default;
