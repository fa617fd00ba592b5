// The animation queue of a character: the play records it runs and the
// command records the match code appends to it.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEMath.h"
#include "core/QvEString.h"
#include "core/QvEVector3Array.h"
#include "scene/QvEAnimListResource.h"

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

// One entry of the play list; plain data. A ball-contact plan fills it as
// the step to play: animation index, start and contact time, contact point
// and the orientation at contact.
struct CQvEAnimPlay
{
    // Word 0: the entry of the animation list being played.
    uint32_t m_auWords[2] = {0, 0};
    uint8_t m_auFlags[3] = {0, 0, 0};
    // A planned step's start time and contact time, seconds from the plan.
    float m_afValues[2] = {0.0f, 0.0f};
    // 0: the entry is free.
    uint8_t m_bUsed = 0;
    // A planned step's contact point.
    CQvEVector3 m_vFirst{0.0f, 0.0f, 0.0f};
    // A planned step's orientation at contact (x, y, z, w).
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

// The match code's name for a play record it plans.
using SAnimQueueStep = CQvEAnimPlay;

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

    // Ball contact planning.
    // Empties the commands to one idle step and drops the plays.
    CQvEAnimQueue& Reset(bool keepTarget);
    // Chooses the animation of the group (the entries filed under the
    // group's checksum that carry the event) whose event meets the ball path
    // (one sample per 1/60 s from now) soonest for the weight W (the cost of
    // a contact at t seconds, d metres away, is W t + d); fills the plan's
    // animation index, start time, contact time and contact point. The reach
    // (when finite) caps how far from the body the contact may lie; adjust
    // lets the body run towards the contact before the animation starts; a
    // drive (notDrive false) meets the ball on the ground. False when no
    // animation fits.
    bool PlanBallContact(CQvEAnimPlay& plan, const char* group, const char* eventTag,
                         const TQvEDArray<CQvEVector3>& path, float weight, const CQvEVector3& aim, float reach,
                         bool adjust, bool notDrive, int32_t unused);
    // The first planned play whose animation carries the event: the seconds
    // until its contact and the contact point.
    bool GetPendingEvent(const char* name, float& time, CQvEVector3& point) const;
    // Whether a play of the list is an animation filed under the name.
    bool HasStepNamed(const char* name) const;
    const CQvEVector3& GetFacing() const { return m_vFacing; }

    // The animated body: where it stands, where it faces (a unit ground
    // vector) and how fast it can run to a contact.
    CQvEVector3 m_vRootPosition{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vFacing{0.0f, 0.0f, -1.0f};
    float m_fRunSpeed = 7.0f;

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
// Whether every entry filed under the group's checksum carries the label (none filed: false).
bool AnimGroupHasTag(const CQvEAnimListResource* list, const char* group, const char* tag);
// Whether the entry carries the label.
bool AnimEntryHasTag(const CQvEAnimListResource* list, int32_t index, const char* tag);

// The time of the event of that name in the table, else the default.
extern float g_fAnimEventDefaultTime;
float GetNamedEventTime(const TQvEDArray<CQvEAnimListResource::AnimEvent>& events, const char* name);
