#include "effects/QvEBeam.h"

int32_t CQvEBeam::s_iType = -1;

CQvEBeam::CQvEBeam() = default;

CQvEBeam::~CQvEBeam() = default;
