#include "platform/steam/SteamUserStats.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace plat {
namespace {
std::unique_ptr<ISteamUserStats>& Instance()
{
    static std::unique_ptr<ISteamUserStats> s_pStats;
    return s_pStats;
}

// A name goes into the file as one field: no separators, not empty.
bool ValidName(const char* name)
{
    if (!name || !*name)
        return false;
    for (const char* c = name; *c; ++c)
        if (*c == '\t' || *c == '\n' || *c == '\r')
            return false;
    return true;
}
} // namespace

void ISteamUserStats::SetFile(const std::string& path) { m_sFile = path; }

bool ISteamUserStats::RequestCurrentStats()
{
    m_mapStats.clear();
    m_setAchievements.clear();
    if (m_sFile.empty())
        return true;
    FILE* f = std::fopen(m_sFile.c_str(), "rb");
    if (!f)
        return true;
    char line[512];
    while (std::fgets(line, sizeof line, f))
    {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        const size_t tab = text.find('\t');
        if (tab == std::string::npos || tab != 1)
            continue;
        const std::string rest = text.substr(2);
        if (text[0] == 'A' && ValidName(rest.c_str()))
            m_setAchievements.insert(rest);
        else if (text[0] == 'S')
        {
            const size_t tab2 = rest.find('\t');
            if (tab2 == std::string::npos || tab2 == 0)
                continue;
            const std::string name = rest.substr(0, tab2);
            m_mapStats[name] = static_cast<int32_t>(std::strtol(rest.c_str() + tab2 + 1, nullptr, 10));
        }
    }
    std::fclose(f);
    return true;
}

bool ISteamUserStats::GetStat(const char* name, int32_t* data)
{
    if (!data)
        return false;
    *data = 0;
    const auto it = name ? m_mapStats.find(name) : m_mapStats.end();
    if (it == m_mapStats.end())
        return false;
    *data = it->second;
    return true;
}

bool ISteamUserStats::SetStat(const char* name, int32_t data)
{
    if (!ValidName(name))
        return false;
    m_mapStats[name] = data;
    return true;
}

bool ISteamUserStats::GetAchievement(const char* name, bool* achieved)
{
    if (!achieved)
        return false;
    *achieved = name && m_setAchievements.count(name) > 0;
    return name != nullptr;
}

bool ISteamUserStats::SetAchievement(const char* name)
{
    if (!ValidName(name))
        return false;
    m_setAchievements.insert(name);
    return true;
}

bool ISteamUserStats::IndicateAchievementProgress(const char* name, uint32_t current, uint32_t maximum)
{
    if (!ValidName(name))
        return false;
    m_sLastProgress = name;
    m_uLastProgress = current;
    m_uLastProgressMax = maximum;
    return true;
}

bool ISteamUserStats::StoreStats()
{
    if (m_sFile.empty())
        return false;
    const std::string temp = m_sFile + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    bool ok = true;
    for (const auto& [name, value] : m_mapStats)
        ok = ok && std::fprintf(f, "S\t%s\t%d\n", name.c_str(), static_cast<int>(value)) > 0;
    for (const std::string& name : m_setAchievements)
        ok = ok && std::fprintf(f, "A\t%s\n", name.c_str()) > 0;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), m_sFile.c_str()) != 0)
    {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool SteamAPI_Init(const std::string& statsFile)
{
    Instance() = std::make_unique<ISteamUserStats>();
    Instance()->SetFile(statsFile);
    return Instance()->RequestCurrentStats();
}

void SteamAPI_Shutdown() { Instance().reset(); }

ISteamUserStats* SteamUserStats() { return Instance().get(); }

} // namespace plat
