// The descriptors find object types and create objects through the scene.
#include "reflection/QvEObjectTypePort.h"
#include "scene/QvEScene.h"

namespace {

class CObjectTypePort final : public IQvEObjectTypePort
{
public:
    int FindObjectType(const char* name) override { return ::FindObjectType(name); }
    CQvEGenericObject* CreateObjectOfType(int type) override { return ::CreateObjectOfType(type); }
};
CObjectTypePort s_tObjectTypePort;
const bool s_bObjectTypePort = (QvESetObjectTypePort(&s_tObjectTypePort), true);

} // namespace
