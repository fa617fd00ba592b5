// The Lua class Date over CQvnDate.
#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaRegister.h"
#include "game/QvnDate.h"
#include "game/QvnMain.h"

namespace
{
const char kSource[] = "QvnWrapDate";
const char kClass[] = "Date";

using D = CQvnDate;

D* Self(CLuaParams& p, const char* member) { return LuaCheckObject<D>(p, kClass, kSource, member); }

D* Arg(CLuaParams& p, const char* member) { return Self(p, member); }

void PushDate(CLuaParams& p, const D& d) { p.PushCopy(&d, kClass); }

template <int (*Fn)(const D&), const char* Name>
int IntGetter(lua_State* L)
{
    CLuaParams p(L);
    D* d = Self(p, Name);
    p.PushInteger(Fn(*d));
    return p.m_iPushed;
}

template <CQvEString (*Fn)(const D&), const char* Name>
int TextGetter(lua_State* L)
{
    CLuaParams p(L);
    D* d = Self(p, Name);
    CQvEString text = Fn(*d);
    lua_pushstring(L, text.c_str());
    return 1;
}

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

const char kDay[] = "day";
const char kMonth[] = "month";
const char kYear[] = "year";
const char kHour[] = "hour";
const char kMinute[] = "minute";
const char kDayOfWeek[] = "dayOfWeek";
const char kDayOfYear[] = "dayOfYear";
const char kWeekOfYear[] = "weekOfYear";
const char kMonthTotalDays[] = "monthTotalDays";
const char kYearTotalDays[] = "yearTotalDays";
const char kTextDay[] = "textDay";
const char kTextMonth[] = "textMonth";
const char kTextMonthShort[] = "textMonthShort";
const char kText[] = "text";
const char kTextDateTime[] = "textDateTime";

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

template <bool (*Fn)(const D&), const char* Member>
int BoolMethod(lua_State* L)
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

template <int (D::*Fn)(const D&) const, const char* Member>
int DiffMethod(lua_State* L)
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

template <D& (D::*Fn)(int), const char* Member>
int IntMutator(lua_State* L)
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
        .Property("day", IntGetter<Day, kDay>, LuaReadOnlySetter<"CQvnDate", "day">)
        .Property("month", IntGetter<Month, kMonth>, LuaReadOnlySetter<"CQvnDate", "month">)
        .Property("year", IntGetter<Year, kYear>, LuaReadOnlySetter<"CQvnDate", "year">)
        .Property("hour", IntGetter<Hour, kHour>, LuaReadOnlySetter<"CQvnDate", "hour">)
        .Property("minute", IntGetter<Minute, kMinute>, LuaReadOnlySetter<"CQvnDate", "minute">)
        .Property("dayOfWeek", IntGetter<DayOfWeek, kDayOfWeek>, LuaReadOnlySetter<"CQvnDate", "dayOfWeek">)
        .Property("dayOfYear", IntGetter<DayOfYear, kDayOfYear>, LuaReadOnlySetter<"CQvnDate", "dayOfYear">)
        .Property("weekOfYear", IntGetter<WeekOfYear, kWeekOfYear>, LuaReadOnlySetter<"CQvnDate", "weekOfYear">)
        .Property("monthTotalDays", IntGetter<MonthTotalDays, kMonthTotalDays>,
                  LuaReadOnlySetter<"CQvnDate", "monthTotalDays">)
        .Property("yearTotalDays", IntGetter<YearTotalDays, kYearTotalDays>,
                  LuaReadOnlySetter<"CQvnDate", "yearTotalDays">)
        .Property("textDay", TextGetter<TextDay, kTextDay>, LuaReadOnlySetter<"CQvnDate", "textDay">)
        .Property("textMonth", TextGetter<TextMonthOf, kTextMonth>, LuaReadOnlySetter<"CQvnDate", "textMonth">)
        .Property("textMonthShort", TextGetter<TextMonthShort, kTextMonthShort>,
                  LuaReadOnlySetter<"CQvnDate", "textMonthShort">)
        .Property("text", TextGetter<Text, kText>, LuaReadOnlySetter<"CQvnDate", "text">)
        .Property("textDateTime", TextGetter<TextDateTime, kTextDateTime>,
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
