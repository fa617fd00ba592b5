#pragma once
// The engine's type registry and a scene of its types, for tests that read
// objects by name from files: made in this order, freed in the reverse one.
#include <memory>

#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEProperty.h"
#include "registry/QvEProperties.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"

class CRegistryScene
{
public:
    CRegistryScene() : m_pRegistry(std::make_unique<CQvEProperties>()), m_pScene(std::make_unique<CQvEScene>()) {}
    ~CRegistryScene()
    {
        m_pScene.reset();
        g_tSceneCommon.Clear();
        m_pRegistry.reset();
        CQvEObjectDesc::DestroyTypes();
        CQvEProperty::DestroyOwned();
    }
    CRegistryScene(const CRegistryScene&) = delete;
    CRegistryScene& operator=(const CRegistryScene&) = delete;

    CQvEScene& Scene() { return *m_pScene; }

private:
    std::unique_ptr<CQvEProperties> m_pRegistry;
    std::unique_ptr<CQvEScene> m_pScene;
};
