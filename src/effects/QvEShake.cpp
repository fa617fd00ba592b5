#include "effects/QvEShake.h"

CQvEShake::CQvEShake() = default;

CQvEShake::CQvEShake(const CQvEShake& other) = default;

CQvEShake::~CQvEShake() = default;

void CQvEShake::AfterRead() {}
