// The sweeper's and the midfielders' trees.
#include "ai/trees/QvTreeTexts.h"

const std::vector<SQvTreeText>& GetMidfieldTreeTexts()
{
    // The sweeper's tree.
    static const char* const kLibero = R"(
- blocks of CrearSubarbolComun
- blocks of CrearSubarbolControlBalon
- blocks of CrearSubarbolRemate
- blocks of CrearSubarbolPaseLibero
- `4248` not TiempoDeEjecucionMinimoBajaPrioridad -> EjecutarHastaTiempoMinimo
- `4252` HasBall ->
  - `4253` BalonEnZonaIniciacion ->
    - `4254` TengoBalonControlado ->
      - blocks of CrearSubarbolCartaBanda
      - `4256` BallPossessionCardActive -> PaseDelanteroCentro
      - `4258` not PoseedorPresionado ->
        - `4259` AlgunCompaneroCercanoPasable -> DoPass
        - else -> Avanzar
      - `4264` EstiloContraAtaque or EstiloDirecto -> Despeje("PASS_LONG")
      - `4266` EstiloPosesion or EstiloMixto ->
        - `4267` AlgunCompaneroCercanoPasable -> DoPass
        - else -> Despeje("PASS_LONG")
      - else -> Avanzar
    - else -> Avanzar
  - `4275` BalonEnZonaCreacion ->
    - `4276` TengoBalonControlado ->
      - blocks of CrearSubarbolCartaBanda
      - `4278` BallPossessionCardActive -> PaseDelanteroCentro
      - `4280` not PoseedorPresionado ->
        - `4281` AlgunCompaneroCercanoPasable and not NingunAdversarioEntreYoYLineaFondo -> PaseDelanteroCentro
        - else -> Avanzar
      - `4286` EstiloContraAtaque or EstiloDirecto -> PaseLargo("PASS_LONG")
      - `4288` EstiloPosesion or EstiloMixto ->
        - `4289` AlgunCompaneroCercanoPasable and not NingunAdversarioEntreYoYLineaFondo -> PaseDelanteroCentro
        - else -> Avanzar
      - else -> Avanzar
    - else -> Avanzar
  - `4297` EnZonaFinalizacion ->
    - `4298` TengoBalonControlado ->
      - `4299` BalonEnAreaRivalPequ or HeRecibidoPaseParaRemate -> DoShot("SHOOT")
      - `4301` SituacionPaseParaRemate -> PaseParaRemate("PASS")
      - `4303` BallPossessionCardActive -> PaseDelanteroCentro
      - `4305` not IsInAreaBigContrary ->
        - `4306` IsInDanger ->
          - `4307` not EstiloPosesion ->
            - `4308` AlgunCompaneroEnAreaContraria -> CentrarAlAreaContraria("PASS_LONG")
            - `4312` (EnZonaTiroLargaDist and TiroDisparoLejano) or (EnZonaTiroMediaDist and TiroMediaDistancia) -> DoShot("SHOOT")
            - `4317` PuedoLlegarAreaSinSerEntrado -> AvanzarPorteriaContraria
            - `4319` LastSlowdownTime(20) and not BalonEnZonaFinalizacion and not RivalesDetrasCercaLejos -> RalentizarJuego
            - `4322` RivalesDelanteCercaLejos -> RetencionAvanceDiagonal
            - else -> RetencionAvanceLineaRecta
          - `4328` AlgunCompaneroEnAreaContraria -> CentrarAlAreaContraria("PASS_LONG")
          - `4332` (EnZonaTiroLargaDist and TiroDisparoLejano) or (EnZonaTiroMediaDist and TiroMediaDistancia) -> DoShot("SHOOT")
          - `4337` PuedoLlegarAreaSinSerEntrado -> AvanzarPorteriaContraria
          - `4339` LastSlowdownTime(20) and not BalonEnZonaFinalizacion and not RivalesDetrasCercaLejos -> RalentizarJuego
          - `4342` RivalesDelanteCercaLejos -> RetencionAvanceDiagonal
          - else -> RetencionAvanceLineaRecta
        - `4347` NingunAdversarioEntreYoYLineaFondo ->
          - `4348` not CercaLineaFondo ->
            - `4349` PuedoLlegarAreaSinSerEntrado -> AvanzarPorteriaContraria
            - else -> Avanzar
          - else -> AvanzarPorteriaContraria
        - `4355` UnSoloAdversarioEntreYoYLineaFondo ->
          - `4356` RolSubirAlAtaque -> AvanzarPorteriaContraria
          - `4358` RolSoloDefensa and not NingunAdversarioEntreYoYLineaFondo -> PaseDelanteroCentro
          - else -> AvanzarPorteriaContraria
        - `4363` AlgunCompaneroEnAreaContraria -> CentrarAlAreaContraria("PASS_LONG")
        - `4367` PuedoLlegarAreaSinSerEntrado -> AvanzarPorteriaContraria
        - `4369` LastSlowdownTime(20) and not BalonEnZonaFinalizacion and not RivalesDetrasCercaLejos -> RalentizarJuego
        - `4372` RivalesDelanteCercaLejos -> RetencionAvanceDiagonal
        - else -> RetencionAvanceLineaRecta
      - `4377` not PoseedorPresionado ->
        - `4378` not IsInAreaBigContrary ->
          - `4379` NingunRivalHastaPorteriaSalvoPortero -> AvanzarPorteriaContraria
          - else -> AvanzarPorteriaContraria
        - `4383` NingunRivalHastaPorteriaSalvoPortero ->
          - `4384` AnguloDeTiro -> DoShot("SHOOT")
          - else -> BuscarAnguloTiro
        - else -> AvanzarPorteriaContraria
      - `4390` AlgunCompaneroCercanoPasable and not NingunAdversarioEntreYoYLineaFondo -> PaseDelanteroCentro
      - else -> DoShot("SHOOT")
    - else -> PaseDelanteroCentro
  - else -> PaseDelanteroCentro
- `4399` HasBallMyTeam ->
  - blocks of CrearSubarbolBalonLibre
  - `4402` BalonEnZonaIniciacion ->
    - `4403` not PoseedorMiEquipoPresionado ->
      - `4404` EstiloContraAtaque or EstiloDirecto -> AdelantarHastaCampoContrario
      - else -> DesmarquePaseCorto
    - else -> DesmarqueCobertura
  - `4410` BalonEnZonaCreacion ->
    - `4411` not PoseedorMiEquipoPresionado -> IrCentroGeometricoTerrenoJuego(-6)
    - else -> DesmarquePaseCorto
  - `4415` EnZonaFinalizacion ->
    - `4416` SoyCompaneroMasProximoAPoseedorBalon -> DesmarquePaseCorto
    - `4418` RolSoloDefensa -> IrCentroGeometricoTerrenoJuego(-6)
    - `4420` RolSubirAlAtaque -> IrCercaLineaDivisoriaCentroCampo(-20)
    - else -> GoToDemarcation(0, 0)
  - else -> GoToDemarcation(0, 0)
- blocks of CrearSubarbolIntercepcion
- blocks of CrearSubarbolPresion
- blocks of CrearSubarbolMarcaje
- `4431` BalonEnZonaIniciacion ->
  - `4434` CondicionJuegoAereo and (EsCentroAlArea or BalonHaciaPorteria or BalonEsSaqueLanzamiento) and (BalonInterceptable or EsCentroAlArea) ->
    - `4435` BalonLento ->
      - `4436` not HayRivalesCerca -> InterceptarPelota
      - else -> BallPursue(5)
    - `4441` BalonAltoHaciaMiZonaInfluencia -> DespejarDeCabeza
    - `4444` CanInteractWithBall("PASS", "KICK", 5) -> PassOneTouch [InteractWithBall]("PASS", "KICK", 4, 1)
    - else -> Despeje("PASS_LONG")
  - `4448` CondicionJuegoAereo and (BalonHaciaPorteria or BalonEsSaqueLanzamiento) and not BalonInterceptable -> IrPorteriaRechazePortero
  - `4451` BalonControladoRival ->
    - `4454` CondicionMarcajeAlHombre ->
      - `4455` BalonCercano(9) and PuedoEntrarRivalConBalon -> Entrada("ENTRADA_LIMPIA", 0)
      - else -> Marcaje
    - `4459` RivalMeHaSuperadoDefensa ->
      - `4460` BalonCercano(9) and PuedoEntrarRivalConBalon -> Entrada("ENTRADA_LIMPIA", 0)
      - else -> BallPursue(2)
    - `4464` AlgunOtroCortarOponenteConBalon and not DeboIrBalonDeEntreLosQuePodemos ->
      - `4465` CentroAreaCubierto -> GoToDemarcation(0, 0)
      - `4468` BalonEntrePuntoPenaltiYMiLineaFondo -> IrInteriorAreaAlturaBalon
      - else -> BascularAlturaPuntoPenalti
    - `4472` not AlgunOtroCortarOponenteConBalon and RivalAvanzaAMiPorteria and SoyUnoDeDosCompanerosMasCercaBalon ->
      - `4473` BalonCercano(9) and PuedoEntrarRivalConBalon -> Entrada("ENTRADA_LIMPIA", 0)
      - else -> InterponerseTrayectoriaRivalPorteria
    - `4477` BalonEntreYoYRival ->
      - `4478` AlgunOtroCortarOponenteConBalon and DeboIrBalonDeEntreLosQuePodemos ->
        - `4479` BalonCercano(9) and PuedoEntrarRivalConBalon -> Entrada("ENTRADA_LIMPIA", 0)
        - else -> BallPursue(2)
      - else -> AguantarPosicion
    - else -> IrDemarcacionConMasRetrasado
  - else -> GoToDemarcation(0, 1)
- `4490` BalonEnZonaCreacion ->
  - `4491` CondicionJuegoAereo and BallFreeAndOver -> BallPursue(5)
  - `4493` BalonControladoRival ->
    - `4496` not AlgunCompaneroCampoPropio and BalonEnCampoContrario ->
      - `4497` BalonEnCampoContrarioMas10m -> IrCentroGeometricoTerrenoJuego(1)
      - else -> IrCercaLineaDivisoriaCentroCampo(8)
    - `4501` BalonEnCampoContrario and AlgunCompaneroCampoPropio -> IrDemarcacionConMasRetrasado
    - `4503` not BalonEnCampoContrario ->
      - `4504` BalonAMenos15m and not SoyCompaneroMasProximoAPoseedorBalon and not RivalMasArribaBalonMiZona -> IrDemarcacionConMasRetrasado
      - `4506` RivalAvanzaAMiPorteria and not AlgunOtroCortarOponenteConBalon and SoyUnoDeDosCompanerosMasCercaBalon ->
        - `4507` BalonCercano(9) and PuedoEntrarRivalConBalon -> Entrada("ENTRADA_LIMPIA", 0)
        - else -> InterponerseTrayectoriaRivalPorteria
      - `4511` not SoyCompaneroMasProximoAPoseedorBalon and RivalMasArribaBalonMiZona -> IrMasRetrasadoLineaRivalMasAdelantado
      - `4513` SoyCompaneroMasProximoAPoseedorBalon ->
        - `4514` not MasRetrasadoMiEquipo ->
          - `4515` BalonCercano(9) and PuedoEntrarRivalConBalon -> Entrada("ENTRADA_LIMPIA", 0)
          - else -> BallPursue(9)
        - else -> BallPursue(1)
      - else -> IrDemarcacionConMasRetrasado
    - else -> IrDemarcacionConMasRetrasado
  - else -> GoToDemarcation(0, 1)
- `4528` BalonEnZonaFinalizacion ->
  - `4529` CondicionJuegoAereo and BallFreeAndOver -> BallPursue(5)
  - `4531` BalonControladoRival ->
    - `4532` not AlgunCompaneroCampoPropio -> AdelantarHastaCampoContrario
    - else -> IrDemarcacionConMasRetrasado
  - else -> GoToDemarcation(0, 1)
- else -> GoToDemarcation(0, 1)
)";
    // Pending: the interior midfielder's tree (blocks 1767-2225), with the generated midfield trees.
    static const char* const kInterior = "";
    // Pending: the holding midfielder's tree (blocks 2267-2710), with the generated midfield trees.
    static const char* const kPivote = "";
    // Pending: the central midfielder's tree (blocks 3767-4204), with the generated midfield trees.
    static const char* const kMediocentro = "";
    static const std::vector<SQvTreeText> s_arrTexts = {
        {"CrearArbolLibero", kLibero, false},
        {"CrearArbolInterior", kInterior, false},
        {"CrearArbolPivote", kPivote, false},
        {"CrearArbolMediocentro", kMediocentro, false},
    };
    return s_arrTexts;
}
