#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ai/conditions/QvSituationConditions.h"
#include "ai/leaves/QvAttackPositionLeaves.h"
#include "ai/leaves/QvBallPlayLeaves.h"
#include "ai/leaves/QvBallPursueLeaves.h"
#include "ai/leaves/QvLinePositionLeaves.h"
#include "ai/leaves/QvPassLeaves.h"
#include "ai/leaves/QvPositionLeaves.h"
#include "ai/leaves/QvShotLeaves.h"
#include "ai/leaves/QvTackleLeaves.h"
#include "ai/trees/QvTreeBuilders.h"
#include "ai/trees/TreeFigures.h"

using namespace treefigures;

namespace {

SKinds operator+(SKinds a, const SKinds& b)
{
    a.m_iSelectors += b.m_iSelectors;
    a.m_iAsercions += b.m_iAsercions;
    a.m_iAnds += b.m_iAnds;
    a.m_iOrs += b.m_iOrs;
    a.m_iConditions += b.m_iConditions;
    a.m_iActions += b.m_iActions;
    return a;
}

SKinds operator-(SKinds a, const SKinds& b)
{
    a.m_iSelectors -= b.m_iSelectors;
    a.m_iAsercions -= b.m_iAsercions;
    a.m_iAnds -= b.m_iAnds;
    a.m_iOrs -= b.m_iOrs;
    a.m_iConditions -= b.m_iConditions;
    a.m_iActions -= b.m_iActions;
    return a;
}

void ExpectSame(const SKinds& got, const SKinds& expected, const char* what)
{
    EXPECT_EQ(got.m_iSelectors, expected.m_iSelectors) << what;
    EXPECT_EQ(got.m_iAsercions, expected.m_iAsercions) << what;
    EXPECT_EQ(got.m_iAnds, expected.m_iAnds) << what;
    EXPECT_EQ(got.m_iOrs, expected.m_iOrs) << what;
    EXPECT_EQ(got.m_iConditions, expected.m_iConditions) << what;
    EXPECT_EQ(got.m_iActions, expected.m_iActions) << what;
}

// A shared sub-tree built alone: its nodes and its selectors' blocks.
struct SSubtreeBuilt : SRoot
{
    explicit SSubtreeBuilt(const std::string& name)
    {
        PFNCrearSubarbol build = FindSubtreeBuilder(name);
        EXPECT_NE(build, nullptr) << name;
        PlayerNode* cursor = &m_tRoot;
        if (build)
            build(&cursor);
        CountKinds<CQvSoccerPlayer>(&m_tRoot, m_tKinds);
        SelectorBlocks<CQvSoccerPlayer>(&m_tRoot, m_arrBlocks);
    }
    SKinds m_tKinds;
    std::vector<int32_t> m_arrBlocks;
};

SKinds SubtreeKinds(const std::vector<const char*>& calls)
{
    SKinds sum;
    for (const char* call : calls)
        sum = sum + SSubtreeBuilt(call).m_tKinds;
    return sum;
}

// A rule without the chain after it: its selector, its assertion and all
// below the assertion.
SKinds RuleKinds(const PlayerNode* selector)
{
    SKinds kinds;
    kinds.m_iSelectors = 1;
    kinds.m_iAsercions = 1;
    if (selector && selector->GetChildCount() > 0)
        CountKinds<CQvSoccerPlayer>(selector->GetChild(0), kinds);
    return kinds;
}

struct SMidfieldFigures
{
    const char* m_szName;
    PFNCrearArbol m_pfnBuild;
    std::vector<int32_t> m_arrTypes;
    // Own nodes of the play with the ball (the minimum-time rule and the
    // HasBall rule) and of the rest of the list.
    SKinds m_tWithBall;
    SKinds m_tWithoutBall;
    // Below the root, with the shared builders' nodes.
    int32_t m_iWhole;
    int32_t m_iFirst, m_iLast;
    int32_t m_iMinimumTime, m_iHasBall, m_iHasBallMyTeam, m_iNoBallInitiation;
    // The sub-trees spliced into the HasBall rule, and all, in call order.
    std::vector<const char*> m_arrWithBallCalls;
    std::vector<const char*> m_arrCalls;
};

const std::vector<SMidfieldFigures>& Trees()
{
    static const std::vector<SMidfieldFigures> kTrees = {
        {"CrearArbolLibero",
         &CrearArbolLibero,
         {3},
         {52, 52, 11, 7, 73, 52},
         {48, 48, 18, 4, 76, 49},
         784,
         4248,
         4532,
         4248,
         4252,
         4399,
         4431,
         {"CrearSubarbolCartaBanda", "CrearSubarbolCartaBanda"},
         {"CrearSubarbolComun", "CrearSubarbolControlBalon", "CrearSubarbolRemate", "CrearSubarbolPaseLibero",
          "CrearSubarbolCartaBanda", "CrearSubarbolCartaBanda", "CrearSubarbolBalonLibre", "CrearSubarbolIntercepcion",
          "CrearSubarbolPresion", "CrearSubarbolMarcaje"}},
        {"CrearArbolInterior",
         &CrearArbolInterior,
         {6, 10},
         {101, 101, 25, 7, 151, 101},
         {51, 51, 14, 3, 74, 52},
         1087,
         1767,
         2225,
         1767,
         1771,
         2079,
         2130,
         {"CrearSubarbolCartaBanda", "CrearSubarbolCartaBanda", "CrearSubarbolJuegoBanda"},
         {"CrearSubarbolComun", "CrearSubarbolControlBalon", "CrearSubarbolRemate", "CrearSubarbolPase",
          "CrearSubarbolCartaBanda", "CrearSubarbolCartaBanda", "CrearSubarbolJuegoBanda", "CrearSubarbolBalonLibre",
          "CrearSubarbolCartaBandaAdelantar", "CrearSubarbolIntercepcion", "CrearSubarbolPresion",
          "CrearSubarbolMarcaje"}},
        {"CrearArbolPivote",
         &CrearArbolPivote,
         {7, 17},
         {94, 94, 21, 8, 136, 94},
         {57, 57, 15, 3, 82, 58},
         1075,
         2267,
         2710,
         2267,
         2271,
         2552,
         2611,
         {"CrearSubarbolCartaBanda", "CrearSubarbolCartaBanda", "CrearSubarbolJuegoBanda"},
         {"CrearSubarbolComun", "CrearSubarbolControlBalon", "CrearSubarbolRemate", "CrearSubarbolPase",
          "CrearSubarbolCartaBanda", "CrearSubarbolCartaBanda", "CrearSubarbolJuegoBanda", "CrearSubarbolBalonLibre",
          "CrearSubarbolCartaBandaAdelantar", "CrearSubarbolIntercepcion", "CrearSubarbolPresion",
          "CrearSubarbolMarcaje"}},
        {"CrearArbolMediocentro",
         &CrearArbolMediocentro,
         {9, 14},
         {89, 89, 22, 13, 134, 89},
         {63, 63, 18, 3, 91, 64},
         1022,
         3767,
         4204,
         3767,
         3771,
         4033,
         4100,
         {"CrearSubarbolCartaBanda", "CrearSubarbolCartaBanda"},
         {"CrearSubarbolComun", "CrearSubarbolControlBalon", "CrearSubarbolRemate", "CrearSubarbolPaseMediocentro",
          "CrearSubarbolCartaBanda", "CrearSubarbolCartaBanda", "CrearSubarbolBalonLibre", "CrearSubarbolIntercepcion",
          "CrearSubarbolPresion", "CrearSubarbolMarcaje"}},
    };
    return kTrees;
}

} // namespace

TEST(QvTreeTextsMidfieldTest, EachTreeMakesItsOwnNodesKindByKindAndTheSharedOnesBesides)
{
    for (const SMidfieldFigures& figures : Trees())
    {
        SCOPED_TRACE(figures.m_szName);
        SBuilt tree(figures.m_pfnBuild);
        ASSERT_EQ(tree.m_tRoot.GetChildCount(), 1u);
        EXPECT_EQ(tree.m_tRoot.GetChild(0)->GetName(), "selector_560");

        SKinds whole;
        CountKinds<CQvSoccerPlayer>(&tree.m_tRoot, whole);
        EXPECT_EQ(whole.All(), figures.m_iWhole);
        const SKinds withBall = RuleKinds(tree.Node("selector_" + std::to_string(figures.m_iMinimumTime))) +
                                RuleKinds(tree.Node("selector_" + std::to_string(figures.m_iHasBall))) -
                                SubtreeKinds(figures.m_arrWithBallCalls);
        ExpectSame(withBall, figures.m_tWithBall, "with the ball");
        ExpectSame(whole - SubtreeKinds(figures.m_arrCalls) - withBall, figures.m_tWithoutBall, "without the ball");

        std::set<const PlayerNode*> seen;
        CheckLinks(&tree.m_tRoot, seen, true);
        EXPECT_EQ(static_cast<int32_t>(seen.size()), figures.m_iWhole);
    }
}

TEST(QvTreeTextsMidfieldTest, OwnBlocksRiseWithinTheirRangeAndTheSubtreesFollowInCallOrder)
{
    for (const SMidfieldFigures& figures : Trees())
    {
        SCOPED_TRACE(figures.m_szName);
        SBuilt tree(figures.m_pfnBuild);
        std::vector<int32_t> blocks;
        SelectorBlocks<CQvSoccerPlayer>(&tree.m_tRoot, blocks);

        std::vector<int32_t> own;
        std::vector<int32_t> spliced;
        for (int32_t block : blocks)
            (block >= figures.m_iFirst && block <= figures.m_iLast ? own : spliced).push_back(block);
        EXPECT_EQ(static_cast<int32_t>(own.size()),
                  figures.m_tWithBall.m_iSelectors + figures.m_tWithoutBall.m_iSelectors);
        for (size_t i = 1; i < own.size(); ++i)
            EXPECT_LT(own[i - 1], own[i]);
        ASSERT_FALSE(own.empty());
        EXPECT_EQ(own.front(), figures.m_iFirst);
        EXPECT_EQ(own.back(), figures.m_iLast);

        std::vector<int32_t> expected;
        for (const char* call : figures.m_arrCalls)
        {
            const std::vector<int32_t> its = SSubtreeBuilt(call).m_arrBlocks;
            expected.insert(expected.end(), its.begin(), its.end());
        }
        EXPECT_EQ(spliced, expected);

        // The top chain: the head's sub-trees, the minimum time, the ball,
        // the team's ball, the defensive sub-trees, the zones without it.
        EXPECT_EQ(tree.Node("selector_" + std::to_string(figures.m_iMinimumTime))->GetChild(1)->GetName(),
                  "selector_" + std::to_string(figures.m_iHasBall));
        EXPECT_EQ(tree.Node("selector_" + std::to_string(figures.m_iHasBall))->GetChild(1)->GetName(),
                  "selector_" + std::to_string(figures.m_iHasBallMyTeam));
        EXPECT_EQ(tree.Node("selector_" + std::to_string(figures.m_iHasBallMyTeam))->GetChild(1)->GetName(),
                  "selector_81");
        EXPECT_EQ(tree.Node("selector_549")->GetChild(1)->GetName(),
                  "selector_" + std::to_string(figures.m_iNoBallInitiation));
        EXPECT_EQ(tree.Node("asercion_" + std::to_string(figures.m_iHasBallMyTeam))->GetChild(1)->GetName(),
                  "selector_58");
    }
}

TEST(QvTreeTextsMidfieldTest, TheTwoSidePlayCardCopiesAreDistinctNodesWithEqualNames)
{
    ExpectTwoSidePlayCardCopies(&CrearArbolLibero, "asercion_4254", "asercion_4276");
    ExpectTwoSidePlayCardCopies(&CrearArbolInterior, "asercion_1773", "asercion_1795");
    // The holding midfielder's opens his initiation rule itself.
    ExpectTwoSidePlayCardCopies(&CrearArbolPivote, "asercion_2272", "asercion_2295");
    ExpectTwoSidePlayCardCopies(&CrearArbolMediocentro, "asercion_3773", "asercion_3803");
}

TEST(QvTreeTextsMidfieldTest, EveryTypeOfAPositionGetsTheSameTree)
{
    for (const SMidfieldFigures& figures : Trees())
        for (int32_t type : figures.m_arrTypes)
        {
            SCOPED_TRACE(type);
            EXPECT_EQ(GetTreeBuilderForType(type), figures.m_pfnBuild);
            SRoot byType;
            BuildTreeForType(type, &byType.m_tRoot);
            SBuilt byBuilder(figures.m_pfnBuild);
            EXPECT_EQ(Shape<CQvSoccerPlayer>(&byType.m_tRoot), Shape<CQvSoccerPlayer>(&byBuilder.m_tRoot));
        }
}

// Blocks of the sweeper's tree, against the rule list.
TEST(QvTreeTextsMidfieldBlocksTest, Sweeper)
{
    SBuilt tree(&CrearArbolLibero);
    // The head's chain runs into the sweeper's own pass sub-tree, then his rules.
    EXPECT_EQ(tree.Node("selector_162")->GetChild(1)->GetName(), "selector_314");
    EXPECT_EQ(tree.Node("selector_316")->GetChild(1)->GetName(), "selector_4248");
    EXPECT_EQ(tree.ShapeOf("asercion_4248"),
              "asercion_4248(!TiempoDeEjecucionMinimoBajaPrioridad, EjecutarHastaTiempoMinimo)");
    // The side-play card opens the controlled-ball bodies of the first two
    // thirds; the finishing third has no wing play.
    for (const auto& [guard, next] : {std::pair<const char*, const char*>{"asercion_4254", "selector_4256"},
                                      std::pair<const char*, const char*>{"asercion_4276", "selector_4278"}})
    {
        const PlayerNode* card = tree.Node(guard)->GetChild(1);
        EXPECT_EQ(card->GetName(), "selector_354") << guard;
        EXPECT_EQ(card->GetChild(1)->GetName(), next) << guard;
    }
    EXPECT_EQ(tree.Node("asercion_4298")->GetChild(1)->GetName(), "selector_4299");
    EXPECT_EQ(tree.ShapeOf("asercion_4281"),
              "asercion_4281(and_4281(AlgunCompaneroCercanoPasable, !NingunAdversarioEntreYoYLineaFondo), "
              "PaseDelanteroCentro)");
    EXPECT_EQ(tree.Child<CQvDespejeAction>("asercion_4264", 1)->m_sAnimation, "PASS_LONG");
    EXPECT_EQ(tree.Child<CQvPaseLargoAction>("asercion_4286", 1)->m_sAnimation, "PASS_LONG");
    EXPECT_EQ(tree.ShapeOf("or_4312"), "or_4312(and_4312(EnZonaTiroLargaDist, TiroDisparoLejano), "
                                       "and_4312(EnZonaTiroMediaDist, TiroMediaDistancia))");
    EXPECT_EQ(tree.ShapeOf("selector_4355"),
              "selector_4355(asercion_4355(UnSoloAdversarioEntreYoYLineaFondo, selector_4356(asercion_4356("
              "RolSubirAlAtaque, AvanzarPorteriaContraria), selector_4358(asercion_4358(and_4358(RolSoloDefensa, "
              "!NingunAdversarioEntreYoYLineaFondo), PaseDelanteroCentro), AvanzarPorteriaContraria))), " +
                  tree.ShapeOf("selector_4363") + ")");
    EXPECT_EQ(tree.ShapeOf("selector_4378"),
              "selector_4378(asercion_4378(!IsInAreaBigContrary, selector_4379(asercion_4379("
              "NingunRivalHastaPorteriaSalvoPortero, AvanzarPorteriaContraria), AvanzarPorteriaContraria)), " +
                  tree.ShapeOf("selector_4383") + ")");
    EXPECT_EQ(tree.Node("selector_4297")->GetChild(1)->GetName(), "PaseDelanteroCentro");

    // Without the ball.
    EXPECT_EQ(tree.Node("selector_69")->GetChild(1)->GetName(), "selector_4402");
    EXPECT_EQ(tree.ShapeOf("selector_4403"),
              "selector_4403(asercion_4403(!PoseedorMiEquipoPresionado, selector_4404(asercion_4404(or_4404("
              "EstiloContraAtaque, EstiloDirecto), AdelantarHastaCampoContrario), DesmarquePaseCorto)), "
              "DesmarqueCobertura)");
    EXPECT_EQ(tree.Child<CQvIrCentroGeometricoTerrenoJuegoAction>("asercion_4411", 1)->m_fOffset, -6.0f);
    EXPECT_EQ(tree.Child<CQvIrCentroGeometricoTerrenoJuegoAction>("asercion_4418", 1)->m_fOffset, -6.0f);
    EXPECT_EQ(tree.Child<CQvIrCercaLineaDivisoriaCentroCampoAction>("asercion_4420", 1)->m_fOffset, -20.0f);
    EXPECT_EQ(tree.Child<CQvIrCentroGeometricoTerrenoJuegoAction>("asercion_4497", 1)->m_fOffset, 1.0f);
    EXPECT_EQ(tree.Child<CQvIrCercaLineaDivisoriaCentroCampoAction>("selector_4497", 1)->m_fOffset, 8.0f);
    EXPECT_EQ(tree.GuardOf(4434), "and_4434(CondicionJuegoAereo, or_4434(EsCentroAlArea, BalonHaciaPorteria, "
                                  "BalonEsSaqueLanzamiento), or_4434(BalonInterceptable, EsCentroAlArea))");
    EXPECT_EQ(tree.ShapeOf("asercion_4448"),
              "asercion_4448(and_4448(CondicionJuegoAereo, or_4448(BalonHaciaPorteria, BalonEsSaqueLanzamiento), "
              "!BalonInterceptable), IrPorteriaRechazePortero)");
    EXPECT_EQ(tree.GuardOf(4472),
              "and_4472(!AlgunOtroCortarOponenteConBalon, RivalAvanzaAMiPorteria, SoyUnoDeDosCompanerosMasCercaBalon)");
    EXPECT_EQ(tree.Node("selector_4477")->GetChild(1)->GetName(), "IrDemarcacionConMasRetrasado");
    EXPECT_EQ(tree.GuardOf(4504),
              "and_4504(BalonAMenos15m, !SoyCompaneroMasProximoAPoseedorBalon, !RivalMasArribaBalonMiZona)");
    EXPECT_EQ(tree.ShapeOf("asercion_4513"),
              "asercion_4513(SoyCompaneroMasProximoAPoseedorBalon, selector_4514(asercion_4514(!MasRetrasadoMiEquipo, "
              "selector_4515(asercion_4515(and_4515(BalonCercano, PuedoEntrarRivalConBalon), Entrada), BallPursue)), "
              "BallPursue))");
    EXPECT_EQ(tree.Child<CQvBallPursueAction>("selector_4515", 1)->m_iMode, 9);
    EXPECT_EQ(tree.Child<CQvBallPursueAction>("selector_4514", 1)->m_iMode, 1);
    EXPECT_EQ(tree.Child<CQvBallPursueAction>("selector_4460", 1)->m_iMode, 2);
    const auto* tackle = tree.Child<CQvEntradaAction>("asercion_4455", 1);
    ASSERT_NE(tackle, nullptr);
    EXPECT_EQ(tackle->m_sAnimation, "ENTRADA_LIMPIA");
    EXPECT_FALSE(tackle->m_bForce);
    for (const char* closing : {"selector_4451", "selector_4493", "selector_4531", "selector_4528"})
    {
        const auto* position = tree.Child<CQvGoToDemarcationAction>(closing, 1);
        ASSERT_NE(position, nullptr) << closing;
        EXPECT_FALSE(position->m_bFlag);
        EXPECT_EQ(position->m_iValue, 1) << closing;
    }
    EXPECT_EQ(tree.Child<CQvGoToDemarcationAction>("asercion_4465", 1)->m_iValue, 0);
}

// Blocks of the interior midfielders' tree, against the rule list.
TEST(QvTreeTextsMidfieldBlocksTest, Interior)
{
    SBuilt tree(&CrearArbolInterior);
    EXPECT_EQ(tree.Node("selector_271")->GetChild(1)->GetName(), "selector_1767");
    for (const auto& [guard, first, next] :
         {std::tuple<const char*, const char*, const char*>{"asercion_1773", "selector_354", "selector_1775"},
          std::tuple<const char*, const char*, const char*>{"asercion_1795", "selector_354", "selector_1797"},
          std::tuple<const char*, const char*, const char*>{"asercion_1852", "selector_381", "selector_1854"}})
    {
        const PlayerNode* shared = tree.Node(guard)->GetChild(1);
        EXPECT_EQ(shared->GetName(), first) << guard;
        EXPECT_EQ(shared->GetChild(1)->GetName(), next) << guard;
    }
    EXPECT_EQ(tree.GuardOf(1803), "and_1803(ConduccionBalonNunca, !PuedoLlegarAreaSinSerEntrado, "
                                  "!UnSoloAdversarioEntreYoYLineaFondo, !NingunAdversarioEntreYoYLineaFondo)");
    EXPECT_EQ(tree.ShapeOf("asercion_1805"), "asercion_1805(PuedoLlegarAreaSinSerEntrado, AvanzarPorteriaContraria)");
    EXPECT_EQ(tree.Node("selector_1803")->GetChild(1)->GetName(), "AvanzarLineaFondo");
    EXPECT_EQ(tree.GuardOf(1843),
              "and_1843(or_1843(EstiloPosesion, EstiloMixto), !NingunAdversarioEntreYoYLineaFondo)");
    EXPECT_EQ(tree.Child<CQvPaseLargoAction>("asercion_1838", 1)->m_sAnimation, "PASS_LONG");
    EXPECT_EQ(tree.ShapeOf("asercion_1865"), "asercion_1865(and_1865(ModFinalizacionCentroAlArea, "
                                             "AlgunCompaneroEnAreaContraria), CentrarAlAreaContraria)");
    EXPECT_EQ(tree.Child<CQvCentrarAlAreaContrariaAction>("asercion_1865", 1)->m_sAnimation, "PASS_LONG");
    EXPECT_EQ(tree.ShapeOf("asercion_1867"),
              "asercion_1867(and_1867(ModFinalizacionPared, CompaneroMasAdelantadoCercano), AvanzarPorteriaContraria)");
    EXPECT_EQ(tree.Child<CQvLastSlowdownTimeCondition>("and_1884", 0)->m_fSeconds, 20.0f);

    EXPECT_EQ(tree.Node("selector_69")->GetChild(1)->GetName(), "selector_514");
    EXPECT_EQ(tree.Node("selector_514")->GetChild(1)->GetName(), "selector_2083");
    EXPECT_EQ(tree.Child<CQvIrPosicionRemateBordeAreaGrandeAction>("asercion_2115", 1)->m_fBackOff, 0.0f);
    EXPECT_EQ(tree.Node("selector_2115")->GetChild(1)->GetName(), "IrPosicionRemateMasAvanzada");
    EXPECT_EQ(tree.GuardOf(2133), "and_2133(CondicionJuegoAereo, or_2133(EsCentroAlArea, BalonHaciaPorteria, "
                                  "BalonEsSaqueLanzamiento), or_2133(BalonInterceptable, EsCentroAlArea))");
    const auto* firstTime = tree.Child<CQvInteractWithBallAction>("asercion_2143", 1);
    ASSERT_NE(firstTime, nullptr);
    EXPECT_EQ(firstTime->GetName(), "PassOneTouch");
    EXPECT_EQ(firstTime->m_sAnimation, "PASS");
    EXPECT_EQ(firstTime->m_sEvent, "KICK");
    EXPECT_EQ(firstTime->m_iMode, 4);
    EXPECT_TRUE(firstTime->m_bOneTouch);
    EXPECT_EQ(tree.GuardOf(2154),
              "and_2154(BalonCercano, PuedoEntrarRivalConBalon, SoyUnoDeDosCompanerosMasCercaBalon)");
    EXPECT_EQ(tree.Child<CQvBallPursueAction>("selector_2201", 1)->m_iMode, 8);
    EXPECT_EQ(tree.Child<CQvBallPursueAction>("selector_2200", 1)->m_iMode, 1);
    EXPECT_EQ(tree.Child<CQvBallPursueAction>("selector_2225", 1)->m_iMode, 10);
    EXPECT_EQ(tree.GuardOf(2225), "and_2225(BalonControladoPorRival, BalonCercano, PuedoEntrarRivalConBalon)");
    for (const char* closing : {"selector_2149", "selector_2186", "selector_2217", "selector_2214"})
    {
        const auto* position = tree.Child<CQvGoToDemarcationAction>(closing, 1);
        ASSERT_NE(position, nullptr) << closing;
        EXPECT_FALSE(position->m_bFlag);
        EXPECT_EQ(position->m_iValue, 1) << closing;
    }
}

// Blocks of the holding midfielders' tree, against the rule list.
TEST(QvTreeTextsMidfieldBlocksTest, HoldingMidfielder)
{
    SBuilt tree(&CrearArbolPivote);
    EXPECT_EQ(tree.Node("selector_271")->GetChild(1)->GetName(), "selector_2267");
    // The card opens the initiation rule itself, before the control test.
    for (const auto& [guard, first, next] :
         {std::tuple<const char*, const char*, const char*>{"asercion_2272", "selector_354", "selector_2274"},
          std::tuple<const char*, const char*, const char*>{"asercion_2295", "selector_354", "selector_2297"},
          std::tuple<const char*, const char*, const char*>{"asercion_2335", "selector_381", "selector_2337"}})
    {
        const PlayerNode* shared = tree.Node(guard)->GetChild(1);
        EXPECT_EQ(shared->GetName(), first) << guard;
        EXPECT_EQ(shared->GetChild(1)->GetName(), next) << guard;
    }
    EXPECT_EQ(tree.Node("asercion_2272")->GetChild(0)->GetName(), "BalonEnZonaIniciacion");
    EXPECT_EQ(tree.ShapeOf("or_2351"), "or_2351(and_2351(TiroDisparoLejano, EnZonaTiroLargaDist), and_2351("
                                       "TiroMediaDistancia, EnZonaTiroMediaDist), ConduccionBalonNunca)");
    EXPECT_EQ(tree.Node("selector_2375")->GetChild(1)->GetName(), "CentrarAlAreaContraria");
    EXPECT_EQ(tree.ShapeOf("asercion_2404"), "asercion_2404(RolOrganizador, AvanzarPorteriaContraria)");

    EXPECT_EQ(tree.Node("selector_514")->GetChild(1)->GetName(), "selector_2556");
    EXPECT_EQ(tree.ShapeOf("selector_2559"), "selector_2559(asercion_2559(RolDefensivo, AdelantarPosCampoPropio), "
                                             "selector_2561(asercion_2561(RolOrganizador, AdelantarPosCampoContrario), "
                                             "DesmarquePaseCorto))");
    const auto* edge = tree.Child<CQvIrPosicionRemateBordeAreaGrandeAction>("asercion_2598", 1);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->GetName(), "IrPosicionRemateBordeAreaGrande20m");
    EXPECT_EQ(edge->m_fBackOff, 20.0f);
    EXPECT_EQ(tree.GuardOf(2640), "and_2640(!BalonEnMiZona, RivalAvanzaAMiPorteria, !AlgunOtroCortarOponenteConBalon, "
                                  "SoyDefensorMasCercanoBalon)");
    EXPECT_EQ(tree.Child<CQvBallPursueAction>("selector_2648", 1)->m_iMode, 1);
    EXPECT_EQ(tree.ShapeOf("asercion_2693"),
              "asercion_2693(and_2693(BalonLejosMiZona, !HayRivalesCerca), BascularHaciaPosicionBalon)");
    EXPECT_EQ(tree.ShapeOf("selector_2710"), "selector_2710(asercion_2710(MasCercanoAPoseedorMiEquipo, "
                                             "GoToDemarcation), GoToDemarcation)");
    EXPECT_EQ(tree.Child<CQvGoToDemarcationAction>("selector_2700", 1)->m_iValue, 1);
}

// Blocks of the central midfielders' tree, against the rule list.
TEST(QvTreeTextsMidfieldBlocksTest, CentralMidfielder)
{
    SBuilt tree(&CrearArbolMediocentro);
    EXPECT_EQ(tree.Node("selector_162")->GetChild(1)->GetName(), "selector_343");
    EXPECT_EQ(tree.Node("selector_343")->GetChild(1)->GetName(), "selector_3767");
    EXPECT_EQ(tree.Node("asercion_3773")->GetChild(1)->GetName(), "selector_354");
    EXPECT_EQ(tree.Node("asercion_3803")->GetChild(1)->GetName(), "selector_354");
    // No wing play: the finishing third opens with the shot.
    EXPECT_EQ(tree.Node("asercion_3862")->GetChild(1)->GetName(), "selector_3863");
    EXPECT_EQ(tree.ShapeOf("selector_3778"),
              "selector_3778(asercion_3778(!AlgunCompaneroCercanoPasable, selector_3779(asercion_3779(or_3779("
              "EstiloPosesion, EstiloMixto), Avanzar), selector_3781(asercion_3781(or_3781(EstiloContraAtaque, "
              "EstiloDirecto), selector_3782(asercion_3782(HayAlgunCompMasAdelantado, PaseLargo), "
              "PaseDelanteroCentro)), Avanzar))), PaseDelanteroCentro)");
    EXPECT_EQ(tree.GuardOf(3893), "or_3893(RolOfensivo, RolTodoTerreno)");
    EXPECT_EQ(tree.ShapeOf("asercion_3955"), "asercion_3955(SoyMediocentroDefensivo, RetencionAvanceDiagonal)");

    EXPECT_EQ(tree.Node("selector_69")->GetChild(1)->GetName(), "selector_4036");
    EXPECT_EQ(tree.GuardOf(4038), "and_4038(MediocentroDefensivoEnMiEquipo, !SoyMediocentroDefensivo)");
    EXPECT_EQ(tree.Node("selector_4066")->GetChild(1)->GetName(), "Desmarcarse");
    // The edge-of-area nodes: the distance is the parameter's, whatever the name.
    const std::pair<const char*, std::pair<const char*, float>> edges[] = {
        {"asercion_4066", {"IrPosicionRemateBordeAreaGrande10m", 10.0f}},
        {"selector_4070", {"IrPosicionRemateBordeAreaGrande10m", 10.0f}},
        {"asercion_4074", {"IrPosicionRemateBordeAreaGrande10m", 20.0f}},
        {"asercion_4079", {"IrPosicionRemateBordeAreaGrande10m", 10.0f}},
        {"asercion_4085", {"IrPosicionRemateBordeAreaGrande", 0.0f}},
        {"selector_4085", {"IrPosicionRemateBordeAreaGrande5m", 5.0f}},
        {"selector_4084", {"IrPosicionRemateBordeAreaGrande5m", 5.0f}},
    };
    for (const auto& [parent, leaf] : edges)
    {
        const auto* edge = tree.Child<CQvIrPosicionRemateBordeAreaGrandeAction>(parent, 1);
        ASSERT_NE(edge, nullptr) << parent;
        EXPECT_EQ(edge->GetName(), leaf.first) << parent;
        EXPECT_EQ(edge->m_fBackOff, leaf.second) << parent;
    }
    EXPECT_EQ(tree.GuardOf(4128), "and_4128(!BalonEnMiZona, !AlgunOtroCortarOponenteConBalon, RivalAvanzaAMiPorteria, "
                                  "SoyDefensorMasCercanoBalon)");
    EXPECT_EQ(tree.Child<CQvBallPursueAction>("selector_4136", 1)->m_iMode, 4);
    EXPECT_EQ(tree.Child<CQvBallPursueAction>("selector_4204", 1)->m_iMode, 10);
    EXPECT_EQ(tree.Node("selector_4185")->GetChild(1)->GetName(), "GoToDemarcation");
    EXPECT_EQ(tree.Child<CQvGoToDemarcationAction>("selector_4192", 1)->m_iValue, 1);
}

namespace {

class QvTreeTextsMidfieldMatchTest : public TreeMatchFixture
{
};

} // namespace

// The sweeper and the midfielders of the match build their trees through
// their behaviours and play them frame after frame.
TEST_F(QvTreeTextsMidfieldMatchTest, TheSweeperAndTheMidfieldersBuildAndTickTheirTrees)
{
    // Slot, behaviour type and the nodes of his tree.
    struct SSlot
    {
        int32_t m_iSlot, m_iType, m_iNodes;
    };
    const SSlot expected[] = {{3, 3, 784},   {4, 6, 1087}, {5, 10, 1087}, {6, 7, 1075},
                              {7, 17, 1075}, {8, 9, 1022}, {9, 14, 1022}};
    for (int t = 0; t < 2; ++t)
        for (const SSlot& slot : expected)
        {
            FakePlayer* p = Player(t, slot.m_iSlot);
            p->m_iDemarcacion = 1 << slot.m_iType;
            p->RebuildBehaviour();
        }
    for (const SSlot& slot : expected)
    {
        FakePlayer* p = Player(0, slot.m_iSlot);
        ASSERT_NE(p->m_pBehaviour, nullptr) << slot.m_iType;
        EXPECT_EQ(p->m_pBehaviour->GetBehaviourType(), slot.m_iType);
        SKinds kinds;
        CountKinds<CQvSoccerPlayer>(p->m_pBehaviour->GetRoot(), kinds);
        EXPECT_EQ(kinds.All(), slot.m_iNodes) << slot.m_iType;
        EXPECT_EQ(p->m_pBehaviour->GetRoot()->GetChild(0)->GetOwner(), p);
    }

    // The ball loose in midfield, then at the feet of each of them, then a
    // rival's.
    m_pBall->SetOwner(nullptr);
    m_pBall->SetPosition(CQvEVector3(0.0f, 0.11f, 0.0f));
    for (int frame = 0; frame < 30; ++frame)
        TickAll();
    for (const SSlot& slot : expected)
        EXPECT_NE(Player(0, slot.m_iSlot)->m_pActiveLeaf, nullptr) << slot.m_iType;
    const std::set<std::string> onBall = {"Avanzar",
                                          "DoPass",
                                          "PaseDelanteroCentro",
                                          "Despeje",
                                          "PaseLargo",
                                          "AvanzarLineaFondo",
                                          "AvanzarPorteriaContraria",
                                          "RetencionAvanceDiagonal",
                                          "RetencionAvanceLineaRecta",
                                          "RalentizarJuego"};
    for (const SSlot& slot : expected)
    {
        FakePlayer* p = Player(0, slot.m_iSlot);
        m_pBall->SetOwner(p);
        for (int frame = 0; frame < 30; ++frame)
            TickAll();
        ASSERT_NE(p->m_pActiveLeaf, nullptr) << slot.m_iType;
        EXPECT_EQ(onBall.count(p->m_pActiveLeaf->GetName()), 1u) << slot.m_iType << " " << p->m_pActiveLeaf->GetName();
    }
    m_pBall->SetOwner(Player(1, 10));
    for (int frame = 0; frame < 30; ++frame)
        TickAll();
    for (const SSlot& slot : expected)
        EXPECT_NE(Player(0, slot.m_iSlot)->m_pActiveLeaf, nullptr) << slot.m_iType;
}
