#include <gtest/gtest.h>

#include <string>

#include "../Lua/LuaTestHost.h"
#include "Lua/Lua/LuaParams.h"
#include "core/QvETranslate.h"

namespace {
struct SCase
{
    const char* expression;
    const char* expected;
};

void ExpectAll(CLuaTestHost& host, const SCase* cases, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        EXPECT_EQ(host.Eval(cases[i].expression), cases[i].expected) << cases[i].expression;
}

void InsertTexts(std::initializer_list<std::pair<const char*, const char*>> texts)
{
    CQvETranslateTable& t = CQvETranslateTable::Get();
    t.Clear();
    for (const auto& [key, text] : texts)
        t.Insert(CQvEString(key), CQvEString(text));
}
} // namespace

TEST(DateUtilsEnumsBindingTest, MembersMatchTheCalendar)
{
    CLuaTestHost host;
    host.Start();
    InsertTexts({{"DATE_MONTH_8", "Agosto"}, {"DATE_TIME_FORMAT", "$HOUR:$MIN"}});
    const SCase cases[] = {
        {"Date.New():IsValidDate()", "false"},
        {"Date.New().dayOfWeek", "7"},
        {"tostring(Date.New())", "0000/13/07"},
        {"(function() local d = Date.New(1, 8, 2012) return d.dayOfWeek .. ' ' .. d.dayOfYear .. ' ' .. "
         "d.weekOfYear .. ' ' .. d.monthTotalDays .. ' ' .. d.yearTotalDays .. ' ' .. d:ToDayNumber() .. ' ' .. "
         "tostring(d) .. ' ' .. tostring(d:IsFirstDayOfWeek()) end)()",
         "2 214 31 31 366 735021 2012/08/01 false"},
        {"Date.New(6, 8, 2012):IsFirstDayOfWeek() and Date.New(5, 8, 2012):IsLastDayOfWeek()", "true"},
        {"Date.New(1, 2, 2012) == Date.New(1, 2, 2012) and Date.New(1, 2, 2012) <= Date.New(1, 2, 2012)", "true"},
        {"Date.New(31, 12, 2011) < Date.New(1, 1, 2012) and not (Date.New(1, 1, 2012) < Date.New(31, 12, 2011))",
         "true"},
        {"(function() local d = Date.New(9, 3, 2013) return Date.FromDayNumber(d:ToDayNumber()) == d end)()", "true"},
        {"Date.New(1, 8, 2012).hour .. ' ' .. Date.New(1, 8, 2012).minute", "0 0"},
        {"Date.New(1, 8, 2012).textDateTime", "0:00"},
        {"Date.New(1, 8, 2012).textMonth", "Agosto"},
        {"Date.TextMonth(13)", ""},
        {"(function() local d = Date.New(9, 8, 2012) d:ClosestWeekDay(0) return tostring(d) end)()", "2012/08/06"},
        {"(function() local d = Date.New(1, 8, 2012) d:NextWeekDay(9) d:ClosestWeekDay(-1) return tostring(d) end)()",
         "2012/08/01"},
        {"(function() local d = Date.New(1, 8, 2012) d:NextWeekDay(6) return tostring(d) end)()", "2012/08/05"},
        {"(function() local d = Date.New(1, 8, 2012) d:AddToDay(31) d:AddWeeks(-1) d:AddToMonth(1) d:AddToYear(1) "
         "return tostring(d) end)()",
         "2013/09/25"},
        {"Date.New(15, 3, 2013):DiffYears(Date.New(15, 3, 2012)) .. ' ' .. "
         "Date.New(1, 1, 2013):DiffDays(Date.New(31, 12, 2012))",
         "1 1"},
        {"(function() local d = Date.New() d:Set(3) return tostring(d) end)()", "0000/00/03"},
        {"(function() local d = Date.New(1, 1, 2012) local c = d d:IncDay() return tostring(c) end)()", "2012/01/02"},
        {"tostring(Date.GetCurrent())", "0000/13/07"},
    };
    ExpectAll(host, cases, sizeof cases / sizeof cases[0]);
    EXPECT_NE(
        host.Run("local d = Date.New(1, 1, 2012) d.day = 3").find("Can't modify a read-only property (CQvnDate::day)"),
        std::string::npos);
    EXPECT_NE(host.Run("Date.New():Set_text('x')").find("Can't modify a read-only property (CQvnDate::text)"),
              std::string::npos);
    EXPECT_NE(host.Run("Date.Get_day(nil)").find("Null object reference (QvnWrapDate::day)"), std::string::npos);
    EXPECT_NE(host.Run("Date.New():DiffDays(nil)").find("Null object reference (QvnWrapDate::QvnWrapDate::DiffDays)"),
              std::string::npos);
    CQvETranslateTable::Get().Clear();
}

TEST(DateUtilsEnumsLibTest, MoneyDurationsAndRounding)
{
    CLuaTestHost host;
    host.Start();
    InsertTexts({{"CURRENCY_THOUSAND_SEP", "|"},
                 {"CURRENCY_SYMBOL", "E"},
                 {"TIME_HOURS", "h"},
                 {"TIME_MINUTES", "m"},
                 {"TIME_SECONDS", "s"}});
    const SCase cases[] = {
        {"utils_lib.FormatCurrency(0)", "0E"},
        {"utils_lib.FormatCurrency(999)", "999E"},
        {"utils_lib.FormatCurrency(1000)", "1|000E"},
        {"utils_lib.FormatCurrency(1234567)", "1|234|567E"},
        {"utils_lib.FormatCurrency(1000000000)", "1|000|000|000E"},
        {"utils_lib.FormatCurrency(-1500)", "-1|500E"},
        {"utils_lib.FormatCurrency(1005)", "1|005E"},
        {"utils_lib.FormatCurrency(-2^63)", "-9223372036|854|775|808E"},
        {"utils_lib.RoundCurrency(1234567)", "1230000"},
        {"utils_lib.RoundCurrency(999999)", "999000"},
        {"utils_lib.RoundCurrency(1999)", "1000"},
        {"utils_lib.RoundCurrency(999)", "0"},
        {"utils_lib.RoundCurrency(-1234567)", "-1234000"},
        {"utils_lib.FormatSeconds(59)", "59s"},
        {"utils_lib.FormatSeconds(60)", "1m 0s"},
        {"utils_lib.FormatSeconds(3599)", "59m 59s"},
        {"utils_lib.FormatSeconds(3600)", "1h 0m 0s"},
        {"utils_lib.FormatSeconds(3725)", "1h 2m 5s"},
        {"utils_lib.FormatSeconds(5400, true)", "90m 0s"},
        {"utils_lib.FormatSeconds(30, 0)", "30s"},
        {"utils_lib.FormatSeconds(-1)", "1193046h 28m 15s"},
        {"utils_lib.FormatMinutes(59)", "59m"},
        {"utils_lib.FormatMinutes(60)", "1h 0m"},
        {"utils_lib.FormatMinutes(125)", "2h 5m"},
        {"utils_lib.FormatMinutes(125, true)", "125m"},
        {"utils_lib.Round(2.5)", "3"},
        {"utils_lib.Round(-2.5)", "-3"},
        {"utils_lib.Round(2.4)", "2"},
        {"utils_lib.Round(-0.4)", "0"},
        {"utils_lib.Round(0)", "0"},
        {"utils_lib.Round(0.49999997)", "1"},
    };
    ExpectAll(host, cases, sizeof cases / sizeof cases[0]);
    CQvETranslateTable::Get().Clear();
    EXPECT_EQ(host.Eval("utils_lib.FormatCurrency(1234)"), "1234");
}

TEST(DateUtilsEnumsTest, DeclarationTextsReachTheClassWrapperUnchanged)
{
    CLuaTestHost host;
    host.Start(false);
    host.Run("require('class_wrapper') TEXTS = {} local wrap = class_wrapper.WrapEnum "
             "class_wrapper.WrapEnum = function(t) TEXTS[#TEXTS + 1] = t return wrap(t) end");
    CLuaVM::RegisterExposedFunctions();
    // The game's 47, PlayerRank, the interface's 9 (EAlign, Paint and the widgets' seven) and the
    // competitions' four.
    EXPECT_EQ(host.Eval("#TEXTS"), "61");
    std::string pais = host.Eval("TEXTS[1]");
    EXPECT_EQ(pais.rfind("E_PAIS_ES = 0, E_PAIS_IT, E_PAIS_FR, ", 0), 0u);
    EXPECT_NE(pais.find(", E_PAIS_EU, E_PAIS_SIZE"), std::string::npos);
    const SCase cases[] = {
        {"EPais.E_PAIS_SIZE", "246"},
        {"Enum.Types.EPais == EPais", "true"},
        {"QVN_MONTH.QVN_January .. ' ' .. QVN_MONTH.QVN_InvalidMonth", "1 13"},
        {"E_DEMARCACION.QVN_DEMARCACION_INDEFINIDA", "262144"},
        {"E_TIPO_EMPLEADO.E_NUM_EMPLEADOS .. E_TIPO_EMPLEADO.E_NONE .. E_TIPO_EMPLEADO.E_ALL", "567"},
        {"QVN.QVN_TIPO_COMPETICION_NUM", "9"},
        {"EResolucion.RES_SOME", "5"},
        {"eEstado.FINALIZADO", "5"},
        {"QVN_MAINEVENT.QVN_MAINEVENT_INVALIDEVENT", "20"},
        {"E_LESION.QVN_LESION_SIN_LESION", "19"},
        {"type(QvnHelp.EPais)", "table"},
    };
    ExpectAll(host, cases, sizeof cases / sizeof cases[0]);
    for (const char* text : {"QVN_January=1, QVN_February, QVN_March, QVN_April, QVN_May, QVN_June, QVN_July, "
                             "QVN_August, QVN_September, QVN_October, QVN_November, QVN_December, QVN_InvalidMonth",
                             "RES_NO_RESUELTO, RES_DIFERENCIA_GOLES, RES_GOLES_FUERA, RES_CLASIFICACION, "
                             "RES_PENALTIS, RES_SOME,"})
        EXPECT_EQ(host.Eval(std::string("(function() for _, t in ipairs(TEXTS) do if t == '") + text +
                            "' then return true end end return false end)()"),
                  "true")
            << text;
    // Every bit of the positions is its own.
    EXPECT_EQ(host.Eval("(function() local seen = 0 for _, v in pairs(E_DEMARCACION) do "
                        "if seen % (2 * v) >= v then return 'shared' end seen = seen + v end return seen end)()"),
              "524287");
    g_pLuaVM->LoadScripts("", false);
    EXPECT_EQ(host.Eval("E_PAIS_UK .. ' ' .. QVN_Monday"), "3 0");
    EXPECT_EQ(host.ErrorCount(), 0u);
}

TEST(DateUtilsEnumsTest, MissingTypesTableStillSetsTheGlobals)
{
    CLuaTestHost host;
    host.Start(false);
    host.Run("Enum.Types = nil");
    size_t before = host.ErrorCount();
    CLuaVM::RegisterExposedFunctions();
    EXPECT_EQ(host.ErrorCount() - before, 61u);
    EXPECT_EQ(host.Eval("EPais.E_PAIS_IT"), "1");
    EXPECT_EQ(host.Eval("type(QvnHelp.QVN)"), "table");
}
