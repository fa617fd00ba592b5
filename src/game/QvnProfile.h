#pragma once
// A manager profile: the career record a user plays under, kept in its own
// ".pro" file in the profile folder, and the list of those files.
#include <cstdint>
#include <map>
#include <vector>

#include "Lua/QvnEffectList.h"
#include "Lua/QvnScriptObject.h"
#include "core/QvEDArray.h"
#include "core/QvEString.h"

class CQvnJObject;
class CQvnStats;
class CQvnTraits;
class CQvnUser;

// One season of a career.
class CQvnSeason
{
public:
    uint32_t m_uSeason = 0;
    int32_t m_iTeam = -1;
    int32_t m_iLeagueDivision = -1;
    int32_t m_iLeagueGroup = -1;
    int32_t m_iLeagueRank = -1;
    bool m_bLeagueChampion = false;
    std::map<CQvEString, uint32_t> m_mapRanks;
    uint32_t m_uWon = 0, m_uDrawn = 0, m_uLost = 0, m_uGoalsFor = 0, m_uGoalsAgainst = 0;

    void Save(CQvnJObject* node) const;
    void Load(CQvnJObject* node);
};

// One game line of a profile: the seasons played in it.
class CQvnCycle
{
public:
    CQvEString m_sUuid;
    uint32_t m_uSaveNum = 0;
    std::vector<CQvnSeason> m_vecSeasons;

    void Save(CQvnJObject* node) const;
    void Load(CQvnJObject* node);
    // Keeps the record of the user's club in the current season up to date.
    void ActualizarTemporada(CQvnUser* user);
};

// The fixed header of a ".pro" file (400 bytes, written field by field).
struct CQvnProfileHeader
{
    static constexpr uint32_t SIZE = 400;
    static constexpr uint32_t MAGIC = 0x4E565132u; // "2QVN"
    static constexpr uint32_t VERSION = 147;
    uint32_t magic = MAGIC;
    uint32_t version = VERSION;
    char name[64] = {};
    char uuid[20] = {};
    int64_t createDate = 0;
    int64_t modifyDate = 0;
    float bestLevel = 0.0f;
    uint32_t furthestSeason = 0, leagueTitles = 0, europeanTitles = 0, europeanSuperCups = 0, cupTitles = 0,
             cup2Titles = 0, superCupTitles = 0;

    void SetName(const char* text);
    void SetUuid(const char* text);
    void Write(uint8_t out[SIZE]) const;
    // False when the magic or the version is not ours.
    bool Read(const uint8_t in[SIZE]);
};

class CQvnProfile
{
public:
    struct SSaveprofileData
    {
        CQvEString sPath;
        CQvnProfileHeader tHeader;
        bool bOnDisk = false;
    };

    CQvnProfile();
    CQvnProfile(const char* name, const char* uuid);
    explicit CQvnProfile(const SSaveprofileData& summary);
    ~CQvnProfile();
    CQvnProfile(const CQvnProfile&) = delete;
    CQvnProfile& operator=(const CQvnProfile&) = delete;

    const CQvEString& GetName() const { return m_sName; }
    // The profile's id text.
    const CQvEString& GetUuid() const { return m_sUuid; }
    void SetName(const char* name);

    bool Save();
    bool Load();
    void SaveTree(CQvnJObject* node) const;
    void LoadTree(CQvnJObject* node);

    uint32_t GetNumCycles() const { return static_cast<uint32_t>(m_vecCycles.size()); }
    CQvnCycle* GetCycle(uint32_t index) { return index < m_vecCycles.size() ? m_vecCycles[index] : nullptr; }
    CQvnCycle* FindCycle(const CQvEString& uuid);
    CQvnCycle* UpsertCycle(const CQvnCycle& cycle);
    CQvnCycle* GetCurrentCycle() const { return m_pCurrentCycle; }
    void SetCurrentCycle(CQvnCycle* cycle) { m_pCurrentCycle = cycle; }
    std::map<CQvEString, uint32_t> GetTrackRecord() const;
    void UpdateBestLevel(const CQvnUser* user);
    // The header fields that summarise the career.
    void FillSummary(CQvnProfileHeader& header) const;
    CQvnEffectList& GetEffects() { return m_tEffects; }
    CQvnTraits* GetTraits() const { return m_pTraits; }
    CQvnStats* GetStats() const { return m_pStats; }
    // Whether the cycle is one of this profile's own.
    bool HasCycle(const CQvnCycle* cycle) const;
    // Whether the profile exists (scripts hold profiles, and references into
    // them, that the game may have deleted).
    static bool IsAlive(const CQvnProfile* profile);

    // The profile list (global), newest first.
    static TQvEDArray<SSaveprofileData>& ListSaveprofiles();
    static int32_t FindSaveprofileByName(const char* name);
    static int32_t FindSaveprofileByUuid(const char* uuid);
    static SSaveprofileData* GetSaveprofile(const char* uuid);
    // Also true when the name would make the file of a listed profile.
    static bool Exists(const char* name);
    // Whether a new profile may take the name: its file would be a listed
    // profile's or any other file of the folder (taken), or the name can
    // make no file name (invalid).
    enum ENameCheck
    {
        NAME_FREE,
        NAME_TAKEN,
        NAME_INVALID
    };
    static ENameCheck CheckNewName(const char* name);
    static bool SetSaveprofileName(const char* uuid, const char* name);
    static SSaveprofileData* NewSaveprofile(const char* name);
    static bool RemoveSaveprofile(const char* uuid);
    static void InvalidateList();
    // The one file name of a profile name (its upper case, spaces and
    // accents kept); empty when the name cannot be one: blank, too long for
    // the header, a path separator, "..", a control or undefined byte, or a
    // character that some file systems refuse.
    static CQvEString GetFileName(const char* name);

    CQvEString m_sName;
    CQvEString m_sUuid;
    int64_t m_iCreateDate = 0;
    int64_t m_iModifyDate = 0;
    float m_fBestLevel = 0.0f;

private:
    CQvnTraits* m_pTraits;
    CQvnEffectList m_tEffects;
    CQvnStats* m_pStats;
    std::vector<CQvnCycle*> m_vecCycles;
    CQvnCycle* m_pCurrentCycle = nullptr;
};

// The profile as the scripts see it.
inline SQvnScriptObject ScriptObjectOf(CQvnProfile* profile) { return {profile, "Profile"}; }
