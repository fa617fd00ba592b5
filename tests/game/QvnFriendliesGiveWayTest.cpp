// A friendly gives way to a competition's fixture that a later draw puts on
// its day: the clubs play the competition's match, the friendly is played by
// nobody, and no club plays twice that day.
#include <gtest/gtest.h>

#include <vector>

#include "game/SeasonFigures.h"
#include "game/SeasonWorld.h"

namespace {
class QvnFriendliesGiveWayTest : public ::testing::Test
{
protected:
    CSeasonHome m_home;
};
} // namespace

TEST_F(QvnFriendliesGiveWayTest, ACupTieOnAFriendlysDayIsPlayedAndTheFriendlyIsNot)
{
    CSeasonWorld world;
    CQvnMain& main = world.Main();
    ASSERT_TRUE(world.NewGame(5150));
    // The day loop's friendlies step, as the season's start runs it.
    main.PushEvento(QVN_MAINEVENT_DO_PRETEMPORADA, nullptr, 0, 0);
    main.RunDayLoop();
    // A computer club's friendly still to come, and a tie of the cup filed on
    // its day for one of its clubs, as a draw files it.
    CQvnPartido* friendly = nullptr;
    for (int32_t i = 0; i < CQvnPartido::GetCount() && !friendly; ++i)
        if (CQvnPartido* p = CQvnPartido::Get(i);
            p && p->GetCompeticion() == "amistosa" && main.m_tCalendario.GetDiaActual() < p->GetFecha() &&
            p->GetEquipoLocalId() != CSeasonWorld::kClub && p->GetEquipoVisitanteId() != CSeasonWorld::kClub)
            friendly = p;
    ASSERT_NE(friendly, nullptr);
    const CQvnDate day = friendly->GetFecha();
    CQvnEquipo* club = friendly->GetEquipoLocal();
    // A rival of the same country with a friendly of his own that day.
    CQvnEquipo* rival = nullptr;
    for (const auto& [id, team] : main.m_mapEquipos)
        if (id != CSeasonWorld::kClub && team != club && team->m_iPais == club->m_iPais &&
            id != friendly->GetEquipoVisitanteId())
        {
            rival = team;
            break;
        }
    ASSERT_NE(rival, nullptr);
    std::vector<CQvnPartido*> friendlies;
    for (CQvnPartido* p : *main.m_tCalendario.GetMatchDay(day))
        if (p->GetCompeticion() == "amistosa" && (p->GetEquipoLocal() == club || p->GetEquipoVisitante() == club ||
                                                  p->GetEquipoLocal() == rival || p->GetEquipoVisitante() == rival))
            friendlies.push_back(p);
    ASSERT_FALSE(friendlies.empty());
    CQvnPartido* tie = main.m_tCalendario.AddPartido(day, club, rival, 0x2, CQvEString("copa_es"), 0);

    CQvnDate after = day;
    after.AddToDay(1);
    ASSERT_TRUE(world.Advance([&] { return after <= main.m_tCalendario.GetDiaActual(); }));
    EXPECT_EQ(tie->GetEstado(), CQvnPartido::ESTADO_JUGADO);
    for (const CQvnPartido* f : friendlies)
    {
        EXPECT_NE(f->GetEstado(), CQvnPartido::ESTADO_JUGADO);
        EXPECT_EQ(f->GetEquipoLocalId(), -1) << "a friendly given way names no club";
        for (const CQvnPartido* p : *main.m_tCalendario.GetMatchDay(day))
            EXPECT_NE(p, f);
    }
    const SDoubleBooked doubleBooked = DoubleBooked(PlayedInOrder());
    EXPECT_EQ(doubleBooked.count, 0) << doubleBooked.first;
}
