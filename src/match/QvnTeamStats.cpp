#include "match/QvnTeamStats.h"

#include <cstring>
#include <utility>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "match/player/QvSoccerPlayer.h"

CQvSimMatchEvent::CQvSimMatchEvent(int32_t kind, int32_t minute, const CQvSoccerPlayer* doer,
                                   const CQvSoccerPlayer* receiver)
    : m_iKind(kind), m_iMinute(minute)
{
    if (doer && doer->m_pJugador)
    {
        const CQvnJugador* j = doer->m_pJugador;
        m_pDoer = doer->m_pJugador;
        m_sDoerName = j->m_sNombreC;
        m_iDoerRole = doer->GetMatchRole();
        m_iDoerDemarcation = doer->GetMatchDemarcation();
        const bool goal = kind == E_SIM_EVENT_GOL || kind == E_SIM_EVENT_GOL_PENALTI;
        m_fDoerDribbling = doer->GetMatchValue(goal ? "Tiro" : "Regate");
        m_fDoerPerformance = doer->GetPerformanceFactor();
        m_iDoerPass = j->m_iModificadorPase;
        m_iDoerDriving = j->m_iModificadorConduccion;
        m_iDoerShot = j->m_iModificadorTiro;
    }
    if (receiver && receiver->m_pJugador)
    {
        const CQvnJugador* j = receiver->m_pJugador;
        m_pReceiver = receiver->m_pJugador;
        m_sReceiverName = j->m_sNombreC;
        m_iReceiverRole = receiver->GetMatchRole();
        m_iReceiverDemarcation = receiver->GetMatchDemarcation();
        m_fReceiverDefence = receiver->GetMatchValue("Defensa");
        m_fReceiverPerformance = receiver->GetPerformanceFactor();
        m_iReceiverPass = j->m_iModificadorPase;
        m_iReceiverDriving = j->m_iModificadorConduccion;
        m_iReceiverShot = j->m_iModificadorTiro;
    }
}

float ApproxDistance(float dx, float dz)
{
    const float squared = dx * dx + dz * dz;
    int32_t bits = 0;
    std::memcpy(&bits, &squared, sizeof bits);
    bits = (bits >> 1) + 0x1FC00000;
    float root = 0.0f;
    std::memcpy(&root, &bits, sizeof root);
    return root;
}

float QvPossessionShare(float own, float other)
{
    if (!(own > 0.0f) || !(other > 0.0f))
        return 0.0f;
    return 100.0f * own / (own + other);
}

CQvnTeamStats::CQvnTeamStats() { Reset(); }

CQvnTeamStats::CQvnTeamStats(const CQvnTeamStats& other) { *this = other; }

CQvnTeamStats& CQvnTeamStats::operator=(const CQvnTeamStats& other)
{
    if (this == &other)
        return *this;
    m_iSteals = other.m_iSteals;
    m_iFouls = other.m_iFouls;
    m_iPasses = other.m_iPasses;
    m_iTackles = other.m_iTackles;
    m_iShots.store(other.GetShots(), std::memory_order_relaxed);
    m_iSaves = other.m_iSaves;
    m_iCorners = other.m_iCorners;
    m_fPossessionTime = other.m_fPossessionTime;
    m_fAttackTime = other.m_fAttackTime;
    m_arrEvents = other.m_arrEvents;
    m_mapStepDistance = other.m_mapStepDistance;
    m_mapMatchDistance = other.m_mapMatchDistance;
    return *this;
}

CQvnTeamStats::~CQvnTeamStats() = default;

void CQvnTeamStats::Reset()
{
    m_iSteals = m_iFouls = m_iPasses = m_iTackles = m_iSaves = m_iCorners = 0;
    m_iShots.store(0, std::memory_order_relaxed);
    m_fPossessionTime = m_fAttackTime = 0.0f;
    m_arrEvents.SetCount(0);
    m_mapStepDistance.clear();
    m_mapMatchDistance.clear();
}

void CQvnTeamStats::InitPlayers(const CQvnEquipo* club)
{
    if (!club)
        return;
    for (const CQvnJugador* player : club->m_arrJugadores)
    {
        if (!player)
            continue;
        m_mapStepDistance.emplace(player->m_uId, 0.0f);
        m_mapMatchDistance.emplace(player->m_uId, 0.0f);
    }
}

void CQvnTeamStats::AddPlayerDistance(uint32_t playerId, float distance) { m_mapStepDistance[playerId] += distance; }

void CQvnTeamStats::ResetStepDistances()
{
    for (auto& [id, distance] : m_mapStepDistance)
        distance = 0.0f;
}

void CQvnTeamStats::AccumulateDistances()
{
    for (const auto& [id, distance] : m_mapStepDistance)
        m_mapMatchDistance[id] += distance;
}

void CQvnTeamStats::Swap(CQvnTeamStats& a, CQvnTeamStats& b)
{
    if (&a == &b)
        return;
    CQvnTeamStats t(a);
    a = b;
    b = t;
}

int32_t CQvnTeamStats::CountPlayerEvents(const CQvnJugador* player, int32_t kind) const
{
    int32_t n = 0;
    for (const CQvSimMatchEvent& e : m_arrEvents)
        if (e.m_iKind == kind && e.m_pDoer == player)
            ++n;
    return n;
}

int32_t CQvnTeamStats::CountEvents(int32_t kind) const
{
    int32_t n = 0;
    for (const CQvSimMatchEvent& e : m_arrEvents)
        if (e.m_iKind == kind)
            ++n;
    return n;
}
