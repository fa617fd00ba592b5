// The scoreboard drawn on OpenGL at kick-off with the human team's card row:
// the band with its texts and speed buttons, the name bars and the cards,
// over flat atlas images of known colours, against a reference picture and
// against where each part must fall on it.
// QV_WRITE_PICTURES=<folder> keeps the picture; the reference is remade by
// copying it into tests/fixtures/render after looking at it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/QvnProperties.h"
#include "core/QvETranslate.h"
#include "core/QvEventManager.h"
#include "match/CardsFixture.h"
#include "match/QvMatchEvents.h"
#include "match/view/QvScoreBoard.h"
#include "match/view/QvTacticCards.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEProperty.h"
#include "render/FrameTestSupport.h"
#include "render/QvE2DTools.h"
#include "render/QvEContextKey.h"
#include "render/QvED3DDevice.h"
#include "render/RenderTestSupport.h"
#include "render/textures/QvETexture.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "screens/QvnImageAtlas.h"
#include "ui/QvEFont.h"
#include "ui/QvEUIImageLookup.h"
#include "ui/QvnAnim.h"
#include "ui/UITestSupport.h"

using namespace plat;

namespace {

// Half the layout's 1920 x 1080: a layout unit is half a pixel.
constexpr UINT kWidth = 960;
constexpr UINT kHeight = 540;
constexpr uint32_t kClear = 0xFF204020u;

struct SBoardImage
{
    const char* name;
    int width, height;
    uint32_t colour;
};

// Flat images, each of a colour that tells it apart on the picture.
constexpr uint32_t kBandColour = 0xFF18306Cu;
constexpr uint32_t kBarColour = 0xFF505050u;
constexpr uint32_t kSpeedBase = 0xFF101010u;
constexpr uint32_t kSpeedOff = 0xFF808080u;
constexpr uint32_t kSpeedOn = 0xFFF0C000u;
constexpr uint32_t kCardAsset = 0xFF20A0C0u;
constexpr uint32_t kCardBottom = 0xFF602060u;
const SBoardImage kImages[] = {
    {"simulador\\banda-marcador", 600, 110, kBandColour},
    {"simulador\\barra-nombre-player", 420, 50, kBarColour},
    {"simulador\\amarilla", 20, 28, 0xFFFFFF00u},
    {"simulador\\roja", 20, 28, 0xFFFF0000u},
    {"simulador\\lesionado", 20, 28, 0xFFFFFFFFu},
    {"simulador\\timer-base", 111, 26, kSpeedBase},
    {"simulador\\timer-1x-off", 22, 20, kSpeedOff},
    {"simulador\\timer-1x-on", 22, 20, kSpeedOn},
    {"simulador\\timer-2x-off", 22, 20, kSpeedOff},
    {"simulador\\timer-2x-on", 22, 20, kSpeedOn},
    {"simulador\\timer-4x-off", 22, 20, kSpeedOff},
    {"simulador\\timer-4x-on", 22, 20, kSpeedOn},
    {"simulador\\tacticas-off", 80, 30, kSpeedOff},
    {"simulador\\tacticas-on", 80, 30, kSpeedOn},
    {"simulador\\carta01", 97, 71, kCardBottom},
    {"simulador\\carta02", 97, 1, 0xFF303030u},
    {"simulador\\carta03", 97, 32, 0xFF303030u},
    {"simulador\\carta_Glow", 120, 155, 0x60FFFFFFu},
    {"simulador\\triangulito-carta", 16, 16, 0xFFFFFFFFu},
    {"simulador\\entrada", 94, 94, kCardAsset},
    {"simulador\\presion", 94, 94, kCardAsset},
    {"simulador\\asaltodirecto", 94, 94, kCardAsset},
    {"simulador\\juegobandas", 94, 94, kCardAsset},
    {"simulador\\mantenerbalon", 94, 94, kCardAsset},
    {"simulador\\entrelineas", 94, 94, kCardAsset},
    {"simulador\\fueradejuego", 94, 94, kCardAsset},
    {"simulador\\jugadasensayadas", 94, 94, kCardAsset},
    {"simulador\\despejes", 94, 94, kCardAsset},
    {"simulador\\triangulaciones", 94, 94, kCardAsset},
};

class QvScoreBoardGlTest : public CardsFixture
{
protected:
    void SetUp() override
    {
        CardsFixture::SetUp();
        if (!m_tRig.Make(plat::EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
            GTEST_SKIP() << "no OpenGL 3.3 context (surfaceless EGL) on this machine";
        // The interface's shaders and fonts come from the game's folder, in a scene of the game's types.
        m_pRegistry = new CQvnProperties;
        m_pRegistry->m_tObjectPropertyValue.CreatePerType();
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
        m_pFolder = std::make_unique<qvtest::CGameFolder>();
        QvEReadShaderContexts();
        g_t2DTools.Init();
        ASSERT_NE(g_t2DTools.m_tShader.GetResource(), nullptr);
        CQvEventManager::Init();
        m_tSim.m_pCamp = m_pCamp;
        Team(0)->m_pEquipo = m_pHome;
        Team(1)->m_pEquipo = m_pAway;
        for (const SBoardImage& image : kImages)
            AddAtlasImage(image);
        g_pfnQvEUIFindImage = &QvnFindUIImage;
        m_pUI = std::make_unique<qvtest::CUIFixture>();
        m_pUI->m_tUI.UpdateScale(kWidth, kHeight);
        m_pBoard = std::make_unique<CQvScoreBoard>();
        m_tSim.m_pScoreBoard = m_pBoard.get();
    }

    void TearDown() override
    {
        m_tSim.m_pScoreBoard = nullptr;
        m_pBoard.reset();
        m_pUI.reset();
        QvnAnim::StopAllHandlers();
        ClearImageAtlases();
        g_pfnQvEUIFindImage = nullptr;
        for (auto& texture : m_arrTextures)
            if (texture->m_pResource && texture->m_pResource->m_pTexture)
                CQvED3DDevice::ReleaseResource(texture->m_pResource->m_pTexture);
        m_arrTextures.clear();
        if (m_pScene)
        {
            CQvEventManager::Shutdown();
            m_pFolder.reset();
            qvtest::LeaveGameFolder();
            m_pScene.reset();
            CQvEScene::s_pCurrent = nullptr;
            // The 2-D tools keep their shader across tests: it must not point into the cleared scene.
            g_t2DTools.m_tShader = CQvEShader();
            g_tSceneCommon.Clear();
            delete m_pRegistry;
            CQvEObjectDesc::DestroyTypes();
            CQvEProperty::DestroyOwned();
        }
        m_tSim.m_pCamp = nullptr;
        CardsFixture::TearDown();
        m_pGuard.reset();
    }

    // A 2 x 2 texture of the image's colour, registered at the image's size.
    void AddAtlasImage(const SBoardImage& image)
    {
        auto texture = std::make_unique<CQvETexture>();
        texture->Load((std::string("scoreboard_test_") + std::to_string(m_arrTextures.size())).c_str(), 0);
        IDirect3DTexture9* made = nullptr;
        ASSERT_EQ(m_tRig->m_pDevice->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &made, nullptr),
                  D3D_OK);
        texture->m_pResource->m_pTexture = made;
        D3DLOCKED_RECT locked{};
        ASSERT_EQ(made->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (UINT y = 0; y < 2; ++y)
            for (UINT x = 0; x < 2; ++x)
                std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch + x * 4, &image.colour, 4);
        made->UnlockRect(0);
        SAtlasImage entry;
        entry.m_tTexture = *texture;
        entry.m_fW = static_cast<float>(image.width);
        entry.m_fH = static_cast<float>(image.height);
        CQvnImageAtlas::GetInstance().AddImage(image.name, entry);
        m_arrTextures.push_back(std::move(texture));
    }

    std::vector<uint8_t> Picture()
    {
        m_tRig->Clear(kClear);
        m_pUI->m_tUI.Render();
        return qvtest::BackBufferRGBA(*m_tRig.m_pDevice, kWidth, kHeight);
    }

    std::unique_ptr<qvtest::SFrameStateGuard> m_pGuard = std::make_unique<qvtest::SFrameStateGuard>();
    qvtest::CDeviceRig m_tRig;
    CQvnProperties* m_pRegistry = nullptr;
    std::unique_ptr<CQvEScene> m_pScene;
    std::unique_ptr<qvtest::CGameFolder> m_pFolder;
    std::unique_ptr<qvtest::CUIFixture> m_pUI;
    std::vector<std::unique_ptr<CQvETexture>> m_arrTextures;
    std::unique_ptr<CQvScoreBoard> m_pBoard;
};

} // namespace

TEST_F(QvScoreBoardGlTest, TheBandAtKickOffWithTheCardRowMatchesTheReference)
{
    // One human team (the home side): the one-row card layout on the left.
    m_pCamp->m_pFirstHumanTeam = Team(0);
    m_pHome->m_sNombreLargo = "Rio Claro";
    m_pAway->m_sNombreLargo = "Puerto Alto";
    m_tSim.m_iPeriod = 0;
    m_tClock.m_iMinute = 0;
    m_tClock.m_bStoppage = false;
    // Two cards' names: one word too wide for the card at this size, and two words that wrap.
    CQvETranslateTable::Get().Insert(GetSimulatorCardKey(9), "Triangulaciones");
    CQvETranslateTable::Get().Insert(GetSimulatorCardKey(7), "Jugadas ensayadas");
    m_pBoard->Init();
    ASSERT_GT(m_pBoard->m_arrCards.count, 0u);
    // The ball in play: the display slides fully in.
    QvFireMatchEvent<int>("ON_PAUSE", 0);
    for (int i = 0; i < 200; ++i)
        m_pBoard->Update(1.0f / 60.0f);
    ASSERT_GT(m_pBoard->m_fShown, 0.999f);
    m_pUI->m_tUI.FrameMove(0.0f);

    const std::vector<uint8_t> got = Picture();
    ASSERT_EQ(got.size(), size_t(kWidth) * kHeight * 4);
    auto px = [&](float layoutX, float layoutY) {
        const size_t x = size_t(layoutX * 0.5f), y = size_t(layoutY * 0.5f);
        const uint8_t* p = &got[(y * kWidth + x) * 4];
        return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
    auto near = [](uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 8)
                return false;
        return true;
    };
    // The band: 600 x 110 at the top's centre, 36 units down once shown.
    EXPECT_TRUE(near(px(690.0f, 60.0f), kBandColour)) << std::hex << px(690.0f, 60.0f);
    EXPECT_TRUE(near(px(1230.0f, 140.0f), kBandColour)) << std::hex << px(1230.0f, 140.0f);
    EXPECT_TRUE(near(px(960.0f, 20.0f), kClear)) << std::hex << px(960.0f, 20.0f);
    EXPECT_TRUE(near(px(960.0f, 150.0f), kClear)) << std::hex << px(960.0f, 150.0f);
    // The speed buttons: 1x lit alone at kick-off, on their base.
    const float band = 660.0f, speedY = 36.0f + 85.0f + 10.0f;
    EXPECT_TRUE(near(px(band + 277.0f + 11.0f, speedY), kSpeedOn)) << std::hex << px(band + 288.0f, speedY);
    EXPECT_TRUE(near(px(band + 302.0f + 11.0f, speedY), kSpeedOff)) << std::hex << px(band + 313.0f, speedY);
    EXPECT_TRUE(near(px(band + 328.0f + 11.0f, speedY), kSpeedOff)) << std::hex << px(band + 339.0f, speedY);
    // White text pixels in the score's box and in the clock's box, none in the band's plain corner.
    auto whiteIn = [&](float x0, float y0, float x1, float y1) {
        int white = 0;
        for (float y = y0; y < y1; y += 2.0f)
            for (float x = x0; x < x1; x += 2.0f)
                white += px(x, y) == 0xFFFFFFFFu ? 1 : 0;
        return white;
    };
    EXPECT_GT(whiteIn(band + 244.0f, 36.0f + 14.0f, band + 355.0f, 36.0f + 52.0f), 20) << "the score";
    EXPECT_GT(whiteIn(band + 247.0f, 36.0f + 57.0f, band + 358.0f, 36.0f + 78.0f), 5) << "the clock";
    EXPECT_GT(whiteIn(band + 30.0f, 36.0f + 26.0f, band + 230.0f, 36.0f + 54.0f), 10) << "the home club's name";
    EXPECT_EQ(whiteIn(band + 2.0f, 36.0f + 90.0f, band + 20.0f, 36.0f + 108.0f), 0) << "the band's corner";
    // The card row along the bottom from the left: each card's picture above its lower panel.
    const uint32_t cards = m_pBoard->m_arrCards.count;
    for (uint32_t i = 0; i < cards; ++i)
    {
        SCOPED_TRACE(i);
        const float x = 15.0f + 103.0f * float(i) + 48.0f;
        EXPECT_FALSE(near(px(x, 1080.0f - 60.0f), kClear)) << std::hex << px(x, 1080.0f - 60.0f);
    }
    EXPECT_TRUE(near(px(15.0f + 103.0f * float(cards) + 48.0f, 1080.0f - 60.0f), kClear)) << "beyond the row";
    // Each card's name within its card at this window's smallest text: a word too wide for a line of its own is
    // cut with an ellipsis ("Triangulaciones" ran out of the card's left side), the others kept whole.
    for (uint32_t i = 0; i < cards; ++i)
    {
        const CQvPlayableCard* card = m_pBoard->m_arrCards[i];
        CQvEUIElement* text = card->m_pText;
        ASSERT_NE(text, nullptr);
        const CQvEFont* font = text->GetFont();
        ASSERT_NE(font, nullptr);
        const std::string caption = text->m_Caption.c_str();
        for (size_t at = 0; at < caption.size();)
        {
            const size_t end = std::min(caption.find(' ', at), caption.size());
            const std::string word = caption.substr(at, end - at);
            EXPECT_LT(font->GetTextWidth(word.c_str()) * text->m_fTextScaleX, text->m_fWidth) << caption;
            at = end + 1;
        }
        if (card->m_iKind == 9)
            EXPECT_TRUE(caption.size() > 6 && caption.rfind("Tri", 0) == 0 &&
                        caption.compare(caption.size() - 3, 3, "...") == 0)
                << caption;
    }
    CQvETranslateTable::Get().Clear();
    EXPECT_TRUE(near(px(960.0f, 700.0f), kClear)) << "the pitch's middle stays clear";

    const size_t off = qvtest::PixelsOffReference(got, kWidth, kHeight, "render/scoreboard_kickoff.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << "pixels off the reference: " << off;
}
