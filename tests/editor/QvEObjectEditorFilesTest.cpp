// The object editor's files on a folder of the test: the save button's
// confirmation and result, the interface export with its style files, and
// opening object and scene files through the browser, whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/QvECase.h"
#include "editor/QvEEditorButtonActions.h"
#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorCommand.h"
#include "reflection/QvEObjectDesc.h"
#include "registry/RegistrySupport.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/SceneFixture.h"
#include "support/FileFixtures.h"
#include "ui/QvEUIElementScene.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIFileBrowser.h"

namespace {

class QvEObjectEditorFilesTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        m_pFiles = std::make_unique<CPackageFixture>();
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
        m_pUI = std::make_unique<qvtest::CUIFixture>();
        m_iElement = CQvEScene::FindTypeByName("UI_ELEMENT");
        m_iBitmap = CQvEScene::FindTypeByName("UI_BITMAP");
        ASSERT_GE(m_iElement, 0);
        ASSERT_GE(m_iBitmap, 0);
        CQvEObjectEditor::ClearCommands();
        m_pEditor = new CQvEObjectEditor;
    }
    void TearDown() override
    {
        if (CQvEObjectEditor::s_pCurrent)
            delete CQvEObjectEditor::s_pCurrent;
        CQvEObjectEditor::ClearCommands();
        CQvEObjectEditor::s_arrHistory.Free();
        CQvEObjectEditor::s_tLastSelected = {};
        CQvEObjectEditor::s_pLastSelected = nullptr;
        m_pScene.reset();
        CQvEScene::s_pCurrent = nullptr;
        m_pUI.reset();
        g_tSceneCommon.Clear();
        m_pFiles.reset();
        RegistryTest::TearDown();
    }

    const CTempFolder& Dir() const { return m_pFiles->Dir(); }
    std::string Read(const std::string& rel) const { return Dir().Read(rel); }

    // Every caption of the top-most message box and its elements, one a line.
    std::string BoxText() const
    {
        CQvEUIElement* box = m_pUI->m_tUI.FindElement("message_box");
        std::string text;
        std::vector<CQvEUIElement*> open = {box};
        while (box && !open.empty())
        {
            CQvEUIElement* e = open.back();
            open.pop_back();
            text += std::string(e->m_Caption.c_str()) + "\n";
            for (CQvEUIElement* child : e->m_aChildren)
                open.push_back(child);
        }
        return text;
    }
    // A click on the element's middle, as the user makes it.
    void ClickOn(CQvEUIElement* element)
    {
        ASSERT_NE(element, nullptr);
        const CQvEBox2 box = element->GetAbsBox();
        m_pUI->Click((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f);
        m_pUI->m_tUI.FrameMove(0.0f);
    }
    CQvEUIElement* SaveButton() const
    {
        for (CQvEUIElement* e : m_pEditor->m_aChildren)
            if (e->m_Caption == "Guardar")
                return e;
        return nullptr;
    }
    CQvEUIElement* BoxButton() const
    {
        CQvEUIElement* box = m_pUI->m_tUI.FindElement("message_box");
        return box ? box->FindChild("ok") : nullptr;
    }
    CQvEUIElementScene* Element(const char* name, bool style, const char* parent = "", const char* styleName = "")
    {
        auto* e = static_cast<CQvEUIElementScene*>(m_pScene->CreateObject(m_iElement));
        e->m_bIsStyle = style;
        e->m_ElementName = name;
        e->m_Parent = parent;
        e->m_Style = styleName;
        return e;
    }
    std::vector<std::string> ElementNames() const
    {
        std::vector<std::string> names;
        if (const TQvEDArray<CQvEGenericObject*>* list = m_pScene->GetObjects(m_iElement))
            for (CQvEGenericObject* o : *list)
                names.push_back(static_cast<CQvEUIElementScene*>(o)->m_ElementName.c_str());
        return names;
    }
    // An element block of an object file.
    static std::string Block(const char* name, const char* style = "", bool isStyle = false)
    {
        return std::string("ui_element {\n is_style ") + (isStyle ? "TRUE" : "FALSE") + "\n name \"" + name +
               "\"\n style \"" + style + "\"\n}\n";
    }
    uint32_t CommandCount() const { return CQvEObjectEditor::s_arrCommands.count; }

    std::unique_ptr<CPackageFixture> m_pFiles;
    std::unique_ptr<CQvEScene> m_pScene;
    std::unique_ptr<qvtest::CUIFixture> m_pUI;
    CQvEObjectEditor* m_pEditor = nullptr;
    int m_iElement = -1, m_iBitmap = -1;
};

} // namespace

TEST_F(QvEObjectEditorFilesTest, TheSaveListsTheSceneFirstAndAFailingFileLeavesTheOthersWritten)
{
    const int crate = RegisterPropType("CRATE", 0x1);
    auto make = [&](const char* name, bool modified) {
        CQvEGenericObject* o = m_pScene->CreateObject(crate);
        o->SetName(name);
        o->m_bModified = modified ? 1 : 0;
        return o;
    };
    CQvEGenericObject* good = make("good", true);
    make("idle", false);
    CQvEGenericObject* bad = make("..\\bad", true);
    CQvEGenericObject* blocked = make("blocked", true);
    std::filesystem::create_directories(Dir().Host("CRATEs/blocked.qobj")); // a folder where the file would go
    m_pScene->m_sFileName = Dir().Program("level.qet").c_str();

    ClickOn(SaveButton());
    const std::string confirm = BoxText();
    EXPECT_NE(confirm.find("GUARDAR"), std::string::npos);
    EXPECT_NE(confirm.find("Ficheros que se van a sobreescribir:\n\n" + Dir().Program("level.qet") +
                           "\nCRATEs\\good.qobj\nCRATEs\\..\\bad.qobj\nCRATEs\\blocked.qobj\n"),
              std::string::npos)
        << confirm;
    EXPECT_FALSE(std::filesystem::exists(Dir().Host("level.qet"))) << "nothing is written before OK";

    ClickOn(BoxButton());
    const std::string result = BoxText();
    EXPECT_NE(result.find("ERROR"), std::string::npos) << result;
    EXPECT_NE(result.find("Error al escribir uno o m\xE1s ficheros."), std::string::npos);
    EXPECT_NE(result.find("CRATEs\\..\\bad.qobj"), std::string::npos) << "the refused file is named";
    EXPECT_NE(result.find("CRATEs\\blocked.qobj"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(Dir().Host("level.qet")));
    EXPECT_EQ(Read("CRATEs/good.qobj").rfind("CRATE ", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(Dir().Host("bad.qobj")));
    EXPECT_FALSE(good->m_bModified);
    EXPECT_TRUE(bad->m_bModified) << "what was not written stays modified";
    EXPECT_TRUE(blocked->m_bModified);
}

TEST_F(QvEObjectEditorFilesTest, TheExportWritesTheElementsAndEachRootStyleWithItsOwnStyles)
{
    m_pEditor->m_strFile = Dir().Program("menu.qobj").c_str();
    auto* bitmap = m_pScene->CreateObject(m_iBitmap);
    (void)bitmap;
    Element("button", false);
    Element("A", true);
    Element("B", true);
    Element("C", true, "A");
    EditorExportToQvTool();
    const std::string box = BoxText();
    EXPECT_NE(box.find("HECHO"), std::string::npos) << box;
    EXPECT_NE(box.find("Ahora ejecuta '" + Dir().Program() +
                       "\\copia.bat' para que los cambios tengan efecto en "
                       "el QvTool."),
              std::string::npos)
        << box << "\nnothing is run: the message names the script";

    const std::string elements = Read("menu.qobj");
    EXPECT_EQ(elements.rfind("UI_BITMAP ", 0), 0u) << elements;
    EXPECT_NE(elements.find("\"button\""), std::string::npos);
    EXPECT_EQ(elements.find("\"A\""), std::string::npos) << "styles live in their own files";
    const std::string a = Read("A.qobj");
    const size_t at = a.find("\"A\""), ct = a.find("\"C\"");
    ASSERT_NE(at, std::string::npos) << a;
    ASSERT_NE(ct, std::string::npos) << a;
    EXPECT_LT(at, ct) << "the root style first, then its own";
    EXPECT_EQ(a.find("\"B\""), std::string::npos);
    EXPECT_NE(Read("B.qobj").find("\"B\""), std::string::npos);
    for (const auto& entry : std::filesystem::directory_iterator(Dir().Host()))
        EXPECT_NE(entry.path().extension(), ".tmp") << "every file whole, no temporary left";

    // A root style named out of the folder and a style whose parent is no root style.
    m_pUI->m_tUI.RemoveElement(m_pUI->m_tUI.FindElement("message_box"), true, false);
    Element("..\\evil", true);
    Element("D", true, "nobody");
    EditorExportToQvTool();
    const std::string refused = BoxText();
    EXPECT_NE(refused.find("ERROR"), std::string::npos) << refused;
    EXPECT_NE(refused.find("'..\\evil'"), std::string::npos);
    EXPECT_NE(refused.find("'D'"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Dir().Host("../evil.qobj")));
    EXPECT_FALSE(std::filesystem::exists(Dir().Host("evil.qobj")));

    // With no file opened the export does nothing.
    m_pUI->m_tUI.RemoveElement(m_pUI->m_tUI.FindElement("message_box"), true, false);
    m_pEditor->m_strFile = "";
    EditorExportToQvTool();
    EXPECT_EQ(m_pUI->m_tUI.FindElement("message_box"), nullptr);
}

TEST_F(QvEObjectEditorFilesTest, OpeningAnObjectFileLoadsEachStyleOnceInNameOrder)
{
    Dir().Write("screens/menu.qobj", Block("play", "zeta") + Block("quit", "alfa") + Block("help", "zeta") +
                                         Block("logo") + "UI_BITMAP {\n}\n");
    Dir().Write("screens/zeta.qobj", Block("zeta", "", true) + Block("zeta_small", "", true));
    Dir().Write("screens/alfa.qobj", Block("alfa", "", true));
    Element("old", false);
    CQvEObjectEditor::AddCommand(new CQvEObjectEditorCommandModify(m_pScene->GetObjects(m_iElement)->data[0]));
    ASSERT_EQ(CommandCount(), 1u);

    CQvEUIFileBrowser* browser = CQvEObjectEditor::ShowObjectBrowser();
    ASSERT_TRUE(m_pUI->m_tUI.IsTopLevel(browser));
    EXPECT_TRUE(browser->m_bAllowAboveStart);
    ASSERT_TRUE(browser->EnterFolder("screens"));
    browser->Choose("menu.qobj");
    m_pUI->m_tUI.FrameMove(0.0f);

    const std::vector<std::string> expected = {"play", "quit", "help", "logo", "alfa", "zeta", "zeta_small"};
    EXPECT_EQ(ElementNames(), expected);
    EXPECT_EQ(m_pScene->GetObjects(m_iBitmap)->count, 1u);
    for (CQvEGenericObject* o : *m_pScene->GetObjects(m_iElement))
    {
        auto* e = static_cast<CQvEUIElementScene*>(o);
        EXPECT_EQ(e->m_bIsStyle,
                  e->m_ElementName.StartsWith(CQvEString("alfa")) || e->m_ElementName.StartsWith(CQvEString("zeta")))
            << e->m_ElementName.c_str();
    }
    EXPECT_EQ(CommandCount(), 0u) << "the undo history of the old screen is gone";
    EXPECT_NE(std::string(m_pEditor->m_strFile.c_str()).find("menu.qobj"), std::string::npos);
    EXPECT_FALSE(m_pUI->m_tUI.IsTopLevel(browser));
    // The edited screens stand on the editor's backdrop until the editor closes.
    EXPECT_EQ(QvStrICmp(m_pUI->m_tUI.m_tBackground.GetName(), "ui_editor_background"), 0);
    delete m_pEditor;
    EXPECT_TRUE(m_pUI->m_tUI.m_tBackground.IsEmpty());
}

TEST_F(QvEObjectEditorFilesTest, AMissingOrDamagedFileKeepsTheObjectsAndTheUndoHistory)
{
    CTraceCapture trace;
    Element("kept", false);
    CQvEObjectEditor::AddCommand(new CQvEObjectEditorCommandModify(m_pScene->GetObjects(m_iElement)->data[0]));
    m_pEditor->m_strFile = "before.qobj";
    Dir().Write("broken.qobj", Block("a") + "ui_element {\n name \"b\"\n");
    Dir().Write("stray.qobj", Block("a") + "ui_element\nui_element {\n}\n");
    Dir().Write("level.qet", "CRATE {\n}\n}\n");
    struct SCase
    {
        const char* file;
        bool scene;
        const char* traced;
    } cases[] = {
        {"missing.qobj", false, nullptr},
        {"broken.qobj", false, "l\xEDnea 6: bloque sin cerrar"},
        {"stray.qobj", false, "l\xEDnea 7: tipo sin bloque"},
        {"missing.qet", true, nullptr},
        {"level.qet", true, "l\xEDnea 3: '}' de m\xE1s"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string path = Dir().Program(c.file);
        EXPECT_FALSE(c.scene ? CQvEObjectEditor::OpenScenePath(path.c_str())
                             : CQvEObjectEditor::OpenObjectPath(path.c_str()));
        EXPECT_NE(BoxText().find("No se ha podido abrir el fichero"), std::string::npos);
        m_pUI->m_tUI.RemoveElement(m_pUI->m_tUI.FindElement("message_box"), true, false);
        EXPECT_EQ(ElementNames(), std::vector<std::string>{"kept"});
        EXPECT_EQ(CommandCount(), 1u);
        EXPECT_STREQ(m_pEditor->m_strFile.c_str(), "before.qobj");
        if (!c.traced)
            continue;
        bool found = false;
        for (const std::string& line : LoggedLines(trace))
            found = found || (line.find(c.file) != std::string::npos && line.find(c.traced) != std::string::npos);
        EXPECT_TRUE(found) << "the trace names the file and the line";
    }
}

// "//" comments, as the shipped levels carry them, even with words and braces in them: the level opens.
TEST_F(QvEObjectEditorFilesTest, ALevelWithLineCommentsOpens)
{
    Dir().Write("commented.qet", "// A level { of words\nconsole // a block } follows\n{\n\t// } in a comment\n}\n");
    EXPECT_TRUE(CQvEObjectEditor::OpenScenePath(Dir().Program("commented.qet").c_str()));
    EXPECT_EQ(BoxText(), "");
}
