#include "effects/QvEEffectInstance.h"

#include "effects/QvEEffectResource.h"
#include "effects/QvESubEffect.h"
#include "effects/QvESubEffectInstance.h"

int32_t CQvEEffectInstance::s_iType = -1;

CQvEEffectInstance::CQvEEffectInstance() = default;

CQvEEffectInstance::~CQvEEffectInstance() { DeleteParts(); }

bool CQvEEffectInstance::Start(CQvEEffectResource* effect, CQvE3DObject* owner, const CQvEVector3& position, bool flat,
                               float volume)
{
    DeleteParts();
    m_tEffect.Set(effect);
    m_tOwner = owner ? CQvEObjectHandle(owner, &owner->m_iRefCount) : CQvEObjectHandle();
    m_fVolume = volume;
    m_bFlat = flat;
    m_fTime = 0.0f;
    SetPosition(owner ? owner->GetWorldPosition() : position);
    if (!effect)
        return false;
    for (CQvESubEffect* subEffect : effect->m_arrSubEffects)
        if (subEffect)
            if (CQvESubEffectInstance* part = QvECreateSubEffectInstance(*subEffect, *this))
                m_arrParts.Append(part);
    return m_arrParts.count != 0;
}

CQvE3DObject* CQvEEffectInstance::GetOwner() const { return static_cast<CQvE3DObject*>(m_tOwner.Get()); }

CQvEEffectResource* CQvEEffectInstance::GetEffect() const { return static_cast<CQvEEffectResource*>(m_tEffect.Get()); }

bool CQvEEffectInstance::FrameMove(float dt)
{
    m_fTime += dt;
    if (CQvE3DObject* owner = GetOwner())
        SetPosition(owner->GetWorldPosition());
    for (uint32_t i = m_arrParts.count; i > 0; --i)
    {
        CQvESubEffectInstance* part = m_arrParts[i - 1];
        if (!part->FrameMove(dt))
        {
            delete part;
            m_arrParts.RemoveAt(i - 1, false);
        }
    }
    // Every part has finished: the scene recycles the instance.
    return m_arrParts.count == 0;
}

void CQvEEffectInstance::Done()
{
    DeleteParts();
    m_tEffect.Release();
    m_tOwner = CQvEObjectHandle();
    CQvE3DObject::Done();
}

void CQvEEffectInstance::OnLostAudioDevice()
{
    for (CQvESubEffectInstance* part : m_arrParts)
        part->OnLostAudioDevice();
}

void CQvEEffectInstance::Stop()
{
    for (uint32_t i = m_arrParts.count; i > 0; --i)
    {
        CQvESubEffectInstance* part = m_arrParts[i - 1];
        if (part->Stop())
        {
            delete part;
            m_arrParts.RemoveAt(i - 1, false);
        }
        else
            QvEMarkSubEffectStopping(part);
    }
}

void CQvEEffectInstance::ForgetPart(CQvESubEffectInstance* part)
{
    int32_t index = -1;
    if (m_arrParts.Find(part, index))
        m_arrParts.RemoveAt(static_cast<uint32_t>(index), false);
}

void CQvEEffectInstance::PurgeFinished()
{
    for (uint32_t i = m_arrParts.count; i > 0; --i)
    {
        CQvESubEffectInstance* part = m_arrParts[i - 1];
        if (part->IsFinished())
        {
            delete part;
            m_arrParts.RemoveAt(i - 1, false);
        }
    }
}

void CQvEEffectInstance::DeleteParts()
{
    while (m_arrParts.count > 0)
    {
        CQvESubEffectInstance* part = m_arrParts[m_arrParts.count - 1];
        m_arrParts.RemoveAt(m_arrParts.count - 1, false);
        delete part;
    }
}
