#include "match/QvnMatchReplay.h"

int32_t CQvnMatchReplay::s_iType = -1;

CQvnMatchReplay::CQvnMatchReplay() = default;

CQvnMatchReplay::~CQvnMatchReplay() = default;

bool CQvnMatchReplay::IsPlayingBack()
{
    // Pending: asks the scene's "match_replay" object, with the match replay.
    return false;
}
