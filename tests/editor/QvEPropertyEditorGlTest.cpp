// The editor's aids for a yaw and a closed path drawn on OpenGL from above
// with the game's own shaders and textures: the ring round the object with
// its facing handle, and the path's ribbon, markers and drop line, against a
// reference picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "reflection/QvEPropertyEditor.h"
#include "render/FrameTestSupport.h"
#include "render/RenderTestSupport.h"
#include "scene/QvEScene.h"
#include "scene/SceneFixture.h"
#include "scene/model/QvEModel.h"

namespace {

constexpr UINT kAidsWidth = 240;
constexpr UINT kAidsHeight = 240;

class QvEPropertyEditorGlTest : public qvtest::CFrameTest
{
protected:
    void SetUp() override
    {
        qvtest::CFrameTest::SetUp();
        qvtest::UseGameFolder();
    }
    void TearDown() override
    {
        CQvEModel::PurgeCache(true);
        qvtest::LeaveGameFolder();
        qvtest::CFrameTest::TearDown();
    }
};

} // namespace

TEST_F(QvEPropertyEditorGlTest, AYawRingAndAClosedPath)
{
    qvtest::CDeviceRig rig;
    if (!rig.Make(plat::EDeviceBackEnd::OpenGL, false, kAidsWidth, kAidsHeight))
        GTEST_SKIP() << "no OpenGL device here";
    qvtest::SFrameRig frame;
    CQvEScene scene;
    scene.MakeCurrent();
    qvtest::LookStraightDown(frame.camera, CQvEVector3(0.0f, 0.0f, 0.0f), 12.0f, 1.2f, float(kAidsWidth),
                             float(kAidsHeight));

    // The object faces a quarter turn round (+x); the path is a triangle, one point raised.
    auto* object = static_cast<CTestBlock*>(scene.CreateObject(RegisterBlockType("AIDS_BLOCK", 0)));
    ASSERT_NE(object, nullptr);
    object->Place(CQvEVector3(-2.0f, 0.0f, 1.0f));
    CQvEPropertyYaw yaw("yaw");
    yaw.BeginSceneEdit(object, 0);
    ASSERT_EQ(yaw.rings.count, 1u);
    yaw.drag.object = object;
    yaw.drag.row = 0;
    yaw.drag.yaw = 1.5707964f;
    CQvEPropertyPath path("cyclic_path", true, CQvEPropertyVector3::Instance());
    path.BeginSceneEdit(object, 1);
    ASSERT_EQ(path.editPaths.count, 1u);
    for (float f : {1.0f, 0.0f, -3.0f, 4.0f, 0.0f, -3.0f, 3.0f, 1.5f, 1.0f})
        path.editPaths[0].points.Append(f);
    path.editPaths[0].selected = 1;

    BeginSceneFrame(*rig.m_pDevice, frame.context, frame.main, scene, 0xFF202020u);
    yaw.RenderSceneOverlay(reinterpret_cast<void*>(intptr_t(0)));
    path.RenderSceneOverlay(reinterpret_cast<void*>(intptr_t(1)));
    EndSceneFrame(frame.context, frame.main);
    const std::vector<uint8_t> rgba = qvtest::BackBufferRGBA(*rig.m_pDevice, kAidsWidth, kAidsHeight);
    ASSERT_EQ(rgba.size(), size_t(kAidsWidth) * kAidsHeight * 4);
    // Every aid in its colour over the dark background: the taken ring and the
    // ribbon yellow, the handle and the markers green, the selected point red,
    // the raised point's ground ring blue.
    size_t yellow = 0, green = 0, red = 0, blue = 0;
    for (size_t i = 0; i < rgba.size(); i += 4)
    {
        const int r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
        yellow += r > 0xA0 && g > 0xA0 && b < 0x80 ? 1 : 0;
        green += g > 0xA0 && r < 0x80 && b < 0x80 ? 1 : 0;
        red += r > 0xA0 && g < 0x80 && b < 0x80 ? 1 : 0;
        blue += b > 0xA0 && r < 0x80 && g < 0x80 ? 1 : 0;
    }
    EXPECT_GT(yellow, 200u);
    EXPECT_GT(green, 60u);
    EXPECT_GT(red, 40u);
    EXPECT_GT(blue, 4u);
    const size_t off = qvtest::PixelsOffReference(rgba, kAidsWidth, kAidsHeight, "editor/editor_yaw_path.png");
    EXPECT_LE(off, size_t(kAidsWidth) * kAidsHeight / 100) << "pixels off the reference: " << off;
    yaw.EndSceneEdit(object, 0);
    path.EndSceneEdit(object, 1);
}
