#include "game/QvnProfile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>
#include <string>

#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnStats.h"
#include "Lua/QvnTraits.h"
#include "club/QvnEquipo.h"
#include "competitions/base/QvnCompeticion.h"
#include "competitions/cups/QvnCopa.h"
#include "competitions/leagues/QvnLiga.h"
#include "core/QvEBytes.h"
#include "core/QvECase.h"
#include "core/QvEProfiler.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "core/files/QvEFileManager.h"
#include "core/files/QvEZip.h"
#include "game/QvnGameFiles.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "gamedata/QvnJObject.h"
#include "gamedata/QvnJObjectSerializer.h"

namespace {
TQvEDArray<CQvnProfile::SSaveprofileData> g_arrSaveprofiles;
bool g_bSaveprofilesValid = false;

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

void CopyField(char* field, size_t size, const char* text)
{
    std::memset(field, 0, size);
    std::strncpy(field, text ? text : "", size - 1);
}

void SortList()
{
    std::stable_sort(g_arrSaveprofiles.begin(), g_arrSaveprofiles.end(),
                     [](const CQvnProfile::SSaveprofileData& a, const CQvnProfile::SSaveprofileData& b) {
                         return a.tHeader.createDate > b.tHeader.createDate;
                     });
}

// The competition kind a key counts for: the longest kind name it begins with.
const char* KindOfKey(const CQvEString& key)
{
    const char* best = nullptr;
    for (const char* kind : {"liga", "copa", "copa2", "supercopa"})
    {
        if (std::strncmp(key.c_str(), kind, std::strlen(kind)) == 0 && (!best || std::strlen(kind) > std::strlen(best)))
            best = kind;
    }
    return best;
}
} // namespace

// --- Seasons and cycles -------------------------------------------------------------

void CQvnSeason::Save(CQvnJObject* node) const
{
    node->GetChild("season")->SetUInt(m_uSeason);
    node->GetChild("team")->SetUInt(static_cast<uint32_t>(m_iTeam));
    node->GetChild("league_division")->SetUInt(static_cast<uint32_t>(m_iLeagueDivision));
    node->GetChild("league_group")->SetUInt(static_cast<uint32_t>(m_iLeagueGroup));
    node->GetChild("league_rank")->SetUInt(static_cast<uint32_t>(m_iLeagueRank));
    node->GetChild("league_champion")->SetBool(m_bLeagueChampion);
    CQvnJObject* ranks = node->GetChild("ranks");
    for (const auto& [key, pos] : m_mapRanks)
    {
        CQvnJObject* item = ranks->AddItem();
        item->GetChild("champ")->SetString(key);
        item->GetChild("pos")->SetUInt(pos);
    }
    node->GetChild("won_matches")->SetUInt(m_uWon);
    node->GetChild("drawn_matches")->SetUInt(m_uDrawn);
    node->GetChild("lost_matches")->SetUInt(m_uLost);
    node->GetChild("goals_for")->SetUInt(m_uGoalsFor);
    node->GetChild("goals_against")->SetUInt(m_uGoalsAgainst);
}

void CQvnSeason::Load(CQvnJObject* node)
{
    m_uSeason = node->GetChild("season")->GetUInt();
    m_iTeam = static_cast<int32_t>(node->GetChild("team")->GetUInt());
    m_iLeagueDivision = static_cast<int32_t>(node->GetChild("league_division")->GetUInt());
    m_iLeagueRank = static_cast<int32_t>(node->GetChild("league_rank")->GetUInt());
    m_iLeagueGroup = node->ReadInt("league_group", 0);
    const bool hasChampion = node->HasChild("league_champion");
    m_bLeagueChampion = node->ReadBool("league_champion", false);
    if (!hasChampion && m_iLeagueRank == 0)
    {
        CQvnEquipo* team = g_pQvnMain ? g_pQvnMain->GetEquipo(m_iTeam) : nullptr;
        const bool exception = team && team->m_iPais == 0 && m_iLeagueDivision == 2;
        m_bLeagueChampion = !exception;
    }
    m_mapRanks.clear();
    CQvnJObject* ranks = node->GetChild("ranks");
    for (uint32_t i = 0; i < ranks->GetNumChildren(); ++i)
    {
        CQvnJObject* item = ranks->GetChildAt(i);
        m_mapRanks[item->GetChild("champ")->GetString()] = item->GetChild("pos")->GetUInt();
    }
    m_uWon = node->GetChild("won_matches")->GetUInt();
    m_uDrawn = node->GetChild("drawn_matches")->GetUInt();
    m_uLost = node->GetChild("lost_matches")->GetUInt();
    m_uGoalsFor = node->GetChild("goals_for")->GetUInt();
    m_uGoalsAgainst = node->GetChild("goals_against")->GetUInt();
}

void CQvnCycle::Save(CQvnJObject* node) const
{
    node->GetChild("uuid")->SetString(m_sUuid);
    node->GetChild("save_num")->SetUInt(m_uSaveNum);
    CQvnJObject* seasons = node->GetChild("seasons");
    for (const CQvnSeason& season : m_vecSeasons)
        season.Save(seasons->AddItem());
}

void CQvnCycle::Load(CQvnJObject* node)
{
    m_sUuid = node->GetChild("uuid")->GetString();
    m_uSaveNum = node->GetChild("save_num")->GetUInt();
    m_vecSeasons.clear();
    CQvnJObject* seasons = node->GetChild("seasons");
    for (uint32_t i = 0; i < seasons->GetNumChildren(); ++i)
    {
        m_vecSeasons.emplace_back();
        m_vecSeasons.back().Load(seasons->GetChildAt(i));
    }
}

void CQvnCycle::ActualizarTemporada(CQvnUser* user)
{
    CQvnEquipo* team = user ? user->GetEquipo() : nullptr;
    if (!team || !g_pQvnMain)
        return;
    const uint32_t season = static_cast<uint32_t>(g_pQvnMain->m_tCalendario.GetTemporada());
    auto it = std::find_if(m_vecSeasons.begin(), m_vecSeasons.end(),
                           [&](const CQvnSeason& s) { return s.m_uSeason == season && s.m_iTeam == team->m_iId; });
    if (it == m_vecSeasons.end())
    {
        CQvnSeason fresh;
        fresh.m_uSeason = season;
        fresh.m_iTeam = team->m_iId;
        m_vecSeasons.push_back(fresh);
        it = m_vecSeasons.end() - 1;
        if (user->m_pProfile)
        {
            user->m_pProfile->UpdateBestLevel(user);
            if (CQvnProfile::SSaveprofileData* entry = CQvnProfile::GetSaveprofile(user->m_pProfile->GetUuid().c_str()))
                user->m_pProfile->FillSummary(entry->tHeader);
        }
    }
    CQvnListaCompeticiones& list = g_pQvnMain->m_tCompeticiones;
    if (CQvnLiga* liga = list.GetLiga(team->m_iPais))
    {
        const uint32_t week = liga->GetCurrentWeek();
        if (week > 0)
            it->m_iLeagueRank = liga->GetPosicionEquipo(team, static_cast<int32_t>(week) - 1);
        if (liga->m_bFinished)
            it->m_bLeagueChampion = liga->GetWinner(team->m_uDivision, team->m_uGroup) == team;
    }
    it->m_iLeagueDivision = team->m_uDivision;
    it->m_iLeagueGroup = team->m_uGroup;
    std::vector<CQvnCompeticion*> cups = {list.GetCopa(team->m_iPais), list.GetCopa2(team->m_iPais),
                                          list.GetSupercopa(team->m_iPais)};
    for (const char* key : {"liga_europa", "copa_europa", "supercopa_europa"})
        cups.push_back(list.GetCompeticion(key));
    for (CQvnCompeticion* cup : cups)
    {
        const int32_t place = cup ? cup->GetPosicion(team) : -1;
        if (place != -1)
            it->m_mapRanks[cup->m_sNombre] = static_cast<uint32_t>(place);
    }
    it->m_uWon = user->m_tStats.partidosGanados;
    it->m_uDrawn = user->m_tStats.partidosEmpatados;
    it->m_uLost = user->m_tStats.partidosPerdidos;
    it->m_uGoalsFor = user->m_tStats.golesAFavor;
    it->m_uGoalsAgainst = user->m_tStats.golesEnContra;
}

// --- Header ---------------------------------------------------------------------------

void CQvnProfileHeader::SetName(const char* text) { CopyField(name, sizeof(name), text); }
void CQvnProfileHeader::SetUuid(const char* text) { CopyField(uuid, sizeof(uuid), text); }

void CQvnProfileHeader::Write(uint8_t out[SIZE]) const
{
    std::memset(out, 0, SIZE);
    QvEPutU32LE(out + 0, magic);
    QvEPutU32LE(out + 4, version);
    std::memcpy(out + 8, name, sizeof(name));
    out[8 + 63] = 0;
    std::memcpy(out + 72, uuid, sizeof(uuid));
    out[72 + 19] = 0;
    QvEPutU32LE(out + 96, static_cast<uint32_t>(static_cast<uint64_t>(createDate)));
    QvEPutU32LE(out + 100, static_cast<uint32_t>(static_cast<uint64_t>(createDate) >> 32));
    QvEPutU32LE(out + 104, static_cast<uint32_t>(static_cast<uint64_t>(modifyDate)));
    QvEPutU32LE(out + 108, static_cast<uint32_t>(static_cast<uint64_t>(modifyDate) >> 32));
    uint32_t bits = 0;
    std::memcpy(&bits, &bestLevel, 4);
    QvEPutU32LE(out + 112, bits);
    const uint32_t counters[7] = {furthestSeason, leagueTitles, europeanTitles, europeanSuperCups,
                                  cupTitles,      cup2Titles,   superCupTitles};
    for (int i = 0; i < 7; ++i)
        QvEPutU32LE(out + 116 + 4 * i, counters[i]);
}

bool CQvnProfileHeader::Read(const uint8_t in[SIZE])
{
    magic = QvEGetU32LE(in);
    version = QvEGetU32LE(in + 4);
    if (magic != MAGIC || version != VERSION)
        return false;
    std::memcpy(name, in + 8, sizeof(name));
    name[63] = 0;
    std::memcpy(uuid, in + 72, sizeof(uuid));
    uuid[19] = 0;
    createDate = static_cast<int64_t>(QvEGetU32LE(in + 96) | static_cast<uint64_t>(QvEGetU32LE(in + 100)) << 32);
    modifyDate = static_cast<int64_t>(QvEGetU32LE(in + 104) | static_cast<uint64_t>(QvEGetU32LE(in + 108)) << 32);
    const uint32_t bits = QvEGetU32LE(in + 112);
    std::memcpy(&bestLevel, &bits, 4);
    uint32_t* counters[7] = {&furthestSeason, &leagueTitles, &europeanTitles, &europeanSuperCups,
                             &cupTitles,      &cup2Titles,   &superCupTitles};
    for (int i = 0; i < 7; ++i)
        *counters[i] = QvEGetU32LE(in + 116 + 4 * i);
    return true;
}

// --- Profile ----------------------------------------------------------------------------

namespace {
std::set<const CQvnProfile*>& LiveProfiles()
{
    static std::set<const CQvnProfile*> s_set;
    return s_set;
}
} // namespace

CQvnProfile::CQvnProfile() : m_pTraits(new CQvnTraits()), m_pStats(new CQvnStats()) { LiveProfiles().insert(this); }

bool CQvnProfile::IsAlive(const CQvnProfile* profile) { return profile && LiveProfiles().count(profile) > 0; }

bool CQvnProfile::HasCycle(const CQvnCycle* cycle) const
{
    return cycle && std::find(m_vecCycles.begin(), m_vecCycles.end(), cycle) != m_vecCycles.end();
}

CQvnProfile::CQvnProfile(const char* name, const char* uuid) : CQvnProfile()
{
    m_sName = name;
    m_sUuid = uuid;
}

CQvnProfile::CQvnProfile(const SSaveprofileData& summary) : CQvnProfile()
{
    SetName(summary.tHeader.name);
    m_sUuid = summary.tHeader.uuid;
    m_iCreateDate = summary.tHeader.createDate;
    m_iModifyDate = summary.tHeader.modifyDate;
    m_fBestLevel = summary.tHeader.bestLevel;
    m_pStats->Clear(false);
    m_pTraits->Clear(ScriptObjectOf(this));
}

CQvnProfile::~CQvnProfile()
{
    LiveProfiles().erase(this);
    LuaForgetObject(this);
    for (CQvnCycle* cycle : m_vecCycles)
        delete cycle;
    delete m_pTraits;
    delete m_pStats;
}

void CQvnProfile::SetName(const char* name) { m_sName.AssignUpper(CQvEString(name ? name : "")); }

CQvnCycle* CQvnProfile::FindCycle(const CQvEString& uuid)
{
    for (CQvnCycle* cycle : m_vecCycles)
        if (cycle->m_sUuid == uuid)
            return cycle;
    return nullptr;
}

CQvnCycle* CQvnProfile::UpsertCycle(const CQvnCycle& cycle)
{
    CQvnCycle* own = FindCycle(cycle.m_sUuid);
    if (!own)
    {
        own = new CQvnCycle();
        m_vecCycles.push_back(own);
    }
    if (own != &cycle)
        *own = cycle;
    m_pCurrentCycle = own;
    return own;
}

std::map<CQvEString, uint32_t> CQvnProfile::GetTrackRecord() const
{
    std::map<CQvEString, uint32_t> titles;
    for (const CQvnCycle* cycle : m_vecCycles)
    {
        for (const CQvnSeason& season : cycle->m_vecSeasons)
        {
            if (season.m_bLeagueChampion)
            {
                CQvnEquipo* team = g_pQvnMain ? g_pQvnMain->GetEquipo(season.m_iTeam) : nullptr;
                if (team)
                    ++titles[CQvnMain::GetCompeticionIdDivision(1, team->m_iPais,
                                                                static_cast<uint32_t>(season.m_iLeagueDivision))];
            }
            for (const auto& [key, pos] : season.m_mapRanks)
                if (pos == 0)
                    ++titles[key];
        }
    }
    return titles;
}

void CQvnProfile::UpdateBestLevel(const CQvnUser* user)
{
    if (!user)
        return;
    const float level = std::min(9.0f, std::max(0.0f, user->m_fNivelManager));
    m_fBestLevel = std::max(m_fBestLevel, 9.0f - level);
}

void CQvnProfile::FillSummary(CQvnProfileHeader& header) const
{
    header.bestLevel = m_fBestLevel;
    header.furthestSeason = 0;
    const int32_t first = g_pQvnMain ? g_pQvnMain->m_iTemporadaInicial : 0;
    for (const CQvnCycle* cycle : m_vecCycles)
    {
        if (cycle->m_vecSeasons.empty())
            continue;
        const int64_t span = static_cast<int64_t>(cycle->m_vecSeasons.back().m_uSeason) - first;
        if (span > static_cast<int64_t>(header.furthestSeason))
            header.furthestSeason = static_cast<uint32_t>(span);
    }
    header.leagueTitles = header.europeanTitles = header.europeanSuperCups = 0;
    header.cupTitles = header.cup2Titles = header.superCupTitles = 0;
    for (const auto& [key, count] : GetTrackRecord())
    {
        if (key == "liga_europa" || key == "copa_europa")
            header.europeanTitles += count;
        else if (key == "supercopa_europa")
            header.europeanSuperCups += count;
        else if (const char* kind = KindOfKey(key))
        {
            if (std::strcmp(kind, "liga") == 0)
                header.leagueTitles += count;
            else if (std::strcmp(kind, "copa") == 0)
                header.cupTitles += count;
            else if (std::strcmp(kind, "copa2") == 0)
                header.cup2Titles += count;
            else
                header.superCupTitles += count;
        }
    }
}

void CQvnProfile::SaveTree(CQvnJObject* node) const
{
    node->GetChild("name")->SetString(m_sName);
    node->GetChild("uuid")->SetString(m_sUuid);
    node->GetChild("create_date")->SetInt64(m_iCreateDate);
    node->GetChild("modify_date")->SetInt64(m_iModifyDate);
    CQvnJObject* cycles = node->GetChild("cycles");
    for (const CQvnCycle* cycle : m_vecCycles)
        cycle->Save(cycles->AddItem());
    node->GetChild("current_cycle")->SetString(m_pCurrentCycle ? m_pCurrentCycle->m_sUuid.c_str() : "");
    m_pStats->Serialize(node->GetChild("stats"));
    m_pTraits->Serialize(node->GetChild("traits"));
}

void CQvnProfile::LoadTree(CQvnJObject* node)
{
    m_sName = node->GetChild("name")->GetString();
    m_sUuid = node->GetChild("uuid")->GetString();
    m_iCreateDate = node->GetChild("create_date")->GetInt64();
    m_iModifyDate = node->GetChild("modify_date")->GetInt64();
    for (CQvnCycle* cycle : m_vecCycles)
        delete cycle;
    m_vecCycles.clear();
    CQvnJObject* cycles = node->GetChild("cycles");
    for (uint32_t i = 0; i < cycles->GetNumChildren(); ++i)
    {
        m_vecCycles.push_back(new CQvnCycle());
        m_vecCycles.back()->Load(cycles->GetChildAt(i));
    }
    m_pCurrentCycle = FindCycle(node->GetChild("current_cycle")->GetString());
    m_pStats->Deserialize(node->GetChild("stats"));
    m_pTraits->Deserialize(node->GetChild("traits"));
}

bool CQvnProfile::Save()
{
    CQvEProfileScope scope("CQvnProfile::Save");
    m_iModifyDate = Now();
    CQvnProfileHeader header;
    header.SetName(m_sName.c_str());
    header.SetUuid(m_sUuid.c_str());
    header.createDate = m_iCreateDate;
    header.modifyDate = m_iModifyDate;
    FillSummary(header);
    uint8_t bytes[CQvnProfileHeader::SIZE];
    header.Write(bytes);

    CQvnJObject::SyncMemory();
    CQvnJObject::Preallocate(10000);
    CQvnJObject::ClearHashedStrings();
    CQvnJObject root;
    SaveTree(&root);

    CQvEString path;
    SSaveprofileData* entry = GetSaveprofile(m_sUuid.c_str());
    if (entry && entry->bOnDisk)
        path = entry->sPath;
    else
    {
        const CQvEString file = GetFileName(m_sName.c_str());
        const CQvEString folder = g_pQvnMain ? g_pQvnMain->GetProfileFolder(true) : CQvEString();
        if (!file.IsEmpty() && !folder.IsEmpty())
            path = folder + file;
    }
    bool ok = false;
    if (path.IsEmpty())
        TracePrintf("#!ERROR: El perfil [%s] no tiene un nombre de fichero valido", m_sName.c_str());
    else if (!(entry && entry->bOnDisk) && QvnFileExists(path.c_str()))
        // A first save goes to a file of its own: one there already belongs to another profile or to nobody.
        TracePrintf("#!ERROR: El perfil [%s] no se guarda: [%s] ya existe", m_sName.c_str(), path.c_str());
    else
        ok = QvnWriteFileSafely(path.c_str(), bytes, CQvnProfileHeader::SIZE, {&root});
    CQvnJObject::FreeMemory();
    if (!ok)
        return false;
    if (entry)
    {
        entry->bOnDisk = true;
        entry->sPath = path;
        entry->tHeader = header;
        if (g_arrSaveprofiles.count >= 2)
            SortList();
    }
    else
        g_bSaveprofilesValid = false;
    return true;
}

bool CQvnProfile::Load()
{
    CQvEProfileScope scope("CQvnProfile::Load");
    SSaveprofileData* entry = GetSaveprofile(m_sUuid.c_str());
    if (!entry)
        return false;
    CQvnProfileHeader header;
    std::vector<CQvnJObject*> trees;
    CQvnJObject::SyncMemory();
    CQvnJObject::Preallocate(10000);
    CQvnJObject::ClearHashedStrings();
    CQvnJObject root;
    const EQvnFileRead result =
        QvnReadFileChecked(entry->sPath.c_str(), CQvnProfileHeader::SIZE,
                           [&](const uint8_t* bytes) {
                               return header.Read(bytes) ? 0 : (QvEGetU32LE(bytes) != CQvnProfileHeader::MAGIC ? 1 : 2);
                           },
                           {&root});
    m_pStats->Clear(false);
    m_pTraits->Clear(ScriptObjectOf(this));
    if (result == EQvnFileRead::BadMagic)
        QvnShowErrorDialog("ERROR_PROFILE_SIGNATURE");
    else if (result == EQvnFileRead::BadVersion)
        QvnShowErrorDialog("ERROR_PROFILE_VERSION");
    else if (result == EQvnFileRead::Damaged)
        TracePrintf("#!ERROR: Perfil danado: [%s]", entry->sPath.c_str());
    const bool ok = result == EQvnFileRead::Ok;
    if (ok)
        LoadTree(&root);
    CQvnJObject::FreeMemory();
    return ok;
}

// --- Profile list ---------------------------------------------------------------------------

CQvEString CQvnProfile::GetFileName(const char* name)
{
    CQvEString upper;
    upper.AssignUpper(CQvEString(name ? name : ""));
    const std::string s = upper.c_str();
    if (s.empty() || s.size() > 63 || s.find_first_not_of(' ') == std::string::npos ||
        s.find("..") != std::string::npos)
        return CQvEString();
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D || c == '/' ||
            c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|')
            return CQvEString();
    return CQvEString::FromFormat("%s.pro", s.c_str());
}

void CQvnProfile::InvalidateList() { g_bSaveprofilesValid = false; }

TQvEDArray<CQvnProfile::SSaveprofileData>& CQvnProfile::ListSaveprofiles()
{
    if (g_bSaveprofilesValid)
        return g_arrSaveprofiles;
    g_arrSaveprofiles.SetCount(0);
    const CQvEString folder = g_pQvnMain ? g_pQvnMain->GetProfileFolder(false) : CQvEString();
    g_bSaveprofilesValid = true;
    if (folder.IsEmpty())
        return g_arrSaveprofiles;
    TQvEDArray<CQvEString> names;
    PushSleep("ListSaveprofiles");
    CQvEFileManager::PushDirectory(folder.c_str());
    CQvEFileManager::GetFilesFromWildcards(names, "*.pro", 3);
    CQvEFileManager::PopDirectory();
    PopSleep("ListSaveprofiles");
    for (uint32_t i = 0; i < names.count; ++i)
    {
        SSaveprofileData entry;
        entry.sPath = folder + names[i];
        uint8_t bytes[CQvnProfileHeader::SIZE];
        if (!QvnReadHeader(entry.sPath.c_str(), bytes, CQvnProfileHeader::SIZE) || !entry.tHeader.Read(bytes))
            continue;
        entry.bOnDisk = true;
        g_arrSaveprofiles.Append(entry);
    }
    SortList();
    return g_arrSaveprofiles;
}

int32_t CQvnProfile::FindSaveprofileByName(const char* name)
{
    TQvEDArray<SSaveprofileData>& list = ListSaveprofiles();
    for (uint32_t i = 0; i < list.count; ++i)
        if (std::strcmp(list[i].tHeader.name, name ? name : "") == 0)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t CQvnProfile::FindSaveprofileByUuid(const char* uuid)
{
    TQvEDArray<SSaveprofileData>& list = ListSaveprofiles();
    for (uint32_t i = 0; i < list.count; ++i)
        if (std::strcmp(list[i].tHeader.uuid, uuid ? uuid : "") == 0)
            return static_cast<int32_t>(i);
    return -1;
}

CQvnProfile::SSaveprofileData* CQvnProfile::GetSaveprofile(const char* uuid)
{
    const int32_t i = FindSaveprofileByUuid(uuid);
    return i < 0 ? nullptr : &g_arrSaveprofiles[static_cast<uint32_t>(i)];
}

// Names that differ only in case share one file: an entry already writing to
// the file this name would make counts as this name.
bool CQvnProfile::Exists(const char* name)
{
    if (FindSaveprofileByName(name) >= 0)
        return true;
    const CQvEString file = GetFileName(name);
    if (file.IsEmpty())
        return false;
    for (const SSaveprofileData& entry : ListSaveprofiles())
    {
        const std::string path = entry.sPath.c_str();
        const size_t slash = path.find_last_of("/\\");
        const std::string own = slash == std::string::npos ? path : path.substr(slash + 1);
        if (own == file.c_str() || GetFileName(entry.tHeader.name) == file)
            return true;
    }
    return false;
}

CQvnProfile::ENameCheck CQvnProfile::CheckNewName(const char* name)
{
    const CQvEString file = GetFileName(name);
    if (file.IsEmpty())
        return NAME_INVALID;
    if (Exists(name))
        return NAME_TAKEN;
    // A file of that name that is no profile (so not listed) is never written over either.
    const CQvEString folder = g_pQvnMain ? g_pQvnMain->GetProfileFolder(false) : CQvEString();
    if (!folder.IsEmpty() && QvnFileExists((folder + file).c_str()))
        return NAME_TAKEN;
    return NAME_FREE;
}

bool CQvnProfile::SetSaveprofileName(const char* uuid, const char* name)
{
    SSaveprofileData* entry = GetSaveprofile(uuid);
    if (!entry)
        return false;
    entry->tHeader.SetName(name);
    return true;
}

CQvnProfile::SSaveprofileData* CQvnProfile::NewSaveprofile(const char* name)
{
    const ENameCheck check = CheckNewName(name);
    if (check == NAME_INVALID)
        TracePrintf("#!ERROR: Nombre de perfil no valido: [%s]", name ? name : "");
    if (check != NAME_FREE)
        return nullptr;
    const CQvEString file = GetFileName(name);
    SSaveprofileData entry;
    const CQvEString folder = g_pQvnMain ? g_pQvnMain->GetProfileFolder(false) : CQvEString();
    entry.sPath = folder + file;
    entry.tHeader.SetName(name);
    entry.tHeader.SetUuid(GenerarUuid().c_str());
    entry.tHeader.createDate = entry.tHeader.modifyDate = Now();
    g_arrSaveprofiles.Append(entry);
    return &g_arrSaveprofiles[g_arrSaveprofiles.count - 1];
}

bool CQvnProfile::RemoveSaveprofile(const char* uuid)
{
    const int32_t i = FindSaveprofileByUuid(uuid);
    if (i < 0)
        return true;
    SSaveprofileData& entry = g_arrSaveprofiles[static_cast<uint32_t>(i)];
    if (entry.bOnDisk && !QvnDeleteFile(entry.sPath.c_str()))
    {
        g_bSaveprofilesValid = false;
        return false;
    }
    g_arrSaveprofiles.RemoveAt(static_cast<uint32_t>(i), false);
    return true;
}
