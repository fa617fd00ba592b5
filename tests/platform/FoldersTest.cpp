#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/win/Folders.h"
#include "support/FileFixtures.h"
#include "support/ScopedEnv.h"

namespace {

// A home of the test's own, with no desktop settings but those a case
// writes; the environment variables of the desktop point into it or nowhere.
class FoldersDocumentsTest : public ::testing::Test
{
protected:
    std::string Documents()
    {
        char buffer[1024];
        return plat::GetDocumentsFolder(buffer, sizeof buffer) ? buffer : "<none>";
    }
    void UserDirs(const std::string& text) { m_home.Write(".config/user-dirs.dirs", text); }

    CTempFolder m_home;
    ScopedEnv m_homeEnv{"HOME", m_home.Host().c_str()};
    ScopedEnv m_configEnv{"XDG_CONFIG_HOME", nullptr};
    ScopedEnv m_dataEnv{"XDG_DATA_HOME", nullptr};
    ScopedEnv m_documentsEnv{"XDG_DOCUMENTS_DIR", nullptr};
};

} // namespace

TEST_F(FoldersDocumentsTest, TheDesktopsUserDirsFileNamesTheFolderInAnyLanguage)
{
    struct SCase
    {
        const char* file;    // user-dirs.dirs as the desktop writes it
        const char* made;    // the folder that exists, below the home
        const char* program; // what the game gets, below the home
    };
    const SCase cases[] = {
        // Spanish and German desktops, with the comments and the other entries around.
        {"# This file is written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Escritorio\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\nXDG_MUSIC_DIR=\"$HOME/M\xC3\xBAsica\"\n",
         "Documentos", "\\Documentos"},
        {"  XDG_DOCUMENTS_DIR = \"$HOME/Dokumente/\"\n", "Dokumente", "\\Dokumente"},
        // Accents reach the game in its own code page; quotes and backslashes as the shell reads them.
        {"XDG_DOCUMENTS_DIR=\"$HOME/Documentos de \xC3\x81ngel\"\n", "Documentos de \xC3\x81ngel",
         "\\Documentos de \xC1ngel"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Mis \\\"papeles\\\"\"\n", "Mis \"papeles\"", "\\Mis \"papeles\""},
        // The last entry wins, as when the shell reads the file.
        {"XDG_DOCUMENTS_DIR=\"$HOME/Viejo\"\nXDG_DOCUMENTS_DIR=\"$HOME/Nuevo\"\n", "Nuevo", "\\Nuevo"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.file);
        UserDirs(c.file);
        std::filesystem::create_directories(m_home.Host(c.made));
        EXPECT_EQ(Documents(), m_home.Program() + c.program);
        std::filesystem::remove_all(m_home.Host(c.made));
    }

    // An absolute path, from a configuration folder of its own.
    CTempFolder config, elsewhere;
    ScopedEnv configEnv("XDG_CONFIG_HOME", config.Host().c_str());
    config.Write("user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + elsewhere.Host() + "\"\n");
    EXPECT_EQ(Documents(), elsewhere.Program());
}

TEST_F(FoldersDocumentsTest, WithoutAUsableEntryTheGameFallsBackToDocumentsThenItsDataFolder)
{
    // No settings at all and no ~/Documents: the data folder, made here.
    EXPECT_EQ(Documents(), m_home.Program(".local/share"));
    EXPECT_TRUE(std::filesystem::is_directory(m_home.Host(".local/share")));
    {
        CTempFolder data;
        ScopedEnv dataEnv("XDG_DATA_HOME", (data.Host() + "/juegos/datos").c_str());
        EXPECT_EQ(Documents(), data.Program("juegos/datos"));
        EXPECT_TRUE(std::filesystem::is_directory(data.Host("juegos/datos")));
    }

    // Entries that name nothing usable: a missing folder, the home itself
    // (the desktop's way of saying none), a relative path, a name the
    // game's code page cannot spell, an unclosed quote.
    std::filesystem::create_directories(
        m_home.Host("\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B"));
    for (const char* file :
         {"XDG_DOCUMENTS_DIR=\"$HOME/Perdidos\"\n", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n",
          "XDG_DOCUMENTS_DIR=\"Documentos\"\n",
          "XDG_DOCUMENTS_DIR=\"$HOME/\xD0\x94\xD0\xBE\xD0\xBA\xD1\x83\xD0\xBC\xD0\xB5\xD0\xBD\xD1\x82\xD1\x8B\"\n",
          "XDG_DOCUMENTS_DIR=\"$HOME/Documentos\n"})
    {
        SCOPED_TRACE(file);
        UserDirs(file);
        std::filesystem::create_directories(m_home.Host("Documentos"));
        EXPECT_EQ(Documents(), m_home.Program(".local/share"));
        std::filesystem::create_directories(m_home.Host("Documents"));
        EXPECT_EQ(Documents(), m_home.Program("Documents"));
        std::filesystem::remove_all(m_home.Host("Documents"));
    }

    // The variable of the same name still counts when the file has nothing.
    CTempFolder named;
    ScopedEnv documentsEnv("XDG_DOCUMENTS_DIR", named.Host().c_str());
    EXPECT_EQ(Documents(), named.Program());

    // Without a home there is nowhere to start from.
    ScopedEnv noHome("HOME", nullptr);
    ScopedEnv noDocuments("XDG_DOCUMENTS_DIR", nullptr);
    EXPECT_EQ(Documents(), "<none>");
}
