// The curve and colour-function editors: they work on copies, keep points
// and keys in order, and report every change.
#include <gtest/gtest.h>

#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIFunctionEditor.h"

namespace {

void CountChange(CQvEUIElement*, void* userData) { ++*static_cast<int*>(userData); }

} // namespace

TEST(UIFunctionEditorTest, DraggingAPointChangesTheCopyInOrder)
{
    qvtest::CUIFixture ui;
    TQvEDArray<CQvEVector2> curve;
    curve.Append(CQvEVector2(0.0f, 0.0f));
    curve.Append(CQvEVector2(0.5f, 1.0f));
    curve.Append(CQvEVector2(1.0f, 0.0f));
    auto* editor = new CQvEUIFunctionEditor(curve);
    int changes = 0;
    editor->SetCallbackSlot(CQvEUIElement::OnChangeValue, &CountChange, &changes);
    // Drag the middle point to the right and down, past its right neighbour.
    const CQvEVector2 from = editor->ToScreen(curve[1]);
    const CQvEVector2 to = editor->ToScreen(CQvEVector2(2.0f, 0.25f));
    ui.MoveTo(from.x, from.y);
    ui.m_tUI.OnMouseButton(0, true);
    ui.MoveTo(to.x, to.y);
    ui.m_tUI.OnMouseButton(0, false);
    ui.m_tUI.FrameMove(0.0f);
    EXPECT_GE(changes, 1);
    EXPECT_FLOAT_EQ(editor->m_arrCurve[1].x, 1.0f);
    EXPECT_NEAR(editor->m_arrCurve[1].y, 0.25f, 1e-3f);
    // The caller's curve is untouched.
    EXPECT_FLOAT_EQ(curve[1].y, 1.0f);
    // Points are added in x order and never fewer than two remain.
    EXPECT_EQ(editor->AddPoint(CQvEVector2(0.25f, 0.5f)), 1u);
    EXPECT_TRUE(editor->RemovePoint(0));
    EXPECT_TRUE(editor->RemovePoint(0));
    EXPECT_FALSE(editor->RemovePoint(0));
    EXPECT_EQ(editor->m_arrCurve.count, 2u);
}

TEST(UIFunctionEditorColourTest, FieldsEditTheSelectedKeyOfTheCopy)
{
    qvtest::CUIFixture ui;
    CQvEColorFunction function;
    function.SetConstantColor(CQvEColor(1.0f, 0.0f, 0.0f, 1.0f));
    auto* editor = new CQvEUIColorFunctionEditor(function);
    int changes = 0;
    editor->SetCallbackSlot(CQvEUIElement::OnChangeValue, &CountChange, &changes);
    editor->SelectKey(1);
    editor->m_aFields[2]->SetValue(0.5f, true);
    EXPECT_FLOAT_EQ(editor->m_tFunction.m_arrColors[1].m_tColor.g, 0.5f);
    EXPECT_FLOAT_EQ(function.m_arrColors[1].m_tColor.g, 0.0f);
    // A key's time stays between its neighbours'.
    editor->SelectKey(0);
    editor->m_aFields[0]->SetValue(0.9f, true);
    editor->AddKey();
    EXPECT_EQ(editor->m_tFunction.m_arrColors.count, 3u);
    EXPECT_EQ(editor->GetSelectedKey(), 1u);
    EXPECT_LE(editor->m_tFunction.m_arrColors[0].m_fTime, editor->m_tFunction.m_arrColors[1].m_fTime);
    EXPECT_LE(editor->m_tFunction.m_arrColors[1].m_fTime, editor->m_tFunction.m_arrColors[2].m_fTime);
    EXPECT_TRUE(editor->RemoveKey());
    EXPECT_TRUE(editor->RemoveKey());
    EXPECT_FALSE(editor->RemoveKey());
    EXPECT_EQ(changes, 5);
}
