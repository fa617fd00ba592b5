#include <gtest/gtest.h>

#include "ai/trees/QvTreeBuilders.h"
#include "match/QvBehaviour.h"

TEST(QvTreeBuildersTest, EveryDescriptionIsSound)
{
    // A description with a syntax error, an unknown leaf class or parameters
    // that do not fit fails here, at its line.
    EXPECT_EQ(CheckTreeDescriptions(), "");
    for (const SQvTreeText& text : GetTreeTexts())
    {
        EXPECT_EQ(&GetTreeDescription(text.m_szName), &GetTreeDescription(text.m_szName));
        EXPECT_EQ(GetTreeDescription(text.m_szName).m_sName, text.m_szName);
        if (text.m_bSubtree)
            EXPECT_NE(FindSubtreeBuilder(text.m_szName), nullptr) << text.m_szName;
    }
    EXPECT_EQ(GetTreeTexts().size(), 26u);
}

TEST(QvTreeBuildersTest, EachBehaviourTypeHasThePositionsBuilder)
{
    const PFNCrearArbol expected[] = {
        &CrearArbolPortero,         &CrearArbolLateral,     &CrearArbolLateral,     &CrearArbolLibero,
        &CrearArbolCentral,         &CrearArbolCentral,     &CrearArbolInterior,    &CrearArbolPivote,
        &CrearArbolDelanteroCentro, &CrearArbolMediocentro, &CrearArbolInterior,    &CrearArbolExtremo,
        &CrearArbolMediapunta,      &CrearArbolExtremo,     &CrearArbolMediocentro, &CrearArbolMediapunta,
        &CrearArbolMediapunta,      &CrearArbolPivote,
    };
    for (int32_t type = 0; type < 18; ++type)
        EXPECT_EQ(GetTreeBuilderForType(type), expected[type]) << type;
    EXPECT_EQ(GetTreeBuilderForType(18), nullptr);
    EXPECT_EQ(GetTreeBuilderForType(-1), nullptr);
    EXPECT_EQ(FindSubtreeBuilder("CrearArbolPortero"), nullptr);
    EXPECT_EQ(FindSubtreeBuilder("CrearSubarbolMarcaje"), &CrearSubarbolMarcaje);
}

TEST(QvTreeBuildersTest, InstallingMakesThePlayersBehavioursBuildHere)
{
    QvInstallBehaviourTrees();
    EXPECT_EQ(CQvBehaviour<CQvSoccerPlayer>::GetTreeBuilder(), &BuildTreeForType);
}
