#pragma once
// The fixture record as the competitions see it: its teams (by id), date,
// kind flags, tie, match week, state and goals. Every fixture lives in one
// global list and is named by its index there.
#include <cstdint>

#include "core/QvEString.h"
#include "game/QvnDate.h"

class CQvnEquipo;
class CQvnStadium;

class CQvnPartido
{
public:
    // Kind flags.
    static constexpr uint32_t FLAG_LIGA = 0x1;
    static constexpr uint32_t FLAG_IDA = 0x2;
    static constexpr uint32_t FLAG_VUELTA = 0x4;
    static constexpr uint32_t FLAG_REPLAY = 0x10000000;
    // States: below 2 normal time, 2 and 3 the extra-time halves, 4 the
    // shoot-out, 5 played.
    static constexpr int32_t ESTADO_JUGADO = 5;

    // A new fixture appended to the global list (tie id -1, state 0).
    static CQvnPartido* Crear(const CQvnDate& date, int32_t home, int32_t away, uint32_t flags, const char* key,
                              int32_t week);
    // The fixture at that index, or null outside the list.
    static CQvnPartido* Get(int32_t index);
    static int32_t GetCount();
    // Frees every fixture (a new game or a test).
    static void ClearAll();

    int32_t GetId() const { return m_iId; }
    int32_t GetPairingId() const { return m_iPairingId; }
    void SetPairingId(int32_t id) { m_iPairingId = id; }
    int32_t GetEquipoLocalId() const { return m_iLocal; }
    int32_t GetEquipoVisitanteId() const { return m_iVisitante; }
    void SetEquipoLocalId(int32_t id) { m_iLocal = id; }
    void SetEquipoVisitanteId(int32_t id) { m_iVisitante = id; }
    // The clubs by id through the club table (null for none or unknown).
    CQvnEquipo* GetEquipoLocal() const;
    CQvnEquipo* GetEquipoVisitante() const;
    CQvnEquipo* GetEquipo(bool home) const { return home ? GetEquipoLocal() : GetEquipoVisitante(); }
    // Stores the club's id; null stores no club (-1).
    void SetEquipoLocal(const CQvnEquipo* team);
    void SetEquipoVisitante(const CQvnEquipo* team);
    uint32_t GetFlags() const { return m_uFlags; }
    int32_t GetJornada() const { return m_iJornada; }
    const CQvnDate& GetFecha() const { return m_tFecha; }
    const CQvEString& GetCompeticion() const { return m_sCompeticion; }
    CQvnStadium* GetEstadio() const { return m_pEstadio; }
    void SetEstadio(CQvnStadium* stadium) { m_pEstadio = stadium; }

    int32_t GetEstado() const { return m_iEstado; }
    void SetEstado(int32_t state, bool nextPeriod);

    // Stage code from the kind flags: 0x2000 the final ... 0x8 round 2; the
    // group-stage bits 12; no stage bit 13.
    int32_t GetStageId() const;
    bool IsReplay() const { return (m_uFlags & FLAG_REPLAY) != 0; }

    // Goals of a side over normal and extra time, without the shoot-out.
    int32_t GetGoles(bool home) const;
    // Goals of a side in extra time, -1 when none was played.
    int32_t GetGolesProrroga(bool home) const;
    // Goals of a side in the shoot-out, -1 when there was none.
    int32_t GetGolesPenaltis(bool home) const;

    // Pending: the match simulation fills the periods; until it exists these
    // record a period's result directly.
    void SetGoles(int32_t home, int32_t away);
    void SetGolesProrroga(int32_t home, int32_t away);
    void SetGolesPenaltis(int32_t home, int32_t away);

private:
    CQvnPartido() = default;

    int32_t m_iId = -1;
    int32_t m_iPairingId = -1;
    int32_t m_iLocal = -1;
    int32_t m_iVisitante = -1;
    uint32_t m_uFlags = 0;
    int32_t m_iJornada = 0;
    int32_t m_iEstado = 0;
    CQvnDate m_tFecha;
    CQvEString m_sCompeticion;
    CQvnStadium* m_pEstadio = nullptr;
    int32_t m_aiGoles[2] = {0, 0};
    int32_t m_aiProrroga[2] = {-1, -1};
    int32_t m_aiPenaltis[2] = {-1, -1};
};
