#include "render/QvEAppContext.h"

int32_t CQvEAppContext::s_iType = -1;

CQvEAppContext::CQvEAppContext() = default;

CQvEAppContext::~CQvEAppContext() = default;
