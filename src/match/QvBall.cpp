#include "match/QvBall.h"

int32_t CQvBall::s_iType = -1;

CQvBall::CQvBall() = default;

CQvBall::~CQvBall() = default;
