// The descriptors find object types and create objects through the scene.
#include "reflection/QvEEngineServices.h"
#include "scene/QvEScene.h"

namespace {

const bool s_bSceneServices = [] {
    SQvEEngineServices& s = QvEEngineServices();
    s.pfnFindObjectType = FindObjectType;
    s.pfnCreateObjectOfType = CreateObjectOfType;
    return true;
}();

} // namespace
