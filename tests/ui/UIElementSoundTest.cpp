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
#include "ui/UISoundTestSupport.h"

namespace {

class UIElementSoundTest : public LoopbackSoundSceneTest
{
protected:
    CPackageFixture m_tFiles;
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
