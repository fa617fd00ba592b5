// The team's queued messages, registries, marking groups and estimates: the
// records through which the players' trees coordinate from the worker threads.
#include <algorithm>

#include "match/QvPlayerTimeRegistry.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"

namespace {
constexpr float kReleaseSeconds = 30.0f;

// Held messages wait for their kick, the others become active; all expire.
void Release(std::list<SQueuedMessage>& messages, float expiry)
{
    for (SQueuedMessage& m : messages)
    {
        m.m_iKind = m.m_iKind == SQueuedMessage::kHeld ? SQueuedMessage::kKickWaiting : SQueuedMessage::kActive;
        m.m_fExpiry = expiry;
    }
}

// Whether the three messages from `it` on have the steps 3, 4, 5.
bool IsSequenceAt(std::list<SQueuedMessage>::iterator it, std::list<SQueuedMessage>::iterator end)
{
    const int32_t steps[3] = {3, 4, 5};
    for (int32_t step : steps)
    {
        if (it == end || it->m_iStep != step)
            return false;
        ++it;
    }
    return true;
}

bool SequenceHasKind(std::list<SQueuedMessage>::iterator it, int32_t kind)
{
    for (int32_t i = 0; i < 3; ++i, ++it)
        if (it->m_iKind != kind)
            return false;
    return true;
}
} // namespace

SQueuedMessage* CQvSoccerTeam::PushQueuedMessage(const SQueuedMessage& message)
{
    Lock lock(*this);
    m_lstQueuedMessages.push_back(message);
    return &m_lstQueuedMessages.back();
}

SQueuedMessage* CQvSoccerTeam::GetLastTeamMessage()
{
    Lock lock(*this);
    return m_lstQueuedMessages.empty() ? nullptr : &m_lstQueuedMessages.back();
}

SQueuedMessage* CQvSoccerTeam::FindTeamMessageAtPoint(std::list<SQueuedMessage>& messages, const CQvEVector3& point)
{
    Lock lock(*this);
    for (SQueuedMessage& m : messages)
        if (m.m_iStep == 0 && m.m_tPoint.x == point.x && m.m_tPoint.y == point.y && m.m_tPoint.z == point.z)
            return &m;
    return nullptr;
}

SQueuedMessage* CQvSoccerTeam::FindActiveMessage(int32_t step, bool matchStep, std::list<SQueuedMessage>& messages)
{
    Lock lock(*this);
    for (SQueuedMessage& m : messages)
        if (m.m_iKind == SQueuedMessage::kActive && (!matchStep || m.m_iStep == step))
            return &m;
    return nullptr;
}

SQueuedMessage* CQvSoccerTeam::GetActiveTeamMessage() { return FindActiveMessage(9, false, m_lstQueuedMessages); }

bool CQvSoccerTeam::HasPendingKickMessage() const
{
    Lock lock(*this);
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
        if (const CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i])
            for (const SQueuedMessage& m : p->m_lstQueuedMessages)
                if (m.IsKickMessage())
                    return true;
    for (const SQueuedMessage& m : m_lstQueuedMessages)
        if (m.IsKickMessage())
            return true;
    return false;
}

void CQvSoccerTeam::CancelAllQueuedMessages()
{
    Lock lock(*this);
    CancelQueuedMessages();
    m_bMessagesCancelled = true;
}

void CQvSoccerTeam::CancelQueuedMessages()
{
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
        if (CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i])
            for (SQueuedMessage& m : p->m_lstQueuedMessages)
                m.m_iKind = SQueuedMessage::kCancelled;
    for (SQueuedMessage& m : m_lstQueuedMessages)
        m.m_iKind = SQueuedMessage::kCancelled;
}

void CQvSoccerTeam::ReleaseHeldMessages()
{
    // The tree jobs of earlier frames read and update the queues.
    Lock lock(*this);
    const float expiry = QvMatchTime() + kReleaseSeconds;
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
    {
        CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i];
        if (!p)
            continue;
        std::list<SQueuedMessage>& messages = p->m_lstQueuedMessages;
        Release(messages, expiry);
        // Whatever follows the first 3, 4, 5 sequence waits for its kick.
        for (auto it = messages.begin(); it != messages.end(); ++it)
            if (IsSequenceAt(it, messages.end()))
            {
                auto after = std::next(it, 3);
                for (; after != messages.end(); ++after)
                    after->m_iKind = SQueuedMessage::kKickWaiting;
                break;
            }
    }
    if (!m_lstQueuedMessages.empty())
        Release(m_lstQueuedMessages, expiry);
}

void CQvSoccerTeam::CancelReferencedActiveMessages(std::list<SQueuedMessage*>& refs)
{
    Lock lock(*this);
    for (SQueuedMessage* m : refs)
        if (m && m->m_iKind == SQueuedMessage::kActive)
            m->m_iKind = SQueuedMessage::kCancelled;
}

void CQvSoccerTeam::ReactivateAfterKick(std::list<SQueuedMessage*>& refs)
{
    // The players the referenced messages belong to, in first-seen order.
    std::vector<CQvSoccerPlayer*> owners;
    for (const SQueuedMessage* m : refs)
        if (m && m->m_pOwner && std::find(owners.begin(), owners.end(), m->m_pOwner) == owners.end())
            owners.push_back(m->m_pOwner);
    for (CQvSoccerPlayer* owner : owners)
    {
        std::list<SQueuedMessage>& messages = owner->m_lstQueuedMessages;
        const auto end = messages.end();
        auto held = end;
        auto after = end;
        bool found = false;
        for (auto it = messages.begin(); it != end; ++it)
        {
            if (!IsSequenceAt(it, end))
                continue;
            if (held == end && SequenceHasKind(it, SQueuedMessage::kKickWaiting))
                held = it;
            if (SequenceHasKind(it, SQueuedMessage::kCancelled))
            {
                after = std::next(it, 3);
                found = true;
            }
        }
        if (!found)
            continue;
        // The messages between the last cancelled sequence and the first
        // waiting one become active; none when the waiting one comes first.
        bool afterPrecedesHeld = false;
        for (auto it = after;; ++it)
        {
            if (it == held)
            {
                afterPrecedesHeld = true;
                break;
            }
            if (it == end)
                break;
        }
        if (!afterPrecedesHeld)
            continue;
        for (auto it = after; it != held; ++it)
            it->m_iKind = SQueuedMessage::kActive;
    }
}

void CQvSoccerTeam::FlushSetPieceLists()
{
    CancelReferencedActiveMessages(m_lstKickMessageRefs);
    ReactivateAfterKick(m_lstKickMessageRefs);
    Lock lock(*this);
    m_lstKickMessageRefs.clear();
}

bool CQvSoccerTeam::IsActiveQueuedMessage(const SQueuedMessage* message, std::list<SQueuedMessage>& messages)
{
    Lock lock(*this);
    if (!message || messages.empty())
        return false;
    for (const SQueuedMessage& m : messages)
        if (m.m_iKind == SQueuedMessage::kActive)
            return m == *message;
    return false;
}

bool CQvSoccerTeam::IsActiveTeamMessage(const SQueuedMessage* message)
{
    Lock lock(*this);
    return IsActiveQueuedMessage(message, m_lstQueuedMessages);
}

bool CQvSoccerTeam::HasTeamMessage(const SQueuedMessage* message)
{
    if (!message)
        return false;
    Lock lock(*this);
    for (const SQueuedMessage& m : m_lstQueuedMessages)
        if (m == *message)
            return true;
    return false;
}

void CQvSoccerTeam::ClearPlayerEstimates() { m_mapPlayerEstimates.clear(); }

void CQvSoccerTeam::ResetRegistries()
{
    if (m_pBallPursuers)
        m_pBallPursuers->ExpireAll();
    else
        m_pBallPursuers = new CQvPlayerTimeRegistry(CQvPlayerTimeRegistry::kBallPursuers);
    if (m_pCutOpponentAskers)
        m_pCutOpponentAskers->ExpireAll();
    else
        m_pCutOpponentAskers = new CQvPlayerTimeRegistry(CQvPlayerTimeRegistry::kCutOpponentAskers);
}

void CQvSoccerTeam::RemoveMarker(CQvSoccerPlayer* player)
{
    if (!player)
        return;
    Lock lock(*this);
    for (SMarkingGroup& group : m_vecMarkingGroups)
        if (group.m_pMarked == player->m_pMarkedRival)
            group.m_lstMarkers.erase(std::remove(group.m_lstMarkers.begin(), group.m_lstMarkers.end(), player),
                                     group.m_lstMarkers.end());
}

CQvEVector3& CQvSoccerTeam::GetMarkingPosition(CQvEVector3& out, CQvSoccerPlayer* player)
{
    out = CQvEVector3(0.0f, 0.0f, 0.0f);
    if (!player)
        return out;
    Lock lock(*this);
    for (const SMarkingGroup& group : m_vecMarkingGroups)
        if (group.m_pMarked == player->m_pMarkedRival)
            return group.GetMarkerPosition(out, player);
    return out;
}

bool CQvSoccerTeam::IsMarkerNear(CQvSoccerPlayer* rival, const float& radius)
{
    if (!rival)
        return false;
    Lock lock(*this);
    const CQvEVector3& at = rival->GetPosition();
    for (const SMarkingGroup& group : m_vecMarkingGroups)
    {
        if (group.m_pMarked != rival)
            continue;
        for (const CQvSoccerPlayer* marker : group.m_lstMarkers)
            if (marker && (marker->GetPosition() - at).Length() < radius)
                return true;
    }
    return false;
}

SPlayerList& CQvSoccerTeam::ExcludeDemarcacion(SPlayerList& out, SPlayerList players, int32_t demarcation)
{
    Lock lock(*this);
    out.m_iCount = 0;
    for (int32_t i = 0; i < players.Size(); ++i)
        if (CQvSoccerPlayer* p = players.m_arrPlayers[i]; p && p->m_iDemarcacion != demarcation)
            out.Add(p);
    return out;
}
