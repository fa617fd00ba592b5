#include "match/QvQueuedMessage.h"

bool SQueuedMessage::operator==(const SQueuedMessage& o) const
{
    return m_pTarget == o.m_pTarget && m_pOwner == o.m_pOwner && m_tPoint.x == o.m_tPoint.x &&
           m_tPoint.y == o.m_tPoint.y && m_tPoint.z == o.m_tPoint.z && m_iStep == o.m_iStep &&
           m_fExpiry == o.m_fExpiry && m_iKind == o.m_iKind && m_lstFollowUps == o.m_lstFollowUps &&
           m_lstPrerequisites == o.m_lstPrerequisites && m_lstDependents == o.m_lstDependents &&
           m_lstReceivers == o.m_lstReceivers;
}
