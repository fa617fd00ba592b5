// The match's scene objects that the scene keeps one of, by their type.
#pragma once

#include "reflection/QvEObjectDesc.h"
#include "scene/QvEScene.h"

// The current scene's first object of T's registered type; when there is
// none and `create` is set, one is made with its type's defaults and hook.
// Null without a scene or a registered type.
template <class T> T* FirstSceneObject(bool create)
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!scene || T::s_iType < 0)
        return nullptr;
    const TQvEDArray<CQvEGenericObject*>* objects = scene->GetObjects(T::s_iType);
    if (objects && objects->count)
        return dynamic_cast<T*>((*objects)[0]);
    const CQvEObjectDesc* desc = create ? CQvEObjectDesc::GetType(T::s_iType) : nullptr;
    return desc ? dynamic_cast<T*>(scene->EnsureObjectOfType(desc->GetName(), true)) : nullptr;
}
