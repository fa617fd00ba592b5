// The goalkeeper's and the defenders' trees and the shared sub-trees.
#include "ai/trees/QvTreeTexts.h"

const std::vector<SQvTreeText>& GetDefenceTreeTexts()
{
    // The goalkeeper's tree.
    static const char* const kPortero = R"(
- `24` IsBusy or IsSelected or not IsPlaying -> Stop
- `30` HasBall ->
  - `31` not IsInAreaBig ->
    - `32` CanPass(0, FLT_MAX, 1) and not HaveContraryNear(10) -> BallPass("PASS", 0, FLT_MAX, 1)
    - else -> PosicionaPorteroDespeje (fuera area) [PosicionaPorteroDespeje]
  - `36` (HaveContraryNear(10) and not GoalKeeperCanTakeBallInHands) or IsBadResults -> PosicionaPorteroDespeje (presionado) [PosicionaPorteroDespeje]
  - `38` HaveContraryNear(10) and GoalKeeperCanTakeBallInHands and CanInteractWithBall("RECOGER", "CATCH", 5) -> PosicionaPorteroRecogeBalon [InteractWithBall]("RECOGER", "CATCH", 5, 1)
  - `40` IsBadResults -> PosicionaPorteroDespeje
  - `42` CanPass(0, 25, 0) and not HaveContraryNear(15) and HasBallInHands -> SaqueMano [BallPass]("SAQUE_MANO", 0, 25, 0)
  - `44` BallPossessionCardActive and HasBallInHands and not AnyOppNear(15) -> SaqueMano [BallPass]("SAQUE_MANO", 0, 25, 0)
  - else -> PosicionaPorteroSaquePie
- `51` IsContraryLastPlayerWithBall and IsBallFree and not IsBallFast(15) and IsBallInterceptable and CanInteractWithBall("RECOGER", "CATCH", 5) -> PosicionaPorteroRecogeBalon [InteractWithBall]("RECOGER", "CATCH", 5, 1)
- `53` IsContraryLastPlayerWithBall and IsBallFree and not GoalKeeperCanCatchBall and not EsPenalti and CanInteractWithBall("DESPEJE_PUNOS", "CATCH", 5) -> DespejePuños [InteractWithBall]("DESPEJE_PUNOS", "CATCH", 5, 1)
- `55` IsContraryLastPlayerWithBall and PorteroParadaAlta and CanInteractWithBall("PARADA_ALTA", "CATCH", 5) -> PorteroParaBalonAlto [InteractWithBall]("PARADA_ALTA", "CATCH", 5, 1)
- `57` IsContraryLastPlayerWithBall and PorteroParadaNormal and CanInteractWithBall("PARADA", "CATCH", 5) -> PorteroParaBalon [InteractWithBall]("PARADA", "CATCH", 5, 1)
- `59` IsBallFree and not IsBallShot and IsBallInterceptable and not BalonAltoCercaHaciaJugador(25, 4, 0) and HaveContraryNear(15) and CanInteractWithBall("SHOOT", "KICK", 5) -> Despeja [Despeje]("SHOOT")
- `61` IsBallFree and not IsBallShot and IsBallInterceptable and CanInteractWithBall("CONTROL", "CATCH", 5) -> Controla [InteractWithBall]("CONTROL", "CATCH", 5, 1)
- `63` HasBallAreaIniciacion and PorteroDeberiaIrPorBalon -> PosicionaPorteroSalida [GoalKeeperPursueBall]
- `65` HasBallAreaFinalizacion -> PosicionaPorteroRelajado [PosicionaPortero](0)
- `67` HasBallAreaCreacion -> PosicionaPorteroAlerta [PosicionaPortero](1)
- else -> PosicionaPorteroPeligro [PosicionaPortero](2)
)";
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
    // Pending orders, first-time finishing, controlling a near ball, meeting a pass.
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
    // The full-backs' tree.
    static const char* const kLateral = R"(
- blocks of CrearSubarbolComun
- blocks of CrearSubarbolControlBalon
- blocks of CrearSubarbolRemate
- blocks of CrearSubarbolPase
- `667` not TiempoDeEjecucionMinimoBajaPrioridad -> EjecutarHastaTiempoMinimo
- `671` HasBall ->
  - `672` BalonEnZonaIniciacion ->
    - `673` TengoBalonControlado ->
      - blocks of CrearSubarbolCartaBanda
      - `675` BallPossessionCardActive -> PaseDelanteroCentro
      - `677` not PoseedorPresionado ->
        - `678` AlgunCompaneroCercanoPasable -> DoPass
        - else -> Avanzar
      - `683` EstiloContraAtaque or EstiloDirecto -> Despeje("PASS_LONG")
      - `685` EstiloPosesion or EstiloMixto ->
        - `686` AlgunCompaneroCercanoPasable -> DoPass
        - else -> Despeje("PASS_LONG")
      - else -> Avanzar
    - else -> Avanzar
  - `694` BalonEnZonaCreacion ->
    - `695` TengoBalonControlado ->
      - blocks of CrearSubarbolCartaBanda
      - `697` BallPossessionCardActive -> PaseDelanteroCentro
      - `699` not PoseedorPresionado ->
        - `700` AlgunCompaneroCercanoPasable -> PaseDelanteroCentro
        - else -> Avanzar
      - `705` EstiloContraAtaque -> PaseLargo("PASS_LONG")
      - `707` AlgunCompaneroCercanoPasable ->
        - `708` EstiloPosesion or EstiloMixto -> PaseDelanteroCentro
        - else -> Avanzar
      - else -> Avanzar
    - else -> Avanzar
  - `716` EnZonaFinalizacion ->
    - `717` TengoBalonControlado ->
      - blocks of CrearSubarbolJuegoBanda
      - `719` BallPossessionCardActive -> PaseDelanteroCentro
      - `721` BalonEnAreaRivalPequ or HeRecibidoPaseParaRemate -> DoShot("SHOOT")
      - `723` SituacionPaseParaRemate -> PaseParaRemate("PASS")
      - `725` not IsInAreaBigContrary ->
        - `726` IsInDanger ->
          - `727` not EstiloPosesion ->
            - `728` PuedoLlegarAreaSinSerEntrado -> AvanzarPorteriaContraria
            - `731` AlgunCompaneroEnAreaContraria -> CentrarAlAreaContraria("PASS_LONG")
            - `735` (EnZonaTiroLargaDist and TiroDisparoLejano) or (EnZonaTiroMediaDist and TiroMediaDistancia) -> DoShot("SHOOT")
            - `738` not CercaLineaFondo -> AvanzarLineaFondo
            - else -> CentrarAlAreaContraria("PASS_LONG")
          - `743` EstiloPosesion ->
            - `744` AlgunCompaneroCercanoPasable -> PaseDelanteroCentro
            - `747` AlgunCompaneroEnAreaContraria -> CentrarAlAreaContraria("PASS_LONG")
            - `751` (EnZonaTiroLargaDist and TiroDisparoLejano) or (EnZonaTiroMediaDist and TiroMediaDistancia) -> DoShot("SHOOT")
            - `756` PuedoLlegarAreaSinSerEntrado -> AvanzarPorteriaContraria
            - `758` LastSlowdownTime(20) and not BalonEnZonaFinalizacion and not RivalesDetrasCercaLejos -> RalentizarJuego
            - `761` RivalesDelanteCercaLejos -> RetencionAvanceDiagonal
            - else -> RetencionAvanceLineaRecta
          - `766` not CercaLineaFondo ->
            - `767` PuedoLlegarAreaSinSerEntrado -> AvanzarPorteriaContraria
            - else -> Avanzar
          - `772` AlgunCompaneroEnAreaContraria -> CentrarAlAreaContraria("PASS_LONG")
          - `776` PuedoLlegarAreaSinSerEntrado -> AvanzarPorteriaContraria
          - `778` LastSlowdownTime(20) and not BalonEnZonaFinalizacion and not RivalesDetrasCercaLejos -> RalentizarJuego
          - `781` RivalesDelanteCercaLejos -> RetencionAvanceDiagonal
          - else -> RetencionAvanceLineaRecta
        - `786` RolCarrilero ->
          - `787` NingunAdversarioEntreYoYLineaFondo ->
            - `788` not CercaLineaFondo ->
              - `789` PuedoLlegarAreaSinSerEntrado -> AvanzarPorteriaContraria
              - else -> Avanzar
            - `794` AlgunCompaneroEnAreaContraria -> CentrarAlAreaContraria("PASS_LONG")
            - `798` PuedoLlegarAreaSinSerEntrado -> AvanzarPorteriaContraria
            - `800` LastSlowdownTime(20) and not BalonEnZonaFinalizacion and not RivalesDetrasCercaLejos -> RalentizarJuego
            - `803` RivalesDelanteCercaLejos -> RetencionAvanceDiagonal
            - else -> RetencionAvanceLineaRecta
          - else -> AvanzarPorteriaContraria
        - `810` not CercaLineaFondo ->
          - `811` PuedoLlegarAreaSinSerEntrado -> AvanzarPorteriaContraria
          - else -> Avanzar
        - `816` AlgunCompaneroEnAreaContraria -> CentrarAlAreaContraria("PASS_LONG")
        - `820` PuedoLlegarAreaSinSerEntrado -> AvanzarPorteriaContraria
        - `822` LastSlowdownTime(20) and not BalonEnZonaFinalizacion and not RivalesDetrasCercaLejos -> RalentizarJuego
        - `825` RivalesDelanteCercaLejos -> RetencionAvanceDiagonal
        - else -> RetencionAvanceLineaRecta
      - `830` not PoseedorPresionado ->
        - `831` not IsInAreaBigContrary ->
          - `832` NingunRivalHastaPorteriaSalvoPortero -> AvanzarPorteriaContraria
          - `834` not CercaLineaFondo -> Avanzar
          - `837` AlgunCompaneroEnAreaContraria -> CentrarAlAreaContraria("PASS_LONG")
          - `841` PuedoLlegarAreaSinSerEntrado -> AvanzarPorteriaContraria
          - `843` LastSlowdownTime(20) and not BalonEnZonaFinalizacion and not RivalesDetrasCercaLejos -> RalentizarJuego
          - `846` RivalesDelanteCercaLejos -> RetencionAvanceDiagonal
          - else -> RetencionAvanceLineaRecta
        - `852` NingunRivalHastaPorteriaSalvoPortero ->
          - `853` AnguloDeTiro -> DoShot("SHOOT")
          - else -> BuscarAnguloTiro
        - else -> AvanzarPorteriaContraria
      - `859` AlgunCompaneroCercanoPasable -> PaseDelanteroCentro
      - else -> DoShot("SHOOT")
    - `863` not CercaLineaFondo -> Avanzar
    - `866` AlgunCompaneroEnAreaContraria -> CentrarAlAreaContraria("PASS_LONG")
    - `870` PuedoLlegarAreaSinSerEntrado -> AvanzarPorteriaContraria
    - `872` LastSlowdownTime(20) and not BalonEnZonaFinalizacion and not RivalesDetrasCercaLejos -> RalentizarJuego
    - `875` RivalesDelanteCercaLejos -> RetencionAvanceDiagonal
    - else -> RetencionAvanceLineaRecta
  - `880` not CercaLineaFondo -> Avanzar
  - `883` AlgunCompaneroEnAreaContraria -> CentrarAlAreaContraria("PASS_LONG")
  - `887` PuedoLlegarAreaSinSerEntrado -> AvanzarPorteriaContraria
  - `889` LastSlowdownTime(20) and not BalonEnZonaFinalizacion and not RivalesDetrasCercaLejos -> RalentizarJuego
  - `892` RivalesDelanteCercaLejos -> RetencionAvanceDiagonal
  - else -> RetencionAvanceLineaRecta
- `898` HasBallMyTeam ->
  - blocks of CrearSubarbolBalonLibre
  - blocks of CrearSubarbolCartaBandaAdelantar
  - `902` BalonEnZonaIniciacion ->
    - `903` not PoseedorMiEquipoPresionado ->
      - `904` EstiloContraAtaque or EstiloDirecto -> AdelantarHastaCampoContrario
      - else -> DesmarquePaseCorto
    - else -> DesmarqueCobertura
  - `910` BalonEnZonaCreacion ->
    - `911` BalonEnBandaContraria ->
      - `912` PoseedorPresionado -> DesmarquePaseCorto
      - else -> BascularHaciaCentroCampo
    - `916` BalonAMenosVeinteMetros -> DesmarquePaseCorto
    - else -> GoToDemarcation(0, 0)
  - `920` EnZonaFinalizacion ->
    - `921` RolSoloDefensa -> AdelantarHastaCampoContrario
    - `924` NingunAdversarioEntreYoYLineaFondo -> DesmarquePaseCorto
    - `926` MasCercanoAPoseedorMiEquipo -> DesmarquePaseCorto
    - else -> AvanzarLineaFondo
  - else -> GoToDemarcation(0, 0)
- blocks of CrearSubarbolIntercepcion
- blocks of CrearSubarbolPresion
- blocks of CrearSubarbolMarcaje
- `940` BalonEnZonaIniciacion ->
  - `943` CondicionJuegoAereo and (EsCentroAlArea or BalonHaciaPorteria or BalonEsSaqueLanzamiento) and (BalonInterceptable or EsCentroAlArea) ->
    - `944` BalonLento ->
      - `945` not HayRivalesCerca -> InterceptarPelota
      - else -> BallPursue(5)
    - `950` BalonAltoHaciaMiZonaInfluencia -> DespejarDeCabeza
    - `953` CanInteractWithBall("PASS", "KICK", 5) -> PassOneTouch [InteractWithBall]("PASS", "KICK", 4, 1)
    - else -> Despeje("PASS_LONG")
  - `957` CondicionJuegoAereo and (EsCentroAlArea or BalonHaciaPorteria or BalonEsSaqueLanzamiento) and not BalonInterceptable -> IrPorteriaRechazePortero
  - `961` BalonControladoRival ->
    - `962` CondicionMarcajeAlHombre ->
      - `963` BalonCercano(9) and PuedoEntrarRivalConBalon -> Entrada("ENTRADA_LIMPIA", 0)
      - else -> Marcaje
    - `967` not BalonEnMiZona ->
      - `968` AlgunOtroCortarOponenteConBalon and not DeboIrBalonDeEntreLosQuePodemos ->
        - `969` BalonCercano(9) and PuedoEntrarRivalConBalon -> Entrada("ENTRADA_LIMPIA", 0)
        - `971` CentroAreaCubierto -> IrInteriorAreaConMasRetrasado
        - else -> BascularAlturaPuntoPenalti
      - `976` RivalAvanzaAMiPorteria and SoyUnoDeDosCompanerosMasCercaBalon ->
        - `977` BalonCercano(9) and PuedoEntrarRivalConBalon -> Entrada("ENTRADA_LIMPIA", 0)
        - else -> InterponerseTrayectoriaRivalPorteria
      - else -> GoToDemarcation(0, 0)
    - `985` BalonEntreYoYRival ->
      - `986` AlgunOtroCortarOponenteConBalon and DeboIrBalonDeEntreLosQuePodemos ->
        - `987` BalonCercano(9) and PuedoEntrarRivalConBalon -> Entrada("ENTRADA_LIMPIA", 0)
        - else -> BallPursue(2)
      - `992` BalonCercano(9) and PuedoEntrarRivalConBalon -> Entrada("ENTRADA_LIMPIA", 0)
      - else -> AguantarPosicion
    - `996` RivalMeHaSuperadoDefensa ->
      - `997` BalonCercano(9) and PuedoEntrarRivalConBalon -> Entrada("ENTRADA_LIMPIA", 0)
      - else -> BallPursue(2)
    - else -> GoToDemarcation(0, 0)
  - else -> GoToDemarcation(0, 1)
- `1011` BalonEnZonaCreacion ->
  - `1013` CondicionJuegoAereo and BallFreeAndOver -> BallPursue(5)
  - `1016` BalonControladoRival ->
    - `1018` RivalAvanzaAMiPorteria and not AlgunOtroCortarOponenteConBalon and SoyUnoDeDosCompanerosMasCercaBalon ->
      - `1019` BalonCercano(9) and PuedoEntrarRivalConBalon -> Entrada("ENTRADA_LIMPIA", 0)
      - else -> InterponerseTrayectoriaRivalPorteria
    - `1023` BalonEnMiZona ->
      - `1024` not MasCercanoAPoseedorMiEquipo ->
        - `1025` not RivalMasArribaBalonMiZona -> IrDemarcacionConMasRetrasado
        - else -> IrMasRetrasadoLineaRivalMasAdelantado
      - `1030` not MasRetrasadoMiEquipo ->
        - `1031` BalonCercano(9) and PuedoEntrarRivalConBalon -> Entrada("ENTRADA_LIMPIA", 0)
        - else -> BallPursue(10)
      - `1036` BalonCercano(9) and PuedoEntrarRivalConBalon and RivalAvanzaAMiPorteria -> Entrada("ENTRADA_LIMPIA", 0)
      - else -> AguantarPosicion
    - `1040` BalonLejosZonaInfluencia and not HayRivalesCerca -> IrDemarcacionConMasRetrasado
    - `1042` AlgunCompaneroCampoPropio -> IrDemarcacionConMasRetrasado
    - else -> GoToDemarcation(0, 0)
  - else -> GoToDemarcation(0, 1)
- `1053` BalonEnZonaFinalizacion ->
  - `1054` CondicionJuegoAereo and BallFreeAndOver -> BallPursue(5)
  - `1056` BalonControladoRival ->
    - `1057` not AlgunCompaneroCampoPropio -> AdelantarHastaCampoContrario
    - else -> IrDemarcacionConMasRetrasado
  - else -> GoToDemarcation(0, 1)
- else -> GoToDemarcation(0, 1)
)";
    // The centre-backs' tree.
    static const char* const kCentral = R"(
- blocks of CrearSubarbolComun
- blocks of CrearSubarbolControlBalon
- blocks of CrearSubarbolRemate
- blocks of CrearSubarbolPase
- `1094` not TiempoDeEjecucionMinimoBajaPrioridad -> EjecutarHastaTiempoMinimo
- `1098` HasBall ->
  - `1099` BalonEnZonaIniciacion ->
    - `1100` TengoBalonControlado ->
      - blocks of CrearSubarbolCartaBanda
      - `1102` BallPossessionCardActive -> PaseDelanteroCentro
      - `1104` not PoseedorPresionado ->
        - `1105` AlgunCompaneroCercanoPasable -> DoPass
        - else -> Avanzar
      - `1110` EstiloContraAtaque or EstiloDirecto -> Despeje("PASS_LONG")
      - `1112` EstiloPosesion or EstiloMixto ->
        - `1113` AlgunCompaneroCercanoPasable -> DoPass
        - else -> Despeje("PASS_LONG")
      - else -> Avanzar
    - else -> Avanzar
  - `1121` BalonEnZonaCreacion ->
    - `1122` TengoBalonControlado ->
      - blocks of CrearSubarbolCartaBanda
      - `1124` BallPossessionCardActive -> PaseDelanteroCentro
      - `1126` not PoseedorPresionado ->
        - `1127` AlgunCompaneroCercanoPasable -> PaseDelanteroCentro
        - else -> Avanzar
      - `1132` EstiloContraAtaque -> PaseLargo("PASS_LONG")
      - `1134` AlgunCompaneroCercanoPasable ->
        - `1135` EstiloPosesion or EstiloMixto -> PaseDelanteroCentro
        - else -> Avanzar
      - else -> Avanzar
    - else -> Avanzar
  - `1143` EnZonaFinalizacion ->
    - `1144` TengoBalonControlado ->
      - `1145` BalonEnAreaRivalPequ or HeRecibidoPaseParaRemate -> DoShot("SHOOT")
      - `1147` SituacionPaseParaRemate -> PaseParaRemate("PASS")
      - `1149` BallPossessionCardActive -> PaseDelanteroCentro
      - `1151` not IsInAreaBigContrary ->
        - `1152` IsInDanger ->
          - `1153` not EstiloPosesion ->
            - `1154` PuedoLlegarAreaSinSerEntrado -> AvanzarPorteriaContraria
            - `1157` AlgunCompaneroEnAreaContraria -> CentrarAlAreaContraria("PASS_LONG")
            - `1162` (EnZonaTiroLargaDist and TiroDisparoLejano) or (EnZonaTiroMediaDist and TiroMediaDistancia) -> DoShot("SHOOT")
            - `1165` not CercaLineaFondo -> AvanzarLineaFondo
            - else -> CentrarAlAreaContraria("PASS_LONG")
          - `1171` AlgunCompaneroCercanoPasable -> PaseDelanteroCentro
          - `1173` AlgunCompaneroEnAreaContraria -> CentrarAlAreaContraria("PASS_LONG")
          - `1178` (EnZonaTiroLargaDist and TiroDisparoLejano) or (EnZonaTiroMediaDist and TiroMediaDistancia) -> DoShot("SHOOT")
          - `1181` PuedoLlegarAreaSinSerEntrado -> AvanzarPorteriaContraria
          - `1183` LastSlowdownTime(20) and not BalonEnZonaFinalizacion and not RivalesDetrasCercaLejos -> RalentizarJuego
          - `1186` RivalesDelanteCercaLejos -> RetencionAvanceDiagonal
          - else -> RetencionAvanceLineaRecta
        - `1191` NingunAdversarioEntreYoYLineaFondo ->
          - `1192` not CercaLineaFondo ->
            - `1193` PuedoLlegarAreaSinSerEntrado -> AvanzarPorteriaContraria
            - else -> Avanzar
          - else -> AvanzarPorteriaContraria
        - `1199` UnSoloAdversarioEntreYoYLineaFondo ->
          - `1200` RolSubirAlAtaque -> AvanzarPorteriaContraria
          - else -> PaseDelanteroCentro
        - `1205` AlgunCompaneroEnAreaContraria -> CentrarAlAreaContraria("PASS_LONG")
        - `1209` PuedoLlegarAreaSinSerEntrado -> AvanzarPorteriaContraria
        - `1211` LastSlowdownTime(20) and not BalonEnZonaFinalizacion and not RivalesDetrasCercaLejos -> RalentizarJuego
        - `1214` RivalesDelanteCercaLejos -> RetencionAvanceDiagonal
        - else -> RetencionAvanceLineaRecta
      - `1219` not PoseedorPresionado ->
        - `1220` not IsInAreaBigContrary ->
          - `1221` NingunRivalHastaPorteriaSalvoPortero -> AvanzarPorteriaContraria
          - else -> AvanzarPorteriaContraria
        - `1225` NingunRivalHastaPorteriaSalvoPortero ->
          - `1226` AnguloDeTiro -> DoShot("SHOOT")
          - else -> BuscarAnguloTiro
        - else -> AvanzarPorteriaContraria
      - `1232` AlgunCompaneroCercanoPasable -> PaseDelanteroCentro
      - else -> DoShot("SHOOT")
    - else -> PaseDelanteroCentro
  - else -> PaseDelanteroCentro
- `1241` HasBallMyTeam ->
  - blocks of CrearSubarbolBalonLibre
  - `1244` BalonEnZonaIniciacion ->
    - `1245` not PoseedorMiEquipoPresionado ->
      - `1246` EstiloContraAtaque or EstiloDirecto -> AdelantarHastaCampoContrario
      - else -> DesmarquePaseCorto
    - else -> DesmarqueCobertura
  - `1252` BalonEnZonaCreacion ->
    - `1253` BalonEnBandaContraria ->
      - `1254` PoseedorPresionado ->
        - `1255` RolSubirAlAtaque -> DesmarquePaseCorto
        - else -> GoToDemarcation(0, 0)
      - else -> BascularHaciaCentroCampo
    - `1261` BalonAMenosVeinteMetros -> DesmarquePaseCorto
    - else -> GoToDemarcation(0, 0)
  - `1265` EnZonaFinalizacion ->
    - `1266` SoyCompaneroMasProximoAPoseedorBalon -> DesmarquePaseCorto
    - `1268` RolMarcador -> IrCampoRivalMasCercaQueOponente
    - else -> AvanzarLineaFondo
  - else -> GoToDemarcation(0, 0)
- blocks of CrearSubarbolIntercepcion
- blocks of CrearSubarbolPresion
- blocks of CrearSubarbolMarcaje
- `1282` BalonEnZonaIniciacion ->
  - `1284` CondicionJuegoAereo and (EsCentroAlArea or BalonHaciaPorteria or BalonEsSaqueLanzamiento) and (BalonInterceptable or EsCentroAlArea) ->
    - `1285` BalonLento ->
      - `1286` not HayRivalesCerca -> InterceptarPelota
      - else -> BallPursue(5)
    - `1291` BalonAltoHaciaMiZonaInfluencia -> DespejarDeCabeza
    - `1294` CanInteractWithBall("PASS", "KICK", 5) -> PassOneTouch [InteractWithBall]("PASS", "KICK", 4, 1)
    - else -> Despeje("PASS_LONG")
  - `1298` CondicionJuegoAereo and (EsCentroAlArea or BalonHaciaPorteria or BalonEsSaqueLanzamiento) and not BalonInterceptable -> IrPorteriaRechazePortero
  - `1301` BalonControladoRival ->
    - `1304` CondicionMarcajeAlHombre ->
      - `1305` BalonCercano(9) and PuedoEntrarRivalConBalon -> Entrada("ENTRADA_LIMPIA", 0)
      - else -> Marcaje
    - `1309` not BalonEnMiZona ->
      - `1310` AlgunOtroCortarOponenteConBalon and not DeboIrBalonDeEntreLosQuePodemos ->
        - `1311` CentroAreaCubierto -> BascularAlturaPuntoPenalti
        - `1314` BalonEntrePuntoPenaltiYMiLineaFondo -> IrInteriorAreaAlturaBalon
        - else -> BascularAlturaPuntoPenalti
      - `1319` RivalAvanzaAMiPorteria and UnoDeDosMasCercaBalonDefensivo ->
        - `1320` BalonCercano(9) and PuedoEntrarRivalConBalon -> Entrada("ENTRADA_LIMPIA", 0)
        - else -> InterponerseTrayectoriaRivalPorteria
      - else -> GoToDemarcation(0, 0)
    - `1328` BalonEntreYoYRival ->
      - `1329` AlgunOtroCortarOponenteConBalon and DeboIrBalonDeEntreLosQuePodemos ->
        - `1330` BalonCercano(9) and PuedoEntrarRivalConBalon -> Entrada("ENTRADA_LIMPIA", 0)
        - `1332` SoyCentralMasCercanoBalon -> BallPursue(2)
        - else -> InterponerseTrayectoriaRivalPorteria
      - `1337` BalonCercano(9) and PuedoEntrarRivalConBalon -> Entrada("ENTRADA_LIMPIA", 0)
      - else -> AguantarPosicion
    - `1341` RivalMeHaSuperadoDefensa ->
      - `1342` BalonCercano(9) and PuedoEntrarRivalConBalon -> Entrada("ENTRADA_LIMPIA", 0)
      - else -> BallPursue(2)
    - `1347` BalonCercano(9) and PuedoEntrarRivalConBalon -> Entrada("ENTRADA_LIMPIA", 0)
    - else -> InterponerseTrayectoriaRivalPorteria
  - else -> GoToDemarcation(0, 1)
- `1355` BalonEnZonaCreacion ->
  - `1357` CondicionJuegoAereo and BallFreeAndOver -> BallPursue(5)
  - `1360` BalonControladoRival ->
    - `1361` RivalAvanzaAMiPorteria and not AlgunOtroCortarOponenteConBalon and SoyUnoDeDosCompanerosMasCercaBalon ->
      - `1362` BalonCercano(9) and PuedoEntrarRivalConBalon -> Entrada("ENTRADA_LIMPIA", 0)
      - else -> InterponerseTrayectoriaRivalPorteria
    - `1366` BalonEnMiZona ->
      - `1367` not MasCercanoAPoseedorMiEquipo ->
        - `1368` not RivalMasArribaBalonMiZona -> IrDemarcacionConMasRetrasado
        - else -> IrMasRetrasadoLineaRivalMasAdelantado
      - `1373` not MasRetrasadoMiEquipo ->
        - `1374` BalonCercano(9) and PuedoEntrarRivalConBalon -> Entrada("ENTRADA_LIMPIA", 0)
        - `1377` EntreTresCompanerosMasRetrasados -> BallPursue(4)
        - else -> BallPursue(10)
      - `1382` BalonCercano(9) and PuedoEntrarRivalConBalon and RivalAvanzaAMiPorteria -> Entrada("ENTRADA_LIMPIA", 0)
      - else -> AguantarPosicion
    - `1386` AlgunCompaneroCampoPropio -> IrDemarcacionConMasRetrasado
    - `1388` BalonLejosZonaInfluencia and not HayRivalesCerca -> IrDemarcacionConMasRetrasado
    - else -> GoToDemarcation(0, 0)
  - else -> GoToDemarcation(0, 1)
- `1398` BalonEnZonaFinalizacion ->
  - `1400` CondicionJuegoAereo and BallFreeAndOver -> BallPursue(5)
  - `1403` BalonControladoRival ->
    - `1404` not AlgunCompaneroCampoPropio -> AdelantarHastaCampoContrario
    - else -> IrDemarcacionConMasRetrasado
  - else -> GoToDemarcation(0, 1)
- else -> GoToDemarcation(0, 1)
)";
    static const std::vector<SQvTreeText> s_arrTexts = {
        {"CrearArbolPortero", kPortero, false},
        {"CrearArbolLateral", kLateral, false},
        {"CrearArbolCentral", kCentral, false},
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
