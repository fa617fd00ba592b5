#include <gtest/gtest.h>

#include "ai/leaves/QvLeafByName.h"
#include "bt/LeafRegistry.h"
#include "match/player/QvSoccerPlayer.h"

// The leaves that other leaves build by class name: a misspelt name or a
// changed parameter list would make them evaluate to nothing without a word.
TEST(QvLeafByNameTest, EveryLeafBuiltByNameIsRegisteredWithTheParametersItIsGiven)
{
    struct Case
    {
        const char* m_pClass;
        const char* m_pSignature;
    };
    const Case cases[] = {
        {"CQvActivateComboCondition", ""},
        {"CQvAlgunCompaneroYendoPorBalonCondition", "f"},
        {"CQvAlgunOtroCortarOponenteConBalonCondition", ""},
        {"CQvBalonControladoPorRivalCondition", ""},
        {"CQvBalonEnZonaIniciacionCondition", ""},
        {"CQvCanCatchBallCondition", ""},
        {"CQvCanPassCondition", "ffb"},
        {"CQvCompaneroCercaParaRemateCondition", ""},
        {"CQvCondicionMarcajeAlHombreCondition", ""},
        {"CQvDespejeAction", "s"},
        {"CQvDoShotAction", "s"},
        {"CQvHasBallAreaIniciacionCondition", ""},
        {"CQvHasBallMyTeamCondition", ""},
        {"CQvHaveHelpCondition", ""},
        {"CQvHayAlgunCompMasAdelantadoCondition", ""},
        {"CQvIsBallFreeCondition", ""},
        {"CQvIsGoodResultsCondition", ""},
        {"CQvIsInAreaBigContraryCondition", ""},
        {"CQvLlegoAntesQueBallPursuersCondition", "ff"},
        {"CQvLlegoAntesTodosSePreguntanCortarOppCondition", "ff"},
        {"CQvMasCercanoBalonMiEquipoCondition", ""},
        {"CQvModFinalizacionParedCondition", ""},
        {"CQvNingunAdversarioEntreYoYLineaFondoCondition", ""},
        {"CQvPaseDelanteroCentroAction", ""},
        {"CQvPaseLargoAction", "s"},
        {"CQvPorteroParadaAltaCondition", ""},
        {"CQvPuedoHacerJugadasEnsayadasCondition", ""},
        {"CQvPuedoHacerSombreritoCondition", ""},
        {"CQvPuedoHacerVaselinaCondition", ""},
        {"CQvPuedoLlegarAreaSinSerEntradoCondition", ""},
    };
    const auto& registry = myBT::LeafRegistry<CQvSoccerPlayer>::Instance();
    for (const Case& c : cases)
    {
        const auto* entry = registry.Find(c.m_pClass);
        ASSERT_NE(entry, nullptr) << c.m_pClass;
        EXPECT_EQ(entry->m_sSignature, c.m_pSignature) << c.m_pClass;
    }
}
