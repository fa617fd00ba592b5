// The animation queue of a character: the play records it runs and the
// command records the match code appends to it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "core/math/QvEVector3Array.h"
#include "scene/QvE3DPhysiqueObject.h"
#include "scene/QvEAnimListResource.h"
#include "scene/anim/QvEAnim.h"
#include "scene/anim/QvEAnimPose.h"

class CQvEAnimQueue;
class CQvE3DObject;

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
    // A planned step's seconds run since the plan, and the pace (m/s) of the
    // body's carry onto its contact (0 until the carry starts).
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

    // Playback: set when the command starts; times in seconds of the command's own clock.
    uint8_t m_bStarted = 0;
    float m_fStartTime = 0.0f;
    float m_fCurrentTime = 0.0f;
    float m_fEndTime = 0.0f;
    // The entry it plays; -1 for a step, which plays the locomotion of the frame.
    int32_t m_iAnimIndex = -1;
    // A step's locomotion entry of the moment; -1 none.
    int32_t m_iStepAnim = -1;
};

// An event passed by the playback during a frame.
struct CQvEAnimFrameEvent
{
    CQvEString m_sName;
    // Where on the body (CQvEAnimListResource::BodyPosition).
    uint8_t m_uKind = 0;
    int32_t m_iBone = 0;
    float m_fStrength = 0.0f;
    // The list entry that carries it.
    int32_t m_iAnim = -1;
};

// What the animation job samples: animation A at its time blended towards B by the weight.
struct SQvEAnimSample
{
    int32_t m_iFrom = -1;
    float m_fFromTime = 0.0f;
    int32_t m_iTo = -1;
    float m_fToTime = 0.0f;
    // 1: B alone.
    float m_fWeight = 1.0f;
};

// A bone's placement as a pose makes it, not made yet: sampled from B's list at its time, or from A's,
// or A's blended towards B's by the weight when it has both.
struct SQvEAnimBoneValue
{
    const CQvEAnimKeyList* m_pFrom = nullptr;
    const CQvEAnimKeyList* m_pTo = nullptr;
    float m_fFromTime = 0.0f;
    float m_fToTime = 0.0f;
    float m_fWeight = 1.0f;

    // The value of the type (a bone's position or rotation record's); with hints, A's and B's
    // samples start from the keys they remember (SampleKeyList); null hints: a plain search.
    void Make(uint16_t type, CQvEAnimValue& out) const;
    void Make(uint16_t type, CQvEAnimValue& out, uint32_t* hints) const;
};

// The placements a queue's pose left to its body's readers (a frame reads a few bones of a body,
// never all of them), one a bone slot: each bone's position, then its rotation.
class CQvEAnimLeftBones final : public IQvEBoneSource
{
public:
    CQvEAnimLeftBones() = default;
    CQvEAnimLeftBones(const CQvEAnimLeftBones&) = delete;
    CQvEAnimLeftBones& operator=(const CQvEAnimLeftBones&) = delete;
    ~CQvEAnimLeftBones() { WriteAll(); }

    // The body the next placements are left to, with room for its slots: what another body was left
    // is written first.
    void Begin(CQvE3DPhysiqueObject& body, uint32_t slots);
    // What is left of a slot (room made by Begin) that the frame does not list; the body learns it
    // from LeaveBones.
    SQvEAnimBoneValue& Slot(uint32_t slot) { return m_arrLeft[slot]; }
    // The last pose's own slots, worked out when read: what B's bone lists give (blending, what A's or
    // B's give), at the frame's times and weight; the others read Slot. With the same animations the
    // frame lists the same slots each time: they are found again only when these change.
    bool FrameIs(const CQvEAnimObject* from, const CQvEAnimObject* to, bool blend, uint32_t slots) const
    {
        return m_bFrame && m_tFrame.m_pFrom == from && m_tFrame.m_pTo == to && m_tFrame.m_bBlend == blend &&
               m_tFrame.m_uSlots == slots;
    }
    void SetFrameLists(const CQvEAnimObject* from, const CQvEAnimObject* to, bool blend, uint32_t slots);
    void SetFrameTimes(float fromTime, float toTime, float weight);
    bool HasFrame() const { return m_bFrame; }
    bool FrameBlends() const { return m_bFrame && m_tFrame.m_bBlend; }
    // The frame's lists of the slot: B's, and A's when blending.
    const CQvEAnimKeyList* FromList(uint32_t slot) const { return m_arrFrameLists[slot].first; }
    const CQvEAnimKeyList* ToList(uint32_t slot) const { return m_arrFrameLists[slot].second; }
    // The frame's value of the slot, when the frame lists it.
    bool Listed(uint32_t slot, SQvEAnimBoneValue& value) const
    {
        if (!m_bFrame || slot >= m_tFrame.m_uSlots)
            return false;
        const auto& [a, b] = m_arrFrameLists[slot];
        if (!a && !b)
            return false;
        value = SQvEAnimBoneValue{a, b, m_tFrame.m_fFromTime, m_tFrame.m_fToTime, m_tFrame.m_fWeight};
        return true;
    }
    void ClearFrame() { m_bFrame = false; }
    // Every placement still left is written now (before the animations change or go) and the body let go.
    void WriteAll();
    void WriteLeftBone(CQvE3DPhysiqueObject& body, uint32_t bone) const override;
    void ForgetBody(const CQvE3DPhysiqueObject& body) override;

private:
    struct SFrame
    {
        const CQvEAnimObject* m_pFrom = nullptr;
        const CQvEAnimObject* m_pTo = nullptr;
        float m_fFromTime = 0.0f;
        float m_fToTime = 0.0f;
        float m_fWeight = 1.0f;
        bool m_bBlend = false;
        uint32_t m_uSlots = 0;
    };
    std::vector<SQvEAnimBoneValue> m_arrLeft;
    SFrame m_tFrame;
    // Per slot of the frame, A's list (only when blending) and B's.
    std::vector<std::pair<const CQvEAnimKeyList*, const CQvEAnimKeyList*>> m_arrFrameLists;
    bool m_bFrame = false;
    // Per slot the keys its A and B lists were last sampled at: only where a search starts.
    mutable std::vector<uint32_t> m_arrHints;
    CQvE3DPhysiqueObject* m_pBody = nullptr;
};

// The working poses of a queue; a copy starts unbuilt (its targets are another character's).
// When the poses' first object is the body, with one record a bone position and rotation in its own
// slot (what a build gives), the body's slots are kept apart as placements made when read: the
// bones the out pose's blends made (the out pose keeps what a blend made of a bone until another blend
// makes it), and those left to the body.
struct SQvEAnimQueuePoses
{
    SQvEAnimQueuePoses() = default;
    SQvEAnimQueuePoses(const SQvEAnimQueuePoses&) {}
    SQvEAnimQueuePoses& operator=(const SQvEAnimQueuePoses&)
    {
        Settle();
        m_pRoot = nullptr;
        return *this;
    }
    ~SQvEAnimQueuePoses() { m_tLeft.WriteAll(); }

    // After a build: whether the body's slots are kept apart.
    void CheckBodyLayout();
    // The body whose slots are kept apart now; null when the poses hold them.
    CQvE3DPhysiqueObject* KeptBody() const;
    // The body's slots: the blend's and the sampled animation's placements, as the whole pose would
    // sample, blend and write them.
    void PoseBody(CQvE3DPhysiqueObject& body, const CQvEAnimObject* from, float fromTime, const CQvEAnimObject* to,
                  float toTime, float weight, bool blend);
    // The slots kept apart are made now into the poses and the body, which hold them from now on.
    void Settle();
    // The left frame's slots written into the left slots (and a blend's into its records), as the
    // pose of every frame would have written them; before the animations, the layout or the slots
    // a frame lists change.
    void FixFrame();

    CQvE3DObject* m_pRoot = nullptr;
    CQvEAnimPose m_tFrom;
    CQvEAnimPose m_tTo;
    CQvEAnimPose m_tOut;
    // Bones of the body whose slots are kept apart; 0 when the poses hold them.
    uint32_t m_uBodyBones = 0;
    // Per bone slot: what the out pose's last blend that made it made, and whether one did.
    std::vector<SQvEAnimBoneValue> m_arrBlended;
    std::vector<uint8_t> m_arrBlendMade;
    // The slots a blend made, in the order first made.
    std::vector<uint32_t> m_arrMadeSlots;
    // Per bone: the placements a pose leaves (QVBONE_LEFT_*), handed to the body.
    std::vector<uint8_t> m_arrLeaving;
    CQvEAnimLeftBones m_tLeft;
};

class CQvEAnimQueue
{
public:
    CQvEAnimQueue() = default;
    CQvEAnimQueue(const CQvEAnimQueue&) = default;
    CQvEAnimQueue(CQvEAnimQueue&&) = default;
    CQvEAnimQueue& operator=(const CQvEAnimQueue&) = default;
    CQvEAnimQueue& operator=(CQvEAnimQueue&&) = default;
    // What the poses left unmade is made while the animations are still here.
    ~CQvEAnimQueue() { m_tPoses.Settle(); }

    // Playback (main thread, or the character's own job under its owner's lock).
    // Takes the list and loads its animations.
    void SetList(CQvEAnimListResource* list);
    // Builds the working poses on the character's hierarchy (main thread).
    void BindObject(CQvE3DObject* root);
    // Advances by dt (times the time scale): starts and ends commands and
    // planned plays, blends, moves the root by the travel of the animation
    // played and appends the events passed to `events` (may be null).
    void FrameMove(float dt, std::vector<CQvEAnimFrameEvent>* events);
    // The current animation ends now; what follows blends in over `blend` seconds.
    void CancelCurrent(float blend);
    // What the character's pose is to sample this frame.
    const SQvEAnimSample& GetSample() const { return m_tSample; }
    // Samples, blends and applies the poses onto the bound hierarchy (the character's animation job).
    void EvaluatePose(const SQvEAnimSample& sample);
    // The first command not yet started, else the last; null when none.
    const CQvEAnimCommand* GetPendingCommand() const;
    // The entry the character plays or is about to play: a planned play's, else the pending command's; -1 none.
    int32_t GetPendingAnimIndex() const;
    // The entry of the first command or play playing now; -1 none.
    int32_t GetCurrentAnimIndex() const { return m_iActive; }
    // Seconds left of the commands and plays queued with an animation.
    float GetRemainingTime() const;
    // Seconds of an entry (its last event when its animation did not load).
    float GetEntryDuration(int32_t index) const;
    // The loaded animation of an entry; null when none.
    const CQvEAnim* GetEntryAnim(int32_t index) const;
    // Whether the entry's animation moves an object named "D_BALON".
    bool EntryHasBallTrack(int32_t index) const;
    // Metres a second that the entry's root travels between its first and last key.
    float GetEntryTravelSpeed(int32_t index) const;
    // Yaw (radians) the entry's root turns between two times.
    float GetEntryRootTurn(int32_t index, float t0, float t1) const;
    // Adds a variant tag for this frame's choice of locomotion.
    void AddTag(uint32_t crc) { m_arrTags.push_back(crc); }
    void ClearTags() { m_arrTags.clear(); }
    // The body's rotation about the vertical (0: facing -z).
    CQvEQuaternion GetRootRotation() const;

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
    // drive (notDrive false) meets the ball on the ground. A contact lies
    // within the body's run (m_fRunSpeed) in the time to it, plus a limb's
    // reach, whatever the animation's own move. False when no animation fits.
    bool PlanBallContact(CQvEAnimPlay& plan, const char* group, const char* eventTag,
                         const TQvEDArray<CQvEVector3>& path, float weight, const CQvEVector3& aim, float reach,
                         bool adjust, bool notDrive, int32_t unused);
    // The first planned play whose animation carries the event: the seconds
    // until its contact and the contact point.
    bool GetPendingEvent(const char* name, float& time, CQvEVector3& point) const;
    // The same with the name's checksum (HashName) worked out once by the caller.
    bool GetPendingEvent(const char* name, uint32_t crc, float& time, CQvEVector3& point) const;
    // Whether a play of the list is an animation filed under the name.
    bool HasStepNamed(const char* name) const;
    // The same by the name's checksum (HashName).
    bool HasStepFiledUnder(uint32_t crc) const;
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

    // Settings written by the character each frame.
    CQvEVector3 m_vMoveTarget{0.0f, 0.0f, 0.0f};
    bool m_bRunning = false;
    float m_fTimeScale = 1.0f;
    // The body's yaw (radians about the vertical; 0 faces -z) and whether the playback turns it now.
    float m_fYaw = 0.0f;
    bool m_bOwnsFacing = false;

private:
    void StartFront();
    int32_t ResolveAnim(uint32_t crc) const;
    int32_t ChooseStep() const;
    void Switch(int32_t index, float time, float blend);
    void PassEvents(int32_t index, float t0, float t1, std::vector<CQvEAnimFrameEvent>* events) const;
    void Travel(int32_t index, float t0, float t1, float dt);
    void CarryToContact(CQvEAnimPlay& play, float elapsed, float dt);
    void TurnTowards(float yaw, float dt, float remaining);

    // Per entry of the list: what the choice of an animation looks at, worked out once.
    struct SEntryInfo
    {
        uint32_t m_uTitleCrc = 0;
        std::vector<uint32_t> m_arrLabelCrcs;
        bool m_bOnRequest = false;
        bool m_bPace = false;
        bool m_bStand = false;
    };
    const SEntryInfo* GetInfo(uint32_t index, SEntryInfo& scratch) const;
    int32_t CountTags(const SEntryInfo& info) const;

    // Before the animations: an assignment makes what the poses left unmade while the animations it
    // was sampled from are still here.
    SQvEAnimQueuePoses m_tPoses;
    std::vector<CQvEAnim> m_arrAnims;
    std::vector<SEntryInfo> m_arrInfo;
    // The entries the locomotion is chosen from, moving and still, in list order.
    std::vector<uint32_t> m_arrPaces;
    std::vector<uint32_t> m_arrStands;
    // The last choice of locomotion and what it was made from.
    static constexpr int32_t kNoStepChoice = -2;
    struct SStepChoice
    {
        const CQvEAnimListResource* m_pList = nullptr;
        bool m_bMoving = false;
        std::vector<uint32_t> m_arrTags;
        int32_t m_iEntry = kNoStepChoice;
    };
    mutable SStepChoice m_tLastStep;
    std::vector<uint32_t> m_arrTags;
    // What plays now, and what it blends from.
    int32_t m_iActive = -1;
    float m_fActiveTime = 0.0f;
    int32_t m_iFrom = -1;
    float m_fFromTime = 0.0f;
    float m_fBlend = 0.0f;
    float m_fBlendElapsed = 0.0f;
    SQvEAnimSample m_tSample;
};

// The first entry of the list filed under the checksum (of its file's title
// or of one of its labels); -1 when none is.
int32_t FindAnimIndex(const CQvEAnimListResource* list, uint32_t crc);

// Whether the character is busy with, or about to play, an animation that carries the event.
bool AnimHasEvent(const CQvEAnimQueue& queue, const char* name);
// The same with the name's checksum (HashName) worked out once by the caller: the busy test runs
// millions of times a match.
bool AnimHasEvent(const CQvEAnimQueue& queue, const char* name, uint32_t crc);
// The checksum of "BUSY", the event of an animation that must not be cut short.
uint32_t AnimBusyCrc();
// AnimHasEvent of "BUSY", from the entries' flags where they are worked out.
bool AnimIsBusy(const CQvEAnimQueue& queue);
// Whether every entry filed under the group's checksum carries the label (none filed: false).
bool AnimGroupHasTag(const CQvEAnimListResource* list, const char* group, const char* tag);
// The same by the group's checksum (HashName), for a caller asking of one group several times.
bool AnimGroupHasTag(const CQvEAnimListResource* list, uint32_t groupCrc, const char* tag);
// Whether the entry carries the label.
bool AnimEntryHasTag(const CQvEAnimListResource* list, int32_t index, const char* tag);

// The time of the event of that name in the table, else the default.
extern float g_fAnimEventDefaultTime;
float GetNamedEventTime(const TQvEDArray<CQvEAnimListResource::AnimEvent>& events, const char* name);
