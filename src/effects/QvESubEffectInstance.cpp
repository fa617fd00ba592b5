#include "effects/QvESubEffectInstance.h"

#include "core/QvEDArray.h"

namespace {
// Filled by static registration only, before any instance is made.
TQvEDArray<QvESubEffectInstanceFactory>& Factories()
{
    static TQvEDArray<QvESubEffectInstanceFactory> factories;
    return factories;
}
} // namespace

CQvESubEffectInstance::~CQvESubEffectInstance() = default;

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
            return part;
    return nullptr;
}
