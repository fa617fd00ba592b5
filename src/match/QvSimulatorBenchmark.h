// The developer record of 3-D matches: each request appends the match being
// played (date, teams and score, both sides' statistics and events, tactic
// settings, the engine's performance adjustments) to the saved-data tree in
// the file "SimulatorBenchmark" of the working folder; the reader turns the
// file back into records.
#pragma once

#include <cstdint>
#include <ctime>
#include <vector>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "match/QvnTeamStats.h"

class CQvnEquipo;
class CQvnJObject;

// One performance adjustment of a recorded match.
class CQvMatchPerfEvent
{
public:
    virtual ~CQvMatchPerfEvent() = default;

    int32_t m_iReason = 10;
    uint32_t m_uMinute = 0;
    CQvEString m_sPlayerName;
    int32_t m_iPlayerDemarcation = 0x40000;
    int32_t m_iPlayerRole = 20;
    float m_fPerformance = 0.0f;
    int32_t m_iPass = 3;
    int32_t m_iDriving = 3;
    int32_t m_iShot = 3;
    float m_fLocalPerf = 0.0f;
    float m_fLocalAdd = 0.0f;
    float m_fVisitorPerf = 0.0f;
    float m_fVisitorAdd = 0.0f;
    uint32_t m_uLocalForecastGoals = 0;
    uint32_t m_uVisitorForecastGoals = 0;
};

// The event lists of a recorded team, in file order.
enum EQvBenchmarkList : int32_t
{
    E_LIST_FALTA_NORMAL,
    E_LIST_TAMARILLA,
    E_LIST_TROJA,
    E_LIST_LESION,
    E_LIST_EXPULSION,
    E_LIST_GOL,
    E_LIST_GOL_PENALTI,
    E_LIST_COUNT
};

// One team of a recorded match.
class CQvSingleTeamData
{
public:
    static constexpr int32_t kTactics = 10;

    virtual ~CQvSingleTeamData() = default;
    void Reset() { *this = CQvSingleTeamData(); }

    CQvEString m_sName;
    int32_t m_iPossession = 0;
    int32_t m_iAttack = 0;
    int32_t m_iDefence = 0;
    int32_t m_iSteals = 0;
    int32_t m_iFouls = 0;
    int32_t m_iPasses = 0;
    int32_t m_iTackles = 0;
    int32_t m_iShots = 0;
    int32_t m_iSaves = 0;
    int32_t m_iCorners = 0;
    // Counts and lists by EQvBenchmarkList.
    int32_t m_aiEventCounts[E_LIST_COUNT] = {};
    TQvEDArray<CQvSimMatchEvent> m_arrEventLists[E_LIST_COUNT];
    int32_t m_iForecastGoals = 0;
    // Play style, tackling, corners, marking, pressing, passing, shooting,
    // driving, clearances, finishing.
    int32_t m_aiTactics[kTactics] = {5, 2, 3, 2, 3, 3, 3, 3, 2, 3};
};

// One recorded match.
class CQvSingleMatchData
{
public:
    virtual ~CQvSingleMatchData() = default;
    void Reset() { *this = CQvSingleMatchData(); }

    CQvSingleTeamData m_tLocal;
    CQvSingleTeamData m_tVisitor;
    // Seconds, minutes, hour, day, month (1-12), full year, weekday, day of
    // year and daylight flag (the last three stay 0).
    int32_t m_aiDate[9] = {};
    CQvEString m_sTeamsAndResult;
    TQvEDArray<CQvMatchPerfEvent> m_arrPerfEvents;
};

// What a recording takes from the match.
struct SQvBenchmarkSide
{
    const CQvnEquipo* club = nullptr;
    const CQvnTeamStats* stats = nullptr;
    int32_t tactics[CQvSingleTeamData::kTactics] = {5, 2, 3, 2, 3, 3, 3, 3, 2, 3};
    uint32_t forecastGoals = 0;
};

struct SQvBenchmarkMatch
{
    // Home first.
    SQvBenchmarkSide sides[2];
    int32_t goals[2] = {0, 0};
    std::vector<CQvMatchPerfEvent> perfEvents;
    std::tm time = {};
};

class CQvSimulatorBenchmark
{
public:
    virtual ~CQvSimulatorBenchmark() = default;

    // Appends the match being played; false (with a trace line) when there is
    // none or the file could not be written.
    bool RecordMatch();
    bool RecordMatch(const SQvBenchmarkMatch& match);
    // Reads every record of the file into the list (replacing it); false when
    // the file is missing or damaged (the list is then empty).
    bool Load();

    // The developer test condition: records the match, then reads the file
    // back into a temporary object.
    static bool RunTestCondition(CQvSimulatorBenchmark& benchmark);
    // What a recording takes from the running match.
    static bool GatherMatch(SQvBenchmarkMatch& match);

    static const char* const kFileName;
    // Numbers the records this run writes.
    static uint32_t s_uMatchCounter;

    std::vector<CQvSingleMatchData> m_lstMatches;
};
