#include "game/QvnGameData.h"

#include "core/QvECrc32.h"
#include "gamedata/QvnJObject.h"

CQvnGameData::CQvnGameData(int32_t difficulty) : m_tEventLog("EventLog")
{
    Reset();
    m_iDifficulty = difficulty;
}

void CQvnGameData::Reset()
{
    m_iDifficulty = 2;
    m_uUuid = RandomNext() & 0x7FFFu;
    m_tEventLog.Clear();
}

void CQvnGameData::Save(CQvnJObject* node) const
{
    node->GetChild("difficulty")->SetInt(m_iDifficulty);
    node->GetChild("uuid")->SetUInt(m_uUuid);
    m_tCycle.Save(node->GetChild("cycle"));
    m_tEventLog.Serialize(node->GetChild("eventlog"));
}

void CQvnGameData::Load(CQvnJObject* node)
{
    m_iDifficulty = static_cast<int32_t>(node->GetChild("difficulty")->GetUIntRaw());
    m_uUuid = node->GetChild("uuid")->GetUInt();
    m_tCycle.Load(node->GetChild("cycle"));
    m_tEventLog.Deserialize(node->GetChild("eventlog"));
}
