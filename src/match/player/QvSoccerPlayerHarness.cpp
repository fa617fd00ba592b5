// The player's per-match reset, his cell on the side-play card's board and
// the developer's facilities: the one-off action and condition harness and
// the debug texts.
#include <cfloat>
#include <cstdio>
#include <string>
#include <vector>

#include "bt/LeafRegistry.h"
#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"

namespace {

// The action of each harness index, with the kick-style argument of those that take one.
struct SHarnessAction
{
    const char* m_pClass;
    const char* m_pKick;
};
const SHarnessAction kActions[64] = {
    {"CQvAguantarPosicionAction", nullptr},
    {"CQvIrPorteriaRechazePorteroAction", nullptr},
    {"CQvIrMasRetrasadoLineaRivalAction", nullptr},
    {"CQvAdelantarHastaCampoContrarioAction", nullptr},
    {"CQvAvanzarLineaFondoAction", nullptr},
    {"CQvPaseLargoAction", "PASS_LONG"},
    {"CQvBuscarAnguloTiroAction", nullptr},
    {"CQvRegatearAction", nullptr},
    {"CQvIrCentroAreaGrandeConMasRetrasadoAction", nullptr},
    {"CQvIrDemarcacionConMasRetrasadoAction", nullptr},
    {"CQvDesmarcarseAction", nullptr},
    {"CQvDoPassAction", nullptr},
    {"CQvDespejeAction", "PASS_LONG"},
    {"CQvDoShotAction", "SHOOT"},
    {"CQvGoPorteriaAction", nullptr},
    {"CQvCentrarAlAreaContrariaAction", "PASS_LONG"},
    {"CQvIrAMiDemarcacionAction", nullptr},
    {"CQvInterceptarPelotaAction", nullptr},
    {"CQvIrMasRetrasadoLineaRivalMasAdelantadoAction", nullptr},
    {"CQvInterponerseTrayectoriaRivalPorteriaAction", nullptr},
    {"CQvBascularHaciaCentroCampoAction", nullptr},
    {"CQvAvanzarAction", nullptr},
    {"CQvAvanzarLineaFondoAction", nullptr},
    {"CQvAvanzarPorteriaContrariaAction", nullptr},
    {"CQvIrInteriorAreaConMasRetrasadoAction", nullptr},
    {"CQvIrInteriorAreaAlturaBalonAction", nullptr},
    {"CQvIrCampoRivalMasCercaQueOponenteAction", nullptr},
    {"CQvDespejarDeCabezaAction", nullptr},
    {"CQvIrPosicionRemateMasAvanzadaAction", nullptr},
    {"CQvDelanteroCentroPosDefensivaAction", nullptr},
    {"CQvAdelantarPosicionAction", nullptr},
    {"CQvIrEntreBalonYRivalMasProximoAction", nullptr},
    {"CQvIrPorBalonEIntentarRematarComoSeaAction", nullptr},
    {"CQvRetenerBalonAction", nullptr},
    {"CQvPaseDelanteroCentroAction", nullptr},
    {"CQvBascularHaciaPosicionBalonAction", nullptr},
    {"CQvMantenerPosicionAction", nullptr},
    {"CQvRetrasarPosicionCentroCampoAction", nullptr},
    {"CQvIrPosicionRemateBordeAreaGrandeAction", nullptr},
    {"CQvAdelantarPosCampoPropioAction", nullptr},
    {"CQvAdelantarPosCampoContrarioAction", nullptr},
    {"CQvIrPosicionAtaqueMasAvanzadaAction", nullptr},
    {"CQvIrEntreAreaGrandeYPuntoPenaltiAction", nullptr},
    {"CQvDesmarqueDelanteMedDefensivoAction", nullptr},
    {"CQvPaseMedioCentroOrganizadorAction", nullptr},
    {"CQvBascularAlturaPuntoPenaltiAction", nullptr},
    {"CQvMarcajeAction", nullptr},
    {"CQvLongPassCardAction", nullptr},
    {"CQvThroughBallPassAction", nullptr},
    {"CQvThroughBallForcedPassAction", nullptr},
    {"CQvBallPursueAction", nullptr},
    {"CQvAndarMuyDespacioConBalonAction", nullptr},
    {"CQvAndarVelLittleAction", nullptr},
    {"CQvAndarVelNormalAction", nullptr},
    {"CQvAndarVelGreatAction", nullptr},
    {"CQvAndarVelBlazingAction", nullptr},
    {"CQvRetencionAvanceDiagonalAction", nullptr},
    {"CQvRetencionAvanceLineaRectaAction", nullptr},
    {"CQvRalentizarJuegoAction", nullptr},
    {"CQvEntradaLimpiaPruebaAction", nullptr},
    {"CQvEntradaFuertePruebaAction", nullptr},
    {"CQvDesmarqueCoberturaAction", nullptr},
    {"CQvDesmarqueLineaFondoAction", nullptr},
    {"CQvDesmarqueCruzadoAction", nullptr},
};

// The conditions of harness indices 51..129, with their numeric arguments.
struct SHarnessCondition
{
    const char* m_pName;
    std::vector<float> m_arrArgs;
};
const SHarnessCondition kConditions[] = {
    {"CondicionPrueba", {}},
    {"BalonAMenosCincoMetros", {}},
    {"BalonEntrePuntoPenaltiYMiLineaFondo", {}},
    {"AlgunRivalMenosQuinceMetros", {}},
    {"RolSubirAlAtaque", {}},
    {"RolMarcador", {}},
    {"UnSoloAdversarioEntreYoYLineaFondo", {}},
    {"TrayectoriaBalonPasaMiZona", {}},
    {"BalonEnAreaRivalPequ", {}},
    {"RolAriete", {}},
    {"RolSegundaPunta", {}},
    {"HayAlgunCompMasAdelantado", {}},
    {"HayRivalPegadoAMiPosicion", {}},
    {"BalonAltoHaciaMiZonaInfluencia", {}},
    {"SoyElMasAdelantadoMiEquipo", {}},
    {"SoyCentralMasCercanoBalon", {}},
    {"RolAtacante", {}},
    {"RolDefensivo", {}},
    {"BalonLejosMiZona", {}},
    {"EspacioLibreHastaLineaFondo", {}},
    {"UnSoloCompaneroCampoPropio", {}},
    {"SoyDefensorMasCercanoBalon", {}},
    {"RolOrganizador", {}},
    {"BalonFueraAreaCercaLineaFondo", {}},
    {"HayCompaneroCercaPuntoPenalti", {}},
    {"RolRematador", {}},
    {"RolAsistente", {}},
    {"CercaLineaFondo", {}},
    {"CompaneroCercaParaRemate", {}},
    {"HayAlgunCompaneroMasAtras", {}},
    {"MediocentroDefensivoEnMiEquipo", {}},
    {"RolRecuperador", {}},
    {"RolOfensivo", {}},
    {"RolTodoTerreno", {}},
    {"BestDefensiveOrganizerToPass", {}},
    {"MediocentroDefensivoEnMiEquipo", {}},
    {"RolRecuperador", {}},
    {"RolOfensivo", {}},
    {"RolTodoTerreno", {}},
    {"RolLibre", {}},
    {"SoyMediocentroDefensivo", {}},
    {"SituacionPaseParaRemate", {}},
    {"BalonEnCampoContrarioMas10m", {}},
    {"CondicionMarcajeAlHombre", {}},
    {"SoyElMasAdelantadoMiEquipoFuture", {}},
    {"CondicionDebug", {}},
    {"AlgunCompaneroEnAreaContraria", {}},
    {"SoyUnoDeDosCompanerosMasCercaBalon", {}},
    {"PosicionSinFueraJuego", {}},
    {"PaseInterceptable", {}},
    {"PuedoLlegarAreaSinSerEntrado", {}},
    {"RivalesMuyCerca", {4.0f}},
    {"BalonAltoCercaHaciaJugador", {17.5f, 4.0f, 1.0f}},
    {"NearestBandQuad", {}},
    {"NoOppsNearBand", {}},
    {"MasCercanoBalonMiEquipo", {}},
    {"EstiloPersonalizado", {}},
    {"ModFinalizacionCentroAlArea", {}},
    {"ModFinalizacionPared", {}},
    {"CompaneroMasAdelantadoCercano", {}},
    {"ZonaDesmarque", {}},
    {"DesmarqueGenerico", {}},
    {"Hazard", {}},
    {"FilterPassableMates", {}},
    {"LowPass", {}},
    {"BallThroughPoints", {}},
    {"EntreTresCompanerosMasRetrasados", {}},
    {"LowerMatesOutnumbered", {}},
    {"Prueba1", {}},
    {"Prueba2", {}},
    {"Prueba3", {}},
    {"RivalesDelanteCercaLejos", {}},
    {"RivalesCercaDetras", {}},
    {"TestSameBandBackward", {20.0f}},
    {"PruebaPasesRasos", {}},
    {"PruebaTiroAPuerta", {}},
    {"PruebaEntrada", {}},
    {"PruebaPases", {}},
    {"PruebaCorreccionPaseHueco", {}},
};
constexpr int32_t kFirstCondition = 51;
constexpr int32_t kConditionCount = int32_t(sizeof(kConditions) / sizeof(kConditions[0]));
static_assert(kFirstCondition + kConditionCount - 1 == 129, "conditions 51..129");

const char* const kDemarcacionNames[19] = {
    " Portero",         " Lateral DCHO",    " Lateral IZDO",      " Libero",           " Central IZDO",
    " Central DCHO",    " Interior DCHO",   " Pivote DCHO",       " Delantero CENTRO", " Mediocentro ORGA",
    " Interior IZDO",   " Extremo DCHO",    " Mediapunta CENTRO", " Extremo IZDO",     " Mediocentro DEF",
    " Mediapunta DCHO", " Mediapunta IZDO", " Pivote IZDO",       " Indefinida",
};

const char* RoleAbbreviation(int32_t role)
{
    switch (role)
    {
    case 2: return " - Rol Carr";
    case 3: return " - Rol Sol Def";
    case 4: return " - Rol Sub At";
    case 5: return " - Rol Marc";
    case 6: return " - Rol Atacan";
    case 7:
    case 9: return " - Rol Defens";
    case 8: return " - Rol Organiz";
    case 10: return " - Rol S Punta";
    case 11: return " - Rol Ariete";
    case 12: return " - Rol Ofens";
    case 13: return " - Rol Recup";
    case 14: return " - Rol T Terr";
    case 15: return " - Rol Rematad";
    case 16: return " - Rol Asisten";
    case 19: return " - Rol Libre";
    default: return "";
    }
}

} // namespace

void CQvSoccerPlayer::ResetMatchState()
{
    const float now = QvMatchTime();
    m_iHasteRequest = m_iHasteComputed = m_iHaste = m_iGait = 0;
    m_fGaitLevel = m_fHeadLookWeight = 0.0f;
    m_tHeadLook = CQvEQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
    m_fRushUntil = m_fPassDueTime = m_fTouchPassTime = m_fRivalPassUntil = kLowest;
    m_bRivalPassStarted = false;
    m_fKickRetryTime = m_fLastTouchTime = m_fLastDriveTime = m_fLastKickTime = m_fLastOrderTime = kLowest;
    m_fNextDemarcacionTime = kLowest;
    m_fActiveLeafTime = now - 1.0f;
    m_fCarryTime = m_fTimeWithBall = 0.0f;
    m_fPrevBallDistSq = m_fBallDistSq = FLT_MAX;
    m_tDemarcacionPoint = m_tDemarcacionBase = m_tDesiredVelocity = m_tVelocity = m_tHalfFacing =
        CQvEVector3(0.0f, 0.0f, 0.0f);
    m_bBallBoneLatched = false;
    m_iBallBone = 0;
    m_bSelected = m_bPassPending = m_bShotPending = m_bRetentionSpellInHold = m_bKnockDown = false;
    m_tSeek.m_bActive = m_tPursue.m_bActive = false;
    m_uFactorFlag = m_uFirstTouchFlag = 1;
    m_uCrownFlag = m_uPassTargetFlag = 0;
    m_fCrown = m_fMarkerAlpha = 0.0f;
    m_fDiscHighlightLevel = 1.0f;
    m_bOffsideHeld = m_bOffside = false;
    m_bRefreshDebugName = m_bPassForFinishing = false;
    m_bHarnessRequest = m_bHarnessConditionRequest = false;
    m_uHarnessActionId = 0;
    m_fSpeedFactor = m_fSpeedFactorTarget = ComputeSpeedFactor();
    m_arrTackleAttempts.SetCount(0);
    m_lstTimedEntries.clear();
    m_uTimedEntryCount = 0;
    m_mapGaitSpeeds.clear();
    for (int32_t i = 0; i < kGaitCount; ++i)
        m_mapGaitSpeeds[i + 1] = kGaitSpeeds[i];
}

void CQvSoccerPlayer::SetBoardCell(int32_t x, int32_t y)
{
    m_fBaseU = float(x - m_aiBoardOrigin[0]) / 12.0f;
    m_fBaseV = float(y - m_aiBoardOrigin[1]) / 11.0f;
    m_aiBoardCell[0] = x;
    m_aiBoardCell[1] = y;
}

CQvEString CQvSoccerPlayer::GetHarnessActionName(int32_t index)
{
    CQvEString name;
    name.Format("%s:%d", "QvnSoccerPlayer", 2963 + 3 * index);
    return name;
}

int32_t CQvSoccerPlayer::RunTestHarness(float dt)
{
    const myBT::LeafRegistry<CQvSoccerPlayer>& registry = myBT::LeafRegistry<CQvSoccerPlayer>::Instance();
    const bool forMe = m_iHarnessTarget == m_iAgentId;
    if (m_bHarnessRequest && forMe)
    {
        const int32_t index = g_pCamp ? g_pCamp->m_iHarnessAction : m_iHarnessIndex;
        if (index >= 0 && index < 64)
        {
            const CQvEString name = GetHarnessActionName(index);
            const uint32_t id = Crc32String(name);
            if (id != m_uHarnessActionId)
            {
                std::vector<myBT::SLeafParam> params;
                if (kActions[index].m_pKick)
                {
                    myBT::SLeafParam kick;
                    kick.m_cType = 's';
                    kick.m_sText = kActions[index].m_pKick;
                    params.push_back(kick);
                }
                // Parameters the table does not give start at zero (BallPursue's mode 0).
                if (const auto* entry = registry.Find(kActions[index].m_pClass))
                    for (size_t k = params.size(); k < entry->m_sSignature.size(); ++k)
                    {
                        myBT::SLeafParam zero;
                        zero.m_cType = entry->m_sSignature[k];
                        params.push_back(zero);
                    }
                myBT::TreeNodeLeaf<CQvSoccerPlayer>* action =
                    registry.Create(kActions[index].m_pClass, this, name.c_str(), params);
                if (action)
                {
                    m_uHarnessActionId = id;
                    SetOneOffAction(action);
                }
                else
                    LogPrintf("#![RunTestHarness] %s: la accion '%s' no existe\n", GetName(), kActions[index].m_pClass);
            }
        }
    }
    m_bHarnessRequest = false;

    if (m_bHarnessConditionRequest && forMe)
    {
        const int32_t index = g_pCamp ? g_pCamp->m_iHarnessCondition : 0;
        if (index >= kFirstCondition && index < kFirstCondition + kConditionCount)
        {
            const SHarnessCondition& entry = kConditions[index - kFirstCondition];
            std::vector<myBT::SLeafParam> params;
            for (float a : entry.m_arrArgs)
            {
                myBT::SLeafParam p;
                p.m_cType = 'f';
                p.m_fValue = a;
                params.push_back(p);
            }
            const std::string className = std::string("CQv") + entry.m_pName + "Condition";
            if (myBT::TreeNodeLeaf<CQvSoccerPlayer>* condition =
                    registry.Create(className, this, entry.m_pName, params))
            {
                // Evaluated once; the answer goes to his debug text.
                auto* test = dynamic_cast<myBT::Condition<CQvSoccerPlayer>*>(condition);
                const bool value = test && test->Evaluate(dt);
                CQvEString line;
                line.Format("%s: %s", entry.m_pName, value ? "true" : "false");
                ClearDebugLines();
                m_arrDebugLines.Append(line);
                delete condition;
            }
        }
    }
    m_bHarnessConditionRequest = false;
    return 0;
}

void CQvSoccerPlayer::RefreshDebugName()
{
    int32_t bit = 18;
    for (int32_t i = 0; i < 19; ++i)
        if (m_iDemarcacion == (1 << i))
            bit = i;
    char text[160];
    std::snprintf(text, sizeof(text), "%d %.30s%s%s", m_iAgentId, GetName(), kDemarcacionNames[bit],
                  RoleAbbreviation(m_iRol));
    m_strDebugName = text;
    const float now = QvMatchTime();
    std::snprintf(text, sizeof(text), "Animacion (t = %.01f) Accion (t = %.01f) %s", now, now - m_fActiveLeafTime,
                  m_strActiveLeafName.c_str());
    m_strDebugAnim = text;
}
