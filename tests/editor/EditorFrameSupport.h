#pragma once
// What the editor's frame reads besides the interface: a scripted keyboard
// and pointer behind the input engine, and a render context with a camera.
#include <gtest/gtest.h>

#include "core/InputEngine.h"
#include "editor/QvEObjectEditor.h"
#include "platform/input/ScriptedInput.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "ui/QvEUI.h"

class CEditorFrameWorld
{
public:
    CEditorFrameWorld()
    {
        plat::SetInputSystem(&m_tWorld);
        m_tWorld.SetForegroundWindow(&m_iWindow);
        m_tWorld.SetFocusWindow(&m_iWindow);
        EXPECT_EQ(g_pInputEngine->Init(nullptr, &m_iWindow, false), S_OK);
        m_pSavedContext = g_pRenderContext;
        g_pRenderContext = &m_tContext;
    }
    ~CEditorFrameWorld()
    {
        g_pRenderContext = m_pSavedContext;
        g_pInputEngine->Shutdown();
        plat::SetInputSystem(nullptr);
    }
    CEditorFrameWorld(const CEditorFrameWorld&) = delete;
    CEditorFrameWorld& operator=(const CEditorFrameWorld&) = delete;

    // One frame of the program: the devices read, then the interface with the editor.
    void Frame(float dt)
    {
        g_pInputEngine->FrameMove(dt);
        if (g_pQvEUI)
            g_pQvEUI->FrameMove(dt);
    }
    // The system pointer moves (pixels), then a frame.
    void Point(LONG x, LONG y, float dt)
    {
        m_tWorld.SetCursor(x, y);
        Frame(dt);
    }
    // The camera looks from the eye at the target and becomes the render context's.
    void Look(const CQvEVector3& eye, const CQvEVector3& target)
    {
        m_tCamera.SetLookAt(eye, target, CQvEVector3(0.0f, 1.0f, 0.0f));
        m_tCamera.SetNearFar(0.5f, 500.0f);
        m_tCamera.SetFovAspect(1.2f, 0.9f);
        m_tContext.SetCamera(&m_tCamera);
    }

    plat::CScriptedInput m_tWorld;
    int m_iWindow = 0;
    CQvERenderContext m_tContext;
    CQvERenderContext* m_pSavedContext = nullptr;
    CQvECamera m_tCamera;
};

// The editor's process-wide undo stack, history and last selection, which outlive its window.
inline void ForgetEditorState()
{
    CQvEObjectEditor::ClearCommands();
    CQvEObjectEditor::s_arrHistory.Free();
    CQvEObjectEditor::s_tLastSelected = {};
    CQvEObjectEditor::s_pLastSelected = nullptr;
}
