// The scripts' global function table qvn: screens, music, saved games and
// mods, users and the current team, texts and their variables, localized
// names and the profiler.
#include <lua.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaRegister.h"
#include "Lua/Lua/LuaSandbox.h"
#include "bindings/QvnWrapUIElement.h"
#include "club/QvnEquipo.h"
#include "competitions/base/QvnCompeticion.h"
#include "competitions/base/QvnTournament.h"
#include "core/QvECase.h"
#include "core/QvEProfiler.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "game/QvnScreenLink.h"
#include "game/QvnUser.h"
#include "gamedata/QvnDate.h"
#include "matchsim/QvnPartido.h"
#include "platform/win/ProcessRun.h"

namespace {
const char kSource[] = "QvnWrapMain";
constexpr int32_t kTemporadaInicial = 2012;
constexpr int32_t kPaisLocal = 0;

CQvEString ArgText(CLuaParams& p) { return static_cast<CQvEString>(CLuaParam(p)); }
uint32_t ArgUInt(CLuaParams& p) { return static_cast<unsigned int>(CLuaParam(p)); }
int32_t ArgInt(CLuaParams& p) { return static_cast<int>(CLuaParam(p)); }
int32_t OptInt(CLuaParams& p, int32_t def) { return p.HasMore() ? ArgInt(p) : def; }
float OptFloat(CLuaParams& p, float def) { return p.HasMore() ? static_cast<float>(CLuaParam(p)) : def; }
bool OptBool(CLuaParams& p, bool def) { return p.HasMore() ? static_cast<bool>(CLuaParam(p)) : def; }

int PushText(CLuaParams& p, const CQvEString& text)
{
    p.PushString(text);
    return p.m_iPushed;
}

CQvnUser* CurrentUser()
{
    CQvnMain* main = g_pQvnMain;
    if (!main || main->m_uCurrentUser >= main->m_vecUsers.size())
        return nullptr;
    return main->m_vecUsers[main->m_uCurrentUser];
}

int PushScreen(CLuaParams& p, IQvnScreen* screen)
{
    CQvEUIElement* element = screen ? screen->GetElement() : nullptr;
    if (element)
        QvnPushElement(p, element, "UIScreen");
    else
        p.PushNil();
    return p.m_iPushed;
}

// --- Screens -------------------------------------------------------------------------

int GoToScreen(lua_State* L)
{
    CLuaParams p(L);
    const CQvEString name = ArgText(p);
    if (g_pQvnMain)
        g_pQvnMain->GoToScreen(name.c_str());
    return 0;
}

int PushScreenFn(lua_State* L)
{
    CLuaParams p(L);
    const CQvEString name = ArgText(p);
    if (g_pQvnMain)
        g_pQvnMain->PushScreen(name.c_str());
    return 0;
}

// An empty stack has nothing to return to: nothing changes.
int PopScreen(lua_State*)
{
    if (g_pQvnMain && g_pQvnMain->HayScreensApiladas())
        g_pQvnMain->PopScreen();
    return 0;
}

int HayScreensApiladas(lua_State* L)
{
    CLuaParams p(L);
    p.PushBool(g_pQvnMain && g_pQvnMain->HayScreensApiladas());
    return p.m_iPushed;
}

int GetCurrentScreenName(lua_State* L)
{
    CLuaParams p(L);
    return PushText(p, g_pQvnMain ? g_pQvnMain->GetCurrentScreenName() : CQvEString());
}

int GetCurrentScreen(lua_State* L)
{
    CLuaParams p(L);
    return PushScreen(p, g_pQvnMain ? g_pQvnMain->GetCurrentScreen() : nullptr);
}

int GetNextScreen(lua_State* L)
{
    CLuaParams p(L);
    return PushScreen(p, g_pQvnMain ? g_pQvnMain->GetNextScreen() : nullptr);
}

int GetScreen(lua_State* L)
{
    CLuaParams p(L);
    const CQvEString name = ArgText(p);
    return PushScreen(p, g_pQvnMain ? g_pQvnMain->GetScreen(name) : nullptr);
}

int RefreshScreen(lua_State*)
{
    if (g_pQvnMain)
        g_pQvnMain->RefreshScreen();
    return 0;
}

// --- Music ---------------------------------------------------------------------------

int PlayMusic(lua_State* L)
{
    CLuaParams p(L);
    const uint32_t style = ArgUInt(p);
    const float fade = OptFloat(p, 4.0f);
    const int32_t song = OptInt(p, 0);
    const bool fromStart = OptBool(p, true);
    if (g_pQvnMain)
        g_pQvnMain->PlayMusic(static_cast<int32_t>(style), fade, song, fromStart);
    return 0;
}

int SetMusicStyle(lua_State* L)
{
    CLuaParams p(L);
    const uint32_t style = ArgUInt(p);
    const int32_t song = OptInt(p, 0);
    const bool fromStart = OptBool(p, true);
    if (g_pQvnMain)
        g_pQvnMain->SetMusicStyle(static_cast<int32_t>(style), song, fromStart);
    return 0;
}

int StopMusic(lua_State* L)
{
    CLuaParams p(L);
    const float fade = OptFloat(p, 4.0f);
    if (g_pQvnMain)
        g_pQvnMain->StopMusic(fade);
    return 0;
}

// --- Saved games, mods, processes ------------------------------------------------------

// The saved game of that slot name (the file name without ".sav", as the
// listing finds it, without regard to case); false when there is none.
int LoadPartida(lua_State* L)
{
    LuaRefuseForMods(L, "qvn.LoadPartida");
    CLuaParams p(L);
    const CQvEString name = ArgText(p);
    bool ok = false;
    if (g_pQvnMain)
    {
        TQvEDArray<CQvnMain::SSavegameData> games;
        g_pQvnMain->ListSavegames(games);
        for (const CQvnMain::SSavegameData& game : games)
            if (QvStrICmp(game.sName.c_str(), name.c_str()) == 0)
            {
                ok = g_pQvnMain->LoadPartida(game);
                break;
            }
    }
    p.PushBool(ok);
    return p.m_iPushed;
}

int SavePartida(lua_State* L)
{
    LuaRefuseForMods(L, "qvn.SavePartida");
    CLuaParams p(L);
    const CQvEString fileName = ArgText(p);
    const CQvEString title = ArgText(p);
    p.PushBool(g_pQvnMain && g_pQvnMain->SavePartida(fileName.c_str(), title.c_str()));
    return p.m_iPushed;
}

int LoadMod(lua_State* L)
{
    CLuaParams p(L);
    const CQvEString name = ArgText(p);
    bool ok = false;
    if (g_pQvnMain)
    {
        const CQvEString folder = g_pQvnMain->GetUserFolder(false);
        const CQvEString path = CQvEString::FromFormat("%smods\\%s.qcm", folder.c_str(), name.c_str());
        ok = g_pQvnMain->LoadMod(path.c_str());
    }
    p.PushBool(ok);
    return p.m_iPushed;
}

void PrintLine(const std::string& text)
{
    if (g_pLuaVM)
        g_pLuaVM->Print(text.c_str());
}

// Mods are downloaded code: while one is mounted no script starts a program,
// whatever table the function was reached through.
int RunProcess(lua_State* L)
{
    CLuaParams p(L);
    const CQvEString commandLine = ArgText(p);
    int exitCode = 1;
    std::string error;
    if (LuaInLimitedRun() || (g_pQvnMain && g_pQvnMain->HayModsMontados()))
        PrintLine("ERROR - no program is started while a mod is loaded");
    else if (!plat::RunProcessAndWait(commandLine.c_str(), exitCode, error))
    {
        exitCode = 1;
        PrintLine("ERROR - " + error);
    }
    p.PushInteger(exitCode);
    return p.m_iPushed;
}

int Quit(lua_State*)
{
    QvnFrontEnd().Quit();
    return 0;
}

// --- Users, teams, calendar --------------------------------------------------------------

int GetNumUsers(lua_State* L)
{
    CLuaParams p(L);
    p.PushInteger(g_pQvnMain ? static_cast<lua_Integer>(g_pQvnMain->m_vecUsers.size()) : 0);
    return p.m_iPushed;
}

int GetUser(lua_State* L)
{
    CLuaParams p(L);
    const uint32_t index = ArgUInt(p);
    CQvnUser* user = g_pQvnMain && index < g_pQvnMain->m_vecUsers.size() ? g_pQvnMain->m_vecUsers[index] : nullptr;
    LuaPushObject(p, user, "User");
    return p.m_iPushed;
}

int GetCurrentUser(lua_State* L)
{
    CLuaParams p(L);
    LuaPushObject(p, CurrentUser(), "User");
    return p.m_iPushed;
}

int GetCurrentEquipo(lua_State* L)
{
    CLuaParams p(L);
    CQvnUser* user = CurrentUser();
    LuaPushObject(p, user ? user->GetEquipo() : nullptr, "Equipo");
    return p.m_iPushed;
}

int GetCurrentEquipoRival(lua_State* L)
{
    CLuaParams p(L);
    CQvnPartido* partido = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
    CQvnEquipo* rival = nullptr;
    if (partido)
    {
        CQvnUser* user = CurrentUser();
        CQvnEquipo* local = partido->GetEquipoLocal();
        rival = user && user->GetEquipo() == local ? partido->GetEquipoVisitante() : local;
    }
    LuaPushObject(p, rival, "Equipo");
    return p.m_iPushed;
}

int Calendario(lua_State* L)
{
    CLuaParams p(L);
    LuaPushObject(p, g_pQvnMain ? &g_pQvnMain->m_tCalendario : nullptr, "Calendario");
    return p.m_iPushed;
}

int GetPaisesSeleccionables(lua_State* L)
{
    const size_t n = g_pQvnMain ? g_pQvnMain->m_vecPaisesJugables.size() : 0;
    lua_createtable(L, static_cast<int>(n), 0);
    for (size_t i = 0; i < n; ++i)
    {
        lua_pushinteger(L, g_pQvnMain->m_vecPaisesJugables[i]);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// --- Texts ---------------------------------------------------------------------------------

int TranslateFn(lua_State* L)
{
    CLuaParams p(L);
    const CQvEString key = ArgText(p);
    const char* text = Translate(key.c_str());
    return PushText(p, CQvEString(text ? text : ""));
}

int CheckTranslate(lua_State* L)
{
    CLuaParams p(L);
    CQvEString key = ArgText(p);
    std::string upper = key.c_str();
    for (char& c : upper)
        c = QvToUpper(c);
    p.PushBool(HasTranslation(upper.c_str()));
    return p.m_iPushed;
}

// Only text keys name variables: a number key is skipped without being
// converted in place, which would break the walk.
int TranslateVariables(lua_State* L)
{
    CLuaParams p(L);
    CQvEString text = ArgText(p);
    CQvnTextVariables variables;
    if (lua_gettop(L) >= 2 && lua_istable(L, 2))
    {
        lua_checkstack(L, 4);
        lua_pushnil(L);
        while (lua_next(L, 2) != 0)
        {
            const int type = lua_type(L, -1);
            if (lua_type(L, -2) == LUA_TSTRING && (type == LUA_TSTRING || type == LUA_TNUMBER))
            {
                lua_pushvalue(L, -1);
                const char* value = lua_tostring(L, -1);
                variables[CQvEString(lua_tostring(L, -3))] = CQvEString(value ? value : "");
                lua_pop(L, 1);
            }
            lua_pop(L, 1);
        }
    }
    CQvnTextVariables::Translate(text, &variables);
    return PushText(p, text);
}

int ReloadTTables(lua_State*)
{
    QvnFrontEnd().ReloadTextTables();
    return 0;
}

// --- Localized names --------------------------------------------------------------------

template <CQvEString (*Fn)(int32_t)> int SignedName(lua_State* L)
{
    CLuaParams p(L);
    const uint32_t value = ArgUInt(p);
    return PushText(p, Fn(static_cast<int32_t>(value)));
}

template <CQvEString (*Fn)(uint32_t)> int UnsignedName(lua_State* L)
{
    CLuaParams p(L);
    const uint32_t value = ArgUInt(p);
    return PushText(p, Fn(value));
}

CQvEString NombreLesion(int32_t tipo) { return CQvnMain::GetNombreLesion(static_cast<uint32_t>(tipo)); }
CQvEString NombreFase(int32_t stage) { return CQvnTournament::GetNombreFase(stage); }

int GetNombreCompeticion(lua_State* L)
{
    CLuaParams p(L);
    CQvEString key;
    CQvnCompeticion* competicion = nullptr;
    if (lua_type(L, 1) == LUA_TSTRING)
        key = ArgText(p);
    else
    {
        // Neither a key nor an object: the null-object error, as for a null reference.
        if (lua_type(L, 1) != LUA_TTABLE)
            return LuaNullObjectError(L, kSource, "QvnWrapMain::GetNombreCompeticion");
        competicion = p.GetObject<CQvnCompeticion>("Competicion");
        if (!competicion)
            return LuaNullObjectError(L, kSource, "QvnWrapMain::GetNombreCompeticion");
    }
    const int32_t division = OptInt(p, -1);
    const int32_t group = OptInt(p, -1);
    const int32_t form = OptBool(p, false) ? 1 : 0;
    if (!g_pQvnMain)
        return PushText(p, CQvEString());
    return PushText(p, competicion ? g_pQvnMain->GetNombreCompeticionObj(competicion, division, group, form)
                                   : g_pQvnMain->GetNombreCompeticion(key.c_str(), division, group, form));
}

// The same text whatever the arguments.
int GetNombreCopaCompeticion(lua_State* L)
{
    CLuaParams p(L);
    return PushText(p, CQvnMain::GetNombreCopaCompeticion(nullptr));
}

int GetCompeticionId(lua_State* L)
{
    CLuaParams p(L);
    const uint32_t tipo = ArgUInt(p);
    const uint32_t pais = p.HasMore() ? ArgUInt(p) : 246u;
    if (tipo >= static_cast<uint32_t>(CQvnMain::NUM_TIPOS_COMPETICION))
        return PushText(p, CQvEString());
    return PushText(p, CQvnMain::GetCompeticionId(static_cast<int32_t>(tipo), static_cast<int32_t>(pais)));
}

// --- Tools -----------------------------------------------------------------------------

// Only references the program made and still holds: the registry's other
// slots belong to the host.
int GetHandler(lua_State* L)
{
    CLuaParams p(L);
    const int32_t ref = ArgInt(p);
    if (CLuaRef::IsHeld(ref))
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    else
        lua_pushnil(L);
    return 1;
}

// One lasting text per name, whatever its case: the profiler keeps the
// pointer as the scope's identity.
const char* ProfileName(const CQvEString& name)
{
    static std::map<uint32_t, std::unique_ptr<char[]>> s_mapNames;
    uint32_t hash = 2166136261u;
    for (const char* c = name.c_str(); *c; ++c)
    {
        hash ^= static_cast<unsigned char>(QvToLower(*c));
        hash *= 16777619u;
    }
    std::unique_ptr<char[]>& slot = s_mapNames[hash];
    if (!slot)
    {
        const size_t n = std::char_traits<char>::length(name.c_str());
        slot = std::make_unique<char[]>(n + 1);
        std::char_traits<char>::copy(slot.get(), name.c_str(), n + 1);
    }
    return slot.get();
}

int Profile(lua_State* L)
{
    CLuaParams p(L);
    const CQvEString name = ArgText(p);
    if (g_pProfiler)
        g_pProfiler->BeginScope(ProfileName(name));
    return 0;
}

int EndProfile(lua_State*)
{
    if (g_pProfiler)
        g_pProfiler->EndScope();
    return 0;
}

CLuaClassTables s_tQvn;

// The mods' qvn: every member of the game's table but RunProcess, read through
// the table at each use.
int ModQvnIndex(lua_State* L)
{
    if (lua_type(L, 2) == LUA_TSTRING && std::string(lua_tostring(L, 2)) == "RunProcess")
    {
        lua_pushnil(L);
        return 1;
    }
    lua_settop(L, 2);
    lua_gettable(L, lua_upvalueindex(1));
    return 1;
}

int GrantModQvn(lua_State* L)
{
    lua_getglobal(L, "qvn");
    const int real = lua_gettop(L);
    lua_newtable(L);
    lua_createtable(L, 0, 2);
    lua_pushvalue(L, real);
    lua_pushcclosure(L, ModQvnIndex, 1);
    lua_setfield(L, -2, "__index");
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "qvn");
    LuaSandboxGrant(L, "qvn");
    lua_pushvalue(L, real);
    lua_setglobal(L, "qvn");
    return 0;
}

struct QvnWrapMain
{
    static void Register()
    {
        LuaRegisterLibrary(CQvEString("qvn"), s_tQvn.ClassFunctions(), s_tQvn.Help());
        lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
        if (!L)
            return;
        lua_getglobal(L, "qvn");
        if (lua_istable(L, -1))
        {
            // The settings' built-in values: the host registers the table
            // before the global data gives them theirs, which never reach it.
            lua_pushinteger(L, kTemporadaInicial);
            lua_setfield(L, -2, "temporadaInicial");
            lua_pushinteger(L, kPaisLocal);
            lua_setfield(L, -2, "localCountry");
        }
        lua_pop(L, 1);
        if (lua_cpcall(L, GrantModQvn, nullptr) != 0)
            lua_pop(L, 1);
    }
};

[[maybe_unused]] int s_iQvn =
    s_tQvn.ClassFunction("GoToScreen", GoToScreen)
        .ClassFunction("PushScreen", PushScreenFn)
        .ClassFunction("PopScreen", PopScreen)
        .ClassFunction("HayScreensApiladas", HayScreensApiladas)
        .ClassFunction("GetCurrentScreenName", GetCurrentScreenName)
        .ClassFunction("GetCurrentScreen", GetCurrentScreen)
        .ClassFunction("GetNextScreen", GetNextScreen)
        .ClassFunction("GetScreen", GetScreen, "(name)")
        .ClassFunction("RefreshScreen", RefreshScreen)
        .ClassFunction("PlayMusic", PlayMusic)
        .ClassFunction("SetMusicStyle", SetMusicStyle)
        .ClassFunction("StopMusic", StopMusic)
        .ClassFunction("LoadPartida", LoadPartida)
        .ClassFunction("SavePartida", SavePartida)
        .ClassFunction("LoadMod", LoadMod)
        .ClassFunction("RunProcess", RunProcess)
        .ClassFunction("Quit", Quit)
        .ClassFunction("GetNumUsers", GetNumUsers)
        .ClassFunction("GetUser", GetUser)
        .ClassFunction("GetCurrentUser", GetCurrentUser)
        .ClassFunction("GetCurrentEquipo", GetCurrentEquipo)
        .ClassFunction("GetCurrentEquipoRival", GetCurrentEquipoRival)
        .ClassFunction("Calendario", Calendario)
        .ClassFunction("GetPaisesSeleccionables", GetPaisesSeleccionables)
        .ClassFunction("Translate", TranslateFn)
        .ClassFunction("CheckTranslate", CheckTranslate)
        .ClassFunction("TranslateVariables", TranslateVariables)
        .ClassFunction("ReloadTTables", ReloadTTables)
        .ClassFunction("GetNombrePosicion", SignedName<CQvnMain::GetNombrePosicion>)
        .ClassFunction("GetNombrePosicionLargo", SignedName<CQvnMain::GetNombrePosicionLargo>)
        .ClassFunction("GetNombreDemarcacion", UnsignedName<CQvnMain::GetNombreDemarcacion>)
        .ClassFunction("GetNombreRol", SignedName<CQvnMain::GetNombreRol>)
        .ClassFunction("GetNombreCompeticion", GetNombreCompeticion)
        .ClassFunction("GetNombreTipoCompeticion", SignedName<CQvnMain::GetNombreTipoCompeticion>)
        .ClassFunction("GetNombreFase", SignedName<NombreFase>)
        .ClassFunction("GetNombreCopaCompeticion", GetNombreCopaCompeticion)
        .ClassFunction("GetCompeticionId", GetCompeticionId, "(tipo_comp, pais) -> string")
        .ClassFunction("GetNombrePais", SignedName<CQvnMain::GetNombrePais>)
        .ClassFunction("GetIdentificadorPais", SignedName<CQvnMain::GetIdentificadorPais>)
        .ClassFunction("GetNombreRank", UnsignedName<CQvnMain::GetNombreRank>)
        .ClassFunction("GetNombreLesion", SignedName<NombreLesion>)
        .ClassFunction("GetHandler", GetHandler)
        .ClassFunction("Profile", Profile)
        .ClassFunction("EndProfile", EndProfile)
        .End();
} // namespace

// The groups of this file, rows of the binding list (bindings/QvnBindingList.h).
void QvnRegisterMain() { QvnWrapMain::Register(); }
