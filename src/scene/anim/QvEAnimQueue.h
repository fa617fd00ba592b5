// The animation queue of a character: the play records it runs and the
// command records the match code appends to it.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEMath.h"
#include "core/QvEString.h"
#include "core/QvEVector3Array.h"

class CQvEAnimListResource;
class CQvEAnimQueue;

// Command kinds.
enum : uint32_t
{
    QVANIMCMD_PATH = 1,
    QVANIMCMD_STEP = 2,
    QVANIMCMD_ANIM_AT = 5,
    QVANIMCMD_ANIM = 6,
    QVANIMCMD_ANIM_INDEX = 7,
};

// One entry of the play list; plain data.
struct CQvEAnimPlay
{
    // Word 0: the entry of the animation list being played.
    uint32_t m_auWords[2] = {0, 0};
    uint8_t m_auFlags[3] = {0, 0, 0};
    float m_afValues[2] = {0.0f, 0.0f};
    // 0: the entry is free.
    uint8_t m_bUsed = 0;
    CQvEVector3 m_vFirst{0.0f, 0.0f, 0.0f};
    CQvEVector4 m_vTarget = CQvEVector4::InvalidXYZ;
    CQvEVector3 m_vSecond{0.0f, 0.0f, 0.0f};
    float m_fFactorA = 1.0f;
    uint32_t m_uWord = 0;
    float m_fTimeA = 0.2f;
    float m_fValue = 0.0f;
    float m_fFactorB = 1.0f;
    uint16_t m_uMarker = 255;
    float m_afMore[3] = {0.0f, 0.0f, 0.0f};
};

// One order to the queue.
class CQvEAnimCommand
{
public:
    uint32_t m_uKind = 0;
    CQvEVector3Array m_arrPath;
    uint8_t m_uFlagA = 0;
    uint8_t m_uFlagB = 0;
    CQvEVector3 m_vTarget{0.0f, 0.0f, 0.0f};
    uint32_t m_uWord = 0;
    // CRC-32 of the animation's name; for QVANIMCMD_ANIM_INDEX the entry's index in the list.
    uint32_t m_uAnim = 0;
    float m_fTimeA = 0.2f;
    float m_fTimeB = 0.0f;
    float m_fFactor = 1.0f;
    uint16_t m_uMarker = 255;
    TQvEDArray<CQvEAnimQueue*> m_arrQueues;
    // Seconds into the animation at which it starts.
    float m_fStartOffset = 0.0f;
};

// Pending: playing, sampling and blending the queue's animations (the match's animation jobs).
class CQvEAnimQueue
{
public:
    void QueueStep();
    void QueueAnimAt(const CQvEVector3& target, const char* name);
    void QueueAnim(uint32_t crc, uint8_t flagA, uint8_t flagB, float timeA, float timeB);
    void QueueAnimByName(const CQvEString& name, uint8_t flagA, uint8_t flagB, float timeA, float timeB);
    // The same with the animation's index in the character's list.
    void QueueAnimByIndex(uint32_t index, uint8_t flagA, uint8_t flagB, float timeA, float timeB);
    // A run along the points; the command keeps its own copy.
    void QueuePath(const CQvEVector3Array& points, uint8_t flag);
    void AddStep(const CQvEAnimPlay& play);
    // The first free play, else the last one; null when there is none.
    CQvEAnimPlay* FindFreePlay();

    CQvEAnimListResource* m_pList = nullptr;
    TQvEDArray<CQvEAnimPlay> m_arrPlays;
    // The character it animates and its name, the turning limit and step
    // (radians), and the velocity of the animated body's root.
    void* m_pObject = nullptr;
    CQvEString m_sName;
    float m_fTurnLimit = 3.4028235e38f;
    float m_fTurnStep = 0.0f;
    CQvEVector3 m_vRootVelocity{0.0f, 0.0f, 0.0f};
    TQvEDArray<CQvEAnimCommand> m_arrCommands;
};

// The first entry of the list filed under the checksum (of its file's title
// or of one of its labels); -1 when none is.
int32_t FindAnimIndex(const CQvEAnimListResource* list, uint32_t crc);

// Whether the character is busy with, or about to play, an animation that carries the event.
bool AnimHasEvent(const CQvEAnimQueue& queue, const char* name);
