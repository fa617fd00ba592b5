// Stand-in for the platform's user statistics and achievements: integer
// statistics and unlocked achievements kept in one text file of the user
// folder, read when the statistics are requested and written only by
// StoreStats. Without a file (the null mode) they live in memory only.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace plat {

class ISteamUserStats
{
public:
    // Reads the file again (a missing file is an empty record).
    bool RequestCurrentStats();
    // False, and 0, for a statistic that was never set.
    bool GetStat(const char* name, int32_t* data);
    bool SetStat(const char* name, int32_t data);
    bool GetAchievement(const char* name, bool* achieved);
    bool SetAchievement(const char* name);
    // Progress is shown by the platform's overlay; here it is only noted.
    bool IndicateAchievementProgress(const char* name, uint32_t current, uint32_t maximum);
    // Writes the statistics and achievements to the file (a temporary file
    // renamed over the old one); false in the null mode or when it fails.
    bool StoreStats();

    void SetFile(const std::string& path);
    const std::string& GetFile() const { return m_sFile; }
    // The last progress indicated (name, current, maximum), for the overlay's stand-in.
    std::string m_sLastProgress;
    uint32_t m_uLastProgress = 0;
    uint32_t m_uLastProgressMax = 0;

private:
    std::string m_sFile;
    std::map<std::string, int32_t> m_mapStats;
    std::set<std::string> m_setAchievements;
};

// Starts the stand-in with the statistics file (empty: the null mode) and
// reads it; the interface is null before this and after SteamAPI_Shutdown.
bool SteamAPI_Init(const std::string& statsFile);
void SteamAPI_Shutdown();
ISteamUserStats* SteamUserStats();

} // namespace plat
