#pragma once
// What the game core asks of the clubs, their staff and the match records.
// Those types live with the club model and the match records; the game core
// reaches them only through this table, so that it builds and runs before
// they do (the bodies in QvnModelLinks.cpp give the "not available" answers
// until then) and its own rules can be tried against stand-ins.
#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"

class CQvnDate;
class CQvnEquipo;
class CQvnPartido;
class CQvnUser;

struct SQvnModelLinks
{
    // Clubs.
    uint32_t (*TeamId)(const CQvnEquipo* team);
    CQvnUser* (*TeamUser)(const CQvnEquipo* team);
    void (*SetTeamUser)(CQvnEquipo* team, CQvnUser* user);
    // 0 (strongest) to 9.
    int32_t (*TeamTier)(CQvnEquipo* team);
    int32_t (*TeamCountry)(const CQvnEquipo* team);
    int32_t (*TeamDivision)(const CQvnEquipo* team);
    float (*TeamQuality)(CQvnEquipo* team);
    bool (*SuperaObjetivo)(CQvnEquipo* team);
    bool (*CumpleOldObjetivo)(CQvnEquipo* team);
    void (*SetUserManaged)(CQvnEquipo* team);
    void (*SetNoUser)(CQvnEquipo* team);
    // Gives every team whose quality is unknown its quality.
    void (*UpdateTeamQualities)();

    // Match records: made, destroyed, and what the calendar reads of them.
    CQvnPartido* (*NewPartido)(const CQvnDate& date, uint32_t home, uint32_t away, uint32_t flags,
                               const CQvEString& competition, int32_t round);
    void (*DeletePartido)(CQvnPartido* fixture);
    uint32_t (*PartidoId)(const CQvnPartido* fixture);
    uint32_t (*PartidoLocal)(const CQvnPartido* fixture);
    uint32_t (*PartidoVisitante)(const CQvnPartido* fixture);
    // Changes whenever any record's teams change; null when no such count
    // is kept (whoever answers the two above answers this too).
    uint32_t (*PartidoEquiposVersion)();
    // Null for an id that names no record.
    CQvnPartido* (*GetPartido)(uint32_t id);
    // Whether the fixture has been played and its result taken.
    bool (*PartidoJugado)(const CQvnPartido* fixture);
};

// The table in use; tests may swap entries and must put them back.
extern SQvnModelLinks g_tQvnModelLinks;
// The table the program starts with.
SQvnModelLinks QvnDefaultModelLinks();

// A team id that names no team.
inline constexpr uint32_t QVN_NO_TEAM_ID = 0xFFFFFFFFu;
