#include <gtest/gtest.h>

#include <filesystem>

#include "app/QvendoApp.h"
#include "core/files/QvEZip.h"
#include "game/QvnMatchView.h"
#include "game/QvnScreenLink.h"
#include "registry/RegistrySupport.h"
#include "scene/QvEScene.h"
#include "stadium/QvnPlayerPositioning.h"
#include "support/FileFixtures.h"

namespace {

class QvnAppFrontEndTest : public RegistryTest
{
protected:
    void TearDown() override
    {
        QvnSetFrontEnd(nullptr);
        QvnSetMatchView(nullptr);
        RegistryTest::TearDown();
    }
};

} // namespace

// At start-up the game asks the match for its positioning: the scene's one
// object, made when missing, reads the data file and caches it.
TEST_F(QvnAppFrontEndTest, TheStartUpLoadsTheScenesPositioningObject)
{
    CPackageFixture files(QVZIP_DISK_FIRST);
    files.Dir().Write("data/player_positioning.txt", "PLAYER_POSITIONING { array<player_positioning_scheme> "
                                                     "positioning { { string name \"4-2-4\" } } }");
    CQvEScene scene;
    scene.MakeCurrent();
    QvnInstallAppFrontEnd(nullptr);
    QvnMatchView().LoadPlayerPositioning();

    const TQvEDArray<CQvEGenericObject*>* objects = scene.GetObjects(CQvnPlayerPositioning::s_iType);
    ASSERT_TRUE(objects && objects->count == 1);
    const auto* positioning = dynamic_cast<CQvnPlayerPositioning*>((*objects)[0]);
    ASSERT_NE(positioning, nullptr);
    ASSERT_EQ(positioning->m_arrPositioning.count, 1u);
    EXPECT_STREQ(positioning->m_arrPositioning[0].m_Name.c_str(), "4-2-4");
    EXPECT_TRUE(std::filesystem::exists(files.Dir().Host("data/player_positioning.bin")));

    // Asked again, the same object reads the cache.
    QvnMatchView().LoadPlayerPositioning();
    EXPECT_EQ(objects->count, 1u);
    EXPECT_STREQ(positioning->m_arrPositioning[0].m_Name.c_str(), "4-2-4");
}
