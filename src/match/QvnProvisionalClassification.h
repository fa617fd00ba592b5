// The provisional league table of a 3D league match: the player's group as it
// would stand with every fixture of the matchday at its score at the match's
// minute, the 3D match at the scoreboard's score. When a goal elsewhere moves
// a tracked club, the interface scripts are told ("CreateClassification").
#pragma once

#include <cstdint>

#include "competitions/base/QvnLeagueGroup.h"
#include "core/QvEDArray.h"

class CQvnPartido;

class CQvnProvisionalClassification
{
public:
    // The table for the minute into `out`; `out` stays as it was (and the
    // answer is false) when there is nothing to compute: not a league
    // fixture, no league or group, a matchday past the group's last, or the
    // played fixture missing from its matchday.
    static bool ComputeClassification(TQvEDArray<CQvnEquipoLiga>& out, uint32_t minute);
    // Recomputes the current table for the clock's running minute and tells
    // the scripts when a tracked club moved (with `force`, even when not).
    void Update(bool force);
    // The Load state: the table at minute 0 becomes both tables.
    void Reset();

    // The fixture the 3D match plays, or none.
    static CQvnPartido* GetPlayedFixture();

    TQvEDArray<CQvnEquipoLiga> m_arrClasificacion;
    TQvEDArray<CQvnEquipoLiga> m_arrReferencia;
};
