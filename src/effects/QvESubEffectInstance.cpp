#include "effects/QvESubEffectInstance.h"

#include "core/QvEDArray.h"
#include "core/QvELocks.h"
#include "effects/QvEEffectInstance.h"

namespace {
// Filled by static registration only, before any instance is made.
TQvEDArray<QvESubEffectInstanceFactory>& Factories()
{
    static TQvEDArray<QvESubEffectInstanceFactory> factories;
    return factories;
}

struct SKindLists
{
    TQvEDArray<CQvESubEffectInstance*> m_arrPlaying;
    TQvEDArray<CQvESubEffectInstance*> m_arrStopping;
};

struct SInstanceLists
{
    SKindLists m_aKinds[QVE_SUB_EFFECT_KIND_COUNT];
    CQvECriticalSection m_tLock;
};

SInstanceLists& Lists()
{
    static SInstanceLists lists;
    return lists;
}

bool Remove(TQvEDArray<CQvESubEffectInstance*>& list, CQvESubEffectInstance* part)
{
    int32_t index = -1;
    if (!list.Find(part, index))
        return false;
    list.RemoveAt(static_cast<uint32_t>(index), true);
    return true;
}

} // namespace

CQvESubEffectInstance::CQvESubEffectInstance(EQvESubEffectKind kind) : m_eKind(kind)
{
    SInstanceLists& lists = Lists();
    lists.m_tLock.Enter();
    lists.m_aKinds[m_eKind].m_arrPlaying.Append(this);
    lists.m_tLock.Leave();
}

CQvESubEffectInstance::~CQvESubEffectInstance()
{
    SInstanceLists& lists = Lists();
    lists.m_tLock.Enter();
    SKindLists& kind = lists.m_aKinds[m_eKind];
    if (!Remove(kind.m_arrPlaying, this))
        Remove(kind.m_arrStopping, this);
    lists.m_tLock.Leave();
}

void QvEAddSubEffectInstanceFactory(QvESubEffectInstanceFactory factory)
{
    int32_t index = -1;
    if (factory && !Factories().Find(factory, index))
        Factories().Append(factory);
}

CQvESubEffectInstance* QvECreateSubEffectInstance(CQvESubEffect& subEffect, CQvEEffectInstance& owner)
{
    for (QvESubEffectInstanceFactory factory : Factories())
        if (CQvESubEffectInstance* part = factory(subEffect, owner))
        {
            part->m_pHolder = &owner;
            return part;
        }
    return nullptr;
}

void QvEMarkSubEffectStopping(CQvESubEffectInstance* part)
{
    if (!part)
        return;
    SInstanceLists& lists = Lists();
    lists.m_tLock.Enter();
    SKindLists& kind = lists.m_aKinds[part->GetKind()];
    if (Remove(kind.m_arrPlaying, part))
        kind.m_arrStopping.Append(part);
    lists.m_tLock.Leave();
}

uint32_t QvECountSubEffectInstances(EQvESubEffectKind kind, bool stopping)
{
    if (kind < 0 || kind >= QVE_SUB_EFFECT_KIND_COUNT)
        return 0;
    SInstanceLists& lists = Lists();
    lists.m_tLock.Enter();
    const SKindLists& k = lists.m_aKinds[kind];
    const uint32_t n = stopping ? k.m_arrStopping.count : k.m_arrPlaying.count;
    lists.m_tLock.Leave();
    return n;
}

void QvEDeleteSubEffectInstances()
{
    SInstanceLists& lists = Lists();
    for (SKindLists& kind : lists.m_aKinds)
        for (TQvEDArray<CQvESubEffectInstance*>* list : {&kind.m_arrPlaying, &kind.m_arrStopping})
            for (;;)
            {
                // One at a time: a part's destructor takes itself off the list under the lock.
                lists.m_tLock.Enter();
                CQvESubEffectInstance* part = list->count ? (*list)[list->count - 1] : nullptr;
                lists.m_tLock.Leave();
                if (!part)
                    break;
                if (part->m_pHolder)
                    part->m_pHolder->ForgetPart(part);
                delete part;
            }
}
