// A script's click: the element's click sound plays before its slot 1
// handler runs, heard on OpenAL Soft's loopback device from inside the handler.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../Lua/LuaTestHost.h"
#include "audio/OggWriter.h"
#include "audio/QvESoundManager.h"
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

// The loudest sample of the next tenth of a second on the loopback device.
int Rendered(lua_State* L)
{
    std::vector<int16_t> frames(2 * 4410);
    g_pSoundManager->RenderLoopback(frames.data(), 4410);
    int loudest = 0;
    for (const int16_t sample : frames)
        loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    lua_pushinteger(L, loudest);
    return 1;
}

class QvnWrapUIElementSoundTest : public LoopbackSoundSceneTest
{
};

} // namespace

TEST_F(QvnWrapUIElementSoundTest, TheClickSoundPlaysBeforeTheHandler)
{
    if (!m_bDevice)
        GTEST_SKIP() << "no OpenAL loopback device here";
    CLuaTestHost host;
    host.Start();
    // The host's files are the program's: the sound lies among them.
    host.Fixture().Dir().Write("sfx/UI/tick.ogg", MakeOggTone(0.5f));
    g_pSoundManager->AddSound("UI.tick", "sfx\\UI\\tick.ogg");
    lua_register(host.L(), "RENDERED", &Rendered);
    ASSERT_EQ(host.Run("heard = -1 heardQuiet = -1 loud = UIElement.New(0, 0, 10, 10) loud.clickSound = 'tick' "
                       "quiet = UIElement.New(0, 0, 10, 10) bare = UIElement.New() bare.clickSound = 'tick' "
                       "loud.OnClick = function() heard = RENDERED() end "
                       "quiet.OnClick = function() heardQuiet = RENDERED() end "
                       "fired = tostring(loud:ExecuteCallback(1)) "
                       "for i = 1, 10 do RENDERED() end "
                       "fired = fired .. tostring(quiet:ExecuteCallback(1))"),
              "");
    EXPECT_EQ(host.Eval("fired"), "truetrue");
    EXPECT_GT(std::stoi(host.Eval("heard")), 1000) << "the sound started before the handler ran";
    EXPECT_LE(std::stoi(host.Eval("heardQuiet")), 8) << "no click sound: silence";
    // No handler in slot 1: false, and nothing plays.
    for (int i = 0; i < 10; ++i)
        host.Eval("RENDERED()");
    EXPECT_EQ(host.Eval("tostring(bare:ExecuteCallback(1))"), "false");
    EXPECT_LE(std::stoi(host.Eval("RENDERED()")), 8);
    // The class function plays the interface sound of the name.
    EXPECT_GT(std::stoi(host.Eval("(function() UIElement.PlaySoundA('tick') return RENDERED() end)()")), 1000);
    for (const char* name : {"loud", "quiet", "bare"})
        delete static_cast<CQvEUIElement*>(LuaRunString((std::string("return ") + name).c_str()).GetUserData().pObject);
}
