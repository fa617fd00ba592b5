// The match camera: broadcast (0), aerial (1), close (2) and free (3).
#pragma once

#include <cstdint>

class CQvCamera
{
public:
    CQvCamera() = default;
    virtual ~CQvCamera() = default;
    CQvCamera(const CQvCamera&) = delete;
    CQvCamera& operator=(const CQvCamera&) = delete;

    virtual void Init();
    virtual void Update(float dt);
    // Whether a cinematic slow-motion sequence is running.
    virtual bool IsSlowMotionRunning() const;

    int32_t m_iMode = 0;
    // The mode at the start of the period; a change is written to the configuration.
    int32_t m_iStartMode = 0;
};
