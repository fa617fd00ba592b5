// The goalkeeper's, the defenders' and the shared trees as decision tables:
// built from their descriptions over leaves that answer from a table of
// names, so that each case sets only what the situation says.
#include <gtest/gtest.h>

#include <string>

#include "ai/trees/ScriptedTrees.h"
#include "bt/LeafRegistry.h"

using namespace scriptedtrees;

TEST(QvTreeTextsDefenceDecisionTest, TheScriptedLeavesStandForEveryRegisteredClass)
{
    // A class the scripted registry lacked would leave a hole in the trees.
    EXPECT_EQ(ScriptedLeaves().GetClassNames(), myBT::LeafRegistry<CQvSoccerPlayer>::Instance().GetClassNames());
    for (const char* name : kSubtreeNames)
        EXPECT_NE(FindScriptedSubtree(name), nullptr) << name;
}

TEST(QvTreeTextsDefenceDecisionTest, Goalkeeper)
{
    const Answers holding = {{"HasBall", true}, {"IsInAreaBig", true}, {"HasBallInHands", true}};
    const Answers shot = {{"IsContraryLastPlayerWithBall", true},
                          {"IsBallFree", true},
                          {"IsBallShot", true},
                          {"IsBallFast(15)", true},
                          {"IsBallInterceptable", true},
                          {"CanInteractWithBall", true}};
    ExpectDecisions(
        "CrearArbolPortero", {{"IsPlaying", true}},
        {
            {"busy, whatever the ball does", With(With(holding, shot), {{"IsBusy", true}}), "Stop"},
            {"selected", With(holding, {{"IsSelected", true}}), "Stop"},
            {"the match not in play", With(holding, {{"IsPlaying", false}}), "Stop"},
            {"in hands, nobody within 15 m, a throw on", With(holding, {{"CanPass(0, 25, 0)", true}}),
             "SaqueMano(\"SAQUE_MANO\", 0, 25, 0)"},
            {"in hands, a rival at 12 m",
             With(holding, {{"CanPass(0, 25, 0)", true}, {"HaveContraryNear(15)", true}, {"AnyOppNear(15)", true}}),
             "PosicionaPorteroSaquePie"},
            {"in hands, a rival at 12 m, the possession card",
             With(holding,
                  {{"HaveContraryNear(15)", true}, {"AnyOppNear(15)", true}, {"BallPossessionCardActive", true}}),
             "PosicionaPorteroSaquePie"},
            {"in hands, no throw on, the possession card and nobody near",
             With(holding, {{"BallPossessionCardActive", true}}), "SaqueMano(\"SAQUE_MANO\", 0, 25, 0)"},
            {"outside his area, a pass on, a rival at 8 m",
             {{"HasBall", true}, {"CanPass(0, FLT_MAX, 1)", true}, {"HaveContraryNear(10)", true}},
             "PosicionaPorteroDespeje (fuera area)"},
            {"outside his area, a pass on, nobody near",
             {{"HasBall", true}, {"CanPass(0, FLT_MAX, 1)", true}},
             "BallPass(\"PASS\", 0, FLT_MAX, 1)"},
            {"pressed with the ball in his hands already",
             With(holding, {{"HaveContraryNear(10)", true}, {"HaveContraryNear(15)", true}}),
             "PosicionaPorteroDespeje (presionado)"},
            {"pressed, free to pick it up",
             With(holding, {{"HaveContraryNear(10)", true},
                            {"GoalKeeperCanTakeBallInHands", true},
                            {"CanInteractWithBall", true}}),
             "PosicionaPorteroRecogeBalon(\"RECOGER\", \"CATCH\", 5, 1)"},
            // The bad results clear through block 36; block 40 never acts.
            {"a bad result", With(holding, {{"IsBadResults", true}}), "PosicionaPorteroDespeje (presionado)"},
            {"a slow rival ball he can reach", With(shot, {{"IsBallFast(15)", false}}),
             "PosicionaPorteroRecogeBalon(\"RECOGER\", \"CATCH\", 5, 1)"},
            {"a rival shot he may not catch", shot, "DespejePu\xF1os(\"DESPEJE_PUNOS\", \"CATCH\", 5, 1)"},
            {"a penalty he may not catch, high", With(shot, {{"EsPenalti", true}, {"PorteroParadaAlta", true}}),
             "PorteroParaBalonAlto(\"PARADA_ALTA\", \"CATCH\", 5, 1)"},
            {"a penalty he may not catch, low", With(shot, {{"EsPenalti", true}, {"PorteroParadaNormal", true}}),
             "PorteroParaBalon(\"PARADA\", \"CATCH\", 5, 1)"},
            {"a penalty he may not catch, out of reach", With(shot, {{"EsPenalti", true}}),
             "PosicionaPorteroPeligro(2)"},
            {"a loose ball, a rival within 15 m",
             {{"IsBallFree", true},
              {"IsBallInterceptable", true},
              {"HaveContraryNear(15)", true},
              {"CanInteractWithBall", true}},
             "Despeja(\"SHOOT\")"},
            {"a loose high ball dropping at him, a rival within 15 m",
             {{"IsBallFree", true},
              {"IsBallInterceptable", true},
              {"HaveContraryNear(15)", true},
              {"BalonAltoCercaHaciaJugador(25, 4, 0)", true},
              {"CanInteractWithBall", true}},
             "Controla(\"CONTROL\", \"CATCH\", 5, 1)"},
            {"the ball in his third, worth coming out",
             {{"HasBallAreaIniciacion", true}, {"PorteroDeberiaIrPorBalon", true}},
             "PosicionaPorteroSalida"},
            {"the ball in his third", {{"HasBallAreaIniciacion", true}}, "PosicionaPorteroPeligro(2)"},
            {"the ball loose in the middle third",
             {{"IsBallFree", true}, {"HasBallAreaCreacion", true}},
             "PosicionaPorteroAlerta(1)"},
            {"the ball in the attacking third", {{"HasBallAreaFinalizacion", true}}, "PosicionaPorteroRelajado(0)"},
            {"the ball off the pitch", {}, "PosicionaPorteroPeligro(2)"},
        });
}

TEST(QvTreeTextsDefenceDecisionTest, HeadOfEveryOutfieldTree)
{
    // Through the full-back's tree: the head's blocks come before his own.
    const Answers onBall = {{"HasBall", true}, {"TengoBalonControlado", true}, {"BalonEnZonaIniciacion", true}};
    Answers everything = onBall;
    for (const char* key : {"IsBallFree", "BalonInterceptable", "CanInteractWithBall", "ClearShotCardActive"})
        everything[key] = true;
    everything["IsInCamp"] = false;
    ExpectDecisions(
        "CrearArbolLateral", kOnThePitch,
        {
            {"selected, whatever the ball and cards do", With(everything, {{"IsSelected", true}}), "Stop"},
            {"busy outside the pitch", With(everything, {{"IsBusy", true}}), "Stop"},
            {"outside the pitch", everything, "GoToDemarcation(0, 0)"},
            {"the clear card on the ball", With(onBall, {{"ClearShotCardActive", true}}), "Despeje(\"PASS_LONG\")"},
            {"the clear card, a loose ball he can meet",
             {{"ClearShotCardActive", true},
              {"IsBallFree", true},
              {"BalonInterceptable", true},
              {"CanInteractWithBall", true}},
             "PassOneTouch(\"PASS\", \"KICK\", 4, 1)"},
            {"no clear card: his own blocks in the same tick", onBall, "Avanzar"},
            {"the minimum time of his last action not run",
             With(onBall, {{"TiempoDeEjecucionMinimoBajaPrioridad", false}}), "EjecutarHastaTiempoMinimo"},
        });
}

TEST(QvTreeTextsDefenceDecisionTest, SharedSubtrees)
{
    ExpectDecisions(
        "CrearSubarbolRemate", {},
        {
            {"no order, no ball near", {}, ""},
            {"the ball and a shot order in the finishing zone",
             {{"HasBall", true}, {"TirarPendiente", true}, {"EnZonaFinalizacion", true}},
             "TiroAPuertaPrototipo"},
            {"the ball and a shot order outside it", {{"HasBall", true}, {"TirarPendiente", true}}, "Avanzar"},
            {"a pass receiver with a move order",
             {{"AmIPassTarget", true}, {"MoverseZonaPendiente", true}},
             "GoToPassTarget"},
            {"a move order", {{"MoverseZonaPendiente", true}}, "IrPosicionPrototipo(0.1, 0)"},
            {"a go-for-the-ball order, the rival on it close by",
             {{"IrPorBalonPendiente", true}, {"BalonControladoPorRival", true}, {"BalonCercano(3)", true}},
             "Entrada(\"ENTRADA_LIMPIA\", 1)"},
            {"a go-for-the-ball order, the rival far",
             {{"IrPorBalonPendiente", true}, {"BalonControladoPorRival", true}},
             "PerseguirBalonPrototipo(6.5)"},
            {"a header in the rival area",
             {{"IsBallFree", true},
              {"IsInAreaBigContrary", true},
              {"PuedoRematarCabeza", true},
              {"CanInteractWithBall", true}},
             "Rematar Cabeza(\"REMATA_CABEZA\")"},
            {"a header while a combination runs",
             {{"IsBallFree", true},
              {"IsInAreaBigContrary", true},
              {"PuedoRematarCabeza", true},
              {"IsComboRunning", true},
              {"CanInteractWithBall", true}},
             ""},
        });
    // The first-time passes: the holder pressed while the ball is loose is
    // a situation the real leaves never meet together; the blocks stand.
    const Answers pressedLoose = {
        {"OneTouchClearShot", true}, {"PoseedorPresionado", true}, {"CanInteractWithBall", true}};
    ExpectDecisions("CrearSubarbolPase", pressedLoose,
                    {
                        {"no style", {}, ""},
                        {"direct", {{"EstiloDirecto", true}}, "PassOneTouch(\"PASS\", \"KICK\", 4, 1)"},
                        {"possession, a near mate to pass to",
                         {{"EstiloPosesion", true}, {"AlgunCompaneroCercanoPasable", true}},
                         ""},
                        {"not pressed", {{"EstiloDirecto", true}, {"PoseedorPresionado", false}}, ""},
                    });
    ExpectDecisions(
        "CrearSubarbolCartaBanda", {{"SidePlayCardActive", true}},
        {
            {"the card off", {{"SidePlayCardActive", false}, {"AmISidePlayCardMostForward", true}}, ""},
            {"the most advanced man in the central band",
             {{"AmISidePlayCardMostForward", true}, {"InCentralBand", true}},
             "PaseDelanteroCentro"},
            {"the most advanced man on the wing", {{"AmISidePlayCardMostForward", true}}, "AvanzarLineaFondo"},
            {"anybody else", {}, "PaseDelanteroCentro"},
        });
    const Answers wingMan = {{"SidePlayCardActive", true}, {"AmISidePlayCardMostForward", true}};
    ExpectDecisions("CrearSubarbolJuegoBanda", wingMan,
                    {
                        {"the card off", {{"SidePlayCardActive", false}}, ""},
                        {"in the rival area", {{"IsInAreaBigContrary", true}}, ""},
                        {"far from the by-line, nobody in the way, a mate in the area",
                         {{"NingunAdversarioEntreYoYLineaFondo", true}, {"AlgunCompaneroEnAreaContraria", true}},
                         "AvanzarLineaFondo"},
                        {"near the by-line, a mate in the area",
                         {{"CercaLineaFondo", true}, {"AlgunCompaneroEnAreaContraria", true}},
                         "CentrarAlAreaContraria(\"PASS_LONG\")"},
                        {"near the by-line, nothing else", {{"CercaLineaFondo", true}}, "RetencionAvanceLineaRecta"},
                        {"far from it, rivals ahead", {{"RivalesDelanteCercaLejos", true}}, "RetencionAvanceDiagonal"},
                    });
    ExpectDecisions(
        "CrearSubarbolBalonLibre", {},
        {
            {"a keeper's ball, high, a rival within 7",
             {{"CondicionJuegoAereoPortero", true},
              {"BalonAltoCercaHaciaJugador(17.5, 2, 1)", true},
              {"RivalesMuyCerca(7)", true}},
             "DespejarDeCabeza"},
            {"a keeper's ball, high, nobody near",
             {{"CondicionJuegoAereoPortero", true}, {"BalonAltoCercaHaciaJugador(17.5, 2, 1)", true}},
             "BallPursue(5)"},
            {"a keeper's ball, low: blocks 67 and 69 wait",
             {{"CondicionJuegoAereoPortero", true},
              {"RivalesMuyCerca(3)", true},
              {"IsBallFree", true},
              {"BalonPocaVelocidad(8)", true},
              {"MasCercanoBalonMiEquipo", true}},
             "BallPursue(5)"},
            {"a slow loose ball, his the nearest",
             {{"IsBallFree", true}, {"BalonPocaVelocidad(8)", true}, {"MasCercanoBalonMiEquipo", true}},
             "BallPursue(4)"},
            {"a slow loose ball, another the nearest", {{"IsBallFree", true}, {"BalonPocaVelocidad(8)", true}}, ""},
            {"a pass of his side in flight",
             {{"BallInBTPass", true},
              {"IsBallFree", true},
              {"BalonPocaVelocidad(8)", true},
              {"MasCercanoBalonMiEquipo", true}},
             ""},
        });
    ExpectDecisions("CrearSubarbolIntercepcion", {},
                    {
                        {"outside the window, no control",
                         {{"BalonInterceptable", true}, {"CanInteractWithBall(\"INTERCEPTA\", \"CATCH\", 5)", true}},
                         ""},
                        {"inside the window",
                         {{"BalonInterceptable", true},
                          {"CanInteractWithBall(\"INTERCEPTA\", \"CATCH\", 5)", true},
                          {"IsRandomTime", true}},
                         "Intercepta(\"INTERCEPTA\", \"CATCH\", 5, 1)"},
                        {"a shot he could control is intercepted",
                         {{"IsBallShot", true},
                          {"BalonInterceptable", true},
                          {"CanInteractWithBall", true},
                          {"IsRandomTime", true}},
                         "Intercepta(\"INTERCEPTA\", \"CATCH\", 5, 1)"},
                        {"any other ball he can meet",
                         {{"BalonInterceptable", true}, {"CanInteractWithBall", true}, {"IsRandomTime", true}},
                         "Controla2(\"CONTROL\", \"CATCH\", 5, 1)"},
                        {"a keeper's ball", {{"CondicionJuegoAereoPortero", true}}, "BallPursue(5)"},
                    });
    ExpectDecisions(
        "CrearSubarbolPresion", {},
        {
            {"no card", {{"SoyJugadorPresion", true}, {"PresionArmada", true}}, ""},
            {"press set up, the ball far",
             {{"CartaPresionActivada", true}, {"SoyJugadorPresion", true}, {"PresionArmada", true}},
             "Entrada(\"ENTRADA_LIMPIA\", 0)"},
            {"press not set up", {{"CartaPresionActivada", true}, {"SoyJugadorPresion", true}}, "IrPosicionPresion"},
            {"the aggression card, a rival on the ball close by",
             {{"CartaDefensaActivada", true}, {"BalonControladoRival", true}, {"BalonCercano(9)", true}},
             "Entrada(\"ENTRADA_LIMPIA\", 0)"},
        });
    ExpectDecisions(
        "CrearSubarbolMarcaje", {{"MarcajeManagerAsignado", true}, {"PermanenciaMarcaje", true}},
        {
            {"his man 15 m or more away", {{"BalonCercano(9)", true}, {"BalonControladoOpMarcado", true}}, ""},
            {"his man near", {{"MarcajeManagerCerca(225)", true}}, "MarcajeManager(0)"},
            {"his man near, with the ball close",
             {{"MarcajeManagerCerca(225)", true}, {"BalonCercano(9)", true}, {"BalonControladoOpMarcado", true}},
             "Entrada(\"ENTRADA_LIMPIA\", 0)"},
        });
}

TEST(QvTreeTextsDefenceDecisionTest, FullBack)
{
    const Answers initiation = {{"HasBall", true}, {"TengoBalonControlado", true}, {"BalonEnZonaIniciacion", true}};
    const Answers creation = {{"HasBall", true}, {"TengoBalonControlado", true}, {"BalonEnZonaCreacion", true}};
    const Answers finishing = {{"HasBall", true}, {"TengoBalonControlado", true}, {"EnZonaFinalizacion", true}};
    const Answers mates = {{"HasBallMyTeam", true}, {"EnZonaFinalizacion", true}};
    const Answers carrier = {{"BalonEnZonaIniciacion", true}, {"BalonControladoRival", true}};
    const Answers inZone = {{"BalonEnZonaCreacion", true},     {"BalonControladoRival", true},
                            {"BalonEnMiZona", true},           {"MasCercanoAPoseedorMiEquipo", true},
                            {"MasRetrasadoMiEquipo", true},    {"BalonCercano(9)", true},
                            {"PuedoEntrarRivalConBalon", true}};
    ExpectDecisions(
        "CrearArbolLateral", kOnThePitch,
        {
            {"own third, not pressed, nobody to pass to", initiation, "Avanzar"},
            {"own third, not pressed, a mate near", With(initiation, {{"AlgunCompaneroCercanoPasable", true}}),
             "DoPass"},
            {"own third, pressed, possession style, nobody near",
             With(initiation, {{"PoseedorPresionado", true}, {"EstiloPosesion", true}}), "Despeje(\"PASS_LONG\")"},
            {"own third, the possession card", With(initiation, {{"BallPossessionCardActive", true}}),
             "PaseDelanteroCentro"},
            {"creation third, pressed, direct style, a mate near",
             With(creation,
                  {{"PoseedorPresionado", true}, {"EstiloDirecto", true}, {"AlgunCompaneroCercanoPasable", true}}),
             "Avanzar"},
            {"creation third, pressed, counter-attack",
             With(creation,
                  {{"PoseedorPresionado", true}, {"EstiloContraAtaque", true}, {"AlgunCompaneroCercanoPasable", true}}),
             "PaseLargo(\"PASS_LONG\")"},
            {"creation third, pressed, mixed style, a mate near",
             With(creation,
                  {{"PoseedorPresionado", true}, {"EstiloMixto", true}, {"AlgunCompaneroCercanoPasable", true}}),
             "PaseDelanteroCentro"},
            {"finishing third, pressed outside the area, possession style, a mate near",
             With(finishing, {{"IsInDanger", true},
                              {"EstiloPosesion", true},
                              {"AlgunCompaneroCercanoPasable", true},
                              {"PuedoLlegarAreaSinSerEntrado", true}}),
             "PaseDelanteroCentro"},
            {"finishing third, pressed outside the area, direct style",
             With(finishing, {{"IsInDanger", true},
                              {"EstiloDirecto", true},
                              {"AlgunCompaneroCercanoPasable", true},
                              {"PuedoLlegarAreaSinSerEntrado", true}}),
             "AvanzarPorteriaContraria"},
            {"finishing third, pressed, any style, near the by-line",
             With(finishing, {{"IsInDanger", true}, {"CercaLineaFondo", true}}),
             "CentrarAlAreaContraria(\"PASS_LONG\")"},
            {"the possession card comes before the shot",
             With(finishing, {{"BallPossessionCardActive", true}, {"HeRecibidoPaseParaRemate", true}}),
             "PaseDelanteroCentro"},
            {"a wing-back, a rival in the way", With(finishing, {{"RolCarrilero", true}}), "AvanzarPorteriaContraria"},
            {"another role, a rival in the way, the area out of reach", finishing, "Avanzar"},
            {"another role, the area in reach", With(finishing, {{"PuedoLlegarAreaSinSerEntrado", true}}),
             "AvanzarPorteriaContraria"},
            {"another role near the by-line, a mate in the area",
             With(finishing, {{"CercaLineaFondo", true}, {"AlgunCompaneroEnAreaContraria", true}}),
             "CentrarAlAreaContraria(\"PASS_LONG\")"},
            {"in the rival area, a rival in the way", With(finishing, {{"IsInAreaBigContrary", true}}),
             "AvanzarPorteriaContraria"},
            {"in the rival area, the way free, an angle",
             With(finishing, {{"IsInAreaBigContrary", true},
                              {"NingunRivalHastaPorteriaSalvoPortero", true},
                              {"AnguloDeTiro", true}}),
             "DoShot(\"SHOOT\")"},
            {"in the rival area, pressed, nobody near",
             With(finishing, {{"IsInAreaBigContrary", true}, {"PoseedorPresionado", true}}), "DoShot(\"SHOOT\")"},
            {"his own point in the finishing third, not the ball", {{"HasBall", true}}, "Avanzar"},
            {"a mate on the ball up front, defend-only", With(mates, {{"RolSoloDefensa", true}}),
             "AdelantarHastaCampoContrario"},
            {"a mate on the ball up front, a rival ahead, not the nearest", mates, "AvanzarLineaFondo"},
            {"a mate on the ball up front, the nearest", With(mates, {{"MasCercanoAPoseedorMiEquipo", true}}),
             "DesmarquePaseCorto"},
            {"a mate on the ball in the own third, pressed",
             {{"HasBallMyTeam", true}, {"BalonEnZonaIniciacion", true}, {"PoseedorMiEquipoPresionado", true}},
             "DesmarqueCobertura"},
            {"a mate on the ball, the card's most advanced man",
             With(mates, {{"SidePlayCardActive", true}, {"AmISidePlayCardMostForward", true}}), "AdelantarPosicion"},
            {"a carrier outside his zone, another cuts, the centre covered",
             With(carrier, {{"AlgunOtroCortarOponenteConBalon", true}, {"CentroAreaCubierto", true}}),
             "IrInteriorAreaConMasRetrasado"},
            {"a carrier outside his zone, another cuts, the centre open",
             With(carrier, {{"AlgunOtroCortarOponenteConBalon", true}}), "BascularAlturaPuntoPenalti"},
            {"a carrier in his own third, nothing else", With(carrier, {{"BalonEnMiZona", true}}),
             "GoToDemarcation(0, 0)"},
            {"a man-marker against the carrier", With(carrier, {{"CondicionMarcajeAlHombre", true}}), "Marcaje"},
            {"creation third in his zone, nearest and rearmost, the rival advancing",
             With(inZone, {{"RivalAvanzaAMiPorteria", true}}), "Entrada(\"ENTRADA_LIMPIA\", 0)"},
            {"creation third in his zone, nearest and rearmost", inZone, "AguantarPosicion"},
            {"creation third in his zone, nearest, not rearmost, no tackle",
             With(inZone, {{"MasRetrasadoMiEquipo", false}, {"BalonCercano(9)", false}}), "BallPursue(10)"},
            {"a ball both over and the rival's, his the nearest",
             {{"BalonEnZonaCreacion", true},
              {"CondicionJuegoAereo", true},
              {"BallFreeAndOver", true},
              {"BalonControladoRival", true}},
             "BallPursue(5)"},
            {"a cross in his third he cannot intercept",
             {{"BalonEnZonaIniciacion", true}, {"CondicionJuegoAereo", true}, {"EsCentroAlArea", true}},
             "Despeje(\"PASS_LONG\")"},
            {"a shot at his goal he cannot intercept",
             {{"BalonEnZonaIniciacion", true}, {"CondicionJuegoAereo", true}, {"BalonHaciaPorteria", true}},
             "IrPorteriaRechazePortero"},
            {"nobody's ball, own third", {{"BalonEnZonaIniciacion", true}}, "GoToDemarcation(0, 1)"},
            {"nobody's ball, creation third", {{"BalonEnZonaCreacion", true}}, "GoToDemarcation(0, 1)"},
            {"nobody's ball, finishing third", {{"BalonEnZonaFinalizacion", true}}, "GoToDemarcation(0, 1)"},
            {"the rival's ball, finishing third, nobody back",
             {{"BalonEnZonaFinalizacion", true}, {"BalonControladoRival", true}},
             "AdelantarHastaCampoContrario"},
        });
}

TEST(QvTreeTextsDefenceDecisionTest, CentreBack)
{
    const Answers finishing = {{"HasBall", true}, {"TengoBalonControlado", true}, {"EnZonaFinalizacion", true}};
    const Answers flank = {{"HasBallMyTeam", true},
                           {"BalonEnZonaCreacion", true},
                           {"BalonEnBandaContraria", true},
                           {"PoseedorPresionado", true}};
    const Answers mates = {{"HasBallMyTeam", true}, {"EnZonaFinalizacion", true}};
    const Answers ahead = {{"BalonEnZonaIniciacion", true},
                           {"BalonControladoRival", true},
                           {"BalonEnMiZona", true},
                           {"BalonEntreYoYRival", true},
                           {"AlgunOtroCortarOponenteConBalon", true},
                           {"DeboIrBalonDeEntreLosQuePodemos", true}};
    const Answers inZone = {{"BalonEnZonaCreacion", true},
                            {"BalonControladoRival", true},
                            {"BalonEnMiZona", true},
                            {"MasCercanoAPoseedorMiEquipo", true}};
    ExpectDecisions(
        "CrearArbolCentral", kOnThePitch,
        {
            {"a shot chance before the possession card",
             With(finishing, {{"BallPossessionCardActive", true}, {"HeRecibidoPaseParaRemate", true}}),
             "DoShot(\"SHOOT\")"},
            {"a pass for a finish before the possession card",
             With(finishing, {{"BallPossessionCardActive", true}, {"SituacionPaseParaRemate", true}}),
             "PaseParaRemate(\"PASS\")"},
            {"one rival in the way, joins the attack",
             With(finishing, {{"UnSoloAdversarioEntreYoYLineaFondo", true}, {"RolSubirAlAtaque", true}}),
             "AvanzarPorteriaContraria"},
            {"one rival in the way, another role", With(finishing, {{"UnSoloAdversarioEntreYoYLineaFondo", true}}),
             "PaseDelanteroCentro"},
            {"two rivals in the way, a mate in the area",
             With(finishing, {{"RolSubirAlAtaque", true}, {"AlgunCompaneroEnAreaContraria", true}}),
             "CentrarAlAreaContraria(\"PASS_LONG\")"},
            {"nobody in the way, near the by-line",
             With(finishing, {{"NingunAdversarioEntreYoYLineaFondo", true}, {"CercaLineaFondo", true}}),
             "AvanzarPorteriaContraria"},
            {"his own point in the finishing third, not the ball", {{"HasBall", true}}, "PaseDelanteroCentro"},
            {"a pressed mate on the other flank, joins the attack", With(flank, {{"RolSubirAlAtaque", true}}),
             "DesmarquePaseCorto"},
            {"a pressed mate on the other flank, another role", flank, "GoToDemarcation(0, 0)"},
            {"a free mate on the other flank", With(flank, {{"PoseedorPresionado", false}}),
             "BascularHaciaCentroCampo"},
            {"a mate on the ball up front, a marker", With(mates, {{"RolMarcador", true}}),
             "IrCampoRivalMasCercaQueOponente"},
            {"a mate on the ball up front, another role", mates, "AvanzarLineaFondo"},
            {"a mate on the ball up front, the holder's nearest",
             With(mates, {{"SoyCompaneroMasProximoAPoseedorBalon", true}, {"RolMarcador", true}}),
             "DesmarquePaseCorto"},
            {"a mate on the ball, the card's most advanced man: no advance",
             With(mates, {{"SidePlayCardActive", true}, {"AmISidePlayCardMostForward", true}}), "AvanzarLineaFondo"},
            {"the carrier ahead, the nearest centre-back goes", With(ahead, {{"SoyCentralMasCercanoBalon", true}}),
             "BallPursue(2)"},
            {"the carrier ahead, the other centre-back", ahead, "InterponerseTrayectoriaRivalPorteria"},
            {"a carrier in his own third, nothing else",
             {{"BalonEnZonaIniciacion", true}, {"BalonControladoRival", true}, {"BalonEnMiZona", true}},
             "InterponerseTrayectoriaRivalPorteria"},
            {"a carrier outside his zone, the centre open, the ball near his line",
             {{"BalonEnZonaIniciacion", true},
              {"BalonControladoRival", true},
              {"AlgunOtroCortarOponenteConBalon", true},
              {"BalonEntrePuntoPenaltiYMiLineaFondo", true}},
             "IrInteriorAreaAlturaBalon"},
            {"a carrier outside his zone, the centre covered",
             {{"BalonEnZonaIniciacion", true},
              {"BalonControladoRival", true},
              {"AlgunOtroCortarOponenteConBalon", true},
              {"CentroAreaCubierto", true},
              {"BalonEntrePuntoPenaltiYMiLineaFondo", true}},
             "BascularAlturaPuntoPenalti"},
            {"creation third in his zone, nearest, among the three rearmost",
             With(inZone, {{"EntreTresCompanerosMasRetrasados", true}}), "BallPursue(4)"},
            {"creation third in his zone, nearest, not among them", inZone, "BallPursue(10)"},
            {"creation third, a mate in his half comes before the far ball",
             {{"BalonEnZonaCreacion", true},
              {"BalonControladoRival", true},
              {"AlgunCompaneroCampoPropio", true},
              {"BalonLejosZonaInfluencia", true}},
             "IrDemarcacionConMasRetrasado"},
            {"nobody's ball, creation third", {{"BalonEnZonaCreacion", true}}, "GoToDemarcation(0, 1)"},
        });
}
