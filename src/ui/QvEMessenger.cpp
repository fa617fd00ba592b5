#include "ui/QvEMessenger.h"

#include "reflection/QvEGenericObject.h"
#include "scene/QvE3DObject.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneHooks.h"

CQvEMessenger g_tMessenger;

int32_t CQvEMessenger::Register(CQvEGenericObject* object)
{
    if (!object)
        return 0;
    if (object->m_iMessengerId > 0)
        return object->m_iMessengerId;
    // Slot 0 stays unused so that id 0 never names an object.
    if (m_arrEntries.count == 0)
        m_arrEntries.Append(SEntry());
    uint32_t id;
    if (m_arrFree.count)
    {
        id = m_arrFree[m_arrFree.count - 1];
        m_arrFree.SetCount(m_arrFree.count - 1);
    }
    else
    {
        id = m_arrEntries.count;
        m_arrEntries.Append(SEntry());
    }
    SEntry& entry = m_arrEntries[id];
    entry = SEntry();
    entry.m_pObject = object;
    entry.m_bAlive = true;
    object->m_iMessengerId = static_cast<int32_t>(id);
    return object->m_iMessengerId;
}

void CQvEMessenger::Unregister(CQvEGenericObject* object)
{
    if (!object)
        return;
    const int32_t id = object->m_iMessengerId;
    if (id <= 0 || static_cast<uint32_t>(id) >= m_arrEntries.count)
        return;
    for (uint32_t i = m_arrDelayed.count; i > 0; --i)
        if (m_arrDelayed[i - 1].m_iReceiver == id)
            m_arrDelayed.RemoveAt(i - 1, false);
    SEntry& entry = m_arrEntries[static_cast<uint32_t>(id)];
    entry.m_bAlive = false;
    entry.m_pObject = nullptr;
    entry.m_bReleased = true;
}

bool CQvEMessenger::Deliver(CQvEMessage& message)
{
    const int32_t id = message.m_iReceiver;
    if (id <= 0 || static_cast<uint32_t>(id) >= m_arrEntries.count)
        return false;
    const SEntry& entry = m_arrEntries[static_cast<uint32_t>(id)];
    if (!entry.m_bAlive || !entry.m_pObject || entry.m_uIgnoredKind == message.m_uKind)
        return false;
    return entry.m_pObject->OnMessage(&message);
}

bool CQvEMessenger::Send(const CQvEMessage& message)
{
    if (message.m_fDelay > 0.0f)
    {
        m_arrDelayed.Append(message);
        return true;
    }
    CQvEMessage copy = message;
    return Deliver(copy);
}

bool CQvEMessenger::Post(uint8_t kind, int32_t receiver, int32_t sender, void* data, int32_t word1, int32_t word2)
{
    CQvEMessage message;
    message.m_uKind = kind;
    message.m_iSender = sender;
    message.m_iReceiver = receiver;
    message.m_iWord1 = word1;
    message.m_iWord2 = word2;
    message.m_fDelay = 0.0f;
    message.m_pData = data;
    return Deliver(message);
}

void CQvEMessenger::SendToObjectsInSphere(const CQvEVector3& centre, float radius, uint8_t kind, int32_t sender,
                                          void* data)
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!scene)
        return;
    TQvEDArray<CQvE3DObject*> found;
    scene->GetObjectsInSphere(found, centre, radius);
    // Ids, not pointers: a receiver may delete objects found after it.
    TQvEDArray<int32_t> receivers;
    for (CQvE3DObject* object : found)
        if (object->m_iMessengerId != sender)
            receivers.Append(object->m_iMessengerId);
    for (int32_t receiver : receivers)
        Post(kind, receiver, sender, data, -1, -1);
}

void CQvEMessenger::FrameMove(float dt)
{
    for (uint32_t id = 0; id < m_arrEntries.count; ++id)
    {
        if (m_arrEntries[id].m_bReleased)
        {
            m_arrEntries[id].m_bReleased = false;
            m_arrFree.Append(id);
        }
    }
    if (!(dt >= 1.0f / 60.0f))
        return;
    TQvEDArray<CQvEMessage> due;
    for (uint32_t i = 0; i < m_arrDelayed.count;)
    {
        m_arrDelayed[i].m_fDelay -= dt;
        if (m_arrDelayed[i].m_fDelay <= 0.0f)
        {
            due.Append(m_arrDelayed[i]);
            m_arrDelayed.RemoveAt(i, false);
        }
        else
        {
            ++i;
        }
    }
    // Delivered after the sweep: a receiver may send or unregister.
    for (CQvEMessage& message : due)
        Deliver(message);
}

void CQvEMessenger::SetIgnoredKind(int32_t id, uint8_t kind)
{
    if (id > 0 && static_cast<uint32_t>(id) < m_arrEntries.count)
        m_arrEntries[static_cast<uint32_t>(id)].m_uIgnoredKind = kind;
}

void CQvEMessenger::InstallSceneHooks()
{
    g_tObjectHooks.unregisterMessenger = [](CQvEGenericObject* object) { g_tMessenger.Unregister(object); };
    g_tSceneHooks.messengerFrameMove = [](float dt) { g_tMessenger.FrameMove(dt); };
    g_tSceneHooks.sendToObjectsInSphere = [](const CQvEVector3& centre, float radius, uint8_t kind, int32_t sender,
                                             void* data) {
        g_tMessenger.SendToObjectsInSphere(centre, radius, kind, sender, data);
    };
}
