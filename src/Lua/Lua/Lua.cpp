#include "Lua/Lua/Lua.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <lua.hpp>

#include "Lua/Lua/LuaInternal.h"
#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaRegister.h"
#include "Lua/Lua/LuaSandbox.h"
#include "core/QvEAssert.h"
#include "core/QvECase.h"
#include "core/QvETrace.h"
#include "core/files/QvEFileManager.h"
#include "platform/win/DebugOutput.h"

CLuaVM* g_pLuaVM = nullptr;

namespace {
// What a printed line costs beside its text: its record in the console's log.
constexpr size_t kPrintedLineCost = 64;

bool s_bRemoteDebuggerEnabled = false;

const char* const kExcludedFiles[] = {"mobdebug.lua", "MOBDEBUG.LUA", "socket.lua",
                                      "SOCKET.LUA",   "strict.lua",   "STRICT.LUA"};

// --- file layer -------------------------------------------------------------

bool ReadWholeFile(const char* name, bool report, std::string& out)
{
    CQvEFile* file = CQvEFileManager::Open(name, QVFILE_READ, report);
    if (!file)
        return false;
    uint32_t size = file->Size();
    out.assign(size, '\0');
    uint32_t got = size ? file->Read(&out[0], size) : 0;
    out.resize(got);
    file->Close();
    return true;
}

std::vector<std::string> ListNames(const char* pattern, uint32_t flags)
{
    TQvEDArray<CQvEString> list;
    CQvEFileManager::GetFilesFromWildcards(list, pattern, flags);
    std::vector<std::string> names;
    for (unsigned i = 0; i < list.count; ++i)
        names.emplace_back(list[i].c_str());
    return names;
}

// --- host functions -----------------------------------------------------------

int HostPrint(lua_State* L) { return g_pLuaVM ? g_pLuaVM->print(L) : 0; }
int HostLoadScripts(lua_State* L) { return g_pLuaVM ? g_pLuaVM->load_scripts(L) : 0; }
int HostStartDebug(lua_State* L) { return g_pLuaVM ? g_pLuaVM->start_debug(L) : 0; }
int HostDebugGetinfo(lua_State* L) { return g_pLuaVM ? g_pLuaVM->debug_getinfo(L) : 0; }
int HostPanic(lua_State* L) { return g_pLuaVM ? g_pLuaVM->l_panic_impl(L) : 0; }

// The string library's case mapping by the texts' code page (Windows-1252: ñ to Ñ, the accented vowels),
// which the scripts' "ctype" locale gave them; the C library's would leave every byte above 127 alone.
int StringCase(lua_State* L, unsigned char (*map)(unsigned char))
{
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    for (size_t i = 0; i < length; ++i)
        luaL_addchar(&buffer, static_cast<char>(map(static_cast<unsigned char>(text[i]))));
    luaL_pushresult(&buffer);
    return 1;
}
int StringUpper(lua_State* L) { return StringCase(L, QvToUpper); }
int StringLower(lua_State* L) { return StringCase(L, QvToLower); }

const luaL_Reg kStringCase[] = {{"upper", StringUpper}, {"lower", StringLower}, {nullptr, nullptr}};

const luaL_Reg kHostFunctions[] = {{"print", HostPrint},
                                   {"load_scripts", HostLoadScripts},
                                   {"start_debug", HostStartDebug},
                                   {"debug_getinfo", HostDebugGetinfo},
                                   {nullptr, nullptr}};

// Native modules never come from the working folder: every relative entry of
// the native search path is dropped.
void KeepOnlyAbsoluteCPath(lua_State* L, void*)
{
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "cpath");
    std::string cpath = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    std::string kept;
    size_t pos = 0;
    while (pos <= cpath.size())
    {
        size_t end = cpath.find(';', pos);
        if (end == std::string::npos)
            end = cpath.size();
        std::string entry = cpath.substr(pos, end - pos);
        if (!entry.empty() && entry[0] == '/')
            kept += (kept.empty() ? "" : ";") + entry;
        pos = end + 1;
    }
    lua_pushstring(L, kept.c_str());
    lua_setfield(L, -2, "cpath");
    lua_pop(L, 1);
}

struct SPathArgs
{
    const char* folder;
};

void AppendPackagePath(lua_State* L, void* data)
{
    const char* f = static_cast<SPathArgs*>(data)->folder;
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "path");
    lua_pushfstring(L, ";.\\%s\\?;.\\%s\\?.lua;.\\%s\\?\\init.lua", f, f, f);
    lua_concat(L, 2);
    lua_setfield(L, -2, "path");
    lua_pop(L, 1);
}

void SetGlobalFlags(lua_State* L, void*)
{
    lua_pushboolean(L, 0);
    lua_setglobal(L, "_DEBUG");
    lua_pushboolean(L, 1);
    lua_setglobal(L, "_FINAL");
}

struct SNameArg
{
    const char* name;
};

// package.loaded[name] = nil
void ForgetModule(lua_State* L, void* data)
{
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaded");
    if (lua_istable(L, -1))
    {
        lua_pushstring(L, static_cast<SNameArg*>(data)->name);
        lua_pushnil(L);
        lua_settable(L, -3);
    }
    lua_pop(L, 2);
}

std::string ModulePrefix(const char* folder)
{
    std::string f = folder ? folder : "";
    size_t first = f.find('\\');
    if (first == std::string::npos)
        return f;
    std::string prefix = f.substr(first + 1);
    for (char& c : prefix)
        if (c == '\\')
            c = '.';
    return prefix;
}

bool BeginsWithNoCase(const std::string& text, const char* prefix)
{
    size_t n = strlen(prefix);
    return text.size() >= n && QvStrNICmp(text.c_str(), prefix, n) == 0;
}
} // namespace

// ---------------------------------------------------------------------------

CLuaVM::CLuaVM() : m_pLuaState(nullptr) {}

CLuaVM::~CLuaVM()
{
    if (m_pLuaState)
    {
        LuaForgetNames();
        void* memory = nullptr;
        const bool capped = lua_getallocf(m_pLuaState, &memory) == LuaCappedAlloc;
        lua_close(m_pLuaState);
        if (capped)
            delete static_cast<SLuaMemory*>(memory);
    }
    m_pLuaState = nullptr;
}

void CLuaVM::Init(const char* folder)
{
    m_sScriptFolder = CQvEString(folder);
    // The game starts its scripts from the working folder the application
    // made current; modules are looked for from there.
    char current[MAX_PATH];
    m_sWorkingFolder = CQvEString(CQvEFileManager::GetCurrentDirectory(MAX_PATH, current) ? current : ".");
    // The state's memory is capped, so that no script (a mod's above all)
    // can take the machine's.
    auto* memory = new SLuaMemory();
    memory->cap = memory->limit = kLuaStateMemoryCap;
    lua_State* L = lua_newstate(LuaCappedAlloc, memory);
    if (!L)
    {
        delete memory;
        TracePrintf("#!ERROR: no se pudo crear el estado de Lua");
        return;
    }

    m_pLuaState = L;
    LuaForgetNames();
    LuaMarkHostState(L);
    lua_atpanic(L, HostPanic);
    luaL_openlibs(L);
    luaL_register(L, LUA_STRLIBNAME, kStringCase);
    lua_pop(L, 1);

    lua_pushvalue(L, LUA_GLOBALSINDEX);
    luaL_register(L, nullptr, kHostFunctions);
    lua_pop(L, 1);

    SPathArgs path{m_sScriptFolder.c_str()};
    LuaProtected(L, AppendPackagePath, &path);
    LuaProtected(L, KeepOnlyAbsoluteCPath, nullptr);

    // The host's loader goes second, before the standard path loader.
    if (luaL_loadstring(L, "table.insert(package.loaders, 2, ...)") != 0)
        LuaReportError(L);
    else
    {
        lua_pushcclosure(L, LuaModuleLoader, 0);
        if (lua_pcall(L, 1, 0, 0) != 0)
            LuaReportError(L);
    }
    LuaProtected(L, SetGlobalFlags, nullptr);
    // Before any script runs: what sandboxes are made of.
    LuaSandboxCapture(L);
    LuaSandboxGrant(L, "_DEBUG");
    LuaSandboxGrant(L, "_FINAL");

    static const char* const kStartTexts[] = {"QvnHelp = {}",     "os.setlocale('Spanish', 'ctype')",
                                              "require('pl')",    "require('pl.strict')",
                                              "stringx.import()", "require('QvnHelp')"};
    for (const char* text : kStartTexts)
        LuaRunString(text);
    lua_settop(L, 0);
}

void CLuaVM::Print(const char* text)
{
    TracePrintf("Lua> %s", text ? text : "");
    std::string line = std::string(text ? text : "") + "\n";
    plat::OutputDebugStringA(line.c_str());
}

void CLuaVM::PrintError(const char* text) { Print(text); }

void CLuaVM::OnError(lua_State* L)
{
    if (!L)
        L = m_pLuaState;
    if (!L)
        return;
    const char* msg = lua_tostring(L, -1);
    std::string text = std::string("ERROR: ") + (msg ? msg : (lua_isnil(L, -1) ? "nil" : "(error object)"));
    lua_pop(L, 1);
    CLuaVM* host = g_pLuaVM ? g_pLuaVM : this;
    host->Print(text.c_str());
    host->DumpStack(L);
}

int CLuaVM::l_panic_impl(lua_State* L)
{
    OnError(L);
    static bool s_bIgnore = false;
    if (!s_bIgnore && QvAssertFailed("!\"Lua PANIC\"", "Lua\\Lua", "CLuaVM::l_panic_impl", __LINE__))
        s_bIgnore = true;
    CQvEMiniDumper::TopLevelFilter(nullptr);
    return 0;
}

int CLuaVM::print(lua_State* L)
{
    int n = lua_gettop(L);
    std::string out;
    char buf[64];
    for (int i = 1; i <= n; ++i)
    {
        if (i > 1)
            out += '\t';
        switch (lua_type(L, i))
        {
        case LUA_TBOOLEAN: out += lua_toboolean(L, i) ? "true" : "false"; break;
        case LUA_TNUMBER:
        {
            lua_Number v = lua_tonumber(L, i);
            bool integral = std::isfinite(v) && std::floor(v) == v;
            if (integral && v >= -2147483648.0 && v <= 2147483647.0)
                snprintf(buf, sizeof buf, "%d", static_cast<int>(v));
            else if (integral)
                snprintf(buf, sizeof buf, "%.0f", v);
            else
                snprintf(buf, sizeof buf, "%f", v);
            out += buf;
            break;
        }
        case LUA_TSTRING: out.append(lua_tostring(L, i), lua_objlen(L, i)); break;
        default: out += lua_typename(L, lua_type(L, i)); break;
        }
    }
    // A mod's lines are kept by the console and the trace: they count against
    // its allowance as memory it made would.
    LuaChargeMemory(L, out.size() + kPrintedLineCost);
    Print(out.c_str());
    return 0;
}

int CLuaVM::load_scripts(lua_State*)
{
    LoadScripts("", false);
    return 0;
}

int CLuaVM::start_debug(lua_State*)
{
    StartRemoteDebugger();
    return 0;
}

int CLuaVM::debug_getinfo(lua_State* L)
{
    int level = LuaNumberToInt(lua_tonumber(L, -1));
    lua_Debug ar;
    if (lua_getstack(L, level, &ar) && lua_getinfo(L, "Sl", &ar))
    {
        lua_pushstring(L, ar.source);
        lua_pushstring(L, ar.what);
        lua_pushinteger(L, ar.currentline);
        return 3;
    }
    return 0;
}

void CLuaVM::DumpStack(lua_State* L)
{
    lua_Debug ar;
    char line[512];
    for (int level = 0; lua_getstack(L, level, &ar) == 1; ++level)
    {
        lua_getinfo(L, "Sln", &ar);
        snprintf(line, sizeof line, "%s(%d): %s\n", ar.short_src, ar.currentline, ar.name ? ar.name : "?");
        plat::OutputDebugStringA(line);
    }
}

bool CLuaVM::RequireModule(const char* moduleName)
{
    lua_State* L = m_pLuaState;
    int top = lua_gettop(L);
    // The name travels as a value, never inside Lua source text; the
    // function is the one captured at start, whatever the globals hold now.
    LuaPushCapturedRequire(L);
    lua_pushstring(L, moduleName);
    bool ok = lua_pcall(L, 1, LUA_MULTRET, 0) == 0;
    if (!ok)
        LuaReportError(L);
    lua_settop(L, top);
    return ok;
}

void CLuaVM::LoadScripts(const char* folder, bool nested)
{
    if (!m_pLuaState)
        return;
    std::string effective = (folder && *folder) ? folder : m_sScriptFolder.c_str();
    if (!nested)
    {
        std::string line = "Loading scripts in: " + effective;
        Print(line.c_str());
    }

    // A folder that cannot be entered holds no scripts: listing there would
    // read the folder we are in and walk it again without end.
    char previous[1024];
    if (!CQvEFileManager::GetCurrentDirectory(sizeof(previous), previous))
        previous[0] = '\0';
    const bool entered = CQvEFileManager::SetDirectory(effective.c_str(), true);
    std::vector<std::string> files, folders;
    if (entered)
    {
        files = ListNames("*.lua", QVFILE_LIST_FILES);
        folders = ListNames("*", QVFILE_LIST_FOLDERS);
    }
    else
    {
        std::string line = "No scripts folder: " + effective;
        Print(line.c_str());
    }

    std::string prefix = ModulePrefix(folder);
    for (const std::string& file : files)
    {
        bool excluded = false;
        for (const char* name : kExcludedFiles)
            excluded = excluded || file == name;
        if (excluded)
            continue;
        std::string name = file;
        size_t slash = name.rfind('\\');
        if (slash != std::string::npos)
            name = name.substr(slash + 1);
        size_t dot = name.rfind('.');
        if (dot != std::string::npos)
            name = name.substr(0, dot);
        std::string module = prefix.empty() ? name : prefix + "." + name;
        RequireModule(module.c_str());
        m_arrLoadedModules.Append(CQvEString(module.c_str()));
    }
    if (entered)
        CQvEFileManager::SetDirectory(previous, true);

    for (const std::string& sub : folders)
    {
        if (sub.empty() || sub[0] == '.' || BeginsWithNoCase(sub, "development") || BeginsWithNoCase(sub, "libs"))
            continue;
        std::string path = effective + "\\" + sub;
        LoadScripts(path.c_str(), true);
    }

    if (!nested)
    {
        lua_State* L = m_pLuaState;
        int top = lua_gettop(L);
        if (luaL_loadstring(L, "class_wrapper.SetGlobalEnums()") != 0 || lua_pcall(L, 0, LUA_MULTRET, 0) != 0)
            LuaReportError(L);
        lua_settop(L, top);
    }
}

void CLuaVM::UnloadScripts()
{
    if (!m_pLuaState)
        return;
    for (unsigned i = 0; i < m_arrLoadedModules.count; ++i)
    {
        SNameArg arg{m_arrLoadedModules[i].c_str()};
        LuaProtected(m_pLuaState, ForgetModule, &arg);
    }
    m_arrLoadedModules.SetCount(0);
}

namespace {
struct SReaderState
{
    const std::string* text;
    bool done;
};
} // namespace

const char* LuaFileReader(lua_State*, void* data, size_t* size)
{
    auto* state = static_cast<SReaderState*>(data);
    if (state->done)
    {
        *size = 0;
        return nullptr;
    }
    state->done = true;
    *size = state->text->size();
    return state->text->data();
}

bool CLuaVM::RunFile(const char* path)
{
    if (!m_pLuaState)
        return false;
    std::string text;
    if (!ReadWholeFile(path, true, text))
    {
        TracePrintf("#!ERROR: El fichero de datos no existe: [%s]", path);
        return false;
    }
    std::string chunk = path;
    size_t slash = chunk.rfind('\\');
    if (slash != std::string::npos)
        chunk = chunk.substr(slash + 1);
    lua_State* L = m_pLuaState;
    int top = lua_gettop(L);
    SReaderState reader{&text, false};
    if (lua_load(L, LuaFileReader, &reader, chunk.c_str()) != 0)
    {
        LuaReportError(L);
        lua_settop(L, top);
        return false;
    }
    bool ok = lua_pcall(L, 0, LUA_MULTRET, 0) == 0;
    if (!ok)
        LuaReportError(L);
    lua_settop(L, top);
    return ok;
}

void CLuaVM::SetRemoteDebuggerEnabled(bool enabled) { s_bRemoteDebuggerEnabled = enabled; }

bool CLuaVM::IsRemoteDebuggerEnabled() { return s_bRemoteDebuggerEnabled; }

void CLuaVM::StartRemoteDebugger()
{
    if (!s_bRemoteDebuggerEnabled)
    {
        TracePrintf("#?[Lua] El depurador remoto no está habilitado");
        return;
    }
    Print("Starting remote debugger...");
    LuaRunString("debug.getinfo = debug_getinfo");
    RunFile("scripts\\libs\\socket.lua");
    RunFile("scripts\\libs\\mobdebug.lua");
    // The debugger's controller runs on this machine only: its link never leaves the loopback address.
    LuaRunString("require('mobdebug').start('127.0.0.1')");
    if (m_pLuaState && LuaAtTopLevel(m_pLuaState))
        lua_settop(m_pLuaState, 0);
}

// ---------------------------------------------------------------------------

namespace {
// Finds and compiles a module; leaves the chunk (0), the not-found text (1)
// or the error message (2) on top. Raises nothing, so that the caller can
// raise with no C++ object alive.
int LoadModuleChunk(lua_State* L, const char* name, size_t len)
{
    std::string search(name, len);
    for (char& c : search)
        if (c == '.')
            c = '\\';

    static const char* const kPatterns[] = {"scripts\\%s",           "scripts\\%s.lua",
                                            "scripts\\%s\\init.lua", "scripts\\libs\\%s",
                                            "scripts\\libs\\%s.lua", "scripts\\libs\\%s\\init.lua"};
    std::string text;
    bool found = false;
    CQvEFileManager::PushDirectory(g_pLuaVM ? g_pLuaVM->GetWorkingFolder() : ".");
    for (const char* pattern : kPatterns)
    {
        std::string path = pattern;
        path.replace(path.find("%s"), 2, search);
        if (ReadWholeFile(path.c_str(), false, text))
        {
            found = true;
            break;
        }
    }
    CQvEFileManager::PopDirectory();

    lua_pushlstring(L, name, len);
    if (!found)
    {
        lua_pushfstring(L, "\n\tNo file '%s'", lua_tostring(L, -1));
        return 1;
    }
    if (luaL_loadbuffer(L, text.data(), text.size(), lua_tostring(L, -1)) != 0)
    {
        lua_pushfstring(L, "Error loading module '%s':\n\t%s", lua_tostring(L, -2), lua_tostring(L, -1));
        return 2;
    }
    return 0;
}
} // namespace

int LuaModuleLoader(lua_State* L)
{
    size_t len = 0;
    const char* name = luaL_checklstring(L, 1, &len);
    if (LoadModuleChunk(L, name, len) == 2)
        return lua_error(L);
    return 1;
}

void LuaShutdown()
{
    delete g_pLuaVM;
    g_pLuaVM = nullptr;
    LuaDeleteRegistrationQueues();
}

void DestroyLuaHost() { LuaShutdown(); }
