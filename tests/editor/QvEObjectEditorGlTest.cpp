// The object editor's window drawn on OpenGL (surfaceless EGL, software) in
// its panel layout, with the open rows of a fixture object: its captions, the
// lists and the rows checked by what is drawn and against a reference picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/CrateFixture.h"
#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorRow.h"
#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/RenderTestSupport.h"
#include "render/ShaderSceneSupport.h"
#include "support/FileFixtures.h"
#include "ui/QvEFont.h"
#include "ui/QvEUIFrame.h"
#include "ui/UIGlFixture.h"
#include "ui/UIGlSupport.h"
#include "ui/UITestSupport.h"

using namespace plat;
using namespace qvtest;

namespace {

class QvEObjectEditorGlTest : public CUIGlTest
{
};

} // namespace

TEST_F(QvEObjectEditorGlTest, ThePanelShowsItsListsAndTheOpenRowsOfTheSelection)
{
    CUIFixture ui;
    ui.m_tUI.UpdateScale(kWidth, kHeight);
    ui.m_tUI.m_pDefaultFont = CQvEFont::GetTtf("LatoBold", 16);
    ASSERT_NE(ui.m_tUI.m_pDefaultFont, nullptr);
    CQvEPropertyValue value;
    CQvEPropertyStruct* crate = MakeCrate(value);
    auto* editor = new CQvEObjectEditor;
    CQvEPropertyId id;
    id.SetName("crate");
    id.m_pProperty = crate;
    float x = 0.0f, y = 0.0f;
    auto* row = new CQvEObjectEditorRow(value, id, true, false, false, x, y, 310.0f, crate, nullptr);
    editor->m_pPropertyFrame->AddElement(row);
    editor->m_arrRows.Append(row);
    CQvEObjectEditorRow::SetFolded(row, true);
    CQvEObjectEditorRow::SetFolded(row->m_arrChildren[2], true);

    ui.m_tUI.m_vMouse = CQvEVector2(1900.0f, 1000.0f);
    ui.m_tUI.FrameMove(0.0f);
    m_tRig->Clear(0xFF000000u);
    CDrawnTexts::Clear();
    ui.m_tUI.Render();
    const std::vector<uint8_t> pixels = BackBufferRGBA(*m_tRig.m_pDevice, kWidth, kHeight);
    ASSERT_EQ(pixels.size(), size_t(kWidth) * kHeight * 4);

    for (const char* text :
         {"EDITOR", "AYUDA", "TIPOS:", "OBJETOS:", "Guardar", "crate", "WEIGHT", "INNER", "DEEP", "LIST", "-"})
        EXPECT_TRUE(CDrawnTexts::Has(text)) << text;
    EXPECT_FALSE(CDrawnTexts::Has("X")) << "the closed structure's parts are not drawn";
    const size_t off = PixelsOffReference(pixels, kWidth, kHeight, "editor/object_editor_panel.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << "pixels off the reference: " << off;
    delete editor;
    // The shaders the drawing made (the glyphs', the 2-D tools') describe their blocks with descriptors that
    // go with the owned ones: they go first.
    CQvEFont::ReleaseTtf();
    g_t2DTools.m_tShader = CQvEShader();
    g_tSceneCommon.Clear();
    CQvEProperty::DestroyOwned();
}
