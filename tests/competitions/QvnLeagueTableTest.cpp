// League tables: rows, standings after a number of match weeks with their
// cache, zones, objectives and each country's tie-breaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "competitions/CompTestWorld.h"
#include "competitions/base/QvnEquipoSorter.h"
#include "competitions/base/QvnLeagueGroup.h"
#include "gamedata/QvnJObject.h"

namespace {
// A fixture of match week `week` with its final score.
CQvnPartido* Play(CQvnLeagueGroup& group, int32_t week, int32_t home, int32_t away, int32_t hg, int32_t ag,
                  bool played = true)
{
    CQvnPartido* p = CQvnPartido::Crear(CQvnDate(1, 9, 2012), home, away, 1, "liga", week);
    p->SetGoles(hg, ag);
    if (played)
    {
        p->SetEstado(5, false);
        group.RegistrarResultado(p);
    }
    if (group.m_arrJornadas.size() < static_cast<size_t>(week))
        group.m_arrJornadas.resize(static_cast<size_t>(week));
    group.m_arrJornadas[static_cast<size_t>(week - 1)].push_back(p);
    return p;
}

std::vector<int32_t> Order(const CQvnLeagueGroup& group)
{
    std::vector<int32_t> ids;
    for (const CQvnEquipo* team : group.m_vEquipos)
        ids.push_back(team->m_iId);
    return ids;
}

std::vector<int32_t> Order(const std::vector<CQvnEquipoLiga>& table)
{
    std::vector<int32_t> ids;
    for (const CQvnEquipoLiga& row : table)
        ids.push_back(row.m_pEquipo->m_iId);
    return ids;
}

std::vector<int32_t> PrevRanks(const std::vector<CQvnEquipoLiga>& table)
{
    std::vector<int32_t> ranks;
    for (const CQvnEquipoLiga& row : table)
        ranks.push_back(row.m_iPrevRank);
    return ranks;
}

enum class ESorter
{
    ESIT,
    DE,
    FRUK,
    UK2
};

CQvnEquipoSorter* Make(ESorter kind, CQvnLeagueGroup* group)
{
    switch (kind)
    {
    case ESorter::ESIT: return new CQvnCompareLigaESIT(group);
    case ESorter::DE: return new CQvnCompareLigaDE(group);
    case ESorter::FRUK: return new CQvnCompareLigaFRUK(group);
    case ESorter::UK2: return new CQvnCompareLigaUK2(group);
    }
    return nullptr;
}

struct SResult
{
    int32_t week, home, away, hg, ag;
};

struct STieBreakCase
{
    const char* name;
    int32_t teams;
    std::vector<SResult> results;
    ESorter sorter;
    std::vector<int32_t> expected;
};
} // namespace

TEST(QvnLeagueTableTest, ResultUpdatesBothRows)
{
    CCompTestWorld world;
    CQvnLeagueGroup group(world.AddEquipos(1, 2), nullptr, 0, 0);
    Play(group, 1, 1, 2, 3, 1);
    const CQvnEquipoLiga home = *group.GetEquipoLiga(world.Equipo(1));
    const CQvnEquipoLiga away = *group.GetEquipoLiga(world.Equipo(2));
    EXPECT_EQ((std::vector<int32_t>{home.m_iPuntos, home.m_iJugados, home.m_iGanados, home.m_iGolesFavor,
                                    home.m_iGolesContra}),
              (std::vector<int32_t>{3, 1, 1, 3, 1}));
    EXPECT_EQ((std::vector<int32_t>{away.m_iPuntos, away.m_iPerdidos, away.m_iGolesFavor, away.m_iGolesContra}),
              (std::vector<int32_t>{0, 1, 1, 3}));
    Play(group, 2, 2, 1, 2, 2);
    EXPECT_EQ(group.GetEquipoLiga(world.Equipo(1))->m_iPuntos, 4);
    EXPECT_EQ(group.GetEquipoLiga(world.Equipo(2))->m_iEmpatados, 1);
    EXPECT_FALSE(group.GetEquipoLiga(world.AddEquipo(50)).has_value());
}

TEST(QvnLeagueTableTest, TieBreaksFollowEachCountrysOrder)
{
    // Teams 1 = A, 2 = B, 3 = C, 4 = D. Meetings in weeks 1..3 count as the
    // first half of a six-week season, weeks 4..6 as the second.
    const std::vector<SResult> h2hAgainstGoalDiff = {
        {1, 1, 2, 2, 0}, {4, 2, 1, 1, 0}, {2, 3, 1, 4, 0}, {3, 3, 2, 1, 0}};
    const std::vector<SResult> h2hLevel = {{1, 1, 2, 1, 0}, {4, 2, 1, 1, 0}, {2, 3, 1, 0, 3}, {3, 3, 2, 0, 1}};
    // A 4-0 B, B 1-0 C, C 1-0 A, and each of them beats D.
    const std::vector<SResult> threeLevel = {{1, 1, 2, 4, 0}, {2, 2, 3, 1, 0}, {3, 3, 1, 1, 0},
                                             {1, 3, 4, 1, 0}, {2, 1, 4, 1, 0}, {3, 2, 4, 6, 0}};
    // A, B and C on 3 points and level goal difference; C scored more; A and
    // B level on goals for too, and B won their meeting.
    const std::vector<SResult> levelAll = {{1, 1, 2, 0, 1}, {2, 1, 3, 2, 1}, {3, 3, 2, 2, 1}};
    // DE: A, B and D on 3 points; A best overall though B won the meeting.
    const std::vector<SResult> deGoalDiff = {{1, 1, 2, 0, 1}, {2, 1, 3, 5, 0}, {3, 2, 4, 0, 1}};
    // DE: A, B and D on 3 points; A and B level on goal difference and goals
    // for; their mini-league goal difference decides.
    const std::vector<SResult> deMini = {{1, 1, 2, 2, 1}, {2, 4, 1, 1, 0}, {2, 2, 3, 1, 0}};
    // DE: A and B level on all of these and on the mini-league; B scored
    // more away goals.
    const std::vector<SResult> deAway = {{1, 1, 2, 1, 1}, {2, 1, 3, 2, 0}, {3, 3, 2, 0, 2}};
    // A and B level on points; only the last meeting of the first half
    // counts, and of two in one week only the first.
    const std::vector<SResult> h2hLastOfHalf = {{1, 1, 2, 3, 0}, {2, 2, 1, 1, 0}};
    const std::vector<SResult> h2hFirstOfWeek = {{1, 1, 2, 1, 0}, {1, 1, 2, 0, 3}};
    const STieBreakCase cases[] = {
        {"ESIT head-to-head before goal difference", 3, h2hAgainstGoalDiff, ESorter::ESIT, {3, 1, 2}},
        {"ESIT head-to-head: last meeting of a half", 3, h2hLastOfHalf, ESorter::ESIT, {2, 1, 3}},
        {"ESIT head-to-head: first meeting of a week", 3, h2hFirstOfWeek, ESorter::ESIT, {1, 2, 3}},
        {"FRUK goal difference", 3, h2hAgainstGoalDiff, ESorter::FRUK, {3, 2, 1}},
        {"ESIT level head-to-head: goal difference", 3, h2hLevel, ESorter::ESIT, {1, 2, 3}},
        {"ESIT three level: mini-league", 4, threeLevel, ESorter::ESIT, {1, 3, 2, 4}},
        {"FRUK three level: goal difference", 4, threeLevel, ESorter::FRUK, {1, 2, 3, 4}},
        {"FRUK all level: lower id", 3, levelAll, ESorter::FRUK, {3, 1, 2}},
        {"UK2 all level: head-to-head", 3, levelAll, ESorter::UK2, {3, 2, 1}},
        {"DE goal difference before head-to-head", 4, deGoalDiff, ESorter::DE, {1, 4, 2, 3}},
        {"DE mini-league after goals for", 4, deMini, ESorter::DE, {4, 1, 2, 3}},
        {"DE away goals", 3, deAway, ESorter::DE, {2, 1, 3}},
    };
    for (const STieBreakCase& c : cases)
    {
        CCompTestWorld world;
        auto teams = world.AddEquipos(1, c.teams);
        CQvnLeagueGroup group(teams, nullptr, 0, 0);
        group.m_arrJornadas.assign(6, {});
        group.SetSorter(Make(c.sorter, &group));
        for (const SResult& r : c.results)
            Play(group, r.week, r.home, r.away, r.hg, r.ag);
        group.Sort();
        EXPECT_EQ(Order(group), c.expected) << c.name;
    }
}

TEST(QvnLeagueTableTest, MiniLeagueCountsOnlyFullyPlayedWeeks)
{
    CCompTestWorld world;
    CQvnLeagueGroup group(world.AddEquipos(1, 4), nullptr, 0, 0);
    group.m_arrJornadas.assign(6, {});
    group.SetSorter(new CQvnCompareLigaESIT(&group));
    Play(group, 1, 1, 2, 4, 0);
    Play(group, 1, 3, 4, 1, 0);
    Play(group, 2, 2, 3, 1, 0);
    Play(group, 2, 1, 4, 1, 0);
    // Week 3 is still open: C 1-0 A counts in the table, not in the mini-league.
    Play(group, 3, 3, 1, 1, 0);
    Play(group, 3, 2, 4, 0, 0, false);
    group.Sort();
    // Points: A 6, C 6, B 3. Mini-league of A and C... only a run of two:
    // head-to-head (C won) puts C first.
    EXPECT_EQ(Order(group), (std::vector<int32_t>{3, 1, 2, 4}));

    // Three teams level on points. Week 3 is open, so C's 5-0 over A stays
    // out of the mini-league: A +4, C -1, B -3 (with it C would lead).
    CQvnLeagueGroup three(world.AddEquipos(11, 3), nullptr, 0, 0);
    three.m_arrJornadas.assign(6, {});
    three.SetSorter(new CQvnCompareLigaESIT(&three));
    Play(three, 1, 11, 12, 4, 0);
    Play(three, 2, 12, 13, 1, 0);
    Play(three, 3, 13, 11, 5, 0);
    Play(three, 3, 12, 11, 0, 0, false);
    three.Sort();
    EXPECT_EQ(Order(three), (std::vector<int32_t>{11, 13, 12}));
}

TEST(QvnLeagueTableTest, StandingsReplayTheWeeksWithACache)
{
    CCompTestWorld world;
    // Names out of id order: the table before any week is by name.
    world.AddEquipo(1, "Delta");
    world.AddEquipo(2, "Alfa");
    world.AddEquipo(3, "Charlie");
    world.AddEquipo(4, "Bravo");
    CQvnLeagueGroup group({world.Equipo(1), world.Equipo(2), world.Equipo(3), world.Equipo(4)},
                          new CQvnCompareLigaFRUK(nullptr), 0, 0);
    group.SetSorter(new CQvnCompareLigaFRUK(&group));
    ASSERT_EQ(group.GetNumJornadas(), 6u);
    Play(group, 1, 1, 2, 0, 1);
    Play(group, 1, 3, 4, 2, 0);
    Play(group, 2, 1, 3, 3, 0);
    Play(group, 2, 2, 4, 0, 0);
    CQvnPartido* open = Play(group, 3, 1, 4, 0, 0, false);
    Play(group, 3, 2, 3, 1, 1);

    auto t0 = group.GetClasificacion(0);
    EXPECT_EQ(Order(t0), (std::vector<int32_t>{2, 4, 3, 1}));
    EXPECT_EQ(PrevRanks(t0), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(t0[0].m_iPuntos, 0);
    EXPECT_EQ(group.m_iJornadaClasificacion, 0);

    auto t1 = group.GetClasificacion(1);
    EXPECT_EQ(Order(t1), (std::vector<int32_t>{3, 2, 1, 4}));
    EXPECT_EQ(PrevRanks(t1), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(group.m_iJornadaClasificacion, 1);

    // After week 2: 2 (4 pts, +1), 1 (3, +2), 3 (3, -1), 4 (1, -2); after
    // week 1 they stood 1st, 2nd, 0th and 3rd.
    auto t2 = group.GetClasificacion(2);
    EXPECT_EQ(Order(t2), (std::vector<int32_t>{2, 1, 3, 4}));
    EXPECT_EQ(PrevRanks(t2), (std::vector<int32_t>{1, 2, 0, 3}));
    EXPECT_EQ(group.m_iJornadaClasificacion, 2);
    EXPECT_EQ(group.GetPosicion(world.Equipo(3), 2), 2);
    EXPECT_EQ(group.GetEquipoLigaPos(0, 2).m_pEquipo, world.Equipo(2));

    // Week 3 has an unplayed fixture: answered, not cached.
    auto t3 = group.GetClasificacion(3);
    EXPECT_EQ(group.m_iJornadaClasificacion, 2);
    EXPECT_EQ(Order(group.GetClasificacion(99)), Order(t3));
    EXPECT_EQ(group.m_iJornadaClasificacion, 2);
    open->SetGoles(0, 5);
    open->SetEstado(5, false);
    // 2 (5 pts), 4 (4, +3), 3 (4, -1), 1 (3).
    EXPECT_EQ(Order(group.GetClasificacion(3)), (std::vector<int32_t>{2, 4, 3, 1}));
    EXPECT_EQ(group.m_iJornadaClasificacion, 3);
}

// The standings after the last week book every result as the live table
// did, also with a fixture against an outsider and with a team the host
// does not find by its id.
TEST(QvnLeagueTableTest, StandingsReplayBookResultsAsTheLiveTable)
{
    // A 4-0 B, B 1-0 C, C 1-0 A and each of them beats D: three level on points.
    const std::vector<SResult> results = {{1, 1, 2, 4, 0}, {2, 2, 3, 1, 0}, {3, 3, 1, 1, 0}, {1, 3, 4, 1, 0},
                                          {2, 1, 4, 1, 0}, {3, 2, 4, 6, 0}, {2, 1, 50, 2, 0}};
    for (ESorter kind : {ESorter::ESIT, ESorter::DE, ESorter::FRUK, ESorter::UK2})
        for (bool stray : {false, true})
        {
            SCOPED_TRACE(static_cast<int>(kind) * 2 + stray);
            CCompTestWorld world;
            std::vector<CQvnEquipo*> teams = world.AddEquipos(1, 4);
            CQvnEquipo outsider(60);
            if (stray)
                teams.push_back(&outsider);
            CQvnLeagueGroup group(teams, nullptr, 0, 0);
            group.SetSorter(Make(kind, &group));
            for (const SResult& r : results)
                Play(group, r.week, r.home, r.away, r.hg, r.ag);
            Play(group, 3, 4, 60, 0, 3);
            group.Sort();
            const std::vector<CQvnEquipoLiga> table = group.GetClasificacion(3);
            ASSERT_EQ(Order(table), Order(group));
            for (const CQvnEquipoLiga& row : table)
            {
                const CQvnEquipoLiga live = *group.GetEquipoLiga(row.m_pEquipo);
                EXPECT_EQ((std::vector<int32_t>{row.m_iPuntos, row.m_iJugados, row.m_iGanados, row.m_iEmpatados,
                                                row.m_iPerdidos, row.m_iGolesFavor, row.m_iGolesContra}),
                          (std::vector<int32_t>{live.m_iPuntos, live.m_iJugados, live.m_iGanados, live.m_iEmpatados,
                                                live.m_iPerdidos, live.m_iGolesFavor, live.m_iGolesContra}))
                    << row.m_pEquipo->m_iId;
            }
        }
}

TEST(QvnLeagueTableTest, ZonesAndObjectivesOfPositions)
{
    CCompTestWorld world;
    CQvnLeagueGroup group(world.AddEquipos(1, 20), nullptr, 0, 0);
    group.m_mapZonas = {{ZONE_Upper_0, 1}, {ZONE_Upper_1, 3}, {ZONE_Lower_0, 2}, {ZONE_Lower_1, 1}};
    group.CompletarZonas();
    const std::pair<int32_t, int32_t> zones[] = {{0, 1}, {1, 2}, {3, 2}, {4, 0}, {16, 0}, {17, 3}, {18, 4}, {19, 4}};
    for (const auto& [pos, zone] : zones)
        EXPECT_EQ(group.GetZona(pos), zone) << pos;

    group.m_mapObjetivos = {
        {E_OBJ_GANAR_LIGA, 1}, {E_OBJ_CLASIFICAR_COPA, 4}, {E_OBJ_CLASIFICAR_UEFA, 6}, {E_OBJ_PERMANENCIA, 17}};
    const std::pair<int32_t, int32_t> objectives[] = {{0, 0}, {3, 1}, {5, 2}, {10, 5}, {17, 5}, {19, 5}};
    for (const auto& [pos, objective] : objectives)
        EXPECT_EQ(group.GetObjetivo(pos), objective) << pos;
    group.m_mapObjetivos[E_OBJ_ZONA_TRANQUILA] = 12;
    EXPECT_EQ(group.GetObjetivo(10), 4);

    EXPECT_EQ(CQvnLeagueGroup::GetZonaFromNombre("lower_1"), ZONE_Lower_1);
    EXPECT_EQ(CQvnLeagueGroup::GetZonaFromNombre("Lower_1"), ZONE_None);
    EXPECT_EQ(CQvnLeagueGroup::GetObjetivoFromNombre("permanencia"), E_OBJ_PERMANENCIA);
    EXPECT_EQ(CQvnLeagueGroup::GetObjetivoFromNombre("descenso"), E_OBJ_ZONA_TRANQUILA);
}

// A group whose zones were never completed answers "none" with a trace
// line instead of failing.
TEST(QvnLeagueTableTest, GroupWithoutZonesAnswersNone)
{
    CCompTestWorld world;
    CQvnLeagueGroup group(world.AddEquipos(1, 4), nullptr, 1, 0);
    EXPECT_EQ(group.GetZona(3), ZONE_None);
}

TEST(QvnLeagueTableTest, SaveAndLoadKeepRowsAndWeeks)
{
    CCompTestWorld world;
    world.AddEquipos(1, 4);
    CQvnLeagueGroup group({world.Equipo(3), world.Equipo(1), world.Equipo(4), world.Equipo(2)}, nullptr, 1, 2);
    Play(group, 1, 3, 1, 2, 0);
    Play(group, 1, 4, 2, 1, 1);
    Play(group, 2, 1, 4, 0, 3, false);
    CQvnJParam root;
    group.Save(&root);
    EXPECT_EQ(root.GetChild("eq")->GetNumChildren(), 4u);

    CQvnLeagueGroup loaded;
    loaded.Load(&root);
    EXPECT_EQ(loaded.m_iDivision, 1);
    EXPECT_EQ(loaded.m_iGroup, 2);
    // The saved rows are in id order, and so is the team order after loading.
    EXPECT_EQ(Order(loaded), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(loaded.GetEquipoLiga(world.Equipo(3))->m_iPuntos, 3);
    EXPECT_EQ(loaded.GetEquipoLiga(world.Equipo(2))->m_iEmpatados, 1);
    ASSERT_EQ(loaded.GetNumJornadas(), 6u);
    EXPECT_EQ(loaded.GetJornada(1).size(), 2u);
    EXPECT_EQ(loaded.GetJornada(2)[0], group.GetJornada(2)[0]);

    // Unknown teams and fixtures in the saved data are skipped.
    root.GetChild("eq")->GetItem(0)->GetChild("id")->SetUInt(77);
    root.GetChild("partidos")->GetItem(0)->GetItem(0)->SetUInt(9999);
    CQvnLeagueGroup damaged;
    damaged.Load(&root);
    EXPECT_EQ(damaged.GetNumEquipos(), 3u);
    EXPECT_EQ(damaged.GetJornada(1).size(), 1u);

    // Counts past any season's read as the most a table holds, so the
    // points and goal sums stay in range.
    CQvnJObject* row = root.GetChild("eq")->GetItem(1);
    row->GetChild("goles_favor")->SetUInt(0x80000000u);
    row->GetChild("goles_contra")->SetUInt(0x7fffffffu);
    row->GetChild("puntos")->SetUInt(0xffffffffu);
    CQvnLeagueGroup huge;
    huge.Load(&root);
    const std::optional<CQvnEquipoLiga> e = huge.GetEquipoLiga(world.Equipo(2));
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->m_iPuntos, 1000000);
    EXPECT_EQ(e->GetDiferencia(), 0);
}

// Nineteen teams level on points, goal difference and goals for, each
// beating the next nine: every head-to-head comparison is part of a cycle.
// Every comparator still gives each team exactly one place.
TEST(QvnLeagueTableTest, CyclicHeadToHeadStillSorts)
{
    for (ESorter kind : {ESorter::ESIT, ESorter::DE, ESorter::FRUK, ESorter::UK2})
    {
        CCompTestWorld world;
        const int32_t n = 19;
        CQvnLeagueGroup group(world.AddEquipos(1, n), nullptr, 0, 0);
        group.SetSorter(Make(kind, &group));
        int32_t week = 1;
        for (int32_t i = 0; i < n; ++i)
            for (int32_t k = 1; k <= 9; ++k)
                Play(group, 1 + (week++ % 18), 1 + i, 1 + (i + k) % n, 1, 0);
        group.Sort();
        std::vector<int32_t> order = Order(group);
        std::sort(order.begin(), order.end());
        std::vector<int32_t> all(n);
        for (int32_t i = 0; i < n; ++i)
            all[i] = i + 1;
        EXPECT_EQ(order, all);
        if (kind == ESorter::ESIT || kind == ESorter::FRUK)
        {
            EXPECT_EQ(Order(group), all);
        }
    }
}

namespace {
// The two meetings of two teams found by walking the whole calendar.
std::pair<CQvnPartido*, CQvnPartido*> MeetingsByScan(const CQvnLeagueGroup& group, int32_t ia, int32_t ib)
{
    std::pair<CQvnPartido*, CQvnPartido*> found{nullptr, nullptr};
    const size_t m = group.m_arrJornadas.size();
    for (size_t w = 0; w < m; ++w)
        for (CQvnPartido* p : group.m_arrJornadas[w])
        {
            const int32_t h = p->GetEquipoLocalId(), v = p->GetEquipoVisitanteId();
            if ((h == ia && v == ib) || (h == ib && v == ia))
            {
                (w < m / 2 ? found.first : found.second) = p;
                break;
            }
        }
    return found;
}
} // namespace

// The meetings of two teams stay those of the calendar as it is now, after
// every change of the weeks' lists or of a fixture's teams, and after a sort.
TEST(QvnLeagueTableTest, MeetingsFollowTheCalendar)
{
    CCompTestWorld world;
    std::vector<CQvnEquipo*> teams = world.AddEquipos(1, 4);
    CQvnLeagueGroup group(teams, nullptr, 0, 0);
    group.SetSorter(new CQvnCompareLigaUK2(&group));
    Play(group, 1, 1, 2, 1, 0);
    Play(group, 1, 3, 4, 2, 2);
    Play(group, 2, 1, 3, 0, 1);
    Play(group, 4, 2, 1, 3, 3);
    Play(group, 5, 4, 3, 1, 0);
    Play(group, 6, 3, 1, 0, 0);
    CQvnPartido* spare = CQvnPartido::Crear(CQvnDate(1, 9, 2012), 2, 4, 1, "liga", 3);
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"as built", [] {}},
        {"second meeting in one week", [&] { Play(group, 2, 3, 1, 5, 0); }},
        {"later meeting of the first half", [&] { Play(group, 3, 2, 1, 1, 1); }},
        {"fixture replaced in place", [&] { group.m_arrJornadas[0][0] = spare; }},
        {"teams of a fixture changed", [&] { spare->SetEquipoVisitanteId(3); }},
        {"sorted", [&] { group.Sort(); }},
        {"standings computed", [&] { group.GetClasificacion(4); }},
        {"changed after the standings", [&] { group.m_arrJornadas[1].push_back(spare); }},
        {"teams changed after a sort", [&] { spare->SetEquipoLocalId(4); }},
        {"a fixture made elsewhere", [&] { CQvnPartido::Crear(CQvnDate(1, 9, 2012), 1, 4, 1, "copa", 1); }},
        {"teams changed and set back",
         [&] {
             spare->SetEquipoLocalId(1);
             group.GetEmparejamiento(teams[0], teams[2]);
             spare->SetEquipoLocalId(4);
         }},
        {"weeks added: the halves move", [&] { group.m_arrJornadas.resize(10); }},
        {"week emptied", [&] { group.m_arrJornadas[5].clear(); }},
    };
    for (const auto& [name, step] : steps)
    {
        SCOPED_TRACE(name);
        step();
        for (int32_t a = 0; a <= 4; ++a)
            for (int32_t b = 0; b <= 4; ++b)
            {
                const CQvnEquipo* ta = a ? teams[static_cast<size_t>(a - 1)] : nullptr;
                const CQvnEquipo* tb = b ? teams[static_cast<size_t>(b - 1)] : nullptr;
                const CQvnPairing tie = group.GetEmparejamiento(ta, tb);
                const auto expected = MeetingsByScan(group, a ? a : -1, b ? b : -1);
                EXPECT_EQ(tie.m_pIda, expected.first) << a << " " << b;
                EXPECT_EQ(tie.m_pVuelta, expected.second) << a << " " << b;
            }
    }
}
