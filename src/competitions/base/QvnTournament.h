#pragma once
// Knock-out tournaments: stages of ties, each tie with a first leg, an
// optional second leg and replay, and a winner.
#include <cstdint>
#include <map>
#include <vector>

#include "core/QvEString.h"
#include "gamedata/QvnDate.h"

class CQvnCompeticion;
class CQvnEquipo;
class CQvnJObject;
class CQvnPartido;

class CQvnPairing
{
public:
    CQvnPairing() = default;
    CQvnPairing(const CQvnPairing&) = default;
    CQvnPairing(CQvnPairing&&) = default;
    CQvnPairing& operator=(const CQvnPairing&) = default;
    CQvnPairing& operator=(CQvnPairing&&) = default;
    // Scripts may hold a tie: their values of it read as no object once it goes.
    ~CQvnPairing();

    CQvnEquipo* GetWinner() const { return m_pGanador; }
    // The first leg's team that is not the winner (its home team while the
    // tie is undecided).
    CQvnEquipo* GetLoser() const;
    bool HasEquipo(const CQvnEquipo* team) const;
    // The first leg home - away, the second leg the other way round.
    void SetEquipos(const CQvnEquipo* home, const CQvnEquipo* away);

    void Save(CQvnJObject* node) const;
    void Load(CQvnJObject* node);

    int32_t m_iId = -1;
    CQvnPartido* m_pIda = nullptr;
    CQvnPartido* m_pVuelta = nullptr;
    CQvnPartido* m_pReplay = nullptr;
    CQvnEquipo* m_pGanador = nullptr;
};

class CQvnStage
{
public:
    enum EAdvance
    {
        Advance_auto = 0,
        Advance_seeded = 1,
        Advance_custom = 2,
        Advance_none = 3,
    };
    using FnAdvance = int32_t (*)(int32_t index);

    CQvnStage() = default;
    CQvnStage(const char* name, int32_t advance, uint32_t count);
    CQvnStage(const CQvnStage&) = default;
    CQvnStage(CQvnStage&&) = default;
    CQvnStage& operator=(const CQvnStage&) = default;
    CQvnStage& operator=(CQvnStage&&) = default;
    // Scripts may hold a stage (a tournament's Clear drops them all).
    ~CQvnStage();

    void AddPairing(const CQvnPairing& tie) { m_arrPairings.push_back(tie); }
    // The draw: the list is shuffled, then tie k gets teams 2k (home) and
    // 2k + 1. Teams beyond twice the ties get no place.
    void SetEquipos(std::vector<CQvnEquipo*>& teams);
    // For every tie in order: its first leg's home team, then its away team.
    void GetEquipos(std::vector<CQvnEquipo*>& out) const;
    bool IsCompleta();

    void Save(CQvnJObject* node) const;
    void Load(CQvnJObject* node);

    CQvEString m_sNombre;
    std::vector<CQvnPairing> m_arrPairings;
    int32_t m_eAdvance = Advance_auto;
    FnAdvance m_pfnAdvance = nullptr;
    bool m_bFinished = false;
};

class CQvnTournament
{
public:
    CQvnTournament() = default;
    CQvnTournament(const CQvnTournament&) = default;
    CQvnTournament(CQvnTournament&&) = default;
    CQvnTournament& operator=(const CQvnTournament&) = default;
    CQvnTournament& operator=(CQvnTournament&&) = default;
    ~CQvnTournament();

    enum EStage
    {
        E_FASE_FINAL = 0,
        E_FASE_SEMIFINAL = 1,
        E_FASE_CUARTOS = 2,
        E_FASE_OCTAVOS = 3,
        E_FASE_DIECISEISAVOS = 4,
        E_FASE_TREINTAIDOSAVOS = 5,
        E_FASE_TURNO_6 = 6,
        E_FASE_TURNO_5 = 7,
        E_FASE_TURNO_4 = 8,
        E_FASE_TURNO_3 = 9,
        E_FASE_TURNO_2 = 10,
        E_FASE_TURNO_1 = 11,
        E_FASE_LIGUILLA = 12,
        E_FASE_NINGUNA = 13,
    };

    struct SRonda
    {
        int32_t m_eStage = E_FASE_NINGUNA;
        bool m_bSecondHalf = false;
    };

    struct SPairingPos
    {
        int32_t m_eStage = E_FASE_NINGUNA;
        int32_t m_iIndex = -1;
    };

    CQvnStage& GetStage(int32_t stage) { return m_mapStages[stage]; }
    void SetStage(int32_t stage, const CQvnStage& value) { m_mapStages[stage] = value; }
    int32_t GetStageAt(uint32_t index) const;
    int32_t GetStageIndex(int32_t stage) const;
    bool HasStage(uint32_t index) const { return index < m_mapStages.size(); }
    uint32_t GetNumStages() const { return static_cast<uint32_t>(m_mapStages.size()); }
    // The next stage towards the final: the present stage just below it; the
    // final gives itself, an absent stage the earliest round.
    int32_t GetSiguienteFase(int32_t stage) const;

    SPairingPos FindPairing(int32_t id) const;
    CQvnPairing* GetPairing(int32_t id);
    int32_t GetFasePairing(int32_t id) const { return FindPairing(id).m_eStage; }
    int32_t AsignarIds(int32_t first);
    int32_t GetFaseEquipo(const CQvnEquipo* team) const;
    void GetEquipos(std::vector<CQvnEquipo*>& out) const;
    bool IsCompleta();
    SRonda GetRondaActual();
    CQvnPairing* AvanzarGanador(int32_t id);
    void Clear();

    void Save(CQvnJObject* node) const;
    void Load(CQvnJObject* node);

    static CQvEString GetNombreFase(int32_t stage);
    static int32_t GetFaseFromPosicion(int32_t code);
    // Short stage names used in event names ("final", "semi", "1/4", ...).
    static const char* GetNombreFaseCorto(int32_t stage);

    std::map<int32_t, CQvnStage> m_mapStages;
    int32_t m_iFirstId = 0;
    bool m_bFinished = false;
};

// A draw on a calendar date for a stage (and, in leagues, a division and
// group).
struct CQvnDraw
{
    // Scripts may hold a draw of a competition's list, which is cleared each season.
    ~CQvnDraw();

    uint32_t m_uDivision = 0;
    uint32_t m_uGroup = 0;
    int32_t m_eStage = 13;
    CQvnDate m_tFecha;
};

// What the draw screen shows of a draw.
class CQvnDrawDescriptor
{
public:
    CQvnDrawDescriptor(CQvnCompeticion* competition, CQvnStage* stage);
    bool HasEquipo(const CQvnEquipo* team) const;

    CQvnCompeticion* m_pCompeticion = nullptr;
    std::vector<std::vector<CQvnEquipo*>> m_arrRollers;
    CQvnStage* m_pStage = nullptr;
    std::vector<std::vector<CQvnEquipo*>> m_arrGroups;
};

// Winner helpers of a tie's fixtures (null when level).
namespace QvnTie {
CQvnEquipo* GetGanadorPartido(const CQvnPartido* fixture);
CQvnEquipo* GetGanadorEliminatoria(const CQvnPartido* first, const CQvnPartido* second);
// After extra time; `firstLeg` is the tie's first leg when `fixture` is its
// second leg, else null.
CQvnEquipo* GetGanadorProrroga(const CQvnPartido* fixture, const CQvnPartido* firstLeg);
CQvnEquipo* GetGanadorPenaltis(const CQvnPartido* fixture);
} // namespace QvnTie
