#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/QvETranslate.h"
#include "gamedata/QvnDate.h"
#include "support/TraceCapture.h"

namespace {
std::string Text(const CQvnDate& d) { return d.ToString().c_str(); }

CQvnDate D(int day, int month, int year) { return CQvnDate(day, month, year); }

// The date texts the tests ask for.
class CDateTexts
{
public:
    CDateTexts()
    {
        CQvETranslateTable& t = CQvETranslateTable::Get();
        t.Clear();
        t.Insert(CQvEString("DATE_FORMAT"), CQvEString("$DAY $MON $YEAR"));
        t.Insert(CQvEString("DATE_TIME_FORMAT"), CQvEString("$DAY/$MON $HOUR:$MIN"));
        t.Insert(CQvEString("DATE_MONTH_SHORT_08"), CQvEString("Ago"));
        t.Insert(CQvEString("DATE_MONTH_8"), CQvEString("Agosto"));
        t.Insert(CQvEString("DATE_DAY_2"), CQvEString("Mi\xE9rcoles"));
    }
    ~CDateTexts() { CQvETranslateTable::Get().Clear(); }
};
} // namespace

TEST(QvnDateTest, DefaultIsTheInvalidDate)
{
    CQvnDate d;
    EXPECT_FALSE(d.IsValidDate());
    EXPECT_EQ(d.GetDayOfWeek(), 7);
    EXPECT_EQ(Text(d), "0000/13/07");
}

TEST(QvnDateTest, DayStepsAcrossMonthsAndYears)
{
    struct
    {
        CQvnDate from;
        int days;
        const char* to;
    } cases[] = {
        {D(28, 2, 2013), 1, "2013/03/01"}, {D(28, 2, 2012), 1, "2012/02/29"}, {D(31, 12, 2012), 1, "2013/01/01"},
        {D(1, 1, 2013), -1, "2012/12/31"}, {D(1, 3, 2012), -1, "2012/02/29"}, {D(1, 8, 2012), 365, "2013/08/01"},
        {D(1, 3, 1900), -1, "1900/02/28"}, {D(1, 3, 2000), -1, "2000/02/29"}, {D(1, 8, 2012), -7, "2012/07/25"},
    };
    for (auto& c : cases)
    {
        CQvnDate d = c.from;
        d.AddToDay(c.days);
        EXPECT_EQ(Text(d), c.to) << Text(c.from) << " + " << c.days;
        CQvnDate stepped = c.from;
        for (int i = 0; i < std::abs(c.days); ++i)
            c.days > 0 ? stepped.IncDay() : stepped.DecDay();
        EXPECT_EQ(stepped, d);
    }
}

// Around and before year 0 (a leap year) the shift still equals the steps.
TEST(QvnDateTest, DayShiftsEqualStepsAtAndBeforeYearZero)
{
    EXPECT_EQ(Text(D(1, 3, 0).AddToDay(-1)), "0000/02/29");
    const CQvnDate starts[] = {D(1, 3, 0),     D(1, 1, 0),    D(31, 12, -1), D(1, 3, -4),
                               D(28, 2, -100), D(1, 3, -400), D(15, 6, 1)};
    for (const CQvnDate& from : starts)
    {
        for (int sign : {1, -1})
        {
            CQvnDate stepped = from;
            for (int i = 1; i <= 1500; ++i)
            {
                sign > 0 ? stepped.IncDay() : stepped.DecDay();
                if (i % 7 != 0 && i != 1 && i != 1500)
                    continue;
                CQvnDate shifted = from;
                shifted.AddToDay(sign * i);
                ASSERT_EQ(shifted, stepped) << Text(from) << " + " << sign * i;
                ASSERT_TRUE(shifted.Day() >= 1 && shifted.Day() <= shifted.GetMonthTotalDays())
                    << Text(from) << " + " << sign * i;
            }
        }
    }
}

// Counts near the limits wrap the 16-bit year as every shift does, without
// overflowing on the way (scripts can pass any count).
TEST(QvnDateTest, ShiftsByCountsNearTheLimits)
{
    struct
    {
        int months, years;
        const char* to;
    } cases[] = {
        {0, INT32_MAX, "2011/05/15"}, {0, INT32_MIN, "2012/05/15"},     {INT32_MAX, 0, "2012/04/15"},
        {INT32_MIN, 0, "2012/05/15"}, {INT32_MIN + 1, 0, "2012/06/15"},
    };
    for (auto& c : cases)
    {
        CQvnDate d(15, 5, 2012);
        d.AddToMonth(c.months).AddToYear(c.years);
        EXPECT_EQ(Text(d), c.to) << c.months << " " << c.years;
    }
}

TEST(QvnDateTest, WeekdaysWeeksAndDayNumbers)
{
    CQvnDate d(1, 8, 2012);
    EXPECT_EQ(d.GetDayOfWeek(), 2);
    EXPECT_EQ(d.GetDayOfYear(), 214);
    EXPECT_EQ(d.ToDayNumber(), 735021);
    EXPECT_EQ(d.GetWeekOfYear(), 31);
    struct
    {
        CQvnDate date;
        int week;
    } weeks[] = {{D(1, 1, 2010), 53}, {D(7, 1, 2010), 2}, {D(4, 1, 2011), 1}, {D(31, 12, 2013), 1}};
    for (auto& w : weeks)
        EXPECT_EQ(w.date.GetWeekOfYear(), w.week) << Text(w.date);
    EXPECT_EQ(Text(CQvnDate::FromDayNumber(0)), "0000/03/01");
    EXPECT_EQ(Text(CQvnDate::FromDayNumber(60)), "0000/04/30");
    for (CQvnDate x(1, 1, 1999); x < CQvnDate(1, 1, 2003); x.IncDay())
        ASSERT_EQ(CQvnDate::FromDayNumber(x.ToDayNumber()), x) << Text(x);
}

TEST(QvnDateTest, MonthsYearsAndDifferences)
{
    struct
    {
        CQvnDate from;
        int months;
        const char* to;
    } cases[] = {{D(31, 1, 2013), 1, "2013/02/31"},
                 {D(15, 1, 2013), -1, "2012/12/15"},
                 {D(15, 1, 2013), -13, "2011/12/15"},
                 {D(15, 5, 2013), 12, "2014/05/15"}};
    for (auto& c : cases)
    {
        CQvnDate d = c.from;
        d.AddToMonth(c.months);
        EXPECT_EQ(Text(d), c.to);
    }
    EXPECT_FALSE(D(31, 2, 2013).IsValidDate());
    EXPECT_EQ(D(14, 3, 2013).DiffYears(D(15, 3, 2012)), 0);
    EXPECT_EQ(D(15, 3, 2013).DiffYears(D(15, 3, 2012)), 1);
    EXPECT_EQ(D(1, 1, 2013).DiffMonths(D(31, 12, 2012)), 1);
    EXPECT_EQ(D(1, 1, 2013).DiffDays(D(31, 12, 2012)), 1);
    CQvnDate leap(29, 2, 2012);
    leap.AddToYear(1);
    EXPECT_FALSE(leap.IsValidDate());
}

TEST(QvnDateTest, WeekdaySearchesEndOnBadInput)
{
    CQvnDate thursday(9, 8, 2012);
    thursday.ClosestWeekDay(0);
    EXPECT_EQ(Text(thursday), "2012/08/06");
    CQvnDate friday(10, 8, 2012);
    friday.ClosestWeekDay(0);
    EXPECT_EQ(Text(friday), "2012/08/13");
    CQvnDate wednesday(1, 8, 2012);
    wednesday.NextWeekDay(2);
    EXPECT_EQ(Text(wednesday), "2012/08/01");
    wednesday.NextWeekDay(6);
    EXPECT_EQ(Text(wednesday), "2012/08/05");
    wednesday.PrevWeekDay(0);
    EXPECT_EQ(Text(wednesday), "2012/07/30");
    // Weekdays out of range and dates that never reach a weekday stop at once.
    for (int w : {-1, 7, 1000})
    {
        CQvnDate d(1, 8, 2012);
        d.NextWeekDay(w).PrevWeekDay(w).ClosestWeekDay(w);
        EXPECT_EQ(Text(d), "2012/08/01");
    }
    CQvnDate odd(5, -100, 2012);
    odd.NextWeekDay(3);
    odd.ClosestWeekDay(3);
    CQvnDate far(1, 1, 2000);
    far.AddToDay(2000000000).AddToDay(-2000000000).AddWeeks(-2000000000);
    CQvnDate yearZero(1, 1, 0);
    yearZero.AddToDay(-2000000000);
    CQvnDate shifted(1, 1, 2000);
    shifted.AddToDay(3000).AddToDay(-3000);
    EXPECT_EQ(Text(shifted), "2000/01/01");
}

TEST(QvnDateTest, AssignmentAndComparisonIgnoreTheTime)
{
    setenv("TZ", "UTC", 1);
    tzset();
    CQvnDate timed(int64_t(1344277800)); // 2012-08-06 18:30 UTC
    EXPECT_EQ(Text(timed), "2012/08/06");
    EXPECT_EQ(timed.Hour(), 18);
    EXPECT_EQ(timed.Minute(), 30);
    CQvnDate plain(6, 8, 2012);
    plain = timed;
    EXPECT_EQ(plain.Hour(), 0);
    EXPECT_EQ(plain, timed);
    EXPECT_LT(D(31, 12, 2011), D(1, 1, 2012));
    EXPECT_LE(D(1, 1, 2012), D(1, 1, 2012));
}

TEST(QvnDateTest, ParseDate)
{
    CTraceCapture trace;
    struct
    {
        const char* text;
        const char* result;
    } cases[] = {{"2012/8/1", "2012/08/01"},  {"2012/08/01", "2012/08/01"}, {"/8/1", "0000/08/01"},
                 {"2013/2/31", "2013/02/31"}, {"2012/13/1", "1999/09/09"},  {"2012/0/1", "1999/09/09"},
                 {"2012/8/32", "1999/09/09"}, {"2012-8-1", "1999/09/09"},   {"2012/8/1 ", "1999/09/09"},
                 {"2012/8", "1999/09/09"}};
    for (auto& c : cases)
    {
        CQvnDate d(9, 9, 1999);
        d.ParseDate(c.text);
        EXPECT_EQ(Text(d), c.result) << c.text;
    }
    size_t errors = 0;
    for (const std::string& line : trace.Lines())
        errors += line.find("CQvnDate::ParseDate: parse error in") != std::string::npos;
    EXPECT_EQ(errors, 6u);
}

TEST(QvnDateTest, TextsFromTheTextTables)
{
    CDateTexts texts;
    CQvnDate d(1, 8, 2012);
    EXPECT_STREQ(d.GetTextDay().c_str(), "Mi\xE9rcoles");
    EXPECT_STREQ(d.GetTextMonth().c_str(), "Agosto");
    EXPECT_STREQ(d.GetTextMonthShort().c_str(), "Ago");
    EXPECT_STREQ(d.GetText().c_str(), "1 Ago 2012");
    EXPECT_STREQ(d.FormatDateTime().c_str(), "1/Ago 0:00");
    EXPECT_STREQ(CQvnDate::GetMonthText(13).c_str(), "");
}

TEST(QvnDateTest, TextVariables)
{
    CQvnTextVariables vars;
    vars[CQvEString("DAY")] = CQvEString("1");
    vars[CQvEString("MON")] = CQvEString("Aug");
    vars[CQvEString("day")] = CQvEString("lower");
    struct
    {
        const char* text;
        const char* withTable;
        const char* withoutTable;
    } cases[] = {
        {"$DAY $MON", "1 Aug", "$DAY $MON"}, {"$$ x", "$ x", "$ x"},     {"$$5", "", "$$5"}, {"$day.", "1.", "$day."},
        {"$DAY$MON", "", "$DAY$MON"},        {"end $", "end ", "end $"}, {"", "", ""},
    };
    for (auto& c : cases)
    {
        CQvEString a(c.text);
        CQvnTextVariables::Translate(a, &vars);
        EXPECT_STREQ(a.c_str(), c.withTable) << c.text;
        CQvEString b(c.text);
        CQvnTextVariables::Translate(b, nullptr);
        EXPECT_STREQ(b.c_str(), c.withoutTable) << c.text;
    }
    EXPECT_STREQ(vars.Find("mon", false), "Aug");
    EXPECT_EQ(vars.Find("nothing", true), nullptr);
    EXPECT_STREQ(vars.Find("nothing", false), "");
}
