#include "stadium/QvnParams.h"

int32_t CQvnParams::s_iType = -1;

CQvnParams::CQvnParams() = default;

CQvnParams::~CQvnParams() = default;

void CQvnParams::Apply() {}
