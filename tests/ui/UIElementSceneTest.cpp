// The interface's scene objects: the elements they build, the rectangle
// and name queries over them, and the rebuild of the screens.
#include <gtest/gtest.h>

#include <string>

#include "scene/QvEScene.h"
#include "scene/SceneFixture.h"
#include "ui/QvEUIElementScene.h"
#include "ui/UITestSupport.h"

namespace {

class UIElementSceneTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        m_iSavedType = CQvEUIElementScene::s_iType;
        CQvEUIElementScene::s_iType =
            RegisterSceneType("UI_ELEMENT", 0, []() -> CQvEGenericObject* { return new CQvEUIElementScene; });
        m_pScene = new CQvEScene;
        m_pSavedScene = CQvEScene::s_pCurrent;
        m_pScene->MakeCurrent();
    }
    void TearDown() override
    {
        delete m_pScene;
        CQvEScene::s_pCurrent = m_pSavedScene;
        CQvEUIElementScene::s_iType = m_iSavedType;
        SceneFixture::TearDown();
    }

    CQvEUIElementScene* Make(const char* name, const char* parent, float x, float y, float w, float h)
    {
        auto* o = static_cast<CQvEUIElementScene*>(m_pScene->CreateObject(CQvEUIElementScene::s_iType));
        o->m_bIsStyle = false;
        o->m_uType = CQvEUIElement::TYPE_PLAIN;
        o->m_ElementName = name;
        o->m_Parent = parent;
        o->m_vPos = CQvEVector2(x, y);
        o->m_vSize = CQvEVector2(w, h);
        return o;
    }

    // A screen with a panel holding a button, another top-level box, and a style.
    void BuildScreen()
    {
        m_pButton = Make("button", "panel", 10.0f, 10.0f, 50.0f, 30.0f);
        m_pButton->m_Style = "A";
        m_pPanel = Make("panel", "screen", 50.0f, 50.0f, 200.0f, 100.0f);
        m_pScreen = Make("screen", "", 100.0f, 100.0f, 400.0f, 300.0f);
        m_pOther = Make("other", "", 1000.0f, 100.0f, 100.0f, 100.0f);
        m_pStyle = Make("A", "", 0.0f, 0.0f, 0.0f, 0.0f);
        m_pStyle->m_bIsStyle = true;
        CQvEUIImage* on = m_pStyle->m_arrImages.AddNew();
        on->Reset("on");
        on->m_tColorFill = CQvEColor(1.0f, 0.0f, 0.0f, 1.0f);
        // The style first, then children before their parents: the tree still forms.
        for (CQvEUIElementScene* o : {m_pStyle, m_pButton, m_pPanel, m_pScreen, m_pOther})
            o->ReInit();
    }

    std::string Collect(const CQvEBox2& rect, CQvEUIElementScene* single)
    {
        TQvEDArray<CQvEUIElementScene*> out;
        CollectUIElementsInRect(rect, single, out);
        std::string names;
        for (uint32_t i = 0; i < out.count; ++i)
            names += std::string(names.empty() ? "" : ",") + out[i]->m_ElementName.c_str();
        return names;
    }

    qvtest::CUIFixture m_tUI;
    CQvEScene* m_pScene = nullptr;
    CQvEScene* m_pSavedScene = nullptr;
    int32_t m_iSavedType = -1;
    CQvEUIElementScene *m_pButton = nullptr, *m_pPanel = nullptr, *m_pScreen = nullptr, *m_pOther = nullptr,
                       *m_pStyle = nullptr;
};

} // namespace

TEST_F(UIElementSceneTest, ObjectsBuildTheirTreeWithTheStyle)
{
    BuildScreen();
    EXPECT_EQ(m_pStyle->GetElement(), nullptr);
    ASSERT_NE(m_pButton->GetElement(), nullptr);
    EXPECT_EQ(m_pButton->GetElement()->m_pParent, m_pPanel->GetElement());
    EXPECT_EQ(m_pPanel->GetElement()->m_pParent, m_pScreen->GetElement());
    EXPECT_TRUE(m_tUI.m_tUI.IsTopLevel(m_pScreen->GetElement()));
    EXPECT_FALSE(m_tUI.m_tUI.IsTopLevel(m_pButton->GetElement()));
    const CQvEBox2 box = m_pButton->GetElement()->GetAbsBox();
    EXPECT_FLOAT_EQ(box.min.x, 160.0f);
    EXPECT_FLOAT_EQ(box.min.y, 160.0f);
    CQvEUIImage* on = m_pButton->GetElement()->GetState("on");
    ASSERT_NE(on, nullptr);
    EXPECT_FLOAT_EQ(on->m_tColorFill.g, 0.0f);
    // Building the parent again keeps the children of other objects.
    m_pPanel->ReInit();
    ASSERT_NE(m_pButton->GetElement(), nullptr);
    EXPECT_EQ(m_pButton->GetElement()->m_pParent, m_pPanel->GetElement());
    // An element deleted elsewhere is simply gone for its object.
    delete m_pOther->GetElement();
    EXPECT_EQ(m_pOther->GetElement(), nullptr);
}

TEST_F(UIElementSceneTest, RectangleCollectsStrictOverlapsAndAPointCyclesDeepestFirst)
{
    BuildScreen();
    struct Case
    {
        CQvEBox2 rect;
        CQvEUIElementScene* single;
        const char* expected;
    };
    const Case cases[] = {
        {CQvEBox2(0.0f, 0.0f, 1920.0f, 1080.0f), nullptr, "button,panel,screen,other"},
        // Touching the screen's right edge and the other box's left edge is no overlap.
        {CQvEBox2(500.0f, 100.0f, 1000.0f, 200.0f), nullptr, ""},
        {CQvEBox2(499.0f, 100.0f, 1001.0f, 200.0f), nullptr, "screen,other"},
        // A point: the deepest first, then each after the one given, round again.
        {CQvEBox2(170.0f, 170.0f, 170.0f, 170.0f), nullptr, "button"},
        {CQvEBox2(170.0f, 170.0f, 170.0f, 170.0f), m_pButton, "panel"},
        {CQvEBox2(170.0f, 170.0f, 170.0f, 170.0f), m_pPanel, "screen"},
        {CQvEBox2(170.0f, 170.0f, 170.0f, 170.0f), m_pScreen, "button"},
        {CQvEBox2(170.0f, 170.0f, 170.0f, 170.0f), m_pOther, "button"},
        // A line without height counts as a point too.
        {CQvEBox2(120.0f, 120.0f, 1050.0f, 120.0f), nullptr, "screen"},
        {CQvEBox2(5.0f, 5.0f, 5.0f, 5.0f), nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Collect(c.rect, c.single), c.expected) << c.rect.min.x << "," << c.rect.min.y;
}

TEST_F(UIElementSceneTest, FindByNameAndRebuildKeepsTheEditorAndTheGuiLayer)
{
    BuildScreen();
    EXPECT_EQ(FindUIElementObject(m_pButton->GetElement()), m_pButton);
    CQvEUIElement stranger(0.0f, 0.0f, 1.0f, 1.0f, "");
    stranger.m_Name = "butto";
    EXPECT_EQ(FindUIElementObject(&stranger), nullptr);
    EXPECT_EQ(FindUIElementObject(nullptr), nullptr);

    auto* junk = new CQvEUIElement(0.0f, 0.0f, 10.0f, 10.0f, "");
    junk->m_Name = "junk";
    auto* gui = new CQvEUIElement(0.0f, 0.0f, 10.0f, 10.0f, "");
    gui->m_Name = "gui_thing";
    gui->SetAttr("layer", "gui");
    auto* editor = new CQvEUIElement(0.0f, 0.0f, 10.0f, 10.0f, "");
    editor->m_Name = "editor";
    for (CQvEUIElement* e : {junk, gui, editor})
        m_tUI.m_tUI.AddElement(e);
    m_tUI.m_tUI.m_pEditorWindow = editor;
    RebuildUIElementScenes();
    EXPECT_EQ(m_tUI.m_tUI.FindElement("junk"), nullptr);
    EXPECT_EQ(m_tUI.m_tUI.FindElement("gui_thing"), gui);
    EXPECT_EQ(m_tUI.m_tUI.FindElement("editor"), editor);
    ASSERT_NE(m_tUI.m_tUI.FindElement("screen"), nullptr);
    EXPECT_EQ(m_tUI.m_tUI.FindElement("screen"), m_pScreen->GetElement());
    EXPECT_EQ(m_pScreen->GetElement()->FindChild("button"), m_pButton->GetElement());
    EXPECT_EQ(Collect(CQvEBox2(170.0f, 170.0f, 170.0f, 170.0f), nullptr), "button");
}
