#pragma once
// The game's calendar as the club model sees it: today, the season and its
// weeks.
#include <cstdint>

#include "core/QvnPort.h"
#include "gamedata/QvnDate.h"

class IQvnCalendarPort
{
public:
    virtual ~IQvnCalendarPort() = default;

    virtual CQvnDate GetFechaActual() { return CQvnDate(); }
    // Season year of the calendar.
    virtual int32_t GetTemporadaActual() { return 0; }
    // First season of the game data.
    virtual int32_t GetTemporadaInicial() { return 0; }
    // Week index of the season (weeks counted from the week of 1 August).
    virtual uint32_t GetSemanaActual() { return 0; }
    // Weeks of the season (the divisor of weekly wages).
    virtual uint32_t GetTotalSemanas() { return 52; }
    // Whether the day loop has taken every fixture of today's match day.
    virtual bool PartidosDelDiaTomados() { return false; }
};

inline IQvnCalendarPort& QvnCalendarPort() { return TQvnPort<IQvnCalendarPort>::Get(); }
inline void QvnSetCalendarPort(IQvnCalendarPort* port) { TQvnPort<IQvnCalendarPort>::Set(port); }
