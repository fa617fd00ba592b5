// A scene with its registry and the sound manager on OpenAL Soft's loopback
// device: what an element's interface sounds need, heard without a speaker.
#pragma once

#include "audio/QvESoundManager.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEProperty.h"
#include "registry/QvEProperties.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/SceneTestSupport.h"

class LoopbackSoundSceneTest : public SceneStateTest
{
protected:
    void SetUp() override
    {
        SceneStateTest::SetUp();
        m_pRegistry = new CQvEProperties;
        m_pScene = new CQvEScene;
        m_bDevice = g_pSoundManager->InitLoopback(44100, 8);
        g_pSoundManager->m_bSoundOn = true;
    }
    void TearDown() override
    {
        delete m_pScene;
        g_tSceneCommon.Clear();
        g_pSoundManager->Shutdown();
        delete m_pRegistry;
        CQvEObjectDesc::DestroyTypes();
        CQvEProperty::DestroyOwned();
        SceneStateTest::TearDown();
    }

    CQvEProperties* m_pRegistry = nullptr;
    CQvEScene* m_pScene = nullptr;
    bool m_bDevice = false;
};
