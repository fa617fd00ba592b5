// The forecast balance: the period simulation forecasts how the period ends,
// and the pitch manager pulls both teams towards it by raising or lowering
// every player's base factor. Each run leaves one record in the balance log.
#pragma once

#include <cstdint>

class CQvnJugador;
class CQvSoccerTeam;

// One run of the balance. The match log writer saves it field by field
// under kBalanceRecordKeys (the player is a pointer, never a saved word).
struct SQvBalanceRecord
{
    int32_t m_iEventReason = 0;
    int32_t m_iMinute = 0;
    // The club player the record concerns; none for the pitch's own runs.
    CQvnJugador* m_pPlayer = nullptr;
    float m_fLocalPerf = 0.0f;
    float m_fLocalAdd = 0.0f;
    float m_fVisitorPerf = 0.0f;
    float m_fVisitorAdd = 0.0f;
    int32_t m_iLocalForecastGoals = 0;
    int32_t m_iVisitorForecastGoals = 0;
};

// The saved keys of the record's fields, in field order; the player's own
// fields are saved under keys of their own.
inline constexpr const char* kBalanceRecordKeys[] = {"EventReason",
                                                     "Minute",
                                                     "player",
                                                     "LocalPerf",
                                                     "LocalAdd",
                                                     "VisitorPerf",
                                                     "VisitorAdd",
                                                     "LocalForecastGoals",
                                                     "VisitorForecastGoals"};

// What one run decides: the forecast goals and the change for each side.
struct SQvBalanceChange
{
    int32_t m_iLocalGoals = 0;
    int32_t m_iVisitorGoals = 0;
    float m_fLocalAdd = 0.0f;
    float m_fVisitorAdd = 0.0f;
};

// From the period's goals of each side, its forecast difference (positive
// favours the local side) and each side's starters' performance. Draws one
// coin (RandomInt) when the forecasts differ and the performances are close.
SQvBalanceChange ComputeBalanceChange(int32_t localScored, int32_t visitorScored, int32_t difference, float localPerf,
                                      float visitorPerf);

// Adds the change to the base factor of every player of the team on the
// pitch, keeping it within [0.5, 1.05], and makes it the team's simulator
// modifier.
void ApplyBalanceChange(CQvSoccerTeam* team, float add);
