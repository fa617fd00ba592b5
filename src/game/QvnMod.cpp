// Mods: a package mounted under "MODS\<NAME>\" whose texts, names, team
// data and scripts are applied to the running game. Mods are downloaded
// code, so their scripts run in a sandbox of their own under limits (see
// RunModScript).
#include <lua.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaSandbox.h"
#include "core/QvECase.h"
#include "core/QvEProfiler.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "core/files/QvEFile.h"
#include "core/files/QvEFileManager.h"
#include "core/files/QvEZip.h"
#include "game/QvnMain.h"

namespace {
constexpr uint32_t kMaxScript = 4u << 20;

// A mod name is one plain name: the file name of its package.
bool PlainName(const std::string& name)
{
    if (name.empty() || name.size() > 63 || name.find("..") != std::string::npos)
        return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == '/' || c == '\\' || c == ':';
    });
}

// A package path that climbs out of its folder: a ".." between separators.
bool ClimbsOut(const char* path)
{
    const std::string text = path ? path : "";
    size_t start = 0;
    while (start <= text.size())
    {
        const size_t end = text.find_first_of("\\/", start);
        const size_t stop = end == std::string::npos ? text.size() : end;
        if (text.compare(start, stop - start, "..") == 0)
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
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

// Runs one script of the mod in its sandbox (on top of the stack) under the
// mod's limits. Precompiled chunks are refused: they can break out of any
// environment. False when the mod was stopped by a limit.
bool RunModScript(lua_State* L, const std::string& mod, const CQvEString& path, SLuaLimits& limits)
{
    CQvEFile* file = CQvEFileManager::Open(path.c_str(), 1, false);
    if (!file)
        return true;
    const uint32_t size = file->Size();
    std::vector<char> text(size <= kMaxScript ? size : 0);
    const uint32_t got = text.empty() ? 0 : file->Read(text.data(), size);
    file->Close();
    if (size > kMaxScript || got != size || (got > 0 && text[0] == '\033'))
    {
        TracePrintf("#!ERROR: Script de mod rechazado: [%s]", path.c_str());
        return true;
    }
    const int top = lua_gettop(L);
    const std::string chunk = "=" + std::string(path.c_str());
    if (luaL_loadbuffer(L, text.data(), got, chunk.c_str()) != 0)
    {
        g_pLuaVM->OnError(L);
        lua_settop(L, top);
        return true;
    }
    lua_pushvalue(L, top);
    lua_setfenv(L, -2);
    const ELuaLimited result = LuaCallLimited(L, 0, limits);
    if (result == ELuaLimited::Ok)
    {
        lua_settop(L, top);
        return true;
    }
    // One report, naming the mod, through the host's error channel.
    const char* why = lua_tostring(L, -1);
    lua_pushfstring(L, "Mod %s: %s", mod.c_str(), why ? why : "(error object)");
    lua_remove(L, -2);
    if (result != ELuaLimited::Error)
        TracePrintf("#!ERROR: Mod %s detenido en [%s]: %s", mod.c_str(), path.c_str(), lua_tostring(L, -1));
    g_pLuaVM->OnError(L);
    lua_settop(L, top);
    return result == ELuaLimited::Error;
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
    if (!PlainName(name) || ClimbsOut(path))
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
    ++m_iModsMontados;

    std::vector<CQvEString> texts;
    ListFolder(CQvEString::FromFormat("mods\\%s\\text\\", name.c_str()), "TranslateTable*.*", texts);
    for (const CQvEString& table : texts)
        ReadTranslateTable(table.c_str(), true);
    QvnFrontEnd().LoadModImages(CQvEString::FromFormat("MODS\\%s\\textures", name.c_str()));

    ImportPlayerNames((mount + CQvEString("players.txt")).c_str());
    if (CQvEFileManager::Exists((mount + CQvEString("teams.xml")).c_str()))
        ImportTeamData((mount + CQvEString("teams.xml")).c_str());
    QvnFrontEnd().LoadCustomShields(mount + CQvEString("shields\\"));

    // The mod's scripts share one sandbox and one set of limits. A mod
    // stopped by a limit runs no more scripts, and what its scripts made is
    // dropped with the sandbox; the game goes on.
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    bool scriptsOk = true;
    if (L)
    {
        std::vector<CQvEString> scripts;
        ListFolder(CQvEString::FromFormat("mods\\%s\\scripts\\", name.c_str()), "*.lua", scripts);
        const int top = lua_gettop(L);
        if (!scripts.empty() && LuaSandboxNew(L))
        {
            SLuaLimits limits;
            for (size_t i = 0; i < scripts.size() && scriptsOk; ++i)
                scriptsOk = RunModScript(L, name, scripts[i], limits);
        }
        lua_settop(L, top);
        if (!scriptsOk)
            lua_gc(L, LUA_GCCOLLECT, 0);
    }
    return scriptsOk;
}
