// The animation classes of the scripts: the library Anim, the sequencers
// (sequential, parallel, loop, atomic), the prototypes and the interpolator
// entries, and the callable AnimCallback.
#include "bindings/QvnWrapUIAnim.h"

#include <memory>
#include <unordered_map>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnBindingList.h"
#include "ui/QvEUIElement.h"

namespace qvnwrapanim {
namespace {
using QvnAnim::CQvnAnimSequencer;

constexpr char kSource[] = "QvnWrapUIAnim";

// What every Lua object of one free step shares; null once it is taken.
struct SAnimSlot
{
    CQvnAnimSequencer* step;
};
using AnimToken = std::shared_ptr<SAnimSlot>;

// The free steps, each with the slot its Lua objects share.
std::unordered_map<const CQvnAnimSequencer*, AnimToken>& FreeSteps()
{
    static std::unordered_map<const CQvnAnimSequencer*, AnimToken> steps;
    return steps;
}

void* ResolveAnim(void* handle) { return (*static_cast<AnimToken*>(handle))->step; }

// A free step that no Lua object reaches any more can never be taken: it goes
// with its last object.
void DeleteAnimHandle(void* handle)
{
    auto* token = static_cast<AnimToken*>(handle);
    CQvnAnimSequencer* step = (*token)->step;
    if (step && token->use_count() == 2)
    {
        FreeSteps().erase(step);
        (*token)->step = nullptr;
        delete step;
    }
    delete token;
}

// Steps nobody owns that animate an element being deleted go with it; the
// others drop their children that do.
void ForgetFreeSteps(CQvEUIElement* element)
{
    auto& steps = FreeSteps();
    for (auto it = steps.begin(); it != steps.end();)
    {
        CQvnAnimSequencer* step = it->second->step;
        if (step && step->UsesElement(element))
        {
            it->second->step = nullptr;
            it = steps.erase(it);
            delete step;
            continue;
        }
        if (step)
            step->RemoveElement(element);
        ++it;
    }
}

// The interpolator entries: objects of AnimInterpolator known by their address.
struct SInterpolatorEntry
{
    const char* name;
};
const SInterpolatorEntry s_aInterpolators[QVN_INTERP_COUNT] = {
    {"Lerp"},
    {"Default"},
    {"SmoothStep"},
    {"SmoothStepSquared"},
    {"SmoothStepCubed"},
    {"SlowAccelerationSquared"},
    {"SlowDecellerationSquared"},
    {"SlowAccelerationCubed"},
    {"SlowDecellerationCubed"},
};

// References of call steps, shared with the call so that it never runs a
// released one.
std::unordered_map<const CLuaRef*, std::shared_ptr<CLuaRef>>& CallRefs()
{
    static std::unordered_map<const CLuaRef*, std::shared_ptr<CLuaRef>> refs;
    return refs;
}
} // namespace
} // namespace qvnwrapanim

TQvEDArray<CLuaRef*> g_arrPendingLuaRefs;

void QvnPushAnim(CLuaParams& p, QvnAnim::CQvnAnimSequencer* step, const char* className)
{
    if (!step)
    {
        p.PushNil();
        return;
    }
    qvnwrapanim::AnimToken& token = qvnwrapanim::FreeSteps()[step];
    if (!token)
        token = std::make_shared<qvnwrapanim::SAnimSlot>(qvnwrapanim::SAnimSlot{step});
    LuaPushHandle(p, new qvnwrapanim::AnimToken(token), className, qvnwrapanim::DeleteAnimHandle,
                  qvnwrapanim::ResolveAnim);
}

QvnAnim::CQvnAnimSequencer* QvnAnimArg(CLuaParams& p)
{
    if (!p.HasMore())
        return nullptr;
    void* handle = LuaGetHandle(p.m_pL, p.NextIndex(), qvnwrapanim::ResolveAnim);
    // Reads past the argument; a value that is no object is an argument error.
    p.GetObject(nullptr);
    return handle ? static_cast<QvnAnim::CQvnAnimSequencer*>(qvnwrapanim::ResolveAnim(handle)) : nullptr;
}

void QvnAnimTaken(QvnAnim::CQvnAnimSequencer* step)
{
    auto& steps = qvnwrapanim::FreeSteps();
    const auto it = steps.find(step);
    if (it == steps.end())
        return;
    it->second->step = nullptr;
    steps.erase(it);
}

EQvnInterpolator QvnInterpolatorArg(CLuaParams& p)
{
    if (!p.HasMore())
        return QVN_INTERP_DEFAULT;
    const int type = p.PeekType();
    const void* object = nullptr;
    if (type == LUA_TTABLE || type == LUA_TUSERDATA)
        object = p.GetObject(nullptr);
    else
        ++p.m_iNext;
    for (int i = 0; i < QVN_INTERP_COUNT; ++i)
        if (object == &qvnwrapanim::s_aInterpolators[i])
            return static_cast<EQvnInterpolator>(i);
    return QVN_INTERP_DEFAULT;
}

std::function<void()> QvnLuaCallStep(CLuaRef* ref)
{
    auto shared = std::shared_ptr<CLuaRef>(ref, [](CLuaRef* r) {
        r->Release();
        delete r;
    });
    qvnwrapanim::CallRefs()[ref] = shared;
    return [weak = std::weak_ptr<CLuaRef>(shared)] {
        // Held for the call: the function may delete the element that keeps it.
        if (const std::shared_ptr<CLuaRef> held = weak.lock())
            LuaCallRefNoArgs(held.get());
    };
}

void QvnReleaseLuaRef(CLuaRef* ref)
{
    if (!ref)
        return;
    auto& calls = qvnwrapanim::CallRefs();
    const auto it = calls.find(ref);
    if (it != calls.end())
    {
        calls.erase(it);
        return;
    }
    ref->Release();
    delete ref;
}

void QvnInstallAnimHooks()
{
    g_pfnQvEUIReleaseLuaRef = &QvnReleaseLuaRef;
    QvnAnim::g_pfnForgetElementSteps = &qvnwrapanim::ForgetFreeSteps;
}

namespace qvnwrapanim {
namespace {
using namespace QvnAnim;

CQvnAnimSequencer* SequencerSelf(CLuaParams& p, const char* member)
{
    CQvnAnimSequencer* step = QvnAnimArg(p);
    if (!step)
        LuaNullObjectError(p.m_pL, kSource, member);
    return step;
}

int Time(lua_State* L)
{
    CLuaParams p(L);
    CQvnAnimSequencer* step = SequencerSelf(p, "QvnWrapAnimSequencer::Time");
    const float seconds = CLuaParam(p);
    step->SetTime(seconds);
    QvnPushAnim(p, step, "AnimSequencer");
    return p.m_iPushed;
}

// Appends the step to a sequencer with children of its own, which takes it over.
int AnimSequencerAdd(lua_State* L, const char* member)
{
    CLuaParams p(L);
    CQvnAnimSequencer* sequencer = SequencerSelf(p, member);
    CQvnAnimSequencer* step = QvnAnimArg(p);
    if (!step)
        return LuaNullObjectError(L, kSource, member);
    if (dynamic_cast<CQvnAnimSequencerAtomic*>(sequencer))
        return luaL_error(L, "An atomic step holds no steps (%s::%s)", kSource, member);
    if (step == sequencer)
        return luaL_error(L, "A sequencer cannot hold itself (%s::%s)", kSource, member);
    QvnAnimTaken(step);
    sequencer->Append(step);
    return 0;
}

template <class S, QvLuaName Class, QvLuaName Member> int NewSequencer(lua_State* L)
{
    CLuaParams p(L);
    QvnPushAnim(p, S::Create(), Class.text);
    return p.m_iPushed;
}

template <QvLuaName Member> int Add(lua_State* L) { return AnimSequencerAdd(L, Member.text); }

// The prototype gets its range and curve, one value kind each; false when
// the prototype animates values of another kind.
template <class T> bool SetupTween(CQvnAnimSequencer* prototype, const T& from, const T& to, EQvnInterpolator curve)
{
    auto* property = dynamic_cast<TAnimProperty<T>*>(prototype);
    if (!property)
        return false;
    property->SetRange(from, to, QvnMakeInterpolator<T>(curve));
    return true;
}
bool SetupTweenFloat(CQvnAnimSequencer* prototype, float from, float to, EQvnInterpolator curve)
{
    return SetupTween(prototype, from, to, curve);
}
bool SetupTweenVector2(CQvnAnimSequencer* prototype, const CQvEVector2& from, const CQvEVector2& to,
                       EQvnInterpolator curve)
{
    return SetupTween(prototype, from, to, curve);
}
bool SetupTweenVector4(CQvnAnimSequencer* prototype, const CQvEVector4& from, const CQvEVector4& to,
                       EQvnInterpolator curve)
{
    return SetupTween(prototype, from, to, curve);
}
bool SetupTweenColor(CQvnAnimSequencer* prototype, const CQvEColor& from, const CQvEColor& to, EQvnInterpolator curve)
{
    return SetupTween(prototype, from, to, curve);
}

// Start and end values of one wrapped class, then the curve.
template <class T, auto Setup> bool ReadRange(CLuaParams& p, CQvnAnimSequencer* prototype, const char* className)
{
    const T* from = p.GetObject<T>(className);
    const T* to = p.GetObject<T>(className);
    if (!from || !to)
        LuaNullObjectError(p.m_pL, kSource, "QvnWrapAnimSequencerAtomic::New");
    const T a = *from;
    const T b = *to;
    return Setup(prototype, a, b, QvnInterpolatorArg(p));
}

int NewAtomic(lua_State* L)
{
    constexpr const char* member = "QvnWrapAnimSequencerAtomic::New";
    CLuaParams p(L);
    CQvnAnimSequencer* prototype = QvnAnimArg(p);
    if (!prototype)
        return LuaNullObjectError(L, kSource, member);
    // The class name is dropped before anything below can raise a Lua error:
    // the error unwinds by longjmp, past every destructor of this frame.
    enum class EKind
    {
        Vector2,
        Vector4,
        Color,
        Other
    };
    const EKind kind = [&p] {
        const CQvEString name = p.GetClassName();
        if (name == "Vector2")
            return EKind::Vector2;
        if (name == "Vector4")
            return EKind::Vector4;
        if (name == "Color")
            return EKind::Color;
        return EKind::Other;
    }();
    bool ok = false;
    if (kind == EKind::Vector2)
        ok = ReadRange<CQvEVector2, SetupTweenVector2>(p, prototype, "Vector2");
    else if (kind == EKind::Vector4)
        ok = ReadRange<CQvEVector4, SetupTweenVector4>(p, prototype, "Vector4");
    else if (kind == EKind::Color)
        ok = ReadRange<CQvEColor, SetupTweenColor>(p, prototype, "Color");
    else if (p.PeekType() == LUA_TNUMBER)
    {
        const float from = CLuaParam(p);
        const float to = CLuaParam(p);
        ok = SetupTweenFloat(prototype, from, to, QvnInterpolatorArg(p));
    }
    // A step whose values do not fit its property would write nothing sound.
    if (!ok)
        return luaL_error(L, "Start and end values do not fit the property (%s::%s)", kSource, member);
    QvnAnimTaken(prototype);
    QvnPushAnim(p, prototype, "AnimSequencerAtomic");
    return p.m_iPushed;
}

// AnimCallback: a function object the program hands to the scripts.
struct SAnimCallback
{
    std::function<void()> call;
};

int CallbackCall(lua_State* L)
{
    CLuaParams p(L);
    auto* callback = p.GetObject<SAnimCallback>("AnimCallback");
    if (!callback)
        return LuaNullObjectError(L, kSource, "QvnWrapAnimCallback::__call");
    if (!callback->call)
        return luaL_error(L, "bad function call (%s::%s)", kSource, "QvnWrapAnimCallback::__call");
    callback->call();
    return 0;
}

CLuaClassTables s_tAnim;
[[maybe_unused]] const int s_iAnim = s_tAnim.End();

CLuaClassTables s_tAnimSequencer;
[[maybe_unused]] const int s_iAnimSequencer = s_tAnimSequencer.Gc(LuaGcDeleteOwnedVirtual).Method("Time", Time).End();

CLuaClassTables s_tSequencial;
[[maybe_unused]] const int s_iSequencial =
    s_tSequencial.Gc(LuaGcDeleteOwnedVirtual)
        .ClassFunction(
            "New",
            NewSequencer<CQvnAnimSequencerSequencial, "AnimSequencerSequencial", "QvnWrapAnimSequencerSequencial::New">)
        .ClassFunction("Add", Add<"QvnWrapAnimSequencerSequencial::Add">)
        .End();

CLuaClassTables s_tParallel;
[[maybe_unused]] const int s_iParallel =
    s_tParallel.Gc(LuaGcDeleteOwnedVirtual)
        .ClassFunction(
            "New",
            NewSequencer<CQvnAnimSequencerParallel, "AnimSequencerParallel", "QvnWrapAnimSequencerParallel::New">)
        .ClassFunction("Add", Add<"QvnWrapAnimSequencerParallel::Add">)
        .End();

CLuaClassTables s_tLoop;
[[maybe_unused]] const int s_iLoop =
    s_tLoop.Gc(LuaGcDeleteOwnedVirtual)
        .ClassFunction("New", NewSequencer<CQvnAnimSequencerLoop, "AnimSequencerLoop", "QvnWrapAnimSequencerLoop::New">)
        .ClassFunction("Add", Add<"QvnWrapAnimSequencerLoop::Add">)
        .End();

CLuaClassTables s_tAtomic;
[[maybe_unused]] const int s_iAtomic = s_tAtomic.Gc(LuaGcDeleteOwnedVirtual).ClassFunction("New", NewAtomic).End();

CLuaClassTables s_tPropertyBase;
[[maybe_unused]] const int s_iPropertyBase = s_tPropertyBase.Gc(LuaGcDeleteOwnedVirtual).End();

CLuaClassTables s_tCallback;
[[maybe_unused]] const int s_iCallback = s_tCallback.Gc(LuaGcDeleteOwned).Method("__call", CallbackCall).End();
} // namespace
} // namespace qvnwrapanim

void QvnRegisterAnim()
{
    QvnInstallAnimHooks();
    LuaRegisterLibrary(CQvEString("Anim"), qvnwrapanim::s_tAnim.ClassFunctions(), qvnwrapanim::s_tAnim.Help());
}

void QvnRegisterAnimSequencer() { qvnwrapanim::s_tAnimSequencer.RegisterClass("AnimSequencer"); }
void QvnRegisterAnimSequencerSequencial()
{
    qvnwrapanim::s_tSequencial.RegisterDerivedClass("AnimSequencerSequencial", "AnimSequencer");
}
void QvnRegisterAnimSequencerParallel()
{
    qvnwrapanim::s_tParallel.RegisterDerivedClass("AnimSequencerParallel", "AnimSequencer");
}
void QvnRegisterAnimSequencerLoop() { qvnwrapanim::s_tLoop.RegisterDerivedClass("AnimSequencerLoop", "AnimSequencer"); }
void QvnRegisterAnimSequencerAtomic()
{
    qvnwrapanim::s_tAtomic.RegisterDerivedClass("AnimSequencerAtomic", "AnimSequencer");
}

void QvnRegisterAnimPropertyBase()
{
    qvnwrapanim::s_tPropertyBase.RegisterClass("AnimPropertyBase");
    qvnwrapanim::s_tPropertyBase.RegisterClass("AnimInterpolator");
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L)
        return;
    lua_getglobal(L, "AnimInterpolator");
    if (lua_istable(L, -1))
        for (const qvnwrapanim::SInterpolatorEntry& entry : qvnwrapanim::s_aInterpolators)
        {
            CLuaParams p(L);
            LuaPushObject(p, const_cast<qvnwrapanim::SInterpolatorEntry*>(&entry), "AnimInterpolator");
            lua_setfield(L, -2, entry.name);
        }
    lua_pop(L, 1);
}

void QvnRegisterAnimCallback() { qvnwrapanim::s_tCallback.RegisterClass("AnimCallback"); }
