#pragma once
// The engine's sound manager: one process-wide instance reached through
// g_pSoundManager, which refers to it from the start.

class CQvESoundManager
{
public:
    // Stops every sound and both music channels and finalises the sound library.
    void Shutdown();
};

extern CQvESoundManager* g_pSoundManager;
