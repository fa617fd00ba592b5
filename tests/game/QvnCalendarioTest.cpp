#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Lua/LuaTestHost.h"
#include "club/QvnEquipo.h"
#include "club/ports/QvnWorldPort.h"
#include "competitions/base/QvnCompServicios.h"
#include "core/QvEventManager.h"
#include "core/QvProperties.h"
#include "game/GameClubs.h"
#include "game/QvnCalendario.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "gamedata/QvnJObject.h"
#include "matchsim/QvnPartido.h"
#include "support/TraceCapture.h"

namespace {
class QvnCalendarioCalendarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CQvnJObject::SyncMemory();
        g_pQvnMain = &m_main;
        m_main.m_tCalendario.CreateCalendario(2012);
    }
    void TearDown() override
    {
        m_clubs.Forget(m_main);
        g_pQvnMain = nullptr;
        CQvnJObject::FreeMemory();
        CQvnJObject::SyncMemory();
    }

    CQvnCalendario& Cal() { return m_main.m_tCalendario; }
    CQvnPartido* Add(int d, int m, int y, CQvnEquipo* home, CQvnEquipo* away)
    {
        return Cal().AddPartido(CQvnDate(d, m, y), home, away, 0, CQvEString("liga_es_0"), 1);
    }
    void AdvanceTo(int d, int m, int y)
    {
        const CQvnDate target(d, m, y);
        while (Cal().GetDiaActual() < target)
            Cal().IncDay();
    }

    CGameClubs m_clubs;
    CQvnMain m_main;
};

std::string Day(const CQvnDate& d) { return std::to_string(d.Day()) + "/" + std::to_string(d.Month()); }
} // namespace

TEST_F(QvnCalendarioCalendarTest, DayIndexOfTheSeason)
{
    struct
    {
        int d, m, y, season, index;
    } cases[] = {
        {1, 8, 2012, 2012, 0},   {31, 12, 2012, 2012, 152}, {1, 1, 2013, 2012, 153},  {28, 2, 2013, 2012, 211},
        {1, 3, 2013, 2012, 213}, {31, 7, 2013, 2012, 365},  {29, 2, 2016, 2015, 212}, {1, 3, 2016, 2015, 213},
        {31, 7, 2012, 2012, 0},  {1, 8, 2013, 2012, 0},
    };
    for (const auto& c : cases)
    {
        Cal().CreateCalendario(c.season);
        EXPECT_EQ(Cal().GetDiaPartido(CQvnDate(c.d, c.m, c.y)), c.index) << c.d << "/" << c.m << "/" << c.y;
    }
}

TEST_F(QvnCalendarioCalendarTest, DatesOutsideTheSeasonAreReportedAndFiledOnTheFirstDay)
{
    CTraceCapture trace;
    EXPECT_EQ(Cal().GetDiaPartido(CQvnDate(31, 7, 2012)), 0);
    EXPECT_TRUE(trace.Contains("#\xA1"
                               "ERROR: GetDiaPartido con fecha fuera de rango 31/7/2012 (temporada=2012)"));
    EXPECT_EQ(Cal().GetDiaPartido(CQvnDate()), 0);
    EXPECT_TRUE(trace.Contains("#\xA1"
                               "ERROR: GetDiaPartido con fecha incorrecta 7/13/0"));
    EXPECT_EQ(Cal().GetDia(-1), nullptr);
    EXPECT_EQ(Cal().GetDia(366), nullptr);
}

TEST_F(QvnCalendarioCalendarTest, NewSeasonStartsOnTheFirstOfAugustWithoutFixtures)
{
    CQvnEquipo* a = m_clubs.AddTeam(m_main, 1);
    CQvnEquipo* b = m_clubs.AddTeam(m_main, 2);
    Add(10, 9, 2012, a, b);
    Cal().AddEvento(CQvnDate(2, 8, 2013), CQvEString("Sorteo"));
    CTraceCapture trace;
    Cal().CreateCalendario(2013);
    EXPECT_TRUE(trace.Contains("#>CreateCalendario 2013"));
    EXPECT_EQ(Cal().GetDiaActual(), CQvnDate(1, 8, 2013));
    EXPECT_EQ(m_clubs.LiveFixtures(), 0u) << "the old season's fixtures are destroyed";
    for (int i = 0; i < CQvnCalendario::NUM_DIAS; ++i)
        EXPECT_TRUE(Cal().GetDia(i)->empty());
    int fired = 0;
    CQvEventManager::GetEvent<CQvProperties>("Sorteo")->SubscribeFn(this, [&](const CQvProperties&) { ++fired; });
    Cal().IncDay();
    EXPECT_EQ(fired, 0) << "date events go with the season";
}

TEST_F(QvnCalendarioCalendarTest, SeasonFiresDayWeekAndMonthEventsInOrder)
{
    CLuaTestHost host;
    host.Start();
    ASSERT_EQ(host.Run(R"(
lua_log = {}
Events = {
  WeekChange = function() lua_log[#lua_log + 1] = 'W' end,
  MonthChange = function(prev, cur) lua_log[#lua_log + 1] = 'M' .. prev .. '-' .. cur end,
}

)"),
              "");
    std::vector<std::string> log;
    auto* week = CQvEventManager::GetEvent<CQvProperties>("WeekChange");
    auto* month = CQvEventManager::GetEvent<CQvProperties>("MonthChange");
    week->SubscribeFn(this, [&](const CQvProperties&) { log.push_back("W " + Day(Cal().GetDiaActual())); });
    month->SubscribeFn(this, [&](const CQvProperties& bag) {
        log.push_back("M " + std::to_string(bag.Get<int32_t>("PrevMonth")) + "-" +
                      std::to_string(bag.Get<int32_t>("CurrentMonth")));
    });
    auto* draw = Cal().AddEvento(CQvnDate(3, 9, 2012), CQvEString("Sorteo"));
    Cal().AddEvento(CQvnDate(3, 9, 2012), CQvEString("Sorteo"));
    draw->SubscribeFn(this,
                      [&](const CQvProperties& bag) { log.push_back("Sorteo " + Day(bag.Get<CQvnDate>("Day"))); });

    AdvanceTo(6, 8, 2012);
    EXPECT_EQ(log, (std::vector<std::string>{"W 6/8"}));
    AdvanceTo(3, 9, 2012);
    EXPECT_EQ(log, (std::vector<std::string>{"W 6/8", "W 13/8", "W 20/8", "W 27/8", "M 8-9", "Sorteo 3/9", "W 3/9"}))
        << "a Monday's date events fire before its week change";
    log.clear();
    AdvanceTo(1, 1, 2013);
    EXPECT_EQ(log.back(), "M 12-1") << "Tuesday 1 January changes only the month";
    EXPECT_EQ(log[log.size() - 2], "W 31/12");
    AdvanceTo(31, 7, 2013);
    EXPECT_EQ(log.back(), "W 29/7");
    EXPECT_EQ(host.Eval("tostring(Date.GetCurrent())"), "2013/07/31");
    EXPECT_EQ(host.Eval("lua_log[1]"), "W");
    EXPECT_EQ(host.Eval("lua_log[5]"), "M8-9");
    EXPECT_EQ(host.Eval("lua_log[#lua_log]"), "W");
    EXPECT_EQ(host.ErrorCount(), 0u) << (CLuaTestHost::Output().empty() ? "" : CLuaTestHost::Output()[0]);

    // The season's last day does not advance.
    Cal().IncDay();
    EXPECT_EQ(Cal().GetDiaActual(), CQvnDate(31, 7, 2013));
    week->Unsubscribe(this);
    month->Unsubscribe(this);
    draw->Unsubscribe(this);
}

TEST_F(QvnCalendarioCalendarTest, ComputerMatchesArePlayedFirst)
{
    CQvnEquipo* a = m_clubs.AddTeam(m_main, 1);
    CQvnEquipo* b = m_clubs.AddTeam(m_main, 2);
    CQvnEquipo* human = m_clubs.AddTeam(m_main, 3);
    CQvnEquipo* c = m_clubs.AddTeam(m_main, 4);
    CQvnEquipo* d = m_clubs.AddTeam(m_main, 5);
    CQvnEquipo* e = m_clubs.AddTeam(m_main, 6);
    CQvnUser user;
    ASSERT_TRUE(user.SetEquipo(human));
    CQvnPartido* first = Add(2, 8, 2012, a, b);
    CQvnPartido* humanMatch = Add(2, 8, 2012, c, human);
    CQvnPartido* last = Add(2, 8, 2012, d, e);
    Cal().IncDay();
    EXPECT_EQ(*Cal().GetDia(1), (CQvnCalendario::TListaPartidos{first, last, humanMatch}));
    EXPECT_EQ(Cal().GetNextPartidoDelDia(), first);
    Cal().IncPartidoDia();
    Cal().IncPartidoDia();
    EXPECT_EQ(Cal().GetNextPartidoDelDia(), humanMatch);
    Cal().IncPartidoDia();
    EXPECT_EQ(Cal().GetNextPartidoDelDia(), nullptr);
}

TEST_F(QvnCalendarioCalendarTest, NextFixtureSearchMovesTheCallersDate)
{
    CQvnEquipo* a = m_clubs.AddTeam(m_main, 1);
    CQvnEquipo* b = m_clubs.AddTeam(m_main, 2);
    CQvnPartido* p = Add(13, 8, 2012, b, a);
    CQvnDate date(10, 8, 2012);
    EXPECT_EQ(Cal().GetNextPartido(a, date), p);
    EXPECT_EQ(date, CQvnDate(14, 8, 2012));

    CQvnDate again(10, 8, 2012);
    EXPECT_EQ(Cal().GetNextPartido(a, again), p);
    EXPECT_EQ(again, CQvnDate(14, 8, 2012)) << "answered from the memo, moved as the search moved it";

    CQvnDate none(10, 8, 2012);
    EXPECT_EQ(Cal().GetNextPartido(nullptr, none), nullptr);
    EXPECT_EQ(none, CQvnDate(10, 8, 2012));

    CQvnDate invalid;
    EXPECT_EQ(Cal().GetNextPartido(b, invalid), p);
    EXPECT_EQ(invalid, CQvnDate(14, 8, 2012)) << "searched from the current date";

    CQvnDate after(14, 8, 2012);
    EXPECT_EQ(Cal().GetNextPartido(a, after), nullptr);
    EXPECT_EQ(after, CQvnDate(1, 8, 2013));
}

TEST_F(QvnCalendarioCalendarTest, MemoNeverHandsOutARemovedFixture)
{
    CQvnEquipo* a = m_clubs.AddTeam(m_main, 1);
    CQvnEquipo* b = m_clubs.AddTeam(m_main, 2);
    CQvnPartido* early = Add(13, 8, 2012, a, b);
    CQvnDate date(10, 8, 2012);
    ASSERT_EQ(Cal().GetNextPartido(a, date), early);
    Cal().RemovePartido(early);
    date = CQvnDate(10, 8, 2012);
    EXPECT_EQ(Cal().GetNextPartido(a, date), nullptr);

    CQvnPartido* added = Add(12, 8, 2012, b, a);
    date = CQvnDate(10, 8, 2012);
    EXPECT_EQ(Cal().GetNextPartido(a, date), added) << "a fixture filed later is found";
}

TEST_F(QvnCalendarioCalendarTest, DaysTillNextFixture)
{
    CQvnEquipo* a = m_clubs.AddTeam(m_main, 1);
    CQvnEquipo* b = m_clubs.AddTeam(m_main, 2);
    Add(10, 8, 2012, a, b);
    Add(13, 8, 2012, a, b);
    struct
    {
        int d, m, y;
        int days;
        CQvnDate end;
    } cases[] = {
        {12, 8, 2012, 0, CQvnDate(13, 8, 2012)},
        {11, 8, 2012, 1, CQvnDate(13, 8, 2012)},
        {10, 8, 2012, 2, CQvnDate(13, 8, 2012)}, // the fixture of the day itself is not counted
        // 351 days to 31 July: the slot of 29 February 2013 is no day
        {14, 8, 2012, 350, CQvnDate(31, 7, 2013)},
        {31, 7, 2013, -1, CQvnDate(31, 7, 2013)},
    };
    for (const auto& c : cases)
    {
        CQvnDate date(c.d, c.m, c.y);
        EXPECT_EQ(Cal().GetDaysTillNextPartido(a, date), c.days) << c.d << "/" << c.m;
        EXPECT_EQ(date, c.end) << c.d << "/" << c.m;
    }
    CQvnDate date(1, 8, 2012);
    EXPECT_EQ(Cal().GetDaysTillNextPartido(nullptr, date), 0);
}

TEST_F(QvnCalendarioCalendarTest, WeeksOfTheSeason)
{
    struct
    {
        int d, m, y, week;
    } cases[] = {
        {1, 8, 2012, 0},  {5, 8, 2012, 0},   {6, 8, 2012, 1},   {31, 12, 2012, 22}, {6, 1, 2013, 22},
        {7, 1, 2013, 23}, {28, 7, 2013, 51}, {29, 7, 2013, 52}, {31, 7, 2013, 52},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cal().GetSemana(CQvnDate(c.d, c.m, c.y)), c.week) << c.d << "/" << c.m << "/" << c.y;

    // A season whose 1 January lies in the last week of December.
    Cal().CreateCalendario(2011);
    EXPECT_EQ(Cal().GetSemana(CQvnDate(31, 12, 2011)), 21);
    EXPECT_EQ(Cal().GetSemana(CQvnDate(1, 1, 2012)), 21);
    EXPECT_EQ(Cal().GetSemana(CQvnDate(2, 1, 2012)), 22);
    EXPECT_EQ(Cal().GetSemana(CQvnDate(31, 7, 2012)), 52);

    // The current week, kept between reads, follows every day and season.
    for (int temporada : {2012, 2011})
    {
        Cal().CreateCalendario(temporada);
        for (int dia = 0; dia < 364; ++dia)
        {
            ASSERT_EQ(Cal().GetSemanaActual(), Cal().GetSemana(Cal().GetDiaActual())) << temporada << " " << dia;
            ASSERT_EQ(Cal().GetSemanaActual(), Cal().GetSemana(Cal().GetDiaActual()));
            Cal().IncDay();
        }
    }
}

TEST_F(QvnCalendarioCalendarTest, TotalWeeks)
{
    EXPECT_EQ(Cal().GetTotalSemanas(), 49) << "a season without fixtures";
    CQvnEquipo* a = m_clubs.AddTeam(m_main, 1);
    CQvnEquipo* b = m_clubs.AddTeam(m_main, 2);
    Add(20, 8, 2012, a, b);
    Add(28, 7, 2013, b, a);
    EXPECT_EQ(Cal().GetTotalSemanas(), 51 - 3 + 1);
}

TEST_F(QvnCalendarioCalendarTest, SaveAndLoadKeepFixturesAndTheDaysIndex)
{
    CQvnEquipo* a = m_clubs.AddTeam(m_main, 1);
    CQvnEquipo* b = m_clubs.AddTeam(m_main, 2);
    CQvnEquipo* c = m_clubs.AddTeam(m_main, 3);
    CQvnPartido* p1 = Add(2, 8, 2012, a, b);
    CQvnPartido* p2 = Add(2, 8, 2012, b, c);
    CQvnPartido* p3 = Add(2, 8, 2012, c, a);
    CQvnPartido* p4 = Add(30, 7, 2013, a, c);
    Cal().IncDay();
    for (int i = 0; i < 3; ++i)
        Cal().IncPartidoDia();
    for (CQvnPartido* p : {p1, p2, p3})
        p->SetEstado(CQvnPartido::ESTADO_JUGADO, false);

    CQvnJObject node;
    Cal().Save(&node);
    EXPECT_EQ(node.GetChild("npartidodia")->GetUInt(), 3u);
    EXPECT_EQ(node.GetChild("temporada")->GetUInt(), 2012u);

    CQvnCalendario loaded;
    loaded.Load(&node);
    EXPECT_EQ(loaded.GetTemporada(), 2012);
    EXPECT_EQ(loaded.GetDiaActual(), CQvnDate(2, 8, 2012));
    EXPECT_EQ(loaded.GetPartidoDia(), 3) << "the stored index is kept";
    EXPECT_EQ(*loaded.GetDia(1), (CQvnCalendario::TListaPartidos{p1, p2, p3}));
    EXPECT_EQ(*loaded.GetDia(364), (CQvnCalendario::TListaPartidos{p4}));

    // Saved on a manager's match day: the day loop has counted his fixture,
    // which waits unplayed for his screen; the loaded game offers it again.
    p3->SetEstado(0, false);
    CQvnJObject waiting;
    Cal().Save(&waiting);
    CQvnCalendario resumed;
    resumed.Load(&waiting);
    EXPECT_EQ(resumed.GetPartidoDia(), 2);
    EXPECT_EQ(resumed.GetNextPartidoDelDia(), p3);

    CQvnJObject zero;
    Cal().Save(&zero);
    zero.GetChild("npartidodia")->SetUInt(0);
    CQvnCalendario fresh;
    fresh.Load(&zero);
    EXPECT_EQ(fresh.GetNextPartidoDelDia(), p1) << "a day saved before its first fixture still plays it";

    // The loaded calendar must not destroy what it shares with the first.
    for (int i = 0; i < CQvnCalendario::NUM_DIAS; ++i)
    {
        loaded.GetDia(i)->clear();
        resumed.GetDia(i)->clear();
        fresh.GetDia(i)->clear();
    }
}

TEST_F(QvnCalendarioCalendarTest, DamagedSavesLoseOnlyWhatIsDamaged)
{
    CQvnEquipo* a = m_clubs.AddTeam(m_main, 1);
    CQvnEquipo* b = m_clubs.AddTeam(m_main, 2);
    CQvnPartido* p = Add(3, 8, 2012, a, b);
    CQvnJObject node;
    Cal().Save(&node);
    node.GetChild("dias")->GetItem(2)->GetItem(1)->SetUInt(999); // no such fixture
    node.GetChild("dias")->GetItem(500)->GetItem(0)->SetUInt(0); // no such day
    node.GetChild("dia_actual")->SetUInt(5);                     // not a date

    CTraceCapture trace;
    CQvnCalendario loaded;
    loaded.Load(&node);
    EXPECT_EQ(*loaded.GetDia(2), (CQvnCalendario::TListaPartidos{p}));
    EXPECT_TRUE(trace.Contains("#!ERROR: [Calendario] el partido 999 del dia 2 no existe; se ignora"));
    EXPECT_FALSE(loaded.GetDiaActual().IsValidDate());
    loaded.GetDia(2)->clear();
}

TEST_F(QvnCalendarioCalendarTest, FilesRealClubsFixtures)
{
    {
        CQvnEquipo a(21), b(22), human(23);
        for (CQvnEquipo* t : {&a, &b, &human})
            m_main.m_mapEquipos[t->m_iId] = t;
        CQvnUser user;
        ASSERT_TRUE(user.SetEquipo(&human));
        EXPECT_EQ(human.m_pUser, &user);

        CQvnPartido* mine = Add(2, 8, 2012, &human, &a);
        CQvnPartido* theirs = Add(2, 8, 2012, &a, &b);
        ASSERT_NE(mine, nullptr);
        EXPECT_EQ(mine->GetEquipoLocalId(), 23);
        EXPECT_EQ(theirs->GetFecha(), CQvnDate(2, 8, 2012));
        Cal().IncDay();
        EXPECT_EQ(*Cal().GetDia(1), (CQvnCalendario::TListaPartidos{theirs, mine}));
        CQvnDate date(1, 8, 2012);
        EXPECT_EQ(Cal().GetNextPartido(&b, date), theirs);

        CQvnJObject node;
        Cal().Save(&node);
        CQvnCalendario loaded;
        loaded.Load(&node);
        EXPECT_EQ(*loaded.GetDia(1), (CQvnCalendario::TListaPartidos{theirs, mine}));

        // The competitions file their fixtures and date events through the
        // main object's answers, and read its date.
        CQvnPartido* cup = QvnComp::AddPartido(CQvnDate(5, 9, 2012), &b, &human, 0, "copa_es", 1);
        EXPECT_EQ(*Cal().GetDia(35), (CQvnCalendario::TListaPartidos{cup}));
        QvnComp::Host().RegistrarEventoDia(CQvnDate(3, 8, 2012), "SorteoCopa");
        int draws = 0;
        CQvEventManager::GetEvent<CQvProperties>("SorteoCopa")->SubscribeFn(this, [&](const CQvProperties&) {
            ++draws;
        });
        Cal().IncDay();
        EXPECT_EQ(draws, 1);
        EXPECT_EQ(QvnComp::GetFechaActual(), CQvnDate(3, 8, 2012));
        EXPECT_EQ(QvnComp::Host().GetCurrentEquipo(), nullptr);
        m_main.m_vecUsers.push_back(&user);
        EXPECT_EQ(QvnComp::Host().GetCurrentEquipo(), &human);
        EXPECT_EQ(QvnWorldPort().GetEquipo(22), &b);
        m_main.m_vecUsers.clear();
        for (int i = 0; i < CQvnCalendario::NUM_DIAS; ++i)
            loaded.GetDia(i)->clear();
        user.SetEquipo(nullptr);
        human.SetUser(nullptr);
        Cal().ClearTemporada();
        m_main.m_mapEquipos.clear();
    }
    CQvnPartido::ClearAll();
}

// The next-fixture search keeps every team's fixtures by day: after each
// change it must give what walking the days gives, and move the cursor alike.
TEST_F(QvnCalendarioCalendarTest, NextFixtureFollowsEveryChangeOfTheDays)
{
    {
        // One id past those kept by index.
        CQvnEquipo a(21), b(22), c(23), human(24), lejano(90000);
        std::vector<CQvnEquipo*> equipos{&a, &b, &c, &human, &lejano};
        for (CQvnEquipo* t : equipos)
            m_main.m_mapEquipos[t->m_iId] = t;
        CQvnUser user;
        ASSERT_TRUE(user.SetEquipo(&human));
        CQvnPartido* p1 = Add(13, 8, 2012, &a, &b);
        CQvnPartido* p2 = Add(20, 8, 2012, &b, &c);
        Add(2, 3, 2013, &c, &a);
        Add(1, 9, 2012, &lejano, &b);
        CQvnPartido* vacio = Cal().AddPartido(CQvnDate(9, 9, 2012), 0, CQvEString("copa_es"), 1);
        CQvnPartido* previo = Cal().AddPartido(CQvnDate(5, 8, 2012), 0, CQvEString("copa_es"), 1);
        CQvnPartido* otro = nullptr;
        auto andar = [this](const CQvnEquipo* t, int32_t desde) -> CQvnPartido* {
            for (int32_t i = desde; i < CQvnCalendario::NUM_DIAS; ++i)
                for (CQvnPartido* p : *Cal().GetDia(i))
                    if (p->GetEquipoLocalId() == t->m_iId || p->GetEquipoVisitanteId() == t->m_iId)
                        return p;
            return nullptr;
        };
        struct SCambio
        {
            const char* nombre;
            std::function<void()> hacer;
        } cambios[] = {
            {"nothing", [] {}},
            {"fixture filed", [&] { otro = Add(15, 8, 2012, &c, &a); }},
            {"teams given to a filed fixture",
             [&] {
                 vacio->SetEquipoLocal(&a);
                 vacio->SetEquipoVisitanteId(23);
             }},
            {"a team replaced", [&] { p2->SetEquipoLocalId(21); }},
            {"a team replaced by the far one", [&] { p2->SetEquipoVisitanteId(90000); }},
            // Before the fixture each team was last found to play next.
            {"teams given to an earlier fixture",
             [&] {
                 previo->SetEquipoLocalId(21);
                 previo->SetEquipoVisitanteId(23);
             }},
            {"fixture removed", [&] { Cal().RemovePartido(otro); }},
            {"another fixture removed", [&] { Cal().RemovePartido(p1); }},
            // A computer club's match goes before the manager's on the day.
            {"two fixtures of a team on one day",
             [&] {
                 Add(13, 8, 2012, &human, &a);
                 Add(13, 8, 2012, &c, &a);
             }},
            {"day put in another order", [&] { AdvanceTo(13, 8, 2012); }},
            {"a team's id changed", [&] { c.m_iId = 25; }},
        };
        for (const SCambio& cambio : cambios)
        {
            cambio.hacer();
            // Later days up to the fixture found are answered from what was
            // found; the last date of a change is the earliest, so that the
            // first of the next change reads past it.
            for (const CQvnDate& desde :
                 {CQvnDate(2, 8, 2012), CQvnDate(14, 8, 2012), CQvnDate(3, 3, 2013), CQvnDate(13, 8, 2012),
                  CQvnDate(16, 8, 2012), CQvnDate(10, 8, 2012), CQvnDate(12, 8, 2012), CQvnDate(1, 8, 2012)})
                for (CQvnEquipo* t : equipos)
                {
                    CQvnPartido* esperado = andar(t, Cal().GetDiaPartido(desde));
                    CQvnDate cursor = esperado ? esperado->GetFecha() : CQvnDate(31, 7, 2013);
                    cursor.IncDay();
                    CQvnDate fecha = desde;
                    EXPECT_EQ(Cal().GetNextPartido(t, fecha), esperado) << cambio.nombre << " " << t->m_iId;
                    EXPECT_EQ(fecha, cursor) << cambio.nombre << " " << t->m_iId;
                }
            // Without a cursor: from the current date.
            for (CQvnEquipo* t : equipos)
                EXPECT_EQ(Cal().GetNextPartido(t), andar(t, Cal().GetDiaPartido(Cal().GetDiaActual())))
                    << cambio.nombre << " " << t->m_iId;
        }
        c.m_iId = 23;
        user.SetEquipo(nullptr);
        human.SetUser(nullptr);
        Cal().ClearTemporada();
        m_main.m_mapEquipos.clear();
    }
    CQvnPartido::ClearAll();
}
