// The jukebox: which mood a name selects (case, hold, force), and the
// mood's songs one after another through the music, heard on OpenAL Soft's
// loopback device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/MusicListening.h"
#include "audio/OggWriter.h"
#include "audio/QvEJukebox.h"
#include "audio/QvESoundManager.h"
#include "core/QvECrc32.h"
#include "support/FileFixtures.h"

namespace {

constexpr double kLow = 400.0;
constexpr double kHigh = 1000.0;

class QvEJukeboxTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_pSoundManager->InitLoopback(kMusicRate, 16));
        m_tFiles.Dir().Write("music/low.ogg", MakeOggTone(1.0f, 22050, 1, float(kLow)));
        m_tFiles.Dir().Write("music/high.ogg", MakeOggTone(1.0f, 22050, 1, float(kHigh)));
        AddMood("Calm", false, {"music\\low.ogg", "music\\high.ogg"});
        AddMood("Tension", true, {"music\\high.ogg"});
        AddMood("Menu", false, {"music\\low.ogg"});
        m_tJukebox.m_bEnabled = true;
        m_tJukebox.m_fVolume = 1.0f;
    }

    void TearDown() override { g_pSoundManager->Shutdown(); }

    void AddMood(const char* name, bool hold, std::vector<const char*> songs)
    {
        CQvEJukebox::CMood mood;
        mood.m_Name = name;
        mood.m_bHighPriority = hold;
        for (const char* song : songs)
            mood.m_arrSongs.Append(CQvEString(song));
        m_tJukebox.m_arrMoods.Append(mood);
    }

    // The seconds of the program's frames: the jukebox's step, then the mix.
    std::vector<int16_t> Run(double seconds)
    {
        std::vector<int16_t> out;
        for (double t = 0.0; t < seconds; t += 1.0 / 60.0)
        {
            m_tJukebox.FrameMove(1.0f / 60.0f);
            std::vector<int16_t> frame(kMusicFrame * 2);
            g_pSoundManager->RenderLoopback(frame.data(), kMusicFrame);
            out.insert(out.end(), frame.begin(), frame.end());
        }
        return out;
    }

    // Which of the two tones the stretch holds: 'L', 'H' or '-' (silence).
    static char Heard(const std::vector<int16_t>& mix)
    {
        const double low = ToneLevel(mix, kLow), high = ToneLevel(mix, kHigh);
        if (low < 300.0 && high < 300.0)
            return '-';
        return low > high ? 'L' : 'H';
    }

    CPackageFixture m_tFiles;
    CQvEJukebox m_tJukebox;
};

TEST_F(QvEJukeboxTest, ANameSelectsItsMoodWithoutRegardToCaseUnlessTheCurrentMoodHolds)
{
    // Moods: 0 Calm, 1 Tension (holds), 2 Menu.
    struct
    {
        const char* current;
        const char* name;
        bool force;
        int32_t next;
    } cases[] = {
        {nullptr, "tension", false, 1},   {nullptr, "MENU", false, 2},     {nullptr, "nothing", false, -1},
        {"Calm", "cAlM", false, 0},       {"Calm", "Menu", false, 2},      {"Calm", "nothing", false, -1},
        {"Tension", "calm", false, 1},    {"Tension", "calm", true, 0},    {"Tension", "nothing", false, 1},
        {"Tension", "nothing", true, -1}, {"Tension", "Tension", true, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.current ? c.current : "none") << " then " << c.name
                                        << (c.force ? " forced" : ""));
        m_tJukebox.SetMood("", true);
        m_tJukebox.FrameMove(1.0f / 60.0f);
        m_tJukebox.SetMood(c.current ? c.current : "", true);
        m_tJukebox.FrameMove(1.0f / 60.0f);
        ASSERT_EQ(m_tJukebox.GetCurrentMood(), m_tJukebox.GetNextMood());
        m_tJukebox.SetMood(c.name, c.force);
        EXPECT_EQ(m_tJukebox.GetNextMood(), c.next);
    }
}

TEST_F(QvEJukeboxTest, AMoodPlaysItsSongsOneAfterAnotherAndNoMoodStopsTheMusic)
{
    m_tJukebox.SetMood("calm", false);
    const std::vector<int16_t> first = Run(0.9);
    EXPECT_NE(g_pSoundManager->GetMusicSongId(), 0u);
    Run(0.3);
    const std::vector<int16_t> second = Run(0.7);
    ASSERT_NE(Heard(first), '-');
    ASSERT_NE(Heard(second), '-');
    EXPECT_NE(Heard(first), Heard(second));

    // One song over and over.
    m_tJukebox.m_arrMoods[0].m_bRepeatOneSong = true;
    Run(0.5);
    const char repeated = Heard(Run(0.4));
    Run(0.3);
    EXPECT_EQ(Heard(Run(0.5)), repeated);

    // A name no mood has: the music fades out and stops.
    m_tJukebox.SetMood("nothing", false);
    Run(2.2);
    EXPECT_EQ(Heard(Run(0.3)), '-');
    EXPECT_EQ(g_pSoundManager->GetMusicSongId(), 0u);

    // Disabled, or without a device, it plays nothing and keeps its mood for later.
    m_tJukebox.m_bEnabled = false;
    m_tJukebox.SetMood("menu", false);
    EXPECT_EQ(Heard(Run(0.3)), '-');
    m_tJukebox.m_bEnabled = true;
    g_pSoundManager->Shutdown();
    m_tJukebox.FrameMove(1.0f / 60.0f);
    EXPECT_EQ(m_tJukebox.GetCurrentMood(), -1);
    EXPECT_EQ(m_tJukebox.GetNextMood(), 2);
}

} // namespace

// The songs' order is drawn from the presentation's own numbers: however many songs a run hears, the game's
// generator (a seeded game's days) stays where it was.
TEST_F(QvEJukeboxTest, TheSongsOrderLeavesTheGamesNumbersAlone)
{
    g_RandomState = 4242;
    m_tJukebox.SetMood("calm", false);
    const std::vector<int16_t> first = Run(0.9);
    Run(0.3);
    const std::vector<int16_t> second = Run(0.7);
    ASSERT_NE(Heard(first), '-');
    EXPECT_NE(Heard(first), Heard(second)) << "a new song, its order drawn";
    EXPECT_EQ(g_RandomState, 4242u);
}
