// The collective-training screen over the sample world: the cards' dates, the
// plan moved onto them on entry (once, however often the screen is entered),
// the extra cards, and what each kind of card or session does dropped on a
// free or an assigned place, on a card or outside every table.
#include "screens/scr/ClubStaffWorld.h"

#include "club/QvnEntrenamientoColectivo.h"
#include "club/ports/QvnCompetitionPort.h"
#include "core/QvnPort.h"
#include "screens/scr/club/QvnScrEntrenamientoColectivo.h"

namespace {

// A club whose next match is today: no day is left to train on.
struct SMatchTodayPort : IQvnCompetitionPort
{
    int32_t GetDiasProximoPartido(CQvnEquipo*) override { return 0; }
};

class QvnScrEntrenamientoColectivoTest : public ClubStaffWorld
{
protected:
    void SetUp() override
    {
        ClubStaffWorld::SetUp();
        m_pPlan = &m_pClub->m_tEntrenamientoColectivo;
        m_pPlan->m_arrSesiones.SetCount(0);
        for (uint32_t p = 0; p < 10; ++p)
        {
            m_pPlan->m_arrFechas[p] = CQvnDate::FromDayNumber(0);
            m_pPlan->m_arrSesionesExtra[p] = false;
        }
        // Three days to train on before the next match, no extra sessions.
        m_pPlan->m_uSesionesDisponibles = 3;
        m_tToday = Main().m_tCalendario.GetDiaActual();
    }
    CQvnDate DaysAgo(int n) const
    {
        CQvnDate d = m_tToday;
        d.AddToDay(-n);
        return d;
    }
    CQvnScrEntrenamientoColectivo* Open()
    {
        m_pScreen = Enter<CQvnScrEntrenamientoColectivo>();
        return m_pScreen;
    }
    CQvnUITabla* Card(uint32_t i) const { return m_pScreen->m_arrTablasCartas[i]; }
    CQvnUITabla* PlaceTable(int32_t j) const { return m_pScreen->m_arrTablasSesiones[static_cast<uint32_t>(j)]; }
    bool Assigned(int32_t place) const { return m_pPlan->IsSesionAsignada(place); }
    bool Extra(int32_t place) const { return m_pPlan->m_arrSesionesExtra[static_cast<uint32_t>(place)]; }
    const CQvnDate& DateOf(int32_t place) const { return m_pPlan->m_arrFechas[static_cast<uint32_t>(place)]; }
    bool CardFree(uint32_t i) const { return Card(i)->GetDescriptor()->CanDrag(); }

    CQvnEntrenamientoColectivo* m_pPlan = nullptr;
    CQvnScrEntrenamientoColectivo* m_pScreen = nullptr;
    CQvnDate m_tToday;
};

} // namespace

TEST_F(QvnScrEntrenamientoColectivoTest, EntryMovesThePlanOntoTheCardsDaysThenMarksExtrasAndOnceIsEnough)
{
    // Place 0 on a card's day, 1 on a day long gone, 2 without a day, 3 beyond the days left.
    for (int32_t p : {0, 1, 2, 3})
        m_pPlan->m_arrSesiones.Append(p);
    m_pPlan->m_arrFechas[0] = DaysAgo(2);
    m_pPlan->m_arrFechas[1] = DaysAgo(20);
    m_pPlan->m_arrFechas[3] = DaysAgo(30);
    Open();
    ASSERT_EQ(m_pScreen->m_arrFechas.count, 3u);
    EXPECT_TRUE(m_pScreen->m_arrFechas[0] == DaysAgo(1)) << "yesterday first";
    EXPECT_TRUE(m_pScreen->m_arrFechas[2] == DaysAgo(3));
    EXPECT_TRUE(DateOf(0) == DaysAgo(2)) << "a place on a card's day keeps it";
    EXPECT_TRUE(DateOf(1) == DaysAgo(1)) << "the first free day";
    EXPECT_TRUE(DateOf(2) == DaysAgo(3));
    EXPECT_TRUE(Extra(3)) << "no free day left: an extra session";
    EXPECT_FALSE(Extra(0) || Extra(1) || Extra(2));
    // The extra session's card is there and used, though the club has no extra sessions of its own.
    ASSERT_EQ(m_pScreen->m_arrExtrasUsados.count, 1u);
    EXPECT_TRUE(m_pScreen->m_arrExtrasUsados[0]);
    ASSERT_EQ(m_pScreen->m_arrTablasCartas.count, 4u);
    EXPECT_FALSE(CardFree(3));
    // The normal cards oldest first, each used: the plan holds every day.
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_FALSE(CardFree(i)) << i;

    // Entered again, the plan stands as it was.
    const TQvEDArray<CQvnDate> dates = m_pPlan->m_arrFechas;
    const TQvEDArray<bool> extras = m_pPlan->m_arrSesionesExtra;
    Reenter(m_pScreen);
    for (uint32_t p = 0; p < 10; ++p)
    {
        EXPECT_TRUE(m_pPlan->m_arrFechas[p] == dates[p]) << p;
        EXPECT_EQ(m_pPlan->m_arrSesionesExtra[p], extras[p]) << p;
    }
    EXPECT_EQ(m_pScreen->m_arrExtrasUsados.count, 1u);
    EXPECT_FALSE(LuaErrors());
}

TEST_F(QvnScrEntrenamientoColectivoTest, MoreExtraSessionsThanTheClubHasGiveUsedCardsLaidOutInRows)
{
    for (int32_t p = 0; p < 5; ++p)
    {
        m_pPlan->m_arrSesiones.Append(p);
        m_pPlan->m_arrSesionesExtra[static_cast<uint32_t>(p)] = true;
    }
    Open();
    ASSERT_EQ(m_pScreen->m_arrExtrasUsados.count, 5u);
    const uint32_t n = m_pScreen->GetNumNormales();
    ASSERT_EQ(m_pScreen->m_arrTablasCartas.count, n + 5);
    for (uint32_t i = 0; i < 5; ++i)
    {
        EXPECT_FALSE(CardFree(n + i)) << i;
        EXPECT_EQ(Card(n + i)->m_vPos.x, 500.0f - static_cast<float>(i % 3) * 160.0f) << i;
    }
    EXPECT_EQ(Card(n + 2)->m_vPos.y, 686.0f);
    EXPECT_GT(Card(n + 3)->m_vPos.y, Card(n + 0)->m_vPos.y + 89.0f) << "a fourth card does not cover the first";

    // An extra session freed: the first used extra card can be played again.
    Drag(PlaceTable(2), 0, nullptr, 0);
    EXPECT_FALSE(Assigned(2));
    EXPECT_FALSE(Extra(2));
    EXPECT_TRUE(CardFree(n));
    EXPECT_FALSE(CardFree(n + 1));
    EXPECT_FALSE(LuaErrors());
}

TEST_F(QvnScrEntrenamientoColectivoTest, EachKindOfCardAndSessionDropsAsItsKindAllows)
{
    Open();
    ASSERT_EQ(m_pScreen->GetNumNormales(), 3u);
    // A normal card (the oldest day) on a free place: a session on that day; the card is used.
    ASSERT_TRUE(Drag(Card(0), 0, PlaceTable(4), 0));
    EXPECT_TRUE(Assigned(4));
    EXPECT_TRUE(DateOf(4) == DaysAgo(3));
    EXPECT_FALSE(Extra(4));
    EXPECT_FALSE(CardFree(0));
    // Another card on the assigned place: its day changes, the first card is free again.
    ASSERT_TRUE(Drag(Card(1), 0, PlaceTable(4), 0));
    EXPECT_TRUE(DateOf(4) == DaysAgo(2));
    EXPECT_TRUE(CardFree(0));
    EXPECT_FALSE(CardFree(1));

    // A session onto a free place moves there with its day.
    ASSERT_TRUE(Drag(PlaceTable(4), 0, PlaceTable(7), 0));
    EXPECT_FALSE(Assigned(4));
    EXPECT_TRUE(Assigned(7));
    EXPECT_TRUE(DateOf(7) == DaysAgo(2));
    // Onto an assigned place: only the two days change.
    ASSERT_TRUE(Drag(Card(0), 0, PlaceTable(1), 0));
    ASSERT_TRUE(Drag(PlaceTable(7), 0, PlaceTable(1), 0));
    EXPECT_TRUE(Assigned(7) && Assigned(1));
    EXPECT_TRUE(DateOf(1) == DaysAgo(2));
    EXPECT_TRUE(DateOf(7) == DaysAgo(3));

    // A normal session back on a normal card frees its place; an extra card refuses it.
    m_pPlan->m_arrSesiones.Append(9);
    m_pPlan->m_arrSesionesExtra[9] = true;
    Reenter(m_pScreen);
    const uint32_t n = m_pScreen->GetNumNormales();
    ASSERT_EQ(m_pScreen->m_arrTablasCartas.count, n + 1);
    EXPECT_FALSE(Card(n)->GetDescriptor()->CanDropOnRow(0, PlaceTable(7)->GetDescriptor()->GetRowObject(0)));
    ASSERT_TRUE(Drag(PlaceTable(7), 0, Card(2), 0));
    EXPECT_FALSE(Assigned(7));
    EXPECT_TRUE(DateOf(7) == CQvnDate::FromDayNumber(0));
    // An extra session on a normal card is refused; on an extra card it frees its place and the card.
    EXPECT_FALSE(Card(2)->GetDescriptor()->CanDropOnRow(0, PlaceTable(9)->GetDescriptor()->GetRowObject(0)));
    ASSERT_TRUE(Drag(PlaceTable(9), 0, Card(n), 0));
    EXPECT_FALSE(Assigned(9));
    EXPECT_FALSE(Extra(9));
    EXPECT_TRUE(CardFree(n));

    // The free extra card on an assigned place: nothing, and the card stays free to play.
    ASSERT_TRUE(Drag(Card(n), 0, PlaceTable(1), 0));
    EXPECT_FALSE(Extra(1));
    EXPECT_TRUE(CardFree(n));
    // On a free place: an extra session, its card used.
    ASSERT_TRUE(Drag(Card(n), 0, PlaceTable(5), 0));
    EXPECT_TRUE(Assigned(5));
    EXPECT_TRUE(Extra(5));
    EXPECT_FALSE(CardFree(n));
    // Entered again, the extra session takes no free day from the normal cards.
    Reenter(m_pScreen);
    EXPECT_TRUE(Extra(5));
    EXPECT_TRUE(DateOf(5) == CQvnDate::FromDayNumber(0));
    EXPECT_TRUE(CardFree(0) && CardFree(2)) << "the days of the oldest card and of yesterday's stay free";
    // An extra session dragged onto another place changes nothing.
    EXPECT_TRUE(Drag(PlaceTable(5), 0, PlaceTable(6), 0));
    EXPECT_TRUE(Assigned(5));
    EXPECT_FALSE(Assigned(6));
    EXPECT_FALSE(LuaErrors());
}

TEST_F(QvnScrEntrenamientoColectivoTest, WithNoDayLeftNoNormalCardIsMade)
{
    SMatchTodayPort port;
    IQvnCompetitionPort* installed = &QvnCompetitionPort();
    TQvnPort<IQvnCompetitionPort>::Set(&port);
    m_pPlan->m_uSesionesDisponibles = 0;
    m_pPlan->m_arrSesiones.Append(0);
    m_pPlan->m_arrSesionesExtra[0] = true;
    Open();
    TQvnPort<IQvnCompetitionPort>::Set(installed);
    EXPECT_EQ(m_pScreen->GetNumNormales(), 0u);
    ASSERT_EQ(m_pScreen->m_arrTablasCartas.count, 1u) << "the extra cards are still laid out";
    EXPECT_EQ(Card(0)->m_vPos.x, 500.0f);
    EXPECT_EQ(m_pScreen->m_arrTablasSesiones.count, 10u);
    EXPECT_FALSE(LuaErrors());
}

TEST_F(QvnScrEntrenamientoColectivoTest, TheFillsGetEachCardsDayWeekdayAndPlaceFromTheOldest)
{
    ASSERT_EQ(LuaRun("CARDS = {}\n"
                     "UI.TableFills.TableFillRow.CQvnUIEntrenamientoSesionDescriptor = function(r, e, f, extra, used,"
                     " day, weekday, position)\n"
                     "  if f then CARDS[position] = table.concat({tostring(extra), tostring(used), day, weekday,"
                     " position}, '|') end\n"
                     "end"),
              "");
    Open();
    const CQvnDate oldest = DaysAgo(3);
    EXPECT_EQ(LuaEval("CARDS[1]"),
              "false|false|" + std::to_string(oldest.Day()) + "|" + std::to_string(oldest.GetDayOfWeek()) + "|1");
    const CQvnDate yesterday = DaysAgo(1);
    EXPECT_EQ(LuaEval("CARDS[3]"),
              "false|false|" + std::to_string(yesterday.Day()) + "|" + std::to_string(yesterday.GetDayOfWeek()) + "|3");
    EXPECT_FALSE(LuaErrors());
}
