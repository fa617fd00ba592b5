#include "effects/QvEShake.h"

CQvEShake::CQvEShake() = default;

CQvEShake::CQvEShake(const CQvEShake& other) = default;

CQvEShake::~CQvEShake() = default;

void CQvEShake::AfterRead() { QvEStretchKeyTimes(m_tPhysicRadius.m_tFunction, m_fMaxSystemTime); }
