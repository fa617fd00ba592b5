#include "match/QvStadiumModel.h"

int32_t CQvStadiumModel::s_iType = -1;

CQvStadiumModel::CQvStadiumModel() = default;

CQvStadiumModel::~CQvStadiumModel() = default;
