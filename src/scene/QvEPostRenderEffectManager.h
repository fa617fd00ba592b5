// The process-wide manager of the post-render effects: effects that work on
// the finished frame add themselves here, and the application steps them with
// the scene, has them make their device objects again after a reset, release
// their sound sources when the audio device goes, and releases them when it
// ends.
#pragma once

#include "core/QvEDArray.h"

class IQvEPostRenderEffect
{
public:
    virtual ~IQvEPostRenderEffect() = default;
    virtual void FrameMove(float dt) = 0;
    virtual void OnResetDevice() {}
    virtual void OnLostAudioDevice() {}
    // The manager lets go of the effect (its owner deletes it).
    virtual void Release() {}
};

class CQvEPostRenderEffectManager
{
public:
    static CQvEPostRenderEffectManager& Get();

    // Adds the effect once; Remove takes it out (both main thread only).
    void Add(IQvEPostRenderEffect* effect);
    void Remove(IQvEPostRenderEffect* effect);
    uint32_t GetCount() const { return m_arrEffects.count; }

    void FrameMove(float dt);
    void OnResetDevice();
    void OnLostAudioDevice();
    // Every effect is released and forgotten.
    void Release();

private:
    TQvEDArray<IQvEPostRenderEffect*> m_arrEffects;
};
