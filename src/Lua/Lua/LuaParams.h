#pragma once
// The cursor over the Lua stack through which wrapper members read their
// arguments and push their results, and through which the program calls
// script functions and reads what they return; registry references and the
// pushes of program objects.
#include <cstddef>
#include <cstdint>
#include <new>
#include <set>

#include <lua.hpp>

#include "core/QvEString.h"

// The full userdata of a wrapped object: the object, whether Lua owns it and,
// for an owned copy, how to delete it with its own type.
// A reference that points into another wrapped value (a box's corner) names
// that value's userdata as its owner; it reads as no object once the owner's
// object is gone.
// A handle (pfnResolve set) holds what finds its object again at each use
// (an element reference that reads null once the element is deleted); a view
// (iViewOffset 0 or more) is a member of its owner's object, found through
// the owner at each use, so it follows an object that moved.
// A value of an object that its owner forgets (LuaPushObject) names the
// object's anchor, a place of the program's own, and the generation of that
// place it was pushed in; it reads as no object once the place has moved on.
struct SLuaUserData
{
    void* pObject;
    void (*pfnDelete)(void*);
    const SLuaUserData* pOwner;
    uint32_t uMagic;
    bool bOwned;
    void* (*pfnResolve)(void*);
    ptrdiff_t iViewOffset;
    uint32_t uAnchor;     // 0: none
    uint32_t uGeneration; // the anchor's when pushed
};

// The one rule for numbers read from Lua as integers: rounded to the nearest
// integer (halves to even), saturated to the 32-bit range; not-a-number is 0.
int32_t LuaNumberToInt(lua_Number n);

struct CLuaParams
{
    lua_State* m_pL;
    int m_iTop;      // stack top the cursor was opened on
    int m_iNext;     // 1-based index of the next value (argument mode)
    bool m_bFromTop; // results mode: read at the top and pop
    int m_iPushed;   // values pushed through the cursor

    // Over the arguments of a function called from Lua.
    explicit CLuaParams(lua_State* L);
    CLuaParams(lua_State* L, int top, int next, bool fromTop, int pushed)
        : m_pL(L), m_iTop(top), m_iNext(next), m_bFromTop(fromTop), m_iPushed(pushed)
    {
    }

    lua_State* GetState() const { return m_pL; }
    // Arguments not read yet (argument mode).
    int Remaining() const { return m_iTop - m_iNext + 1; }
    bool HasMore() const { return m_iNext <= m_iTop; }
    // Index of the next value: the top in results mode.
    int NextIndex() const { return m_bFromTop ? -1 : m_iNext; }

    // Reading.
    int PeekType() const;
    int GetNextType() const { return PeekType(); }
    bool AtEnd() const;
    void PopResults(int n);
    float GetFloatOr(float def);
    uint32_t GetOptionalUInt(uint32_t def);
    float GetOptionalFloat(float def);
    CQvEString GetOptionalString(const char* def);
    // The `_name` of the class of the wrapped object at the next index, or "".
    CQvEString GetClassName() const;

    // A wrapped object. With a class name, an object of another class (or of
    // a class not derived from it) is refused with a Lua error; without one,
    // any wrapped object passes (used where classes do not matter).
    void* GetObject(const char* className);
    template <class T> T* GetObject(const char* className) { return static_cast<T*>(GetObject(className)); }
    SLuaUserData GetUserData();

    // Pushing; each counts one value.
    void PushNil();
    void PushNumber(double value);
    void PushInteger(lua_Integer value);
    void PushBool(bool value);
    void PushString(const char* text);
    void PushString(const CQvEString& text);
    // A text the program passes again and again (a key or a name kept in
    // the code): pushed from a kept Lua string.
    void PushName(const char* name);
    // An owned copy of a value, deleted by the class's __gc.
    template <class T> void PushCopy(const T* value, const char* className)
    {
        if (!value)
        {
            PushNil();
            return;
        }
        T* copy = new T(*value);
        PushWrapped(copy, className, true, [](void* p) { delete static_cast<T*>(p); });
    }
    // A table of the wrapped object form around a pointer (owned or not).
    void PushWrapped(void* object, const char* className, bool owned, void (*pfnDelete)(void*));

    // Replaces the table on top of the stack with its field; as a method the
    // table stays right above the field as self, and is counted.
    void GetField(const char* name, bool asMethod);

    // Runs the prepared call (the function and its arguments, as counted) as
    // a protected call; the cursor becomes a results cursor.
    CLuaParams& Call();
};

// Reads the next value of a cursor through a typed conversion.
class CLuaParam
{
public:
    explicit CLuaParam(CLuaParams& params) : m_rParams(params), m_pL(params.m_pL) {}

    operator int();
    operator unsigned int();
    operator unsigned long();
    operator unsigned char();
    operator float();
    operator double();
    operator int64_t();
    operator bool();
    operator CQvEString();

private:
    bool Begin(const char* message, const char* function, bool& ignore);
    void End();

    CLuaParams& m_rParams;
    lua_State* m_pL;
};

// One registry reference of the host's state; -2 holds nothing.
class CLuaRef
{
public:
    CLuaRef() : m_iRef(LUA_NOREF) {}
    explicit CLuaRef(int ref) : m_iRef(ref) {}

    // Pushes the referenced value (nil when none) on the given state, or on
    // the host's state when none is given.
    void Push(lua_State* L = nullptr) const;
    void Release();
    bool IsValid() const { return m_iRef != LUA_NOREF && m_iRef != LUA_REFNIL; }
    int GetRef() const { return m_iRef; }

    // A new reference to a stack value of the host's state (or of L);
    // index -1 takes the top value and pops it.
    static CLuaRef* FromStack(int index, lua_State* L = nullptr);
    // Whether the program holds a reference of that number (made by
    // FromStack and not released): the registry's other slots are the host's.
    static bool IsHeld(int ref);

    int m_iRef;

private:
    static std::set<int>& HeldRefs();
};

// The frame's pushes and finalisers.
void LuaPushObject(CLuaParams& params, void* object, const char* className);
template <class T> void LuaPushOwnedCopy(CLuaParams& params, const T* value, const char* className)
{
    params.PushCopy(value, className);
}
// A reference into the storage of the wrapped value at ownerIndex (a box's
// corner): it keeps that value alive and reads as no object once the value's
// object is gone.
void LuaPushDependentObject(CLuaParams& params, void* object, const char* className, int ownerIndex);
// A handle owned by Lua (freed with pfnDelete); members see pfnResolve(handle).
void LuaPushHandle(CLuaParams& params, void* handle, const char* className, void (*pfnDelete)(void*),
                   void* (*pfnResolve)(void*));
// A handle as LuaPushHandle makes it that also depends on the wrapped value at
// ownerIndex (a period's goal on its period): it keeps that value alive and
// reads as no object once the value's object is gone, before pfnResolve is
// asked.
void LuaPushDependentHandle(CLuaParams& params, void* handle, const char* className, void (*pfnDelete)(void*),
                            void* (*pfnResolve)(void*), int ownerIndex);
// The handle itself of the wrapped value at index when it is a handle with
// that resolver; null otherwise.
void* LuaGetHandle(lua_State* L, int index, void* (*pfnResolve)(void*));
// A view of `member`, which lies inside the object of the wrapped value at
// ownerIndex: it keeps that value alive and is found again through it at
// each use, null once the owner's object is gone.
void LuaPushViewObject(CLuaParams& params, const void* member, const char* className, int ownerIndex);
// The program may delete an object while scripts still hold it (a club at a
// new game, a footballer who retires): every push of an object leans on a
// single anchor per object, and once LuaForgetObject says the object is gone
// every Lua value of it, and every reference pushed through one (his date,
// his contract), reads as no object. Every class whose objects scripts can
// hold and the program deletes forgets its objects in its destructor.
// Called by the object's owner when it deletes the object; nothing when it
// was never pushed.
void LuaForgetObject(const void* object);
// Pushes a method of the registered class as its objects find it (the class
// table, then its bases), with no protected call: 1 when pushed (nil when the
// class has no such method, so that the call reports it), 0 when it is a
// known empty function (nothing pushed: a call would do nothing), -1 when
// the class is not registered.
int LuaPushClassMethod(CLuaParams& params, const char* className, const char* method);
// Whether that method is known, from earlier lookups, to be an empty
// function now (true), without a look at the class: pushes nothing and asks
// nothing of the state. False says only that it is not known so.
// With `kept`, what holds it is copied there, for a caller that checks it
// again itself (LuaKeptEmptyMemberHolds).
struct SLuaKeptEmptyMember;
bool LuaClassMethodKnownEmpty(lua_State* L, const char* className, const char* method,
                              SLuaKeptEmptyMember* kept = nullptr);
int LuaGcDeleteOwned(lua_State* L);
int LuaGcDeleteOwnedVirtual(lua_State* L);

// Raise the two standard errors of wrapper members; they do not return.
int LuaNullObjectError(lua_State* L, const char* source, const char* member);
int LuaReadOnlyError(lua_State* L, const char* owner, const char* property);

// The object a wrapper member works on (the next value, of that Lua class),
// or the null-object error with the wrapper's source and the member's label.
template <class T> T* LuaCheckObject(CLuaParams& params, const char* className, const char* source, const char* member)
{
    T* object = params.GetObject<T>(className);
    if (!object)
        LuaNullObjectError(params.m_pL, source, member);
    return object;
}

template <size_t N> struct QvLuaName
{
    char text[N];
    constexpr QvLuaName() : text{} {}
    constexpr QvLuaName(const char (&s)[N])
    {
        for (size_t i = 0; i < N; ++i)
            text[i] = s[i];
    }
};

// The setter of a read-only property.
template <QvLuaName Owner, QvLuaName Property> int LuaReadOnlySetter(lua_State* L)
{
    return LuaReadOnlyError(L, Owner.text, Property.text);
}

// Runs a Lua text on the host's state as a protected call; errors go to the
// host's report. Returns a cursor on its results.
CLuaParams LuaRunString(const char* text);
CLuaParams EvalLuaExpression(const char* text);
// Pushes a global of the host's state and opens a call on it (pushed 1).
CLuaParams LuaGetGlobal(const char* name);
// Calls the referenced value without arguments; results are dropped.
void LuaCallRefNoArgs(const CLuaRef* ref);

// Name used by other parts of the program for a prepared call.
using CLuaCall = CLuaParams;
