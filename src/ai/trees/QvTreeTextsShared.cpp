// The shared sub-trees that the positions' trees continue their chains with.
#include "ai/trees/QvTreeTexts.h"

const std::vector<SQvTreeText>& GetSharedTreeTexts()
{
    // Head of every outfield tree: stop while busy, selected or not playing; back onto the pitch.
    static const char* const kComun = R"(
- `560` IsBusy or IsSelected or not IsPlaying -> Stop
- `562` not IsInCamp -> GoToDemarcation(0, 0)
)";
    // The clear card: clear the ball long, play a loose ball first time.
    static const char* const kControlBalon = R"(
- `227` ClearShotCardActive and HasBall and TengoBalonControlado -> Despeje("PASS_LONG")
- `230` ClearShotCardActive and IsBallFree and not IsBallShot and BalonInterceptable and CanInteractWithBall("PASS", "KICK", 5) -> PassOneTouch [InteractWithBall]("PASS", "KICK", 4, 1)
)";
    // Orders still to carry out, first-time finishing, controlling a near ball, meeting a pass.
    static const char* const kRemate = R"(
- `127` TirarPendiente and EnZonaFinalizacion and RTTBallInteractionAllowed and CanInteractWithBall("REMATA_EMPALME", "KICK", 5) -> Rematar Empalme [DoShot]("REMATA_EMPALME")
- `129` IsBallFree and PasarPendiente and RTTBallInteractionAllowed and CanInteractWithBall("PASS", "KICK", 5) -> PassOneTouch [InteractWithBall]("PASS", "KICK", 5, 1)
- `131` HasBall and TirarPendiente and EnZonaFinalizacion -> TiroAPuertaPrototipo
- `133` HasBall and TirarPendiente and not EnZonaFinalizacion -> Avanzar
- `138` (IsBallFree and IsInAreaBigContrary and not IsComboRunning) and PuedoRematarCabeza and CanInteractWithBall("REMATA_CABEZA", "KICK", 5) -> Rematar Cabeza [DoShot]("REMATA_CABEZA")
- `140` PuedoHacerChilena and (IsBallFree and IsInAreaBigContrary and not IsComboRunning) and CanInteractWithBall("CHILENA", "KICK", 5) -> Rematar Chilena [DoShot]("CHILENA")
- `142` PuedoRematarEmpalme and (IsBallFree and IsInAreaBigContrary and not IsComboRunning) and CanInteractWithBall("REMATA_EMPALME", "KICK", 5) -> Rematar Empalme [DoShot]("REMATA_EMPALME")
- `144` IsBallFree and PuedoPasarToque and CanInteractWithBall("PASS", "KICK", 5) -> PassOneTouch [InteractWithBall]("PASS", "KICK", 1, 0)
- `147` not IsBallShot and IsNearBall(36) and BalonInterceptable and CanInteractWithBall("CONTROL", "CATCH", 5) -> Controla3 [InteractWithBall]("CONTROL", "CATCH", 5, 1)
- `149` AmIPassTarget -> GoToPassTarget
- `151` MarcajeIndividualPendiente -> MarcajePrototipo
- `153` MoverseZonaPendiente and not AmIPassTarget -> IrPosicionPrototipo(0.1, 0)
- `155` SeekWhileMateOwnsBallPending and not AmIPassTarget -> IrPosicionMientrasCompTieneBalon [IrPosicionPrototipo](0.1, 1)
- `157` PasarPendiente and HasBall -> PasePrototipo
- `160` IrPorBalonPendiente and BalonControladoPorRival and BalonCercano(3) -> Entrada("ENTRADA_LIMPIA", 1)
- `162` IrPorBalonPendiente -> PerseguirBalonPrototipo(6.5)
)";
    // First-time passes by playing style.
    static const char* const kPase = R"(
- `269` OneTouchClearShot and PoseedorPresionado and (EstiloContraAtaque or EstiloDirecto) and CanInteractWithBall("PASS", "KICK", 5) -> PassOneTouch [InteractWithBall]("PASS", "KICK", 4, 1)
- `271` OneTouchClearShot and PoseedorPresionado and (EstiloPosesion or EstiloMixto) and not AlgunCompaneroCercanoPasable and CanInteractWithBall("PASS", "KICK", 5) -> PassOneTouch [InteractWithBall]("PASS", "KICK", 4, 1)
)";
    static const char* const kPaseDelanteroCentro = R"(
- `329` OneTouchClearShot and PoseedorPresionado and not AlgunCompaneroCercanoPasable and not SoyElMasAdelantadoMiEquipo and CanInteractWithBall("PASS", "KICK", 5) -> PassOneTouch [InteractWithBall]("PASS", "KICK", 4, 1)
)";
    static const char* const kPaseExtremo = R"(
- `284` OneTouchClearShot and PoseedorPresionado and (EstiloContraAtaque or EstiloDirecto) and CanInteractWithBall("PASS", "KICK", 5) -> PassOneTouch [InteractWithBall]("PASS", "KICK", 4, 1)
- `286` OneTouchClearShot and PoseedorPresionado and (EstiloPosesion or EstiloMixto) and not AlgunCompaneroCercanoPasable and not SoyElMasAdelantadoMiEquipo and CanInteractWithBall("PASS", "KICK", 5) -> PassOneTouch [InteractWithBall]("PASS", "KICK", 4, 1)
)";
    static const char* const kPaseMediapunta = R"(
- `299` OneTouchClearShot and PoseedorPresionado and (EstiloContraAtaque or EstiloDirecto) and CanInteractWithBall("PASS", "KICK", 5) -> PassOneTouch [InteractWithBall]("PASS", "KICK", 4, 1)
- `301` OneTouchClearShot and PoseedorPresionado and (EstiloPosesion or EstiloMixto) and not AlgunCompaneroCercanoPasable and not SoyElMasAdelantadoMiEquipo and CanInteractWithBall("PASS", "KICK", 5) -> PassOneTouch [InteractWithBall]("PASS", "KICK", 4, 1)
)";
    static const char* const kPaseMediocentro = R"(
- `343` OneTouchClearShot and PoseedorPresionado and (EstiloPosesion or EstiloMixto) and not AlgunCompaneroCercanoPasable and CanInteractWithBall("PASS", "KICK", 5) -> PassOneTouch [InteractWithBall]("PASS", "KICK", 4, 1)
)";
    static const char* const kPaseLibero = R"(
- `314` OneTouchClearShot and PoseedorPresionado and (EstiloContraAtaque or EstiloDirecto) and CanInteractWithBall("PASS", "KICK", 5) -> PassOneTouch [InteractWithBall]("PASS", "KICK", 4, 1)
- `316` OneTouchClearShot and PoseedorPresionado and (EstiloPosesion or EstiloMixto) and not AlgunCompaneroCercanoPasable and CanInteractWithBall("PASS", "KICK", 5) -> PassOneTouch [InteractWithBall]("PASS", "KICK", 4, 1)
)";
    // The side-play card on the ball: the most advanced man runs for the by-line, the rest pass.
    static const char* const kCartaBanda = R"(
- `354` SidePlayCardActive ->
  - `355` AmISidePlayCardMostForward and not InCentralBand -> AvanzarLineaFondo
  - else -> PaseDelanteroCentro
)";
    // Wing play of the side-play card's most advanced man in the finishing third.
    static const char* const kJuegoBanda = R"(
- `381` SidePlayCardActive and not BalonEnAreaRivalPequ and AmISidePlayCardMostForward and not IsInAreaBigContrary ->
  - `382` not CercaLineaFondo ->
    - `383` UnSoloAdversarioEntreYoYLineaFondo or NingunAdversarioEntreYoYLineaFondo -> AvanzarLineaFondo
    - `386` AlgunCompaneroEnAreaContraria -> CentrarAlAreaContraria("PASS_LONG")
    - `389` PuedoLlegarAreaSinSerEntrado -> AvanzarPorteriaContraria
    - `391` LastSlowdownTime(20) and not BalonEnZonaFinalizacion and not RivalesDetrasCercaLejos -> RalentizarJuego
    - `394` RivalesDelanteCercaLejos -> RetencionAvanceDiagonal
    - else -> RetencionAvanceLineaRecta
  - `399` AlgunCompaneroEnAreaContraria -> CentrarAlAreaContraria("PASS_LONG")
  - `402` PuedoLlegarAreaSinSerEntrado -> AvanzarPorteriaContraria
  - `404` LastSlowdownTime(20) and not BalonEnZonaFinalizacion and not RivalesDetrasCercaLejos -> RalentizarJuego
  - `407` RivalesDelanteCercaLejos -> RetencionAvanceDiagonal
  - else -> RetencionAvanceLineaRecta
)";
    // Loose and high balls while a team-mate holds the possession.
    static const char* const kBalonLibre = R"(
- `58` CondicionJuegoAereoPortero ->
  - `59` BalonAltoCercaHaciaJugador(17.5, 2, 1) ->
    - `60` RivalesMuyCerca(7) -> DespejarDeCabeza
    - else -> BallPursue(5)
  - else -> BallPursue(5)
- `67` not BallInBTPass and RivalesMuyCerca(3) and BalonAltoCercaHaciaJugador(17.5, 2, 1) -> DespejarDeCabeza
- `69` not BallInBTPass and IsBallFree and BalonPocaVelocidad(8) and MasCercanoBalonMiEquipo -> BallPursue(4)
)";
    // The side-play card's most advanced man moves up while a team-mate has the ball.
    static const char* const kCartaBandaAdelantar = R"(
- `514` SidePlayCardActive and AmISidePlayCardMostForward -> AdelantarPosicion
)";
    // Reachable balls in play: keeper balls, control, interception, headers.
    static const char* const kIntercepcion = R"(
- `81` CondicionJuegoAereoPortero ->
  - `82` BalonAltoCercaHaciaJugador(17.5, 2, 1) ->
    - `83` RivalesMuyCerca(7) -> DespejarDeCabeza
    - else -> BallPursue(5)
  - else -> BallPursue(5)
- `90` not IsBallShot and BalonInterceptable and CanInteractWithBall("CONTROL", "CATCH", 5) -> Controla2 [InteractWithBall]("CONTROL", "CATCH", 5, 1)
- `92` BalonInterceptable and CanInteractWithBall("INTERCEPTA", "CATCH", 5) and IsRandomTime(0, 1.33, 5, 1) -> Intercepta [InteractWithBall]("INTERCEPTA", "CATCH", 5, 1)
- `94` RivalesMuyCerca(3) and BalonAltoCercaHaciaJugador(17.5, 2, 1) -> DespejarDeCabeza
)";
    // The press and aggression cards.
    static const char* const kPresion = R"(
- `525` CartaPresionActivada and SoyJugadorPresion and (BalonCercano(9) and PuedoEntrarRivalConBalon) -> Entrada("ENTRADA_LIMPIA", 0)
- `528` CartaPresionActivada and SoyJugadorPresion and not PresionArmada -> IrPosicionPresion
- `530` CartaPresionActivada and SoyJugadorPresion and (PresionArmada or (BalonCercano(9) and PuedoEntrarRivalConBalon)) -> Entrada("ENTRADA_LIMPIA", 0)
- `533` CartaDefensaActivada and BalonControladoRival and BalonCercano(9) -> Entrada("ENTRADA_LIMPIA", 0)
)";
    // The marking manager's man-marking.
    static const char* const kMarcaje = R"(
- `544` BallFreeAndOver and MasCercanoBalonMiEquipo -> BallPursue(5)
- `547` MarcajeManagerAsignado and MarcajeManagerCerca(225) and BalonCercano(9) and BalonControladoOpMarcado -> Entrada("ENTRADA_LIMPIA", 0)
- `549` MarcajeManagerAsignado and MarcajeManagerCerca(225) and PermanenciaMarcaje -> MarcajeManager(0)
)";
    static const std::vector<SQvTreeText> s_arrTexts = {
        {"CrearSubarbolComun", kComun, true},
        {"CrearSubarbolControlBalon", kControlBalon, true},
        {"CrearSubarbolRemate", kRemate, true},
        {"CrearSubarbolPase", kPase, true},
        {"CrearSubarbolPaseDelanteroCentro", kPaseDelanteroCentro, true},
        {"CrearSubarbolPaseExtremo", kPaseExtremo, true},
        {"CrearSubarbolPaseMediapunta", kPaseMediapunta, true},
        {"CrearSubarbolPaseMediocentro", kPaseMediocentro, true},
        {"CrearSubarbolPaseLibero", kPaseLibero, true},
        {"CrearSubarbolCartaBanda", kCartaBanda, true},
        {"CrearSubarbolJuegoBanda", kJuegoBanda, true},
        {"CrearSubarbolBalonLibre", kBalonLibre, true},
        {"CrearSubarbolCartaBandaAdelantar", kCartaBandaAdelantar, true},
        {"CrearSubarbolIntercepcion", kIntercepcion, true},
        {"CrearSubarbolPresion", kPresion, true},
        {"CrearSubarbolMarcaje", kMarcaje, true},
    };
    return s_arrTexts;
}
