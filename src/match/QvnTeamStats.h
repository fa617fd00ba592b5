// The statistics one side gathers while a 3-D match is played, and its
// discrete events (cards, injuries, goals, fouls without a card).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>

#include "core/QvEDArray.h"
#include "core/QvEString.h"

class CQvnEquipo;
class CQvnJugador;
class CQvSoccerPlayer;

// Kinds of a discrete match event.
enum EQvSimMatchEvent : int32_t
{
    E_SIM_EVENT_TAMARILLA = 0,
    E_SIM_EVENT_TROJA = 1,
    E_SIM_EVENT_LESION = 2,
    E_SIM_EVENT_EXPULSION = 3,
    E_SIM_EVENT_GOL = 4,
    E_SIM_EVENT_GOL_PENALTI = 5,
    E_SIM_EVENT_FALTA_NORMAL = 6,
    E_SIM_EVENT_NONE = 7
};

// One discrete event: one player does it, a second one (when there is one)
// receives it. Each side's values are those the players had at that moment.
class CQvSimMatchEvent
{
public:
    CQvSimMatchEvent() = default;
    // A side without a player keeps the defaults.
    CQvSimMatchEvent(int32_t kind, int32_t minute, const CQvSoccerPlayer* doer, const CQvSoccerPlayer* receiver);
    virtual ~CQvSimMatchEvent() = default;
    CQvSimMatchEvent(const CQvSimMatchEvent&) = default;
    CQvSimMatchEvent& operator=(const CQvSimMatchEvent&) = default;

    int32_t m_iKind = E_SIM_EVENT_NONE;
    int32_t m_iMinute = -1;
    CQvnJugador* m_pDoer = nullptr;
    CQvEString m_sDoerName;
    int32_t m_iDoerRole = 20;
    int32_t m_iDoerDemarcation = 0x40000;
    float m_fDoerDribbling = 3.4028235e38f;
    float m_fDoerPerformance = 3.4028235e38f;
    int32_t m_iDoerPass = 3;
    int32_t m_iDoerDriving = 3;
    int32_t m_iDoerShot = 3;
    CQvnJugador* m_pReceiver = nullptr;
    CQvEString m_sReceiverName;
    int32_t m_iReceiverRole = 20;
    int32_t m_iReceiverDemarcation = 0x40000;
    float m_fReceiverDefence = 3.4028235e38f;
    float m_fReceiverPerformance = 3.4028235e38f;
    int32_t m_iReceiverPass = 3;
    int32_t m_iReceiverDriving = 3;
    int32_t m_iReceiverShot = 3;
};

// The horizontal distance of a frame's move, by the float square-root
// approximation the fatigue figures were tuned with (exact for powers of four).
float ApproxDistance(float dx, float dz);

class CQvnTeamStats
{
public:
    CQvnTeamStats();
    CQvnTeamStats(const CQvnTeamStats& other);
    CQvnTeamStats& operator=(const CQvnTeamStats& other);
    virtual ~CQvnTeamStats();

    void Reset();
    // Every squad player gets his distance entries (kept when present).
    void InitPlayers(const CQvnEquipo* club);
    void AddPossessionTime(float seconds) { m_fPossessionTime += seconds; }
    void AddAttackTime(float seconds) { m_fAttackTime += seconds; }
    float GetPossessionTime() const { return m_fPossessionTime; }
    float GetAttackTime() const { return m_fAttackTime; }
    void AddPlayerDistance(uint32_t playerId, float distance);
    void ResetStepDistances();
    void AccumulateDistances();
    static void Swap(CQvnTeamStats& a, CQvnTeamStats& b);

    // The shot action runs in the players' tree jobs: the counter is atomic.
    void AddShot() { m_iShots.fetch_add(1, std::memory_order_relaxed); }
    int32_t GetShots() const { return m_iShots.load(std::memory_order_relaxed); }
    // Events of the kind recorded for the club player.
    int32_t CountPlayerEvents(const CQvnJugador* player, int32_t kind) const;
    int32_t CountEvents(int32_t kind) const;

    int32_t m_iSteals = 0;
    int32_t m_iFouls = 0;
    int32_t m_iPasses = 0;
    int32_t m_iTackles = 0;
    std::atomic<int32_t> m_iShots{0};
    int32_t m_iSaves = 0;
    int32_t m_iCorners = 0;
    float m_fPossessionTime = 0.0f;
    float m_fAttackTime = 0.0f;
    TQvEDArray<CQvSimMatchEvent> m_arrEvents;
    std::map<uint32_t, float> m_mapStepDistance;
    std::map<uint32_t, float> m_mapMatchDistance;
};

// The home side's share of possession, 0 unless both sides have had the ball.
float QvPossessionShare(float own, float other);
