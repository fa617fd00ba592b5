// A queued order of one player or of the team: the rehearsed-plays card's
// play graph and the behaviour leaves queue them, and the players' trees carry
// them out once they are active. The play graph knows the same record as
// SPlayerOrder, in which the step is called the order's kind and the kind its
// state.
#pragma once

#include <cstdint>
#include <vector>

#include "core/math/QvEMath.h"

class CQvSoccerPlayer;

struct SQueuedMessage
{
    // Kinds.
    static constexpr int32_t kHeld = 1;
    static constexpr int32_t kActive = 2;
    static constexpr int32_t kCancelled = 3;
    static constexpr int32_t kKickWaiting = 4;
    static constexpr int32_t kKickWaitingB = 5;

    SQueuedMessage() = default;
    // The play graph's form: four empty lists.
    SQueuedMessage(CQvSoccerPlayer* target, const CQvEVector3& point, int32_t step, float expiry, int32_t kind,
                   CQvSoccerPlayer* owner)
        : m_pTarget(target), m_pOwner(owner), m_tPoint(point), m_iStep(step), m_fExpiry(expiry), m_iKind(kind)
    {
    }

    // Kinds 2, 4 and 5 wait for a kick.
    bool IsKickMessage() const { return m_iKind == kActive || m_iKind == kKickWaiting || m_iKind == kKickWaitingB; }

    // Member by member: the point and the expiry compare exactly (a NaN never
    // equals), the lists by length and order.
    bool operator==(const SQueuedMessage& o) const;
    bool operator!=(const SQueuedMessage& o) const { return !(*this == o); }

    // The player the order concerns (receiver of a pass, rival to mark), or null.
    CQvSoccerPlayer* m_pTarget = nullptr;
    // The player whose list holds it; null for a team order.
    CQvSoccerPlayer* m_pOwner = nullptr;
    CQvEVector3 m_tPoint{0.0f, 0.0f, 0.0f};
    // Step of a rehearsed play; 3, 4 and 5 are the three steps of one sequence.
    int32_t m_iStep = 0;
    // Match time at which it expires once released.
    float m_fExpiry = 0.0f;
    // 1 held, 2 active, 3 cancelled, 4 and 5 waiting for their kick.
    int32_t m_iKind = 0;
    // Orders to release once this one is done, that must be done before it,
    // and that depend on it; the players who come to receive its pass.
    std::vector<SQueuedMessage*> m_lstFollowUps;
    std::vector<SQueuedMessage*> m_lstPrerequisites;
    std::vector<SQueuedMessage*> m_lstDependents;
    std::vector<CQvSoccerPlayer*> m_lstReceivers;
};

using SPlayerOrder = SQueuedMessage;
