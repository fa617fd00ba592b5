// The ball of a 3-D match.
#pragma once

#include <cstdint>

#include "core/QvELocks.h"
#include "scene/QvE3DObject.h"

class CQvSoccerPlayer;

class CQvBall : public CQvE3DObject
{
public:
    CQvBall();
    ~CQvBall() override;

    // One match frame of flight, contacts and out-of-play checks, under the
    // ball's critical section.
    virtual void Update(float dt);
    // Back to the centre spot, no holder, no flight.
    virtual void Reset();
    // Drops the references it keeps for the match.
    virtual void Shutdown();
    virtual CQvEVector3 GetBallPosition() const { return m_vBallPosition; }
    CQvEVector3 GetPosition() const { return GetBallPosition(); }
    // The player who has the ball at his feet, or null.
    virtual CQvSoccerPlayer* GetHolder() const { return m_pHolder; }
    // 1 while a shot is under way.
    virtual int32_t GetKickState() const { return m_iKickState; }
    // The play kind of the last kick (21 a penalty kick).
    virtual int32_t GetLastKickKind() const { return m_iLastKickKind; }
    // The last player of the other side who passed to the scorer, or null.
    virtual CQvSoccerPlayer* GetAssistant() const { return m_pAssistant; }

    CQvECriticalSection m_tLock;
    CQvEVector3 m_vBallPosition{0.0f, 0.0f, 0.0f};
    CQvSoccerPlayer* m_pHolder = nullptr;
    CQvSoccerPlayer* m_pAssistant = nullptr;
    int32_t m_iKickState = 0;
    int32_t m_iLastKickKind = 0;
    // Half the height of the scaled model's box, set when the model loads.
    float m_fRadius = 0.0f;

    static int32_t s_iType;
};

// The ball of the match being played; null outside a match.
extern CQvBall* g_pBall;
