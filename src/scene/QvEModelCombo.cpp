#include "scene/QvEModelCombo.h"

int32_t CQvEModelCombo::s_iType = -1;

CQvEModelCombo::CQvEModelCombo() = default;

CQvEModelCombo::~CQvEModelCombo() = default;
