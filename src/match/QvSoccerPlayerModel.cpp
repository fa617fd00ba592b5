#include "match/QvSoccerPlayerModel.h"

int32_t CQvSoccerPlayerModel::s_iType = -1;

CQvSoccerPlayerModel::CQvSoccerPlayerModel() = default;

CQvSoccerPlayerModel::~CQvSoccerPlayerModel() = default;
