#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/QvEConfig.h"
#include "app/QvnConfig.h"
#include "core/QvETranslate.h"
#include "game/QvnUserFolders.h"
#include "registry/RegistrySupport.h"
#include "support/FileFixtures.h"
#include "support/ScopedEnv.h"
#include "support/TraceCapture.h"

namespace {

class QvnConfigTest : public RegistryTest
{
protected:
    // Reads a config.txt of the given text (none: the file is missing).
    bool Read(const std::optional<std::string>& text)
    {
        if (text)
            m_dir.Write("config.txt", *text);
        return ReadConfigFile(m_config, Path().c_str(), 1920, 1080);
    }

    std::string Path() const { return m_dir.Program("config.txt"); }

    CTempFolder m_dir;
    CQvnConfig m_config;
};

} // namespace

TEST_F(QvnConfigTest, DefaultsAreWrittenAsTheWholeFile)
{
    BuildConfigStruct()->SetDefaults(&m_config);
    ASSERT_TRUE(WriteConfigFile(m_config, Path().c_str()));
    EXPECT_EQ(m_dir.Read("config.txt"), ReadFixture("config/defaults.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_dir.Host("config.txt.tmp")));
}

TEST_F(QvnConfigTest, AMissingFileGivesTheDefaultsAndTheDesktopSize)
{
    CTraceCapture trace;
    EXPECT_FALSE(Read(std::nullopt));
    EXPECT_TRUE(trace.Contains("#\xA1[CQvEScene] Fichero '" + Path() + "' no encontrado."));
    EXPECT_EQ(m_config.m_tResolution.m_iWidth, 1920);
    EXPECT_EQ(m_config.m_tResolution.m_iHeight, 1080);
    EXPECT_TRUE(m_config.m_bFullScreen);
    EXPECT_EQ(m_config.m_iGamma, 100);
    EXPECT_EQ(m_config.m_iMusicGain, 80);
    EXPECT_EQ(m_config.m_iDifficulty, 2);
    EXPECT_EQ(m_config.m_fCommentsVolumeES, 0.65f);

    // The first save writes the desktop size first and every key after it.
    ASSERT_TRUE(WriteConfigFile(m_config, Path().c_str()));
    const std::string text = m_dir.Read("config.txt");
    EXPECT_EQ(text.rfind("\n{\n\tresolution video_resolution { 1920 1080 }\n", 0), 0u) << text;
    for (const char* key : {"\tbool autosave yes\n", "\tbool show_overlay yes\n", "\tbool post_render yes\n"})
        EXPECT_NE(text.find(key), std::string::npos) << key;
}

TEST_F(QvnConfigTest, FilesThatHoldLessTakeTheDefaultsForTheRest)
{
    struct Case
    {
        const char* text;
        bool vsync;
        bool braceMessage;
    };
    const Case cases[] = {
        {"", false, true},                               // empty: read, not missing
        {"\n{\n}", false, false},                        // no keys
        {"{\n\tbool video_vsync yes\n}", true, false},   // one key
        {"bool video_vsync yes", true, true},            // one key without braces
        {"\x01\x02 zzz {{ }} video_vsync", false, true}, // damaged
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        CTraceCapture trace;
        m_config = CQvnConfig();
        EXPECT_TRUE(Read(std::string(c.text)));
        EXPECT_EQ(m_config.m_bVSync, c.vsync);
        EXPECT_EQ(m_config.m_tResolution.m_iWidth, 1024);
        EXPECT_EQ(m_config.m_tResolution.m_iHeight, 768);
        EXPECT_EQ(m_config.m_iTextureQuality, 2);
        EXPECT_TRUE(m_config.m_bAutosave);
        EXPECT_EQ(m_config.m_iSimDefaultCamera, 1);
        EXPECT_EQ(CountLines(trace, "#\xA1[CQvEScene] Fichero"), 0u);
        EXPECT_EQ(CountLines(trace, "#![Engine] En el fichero") > 0, c.braceMessage);

        // What was read is written back whole and reads back the same.
        ASSERT_TRUE(WriteConfigFile(m_config, Path().c_str()));
        const std::string written = m_dir.Read("config.txt");
        CQvnConfig again;
        ReadConfigFile(again, Path().c_str(), 1, 1);
        ASSERT_TRUE(WriteConfigFile(again, Path().c_str()));
        EXPECT_EQ(m_dir.Read("config.txt"), written);
    }
}

TEST_F(QvnConfigTest, ChangedValuesSurviveASave)
{
    BuildConfigStruct()->SetDefaults(&m_config);
    m_config.m_tResolution.m_iWidth = 1280;
    m_config.m_iAntialiasing = 2;
    m_config.m_iGamma = 250;
    m_config.m_bShowOverlay = false;
    m_config.m_fCommentsVolume = 0.5f;
    m_config.m_iCrowdQuality = 0;
    ASSERT_TRUE(WriteConfigFile(m_config, Path().c_str()));

    CQvnConfig read;
    EXPECT_TRUE(ReadConfigFile(read, Path().c_str(), 1, 1));
    EXPECT_EQ(read.m_tResolution.m_iWidth, 1280);
    EXPECT_EQ(read.m_iAntialiasing, 2);
    EXPECT_EQ(read.m_iGamma, 250);
    EXPECT_FALSE(read.m_bShowOverlay);
    EXPECT_EQ(read.m_fCommentsVolume, 0.5f);
    EXPECT_EQ(read.m_iCrowdQuality, 0);
    // Not in the file: the constructor's values stay.
    EXPECT_EQ(read.m_iFrameRateLimit, 1000);
    EXPECT_EQ(read.m_fMatchTimeFactor, 1.0f);
    EXPECT_FLOAT_EQ(read.GetCommentsVolume(1), 0.5f);
    EXPECT_FLOAT_EQ(read.GetCommentsVolume(0), 0.5f * 0.65f);
}

TEST_F(QvnConfigTest, AFailedSaveKeepsTheOldFile)
{
    m_dir.Write("config.txt", "old");
    // The temporary file cannot be made: a folder holds its name.
    std::filesystem::create_directory(m_dir.Host("config.txt.tmp"));
    CTraceCapture trace;
    EXPECT_FALSE(WriteConfigFile(m_config, Path().c_str()));
    EXPECT_TRUE(trace.Contains("#\xA1[CQvEScene] Imposible sobreescribir '" + Path() + "'."));
    EXPECT_EQ(m_dir.Read("config.txt"), "old");

    const std::string nowhere = m_dir.Program("missing/config.txt");
    EXPECT_FALSE(WriteConfigFile(m_config, nowhere.c_str()));
}

TEST_F(QvnConfigTest, TheUserFolderLiesBelowTheDocumentsFolder)
{
    ScopedEnv documents("XDG_DOCUMENTS_DIR", m_dir.Host().c_str());
    ScopedEnv config("XDG_CONFIG_HOME", m_dir.Host().c_str());
    CQvETranslateTable::Get().Insert("COMPANY_NAME", "Qv Games");
    CQvETranslateTable::Get().Insert("GAME_NAME", "Qvendo");
    EXPECT_EQ(GetUserDocumentsFolder(false), m_dir.Program("Qv Games/Qvendo/").c_str());
    EXPECT_FALSE(std::filesystem::exists(m_dir.Host("Qv Games")));
    EXPECT_EQ(BuildConfigPath(), m_dir.Program("Qv Games/Qvendo/config.txt").c_str());
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.Host("Qv Games/Qvendo")));
}

TEST_F(QvnConfigTest, NamesThatLeaveTheDocumentsFolderAreRefused)
{
    ScopedEnv documents("XDG_DOCUMENTS_DIR", m_dir.Host().c_str());
    ScopedEnv config("XDG_CONFIG_HOME", m_dir.Host().c_str());
    CQvETranslateTable::Get().Insert("GAME_NAME", "Qvendo");
    for (const char* company : {"..", "a\\..\\..", "a/b", "x\\y", ""})
    {
        SCOPED_TRACE(company);
        CQvETranslateTable::Get().Clear();
        CQvETranslateTable::Get().Insert("COMPANY_NAME", company);
        CQvETranslateTable::Get().Insert("GAME_NAME", "Qvendo");
        EXPECT_EQ(GetUserDocumentsFolder(true), "");
        EXPECT_EQ(BuildConfigPath(), "config.txt");
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.Host()), {}), 0);
}

TEST_F(QvnConfigTest, WithoutADocumentsFolderTheGameKeepsItsFolderAmongTheUsersData)
{
    ScopedEnv documents("XDG_DOCUMENTS_DIR", nullptr);
    ScopedEnv home("HOME", m_dir.Host().c_str());
    ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    ScopedEnv data("XDG_DATA_HOME", nullptr);
    CQvETranslateTable::Get().Insert("COMPANY_NAME", "Qv Games");
    CQvETranslateTable::Get().Insert("GAME_NAME", "Qvendo");
    EXPECT_EQ(GetUserDocumentsFolder(true), m_dir.Program(".local/share/Qv Games/Qvendo/").c_str());
    EXPECT_TRUE(std::filesystem::is_directory(m_dir.Host(".local/share/Qv Games/Qvendo")));
    EXPECT_EQ(BuildConfigPath(), m_dir.Program(".local/share/Qv Games/Qvendo/config.txt").c_str());

    // With no home at all the file lives in the working folder.
    {
        ScopedEnv noHome("HOME", nullptr);
        EXPECT_EQ(GetUserDocumentsFolder(true), "");
        EXPECT_EQ(BuildConfigPath(), "config.txt");
    }

    m_dir.Write("Documents/.keep", "");
    EXPECT_EQ(GetUserDocumentsFolder(false), m_dir.Program("Documents/Qv Games/Qvendo/").c_str());

    // A documents folder named by the environment that does not exist leaves ~/Documents.
    ScopedEnv gone("XDG_DOCUMENTS_DIR", m_dir.Host("gone").c_str());
    EXPECT_EQ(GetUserDocumentsFolder(false), m_dir.Program("Documents/Qv Games/Qvendo/").c_str());
}
