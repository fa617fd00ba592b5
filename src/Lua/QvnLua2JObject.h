#pragma once
// Conversion between Lua values and saved-data trees, so that the state the
// scripts keep travels with saved games and profiles.
//
// A table becomes an array node: child 0 is a header object whose "type" is
// 5 (plain table: key and value children pair after pair), 6 (object stored
// through its metatable's _serialize: the values it returned) or 0 (a fixed
// object stored by its _serialize_ref); "mt" names a registered metatable.
#include <cstdint>
#include <initializer_list>

#include "Lua/Lua/LuaParams.h"
#include "core/QvEString.h"

struct lua_State;
class CQvnJObject;
class CQvnLuaSerializableObject;

class QvnLua2JObject
{
public:
    // Table kinds of the header's "type".
    enum EKind
    {
        KIND_STATIC_REF = 0,
        KIND_TABLE = 5,
        KIND_SERIALIZED = 6
    };

    // Deepest nesting of tables that is stored; deeper ones (and a table
    // that contains itself) are left out with a warning.
    static constexpr int MAX_DEPTH = 200;

    // Encodes the value on top of the host's stack into the node; the stack
    // is left as it was.
    static void Encode(CQvnJObject* node);
    // Pushes the value decoded from the node on the host's stack; false (and
    // nothing pushed) when the node does not decode.
    static bool Decode(CQvnJObject* node);

    static bool EncodeValue(lua_State* L, int index, CQvnJObject* node);
    static void EncodeTable(lua_State* L, CQvnJObject* node);
    static bool DecodeValue(lua_State* L, CQvnJObject* node);
    static bool decode_table(lua_State* L, CQvnJObject* node);

    // QvnLua2JObject.Clone(value): a deep copy through a tree.
    static int Clone(lua_State* L);
};

// Opens a call of a function of the scripts' global table Events.
CLuaParams PushLuaEventTable(const char* name);

// A call into the scripts made by the program, with its outcome: the
// prepared function (and self), the arguments pushed through Args(), a
// protected Run that says whether it succeeded, and the results, which stay
// on the stack until the call object goes.
class CQvnScriptCall
{
public:
    // obj:method(...)
    CQvnScriptCall(CQvnLuaSerializableObject& object, const char* method);
    // Any prepared call: a global, a field of Events, ...
    explicit CQvnScriptCall(const CLuaParams& prepared);
    ~CQvnScriptCall();
    CQvnScriptCall(const CQvnScriptCall&) = delete;
    CQvnScriptCall& operator=(const CQvnScriptCall&) = delete;

    CLuaParams& Args() { return m_call; }
    // Arguments of a method call: the first few go in the room its opening
    // made, the others are checked as Args() checks them.
    void PushName(const char* name);
    void PushInteger(int64_t value);
    void PushBool(bool value);
    lua_State* State() const { return m_call.m_pL; }
    // False when there was nothing to call or the call raised an error
    // (reported by the host).
    bool Run();
    bool HasResult() const;
    // How many results the call left.
    int ResultCount() const { return m_call.m_pL ? lua_gettop(m_call.m_pL) - m_iBase : 0; }

    // Read the last result with the host's conversions (and pop it).
    int32_t ReadInt();
    uint32_t ReadUInt();
    float ReadFloat();
    double ReadDouble();
    int64_t ReadInt64();
    bool ReadBool();
    CQvEString ReadString();

    // Hands the results to the caller as a results cursor; they are no
    // longer dropped by this object.
    CLuaParams KeepResults();

    // obj:method() for each of the methods in turn, results dropped. When
    // all of them are the known empty ones (one lookup for all), none is
    // made; otherwise each is a call of its own, looked up when it runs.
    static void RunEach(CQvnLuaSerializableObject& object, std::initializer_list<const char*> methods);
    // True, the call counted as skipped, when the object's method is the
    // known empty one (the same lookup as RunEach's): its caller need not
    // open the call. False otherwise, with nothing done.
    static bool SkipIfEmpty(CQvnLuaSerializableObject& object, const char* method);
    // The same for all of the methods at once (RunEach's own check), all of
    // them counted as skipped.
    static bool SkipIfEmpty(CQvnLuaSerializableObject& object, std::initializer_list<const char*> methods);

    // Calls run into the scripts so far, and calls of empty functions that
    // were skipped.
    static uint64_t s_uRun;
    static uint64_t s_uSkipped;

private:
    // The state with room for one more argument (counted as pushed), or
    // null when there is no call.
    lua_State* RoomForArgument();

    CLuaParams m_call;
    int m_iBase;
    int m_iRoom = 0;
    bool m_bKeep = false;
};

// t[name] = value for the table at index and the value on top (popped); an
// error of a metamethod is reported instead of raised.
void LuaSafeSetField(lua_State* L, int index, const char* name);
