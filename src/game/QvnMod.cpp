// Mods: a package mounted under "MODS\<NAME>\" whose texts, names, team
// data and scripts are applied to the running game. Mods are downloaded
// code, so their scripts run in a sandbox (see RunModScript).
#include <lua.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "Lua/Lua/Lua.h"
#include "core/QvECase.h"
#include "core/QvEFile.h"
#include "core/QvEFileManager.h"
#include "core/QvEProfiler.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "core/QvEZip.h"
#include "game/QvnMain.h"

namespace {
constexpr uint32_t kMaxScript = 4u << 20;

// Builds the environment of mod scripts. Reads fall through to the game's
// globals except the libraries that reach processes, files, native code or
// other environments; "os" is a table of the clock and date functions only.
// Writes go to the game's globals, except those names.
const char* const kSandbox = R"LUA(
local G = _G
local rawset = rawset
local safeos = { clock = os.clock, date = os.date, time = os.time, difftime = os.difftime }
local deny = { io = true, debug = true, package = true, require = true, dofile = true, loadfile = true,
               load = true, loadstring = true, module = true, getfenv = true, setfenv = true,
               newproxy = true, os = true, _G = true }
local env = {}
setmetatable(env, {
  __index = function(_, k)
    if k == "os" then return safeos end
    if k == "_G" then return env end
    if deny[k] then return nil end
    return G[k]
  end,
  __newindex = function(_, k, v)
    if deny[k] then error("a mod may not replace '" .. tostring(k) .. "'", 2) end
    rawset(G, k, v)
  end,
  __metatable = false,
})
return env
)LUA";

// A mod name is one plain name: the file name of its package.
bool PlainName(const std::string& name)
{
    if (name.empty() || name.size() > 63 || name.find("..") != std::string::npos)
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == '/' || c == '\\' || c == ':';
    });
}

std::string ModName(const char* path)
{
    std::string name = path ? path : "";
    const size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.resize(dot);
    for (char& c : name)
        c = QvToUpper(c);
    return name;
}

// Runs one script of the mod in the sandbox; precompiled chunks are refused
// (they can break out of any environment).
void RunModScript(lua_State* L, const CQvEString& path)
{
    CQvEFile* file = CQvEFileManager::Open(path.c_str(), 1, false);
    if (!file)
        return;
    const uint32_t size = file->Size();
    std::vector<char> text(size <= kMaxScript ? size : 0);
    const uint32_t got = text.empty() ? 0 : file->Read(text.data(), size);
    file->Close();
    if (size > kMaxScript || got != size || (got > 0 && text[0] == '\033'))
    {
        TracePrintf("#!ERROR: Script de mod rechazado: [%s]", path.c_str());
        return;
    }
    const int top = lua_gettop(L);
    const std::string chunk = "=" + std::string(path.c_str());
    if (luaL_loadbuffer(L, kSandbox, std::strlen(kSandbox), "=mod sandbox") != 0 || lua_pcall(L, 0, 1, 0) != 0)
    {
        TracePrintf("#!ERROR: Entorno de mods: %s", lua_tostring(L, -1));
        lua_settop(L, top);
        return;
    }
    if (luaL_loadbuffer(L, text.data(), got, chunk.c_str()) != 0)
    {
        TracePrintf("#!ERROR: Lua> %s", lua_tostring(L, -1));
        lua_settop(L, top);
        return;
    }
    lua_pushvalue(L, -2);
    lua_setfenv(L, -2);
    if (lua_pcall(L, 0, 0, 0) != 0)
        TracePrintf("#!ERROR: Lua> %s", lua_tostring(L, -1));
    lua_settop(L, top);
}

void ListFolder(const CQvEString& folder, const char* pattern, std::vector<CQvEString>& out)
{
    TQvEDArray<CQvEString> names;
    CQvEFileManager::PushDirectory(folder.c_str());
    CQvEFileManager::GetFilesFromWildcards(names, pattern, 3);
    CQvEFileManager::PopDirectory();
    for (const CQvEString& name : names)
    {
        const CQvEString full = folder + name;
        const bool seen = std::any_of(out.begin(), out.end(), [&](const CQvEString& other) {
            return QvStrICmp(other.c_str(), full.c_str()) == 0;
        });
        if (!seen)
            out.push_back(full);
    }
    std::sort(out.begin(), out.end(),
              [](const CQvEString& a, const CQvEString& b) { return QvStrICmp(a.c_str(), b.c_str()) < 0; });
}
} // namespace

bool CQvnMain::LoadMod(const char* path)
{
    const std::string name = ModName(path);
    if (!PlainName(name))
    {
        TracePrintf("Error cargando Mod: No se pudo cargar %s", path ? path : "");
        return false;
    }
    const CQvEString mount = CQvEString::FromFormat("MODS\\%s\\", name.c_str());
    if (GetThreadZipFileFuncs()->m_iLookupOrder == QVZIP_DISK_ONLY)
        return false;
    if (!g_tZipList.Mount(path, mount.c_str()))
    {
        TracePrintf("Error cargando Mod: No se pudo cargar %s", path);
        return false;
    }

    std::vector<CQvEString> texts;
    ListFolder(CQvEString::FromFormat("mods\\%s\\text\\", name.c_str()), "TranslateTable*.*", texts);
    for (const CQvEString& table : texts)
        ReadTranslateTable(table.c_str(), true);
    // Pending: the folder "MODS\<NAME>\textures" joins the image atlas of the game's windows.

    ImportPlayerNames((mount + CQvEString("players.txt")).c_str());
    if (CQvEFileManager::Exists((mount + CQvEString("teams.xml")).c_str()))
        ImportTeamData((mount + CQvEString("teams.xml")).c_str());
    // Pending: the mod's custom shields (LoadCustomShields of the game's windows).

    if (g_pLuaVM && g_pLuaVM->GetState())
    {
        std::vector<CQvEString> scripts;
        ListFolder(CQvEString::FromFormat("mods\\%s\\scripts\\", name.c_str()), "*.lua", scripts);
        for (const CQvEString& script : scripts)
            RunModScript(g_pLuaVM->GetState(), script);
    }
    return true;
}
