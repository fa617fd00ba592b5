#include "stadium/FieldShields.h"

int32_t CFieldShields::s_iType = -1;

CFieldShields::CFieldShields() = default;

CFieldShields::~CFieldShields() = default;
