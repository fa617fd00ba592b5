#include "effects/QvEEffect.h"

#include "effects/QvEEffectInstance.h"
#include "effects/QvEEffectResource.h"
#include "scene/QvEScene.h"

CQvEEffectHandle::CQvEEffectHandle(CQvEEffectInstance* instance)
    : m_tHandle(instance, instance ? &instance->m_iRefCount : nullptr)
{
}

CQvEEffectInstance* CQvEEffectHandle::Get() const { return static_cast<CQvEEffectInstance*>(m_tHandle.Get()); }

void CQvEEffectHandle::Release()
{
    if (CQvEEffectInstance* instance = Get())
        instance->Stop();
    m_tHandle = CQvEObjectHandle();
}

CQvEEffectResource* QvEFindOrCreateEffect(const char* name)
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    const int type = CQvEEffectResource::s_iType;
    if (!scene || !name || !name[0] || type < 0)
        return nullptr;
    if (CQvEGenericObject* found = scene->FindResource(type, name))
        return static_cast<CQvEEffectResource*>(found);
    CQvEGenericObject* created = scene->CreateObject(type);
    if (!created)
        return nullptr;
    created->m_Name = name;
    scene->RenameInNameMap(created, name);
    return static_cast<CQvEEffectResource*>(created);
}

void CQvEEffect::Load(const char* name) { m_tResource.Set(QvEFindOrCreateEffect(name)); }

CQvEEffectResource* CQvEEffect::Get() const { return static_cast<CQvEEffectResource*>(m_tResource.Get()); }

CQvEEffectHandle CQvEEffect::CreateInstance(CQvE3DObject* owner, const CQvEVector3& position, uint32_t flags,
                                            float volume) const
{
    CQvEEffectResource* effect = Get();
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!effect || !scene || CQvEEffectInstance::s_iType < 0 || effect->m_arrSubEffects.count == 0)
        return CQvEEffectHandle();
    auto* instance = static_cast<CQvEEffectInstance*>(scene->CreateObject(CQvEEffectInstance::s_iType));
    if (!instance)
        return CQvEEffectHandle();
    if (!instance->Start(effect, owner, position, (flags & QVE_EFFECT_FLAT) != 0, volume))
    {
        // Nothing plays: the instance goes back to its pool at once.
        const TQvEDArray<CQvEGenericObject*>* list = scene->GetObjects(CQvEEffectInstance::s_iType);
        int32_t index = -1;
        if (list && list->Find(instance, index))
            scene->RecycleObject(CQvEEffectInstance::s_iType, static_cast<uint32_t>(index));
        return CQvEEffectHandle();
    }
    return CQvEEffectHandle(instance);
}

void CQvEEffect::StopInstances() const
{
    CQvEEffectResource* effect = Get();
    CQvEScene* scene = CQvEScene::s_pCurrent;
    const TQvEDArray<CQvEGenericObject*>* list = scene ? scene->GetObjects(CQvEEffectInstance::s_iType) : nullptr;
    if (!effect || !list)
        return;
    for (uint32_t i = 0; i < list->count; ++i)
    {
        auto* instance = static_cast<CQvEEffectInstance*>((*list)[i]);
        if (instance->GetEffect() == effect)
            instance->Stop();
    }
}
