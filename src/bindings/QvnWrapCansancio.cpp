// The Lua class Cansancio over a footballer's fatigue (CQvnCansancio); it
// reaches the scripts only through his property cansancio.
#include <cmath>

#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "club/QvnCansancio.h"

namespace {
const char kSource[] = "QvnWrapCansancio";
const char kClass[] = "Cansancio";

using C = CQvnCansancio;

C* Self(CLuaParams& p, const char* member) { return LuaCheckObject<C>(p, kClass, kSource, member); }

template <QvLuaName Name, auto Body> constexpr SLuaMethod Row = LuaMethod<Self, "QvnWrapCansancio", Name, Body>;

// A stored value that is no number, infinite or above 9,999,999 reads as 0
// and is reset to it.
float Valor(C& c)
{
    if (std::isnan(c.m_fCansancio) || std::isinf(c.m_fCansancio) || c.m_fCansancio > 9999999.0f)
        c.m_fCansancio = 0.0f;
    return c.GetValor();
}

void SetValor(C& c, float v) { c.m_fCansancio = v; }

int Increase(CLuaParams& p, C* c)
{
    const float amount = CLuaParam(p);
    c->Increase(amount);
    return 0;
}

int Decrease(CLuaParams& p, C* c)
{
    const float amount = CLuaParam(p);
    c->Decrease(amount);
    return 0;
}

CLuaClassTables s_tCansancio;

struct QvnWrapCansancio
{
    static void Register();
};

void QvnWrapCansancio::Register() { s_tCansancio.RegisterClass(kClass); }

[[maybe_unused]] int s_iCansancio = s_tCansancio.Gc(LuaGcDeleteOwned)
                                        .Property(LuaReadWrite<Self, "cansancio", LuaNumber, Valor, SetValor>)
                                        .Property(LuaReadWrite<Self, "valor", LuaNumber, Valor, SetValor>)
                                        .Method(Row<"Increase", Increase>)
                                        .Method(Row<"Decrease", Decrease>)
                                        .End();
} // namespace

// The groups of this file, rows of the binding list (bindings/QvnBindingList.h).
void QvnRegisterCansancio() { QvnWrapCansancio::Register(); }
