#include "audio/QvESoundManager.h"

#include "core/QvEAssert.h"

namespace {
CQvESoundManager s_soundManager;

void StopSound()
{
    if (g_pSoundManager)
        g_pSoundManager->Shutdown();
}

// A crash report stops the sound first.
const bool s_bStopSoundHooked = (QvESetStopSoundHook(StopSound), true);
} // namespace

CQvESoundManager* g_pSoundManager = &s_soundManager;

void CQvESoundManager::Shutdown()
{
    // Pending: stop all sounds and both music channels, kill the sound library's timer and release its OpenAL context and sources.
}
