#include "scene/model/QvEMorphableModel.h"

int32_t CQvEMorphableModel::s_iType = -1;

CQvEMorphableModel::CQvEMorphableModel() = default;

CQvEMorphableModel::~CQvEMorphableModel() = default;
