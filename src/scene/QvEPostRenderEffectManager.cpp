#include "scene/QvEPostRenderEffectManager.h"

CQvEPostRenderEffectManager& CQvEPostRenderEffectManager::Get()
{
    static CQvEPostRenderEffectManager manager;
    return manager;
}

void CQvEPostRenderEffectManager::Add(IQvEPostRenderEffect* effect)
{
    int32_t index = -1;
    if (effect && !m_arrEffects.Find(effect, index))
        m_arrEffects.Append(effect);
}

void CQvEPostRenderEffectManager::Remove(IQvEPostRenderEffect* effect)
{
    int32_t index = -1;
    if (m_arrEffects.Find(effect, index))
        m_arrEffects.RemoveAt(static_cast<uint32_t>(index), false);
}

void CQvEPostRenderEffectManager::FrameMove(float dt)
{
    // By index, on a copy: a step may add or remove effects.
    const TQvEDArray<IQvEPostRenderEffect*> effects = m_arrEffects;
    for (IQvEPostRenderEffect* effect : effects)
    {
        int32_t index = -1;
        if (m_arrEffects.Find(effect, index))
            effect->FrameMove(dt);
    }
}

void CQvEPostRenderEffectManager::OnResetDevice()
{
    for (IQvEPostRenderEffect* effect : m_arrEffects)
        effect->OnResetDevice();
}

void CQvEPostRenderEffectManager::OnLostAudioDevice()
{
    for (IQvEPostRenderEffect* effect : m_arrEffects)
        effect->OnLostAudioDevice();
}

void CQvEPostRenderEffectManager::Release()
{
    TQvEDArray<IQvEPostRenderEffect*> effects;
    effects = m_arrEffects;
    m_arrEffects.Free();
    for (IQvEPostRenderEffect* effect : effects)
        effect->Release();
}
