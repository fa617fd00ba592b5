#include "effects/QvESound.h"

int32_t CQvESound::s_iKindId = 1;

CQvESound::CQvESound() { m_iKind = s_iKindId; }

CQvESound::CQvESound(const CQvESound& other) = default;

CQvESound::~CQvESound() = default;

void CQvESound::AfterRead() {}

void CQvESound::AddFile(const char* path)
{
    if (!path)
        return;
    for (const Sound& entry : m_arrSounds)
        if (entry.m_Name == path)
            return;
    Sound entry;
    entry.m_Name = path;
    entry.m_fDistMin = -FLT_MAX;
    entry.m_fDistMax = FLT_MAX;
    m_arrSounds.Append(entry);
}

bool CQvESound::MayStart(double now) const { return !(now - m_dLastStartTime < static_cast<double>(m_fMinPeriod)); }
