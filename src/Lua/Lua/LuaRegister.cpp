#include "Lua/Lua/LuaRegister.h"

#include <cstring>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaInternal.h"
#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaSandbox.h"
#include "core/QvEAssert.h"

namespace {
// Created on first use: binding sources queue from static initialisers in
// any link order.
TQvEDArray<LuaRegistrationFunc>* s_pImmediate = nullptr;
TQvEDArray<CLuaRegistration>* s_pDeferred = nullptr;
const CLuaRegistration* s_pList = nullptr;
unsigned s_uListCount = 0;

lua_State* HostState() { return g_pLuaVM ? g_pLuaVM->GetState() : nullptr; }

// The lines of a help text: empty parts between line feeds are dropped, the
// others trimmed (a line of blanks stays, as an empty line); one empty line
// when none.
std::deque<std::string> HelpLines(const char* text)
{
    std::deque<std::string> lines;
    const char* p = text ? text : "";
    while (true)
    {
        const char* end = strchr(p, '\n');
        std::string line = end ? std::string(p, end - p) : std::string(p);
        size_t b = line.find_first_not_of(" \t\r\n");
        size_t e = line.find_last_not_of(" \t\r\n");
        if (b != std::string::npos)
            lines.push_back(line.substr(b, e - b + 1));
        else if (!line.empty())
            lines.emplace_back();
        if (!end)
            break;
        p = end + 1;
    }
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

struct SClassArgs
{
    const char* name;
    const char* baseName; // null for a class without base
    const luaL_Reg* classFunctions;
    const luaL_Reg* methods;
    const luaL_Reg* getters;
    const luaL_Reg* setters;
};

// Stores the value on top into the table just below it, without metamethods
// (a reused class table may carry some from the scripts).
void RawSetField(lua_State* L, const char* key)
{
    lua_pushstring(L, key);
    lua_insert(L, -2);
    lua_rawset(L, -3);
}

void RegisterFunctions(lua_State* L, const luaL_Reg* entries)
{
    for (; entries && entries->name; ++entries)
    {
        lua_pushcfunction(L, entries->func);
        RawSetField(L, entries->name);
    }
}

// The class table, its global and its property tables; in a protected call.
void BuildClass(lua_State* L, void* data)
{
    auto* a = static_cast<SClassArgs*>(data);
    luaL_newmetatable(L, a->name);
    RegisterFunctions(L, a->methods);
    RegisterFunctions(L, a->classFunctions);
    lua_pushstring(L, a->name);
    RawSetField(L, "_name");
    if (a->baseName)
    {
        lua_pushstring(L, a->baseName);
        lua_rawget(L, LUA_GLOBALSINDEX);
        if (lua_istable(L, -1))
            lua_setmetatable(L, -2);
        else
            lua_pop(L, 1);
    }
    lua_pushvalue(L, -1);
    RawSetField(L, "__index");
    if (a->getters && a->setters)
    {
        lua_newtable(L);
        RegisterFunctions(L, a->getters);
        RawSetField(L, "_getters");
        lua_newtable(L);
        RegisterFunctions(L, a->setters);
        RawSetField(L, "_setters");
    }
    lua_pushstring(L, a->name);
    lua_insert(L, -2);
    lua_rawset(L, LUA_GLOBALSINDEX);
}

struct SLibraryArgs
{
    const char* name;
    const luaL_Reg* functions;
};

void BuildLibrary(lua_State* L, void* data)
{
    auto* a = static_cast<SLibraryArgs*>(data);
    static const luaL_Reg kNone[] = {{nullptr, nullptr}};
    luaL_register(L, a->name[0] ? a->name : nullptr, a->functions ? a->functions : kNone);
    lua_pop(L, 1);
}

struct SHelpArgs
{
    const char* name;
    const TQvEDArray<CQvEStringPair>* help;
};

void StoreLines(lua_State* L, const char* text)
{
    std::deque<std::string> lines = HelpLines(text);
    lua_createtable(L, static_cast<int>(lines.size()), 0);
    int i = 1;
    for (const std::string& line : lines)
    {
        lua_pushlstring(L, line.data(), line.size());
        lua_rawseti(L, -2, i++);
    }
}

void BuildHelp(lua_State* L, void* data)
{
    auto* a = static_cast<SHelpArgs*>(data);
    lua_pushstring(L, "QvnHelp");
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        return;
    }
    StoreLines(L, "");
    RawSetField(L, a->name);
    const TQvEDArray<CQvEStringPair>& help = *a->help;
    for (unsigned i = 0; i < help.count; ++i)
    {
        std::string key = std::string(a->name) + "." + help[i].first.c_str();
        StoreLines(L, help[i].second.c_str());
        RawSetField(L, key.c_str());
    }
    lua_pop(L, 1);
}

std::deque<SLuaRegisteredGroup>& Groups()
{
    static std::deque<SLuaRegisteredGroup> s_lstGroups;
    return s_lstGroups;
}

std::deque<std::string> Names(const luaL_Reg* entries)
{
    std::deque<std::string> names;
    for (; entries && entries->name; ++entries)
        names.emplace_back(entries->name);
    return names;
}

// Enters the group (again: every host registers the same ones) and answers it.
SLuaRegisteredGroup& Record(const char* name, const char* baseName, bool library, const luaL_Reg* classFunctions,
                            const luaL_Reg* methods, const luaL_Reg* getters, const luaL_Reg* setters,
                            const TQvEDArray<CQvEStringPair>& help)
{
    std::deque<SLuaRegisteredGroup>& groups = Groups();
    SLuaRegisteredGroup* group = nullptr;
    for (SLuaRegisteredGroup& g : groups)
        if (g.name == name)
            group = &g;
    if (!group)
        group = &groups.emplace_back();
    *group = SLuaRegisteredGroup{};
    group->name = name;
    group->base = baseName ? baseName : "";
    group->library = library;
    group->classFunctions = Names(classFunctions);
    group->methods = Names(methods);
    group->getters = Names(getters);
    group->setters = Names(setters);
    for (unsigned i = 0; i < help.count; ++i)
        group->help.emplace_back(help[i].first.c_str(), help[i].second.c_str());
    return *group;
}

void RunRegistration(lua_State* L, void* data)
{
    (void)L;
    reinterpret_cast<LuaRegistrationFunc>(data)();
}

void RegisterAsClass(const SClassArgs& args, const TQvEDArray<CQvEStringPair>& help)
{
    lua_State* L = HostState();
    if (!L)
        return;
    if (!args.methods)
    {
        LuaRegisterLibrary(CQvEString(args.name), args.classFunctions, help);
        return;
    }
    Record(args.name, args.baseName, false, args.classFunctions, args.methods, args.getters, args.setters, help);
    SClassArgs copy = args;
    if (!LuaProtected(L, BuildClass, &copy))
        return;
    if (args.getters && args.setters)
    {
        std::string text =
            args.baseName ? std::string("require('class_wrapper').Extend(") + args.name + ", " + args.baseName + ")"
                          : std::string("require('class_wrapper').Wrap(") + args.name + ")";
        int top = lua_gettop(L);
        LuaRunString(text.c_str());
        if (lua_gettop(L) > top)
            lua_settop(L, top);
    }
    LuaSandboxGrant(L, args.name);
    LuaRegisterHelp(CQvEString(args.name), help);
}
} // namespace

void CQvEStringPair::DeleteArray(TQvEDArray<CQvEStringPair>& pairs) { pairs.Free(); }

void LuaAddHelpEntry(TQvEDArray<CQvEStringPair>& help, const char* member, const char* signature)
{
    CQvEStringPair pair;
    pair.first = CQvEString(member);
    pair.second = CQvEString(signature);
    help.Append(pair);
}

int LuaQueueRegistration(LuaRegistrationFunc pfnRegister, const char* prerequisite)
{
    if (!prerequisite)
    {
        if (!s_pImmediate)
            s_pImmediate = new TQvEDArray<LuaRegistrationFunc>();
        s_pImmediate->Append(pfnRegister);
        return static_cast<int>(s_pImmediate->count);
    }
    if (!s_pDeferred)
        s_pDeferred = new TQvEDArray<CLuaRegistration>();
    s_pDeferred->Append(CLuaRegistration{pfnRegister, prerequisite});
    return static_cast<int>(s_pDeferred->count);
}

void LuaDeleteRegistrationQueues()
{
    delete s_pImmediate;
    s_pImmediate = nullptr;
    delete s_pDeferred;
    s_pDeferred = nullptr;
}

const std::deque<SLuaRegisteredGroup>& LuaRegisteredGroups() { return Groups(); }

void LuaSetRegistrationList(const CLuaRegistration* list, unsigned count)
{
    s_pList = list;
    s_uListCount = list ? count : 0;
}

void CLuaVM::RegisterExposedFunctions()
{
    lua_State* L = HostState();
    if (!L)
        return;
    // A registration that raises a Lua error is reported and the others go on.
    auto run = [L](LuaRegistrationFunc fn) {
        int top = lua_gettop(L);
        LuaProtected(L, RunRegistration, reinterpret_cast<void*>(fn));
        lua_settop(L, top);
    };
    if (s_pImmediate)
        for (unsigned i = 0; i < s_pImmediate->count; ++i)
            run((*s_pImmediate)[i]);
    // Every state the host starts registers the same classes: the queue is
    // worked on a copy, and the list's groups run for every host.
    TQvEDArray<CLuaRegistration> deferred;
    if (s_pDeferred)
        deferred = *s_pDeferred;
    for (unsigned i = 0; i < s_uListCount; ++i)
    {
        if (s_pList[i].szPrerequisite)
            deferred.Append(s_pList[i]);
        else
            run(s_pList[i].pfnRegister);
    }
    bool ranOne = true;
    while (deferred.count > 0 && ranOne)
    {
        ranOne = false;
        unsigned i = 0;
        while (i < deferred.count)
        {
            lua_pushstring(L, deferred[i].szPrerequisite);
            lua_rawget(L, LUA_GLOBALSINDEX);
            bool ready = !lua_isnil(L, -1);
            lua_pop(L, 1);
            if (!ready)
            {
                ++i;
                continue;
            }
            LuaRegistrationFunc fn = deferred[i].pfnRegister;
            // In order: a base registered in this pass lets the classes after it in.
            for (unsigned j = i + 1; j < deferred.count; ++j)
                deferred[j - 1] = deferred[j];
            deferred.SetCount(deferred.count - 1);
            run(fn);
            ranOne = true;
        }
    }
    if (deferred.count > 0)
    {
        static bool s_bIgnore = false;
        if (!s_bIgnore && QvAssertFailed("CLuaVM - No se han podido registrar todas las funciones", "Lua\\Lua",
                                         "CLuaVM::RegisterExposedFunctions", __LINE__))
            s_bIgnore = true;
    }
}

void LuaRegisterClass(const CQvEString& name, const luaL_Reg* classFunctions, const luaL_Reg* methods,
                      const luaL_Reg* getters, const luaL_Reg* setters, const TQvEDArray<CQvEStringPair>& help)
{
    RegisterAsClass(SClassArgs{name.c_str(), nullptr, classFunctions, methods, getters, setters}, help);
}

void LuaRegisterDerivedClass(const CQvEString& name, const CQvEString& baseName, const luaL_Reg* classFunctions,
                             const luaL_Reg* methods, const luaL_Reg* getters, const luaL_Reg* setters,
                             const TQvEDArray<CQvEStringPair>& help)
{
    RegisterAsClass(SClassArgs{name.c_str(), baseName.c_str(), classFunctions, methods, getters, setters}, help);
}

void LuaRegisterLibrary(const CQvEString& name, const luaL_Reg* functions, const TQvEDArray<CQvEStringPair>& help)
{
    lua_State* L = HostState();
    if (!L)
        return;
    Record(name.c_str(), nullptr, true, functions, nullptr, nullptr, nullptr, help);
    SLibraryArgs args{name.c_str(), functions};
    if (!LuaProtected(L, BuildLibrary, &args))
        return;
    if (!name.IsEmpty())
        LuaSandboxGrant(L, name.c_str());
    LuaRegisterHelp(name, help);
}

void LuaRegisterHelp(const CQvEString& name, const TQvEDArray<CQvEStringPair>& help)
{
    lua_State* L = HostState();
    if (!L)
        return;
    SHelpArgs args{name.c_str(), &help};
    LuaProtected(L, BuildHelp, &args);
}

// ---------------------------------------------------------------------------
// CLuaClassTables

void CLuaClassTables::Add(TQvEDArray<luaL_Reg>& arr, const char* name, lua_CFunction fn)
{
    luaL_Reg entry{name, fn};
    arr.Append(entry);
}

const char* CLuaClassTables::Alias(const char* prefix, const char* name)
{
    m_lstAliases.push_back(std::string(prefix) + name);
    return m_lstAliases.back().c_str();
}

CLuaClassTables& CLuaClassTables::Gc(lua_CFunction gc)
{
    Add(m_arrMethods, "__gc", gc);
    return *this;
}

CLuaClassTables& CLuaClassTables::ClassFunction(const char* name, lua_CFunction fn, const char* signature)
{
    Add(m_arrClassFunctions, name, fn);
    LuaAddHelpEntry(m_arrHelp, name, signature);
    return *this;
}

CLuaClassTables& CLuaClassTables::Method(const char* name, lua_CFunction fn, const char* signature)
{
    Add(m_arrMethods, name, fn);
    LuaAddHelpEntry(m_arrHelp, name, signature);
    return *this;
}

CLuaClassTables& CLuaClassTables::Property(const char* name, lua_CFunction getter, lua_CFunction setter,
                                           const char* signature)
{
    Add(m_arrGetters, name, getter);
    Add(m_arrMethods, Alias("Get_", name), getter);
    LuaAddHelpEntry(m_arrHelp, name, signature);
    Add(m_arrSetters, name, setter);
    Add(m_arrMethods, Alias("Set_", name), setter);
    return *this;
}

CLuaClassTables& CLuaClassTables::Property(const SLuaProperty& row, const char* signature)
{
    m_lstNotes.push_back(SLuaPropertyNote{row.name, row.type ? row.type : "", row.readOnly, true});
    return Property(row.name, row.getter, row.setter, signature);
}

CLuaClassTables& CLuaClassTables::GetterOnly(const SLuaProperty& row)
{
    m_lstNotes.push_back(SLuaPropertyNote{row.name, row.type ? row.type : "", true, true});
    Add(m_arrGetters, row.name, row.getter);
    Add(m_arrMethods, Alias("Get_", row.name), row.getter);
    return *this;
}

CLuaClassTables& CLuaClassTables::SetterOnly(const SLuaProperty& row, const char* signature)
{
    m_lstNotes.push_back(SLuaPropertyNote{row.name, row.type ? row.type : "", true, true});
    LuaAddHelpEntry(m_arrHelp, row.name, signature);
    Add(m_arrSetters, row.name, row.setter);
    Add(m_arrMethods, Alias("Set_", row.name), row.setter);
    return *this;
}

int CLuaClassTables::End()
{
    Add(m_arrClassFunctions, nullptr, nullptr);
    Add(m_arrMethods, nullptr, nullptr);
    Add(m_arrGetters, nullptr, nullptr);
    Add(m_arrSetters, nullptr, nullptr);
    return static_cast<int>(m_arrMethods.count);
}

int CLuaClassTables::Queue(LuaRegistrationFunc pfnRegister, const char* prerequisite)
{
    End();
    return LuaQueueRegistration(pfnRegister, prerequisite);
}

const luaL_Reg* CLuaClassTables::Entries(const TQvEDArray<luaL_Reg>& arr)
{
    // Only the end mark: the table never got an entry.
    if (arr.count <= 1)
        return nullptr;
    return &arr[0];
}

void CLuaClassTables::Note(const char* name) const
{
    for (SLuaRegisteredGroup& g : Groups())
        if (g.name == name)
            g.properties = m_lstNotes;
}

void CLuaClassTables::RegisterClass(const char* name) const
{
    LuaRegisterClass(CQvEString(name), ClassFunctions(), Methods(), Getters(), Setters(), m_arrHelp);
    Note(name);
}

void CLuaClassTables::RegisterDerivedClass(const char* name, const char* baseName) const
{
    LuaRegisterDerivedClass(CQvEString(name), CQvEString(baseName), ClassFunctions(), Methods(), Getters(), Setters(),
                            m_arrHelp);
    Note(name);
}

void CLuaClassTables::RegisterPropertyClass(const char* name, const char* baseName) const
{
    // The end marks themselves when empty: the class still gets its tables.
    const luaL_Reg* getters = m_arrGetters.count ? &m_arrGetters[0] : nullptr;
    const luaL_Reg* setters = m_arrSetters.count ? &m_arrSetters[0] : nullptr;
    if (baseName)
        LuaRegisterDerivedClass(CQvEString(name), CQvEString(baseName), ClassFunctions(), Methods(), getters, setters,
                                m_arrHelp);
    else
        LuaRegisterClass(CQvEString(name), ClassFunctions(), Methods(), getters, setters, m_arrHelp);
    Note(name);
}
