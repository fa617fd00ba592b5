#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ai/conditions/QvBallConditions.h"
#include "ai/conditions/QvSituationConditions.h"
#include "ai/leaves/QvBallPlayLeaves.h"
#include "ai/leaves/QvBallPursueLeaves.h"
#include "ai/leaves/QvPassLeaves.h"
#include "ai/leaves/QvPositionLeaves.h"
#include "ai/leaves/QvShotLeaves.h"
#include "ai/leaves/QvTackleLeaves.h"
#include "ai/trees/QvTreeBuilders.h"
#include "ai/trees/ScriptedTrees.h"
#include "ai/trees/TreeFigures.h"
#include "bt/BT.h"
#include "bt/TreeWalk.h"
#include "match/MatchFakes.h"
#include "match/QvBehaviour.h"

using namespace treewalk;
using namespace treefigures;

namespace {

struct SAttackFigures
{
    STreeFigures m_tTree;
    // The builder's own nodes kind by kind, and of its conditions the negated.
    SKinds m_tOwn;
    int32_t m_iOwnNegated;
    // The behaviour types it serves.
    std::vector<int32_t> m_arrTypes;
};

const std::vector<SAttackFigures>& AttackTrees()
{
    static const std::vector<SAttackFigures> kTrees = {
        {{"CrearArbolDelanteroCentro",
          &CrearArbolDelanteroCentro,
          {},
          746,
          1447,
          1729,
          97,
          {"CrearSubarbolComun", "CrearSubarbolControlBalon", "CrearSubarbolRemate", "CrearSubarbolPaseDelanteroCentro",
           "CrearSubarbolCartaBanda", "CrearSubarbolCartaBanda", "CrearSubarbolBalonLibre", "CrearSubarbolIntercepcion",
           "CrearSubarbolPresion", "CrearSubarbolMarcaje"}},
         {97, 97, 26, 7, 139, 98},
         33,
         {8}},
        {{"CrearArbolExtremo",
          &CrearArbolExtremo,
          {},
          1180,
          2758,
          3265,
          170,
          {"CrearSubarbolComun", "CrearSubarbolControlBalon", "CrearSubarbolRemate", "CrearSubarbolPaseExtremo",
           "CrearSubarbolCartaBanda", "CrearSubarbolCartaBanda", "CrearSubarbolJuegoBanda", "CrearSubarbolBalonLibre",
           "CrearSubarbolCartaBandaAdelantar", "CrearSubarbolIntercepcion", "CrearSubarbolPresion",
           "CrearSubarbolMarcaje"}},
         {170, 170, 45, 11, 256, 171},
         67,
         {11, 13}},
        {{"CrearArbolMediapunta",
          &CrearArbolMediapunta,
          {},
          1034,
          3312,
          3724,
          140,
          {"CrearSubarbolComun", "CrearSubarbolControlBalon", "CrearSubarbolRemate", "CrearSubarbolPaseMediapunta",
           "CrearSubarbolCartaBanda", "CrearSubarbolCartaBanda", "CrearSubarbolJuegoBanda", "CrearSubarbolBalonLibre",
           "CrearSubarbolCartaBandaAdelantar", "CrearSubarbolIntercepcion", "CrearSubarbolPresion",
           "CrearSubarbolMarcaje"}},
         {140, 140, 38, 13, 205, 141},
         40,
         {12, 15, 16}},
    };
    return kTrees;
}

// A node is the builder's own when its block (a leaf: its parent's) lies in
// the builder's range; the sub-trees' numbers lie below every range.
void CountOwn(const PlayerNode* node, int32_t first, int32_t last, SKinds& kinds, int32_t& negated)
{
    for (uint32_t i = 0; i < node->GetChildCount(); ++i)
    {
        const PlayerNode* child = node->GetChild(i);
        int32_t block = BlockNumber(child->GetName());
        if (block < 0)
            block = BlockNumber(node->GetName());
        if (block >= first && block <= last)
        {
            switch (child->GetType())
            {
            case myBT::KIND_SELECTOR: ++kinds.m_iSelectors; break;
            case myBT::KIND_ASSERT: ++kinds.m_iAsercions; break;
            case myBT::KIND_AND: ++kinds.m_iAnds; break;
            case myBT::KIND_OR: ++kinds.m_iOrs; break;
            case myBT::KIND_CONDITION:
                ++kinds.m_iConditions;
                negated += child->GetName()[0] == '!' ? 1 : 0;
                break;
            case myBT::KIND_ACTION: ++kinds.m_iActions; break;
            default: ADD_FAILURE() << child->GetName(); break;
            }
        }
        CountOwn(child, first, last, kinds, negated);
    }
}

} // namespace

TEST(QvTreeTextsAttackTest, EachTreeMakesItsOwnNodesKindByKindAndTheSubtreesTheRest)
{
    for (const SAttackFigures& figures : AttackTrees())
    {
        const STreeFigures& tree = figures.m_tTree;
        SCOPED_TRACE(tree.m_szName);
        SRoot root;
        tree.m_pfnBuild(&root.m_tRoot);
        ASSERT_EQ(root.m_tRoot.GetChildCount(), 1u);
        EXPECT_EQ(root.m_tRoot.GetChild(0)->GetName(), "selector_560");

        SKinds own;
        int32_t negated = 0;
        CountOwn(&root.m_tRoot, tree.m_iFirst, tree.m_iLast, own, negated);
        EXPECT_EQ(own.m_iSelectors, figures.m_tOwn.m_iSelectors);
        EXPECT_EQ(own.m_iAsercions, figures.m_tOwn.m_iAsercions);
        EXPECT_EQ(own.m_iAnds, figures.m_tOwn.m_iAnds);
        EXPECT_EQ(own.m_iOrs, figures.m_tOwn.m_iOrs);
        EXPECT_EQ(own.m_iConditions, figures.m_tOwn.m_iConditions);
        EXPECT_EQ(own.m_iActions, figures.m_tOwn.m_iActions);
        EXPECT_EQ(negated, figures.m_iOwnNegated);

        // What the sub-trees add makes up the rest of the whole.
        int32_t spliced = 0;
        for (const char* call : tree.m_arrCalls)
            spliced += Subtree(call).m_iTotal;
        EXPECT_EQ(own.All() + spliced, tree.m_iTotal);
        SKinds all;
        CountKinds<CQvSoccerPlayer>(&root.m_tRoot, all);
        EXPECT_EQ(all.All(), tree.m_iTotal);

        std::set<const PlayerNode*> seen;
        CheckLinks(&root.m_tRoot, seen, true);
        EXPECT_EQ(static_cast<int32_t>(seen.size()), tree.m_iTotal);
    }
}

TEST(QvTreeTextsAttackTest, OwnBlocksRiseWithinTheirRangeAndTheSubtreesFollowInCallOrder)
{
    for (const SAttackFigures& figures : AttackTrees())
        ExpectOwnBlocksAndCalls(figures.m_tTree);
}

TEST(QvTreeTextsAttackTest, EveryTypeOfAPositionGetsTheSameTree)
{
    for (const SAttackFigures& figures : AttackTrees())
    {
        SCOPED_TRACE(figures.m_tTree.m_szName);
        SRoot reference;
        figures.m_tTree.m_pfnBuild(&reference.m_tRoot);
        const std::string shape = Shape<CQvSoccerPlayer>(&reference.m_tRoot);
        for (int32_t type : figures.m_arrTypes)
        {
            SRoot root;
            BuildTreeForType(type, &root.m_tRoot);
            EXPECT_EQ(Shape<CQvSoccerPlayer>(&root.m_tRoot), shape) << type;
        }
    }
}

TEST(QvTreeTextsAttackTest, TheTwoSidePlayCardCopiesAreDistinctNodesWithEqualNames)
{
    ExpectTwoSidePlayCardCopies(&CrearArbolDelanteroCentro, "asercion_1453", "asercion_1483");
    ExpectTwoSidePlayCardCopies(&CrearArbolExtremo, "asercion_2764", "asercion_2799");
    ExpectTwoSidePlayCardCopies(&CrearArbolMediapunta, "asercion_3318", "asercion_3352");
}

TEST(QvTreeTextsAttackTest, OwnSelectorsBearTheListingsNumbersInItsOrder)
{
    const std::pair<PFNCrearArbol, std::vector<int32_t>> trees[] = {
        {&CrearArbolDelanteroCentro,
         {1447, 1451, 1452, 1453, 1455, 1457, 1458, 1463, 1466, 1468, 1470, 1473, 1482, 1483, 1485, 1487, 1488,
          1491, 1493, 1495, 1498, 1506, 1507, 1511, 1512, 1517, 1519, 1521, 1524, 1533, 1534, 1535, 1537, 1539,
          1541, 1542, 1543, 1546, 1548, 1551, 1553, 1561, 1563, 1568, 1569, 1570, 1573, 1581, 1582, 1585, 1590,
          1591, 1594, 1598, 1602, 1606, 1607, 1608, 1609, 1616, 1617, 1623, 1627, 1631, 1636, 1639, 1640, 1641,
          1645, 1649, 1650, 1652, 1654, 1656, 1659, 1664, 1665, 1667, 1678, 1679, 1680, 1686, 1689, 1690, 1691,
          1696, 1700, 1704, 1705, 1706, 1710, 1717, 1720, 1723, 1724, 1725, 1729}},
        {&CrearArbolExtremo,
         {2758, 2762, 2763, 2764, 2766, 2768, 2769, 2774, 2776, 2777, 2780, 2782, 2784, 2787, 2798, 2799, 2801,
          2803, 2804, 2806, 2808, 2811, 2818, 2819, 2822, 2824, 2826, 2829, 2837, 2838, 2842, 2843, 2847, 2848,
          2856, 2857, 2859, 2861, 2863, 2865, 2866, 2867, 2870, 2872, 2877, 2878, 2883, 2884, 2885, 2890, 2894,
          2896, 2899, 2905, 2906, 2911, 2915, 2917, 2920, 2929, 2931, 2934, 2938, 2940, 2943, 2948, 2951, 2952,
          2955, 2957, 2959, 2962, 2970, 2974, 2976, 2979, 2985, 2986, 2987, 2992, 2996, 2998, 3001, 3007, 3008,
          3013, 3017, 3019, 3022, 3027, 3028, 3029, 3032, 3035, 3039, 3041, 3044, 3050, 3051, 3055, 3056, 3060,
          3061, 3067, 3071, 3074, 3078, 3080, 3083, 3088, 3091, 3095, 3097, 3100, 3106, 3110, 3111, 3112, 3117,
          3121, 3122, 3123, 3127, 3130, 3133, 3137, 3138, 3139, 3143, 3145, 3156, 3159, 3160, 3161, 3166, 3169,
          3176, 3177, 3179, 3180, 3184, 3185, 3186, 3190, 3192, 3193, 3194, 3207, 3210, 3211, 3214, 3217, 3221,
          3225, 3226, 3227, 3231, 3232, 3236, 3237, 3240, 3241, 3247, 3254, 3257, 3260, 3261, 3263, 3264, 3265}},
        {&CrearArbolMediapunta,
         {3312, 3316, 3317, 3318, 3320, 3322, 3323, 3328, 3330, 3331, 3333, 3335, 3337, 3340, 3351, 3352, 3354, 3356,
          3358, 3359, 3364, 3365, 3369, 3370, 3375, 3381, 3382, 3384, 3386, 3388, 3390, 3391, 3392, 3395, 3397, 3403,
          3404, 3409, 3411, 3414, 3417, 3421, 3422, 3435, 3437, 3440, 3444, 3446, 3449, 3454, 3456, 3459, 3460, 3461,
          3466, 3470, 3472, 3475, 3482, 3483, 3484, 3489, 3490, 3495, 3496, 3500, 3504, 3509, 3512, 3513, 3517, 3519,
          3522, 3528, 3533, 3536, 3537, 3541, 3543, 3546, 3552, 3557, 3561, 3562, 3563, 3565, 3570, 3574, 3575, 3576,
          3580, 3583, 3586, 3591, 3592, 3594, 3596, 3597, 3610, 3613, 3614, 3615, 3620, 3623, 3630, 3631, 3632, 3636,
          3638, 3639, 3643, 3644, 3645, 3649, 3651, 3652, 3653, 3666, 3669, 3670, 3673, 3676, 3680, 3684, 3685, 3686,
          3690, 3691, 3695, 3696, 3699, 3700, 3706, 3713, 3716, 3719, 3720, 3722, 3723, 3724}},
    };
    for (const auto& [build, listed] : trees)
    {
        SRoot root;
        build(&root.m_tRoot);
        std::vector<int32_t> blocks;
        SelectorBlocks<CQvSoccerPlayer>(&root.m_tRoot, blocks);
        std::vector<int32_t> own;
        for (int32_t block : blocks)
            if (block >= listed.front())
                own.push_back(block);
        EXPECT_EQ(own, listed);
    }
}

namespace {

// The builder's own leaves with parameters, as "Name(parameters)" in field
// order, counted over the description built on scripted leaves.
std::map<std::string, int32_t> OwnParameters(const char* description, int32_t first, int32_t last)
{
    std::map<std::string, int32_t> counted;
    SRoot root;
    scriptedtrees::ScriptedBuilder().Build(GetTreeDescription(description), &root.m_tRoot);
    std::vector<const PlayerNode*> stack = {&root.m_tRoot};
    while (!stack.empty())
    {
        const PlayerNode* node = stack.back();
        stack.pop_back();
        for (uint32_t i = 0; i < node->GetChildCount(); ++i)
        {
            const PlayerNode* child = node->GetChild(i);
            stack.push_back(child);
            const int32_t block = BlockNumber(node->GetName());
            if (block < first || block > last)
                continue;
            std::string args;
            if (const auto* condition = dynamic_cast<const scriptedtrees::CScriptedCondition*>(child))
                args = condition->m_sArgs;
            else if (const auto* action = dynamic_cast<const scriptedtrees::CScriptedAction*>(child))
                args = action->m_sArgs;
            if (!args.empty())
                ++counted[child->GetName() + args];
        }
    }
    return counted;
}

} // namespace

// Parameters as the trees' tables give them, in constructor order there:
// GoToDemarcation (1, false) is written (0, 1) here, Entrada (false,
// "ENTRADA_LIMPIA") as ("ENTRADA_LIMPIA", 0).
TEST(QvTreeTextsAttackTest, TheOwnLeavesCarryTheTablesParameters)
{
    std::set<std::string> centreForward;
    for (const auto& [key, uses] : OwnParameters("CrearArbolDelanteroCentro", 1447, 1729))
        centreForward.insert(key);
    EXPECT_EQ(centreForward, (std::set<std::string>{
                                 "BallPursue(5)",
                                 "BallPursue(10)",
                                 "BalonCercano(9)",
                                 "LastSlowdownTime(20)",
                                 "GoToDemarcation(0, 0)",
                                 "GoToDemarcation(0, 1)",
                                 "Entrada(\"ENTRADA_LIMPIA\", 0)",
                                 "DoShot(\"SHOOT\")",
                                 "Despeje(\"PASS_LONG\")",
                                 "PaseLargo(\"PASS_LONG\")",
                                 "CentrarAlAreaContraria(\"PASS_LONG\")",
                                 "PaseParaRemate(\"PASS\")",
                             }));
    EXPECT_EQ(OwnParameters("CrearArbolExtremo", 2758, 3265), (std::map<std::string, int32_t>{
                                                                  {"BallPursue(1)", 3},
                                                                  {"BallPursue(2)", 1},
                                                                  {"BallPursue(5)", 1},
                                                                  {"BallPursue(8)", 1},
                                                                  {"BallPursue(10)", 2},
                                                                  {"BalonCercano(9)", 7},
                                                                  {"CanInteractWithBall(\"PASS\", \"KICK\", 5)", 2},
                                                                  {"CentrarAlAreaContraria(\"PASS_LONG\")", 10},
                                                                  {"Despeje(\"PASS_LONG\")", 4},
                                                                  {"DoShot(\"SHOOT\")", 6},
                                                                  {"Entrada(\"ENTRADA_LIMPIA\", 0)", 7},
                                                                  {"GoToDemarcation(0, 0)", 11},
                                                                  {"GoToDemarcation(0, 1)", 5},
                                                                  {"LastSlowdownTime(20)", 13},
                                                                  {"PaseLargo(\"PASS_LONG\")", 1},
                                                                  {"PaseParaRemate(\"PASS\")", 1},
                                                                  {"PassOneTouch(\"PASS\", \"KICK\", 4, 1)", 2},
                                                              }));
    EXPECT_EQ(OwnParameters("CrearArbolMediapunta", 3312, 3724), (std::map<std::string, int32_t>{
                                                                     {"BallPursue(1)", 3},
                                                                     {"BallPursue(2)", 1},
                                                                     {"BallPursue(5)", 1},
                                                                     {"BallPursue(8)", 2},
                                                                     {"BallPursue(10)", 1},
                                                                     {"BalonCercano(9)", 8},
                                                                     {"CanInteractWithBall(\"PASS\", \"KICK\", 5)", 2},
                                                                     {"CentrarAlAreaContraria(\"PASS_LONG\")", 6},
                                                                     {"Despeje(\"PASS_LONG\")", 4},
                                                                     {"DoShot(\"SHOOT\")", 6},
                                                                     {"Entrada(\"ENTRADA_LIMPIA\", 0)", 8},
                                                                     {"GoToDemarcation(0, 0)", 11},
                                                                     {"GoToDemarcation(0, 1)", 4},
                                                                     {"LastSlowdownTime(20)", 5},
                                                                     {"PaseLargo(\"PASS_LONG\")", 2},
                                                                     {"PaseParaRemate(\"PASS\")", 1},
                                                                     {"PassOneTouch(\"PASS\", \"KICK\", 4, 1)", 2},
                                                                 }));
}

// Blocks of the centre-forward's tree, against the tree's listing.
TEST(QvTreeTextsAttackBlocksTest, CentreForward)
{
    SBuilt tree(&CrearArbolDelanteroCentro);
    // The head's chain runs through the four sub-trees into the own blocks.
    EXPECT_EQ(tree.Node("selector_162")->GetChild(1)->GetName(), "selector_329");
    EXPECT_EQ(tree.Node("selector_329")->GetChild(1)->GetName(), "selector_1447");
    EXPECT_EQ(tree.ShapeOf("asercion_1447"),
              "asercion_1447(!TiempoDeEjecucionMinimoBajaPrioridad, EjecutarHastaTiempoMinimo)");
    // Each side-play copy is continued by the block after it.
    EXPECT_EQ(tree.Node("asercion_1453")->GetChild(1)->GetName(), "selector_354");
    EXPECT_EQ(tree.Node("asercion_1483")->GetChild(1)->GetName(), "selector_354");
    EXPECT_EQ(tree.Node("asercion_1455")->GetParent()->GetParent()->GetName(), "selector_354");
    EXPECT_EQ(tree.Node("asercion_1485")->GetParent()->GetParent()->GetName(), "selector_354");

    EXPECT_EQ(tree.GuardOf(1470), "and_1470(LastSlowdownTime, !BalonEnZonaFinalizacion, !RivalesDetrasCercaLejos)");
    EXPECT_EQ(tree.Child<CQvLastSlowdownTimeCondition>("and_1470", 0)->m_fSeconds, 20.0f);
    EXPECT_EQ(tree.ShapeOf("selector_1466"),
              "selector_1466(asercion_1466(SoyElMasAdelantadoMiEquipo, selector_1468(asercion_1468("
              "PuedoLlegarAreaSinSerEntrado, AvanzarPorteriaContraria), selector_1470(asercion_1470(" +
                  tree.GuardOf(1470) +
                  ", RalentizarJuego), selector_1473(asercion_1473(RivalesDelanteCercaLejos, "
                  "RetencionAvanceDiagonal), RetencionAvanceLineaRecta)))), Despeje)");
    EXPECT_EQ(tree.Child<CQvDespejeAction>("selector_1466", 1)->m_sAnimation, "PASS_LONG");
    EXPECT_EQ(tree.Child<CQvPaseLargoAction>("asercion_1507", 1)->m_sAnimation, "PASS_LONG");
    EXPECT_EQ(tree.GuardOf(1512),
              "and_1512(or_1512(EstiloPosesion, EstiloMixto), !NingunAdversarioEntreYoYLineaFondo)");
    // The long-range pair before the medium-range one.
    EXPECT_EQ(tree.GuardOf(1551), "or_1551(and_1551(EnZonaTiroLargaDist, TiroDisparoLejano), "
                                  "and_1551(EnZonaTiroMediaDist, TiroMediaDistancia))");
    EXPECT_EQ(tree.Child<CQvDoShotAction>("asercion_1551", 1)->m_sAnimation, "SHOOT");
    EXPECT_EQ(tree.ShapeOf("asercion_1581"),
              "asercion_1581(and_1581(ConduccionBalonNunca, !PuedoLlegarAreaSinSerEntrado, "
              "!UnSoloAdversarioEntreYoYLineaFondo, !NingunAdversarioEntreYoYLineaFondo), selector_1582(asercion_1582("
              "and_1582(AlgunCompaneroCercanoPasable, !NingunAdversarioEntreYoYLineaFondo), PaseDelanteroCentro), "
              "selector_1585(asercion_1585(PuedoLlegarAreaSinSerEntrado, AvanzarPorteriaContraria), DoShot)))");
    EXPECT_EQ(tree.Node("selector_1533")->GetChild(1)->GetName(), "selector_1631");
    EXPECT_EQ(tree.Node("selector_1631")->GetChild(1)->GetName(), "AvanzarPorteriaContraria");

    // The team's possession: the loose balls first, then the own blocks.
    EXPECT_EQ(tree.Node("asercion_1636")->GetChild(1)->GetName(), "selector_58");
    EXPECT_EQ(tree.Node("selector_69")->GetChild(1)->GetName(), "selector_1639");
    EXPECT_EQ(tree.ShapeOf("asercion_1664"),
              "asercion_1664(EnZonaFinalizacion, selector_1665(asercion_1665(BalonEnAreaRivalPequ, "
              "IrPorBalonEIntentarRematarComoSea), selector_1667(asercion_1667(RolAriete, "
              "IrPosicionRemateMasAvanzada), DesmarqueCruzado)))");
    EXPECT_EQ(tree.Node("selector_1636")->GetChild(1)->GetName(), "selector_81");
    EXPECT_EQ(tree.Node("selector_549")->GetChild(1)->GetName(), "selector_1678");

    const auto* tackle = tree.Child<CQvEntradaAction>("asercion_1680", 1);
    ASSERT_NE(tackle, nullptr);
    EXPECT_EQ(tackle->m_sAnimation, "ENTRADA_LIMPIA");
    EXPECT_FALSE(tackle->m_bForce);
    EXPECT_EQ(tree.Node("selector_1679")->GetChild(1)->GetName(), "DelanteroCentroPosDefensiva");
    EXPECT_EQ(tree.GuardOf(1700), "and_1700(CondicionJuegoAereo, TrayectoriaBalonPasaMiZona, BalonInterceptable)");
    EXPECT_EQ(tree.Child<CQvBallPursueAction>("selector_1706", 1)->m_iMode, 10);
    EXPECT_EQ(tree.Child<CQvBallPursueAction>("selector_1691", 1)->m_iMode, 5);
    EXPECT_EQ(tree.ShapeOf("asercion_1729"), "asercion_1729(!BalonAMenosVeinteMetros, IrEntreBalonYRivalMasProximo)");

    // (1, false) closes the zone chains without the ball and the top chain.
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
    EXPECT_EQ(ones, (std::vector<std::string>{"selector_1704", "selector_1723", "selector_1717"}));
}

// Blocks of the wingers' tree, against the tree's listing.
TEST(QvTreeTextsAttackBlocksTest, Winger)
{
    SBuilt tree(&CrearArbolExtremo);
    EXPECT_EQ(tree.Node("selector_162")->GetChild(1)->GetName(), "selector_284");
    EXPECT_EQ(tree.Node("selector_286")->GetChild(1)->GetName(), "selector_2758");
    EXPECT_EQ(tree.ShapeOf("selector_2774"),
              "selector_2774(asercion_2774(or_2774(EstiloContraAtaque, EstiloDirecto), Despeje), " +
                  tree.ShapeOf("selector_2776") + ")");
    EXPECT_EQ(tree.ShapeOf("asercion_2804"),
              "asercion_2804(and_2804(ConduccionBalonNunca, !PuedoLlegarAreaSinSerEntrado, "
              "!UnSoloAdversarioEntreYoYLineaFondo, !NingunAdversarioEntreYoYLineaFondo), " +
                  tree.ShapeOf("selector_2806") + ")");
    EXPECT_EQ(tree.Node("selector_2804")->GetChild(1)->GetName(), "AvanzarLineaFondo");
    // The wing play heads the finishing third and its block follows it.
    EXPECT_EQ(tree.Node("asercion_2857")->GetChild(1)->GetName(), "selector_381");
    EXPECT_EQ(tree.Node("selector_381")->GetChild(1)->GetName(), "selector_2859");

    EXPECT_EQ(tree.Node("asercion_3106")->GetChild(1)->GetName(), "selector_58");
    EXPECT_EQ(tree.Node("selector_69")->GetChild(1)->GetName(), "selector_514");
    EXPECT_EQ(tree.Node("selector_514")->GetChild(1)->GetName(), "selector_3110");
    EXPECT_EQ(tree.ShapeOf("asercion_3138"),
              "asercion_3138(and_3138(BalonFueraAreaCercaLineaFondo, !MasCercanoAPoseedorMiEquipo), "
              "selector_3139(asercion_3139(RolRematador, IrPosicionRemateMasAvanzada), "
              "IrEntreAreaGrandeYPuntoPenalti))");

    EXPECT_EQ(tree.GuardOf(3159), "and_3159(CondicionJuegoAereo, or_3159(EsCentroAlArea, BalonHaciaPorteria, "
                                  "BalonEsSaqueLanzamiento), or_3159(BalonInterceptable, EsCentroAlArea))");
    const auto* firstTime = tree.Child<CQvInteractWithBallAction>("asercion_3169", 1);
    ASSERT_NE(firstTime, nullptr);
    EXPECT_EQ(firstTime->GetName(), "PassOneTouch");
    EXPECT_EQ(firstTime->m_sAnimation, "PASS");
    EXPECT_EQ(firstTime->m_sEvent, "KICK");
    EXPECT_EQ(firstTime->m_iMode, 4);
    EXPECT_TRUE(firstTime->m_bOneTouch);
    const auto* canPlay = tree.Child<CQvCanInteractWithBallCondition>("asercion_3169", 0);
    ASSERT_NE(canPlay, nullptr);
    EXPECT_EQ(canPlay->m_iMode, 5);
    EXPECT_EQ(tree.ShapeOf("asercion_3177"), "asercion_3177(and_3177(!BalonEnMiZona, AlgunOtroCortarOponenteConBalon, "
                                             "!DeboIrBalonDeEntreLosQuePodemos), GoToDemarcation)");
    EXPECT_EQ(tree.GuardOf(3241), "and_3241(BalonControladoPorRival, BalonCercano, PuedoEntrarRivalConBalon)");
    EXPECT_EQ(tree.Child<CQvBallPursueAction>("selector_3241", 1)->m_iMode, 8);
    EXPECT_EQ(tree.Child<CQvBallPursueAction>("selector_3240", 1)->m_iMode, 1);
    EXPECT_EQ(tree.ShapeOf("asercion_3247"), "asercion_3247(BalonLejosMiZona, BascularHaciaPosicionBalon)");
    const auto* last = tree.Child<CQvGoToDemarcationAction>("selector_3254", 1);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->m_iValue, 1);
    EXPECT_FALSE(last->m_bFlag);
}

// Blocks of the attacking midfielders' tree, against the tree's listing.
TEST(QvTreeTextsAttackBlocksTest, AttackingMidfielder)
{
    SBuilt tree(&CrearArbolMediapunta);
    EXPECT_EQ(tree.Node("selector_162")->GetChild(1)->GetName(), "selector_299");
    EXPECT_EQ(tree.Node("selector_301")->GetChild(1)->GetName(), "selector_3312");
    // The call table: where each sub-tree goes and what follows it.
    EXPECT_EQ(tree.Node("asercion_3318")->GetChild(1)->GetName(), "selector_354");
    EXPECT_EQ(tree.Node("asercion_3320")->GetParent()->GetParent()->GetName(), "selector_354");
    EXPECT_EQ(tree.Node("asercion_3352")->GetChild(1)->GetName(), "selector_354");
    EXPECT_EQ(tree.Node("asercion_3354")->GetParent()->GetParent()->GetName(), "selector_354");
    EXPECT_EQ(tree.Node("asercion_3382")->GetChild(1)->GetName(), "selector_381");
    EXPECT_EQ(tree.Node("selector_381")->GetChild(1)->GetName(), "selector_3384");
    EXPECT_EQ(tree.Node("asercion_3557")->GetChild(1)->GetName(), "selector_58");
    EXPECT_EQ(tree.Node("selector_514")->GetChild(1)->GetName(), "selector_3561");
    EXPECT_EQ(tree.Node("selector_3557")->GetChild(1)->GetName(), "selector_81");
    EXPECT_EQ(tree.Node("selector_549")->GetChild(1)->GetName(), "selector_3610");

    // Built as listed, though the area test before it has taken every tick
    // outside the area.
    EXPECT_EQ(tree.ShapeOf("asercion_3483"),
              "asercion_3483(!IsInAreaBigContrary, selector_3484(asercion_3484(NingunAdversarioEntreYoYLineaFondo, "
              "AvanzarPorteriaContraria), AvanzarPorteriaContraria))");
    EXPECT_EQ(tree.ShapeOf("asercion_3375"), "asercion_3375(SoyElMasAdelantadoMiEquipo, Avanzar)");
    EXPECT_EQ(tree.Node("selector_3375")->GetChild(1)->GetName(), "Avanzar");
    EXPECT_EQ(tree.GuardOf(3596), "and_3596(!SoyCompaneroMasProximoAPoseedorBalon, BalonFueraAreaCercaLineaFondo)");
    EXPECT_EQ(tree.ShapeOf("asercion_3706"), "asercion_3706(BalonLejosMiZona, BascularHaciaPosicionBalon)");
    EXPECT_EQ(tree.Node("selector_3706")->GetChild(1)->GetName(), "GoToDemarcation");
    EXPECT_EQ(tree.Child<CQvBallPursueAction>("selector_3691", 1)->m_iMode, 8);
    EXPECT_EQ(tree.Child<CQvBallPursueAction>("selector_3724", 1)->m_iMode, 10);

    // The deepest leaf: the tackle's distance test under block 3653, 56
    // levels below the root.
    const PlayerNode* near = tree.Child<CQvBalonCercanoCondition>("and_3653", 0);
    ASSERT_NE(near, nullptr);
    int32_t depth = 0;
    for (const PlayerNode* node = near; node != &tree.m_tRoot; node = node->GetParent())
        ++depth;
    EXPECT_EQ(depth, 56);

    std::vector<const PlayerNode*> laterals;
    FindAll<CQvSoccerPlayer>(&tree.m_tRoot, "SoyMediapuntaLateral", laterals);
    std::vector<std::string> where;
    for (const PlayerNode* node : laterals)
        where.push_back(node->GetParent()->GetName());
    EXPECT_EQ(where, (std::vector<std::string>{"asercion_3421", "asercion_3459", "asercion_3512", "asercion_3536"}));
}

namespace {

class QvTreeTextsAttackMatchTest : public TreeMatchFixture
{
};

} // namespace

// The centre-forward, the wingers and the attacking midfielders of the
// match build their trees through their behaviours, play them frame after
// frame, and a rebuild frees the old tree whole (the sanitizers see no leak).
TEST_F(QvTreeTextsAttackMatchTest, TheAttackersBuildAndTickTheirTrees)
{
    // Slots 5 to 10 take the attackers' demarcations, by behaviour type.
    const std::pair<int32_t, int32_t> expected[] = {{8, 746},   {11, 1180}, {13, 1180},
                                                    {12, 1034}, {15, 1034}, {16, 1034}};
    for (int t = 0; t < 2; ++t)
        for (int i = 0; i < 6; ++i)
        {
            Player(t, 5 + i)->m_iDemarcacion = 1 << expected[i].first;
            Player(t, 5 + i)->RebuildBehaviour();
        }
    auto check = [&] {
        for (int i = 0; i < 6; ++i)
        {
            FakePlayer* p = Player(0, 5 + i);
            ASSERT_NE(p->m_pBehaviour, nullptr) << expected[i].first;
            EXPECT_EQ(p->m_pBehaviour->GetBehaviourType(), expected[i].first);
            SKinds kinds;
            CountKinds<CQvSoccerPlayer>(p->m_pBehaviour->GetRoot(), kinds);
            EXPECT_EQ(kinds.All(), expected[i].second) << expected[i].first;
            EXPECT_EQ(p->m_pBehaviour->GetRoot()->GetChild(0)->GetOwner(), p);
        }
    };
    check();

    // The ball loose in midfield, at a centre-forward's feet, at a rival's.
    m_pBall->SetOwner(nullptr);
    m_pBall->SetPosition(CQvEVector3(0.0f, 0.11f, 0.0f));
    for (int frame = 0; frame < 30; ++frame)
        TickAll();
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(Player(0, 5 + i)->m_pActiveLeaf, nullptr) << expected[i].first;
    m_pBall->SetOwner(Player(0, 5));
    for (int frame = 0; frame < 30; ++frame)
        TickAll();
    ASSERT_NE(Player(0, 5)->m_pActiveLeaf, nullptr);
    const std::set<std::string> onBall = {"Avanzar",
                                          "PaseDelanteroCentro",
                                          "Despeje",
                                          "PaseLargo",
                                          "AvanzarPorteriaContraria",
                                          "AvanzarLineaFondo",
                                          "RalentizarJuego",
                                          "RetencionAvanceDiagonal",
                                          "RetencionAvanceLineaRecta",
                                          "EjecutarHastaTiempoMinimo"};
    EXPECT_EQ(onBall.count(Player(0, 5)->m_pActiveLeaf->GetName()), 1u) << Player(0, 5)->m_pActiveLeaf->GetName();
    m_pBall->SetOwner(Player(1, 1));
    for (int frame = 0; frame < 30; ++frame)
        TickAll();
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(Player(0, 5 + i)->m_pActiveLeaf, nullptr) << expected[i].first;

    // Rebuilt in the middle of play: the old trees go, the new ones tick.
    for (int i = 0; i < 6; ++i)
        Player(0, 5 + i)->RebuildBehaviour();
    check();
    for (int frame = 0; frame < 5; ++frame)
        TickAll();
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(Player(0, 5 + i)->m_pActiveLeaf, nullptr) << expected[i].first;
}

namespace {

std::vector<int32_t> g_arrLiveAtBuild;

// The attackers' descriptions over counted scripted leaves, as the
// behaviours' builder; it notes how many leaves are alive as it starts.
void BuildScriptedAttacker(int32_t type, CQvPlayerNode* root)
{
    g_arrLiveAtBuild.push_back(scriptedtrees::g_iLiveLeaves);
    const char* name = type == 8                                ? "CrearArbolDelanteroCentro"
                       : type == 11 || type == 13               ? "CrearArbolExtremo"
                       : type == 12 || type == 15 || type == 16 ? "CrearArbolMediapunta"
                                                                : nullptr;
    if (name)
        scriptedtrees::ScriptedBuilder().Build(GetTreeDescription(name), root);
}

} // namespace

// A rebuild, on the players' own path, frees every leaf of the old tree
// before the new one stands; so does leaving the behaviour without a tree.
TEST_F(QvTreeTextsAttackMatchTest, ARebuildFreesTheWholeOldTree)
{
    CQvBehaviour<CQvSoccerPlayer>::InstallTreeBuilder(&BuildScriptedAttacker);
    const int32_t types[] = {8, 11, 13, 12, 15, 16};
    const int32_t before = scriptedtrees::g_iLiveLeaves;
    int32_t leaves = 0;
    std::vector<int32_t> each;
    for (int i = 0; i < 6; ++i)
    {
        FakePlayer* p = Player(0, 5 + i);
        p->m_iDemarcacion = 1 << types[i];
        p->RebuildBehaviour();
        ASSERT_NE(p->m_pBehaviour, nullptr);
        SKinds kinds;
        CountKinds<CQvSoccerPlayer>(p->m_pBehaviour->GetRoot(), kinds);
        // All but the head's Stop, which is no scripted leaf.
        each.push_back(kinds.Leaves() - 1);
        leaves += each.back();
    }
    EXPECT_EQ(scriptedtrees::g_iLiveLeaves - before, leaves);
    // Each rebuild has freed the player's old tree before it builds anew.
    g_arrLiveAtBuild.clear();
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 6; ++i)
            Player(0, 5 + i)->RebuildBehaviour();
    ASSERT_EQ(g_arrLiveAtBuild.size(), 12u);
    for (size_t k = 0; k < g_arrLiveAtBuild.size(); ++k)
        EXPECT_EQ(g_arrLiveAtBuild[k] - before, leaves - each[k % 6]) << k;
    EXPECT_EQ(scriptedtrees::g_iLiveLeaves - before, leaves);
    // No single demarcation: no tree, none of the old one left.
    for (int i = 0; i < 6; ++i)
    {
        Player(0, 5 + i)->m_iDemarcacion = 0x40000;
        Player(0, 5 + i)->RebuildBehaviour();
        EXPECT_EQ(Player(0, 5 + i)->m_pBehaviour, nullptr);
    }
    EXPECT_EQ(scriptedtrees::g_iLiveLeaves, before);
}
