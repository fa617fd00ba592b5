// Knock-out tournaments: deciding ties, numbering, draws, advancing, the
// current round and the saved form.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "competitions/CompTestWorld.h"
#include "competitions/base/QvnCompeticion.h"
#include "competitions/base/QvnTournament.h"
#include "gamedata/QvnJObject.h"

namespace {
// A competition whose second legs know their first legs.
class CTestCompeticion : public CQvnCompeticion
{
public:
    CTestCompeticion() : CQvnCompeticion("test") {}
    void LoadDefinition(const pugi::xml_node&) override {}
    void InitTemporada(int32_t) override {}
    void OnPartidoJugado(CQvnPartido*) override {}
    int32_t GetPosicion(CQvnEquipo*) override { return -1; }
    CQvnPartido* GetPartidoIda(CQvnPartido* fixture) override
    {
        return fixture == m_tTie.m_pVuelta ? m_tTie.m_pIda : nullptr;
    }
    CQvnPairing m_tTie;
};

CQvnPartido* NewFixture(int32_t home, int32_t away, uint32_t flags = 0)
{
    return CQvnPartido::Crear(CQvnDate(5, 9, 2012), home, away, flags, "test", 0);
}

struct SScore
{
    int32_t h = -1, a = -1;
};

struct STieCase
{
    const char* name;
    bool twoLegs;
    SScore first, second, extra, shootout;
    bool penalties;
    int32_t winner; // 0: undecided when the run stops
    int32_t endState;
};

// Plays a tie period by period as the match flow does: each call reports a
// completed period; extra time and shoot-out goals appear when reached.
int32_t PlayTie(CCompTestWorld& world, const STieCase& c, int32_t& state, int maxCalls = 6)
{
    CTestCompeticion comp;
    CQvnPairing& tie = comp.m_tTie;
    tie.m_pIda = NewFixture(1, 2);
    tie.m_pIda->SetGoles(c.first.h, c.first.a);
    tie.m_pIda->SetEstado(1, false);
    CQvnPartido* deciding = tie.m_pIda;
    if (c.twoLegs)
    {
        tie.m_pVuelta = NewFixture(2, 1);
        tie.m_pVuelta->SetGoles(c.second.h, c.second.a);
        tie.m_pVuelta->SetEstado(1, false);
        deciding = tie.m_pVuelta;
        // The first leg's report ends it whatever its score.
        EXPECT_EQ(comp.ResolverPairing(&tie, c.penalties), nullptr) << c.name;
        EXPECT_EQ(tie.m_pIda->GetEstado(), 5) << c.name;
    }
    CQvnEquipo* winner = nullptr;
    for (int i = 0; i < maxCalls && deciding->GetEstado() != 5; ++i)
    {
        winner = comp.ResolverPairing(&tie, c.penalties);
        if (deciding->GetEstado() == 3 && c.extra.h >= 0)
            deciding->SetGolesProrroga(c.extra.h, c.extra.a);
        if (deciding->GetEstado() == 4 && c.shootout.h >= 0)
            deciding->SetGolesPenaltis(c.shootout.h, c.shootout.a);
    }
    state = deciding->GetEstado();
    EXPECT_EQ(tie.GetWinner(), winner) << c.name;
    (void)world;
    return winner ? winner->m_iId : 0;
}
} // namespace

TEST(QvnTournamentTest, TiesAreDecidedPeriodByPeriod)
{
    // Team 1 (A) plays at home first; second legs are B-A.
    const STieCase cases[] = {
        {"aggregate level, away goals level: extra time", true, {1, 0}, {1, 0}, {}, {}, true, 0, 2},
        {"A through on away goals", true, {0, 0}, {1, 1}, {}, {}, true, 1, 5},
        {"B through on away goals", true, {2, 1}, {1, 0}, {}, {}, true, 2, 5},
        {"extra time 1-1: A on away goals", true, {1, 1}, {1, 1}, {1, 1}, {}, true, 1, 5},
        {"extra time 0-0: shoot-out", true, {1, 1}, {1, 1}, {0, 0}, {3, 4}, true, 1, 5},
        {"extra time 0-0 without penalties: home side", true, {1, 1}, {1, 1}, {0, 0}, {}, false, 2, 5},
        {"extra-time goal decides", true, {1, 1}, {1, 1}, {2, 0}, {}, true, 2, 5},
        {"single match won", false, {2, 1}, {}, {}, {}, true, 1, 5},
        {"single 0-0 after extra time without penalties", false, {0, 0}, {}, {0, 0}, {}, false, 1, 5},
        {"single shoot-out level tallies: home side", false, {0, 0}, {}, {0, 0}, {4, 4}, true, 1, 5},
        {"single shoot-out won away", false, {1, 1}, {}, {0, 0}, {2, 3}, true, 2, 5},
    };
    for (const STieCase& c : cases)
    {
        CCompTestWorld world;
        world.AddEquipos(1, 2);
        int32_t state = 0;
        const int maxCalls = c.winner == 0 ? 1 : 6;
        EXPECT_EQ(PlayTie(world, c, state, maxCalls), c.winner) << c.name;
        EXPECT_EQ(state, c.endState) << c.name;
    }
}

TEST(QvnTournamentTest, ReplayDecidesASingleTie)
{
    CCompTestWorld world;
    world.AddEquipos(1, 2);
    CTestCompeticion comp;
    CQvnPairing& tie = comp.m_tTie;
    tie.m_pIda = NewFixture(1, 2);
    tie.m_pIda->SetEstado(5, false);
    tie.m_pReplay = NewFixture(2, 1);
    tie.m_pReplay->SetGoles(0, 2);
    EXPECT_EQ(comp.ResolverPairing(&tie, true), world.Equipo(1));
    EXPECT_EQ(tie.GetLoser(), world.Equipo(2));
    EXPECT_EQ(comp.ResolverPairing(nullptr, true), nullptr);
}

TEST(QvnTournamentTest, StageCodesAndNames)
{
    const std::pair<int32_t, int32_t> positions[] = {{0, 0},   {1, 0},   {100, 0},   {2, 13},  {99, 13},   {-1, 13},
                                                     {103, 3}, {101, 1}, {999, 899}, {50, 13}, {1000, 12}, {-5, 12}};
    for (const auto& [code, stage] : positions)
        EXPECT_EQ(CQvnTournament::GetFaseFromPosicion(code), stage) << code;
    EXPECT_STREQ(CQvnTournament::GetNombreFase(6).c_str(), "");
    EXPECT_STREQ(CQvnTournament::GetNombreFase(13).c_str(), "");
    EXPECT_STREQ(CQvnTournament::GetNombreFaseCorto(5), "1/32");
    EXPECT_STREQ(CQvnTournament::GetNombreFaseCorto(12), "liguilla");
    EXPECT_STREQ(CQvnTournament::GetNombreFaseCorto(13), "none");
}

TEST(QvnTournamentTest, StagesAreOrderedFromTheFinal)
{
    CQvnTournament t;
    t.SetStage(10, CQvnStage("$R2", 0, 8));
    t.SetStage(2, CQvnStage("$QF", 0, 4));
    t.SetStage(1, CQvnStage("$SF", 0, 2));
    t.SetStage(0, CQvnStage("$F", 3, 1));
    const std::pair<int32_t, int32_t> next[] = {{10, 2}, {1, 0}, {0, 0}, {5, 10}, {2, 1}};
    for (const auto& [stage, expected] : next)
        EXPECT_EQ(t.GetSiguienteFase(stage), expected) << stage;
    EXPECT_EQ(t.GetStageAt(3), 10);
    EXPECT_EQ(t.GetStageAt(4), 13);
    EXPECT_EQ(t.GetStageIndex(10), 3);
    EXPECT_EQ(t.GetStageIndex(5), -1);

    EXPECT_EQ(t.AsignarIds(20), 35);
    const struct
    {
        int32_t id, stage, index;
    } finds[] = {{20, 0, 0}, {21, 1, 0}, {22, 1, 1}, {23, 2, 0}, {27, 10, 0}, {34, 10, 7}, {35, 13, -1}, {19, 13, -1}};
    for (const auto& f : finds)
    {
        const auto pos = t.FindPairing(f.id);
        EXPECT_EQ(pos.m_eStage, f.stage) << f.id;
        EXPECT_EQ(pos.m_iIndex, f.index) << f.id;
    }
    EXPECT_EQ(t.GetPairing(-1), nullptr);
    EXPECT_EQ(t.GetPairing(35), nullptr);
    EXPECT_EQ(t.GetPairing(22), &t.GetStage(1).m_arrPairings[1]);
    EXPECT_EQ(t.GetFasePairing(30), 10);
}

// Seed 1 shuffles 1 2 3 4 to 1 2 4 3: ties 1-2 and 4-3, second legs reversed.
TEST(QvnTournamentTest, SeededDrawGivesThePairings)
{
    CCompTestWorld world;
    std::vector<CQvnEquipo*> teams = world.AddEquipos(1, 4);
    CQvnStage stage("$COMPETICION_FASE_SEMIFINAL", 0, 0);
    for (int k = 0; k < 2; ++k)
    {
        CQvnPairing tie;
        tie.m_pIda = NewFixture(-1, -1, 0x1002);
        tie.m_pVuelta = NewFixture(-1, -1, 0x1004);
        stage.AddPairing(tie);
    }
    stage.SetEquipos(teams);
    const auto ids = [](const CQvnPartido* p) {
        return std::make_pair(p->GetEquipoLocalId(), p->GetEquipoVisitanteId());
    };
    EXPECT_EQ(ids(stage.m_arrPairings[0].m_pIda), std::make_pair(1, 2));
    EXPECT_EQ(ids(stage.m_arrPairings[0].m_pVuelta), std::make_pair(2, 1));
    EXPECT_EQ(ids(stage.m_arrPairings[1].m_pIda), std::make_pair(4, 3));
    EXPECT_EQ(ids(stage.m_arrPairings[1].m_pVuelta), std::make_pair(3, 4));
    std::vector<CQvnEquipo*> listed;
    stage.GetEquipos(listed);
    EXPECT_EQ(listed, (std::vector<CQvnEquipo*>{world.Equipo(1), world.Equipo(2), world.Equipo(4), world.Equipo(3)}));

    CQvnDrawDescriptor two(nullptr, &stage);
    ASSERT_EQ(two.m_arrRollers.size(), 2u);
    EXPECT_EQ(two.m_arrRollers[1], (std::vector<CQvnEquipo*>{world.Equipo(4), world.Equipo(3)}));
    EXPECT_TRUE(two.HasEquipo(world.Equipo(3)));
    EXPECT_FALSE(two.HasEquipo(world.AddEquipo(9)));
    stage.m_arrPairings.pop_back();
    CQvnDrawDescriptor one(nullptr, &stage);
    ASSERT_EQ(one.m_arrRollers.size(), 1u);
    EXPECT_EQ(one.m_arrRollers[0].size(), 2u);
}

TEST(QvnTournamentTest, WinnersAdvanceByTheStageRule)
{
    CCompTestWorld world;
    world.AddEquipos(1, 8);
    CQvnTournament t;
    auto build = [&](int32_t stage, int32_t advance, int ties) {
        CQvnStage s("", advance, 0);
        for (int k = 0; k < ties; ++k)
        {
            CQvnPairing tie;
            tie.m_pIda = NewFixture(-1, -1);
            tie.m_pVuelta = stage == 0 ? nullptr : NewFixture(-1, -1);
            s.AddPairing(tie);
        }
        t.SetStage(stage, s);
    };
    build(0, CQvnStage::Advance_none, 1);
    build(1, CQvnStage::Advance_seeded, 2);
    build(2, CQvnStage::Advance_auto, 4);
    t.AsignarIds(0);
    EXPECT_EQ(t.GetStage(2).m_arrPairings[3].m_pVuelta->GetPairingId(), 6);

    // Quarter-final ties 2 and 3 feed semi-final 1: even index at home.
    t.GetStage(2).m_arrPairings[2].m_pGanador = world.Equipo(5);
    t.GetStage(2).m_arrPairings[3].m_pGanador = world.Equipo(8);
    EXPECT_EQ(t.AvanzarGanador(6), &t.GetStage(1).m_arrPairings[1]);
    EXPECT_EQ(t.AvanzarGanador(5), &t.GetStage(1).m_arrPairings[1]);
    const CQvnPairing& semi = t.GetStage(1).m_arrPairings[1];
    EXPECT_EQ(semi.m_pIda->GetEquipoLocalId(), 5);
    EXPECT_EQ(semi.m_pIda->GetEquipoVisitanteId(), 8);
    EXPECT_EQ(semi.m_pVuelta->GetEquipoLocalId(), 8);

    // Seeded: semi-final 1's winner goes to the final's tie 1... which does
    // not exist: nobody moves.
    t.GetStage(1).m_arrPairings[1].m_pGanador = world.Equipo(8);
    EXPECT_EQ(t.AvanzarGanador(2), nullptr);
    // Semi-final 0 to final tie 0, first as home team.
    t.GetStage(1).m_arrPairings[0].m_pGanador = world.Equipo(3);
    EXPECT_EQ(t.AvanzarGanador(1), &t.GetStage(0).m_arrPairings[0]);
    EXPECT_EQ(t.GetStage(0).m_arrPairings[0].m_pIda->GetEquipoLocalId(), 3);
    EXPECT_EQ(t.AvanzarGanador(0), nullptr);
    EXPECT_EQ(t.AvanzarGanador(99), nullptr);
}

TEST(QvnTournamentTest, CurrentRoundAndCompleteness)
{
    CCompTestWorld world;
    world.AddEquipos(1, 4);
    CQvnTournament t;
    EXPECT_EQ(t.GetRondaActual().m_eStage, 13);
    CQvnStage semis("", 0, 0);
    for (int k = 0; k < 2; ++k)
    {
        CQvnPairing tie;
        tie.m_pIda = NewFixture(1 + 2 * k, 2 + 2 * k);
        tie.m_pVuelta = NewFixture(2 + 2 * k, 1 + 2 * k);
        semis.AddPairing(tie);
    }
    CQvnStage final("", 3, 0);
    CQvnPairing tie;
    tie.m_pIda = NewFixture(-1, -1);
    final.AddPairing(tie);
    t.SetStage(1, semis);
    t.SetStage(0, final);

    auto round = t.GetRondaActual();
    EXPECT_EQ(round.m_eStage, 1);
    EXPECT_FALSE(round.m_bSecondHalf);
    for (auto& p : t.GetStage(1).m_arrPairings)
        p.m_pIda->SetEstado(5, false);
    round = t.GetRondaActual();
    EXPECT_EQ(round.m_eStage, 1);
    EXPECT_TRUE(round.m_bSecondHalf);
    for (auto& p : t.GetStage(1).m_arrPairings)
        p.m_pGanador = world.Equipo(1);
    round = t.GetRondaActual();
    EXPECT_EQ(round.m_eStage, 0);
    EXPECT_FALSE(round.m_bSecondHalf);
    EXPECT_FALSE(t.IsCompleta());
    EXPECT_EQ(t.GetFaseEquipo(world.Equipo(3)), 1);
    t.GetStage(0).m_arrPairings[0].m_pGanador = world.Equipo(1);
    EXPECT_TRUE(t.IsCompleta());
    round = t.GetRondaActual();
    EXPECT_EQ(round.m_eStage, 0);
    EXPECT_TRUE(round.m_bSecondHalf);
    // A cleared tournament forgets that it was complete.
    t.Clear();
    t.SetStage(0, final);
    EXPECT_FALSE(t.IsCompleta());
}

TEST(QvnTournamentTest, SaveAndLoadKeepStagesAndTies)
{
    CCompTestWorld world;
    world.AddEquipos(1, 2);
    CQvnTournament t;
    CQvnStage final("$COMPETICION_FASE_FINAL", 3, 0);
    CQvnPairing tie;
    tie.m_pIda = NewFixture(1, 2);
    tie.m_pVuelta = NewFixture(2, 1);
    tie.m_pGanador = world.Equipo(2);
    final.AddPairing(tie);
    t.SetStage(0, final);
    t.SetStage(10, CQvnStage("$COMPETICION_FASE_TURNO_2", 0, 2));
    t.AsignarIds(7);

    CQvnJParam root;
    t.Save(&root);
    CQvnJObject* stages = root.GetChild("stages");
    EXPECT_TRUE(stages->HasItem(0));
    EXPECT_TRUE(stages->HasItem(10));
    EXPECT_FALSE(stages->HasItem(1));
    EXPECT_FALSE(stages->GetItem(0)->GetChild("pairings")->GetItem(0)->HasChild("replay"));

    CQvnTournament loaded;
    loaded.Load(&root);
    EXPECT_EQ(loaded.m_iFirstId, 7);
    ASSERT_EQ(loaded.GetNumStages(), 2u);
    const CQvnPairing& back = loaded.GetStage(0).m_arrPairings[0];
    EXPECT_EQ(back.m_iId, 7);
    EXPECT_EQ(back.m_pIda, tie.m_pIda);
    EXPECT_EQ(back.m_pVuelta, tie.m_pVuelta);
    EXPECT_EQ(back.m_pReplay, nullptr);
    EXPECT_EQ(back.GetWinner(), world.Equipo(2));
    EXPECT_STREQ(loaded.GetStage(10).m_sNombre.c_str(), "$COMPETICION_FASE_TURNO_2");
    EXPECT_EQ(loaded.GetStage(0).m_eAdvance, 3);
    EXPECT_EQ(loaded.GetStage(10).m_arrPairings.size(), 2u);
    EXPECT_EQ(loaded.GetStage(10).m_arrPairings[1].m_iId, 9);

    // A fixture id that the list does not hold loads as no fixture.
    root.GetChild("stages")->GetItem(0)->GetChild("pairings")->GetItem(0)->GetChild("ida")->SetUInt(5000);
    CQvnTournament damaged;
    damaged.Load(&root);
    EXPECT_EQ(damaged.GetStage(0).m_arrPairings[0].m_pIda, nullptr);
}
