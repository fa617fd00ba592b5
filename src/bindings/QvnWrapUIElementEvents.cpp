// The element's events, attributes and animations for the scripts: the
// fixed event slots and named events with their Lua handlers, the focus and
// mouse questions, interface sounds, attributes, and the animations a
// script composes and hands to the element.
#include <memory>
#include <set>
#include <string>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaSandbox.h"
#include "bindings/QvnWrapUIAnim.h"
#include "bindings/QvnWrapUIElement.h"
#include "bindings/QvnWrapUIElementMembers.h"
#include "effects/QvEEffect.h"
#include "ui/QvEUIElement.h"

namespace {
using namespace qvnuielement;

// The state a handler runs on: the script's own while it fires an event
// itself (it may be a coroutine), else the host's.
lua_State* s_pFiringState = nullptr;

lua_State* HandlerState()
{
    if (s_pFiringState)
        return s_pFiringState;
    return g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
}

// Calls the referenced function with the element; an error is reported and
// the event goes on.
void LuaElementCallback(E* element, void* ref)
{
    lua_State* L = HandlerState();
    if (!L || !ref)
        return;
    const int top = lua_gettop(L);
    lua_checkstack(L, 3);
    static_cast<CLuaRef*>(ref)->Push(L);
    CLuaParams p(L);
    QvnPushElement(p, element);
    if (LuaCallHeld(L, 1, 0) != 0 && g_pLuaVM)
        g_pLuaVM->OnError(L);
    lua_settop(L, top);
}

int CheckSlot(lua_State* L, int slot, const char* label)
{
    if (slot < 0 || slot >= E::EVENT_COUNT)
        return luaL_error(L, "Event slot %d outside 0 to 14 (%s::%s)", slot, kSource, label);
    return slot;
}

// Class names of the objects kept as attributes, for as long as the program runs.
const char* InternClass(const CQvEString& name)
{
    static std::set<std::string> names;
    return names.insert(std::string(name.c_str())).first->c_str();
}

// Restores the firing state when the call leaves, by error too.
class CFiringState
{
public:
    explicit CFiringState(lua_State* L) : m_pPrevious(s_pFiringState) { s_pFiringState = L; }
    ~CFiringState() { s_pFiringState = m_pPrevious; }
    CFiringState(const CFiringState&) = delete;
    CFiringState& operator=(const CFiringState&) = delete;

private:
    lua_State* m_pPrevious;
};
} // namespace

namespace qvnuielement {

CLuaRef* KeepLuaRef(E& e, lua_State* L, int index)
{
    CLuaRef* ref = CLuaRef::FromStack(index < 0 ? lua_gettop(L) + index + 1 : index, L);
    e.m_arrLuaRefs.Append(ref);
    return ref;
}

int SetEventSlot(lua_State* L, int slot)
{
    CLuaParams p(L);
    E* e = Self(p, "QvnWrapUIElement::SetCallback_impl");
    // The handler is the value written, the last argument.
    CLuaRef* ref = KeepLuaRef(*e, L, lua_gettop(L));
    e->SetCallbackSlot(slot, &LuaElementCallback, ref);
    return 0;
}

int ReadWriteOnlyEvent(lua_State* L, const char* property)
{
    return luaL_error(L, "Can't read a write-only property (%s::%s)", kSource, property);
}

int SetCallback(CLuaParams& p, E* e, const char* label)
{
    lua_State* L = p.m_pL;
    if (p.PeekType() == LUA_TSTRING)
    {
        const CQvEString name = CLuaParam(p);
        CLuaRef* ref = KeepLuaRef(*e, L, lua_gettop(L));
        e->AddEventHandler(name.c_str(), &LuaElementCallback, ref);
        return 0;
    }
    const int slot = CheckSlot(L, p.HasMore() ? static_cast<int>(CLuaParam(p)) : 0, label);
    CLuaRef* ref = KeepLuaRef(*e, L, lua_gettop(L));
    e->SetCallbackSlot(slot, &LuaElementCallback, ref);
    return 0;
}

int UnsetCallback(CLuaParams& p, E* e)
{
    const CQvEString name = CLuaParam(p);
    e->UnsetCallback(name.c_str());
    return 0;
}

// A handler of the program (a button's save, export or quit) is the game's
// own action; only the scripts' handlers run for a mod.
void RefuseProgramHandlers(lua_State* L, const E* e, const char* name, int slot)
{
    if (!LuaInLimitedRun())
        return;
    bool program = false;
    if (name)
    {
        for (uint32_t i = 0; i < e->m_arrEventHandlers.count; ++i)
            program = program || (e->m_arrEventHandlers[i].m_sName == name &&
                                  e->m_arrEventHandlers[i].m_pfnFunction != &LuaElementCallback);
    }
    else
        program = e->m_aCallbacks[slot].function && e->m_aCallbacks[slot].function != &LuaElementCallback;
    if (program)
        LuaRefuseForMods(L, "UIElement:ExecuteCallback of a program handler");
}

int ExecuteCallback(CLuaParams& p, E* e, const char* label)
{
    lua_State* L = p.m_pL;
    bool ran = false;
    if (p.PeekType() == LUA_TSTRING)
    {
        const CQvEString name = CLuaParam(p);
        E* sender = p.HasMore() ? QvnOptionalElement(p) : nullptr;
        RefuseProgramHandlers(L, e, name.c_str(), -1);
        const CFiringState firing(L);
        ran = e->ExecuteCallbackFrom(name.c_str(), sender ? sender : e);
    }
    else
    {
        const int slot = CheckSlot(L, p.HasMore() ? static_cast<int>(CLuaParam(p)) : 0, label);
        RefuseProgramHandlers(L, e, nullptr, slot);
        const CFiringState firing(L);
        ran = e->ExecuteCallbackSlot(slot);
    }
    // The handlers may have deleted the element: only the answer is left.
    p.PushBool(ran);
    return p.m_iPushed;
}

int IsOver(CLuaParams& p, E* e)
{
    p.PushBool(e->IsOver());
    return p.m_iPushed;
}

int IsFocusOnMe(CLuaParams& p, E* e)
{
    p.PushBool(e->IsFocusOnMe());
    return p.m_iPushed;
}

int IsFocusOnMeOrMyChildren(CLuaParams& p, E* e)
{
    p.PushBool(e->IsFocusOnMeOrMyChildren());
    return p.m_iPushed;
}

int IsMouseOnMe(CLuaParams& p, E* e)
{
    p.PushBool(e->IsMouseOnMe());
    return p.m_iPushed;
}

int IsMouseOnMeIgnoringChildren(CLuaParams& p, E* e)
{
    p.PushBool(e->IsMouseOnMeIgnoringChildren());
    return p.m_iPushed;
}

int PlaySoundA(lua_State* L)
{
    // The name is required: Lua's argument error without it.
    const CQvEString name = luaL_checkstring(L, 1);
    CLuaParams p(L);
    ++p.m_iNext;
    const bool loop = p.HasMore() && static_cast<bool>(CLuaParam(p));
    E::PlaySound(name.c_str(), loop ? 1u : 0u);
    return 0;
}

E* LuaToolTipBuilder(E* sender, void* ref)
{
    lua_State* L = g_pLuaVM ? g_pLuaVM->GetState() : nullptr;
    if (!L || !ref)
        return nullptr;
    const int top = lua_gettop(L);
    lua_checkstack(L, 3);
    static_cast<CLuaRef*>(ref)->Push(L);
    CLuaParams p(L);
    const CQvEUIElementRef target(sender);
    QvnPushElement(p, sender);
    E* content = nullptr;
    if (LuaCallHeld(L, 1, 1) != 0)
    {
        if (g_pLuaVM)
            g_pLuaVM->OnError(L);
    }
    else
        content = QvnElementAt(L, -1);
    lua_settop(L, top);
    // The tooltip deletes its content when it goes: never the hovered element or one holding it.
    const E* hovered = target.Get();
    for (const E* a = hovered; a && content; a = a->m_pParent)
        if (a == content)
            content = nullptr;
    return content;
}

// --- attributes ---------------------------------------------------------------------------

int SetAttr(CLuaParams& p, E* e)
{
    const CQvEString name = CLuaParam(p);
    if (!p.HasMore())
        return 0;
    switch (p.PeekType())
    {
    case LUA_TSTRING:
    {
        const CQvEString text = CLuaParam(p);
        e->SetAttr(name.c_str(), text.c_str());
        break;
    }
    case LUA_TNUMBER: e->SetAttrNumber(name.c_str(), static_cast<int>(CLuaParam(p))); break;
    case LUA_TBOOLEAN: e->SetAttrNumber(name.c_str(), static_cast<bool>(CLuaParam(p)) ? 1 : 0); break;
    case LUA_TNIL: e->SetAttrNumber(name.c_str(), 0); break;
    case LUA_TTABLE:
    {
        // The class a table names must be its object's own (or a base of it):
        // a table that names another class is an argument error, never a tag.
        CQvEString className = p.GetClassName();
        if (className.Length() > 0)
        {
            CLuaParams check = p;
            check.GetObject(className.c_str());
        }
        const SLuaUserData wrapped = p.GetUserData();
        if (className.Length() == 0 && QvnIsElementObject(wrapped))
            className = kQvnUIElementClass;
        if (QvnIsElementObject(wrapped))
            e->SetAttrElement(name.c_str(), static_cast<E*>(wrapped.pObject), InternClass(className));
        else if (wrapped.pObject && !wrapped.bOwned && !wrapped.pfnResolve && className.Length() > 0)
            e->SetAttrObject(name.c_str(), wrapped.pObject, InternClass(className));
        else
            // A copy Lua owns or a step goes with its Lua value: never kept as a pointer.
            e->SetAttrNumber(name.c_str(), 0);
        break;
    }
    default: break;
    }
    return 0;
}

int HasAttr(CLuaParams& p, E* e)
{
    const CQvEString name = CLuaParam(p);
    p.PushBool(e->HasAttr(name.c_str()));
    return p.m_iPushed;
}

int GetAttr(CLuaParams& p, E* e)
{
    const CQvEString name = CLuaParam(p);
    const CQvEString type = p.HasMore() ? static_cast<CQvEString>(CLuaParam(p)) : CQvEString("string");
    const E::SAttr* attr = e->GetAttr(name.c_str());
    if (!attr)
        p.PushNil();
    else if (type == "string")
        p.PushString(attr->m_sText);
    else if (type == "number")
        p.PushInteger(static_cast<int32_t>(attr->m_iValue));
    else if (type == "boolean")
        p.PushBool((attr->m_iValue & 0xFF) != 0);
    else if (attr->m_bElement)
    {
        // An element comes back under the class it was kept with, or as a plain element.
        const bool fits = (attr->m_szClass && type == attr->m_szClass) || type == kQvnUIElementClass;
        QvnPushElement(p, fits ? attr->m_tElement.Get() : nullptr, fits ? InternClass(type) : kQvnUIElementClass);
    }
    else if (void* object = e->GetAttrObject(name.c_str(), type.c_str()))
        LuaPushObject(p, object, attr->m_szClass);
    else
        p.PushNil();
    return p.m_iPushed;
}

// --- animations ---------------------------------------------------------------------------

int LuaAnimate(CLuaParams& p, E* e, const char* label)
{
    lua_State* L = p.m_pL;
    // The calls made for the animation's steps live as long as the element.
    for (uint32_t i = g_arrPendingLuaRefs.count; i-- > 0;)
        e->m_arrLuaRefs.Append(g_arrPendingLuaRefs[i]);
    g_arrPendingLuaRefs.Free();
    QvnAnim::CQvnAnimSequencer* sequencer = QvnAnimArg(p);
    if (!sequencer)
        return LuaNullObjectError(L, kSource, label);
    std::function<void()> onDone;
    if (p.HasMore() && p.PeekType() == LUA_TFUNCTION)
    {
        std::shared_ptr<CLuaRef> ref(CLuaRef::FromStack(p.NextIndex(), L), [](CLuaRef* r) {
            r->Release();
            delete r;
        });
        onDone = [ref] { LuaCallRefNoArgs(ref.get()); };
    }
    QvnAnimTaken(sequencer);
    uint32_t id = 0;
    QvnAnim::CQvnAnimSequencerParallel* handler = onDone ? e->Animate(std::move(onDone), &id) : e->AddAnimation(&id);
    // The handler takes the children over; the sequencer itself goes.
    for (uint32_t i = 0; i < sequencer->m_arrSteps.count; ++i)
        if (sequencer->m_arrSteps[i] != sequencer)
            handler->m_arrSteps.Append(sequencer->m_arrSteps[i]);
    sequencer->m_arrSteps.SetCount(0);
    if (auto* parallel = dynamic_cast<QvnAnim::CQvnAnimSequencerParallel*>(sequencer))
    {
        for (uint32_t i = 0; i < parallel->m_arrFinished.count; ++i)
            handler->m_arrFinished.Append(parallel->m_arrFinished[i]);
        parallel->m_arrFinished.SetCount(0);
    }
    delete sequencer;
    p.PushInteger(id);
    return p.m_iPushed;
}

int StopAnimations(CLuaParams&, E* e)
{
    e->StopAnimations();
    return 0;
}

} // namespace qvnuielement
