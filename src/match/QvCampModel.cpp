#include "match/QvCampModel.h"

int32_t CQvCampModel::s_iType = -1;

CQvCampModel::CQvCampModel() = default;

CQvCampModel::~CQvCampModel() = default;
