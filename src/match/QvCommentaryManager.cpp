#include "match/QvCommentaryManager.h"

CQvCommentaryManager* g_pCommentaryManager = nullptr;

void CQvCommentaryManager::ResetForMatch()
{
    // Pending: empties the queue and releases the comment's effect, with the commentary.
}

bool CQvCommentaryManager::AcceptsComment() const
{
    // Pending: a holder outside his zone, no camera sequence and a free sound slot, with the commentary.
    return false;
}

void CQvCommentaryManager::AddComment(const CQvCommentaryMessage&)
{
    // Pending: queues the line by priority from the comment bank, with the commentary.
}
