#include "effects/QvEEffectCommands.h"

#include "effects/QvEEffectInstance.h"
#include "scene/QvEScene.h"

void StopAllEffects()
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    const TQvEDArray<CQvEGenericObject*>* list = scene ? scene->GetObjects(CQvEEffectInstance::s_iType) : nullptr;
    if (!list)
        return;
    for (uint32_t i = 0; i < list->count; ++i)
        static_cast<CQvEEffectInstance*>((*list)[i])->Stop();
}
