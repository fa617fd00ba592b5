// The main object's music over the working folder's own list, as the
// start-up and the screens ask for it, heard on OpenAL Soft's loopback device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/MusicListening.h"
#include "audio/QvEMusicCollection.h"
#include "audio/QvESoundManager.h"
#include "core/files/QvEFileManager.h"
#include "game/QvnMain.h"
#include "game/QvnMusic.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"

namespace {

int Peak(const std::vector<int16_t>& mix)
{
    int peak = 0;
    for (int16_t v : mix)
        peak = std::max(peak, std::abs(int(v)));
    return peak;
}

class QvnMusicTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string game = QV_SOURCE_DIR + "/game";
        std::replace(game.begin(), game.end(), '/', '\\');
        ASSERT_TRUE(CQvEFileManager::SetDirectory(game.c_str(), true));
    }

    void TearDown() override
    {
        g_pSoundManager->Shutdown();
        QvnMusicCollection().Clear();
        CQvEFileManager::SetDirectory(m_tFiles.Dir().Program().c_str(), true);
    }

    CPackageFixture m_tFiles;
    CQvnMain m_tMain;
};

TEST_F(QvnMusicTest, TheTitleMusicStartsAndTheScreensStylesFollowAsTheyAsk)
{
    ASSERT_TRUE(g_pSoundManager->InitLoopback(kMusicRate, 16));
    CTraceCapture trace;
    QvnLoadMusic();
    // The start-up's call: style 2 fading in over 4 s.
    m_tMain.PlayMusic(2, 4.0f, 0, true);
    EXPECT_EQ(g_pSoundManager->GetMusicStyle(), 2);
    const int early = Peak(RenderMusic(0.5));
    RenderMusic(3.5);
    const int full = Peak(RenderMusic(0.5));
    EXPECT_GT(full, 4000);
    EXPECT_LT(early, full / 3);

    // The match-day hub: a song of its own choosing; the pre-match: style 5 at its start.
    m_tMain.PlayMusic(1, 4.0f, -1, true);
    EXPECT_EQ(g_pSoundManager->GetMusicStyle(), 1);
    m_tMain.PlayMusic(5, 0.0f, 0, true);
    EXPECT_EQ(g_pSoundManager->GetMusicStyle(), 5);
    EXPECT_NEAR(g_pSoundManager->GetMusicPosition(), 0.0, 0.01);
    RenderMusic(1.0);
    // SetMusicStyle queues behind the song playing.
    m_tMain.SetMusicStyle(2, 0, true);
    EXPECT_EQ(g_pSoundManager->GetMusicStyle(), 5);
    RenderMusic(8.0);
    EXPECT_EQ(g_pSoundManager->GetMusicStyle(), 2);
    // fromStart false: the song goes on where it stopped.
    m_tMain.PlayMusic(5, 0.0f, 0, true);
    RenderMusic(1.0);
    m_tMain.PlayMusic(2, 0.0f, 0, true);
    m_tMain.PlayMusic(5, 0.0f, 0, false);
    EXPECT_NEAR(g_pSoundManager->GetMusicPosition(), 1.0, 0.05);

    m_tMain.StopMusic(4.0f);
    RenderMusic(4.1);
    EXPECT_LT(Peak(RenderMusic(0.3)), 300);
    for (const std::string& line : trace.Lines())
        EXPECT_EQ(line.find("#!"), std::string::npos) << line;
}

TEST_F(QvnMusicTest, WithoutTheSoundManagerTheMusicOperationsDoNothing)
{
    g_pSoundManager->Shutdown();
    CTraceCapture trace;
    QvnLoadMusic();
    EXPECT_FALSE(QvnMusicCollection().GetSongs(2).empty());
    m_tMain.PlayMusic(2, 4.0f, 0, true);
    m_tMain.PlayMusic(20, 4.0f, 0, true);
    m_tMain.SetMusicStyle(1, 0, true);
    m_tMain.StopMusic(4.0f);
    EXPECT_EQ(g_pSoundManager->GetMusicStyle(), -1);
    EXPECT_FALSE(trace.Contains("#!PlayMusic con estilo desconocido 20"));
}

} // namespace
