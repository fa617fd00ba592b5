// Messages between engine objects: a register of objects by messenger id
// (id 0 is never valid) and a list of delayed messages.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"

class CQvEGenericObject;

class CQvEMessage
{
public:
    uint8_t m_uKind = 0;
    int32_t m_iSender = -1;
    int32_t m_iReceiver = -1;
    int32_t m_iWord1 = -1;
    int32_t m_iWord2 = -1;
    // Seconds before delivery; 0 delivers at once.
    float m_fDelay = 0.0f;
    void* m_pData = nullptr;
};

class CQvEMessenger
{
public:
    CQvEMessenger() = default;
    CQvEMessenger(const CQvEMessenger&) = delete;
    CQvEMessenger& operator=(const CQvEMessenger&) = delete;

    // Gives the object a messenger id (kept in the object).
    int32_t Register(CQvEGenericObject* object);
    // Drops the messages waiting for the object and marks its slot dead.
    void Unregister(CQvEGenericObject* object);
    // Hands the message to its receiver now; false when dropped or not handled.
    bool Deliver(CQvEMessage& message);
    // A message with a delay waits; without one it is delivered now.
    bool Send(const CQvEMessage& message);
    bool Post(uint8_t kind, int32_t receiver, int32_t sender, void* data, int32_t word1, int32_t word2);
    // Delivers the message to every object of the current scene inside the
    // sphere except the sender.
    void SendToObjectsInSphere(const CQvEVector3& centre, float radius, uint8_t kind, int32_t sender, void* data);
    // Frees the slots released since the last call and delivers the delayed
    // messages that are due.
    void FrameMove(float dt);
    // The receiver's register entry ignores messages of this kind.
    void SetIgnoredKind(int32_t id, uint8_t kind);

    // The scene reaches the messenger through its hooks.
    void InstallSceneHooks();

private:
    struct SEntry
    {
        CQvEGenericObject* m_pObject = nullptr;
        bool m_bAlive = false;
        bool m_bReleased = false;
        uint8_t m_uIgnoredKind = 0xFF;
    };

    TQvEDArray<SEntry> m_arrEntries;
    TQvEDArray<uint32_t> m_arrFree;
    TQvEDArray<CQvEMessage> m_arrDelayed;
};

extern CQvEMessenger g_tMessenger;
