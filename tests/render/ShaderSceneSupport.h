#pragma once
// A registry and a current scene for shader tests, with effects read from
// object text and shaders made on them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "registry/RegistrySupport.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShaderConstants.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "render/shaders/QvEShaderResource.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"

class ShaderSceneTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
    }
    void TearDown() override
    {
        m_pScene.reset();
        CQvEScene::s_pCurrent = nullptr;
        // Effects and shaders outlive scenes in the shared lists.
        g_tSceneCommon.Clear();
        g_uShaderContextKey = 0;
        g_tShaderGlobals = SQvEShaderGlobals{};
        RegistryTest::TearDown();
    }

    // An effect read from object text and filed in the scene under that name.
    CQvEShaderEffectResource* AddEffect(const char* name, const std::string& text)
    {
        CQvEGenericObject* object = ReadObject(CQvEShaderEffectResource::s_iType, text);
        if (!object)
            return nullptr;
        object->m_iType = CQvEShaderEffectResource::s_iType;
        m_pScene->AddObject(object);
        object->SetName(name);
        auto* effect = static_cast<CQvEShaderEffectResource*>(object);
        effect->Init();
        return effect;
    }

    CQvEShaderResource* AddShader(const char* name, const char* effect)
    {
        auto* shader = static_cast<CQvEShaderResource*>(m_pScene->CreateObject(CQvEShaderResource::s_iType));
        shader->SetName(name);
        shader->SetEffect(effect);
        shader->Init();
        return shader;
    }

    std::unique_ptr<CQvEScene> m_pScene;
};
