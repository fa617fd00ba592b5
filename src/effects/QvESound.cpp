#include "effects/QvESound.h"

CQvESound::CQvESound() = default;

CQvESound::CQvESound(const CQvESound& other) = default;

CQvESound::~CQvESound() = default;

void CQvESound::AfterRead() {}
