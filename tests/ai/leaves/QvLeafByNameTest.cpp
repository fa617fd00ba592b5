#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <vector>

#include "ai/leaves/QvLeafByName.h"
#include "bt/LeafRegistry.h"
#include "match/QueriesFixture.h"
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

namespace {
class QvLeafByNameAskedTest : public QueriesFixture
{
};
} // namespace

// A question asked from one place by a kept number answers as the same
// question asked by its texts, with the same kept leaf, and an unknown
// class, parameters that do not fit it or a class that is no condition give
// the value for a missing one, for an owner and for none.
TEST_F(QvLeafByNameAskedTest, AQuestionKeptByItsPlaceAnswersAsTheOneAskedByItsTexts)
{
    struct Case
    {
        const char* m_pClass;
        const char* m_pName;
        std::vector<myBT::SDescriptionArg> m_arrArgs;
        bool m_bMissing;
    };
    const Case cases[] = {
        {"CQvIsBallFreeCondition", "IsBallFree", {}, false},
        {"CQvIsBallFreeCondition", "IsBallFree", {}, true},
        {"CQvBalonControladoPorRivalCondition", "BalonControladoPorRival", {}, false},
        {"CQvCanPassCondition", "", {{false, "1"}, {false, "15"}, {false, "1"}}, false},
        {"CQvCanPassCondition", "", {{false, "1"}}, true},
        {"CQvCanPassCondition", "", {{true, "1"}, {false, "15"}, {false, "1"}}, true},
        {"CQvNoSuchCondition", "", {}, true},
        {"CQvNoSuchCondition", "", {}, false},
        {"CQvDoShotAction", "DoShot", {{true, "SHOOT"}}, true},
    };
    std::vector<std::unique_ptr<qvleaves::CQvNamedCondition>> places;
    for (const Case& c : cases)
        places.push_back(std::make_unique<qvleaves::CQvNamedCondition>(c.m_pClass, c.m_pName, c.m_arrArgs));
    CQvSoccerPlayer* player = P(0, 8);
    for (int held = 0; held < 2; ++held)
    {
        // A loose ball, then at a rival's feet.
        m_pBall->SetOwner(held ? P(1, 8) : nullptr);
        for (size_t i = 0; i < std::size(cases); ++i)
        {
            const Case& c = cases[i];
            const qvleaves::CQvNamedCondition& asked = *places[i];
            const bool byTexts = EvaluateNamedCondition(c.m_pClass, player, c.m_pName, 0.0f, c.m_arrArgs, c.m_bMissing);
            EXPECT_EQ(asked.Evaluate(player, 0.0f, c.m_bMissing), byTexts) << c.m_pClass << " held " << held;
            EXPECT_EQ(asked.Evaluate(nullptr, 0.0f, c.m_bMissing),
                      EvaluateNamedCondition(c.m_pClass, nullptr, c.m_pName, 0.0f, c.m_arrArgs, c.m_bMissing))
                << c.m_pClass;
            // The place's leaf is the one the owner keeps for the texts: none is made again.
            player->FindNamedLeaf(c.m_pClass, c.m_pName, c.m_arrArgs, [&]() -> myBT::Condition<CQvSoccerPlayer>* {
                ADD_FAILURE() << c.m_pClass << " made again";
                return nullptr;
            });
        }
    }
    // The answers differ with the ball: the table asks real questions.
    m_pBall->SetOwner(nullptr);
    EXPECT_TRUE(places[0]->Evaluate(player, 0.0f));
    m_pBall->SetOwner(P(1, 8));
    EXPECT_FALSE(places[0]->Evaluate(player, 0.0f));
}
