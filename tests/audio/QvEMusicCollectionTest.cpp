// The music lists (".MUS"): songs by style, bad lines and missing files
// traced and left out, and the working folder's own list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "audio/OggWriter.h"
#include "audio/QvEMusicCollection.h"
#include "audio/QvEOggFile.h"
#include "audio/QvESoundManager.h"
#include "core/files/QvEFileManager.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"

namespace {

std::string Files(const CQvEMusicCollection& collection, int32_t style)
{
    std::string out;
    for (const CQvEMusicCollection::SSong& song : collection.GetSongs(style))
        out += (out.empty() ? "" : "|") + song.m_sFile;
    return out;
}

TEST(QvEMusicCollectionTest, ListsGiveEachStyleItsSongsInOrderAndLeaveOutWhatTheyCannotUse)
{
    CPackageFixture files;
    for (const char* name : {"a.ogg", "b.ogg", "title theme.ogg", "sub/c.ogg"})
        files.Dir().Write(std::string("sfx/music/") + name, "x");
    files.Dir().Write("sfx/music/music.MUS", "# the game's music\r\n"
                                             "2 title theme.ogg\r\n"
                                             "\r\n"
                                             "1\ta.ogg\r\n"
                                             "  1 b.ogg  \r\n"
                                             "; a comment\n"
                                             "5 sub\\c.ogg\n"
                                             "1 missing.ogg\n"
                                             "14 a.ogg\n"
                                             "-1 a.ogg\n"
                                             "x a.ogg\n"
                                             "3\n"
                                             "13a.ogg");
    CTraceCapture trace;
    CQvEMusicCollection collection;
    ASSERT_TRUE(collection.AddMusicList("music", "sfx\\music"));
    EXPECT_EQ(collection.Load(), 4);
    EXPECT_EQ(Files(collection, 1), "sfx\\music\\a.ogg|sfx\\music\\b.ogg");
    EXPECT_EQ(Files(collection, 2), "sfx\\music\\title theme.ogg");
    EXPECT_EQ(Files(collection, 5), "sfx\\music\\sub\\c.ogg");
    for (int32_t style : {0, 3, 13, 14, -1})
        EXPECT_TRUE(collection.GetSongs(style).empty()) << style;

    EXPECT_TRUE(trace.Contains("#¡[Music] Falta la música 'sfx\\music\\missing.ogg' del estilo 1"));
    int refused = 0;
    for (const std::string& line : trace.Lines())
        refused += line.rfind("#¡[Music] 'sfx\\music\\music.MUS' línea ", 0) == 0;
    EXPECT_EQ(refused, 5);
    EXPECT_TRUE(trace.Contains(
        "#¡[Music] 'sfx\\music\\music.MUS' línea 9: se espera un estilo de 0 a 13 y un fichero: '14 a.ogg'"));

    // A second list adds to the first; a missing one says so and changes nothing.
    files.Dir().Write("sfx/extra/more.MUS", "1 ../music/a.ogg\n");
    EXPECT_TRUE(collection.AddMusicList("more", "sfx\\extra"));
    EXPECT_FALSE(collection.AddMusicList("none", "sfx\\music"));
    EXPECT_TRUE(trace.Contains("#¡[Music] No se encuentra la lista de música 'sfx\\music\\none.MUS'"));
    EXPECT_EQ(collection.Load(), 1);
    EXPECT_EQ(collection.GetSongs(1).size(), 3u);
    collection.Clear();
    EXPECT_TRUE(collection.GetSongs(1).empty());
}

TEST(QvEMusicCollectionTest, TheWorkingFoldersListNamesSongsForTheStylesTheScreensPlay)
{
    CPackageFixture files;
    std::string game = QV_SOURCE_DIR + "/game";
    std::replace(game.begin(), game.end(), '/', '\\');
    ASSERT_TRUE(CQvEFileManager::SetDirectory(game.c_str(), true));
    g_pSoundManager->InitLoopback(44100, 4);
    CTraceCapture trace;
    CQvEMusicCollection collection;
    ASSERT_TRUE(collection.AddMusicList("music", "sfx\\music"));
    collection.Load();
    for (const std::string& line : trace.Lines())
        EXPECT_EQ(line.find("[Music]"), std::string::npos) << line;
    for (int32_t style : {1, 2, 3, 5, 9})
    {
        SCOPED_TRACE(style);
        ASSERT_FALSE(collection.GetSongs(style).empty());
        for (const CQvEMusicCollection::SSong& song : collection.GetSongs(style))
        {
            CQvEOggStream stream;
            ASSERT_TRUE(stream.Open(song.m_sFile.c_str())) << song.m_sFile;
            EXPECT_FALSE(stream.IsCut());
            char samples[4096];
            EXPECT_GT(stream.Read(samples, sizeof samples), 0);
        }
    }
    g_pSoundManager->Shutdown();
    CQvEFileManager::SetDirectory(files.Dir().Program().c_str(), true);
}

} // namespace
