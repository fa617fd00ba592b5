// The offers to the manager: the draw of the clubs that call him (with a
// scripted generator: the categories each verdict tries, the foreign odds, no
// club twice, whether his club keeps him), the candidates by tier over the
// sample world, and the screen as the day loop shows it: its draw through the
// game's generator at the level read before its update, a second build that
// keeps its state, the slot filled by dragging, a move of club, staying, and
// the manager left without a club who is offered clubs again the next day.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "MarketTestWorld.h"
#include "club/QvnEquipo.h"
#include "club/QvnFinanzasEquipoJugador.h"
#include "competitions/leagues/QvnLiga.h"
#include "core/QvECrc32.h"
#include "game/QvnProfile.h"
#include "game/QvnValoracion.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/scr/QvnScrOfertasManager.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/tables/QvnUITabla.h"
#include "screens/widgets/QvnUIBoxButton.h"

namespace {

using Screen = CQvnScrOfertasManager;

std::vector<CQvnEquipo*> OfferedClubs(const TQvEDArray<CQvnEquipo*>& list) { return {list.begin(), list.end()}; }

// A generator that gives the script's values in turn and counts its draws.
struct SScript
{
    std::vector<uint32_t> values;
    size_t next = 0;
    Screen::tDraw Draw()
    {
        return [this] { return next < values.size() ? values[next++] : 0u; };
    }
};

class QvnScrOfertasManagerTest : public MarketWorld
{
protected:
    CQvnEquipo* Fake()
    {
        m_vFakes.push_back(std::make_unique<CQvnEquipo>(static_cast<int32_t>(9000 + m_vFakes.size())));
        return m_vFakes.back().get();
    }
    // The offers event of the day loop for the manager, and the screen built for it.
    void Open(CQvnUser* user)
    {
        Main().m_tScreenProperties.Set<CQvnUser*>("User", user);
        m_tScreen.RemoveAllElements(true);
        m_tScreen.Init();
        Frame();
    }
    CQvnUIMainNavButtons* Bar() { return QvnMainNavigation().m_pNavButtons; }
    bool ContinueEnabled() { return Bar() && Bar()->GetContinueButton() && Bar()->GetContinueButton()->m_bEnabled; }

    std::vector<std::unique_ptr<CQvnEquipo>> m_vFakes;
    CQvnScrOfertasManager m_tScreen;
};

} // namespace

TEST_F(QvnScrOfertasManagerTest, TheDrawTriesTheCategoriesOfEachVerdictAndOffersNoClubTwice)
{
    CQvnEquipo* up2 = Fake();
    CQvnEquipo* upA = Fake();
    CQvnEquipo* upB = Fake();
    CQvnEquipo* same = Fake();
    CQvnEquipo* upAbroad = Fake();
    CQvnEquipo* weak = Fake();
    CQvnEquipo* weakAbroadA = Fake();
    CQvnEquipo* weakAbroadB = Fake();
    struct SCase
    {
        const char* name;
        bool withClub;
        int32_t verdict;
        float valuation;
        bool noSameTier;
        std::vector<uint32_t> draws;
        std::vector<CQvnEquipo*> offered;
        bool keep;
    };
    const SCase cases[] = {
        // Objective met: an even draw brings the club two tiers up (home: 3 % 11 < 7), then twice one
        // tier up: abroad (8 % 11 >= 7), then at home (the second of two).
        {"met", true, 0, 0.0f, false, {0, 3, 0, 8, 0, 2, 1}, {up2, upAbroad, upB}, true},
        // An odd draw: no bonus; one tier up twice, the second time from what is left.
        {"met, odd", true, 0, 0.0f, false, {1, 0, 1, 0, 0}, {upB, upA}, true},
        // In between: no stronger club on an odd draw; his own tier, then the weaker one when it is used up.
        {"between", true, 1, 0.0f, false, {1, 0, 0, 0, 0}, {same, weak}, true},
        // Failed, valued highly: kept without a draw; 5 % 4 != 0 brings no same-tier club; the weaker one,
        // then his own tier.
        {"failed 0.71", true, 2, 0.71f, false, {5, 0, 0, 1, 0}, {weak, same}, true},
        // Valued 0.6: an even draw keeps him, an odd one does not. With both home lists used up, a weaker
        // club abroad.
        {"failed 0.6 even", true, 2, 0.6f, false, {2, 4, 0, 0, 0, 0, 0}, {same, weak, weakAbroadA}, true},
        {"failed 0.6 odd", true, 2, 0.6f, false, {3, 1, 0, 0, 0, 0}, {weak, same}, false},
        {"failed 0.4", true, 2, 0.4f, false, {1, 0, 0, 0, 0}, {weak, same}, false},
        // Without a club nobody keeps him, however he is valued (the draw is still taken).
        {"no club", false, 0, 0.9f, true, {0, 1, 0, 0, 1}, {weak, weakAbroadB}, false},
    };
    for (const SCase& c : cases)
    {
        Screen::SCandidates lists;
        lists.home[Screen::CAT_STRONGER_2].Append(up2);
        lists.home[Screen::CAT_STRONGER].Append(upA);
        lists.home[Screen::CAT_STRONGER].Append(upB);
        lists.foreign[Screen::CAT_STRONGER].Append(upAbroad);
        if (!c.noSameTier)
            lists.home[Screen::CAT_SAME].Append(same);
        lists.home[Screen::CAT_WEAKER].Append(weak);
        lists.foreign[Screen::CAT_WEAKER].Append(weakAbroadA);
        lists.foreign[Screen::CAT_WEAKER].Append(weakAbroadB);
        SScript script{c.draws};
        TQvEDArray<CQvnEquipo*> offered;
        const bool keep = Screen::DrawOffers(lists, c.withClub, c.verdict, c.valuation, script.Draw(), offered);
        EXPECT_EQ(OfferedClubs(offered), c.offered) << c.name;
        EXPECT_EQ(keep, c.keep) << c.name;
        EXPECT_EQ(script.next, c.draws.size()) << c.name << ": every scripted draw taken, no more";
        offered.Free();
    }
}

TEST_F(QvnScrOfertasManagerTest, CandidatesAreComputerClubsByTheirTierAgainstTheTarget)
{
    CQvnEquipo* mine = Club();
    const float level = 4.3f;
    Screen::SCandidates lists;
    Screen::BuildCandidates(mine, level, lists);
    const int32_t offsets[Screen::NUM_CATEGORIES] = {0, 1, -1, -2};
    size_t total = 0;
    for (uint32_t c = 0; c < Screen::NUM_CATEGORIES; ++c)
        for (bool home : {true, false})
            for (CQvnEquipo* club : home ? lists.home[c] : lists.foreign[c])
            {
                ++total;
                EXPECT_NE(club, mine);
                EXPECT_EQ(club->GetUser(), nullptr);
                EXPECT_EQ(club->GetTipo(), 4 + offsets[c]) << club->m_iId;
                EXPECT_EQ(club->m_iPais == mine->m_iPais, home) << club->m_iId;
            }
    EXPECT_GT(total, 0u);
    EXPECT_GT(lists.home[Screen::CAT_SAME].count + lists.home[Screen::CAT_WEAKER].count, 0u);
}

TEST_F(QvnScrOfertasManagerTest, TheScreenDrawsAtTheLevelBeforeItsUpdateOnceAndKeepsItOnASecondBuild)
{
    Show(m_tScreen);
    CQvnUser* user = User();
    user->m_fNivelManager = 4.0f;
    // What the draw must give: the candidates at level 4 and the game's generator from here.
    const uint32_t state = g_RandomState;
    Screen::SCandidates lists;
    Screen::BuildCandidates(Club(), 4.0f, lists);
    TQvEDArray<CQvnEquipo*> expected;
    const float valuation = user->m_pValoracion->GetValoracionPublico();
    const bool keep = Screen::DrawOffers(
        lists, true, Club()->GetResultadoTemporadaAnterior(), valuation, [] { return RandomNext(); }, expected);
    CQvnUser probe;
    probe.SetEquipoReference(Club());
    probe.m_fNivelManager = 4.0f;
    probe.ReevaluarNivelManager();
    const float updated = probe.m_fNivelManager;
    probe.SetEquipoReference(nullptr);
    g_RandomState = state;

    Open(user);
    EXPECT_EQ(OfferedClubs(m_tScreen.m_arrOfertas), OfferedClubs(expected));
    EXPECT_EQ(m_tScreen.m_bKeep, keep);
    EXPECT_FALSE(Main().m_tScreenProperties.Has("User")) << "the bag is consumed";
    EXPECT_EQ(user->m_fNivelManager, updated);
    EXPECT_EQ(m_tScreen.m_pTablaOfertas->GetNumRows(), expected.count);
    EXPECT_EQ(m_tScreen.m_pTablaActual->GetNumRows(), keep ? 1u : 0u);
    EXPECT_FALSE(ContinueEnabled()) << "nothing in the slot yet";

    // A build without a new offers event: the same manager, offers and level.
    m_tScreen.RemoveAllElements(true);
    m_tScreen.Init();
    EXPECT_EQ(m_tScreen.m_pUser, user);
    EXPECT_EQ(OfferedClubs(m_tScreen.m_arrOfertas), OfferedClubs(expected));
    EXPECT_EQ(user->m_fNivelManager, updated);
    expected.Free();
}

TEST_F(QvnScrOfertasManagerTest, AClubDraggedIntoTheSlotIsTakenOnContinue)
{
    Show(m_tScreen);
    CQvnUser* user = User();
    CQvnEquipo* old = Club();
    user->m_fNivelManager = 3.0f;
    // Draws until the draw offers a club and his club keeps him.
    for (uint32_t seed = 1; seed < 200 && (m_tScreen.m_arrOfertas.count < 2 || !m_tScreen.m_bKeep); ++seed)
    {
        g_RandomState = seed;
        user->m_fNivelManager = 3.0f;
        Open(user);
    }
    ASSERT_GE(m_tScreen.m_arrOfertas.count, 2u);
    ASSERT_TRUE(m_tScreen.m_bKeep);
    CQvnTablaManager& tables = *m_tScreen.m_pTablaManager;
    CQvnEquipo* first = m_tScreen.m_arrOfertas[0];
    CQvnEquipo* second = m_tScreen.m_arrOfertas[1];

    ASSERT_TRUE(tables.Drop(m_tScreen.m_pTablaOfertas, 0, m_tScreen.m_pTablaSlot, 0));
    Frame();
    EXPECT_EQ(m_tScreen.m_pEquipoElegido, first);
    EXPECT_TRUE(ContinueEnabled());
    // The slot's club dropped on another row swaps: the slot holds that row's club.
    ASSERT_TRUE(tables.Drop(m_tScreen.m_pTablaSlot, 0, m_tScreen.m_pTablaOfertas, 1));
    Frame();
    EXPECT_EQ(m_tScreen.m_pEquipoElegido, second);
    // Out of every table: the slot is empty again.
    EXPECT_FALSE(tables.Drop(m_tScreen.m_pTablaSlot, 0, nullptr, -1));
    Frame();
    EXPECT_EQ(m_tScreen.m_pEquipoElegido, nullptr);
    EXPECT_FALSE(ContinueEnabled());

    // Staying changes nothing.
    ASSERT_TRUE(tables.Drop(m_tScreen.m_pTablaActual, 0, m_tScreen.m_pTablaSlot, 0));
    EXPECT_EQ(m_tScreen.m_pEquipoElegido, old);
    const int64_t cash = old->GetFinanzas()->GetDineroCaja();
    m_tScreen.OnScreenContinue();
    EXPECT_EQ(user->GetEquipo(), old);
    EXPECT_EQ(old->GetUser(), user);
    EXPECT_EQ(old->GetFinanzas()->GetDineroCaja(), cash);

    // A move: the old club goes back to the computer, the new one is set up for him with last season's
    // classification prize.
    ASSERT_TRUE(tables.Drop(m_tScreen.m_pTablaOfertas, 1, m_tScreen.m_pTablaSlot, 0));
    ASSERT_EQ(m_tScreen.m_pEquipoElegido, second);
    user->m_uTemporadaEquipo = 3;
    m_tScreen.OnScreenContinue();
    EXPECT_EQ(user->GetEquipo(), second);
    EXPECT_EQ(second->GetUser(), user);
    EXPECT_EQ(old->GetUser(), nullptr);
    EXPECT_EQ(dynamic_cast<CQvnFinanzasEquipoJugador*>(old->GetFinanzas()), nullptr);
    ASSERT_NE(dynamic_cast<CQvnFinanzasEquipoJugador*>(second->GetFinanzas()), nullptr);
    EXPECT_EQ(second->m_iMaxTratamientoSize, 12);
    EXPECT_EQ(user->m_uTemporadaEquipo, 0u);
    int32_t place = 0;
    EXPECT_GT(second->GetFinanzas()->GetIngresoTVAcumuladoTotal(place), 0);
    EXPECT_NE(user->GetEmpleado(CQvnUser::EMPLEADO_EQUIPO_TECNICO), nullptr);
}

TEST_F(QvnScrOfertasManagerTest, NobodyCallingLeavesTheManagerWithoutAClubAndTheNextDayOffersAgain)
{
    // Into the season, where a manager without a club is offered clubs on the days without his matches.
    ASSERT_TRUE(m_pWorld->Advance([&] { return !Main().m_tCompeticiones.NingunaEnCurso() && m_pWorld->Quiet(); }));
    Main().m_sNextScreen.Clear();
    Show(m_tScreen);
    CQvnUser* user = User();
    CQvnEquipo* old = Club();
    // His career records the club he leaves: the offers of a manager without one count from it.
    CQvnProfile::SSaveprofileData* entry = CQvnProfile::NewSaveprofile("Ana Gil");
    ASSERT_NE(entry, nullptr);
    user->m_pProfile = Main().AddProfile(entry->tHeader.uuid);
    ASSERT_NE(user->m_pProfile, nullptr);
    CQvnCycle fresh;
    fresh.m_sUuid = GenerarUuid();
    user->m_pProfile->UpsertCycle(fresh)->ActualizarTemporada(user);
    // A failed season (last in his group) and a low valuation: nobody keeps him.
    auto* liga = dynamic_cast<CQvnLiga*>(Main().GetLiga(old->m_iPais));
    ASSERT_NE(liga, nullptr);
    liga->m_mapPrevSeason[old] = SPrevSeason{old->m_uDivision, old->m_uGroup, 40};
    for (int32_t tier = 0; tier < 10 && old->GetResultadoTemporadaAnterior() != 2; ++tier)
        old->m_iOldTipo = tier;
    ASSERT_EQ(old->GetResultadoTemporadaAnterior(), 2);
    for (int i = 0; i < 40 && user->m_pValoracion->GetValoracionPublico() > 0.4f; ++i)
        user->m_pValoracion->Disminuir(1.0f, CQvnValoracion::SERIE_PUBLICO);
    ASSERT_LE(user->m_pValoracion->GetValoracionPublico(), 0.5f);
    // No candidate: every other club has a manager for the draw.
    std::vector<CQvnEquipo*> borrowed;
    for (const auto& [id, club] : Main().m_mapEquipos)
        if (club && club != old && !club->GetUser())
        {
            club->SetUser(user);
            borrowed.push_back(club);
        }
    Open(user);
    for (CQvnEquipo* club : borrowed)
        club->SetUser(nullptr);
    EXPECT_EQ(m_tScreen.m_arrOfertas.count, 0u);
    EXPECT_FALSE(m_tScreen.m_bKeep);
    EXPECT_TRUE(ContinueEnabled()) << "the slot is empty, and yet he may go on";
    m_tScreen.OnScreenContinue();
    EXPECT_EQ(user->GetEquipo(), nullptr);
    EXPECT_EQ(old->GetUser(), nullptr);

    // The day loop offers clubs again, once a day.
    const auto nextOffers = [&] {
        for (int guard = 0; guard < 400; ++guard)
        {
            Main().m_sNextScreen.Clear();
            Main().m_tScreenProperties.Clear();
            Main().RunDayLoop();
            if (Main().m_sNextScreen == "Scr_OfertasManager")
                return true;
        }
        return false;
    };
    ASSERT_TRUE(nextOffers());
    EXPECT_TRUE(Main().m_tScreenProperties.Has("User"));
    const CQvnDate first = Main().m_tCalendario.GetDiaActual();
    ASSERT_TRUE(nextOffers());
    EXPECT_NE(Main().m_tCalendario.GetDiaActual(), first) << "the next offers come on another day";
    // The offers screen of that day, with nobody keeping him: a club he takes is his.
    Open(user);
    EXPECT_EQ(m_tScreen.m_pUser, user);
    EXPECT_TRUE(m_tScreen.m_bSinEquipo);
    EXPECT_FALSE(m_tScreen.m_bKeep);
    EXPECT_EQ(m_tScreen.m_pReferencia, old);
    ASSERT_GT(m_tScreen.m_arrOfertas.count, 0u) << "clubs of the tier of the club he left";
    {
        ASSERT_TRUE(m_tScreen.m_pTablaManager->Drop(m_tScreen.m_pTablaOfertas, 0, m_tScreen.m_pTablaSlot, 0));
        CQvnEquipo* chosen = m_tScreen.m_pEquipoElegido;
        m_tScreen.OnScreenContinue();
        EXPECT_EQ(user->GetEquipo(), chosen);
        int32_t place = 0;
        EXPECT_EQ(chosen->GetFinanzas()->GetIngresoTVAcumuladoTotal(place), 0) << "no prize without a club before";
    }
}
