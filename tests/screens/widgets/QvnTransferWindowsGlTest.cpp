// The offer window and the player's card drawn on OpenGL (surfaceless EGL,
// software) from the game folder's art, texts and card script: the panels
// stand where the layout puts them and show their texts.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/QvnProperties.h"
#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/RenderTestSupport.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderConstants.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/TransferTestWorld.h"
#include "screens/widgets/inputs/QvnUIInputMoney.h"
#include "screens/windows/QvnOfertaWindow.h"
#include "screens/windows/QvnPlayerWindow.h"
#include "ui/QvEFont.h"
#include "ui/QvEUIFrame.h"

using namespace plat;
using namespace qvtest;

namespace {

// Half a layout unit a pixel.
constexpr UINT kGlWidth = 960;
constexpr UINT kGlHeight = 540;
constexpr uint32_t kGlClear = 0xFF808080u;

class QvnTransferWindowsGlTest : public TransferWorld
{
protected:
    struct SPicture
    {
        std::vector<uint8_t> rgba;
        uint32_t At(float x, float y) const
        {
            const uint8_t* p = &rgba[(size_t(y / 2) * kGlWidth + size_t(x / 2)) * 4];
            return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
        // Pixels of the box (layout units) much brighter than the panel: text.
        int Bright(const CQvEBox2& box) const
        {
            int n = 0;
            for (float y = box.min.y; y < box.max.y; y += 2.0f)
                for (float x = box.min.x; x < box.max.x; x += 2.0f)
                    n += (At(x, y) & 0xFF) > 150 ? 1 : 0;
            return n;
        }
    };
    SPicture Draw(CDeviceRig& rig, const char* name)
    {
        rig->Clear(kGlClear);
        m_tUI.m_tUI.Render();
        SPicture picture{BackBufferRGBA(*rig.m_pDevice, kGlWidth, kGlHeight)};
        // Kept to look at with QV_WRITE_PICTURES=<folder>; no reference: the checks below are the test.
        PixelsOffReference(picture.rgba, kGlWidth, kGlHeight, std::string("ui/") + name);
        return picture;
    }
};

} // namespace

TEST_F(QvnTransferWindowsGlTest, TheOfferWindowAndTheCardShowTheirPanelsAndTexts)
{
    CDeviceRig rig;
    if (!rig.Make(EDeviceBackEnd::OpenGL, false, kGlWidth, kGlHeight))
        GTEST_SKIP() << "no OpenGL 3.3 context (surfaceless EGL) on this machine";
    // The shaders' registry and a current scene, as the program has them.
    CQvnProperties registry;
    registry.m_tObjectPropertyValue.CreatePerType();
    auto scene = std::make_unique<CQvEScene>();
    scene->MakeCurrent();
    CGameFolder game;
    QvEReadShaderContexts();
    g_t2DTools.Init();
    ClearImageAtlases();
    CQvnImageAtlas::GetInstance().Init("textures", false);
    ReadTranslateTable("text\\TranslateTableTransfers.esp", true);
    ReadTranslateTable("text\\TranslateTable.esp");
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/game/scripts/QvnPlayerWindow.lua");
    std::stringstream script;
    script << in.rdbuf();
    ASSERT_EQ(m_tHost.Run(script.str()), "");
    m_tUI.m_tUI.UpdateScale(kGlWidth, kGlHeight);

    CQvnJugador* j = Target(1234567, 20000000);
    j->m_sNombreL = "Daniel Ortega";
    j->m_bTransferible = true;
    auto* offer = new CQvnOfertaWindow(j, nullptr, CQvEVector2(960.0f, 540.0f));
    Settle();
    const SPicture first = Draw(rig, "ui_offer_window.png");
    const CQvEBox2 window = offer->GetAbsBox();
    EXPECT_TRUE(window.min.x > 150.0f && window.max.x < 1770.0f) << "centred: " << window.min.x;
    // The three panels, black at 187/255 over the grey, side by side.
    for (CQvEUIElement* panel :
         {offer->GetIdealPanel(), offer->GetContractPanel(), static_cast<CQvEUIElement*>(offer->GetMainPanel())})
    {
        const CQvEBox2 box = panel->GetAbsBox();
        const uint32_t c = first.At(box.min.x + 6.0f, box.min.y + 6.0f);
        EXPECT_LE(c & 0xFF, 0x30u) << std::hex << c << " at " << std::dec << box.min.x;
    }
    // Side by side, the main one in the middle.
    EXPECT_LT(offer->GetIdealPanel()->GetAbsBox().max.x, offer->GetSendButton()->GetAbsBox().min.x);
    EXPECT_GT(offer->GetContractPanel()->GetAbsBox().min.x, offer->GetSendButton()->GetAbsBox().max.x);
    EXPECT_GT(first.Bright(offer->GetSendButton()->GetAbsBox()), 10) << "the send button's caption";
    EXPECT_GT(first.Bright(offer->GetSalaryInput()->GetAbsBox()), 60) << "the white salary input";
    offer->Close(false);
    Settle();

    auto* card = new CQvnPlayerWindow(j, false, false);
    Settle();
    const SPicture second = Draw(rig, "ui_player_card.png");
    CQvEUIElement* button = card->FindChild("hacer_oferta");
    ASSERT_NE(button, nullptr);
    const CQvEBox2 b = button->GetAbsBox();
    EXPECT_TRUE(card->GetAbsBox().Contains(b.GetCenter())) << "the button lies on the card";
    EXPECT_GT(second.Bright(b), 10) << "the button's caption";
    const CQvEBox2 name(card->GetAbsBox().min.x + 40.0f, card->GetAbsBox().min.y + 30.0f,
                        card->GetAbsBox().min.x + 600.0f, card->GetAbsBox().min.y + 76.0f);
    EXPECT_GT(second.Bright(name), 40) << "the player's name";

    QvnAnim::StopAllHandlers();
    m_tUI.m_tUI.Release();
    CQvEFont::ReleaseTtf();
    g_t2DTools.m_tShader = CQvEShader();
    scene.reset();
    CQvEScene::s_pCurrent = nullptr;
    g_tSceneCommon.Clear();
    g_uShaderContextKey = 0;
    g_tShaderGlobals = SQvEShaderGlobals{};
}
