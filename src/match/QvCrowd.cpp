#include "match/QvCrowd.h"

int32_t CQvCrowd::s_iType = -1;

CQvCrowd::CQvCrowd() = default;

CQvCrowd::~CQvCrowd() = default;
