// The sweeper's and the midfielders' trees as decision tables over scripted
// leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ai/trees/ScriptedTrees.h"

using namespace scriptedtrees;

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

// Answers that no real leaf gives together do reach the rule: the check
// above is not empty.
void ExpectTakenAt(const char* description, const Answers& answers, const char* taken, const char* at)
{
    std::string where;
    EXPECT_EQ(Decide(description, answers, &where), taken) << description;
    EXPECT_EQ(where, at) << description;
}

} // namespace

TEST(QvTreeTextsMidfieldDecisionTest, SweeperWithTheBall)
{
    const Answers initiation =
        With(kOnThePitch, {{"HasBall", true}, {"BalonEnZonaIniciacion", true}, {"TengoBalonControlado", true}});
    const Answers creation =
        With(kOnThePitch, {{"HasBall", true}, {"BalonEnZonaCreacion", true}, {"TengoBalonControlado", true}});
    const Answers finishing =
        With(kOnThePitch, {{"HasBall", true}, {"EnZonaFinalizacion", true}, {"TengoBalonControlado", true}});
    const Answers area = With(finishing, {{"IsInAreaBigContrary", true}});
    ExpectDecisions(
        "CrearArbolLibero", {},
        {
            {"the minimum time of his last action not run",
             With(initiation, {{"TiempoDeEjecucionMinimoBajaPrioridad", false}}), "EjecutarHastaTiempoMinimo"},
            {"own third, unpressed, nobody to pass to", initiation, "Avanzar"},
            {"own third, unpressed, a mate near", With(initiation, {{"AlgunCompaneroCercanoPasable", true}}), "DoPass"},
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
             With(creation, {{"PoseedorPresionado", true}, {"EstiloContraAtaque", true}}), "PaseLargo(\"PASS_LONG\")"},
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
             With(area, {{"NingunRivalHastaPorteriaSalvoPortero", true}, {"AnguloDeTiro", true}}), "DoShot(\"SHOOT\")"},
            {"in the area, the way free but for the keeper, no angle",
             With(area, {{"NingunRivalHastaPorteriaSalvoPortero", true}}), "BuscarAnguloTiro"},
            {"in the area, rivals before the goal", area, "AvanzarPorteriaContraria"},
            {"in the area, pressed, a mate near, a rival before the by-line",
             With(area, {{"PoseedorPresionado", true}, {"AlgunCompaneroCercanoPasable", true}}), "PaseDelanteroCentro"},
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
             With(mates,
                  {{"BalonEnZonaIniciacion", true}, {"EstiloDirecto", true}, {"PoseedorMiEquipoPresionado", true}}),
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
             With(mates, {{"BalonEnZonaCreacion", true}, {"PoseedorMiEquipoPresionado", true}}), "DesmarquePaseCorto"},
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
            {"a slow high ball, nobody near", With(high, {{"EsCentroAlArea", true}, {"BalonLento", true}}),
             "InterceptarPelota"},
            {"a slow high ball, a rival near",
             With(high, {{"EsCentroAlArea", true}, {"BalonLento", true}, {"HayRivalesCerca", true}}), "BallPursue(5)"},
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
            {"a carrier past the defence",
             With(rival, {{"BalonEnZonaIniciacion", true}, {"RivalMeHaSuperadoDefensa", true}}), "BallPursue(2)"},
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
            {"the ball between him and the rival",
             With(rival, {{"BalonEnZonaIniciacion", true}, {"BalonEntreYoYRival", true}}), "AguantarPosicion"},
            {"a carrier in his third, nothing else", With(rival, {{"BalonEnZonaIniciacion", true}}),
             "IrDemarcacionConMasRetrasado"},
            {"middle third, the ball deep in their half, nobody back",
             With(ownHalf, {{"BalonEnCampoContrario", true}, {"BalonEnCampoContrarioMas10m", true}}),
             "IrCentroGeometricoTerrenoJuego(1)"},
            {"middle third, the ball just in their half, nobody back", With(ownHalf, {{"BalonEnCampoContrario", true}}),
             "IrCercaLineaDivisoriaCentroCampo(8)"},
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
             With(kOnThePitch,
                  {{"BalonEnZonaCreacion", true}, {"CondicionJuegoAereo", true}, {"BallFreeAndOver", true}}),
             "BallPursue(5)"},
            {"nobody's ball, own third", With(kOnThePitch, {{"BalonEnZonaIniciacion", true}}), "GoToDemarcation(0, 1)"},
            {"nobody's ball, middle third", With(kOnThePitch, {{"BalonEnZonaCreacion", true}}),
             "GoToDemarcation(0, 1)"},
            {"nobody's ball, finishing third", With(kOnThePitch, {{"BalonEnZonaFinalizacion", true}}),
             "GoToDemarcation(0, 1)"},
            {"the ball in none of the thirds", kOnThePitch, "GoToDemarcation(0, 1)"},
        });
}

TEST(QvTreeTextsMidfieldDecisionTest, InteriorWithTheBall)
{
    const Answers initiation =
        With(kOnThePitch, {{"HasBall", true}, {"BalonEnZonaIniciacion", true}, {"TengoBalonControlado", true}});
    const Answers creation =
        With(kOnThePitch, {{"HasBall", true}, {"BalonEnZonaCreacion", true}, {"TengoBalonControlado", true}});
    const Answers finishing =
        With(kOnThePitch, {{"HasBall", true}, {"EnZonaFinalizacion", true}, {"TengoBalonControlado", true}});
    const Answers pressedOut =
        With(finishing, {{"PoseedorPresionado", true}, {"EnZonaTiroLargaDist", true}, {"TiroDisparoLejano", true}});
    const Answers carry = With(creation, {{"EspacioLibreHastaLineaFondo", true}, {"ConduccionBalonNunca", true}});
    ExpectDecisions(
        "CrearArbolInterior", {},
        {
            {"own third, pressed, possession style, a mate near",
             With(initiation,
                  {{"PoseedorPresionado", true}, {"EstiloPosesion", true}, {"AlgunCompaneroCercanoPasable", true}}),
             "DoPass"},
            {"own third, pressed, possession style, nobody near",
             With(initiation, {{"PoseedorPresionado", true}, {"EstiloPosesion", true}}), "Despeje(\"PASS_LONG\")"},
            {"own third, pressed, mixed style, nobody near",
             With(initiation, {{"PoseedorPresionado", true}, {"EstiloMixto", true}}), "Despeje(\"PASS_LONG\")"},
            {"own third, pressed, counter-attack, a mate near",
             With(initiation,
                  {{"PoseedorPresionado", true}, {"EstiloContraAtaque", true}, {"AlgunCompaneroCercanoPasable", true}}),
             "Despeje(\"PASS_LONG\")"},
            {"own third, not under control, the possession card",
             With(initiation, {{"TengoBalonControlado", false}, {"BallPossessionCardActive", true}}), "Avanzar"},
            {"middle third, free space to the by-line, a carrying setting",
             With(creation, {{"EspacioLibreHastaLineaFondo", true}}), "AvanzarLineaFondo"},
            {"middle third, free space, never carry, rivals ahead", With(carry, {{"RivalesDelanteCercaLejos", true}}),
             "RetencionAvanceDiagonal"},
            {"middle third, free space, never carry, the area in reach",
             With(carry, {{"PuedoLlegarAreaSinSerEntrado", true}}), "AvanzarLineaFondo"},
            {"middle third, free space, never carry, late in the match", With(carry, {{"LastSlowdownTime(20)", true}}),
             "RalentizarJuego"},
            {"middle third, pressed, direct, nobody further forward",
             With(creation, {{"PoseedorPresionado", true}, {"EstiloDirecto", true}}), "Avanzar"},
            {"middle third, pressed, direct, a mate further forward",
             With(creation,
                  {{"PoseedorPresionado", true}, {"EstiloDirecto", true}, {"HayAlgunCompMasAdelantado", true}}),
             "PaseLargo(\"PASS_LONG\")"},
            {"middle third, pressed, mixed, a mate near, a rival before the by-line",
             With(creation,
                  {{"PoseedorPresionado", true}, {"EstiloMixto", true}, {"AlgunCompaneroCercanoPasable", true}}),
             "PaseDelanteroCentro"},
            {"the card's man in the small area shoots",
             With(finishing, {{"SidePlayCardActive", true},
                              {"AmISidePlayCardMostForward", true},
                              {"NingunAdversarioEntreYoYLineaFondo", true},
                              {"BalonEnAreaRivalPequ", true}}),
             "DoShot(\"SHOOT\")"},
            {"the wing play of the card's man, outside the small area",
             With(finishing, {{"SidePlayCardActive", true},
                              {"AmISidePlayCardMostForward", true},
                              {"NingunAdversarioEntreYoYLineaFondo", true}}),
             "AvanzarLineaFondo"},
            {"the possession card comes before the shot",
             With(finishing, {{"BallPossessionCardActive", true}, {"BalonEnAreaRivalPequ", true}}),
             "PaseDelanteroCentro"},
            {"a pass received for a shot", With(finishing, {{"HeRecibidoPaseParaRemate", true}}), "DoShot(\"SHOOT\")"},
            {"pressed outside the area, a cross as his finish, a mate in the area",
             With(pressedOut, {{"ModFinalizacionCentroAlArea", true}, {"AlgunCompaneroEnAreaContraria", true}}),
             "CentrarAlAreaContraria(\"PASS_LONG\")"},
            {"pressed outside the area, the one-two as his finish, a mate ahead",
             With(pressedOut, {{"ModFinalizacionPared", true}, {"CompaneroMasAdelantadoCercano", true}}),
             "AvanzarPorteriaContraria"},
            {"pressed outside the area, no finish of his, in range", pressedOut, "DoShot(\"SHOOT\")"},
            {"pressed outside the area, possession style, a mate near",
             With(finishing,
                  {{"PoseedorPresionado", true}, {"EstiloPosesion", true}, {"AlgunCompaneroCercanoPasable", true}}),
             "PaseDelanteroCentro"},
            {"one rival before the by-line, an attacker",
             With(finishing, {{"UnSoloAdversarioEntreYoYLineaFondo", true}, {"RolAtacante", true}}),
             "AvanzarPorteriaContraria"},
            {"one rival before the by-line, defensive, a mate in the area",
             With(finishing, {{"UnSoloAdversarioEntreYoYLineaFondo", true},
                              {"RolDefensivo", true},
                              {"AlgunCompaneroEnAreaContraria", true}}),
             "CentrarAlAreaContraria(\"PASS_LONG\")"},
            {"free space to the by-line, far from it", With(finishing, {{"EspacioLibreHastaLineaFondo", true}}),
             "Avanzar"},
            {"outside the area, nothing, far from the by-line", finishing, "Avanzar"},
            {"in the area, nobody before the by-line, an angle",
             With(
                 finishing,
                 {{"IsInAreaBigContrary", true}, {"NingunAdversarioEntreYoYLineaFondo", true}, {"AnguloDeTiro", true}}),
             "DoShot(\"SHOOT\")"},
            {"in the area, nobody before the by-line, no angle",
             With(finishing, {{"IsInAreaBigContrary", true}, {"NingunAdversarioEntreYoYLineaFondo", true}}),
             "BuscarAnguloTiro"},
            {"in the area, a rival before the by-line", With(finishing, {{"IsInAreaBigContrary", true}}),
             "AvanzarPorteriaContraria"},
            {"in the area, pressed, nobody near",
             With(finishing, {{"IsInAreaBigContrary", true}, {"PoseedorPresionado", true}}), "DoShot(\"SHOOT\")"},
            {"finishing third, not under control, near the by-line",
             With(finishing, {{"TengoBalonControlado", false}, {"CercaLineaFondo", true}}),
             "RetencionAvanceLineaRecta"},
            {"the ball in none of the thirds, far from the by-line", With(kOnThePitch, {{"HasBall", true}}), "Avanzar"},
        });
}

TEST(QvTreeTextsMidfieldDecisionTest, InteriorWithoutTheBall)
{
    const Answers mates = With(kOnThePitch, {{"HasBallMyTeam", true}});
    const Answers rival = With(kOnThePitch, {{"BalonControladoRival", true}});
    ExpectDecisions(
        "CrearArbolInterior", {},
        {
            {"own third, the holder free, counter-attack",
             With(mates, {{"BalonEnZonaIniciacion", true}, {"EstiloContraAtaque", true}}),
             "AdelantarHastaCampoContrario"},
            {"own third, the holder free, mixed", With(mates, {{"BalonEnZonaIniciacion", true}, {"EstiloMixto", true}}),
             "DesmarquePaseCorto"},
            {"own third, the holder pressed, his nearest",
             With(mates, {{"BalonEnZonaIniciacion", true},
                          {"PoseedorMiEquipoPresionado", true},
                          {"SoyCompaneroMasProximoAPoseedorBalon", true}}),
             "DesmarquePaseCorto"},
            {"own third, the holder pressed, another",
             With(mates, {{"BalonEnZonaIniciacion", true}, {"PoseedorMiEquipoPresionado", true}}),
             "GoToDemarcation(0, 0)"},
            {"the card's most advanced man, before the thirds",
             With(
                 mates,
                 {{"BalonEnZonaIniciacion", true}, {"SidePlayCardActive", true}, {"AmISidePlayCardMostForward", true}}),
             "AdelantarPosicion"},
            {"middle third, the far flank, within 20 m",
             With(mates,
                  {{"BalonEnZonaCreacion", true}, {"BalonEnBandaContraria", true}, {"BalonAMenosVeinteMetros", true}}),
             "BascularHaciaCentroCampo"},
            {"middle third, the far flank, the holder pressed",
             With(mates,
                  {{"BalonEnZonaCreacion", true}, {"BalonEnBandaContraria", true}, {"PoseedorPresionado", true}}),
             "DesmarquePaseCorto"},
            {"middle third, below the ball", With(mates, {{"BalonEnZonaCreacion", true}, {"MasAbajoBalon", true}}),
             "DesmarqueLineaFondo"},
            {"middle third, far and not below", With(mates, {{"BalonEnZonaCreacion", true}}), "GoToDemarcation(0, 0)"},
            {"finishing third, not an attacker", With(mates, {{"EnZonaFinalizacion", true}}), "GoToDemarcation(0, 0)"},
            {"finishing third, an attacker, another nearer the holder",
             With(mates, {{"EnZonaFinalizacion", true}, {"RolAtacante", true}}), "IrPosicionRemateMasAvanzada"},
            {"finishing third, an attacker, the ball wide by the by-line",
             With(mates,
                  {{"EnZonaFinalizacion", true}, {"RolAtacante", true}, {"BalonFueraAreaCercaLineaFondo", true}}),
             "IrPosicionRemateBordeAreaGrande(0)"},
            {"finishing third, an attacker, nobody before the by-line",
             With(mates,
                  {{"EnZonaFinalizacion", true}, {"RolAtacante", true}, {"NingunAdversarioEntreYoYLineaFondo", true}}),
             "DesmarqueLineaFondo"},
            {"the team's ball in none of the thirds", mates, "GoToDemarcation(0, 0)"},
            {"own third, the carrier runs at goal, within reach, one of the two nearest",
             With(rival, {{"BalonEnZonaIniciacion", true},
                          {"RivalAvanzaAMiPorteria", true},
                          {"BalonCercano(9)", true},
                          {"PuedoEntrarRivalConBalon", true},
                          {"SoyUnoDeDosCompanerosMasCercaBalon", true}}),
             "Entrada(\"ENTRADA_LIMPIA\", 0)"},
            {"own third, the carrier runs at goal, not one of the two nearest",
             With(rival, {{"BalonEnZonaIniciacion", true},
                          {"RivalAvanzaAMiPorteria", true},
                          {"BalonCercano(9)", true},
                          {"PuedoEntrarRivalConBalon", true}}),
             "InterponerseTrayectoriaRivalPorteria"},
            {"own third, another cuts the carrier off",
             With(rival, {{"BalonEnZonaIniciacion", true}, {"AlgunOtroCortarOponenteConBalon", true}}),
             "BascularHaciaPosicionBalon"},
            {"own third, the carrier outside his zone, nothing else", With(rival, {{"BalonEnZonaIniciacion", true}}),
             "GoToDemarcation(0, 0)"},
            {"own third, the carrier in his zone, nothing else",
             With(rival, {{"BalonEnZonaIniciacion", true}, {"BalonEnMiZona", true}}), "GoToDemarcation(0, 0)"},
            {"middle third, in his zone, the holder's nearest, not rearmost, within reach",
             With(rival, {{"BalonEnZonaCreacion", true},
                          {"BalonEnMiZona", true},
                          {"MasCercanoAPoseedorMiEquipo", true},
                          {"BalonCercano(9)", true},
                          {"PuedoEntrarRivalConBalon", true}}),
             "Entrada(\"ENTRADA_LIMPIA\", 0)"},
            {"middle third, in his zone, the holder's nearest, not rearmost",
             With(rival,
                  {{"BalonEnZonaCreacion", true}, {"BalonEnMiZona", true}, {"MasCercanoAPoseedorMiEquipo", true}}),
             "BallPursue(8)"},
            {"middle third, in his zone, the holder's nearest, rearmost",
             With(rival, {{"BalonEnZonaCreacion", true},
                          {"BalonEnMiZona", true},
                          {"MasCercanoAPoseedorMiEquipo", true},
                          {"MasRetrasadoMiEquipo", true}}),
             "BallPursue(1)"},
            {"middle third, in his zone, not the nearest",
             With(rival, {{"BalonEnZonaCreacion", true}, {"BalonEnMiZona", true}}), "GoToDemarcation(0, 0)"},
            {"middle third, the carrier runs at goal, one of the two nearest, out of reach",
             With(rival, {{"BalonEnZonaCreacion", true},
                          {"RivalAvanzaAMiPorteria", true},
                          {"SoyUnoDeDosCompanerosMasCercaBalon", true},
                          {"UnSoloCompaneroCampoPropio", true},
                          {"BalonEnMiZona", true}}),
             "InterponerseTrayectoriaRivalPorteria"},
            {"a loose high ball in the middle third",
             With(rival, {{"BalonEnZonaCreacion", true}, {"CondicionJuegoAereo", true}, {"BallFreeAndOver", true}}),
             "BallPursue(5)"},
            {"finishing third, the ball far from his zone, rearmost",
             With(rival,
                  {{"BalonEnZonaFinalizacion", true}, {"BalonLejosMiZona", true}, {"MasRetrasadoMiEquipo", true}}),
             "RetrasarPosicionCentroCampo"},
            {"finishing third, the ball far from his zone",
             With(rival, {{"BalonEnZonaFinalizacion", true}, {"BalonLejosMiZona", true}}),
             "BascularHaciaPosicionBalon"},
            {"finishing third, in his zone, the nearest, the holder a rival within reach",
             With(rival, {{"BalonEnZonaFinalizacion", true},
                          {"BalonEnMiZona", true},
                          {"MasCercanoAPoseedorMiEquipo", true},
                          {"BalonControladoPorRival", true},
                          {"BalonCercano(9)", true},
                          {"PuedoEntrarRivalConBalon", true}}),
             "Entrada(\"ENTRADA_LIMPIA\", 0)"},
            {"finishing third, in his zone, the nearest, the ball just kicked",
             With(rival, {{"BalonEnZonaFinalizacion", true},
                          {"BalonEnMiZona", true},
                          {"MasCercanoAPoseedorMiEquipo", true},
                          {"BalonCercano(9)", true},
                          {"PuedoEntrarRivalConBalon", true}}),
             "BallPursue(10)"},
            {"nobody's ball, middle third", With(kOnThePitch, {{"BalonEnZonaCreacion", true}}),
             "GoToDemarcation(0, 1)"},
            {"the ball in none of the thirds", kOnThePitch, "GoToDemarcation(0, 1)"},
        });
}

TEST(QvTreeTextsMidfieldDecisionTest, HoldingMidfielderWithTheBall)
{
    const Answers initiation = With(kOnThePitch, {{"HasBall", true}, {"BalonEnZonaIniciacion", true}});
    const Answers creation =
        With(kOnThePitch, {{"HasBall", true}, {"BalonEnZonaCreacion", true}, {"TengoBalonControlado", true}});
    const Answers finishing =
        With(kOnThePitch, {{"HasBall", true}, {"EnZonaFinalizacion", true}, {"TengoBalonControlado", true}});
    const Answers pressedOut = With(finishing, {{"PoseedorPresionado", true}});
    ExpectDecisions(
        "CrearArbolPivote", {},
        {
            {"the minimum time of his last action not run",
             With(finishing, {{"TiempoDeEjecucionMinimoBajaPrioridad", false}}), "EjecutarHastaTiempoMinimo"},
            {"own third, the card's man on the wing, not under control",
             With(initiation, {{"SidePlayCardActive", true}, {"AmISidePlayCardMostForward", true}}),
             "AvanzarLineaFondo"},
            {"own third, the possession card, not under control",
             With(initiation, {{"BallPossessionCardActive", true}}), "PaseDelanteroCentro"},
            {"own third, not under control", initiation, "Avanzar"},
            {"own third, unpressed, nobody near", With(initiation, {{"TengoBalonControlado", true}}), "Avanzar"},
            {"own third, pressed, direct, a mate near",
             With(initiation, {{"TengoBalonControlado", true},
                               {"PoseedorPresionado", true},
                               {"EstiloDirecto", true},
                               {"AlgunCompaneroCercanoPasable", true}}),
             "Despeje(\"PASS_LONG\")"},
            {"own third, pressed, possession, nobody near",
             With(initiation, {{"TengoBalonControlado", true}, {"PoseedorPresionado", true}, {"EstiloPosesion", true}}),
             "Despeje(\"PASS_LONG\")"},
            {"own third, pressed, no style",
             With(initiation, {{"TengoBalonControlado", true}, {"PoseedorPresionado", true}}), "Avanzar"},
            {"middle third, not under control, both cards",
             With(creation,
                  {{"TengoBalonControlado", false}, {"BallPossessionCardActive", true}, {"SidePlayCardActive", true}}),
             "Avanzar"},
            {"middle third, unpressed, a mate near, nobody before the by-line",
             With(creation, {{"AlgunCompaneroCercanoPasable", true}, {"NingunAdversarioEntreYoYLineaFondo", true}}),
             "Avanzar"},
            {"middle third, pressed, direct, nobody further forward",
             With(creation, {{"PoseedorPresionado", true}, {"EstiloDirecto", true}}), "Avanzar"},
            {"finishing third, the possession card before the small area",
             With(finishing, {{"BallPossessionCardActive", true}, {"BalonEnAreaRivalPequ", true}}),
             "PaseDelanteroCentro"},
            {"in the area, unpressed, nobody before the by-line, an angle",
             With(
                 finishing,
                 {{"IsInAreaBigContrary", true}, {"NingunAdversarioEntreYoYLineaFondo", true}, {"AnguloDeTiro", true}}),
             "DoShot(\"SHOOT\")"},
            {"in the area, unpressed, nobody before the by-line, no angle",
             With(finishing, {{"IsInAreaBigContrary", true}, {"NingunAdversarioEntreYoYLineaFondo", true}}),
             "BuscarAnguloTiro"},
            {"in the area, unpressed, a rival before the by-line", With(finishing, {{"IsInAreaBigContrary", true}}),
             "AvanzarPorteriaContraria"},
            {"in the area, pressed, a mate near, a rival before the by-line",
             With(pressedOut, {{"IsInAreaBigContrary", true}, {"AlgunCompaneroCercanoPasable", true}}),
             "PaseDelanteroCentro"},
            {"in the area, pressed, nobody near", With(pressedOut, {{"IsInAreaBigContrary", true}}),
             "DoShot(\"SHOOT\")"},
            {"pressed outside, a mate near the penalty spot, never carry",
             With(pressedOut, {{"HayCompaneroCercaPuntoPenalti", true}, {"ConduccionBalonNunca", true}}),
             "DoShot(\"SHOOT\")"},
            {"pressed outside, a mate near the penalty spot, another one in the area",
             With(pressedOut, {{"HayCompaneroCercaPuntoPenalti", true},
                               {"ConduccionBalonNunca", true},
                               {"AlgunCompaneroEnAreaContraria", true}}),
             "CentrarAlAreaContraria(\"PASS_LONG\")"},
            {"pressed outside, a mate near the penalty spot, a carrying setting",
             With(pressedOut, {{"HayCompaneroCercaPuntoPenalti", true}}), "RetencionAvanceLineaRecta"},
            {"pressed outside, nothing on, far from the by-line", pressedOut, "AvanzarLineaFondo"},
            {"pressed outside, nothing on, near the by-line", With(pressedOut, {{"CercaLineaFondo", true}}),
             "CentrarAlAreaContraria(\"PASS_LONG\")"},
            {"pressed outside, a mate further forward", With(pressedOut, {{"HayAlgunCompMasAdelantado", true}}),
             "PaseLargo(\"PASS_LONG\")"},
            {"unpressed outside, one rival before the by-line, the organiser",
             With(finishing, {{"UnSoloAdversarioEntreYoYLineaFondo", true},
                              {"RolOrganizador", true},
                              {"AlgunCompaneroEnAreaContraria", true}}),
             "AvanzarPorteriaContraria"},
            {"unpressed outside, one rival before the by-line, defensive, a mate in the area",
             With(finishing, {{"UnSoloAdversarioEntreYoYLineaFondo", true},
                              {"RolDefensivo", true},
                              {"AlgunCompaneroEnAreaContraria", true}}),
             "CentrarAlAreaContraria(\"PASS_LONG\")"},
            {"finishing third, not under control, far from the by-line",
             With(finishing, {{"TengoBalonControlado", false}}), "Avanzar"},
            {"finishing third, not under control, near the by-line, a mate in the area",
             With(
                 finishing,
                 {{"TengoBalonControlado", false}, {"CercaLineaFondo", true}, {"AlgunCompaneroEnAreaContraria", true}}),
             "CentrarAlAreaContraria(\"PASS_LONG\")"},
            {"the ball in none of the thirds, near the by-line, rivals ahead",
             With(kOnThePitch, {{"HasBall", true}, {"CercaLineaFondo", true}, {"RivalesDelanteCercaLejos", true}}),
             "RetencionAvanceDiagonal"},
        });
}

TEST(QvTreeTextsMidfieldDecisionTest, HoldingMidfielderWithoutTheBall)
{
    const Answers mates = With(kOnThePitch, {{"HasBallMyTeam", true}});
    const Answers direct = With(mates, {{"BalonEnZonaIniciacion", true}, {"EstiloDirecto", true}});
    const Answers rival = With(kOnThePitch, {{"BalonControladoRival", true}});
    ExpectDecisions(
        "CrearArbolPivote", {},
        {
            {"own third, the holder free, direct, defensive", With(direct, {{"RolDefensivo", true}}),
             "AdelantarPosCampoPropio"},
            {"own third, the holder free, direct, the organiser", With(direct, {{"RolOrganizador", true}}),
             "AdelantarPosCampoContrario"},
            {"own third, the holder free, direct, another role", direct, "DesmarquePaseCorto"},
            {"own third, the holder free, possession, defensive",
             With(mates, {{"BalonEnZonaIniciacion", true}, {"EstiloPosesion", true}, {"RolDefensivo", true}}),
             "DesmarquePaseCorto"},
            {"own third, the holder pressed, his nearest",
             With(direct, {{"PoseedorMiEquipoPresionado", true}, {"SoyCompaneroMasProximoAPoseedorBalon", true}}),
             "DesmarquePaseCorto"},
            {"own third, the holder pressed, another", With(direct, {{"PoseedorMiEquipoPresionado", true}}),
             "BascularHaciaPosicionBalon"},
            {"middle third, the far wing, the holder pressed",
             With(mates, {{"BalonEnZonaCreacion", true},
                          {"BalonEnBandaContraria", true},
                          {"PoseedorPresionado", true},
                          {"BalonAMenosVeinteMetros", true}}),
             "RetrasarPosicionCentroCampo"},
            {"middle third, the far wing, the holder free",
             With(mates, {{"BalonEnZonaCreacion", true}, {"BalonEnBandaContraria", true}}), "BascularHaciaCentroCampo"},
            {"middle third, within 20 m, the organiser",
             With(mates, {{"BalonEnZonaCreacion", true}, {"BalonAMenosVeinteMetros", true}, {"RolOrganizador", true}}),
             "DesmarquePaseCorto"},
            {"middle third, within 20 m, another role",
             With(mates, {{"BalonEnZonaCreacion", true}, {"BalonAMenosVeinteMetros", true}}), "GoToDemarcation(0, 0)"},
            {"middle third, further, defensive", With(mates, {{"BalonEnZonaCreacion", true}, {"RolDefensivo", true}}),
             "GoToDemarcation(0, 0)"},
            {"finishing third, defensive",
             With(mates, {{"EnZonaFinalizacion", true}, {"RolDefensivo", true}, {"MasCercanoAPoseedorMiEquipo", true}}),
             "IrPosicionRemateBordeAreaGrande20m(20)"},
            {"finishing third, the organiser, nobody before the by-line",
             With(mates, {{"EnZonaFinalizacion", true},
                          {"RolOrganizador", true},
                          {"NingunAdversarioEntreYoYLineaFondo", true}}),
             "DesmarqueLineaFondo"},
            {"finishing third, the organiser, the ball wide by the by-line, not the nearest",
             With(mates,
                  {{"EnZonaFinalizacion", true}, {"RolOrganizador", true}, {"BalonFueraAreaCercaLineaFondo", true}}),
             "IrPosicionRemateBordeAreaGrande(0)"},
            {"finishing third, the organiser, nothing else",
             With(mates, {{"EnZonaFinalizacion", true}, {"RolOrganizador", true}}), "AdelantarPosicion"},
            {"finishing third, another role, the holder's nearest",
             With(mates, {{"EnZonaFinalizacion", true}, {"MasCercanoAPoseedorMiEquipo", true}}), "DesmarquePaseCorto"},
            {"the team's ball in none of the thirds", mates, "GoToDemarcation(0, 0)"},
            {"own third, a man-marking order, within reach",
             With(rival, {{"BalonEnZonaIniciacion", true},
                          {"CondicionMarcajeAlHombre", true},
                          {"BalonCercano(9)", true},
                          {"PuedoEntrarRivalConBalon", true}}),
             "Entrada(\"ENTRADA_LIMPIA\", 0)"},
            {"own third, a man-marking order",
             With(rival, {{"BalonEnZonaIniciacion", true},
                          {"CondicionMarcajeAlHombre", true},
                          {"AlgunOtroCortarOponenteConBalon", true}}),
             "Marcaje"},
            {"own third, the carrier runs at goal, the nearest defender",
             With(rival, {{"BalonEnZonaIniciacion", true},
                          {"RivalAvanzaAMiPorteria", true},
                          {"SoyDefensorMasCercanoBalon", true}}),
             "InterponerseTrayectoriaRivalPorteria"},
            {"own third, the ball between him and the carrier in his zone, another goes",
             With(rival, {{"BalonEnZonaIniciacion", true},
                          {"BalonEnMiZona", true},
                          {"BalonEntreYoYRival", true},
                          {"AlgunOtroCortarOponenteConBalon", true},
                          {"DeboIrBalonDeEntreLosQuePodemos", true}}),
             "BallPursue(1)"},
            {"a high ball, not slow, not into his zone, no first time",
             With(kOnThePitch,
                  {{"BalonEnZonaIniciacion", true}, {"CondicionJuegoAereo", true}, {"EsCentroAlArea", true}}),
             "Despeje(\"PASS_LONG\")"},
            {"finishing third, the carrier in his zone, the nearest",
             With(rival,
                  {{"BalonEnZonaFinalizacion", true}, {"BalonEnMiZona", true}, {"MasCercanoAPoseedorMiEquipo", true}}),
             "GoToDemarcation(0, 0)"},
            {"finishing third, the ball far from his zone, rearmost",
             With(rival, {{"BalonEnZonaFinalizacion", true},
                          {"BalonLejosZonaInfluencia", true},
                          {"MasRetrasadoMiEquipo", true}}),
             "RetrasarPosicionCentroCampo"},
            {"nobody's ball on the ground, middle third", With(kOnThePitch, {{"BalonEnZonaCreacion", true}}),
             "GoToDemarcation(0, 1)"},
        });
}

TEST(QvTreeTextsMidfieldDecisionTest, CentralMidfielderWithTheBall)
{
    const Answers initiation =
        With(kOnThePitch, {{"HasBall", true}, {"BalonEnZonaIniciacion", true}, {"TengoBalonControlado", true}});
    const Answers finishing =
        With(kOnThePitch, {{"HasBall", true}, {"EnZonaFinalizacion", true}, {"TengoBalonControlado", true}});
    const Answers oneRival =
        With(finishing, {{"UnSoloAdversarioEntreYoYLineaFondo", true}, {"AlgunCompaneroEnAreaContraria", true}});
    const Answers defensive = With(oneRival, {{"SoyMediocentroDefensivo", true}});
    const Answers pressedOut = With(finishing, {{"PoseedorPresionado", true}});
    ExpectDecisions(
        "CrearArbolMediocentro", {},
        {
            {"the minimum time of his last action not run, on the ball",
             With(initiation, {{"TiempoDeEjecucionMinimoBajaPrioridad", false}}), "EjecutarHastaTiempoMinimo"},
            {"own third, not under control, the possession card",
             With(initiation, {{"TengoBalonControlado", false}, {"BallPossessionCardActive", true}}), "Avanzar"},
            {"middle third, not under control, the side-play card",
             With(kOnThePitch, {{"HasBall", true},
                                {"BalonEnZonaCreacion", true},
                                {"SidePlayCardActive", true},
                                {"AmISidePlayCardMostForward", true}}),
             "Avanzar"},
            {"own third, the possession card, pressed",
             With(initiation, {{"BallPossessionCardActive", true}, {"PoseedorPresionado", true}}),
             "PaseDelanteroCentro"},
            {"own third, unpressed, nobody near, possession", With(initiation, {{"EstiloPosesion", true}}), "Avanzar"},
            {"own third, unpressed, nobody near, counter-attack, a mate further forward",
             With(initiation, {{"EstiloContraAtaque", true}, {"HayAlgunCompMasAdelantado", true}}),
             "PaseLargo(\"PASS_LONG\")"},
            {"own third, unpressed, nobody near, direct, nobody further forward",
             With(initiation, {{"EstiloDirecto", true}}), "PaseDelanteroCentro"},
            {"own third, unpressed, a mate near", With(initiation, {{"AlgunCompaneroCercanoPasable", true}}),
             "PaseDelanteroCentro"},
            {"own third, pressed, counter-attack, nobody near",
             With(initiation, {{"PoseedorPresionado", true}, {"EstiloContraAtaque", true}}),
             "PaseLargo(\"PASS_LONG\")"},
            {"own third, pressed, mixed, nobody near",
             With(initiation, {{"PoseedorPresionado", true}, {"EstiloMixto", true}}), "Despeje(\"PASS_LONG\")"},
            {"the small area before the possession card",
             With(finishing, {{"BalonEnAreaRivalPequ", true}, {"BallPossessionCardActive", true}}),
             "DoShot(\"SHOOT\")"},
            {"the possession card, no shot on", With(finishing, {{"BallPossessionCardActive", true}}),
             "PaseDelanteroCentro"},
            {"one rival, the defensive one, free role", With(defensive, {{"RolLibre", true}}),
             "AvanzarPorteriaContraria"},
            {"one rival, the defensive one, marker, a mate in the area", With(defensive, {{"RolMarcador", true}}),
             "CentrarAlAreaContraria(\"PASS_LONG\")"},
            {"one rival, the defensive one, ball-winner", With(defensive, {{"RolRecuperador", true}}),
             "AvanzarPorteriaContraria"},
            {"one rival, the organiser, ball-winner, a mate in the area", With(oneRival, {{"RolRecuperador", true}}),
             "CentrarAlAreaContraria(\"PASS_LONG\")"},
            {"one rival, the organiser, attacking role, the area in reach",
             With(oneRival, {{"RolOfensivo", true}, {"PuedoLlegarAreaSinSerEntrado", true}}),
             "AvanzarPorteriaContraria"},
            {"one rival, the organiser, no role of the list", oneRival, "AvanzarPorteriaContraria"},
            {"pressed outside, nothing on, the defensive one", With(pressedOut, {{"SoyMediocentroDefensivo", true}}),
             "RetencionAvanceDiagonal"},
            {"pressed outside, nothing on, the organiser far from the by-line", pressedOut, "AvanzarLineaFondo"},
            {"pressed outside, nothing on, the organiser near the by-line",
             With(pressedOut, {{"CercaLineaFondo", true}}), "CentrarAlAreaContraria(\"PASS_LONG\")"},
            {"pressed outside, a mate near the penalty spot, in range",
             With(pressedOut, {{"HayCompaneroCercaPuntoPenalti", true},
                               {"TiroMediaDistancia", true},
                               {"EnZonaTiroMediaDist", true}}),
             "DoShot(\"SHOOT\")"},
            {"unpressed outside, free space to the by-line, near it",
             With(finishing, {{"EspacioLibreHastaLineaFondo", true}, {"CercaLineaFondo", true}}),
             "AvanzarPorteriaContraria"},
            {"in the area, unpressed, nobody before the goal line, an angle",
             With(
                 finishing,
                 {{"IsInAreaBigContrary", true}, {"NingunAdversarioEntreYoYLineaFondo", true}, {"AnguloDeTiro", true}}),
             "DoShot(\"SHOOT\")"},
            {"in the area, unpressed, nobody before the goal line, no angle",
             With(finishing, {{"IsInAreaBigContrary", true}, {"NingunAdversarioEntreYoYLineaFondo", true}}),
             "BuscarAnguloTiro"},
            {"in the area, unpressed, a rival there", With(finishing, {{"IsInAreaBigContrary", true}}),
             "AvanzarPorteriaContraria"},
            {"in the area, pressed, a mate near, a rival there",
             With(pressedOut, {{"IsInAreaBigContrary", true}, {"AlgunCompaneroCercanoPasable", true}}),
             "PaseDelanteroCentro"},
            {"in the area, pressed, nobody near", With(pressedOut, {{"IsInAreaBigContrary", true}}),
             "DoShot(\"SHOOT\")"},
            {"finishing third, not under control, near the by-line",
             With(finishing, {{"TengoBalonControlado", false}, {"CercaLineaFondo", true}}), "AvanzarPorteriaContraria"},
            {"the ball in none of the thirds", With(kOnThePitch, {{"HasBall", true}}), "Avanzar"},
            {"the ball in none of the thirds, near the by-line",
             With(kOnThePitch, {{"HasBall", true}, {"CercaLineaFondo", true}}), "AvanzarPorteriaContraria"},
        });
}

TEST(QvTreeTextsMidfieldDecisionTest, CentralMidfielderWithoutTheBall)
{
    const Answers mates = With(kOnThePitch, {{"HasBallMyTeam", true}});
    const Answers initiation = With(mates, {{"BalonEnZonaIniciacion", true}});
    const Answers finishing = With(mates, {{"EnZonaFinalizacion", true}});
    const Answers defensive = With(finishing, {{"SoyMediocentroDefensivo", true}});
    const Answers rival = With(kOnThePitch, {{"BalonControladoRival", true}});
    const Answers inZone = With(rival, {{"BalonEnZonaCreacion", true}, {"BalonEnMiZona", true}});
    ExpectDecisions(
        "CrearArbolMediocentro", {},
        {
            {"own third, the holder free, the organiser beside a defensive one",
             With(initiation, {{"MediocentroDefensivoEnMiEquipo", true}}), "DesmarqueDelanteMedDefensivo"},
            {"own third, the holder free, the defensive one himself",
             With(initiation, {{"MediocentroDefensivoEnMiEquipo", true}, {"SoyMediocentroDefensivo", true}}),
             "DesmarquePaseCorto"},
            {"own third, the holder free, no defensive one", initiation, "DesmarquePaseCorto"},
            {"own third, the run ahead of the defensive one failing",
             With(initiation, {{"MediocentroDefensivoEnMiEquipo", true}, {"fails:DesmarqueDelanteMedDefensivo", true}}),
             "DesmarquePaseCorto"},
            {"own third, the holder pressed, the nearest",
             With(initiation, {{"PoseedorMiEquipoPresionado", true}, {"MasCercanoAPoseedorMiEquipo", true}}),
             "DesmarquePaseCorto"},
            {"own third, the holder pressed, another", With(initiation, {{"PoseedorMiEquipoPresionado", true}}),
             "BascularHaciaPosicionBalon"},
            {"middle third, within 20 m",
             With(mates, {{"BalonEnZonaCreacion", true}, {"BalonAMenosVeinteMetros", true}}), "DesmarquePaseCorto"},
            {"middle third, further", With(mates, {{"BalonEnZonaCreacion", true}}), "GoToDemarcation(0, 0)"},
            {"middle third, the far flank, the holder free",
             With(mates,
                  {{"BalonEnZonaCreacion", true}, {"BalonEnBandaContraria", true}, {"BalonAMenosVeinteMetros", true}}),
             "BascularHaciaPosicionBalon"},
            {"finishing third, the nearest, whatever his role",
             With(defensive, {{"MasCercanoAPoseedorMiEquipo", true}, {"RolMarcador", true}}), "DesmarquePaseCorto"},
            {"finishing third, defensive, free role, the ball wide by the by-line",
             With(defensive, {{"RolLibre", true}, {"BalonFueraAreaCercaLineaFondo", true}}),
             "IrPosicionRemateBordeAreaGrande10m(10)"},
            {"finishing third, defensive, free role, nobody before the by-line",
             With(defensive, {{"RolLibre", true}, {"NingunAdversarioEntreYoYLineaFondo", true}}),
             "DesmarqueLineaFondo"},
            {"finishing third, defensive, free role, nothing else", With(defensive, {{"RolLibre", true}}),
             "IrPosicionRemateBordeAreaGrande10m(10)"},
            {"finishing third, defensive, marker", With(defensive, {{"RolMarcador", true}}),
             "IrPosicionRemateBordeAreaGrande10m(20)"},
            {"finishing third, defensive, another role", defensive, "GoToDemarcation(0, 0)"},
            {"finishing third, the organiser, ball-winner", With(finishing, {{"RolRecuperador", true}}),
             "IrPosicionRemateBordeAreaGrande10m(10)"},
            {"finishing third, the organiser, all-round, nobody before the by-line",
             With(finishing, {{"RolTodoTerreno", true}, {"NingunAdversarioEntreYoYLineaFondo", true}}),
             "DesmarqueLineaFondo"},
            {"finishing third, the organiser, attacking, the ball wide by the by-line",
             With(finishing, {{"RolOfensivo", true}, {"BalonFueraAreaCercaLineaFondo", true}}),
             "IrPosicionRemateBordeAreaGrande(0)"},
            {"finishing third, the organiser, attacking, nothing else", With(finishing, {{"RolOfensivo", true}}),
             "IrPosicionRemateBordeAreaGrande5m(5)"},
            {"finishing third, the organiser, another role", finishing, "GoToDemarcation(0, 0)"},
            {"finishing third, the nearest whose short run fails, free role, wide",
             With(defensive, {{"MasCercanoAPoseedorMiEquipo", true},
                              {"fails:DesmarquePaseCorto", true},
                              {"RolLibre", true},
                              {"BalonFueraAreaCercaLineaFondo", true}}),
             "Desmarcarse"},
            {"finishing third, the nearest whose short run fails, attacking, wide",
             With(finishing, {{"MasCercanoAPoseedorMiEquipo", true},
                              {"fails:DesmarquePaseCorto", true},
                              {"RolOfensivo", true},
                              {"BalonFueraAreaCercaLineaFondo", true}}),
             "IrPosicionRemateBordeAreaGrande5m(5)"},
            {"a loose high ball in the middle third",
             With(rival, {{"BalonEnZonaCreacion", true}, {"CondicionJuegoAereo", true}, {"BallFreeAndOver", true}}),
             "BallPursue(5)"},
            {"middle third, in his zone, not the nearest", inZone, "GoToDemarcation(0, 0)"},
            {"middle third, in his zone, the nearest, not rearmost, within reach",
             With(inZone, {{"MasCercanoAPoseedorMiEquipo", true},
                           {"BalonCercano(9)", true},
                           {"PuedoEntrarRivalConBalon", true}}),
             "Entrada(\"ENTRADA_LIMPIA\", 0)"},
            {"middle third, in his zone, the nearest, not rearmost",
             With(inZone, {{"MasCercanoAPoseedorMiEquipo", true}}), "BallPursue(8)"},
            {"middle third, in his zone, the nearest, rearmost, within reach",
             With(inZone, {{"MasCercanoAPoseedorMiEquipo", true},
                           {"MasRetrasadoMiEquipo", true},
                           {"BalonCercano(9)", true},
                           {"PuedoEntrarRivalConBalon", true}}),
             "BallPursue(1)"},
            {"middle third, outside his zone, the only mate back",
             With(rival, {{"BalonEnZonaCreacion", true}, {"UnSoloCompaneroCampoPropio", true}}),
             "IrDemarcacionConMasRetrasado"},
            {"finishing third, the ball far from his zone, rearmost",
             With(rival, {{"BalonEnZonaFinalizacion", true},
                          {"BalonLejosZonaInfluencia", true},
                          {"MasRetrasadoMiEquipo", true}}),
             "RetrasarPosicionCentroCampo"},
            {"finishing third, the ball far from his zone",
             With(rival, {{"BalonEnZonaFinalizacion", true}, {"BalonLejosZonaInfluencia", true}}),
             "BascularHaciaPosicionBalon"},
            {"finishing third, in his zone, the nearest, the defensive one, out of reach",
             With(rival, {{"BalonEnZonaFinalizacion", true},
                          {"BalonEnMiZona", true},
                          {"MasCercanoAPoseedorMiEquipo", true},
                          {"SoyMediocentroDefensivo", true}}),
             "BallPursue(10)"},
            {"own third, the carrier in his zone, past him, the nearest",
             With(rival, {{"BalonEnZonaIniciacion", true},
                          {"BalonEnMiZona", true},
                          {"RivalMeHaSuperadoDefensa", true},
                          {"MasCercanoAPoseedorMiEquipo", true}}),
             "BallPursue(2)"},
            {"own third, the ball between, another goes",
             With(rival, {{"BalonEnZonaIniciacion", true},
                          {"BalonEnMiZona", true},
                          {"BalonEntreYoYRival", true},
                          {"AlgunOtroCortarOponenteConBalon", true},
                          {"DeboIrBalonDeEntreLosQuePodemos", true}}),
             "BallPursue(4)"},
            {"nobody's ball, own third", With(kOnThePitch, {{"BalonEnZonaIniciacion", true}}), "GoToDemarcation(0, 1)"},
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
                     {"BalonEnCampoContrario", "AlgunCompaneroCampoPropio", "BalonAMenos15m",
                      "RivalMasArribaBalonMiZona", "RivalAvanzaAMiPorteria", "AlgunOtroCortarOponenteConBalon",
                      "SoyUnoDeDosCompanerosMasCercaBalon"},
                     {"asercion_4515", "selector_4515", "selector_4514"});
    ExpectTakenAt("CrearArbolLibero",
                  With(kOnThePitch, {{"BalonEnZonaCreacion", true},
                                     {"BalonControladoRival", true},
                                     {"SoyCompaneroMasProximoAPoseedorBalon", true},
                                     {"RivalMasArribaBalonMiZona", true},
                                     {"MasRetrasadoMiEquipo", true}}),
                  "BallPursue(1)", "selector_4514");
    // The inner rule of a carry block: its guard is the negation of one of
    // the block's own operands, which keeps its answer through the tick.
    const Answers creation =
        With(kOnThePitch, {{"HasBall", true}, {"BalonEnZonaCreacion", true}, {"TengoBalonControlado", true}});
    const std::vector<const char*> carrying = {"ConduccionBalonNunca", "PuedoLlegarAreaSinSerEntrado",
                                               "UnSoloAdversarioEntreYoYLineaFondo",
                                               "NingunAdversarioEntreYoYLineaFondo"};
    std::vector<const char*> creationKeys = carrying;
    creationKeys.insert(creationKeys.end(), {"EspacioLibreHastaLineaFondo", "AlgunCompaneroCercanoPasable"});
    ExpectNeverTaken("CrearArbolInterior", creation, creationKeys, {"asercion_1805", "asercion_1825"});
    ExpectNeverTaken("CrearArbolPivote", creation, creationKeys, {"asercion_2306"});
    std::vector<const char*> finishingKeys = carrying;
    finishingKeys.insert(finishingKeys.end(), {"EspacioLibreHastaLineaFondo", "CercaLineaFondo"});
    ExpectNeverTaken(
        "CrearArbolInterior",
        With(kOnThePitch, {{"HasBall", true}, {"EnZonaFinalizacion", true}, {"TengoBalonControlado", true}}),
        finishingKeys, {"asercion_1963"});
    // Entered, a carry block holds the ball.
    std::string at;
    EXPECT_EQ(Decide("CrearArbolInterior",
                     With(creation, {{"EspacioLibreHastaLineaFondo", true}, {"ConduccionBalonNunca", true}}), &at),
              "RetencionAvanceLineaRecta");
    EXPECT_EQ(at, "selector_1810");

    // The holding midfielder's 2693: the ball is never far from his zone.
    const std::vector<const char*> rivalKeys = {"RivalAvanzaAMiPorteria",
                                                "AlgunOtroCortarOponenteConBalon",
                                                "SoyUnoDeDosCompanerosMasCercaBalon",
                                                "BalonEnMiZona",
                                                "HayRivalesCerca",
                                                "UnSoloCompaneroCampoPropio",
                                                "MasCercanoAPoseedorMiEquipo"};
    const Answers rivalInCreation =
        With(kOnThePitch, {{"BalonEnZonaCreacion", true}, {"BalonControladoRival", true}, {"BalonLejosMiZona", false}});
    ExpectNeverTaken("CrearArbolPivote", rivalInCreation, rivalKeys, {"asercion_2693"});
    ExpectTakenAt("CrearArbolPivote", With(rivalInCreation, {{"BalonLejosMiZona", true}}), "BascularHaciaPosicionBalon",
                  "asercion_2693");
    // The central midfielder's 4183 likewise, and his 4128: he is never the
    // nearest defender.
    ExpectNeverTaken("CrearArbolMediocentro", rivalInCreation, rivalKeys, {"asercion_4183"});
    ExpectNeverTaken(
        "CrearArbolMediocentro",
        With(kOnThePitch,
             {{"BalonEnZonaIniciacion", true}, {"BalonControladoRival", true}, {"SoyDefensorMasCercanoBalon", false}}),
        {"BalonEnMiZona", "AlgunOtroCortarOponenteConBalon", "RivalAvanzaAMiPorteria",
         "DeboIrBalonDeEntreLosQuePodemos", "CondicionMarcajeAlHombre", "BalonCercano(9)", "PuedoEntrarRivalConBalon"},
        {"asercion_4129", "selector_4129"});
    ExpectTakenAt("CrearArbolMediocentro",
                  With(kOnThePitch, {{"BalonEnZonaIniciacion", true},
                                     {"BalonControladoRival", true},
                                     {"RivalAvanzaAMiPorteria", true},
                                     {"SoyDefensorMasCercanoBalon", true}}),
                  "InterponerseTrayectoriaRivalPorteria", "selector_4129");
    // His carry blocks.
    ExpectNeverTaken("CrearArbolMediocentro", creation, creationKeys, {"asercion_3814", "asercion_3843"});
}
