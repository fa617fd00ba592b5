#include "audio/QvEJukebox.h"

int32_t CQvEJukebox::s_iType = -1;

CQvEJukebox::CQvEJukebox() = default;

CQvEJukebox::~CQvEJukebox() = default;
