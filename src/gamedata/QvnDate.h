#pragma once
// Game dates and the named-text table that fills "$NAME" placeholders.
#include <cstdint>
#include <map>

#include "core/QvEString.h"

class CQvnTextVariables;

// A calendar date of the game. Only day, month and year take part in
// assignment, equality and ordering; hour and minute are set only by FromTime.
class CQvnDate
{
public:
    CQvnDate();                             // the invalid date 7/13/0, 00:00
    CQvnDate(int day, int month, int year); // unchecked, 00:00
    explicit CQvnDate(int64_t time);        // FromTime
    CQvnDate(const CQvnDate& other);
    CQvnDate& operator=(const CQvnDate& other); // day, month and year only

    bool operator==(const CQvnDate& o) const;
    bool operator!=(const CQvnDate& o) const { return !(*this == o); }
    bool operator<(const CQvnDate& o) const;
    bool operator<=(const CQvnDate& o) const { return *this < o || *this == o; }
    bool operator>(const CQvnDate& o) const { return o < *this; }
    bool operator>=(const CQvnDate& o) const { return o <= *this; }

    int Day() const { return m_iDay; }
    int Month() const { return m_iMonth; }
    int Year() const { return m_iYear; }
    int Hour() const { return m_uHour; }
    int Minute() const { return m_uMinute; }
    void Set(int day, int month, int year); // hour and minute 0

    bool IsValidDate() const;
    static bool IsLeapYear(int year);
    static int GetMonthDays(int month, int year); // 0 outside 1..12
    int GetDayOfWeek() const;
    int GetDayOfYear() const;
    int GetWeekOfYear() const;
    int GetMonthTotalDays() const;
    int GetYearTotalDays() const;
    bool IsLastDayOfMonth() const;

    CQvnDate& IncDay();
    CQvnDate& DecDay();
    CQvnDate& AddToDay(int n);
    CQvnDate& AddWeeks(int n);
    CQvnDate& AddToMonth(int n);
    CQvnDate& AddToYear(int n);
    CQvnDate& NextWeekDay(int weekday);
    CQvnDate& PrevWeekDay(int weekday);
    CQvnDate& ClosestWeekDay(int weekday);

    int ToDayNumber() const;
    static CQvnDate FromDayNumber(int dayNumber);
    int DiffDays(const CQvnDate& other) const;
    int DiffMonths(const CQvnDate& other) const;
    int DiffYears(const CQvnDate& other) const;

    void ParseDate(const char* text);
    CQvnDate& FromTime(int64_t time);

    CQvEString ToString() const;
    CQvEString GetTextDay() const;
    static CQvEString GetMonthText(int month);
    CQvEString GetTextMonth() const;
    CQvEString GetTextMonthShort() const;
    CQvEString GetText() const;
    CQvEString FormatDateTime() const;

private:
    CQvEString FormatWith(const char* formatKey, bool withTime) const;

    int8_t m_iDay;
    int8_t m_iMonth;
    int16_t m_iYear;
    uint8_t m_uHour;
    uint8_t m_uMinute;
};

// Ordered map of names to texts; fills "$NAME" tokens of localized texts.
class CQvnTextVariables
{
public:
    CQvnTextVariables() = default;

    // The slot of a name exactly as given, inserted empty when absent.
    CQvEString& operator[](const CQvEString& name);
    // Looks the upper-cased name up; null or "" when absent.
    const char* Find(const char* name, bool nullIfMissing) const;
    size_t Size() const { return m_map.size(); }

    static void Translate(CQvEString& text, const CQvnTextVariables* variables);
    // The same with the text tables as the variables (a stage's name such as
    // "$COMPETICION_FASE_FINAL").
    static void TranslateTexts(CQvEString& text);

private:
    struct SLess
    {
        bool operator()(const CQvEString& a, const CQvEString& b) const;
    };
    std::map<CQvEString, CQvEString, SLess> m_map;
};
