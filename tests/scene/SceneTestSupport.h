#pragma once
// Keeps the scene's global view state and hooks as each test found them.
#include <gtest/gtest.h>

#include "scene/QvESceneCommon.h"
#include "scene/QvESceneHooks.h"
#include "scene/model/QvESkeleton.h"

// A chain of bones: bone 0 at the model's origin, each further bone one unit along x from its parent,
// bone i being i + 1 units long.
inline CQvESkeleton ChainSkeleton(uint32_t bones)
{
    CQvESkeleton s;
    s.m_bHasPositions = true;
    for (uint32_t i = 0; i < bones; ++i)
    {
        CQvESkeletonBone b;
        b.m_iParent = static_cast<int32_t>(i) - 1;
        b.m_fLength = static_cast<float>(i + 1);
        if (i)
            b.m_vPosition = CQvEVector3(1, 0, 0);
        s.m_arrBones.Append(b);
    }
    return s;
}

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
