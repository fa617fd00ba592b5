// The sweeper's and the midfielders' trees as decision tables over scripted
// leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ai/trees/QvTreeScripted.h"

using namespace treescript;

namespace {

// Every combination of the conditions, on top of the base answers.
std::vector<Answers> AllOf(const Answers& base, const std::vector<const char*>& keys)
{
    std::vector<Answers> out;
    for (uint32_t bits = 0; bits < (1u << keys.size()); ++bits)
    {
        Answers answers = base;
        for (size_t i = 0; i < keys.size(); ++i)
            answers[keys[i]] = (bits >> i) & 1u;
        out.push_back(answers);
    }
    return out;
}

// No combination makes one of the nodes `dead` take the tick.
void ExpectNeverTaken(const char* description, const Answers& base, const std::vector<const char*>& keys,
                      const std::set<std::string>& dead)
{
    int32_t taken = 0;
    for (const Answers& answers : AllOf(base, keys))
    {
        std::string at;
        const std::string action = Decide(description, answers, &at);
        EXPECT_FALSE(action.empty());
        if (dead.count(at))
            ++taken;
    }
    EXPECT_EQ(taken, 0) << description;
}

} // namespace

TEST(QvTreeTextsMidfieldDecisionTest, SweeperWithTheBall)
{
    const Answers initiation = With(kOnThePitch, {{"HasBall", true},
                                                  {"BalonEnZonaIniciacion", true},
                                                  {"TengoBalonControlado", true}});
    const Answers creation = With(kOnThePitch, {{"HasBall", true},
                                                {"BalonEnZonaCreacion", true},
                                                {"TengoBalonControlado", true}});
    const Answers finishing = With(kOnThePitch, {{"HasBall", true},
                                                 {"EnZonaFinalizacion", true},
                                                 {"TengoBalonControlado", true}});
    const Answers area = With(finishing, {{"IsInAreaBigContrary", true}});
    ExpectDecisions(
        "CrearArbolLibero", {},
        {
            {"the minimum time of his last action not run",
             With(initiation, {{"TiempoDeEjecucionMinimoBajaPrioridad", false}}), "EjecutarHastaTiempoMinimo"},
            {"own third, unpressed, nobody to pass to", initiation, "Avanzar"},
            {"own third, unpressed, a mate near", With(initiation, {{"AlgunCompaneroCercanoPasable", true}}),
             "DoPass"},
            {"own third, pressed, no style", With(initiation, {{"PoseedorPresionado", true}}), "Avanzar"},
            {"own third, pressed, direct", With(initiation, {{"PoseedorPresionado", true}, {"EstiloDirecto", true}}),
             "Despeje(\"PASS_LONG\")"},
            {"own third, pressed, mixed, a mate near",
             With(initiation,
                  {{"PoseedorPresionado", true}, {"EstiloMixto", true}, {"AlgunCompaneroCercanoPasable", true}}),
             "DoPass"},
            {"own third, the card's man on the wing comes before the possession card",
             With(initiation, {{"SidePlayCardActive", true},
                               {"AmISidePlayCardMostForward", true},
                               {"BallPossessionCardActive", true}}),
             "AvanzarLineaFondo"},
            {"own third, not under control", With(initiation, {{"TengoBalonControlado", false}}), "Avanzar"},
            {"middle third, unpressed, a mate near, nobody before the by-line",
             With(creation, {{"AlgunCompaneroCercanoPasable", true}, {"NingunAdversarioEntreYoYLineaFondo", true}}),
             "Avanzar"},
            {"middle third, unpressed, a mate near, a rival before the by-line",
             With(creation, {{"AlgunCompaneroCercanoPasable", true}}), "PaseDelanteroCentro"},
            {"middle third, pressed, counter-attack, nobody further forward",
             With(creation, {{"PoseedorPresionado", true}, {"EstiloContraAtaque", true}}),
             "PaseLargo(\"PASS_LONG\")"},
            {"middle third, pressed, counter-attack, a mate further forward",
             With(creation,
                  {{"PoseedorPresionado", true}, {"EstiloContraAtaque", true}, {"HayAlgunCompMasAdelantado", true}}),
             "PaseLargo(\"PASS_LONG\")"},
            {"middle third, pressed, possession, a mate near",
             With(creation,
                  {{"PoseedorPresionado", true}, {"EstiloPosesion", true}, {"AlgunCompaneroCercanoPasable", true}}),
             "PaseDelanteroCentro"},
            {"the small area comes before the possession card",
             With(finishing, {{"BalonEnAreaRivalPequ", true}, {"BallPossessionCardActive", true}}),
             "DoShot(\"SHOOT\")"},
            {"a pass for a finish comes before the possession card",
             With(finishing, {{"SituacionPaseParaRemate", true}, {"BallPossessionCardActive", true}}),
             "PaseParaRemate(\"PASS\")"},
            {"in danger outside the area, direct, a mate in the area",
             With(finishing, {{"IsInDanger", true}, {"AlgunCompaneroEnAreaContraria", true}}),
             "CentrarAlAreaContraria(\"PASS_LONG\")"},
            {"in danger outside the area, possession style, in range",
             With(finishing, {{"IsInDanger", true},
                              {"EstiloPosesion", true},
                              {"EnZonaTiroMediaDist", true},
                              {"TiroMediaDistancia", true}}),
             "DoShot(\"SHOOT\")"},
            {"one rival before the by-line, joins the attack",
             With(finishing, {{"UnSoloAdversarioEntreYoYLineaFondo", true}, {"RolSubirAlAtaque", true}}),
             "AvanzarPorteriaContraria"},
            {"one rival before the by-line, defends only",
             With(finishing, {{"UnSoloAdversarioEntreYoYLineaFondo", true}, {"RolSoloDefensa", true}}),
             "PaseDelanteroCentro"},
            {"nobody before the by-line, near it",
             With(finishing, {{"NingunAdversarioEntreYoYLineaFondo", true}, {"CercaLineaFondo", true}}),
             "AvanzarPorteriaContraria"},
            {"in the area, the way free but for the keeper, an angle",
             With(area, {{"NingunRivalHastaPorteriaSalvoPortero", true}, {"AnguloDeTiro", true}}),
             "DoShot(\"SHOOT\")"},
            {"in the area, the way free but for the keeper, no angle",
             With(area, {{"NingunRivalHastaPorteriaSalvoPortero", true}}), "BuscarAnguloTiro"},
            {"in the area, rivals before the goal", area, "AvanzarPorteriaContraria"},
            {"in the area, pressed, a mate near, a rival before the by-line",
             With(area, {{"PoseedorPresionado", true}, {"AlgunCompaneroCercanoPasable", true}}),
             "PaseDelanteroCentro"},
            {"in the area, pressed, nobody near", With(area, {{"PoseedorPresionado", true}}), "DoShot(\"SHOOT\")"},
            {"finishing third, not under control", With(finishing, {{"TengoBalonControlado", false}}),
             "PaseDelanteroCentro"},
            {"the ball in none of the thirds", With(kOnThePitch, {{"HasBall", true}}), "PaseDelanteroCentro"},
        });

    // Outside the area the list of 4305 always acts; when its action fails,
    // unpressed, he runs at goal on either branch of 4378.
    const Answers open = With(finishing, {{"fails:RetencionAvanceLineaRecta", true}});
    EXPECT_EQ(Decide("CrearArbolLibero", With(finishing, {{"NingunRivalHastaPorteriaSalvoPortero", true}})),
              "RetencionAvanceLineaRecta");
    std::string at;
    EXPECT_EQ(Decide("CrearArbolLibero", With(open, {{"NingunRivalHastaPorteriaSalvoPortero", true}}), &at),
              "AvanzarPorteriaContraria");
    EXPECT_EQ(at, "asercion_4379");
    EXPECT_EQ(Decide("CrearArbolLibero", open, &at), "AvanzarPorteriaContraria");
    EXPECT_EQ(at, "selector_4379");
    EXPECT_EQ(Decide("CrearArbolLibero", With(open, {{"PoseedorPresionado", true}})), "DoShot(\"SHOOT\")");
}

TEST(QvTreeTextsMidfieldDecisionTest, SweeperWithoutTheBall)
{
    const Answers mates = With(kOnThePitch, {{"HasBallMyTeam", true}});
    const Answers rival = With(kOnThePitch, {{"BalonControladoRival", true}});
    const Answers ownHalf = With(rival, {{"BalonEnZonaCreacion", true}});
    const Answers high = With(kOnThePitch, {{"BalonEnZonaIniciacion", true}, {"CondicionJuegoAereo", true}});
    ExpectDecisions(
        "CrearArbolLibero", {},
        {
            {"own third, the holder free, counter-attack",
             With(mates, {{"BalonEnZonaIniciacion", true}, {"EstiloContraAtaque", true}}),
             "AdelantarHastaCampoContrario"},
            {"own third, the holder free, possession",
             With(mates, {{"BalonEnZonaIniciacion", true}, {"EstiloPosesion", true}}), "DesmarquePaseCorto"},
            {"own third, the holder pressed, any style",
             With(mates, {{"BalonEnZonaIniciacion", true},
                          {"EstiloDirecto", true},
                          {"PoseedorMiEquipoPresionado", true}}),
             "DesmarqueCobertura"},
            {"a slow loose ball, his the nearest, before the thirds",
             With(mates, {{"BalonEnZonaIniciacion", true},
                          {"IsBallFree", true},
                          {"BalonPocaVelocidad(8)", true},
                          {"MasCercanoBalonMiEquipo", true}}),
             "BallPursue(4)"},
            {"middle third, the holder free", With(mates, {{"BalonEnZonaCreacion", true}}),
             "IrCentroGeometricoTerrenoJuego(-6)"},
            {"middle third, the holder pressed",
             With(mates, {{"BalonEnZonaCreacion", true}, {"PoseedorMiEquipoPresionado", true}}),
             "DesmarquePaseCorto"},
            {"finishing third, the holder's nearest, whatever his role",
             With(mates, {{"EnZonaFinalizacion", true},
                          {"SoyCompaneroMasProximoAPoseedorBalon", true},
                          {"RolSoloDefensa", true}}),
             "DesmarquePaseCorto"},
            {"finishing third, defends only", With(mates, {{"EnZonaFinalizacion", true}, {"RolSoloDefensa", true}}),
             "IrCentroGeometricoTerrenoJuego(-6)"},
            {"finishing third, joins the attack",
             With(mates, {{"EnZonaFinalizacion", true}, {"RolSubirAlAtaque", true}}),
             "IrCercaLineaDivisoriaCentroCampo(-20)"},
            {"finishing third, another role", With(mates, {{"EnZonaFinalizacion", true}}), "GoToDemarcation(0, 0)"},
            {"the team's ball in none of the thirds, the press card armed",
             With(mates, {{"CartaPresionActivada", true}, {"SoyJugadorPresion", true}, {"PresionArmada", true}}),
             "GoToDemarcation(0, 0)"},
            {"a ball he can control comes before his zone rules",
             With(high, {{"BalonInterceptable", true}, {"CanInteractWithBall(\"CONTROL\", \"CATCH\", 5)", true}}),
             "Controla2(\"CONTROL\", \"CATCH\", 5, 1)"},
            {"a goal kick towards his goal he cannot intercept", With(high, {{"BalonEsSaqueLanzamiento", true}}),
             "IrPorteriaRechazePortero"},
            {"a ball towards his goal he cannot intercept", With(high, {{"BalonHaciaPorteria", true}}),
             "IrPorteriaRechazePortero"},
            {"the same ball, interceptable, first time on",
             With(high, {{"BalonHaciaPorteria", true},
                         {"BalonInterceptable", true},
                         {"CanInteractWithBall(\"PASS\", \"KICK\", 5)", true}}),
             "PassOneTouch(\"PASS\", \"KICK\", 4, 1)"},
            {"the same ball, interceptable, nothing else",
             With(high, {{"BalonHaciaPorteria", true}, {"BalonInterceptable", true}}), "Despeje(\"PASS_LONG\")"},
            {"a cross he cannot intercept", With(high, {{"EsCentroAlArea", true}}), "Despeje(\"PASS_LONG\")"},
            {"a slow high ball, nobody near",
             With(high, {{"EsCentroAlArea", true}, {"BalonLento", true}}), "InterceptarPelota"},
            {"a slow high ball, a rival near",
             With(high, {{"EsCentroAlArea", true}, {"BalonLento", true}, {"HayRivalesCerca", true}}),
             "BallPursue(5)"},
            {"a high ball into his zone",
             With(high, {{"EsCentroAlArea", true}, {"BalonAltoHaciaMiZonaInfluencia", true}}), "DespejarDeCabeza"},
            {"a carrier in his third, a man-marking order",
             With(rival, {{"BalonEnZonaIniciacion", true}, {"CondicionMarcajeAlHombre", true}}), "Marcaje"},
            {"a carrier in his third, a man-marking order, within reach",
             With(rival, {{"BalonEnZonaIniciacion", true},
                          {"CondicionMarcajeAlHombre", true},
                          {"BalonCercano(9)", true},
                          {"PuedoEntrarRivalConBalon", true}}),
             "Entrada(\"ENTRADA_LIMPIA\", 0)"},
            {"a carrier past the defence", With(rival, {{"BalonEnZonaIniciacion", true}, {"RivalMeHaSuperadoDefensa", true}}),
             "BallPursue(2)"},
            {"another cuts, the centre covered",
             With(rival, {{"BalonEnZonaIniciacion", true},
                          {"AlgunOtroCortarOponenteConBalon", true},
                          {"CentroAreaCubierto", true},
                          {"BalonEntrePuntoPenaltiYMiLineaFondo", true}}),
             "GoToDemarcation(0, 0)"},
            {"another cuts, the ball near his line",
             With(rival, {{"BalonEnZonaIniciacion", true},
                          {"AlgunOtroCortarOponenteConBalon", true},
                          {"BalonEntrePuntoPenaltiYMiLineaFondo", true}}),
             "IrInteriorAreaAlturaBalon"},
            {"another cuts, the ball further out",
             With(rival, {{"BalonEnZonaIniciacion", true}, {"AlgunOtroCortarOponenteConBalon", true}}),
             "BascularAlturaPuntoPenalti"},
            {"the rival runs at goal, one of the two nearest",
             With(rival, {{"BalonEnZonaIniciacion", true},
                          {"RivalAvanzaAMiPorteria", true},
                          {"SoyUnoDeDosCompanerosMasCercaBalon", true}}),
             "InterponerseTrayectoriaRivalPorteria"},
            {"the ball between him and the rival", With(rival, {{"BalonEnZonaIniciacion", true}, {"BalonEntreYoYRival", true}}),
             "AguantarPosicion"},
            {"a carrier in his third, nothing else", With(rival, {{"BalonEnZonaIniciacion", true}}),
             "IrDemarcacionConMasRetrasado"},
            {"middle third, the ball deep in their half, nobody back",
             With(ownHalf, {{"BalonEnCampoContrario", true}, {"BalonEnCampoContrarioMas10m", true}}),
             "IrCentroGeometricoTerrenoJuego(1)"},
            {"middle third, the ball just in their half, nobody back",
             With(ownHalf, {{"BalonEnCampoContrario", true}}), "IrCercaLineaDivisoriaCentroCampo(8)"},
            {"middle third, their half, a mate back",
             With(ownHalf, {{"BalonEnCampoContrario", true}, {"AlgunCompaneroCampoPropio", true}}),
             "IrDemarcacionConMasRetrasado"},
            {"middle third, his half, the ball within 15 m", With(ownHalf, {{"BalonAMenos15m", true}}),
             "IrDemarcacionConMasRetrasado"},
            {"middle third, his half, the rival runs at goal, within reach",
             With(ownHalf, {{"RivalAvanzaAMiPorteria", true},
                            {"SoyUnoDeDosCompanerosMasCercaBalon", true},
                            {"BalonCercano(9)", true},
                            {"PuedoEntrarRivalConBalon", true}}),
             "Entrada(\"ENTRADA_LIMPIA\", 0)"},
            {"middle third, his half, a rival goal-side of the ball",
             With(ownHalf, {{"BalonAMenos15m", true}, {"RivalMasArribaBalonMiZona", true}}),
             "IrMasRetrasadoLineaRivalMasAdelantado"},
            {"middle third, his half, nothing else", ownHalf, "IrDemarcacionConMasRetrasado"},
            {"finishing third, nobody back", With(rival, {{"BalonEnZonaFinalizacion", true}}),
             "AdelantarHastaCampoContrario"},
            {"finishing third, a mate back",
             With(rival, {{"BalonEnZonaFinalizacion", true}, {"AlgunCompaneroCampoPropio", true}}),
             "IrDemarcacionConMasRetrasado"},
            {"a loose high ball in the middle third",
             With(kOnThePitch, {{"BalonEnZonaCreacion", true}, {"CondicionJuegoAereo", true}, {"BallFreeAndOver", true}}),
             "BallPursue(5)"},
            {"nobody's ball, own third", With(kOnThePitch, {{"BalonEnZonaIniciacion", true}}),
             "GoToDemarcation(0, 1)"},
            {"nobody's ball, middle third", With(kOnThePitch, {{"BalonEnZonaCreacion", true}}),
             "GoToDemarcation(0, 1)"},
            {"nobody's ball, finishing third", With(kOnThePitch, {{"BalonEnZonaFinalizacion", true}}),
             "GoToDemarcation(0, 1)"},
            {"the ball in none of the thirds", kOnThePitch, "GoToDemarcation(0, 1)"},
        });
}

// Rules that the real leaves never let fire, built all the same; scripted
// leaves that answer as the real ones would never reach them either.
TEST(QvTreeTextsMidfieldDecisionTest, TheDeadRulesStayUnreachable)
{
    // The sweeper's 4513: the holder's nearest team-mate is nobody while a
    // rival has the ball.
    ExpectNeverTaken("CrearArbolLibero",
                     With(kOnThePitch, {{"BalonEnZonaCreacion", true},
                                        {"BalonControladoRival", true},
                                        {"SoyCompaneroMasProximoAPoseedorBalon", false}}),
                     {"BalonEnCampoContrario", "AlgunCompaneroCampoPropio", "BalonAMenos15m", "RivalMasArribaBalonMiZona",
                      "RivalAvanzaAMiPorteria", "AlgunOtroCortarOponenteConBalon", "SoyUnoDeDosCompanerosMasCercaBalon",
                      "BalonCercano(9)", "PuedoEntrarRivalConBalon", "MasRetrasadoMiEquipo"},
                     {"asercion_4515", "selector_4515", "selector_4514"});
}
