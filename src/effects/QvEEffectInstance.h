// A playing instance of an effect in the scene: one playing part for each
// sub-effect of the effect. It follows its owner object while that lives,
// and asks the scene to recycle it once every part has finished.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "reflection/QvEObjectHandle.h"
#include "scene/QvE3DObject.h"

class CQvEEffectResource;
class CQvESubEffectInstance;

class CQvEEffectInstance : public CQvE3DObject
{
public:
    CQvEEffectInstance();
    ~CQvEEffectInstance() override;

    static int32_t s_iType;

    // Makes the playing parts of the effect's sub-effects at the position,
    // following the owner when there is one, at the volume. False when no
    // part started.
    bool Start(CQvEEffectResource* effect, CQvE3DObject* owner, const CQvEVector3& position, bool flat, float volume);

    bool FrameMove(float dt) override;
    void Done() override;
    void OnLostAudioDevice() override;

    // Asks every part to stop and deletes those that may go now.
    void Stop();
    // Deletes the parts that have finished.
    void PurgeFinished();
    // Lets go of a part without deleting it (its deleter is someone else).
    void ForgetPart(CQvESubEffectInstance* part);
    bool HasParts() const { return m_arrParts.count != 0; }
    // The owner, or null once it is gone or there was none.
    CQvE3DObject* GetOwner() const;
    CQvEEffectResource* GetEffect() const;

    // Volume factor of every part (fades of looped sounds).
    float m_fVolume = 1.0f;
    // Heard without position (interface sounds and sounds played by name).
    bool m_bFlat = false;
    // Seconds since the start.
    float m_fTime = 0.0f;

private:
    void DeleteParts();

    TQvEDArray<CQvESubEffectInstance*> m_arrParts; // owned
    CQvEResourcePtr m_tEffect;
    CQvEObjectHandle m_tOwner;
};
