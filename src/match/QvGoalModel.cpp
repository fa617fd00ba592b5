#include "match/QvGoalModel.h"

int32_t CQvGoalModel::s_iType = -1;

CQvGoalModel::CQvGoalModel() = default;

CQvGoalModel::~CQvGoalModel() = default;
