// The interface elements' editor buttons, pressed with the mouse in the open
// editor's rows: what each changes, its one undo step, and what a press does
// with nothing fit for it selected.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/QvECase.h"
#include "editor/QvEEditorButtonActions.h"
#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorCommand.h"
#include "editor/QvEObjectEditorRow.h"
#include "registry/RegistrySupport.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "ui/QvEUIBitmapScene.h"
#include "ui/QvEUIElementScene.h"
#include "ui/QvEUIFrame.h"
#include "ui/QvEUIImageLookup.h"
#include "ui/UITestSupport.h"

namespace {

class QvEEditorButtonActionsTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
        m_pUI = std::make_unique<qvtest::CUIFixture>();
        m_iElement = CQvEScene::FindTypeByName("UI_ELEMENT");
        m_iBitmap = CQvEScene::FindTypeByName("UI_BITMAP");
        ASSERT_GE(m_iElement, 0);
        ASSERT_GE(m_iBitmap, 0);
        CQvEObjectEditor::ClearCommands();
        m_pSavedLookup = g_pfnQvEUIFindImage;
        // One loaded image of the atlas, known by name only.
        g_pfnQvEUIFindImage = [](const char* name, SQvEUINamedImage& out) {
            if (std::strcmp(name, "atlas_panel") != 0)
                return false;
            out.m_fWidth = 300.0f;
            out.m_fHeight = 120.0f;
            return true;
        };
    }
    void TearDown() override
    {
        if (CQvEObjectEditor::s_pCurrent)
            delete CQvEObjectEditor::s_pCurrent;
        g_pfnQvEUIFindImage = m_pSavedLookup;
        CQvEObjectEditor::ClearCommands();
        CQvEObjectEditor::s_arrHistory.Free();
        CQvEObjectEditor::s_uHistoryPos = 0;
        CQvEObjectEditor::s_tLastSelected = {};
        CQvEObjectEditor::s_pLastSelected = nullptr;
        m_pScene.reset();
        CQvEScene::s_pCurrent = nullptr;
        m_pUI.reset();
        g_tSceneCommon.Clear();
        RegistryTest::TearDown();
    }

    CQvEUIElementScene* Element(const char* name, CQvEVector2 size = {0.0f, 0.0f}, const char* parent = "")
    {
        auto* e = static_cast<CQvEUIElementScene*>(m_pScene->CreateObject(m_iElement));
        e->m_bIsStyle = false;
        e->m_ElementName = name;
        e->m_Parent = parent;
        e->m_vSize = size;
        return e;
    }
    static void AddImage(CQvEUIElementScene* e, const char* name, const char* bitmap)
    {
        e->m_arrImages.SetCount(e->m_arrImages.count + 1);
        CQvEUIImage& image = e->m_arrImages[e->m_arrImages.count - 1];
        image.m_Name = name;
        image.m_Bitmap = bitmap;
    }
    CQvEUIBitmapScene* Bitmap(const char* name, CQvEVector2 size = {0.0f, 0.0f})
    {
        auto* b = static_cast<CQvEUIBitmapScene*>(m_pScene->CreateObject(m_iBitmap));
        b->m_tBitmap.m_Name = name;
        b->m_vTexSize = size;
        return b;
    }
    // The editor open on the object alone, every row unfolded.
    CQvEObjectEditor* Edit(CQvEGenericObject* object)
    {
        if (!CQvEObjectEditor::s_pCurrent)
            new CQvEObjectEditor;
        CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
        if (object)
            editor->SelectOnly(object);
        else
            editor->ClearSelection();
        m_pUI->m_tUI.FrameMove(0.0f);
        CQvEObjectEditorRow::SetFoldedAll(editor->m_arrRows, true);
        return editor;
    }
    // The row control of the button whose path ends in the field (under the
    // array element of that number, when one is given).
    CQvEUIElement* ButtonOf(const char* field, int element = -1) const
    {
        CQvEObjectEditor* editor = CQvEObjectEditor::s_pCurrent;
        std::vector<CQvEUIElement*> open = {editor->m_pPropertyFrame};
        while (!open.empty())
        {
            CQvEUIElement* e = open.back();
            open.pop_back();
            for (CQvEUIElement* child : e->m_aChildren)
                open.push_back(child);
            const CQvEUIElement::SAttr* attr = e->GetAttr("path");
            if (!attr || attr->m_iValue < 0 || attr->m_iValue >= int64_t(editor->m_arrPropertyPaths.count))
                continue;
            const TQvEDArray<CQvEPropertyId>& path = editor->m_arrPropertyPaths[uint32_t(attr->m_iValue)];
            if (!path.count || QvStrICmp(path[path.count - 1].m_szName, field) != 0)
                continue;
            const std::string number = std::to_string(element) + " ";
            if (element >= 0 &&
                (path.count < 2 || std::strncmp(path[path.count - 2].m_szName, number.c_str(), number.size()) != 0))
                continue;
            return e;
        }
        return nullptr;
    }
    // The user brings the button into the panel's view by clicking along
    // its scroll bar's track, then clicks the button's middle.
    void Press(const char* field, int element = -1)
    {
        CQvEUIElement* button = ButtonOf(field, element);
        ASSERT_NE(button, nullptr) << field;
        CQvEUIFrame* frame = CQvEObjectEditor::s_pCurrent->m_pPropertyFrame;
        const auto inView = [&] {
            const CQvEBox2 view = frame->GetAbsBox(), box = button->GetAbsBox();
            return box.min.y >= view.min.y && box.max.y <= view.max.y;
        };
        for (int i = 0; i <= 20 && !inView(); ++i)
        {
            CQvEUIElement* bar = frame->GetScrollBar(true);
            ASSERT_NE(bar, nullptr) << "the button lies out of view and the panel cannot scroll";
            const CQvEBox2 track = bar->GetAbsBox();
            m_pUI->Click((track.min.x + track.max.x) * 0.5f, track.min.y + (track.max.y - track.min.y) * i / 20.0f);
        }
        ASSERT_TRUE(inView()) << field;
        const CQvEBox2 box = button->GetAbsBox();
        m_pUI->Click((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f);
    }
    std::string BoxText() const
    {
        CQvEUIElement* box = m_pUI->m_tUI.FindElement("message_box");
        std::string text;
        std::vector<CQvEUIElement*> open;
        if (box)
            open.push_back(box);
        while (!open.empty())
        {
            CQvEUIElement* e = open.back();
            open.pop_back();
            text += std::string(e->m_Caption.c_str()) + "\n";
            for (CQvEUIElement* child : e->m_aChildren)
                open.push_back(child);
        }
        return text;
    }
    void CloseBox()
    {
        if (CQvEUIElement* box = m_pUI->m_tUI.FindElement("message_box"))
            m_pUI->m_tUI.RemoveElement(box, true, false);
        m_pUI->m_tUI.FrameMove(0.0f);
    }
    static uint32_t Steps() { return CQvEObjectEditor::s_uCommandPos; }
    uint32_t Count(int type) const
    {
        const TQvEDArray<CQvEGenericObject*>* list = m_pScene->GetObjects(type);
        return list ? list->count : 0;
    }
    static std::vector<CQvEGenericObject*> Selection()
    {
        const TQvEDArray<CQvEGenericObject*>& s = CQvEObjectEditor::s_pCurrent->m_arrSelection;
        return std::vector<CQvEGenericObject*>(s.begin(), s.end());
    }

    std::unique_ptr<CQvEScene> m_pScene;
    std::unique_ptr<qvtest::CUIFixture> m_pUI;
    int m_iElement = -1, m_iBitmap = -1;
    PFNQvEUIFindImage m_pSavedLookup = nullptr;
};

} // namespace

TEST_F(QvEEditorButtonActionsTest, FitToBitmapTakesTheShownBitmapsSizeAsOneUndoStep)
{
    Bitmap("frame", CQvEVector2(64.0f, 32.0f));
    struct Case
    {
        const char* what;
        std::vector<std::pair<const char*, const char*>> images; // name, bitmap
        const char* style;
        CQvEVector2 expected;
    };
    const Case cases[] = {
        {"the on image's bitmap object", {{"over", "atlas_panel"}, {"on", "frame"}}, "", {64.0f, 32.0f}},
        {"another image's, a loaded image", {{"over", "atlas_panel"}}, "", {300.0f, 120.0f}},
        {"the style's", {}, "look", {64.0f, 32.0f}},
    };
    CQvEUIElementScene* look = Element("look");
    look->m_bIsStyle = true;
    AddImage(look, "on", "frame");
    for (const Case& c : cases)
    {
        CQvEUIElementScene* e = Element("panel", CQvEVector2(10.0f, 10.0f));
        e->m_Style = c.style;
        for (const auto& [name, bitmap] : c.images)
            AddImage(e, name, bitmap);
        Edit(e);
        const uint32_t before = Steps();
        Press("fit_to_bitmap");
        EXPECT_FLOAT_EQ(e->m_vSize.x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(e->m_vSize.y, c.expected.y) << c.what;
        EXPECT_EQ(Steps(), before + 1) << c.what;
        EXPECT_TRUE(e->m_bModified) << "marked for the save";
        CQvEObjectEditor::Undo();
        EXPECT_FLOAT_EQ(e->m_vSize.x, 10.0f) << c.what;
        CQvEObjectEditor::Redo();
        EXPECT_FLOAT_EQ(e->m_vSize.x, c.expected.x) << c.what;
    }
}

TEST_F(QvEEditorButtonActionsTest, FitToBitmapWithoutAKnownBitmapSaysSoAndChangesNothing)
{
    CQvEUIElementScene* e = Element("panel", CQvEVector2(10.0f, 20.0f));
    AddImage(e, "on", "nowhere");
    Edit(e);
    Press("fit_to_bitmap");
    EXPECT_FLOAT_EQ(e->m_vSize.x, 10.0f);
    EXPECT_EQ(Steps(), 0u) << "no empty undo step";
    EXPECT_NE(BoxText().find("'panel'"), std::string::npos) << BoxText();
}

TEST_F(QvEEditorButtonActionsTest, FitToElementGivesTheBitmapTheSizeOfTheElementThatShowsIt)
{
    CQvEUIBitmapScene* used = Bitmap("frame", CQvEVector2(8.0f, 8.0f));
    CQvEUIBitmapScene* unused = Bitmap("spare", CQvEVector2(8.0f, 8.0f));
    CQvEUIElementScene* style = Element("look", CQvEVector2(999.0f, 999.0f));
    style->m_bIsStyle = true;
    AddImage(style, "on", "frame");
    CQvEUIElementScene* empty = Element("empty");
    AddImage(empty, "on", "frame");
    CQvEUIElementScene* panel = Element("panel", CQvEVector2(200.0f, 50.0f));
    AddImage(panel, "on", "frame");
    Edit(used);
    Press("fit_to_element");
    EXPECT_FLOAT_EQ(used->m_vTexSize.x, 200.0f) << "an element with a size before a style";
    EXPECT_FLOAT_EQ(used->m_vTexSize.y, 50.0f);
    ASSERT_EQ(Steps(), 1u);
    CQvEObjectEditor::Undo();
    EXPECT_FLOAT_EQ(used->m_vTexSize.x, 8.0f);

    Edit(unused);
    Press("fit_to_element");
    EXPECT_FLOAT_EQ(unused->m_vTexSize.x, 8.0f);
    EXPECT_NE(BoxText().find("'spare'"), std::string::npos) << "no element shows it: " << BoxText();
}

TEST_F(QvEEditorButtonActionsTest, CreateStyleMakesARootStyleOfTheElementsLookThatTheElementNames)
{
    Element("panel_style"); // the plain name is taken
    CQvEUIElementScene* e = Element("panel", CQvEVector2(40.0f, 30.0f), "screen");
    e->m_Font = "Arial";
    e->m_fTextScale = 0.5f;
    e->m_uTextGravityH = 48;
    AddImage(e, "on", "frame");
    AddImage(e, "over", "atlas_panel");
    Edit(e);
    const uint32_t elements = Count(m_iElement);
    Press("create_style");
    ASSERT_EQ(Count(m_iElement), elements + 1);
    const auto* style = static_cast<CQvEUIElementScene*>((*m_pScene->GetObjects(m_iElement))[elements]);
    EXPECT_TRUE(style->m_bIsStyle);
    EXPECT_EQ(std::string(style->m_ElementName.c_str()), "panel_style2");
    EXPECT_TRUE(style->m_Parent.IsEmpty()) << "a root style, written to a file of its own";
    EXPECT_EQ(std::string(style->m_Font.c_str()), "Arial");
    EXPECT_FLOAT_EQ(style->m_fTextScale, 0.5f);
    EXPECT_EQ(style->m_uTextGravityH, 48u);
    ASSERT_EQ(style->m_arrImages.count, 2u);
    EXPECT_EQ(std::string(style->m_arrImages[1].m_Bitmap.c_str()), "atlas_panel");
    EXPECT_EQ(std::string(e->m_Style.c_str()), "panel_style2");
    EXPECT_EQ(std::string(e->m_Parent.c_str()), "screen") << "the element keeps its place";
    EXPECT_EQ(Steps(), 1u) << "one undo step";

    CQvEObjectEditor::Undo();
    EXPECT_EQ(Count(m_iElement), elements);
    EXPECT_TRUE(e->m_Style.IsEmpty());
    CQvEObjectEditor::Redo();
    ASSERT_EQ(Count(m_iElement), elements + 1);
    style = static_cast<CQvEUIElementScene*>((*m_pScene->GetObjects(m_iElement))[elements]);
    EXPECT_EQ(std::string(style->m_ElementName.c_str()), "panel_style2");
    EXPECT_TRUE(style->m_bIsStyle);
    EXPECT_EQ(std::string(e->m_Style.c_str()), "panel_style2");
}

TEST_F(QvEEditorButtonActionsTest, CreateStyleOfAStyleIsRefused)
{
    CQvEUIElementScene* look = Element("look");
    look->m_bIsStyle = true;
    Edit(look);
    const uint32_t elements = Count(m_iElement);
    Press("create_style");
    EXPECT_EQ(Count(m_iElement), elements);
    EXPECT_EQ(Steps(), 0u);
    EXPECT_NE(BoxText().find("'look'"), std::string::npos) << BoxText();
}

TEST_F(QvEEditorButtonActionsTest, SelectParentSelectsTheParentElementOrSaysThereIsNone)
{
    CQvEUIElementScene* screen = Element("screen");
    CQvEUIElementScene* panel = Element("panel", CQvEVector2(0.0f, 0.0f), "screen");
    Element("lost", CQvEVector2(0.0f, 0.0f), "nobody");
    Edit(panel);
    Press("show_ui_hierarchy");
    EXPECT_EQ(Selection(), std::vector<CQvEGenericObject*>{screen});
    EXPECT_EQ(Steps(), 0u) << "a selection is no undo step";
    EXPECT_TRUE(BoxText().empty()) << BoxText();

    Press("show_ui_hierarchy");
    EXPECT_EQ(Selection(), std::vector<CQvEGenericObject*>{screen}) << "the top element stays selected";
    EXPECT_NE(BoxText().find("'screen'"), std::string::npos) << BoxText();
}

TEST_F(QvEEditorButtonActionsTest, ShowThisShowsThePressedImageInEveryStateOfTheLiveElement)
{
    CQvEUIElementScene* e = Element("panel", CQvEVector2(100.0f, 40.0f));
    AddImage(e, "on", "");
    AddImage(e, "over", "");
    AddImage(e, "pressed", "");
    e->ReInit();
    CQvEUIElement* live = e->GetElement();
    ASSERT_NE(live, nullptr);
    Edit(e);
    const TQvEDArray<CQvEUIImage> images = e->m_arrImages;
    Press("show_this", 2);
    ASSERT_LT(live->m_uOnImage, live->m_arrImages.count);
    EXPECT_EQ(std::string(live->m_arrImages[live->m_uOnImage].m_Name.c_str()), "pressed");
    EXPECT_EQ(live->m_uOverImage, live->m_uOnImage);
    EXPECT_EQ(live->m_uOffImage, live->m_uOnImage);
    EXPECT_EQ(Steps(), 0u) << "a look only: the object is not changed";
    ASSERT_EQ(e->m_arrImages.count, images.count);
    EXPECT_FALSE(e->m_bModified);

    Press("show_this", 0);
    EXPECT_EQ(std::string(live->m_arrImages[live->m_uOnImage].m_Name.c_str()), "on");
}

TEST_F(QvEEditorButtonActionsTest, GoToBitmapSelectsTheBitmapObjectOfThePressedImage)
{
    CQvEUIBitmapScene* frame = Bitmap("frame");
    Bitmap("other");
    CQvEUIElementScene* e = Element("panel");
    AddImage(e, "on", "other");
    AddImage(e, "over", "frame");
    AddImage(e, "off", "atlas_panel");
    Edit(e);
    Press("go_to_bitmap", 1);
    EXPECT_EQ(Selection(), std::vector<CQvEGenericObject*>{frame});

    Edit(e);
    Press("go_to_bitmap", 2);
    EXPECT_EQ(Selection(), std::vector<CQvEGenericObject*>{e}) << "a loaded image has no object to go to";
    EXPECT_NE(BoxText().find("'atlas_panel'"), std::string::npos) << BoxText();
}

TEST_F(QvEEditorButtonActionsTest, ButtonsRunWithoutAFittingSelectionChangeNothing)
{
    // The commands as the registry stores them, run with no editor, with
    // nothing selected and with an object of the other type selected.
    CQvEUIBitmapScene* bitmap = Bitmap("frame", CQvEVector2(64.0f, 32.0f));
    CQvEUIElementScene* e = Element("panel", CQvEVector2(10.0f, 10.0f), "screen");
    Element("screen");
    AddImage(e, "on", "frame");
    struct Case
    {
        const char* name;
        void (*command)();
        CQvEGenericObject* wrong;
    };
    const Case cases[] = {
        {"fit_to_element", &EditorFitToElement, e},   {"fit_to_bitmap", &EditorFitToBitmap, bitmap},
        {"create_style", &EditorCreateStyle, bitmap}, {"show_ui_hierarchy", &EditorShowUIHierarchy, bitmap},
        {"show_this", &EditorShowThisImage, e},       {"go_to_bitmap", &EditorGoToBitmap, e},
    };
    const uint32_t elements = Count(m_iElement);
    for (const Case& c : cases)
    {
        c.command();
        Edit(nullptr);
        c.command();
        EXPECT_TRUE(Selection().empty()) << c.name;
        Edit(c.wrong);
        c.command();
        EXPECT_EQ(Selection(), std::vector<CQvEGenericObject*>{c.wrong}) << c.name;
        delete CQvEObjectEditor::s_pCurrent;
    }
    EXPECT_FLOAT_EQ(e->m_vSize.x, 10.0f);
    EXPECT_FLOAT_EQ(bitmap->m_vTexSize.x, 64.0f);
    EXPECT_TRUE(e->m_Style.IsEmpty());
    EXPECT_EQ(Count(m_iElement), elements);
    EXPECT_EQ(Steps(), 0u);
    EXPECT_TRUE(BoxText().empty()) << "nothing to say about nothing: " << BoxText();
}
