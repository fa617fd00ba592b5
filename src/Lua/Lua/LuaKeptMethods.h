#pragma once
// Methods found on a class table, kept for the next call of the same name on
// an object of the same metatable: kept only while the metatable and the
// class table it names as __index are known not to have been written since
// (see the source). Only for the host's own state; not for the bindings.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <lua.hpp>

// Pushes the method `name` (the bytes of the Lua string of the name, which
// the caller holds on the stack) kept for the metatable at index, and
// returns true; false, pushing nothing, when none is kept or it may be
// stale. The caller has found that the object has no field of its own.
bool LuaPushKeptMethod(lua_State* L, int metatable, const char* name);
// The same for the table at index itself, a table: false, pushing nothing,
// unless it holds no key outside its array (so no field of that name) and a
// method is kept for its metatable.
bool LuaPushKeptMethodOfBare(lua_State* L, int table, const char* name);
// LuaKeptMethodKind for such a table itself: -1 as well when it holds keys
// outside its array.
int LuaKeptMethodKindOfBare(lua_State* L, int table, const char* name);
// The same for a table given by its address (one that LuaRegistryTable gave).
int LuaKeptMethodKindOfBareAt(const void* table, const char* name);
// Whether the kept method is an empty function (1), another value (0), or
// none is kept or it may be stale (-1); pushes nothing.
int LuaKeptMethodKind(lua_State* L, int metatable, const char* name);
// Keeps the method at index, just read raw from the table at cls, the
// metatable's raw __index; nothing may have run since those reads.
void LuaKeepMethod(lua_State* L, int metatable, int cls, const char* name, int method);
// The same for a function read raw from a table itself (a class's own
// member): 1 when it is kept and empty (nothing pushed), 0 when it is kept
// and pushed, -1 when none is kept or it may be stale (nothing pushed).
int LuaPushKeptField(lua_State* L, int table, const char* name);
void LuaKeepField(lua_State* L, int table, const char* name, int function);

// A metatable and the class table it names as __index, as a caller found
// them: it holds for as long as neither has been written since.
struct SLuaKeptClass
{
    const void* metatable = nullptr;
    uint64_t generation = 0, metaWrites = 0, clsWrites = 0;
    uint8_t meta = 0, cls = 0;
};

// What is kept, read in place by the inline checks below (the source keeps
// it): the tables' seals, the pinned tables with their counts of writes,
// and where Lua 5.1 lays out a table's parts. The checks are forced inline:
// they are made for nearly every statistic and trait the season reads.
namespace qv_lua_kept {
static_assert(LUA_VERSION_NUM == 501, "the flags byte is Lua 5.1's");
constexpr size_t kFlagsOffset = sizeof(void*) + 2;
constexpr size_t kTypeOffset = sizeof(void*);
constexpr size_t kMetatableOffset = 2 * sizeof(void*);
constexpr size_t kArrayOffset = 3 * sizeof(void*);
constexpr size_t kNodeOffset = 4 * sizeof(void*);
constexpr size_t kSizeArrayOffset = 7 * sizeof(void*);
constexpr size_t kValueSize = 2 * sizeof(double);
constexpr size_t kValueTypeOffset = sizeof(double);
constexpr uint8_t kSealMask = 0xE0;
constexpr uint8_t kSeal = 0xA0;
static_assert(sizeof(lua_Number) == sizeof(double), "a number is a double");

struct STablaFija
{
    const void* table = nullptr;
    uint64_t writes = 0;
};
constexpr int kTablasFijas = 32;
inline STablaFija aTablas[kTablasFijas];
// -1 not looked at yet, 0 the state's tables do not behave as expected, 1 they do.
inline int iSellos = -1;
inline uint64_t uGeneracion = 1;
inline const void* pNodoVacio = nullptr;
inline bool bArrays = false;
inline lua_State* pEstadoRegistro = nullptr;
inline const void* pRegistro = nullptr;

inline const void* ReadPointer(const void* table, size_t offset)
{
    const void* p;
    std::memcpy(&p, static_cast<const char*>(table) + offset, sizeof p);
    return p;
}
inline int ReadInt(const void* at, size_t offset)
{
    int v;
    std::memcpy(&v, static_cast<const char*>(at) + offset, sizeof v);
    return v;
}
inline bool Sealed(const void* table)
{
    return (*(static_cast<const uint8_t*>(table) + kFlagsOffset) & kSealMask) == kSeal;
}
[[gnu::always_inline]] inline bool Holds(const SLuaKeptClass& kept)
{
    const STablaFija& a = aTablas[kept.meta];
    const STablaFija& b = aTablas[kept.cls];
    return a.table == kept.metatable && a.writes == kept.metaWrites && b.writes == kept.clsWrites && Sealed(a.table) &&
           Sealed(b.table);
}
// The host state's registry, once known (LuaRegistryTable's slow part).
const void* RegistryOf(lua_State* L);
inline const void* Registry(lua_State* L) { return L && L == pEstadoRegistro ? pRegistro : RegistryOf(L); }
[[gnu::always_inline]] inline const char* RegistrySlot(lua_State* L, int ref)
{
    if (iSellos != 1 || !bArrays || ref < 1)
        return nullptr;
    const void* registro = Registry(L);
    if (ref > ReadInt(registro, kSizeArrayOffset))
        return nullptr;
    return static_cast<const char*>(ReadPointer(registro, kArrayOffset)) + static_cast<size_t>(ref - 1) * kValueSize;
}
[[gnu::always_inline]] inline char* ArraySlot(const void* table, int r, int type)
{
    if (iSellos != 1 || !bArrays || r < 1 || r > ReadInt(table, kSizeArrayOffset))
        return nullptr;
    char* v = static_cast<char*>(const_cast<void*>(ReadPointer(table, kArrayOffset))) +
              static_cast<size_t>(r - 1) * kValueSize;
    return ReadInt(v, kValueTypeOffset) == type ? v : nullptr;
}
} // namespace qv_lua_kept
// Keeps the metatable at index and the table at cls, its raw __index, both
// read raw just now with nothing run since; false (keeping nothing) when they
// cannot be kept. May allocate.
bool LuaKeepClass(lua_State* L, int metatable, int cls, SLuaKeptClass& kept);
// Whether the table at index, a table, holds no key outside its array and
// has the kept metatable, neither it nor its class written since it was kept:
// then any named field read on it reads what it read then. Allocates nothing.
bool LuaKeptClassHoldsForBare(lua_State* L, int table, const SLuaKeptClass& kept);
// The same for a table given by its address (one that LuaRegistryTable gave).
[[gnu::always_inline]] inline bool LuaKeptClassHoldsForBareAt(const void* t, const SLuaKeptClass& kept)
{
    using namespace qv_lua_kept;
    if (iSellos != 1 || !kept.metatable || kept.generation != uGeneracion || !t)
        return false;
    if (ReadPointer(t, kNodeOffset) != pNodoVacio || ReadPointer(t, kMetatableOffset) != kept.metatable)
        return false;
    return Holds(kept);
}
// The table that the registry's slot of the reference holds now, read in
// place in the registry's array part (so alive, and what a push of the
// reference would give), or null: no table there, a slot outside the array
// part, or a state whose tables were not found laid out as expected. Runs
// nothing and allocates nothing.
[[gnu::always_inline]] inline const void* LuaRegistryTable(lua_State* L, int ref)
{
    const char* v = qv_lua_kept::RegistrySlot(L, ref);
    if (!v || qv_lua_kept::ReadInt(v, qv_lua_kept::kValueTypeOffset) != LUA_TTABLE)
        return nullptr;
    return qv_lua_kept::ReadPointer(v, 0);
}
// Whether the table at index is the kept metatable, neither it nor its class
// written since it was kept.
bool LuaKeptClassHolds(lua_State* L, int metatable, const SLuaKeptClass& kept);

// A script's table from names to the slots of an object's array that hold
// them (a class's answer of its slots), read raw: what it gives for the
// names written in the program's code is kept by the names' addresses for as
// long as the table is unwritten (sealed and pinned as a kept class is).
class CLuaSlotNames
{
public:
    // The table at index, just handed over by the script, is the one asked
    // from now on (held in the registry); nothing kept of another. May
    // allocate.
    void Keep(lua_State* L, int table);
    // What the kept table gives for name, as a script's own read of it
    // would: the slot (an integer from 1), 0 for nil, -1 for any other value
    // and whenever no table is kept for this state or it has a metatable.
    // Known without a look at the table for a name asked before while the
    // table is unwritten since. Needs room for 2 values; allocates nothing.
    int SlotOf(lua_State* L, const char* name);
    // For a caller that asks many names with nothing run between: whether
    // what is kept holds now, and then the slot kept for a name asked before
    // (-1 for none kept). Allocates nothing.
    [[gnu::always_inline]] bool Holds() const
    {
        // Kept only while the state's tables behave as expected: a new state
        // moves the generation on. A metatable set on it since (which writes
        // no key) would answer the script's own reads of names it lacks:
        // nothing is known then.
        using namespace qv_lua_kept;
        const void* t = m_tTabla.metatable;
        const STablaFija& a = aTablas[m_tTabla.meta];
        return t && m_tTabla.generation == uGeneracion && a.table == t && a.writes == m_tTabla.metaWrites &&
               Sealed(t) && !ReadPointer(t, kMetatableOffset);
    }
    [[gnu::always_inline]] int KeptSlotOf(const char* name) const
    {
        const SEntrada* e = Find(name);
        return e ? e->slot : -1;
    }

private:
    struct SEntrada
    {
        const char* name = nullptr;
        int slot = 0;
    };
    static constexpr size_t kEntradas = 256; // a power of two
    // Places looked at from a name's own, the next ones in turn.
    static constexpr size_t kSondas = 4;
    static size_t PlaceOf(const char* name)
    {
        const auto a = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(name));
        return static_cast<size_t>((a * 0x9E3779B97F4A7C15ull) >> 56) & (kEntradas - 1);
    }
    [[gnu::always_inline]] const SEntrada* Find(const char* name) const
    {
        const size_t p = PlaceOf(name);
        for (size_t k = 0; k < kSondas; ++k)
        {
            const SEntrada& e = m_aEntradas[(p + k) & (kEntradas - 1)];
            if (e.name == name)
                return &e;
            if (!e.name)
                break;
        }
        return nullptr;
    }
    void Store(const char* name, int slot);
    void Clear();
    SLuaKeptClass m_tTabla;
    int m_iRef = LUA_NOREF;
    uint64_t m_uGeneracion = 0; // of the reference
    SEntrada m_aEntradas[kEntradas];
};

// Slot r of a table's array part (the table's address, lua_topointer's),
// read and written raw in place: a number there, or a boolean, is what
// lua_rawgeti gives, and writing another value of the same type there is
// what lua_rawseti does (no value of the collector's, no key written). False
// (or -1), with nothing done, for a slot outside the array part, of another
// type, or a state whose tables were not found laid out as expected. Nothing
// may run between the table's address taken and these.
[[gnu::always_inline]] inline bool LuaArrayNumber(const void* table, int r, lua_Number& n)
{
    const char* v = qv_lua_kept::ArraySlot(table, r, LUA_TNUMBER);
    if (v)
        std::memcpy(&n, v, sizeof n);
    return v != nullptr;
}
inline bool LuaArraySetNumber(const void* table, int r, lua_Number n)
{
    char* v = qv_lua_kept::ArraySlot(table, r, LUA_TNUMBER);
    if (v)
        std::memcpy(v, &n, sizeof n);
    return v != nullptr;
}
[[gnu::always_inline]] inline int LuaArrayBoolean(const void* table, int r)
{
    const char* v = qv_lua_kept::ArraySlot(table, r, LUA_TBOOLEAN);
    return v ? (qv_lua_kept::ReadInt(v, 0) != 0) : -1;
}
[[gnu::always_inline]] inline bool LuaArraySetTrue(const void* table, int r)
{
    char* v = qv_lua_kept::ArraySlot(table, r, LUA_TBOOLEAN);
    const int b = 1;
    if (v)
        std::memcpy(v, &b, sizeof b);
    return v != nullptr;
}
// LuaArrayNumber and LuaArraySetNumber together: the number in slot r plus
// amount, or value in its place with `put`.
inline bool LuaArrayAddNumber(const void* table, int r, lua_Number amount, bool put)
{
    char* v = qv_lua_kept::ArraySlot(table, r, LUA_TNUMBER);
    if (!v)
        return false;
    lua_Number n = amount;
    if (!put)
    {
        std::memcpy(&n, v, sizeof n);
        n += amount;
    }
    std::memcpy(v, &n, sizeof n);
    return true;
}

// A table named in the registry (a class, by the name the program gives
// it), kept by the name's address for as long as no named key of the
// registry has been written since: the program's own references are written
// by number and keep it. LuaKeptRegistryEntry gives the table's address then,
// else null; the table at index was just read raw as the registry's entry of
// name (a text of the program's code) with nothing run since. May allocate.
const void* LuaKeptRegistryEntry(const char* name);
void LuaKeepRegistryEntry(lua_State* L, const char* name, int table);
// LuaPushKeptField for a table given by its address (one that
// LuaKeptRegistryEntry gave).
int LuaPushKeptFieldOf(lua_State* L, const void* table, const char* name);
// A registry class's own member kept as an empty function, as a caller
// found it: it holds for as long as neither the registry's named keys nor
// the class have been written since, so that the member is that function
// still. Checked with nothing asked of the state, for a loop of events that
// nobody handles.
struct SLuaKeptEmptyMember
{
    const void* cls = nullptr;
    const qv_lua_kept::STablaFija* registry = nullptr;
    uint64_t generation = 0, registryWrites = 0, clsWrites = 0;
    uint8_t place = 0;
};
// Fills kept and returns true when the registry's entry of className (a
// text of the program's code) and that class's member name (the bytes of
// its kept Lua string) are both kept, the member as an empty function; false
// (kept emptied) otherwise. Allocates nothing.
bool LuaKeepEmptyClassMember(const char* className, const char* name, SLuaKeptEmptyMember& kept);
// Whether what was kept holds now. Allocates nothing.
inline bool LuaKeptEmptyMemberHolds(const SLuaKeptEmptyMember& kept)
{
    using namespace qv_lua_kept;
    if (iSellos != 1 || !kept.cls || kept.generation != uGeneracion || !kept.registry)
        return false;
    const STablaFija& r = *kept.registry;
    const STablaFija& c = aTablas[kept.place];
    return r.writes == kept.registryWrites && c.table == kept.cls && c.writes == kept.clsWrites && Sealed(r.table) &&
           Sealed(c.table);
}
// Fills kept and returns true when the table (one that LuaRegistryTable
// gave) holds no key outside its array and every one of the names (the
// bytes of their kept Lua strings) has an empty method kept for its
// metatable: then, while LuaKeptClassHoldsForBareAt holds for a table and
// kept, each of those names read on it gives that empty method. Allocates
// nothing.
bool LuaKeepEmptyMethodsOfBare(const void* table, const char* const* names, int count, SLuaKeptClass& kept);
// Asks for the memory of the registry's slot of the reference ahead of a
// read of it (a hint: nothing is read there); false when its place is not
// known, so the caller reads the slot instead.
inline bool LuaHintRegistrySlot(lua_State* L, int ref)
{
    const char* v = qv_lua_kept::RegistrySlot(L, ref);
    if (v)
        __builtin_prefetch(v);
    return v != nullptr;
}

// Moves on whenever everything kept is forgotten.
inline uint64_t LuaKeptGeneration() { return qv_lua_kept::uGeneracion; }
// Forgets every kept method: called when the host's state is made or closed.
void LuaForgetKeptMethods();
