#pragma once
// The program's handle on the script object that holds the game rules of
// one name, with a cache of the results already computed: a value asked for
// again with the same inputs costs no call into Lua.
#include <cstdint>
#include <map>

#include "core/QvEDArray.h"
#include "core/QvEString.h"

class CQvnDate;
class CQvnLuaSerializableObject;

// The script globals that make the rule objects, their index objects and
// the event logs of players and of the game record.
inline constexpr char kEventFactory[] = "Event";
inline constexpr char kMapFactory[] = "Map";
inline constexpr char kEventLogFactory[] = "EventLog";

class CQvnEventFunction
{
public:
    // Makes its event object (Event(true)) and index object (Map()).
    CQvnEventFunction();
    ~CQvnEventFunction();
    CQvnEventFunction(const CQvnEventFunction&) = delete;
    CQvnEventFunction& operator=(const CQvnEventFunction&) = delete;

    // The value passed through the rules, cached by the inputs (and, with
    // addDayToKey, the game day). A call that fails is not cached and gives
    // the value back unchanged.
    int32_t Call(int32_t value);
    uint32_t Call(uint32_t value);
    float Call(float value);
    int64_t Call(int64_t value);
    double Call(double value);
    double Call(double value, double argument);
    double Call(double value, const CQvEString& argument);
    CQvEString Call(const CQvEString& value);
    CQvEString Call(const CQvEString& value, double argument);
    CQvEString Call(const CQvEString& value, const CQvEString& argument);

    void ClearCache();
    // The event object's Clear, a new index object, an empty cache.
    void Clear();
    // Asks the scripts to drop the rules of that name; their answer (0 means
    // nothing is left). A call that fails answers 1: nothing is dropped.
    int32_t RemoveByName(const char* name);

    // Every call into Lua may delete this function (a rule that removes its
    // own name or clears its list). Owners end it with Destroy, and a caller
    // holds it (Hold) across a call: the deletion then waits until the last
    // hold ends, and Unhold reports whether it still lives.
    static void Destroy(CQvnEventFunction* function);
    void Hold() { ++m_iHolds; }
    bool Unhold();
    bool IsDoomed() const { return m_bDoomed; }
    // Whether a reference that a script kept still names a function that
    // exists (its deletion may be waiting for a call to return).
    static bool IsLive(const CQvnEventFunction* function);

    CQvnLuaSerializableObject* event;
    CQvnLuaSerializableObject* index;
    bool cacheable;
    bool addDayToKey;
    std::map<uint32_t, TQvEDArray<unsigned char>> cache;

    // Cache key of one input and of two.
    static uint32_t KeyOf(const void* bytes, uint32_t size);
    static uint32_t KeyOf(const CQvEString& text);
    static uint32_t CombineKeys(uint32_t k1, uint32_t k2);
    // A date packed as day << 24 | month << 16 | year, and the current game
    // date packed so.
    static uint32_t PackDate(const CQvnDate& date);
    static uint32_t PackedToday();
    // The game installs where the current date comes from.
    using FnToday = CQvnDate (*)();
    static void SetTodaySource(FnToday source);

private:
    int32_t m_iHolds = 0;
    bool m_bDoomed = false;

    uint32_t FinishKey(uint32_t key) const;
    template <class T, class F> T Cached(uint32_t key, const T& value, F&& call);
};
