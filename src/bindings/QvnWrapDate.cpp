// The Lua class Date over CQvnDate.
#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaProperty.h"
#include "Lua/Lua/LuaRegister.h"
#include "game/QvnDate.h"
#include "game/QvnMain.h"

namespace {
const char kSource[] = "QvnWrapDate";
const char kClass[] = "Date";

using D = CQvnDate;

D* Self(CLuaParams& p, const char* member) { return LuaCheckObject<D>(p, kClass, kSource, member); }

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

int Set(lua_State* L)
{
    CLuaParams p(L);
    D* d = Self(p, "QvnWrapDate::Set");
    int day = CLuaParam(p);
    int month = CLuaParam(p);
    int year = CLuaParam(p);
    d->Set(day, month, year);
    return 0;
}

int ToString(lua_State* L)
{
    CLuaParams p(L);
    D* d = Self(p, "QvnWrapDate::__tostring");
    CQvEString text = d->ToString();
    lua_pushstring(L, text.c_str());
    return 1;
}

template <bool (*Fn)(const D&), const char* Member> int BoolMethod(lua_State* L)
{
    CLuaParams p(L);
    D* d = Self(p, Member);
    p.PushBool(Fn(*d));
    return p.m_iPushed;
}

bool IsValid(const D& d) { return d.IsValidDate(); }
bool IsFirstDay(const D& d) { return d.GetDayOfWeek() == 0; }
bool IsLastDay(const D& d) { return d.GetDayOfWeek() == 6; }
bool IsLastOfMonth(const D& d) { return d.IsLastDayOfMonth(); }

const char kIsValidDate[] = "QvnWrapDate::IsValidDate";
const char kIsFirstDayOfWeek[] = "QvnWrapDate::IsFirstDayOfWeek";
const char kIsLastDayOfWeek[] = "QvnWrapDate::IsLastDayOfWeek";
const char kIsLastDayOfMonth[] = "QvnWrapDate::IsLastDayOfMonth";

int ToDayNumber(lua_State* L)
{
    CLuaParams p(L);
    D* d = Self(p, "QvnWrapDate::ToDayNumber");
    p.PushInteger(d->ToDayNumber());
    return p.m_iPushed;
}

template <int (D::*Fn)(const D&) const, const char* Member> int DiffMethod(lua_State* L)
{
    CLuaParams p(L);
    D* d = Self(p, Member);
    D* o = Arg(p, Member);
    p.PushInteger((d->*Fn)(*o));
    return p.m_iPushed;
}

const char kDiffDays[] = "QvnWrapDate::DiffDays";
const char kDiffMonths[] = "QvnWrapDate::DiffMonths";
const char kDiffYears[] = "QvnWrapDate::DiffYears";

template <D& (D::*Fn)(int), const char* Member> int IntMutator(lua_State* L)
{
    CLuaParams p(L);
    D* d = Self(p, Member);
    int n = CLuaParam(p);
    (d->*Fn)(n);
    return 0;
}

const char kClosestWeekDay[] = "QvnWrapDate::ClosestWeekDay";
const char kNextWeekDay[] = "QvnWrapDate::NextWeekDay";
const char kAddToDay[] = "QvnWrapDate::AddToDay";
const char kAddToMonth[] = "QvnWrapDate::AddToMonth";
const char kAddToYear[] = "QvnWrapDate::AddToYear";
const char kAddWeeks[] = "QvnWrapDate::AddWeeks";

int IncDay(lua_State* L)
{
    CLuaParams p(L);
    Self(p, "QvnWrapDate::IncDay")->IncDay();
    return 0;
}

int DecDay(lua_State* L)
{
    CLuaParams p(L);
    Self(p, "QvnWrapDate::DecDay")->DecDay();
    return 0;
}

int Eq(lua_State* L)
{
    CLuaParams p(L);
    D* d = Self(p, "QvnWrapDate::__eq");
    D* o = Arg(p, "QvnWrapDate::__eq");
    p.PushBool(*d == *o);
    return p.m_iPushed;
}

int Lt(lua_State* L)
{
    CLuaParams p(L);
    D* d = Self(p, "QvnWrapDate::__lt");
    D* o = Arg(p, "QvnWrapDate::__lt");
    p.PushBool(*d < *o);
    return p.m_iPushed;
}

int Le(lua_State* L)
{
    CLuaParams p(L);
    D* d = Self(p, "QvnWrapDate::__le");
    D* o = Arg(p, "QvnWrapDate::__le");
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
        .Method("Set", Set)
        .Property("day", LuaIntegerGetter<Self, Day, "day">, LuaReadOnlySetter<"CQvnDate", "day">)
        .Property("month", LuaIntegerGetter<Self, Month, "month">, LuaReadOnlySetter<"CQvnDate", "month">)
        .Property("year", LuaIntegerGetter<Self, Year, "year">, LuaReadOnlySetter<"CQvnDate", "year">)
        .Property("hour", LuaIntegerGetter<Self, Hour, "hour">, LuaReadOnlySetter<"CQvnDate", "hour">)
        .Property("minute", LuaIntegerGetter<Self, Minute, "minute">, LuaReadOnlySetter<"CQvnDate", "minute">)
        .Property("dayOfWeek", LuaIntegerGetter<Self, DayOfWeek, "dayOfWeek">,
                  LuaReadOnlySetter<"CQvnDate", "dayOfWeek">)
        .Property("dayOfYear", LuaIntegerGetter<Self, DayOfYear, "dayOfYear">,
                  LuaReadOnlySetter<"CQvnDate", "dayOfYear">)
        .Property("weekOfYear", LuaIntegerGetter<Self, WeekOfYear, "weekOfYear">,
                  LuaReadOnlySetter<"CQvnDate", "weekOfYear">)
        .Property("monthTotalDays", LuaIntegerGetter<Self, MonthTotalDays, "monthTotalDays">,
                  LuaReadOnlySetter<"CQvnDate", "monthTotalDays">)
        .Property("yearTotalDays", LuaIntegerGetter<Self, YearTotalDays, "yearTotalDays">,
                  LuaReadOnlySetter<"CQvnDate", "yearTotalDays">)
        .Property("textDay", LuaTextGetter<Self, TextDay, "textDay">, LuaReadOnlySetter<"CQvnDate", "textDay">)
        .Property("textMonth", LuaTextGetter<Self, TextMonthOf, "textMonth">,
                  LuaReadOnlySetter<"CQvnDate", "textMonth">)
        .Property("textMonthShort", LuaTextGetter<Self, TextMonthShort, "textMonthShort">,
                  LuaReadOnlySetter<"CQvnDate", "textMonthShort">)
        .Property("text", LuaTextGetter<Self, Text, "text">, LuaReadOnlySetter<"CQvnDate", "text">)
        .Property("textDateTime", LuaTextGetter<Self, TextDateTime, "textDateTime">,
                  LuaReadOnlySetter<"CQvnDate", "textDateTime">)
        .Method("__tostring", ToString)
        .ClassFunction("TextMonth", TextMonth)
        .ClassFunction("FromDayNumber", FromDayNumber)
        .Method("ToDayNumber", ToDayNumber)
        .Method("IsValidDate", BoolMethod<IsValid, kIsValidDate>)
        .Method("IsFirstDayOfWeek", BoolMethod<IsFirstDay, kIsFirstDayOfWeek>)
        .Method("IsLastDayOfWeek", BoolMethod<IsLastDay, kIsLastDayOfWeek>)
        .Method("IsLastDayOfMonth", BoolMethod<IsLastOfMonth, kIsLastDayOfMonth>)
        .Method("DiffDays", DiffMethod<&D::DiffDays, kDiffDays>)
        .Method("DiffMonths", DiffMethod<&D::DiffMonths, kDiffMonths>)
        .Method("DiffYears", DiffMethod<&D::DiffYears, kDiffYears>)
        .Method("ClosestWeekDay", IntMutator<&D::ClosestWeekDay, kClosestWeekDay>)
        .Method("NextWeekDay", IntMutator<&D::NextWeekDay, kNextWeekDay>)
        .Method("IncDay", IncDay)
        .Method("DecDay", DecDay)
        .Method("AddToDay", IntMutator<&D::AddToDay, kAddToDay>)
        .Method("AddToMonth", IntMutator<&D::AddToMonth, kAddToMonth>)
        .Method("AddToYear", IntMutator<&D::AddToYear, kAddToYear>)
        .Method("AddWeeks", IntMutator<&D::AddWeeks, kAddWeeks>)
        .Method("__eq", Eq)
        .Method("__lt", Lt)
        .Method("__le", Le)
        .Queue(QvnWrapDate::Register);
} // namespace
