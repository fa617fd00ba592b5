#pragma once
// A test of interface pictures on the OpenGL device (surfaceless EGL,
// software) at 960 x 540 pixels, half a layout unit a pixel: skipped where no
// context can be had, with the fonts and the 2-D tools ready.
#include <gtest/gtest.h>

#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/RenderTestSupport.h"
#include "render/ShaderSceneSupport.h"
#include "support/FileFixtures.h"
#include "ui/QvEFont.h"
#include "ui/UIGlSupport.h"

namespace qvtest {

class CUIGlTest : public ShaderSceneTest
{
protected:
    static constexpr UINT kWidth = 960;
    static constexpr UINT kHeight = 540;

    void SetUp() override
    {
        ShaderSceneTest::SetUp();
        if (!m_tRig.Make(plat::EDeviceBackEnd::OpenGL, false, kWidth, kHeight))
            GTEST_SKIP() << "no OpenGL 3.3 context (surfaceless EGL) on this machine";
        ASSERT_FALSE(PrepareUIDrawing(m_tFiles).empty()) << "the set-up (tools/setup.sh) links the game's fonts";
    }
    void TearDown() override
    {
        CQvEFont::ReleaseTtf();
        // The 2-D tools' shader lives in this test's scene.
        g_t2DTools.m_tShader = CQvEShader();
        ShaderSceneTest::TearDown();
    }

    CDeviceRig m_tRig;
    CPackageFixture m_tFiles;
    CDrawnTexts m_tTexts;
};

} // namespace qvtest
