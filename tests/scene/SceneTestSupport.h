#pragma once
// Keeps the scene's global view state and hooks as each test found them.
#include <gtest/gtest.h>

#include "scene/QvESceneCommon.h"
#include "scene/QvESceneHooks.h"

class SceneStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tSavedView = g_tAppView;
        m_tSavedHooks = g_tSceneHooks;
        g_tAppView = SQvEAppView();
        g_tSceneHooks = SQvESceneHooks();
    }
    void TearDown() override
    {
        // Objects and windows the shared scene state still holds.
        g_tSceneCommon.Clear();
        g_tAppView = m_tSavedView;
        g_tSceneHooks = m_tSavedHooks;
    }

private:
    SQvEAppView m_tSavedView;
    SQvESceneHooks m_tSavedHooks;
};
