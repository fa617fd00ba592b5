#include "stadium/QvnStadiumParams.h"

int32_t CQvnStadiumParams::s_iType = -1;

CQvnStadiumParams::CQvnStadiumParams() = default;

CQvnStadiumParams::~CQvnStadiumParams() = default;
