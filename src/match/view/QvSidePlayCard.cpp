// The side-play card's work: the wing entries and the arrows at its first
// update, the wings applied in possession, the cells restored when the ball is
// lost and the cells and roles restored when the card ends.
#include "match/view/QvSidePlayCard.h"

#include <algorithm>

#include "match/ball/QvBall.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/view/QvFieldEffect.h"

namespace {

constexpr int32_t kLeftWing[] = {0x4, 0x400, 0x2000, 0x10000, 0x20000};
constexpr int32_t kRightWing[] = {0x2, 0x40, 0x800, 0x8000, 0x80};

// The arrows along the wings.
constexpr float kArrowLife = 4.0f;
constexpr float kArrowRadius = 1.5f;
constexpr float kArrowLength = 25.0f;
constexpr float kArrowReach = 70.0f;
constexpr float kMarkHeight = 0.1f;
// The central band among the camp's lanes.
constexpr int32_t kCentralBandZone = 13;

bool OnCell(const CQvSoccerPlayer* p, uint32_t x, uint32_t y) { return p->m_uGridColumn == x && p->m_uGridRow == y; }

void MoveTo(CQvSoccerPlayer* p, uint32_t x, uint32_t y)
{
    p->SetCasilla(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

bool HasEntry(const std::vector<SSidePlayEntry>& wing, const CQvSoccerPlayer* player)
{
    for (const SSidePlayEntry& e : wing)
        if (e.m_pPlayer == player)
            return true;
    return false;
}

} // namespace

TQvEDArray<int32_t> MakeLeftWingDemarcations()
{
    TQvEDArray<int32_t> out;
    for (int32_t d : kLeftWing)
        out.Append(d);
    return out;
}

TQvEDArray<int32_t> MakeRightWingDemarcations()
{
    TQvEDArray<int32_t> out;
    for (int32_t d : kRightWing)
        out.Append(d);
    return out;
}

bool IsLeftWingDemarcation(int32_t demarcacion)
{
    for (int32_t d : kLeftWing)
        if (d == demarcacion)
            return true;
    return false;
}

CQvSidePlayCard::CQvSidePlayCard(int32_t kind, float time, bool active, CQvSoccerTeam* team)
    : CQvSimulatorCard(kind, time, active, team)
{
}

void CQvSidePlayCard::Update()
{
    if (!m_pTeam)
        return;
    if (!m_pTeam->m_bSidePlayCardFlag)
    {
        SetUp();
        return;
    }
    if (g_pCamp && g_pCamp->m_pPossessionTeam == m_pTeam && m_pTeam->IsCardActive(CARD_SIDE_PLAY))
        ApplyWings();
}

void CQvSidePlayCard::SetUp()
{
    m_pTeam->m_bSidePlayCardFlag = true;
    m_bLeftAdvanced.store(false, std::memory_order_relaxed);
    m_bRightAdvanced.store(false, std::memory_order_relaxed);
    for (const auto& [player, cell] : m_pTeam->ComputeSidePlayCells())
    {
        SSidePlayEntry entry;
        entry.m_pPlayer = player;
        entry.m_uCellX = player->m_uGridColumn;
        entry.m_uCellY = player->m_uGridRow;
        entry.m_uSidePlayX = static_cast<uint32_t>(cell.m_iColumn);
        entry.m_uSidePlayY = static_cast<uint32_t>(cell.m_iRow);
        entry.m_iRol = player->m_iRol;
        (IsLeftWingDemarcation(player->m_iDemarcacion) ? m_vecLeftWing : m_vecRightWing).push_back(entry);
    }

    // Two arrows up the wings from the own goal line.
    CQvCamp* camp = g_pCamp;
    const CQvSoccerPlayer* keeper = m_pTeam->m_pGoalkeeper;
    if (!camp || !keeper)
        return;
    const CQvEVector3 dir = keeper->GetAttackDirection();
    const float width = camp->m_fWidth > 0.0f ? camp->m_fWidth : 60.0f;
    const float ownZ = m_pTeam->GetOwnGoalCentre().z;
    const CQvGoal* rivalGoal = m_pTeam->m_pRivalGoal;
    const float rivalZ = rivalGoal ? rivalGoal->GetPosition().z : -ownZ;
    CQvSoccerPlayer* kicker = g_pBall ? g_pBall->GetLastKicker() : nullptr;
    for (float sign : {1.0f, -1.0f})
    {
        const CQvEVector3 start(sign * 0.4f * width, kMarkHeight, ownZ);
        const CQvEVector3 end = start + dir * kArrowLength;
        const CQvEVector3 second(end.x, kMarkHeight - kArrowReach * dir.y, rivalZ - kArrowReach * dir.z);
        camp->GetFieldEffects().push_back(new CQvSidePlayArrow(
            kArrowLife, kArrowRadius, start, CQvEColor(1.0f, 1.0f, 1.0f, 1.0f), nullptr, start, end, second, kicker));
    }
}

void CQvSidePlayCard::ApplyWings()
{
    ApplyWing(m_vecLeftWing, true);
    ApplyWing(m_vecRightWing, false);
}

void CQvSidePlayCard::ApplyWing(std::vector<SSidePlayEntry>& wing, bool left)
{
    if (wing.empty())
        return;
    float nearest = 3.4028235e38f;
    for (const SSidePlayEntry& e : wing)
        nearest = std::min(nearest, e.m_pPlayer->GetDistanceToRivalGoalLine(e.m_pPlayer->GetPosition()));
    CQvSoccerPlayer*& chosen = left ? m_pLeftChosen : m_pRightChosen;
    const CQvSoccerPlayer* holder = g_pBall ? g_pBall->GetOwner() : nullptr;
    for (SSidePlayEntry& e : wing)
    {
        CQvSoccerPlayer* p = e.m_pPlayer;
        if (p->GetDistanceToRivalGoalLine(p->GetPosition()) == nearest)
        {
            if (OnCell(p, e.m_uSidePlayX, e.m_uSidePlayY))
                continue;
            MoveTo(p, e.m_uSidePlayX, e.m_uSidePlayY);
            // The role he plays under the card; the card's end gives his own back.
            p->m_iRol = CQvSoccerTeam::GetSidePlayRole(p->m_iDemarcacion);
            chosen = p;
            continue;
        }
        if (p == holder || OnCell(p, e.m_uCellX, e.m_uCellY))
            continue;
        MoveTo(p, e.m_uCellX, e.m_uCellY);
        if (p == m_pLeftChosen)
            m_pLeftChosen = nullptr;
        else if (p == m_pRightChosen)
            m_pRightChosen = nullptr;
    }
}

void CQvSidePlayCard::RestoreCells()
{
    for (std::vector<SSidePlayEntry>* wing : {&m_vecLeftWing, &m_vecRightWing})
        for (const SSidePlayEntry& e : *wing)
            if (!OnCell(e.m_pPlayer, e.m_uCellX, e.m_uCellY))
                MoveTo(e.m_pPlayer, e.m_uCellX, e.m_uCellY);
    m_pLeftChosen = m_pRightChosen = nullptr;
}

void CQvSidePlayCard::Deactivate()
{
    if (m_pTeam)
        m_pTeam->m_bSidePlayCardFlag = false;
    for (std::vector<SSidePlayEntry>* wing : {&m_vecLeftWing, &m_vecRightWing})
        for (const SSidePlayEntry& e : *wing)
        {
            MoveTo(e.m_pPlayer, e.m_uCellX, e.m_uCellY);
            e.m_pPlayer->m_iRol = e.m_iRol;
        }
    m_vecLeftWing.clear();
    m_vecRightWing.clear();
    m_pLeftChosen = m_pRightChosen = nullptr;
}

bool CQvSidePlayCard::IsLeftWingPlayer(const CQvSoccerPlayer* player) const
{
    return player && HasEntry(m_vecLeftWing, player);
}

bool CQvSidePlayCard::IsRightWingPlayer(const CQvSoccerPlayer* player) const
{
    return player && HasEntry(m_vecRightWing, player);
}

void CQvSidePlayCard::MarkAdvanced(const CQvSoccerPlayer* player)
{
    if (IsLeftWingPlayer(player))
        m_bLeftAdvanced.store(true, std::memory_order_relaxed);
    else if (IsRightWingPlayer(player))
        m_bRightAdvanced.store(true, std::memory_order_relaxed);
}

bool CQvSidePlayCard::IsChosenPlayerInCentralBand(const CQvSoccerPlayer* player) const
{
    if (!player || (player != m_pLeftChosen && player != m_pRightChosen) || !g_pCamp)
        return false;
    return g_pCamp->m_aZones[kCentralBandZone].ContainsXZ(player->GetPosition()) && player->GetBallArea() != 3;
}

void CQvSoccerPlayer::SetCasilla(int32_t x, int32_t y)
{
    SetBoardCell(x, y);
    m_uGridColumn = static_cast<uint32_t>(x);
    m_uGridRow = static_cast<uint32_t>(y);
}
