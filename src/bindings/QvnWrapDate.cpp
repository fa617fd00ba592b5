// The Lua class Date over CQvnDate.
#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "game/QvnMain.h"
#include "gamedata/QvnDate.h"

namespace {
const char kSource[] = "QvnWrapDate";
const char kClass[] = "Date";

using D = CQvnDate;

D* Self(CLuaParams& p, const char* member) { return LuaCheckObject<D>(p, kClass, kSource, member); }

// Methods: one row each; the error label is made from the method's Lua name.
template <QvLuaName Name, auto Body> constexpr SLuaMethod Row = LuaMethod<Self, "QvnWrapDate", Name, Body>;

D* Arg(CLuaParams& p, const char* member) { return Self(p, member); }

void PushDate(CLuaParams& p, const D& d) { p.PushCopy(&d, kClass); }

int Day(const D& d) { return d.Day(); }
int Month(const D& d) { return d.Month(); }
int Year(const D& d) { return d.Year(); }
int Hour(const D& d) { return d.Hour(); }
int Minute(const D& d) { return d.Minute(); }
int DayOfWeek(const D& d) { return d.GetDayOfWeek(); }
int DayOfYear(const D& d) { return d.GetDayOfYear(); }
int WeekOfYear(const D& d) { return d.GetWeekOfYear(); }
int MonthTotalDays(const D& d) { return d.GetMonthTotalDays(); }
int YearTotalDays(const D& d) { return d.GetYearTotalDays(); }
CQvEString TextDay(const D& d) { return d.GetTextDay(); }
CQvEString TextMonthOf(const D& d) { return d.GetTextMonth(); }
CQvEString TextMonthShort(const D& d) { return d.GetTextMonthShort(); }
CQvEString Text(const D& d) { return d.GetText(); }
CQvEString TextDateTime(const D& d) { return d.FormatDateTime(); }

// --- class functions --------------------------------------------------------------

int New(lua_State* L)
{
    CLuaParams p(L);
    int day = 7, month = 13, year = 0;
    if (p.HasMore())
        day = CLuaParam(p);
    if (p.HasMore())
        month = CLuaParam(p);
    if (p.HasMore())
        year = CLuaParam(p);
    PushDate(p, D(day, month, year));
    return p.m_iPushed;
}

int GetCurrent(lua_State* L)
{
    CLuaParams p(L);
    // Without a game there is no current date: the invalid date.
    PushDate(p, g_pQvnMain ? g_pQvnMain->m_tCalendario.GetDiaActual() : D());
    return p.m_iPushed;
}

int TextMonth(lua_State* L)
{
    CLuaParams p(L);
    int month = CLuaParam(p);
    CQvEString text = D::GetMonthText(month);
    lua_pushstring(L, text.c_str());
    return 1;
}

int FromDayNumber(lua_State* L)
{
    CLuaParams p(L);
    int number = CLuaParam(p);
    PushDate(p, D::FromDayNumber(number));
    return p.m_iPushed;
}

// --- methods --------------------------------------------------------------------

int Set(CLuaParams& p, D* d)
{
    int day = CLuaParam(p);
    int month = CLuaParam(p);
    int year = CLuaParam(p);
    d->Set(day, month, year);
    return 0;
}

int ToString(CLuaParams& p, D* d)
{
    lua_State* L = p.m_pL;
    CQvEString text = d->ToString();
    lua_pushstring(L, text.c_str());
    return 1;
}

template <bool (*Fn)(const D&)> int BoolMethod(CLuaParams& p, D* d)
{
    p.PushBool(Fn(*d));
    return p.m_iPushed;
}

bool IsValid(const D& d) { return d.IsValidDate(); }
bool IsFirstDay(const D& d) { return d.GetDayOfWeek() == 0; }
bool IsLastDay(const D& d) { return d.GetDayOfWeek() == 6; }
bool IsLastOfMonth(const D& d) { return d.IsLastDayOfMonth(); }

int ToDayNumber(CLuaParams& p, D* d)
{
    p.PushInteger(d->ToDayNumber());
    return p.m_iPushed;
}

template <int (D::*Fn)(const D&) const> int DiffMethod(CLuaParams& p, D* d, const char* label)
{
    D* o = Arg(p, label);
    p.PushInteger((d->*Fn)(*o));
    return p.m_iPushed;
}

template <D& (D::*Fn)(int)> int IntMutator(CLuaParams& p, D* d)
{
    int n = CLuaParam(p);
    (d->*Fn)(n);
    return 0;
}

int IncDay(CLuaParams&, D* d)
{
    d->IncDay();
    return 0;
}

int DecDay(CLuaParams&, D* d)
{
    d->DecDay();
    return 0;
}

int Eq(CLuaParams& p, D* d, const char* label)
{
    D* o = Arg(p, label);
    p.PushBool(*d == *o);
    return p.m_iPushed;
}

int Lt(CLuaParams& p, D* d, const char* label)
{
    D* o = Arg(p, label);
    p.PushBool(*d < *o);
    return p.m_iPushed;
}

int Le(CLuaParams& p, D* d, const char* label)
{
    D* o = Arg(p, label);
    p.PushBool(*d <= *o);
    return p.m_iPushed;
}

CLuaClassTables s_tDate;

struct QvnWrapDate
{
    static void Register();
};

void QvnWrapDate::Register() { s_tDate.RegisterClass(kClass); }

[[maybe_unused]] int s_iDate =
    s_tDate.Gc(LuaGcDeleteOwned)
        .ClassFunction("New", New)
        .ClassFunction("GetCurrent", GetCurrent)
        .Method(Row<"Set", Set>)
        .Property(LuaReadOnly<Self, "CQvnDate", "day", LuaInteger, Day>)
        .Property(LuaReadOnly<Self, "CQvnDate", "month", LuaInteger, Month>)
        .Property(LuaReadOnly<Self, "CQvnDate", "year", LuaInteger, Year>)
        .Property(LuaReadOnly<Self, "CQvnDate", "hour", LuaInteger, Hour>)
        .Property(LuaReadOnly<Self, "CQvnDate", "minute", LuaInteger, Minute>)
        .Property(LuaReadOnly<Self, "CQvnDate", "dayOfWeek", LuaInteger, DayOfWeek>)
        .Property(LuaReadOnly<Self, "CQvnDate", "dayOfYear", LuaInteger, DayOfYear>)
        .Property(LuaReadOnly<Self, "CQvnDate", "weekOfYear", LuaInteger, WeekOfYear>)
        .Property(LuaReadOnly<Self, "CQvnDate", "monthTotalDays", LuaInteger, MonthTotalDays>)
        .Property(LuaReadOnly<Self, "CQvnDate", "yearTotalDays", LuaInteger, YearTotalDays>)
        .Property(LuaReadOnly<Self, "CQvnDate", "textDay", LuaText, TextDay>)
        .Property(LuaReadOnly<Self, "CQvnDate", "textMonth", LuaText, TextMonthOf>)
        .Property(LuaReadOnly<Self, "CQvnDate", "textMonthShort", LuaText, TextMonthShort>)
        .Property(LuaReadOnly<Self, "CQvnDate", "text", LuaText, Text>)
        .Property(LuaReadOnly<Self, "CQvnDate", "textDateTime", LuaText, TextDateTime>)
        .Method(Row<"__tostring", ToString>)
        .ClassFunction("TextMonth", TextMonth)
        .ClassFunction("FromDayNumber", FromDayNumber)
        .Method(Row<"ToDayNumber", ToDayNumber>)
        .Method(Row<"IsValidDate", BoolMethod<IsValid>>)
        .Method(Row<"IsFirstDayOfWeek", BoolMethod<IsFirstDay>>)
        .Method(Row<"IsLastDayOfWeek", BoolMethod<IsLastDay>>)
        .Method(Row<"IsLastDayOfMonth", BoolMethod<IsLastOfMonth>>)
        .Method(Row<"DiffDays", DiffMethod<&D::DiffDays>>)
        .Method(Row<"DiffMonths", DiffMethod<&D::DiffMonths>>)
        .Method(Row<"DiffYears", DiffMethod<&D::DiffYears>>)
        .Method(Row<"ClosestWeekDay", IntMutator<&D::ClosestWeekDay>>)
        .Method(Row<"NextWeekDay", IntMutator<&D::NextWeekDay>>)
        .Method(Row<"IncDay", IncDay>)
        .Method(Row<"DecDay", DecDay>)
        .Method(Row<"AddToDay", IntMutator<&D::AddToDay>>)
        .Method(Row<"AddToMonth", IntMutator<&D::AddToMonth>>)
        .Method(Row<"AddToYear", IntMutator<&D::AddToYear>>)
        .Method(Row<"AddWeeks", IntMutator<&D::AddWeeks>>)
        .Method(Row<"__eq", Eq>)
        .Method(Row<"__lt", Lt>)
        .Method(Row<"__le", Le>)
        .End();
} // namespace

// The groups of this file, rows of the binding list (bindings/QvnBindingList.h).
void QvnRegisterDate() { QvnWrapDate::Register(); }
