#pragma once
// The object editor over a scene seen from above: a unit-cube model for the
// mouse rays, a camera looking straight down from 20 units over (5, 0, 0)
// (x to the right of the screen), the scripted keyboard and mouse behind the
// input engine, and the pixels over points of the ground.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/InputEngine.h"
#include "editor/QvEObjectEditor.h"
#include "platform/input/ScriptedInput.h"
#include "reflection/QvEObjectDesc.h"
#include "scene/ModelFixtures.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneHooks.h"
#include "scene/SceneFixture.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelResource.h"
#include "ui/UITestSupport.h"

class CTopViewEditorTest : public SceneFixture
{
protected:
    // The cube model under that name, the scene, the interface, the camera and the input.
    void SetUpView(const char* cubeModel)
    {
        SceneFixture::SetUp();
        // For the mouse rays.
        m_tCube = MakeUnitCubeModel(cubeModel);
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
        m_pScene->m_tContainer.Init(CQvEBox(CQvEVector3(-50.0f, -10.0f, -50.0f), CQvEVector3(50.0f, 30.0f, 50.0f)),
                                    8.0f);
        m_pUI = std::make_unique<qvtest::CUIFixture>();
        m_tSavedView = g_tAppView;
        g_tAppView.m_fDisplayWidth = 1920.0f;
        g_tAppView.m_fDisplayHeight = 1080.0f;
        m_pSavedMouseHook = g_tSceneHooks.uiMousePosition;
        g_tSceneHooks.uiMousePosition = [](float* x, float* y) {
            *x = g_pQvEUI->m_vMouse.x;
            *y = g_pQvEUI->m_vMouse.y;
        };
        m_pContext = std::make_unique<CQvERenderContext>();
        m_pCamera = new CQvECamera;
        m_pContext->SetCamera(m_pCamera);
        m_pCamera->SetLookAt(CQvEVector3(5.0f, 20.0f, 0.0f), CQvEVector3(5.0f, 0.0f, 0.0f),
                             CQvEVector3(0.0f, 0.0f, 1.0f));
        m_pCamera->SetFovAspect(1.5707964f, 1.5707964f);
        plat::SetInputSystem(&m_tInput);
        m_tInput.SetForegroundWindow(&m_iWindow);
        m_tInput.SetFocusWindow(&m_iWindow);
        ASSERT_EQ(g_pInputEngine->Init(nullptr, &m_iWindow, false), S_OK);
        CQvEObjectEditor::s_arrHistory.Free();
        CQvEObjectEditor::s_uHistoryPos = 0;
        CQvEObjectEditor::ClearCommands();
    }
    // Everything back as before, the editor closed; `beforeScene` runs before the scene goes.
    template <class TBeforeScene> void TearDownView(TBeforeScene beforeScene)
    {
        if (CQvEObjectEditor::s_pCurrent)
            delete CQvEObjectEditor::s_pCurrent;
        CQvEObjectEditor::ClearCommands();
        CQvEObjectEditor::s_arrHistory.Free();
        CQvEObjectEditor::s_tLastSelected = {};
        CQvEObjectEditor::s_pLastSelected = nullptr;
        g_pInputEngine->Shutdown();
        plat::SetInputSystem(nullptr);
        m_pUI.reset();
        beforeScene();
        m_pScene.reset();
        CQvEScene::s_pCurrent = nullptr;
        m_pContext.reset();
        m_tCube = CQvEModel();
        g_tSceneHooks.uiMousePosition = m_pSavedMouseHook;
        g_tAppView = m_tSavedView;
        SceneFixture::TearDown();
    }
    void TearDownView()
    {
        TearDownView([] {});
    }

    void MouseTo(float x, float y) { m_tInput.SetCursor(static_cast<LONG>(x), static_cast<LONG>(y)); }
    void MouseTo(const CQvEVector2& p) { MouseTo(p.x, p.y); }
    // The point of the plane at that height under a pixel, and the pixel over a point of it.
    CQvEVector3 GroundAt(float x, float y, float height = 0.0f)
    {
        const CQvEVector3 eye = m_pCamera->GetWorldPosition();
        const CQvEVector3 d = m_pCamera->UnprojectScreenPoint(x, y);
        return eye + d * ((height - eye.y) / d.y);
    }
    CQvEVector2 PixelOver(float wx, float wz, float height = 0.0f)
    {
        const CQvEVector3 o = GroundAt(960.0f, 540.0f, height);
        const CQvEVector3 px = GroundAt(1060.0f, 540.0f, height) - o;
        const CQvEVector3 py = GroundAt(960.0f, 640.0f, height) - o;
        // Solve o + px * a + py * b = (wx, wz).
        const float det = px.x * py.z - px.z * py.x;
        const float a = ((wx - o.x) * py.z - (wz - o.z) * py.x) / det;
        const float b = (px.x * (wz - o.z) - px.z * (wx - o.x)) / det;
        return CQvEVector2(960.0f + a * 100.0f, 540.0f + b * 100.0f);
    }

    CQvEModel m_tCube;
    std::unique_ptr<CQvEScene> m_pScene;
    std::unique_ptr<qvtest::CUIFixture> m_pUI;
    std::unique_ptr<CQvERenderContext> m_pContext;
    CQvECamera* m_pCamera = nullptr;
    plat::CScriptedInput m_tInput;
    int m_iWindow = 0;
    SQvEAppView m_tSavedView;
    void (*m_pSavedMouseHook)(float*, float*) = nullptr;
};
