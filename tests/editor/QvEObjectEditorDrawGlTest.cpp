// The object editor's 3-D aids drawn on OpenGL (surfaceless EGL, software):
// a selected cube pulsing through the program's highlight shader and the
// white outline of a running band selection, against a reference picture.
#include <gtest/gtest.h>

#include <vector>

#include "editor/QvEObjectEditor.h"
#include "render/FrameTestSupport.h"
#include "scene/QvE3DObject.h"
#include "scene/model/QvEModel.h"
#include "ui/UIGlFixture.h"
#include "ui/UITestSupport.h"

using namespace qvtest;

namespace {

class QvEObjectEditorDrawGlTest : public CUIGlTest
{
protected:
    void TearDown() override
    {
        SetModelDataRoot("");
        CQvEModel::PurgeCache(true);
        CUIGlTest::TearDown();
    }
};

} // namespace

TEST_F(QvEObjectEditorDrawGlTest, ASelectedCubePulsesAndTheBandIsOutlined)
{
    for (const char* file : {"Effects/EditorHighlight.qobj", "Shaders/editor_highlight.qobj", "Models/Cube.qom"})
        m_tFiles.Dir().Write(file, ProjectFile(std::string("game/") + file));
    SetModelDataRoot((m_tFiles.Dir().Program() + "\\").c_str());
    SFrameRig frame;
    frame.camera.SetFovAspect(1.0f, 1.0f * kHeight / kWidth);
    frame.camera.SetLookAt(CQvEVector3(3.0f, 3.0f, -4.0f), CQvEVector3(0.0f, 0.0f, 0.0f), CQvEVector3(0, 1, 0));

    CUIFixture ui;
    ui.m_tUI.UpdateScale(kWidth, kHeight);
    ui.m_tUI.m_pDefaultFont = CQvEFont::GetTtf("LatoBold", 16);
    auto* editor = new CQvEObjectEditor;
    ASSERT_FALSE(editor->m_tHighlightShader.IsEmpty()) << "the program's highlight shader loads";
    ASSERT_NE(editor->m_pDiffuseConst, nullptr);
    ASSERT_NE(editor->m_pDotConst, nullptr);
    CQvE3DObject cube;
    cube.SetModel(CQvEModel::Load("Cube.qom", ""));
    ASSERT_FALSE(cube.m_tModel.IsEmpty());
    cube.SetPosition(CQvEVector3(0.0f, 0.0f, 0.0f));
    editor->m_arrSelection.Append(&cube);
    // A band from the upper right to the mouse; the pulse at its brightest (a time of 0).
    editor->m_fBandX = 1300.0f * kWidth / 1920.0f;
    editor->m_fBandY = 200.0f * kHeight / 1080.0f;
    ui.m_tUI.m_vMouse = CQvEVector2(1800.0f, 900.0f);
    editor->m_fPulseTime = 0.0f;

    // The scene, then the interface with the editor's aids before its window.
    auto draw = [&] {
        BeginSceneFrame(*m_tRig.m_pDevice, frame.context, frame.main, *m_pScene, 0xFF202020u);
        EndSceneFrame(frame.context, frame.main);
        ui.m_tUI.Render();
        g_t2DTools.Flush();
        return BackBufferRGBA(*m_tRig.m_pDevice, kWidth, kHeight);
    };
    const std::vector<uint8_t> pixels = draw();
    ASSERT_EQ(pixels.size(), size_t(kWidth) * kHeight * 4);
    // The cube's middle is lit well above the background.
    const uint8_t* centre = &pixels[(size_t(kHeight / 2) * kWidth + kWidth / 2) * 4];
    EXPECT_GT(centre[0], 0x60);
    const size_t off = PixelsOffReference(pixels, kWidth, kHeight, "editor/object_editor_highlight.png");
    EXPECT_LE(off, size_t(kWidth) * kHeight / 100) << "pixels off the reference: " << off;
    // A quarter of a second later the pulse is at its dimmest.
    editor->m_fPulseTime = 0.25f;
    const std::vector<uint8_t> dim = draw();
    const uint8_t* dimCentre = &dim[(size_t(kHeight / 2) * kWidth + kWidth / 2) * 4];
    EXPECT_LT(dimCentre[0] + 0x30, centre[0]);
    EXPECT_GT(dimCentre[0], 0x20) << "still lit above the background";
    editor->m_arrSelection.SetCount(0);
    delete editor;
    cube.ClearHierarchy();
}
