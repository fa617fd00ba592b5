// The centre-forward's, the wingers' and the attacking midfielders' trees as
// decision tables over scripted leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ai/trees/ScriptedTrees.h"
#include "bt/BT.h"
#include "bt/TreeWalk.h"

using namespace scriptedtrees;

namespace {

// One scripted tree ticked again and again, each tick with its own answers:
// every chain is a priority list read afresh on each tick.
class CScriptedTree
{
public:
    explicit CScriptedTree(const char* description) : m_szDescription(description)
    {
        ScriptedBuilder().Build(GetTreeDescription(description), &m_tRoot);
    }
    CScriptedTree(const CScriptedTree&) = delete;
    CScriptedTree& operator=(const CScriptedTree&) = delete;
    ~CScriptedTree() { m_tRoot.DeleteChildren(); }

    // The action node the tick took, and the conditions it asked.
    const PlayerNode* Tick(const Answers& answers)
    {
        g_pAnswers = &answers;
        g_arrTaken.clear();
        g_arrAsked.clear();
        g_pTakenNode = nullptr;
        myBT::TickRoot<CQvSoccerPlayer>(&m_tRoot, 0.02f);
        g_pAnswers = nullptr;
        EXPECT_EQ(g_arrTaken.size(), 1u) << m_szDescription << ": one action a tick";
        return g_pTakenNode;
    }

    const char* m_szDescription;
    myBT::Parallel<CQvSoccerPlayer> m_tRoot{nullptr, "root", 0, 0, 3};
};

// Whether a node hangs below one of the named composites.
bool Below(const PlayerNode* node, const std::set<std::string>& names)
{
    for (; node; node = node->GetParent())
        if (names.count(node->GetName()))
            return true;
    return false;
}

// Every combination of the varied conditions over the base answers, one
// tick each, checked by `check` with the action taken; every 97th is ticked
// on a fresh tree as well, which must take the same action.
void Sweep(const char* description, const Answers& base, const std::vector<std::string>& varied,
           const std::function<void(const Answers&, const PlayerNode*)>& check)
{
    CScriptedTree tree(description);
    for (uint32_t bits = 0; bits < (1u << varied.size()); ++bits)
    {
        Answers answers = base;
        for (size_t i = 0; i < varied.size(); ++i)
            answers[varied[i]] = (bits >> i) & 1u;
        const PlayerNode* taken = tree.Tick(answers);
        ASSERT_NE(taken, nullptr);
        const std::string name = g_arrTaken.back();
        check(answers, taken);
        if (bits % 97 == 0)
        {
            EXPECT_EQ(Decide(description, answers), name) << bits;
        }
    }
}

const Answers kOnTheBall = With(kOnThePitch, {{"HasBall", true}});
const Answers kMateOnTheBall = With(kOnThePitch, {{"HasBallMyTeam", true}});

} // namespace

TEST(QvTreeTextsAttackDecisionTest, CentreForward)
{
    const Answers finishing = With(kOnTheBall, {{"EnZonaFinalizacion", true}});
    const Answers controlled = With(finishing, {{"TengoBalonControlado", true}});
    const Answers defending = With(kOnThePitch, {{"BalonControladoRival", true}});
    ExpectDecisions(
        "CrearArbolDelanteroCentro", {},
        {
            {"the minimum time of his last action not run",
             With(controlled, {{"TiempoDeEjecucionMinimoBajaPrioridad", false}}), "EjecutarHastaTiempoMinimo"},
            {"finishing zone, ball not controlled, near the by-line", With(finishing, {{"CercaLineaFondo", true}}),
             "AvanzarPorteriaContraria"},
            {"finishing zone, ball not controlled", finishing, "Avanzar"},
            {"the ball in no zone, near the by-line", With(kOnTheBall, {{"CercaLineaFondo", true}}),
             "AvanzarPorteriaContraria"},
            {"initiation zone, not controlled", With(kOnTheBall, {{"BalonEnZonaIniciacion", true}}), "Avanzar"},
            {"initiation zone, free, a team-mate to pass to",
             With(kOnTheBall, {{"BalonEnZonaIniciacion", true},
                               {"TengoBalonControlado", true},
                               {"AlgunCompaneroCercanoPasable", true}}),
             "PaseDelanteroCentro"},
            {"initiation zone, pressed, the most advanced, a way into the area",
             With(kOnTheBall, {{"BalonEnZonaIniciacion", true},
                               {"TengoBalonControlado", true},
                               {"PoseedorPresionado", true},
                               {"SoyElMasAdelantadoMiEquipo", true},
                               {"PuedoLlegarAreaSinSerEntrado", true}}),
             "AvanzarPorteriaContraria"},
            {"initiation zone, pressed, nothing on",
             With(kOnTheBall,
                  {{"BalonEnZonaIniciacion", true}, {"TengoBalonControlado", true}, {"PoseedorPresionado", true}}),
             "Despeje(\"PASS_LONG\")"},
            {"creation zone, pressed, counter-attack, a team-mate further forward",
             With(kOnTheBall, {{"BalonEnZonaCreacion", true},
                               {"TengoBalonControlado", true},
                               {"PoseedorPresionado", true},
                               {"EstiloContraAtaque", true},
                               {"HayAlgunCompMasAdelantado", true}}),
             "PaseLargo(\"PASS_LONG\")"},
            {"the ball in the rival goal area", With(controlled, {{"BalonEnAreaRivalPequ", true}}),
             "DoShot(\"SHOOT\")"},
            {"outside the area, pressed, cross setting, a team-mate in the area",
             With(controlled, {{"PoseedorPresionado", true},
                               {"ModFinalizacionCentroAlArea", true},
                               {"AlgunCompaneroEnAreaContraria", true}}),
             "CentrarAlAreaContraria(\"PASS_LONG\")"},
            {"outside the area, pressed, no shot", With(controlled, {{"PoseedorPresionado", true}}),
             "BuscarAnguloTiro"},
            // Block 1581 wants none and exactly one rival at once: its pass
            // never comes, the second striker's and the by-line's blocks follow.
            {"outside the area, free, one rival to the by-line, never dribbling",
             With(controlled, {{"UnSoloAdversarioEntreYoYLineaFondo", true},
                               {"ConduccionBalonNunca", true},
                               {"AlgunCompaneroCercanoPasable", true}}),
             "AvanzarPorteriaContraria"},
            {"the same as second striker",
             With(controlled, {{"UnSoloAdversarioEntreYoYLineaFondo", true},
                               {"ConduccionBalonNunca", true},
                               {"RolSegundaPunta", true}}),
             "DoShot(\"SHOOT\")"},
            {"in the area, free, no rival to the by-line, an angle",
             With(
                 controlled,
                 {{"IsInAreaBigContrary", true}, {"NingunAdversarioEntreYoYLineaFondo", true}, {"AnguloDeTiro", true}}),
             "DoShot(\"SHOOT\")"},
            {"a team-mate on the ball in the rival goal area",
             With(kMateOnTheBall, {{"EnZonaFinalizacion", true}, {"BalonEnAreaRivalPequ", true}}),
             "IrPorBalonEIntentarRematarComoSea"},
            {"a team-mate on the ball in the finishing zone, target striker",
             With(kMateOnTheBall, {{"EnZonaFinalizacion", true}, {"RolAriete", true}}), "IrPosicionRemateMasAvanzada"},
            {"a team-mate on the ball in the finishing zone", With(kMateOnTheBall, {{"EnZonaFinalizacion", true}}),
             "DesmarqueCruzado"},
            {"a team-mate on the ball, in no zone", kMateOnTheBall, "GoToDemarcation(0, 0)"},
            {"initiation zone, a rival on the ball near him, man-marking",
             With(defending, {{"BalonEnZonaIniciacion", true},
                              {"CondicionMarcajeAlHombre", true},
                              {"BalonCercano(9)", true},
                              {"PuedoEntrarRivalConBalon", true}}),
             "Entrada(\"ENTRADA_LIMPIA\", 0)"},
            {"initiation zone, man-marking",
             With(defending, {{"BalonEnZonaIniciacion", true}, {"CondicionMarcajeAlHombre", true}}), "Marcaje"},
            {"initiation zone, a rival on the ball", With(defending, {{"BalonEnZonaIniciacion", true}}),
             "DelanteroCentroPosDefensiva"},
            {"creation zone, the nearest to the rival on the ball",
             With(defending, {{"BalonEnZonaCreacion", true}, {"MasCercanoAPoseedorMiEquipo", true}}), "BallPursue(10)"},
            {"creation zone, the ball 20 or more away", With(defending, {{"BalonEnZonaCreacion", true}}),
             "IrEntreBalonYRivalMasProximo"},
            {"creation zone, the ball near",
             With(defending, {{"BalonEnZonaCreacion", true}, {"BalonAMenosVeinteMetros", true}}),
             "GoToDemarcation(0, 0)"},
            {"creation zone, a high ball to his zone, a rival tight",
             With(kOnThePitch, {{"BalonEnZonaCreacion", true},
                                {"CondicionJuegoAereo", true},
                                {"BalonAltoHaciaMiZonaInfluencia", true},
                                {"HayRivalPegadoAMiPosicion", true}}),
             "DespejarDeCabeza"},
            {"finishing zone, a loose ball", With(kOnThePitch, {{"BalonEnZonaFinalizacion", true}}),
             "GoToDemarcation(0, 1)"},
            {"the ball in no zone at all", kOnThePitch, "GoToDemarcation(0, 1)"},
        });
}

TEST(QvTreeTextsAttackDecisionTest, TheMinimumTimeEndsTheTickBeforeTheOwnBlocks)
{
    for (const char* tree : {"CrearArbolDelanteroCentro", "CrearArbolExtremo", "CrearArbolMediapunta"})
    {
        CScriptedTree scripted(tree);
        const Answers answers = With(kOnTheBall, {{"TiempoDeEjecucionMinimoBajaPrioridad", false},
                                                  {"EnZonaFinalizacion", true},
                                                  {"TengoBalonControlado", true}});
        const PlayerNode* taken = scripted.Tick(answers);
        ASSERT_NE(taken, nullptr) << tree;
        EXPECT_EQ(taken->GetName(), "EjecutarHastaTiempoMinimo") << tree;
        // The last question was the minimum time's; no own block after it,
        // and so no HasBall of his own, was asked.
        ASSERT_FALSE(g_arrAsked.empty());
        EXPECT_EQ(g_arrAsked.back()->GetLabel(), "TiempoDeEjecucionMinimoBajaPrioridad") << tree;
        const int32_t minimum = treewalk::BlockNumber(g_arrAsked.back()->GetParent()->GetName());
        for (const PlayerNode* asked : g_arrAsked)
        {
            const int32_t block = treewalk::BlockNumber(asked->GetParent()->GetName());
            EXPECT_TRUE(block < 600 || block == minimum) << tree << ": " << asked->GetName() << " in " << block;
        }
    }
}

TEST(QvTreeTextsAttackDecisionTest, Winger)
{
    const Answers finishing = With(kOnTheBall, {{"EnZonaFinalizacion", true}});
    const Answers controlled = With(finishing, {{"TengoBalonControlado", true}});
    const Answers defending = With(kOnThePitch, {{"BalonControladoRival", true}});
    ExpectDecisions(
        "CrearArbolExtremo", {},
        {
            {"finishing zone, ball not controlled", finishing, "Avanzar"},
            {"finishing zone, not controlled, near the by-line, a team-mate in the area",
             With(finishing, {{"CercaLineaFondo", true}, {"AlgunCompaneroEnAreaContraria", true}}),
             "CentrarAlAreaContraria(\"PASS_LONG\")"},
            {"finishing zone, not controlled, near the by-line", With(finishing, {{"CercaLineaFondo", true}}),
             "RetencionAvanceLineaRecta"},
            {"initiation zone, pressed, counter-attack",
             With(kOnTheBall, {{"BalonEnZonaIniciacion", true},
                               {"TengoBalonControlado", true},
                               {"PoseedorPresionado", true},
                               {"EstiloContraAtaque", true}}),
             "Despeje(\"PASS_LONG\")"},
            {"initiation zone, pressed, possession, a team-mate to pass to",
             With(kOnTheBall, {{"BalonEnZonaIniciacion", true},
                               {"TengoBalonControlado", true},
                               {"PoseedorPresionado", true},
                               {"EstiloPosesion", true},
                               {"AlgunCompaneroCercanoPasable", true}}),
             "DoPass"},
            {"creation zone, space down the wing",
             With(kOnTheBall, {{"BalonEnZonaCreacion", true},
                               {"TengoBalonControlado", true},
                               {"EspacioLibreHastaLineaFondo", true}}),
             "AvanzarLineaFondo"},
            // Block 2804 holds only when he cannot reach the area, so its
            // first block never drives at goal.
            {"creation zone, space down the wing, never dribbling",
             With(kOnTheBall, {{"BalonEnZonaCreacion", true},
                               {"TengoBalonControlado", true},
                               {"EspacioLibreHastaLineaFondo", true},
                               {"ConduccionBalonNunca", true}}),
             "RetencionAvanceLineaRecta"},
            {"in the area, free, the finisher who can get in",
             With(controlled,
                  {{"IsInAreaBigContrary", true}, {"RolRematador", true}, {"PuedoLlegarAreaSinSerEntrado", true}}),
             "AvanzarPorteriaContraria"},
            {"in the area, free, the assistant, a team-mate placed to finish",
             With(controlled,
                  {{"IsInAreaBigContrary", true}, {"RolAsistente", true}, {"CompaneroCercaParaRemate", true}}),
             "PaseDelanteroCentro"},
            {"outside the area, pressed, long range",
             With(controlled,
                  {{"PoseedorPresionado", true}, {"TiroDisparoLejano", true}, {"EnZonaTiroLargaDist", true}}),
             "DoShot(\"SHOOT\")"},
            {"a team-mate on the ball, initiation zone, holder free, possession style",
             With(kMateOnTheBall, {{"BalonEnZonaIniciacion", true}, {"EstiloPosesion", true}}), "DesmarquePaseCorto"},
            {"a team-mate on the ball, initiation zone, holder free, direct style",
             With(kMateOnTheBall, {{"BalonEnZonaIniciacion", true}, {"EstiloDirecto", true}}), "GoToDemarcation(0, 0)"},
            {"a team-mate on the ball on the far flank, holder free",
             With(kMateOnTheBall, {{"BalonEnZonaCreacion", true}, {"BalonEnBandaContraria", true}}),
             "BascularHaciaCentroCampo"},
            {"a team-mate on the ball near the by-line, the finisher",
             With(kMateOnTheBall,
                  {{"EnZonaFinalizacion", true}, {"BalonFueraAreaCercaLineaFondo", true}, {"RolRematador", true}}),
             "IrPosicionRemateMasAvanzada"},
            {"a team-mate on the ball near the by-line",
             With(kMateOnTheBall, {{"EnZonaFinalizacion", true}, {"BalonFueraAreaCercaLineaFondo", true}}),
             "IrEntreAreaGrandeYPuntoPenalti"},
            {"a team-mate on the ball near the by-line, the nearest to him",
             With(kMateOnTheBall, {{"EnZonaFinalizacion", true},
                                   {"BalonFueraAreaCercaLineaFondo", true},
                                   {"MasCercanoAPoseedorMiEquipo", true}}),
             "DesmarquePaseCorto"},
            {"creation zone, a rival on the ball in his zone, another nearer",
             With(defending, {{"BalonEnZonaCreacion", true}, {"BalonEnMiZona", true}}), "GoToDemarcation(0, 0)"},
            {"creation zone, a rival on the ball far from his zone",
             With(defending, {{"BalonEnZonaCreacion", true}, {"BalonLejosMiZona", true}}),
             "BascularHaciaPosicionBalon"},
            {"initiation zone, a rival on the ball", With(defending, {{"BalonEnZonaIniciacion", true}}),
             "GoToDemarcation(0, 1)"},
            {"the ball in no zone at all", kOnThePitch, "GoToDemarcation(0, 1)"},
        });
}

TEST(QvTreeTextsAttackDecisionTest, AttackingMidfielder)
{
    const Answers finishing = With(kOnTheBall, {{"EnZonaFinalizacion", true}});
    const Answers defending = With(kOnThePitch, {{"BalonControladoRival", true}});
    ExpectDecisions(
        "CrearArbolMediapunta", {},
        {
            // The central one: no cross, the pass or the drive.
            {"finishing zone, not controlled, near the by-line, a rival before it",
             With(finishing, {{"CercaLineaFondo", true}, {"AlgunCompaneroEnAreaContraria", true}}),
             "PaseDelanteroCentro"},
            {"the same, no rival before the by-line",
             With(finishing, {{"CercaLineaFondo", true},
                              {"AlgunCompaneroEnAreaContraria", true},
                              {"NingunAdversarioEntreYoYLineaFondo", true}}),
             "AvanzarPorteriaContraria"},
            {"the same, a lateral one",
             With(finishing,
                  {{"CercaLineaFondo", true}, {"AlgunCompaneroEnAreaContraria", true}, {"SoyMediapuntaLateral", true}}),
             "CentrarAlAreaContraria(\"PASS_LONG\")"},
            {"creation zone, space to the by-line",
             With(kOnTheBall, {{"BalonEnZonaCreacion", true},
                               {"TengoBalonControlado", true},
                               {"EspacioLibreHastaLineaFondo", true}}),
             "AvanzarLineaFondo"},
            {"a team-mate on the ball, initiation zone, holder pressed, another nearer",
             With(kMateOnTheBall, {{"BalonEnZonaIniciacion", true}, {"PoseedorMiEquipoPresionado", true}}),
             "BascularHaciaPosicionBalon"},
            {"a team-mate on the ball in the finishing zone, no rival to the by-line",
             With(kMateOnTheBall, {{"EnZonaFinalizacion", true}, {"NingunAdversarioEntreYoYLineaFondo", true}}),
             "DesmarqueLineaFondo"},
            {"a team-mate on the ball in the finishing zone", With(kMateOnTheBall, {{"EnZonaFinalizacion", true}}),
             "IrPosicionAtaqueMasAvanzada"},
            {"creation zone, the nearest to the rival on the ball",
             With(defending, {{"BalonEnZonaCreacion", true}, {"MasCercanoAPoseedorMiEquipo", true}}), "BallPursue(8)"},
            // Block 3706 waits on a ball far from his zone, which an
            // attacking midfielder never sees: the fallback runs.
            {"creation zone, a rival on the ball far away", With(defending, {{"BalonEnZonaCreacion", true}}),
             "GoToDemarcation(0, 0)"},
            {"initiation zone, man-marking",
             With(defending, {{"BalonEnZonaIniciacion", true}, {"CondicionMarcajeAlHombre", true}}), "Marcaje"},
            {"the ball in no zone at all", kOnThePitch, "GoToDemarcation(0, 1)"},
        });
}

// Guards that their chain has already decided against never let their
// bodies act, whatever the situation.
TEST(QvTreeTextsAttackDecisionTest, TheBlocksThatCannotHoldWhereTheyStandNeverAct)
{
    const Answers controlled = With(kOnTheBall, {{"EnZonaFinalizacion", true}, {"TengoBalonControlado", true}});
    const std::vector<std::string> onTheBall = {
        "IsInAreaBigContrary",
        "PoseedorPresionado",
        "UnSoloAdversarioEntreYoYLineaFondo",
        "NingunAdversarioEntreYoYLineaFondo",
        "ConduccionBalonNunca",
        "PuedoLlegarAreaSinSerEntrado",
        "AlgunCompaneroCercanoPasable",
        "CercaLineaFondo",
        "EspacioLibreHastaLineaFondo",
        "RolSegundaPunta",
    };
    std::set<std::string> takenNames;
    Sweep("CrearArbolDelanteroCentro", controlled, onTheBall, [&](const Answers&, const PlayerNode* taken) {
        EXPECT_FALSE(Below(taken, {"selector_1582"}));
        takenNames.insert(taken->GetParent()->GetName());
    });
    // The sweep does reach the blocks around it.
    EXPECT_TRUE(takenNames.count("asercion_1594") && takenNames.count("asercion_1598"));

    // The winger's drives at goal that open the never-dribbling chains.
    std::set<const PlayerNode*> wingerTaken;
    for (const char* zone : {"BalonEnZonaCreacion", "EnZonaFinalizacion"})
        Sweep("CrearArbolExtremo", With(kOnTheBall, {{zone, true}, {"TengoBalonControlado", true}}), onTheBall,
              [&](const Answers&, const PlayerNode* taken) {
                  EXPECT_FALSE(Below(taken, {"asercion_2806", "asercion_2957"})) << taken->GetParent()->GetName();
                  wingerTaken.insert(taken);
              });
    EXPECT_GT(wingerTaken.size(), 10u);

    // The attacking midfielder's second test of the area.
    Sweep("CrearArbolMediapunta", controlled, onTheBall, [&](const Answers&, const PlayerNode* taken) {
        EXPECT_FALSE(Below(taken, {"asercion_3483"})) << taken->GetParent()->GetName();
    });
}

// SoyMediapuntaLateral answers from the demarcation: false for the central
// attacking midfielder (type 12), true for the right and left ones.
TEST(QvTreeTextsAttackDecisionTest, TheCentralAttackingMidfielderNeverTakesALateralBlock)
{
    const std::set<std::string> lateral = {"asercion_3421", "asercion_3459", "asercion_3512", "asercion_3536"};
    const std::vector<std::string> varied = {
        "EnZonaFinalizacion",
        "TengoBalonControlado",
        "IsInAreaBigContrary",
        "PoseedorPresionado",
        "EstiloPosesion",
        "RolConLlegada",
        "PuedoLlegarAreaSinSerEntrado",
        "HayAlgunCompMasAdelantado",
        "UnSoloAdversarioEntreYoYLineaFondo",
        "EspacioLibreHastaLineaFondo",
        "CercaLineaFondo",
        "AlgunCompaneroEnAreaContraria",
    };
    for (const bool isLateral : {false, true})
    {
        std::set<std::string> reached;
        Sweep("CrearArbolMediapunta", With(kOnTheBall, {{"SoyMediapuntaLateral", isLateral}}), varied,
              [&](const Answers&, const PlayerNode* taken) {
                  for (const std::string& block : lateral)
                      if (Below(taken, {block}))
                          reached.insert(block);
              });
        EXPECT_EQ(reached, isLateral ? lateral : std::set<std::string>{});
    }
}

// Whatever the leaves answer, each tick ends in exactly one action: every
// chain closes on one, so no selector of these trees fails.
TEST(QvTreeTextsAttackDecisionTest, EveryTickEndsInOneAction)
{
    std::mt19937 random(92);
    for (const char* description : {"CrearArbolDelanteroCentro", "CrearArbolExtremo", "CrearArbolMediapunta"})
    {
        CScriptedTree tree(description);
        std::vector<const PlayerNode*> stack = {&tree.m_tRoot};
        std::set<std::string> labels;
        while (!stack.empty())
        {
            const PlayerNode* node = stack.back();
            stack.pop_back();
            if (node->GetType() == myBT::KIND_CONDITION)
                labels.insert(node->GetLabel());
            for (uint32_t i = 0; i < node->GetChildCount(); ++i)
                stack.push_back(node->GetChild(i));
        }
        std::set<std::string> taken;
        for (int tick = 0; tick < 400; ++tick)
        {
            Answers answers;
            for (const std::string& label : labels)
                answers[label] = random() % 3 == 0;
            // Not busy, not selected, in play: Stop is the head's business.
            answers = With(answers, {{"IsBusy", false}, {"IsSelected", false}, {"IsPlaying", true}});
            const PlayerNode* action = tree.Tick(answers);
            ASSERT_NE(action, nullptr) << description;
            taken.insert(action->GetName());
        }
        EXPECT_GT(taken.size(), 5u) << description;
    }
}
