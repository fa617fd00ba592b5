#include "audio/QvESoundManager.h"

namespace {
CQvESoundManager s_soundManager;
}

CQvESoundManager* g_pSoundManager = &s_soundManager;

void CQvESoundManager::Shutdown()
{
    // Pending: stop all sounds and both music channels, kill the sound library's timer and release its OpenAL context and sources.
}
