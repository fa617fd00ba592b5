#include "screens/windows/QvnDorsalesWin.h"

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaInternal.h"
#include "Lua/Lua/LuaParams.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/ports/QvnWorldPort.h"
#include "screens/tables/QvnUITablaDescriptor.h"

namespace {

// The window's style flag that takes the engine window's own close box away.
constexpr uint32_t kNoCloseBox = 0x10000;

// The number a button stands for from its "index"; 0 when it has none that fits a shirt.
uint32_t NumberOf(const CQvEUIElement* button)
{
    const CQvEUIElement::SAttr* a = button->GetAttr("index");
    if (!a || a->m_iValue < 0 || a->m_iValue > 254)
        return 0;
    return static_cast<uint32_t>(a->m_iValue) + 1;
}

} // namespace

CQvnDorsalesWin::CQvnDorsalesWin(CQvnJugador* jugador) : m_pJugador(jugador), m_uJugador(jugador ? jugador->m_uId : 0)
{
    Init();
}

CQvnJugador* CQvnDorsalesWin::GetJugador() const
{
    // Only the address is compared: a freed player is never read.
    return m_pJugador && QvnWorldPort().GetJugador(m_uJugador) == m_pJugador ? m_pJugador : nullptr;
}

void CQvnDorsalesWin::Init()
{
    m_uFlags |= kNoCloseBox;
    {
        CLuaParams call = LuaGetGlobal("CreateDorsalesWin");
        if (call.m_pL)
        {
            lua_State* L = call.m_pL;
            const int top = call.m_iTop - 1;
            if (!lua_isnil(L, -1))
            {
                QvnPushTablaElement(call, this, "UIWindow");
                call.Call();
            }
            lua_settop(L, top);
        }
    }
    m_arrButtons.SetCount(0);
    for (uint32_t n = 0;; ++n)
    {
        CQvEUIElement* found = FindChild(CQvEString::FromFormat("dorsal_%u", n).c_str());
        if (!found)
            break;
        CQvEUIElement* button = found;
        m_arrButtons.Append(button);
        SetNumberState(button, n + 1);
        button->SetCallback(OnLeftButtonRelease, &CQvnDorsalesWin::OnNumberClick, this);
    }
}

bool CQvnDorsalesWin::IsNumberFree(uint32_t number) const
{
    CQvnJugador* jugador = GetJugador();
    if (!jugador)
        return false;
    CQvnEquipo* club = jugador->GetEquipo();
    if (!club)
        return true;
    for (CQvnJugador* j : club->m_arrJugadores)
        if (j && j->m_uDorsal == number)
            return false;
    return true;
}

void CQvnDorsalesWin::SetNumberState(CQvEUIElement* button, uint32_t number)
{
    CQvnJugador* jugador = GetJugador();
    if (!button || !jugador)
        return;
    const bool own = number == jugador->m_uDorsal;
    button->SetEnabled(!own && IsNumberFree(number));
    button->SetImagesOnOverOff("on", "over", own ? "over" : "off");
}

void CQvnDorsalesWin::OnNumberClick(CQvEUIElement* sender, void* window)
{
    auto* self = static_cast<CQvnDorsalesWin*>(window);
    CQvnJugador* jugador = self->GetJugador();
    if (!jugador)
    {
        // His game is gone: the window has nothing left to change.
        self->Close(true);
        return;
    }
    const uint32_t number = NumberOf(sender);
    if (number == 0 || !self->IsNumberFree(number))
        return;
    const uint32_t old = jugador->m_uDorsal;
    jugador->m_uDorsal = static_cast<uint8_t>(number);
    if (old >= 1 && old - 1 < self->m_arrButtons.count)
        self->SetNumberState(self->m_arrButtons[old - 1], old);
    self->SetNumberState(sender, number);
    self->FireEvent(OnChangeValue);
}
