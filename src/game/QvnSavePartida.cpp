// Saved games: the fixed header, then the main tree, the clubs fifty to a
// dump and the closing tree. A save goes to a temporary file that replaces
// the slot's file only once complete; a load reads and checks every dump
// before the game in memory is touched.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaSandbox.h"
#include "Lua/QvnLua2JObject.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "core/QvEBytes.h"
#include "core/QvECase.h"
#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "core/QvEProfiler.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "core/files/QvEFileManager.h"
#include "core/files/QvEZip.h"
#include "game/QvnAssistantPort.h"
#include "game/QvnGameData.h"
#include "game/QvnGameFiles.h"
#include "game/QvnMain.h"
#include "game/QvnProfile.h"
#include "game/QvnSaveHeader.h"
#include "game/QvnUser.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"
#include "gamedata/QvnJObjectSerializer.h"
#include "matchsim/QvnPartido.h"
#include "platform/win/Time.h"

namespace {
constexpr int32_t kSaveNodes = 500000;
constexpr uint32_t kTeamsPerDump = 50;
// Sanity bounds of what a saved game may hold.
constexpr uint32_t kMaxUsers = 64;
constexpr uint32_t kMaxTeams = 100000;
const char* const kGameVersion = "2.4.1.51";

void StartCycle()
{
    CQvnJObject::SyncMemory();
    CQvnJObject::Preallocate(kSaveNodes);
    CQvnJObject::ClearHashedStrings();
}

double Seconds(uint32_t from, uint32_t to) { return (to - from) / 1000.0; }

// The game's generators seeded from a saved game's contents past its main tree (the clubs, the calendar, the
// competitions: no clock, no count of saves). Saving and loading both do it, so the game that wrote the file and
// every game loaded from it draw the same numbers from there on: a loaded game plays on as the one never saved,
// and two loads of one file play alike. False when the file cannot be read there.
bool SavedContentsSeed(FILE* file, long from, uint32_t& seed)
{
    if (!file || from <= 0 || std::fseek(file, from, SEEK_SET) != 0)
        return false;
    uint32_t reg = 0xFFFFFFFFu;
    unsigned char chunk[1 << 16];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
        Crc32Update(chunk, static_cast<uint32_t>(n), reg);
    if (std::ferror(file))
        return false;
    seed = ~reg;
    return true;
}

void SeedGenerators(uint32_t seed)
{
    g_RandomState = seed;
    QvSRand(seed);
}

// A slot is one plain file name: no folders, no "..", no drive.
bool ValidSlot(const char* slot)
{
    if (!slot || !*slot || std::strlen(slot) > 63 || std::strstr(slot, ".."))
        return false;
    for (const char* p = slot; *p; ++p)
        if (static_cast<unsigned char>(*p) < 0x20 || std::strchr("/\\:*?\"<>|", *p))
            return false;
    return true;
}

uint32_t CountItems(CQvnJObject* tree)
{
    CQvnJObject* equipos = QvnCompSaved::Find(tree, "equipos");
    return equipos ? equipos->GetNumChildren() : 0;
}

// What every club and footballer worked out and keeps, dropped: worked out again when next asked.
void ForgetWorkedOut(CQvnMain& main)
{
    for (const auto& [id, team] : main.m_mapEquipos)
        if (team)
            team->ClearCache();
    if (main.m_pEquipoLibres)
        main.m_pEquipoLibres->ClearCache();
    for (const auto& [id, player] : main.m_mapJugadores)
        if (player)
            player->ClearCache();
}
} // namespace

bool CQvnMain::SavePartida(const char* slot, const char* description)
{
    CQvEProfileScope scope("SavePartida");
    const uint32_t t0 = plat::GetTickCount();
    if (!ValidSlot(slot))
    {
        TracePrintf("#!ERROR: Nombre de partida no valido: [%s]", slot ? slot : "");
        return false;
    }
    {
        CQvEProfileScope pre("Preallocate");
        StartCycle();
    }
    const uint32_t t1 = plat::GetTickCount();

    // Header.
    CQvnSaveHeader header;
    CQvnUser* user = GetCurrentUser();
    CQvnEquipo* team = user ? user->GetEquipo() : nullptr;
    header.time = static_cast<int64_t>(std::time(nullptr));
    header.country = m_iPaisLocal;
    if (user)
    {
        CQvnSaveHeader::SetText(header.userName, user->m_sName.c_str());
        header.challenge = user->m_bDesafio ? 1 : 0;
    }
    if (team)
    {
        const CQvnEquipo::SLayout& l = team->m_tLayout;
        header.teamId = static_cast<uint32_t>(team->m_iId);
        CQvnSaveHeader::SetText(header.teamName, team->m_sNombreLargo.c_str());
        CQvnSaveHeader::SetText(header.shieldFrame, l.sShieldFrame.c_str());
        CQvnSaveHeader::SetText(header.shieldBackground, l.sShieldBackground.c_str());
        CQvnSaveHeader::SetText(header.shieldBorder, l.sShieldBorder.c_str());
        CQvnSaveHeader::SetText(header.shieldTemplate, l.sShieldTemplate.c_str());
        const CQvEColor* colours[4] = {&l.shieldColA, &l.shieldColB, &l.shieldColC, &l.shieldColD};
        for (int i = 0; i < 4; ++i)
            header.colours[i] = colours[i]->ToARGB();
    }
    if (m_pPartidoActual)
    {
        CQvnEquipo* home = m_pPartidoActual->GetEquipoLocal();
        CQvEString text =
            GetNombreCompeticion(m_pPartidoActual->GetCompeticion().c_str(), home ? home->m_uDivision : 0, -1, 0);
        CQvEString info;
        GetPartidoInfo(m_pPartidoActual, info);
        if (!info.IsEmpty())
            text = text + CQvEString(" (") + info + CQvEString(")");
        CQvnSaveHeader::SetText(header.competition, text.c_str());
    }
    CQvnSaveHeader::SetText(header.description, description);
    uint8_t headerBytes[CQvnSaveHeader::SIZE];
    header.Write(headerBytes);

    // Main tree.
    auto root = std::make_unique<CQvnJObject>();
    root->GetChild("version")->SetInt(static_cast<int32_t>(CQvnSaveHeader::VERSION));
    root->GetChild("gameversion")->SetString(kGameVersion);
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        if (const std::tm* t = std::localtime(&now))
            local = *t;
        CQvnJObject* date = root->GetChild("date");
        date->GetChild("year")->SetInt(local.tm_year + 1900);
        date->GetChild("month")->SetInt(local.tm_mon + 1);
        date->GetChild("day")->SetInt(local.tm_mday);
        date->GetChild("hour")->SetInt(local.tm_hour);
        date->GetChild("min")->SetInt(local.tm_min);
        date->GetChild("sec")->SetInt(local.tm_sec);
    }
    if (m_pGameData)
        m_pGameData->Save(root->GetChild("gamedata"));
    CQvnJObject* profiles = root->GetChild("profiles");
    CQvnJObject* cycles = root->GetChild("cycles");
    for (uint32_t i = 0; i < m_arrProfiles.count; ++i)
    {
        CQvnProfile* profile = m_arrProfiles[i];
        CQvnJObject* item = profiles->AddItem();
        item->GetChild("name")->SetString(profile->GetName());
        item->GetChild("uuid")->SetString(profile->GetUuid());
        CQvnCycle* cycle = i < m_vecCycles.size() ? m_vecCycles[i] : profile->GetCurrentCycle();
        CQvnCycle empty;
        if (!cycle)
            cycle = &empty;
        if (cycle->m_sUuid.IsEmpty() && std::strcmp(slot, "autosave") != 0)
            cycle->m_sUuid = GenerarUuid();
        ++cycle->m_uSaveNum;
        cycle->Save(cycles->AddItem());
        CQvnCycle* stored = profile->UpsertCycle(*cycle);
        if (i < m_vecCycles.size())
            m_vecCycles[i] = stored;
    }
    root->GetChild("num_users")->SetUInt(static_cast<uint32_t>(m_vecUsers.size()));
    root->GetChild("current_user")->SetUInt(m_uCurrentUser);
    // The writers call into the scripts: walk copies of the lists.
    CQvnJObject* users = root->GetChild("users");
    const std::vector<CQvnUser*> userList = m_vecUsers;
    for (CQvnUser* u : userList)
        u->Save(users->AddItem());
    {
        CQvEProfileScope partidos("Partidos");
        CQvnJObject* list = root->GetChild("partidos");
        for (int32_t i = 0; i < CQvnPartido::GetCount(); ++i)
        {
            CQvnJObject* item = list->AddItem();
            if (CQvnPartido* p = CQvnPartido::Get(i))
                p->Save(item);
        }
    }
    root->GetChild("partido_actual")
        ->SetUInt(m_pPartidoActual ? static_cast<uint32_t>(m_pPartidoActual->GetId()) : 0xFFFFFFFFu);
    const uint32_t t2 = plat::GetTickCount();

    // The slot's file: only a saved game (or nothing) may be replaced.
    const CQvEString folder = GetUserFolder(true);
    const CQvEString path = folder + CQvEString(slot) + CQvEString(".sav");
    bool ok = !folder.IsEmpty();
    if (!ok)
        TracePrintf("#!ERROR: No se encuentra la carpeta del usuario; la partida [%s] no se guarda", slot);
    if (ok && QvnFileExists(path.c_str()))
    {
        uint8_t magic[4] = {};
        if (QvnReadHeader(path.c_str(), magic, 4) && QvEGetU32LE(magic) != CQvnSaveHeader::MAGIC)
        {
            TracePrintf("#!ERROR: [%s] no es una partida guardada; no se sobrescribe", path.c_str());
            ok = false;
        }
    }
    CQvnSafeFile file;
    ok = ok && file.Open(path.c_str()) && file.Write(headerBytes, CQvnSaveHeader::SIZE) && file.Dump(*root);
    const long contents = ok ? std::ftell(file.Get()) : -1;
    root.reset();
    {
        CQvEProfileScope free("FreeMemory");
        CQvnJObject::FreeMemory();
    }
    {
        CQvEProfileScope pre("Preallocate");
        StartCycle();
    }
    auto tree = std::make_unique<CQvnJObject>();
    if (ok && !m_mapEquipos.empty())
    {
        CQvEProfileScope equipos("Equipos");
        tree->GetChild("num_equipos")->SetUInt(static_cast<uint32_t>(m_mapEquipos.size()));
        const std::vector<std::pair<int32_t, CQvnEquipo*>> teams(m_mapEquipos.begin(), m_mapEquipos.end());
        uint32_t inDump = 0;
        for (size_t i = 0; i < teams.size() && ok; ++i)
        {
            teams[i].second->Serialize(tree->GetChild("equipos")->AddItemAt(teams[i].first));
            if (++inDump < kTeamsPerDump && i + 1 < teams.size())
                continue;
            ok = file.Dump(*tree);
            inDump = 0;
            tree = std::make_unique<CQvnJObject>();
            CQvnJObject::FreeMemory();
            StartCycle();
        }
    }
    else if (m_mapEquipos.empty())
        tree->GetChild("num_equipos")->SetUInt(0);
    if (m_pEquipoLibres)
        m_pEquipoLibres->Serialize(tree->GetChild("equipo_libres"));
    m_tCalendario.Save(tree->GetChild("calendario"));
    m_tCompeticiones.Save(tree->GetChild("competiciones"));
    CQvnJObject* names = tree->GetChild("random_names");
    for (const auto& [pais, generator] : m_mapRandomNames)
        generator.Save(names->AddItemAt(pais));
    ok = ok && file.Dump(*tree) && file.Commit();
    tree.reset();
    if (ok)
    {
        FILE* written = QvnOpenRead(path.c_str());
        uint32_t seed = 0;
        if (SavedContentsSeed(written, contents, seed))
            SeedGenerators(seed);
        else
            TracePrintf("#!ERROR: No se relee la partida guardada [%s]", path.c_str());
        if (written)
            std::fclose(written);
    }
    // The buckets are not saved: a load sorts the footballers anew from what
    // they are now, so the game that goes on takes the same buckets. What a
    // club or footballer worked out and keeps (a club's bucket among its
    // country's) is not saved either: both games work it out anew from now.
    if (ok)
    {
        CQvnJugador::ComputeBuckets();
        ForgetWorkedOut(*this);
    }
    {
        CQvEProfileScope free("FreeMemory");
        CQvnJObject::FreeMemory();
    }
    const uint32_t t3 = plat::GetTickCount();
    const std::vector<CQvnProfile*> profileList(m_arrProfiles.begin(), m_arrProfiles.end());
    for (size_t i = 0; ok && i < profileList.size(); ++i)
        ok = profileList[i]->Save();
    const uint32_t t4 = plat::GetTickCount();
    LogPrintf("%f (%f - %f - %f)\n", Seconds(t0, t4), Seconds(t0, t1), Seconds(t2, t3), Seconds(t3, t4));
    return ok;
}

namespace {
// The script collector held for a load: the old game's objects, garbage once
// it is cleared, are swept in one go while little else lives, and the
// collector then waits, as nearly everything the load makes stays. Its steps
// took a fifth of a load's CPU, marking the new game's objects again and
// again. It runs again at the end of the load, or as soon as the state holds
// half the memory it may, so that a large game still loads.
class CColectorEnEspera
{
public:
    CColectorEnEspera() : m_pL(g_pLuaVM ? g_pLuaVM->GetState() : nullptr)
    {
        if (!m_pL)
            return;
        lua_gc(m_pL, LUA_GCCOLLECT, 0);
        lua_gc(m_pL, LUA_GCSTOP, 0);
    }
    ~CColectorEnEspera() { Reanudar(); }
    CColectorEnEspera(const CColectorEnEspera&) = delete;
    CColectorEnEspera& operator=(const CColectorEnEspera&) = delete;
    void Vigilar()
    {
        if (m_pL && static_cast<size_t>(lua_gc(m_pL, LUA_GCCOUNT, 0)) > kLuaStateMemoryCap / 2 / 1024)
            Reanudar();
    }
    void Reanudar()
    {
        if (m_pL)
            lua_gc(m_pL, LUA_GCRESTART, 0);
        m_pL = nullptr;
    }

private:
    lua_State* m_pL;
};
} // namespace

bool CQvnMain::LoadPartida(const SSavegameData& record)
{
    CQvEProfileScope scope("LoadPartida");
    // A script run by the load ("UpdateTraits") cannot start another one over the game being restored.
    static bool s_bLoading = false;
    if (s_bLoading)
    {
        TracePrintf("#!ERROR: [LoadPartida] ya se esta cargando una partida");
        return false;
    }
    struct SLoading
    {
        SLoading() { s_bLoading = true; }
        ~SLoading() { s_bLoading = false; }
    } loading;
    FILE* file = QvnOpenRead(record.sPath.c_str());
    if (!file)
        return false;
    uint8_t bytes[CQvnSaveHeader::SIZE];
    CQvnSaveHeader header;
    const bool complete = std::fread(bytes, 1, CQvnSaveHeader::SIZE, file) == CQvnSaveHeader::SIZE;
    if (complete)
        header.Read(bytes);
    if (!complete || header.magic != CQvnSaveHeader::MAGIC)
    {
        std::fclose(file);
        QvnShowErrorDialog("ERROR_SAVE_SIGNATURE");
        return false;
    }
    if (header.version != CQvnSaveHeader::VERSION)
    {
        std::fclose(file);
        QvnShowErrorDialog("ERROR_SAVE_VERSION");
        return false;
    }

    // Every dump is read and checked before the game is touched.
    std::vector<std::unique_ptr<CQvnJObject>> teamTrees;
    auto main = std::make_unique<CQvnJObject>();
    auto closing = std::make_unique<CQvnJObject>();
    bool ok;
    long contents = -1;
    {
        CQvEProfileScope read("cosas_JObject");
        StartCycle();
        ok = CQvnJObjectSerializer::Load(*main, file);
        contents = ok ? std::ftell(file) : -1;
        auto next = std::make_unique<CQvnJObject>();
        ok = ok && CQvnJObjectSerializer::Load(*next, file);
        CQvnJObject* count = ok ? QvnCompSaved::Find(next.get(), "num_equipos") : nullptr;
        uint32_t left = count ? count->GetUInt() : 0;
        ok = ok && left <= kMaxTeams;
        while (ok && left != 0)
        {
            const uint32_t items = CountItems(next.get());
            if (items == 0 || items > left)
            {
                ok = false;
                break;
            }
            left -= items;
            teamTrees.push_back(std::move(next));
            next = std::make_unique<CQvnJObject>();
            ok = CQvnJObjectSerializer::Load(*next, file);
        }
        closing = std::move(next);
        CQvnJObject* users = QvnCompSaved::Find(main.get(), "users");
        CQvnJObject* numUsers = QvnCompSaved::Find(main.get(), "num_users");
        const uint32_t n = numUsers ? numUsers->GetUInt() : 0;
        ok = ok && n <= kMaxUsers && (n == 0 || (users && users->GetNumChildren() >= n));
    }
    // Worked out before the game is touched, taken once the load has drawn what it draws.
    uint32_t seed = 0;
    ok = ok && SavedContentsSeed(file, contents, seed);
    std::fclose(file);
    if (!ok)
    {
        teamTrees.clear();
        main.reset();
        closing.reset();
        CQvnJObject::FreeMemory();
        TracePrintf("#!ERROR: Partida guardada danada o incompleta: [%s]", record.sPath.c_str());
        QvnShowErrorDialog("ERROR_SAVE_DAMAGED");
        return false;
    }

    LimpiarPartida();
    CColectorEnEspera colector;
    CrearPartida();
    colector.Vigilar();
    main->GetChild("version");
    main->GetChild("gameversion");
    if (m_pGameData && main->HasChild("gamedata"))
        m_pGameData->Load(main->GetChild("gamedata"));
    struct SKept
    {
        CQvEString name, uuid;
        CQvnCycle cycle;
    };
    std::vector<SKept> kept;
    CQvnJObject* profiles = main->GetChild("profiles");
    CQvnJObject* cycles = main->GetChild("cycles");
    for (uint32_t i = 0; i < profiles->GetNumChildren(); ++i)
    {
        CQvnJObject* item = profiles->GetChildAt(i);
        SKept k;
        k.name = item->GetChild("name")->GetString();
        k.uuid = item->GetChild("uuid")->GetString();
        if (i < cycles->GetNumChildren())
            k.cycle.Load(cycles->GetChildAt(i));
        kept.push_back(k);
    }
    {
        CQvEProfileScope usuarios("usuarios");
        const uint32_t n = main->GetChild("num_users")->GetUInt();
        CQvnJObject* users = main->GetChild("users");
        for (uint32_t i = 0; i < n; ++i)
        {
            auto* user = new CQvnUser();
            if (!user->Load(users->GetChildAt(i)))
                TracePrintf("#!ERROR: El usuario %u de la partida no tiene equipo valido", i);
            m_vecUsers.push_back(user);
        }
        const uint32_t current = main->GetChild("current_user")->GetUInt();
        m_uCurrentUser = current < m_vecUsers.size() ? current : 0;
    }
    {
        CQvEProfileScope partidos("partidos");
        CQvnJObject* list = main->GetChild("partidos");
        for (uint32_t i = 0; i < list->GetNumChildren(); ++i)
        {
            CQvnJObject* item = list->GetChildAt(i);
            auto* partido = new CQvnPartido();
            if (item->GetNumChildren() == 0)
                delete partido; // a removed record keeps its empty slot
            else
                partido->Load(item);
        }
        const uint32_t actual = main->GetChild("partido_actual")->GetUInt();
        m_pPartidoActual = actual == 0xFFFFFFFFu ? nullptr : CQvnPartido::Get(static_cast<int32_t>(actual));
    }
    {
        CQvEProfileScope equipos("equipos");
        for (auto& tree : teamTrees)
        {
            CQvnJObject* items = tree->GetChild("equipos");
            for (uint32_t i = 0; i < items->GetNumChildren(); ++i)
            {
                CQvnJObject* item = items->GetChildAt(i);
                const auto it = m_mapEquipos.find(static_cast<int32_t>(item->GetKey()));
                if (it == m_mapEquipos.end())
                {
                    TracePrintf("#?WARN: Equipo guardado desconocido [%u]", item->GetKey());
                    continue;
                }
                it->second->Deserialize(item);
                colector.Vigilar();
            }
        }
    }
    if (m_pEquipoLibres && closing->HasChild("equipo_libres"))
        m_pEquipoLibres->Deserialize(closing->GetChild("equipo_libres"));
    // The buckets still list the new game's footballers, which the saved squads replaced.
    CQvnJugador::ComputeBuckets();
    // Offers need no pass of their own: each footballer's reader links his to the club that made them.
    {
        CQvEProfileScope calendario("calendario");
        m_tCalendario.Load(closing->GetChild("calendario"));
    }
    {
        CQvEProfileScope competiciones("competiciones");
        m_tCompeticiones.Load(closing->GetChild("competiciones"));
    }
    {
        CQvEProfileScope nombres("nombres");
        CQvnJObject* names = closing->GetChild("random_names");
        // One budget for every country: a damaged save cannot make the load replay without end.
        uint32_t replayLeft = CQvnRandomNames::MAX_REPLAY;
        for (uint32_t i = 0; i < names->GetNumChildren(); ++i)
        {
            CQvnJObject* item = names->GetChildAt(i);
            if (item->GetKey() < static_cast<uint32_t>(E_PAIS_SIZE))
                replayLeft -= m_mapRandomNames[static_cast<int32_t>(item->GetKey())].Load(item, replayLeft);
        }
    }
    teamTrees.clear();
    main.reset();
    closing.reset();
    CQvnJObject::FreeMemory();
    colector.Reanudar();

    {
        CQvEProfileScope perfiles("perfiles");
        for (size_t i = 0; i < kept.size(); ++i)
        {
            CQvnProfile* profile = nullptr;
            if (const CQvnProfile::SSaveprofileData* entry = CQvnProfile::GetSaveprofile(kept[i].uuid.c_str()))
            {
                profile = new CQvnProfile(*entry);
                m_arrProfiles.Append(profile);
                profile->Load();
            }
            else
            {
                CQvEString name = kept[i].name;
                for (uint32_t n = CQvnProfile::ListSaveprofiles().count + 1;
                     CQvnProfile::CheckNewName(name.c_str()) == CQvnProfile::NAME_TAKEN; ++n)
                {
                    const std::string format = Translate("SCR_PROFILES_AUTOPERFIL_TEXT");
                    const size_t at = format.find("%d");
                    name = at == std::string::npos
                               ? CQvEString::FromFormat("%s %u", format.c_str(), n)
                               : CQvEString((format.substr(0, at) + std::to_string(n) + format.substr(at + 2)).c_str());
                }
                CQvnProfile::SSaveprofileData summary;
                summary.tHeader.SetName(name.c_str());
                summary.tHeader.SetUuid(kept[i].uuid.c_str());
                summary.tHeader.createDate = summary.tHeader.modifyDate = static_cast<int64_t>(std::time(nullptr));
                profile = new CQvnProfile(summary);
                m_arrProfiles.Append(profile);
                if (CQvnProfile::SSaveprofileData* entry = CQvnProfile::NewSaveprofile(name.c_str()))
                    entry->tHeader.SetUuid(kept[i].uuid.c_str());
                profile->Save();
            }
            m_vecCycles.push_back(profile->UpsertCycle(kept[i].cycle));
            if (i >= m_vecUsers.size())
                continue;
            CQvnUser* user = m_vecUsers[i];
            user->m_pProfile = profile;
            CQvnScriptCall traits(LuaGetGlobal("UpdateTraits"));
            if (traits.State() && lua_isfunction(traits.State(), -1))
            {
                LuaPushObject(traits.Args(), profile, "Profile");
                traits.Run();
                // The script may have changed the game: go on only with what it left in place.
                if (i >= m_vecUsers.size() || m_vecUsers[i] != user || user->m_pProfile != profile)
                    continue;
            }
            // His footballers take the profile's effects.
            if (CQvnEquipo* team = m_vecUsers[i]->GetEquipo())
            {
                for (CQvnJugador* j : team->m_arrJugadores)
                    j->m_pEfectosGrupo = &profile->GetEffects();
                for (CQvnJugador* j : team->m_arrJuveniles)
                    j->m_pEfectosGrupo = &profile->GetEffects();
            }
        }
    }
    // What the clubs and footballers worked out while the new game was made (a club's bucket among its
    // country's) read the new game, not the saved one: worked out anew from now, as the saving game does.
    ForgetWorkedOut(*this);
    SeedGenerators(seed);
    return true;
}

bool CQvnMain::Autosave()
{
    if (!QvnGameOptions().bAutosave)
        return true;
    CQvnUser* user = GetCurrentUser();
    if (!user || !user->GetEquipo())
        return true;
    // A lost game is not kept over the last good one.
    if (user->GetSIP() && QvnAssistantPort().HasGameOverMessage(user->GetSIP()))
        return true;
    CQvEProfileScope scope("Autosave");
    return SavePartida("autosave", Translate("SCR_SAVEGAME_AUTOSAVE"));
}

int32_t CQvnMain::ListSavegames(TQvEDArray<SSavegameData>& out)
{
    out.SetCount(0);
    const CQvEString folder = GetUserFolder(false);
    if (folder.IsEmpty())
        return 0;
    TQvEDArray<CQvEString> names;
    PushSleep("ListSavegames");
    CQvEFileManager::PushDirectory(folder.c_str());
    CQvEFileManager::GetFilesFromWildcards(names, "*.sav", 3);
    CQvEFileManager::PopDirectory();
    PopSleep("ListSavegames");
    std::vector<SSavegameData> found;
    for (const CQvEString& name : names)
    {
        SSavegameData record;
        record.sPath = folder + name;
        if (!QvnReadHeader(record.sPath.c_str(), record.header, CQvnSaveHeader::SIZE) ||
            QvEGetU32LE(record.header) != CQvnSaveHeader::MAGIC)
            continue;
        std::string base = name.c_str();
        if (base.size() >= 4)
            base.resize(base.size() - 4);
        record.sName = base.c_str();
        if (QvStrNICmp(base.c_str(), "slot", 4) == 0 && base.size() >= 5)
            record.iSlot = static_cast<unsigned char>(base[4]) - '0';
        found.push_back(record);
    }
    auto time = [](const SSavegameData& r) {
        CQvnSaveHeader h;
        h.Read(r.header);
        return h.time;
    };
    std::stable_sort(found.begin(), found.end(),
                     [&](const SSavegameData& a, const SSavegameData& b) { return time(a) > time(b); });
    for (const SSavegameData& r : found)
        out.Append(r);
    return static_cast<int32_t>(out.count);
}
