#include "Lua/QvnLua2JObject.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <lua.hpp>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaInternal.h"
#include "Lua/Lua/LuaRegister.h"
#include "Lua/Lua/LuaSandbox.h"
#include "Lua/QvnLuaSerializableObject.h"
#include "core/QvELog.h"
#include "core/QvEProfileMark.h"
#include "core/QvEProfiler.h"
#include "gamedata/QvnJObject.h"

namespace {
const char kSerializableMetatables[] = "_serializable_metatables";
const char kSerializableMetatablesInv[] = "_serializable_metatables_inv";

// A key of a plain table, for the fixed order of its pairs.
struct SKey
{
    int n;
    int type;
    lua_Number number;
    const char* text;
    size_t length;
};

// One conversion, run inside a protected call (Run). Whatever C++ state it
// holds lives here, outside the frames a Lua error (a memory stop) jumps
// over, so nothing is left half-done.
struct SConversion
{
    CQvnJObject* node = nullptr;
    bool ok = false;
    // Decoding for a mod: the game's tables reach it only as views or copies.
    bool forMod = false;
    // The node is read as a table whatever its shape.
    bool asTable = false;
    // Tables being encoded, outermost first: a table met again on this path
    // contains itself and cannot be stored.
    std::vector<const void*> path;
    // The keys of the table being encoded at each depth.
    std::vector<std::vector<SKey>> keys;
    // A node's text while it is pushed.
    CQvEString text;
};

bool EncodeIn(SConversion& c, lua_State* L, int index, CQvnJObject* node);
bool DecodeIn(SConversion& c, lua_State* L, CQvnJObject* node);
bool DecodeTableIn(SConversion& c, lua_State* L, CQvnJObject* node);

lua_State* HostState() { return g_pLuaVM ? g_pLuaVM->GetState() : nullptr; }

int Absolute(lua_State* L, int index)
{
    return (index > 0 || index <= LUA_REGISTRYINDEX) ? index : lua_gettop(L) + index + 1;
}

// Pushes a global table of the scripts (raw read, so that a strict global
// table raises nothing); false and nothing pushed when it is not a table.
bool PushGlobalTable(lua_State* L, const char* name)
{
    lua_pushstring(L, name);
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (lua_istable(L, -1))
        return true;
    lua_pop(L, 1);
    return false;
}

// Pushes the node's text.
void PushText(SConversion& c, lua_State* L, CQvnJObject* node)
{
    // A text node's own bytes, or its entry of the hashed-text table, go
    // straight to Lua, which copies them: no copy of our own on the way.
    if (node->GetType() == CQvnJObject::E_HASHED)
    {
        uint32_t hash;
        memcpy(&hash, node->GetValueCell(), 4);
        const CQvEString& text = CQvnJObject::GetHashedString(hash);
        lua_pushlstring(L, text.c_str(), text.Length());
        return;
    }
    const TQvEDArray<unsigned char>& bytes = node->GetBytes();
    if (node->GetType() == CQvnJObject::E_TEXT && bytes.count != 0)
    {
        // The bytes up to the first NUL.
        const char* text = reinterpret_cast<const char*>(&bytes[0]);
        lua_pushlstring(L, text, strnlen(text, bytes.count));
        return;
    }
    c.text = node->GetString();
    lua_pushlstring(L, c.text.c_str(), c.text.Length());
}

// Pushes _serializable_metatables_inv[the node's text] (raw read); nil when
// missing.
void PushRegisteredByName(SConversion& c, lua_State* L, CQvnJObject* name)
{
    if (!PushGlobalTable(L, kSerializableMetatablesInv))
    {
        lua_pushnil(L);
        return;
    }
    PushText(c, L, name);
    lua_rawget(L, -2);
    lua_remove(L, -2);
}

// True when the table at index has a metatable registered by the scripts:
// an object of one of the game's classes.
bool HasGameClass(lua_State* L, int index)
{
    if (!lua_getmetatable(L, index))
        return false;
    bool registered = false;
    if (PushGlobalTable(L, kSerializableMetatables))
    {
        lua_pushvalue(L, -2);
        lua_rawget(L, -2);
        registered = !lua_isnil(L, -1);
        lua_pop(L, 2);
    }
    lua_pop(L, 1);
    return registered;
}

// The header's keys, hashed once: every table decoded asks for them.
const uint32_t kTypeKey = CQvnJObject::HashKey("type");
const uint32_t kMtKey = CQvnJObject::HashKey("mt");
const uint32_t kStaticRefKey = CQvnJObject::HashKey("_static_ref");

CQvnJObject* Header(const CQvnJObject* node) { return node->FindChild(0); }

// A table's items, asked for in ascending order of key. They were written in
// their keys' order, 0, 1, 2...: while every child so far sits at its key's
// place, the child keyed k is the one at place k (no earlier child holds that
// key), and past the last one no child holds it; found without a search.
class CItemsInPlace
{
public:
    explicit CItemsInPlace(CQvnJObject* node) : m_pNode(node) {}
    // The child with the key, as FindChild finds it.
    CQvnJObject* Find(uint32_t key)
    {
        return key < InPlace(key + 1) ? m_pNode->GetChildAt(key) : m_pNode->FindChild(key);
    }
    // Item `index` as GetItem gets it (the first child with the key, or a new one).
    CQvnJObject* Get(int32_t index)
    {
        const auto key = static_cast<uint32_t>(index);
        const uint32_t inPlace = InPlace(UINT32_MAX);
        if (key < inPlace)
            return m_pNode->GetChildAt(key);
        return inPlace == m_pNode->GetNumChildren() ? m_pNode->AddItemAt(index) : m_pNode->GetItem(index);
    }

private:
    // The children from the first that sit at their keys' places, counted up to `upto`.
    uint32_t InPlace(uint32_t upto)
    {
        const uint32_t count = m_pNode->GetNumChildren();
        if (m_uInPlace > count)
            m_uInPlace = 0; // the list changed under us: count again
        while (m_uInPlace < upto && m_uInPlace < count && m_pNode->GetChildAt(m_uInPlace)->GetKey() == m_uInPlace)
            ++m_uInPlace;
        return m_uInPlace;
    }

    CQvnJObject* m_pNode;
    uint32_t m_uInPlace = 0;
};

// Pushes a number for the numeric node types; false for the others.
bool PushNumberNode(lua_State* L, CQvnJObject* node)
{
    const uint8_t* cell = node->GetValueCell();
    switch (node->GetType())
    {
    case CQvnJObject::E_INT8: lua_pushnumber(L, static_cast<int8_t>(cell[0])); return true;
    case CQvnJObject::E_UINT8: lua_pushnumber(L, cell[0]); return true;
    case CQvnJObject::E_INT16:
    {
        int16_t v;
        memcpy(&v, cell, 2);
        lua_pushnumber(L, v);
        return true;
    }
    case CQvnJObject::E_UINT16:
    {
        uint16_t v;
        memcpy(&v, cell, 2);
        lua_pushnumber(L, v);
        return true;
    }
    case CQvnJObject::E_INT32: lua_pushnumber(L, node->GetInt()); return true;
    case CQvnJObject::E_UINT32: lua_pushnumber(L, node->GetUInt()); return true;
    case CQvnJObject::E_INT64: lua_pushnumber(L, static_cast<lua_Number>(node->GetInt64())); return true;
    case CQvnJObject::E_UINT64:
    {
        uint64_t v;
        memcpy(&v, cell, 8);
        lua_pushnumber(L, static_cast<lua_Number>(v));
        return true;
    }
    case CQvnJObject::E_FLOAT: lua_pushnumber(L, node->GetFloat()); return true;
    case CQvnJObject::E_DOUBLE: lua_pushnumber(L, node->GetDouble()); return true;
    default: return false;
    }
}

// Pushes the key of a plain table's pair; false (nothing pushed) for a key
// that cannot index a table.
bool PushKey(SConversion& c, lua_State* L, CQvnJObject* key)
{
    const uint32_t type = key->GetType();
    if (key->GetNumChildren() == 0 && (type == CQvnJObject::E_TEXT || type == CQvnJObject::E_HASHED))
    {
        PushText(c, L, key);
        return true;
    }
    if (key->GetNumChildren() == 0 && type == CQvnJObject::E_BOOL)
    {
        lua_pushboolean(L, key->GetValueCell()[0] != 0);
        return true;
    }
    if (key->GetNumChildren() > 0)
    {
        if (!DecodeTableIn(c, L, key))
            return false;
        if (lua_isnil(L, -1))
        {
            lua_pop(L, 1);
            return false;
        }
        return true;
    }
    if (!PushNumberNode(L, key))
        return false;
    // Number keys index by their integer part.
    const lua_Number n = lua_tonumber(L, -1);
    lua_pop(L, 1);
    if (!std::isfinite(n))
        return false;
    lua_pushnumber(L, std::trunc(n));
    return true;
}

bool EncodeTableOnTop(SConversion& c, lua_State* L, CQvnJObject* node)
{
    const int t = lua_gettop(L);
    CItemsInPlace items(node);
    CQvnJObject* header = items.Get(0);
    header->GetChild("type")->SetInt(QvnLua2JObject::KIND_TABLE);

    // A fixed object: only its reference is stored.
    lua_pushstring(L, "_serialize_ref");
    lua_rawget(L, t);
    if (!lua_isnil(L, -1))
    {
        header->GetChild("type")->SetInt(QvnLua2JObject::KIND_STATIC_REF);
        EncodeIn(c, L, -1, header->GetChild("_static_ref"));
        lua_pop(L, 1);
        return true;
    }
    lua_pop(L, 1);

    if (luaL_getmetafield(L, t, "_serialize"))
    {
        // Called protected: a script error must not end a save.
        const int base = lua_gettop(L) - 1;
        lua_pushvalue(L, t);
        if (LuaCallHeld(L, 1, LUA_MULTRET) != 0)
        {
            LuaReportError(L);
            lua_settop(L, t);
            return false;
        }
        const int results = lua_gettop(L) - base;
        int k = 1;
        for (int i = 1; i <= results; ++i)
            if (EncodeIn(c, L, base + i, items.Get(k)))
                ++k;
        lua_settop(L, t);
        header->GetChild("type")->SetInt(QvnLua2JObject::KIND_SERIALIZED);
    }
    else
    {
        // The pairs in a fixed key order: a table's own order depends on how
        // it was filled, and the same game must save as the same bytes.
        const size_t depth = c.path.size() - 1;
        if (c.keys.size() <= depth)
            c.keys.resize(depth + 1);
        std::vector<SKey>& keys = c.keys[depth];
        // The keys are kept alive while the values are encoded (a class's
        // _serialize may change the table): in the stack's slots above the
        // table, key n at keys + n, or, when the stack has no room for them
        // all, in a table of their own.
        const int keysBase = lua_gettop(L);
        int keyTable = 0;
        auto collect = [&](bool onStack) {
            keys.clear();
            lua_pushnil(L);
            while (lua_next(L, t))
            {
                lua_pop(L, 1);
                SKey key{static_cast<int>(keys.size()) + 1, lua_type(L, -1), 0, nullptr, 0};
                if (key.type == LUA_TNUMBER)
                    key.number = lua_tonumber(L, -1);
                else if (key.type == LUA_TSTRING)
                    key.text = lua_tolstring(L, -1, &key.length);
                if (onStack && !lua_checkstack(L, 2))
                    return false;
                lua_pushvalue(L, -1);
                if (!onStack)
                    lua_rawseti(L, keyTable, key.n);
                keys.push_back(key);
            }
            return true;
        };
        if (!collect(true))
        {
            lua_settop(L, keysBase);
            lua_newtable(L);
            keyTable = lua_gettop(L);
            collect(false);
        }
        auto rank = [](int type) {
            return type == LUA_TNUMBER ? 0 : type == LUA_TSTRING ? 1 : type == LUA_TBOOLEAN ? 2 : 3;
        };
        std::stable_sort(keys.begin(), keys.end(), [&](const SKey& a, const SKey& b) {
            if (rank(a.type) != rank(b.type))
                return rank(a.type) < rank(b.type);
            if (a.type == LUA_TNUMBER)
                return a.number < b.number;
            if (a.type == LUA_TSTRING)
            {
                const int order = std::memcmp(a.text, b.text, std::min(a.length, b.length));
                return order != 0 ? order < 0 : a.length < b.length;
            }
            return false;
        });
        int k = 1;
        // By index: a nested table's encoding reuses the deeper lists only.
        for (size_t i = 0; i < c.keys[depth].size(); ++i)
        {
            // A mod pays for the copy: each item's lookup scans the node's children so far.
            LuaChargeWork(L, 1 + node->GetNumChildren() / 2);
            if (keyTable)
                lua_rawgeti(L, keyTable, c.keys[depth][i].n);
            else
                lua_pushvalue(L, keysBase + c.keys[depth][i].n);
            lua_pushvalue(L, -1);
            lua_rawget(L, t);
            CQvnJObject* keyNode = items.Get(k);
            CQvnJObject* value = items.Get(k + 1);
            if (EncodeIn(c, L, -1, value))
            {
                EncodeIn(c, L, -2, keyNode);
                k += 2;
            }
            lua_pop(L, 2);
        }
        lua_settop(L, keysBase);
    }

    if (lua_getmetatable(L, t))
    {
        // A mod's copy of a game object names its game class.
        LuaPushUnmirrored(L, -1);
        lua_remove(L, -2);
        if (PushGlobalTable(L, kSerializableMetatables))
        {
            lua_pushvalue(L, -2);
            lua_rawget(L, -2);
            if (!lua_isnil(L, -1))
                EncodeIn(c, L, -1, header->GetChild("mt"));
            lua_pop(L, 2);
        }
        lua_pop(L, 1);
    }
    return true;
}

bool EncodeIn(SConversion& c, lua_State* L, int index, CQvnJObject* node)
{
    if (!node)
        return false;
    index = Absolute(L, index);
    switch (lua_type(L, index))
    {
    case LUA_TBOOLEAN:
    {
        CQvEProfileScope scope("encode boolean");
        node->SetBool(lua_toboolean(L, index) != 0);
        return true;
    }
    case LUA_TNUMBER:
    {
        CQvEProfileScope scope("encode number");
        node->SetDouble(lua_tonumber(L, index));
        return true;
    }
    case LUA_TSTRING:
    {
        CQvEProfileScope scope("encode string");
        size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        node->SetString(text, static_cast<uint32_t>(length));
        return true;
    }
    case LUA_TTABLE:
    {
        const void* id = lua_topointer(L, index);
        if (std::find(c.path.begin(), c.path.end(), id) != c.path.end())
        {
            LogPrintf("#?[Lua] A table that contains itself is saved without that reference\n");
            return false;
        }
        if (c.path.size() >= static_cast<size_t>(QvnLua2JObject::MAX_DEPTH) || !lua_checkstack(L, 8))
        {
            LogPrintf("#?[Lua] Tables nested deeper than %d levels are not saved\n", QvnLua2JObject::MAX_DEPTH);
            return false;
        }
        CQvEProfileScope scope("Encode");
        lua_pushvalue(L, index);
        c.path.push_back(id);
        const bool ok = EncodeTableOnTop(c, L, node);
        c.path.pop_back();
        lua_pop(L, 1);
        if (!ok)
            node->Reset();
        return ok;
    }
    default: return false;
    }
}

bool DecodeIn(SConversion& c, lua_State* L, CQvnJObject* node)
{
    if (!node)
        return false;
    if (node->GetNumChildren() > 0)
        return DecodeTableIn(c, L, node);
    switch (node->GetType())
    {
    case CQvnJObject::E_TEXT:
    case CQvnJObject::E_HASHED: PushText(c, L, node); return true;
    case CQvnJObject::E_BOOL: lua_pushboolean(L, node->GetValueCell()[0] != 0); return true;
    default: return PushNumberNode(L, node);
    }
}

bool DecodeTableIn(SConversion& c, lua_State* L, CQvnJObject* node)
{
    CQvEProfileScope scope("QvnLua2JObject::decode_table");
    if (!node || !lua_checkstack(L, 8))
        return false;
    CQvnJObject* header = Header(node);
    CQvnJObject* type = header ? header->FindChild(kTypeKey) : nullptr;
    CQvnJObject* mt = header ? header->FindChild(kMtKey) : nullptr;
    const int kind = type ? type->GetInt() : QvnLua2JObject::KIND_STATIC_REF;
    const uint32_t children = node->GetNumChildren();

    if (kind == QvnLua2JObject::KIND_TABLE)
    {
        CQvEProfileScope tableScope("table");
        lua_newtable(L);
        CItemsInPlace items(node);
        for (uint32_t i = 1; i + 1 < children; i += 2)
        {
            CQvnJObject* key = items.Find(i);
            CQvnJObject* value = items.Find(i + 1);
            if (!key || !value || !PushKey(c, L, key))
                continue;
            if (!DecodeIn(c, L, value))
            {
                lua_pop(L, 1);
                continue;
            }
            lua_rawset(L, -3);
        }
        if (mt)
        {
            PushRegisteredByName(c, L, mt);
            if (lua_istable(L, -1))
            {
                // A mod's copy keeps the class's behaviour, not the class.
                if (c.forMod)
                {
                    LuaPushModMetatable(L, -1);
                    lua_remove(L, -2);
                }
                lua_setmetatable(L, -2);
            }
            else
                lua_pop(L, 1);
        }
        return true;
    }

    if (kind == QvnLua2JObject::KIND_SERIALIZED && mt)
    {
        CQvEProfileScope functionScope("function");
        PushRegisteredByName(c, L, mt);
        if (!lua_istable(L, -1))
            return true; // nil: the metatable is not known
        if (c.forMod)
        {
            LuaPushModMetatable(L, -1);
            lua_remove(L, -2);
        }
        const int metatable = lua_gettop(L);
        LuaSafeGetField(L, metatable, "_deserialize");
        if (!lua_isfunction(L, -1))
        {
            lua_settop(L, metatable - 1);
            lua_pushnil(L);
            return true;
        }
        lua_pushvalue(L, metatable);
        int args = 1;
        CItemsInPlace items(node);
        for (uint32_t i = 1; i < children; ++i)
        {
            if (!lua_checkstack(L, 4))
                break;
            CQvnJObject* value = items.Find(i);
            if (value && DecodeIn(c, L, value))
                ++args;
        }
        // Called protected: a script error must not end a load.
        if (LuaCallHeld(L, args, 1) != 0)
        {
            LuaReportError(L);
            lua_pushnil(L);
        }
        lua_remove(L, metatable);
        // What the class gave back may be one of the game's own objects.
        if (c.forMod && lua_istable(L, -1) && HasGameClass(L, -1))
        {
            LuaPushReadOnlyView(L, -1);
            lua_remove(L, -2);
        }
        return true;
    }

    if (kind == QvnLua2JObject::KIND_STATIC_REF && header)
    {
        CQvEProfileScope refScope("static_ref");
        if (CQvnJObject* ref = header->FindChild(kStaticRefKey))
        {
            PushRegisteredByName(c, L, ref);
            // A fixed object is the game's own: a mod reads it only.
            if (c.forMod)
            {
                LuaPushReadOnlyView(L, -1);
                lua_remove(L, -2);
            }
            return true;
        }
    }

    CQvEProfileScope errorScope("error");
    lua_pushnil(L);
    return true;
}

// The bodies of the protected calls: upvalue-free, kept per state.
int EncodeThunk(lua_State* L)
{
    auto* c = static_cast<SConversion*>(lua_touserdata(L, 1));
    c->ok = EncodeIn(*c, L, 2, c->node);
    return 0;
}

int DecodeThunk(lua_State* L)
{
    auto* c = static_cast<SConversion*>(lua_touserdata(L, 1));
    c->ok = c->asTable ? DecodeTableIn(*c, L, c->node) : DecodeIn(*c, L, c->node);
    return c->ok ? 1 : 0;
}

// Runs one conversion protected: `value` (a stack index, or 0) is passed to
// the thunk. On an error the scopes it skipped are closed and its message is
// left on the stack; on success the thunk's `results` are.
int Run(lua_State* L, lua_CFunction thunk, SConversion& c, int value, int results)
{
    if (value)
        value = Absolute(L, value);
    const SQvEProfileMark mark = ProfileMark();
    lua_checkstack(L, 4);
    LuaPushKeptFunction(L, thunk);
    lua_pushlightuserdata(L, &c);
    if (value)
        lua_pushvalue(L, value);
    const int status = lua_pcall(L, value ? 2 : 1, results, 0);
    if (status != 0)
    {
        ProfileUnwindTo(mark);
        c.ok = false;
    }
    return status;
}

// Encodes the value at index into the node; an error leaves the node reset,
// its message on the stack and returns its status.
int EncodeProtected(lua_State* L, int index, CQvnJObject* node, bool& ok)
{
    SConversion c;
    c.node = node;
    const int status = Run(L, EncodeThunk, c, index, 0);
    ok = c.ok;
    if (!ok)
        node->Reset();
    return status;
}

// Pushes the value decoded from the node when `ok`; an error leaves its
// message on the stack and returns its status.
int DecodeProtected(lua_State* L, CQvnJObject* node, bool& ok, bool asTable = false)
{
    SConversion c;
    c.node = node;
    c.asTable = asTable;
    c.forMod = LuaInLimitedRun();
    const int status = Run(L, DecodeThunk, c, 0, 1);
    ok = c.ok;
    if (status == 0 && !ok)
        lua_pop(L, 1);
    return status;
}
} // namespace

// --- Encoding and decoding --------------------------------------------------------

bool QvnLua2JObject::EncodeValue(lua_State* L, int index, CQvnJObject* node)
{
    if (!L || !node)
        return false;
    bool ok = false;
    if (EncodeProtected(L, index, node, ok) != 0)
    {
        LuaReportError(L);
        return false;
    }
    return ok;
}

void QvnLua2JObject::EncodeTable(lua_State* L, CQvnJObject* node) { EncodeValue(L, -1, node); }

void QvnLua2JObject::Encode(CQvnJObject* node)
{
    CQvEProfileScope scope("Encode");
    lua_State* L = HostState();
    if (L && lua_gettop(L) > 0)
        EncodeValue(L, -1, node);
}

namespace {
bool DecodeChecked(lua_State* L, CQvnJObject* node, bool asTable)
{
    if (!L || !node)
        return false;
    bool ok = false;
    if (DecodeProtected(L, node, ok, asTable) != 0)
    {
        LuaReportError(L);
        return false;
    }
    return ok;
}
} // namespace

bool QvnLua2JObject::DecodeValue(lua_State* L, CQvnJObject* node) { return DecodeChecked(L, node, false); }

bool QvnLua2JObject::decode_table(lua_State* L, CQvnJObject* node) { return DecodeChecked(L, node, true); }

bool QvnLua2JObject::Decode(CQvnJObject* node)
{
    CQvEProfileScope scope("QvnLua2JObject::Decode");
    return DecodeValue(HostState(), node);
}

// --- Script library -------------------------------------------------------------

int QvnLua2JObject::Clone(lua_State* L)
{
    const int top = lua_gettop(L);
    if (top == 0)
        return 0;
    int status = 0;
    bool copied = false;
    {
        // The tree goes before an error is raised again: nothing of ours is
        // left for the jump to skip.
        CQvnJParam tree;
        bool encoded = false;
        status = EncodeProtected(L, top, &tree, encoded);
        if (status == 0 && encoded)
            status = DecodeProtected(L, &tree, copied);
    }
    if (status != 0)
        return lua_error(L);
    if (copied)
        return 1;
    lua_pushvalue(L, top);
    return 1;
}

namespace {
void RegisterLibrary();

CLuaClassTables s_tLibrary;
const int s_iLibrary = s_tLibrary.ClassFunction("Clone", QvnLua2JObject::Clone).End();

void RegisterLibrary()
{
    LuaRegisterLibrary(CQvEString("QvnLua2JObject"), s_tLibrary.ClassFunctions(), s_tLibrary.Help());
    // The conversions' bodies are made now, while nothing is at stake: a
    // save calls them from outside any script.
    if (lua_State* L = HostState())
    {
        LuaPushKeptFunction(L, EncodeThunk);
        LuaPushKeptFunction(L, DecodeThunk);
        lua_pop(L, 2);
    }
}
} // namespace

CLuaParams PushLuaEventTable(const char* name)
{
    CLuaParams call = LuaGetGlobal("Events");
    if (call.m_pL)
        call.GetField(name, false);
    return call;
}

// --- Script-object handles ------------------------------------------------------

bool CQvnLuaSerializableObject::Serialize(CQvnJObject* node) const
{
    lua_State* L = HostState();
    if (!L || !node || !HasObject())
        return false;
    lua_checkstack(L, 2);
    m_tRef.Push(L);
    const bool ok = QvnLua2JObject::EncodeValue(L, -1, node);
    lua_pop(L, 1);
    return ok;
}

bool CQvnLuaSerializableObject::Deserialize(CQvnJObject* node)
{
    CQvEProfileScope scope("CQvnLuaSerializableObject::Deserialize");
    SetRef(nullptr);
    lua_State* L = HostState();
    if (L && node && QvnLua2JObject::Decode(node))
    {
        SetRef(CLuaRef::FromStack(-1, L));
        return true;
    }
    if (g_pLuaVM)
        g_pLuaVM->PrintError(
            CQvEString::FromFormat("Se produjo un error al cargar el objeto %s", m_sFactory.c_str()).c_str());
    CLuaParams call = LuaGetGlobal(m_sFactory.c_str());
    Create(call);
    return false;
}

// --- Calls into the scripts -------------------------------------------------------

namespace {
int SetFieldThunk(lua_State* L)
{
    lua_settable(L, 1);
    return 0;
}

template <class T> T ReadTop(lua_State* L)
{
    CLuaParams results(L, lua_gettop(L), 1, true, 0);
    return static_cast<T>(CLuaParam(results));
}
} // namespace

void LuaSafeSetField(lua_State* L, int index, const char* name)
{
    index = Absolute(L, index);
    LuaRoom(L, 4);
    if (lua_istable(L, index) && !lua_getmetatable(L, index))
    {
        // No metamethod to run: the write is a raw one, with the name kept.
        LuaPushName(L, name);
        lua_insert(L, -2);
        lua_rawset(L, index);
        return;
    }
    if (lua_istable(L, index))
        lua_pop(L, 1); // the metatable
    LuaPushKeptFunction(L, SetFieldThunk);
    lua_pushvalue(L, index);
    lua_pushstring(L, name);
    lua_pushvalue(L, -4);
    if (lua_pcall(L, 3, 0, 0) != 0)
        LuaReportError(L);
    lua_pop(L, 1);
}

uint64_t CQvnScriptCall::s_uRun = 0;
uint64_t CQvnScriptCall::s_uSkipped = 0;

CQvnScriptCall::CQvnScriptCall(CQvnLuaSerializableObject& object, const char* method)
    : CQvnScriptCall(object.GetMethod(method))
{
    m_iRoom = m_call.m_pL ? kMethodArgsRoom : 0;
}

lua_State* CQvnScriptCall::RoomForArgument()
{
    lua_State* L = m_call.m_pL;
    if (!L)
        return nullptr;
    if (m_iRoom > 0)
        --m_iRoom;
    else
        LuaRoom(L, 1);
    ++m_call.m_iPushed;
    return L;
}

void CQvnScriptCall::PushName(const char* name)
{
    if (lua_State* L = RoomForArgument())
        LuaPushName(L, name ? name : "");
}

void CQvnScriptCall::PushInteger(int64_t value)
{
    if (lua_State* L = RoomForArgument())
        lua_pushinteger(L, static_cast<lua_Integer>(value));
}

void CQvnScriptCall::PushBool(bool value)
{
    if (lua_State* L = RoomForArgument())
        lua_pushboolean(L, value ? 1 : 0);
}

CQvnScriptCall::CQvnScriptCall(const CLuaParams& prepared)
    : m_call(prepared), m_iBase(prepared.m_pL ? lua_gettop(prepared.m_pL) - prepared.m_iPushed : 0)
{
    if (m_iBase < 0)
        m_iBase = 0;
}

CQvnScriptCall::~CQvnScriptCall()
{
    lua_State* L = m_call.m_pL;
    if (!L || m_bKeep)
        return;
    if (lua_gettop(L) > m_iBase)
        lua_settop(L, m_iBase);
    LuaNoteRead(L);
}

bool CQvnScriptCall::Run()
{
    lua_State* L = m_call.m_pL;
    if (!L)
        return false;
    const int top = lua_gettop(L);
    if (top <= m_iBase)
        return false;
    // An empty function does nothing whatever it is given: the call is
    // skipped and ends as it would, with no results.
    if (LuaIsEmptyFunction(L, m_iBase + 1))
    {
        ++s_uSkipped;
        lua_settop(L, m_iBase);
        m_call = CLuaParams(L, m_iBase, 1, true, 0);
        return true;
    }
    if (LuaCallHeld(L, top - m_iBase - 1, LUA_MULTRET) != 0)
    {
        ++s_uRun;
        LuaReportError(L);
        lua_settop(L, m_iBase);
        m_call = CLuaParams(L, m_iBase, 1, true, 0);
        return false;
    }
    ++s_uRun;
    m_call = CLuaParams(L, lua_gettop(L), 1, true, 0);
    return true;
}

bool CQvnScriptCall::SkipIfEmpty(CQvnLuaSerializableObject& object, std::initializer_list<const char*> methods)
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L || !object.HasObject() ||
        !LuaMethodsAllEmpty(L, object.GetRef()->GetRef(), methods.begin(), static_cast<int>(methods.size())))
        return false;
    s_uSkipped += methods.size();
    return true;
}

void CQvnScriptCall::RunEach(CQvnLuaSerializableObject& object, std::initializer_list<const char*> methods)
{
    if (SkipIfEmpty(object, methods))
        return;
    for (const char* method : methods)
    {
        CQvnScriptCall call(object, method);
        call.Run();
    }
}

bool CQvnScriptCall::SkipIfEmpty(CQvnLuaSerializableObject& object, const char* method)
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L || !method || !object.HasObject() || !LuaMethodsAllEmpty(L, object.GetRef()->GetRef(), &method, 1))
        return false;
    ++s_uSkipped;
    return true;
}

bool CQvnScriptCall::HasResult() const { return m_call.m_pL && lua_gettop(m_call.m_pL) > m_iBase; }

namespace {
// The last result as a number, popped, as the host's conversions read it.
lua_Number PopNumber(lua_State* L)
{
    const lua_Number n = lua_tonumber(L, -1);
    lua_pop(L, 1);
    LuaNoteRead(L);
    return n;
}
} // namespace

int32_t CQvnScriptCall::ReadInt() { return HasResult() ? LuaNumberToInt(PopNumber(State())) : 0; }

uint32_t CQvnScriptCall::ReadUInt() { return HasResult() ? ReadTop<unsigned int>(State()) : 0; }

float CQvnScriptCall::ReadFloat() { return HasResult() ? static_cast<float>(PopNumber(State())) : 0.0f; }

double CQvnScriptCall::ReadDouble() { return HasResult() ? PopNumber(State()) : 0.0; }

int64_t CQvnScriptCall::ReadInt64() { return HasResult() ? ReadTop<int64_t>(State()) : 0; }

bool CQvnScriptCall::ReadBool()
{
    if (!HasResult())
        return false;
    lua_State* L = State();
    const bool value = lua_toboolean(L, -1) == 1;
    lua_pop(L, 1);
    LuaNoteRead(L);
    return value;
}

CQvEString CQvnScriptCall::ReadString()
{
    if (!HasResult())
        return CQvEString();
    lua_State* L = State();
    // Only texts and numbers convert; anything else reads as the empty text
    // rather than raising an error outside any script.
    if (lua_type(L, -1) != LUA_TSTRING && lua_type(L, -1) != LUA_TNUMBER)
    {
        lua_pop(L, 1);
        return CQvEString();
    }
    return ReadTop<CQvEString>(L);
}

CLuaParams CQvnScriptCall::KeepResults()
{
    lua_State* L = State();
    m_bKeep = true;
    if (!L)
        return m_call;
    if (lua_gettop(L) > m_iBase)
        LuaNoteResults(L, m_iBase + 1);
    return CLuaParams(L, lua_gettop(L), 1, true, 0);
}

// The groups of this file, rows of the binding list (bindings/QvnBindingList.h).
void QvnRegisterLua2JObject() { RegisterLibrary(); }
