// The music of the collection through the sound manager, mixed by OpenAL
// Soft's loopback device into memory: each style's songs are tones of their
// own pitch, so what is heard tells which song plays and how loud.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "audio/MusicListening.h"
#include "audio/OggWriter.h"
#include "audio/QvEMusicCollection.h"
#include "audio/QvEOggFile.h"
#include "audio/QvESoundManager.h"
#include "core/QvEAssert.h"
#include "core/QvELog.h"
#include "core/QvEThreadPool.h"
#include "platform/win/Paths.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"

namespace {

constexpr double kLowMusicPlayer = 400.0;
constexpr double kHighMusicPlayer = 1000.0;
constexpr double kMiddle = 700.0;

class QvEMusicPlayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_pSoundManager->InitLoopback(kMusicRate, 16));
        g_pSoundManager->m_fMasterGain = 1.0f;
        g_pSoundManager->m_fMusicGain = 1.0f;
        g_pSoundManager->ApplyGains();
    }

    void TearDown() override
    {
        g_pSoundManager->Shutdown();
        g_pSoundManager->m_fMasterGain = 1.0f;
        g_pSoundManager->m_fMusicGain = 1.0f;
        g_pSoundManager->ApplyGains();
    }

    // A song of the seconds at the pitch, written under sfx/music.
    void Song(const std::string& name, float seconds, double frequency)
    {
        m_tFiles.Dir().Write("sfx/music/" + name, MakeOggTone(seconds, 22050, 1, float(frequency)));
    }

    // The list "music" of sfx\music with the lines, loaded into the collection.
    void Collection(const std::string& lines)
    {
        m_tFiles.Dir().Write("sfx/music/music.MUS", lines);
        ASSERT_TRUE(m_tCollection.AddMusicList("music", "sfx\\music"));
        m_tCollection.Load();
    }

    // Command 2 with the resume flag, as the main object plays.
    void Play(int32_t style, float fade = 0.0f, int32_t song = 0, bool keep = false)
    {
        g_pSoundManager->PlayMusic(m_tCollection, style, song, keep, 2, true, fade);
    }

    CPackageFixture m_tFiles;
    CQvEMusicCollection m_tCollection;
};

TEST_F(QvEMusicPlayerTest, CommandTwoCrossFadesIntoTheNewStyleAndTheOldSongFallsSilent)
{
    Song("low.ogg", 6.0f, kLowMusicPlayer);
    Song("high.ogg", 6.0f, kHighMusicPlayer);
    Collection("1 low.ogg\n2 high.ogg\n");
    Play(1);
    const std::vector<int16_t> alone = RenderMusic(0.5);
    const double full = ToneLevel(alone, kLowMusicPlayer);
    ASSERT_GT(full, 3000.0);
    EXPECT_LT(ToneLevel(alone, kHighMusicPlayer), full * 0.02);
    EXPECT_EQ(g_pSoundManager->GetMusicStyle(), 1);

    Play(2, 2.0f);
    EXPECT_EQ(g_pSoundManager->GetMusicStyle(), 2);
    RenderMusic(0.9);
    // Halfway: each song at about half its loudness.
    const std::vector<int16_t> middle = RenderMusic(0.2);
    EXPECT_NEAR(ToneLevel(middle, kLowMusicPlayer) / full, 0.5, 0.12);
    EXPECT_NEAR(ToneLevel(middle, kHighMusicPlayer) / full, 0.5, 0.12);
    RenderMusic(1.0);
    const std::vector<int16_t> after = RenderMusic(0.3);
    EXPECT_LT(ToneLevel(after, kLowMusicPlayer), full * 0.02);
    EXPECT_NEAR(ToneLevel(after, kHighMusicPlayer) / full, 1.0, 0.1);

    // No fade: the change is at once.
    Play(1);
    const std::vector<int16_t> swapped = RenderMusic(0.2);
    EXPECT_NEAR(ToneLevel(swapped, kLowMusicPlayer) / full, 1.0, 0.1);
    EXPECT_LT(ToneLevel(swapped, kHighMusicPlayer), full * 0.02);
}

TEST_F(QvEMusicPlayerTest, CommandOneQueuesTheStyleBehindTheSongPlayingOrStartsItWhenNothingPlays)
{
    Song("short.ogg", 1.0f, kLowMusicPlayer);
    Song("high.ogg", 6.0f, kHighMusicPlayer);
    Collection("1 short.ogg\n2 high.ogg\n");
    g_pSoundManager->PlayMusic(m_tCollection, 1, 0, false, 1, true, 0.0f);
    EXPECT_EQ(g_pSoundManager->GetMusicStyle(), 1);
    RenderMusic(0.2);
    g_pSoundManager->PlayMusic(m_tCollection, 2, 0, false, 1, true, 0.0f);
    const std::vector<int16_t> before = RenderMusic(0.6);
    EXPECT_EQ(g_pSoundManager->GetMusicStyle(), 1);
    const double full = ToneLevel(before, kLowMusicPlayer);
    ASSERT_GT(full, 3000.0);
    EXPECT_LT(ToneLevel(before, kHighMusicPlayer), full * 0.02);

    RenderMusic(0.4);
    const std::vector<int16_t> after = RenderMusic(0.5);
    EXPECT_EQ(g_pSoundManager->GetMusicStyle(), 2);
    EXPECT_NEAR(ToneLevel(after, kHighMusicPlayer) / full, 1.0, 0.1);
    EXPECT_LT(ToneLevel(after, kLowMusicPlayer), full * 0.02);
}

TEST_F(QvEMusicPlayerTest, TheStylePlayingChangesNothingAndDropsTheSongQueuedBehindIt)
{
    Song("short.ogg", 1.0f, kLowMusicPlayer);
    Song("high.ogg", 6.0f, kHighMusicPlayer);
    Collection("1 short.ogg\n2 high.ogg\n");
    Play(1);
    RenderMusic(0.5);
    const uint32_t song = g_pSoundManager->GetMusicSongId();
    const double position = g_pSoundManager->GetMusicPosition();
    EXPECT_NEAR(position, 0.5, 0.05);
    for (int32_t command : {2, 1})
        g_pSoundManager->PlayMusic(m_tCollection, 1, 0, false, command, true, 2.0f);
    EXPECT_EQ(g_pSoundManager->GetMusicSongId(), song);
    EXPECT_NEAR(g_pSoundManager->GetMusicPosition(), position, 0.02);

    g_pSoundManager->PlayMusic(m_tCollection, 2, 0, false, 1, true, 0.0f);
    Play(1);
    // The style goes on past its song's end with its next song, here the same one.
    RenderMusic(1.0);
    EXPECT_EQ(g_pSoundManager->GetMusicStyle(), 1);
    EXPECT_NE(g_pSoundManager->GetMusicSongId(), song);
    EXPECT_GT(ToneLevel(RenderMusic(0.3), kLowMusicPlayer), 3000.0);
}

TEST_F(QvEMusicPlayerTest, TheReplacedSongResumesWhereItWasWhenTheNewOneEndsExceptAfterStylesThreeAndNine)
{
    Song("long.ogg", 6.0f, kLowMusicPlayer);
    Song("jingle.ogg", 0.8f, kHighMusicPlayer);
    Collection("1 long.ogg\n2 jingle.ogg\n3 jingle.ogg\n9 jingle.ogg\n");
    struct
    {
        int32_t style;
        bool resume;
        int32_t after;
    } cases[] = {{2, true, 1}, {3, true, 3}, {9, true, 9}, {2, false, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "style " << c.style << (c.resume ? "" : " without the flag"));
        g_pSoundManager->StopMusic(0.0f);
        Play(1);
        RenderMusic(1.0);
        g_pSoundManager->PlayMusic(m_tCollection, c.style, 0, false, 2, c.resume, 0.0f);
        RenderMusic(1.2);
        EXPECT_EQ(g_pSoundManager->GetMusicStyle(), c.after);
        if (c.after == 1)
            EXPECT_NEAR(g_pSoundManager->GetMusicPosition(), 1.4, 0.1);
    }
}

TEST_F(QvEMusicPlayerTest, TheKeepPositionFlagStartsASongWhereItLastStopped)
{
    Song("low.ogg", 6.0f, kLowMusicPlayer);
    Song("high.ogg", 6.0f, kHighMusicPlayer);
    Collection("1 low.ogg\n2 high.ogg\n");
    Play(1);
    RenderMusic(1.0);
    Play(2);
    RenderMusic(0.5);
    Play(1, 0.0f, 0, true);
    EXPECT_NEAR(g_pSoundManager->GetMusicPosition(), 1.0, 0.05);
    Play(2, 0.0f, 0, false);
    EXPECT_NEAR(g_pSoundManager->GetMusicPosition(), 0.0, 0.01);
}

TEST_F(QvEMusicPlayerTest, RefusedStylesAndSongsPastTheListAreTraced)
{
    Song("low.ogg", 3.0f, kLowMusicPlayer);
    Song("middle.ogg", 3.0f, kMiddle);
    Collection("1 low.ogg\n1 middle.ogg\n");
    struct
    {
        int32_t style;
        int32_t song;
        const char* line;
        int32_t playing;
    } cases[] = {
        {14, 0, "#!PlayMusic con estilo desconocido 14", -1},
        {-1, 0, "#!PlayMusic con estilo desconocido -1", -1},
        {4, 0, "No hay músicas del estilo en la colección [4]", -1},
        {1, 5, "#¡Pedida música no existente: 5", 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        g_pSoundManager->StopMusic(0.0f);
        CTraceCapture trace;
        Play(c.style, 0.0f, c.song);
        EXPECT_TRUE(trace.Contains(c.line));
        EXPECT_EQ(g_pSoundManager->GetMusicStyle(), c.playing);
    }
    // The song past the list is the style's first.
    const std::vector<int16_t> heard = RenderMusic(0.3);
    EXPECT_GT(ToneLevel(heard, kLowMusicPlayer), 3000.0);
    EXPECT_LT(ToneLevel(heard, kMiddle), 100.0);
    // -1 lets the collection choose among the style's songs.
    g_pSoundManager->StopMusic(0.0f);
    Play(1, 0.0f, -1);
    const std::vector<int16_t> chosen = RenderMusic(0.3);
    EXPECT_GT(std::max(ToneLevel(chosen, kLowMusicPlayer), ToneLevel(chosen, kMiddle)), 3000.0);
}

TEST_F(QvEMusicPlayerTest, StopMusicStopsAtOnceOrFadesToSilenceFirst)
{
    Song("low.ogg", 6.0f, kLowMusicPlayer);
    Collection("1 low.ogg\n");
    Play(1);
    const double full = ToneLevel(RenderMusic(0.3), kLowMusicPlayer);
    ASSERT_GT(full, 3000.0);
    g_pSoundManager->StopMusic(0.0f);
    EXPECT_EQ(g_pSoundManager->GetMusicStyle(), -1);
    EXPECT_LT(ToneLevel(RenderMusic(0.2), kLowMusicPlayer), full * 0.02);

    Play(1);
    RenderMusic(0.3);
    g_pSoundManager->StopMusic(2.0f);
    EXPECT_EQ(g_pSoundManager->GetMusicStyle(), -1);
    RenderMusic(0.9);
    EXPECT_NEAR(ToneLevel(RenderMusic(0.2), kLowMusicPlayer) / full, 0.5, 0.12);
    RenderMusic(1.0);
    EXPECT_LT(ToneLevel(RenderMusic(0.3), kLowMusicPlayer), full * 0.02);
    // Stopped, the style starts again from its start.
    Play(1);
    EXPECT_EQ(g_pSoundManager->GetMusicStyle(), 1);
}

TEST_F(QvEMusicPlayerTest, TheMusicGainScalesTheMusicAsItPlays)
{
    Song("low.ogg", 6.0f, kLowMusicPlayer);
    Collection("1 low.ogg\n");
    Play(1);
    const double full = ToneLevel(RenderMusic(0.3), kLowMusicPlayer);
    ASSERT_GT(full, 3000.0);
    g_pSoundManager->m_fMusicGain = 0.5f;
    g_pSoundManager->ApplyGains();
    EXPECT_NEAR(ToneLevel(RenderMusic(0.3), kLowMusicPlayer) / full, 0.5, 0.05);
    g_pSoundManager->m_fMasterGain = 0.5f;
    g_pSoundManager->ApplyGains();
    EXPECT_NEAR(ToneLevel(RenderMusic(0.3), kLowMusicPlayer) / full, 0.25, 0.04);
}

TEST_F(QvEMusicPlayerTest, ALongSongStreamsPastItsBuffersWithoutAGap)
{
    Song("long.ogg", 5.0f, kLowMusicPlayer);
    Collection("1 long.ogg\n");
    Play(1);
    const std::vector<int16_t> heard = RenderMusic(4.8);
    const double full = ToneLevel(heard, kLowMusicPlayer, 0, kMusicRate);
    ASSERT_GT(full, 3000.0);
    int quiet = 0;
    for (size_t at = 0; at + kMusicFrame <= heard.size() / 2; at += kMusicFrame)
        quiet += ToneLevel(heard, kLowMusicPlayer, at, kMusicFrame) < full * 0.8;
    EXPECT_EQ(quiet, 0);
    EXPECT_NEAR(g_pSoundManager->GetMusicPosition(), 4.8, 0.05);
}

TEST_F(QvEMusicPlayerTest, ADamagedOrCutSongStopsWithOneLine)
{
    // Long enough for many pages: the fault falls some seconds in.
    const std::string good = MakeOggTone(20.0f, 22050, 1, float(kLowMusicPlayer));
    ASSERT_GT(good.size(), 16000u);
    std::string damaged = good;
    for (size_t i = damaged.size() / 2; i < damaged.size() / 2 + 400; ++i)
        damaged[i] = char(damaged[i] ^ 0x5A);
    // Each the only song of its style.
    struct
    {
        int32_t style;
        const char* file;
        std::string bytes;
        const char* why;
        bool heard;
    } cases[] = {
        {1, "damaged.ogg", damaged, "datos dañados", true},
        {2, "cut.ogg", good.substr(0, good.size() * 6 / 10), "el fichero está cortado", true},
        {5, "text.ogg", "no music here", "no es un fichero Ogg Vorbis", false},
    };
    std::string lines;
    for (const auto& c : cases)
    {
        m_tFiles.Dir().Write(std::string("sfx/music/") + c.file, c.bytes);
        lines += std::to_string(c.style) + " " + c.file + "\n";
    }
    Collection(lines);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        g_pSoundManager->StopMusic(0.0f);
        CTraceCapture trace;
        Play(c.style);
        const std::vector<int16_t> heard = RenderMusic(17.0);
        int mentions = 0;
        for (const std::string& line : trace.Lines())
            mentions += line.find(c.file) != std::string::npos;
        EXPECT_EQ(mentions, 1);
        EXPECT_TRUE(trace.Contains(std::string("#![CQvESoundManager] No se puede leer el sonido 'sfx\\music\\") +
                                   c.file + "': " + c.why));
        // What came before the fault played, nothing after it, and the style has nothing left to play.
        EXPECT_EQ(g_pSoundManager->GetMusicStyle(), -1);
        EXPECT_LT(ToneLevel(heard, kLowMusicPlayer, size_t(16.5 * kMusicRate), kMusicRate / 2), 100.0);
        if (c.heard)
            EXPECT_GT(ToneLevel(heard, kLowMusicPlayer, 0, kMusicRate / 2), 3000.0);
    }
}

// A fault in the last page only: vorbisfile passes the page over and the song would end early and be chosen
// again without a word.
TEST_F(QvEMusicPlayerTest, ASongDamagedInItsLastPageOnlySaysSoOnceAndIsNotChosenAgain)
{
    // Long enough for many pages: the last holds the song's final moments only.
    std::string bytes = MakeOggTone(20.0f, 22050, 1, float(kLowMusicPlayer));
    bytes[bytes.size() - 1] = char(bytes[bytes.size() - 1] ^ 0x5A);
    m_tFiles.Dir().Write("sfx/music/tail.ogg", bytes);
    Collection("1 tail.ogg\n");
    CTraceCapture trace;
    Play(1);
    const std::vector<int16_t> heard = RenderMusic(22.0);
    EXPECT_GT(ToneLevel(heard, kLowMusicPlayer, 0, kMusicRate / 2), 3000.0) << "what comes before the last page plays";
    EXPECT_GT(ToneLevel(heard, kLowMusicPlayer, size_t(17.0 * kMusicRate), kMusicRate / 2), 3000.0);
    int mentions = 0;
    for (const std::string& line : trace.Lines())
        mentions += line.find("tail.ogg") != std::string::npos;
    EXPECT_EQ(mentions, 1);
    EXPECT_TRUE(
        trace.Contains("#![CQvESoundManager] No se puede leer el sonido 'sfx\\music\\tail.ogg': datos dañados"));
    EXPECT_EQ(g_pSoundManager->GetMusicStyle(), -1) << "not chosen again";
    EXPECT_LT(ToneLevel(heard, kLowMusicPlayer, size_t(21.0 * kMusicRate), kMusicRate / 2), 100.0) << "no loop";
}

TEST_F(QvEMusicPlayerTest, WithoutADeviceTheMusicCallsDoNothing)
{
    Song("low.ogg", 1.0f, kLowMusicPlayer);
    Collection("1 low.ogg\n");
    g_pSoundManager->Shutdown();
    ASSERT_FALSE(g_pSoundManager->IsEnabled());
    CTraceCapture trace;
    Play(1);
    Play(14);
    g_pSoundManager->PlayMusic(m_tCollection, 1, 0, false, 1, true, 0.0f);
    g_pSoundManager->StopMusic(2.0f);
    g_pSoundManager->StopMusic(0.0f);
    g_pSoundManager->ApplyGains();
    g_pSoundManager->ReleaseSources();
    EXPECT_EQ(g_pSoundManager->PlayMusicFile("sfx\\music\\low.ogg", 0.0f, 0.0f, 1.0f), 0u);
    EXPECT_EQ(g_pSoundManager->GetMusicStyle(), -1);
    EXPECT_EQ(g_pSoundManager->GetMusicSongId(), 0u);
    EXPECT_FALSE(trace.Contains("PlayMusic"));
    std::vector<int16_t> mix(64, 7);
    g_pSoundManager->RenderLoopback(mix.data(), 32);
    EXPECT_EQ(*std::max_element(mix.begin(), mix.end()), 0);
}

} // namespace

namespace {

// Where a child of the test faults on purpose, with a song playing.
enum class ECrashOn
{
    MainThread,
    MusicThreadHoldingItsLock,
    WorkerThread,
};

// Music's file reads fault: they come on the music's thread, under its lock.
size_t FaultingRead(void*, size_t, size_t, void*)
{
    *reinterpret_cast<volatile int*>(16) = 1;
    return 0;
}

void FaultOnPoolJob(CQvEThreadPool::Thread*, uintptr_t, uintptr_t) { *reinterpret_cast<volatile int*>(16) = 1; }

// Runs in a child: the crash reporter as the program sets it up, a song
// streaming from its file, the worker pool, then the fault.
[[noreturn]] void PlayAndCrash(const std::string& folder, ECrashOn where)
{
    const int fd = ::open((folder + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    plat::SetTempPathOverride(folder.c_str());
    signal(SIGSEGV, SIG_DFL);
    CQvEMiniDumper::Init("Qvn", WriteSystemInfoReport);
    CPackageFixture files;
    files.Dir().Write("sfx/music/long.ogg", MakeOggTone(30.0f, 22050, 1, 440.0f));
    files.Dir().Write("sfx/music/music.MUS", "1 long.ogg\n");
    CQvEMusicCollection collection;
    if (!g_pSoundManager->InitLoopback(kMusicRate, 16) || !collection.AddMusicList("music", "sfx\\music") ||
        collection.Load() != 1)
        _exit(3);
    g_pSoundManager->PlayMusic(collection, 1, 0, false, 2, true, 0.0f);
    RenderMusic(0.2);
    CQvEThreadPool pool;
    pool.Start(2, false);
    switch (where)
    {
    case ECrashOn::MainThread: *reinterpret_cast<volatile int*>(16) = 1; break;
    case ECrashOn::MusicThreadHoldingItsLock:
        QvESoundFileCallbacks().read = FaultingRead;
        for (;;)
            RenderMusic(0.1);
    case ECrashOn::WorkerThread:
        pool.Submit(FaultOnPoolJob, 0, 0);
        pool.WaitAllDone();
        break;
    }
    for (;;)
        ::pause();
}

} // namespace

// A fault on any of the program's threads leaves its report, also on the
// music's thread while it holds the lock that stopping the sound takes.
TEST(QvEMusicPlayerCrashTest, AFaultOnAnyThreadIsReportedWithTheMusicPlaying)
{
    for (ECrashOn where : {ECrashOn::MainThread, ECrashOn::MusicThreadHoldingItsLock, ECrashOn::WorkerThread})
    {
        SCOPED_TRACE(static_cast<int>(where));
        CTraceCapture trace;
        const pid_t child = fork();
        if (child == 0)
            PlayAndCrash(trace.Folder(), where);
        int status = -1;
        for (int i = 0; i < 1200 && waitpid(child, &status, WNOHANG) != child; ++i)
            usleep(50000);
        if (!WIFSIGNALED(status) && !WIFEXITED(status))
        {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            ADD_FAILURE() << "the crash report hung";
            continue;
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << "the fault ends the child";
        std::string dump;
        if (unzFile zip = unzOpen((trace.Folder() + "/Qvn_Dump.zip").c_str()))
        {
            if (unzLocateFile(zip, "Qvn.dmp", 0) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK)
            {
                char buffer[4096];
                for (int n; (n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0;)
                    dump.append(buffer, static_cast<size_t>(n));
                unzCloseCurrentFile(zip);
            }
            unzClose(zip);
        }
        EXPECT_NE(dump.find("Exception: 0xC0000005"), std::string::npos) << dump;
    }
}
