// Effects by name and the handles of their playing instances.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectHandle.h"

class CQvE3DObject;
class CQvEEffectInstance;
class CQvEEffectResource;

// A weak, counted reference to a playing effect instance through the scene's
// handle table: it reads as empty once the instance has ended. Assigning a
// handle releases the slot held before (the instance plays on).
class CQvEEffectHandle
{
public:
    CQvEEffectHandle() = default;
    explicit CQvEEffectHandle(CQvEEffectInstance* instance);

    // The instance, or null once it is gone.
    CQvEEffectInstance* Get() const;
    bool IsEmpty() const { return Get() == nullptr; }
    uint32_t GetIndex() const { return m_tHandle.GetIndex(); }

    // Asks every part of a live instance to stop, deletes those that may go
    // now, and lets go of the slot: the handle is empty afterwards.
    void Release();

private:
    CQvEObjectHandle m_tHandle;
};

// A reference to an effect resource by name (a "sound reference" when the
// effect holds sounds).
class CQvEEffect
{
public:
    CQvEEffect() = default;
    explicit CQvEEffect(const char* name) { Load(name); }

    // Finds the effect resource of that name in the current scene or, when
    // there is none, creates an empty one under that name. Without a scene
    // the reference stays empty.
    void Load(const char* name);
    // Places an instance of the effect at the position (following the owner,
    // when given); flags 0 plays it in the world, QVE_EFFECT_FLAT without a
    // position; the instance starts at the volume. An empty reference, an
    // effect whose parts all fail to start, or no scene gives an empty handle.
    CQvEEffectHandle CreateInstance(CQvE3DObject* owner, const CQvEVector3& position, uint32_t flags = 0,
                                    float volume = 1.0f) const;
    // Stops every instance of this effect in the current scene, as the
    // handles' release does.
    void StopInstances() const;

    CQvEEffectResource* Get() const;
    bool IsEmpty() const { return Get() == nullptr; }

private:
    CQvEResourcePtr m_tResource;
};

inline constexpr uint32_t QVE_EFFECT_FLAT = 0x1;

// The effect resource of that name in the current scene, created empty when
// missing; null without a scene or a name.
CQvEEffectResource* QvEFindOrCreateEffect(const char* name);
