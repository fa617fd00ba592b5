// What the stadium view asks the stadium screen's Lua stadium
// (UI.Screens['Scr_Estadio'].stadium): methods called with their arguments
// pushed as values, so a facility's name from the scripts never becomes part
// of a chunk's text. A stadium or method the scripts lack answers the
// defaults with one trace line; an error in the scripts goes to the Lua
// host's report and answers the defaults too.
#pragma once

#include <cstdint>

namespace QvnStadiumScreenLua {

// stadium:GetFacility(name), or (name, true) for a tooltip: the facility's level.
bool GetFacilityLevel(const char* name, bool tooltip, int32_t& level);
// stadium.Facilities[name].constructionWeeks[index] (index counts from 1).
bool GetFacilityWeeks(const char* name, int32_t index, int32_t& weeks);
// stadium:CanUpgradeFacility(name) gave a value (not nil).
bool CanUpgradeFacility(const char* name);
// stadium.stands[stand].level (stands count from 1).
bool GetStandLevel(int32_t stand, int32_t& level);
// stadium:CanUpgradeStand(stand) is nil, or gives no value at all.
bool IsStandUnavailable(int32_t stand);

// What stadium:CanUpgradeStand(stand, false) tells of the upgrade.
struct SStandUpgrade
{
    int32_t m_iCapacity = 0;
    int32_t m_iConstructionWeeks = 0;
    int64_t m_iWeeklyCost = 0;
};
bool GetStandUpgrade(int32_t stand, SStandUpgrade& out);

} // namespace QvnStadiumScreenLua
