#include "stadium/NightShadows.h"

int32_t CNightShadows::s_iType = -1;

CNightShadows::CNightShadows() = default;

CNightShadows::~CNightShadows() = default;
