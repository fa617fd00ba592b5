#pragma once
// The record of the game in progress: difficulty, the game's id, a career
// cycle and the script-side event log.
#include <cstdint>

#include "Lua/QvnLuaSerializableObject.h"
#include "game/QvnGameOptions.h"
#include "game/QvnProfile.h"

class CQvnJObject;

class CQvnGameData
{
public:
    // Made with the difficulty of the game options.
    explicit CQvnGameData(int32_t difficulty = 2);
    void Reset();
    void Save(CQvnJObject* node) const;
    void Load(CQvnJObject* node);

    int32_t m_iDifficulty = 2;
    uint32_t m_uUuid = 0;
    CQvnCycle m_tCycle;
    CQvnLuaSerializableObject m_tEventLog;
};
