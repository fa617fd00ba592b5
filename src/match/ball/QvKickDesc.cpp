#include "match/ball/QvKickDesc.h"

#include <cmath>
#include <cstring>

#include "match/ball/QvBallFlight.h"

void CQvKickDesc::Reset()
{
    m_vTarget = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_vVelocity = CQvEVector3::Invalid;
    m_pReceiver = nullptr;
    m_sAnimation = "PASS";
    m_iTrajectoryMode = kPass;
    m_fForceFactor = 1.0f;
    m_bContactSound = true;
    m_bCancelIfUnconfirmed = false;
    m_bPassTargetFlag = false;
    m_bAllowBouncePass = true;
    m_bAllowFastPass = true;
    m_bHighlight = false;
    m_bLeadsReceiver = false;
    m_bClearanceComment = false;
    m_iCheckKind = kAimOrdinary;
    m_iPassKind = kPassNone;
    m_bContactFlag = false;
    m_pContactData = nullptr;
    m_pOrder = nullptr;
    m_iKickKind = kKickKindNone;
    m_fHighlightEndTime = -3.4028235e38f;
    m_fArrivalTime = 0.0f;
    m_bNoCommentary = false;
    m_bNoRetry = false;
    m_bFoot = true;
    m_bReceiverChosen = false;
}

const CQvKickDesc& CQvKickDesc::GetDefault()
{
    static const CQvKickDesc s_tDefault;
    return s_tDefault;
}

bool CQvKickDesc::HasNoVelocity() const
{
    uint32_t bits = 0;
    std::memcpy(&bits, &m_vVelocity.x, sizeof bits);
    return bits == 0xFFFFFFFFu;
}

bool CQvKickDesc::IsOffTarget() const
{
    if (std::fabs(m_vTarget.y) > qvpitch::kCrossbarHeight)
        return true;
    const bool given = m_vTarget.x != 0.0f || m_vTarget.y != 0.0f || m_vTarget.z != 0.0f;
    return m_iTrajectoryMode == kShot && given && std::fabs(m_vTarget.x) > qvpitch::kGoalHalfWidth;
}
