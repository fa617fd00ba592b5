#pragma once
// The preseason friendlies: five August dates, pools of candidate opponents
// by team tier, and the choice of an opponent for every date on which a
// club has no friendly yet.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "competitions/base/QvnLeagueGroup.h"
#include "gamedata/QvnDate.h"

class CQvnEquipo;
class CQvnPartido;

class CQvnAmistosos
{
public:
    static constexpr uint32_t kNumAmistosos = 5;
    static constexpr uint32_t kNumTipos = 10;
    static constexpr uint32_t kNumTiposExtranjeros = 4;

    CQvnAmistosos() = default;

    void InitFechas();
    void InitCandidatos(int32_t country);
    void SetExcluidos(const std::set<CQvnEquipo*, SQvnEquipoIdLess>& excluded) { m_setExcluidos = excluded; }
    void Programar(CQvnEquipo* club);
    // The opponent for friendly n (0 to 4): never a club that plays that
    // day; null when the club itself plays that day or no club is free.
    CQvnEquipo* ElegirRival(uint32_t n, int32_t relaxation);

    // The day loop's friendlies step: every computer-managed club gets its
    // five friendlies.
    static void ProgramarTemporada();

    std::vector<CQvnEquipo*> m_arrLocales[kNumTipos];
    std::vector<CQvnEquipo*> m_arrExtranjeros[kNumTiposExtranjeros];
    std::set<CQvnEquipo*, SQvnEquipoIdLess> m_setExcluidos;
    CQvnEquipo* m_pEquipo = nullptr;
    std::map<CQvnEquipo*, uint32_t, SQvnEquipoIdLess> m_mapTally;
    CQvnDate m_atFechas[kNumAmistosos];
    CQvnEquipo* m_apRivales[kNumAmistosos] = {};
    CQvnPartido* m_apPartidos[kNumAmistosos] = {};

private:
    std::vector<CQvnEquipo*> GetExcluidos(uint32_t n) const;
    // Whether the club being scheduled plays another competition on date n.
    bool OcupadoDia(uint32_t n) const;
};

// Trace report of the friendlies in the calendar.
void CheckAmistosos();
