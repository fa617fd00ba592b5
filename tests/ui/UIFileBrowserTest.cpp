// The file browser over a folder tree of mixed case and a package: what it
// lists, where it may go, what a choice hands over, and that neither the
// file manager's folder nor the process's moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/QvECase.h"
#include "core/files/QvEFileManager.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"
#include "ui/QvnAnim.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIFileBrowser.h"
#include "ui/controls/QvEUIListBox.h"

namespace {

std::vector<std::string> Rows(const CQvEUIFileBrowser& browser)
{
    std::vector<std::string> rows;
    const CQvEUIListBox* list = browser.GetList();
    for (int32_t i = 0; i < list->GetCount(); ++i)
        rows.push_back(list->GetItem(i));
    return rows;
}

std::string ManagerFolder()
{
    char buffer[4096];
    return CQvEFileManager::GetCurrentDirectory(sizeof buffer, buffer) ? buffer : "";
}

struct SChoice
{
    std::string path;
    int calls = 0;
};

void OnChosen(CQvEUIElement* sender, void* userData)
{
    auto* choice = static_cast<SChoice*>(userData);
    choice->path = static_cast<CQvEUIFileBrowser*>(sender)->m_sChosenPath.c_str();
    ++choice->calls;
}

// A tree of scenes on disk, in mixed case, and a package that adds one more
// and repeats one in other case.
class CBrowserTree
{
public:
    CBrowserTree() : m_tFiles(QVZIP_PACKAGES_FIRST)
    {
        const CTempFolder& dir = m_tFiles.Dir();
        dir.Write("Scenes/Alpha.qet", "a");
        dir.Write("Scenes/beta.QET", "b");
        dir.Write("Scenes/notes.txt", "n");
        dir.Write("Scenes/Sub/deep.qet", "d");
        dir.Write("Scenes/Empty/readme.txt", "r");
        m_tFiles.AddPackage("BASE",
                            {{"scenes/packed.qet", "p"}, {"scenes/ALPHA.QET", "A"}, {"scenes/Zipped/z.qet", "z"}});
    }
    qvtest::CUIFixture m_tUI;

private:
    CPackageFixture m_tFiles;
};

} // namespace

TEST(UIFileBrowserTest, ListsFoldersThenMatchingFilesOnceWithoutRegardToCase)
{
    CBrowserTree tree;
    auto* browser = new CQvEUIFileBrowser("*.qet", "Scenes", "beta.QET");
    EXPECT_STREQ(browser->m_Caption.c_str(), "SELECCIÓN DE FICHERO");
    EXPECT_TRUE(tree.m_tUI.m_tUI.IsTopLevel(browser));
    const std::vector<std::string> rows = Rows(*browser);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], "[Empty]");
    EXPECT_EQ(rows[1], "[Sub]");
    EXPECT_EQ(rows[2], "[ZIPPED]");
    // The package's name in other case is the disk's file: listed once.
    EXPECT_EQ(QvStrICmp(rows[3].c_str(), "alpha.qet"), 0);
    EXPECT_EQ(rows[4], "beta.QET");
    EXPECT_EQ(QvStrICmp(rows[5].c_str(), "packed.qet"), 0);
    // The current file starts selected.
    EXPECT_EQ(browser->GetList()->GetSelected(), 4);
}

TEST(UIFileBrowserTest, NothingMatchingListsNothingAndAnUnreadableFolderTracesOnce)
{
    CBrowserTree tree;
    CTraceCapture trace;
    // A folder without a match, and a wildcard without one: listed empty, without a word.
    auto* empty = new CQvEUIFileBrowser("*.qet", "Scenes\\Empty", "");
    EXPECT_TRUE(Rows(*empty).empty());
    auto* none = new CQvEUIFileBrowser("*.none", "Scenes\\Sub", "");
    EXPECT_TRUE(Rows(*none).empty());
    auto* missing = new CQvEUIFileBrowser("*.qet", "NoSuchFolder", "");
    EXPECT_TRUE(Rows(*missing).empty());
    int lines = 0;
    for (const std::string& line : LoggedLines(trace))
        lines += line.find("CQvEUIFileBrowser") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST(UIFileBrowserTest, ChoosingInASubfolderHandsThePathAndClosesWithoutMovingFolders)
{
    CBrowserTree tree;
    const std::string managerBefore = ManagerFolder();
    const std::filesystem::path processBefore = std::filesystem::current_path();
    auto* browser = new CQvEUIFileBrowser("*.qet", "Scenes", "");
    SChoice choice;
    browser->SetCallbackSlot(CQvEUIElement::OnChangeValue, &OnChosen, &choice);
    // Above the start is refused unless allowed; a folder not listed is refused.
    EXPECT_FALSE(browser->EnterFolder(".."));
    EXPECT_FALSE(browser->EnterFolder("Nowhere"));
    EXPECT_FALSE(browser->EnterFolder("Sub\\..\\.."));
    // Clicked rows: the folder "Sub", then its file.
    const CQvEUIListBox* list = browser->GetList();
    const CQvEBox2 box = list->GetAbsBox();
    const float row = list->GetRowHeight();
    const float top = box.min.y + list->m_aPadding[1];
    tree.m_tUI.Click(box.min.x + 20.0f, top + row * 1.5f);
    EXPECT_STREQ(browser->GetFolder().c_str(), "Scenes\\Sub");
    ASSERT_EQ(Rows(*browser), (std::vector<std::string>{"..", "deep.qet"}));
    tree.m_tUI.Click(box.min.x + 20.0f, top + row * 1.5f);
    EXPECT_EQ(choice.calls, 1);
    EXPECT_EQ(choice.path, "Scenes\\Sub\\deep.qet");
    EXPECT_TRUE(browser->IsClosing());
    for (int i = 0; i < 20; ++i)
    {
        QvnAnim::RunSequencers(0.05f);
        tree.m_tUI.m_tUI.FrameMove(0.05f);
    }
    EXPECT_EQ(tree.m_tUI.m_tUI.FindElement("file_browser"), nullptr);
    EXPECT_EQ(ManagerFolder(), managerBefore);
    EXPECT_EQ(std::filesystem::current_path(), processBefore);
    // The chosen path opens through the file layer.
    EXPECT_EQ(CPackageFixture::ReadWhole(choice.path), "d");
}

TEST(UIFileBrowserTest, CancelClosesWithoutAChoiceAndTheFlagAllowsClimbing)
{
    CBrowserTree tree;
    auto* browser = new CQvEUIFileBrowser("*.qet", "Scenes", "");
    browser->m_bAllowAboveStart = true;
    EXPECT_TRUE(browser->EnterFolder(".."));
    EXPECT_STREQ(browser->GetFolder().c_str(), "Scenes\\..");
    EXPECT_NE(std::find(Rows(*browser).begin(), Rows(*browser).end(), "[Scenes]"), Rows(*browser).end());
    SChoice choice;
    browser->SetCallbackSlot(CQvEUIElement::OnChangeValue, &OnChosen, &choice);
    CQvEUIElement* cancel = browser->FindChild("cancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_STREQ(cancel->m_Caption.c_str(), "CANCELAR");
    const CQvEBox2 box = cancel->GetAbsBox();
    tree.m_tUI.Click((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f);
    EXPECT_TRUE(browser->IsClosing());
    EXPECT_EQ(choice.calls, 0);
}
