// The Lua class Calendario: the game's season calendar, read-only.
#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "bindings/QvnWrapClub.h"
#include "game/QvnCalendario.h"
#include "gamedata/QvnDate.h"

class CQvnEquipo;
class CQvnPartido;

namespace {
const char kSource[] = "QvnWrapCalendario";
const char kClass[] = "Calendario";

using C = CQvnCalendario;

C* Self(CLuaParams& p, const char* member) { return LuaCheckObject<C>(p, kClass, kSource, member); }

template <QvLuaName Name, auto Body> constexpr SLuaMethod Row = LuaMethod<Self, "QvnWrapCalendario", Name, Body>;

CQvnDate* ArgDate(CLuaParams& p, const char* label) { return LuaCheckObject<CQvnDate>(p, "Date", kSource, label); }

int32_t Temporada(const C& c) { return c.GetTemporada(); }
int32_t SemanaActual(const C& c) { return c.GetSemanaActual(); }
CQvnDate DiaActual(const C& c) { return c.GetDiaActual(); }

int GetSemana(CLuaParams& p, C* c, const char* label)
{
    const CQvnDate* date = ArgDate(p, label);
    p.PushInteger(c->GetSemana(*date));
    return p.m_iPushed;
}

int GetTotalSemanas(CLuaParams& p, C* c)
{
    p.PushInteger(c->GetTotalSemanas());
    return p.m_iPushed;
}

int GetDiaPartido(CLuaParams& p, C* c, const char* label)
{
    const CQvnDate* date = ArgDate(p, label);
    const C::TListaPartidos* dia = c->GetMatchDay(*date);
    const uint32_t n = dia ? static_cast<uint32_t>(dia->size()) : 0u;
    LuaPushList(p, n, [dia](CLuaParams& item, uint32_t i) { LuaPushObject(item, (*dia)[i], "Partido"); });
    return p.m_iPushed;
}

// Without a date the search runs from the current date; a date given is the
// search's own running date and moves with it.
int GetNextPartido(CLuaParams& p, C* c, const char* label)
{
    auto* equipo = p.GetObject<CQvnEquipo>("Equipo");
    CQvnDate current;
    CQvnDate* date = p.HasMore() ? ArgDate(p, label) : &current;
    LuaPushObject(p, equipo ? c->GetNextPartido(equipo, *date) : nullptr, "Partido");
    return p.m_iPushed;
}

CLuaClassTables s_tCalendario;

struct QvnWrapCalendario
{
    static void Register() { s_tCalendario.RegisterClass(kClass); }
};

[[maybe_unused]] int s_iCalendario =
    s_tCalendario.Gc(LuaGcDeleteOwned)
        .Property(LuaReadOnly<Self, "CQvnCalendario", "temporada", LuaInteger, Temporada>)
        .Property(LuaReadOnly<Self, "CQvnCalendario", "semanaActual", LuaInteger, SemanaActual>)
        .Property(LuaSourceReadOnly<Self, "QvnWrapCalendario", "diaActual", LuaCopy<"Date">, DiaActual>)
        .Method(Row<"GetSemana", GetSemana>)
        .Method(Row<"GetTotalSemanas", GetTotalSemanas>)
        .Method(Row<"GetDiaPartido", GetDiaPartido>)
        .Method(Row<"GetNextPartido", GetNextPartido>, "(equipo, from_date) -> Partido")
        .End();
} // namespace

// The groups of this file, rows of the binding list (bindings/QvnBindingList.h).
void QvnRegisterCalendario() { QvnWrapCalendario::Register(); }
