#include "gamedata/QvnDate.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "core/QvECase.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "platform/win/Time.h"

namespace {
const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const int kWeekdayOffset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};

// Weekday searches step at most this far; a valid date meets every weekday
// within a week, an invalid one stops instead of stepping on for ever.
const int kMaxWeekdaySteps = 7;

int64_t DayNumberOf(int day, int month, int year)
{
    int64_t m = (month + 9) % 12;
    int64_t y = year - m / 10;
    return 365 * y + y / 4 - y / 100 + y / 400 + (306 * m + 5) / 10 + (day - 1);
}

int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Day counts that follow the leap rule for every year, year 0 and the years
// before it included (flooring divisions); 1 March of year 0 is day 0.
int64_t CivilDayOf(int day, int month, int year)
{
    int64_t m = (month + 9) % 12;
    int64_t y = year - m / 10;
    return 365 * y + FloorDiv(y, 4) - FloorDiv(y, 100) + FloorDiv(y, 400) + (306 * m + 5) / 10 + (day - 1);
}

void CivilDateOf(int64_t g, int& day, int& month, int64_t& year)
{
    int64_t era = FloorDiv(g, 146097);
    int64_t doe = g - era * 146097;                                      // 0 .. 146096
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365; // 0 .. 399
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);               // from 1 March
    int64_t mi = (5 * doy + 2) / 153;                                    // March 0 .. February 11
    day = static_cast<int>(doy - (153 * mi + 2) / 5 + 1);
    month = static_cast<int>(mi < 10 ? mi + 3 : mi - 9);
    year = era * 400 + yoe + (mi >= 10 ? 1 : 0);
}

bool IsDelimiter(unsigned char c)
{
    switch (c)
    {
    case ' ':
    case '\'':
    case '"':
    case '.':
    case ',':
    case ';':
    case ':':
    case 0xBF:
    case '?':
    case 0xA1:
    case '!':
    case '-':
    case '+':
    case '*':
    case '/':
    case '%':
    case '#':
    case '@':
    case '&':
    case '\\':
    case '=':
    case '(':
    case ')':
    case '{':
    case '}':
    case '[':
    case ']':
    case '<':
    case '>':
    case '\n':
    case '\t': return true;
    default: return false;
    }
}

std::string Upper(const char* text)
{
    std::string s(text);
    for (char& c : s)
        c = static_cast<char>(QvToUpper(static_cast<unsigned char>(c)));
    return s;
}
} // namespace

CQvnDate::CQvnDate() : m_iDay(7), m_iMonth(13), m_iYear(0), m_uHour(0), m_uMinute(0) {}

CQvnDate::CQvnDate(int day, int month, int year)
    : m_iDay(static_cast<int8_t>(day)), m_iMonth(static_cast<int8_t>(month)), m_iYear(static_cast<int16_t>(year)),
      m_uHour(0), m_uMinute(0)
{
}

CQvnDate::CQvnDate(int64_t time) : CQvnDate() { FromTime(time); }

CQvnDate::CQvnDate(const CQvnDate& other)
    : m_iDay(other.m_iDay), m_iMonth(other.m_iMonth), m_iYear(other.m_iYear), m_uHour(0), m_uMinute(0)
{
}

CQvnDate& CQvnDate::operator=(const CQvnDate& other)
{
    m_iDay = other.m_iDay;
    m_iMonth = other.m_iMonth;
    m_iYear = other.m_iYear;
    return *this;
}

bool CQvnDate::operator==(const CQvnDate& o) const
{
    return m_iDay == o.m_iDay && m_iMonth == o.m_iMonth && m_iYear == o.m_iYear;
}

bool CQvnDate::operator<(const CQvnDate& o) const
{
    if (m_iYear != o.m_iYear)
        return m_iYear < o.m_iYear;
    if (m_iMonth != o.m_iMonth)
        return m_iMonth < o.m_iMonth;
    return m_iDay < o.m_iDay;
}

void CQvnDate::Set(int day, int month, int year)
{
    m_iDay = static_cast<int8_t>(day);
    m_iMonth = static_cast<int8_t>(month);
    m_iYear = static_cast<int16_t>(year);
    m_uHour = 0;
    m_uMinute = 0;
}

bool CQvnDate::IsLeapYear(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

int CQvnDate::GetMonthDays(int month, int year)
{
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && IsLeapYear(year))
        return 29;
    return kMonthDays[month - 1];
}

bool CQvnDate::IsValidDate() const
{
    return m_iMonth >= 1 && m_iMonth <= 12 && m_iDay >= 1 && m_iDay <= GetMonthDays(m_iMonth, m_iYear) && m_iYear >= 1;
}

int CQvnDate::GetDayOfWeek() const
{
    if (!IsValidDate())
        return 7;
    int y = (m_iMonth <= 2) ? m_iYear - 1 : m_iYear;
    int w = (kWeekdayOffset[m_iMonth - 1] + y + y / 4 - y / 100 + y / 400 + m_iDay) % 7;
    return w == 0 ? 6 : w - 1;
}

int CQvnDate::GetDayOfYear() const
{
    int days = m_iDay;
    for (int m = 1; m < m_iMonth && m <= 12; ++m)
        days += GetMonthDays(m, m_iYear);
    return days;
}

int CQvnDate::GetWeekOfYear() const
{
    CQvnDate thursday(*this);
    thursday.AddToDay(3 - GetDayOfWeek());
    return thursday.GetDayOfYear() / 7 + 1;
}

int CQvnDate::GetMonthTotalDays() const { return GetMonthDays(m_iMonth, m_iYear); }

int CQvnDate::GetYearTotalDays() const { return IsLeapYear(m_iYear) ? 366 : 365; }

bool CQvnDate::IsLastDayOfMonth() const { return m_iDay == GetMonthTotalDays(); }

CQvnDate& CQvnDate::IncDay()
{
    int day = m_iDay;
    int month = m_iMonth;
    int year = m_iYear;
    if (day < GetMonthDays(month, year))
        ++day;
    else
    {
        day = 1;
        ++month;
    }
    year += (month - 1) / 12;
    month = ((month - 1) % 12) + 1;
    m_iDay = static_cast<int8_t>(day);
    m_iMonth = static_cast<int8_t>(month);
    m_iYear = static_cast<int16_t>(year);
    return *this;
}

CQvnDate& CQvnDate::DecDay()
{
    if (m_iDay > 1)
    {
        --m_iDay;
        return *this;
    }
    int month = m_iMonth - 1;
    int year = m_iYear;
    if (month < 1)
    {
        month = 12;
        --year;
    }
    m_iMonth = static_cast<int8_t>(month);
    m_iYear = static_cast<int16_t>(year);
    m_iDay = static_cast<int8_t>(GetMonthDays(month, year));
    return *this;
}

CQvnDate& CQvnDate::AddToDay(int n)
{
    // Stepping day by day and jumping by day counts agree on calendar dates
    // of every year; the jump keeps a script's huge shift from stepping for
    // ever. A date the jump cannot carry (no calendar date, or a target out
    // of the years a date holds) steps, and gives up after kMaxSteps.
    const int kMaxSteps = 100000;
    int64_t left = n;
    for (int steps = 0; left != 0; ++steps)
    {
        if (m_iMonth >= 1 && m_iMonth <= 12 && m_iDay >= 1 && m_iDay <= GetMonthTotalDays())
        {
            int day = 0, month = 0;
            int64_t year = 0;
            CivilDateOf(CivilDayOf(m_iDay, m_iMonth, m_iYear) + left, day, month, year);
            if (year >= INT16_MIN && year <= INT16_MAX)
            {
                m_iDay = static_cast<int8_t>(day);
                m_iMonth = static_cast<int8_t>(month);
                m_iYear = static_cast<int16_t>(year);
                return *this;
            }
        }
        if (steps >= kMaxSteps)
            break;
        if (left > 0)
        {
            IncDay();
            --left;
        }
        else
        {
            DecDay();
            ++left;
        }
    }
    return *this;
}

CQvnDate& CQvnDate::AddWeeks(int n)
{
    int64_t days = static_cast<int64_t>(n) * 7;
    while (days > INT32_MAX)
    {
        AddToDay(INT32_MAX);
        days -= INT32_MAX;
    }
    while (days < -INT32_MAX)
    {
        AddToDay(-INT32_MAX);
        days += INT32_MAX;
    }
    return AddToDay(static_cast<int>(days));
}

CQvnDate& CQvnDate::AddToMonth(int n)
{
    if (n == 0)
        return *this;
    // The sum is held in 8 bits; it is formed in 64 so that no count, however
    // large, overflows on the way.
    if (n > 0)
    {
        int s = static_cast<int8_t>(static_cast<int64_t>(m_iMonth) + n);
        m_iYear = static_cast<int16_t>(m_iYear + (s - 1) / 12);
        m_iMonth = static_cast<int8_t>(((s - 1) % 12) + 1);
    }
    else
    {
        int month = static_cast<int8_t>(static_cast<int64_t>(m_iMonth) + n);
        int year = m_iYear;
        while (month <= 0)
        {
            month += 12;
            --year;
        }
        m_iMonth = static_cast<int8_t>(month);
        m_iYear = static_cast<int16_t>(year);
    }
    return *this;
}

CQvnDate& CQvnDate::AddToYear(int n)
{
    // The year is 16-bit and wraps like every shift of it; the sum is formed
    // in 64 bits so that a count near the limits does not overflow first.
    m_iYear = static_cast<int16_t>(static_cast<int64_t>(m_iYear) + n);
    return *this;
}

CQvnDate& CQvnDate::NextWeekDay(int weekday)
{
    if (weekday < 0 || weekday > 6)
        return *this;
    for (int i = 0; i < kMaxWeekdaySteps && GetDayOfWeek() != weekday; ++i)
        IncDay();
    return *this;
}

CQvnDate& CQvnDate::PrevWeekDay(int weekday)
{
    if (weekday < 0 || weekday > 6)
        return *this;
    for (int i = 0; i < kMaxWeekdaySteps && GetDayOfWeek() != weekday; ++i)
        DecDay();
    return *this;
}

CQvnDate& CQvnDate::ClosestWeekDay(int weekday)
{
    if (weekday < 0 || weekday > 6 || GetDayOfWeek() == weekday)
        return *this;
    CQvnDate back(*this);
    CQvnDate forward(*this);
    int b = 0;
    int f = 0;
    while (b < kMaxWeekdaySteps && back.GetDayOfWeek() != weekday)
    {
        back.DecDay();
        ++b;
    }
    while (f < kMaxWeekdaySteps && forward.GetDayOfWeek() != weekday)
    {
        forward.IncDay();
        ++f;
    }
    *this = (b < f) ? back : forward;
    return *this;
}

int CQvnDate::ToDayNumber() const { return static_cast<int>(DayNumberOf(m_iDay, m_iMonth, m_iYear)); }

CQvnDate CQvnDate::FromDayNumber(int dayNumber)
{
    int64_t g = dayNumber;
    int64_t y = (10000 * g + 14780) / 3652425;
    int64_t r = g - (365 * y + y / 4 - y / 100 + y / 400);
    if (r < 0)
    {
        --y;
        r = g - (365 * y + y / 4 - y / 100 + y / 400);
    }
    int64_t mi = (100 * r + 52) / 3060;
    int64_t day = r - (306 * mi + 5) / 10 + 1;
    int64_t month = ((mi + 2) % 12) + 1;
    int64_t year = y + (mi + 2) / 12;
    return CQvnDate(static_cast<int>(day), static_cast<int>(month), static_cast<int>(year));
}

int CQvnDate::DiffDays(const CQvnDate& other) const { return ToDayNumber() - other.ToDayNumber(); }

int CQvnDate::DiffMonths(const CQvnDate& other) const
{
    return (m_iYear - other.m_iYear) * 12 + m_iMonth - other.m_iMonth;
}

int CQvnDate::DiffYears(const CQvnDate& other) const
{
    int years = m_iYear - other.m_iYear;
    if (m_iMonth < other.m_iMonth || (m_iMonth == other.m_iMonth && m_iDay < other.m_iDay))
        --years;
    return years;
}

void CQvnDate::ParseDate(const char* text)
{
    enum
    {
        YEAR,
        MONTH,
        DAY
    } state = YEAR;
    int64_t value = 0;
    int year = 0;
    int month = 0;
    const char* p = text ? text : "";
    for (;; ++p)
    {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c >= '0' && c <= '9')
        {
            if (value < 100000000)
                value = value * 10 + (c - '0');
            continue;
        }
        bool ok = false;
        if (state == YEAR && c == '/')
        {
            ok = value >= 0;
            year = static_cast<int>(value);
            state = MONTH;
        }
        else if (state == MONTH && c == '/')
        {
            ok = value >= 1 && value <= 12;
            month = static_cast<int>(value);
            state = DAY;
        }
        else if (state == DAY && c == 0)
        {
            if (value >= 1 && value <= 31)
            {
                m_iDay = static_cast<int8_t>(value);
                m_iMonth = static_cast<int8_t>(month);
                m_iYear = static_cast<int16_t>(year);
                return;
            }
        }
        if (!ok)
        {
            TracePrintf("%s: parse error in %12s", "CQvnDate::ParseDate", c ? p + 1 : p);
            return;
        }
        value = 0;
    }
}

CQvnDate& CQvnDate::FromTime(int64_t time)
{
    time_t t = static_cast<time_t>(time);
    struct tm local;
    if (plat::localtime_s(&local, &t) != 0)
    {
        *this = CQvnDate();
        m_uHour = 0;
        m_uMinute = 0;
        return *this;
    }
    m_iDay = static_cast<int8_t>(local.tm_mday);
    m_iMonth = static_cast<int8_t>(local.tm_mon + 1);
    m_iYear = static_cast<int16_t>(local.tm_year + 1900);
    m_uHour = static_cast<uint8_t>(local.tm_hour);
    m_uMinute = static_cast<uint8_t>(local.tm_min);
    return *this;
}

CQvEString CQvnDate::ToString() const
{
    char buf[32];
    snprintf(buf, sizeof buf, "%04u/%02u/%02u", static_cast<unsigned>(m_iYear), static_cast<unsigned>(m_iMonth),
             static_cast<unsigned>(m_iDay));
    return CQvEString(buf);
}

CQvEString CQvnDate::GetTextDay() const
{
    char key[32];
    snprintf(key, sizeof key, "DATE_DAY_%d", GetDayOfWeek());
    return CQvEString(Translate(key));
}

CQvEString CQvnDate::GetMonthText(int month)
{
    char key[32];
    snprintf(key, sizeof key, "DATE_MONTH_%d", month);
    return CQvEString(Translate(key));
}

CQvEString CQvnDate::GetTextMonth() const { return GetMonthText(m_iMonth); }

CQvEString CQvnDate::GetTextMonthShort() const
{
    char key[32];
    snprintf(key, sizeof key, "DATE_MONTH_SHORT_%02d", static_cast<int>(m_iMonth));
    return CQvEString(Translate(key));
}

CQvEString CQvnDate::FormatWith(const char* formatKey, bool withTime) const
{
    CQvEString text(Translate(formatKey));
    CQvnTextVariables vars;
    char num[16];
    snprintf(num, sizeof num, "%d", static_cast<int>(m_iDay));
    vars[CQvEString("DAY")] = CQvEString(num);
    vars[CQvEString("MON")] = GetTextMonthShort();
    snprintf(num, sizeof num, "%d", static_cast<int>(m_iYear));
    vars[CQvEString("YEAR")] = CQvEString(num);
    if (withTime)
    {
        snprintf(num, sizeof num, "%d", static_cast<int>(m_uHour));
        vars[CQvEString("HOUR")] = CQvEString(num);
        snprintf(num, sizeof num, "%02d", static_cast<int>(m_uMinute));
        vars[CQvEString("MIN")] = CQvEString(num);
    }
    CQvnTextVariables::Translate(text, &vars);
    return text;
}

CQvEString CQvnDate::GetText() const { return FormatWith("DATE_FORMAT", false); }

CQvEString CQvnDate::FormatDateTime() const { return FormatWith("DATE_TIME_FORMAT", true); }

// ---------------------------------------------------------------------------

bool CQvnTextVariables::SLess::operator()(const CQvEString& a, const CQvEString& b) const
{
    return strcmp(a.c_str(), b.c_str()) < 0;
}

CQvEString& CQvnTextVariables::operator[](const CQvEString& name) { return m_map[name]; }

const char* CQvnTextVariables::Find(const char* name, bool nullIfMissing) const
{
    auto it = m_map.find(CQvEString(Upper(name ? name : "").c_str()));
    if (it == m_map.end())
        return nullIfMissing ? nullptr : "";
    return it->second.c_str();
}

namespace {
// The rewrite of Translate, each variable's value asked of `lookup` (null
// when the name has none); without a lookup the tokens stay.
template <class Lookup> void ReplaceVariables(CQvEString& text, const Lookup* lookup)
{
    const char* src = text.c_str();
    size_t len = strlen(src);
    if (len == 0)
        return;
    std::string out;
    size_t pos = 0;
    while (pos < len)
    {
        const char* dollar = strchr(src + pos, '$');
        if (!dollar)
        {
            out.append(src + pos);
            break;
        }
        size_t start = static_cast<size_t>(dollar - src);
        out.append(src + pos, start - pos);
        size_t end = start + 1;
        while (end < len && !IsDelimiter(static_cast<unsigned char>(src[end])))
            ++end;
        std::string token(src + start, end - start);
        if (token == "$$")
            out += '$';
        else if (lookup)
        {
            const char* value = (*lookup)(token.c_str() + 1);
            if (value)
                out += value;
        }
        else
            out += token;
        pos = end;
    }
    text = CQvEString(out.c_str());
}
} // namespace

void CQvnTextVariables::Translate(CQvEString& text, const CQvnTextVariables* variables)
{
    if (!variables)
    {
        ReplaceVariables<const char* (*)(const char*)>(text, nullptr);
        return;
    }
    const auto lookup = [variables](const char* name) { return variables->Find(name, true); };
    ReplaceVariables(text, &lookup);
}

void CQvnTextVariables::TranslateTexts(CQvEString& text)
{
    const auto lookup = [](const char* name) -> const char* {
        const CQvEString* value = CQvETranslateTable::Get().Find(name);
        return value ? value->c_str() : nullptr;
    };
    ReplaceVariables(text, &lookup);
}
