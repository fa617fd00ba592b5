// An element's interface sounds go to the sound manager under "UI.<name>",
// heard on OpenAL Soft's loopback device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/OggWriter.h"
#include "audio/QvESoundManager.h"
#include "effects/QvEEffect.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEProperty.h"
#include "registry/QvEProperties.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/SceneTestSupport.h"
#include "support/FileFixtures.h"
#include "ui/QvEUIElement.h"

namespace {

class UIElementSoundTest : public SceneStateTest
{
protected:
    void SetUp() override
    {
        SceneStateTest::SetUp();
        m_pRegistry = new CQvEProperties;
        m_pScene = new CQvEScene;
        m_bDevice = g_pSoundManager->InitLoopback(44100, 8);
        g_pSoundManager->m_bSoundOn = true;
    }
    void TearDown() override
    {
        delete m_pScene;
        g_tSceneCommon.Clear();
        g_pSoundManager->Shutdown();
        delete m_pRegistry;
        CQvEObjectDesc::DestroyTypes();
        CQvEProperty::DestroyOwned();
        SceneStateTest::TearDown();
    }

    CPackageFixture m_tFiles;
    CQvEProperties* m_pRegistry = nullptr;
    CQvEScene* m_pScene = nullptr;
    bool m_bDevice = false;
};

} // namespace

TEST_F(UIElementSoundTest, PlaysTheInterfaceSoundOfItsName)
{
    if (!m_bDevice)
        GTEST_SKIP() << "no OpenAL loopback device here";
    m_tFiles.Dir().Write("sfx/UI/penalty_in.ogg", MakeOggTone(0.2f));
    g_pSoundManager->AddSound("UI.penalty_in", "sfx\\UI\\penalty_in.ogg");
    g_pSoundManager->AddSound("penalty_out", "sfx\\UI\\penalty_in.ogg");
    CQvEUIElement e;
    EXPECT_FALSE(e.PlaySound("penalty_in").IsEmpty());
    EXPECT_TRUE(e.PlaySound("penalty_out").IsEmpty()) << "only names under UI. are interface sounds";
    EXPECT_TRUE(e.PlaySound("").IsEmpty());
    EXPECT_TRUE(e.PlaySound(nullptr).IsEmpty());
}
