#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ai/conditions/QvBallConditions.h"
#include "ai/conditions/QvIsRandomTimeCondition.h"
#include "ai/conditions/QvReachConditions.h"
#include "ai/conditions/QvReceiverConditions.h"
#include "ai/conditions/QvRivalConditions.h"
#include "ai/conditions/QvSituationConditions.h"
#include "ai/leaves/QvBallPlayLeaves.h"
#include "ai/leaves/QvBallPursueLeaves.h"
#include "ai/leaves/QvGoalkeeperKickLeaves.h"
#include "ai/leaves/QvGoalkeeperPositionLeaves.h"
#include "ai/leaves/QvInterceptLeaves.h"
#include "ai/leaves/QvOffBallLeaves.h"
#include "ai/leaves/QvOrderLeaves.h"
#include "ai/leaves/QvPassLeaves.h"
#include "ai/leaves/QvPositionLeaves.h"
#include "ai/leaves/QvShotLeaves.h"
#include "ai/leaves/QvTackleLeaves.h"
#include "ai/trees/QvTreeBuilders.h"
#include "ai/trees/TreeFigures.h"
#include "bt/BT.h"
#include "bt/TreeWalk.h"
#include "match/MatchFakes.h"
#include "match/QvBehaviour.h"

using namespace treewalk;

using namespace treefigures;

namespace {

const std::vector<STreeFigures>& Trees()
{
    static const std::vector<STreeFigures> kTrees = {
        {"CrearArbolPortero", &CrearArbolPortero, {18, 18, 12, 2, 50, 19}, 119, 24, 67, 18, {}},
        {"CrearArbolLateral",
         &CrearArbolLateral,
         {185, 185, 69, 15, 324, 186},
         964,
         667,
         1057,
         129,
         {"CrearSubarbolComun", "CrearSubarbolControlBalon", "CrearSubarbolRemate", "CrearSubarbolPase",
          "CrearSubarbolCartaBanda", "CrearSubarbolCartaBanda", "CrearSubarbolJuegoBanda", "CrearSubarbolBalonLibre",
          "CrearSubarbolCartaBandaAdelantar", "CrearSubarbolIntercepcion", "CrearSubarbolPresion",
          "CrearSubarbolMarcaje"}},
        {"CrearArbolCentral",
         &CrearArbolCentral,
         {149, 149, 60, 14, 269, 150},
         791,
         1094,
         1404,
         105,
         {"CrearSubarbolComun", "CrearSubarbolControlBalon", "CrearSubarbolRemate", "CrearSubarbolPase",
          "CrearSubarbolCartaBanda", "CrearSubarbolCartaBanda", "CrearSubarbolBalonLibre", "CrearSubarbolIntercepcion",
          "CrearSubarbolPresion", "CrearSubarbolMarcaje"}},
    };
    return kTrees;
}

class QvTreeTextsDefenceMatchTest : public TreeMatchFixture
{
};

} // namespace

TEST(QvTreeTextsDefenceTest, EachSharedSubtreeMakesItsNodesAndLeavesTheCursorOnItsLastSelector)
{
    for (const SSubtreeFigures& figures : Subtrees())
    {
        SCOPED_TRACE(figures.m_szName);
        SRoot root;
        PlayerNode* cursor = &root.m_tRoot;
        figures.m_pfnBuild(&cursor);
        ASSERT_EQ(root.m_tRoot.GetChildCount(), 1u);
        EXPECT_EQ(root.m_tRoot.GetChild(0)->GetName(), "selector_" + std::to_string(figures.m_arrBlocks[0]));

        ExpectKinds(root.m_tRoot, figures.m_tKinds, figures.m_iTotal, false);

        // Within its own numbers and rising.
        std::vector<int32_t> blocks;
        SelectorBlocks<CQvSoccerPlayer>(&root.m_tRoot, blocks);
        EXPECT_EQ(blocks, figures.m_arrBlocks);

        ASSERT_NE(cursor, nullptr);
        EXPECT_EQ(cursor->GetName(), "selector_" + std::to_string(figures.m_iCursor));
        EXPECT_EQ(cursor->GetChildCount(), 1u);

        std::set<const PlayerNode*> seen;
        CheckLinks(&root.m_tRoot, seen, false);
        EXPECT_EQ(static_cast<int32_t>(seen.size()), figures.m_iTotal);
    }
}

TEST(QvTreeTextsDefenceTest, EachTreeMakesItsNodesKindByKind)
{
    for (const STreeFigures& figures : Trees())
        ExpectTreeFigures(figures);
}

TEST(QvTreeTextsDefenceTest, OwnBlocksRiseWithinTheirRangeAndTheSubtreesFollowInCallOrder)
{
    for (const STreeFigures& figures : Trees())
        ExpectOwnBlocksAndCalls(figures);
}

TEST(QvTreeTextsDefenceTest, TheTwoSidePlayCardCopiesAreDistinctNodesWithEqualNames)
{
    ExpectTwoSidePlayCardCopies(&CrearArbolLateral, "asercion_673", "asercion_695");
    ExpectTwoSidePlayCardCopies(&CrearArbolCentral, "asercion_1100", "asercion_1122");
}

// Blocks of the goalkeeper's tree, against the rule list.
TEST(QvTreeTextsDefenceBlocksTest, Goalkeeper)
{
    SBuilt tree(&CrearArbolPortero);
    EXPECT_EQ(tree.m_tRoot.GetChild(0)->GetName(), "selector_24");
    EXPECT_EQ(tree.ShapeOf("asercion_24"), "asercion_24(or_24(IsBusy, IsSelected, !IsPlaying), Stop)");
    EXPECT_TRUE(tree.Node("Stop")->IsCompleted());

    EXPECT_EQ(tree.ShapeOf("selector_31"),
              "selector_31(asercion_31(!IsInAreaBig, selector_32(asercion_32(and_32(CanPass, !HaveContraryNear), "
              "BallPass), PosicionaPorteroDespeje (fuera area))), selector_36(asercion_36(or_36(and_36("
              "HaveContraryNear, !GoalKeeperCanTakeBallInHands), IsBadResults), PosicionaPorteroDespeje (presionado)), "
              "selector_38(asercion_38(and_38(HaveContraryNear, GoalKeeperCanTakeBallInHands, CanInteractWithBall), "
              "PosicionaPorteroRecogeBalon), selector_40(asercion_40(IsBadResults, PosicionaPorteroDespeje), "
              "selector_42(asercion_42(and_42(CanPass, !HaveContraryNear, HasBallInHands), SaqueMano), "
              "selector_44(asercion_44(and_44(BallPossessionCardActive, HasBallInHands, !AnyOppNear), SaqueMano), "
              "PosicionaPorteroSaquePie))))))");
    const auto* canPass = tree.Child<CQvCanPassCondition>("and_32", 0);
    ASSERT_NE(canPass, nullptr);
    EXPECT_EQ(canPass->m_fMinDistance, 0.0f);
    EXPECT_EQ(canPass->m_fMaxDistance, FLT_MAX);
    EXPECT_TRUE(canPass->m_bRestrict);
    EXPECT_EQ(tree.Child<CQvHaveContraryNearCondition>("and_32", 1)->m_fRadius, 10.0f);
    const auto* pass = tree.Child<CQvBallPassAction>("asercion_32", 1);
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->m_sAnimation, "PASS");
    EXPECT_EQ(pass->m_fMinimum, 0.0f);
    EXPECT_EQ(pass->m_fMaximum, FLT_MAX);
    EXPECT_TRUE(pass->m_bRelief);
    EXPECT_NE(tree.Child<CQvPosicionaPorteroDespejeAction>("selector_32", 1), nullptr);
    const auto* shortPass = tree.Child<CQvCanPassCondition>("and_42", 0);
    ASSERT_NE(shortPass, nullptr);
    EXPECT_EQ(shortPass->m_fMaxDistance, 25.0f);
    EXPECT_FALSE(shortPass->m_bRestrict);
    EXPECT_EQ(tree.Child<CQvHaveContraryNearCondition>("and_42", 1)->m_fRadius, 15.0f);
    for (const char* block : {"asercion_42", "asercion_44"})
    {
        const auto* throwOut = tree.Child<CQvBallPassAction>(block, 1);
        ASSERT_NE(throwOut, nullptr) << block;
        EXPECT_EQ(throwOut->m_sAnimation, "SAQUE_MANO");
        EXPECT_EQ(throwOut->m_fMinimum, 0.0f);
        EXPECT_EQ(throwOut->m_fMaximum, 25.0f);
        EXPECT_FALSE(throwOut->m_bRelief);
    }
    EXPECT_NE(tree.Child<CQvPosicionaPorteroSaquePieAction>("selector_44", 1), nullptr);

    // The punch keeps its name byte for byte, in the program's code page.
    EXPECT_EQ(tree.ShapeOf("asercion_53"),
              "asercion_53(and_53(IsContraryLastPlayerWithBall, IsBallFree, "
              "!GoalKeeperCanCatchBall, !EsPenalti, CanInteractWithBall), DespejePu\xF1os)");
    const auto* canPunch = tree.Child<CQvCanInteractWithBallCondition>("and_53", 4);
    ASSERT_NE(canPunch, nullptr);
    EXPECT_EQ(canPunch->m_sAnimation, "DESPEJE_PUNOS");
    EXPECT_EQ(canPunch->m_sEvent, "CATCH");
    EXPECT_EQ(canPunch->m_iMode, 5);
    const auto* punch = tree.Child<CQvInteractWithBallAction>("asercion_53", 1);
    ASSERT_NE(punch, nullptr);
    EXPECT_EQ(punch->m_sAnimation, "DESPEJE_PUNOS");
    EXPECT_EQ(punch->m_sEvent, "CATCH");
    EXPECT_EQ(punch->m_iMode, 5);
    EXPECT_TRUE(punch->m_bOneTouch);
    EXPECT_EQ(tree.Child<CQvIsBallFastCondition>("and_51", 2)->m_fSpeed, 15.0f);

    EXPECT_EQ(tree.ShapeOf("asercion_59"),
              "asercion_59(and_59(IsBallFree, !IsBallShot, IsBallInterceptable, !BalonAltoCercaHaciaJugador, "
              "HaveContraryNear, CanInteractWithBall), Despeja)");
    const auto* high = tree.Child<CQvBalonAltoCercaHaciaJugadorCondition>("and_59", 3);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(high->m_fRadius, 25.0f);
    EXPECT_EQ(high->m_fHeight, 4.0f);
    EXPECT_FALSE(high->m_bCreationZone);
    EXPECT_EQ(tree.Child<CQvDespejeAction>("asercion_59", 1)->m_sAnimation, "SHOOT");
    EXPECT_EQ(tree.Child<CQvInteractWithBallAction>("asercion_61", 1)->m_sAnimation, "CONTROL");
    EXPECT_NE(tree.Child<CQvGoalKeeperPursueBallAction>("asercion_63", 1), nullptr);

    const int32_t modes[] = {0, 1, 2};
    const char* const places[] = {"PosicionaPorteroRelajado", "PosicionaPorteroAlerta", "PosicionaPorteroPeligro"};
    const std::pair<const char*, uint32_t> at[] = {{"asercion_65", 1}, {"asercion_67", 1}, {"selector_67", 1}};
    for (int32_t i = 0; i < 3; ++i)
    {
        const auto* place = tree.Child<CQvPosicionaPorteroAction>(at[i].first, at[i].second);
        ASSERT_NE(place, nullptr) << places[i];
        EXPECT_EQ(place->GetName(), places[i]);
        EXPECT_EQ(place->m_iMode, modes[i]);
    }
}

// Blocks of the shared sub-trees, against their rule lists.
TEST(QvTreeTextsDefenceBlocksTest, SharedSubtrees)
{
    {
        SBuilt head(&CrearSubarbolComun);
        EXPECT_EQ(Shape<CQvSoccerPlayer>(&head.m_tRoot),
                  "root(selector_560(asercion_560(or_560(IsBusy, IsSelected, !IsPlaying), Stop), "
                  "selector_562(asercion_562(!IsInCamp, GoToDemarcation))))");
        const auto* back = head.Child<CQvGoToDemarcationAction>("asercion_562", 1);
        ASSERT_NE(back, nullptr);
        EXPECT_FALSE(back->m_bFlag);
        EXPECT_EQ(back->m_iValue, 0);
    }
    {
        SBuilt control(&CrearSubarbolControlBalon);
        EXPECT_EQ(control.ShapeOf("asercion_227"),
                  "asercion_227(and_227(ClearShotCardActive, HasBall, TengoBalonControlado), Despeje)");
        EXPECT_EQ(control.Child<CQvDespejeAction>("asercion_227", 1)->m_sAnimation, "PASS_LONG");
        const auto* oneTouch = control.Child<CQvInteractWithBallAction>("asercion_230", 1);
        ASSERT_NE(oneTouch, nullptr);
        EXPECT_EQ(oneTouch->GetName(), "PassOneTouch");
        EXPECT_EQ(oneTouch->m_sAnimation, "PASS");
        EXPECT_EQ(oneTouch->m_sEvent, "KICK");
        EXPECT_EQ(oneTouch->m_iMode, 4);
        EXPECT_TRUE(oneTouch->m_bOneTouch);
        EXPECT_EQ(control.Child<CQvCanInteractWithBallCondition>("and_230", 4)->m_iMode, 5);
    }
    {
        SBuilt finishing(&CrearSubarbolRemate);
        EXPECT_EQ(finishing.ShapeOf("asercion_138"),
                  "asercion_138(and_138(and_138(IsBallFree, IsInAreaBigContrary, !IsComboRunning), PuedoRematarCabeza, "
                  "CanInteractWithBall), Rematar Cabeza)");
        EXPECT_EQ(finishing.GuardOf(140), "and_140(PuedoHacerChilena, and_140(IsBallFree, IsInAreaBigContrary, "
                                          "!IsComboRunning), CanInteractWithBall)");
        EXPECT_EQ(finishing.Child<CQvDoShotAction>("asercion_138", 1)->m_sAnimation, "REMATA_CABEZA");
        EXPECT_EQ(finishing.Child<CQvDoShotAction>("asercion_140", 1)->m_sAnimation, "CHILENA");
        EXPECT_EQ(finishing.Child<CQvDoShotAction>("asercion_142", 1)->GetName(), "Rematar Empalme");
        const auto* firstTime = finishing.Child<CQvInteractWithBallAction>("asercion_144", 1);
        ASSERT_NE(firstTime, nullptr);
        EXPECT_EQ(firstTime->m_iMode, 1);
        EXPECT_FALSE(firstTime->m_bOneTouch);
        EXPECT_EQ(finishing.Child<CQvIsNearBallCondition>("and_147", 1)->m_fRadiusSq, 36.0f);
        EXPECT_EQ(finishing.Child<CQvInteractWithBallAction>("asercion_147", 1)->GetName(), "Controla3");
        const auto* zone = finishing.Child<CQvIrPosicionPrototipoAction>("asercion_153", 1);
        const auto* seek = finishing.Child<CQvIrPosicionPrototipoAction>("asercion_155", 1);
        ASSERT_NE(zone, nullptr);
        ASSERT_NE(seek, nullptr);
        EXPECT_EQ(seek->GetName(), "IrPosicionMientrasCompTieneBalon");
        EXPECT_FLOAT_EQ(zone->m_fUnused, 0.1f);
        EXPECT_FALSE(zone->m_bMateHasBall);
        EXPECT_TRUE(seek->m_bMateHasBall);
        EXPECT_EQ(finishing.ShapeOf("asercion_160"),
                  "asercion_160(and_160(IrPorBalonPendiente, BalonControladoPorRival, BalonCercano), Entrada)");
        const auto* tackle = finishing.Child<CQvEntradaAction>("asercion_160", 1);
        ASSERT_NE(tackle, nullptr);
        EXPECT_EQ(tackle->m_sAnimation, "ENTRADA_LIMPIA");
        EXPECT_TRUE(tackle->m_bForce);
        EXPECT_EQ(finishing.Child<CQvBalonCercanoCondition>("and_160", 2)->m_fUnused, 3.0f);
        EXPECT_FLOAT_EQ(finishing.Child<CQvPerseguirBalonPrototipoAction>("asercion_162", 1)->m_fDuration, 6.5f);
    }
    {
        // Two builders of one shape differ only in their numbers.
        SBuilt pase(&CrearSubarbolPase);
        SBuilt libero(&CrearSubarbolPaseLibero);
        const std::string first = "asercion_%(and_%(OneTouchClearShot, PoseedorPresionado, or_%(EstiloContraAtaque, "
                                  "EstiloDirecto), CanInteractWithBall), PassOneTouch)";
        auto numbered = [](std::string text, const char* number) {
            for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%'))
                text.replace(at, 1, number);
            return text;
        };
        EXPECT_EQ(pase.ShapeOf("asercion_269"), numbered(first, "269"));
        EXPECT_EQ(libero.ShapeOf("asercion_314"), numbered(first, "314"));
        EXPECT_EQ(libero.ShapeOf("and_316"), "and_316(OneTouchClearShot, PoseedorPresionado, or_316(EstiloPosesion, "
                                             "EstiloMixto), !AlgunCompaneroCercanoPasable, CanInteractWithBall)");
        SBuilt extremo(&CrearSubarbolPaseExtremo);
        EXPECT_EQ(extremo.ShapeOf("and_286"),
                  "and_286(OneTouchClearShot, PoseedorPresionado, or_286(EstiloPosesion, EstiloMixto), "
                  "!AlgunCompaneroCercanoPasable, !SoyElMasAdelantadoMiEquipo, CanInteractWithBall)");
        SBuilt delantero(&CrearSubarbolPaseDelanteroCentro);
        EXPECT_EQ(delantero.ShapeOf("and_329"), "and_329(OneTouchClearShot, PoseedorPresionado, "
                                                "!AlgunCompaneroCercanoPasable, !SoyElMasAdelantadoMiEquipo, "
                                                "CanInteractWithBall)");
    }
    {
        SBuilt card(&CrearSubarbolCartaBanda);
        EXPECT_EQ(Shape<CQvSoccerPlayer>(&card.m_tRoot),
                  "root(selector_354(asercion_354(SidePlayCardActive, selector_355(asercion_355(and_355("
                  "AmISidePlayCardMostForward, !InCentralBand), AvanzarLineaFondo), PaseDelanteroCentro))))");
        SBuilt advance(&CrearSubarbolCartaBandaAdelantar);
        EXPECT_EQ(Shape<CQvSoccerPlayer>(&advance.m_tRoot),
                  "root(selector_514(asercion_514(and_514(SidePlayCardActive, AmISidePlayCardMostForward), "
                  "AdelantarPosicion)))");
    }
    {
        SBuilt wing(&CrearSubarbolJuegoBanda);
        EXPECT_EQ(wing.ShapeOf("asercion_381"),
                  "asercion_381(and_381(SidePlayCardActive, !BalonEnAreaRivalPequ, AmISidePlayCardMostForward, "
                  "!IsInAreaBigContrary), " +
                      wing.ShapeOf("selector_382") + ")");
        EXPECT_EQ(wing.ShapeOf("asercion_383"), "asercion_383(or_383(UnSoloAdversarioEntreYoYLineaFondo, "
                                                "NingunAdversarioEntreYoYLineaFondo), AvanzarLineaFondo)");
        const auto* slow1 = wing.Child<CQvLastSlowdownTimeCondition>("and_391", 0);
        const auto* slow2 = wing.Child<CQvLastSlowdownTimeCondition>("and_404", 0);
        ASSERT_NE(slow1, nullptr);
        ASSERT_NE(slow2, nullptr);
        EXPECT_NE(slow1, slow2);
        EXPECT_EQ(slow1->m_fSeconds, 20.0f);
        EXPECT_EQ(slow2->m_fSeconds, 20.0f);
        EXPECT_EQ(wing.Child<CQvCentrarAlAreaContrariaAction>("asercion_399", 1)->m_sAnimation, "PASS_LONG");
        EXPECT_EQ(wing.Node("selector_394")->GetChild(1)->GetName(), "RetencionAvanceLineaRecta");
        EXPECT_EQ(wing.Node("selector_407")->GetChild(1)->GetName(), "RetencionAvanceLineaRecta");
    }
    {
        SBuilt loose(&CrearSubarbolBalonLibre);
        for (const char* guard : {"asercion_59", "and_67"})
        {
            const PlayerNode* node = loose.Node(guard);
            const auto* high = dynamic_cast<const CQvBalonAltoCercaHaciaJugadorCondition*>(
                node->GetChild(node->GetType() == myBT::KIND_AND ? 2 : 0));
            ASSERT_NE(high, nullptr) << guard;
            EXPECT_EQ(high->m_fRadius, 17.5f);
            EXPECT_EQ(high->m_fHeight, 2.0f);
            EXPECT_TRUE(high->m_bCreationZone);
        }
        EXPECT_EQ(loose.Child<CQvRivalesMuyCercaCondition>("asercion_60", 0)->m_fRadius, 7.0f);
        EXPECT_EQ(loose.Child<CQvRivalesMuyCercaCondition>("and_67", 1)->m_fRadius, 3.0f);
        EXPECT_EQ(loose.Child<CQvBalonPocaVelocidadCondition>("and_69", 2)->m_fSpeedLimit, 8.0f);
        EXPECT_EQ(loose.Child<CQvBallPursueAction>("selector_60", 1)->m_iMode, 5);
        EXPECT_EQ(loose.Child<CQvBallPursueAction>("selector_59", 1)->m_iMode, 5);
        EXPECT_EQ(loose.Child<CQvBallPursueAction>("asercion_69", 1)->m_iMode, 4);
        EXPECT_EQ(loose.ShapeOf("and_69"),
                  "and_69(!BallInBTPass, IsBallFree, BalonPocaVelocidad, MasCercanoBalonMiEquipo)");
    }
    {
        SBuilt interception(&CrearSubarbolIntercepcion);
        EXPECT_EQ(interception.ShapeOf("asercion_92"),
                  "asercion_92(and_92(BalonInterceptable, CanInteractWithBall, IsRandomTime), Intercepta)");
        const auto* window = interception.Child<CQvIsRandomTimeCondition>("and_92", 2);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->m_fWindowStart, 0.0f);
        EXPECT_FLOAT_EQ(window->m_fWindowEnd, 1.33f);
        EXPECT_EQ(window->m_fPeriod, 5.0f);
        EXPECT_EQ(interception.Child<CQvCanInteractWithBallCondition>("and_92", 1)->m_sAnimation, "INTERCEPTA");
        EXPECT_EQ(interception.Child<CQvInteractWithBallAction>("asercion_90", 1)->GetName(), "Controla2");
        EXPECT_EQ(interception.ShapeOf("asercion_94"),
                  "asercion_94(and_94(RivalesMuyCerca, BalonAltoCercaHaciaJugador), DespejarDeCabeza)");
    }
    {
        SBuilt press(&CrearSubarbolPresion);
        EXPECT_EQ(press.GuardOf(525), "and_525(CartaPresionActivada, SoyJugadorPresion, and_525(BalonCercano, "
                                      "PuedoEntrarRivalConBalon))");
        EXPECT_EQ(press.GuardOf(530), "and_530(CartaPresionActivada, SoyJugadorPresion, or_530(PresionArmada, "
                                      "and_530(BalonCercano, PuedoEntrarRivalConBalon)))");
        EXPECT_EQ(press.ShapeOf("asercion_528"),
                  "asercion_528(and_528(CartaPresionActivada, SoyJugadorPresion, !PresionArmada), IrPosicionPresion)");
        SBuilt marking(&CrearSubarbolMarcaje);
        for (const SBuilt* built : {&press, &marking})
        {
            std::vector<const PlayerNode*> tackles;
            FindAll<CQvSoccerPlayer>(&built->m_tRoot, "Entrada", tackles);
            EXPECT_EQ(tackles.size(), built == &press ? 3u : 1u);
            for (const PlayerNode* node : tackles)
            {
                const auto* tackle = dynamic_cast<const CQvEntradaAction*>(node);
                ASSERT_NE(tackle, nullptr);
                EXPECT_EQ(tackle->m_sAnimation, "ENTRADA_LIMPIA");
                EXPECT_FALSE(tackle->m_bForce);
            }
        }
        EXPECT_EQ(marking.Child<CQvMarcajeManagerCercaCondition>("and_547", 1)->m_fDistanceSq, 225.0f);
        EXPECT_EQ(marking.Child<CQvMarcajeManagerAction>("asercion_549", 1)->m_iUnused, 0);
        EXPECT_EQ(marking.Child<CQvBallPursueAction>("asercion_544", 1)->m_iMode, 5);
    }
}

// Blocks of the full-backs' tree, against the rule list.
TEST(QvTreeTextsDefenceBlocksTest, FullBack)
{
    SBuilt tree(&CrearArbolLateral);
    EXPECT_EQ(tree.m_tRoot.GetChild(0)->GetName(), "selector_560");
    // The head's chain goes on from sub-tree to sub-tree into the own blocks.
    EXPECT_EQ(tree.Node("selector_162")->GetChild(1)->GetName(), "selector_269");
    EXPECT_EQ(tree.Node("selector_271")->GetChild(1)->GetName(), "selector_667");
    EXPECT_EQ(tree.ShapeOf("asercion_667"),
              "asercion_667(!TiempoDeEjecucionMinimoBajaPrioridad, EjecutarHastaTiempoMinimo)");
    EXPECT_EQ(tree.Node("asercion_673")->GetChild(1)->GetName(), "selector_354");
    EXPECT_EQ(tree.Node("asercion_717")->GetChild(1)->GetName(), "selector_381");
    EXPECT_EQ(tree.Node("selector_381")->GetChild(1)->GetName(), "selector_719");
    EXPECT_EQ(tree.Node("asercion_898")->GetChild(1)->GetName(), "selector_58");
    EXPECT_EQ(tree.Node("selector_69")->GetChild(1)->GetName(), "selector_514");
    EXPECT_EQ(tree.Node("selector_514")->GetChild(1)->GetName(), "selector_902");
    EXPECT_EQ(tree.Node("selector_898")->GetChild(1)->GetName(), "selector_81");
    EXPECT_EQ(tree.Node("selector_549")->GetChild(1)->GetName(), "selector_940");

    EXPECT_EQ(tree.ShapeOf("selector_677"), "selector_677(asercion_677(!PoseedorPresionado, "
                                            "selector_678(asercion_678(AlgunCompaneroCercanoPasable, DoPass), "
                                            "Avanzar)), " +
                                                tree.ShapeOf("selector_683") + ")");
    EXPECT_EQ(tree.Child<CQvPaseLargoAction>("asercion_705", 1)->m_sAnimation, "PASS_LONG");
    EXPECT_EQ(tree.ShapeOf("or_735"), "or_735(and_735(EnZonaTiroLargaDist, TiroDisparoLejano), "
                                      "and_735(EnZonaTiroMediaDist, TiroMediaDistancia))");
    EXPECT_EQ(tree.Child<CQvDoShotAction>("asercion_735", 1)->m_sAnimation, "SHOOT");
    EXPECT_EQ(tree.Child<CQvPaseParaRemateAction>("asercion_723", 1)->m_sAnimation, "PASS");
    EXPECT_EQ(tree.ShapeOf("asercion_721"),
              "asercion_721(or_721(BalonEnAreaRivalPequ, HeRecibidoPaseParaRemate), DoShot)");

    EXPECT_EQ(tree.ShapeOf("and_943"),
              "and_943(CondicionJuegoAereo, or_943(EsCentroAlArea, BalonHaciaPorteria, BalonEsSaqueLanzamiento), "
              "or_943(BalonInterceptable, EsCentroAlArea))");
    const auto* firstTime = tree.Child<CQvInteractWithBallAction>("asercion_953", 1);
    ASSERT_NE(firstTime, nullptr);
    EXPECT_EQ(firstTime->m_iMode, 4);
    EXPECT_TRUE(firstTime->m_bOneTouch);
    EXPECT_EQ(tree.ShapeOf("asercion_1036"), "asercion_1036(and_1036(BalonCercano, PuedoEntrarRivalConBalon, "
                                             "RivalAvanzaAMiPorteria), Entrada)");
    EXPECT_EQ(tree.Child<CQvBallPursueAction>("selector_1031", 1)->m_iMode, 10);
    EXPECT_EQ(tree.Child<CQvBallPursueAction>("selector_997", 1)->m_iMode, 2);

    // The top chain ends on GoToDemarcation (0, 1); the three other (0, 1)
    // close the chains of the ball's thirds, every other one is (0, 0).
    const auto* last = tree.Child<CQvGoToDemarcationAction>("selector_1053", 1);
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->m_bFlag);
    EXPECT_EQ(last->m_iValue, 1);
    std::vector<const PlayerNode*> positions;
    FindAll<CQvSoccerPlayer>(&tree.m_tRoot, "GoToDemarcation", positions);
    std::vector<std::string> ones;
    for (const PlayerNode* node : positions)
    {
        const auto* position = dynamic_cast<const CQvGoToDemarcationAction*>(node);
        ASSERT_NE(position, nullptr);
        EXPECT_FALSE(position->m_bFlag);
        if (position->m_iValue == 1)
            ones.push_back(node->GetParent()->GetName());
    }
    EXPECT_EQ(ones, (std::vector<std::string>{"selector_961", "selector_1016", "selector_1056", "selector_1053"}));
}

// Blocks of the centre-backs' tree, against the rule list.
TEST(QvTreeTextsDefenceBlocksTest, CentreBack)
{
    SBuilt tree(&CrearArbolCentral);
    EXPECT_EQ(tree.Node("selector_271")->GetChild(1)->GetName(), "selector_1094");
    // No wing play: the finishing third's chain starts with the shot.
    EXPECT_EQ(tree.Node("asercion_1144")->GetChild(1)->GetName(), "selector_1145");
    EXPECT_EQ(tree.Node("selector_1145")->GetChild(1)->GetName(), "selector_1147");
    EXPECT_EQ(tree.Node("selector_1147")->GetChild(1)->GetName(), "selector_1149");
    EXPECT_EQ(tree.ShapeOf("asercion_1199"),
              "asercion_1199(UnSoloAdversarioEntreYoYLineaFondo, selector_1200(asercion_1200(RolSubirAlAtaque, "
              "AvanzarPorteriaContraria), PaseDelanteroCentro))");
    EXPECT_EQ(tree.Node("selector_1199")->GetChild(1)->GetName(), "selector_1205");
    EXPECT_EQ(tree.Node("selector_1143")->GetChild(1)->GetName(), "PaseDelanteroCentro");
    EXPECT_EQ(tree.Node("selector_1241")->GetChild(1)->GetName(), "selector_81");
    // The loose-ball sub-tree and then the own blocks, without the card's advance.
    EXPECT_EQ(tree.Node("selector_69")->GetChild(1)->GetName(), "selector_1244");
    EXPECT_EQ(tree.ShapeOf("selector_1373"),
              "selector_1373(asercion_1373(!MasRetrasadoMiEquipo, selector_1374(asercion_1374(and_1374(BalonCercano, "
              "PuedoEntrarRivalConBalon), Entrada), selector_1377(asercion_1377(EntreTresCompanerosMasRetrasados, "
              "BallPursue), BallPursue))), " +
                  tree.ShapeOf("selector_1382") + ")");
    EXPECT_EQ(tree.Child<CQvBallPursueAction>("asercion_1377", 1)->m_iMode, 4);
    EXPECT_EQ(tree.Child<CQvBallPursueAction>("selector_1377", 1)->m_iMode, 10);
    EXPECT_EQ(tree.Child<CQvBallPursueAction>("asercion_1332", 1)->m_iMode, 2);
    EXPECT_EQ(tree.Node("selector_1347")->GetChild(1)->GetName(), "InterponerseTrayectoriaRivalPorteria");
    EXPECT_EQ(tree.ShapeOf("asercion_1386"), "asercion_1386(AlgunCompaneroCampoPropio, IrDemarcacionConMasRetrasado)");
    const auto* last = tree.Child<CQvGoToDemarcationAction>("selector_1398", 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->m_iValue, 1);
}

// A keeper, the full-backs and the centre-backs of the match build their
// trees through their behaviours and play them frame after frame.
TEST_F(QvTreeTextsDefenceMatchTest, TheDefendersBuildAndTickTheirTrees)
{
    const std::pair<int32_t, int32_t> expected[] = {{0, 119}, {1, 964}, {2, 964}, {3, 791}, {4, 791}};
    for (int t = 0; t < 2; ++t)
        for (FakePlayer* p : {Player(t, 0), Player(t, 1), Player(t, 2), Player(t, 3), Player(t, 4)})
            p->RebuildBehaviour();
    for (const auto& [slot, nodes] : expected)
    {
        FakePlayer* p = Player(0, slot);
        ASSERT_NE(p->m_pBehaviour, nullptr) << slot;
        SKinds kinds;
        CountKinds<CQvSoccerPlayer>(p->m_pBehaviour->GetRoot(), kinds);
        EXPECT_EQ(kinds.All(), nodes) << slot;
        EXPECT_EQ(p->m_pBehaviour->GetRoot()->GetChild(0)->GetOwner(), p);
    }

    // The ball loose in midfield, then at a full-back's feet, then a rival's.
    m_pBall->SetOwner(nullptr);
    m_pBall->SetPosition(CQvEVector3(0.0f, 0.11f, 0.0f));
    for (int frame = 0; frame < 30; ++frame)
        TickAll();
    for (const auto& [slot, nodes] : expected)
        EXPECT_NE(Player(0, slot)->m_pActiveLeaf, nullptr) << slot;
    m_pBall->SetOwner(Player(0, 1));
    for (int frame = 0; frame < 30; ++frame)
        TickAll();
    // The full-back on the ball plays it; his keeper stands by.
    ASSERT_NE(Player(0, 1)->m_pActiveLeaf, nullptr);
    const std::set<std::string> onBall = {"Avanzar", "DoPass",    "PaseDelanteroCentro",
                                          "Despeje", "PaseLargo", "AvanzarLineaFondo"};
    EXPECT_EQ(onBall.count(Player(0, 1)->m_pActiveLeaf->GetName()), 1u) << Player(0, 1)->m_pActiveLeaf->GetName();
    ASSERT_NE(Player(0, 0)->m_pActiveLeaf, nullptr);
    EXPECT_EQ(Player(0, 0)->m_pActiveLeaf->GetName().rfind("PosicionaPortero", 0), 0u);
    m_pBall->SetOwner(Player(1, 10));
    for (int frame = 0; frame < 30; ++frame)
        TickAll();
    for (const auto& [slot, nodes] : expected)
        EXPECT_NE(Player(0, slot)->m_pActiveLeaf, nullptr) << slot;
}
