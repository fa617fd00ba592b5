#include "match/pitch/QvCampModel.h"

int32_t CQvCampModel::s_iType = -1;

CQvCampModel::CQvCampModel() { SetModelByName("Campo_0_A.qom", ""); }

CQvCampModel::~CQvCampModel() = default;
