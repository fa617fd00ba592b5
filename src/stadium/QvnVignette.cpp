#include "stadium/QvnVignette.h"

int32_t CQvnVignette::s_iType = -1;

CQvnVignette::CQvnVignette() = default;

CQvnVignette::~CQvnVignette() = default;
