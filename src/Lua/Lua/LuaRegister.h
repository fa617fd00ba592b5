#pragma once
// Class registration: the static tables a binding source fills before the
// program's entry, the queue of registration functions and the operations
// that turn the tables into Lua classes once the state exists.
#include <deque>
#include <string>

#include <lua.hpp>

#include "core/QvEDArray.h"
#include "core/QvEString.h"

struct CQvEStringPair
{
    CQvEString first;
    CQvEString second;

    // Destroys both texts of every pair and frees the array.
    static void DeleteArray(TQvEDArray<CQvEStringPair>& pairs);
};

using LuaRegistrationFunc = void (*)();

struct CLuaRegistration
{
    LuaRegistrationFunc pfnRegister;
    const char* szPrerequisite; // the Lua name of the base class
};

void LuaAddHelpEntry(TQvEDArray<CQvEStringPair>& help, const char* member, const char* signature);
int LuaQueueRegistration(LuaRegistrationFunc pfnRegister, const char* prerequisite);

void LuaRegisterClass(const CQvEString& name, const luaL_Reg* classFunctions, const luaL_Reg* methods,
                      const luaL_Reg* getters, const luaL_Reg* setters, const TQvEDArray<CQvEStringPair>& help);
void LuaRegisterDerivedClass(const CQvEString& name, const CQvEString& baseName, const luaL_Reg* classFunctions,
                             const luaL_Reg* methods, const luaL_Reg* getters, const luaL_Reg* setters,
                             const TQvEDArray<CQvEStringPair>& help);
void LuaRegisterLibrary(const CQvEString& name, const luaL_Reg* functions, const TQvEDArray<CQvEStringPair>& help);
void LuaRegisterHelp(const CQvEString& name, const TQvEDArray<CQvEStringPair>& help);

// Drops the registration queues (the host's shutdown).
void LuaDeleteRegistrationQueues();

// The bindings' own ordered list of groups, installed once by the layer that
// defines them. The registration pass runs its groups without a base in the
// list's order, right after the groups queued on their own, and its derived
// classes with the other deferred ones, as soon as their base exists.
void LuaSetRegistrationList(const CLuaRegistration* list, unsigned count);

// The registration tables of one wrapped class. A binding source keeps one as
// a static object and fills it from its static initialisers, member by
// member, then ends it; the group's register function, a row of the
// bindings' ordered list, turns it into the class:
//
//     static CLuaClassTables s_tVector2;
//     static int s_iVector2 = s_tVector2.Gc(LuaGcDeleteOwned)
//         .ClassFunction("New", Vector2_New)
//         .Property(LuaReadWrite<Self, "x", LuaNumber, &V2::x, &V2::x>)
//         ...
//         .End();
//     void QvnRegisterVector2() { s_tVector2.RegisterPropertyClass("Vector2"); }
// A method of a wrapped class: its name in Lua and its function.
struct SLuaMethod
{
    const char* name;
    lua_CFunction function;
};

// A property of a wrapped class (LuaReadOnly, LuaReadWrite: Lua/Lua/LuaProperty.h):
// its name written once, its accessors, and what the scripting reference says
// of it. A read-only property's setter raises the read-only error.
struct SLuaProperty
{
    const char* name;
    lua_CFunction getter;
    lua_CFunction setter;
    const char* type; // as scripts read it: "number", "string", a class's name
    bool readOnly;
};

// What the scripting reference says of a property (type empty: not told).
struct SLuaPropertyNote
{
    std::string name;
    std::string type;
    bool readOnly = false;
    bool known = false; // false: an accessor pair without a row
};

// A class or library as the registration entered it: the reference for mod
// authors (docs/scripting.md) is written from these.
struct SLuaRegisteredGroup
{
    std::string name;
    std::string base;
    bool library = false;
    std::deque<std::string> classFunctions;
    std::deque<std::string> methods;
    std::deque<std::string> getters;
    std::deque<std::string> setters;
    std::deque<SLuaPropertyNote> properties;
    std::deque<std::pair<std::string, std::string>> help; // member, signature
};
// Every group registered since the program started, by name, in the order
// of their first registration.
const std::deque<SLuaRegisteredGroup>& LuaRegisteredGroups();

class CLuaClassTables
{
public:
    CLuaClassTables() = default;
    CLuaClassTables(const CLuaClassTables&) = delete;
    CLuaClassTables& operator=(const CLuaClassTables&) = delete;

    // The finaliser, entered first in the methods.
    CLuaClassTables& Gc(lua_CFunction gc);
    CLuaClassTables& ClassFunction(const char* name, lua_CFunction fn, const char* signature = "");
    CLuaClassTables& Method(const char* name, lua_CFunction fn, const char* signature = "");
    // A method row made by LuaMethod (Lua/Lua/LuaProperty.h).
    CLuaClassTables& Method(const SLuaMethod& row, const char* signature = "")
    {
        return Method(row.name, row.function, signature);
    }
    // A property from its row (Lua/Lua/LuaProperty.h), which names it once and
    // tells its type and whether it is read-only: getter p, method Get_p, the
    // help entry, setter p, method Set_p.
    CLuaClassTables& Property(const SLuaProperty& row, const char* signature = "");
    // A property without setter (a row of LuaGetterOnly or
    // LuaSourceGetterOnly): getter p and method Get_p, no help entry.
    CLuaClassTables& GetterOnly(const SLuaProperty& row);
    // A setter under a name of its own (a row of LuaReadOnlyStub): the help
    // entry, setter p, method Set_p (a property whose setter is spelled apart
    // from its getter).
    CLuaClassTables& SetterOnly(const SLuaProperty& row, const char* signature = "");
    // Appends the end marks and queues the registration function.
    int Queue(LuaRegistrationFunc pfnRegister, const char* prerequisite = nullptr);
    // Appends the end marks only: a group of an ordered list, which runs its
    // registration itself (LuaSetRegistrationList).
    int End();

    // The entry arrays as the registrations take them (null when empty).
    const luaL_Reg* ClassFunctions() const { return Entries(m_arrClassFunctions); }
    const luaL_Reg* Methods() const { return Entries(m_arrMethods); }
    const luaL_Reg* Getters() const { return Entries(m_arrGetters); }
    const luaL_Reg* Setters() const { return Entries(m_arrSetters); }
    const TQvEDArray<CQvEStringPair>& Help() const { return m_arrHelp; }

    // Registers as a class, a derived class or (without methods) a library.
    void RegisterClass(const char* name) const;
    void RegisterDerivedClass(const char* name, const char* baseName) const;
    // As RegisterClass, with `_getters` and `_setters` tables (and the
    // class_wrapper's finishing call) even when the class has no property.
    void RegisterPropertyClass(const char* name, const char* baseName = nullptr) const;

private:
    CLuaClassTables& Property(const char* name, lua_CFunction getter, lua_CFunction setter, const char* signature);
    static const luaL_Reg* Entries(const TQvEDArray<luaL_Reg>& arr);
    // Hands the rows' notes to the registered group of that name.
    void Note(const char* name) const;
    const char* Alias(const char* prefix, const char* name);
    static void Add(TQvEDArray<luaL_Reg>& arr, const char* name, lua_CFunction fn);

    TQvEDArray<luaL_Reg> m_arrClassFunctions;
    TQvEDArray<luaL_Reg> m_arrMethods;
    TQvEDArray<luaL_Reg> m_arrGetters;
    TQvEDArray<luaL_Reg> m_arrSetters;
    TQvEDArray<CQvEStringPair> m_arrHelp;
    std::deque<std::string> m_lstAliases;    // texts of the Get_/Set_ names
    std::deque<SLuaPropertyNote> m_lstNotes; // the rows' types, for the reference
};
