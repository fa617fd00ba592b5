#pragma once
// What the two European competitions share: groups of four drawn from four
// pots, six group match days, a knock-out of two-legged ties and a single
// final, quotas per country, the holder and the recent final venues.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "competitions/base/QvnCompServicios.h"
#include "competitions/base/QvnCompeticion.h"
#include "competitions/base/QvnEquipoSorter.h"
#include "competitions/base/QvnLeagueGroup.h"
#include "competitions/base/QvnTournament.h"

class CQvnLiga;

// The competitions' shuffle of a range (the run time's generator).
template <class T> void RandomShuffle(T* first, T* last)
{
    const auto n = static_cast<uint32_t>(last - first);
    for (uint32_t i = 1; i < n; ++i)
    {
        const uint32_t k = QvnRandBelow(i + 1);
        T tmp = first[i];
        first[i] = first[k];
        first[k] = tmp;
    }
}

// A club of a knock-out draw and the group it comes from (-1: none).
struct SQvnCabezaSorteo
{
    CQvnEquipo* team = nullptr;
    int32_t group = -1;
};

// Shuffles the first list once and the second until no pair shares a
// country or a group (the last shuffle stands when none is found).
void QvnBarajarCruces(std::vector<SQvnCabezaSorteo>& seeded, std::vector<SQvnCabezaSorteo>& unseeded);

// Decides a tie after one of its fixtures was played; a deciding fixture
// that ends level after its shoot-out is decided by lot.
CQvnEquipo* QvnDecidirPairing(CQvnCompeticion* competition, CQvnPairing* tie, CQvnPartido* fixture);

class CQvnCompeticionEuropea : public CQvnCompeticion
{
public:
    using TFilas = std::map<CQvnEquipo*, CQvnEquipoLiga, SQvnEquipoIdLess>;

    // One knock-out stage: ties, the match weeks of both legs (0: one leg).
    struct SFaseEuropa
    {
        int32_t stage;
        uint32_t ties;
        const char* name;
        int32_t week;
        int32_t secondWeek;
    };

    void Reset() override;
    void LoadDefinition(const pugi::xml_node& element) override;
    void InitTemporada(int32_t year) override;
    void OnPartidoJugado(CQvnPartido* fixture) override;
    CQvEString GetPartidoInfo(CQvnPartido* fixture) override;
    void GetEquipos(std::vector<CQvnEquipo*>& out) override;
    bool ProcesarDia(const CQvnDate& date) override;
    CQvnPairing* GetFinal() override { return GetPairing(GetIdFinal()); }
    void GetInfoCampeon(CQvnEquipo* team, CQvnPartido* fixture, CQvEString& text, bool& isChampion) override;
    CQvnPartido* GetPartidoIda(CQvnPartido* fixture) override;
    int32_t GetPosicion(CQvnEquipo* team) override;
    void Save(CQvnJObject* node) override;
    void Load(CQvnJObject* node) override;

    CQvnPairing* GetPairing(int32_t number);
    void InitFases();
    void SorteoGrupos();
    void SorteoCuartos();
    CQvnTournament::SRonda GetCurrentRound();
    std::vector<CQvnPartido*> GetPartidosGrupo(uint32_t group, int32_t jornada);
    std::vector<CQvnEquipoLiga> GetClasificacionGrupo(uint32_t group, int32_t jornada);
    CQvnPairing* GetPairingGrupo(const CQvnEquipo* a, const CQvnEquipo* b);
    int32_t GetPuntosEnfrentamiento(const CQvnPairing* tie, const CQvnEquipo* team) const;
    void GetFilasGrupo(uint32_t group, std::vector<CQvnEquipoLiga>& out) const;
    bool IsLiguillaTerminada() const;
    // A group's rows ordered by the group rule.
    std::vector<CQvnEquipoLiga> GetGrupoOrdenado(uint32_t group);
    uint32_t GetNumGrupos() const { return m_uGrupos; }
    int32_t GetIdFinal() const { return m_iIdFinal; }

    std::vector<CQvnPairing> m_arrLiguilla;
    CQvnTournament m_tournament;
    std::vector<TFilas> m_arrInfoLiguilla;
    bool m_bFasesCreadas = false;
    std::vector<CQvnEquipo*> m_arrBombos[4];
    CQvnEquipo* m_pCampeon = nullptr;
    std::vector<SRepresentation> m_arrParticipacion;
    CQvnDate m_tSorteoGrupos;
    CQvnDate m_tSorteoEliminatoria; // round of 16 (cup) or of 32 (league)
    CQvnDate m_tSorteoCuartos;
    int32_t m_iSigSorteo = CQvnTournament::E_FASE_LIGUILLA;
    uint32_t m_uCurrentJornada = 0;
    std::vector<CQvnDate> m_arrJornadas;
    std::vector<CQvnEquipo*> m_arrEstadios;

protected:
    CQvnCompeticionEuropea(const char* key, uint32_t groups, int32_t weekDay, const SFaseEuropa* stages,
                           uint32_t numStages);

    struct SCupo
    {
        int32_t fijas = 0;
        int32_t maximo = 0;
    };
    using TCupos = std::map<int32_t, SCupo>;

    // Qualification into the four pots; only in seasons after the first.
    virtual void Clasificar() = 0;
    // The first knock-out draw: fills the two lists as drawn.
    virtual void SorteoPrimeraEliminatoria(std::vector<CQvnEquipo*>& seeded, std::vector<CQvnEquipo*>& unseeded) = 0;
    // The comparator of this competition's groups; the caller owns it.
    virtual CQvnEquipoSorter* CrearComparador() = 0;
    // Winner's prize of a decided tie of a stage (-1: none).
    virtual int32_t GetPremioGanador(int32_t stage) const = 0;
    // Message 1074 after the group stage for a user's eliminated club.
    virtual bool AvisarEliminadoGrupos(CQvnEquipo* team) = 0;
    // Saved key of a knock-out stage's ties.
    virtual const char* GetClaveFase(int32_t stage) const = 0;
    virtual const char* GetClaveSorteoEliminatoria() const = 0;
    // Extra venue teams whose countries the final avoids.
    virtual void GetEstadiosExcluidos(std::vector<CQvnEquipo*>& /*out*/) {}

    void AddPremio(CQvnEquipo* team, int32_t kind);
    void FireEvento(const char* name, CQvnPairing* tie, int32_t stage, CQvnEquipo* team);
    // Pots of `perPot` teams from a qualified list: seeds first into pot 0,
    // the others into a random open pot.
    void RepartirBombos(std::vector<CQvnEquipo*> qualified, const std::vector<CQvnEquipo*>& seeds, uint32_t perPot);
    // Qualifies candidates in order, on fixed places first, then on possible
    // ones, until `total` teams are qualified.
    void Rellenar(const std::vector<CQvnEquipo*>& candidates, std::vector<CQvnEquipo*>& qualified, TCupos& quotas,
                  uint32_t total);
    // Takes one place of a team's country from the quotas.
    static void TomarPlaza(TCupos& quotas, const CQvnEquipo* team);
    TCupos GetCupos() const;
    // Candidates of a season: division 0, in the game's team order.
    static std::vector<CQvnEquipo*> GetEquiposPrimera();
    CQvnDate GetFechaSemana(int32_t week, int32_t weekDay) const;
    CQvnLiga* GetLigaReferencia() const;
    // Ties of a knock-out stage (empty when absent).
    std::vector<CQvnPairing>& GetTies(int32_t stage) { return m_tournament.GetStage(stage).m_arrPairings; }
    int32_t GetFasePairing(int32_t number) const;
    int32_t GetPrimerId(int32_t stage) const;
    // Group winners and runners-up, group by group.
    void GetPrimerosGrupos(std::vector<SQvnCabezaSorteo>& winners, std::vector<SQvnCabezaSorteo>& runners);
    // Tie i of the stage: unseeded i at home first, seeded i at home second.
    void AsignarCruces(int32_t stage, const std::vector<SQvnCabezaSorteo>& seeded,
                       const std::vector<SQvnCabezaSorteo>& unseeded, std::vector<CQvnEquipo*>& outSeeded,
                       std::vector<CQvnEquipo*>& outUnseeded);
    // Empties the pots and the group tables before a qualification.
    void LimpiarTemporada();
    // The national competitions of the list of one type.
    static std::vector<CQvnCompeticion*> GetNacionales(int32_t type);

    uint32_t m_uGrupos;
    int32_t m_iDiaSemana;
    std::vector<SFaseEuropa> m_arrFases;
    int32_t m_iIdFinal = 0;

private:
    void CrearPartidos();
    void OnPartidoGrupo(CQvnPartido* fixture, int32_t number);
    void OnPartidoEliminatoria(CQvnPartido* fixture, int32_t number);
    void EndLiguilla();
    void ElegirEstadioFinal();
    void AnularTemporada(const char* reason);
    void ResetTies();
};

// Sorts table rows, best first, with a comparator's row order (stable).
void QvnOrdenarFilas(std::vector<CQvnEquipoLiga>& rows, CQvnEquipoSorter& sorter);
