// A list of animations with their auxiliary animations, events and labels,
// and the transitions between them.
#pragma once

#include <cstdint>
#include <vector>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "reflection/QvEGenericObject.h"

class CQvEAnimListResource : public CQvEGenericObject
{
public:
    class AuxAnim
    {
    public:
        CQvEString m_AnimName;
        CQvEVector3 m_vBlendParam{0.0f, 0.0f, 0.0f};
        float m_fLoopDelay = 0.0f;
        float m_fLoopTimes = 0.0f;
    };

    // Where an animation event happens on the body.
    enum BodyPosition : uint8_t
    {
        BODY_POSITION_BODY = 0,
        BODY_POSITION_RIGHT_WEAPON = 1,
        BODY_POSITION_LEFT_WEAPON = 2,
        BODY_POSITION_BONE = 3,
        BODY_POSITION_FLOOR = 4,
    };

    class AnimEvent
    {
    public:
        CQvEString m_Name;
        float m_fTime = 0.0f;
        uint8_t m_uPosition = 0;
        int32_t m_iBone = 0;
        int32_t m_iNumInstances = 0;
        float m_fFactor = 0.0f;
    };

    class Anim
    {
    public:
        CQvEString m_Filename;
        TQvEDArray<AuxAnim> m_arrAuxAnims;
        TQvEDArray<AnimEvent> m_arrEvents;
        TQvEDArray<CQvEString> m_arrLabels;
        TQvEDArray<CQvEString> m_arrCoordinations;
        float m_fSpeedFactor = 0.0f;
        float m_fMoveFactor = 0.0f;
        CQvEVector3 m_vAddTranslation{0.0f, 0.0f, 0.0f};
        bool m_bCanFly = false;
        bool m_bCanJump = false;
        bool m_bNoSinkInGround = false;
        bool m_bMoveBone0YawToGlobal = false;
        bool m_bForceLoop = false;
        bool m_bForceNoLoop = false;
        float m_fMaxMoveOnPlayWithEvent = 0.0f;
        bool m_bPlayWithEventOnlyDownwards = false;
        float m_fStartTime = 0.0f;
        float m_fEndTime = 0.0f;
        // After reading: the checksums of the file's title, then of each
        // label, which the queues' look-ups compare many times a frame. An
        // entry whose labels no longer match them in number has none.
        TQvEDArray<uint32_t> m_arrNameCrcs;
        // The checksums of the events' names, in their order, while their
        // number matches the events'.
        TQvEDArray<uint32_t> m_arrEventCrcs;
        // Whether one of the events is "BUSY" (an animation that must not be cut short), as
        // m_arrEventCrcs: the busy test asks it of the queues' entries many times a frame.
        bool m_bBusy = false;
        void BuildLookup();
    };

    // Names of transition animations and of the animations they join; the
    // checksums of the names are kept beside them for quick matching.
    class AnimTransition
    {
    public:
        TQvEDArray<CQvEString> m_arrTransition;
        TQvEDArray<CQvEString> m_arrFrom;
        TQvEDArray<CQvEString> m_arrTo;
        TQvEDArray<uint32_t> m_arrTransitionCrc;
        TQvEDArray<uint32_t> m_arrFromCrc;
        TQvEDArray<uint32_t> m_arrToCrc;

        // After reading: the checksum tables follow the name lists.
        void BuildLookup();
    };

    // An entry filed under a checksum.
    struct SFiled
    {
        uint32_t m_uCrc = 0;
        uint32_t m_uEntry = 0;
    };

    CQvEAnimListResource();
    ~CQvEAnimListResource() override;

    // After reading or a change: each entry's checksums and the list's
    // look-up of them.
    void ReInit() override;
    // The look-up: every entry under each checksum it is filed under, so a
    // group's entries are found without reading the whole list many times a
    // frame.
    void BuildLookup();
    // The entries filed under the checksum, in list order, as [begin, end);
    // false when the look-up does not cover the list as it stands (a list
    // filled by hand): the caller reads the entries one by one.
    bool GetFiled(uint32_t crc, const SFiled*& begin, const SFiled*& end) const;

    static int32_t s_iType;

    TQvEDArray<Anim> m_arrAnims;
    TQvEDArray<AnimTransition> m_arrTransitions;
    float m_fRadius = 0.0f;
    // Set by a user that adjusts the entries once for its world (their move
    // factors to its scale): a list read again starts unadjusted.
    bool m_bAdjusted = false;

private:
    // Sorted by checksum, then by entry.
    std::vector<SFiled> m_vFiled;
    // Each checksum's run of m_vFiled, open-addressed by the checksum's low
    // bits (a run's end is never 0, an empty slot's is): the busy test looks
    // groups up millions of times a match.
    struct SFiledRun
    {
        uint32_t m_uCrc = 0;
        uint32_t m_uBegin = 0;
        uint32_t m_uEnd = 0;
    };
    std::vector<SFiledRun> m_vFiledRuns;
    uint32_t m_uFiledMask = 0;
    // The entries the look-up was built for.
    const Anim* m_pFiledEntries = nullptr;
    uint32_t m_uFiledCount = 0;
    bool m_bFiled = false;
};
