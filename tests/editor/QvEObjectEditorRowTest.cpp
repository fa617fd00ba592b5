// The object editor's property rows for a fixture type with a structure, an
// array, a bool and floats, in the panel and the compact layout: label texts,
// folding with the rows below moving, fold states carried over, the per-frame
// layout's highlight and fold fade, and the wheel.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>

#include "core/QvEDArray.h"
#include "editor/CrateFixture.h"
#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorRow.h"
#include "reflection/QvEPropertyBasic.h"
#include "reflection/QvEPropertyStruct.h"
#include "ui/QvEFont.h"
#include "ui/QvEUIButton.h"
#include "ui/QvEUIFrame.h"
#include "ui/QvEUILabel.h"
#include "ui/UITestSupport.h"

namespace {

class QvEObjectEditorRowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pUI = std::make_unique<qvtest::CUIFixture>();
        m_pCrate = qvtest::MakeCrate(m_tValue);
        m_pEditor = new CQvEObjectEditor;
    }
    void TearDown() override
    {
        delete m_pEditor;
        m_pUI.reset();
        CQvEProperty::DestroyOwned();
    }
    // The root row of the crate in the editor's property frame, built as the selection refresh builds it.
    CQvEObjectEditorRow* Root(float& y, bool compact = false)
    {
        CQvEPropertyId id;
        id.SetName("crate");
        id.m_pProperty = m_pCrate;
        float x = 0.0f;
        auto* row = new CQvEObjectEditorRow(m_tValue, id, true, false, compact, x, y, 320.0f, m_pCrate, nullptr);
        m_pEditor->m_pPropertyFrame->AddElement(row);
        m_pEditor->m_arrRows.Append(row);
        return row;
    }

    std::unique_ptr<qvtest::CUIFixture> m_pUI;
    CQvEPropertyStruct* m_pCrate = nullptr;
    CQvEPropertyValue m_tValue;
    CQvEObjectEditor* m_pEditor = nullptr;
};

} // namespace

TEST_F(QvEObjectEditorRowTest, APanelRowHoldsItsPartsAndFoldingMovesTheRowsBelow)
{
    float y = 0.0f;
    CQvEObjectEditorRow* crate = Root(y);
    CQvEObjectEditorRow* below = Root(y);
    EXPECT_FLOAT_EQ(crate->m_fHeight, 20.0f);
    EXPECT_FLOAT_EQ(below->m_vPos.y, 20.0f);
    ASSERT_EQ(crate->m_arrChildren.count, 5u) << "the panel layout shows every field";
    ASSERT_NE(crate->m_pFoldButton, nullptr);
    EXPECT_TRUE(crate->m_pFoldButton->m_bVisible);
    EXPECT_STREQ(crate->m_pFoldButton->m_Caption.c_str(), "+");
    CQvEObjectEditorRow* inner = crate->m_arrChildren[2];
    CQvEObjectEditorRow* deep = inner->m_arrChildren[2];
    EXPECT_EQ(crate->m_arrChildren[0]->m_pFoldButton, nullptr) << "a leaf has no fold button";
    EXPECT_FALSE(inner->m_bVisible) << "child rows start hidden";
    ASSERT_EQ(crate->m_arrChildren[4]->m_arrChildren.count, 4u);
    // The fourth element, "3 <element>", shows its number from 1.
    EXPECT_EQ(std::string(crate->m_arrChildren[4]->m_arrChildren[3]->m_pLabel->m_Caption.c_str()),
              "4: " + std::string(CQvEPropertyFloat::Instance()->GetName()))
        << crate->m_arrChildren[4]->m_arrChildren[3]->m_tId.m_szName;
    // Every row has a path; the child's path runs through its parent.
    const auto& path = m_pEditor->m_arrPropertyPaths[static_cast<uint32_t>(deep->m_iPathIndex)];
    ASSERT_EQ(path.count, 3u);
    EXPECT_STRCASEEQ(path[0].m_szName, "crate");
    EXPECT_STRCASEEQ(path[2].m_szName, "deep");

    CQvEObjectEditorRow::SetFolded(crate, true);
    EXPECT_TRUE(inner->m_bVisible && inner->m_bEnabled);
    EXPECT_STREQ(crate->m_pFoldButton->m_Caption.c_str(), "-");
    EXPECT_FLOAT_EQ(below->m_vPos.y, 20.0f + 5 * 20.0f);
    CQvEObjectEditorRow::SetFolded(inner, true);
    CQvEObjectEditorRow::SetFolded(deep, true);
    EXPECT_FLOAT_EQ(below->m_vPos.y, 20.0f + 11 * 20.0f);
    EXPECT_FLOAT_EQ(crate->m_arrChildren[3]->m_vPos.y, inner->m_vPos.y + 20.0f + 6 * 20.0f)
        << "the rows after the opened one move with it";
    // Closing counts every shown descendant.
    CQvEObjectEditorRow::SetFolded(crate, false);
    EXPECT_FLOAT_EQ(below->m_vPos.y, 20.0f);
    EXPECT_FALSE(deep->m_arrChildren[0]->m_bVisible);
    CQvEObjectEditorRow::SetFolded(crate, false);
    EXPECT_FLOAT_EQ(below->m_vPos.y, 20.0f) << "closing a closed row does nothing";
}

TEST_F(QvEObjectEditorRowTest, FoldStatesCarryOverToTheSameRowsOfANewSelection)
{
    float y = 0.0f;
    CQvEObjectEditorRow* old = Root(y);
    CQvEObjectEditorRow::SetFolded(old, true);
    CQvEObjectEditorRow::SetFolded(old->m_arrChildren[2], true);
    TQvEDArray<CQvEObjectEditorRow*> before, after;
    before.Append(old);
    after.Append(Root(y));
    EXPECT_TRUE(CQvEObjectEditorRow::SameLayout(after, before));
    CQvEObjectEditorRow::CopyFoldStates(after, before);
    EXPECT_TRUE(after[0]->m_bExpanded);
    EXPECT_TRUE(after[0]->m_arrChildren[2]->m_bExpanded);
    EXPECT_FALSE(after[0]->m_arrChildren[2]->m_arrChildren[2]->m_bExpanded);
    TQvEDArray<CQvEObjectEditorRow*> other;
    other.Append(after[0]->m_arrChildren[2]);
    EXPECT_FALSE(CQvEObjectEditorRow::SameLayout(other, before));
    CQvEObjectEditorRow::SetFoldedAll(after, false);
    EXPECT_FALSE(after[0]->m_bExpanded || after[0]->m_arrChildren[2]->m_bExpanded);
}

TEST_F(QvEObjectEditorRowTest, ALabelTooWideShowsItsEndAndTheWholeTextAsTip)
{
    qvtest::CGameFolder game;
    float y = 0.0f;
    CQvEObjectEditorRow* crate = Root(y);
    CQvEObjectEditorRow* weight = crate->m_arrChildren[0];
    CQvEFont* font = CQvEFont::GetTtf("LatoRegular", 40);
    ASSERT_NE(font, nullptr);
    weight->m_pLabel->m_pFont = font;
    const std::string name(40, 'W');
    weight->m_tId.SetName((name + "end").c_str());
    weight->UpdateFromValue(m_tValue.GetChild(0));
    const std::string caption = weight->m_pLabel->m_Caption.c_str();
    ASSERT_EQ(caption.rfind("...", 0), 0u) << caption;
    EXPECT_EQ(caption.substr(caption.size() - 3), "end");
    EXPECT_LE(font->GetTextWidth(caption.c_str()), weight->m_pLabel->m_fWidth);
    EXPECT_STREQ(weight->m_pLabel->m_sToolTip.c_str(), (name + "end").c_str());
}

TEST_F(QvEObjectEditorRowTest, CompactRowsLeaveOutHiddenFieldsFadeAndScrollWithTheWheel)
{
    m_pEditor->SetMode(1);
    float y = 0.0f;
    CQvEObjectEditorRow* crate = Root(y, true);
    EXPECT_FLOAT_EQ(crate->m_fHeight, 25.0f) << "a structure's row is a header";
    EXPECT_EQ(crate->m_arrChildren.count, 4u) << "the hidden field gets no row";
    EXPECT_FALSE(crate->m_pFoldButton->m_bVisible);
    const uint32_t paths = m_pEditor->m_arrPropertyPaths.count;
    EXPECT_GT(paths, CQvEObjectEditorRow::CountAll(m_pEditor->m_arrRows)) << "but keeps its path";

    // A leaf's fold alpha runs to 1; the highlight falls to 0 in ten frames once the mouse is away.
    CQvEObjectEditorRow* weight = crate->m_arrChildren[0];
    weight->m_fHighlight = 1.0f;
    const CQvEBox2 clip(CQvEVector2(-1e6f, -1e6f), CQvEVector2(1e6f, 1e6f));
    for (int frame = 0; frame < 10; ++frame)
    {
        float cursor = 0.0f;
        crate->FrameLayout(0.0f, cursor, 1.0f, clip);
    }
    EXPECT_FLOAT_EQ(weight->m_fHighlight, 0.0f);
    EXPECT_GT(weight->m_fFoldAlpha, 0.99f);
    EXPECT_LT(crate->m_fFoldAlpha, 0.01f) << "a closed row's parts fade out";

    m_pUI->m_tUI.OnMouseWheel(120);
    crate->FireEvent(CQvEUIElement::OnMouseWheelOnMe);
    EXPECT_FLOAT_EQ(m_pEditor->m_fScrollTarget, -75.0f);
    m_pEditor->SetMode(0);
    m_pUI->m_tUI.OnMouseWheel(120);
    crate->FireEvent(CQvEUIElement::OnMouseWheelOnMe);
    EXPECT_FLOAT_EQ(m_pEditor->m_fScrollTarget, -75.0f) << "the panel layout does not scroll by the wheel";
}
