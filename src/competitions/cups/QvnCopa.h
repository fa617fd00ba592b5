#pragma once
// The national knock-out cup: a season of ties from a first round to the
// final, its draws as calendar events, played cup fixtures, positions and
// the saved state. Each country's cup supplies the shape of its season.
#include <cstdint>
#include <vector>

#include "competitions/base/QvnCompeticion.h"
#include "competitions/base/QvnTournament.h"

class CQvProperties;
class CQvnLiga;
class CQvnStadium;

class CQvnCopa : public CQvnCompeticion
{
public:
    ~CQvnCopa() override;

    void Reset() override;
    void LoadDefinition(const pugi::xml_node& element) override;
    void OnPartidoJugado(CQvnPartido* fixture) override;
    int32_t GetPosicion(CQvnEquipo* team) override;
    CQvEString GetPartidoInfo(CQvnPartido* fixture) override;
    void GetEquipos(std::vector<CQvnEquipo*>& out) override { m_tournament.GetEquipos(out); }
    CQvnPairing* GetFinal() override;
    void GetInfoCampeon(CQvnEquipo* team, CQvnPartido* fixture, CQvEString& text, bool& isChampion) override;
    CQvnPartido* GetPartidoIda(CQvnPartido* fixture) override;
    void Save(CQvnJObject* node) override;
    void Load(CQvnJObject* node) override;

    virtual CQvnEquipo* GetUltimoCampeon() { return m_pCampeon; }
    virtual CQvnEquipo* GetUltimoSubcampeon() { return m_pSubcampeon; }
    virtual void InitParticipantes() = 0;
    virtual void GetRondaActual(CQvnTournament::SRonda& out);
    virtual void AddClasificadoEuropa(std::vector<CQvnEquipo*>& list);
    virtual void OnSorteo(const CQvProperties& bag);

    void AddSorteo(const CQvnDate& date, int32_t stage);
    void ClearSorteos();
    CQvEString GetNombreEventoSorteo(int32_t stage) const;

    CQvnTournament m_tournament;
    CQvnEquipo* m_pCampeon = nullptr;
    CQvnEquipo* m_pSubcampeon = nullptr;
    std::vector<CQvnDraw> m_arrSorteos;
    int32_t m_eFaseActual = CQvnTournament::E_FASE_NINGUNA;
    CQvnStadium* m_pEstadioFinal = nullptr;

protected:
    explicit CQvnCopa(const char* key);

    // One stage of a season's set-up.
    struct SFaseCopa
    {
        int32_t stage;
        uint32_t ties;
        const char* name;  // display name, "$COMPETICION_FASE_..."
        int32_t week;      // league match week the date derives from
        int32_t weekDay;   // 2 Wednesday, 6 Sunday
        uint32_t flags;    // stage bit
        int32_t secondLeg; // 0: one leg; -1: a week after; else the week of the second legs
        int32_t advance;
        bool stadium; // played at the final's venue
    };
    enum class EFechaCopa
    {
        DayAfter,  // the week day after the week's date
        OnOrAfter, // the week day on or after it
    };

    // Date of a stage: the league's match week moved to a week day.
    static CQvnDate GetFechaFase(const CQvnLiga* league, int32_t week, int32_t weekDay, EFechaCopa rule);
    // Builds the season's stages, ties and fixtures, then numbers the ties
    // from 0. `firstDate`, when valid, dates the first stage instead.
    void CrearFases(const CQvnLiga* league, const SFaseCopa* stages, size_t count, EFechaCopa rule,
                    const CQvnDate& firstDate = CQvnDate());
    // The set-up's first steps: not started, not finished, no draws, no stages.
    void EmpezarTemporada();
    // The league whose match weeks date the cup, or null with a trace line.
    CQvnLiga* GetLigaTemporada(int32_t country) const;
    // A season of one draw on a match week's date and the given stages,
    // dated the week day after their match weeks.
    void CrearTemporada(int32_t country, int32_t drawWeek, int32_t drawStage, const SFaseCopa* stages, size_t count);
    // Fires a cup event towards the event listeners.
    void FireEvento(const char* name, CQvnPairing* tie, int32_t stage, CQvnEquipo* team);
    // Moves on to the next stage once the current one is complete.
    bool AvanzarFase(bool announce);
    // Holder and runner-up from a decided final; true when it is decided.
    bool CerrarFinal();
    // The European league place when the holder already qualified:
    // the runner-up unless he qualified too.
    void AddSubcampeonEuropa(std::vector<CQvnEquipo*>& list, bool onlyWhenHolderInCup);

private:
    void QuitarSorteos(bool fromCalendar);
    // The league's European cup teams plus the European cup holder (a) and
    // its European league teams (b).
    void GetClasificadosLiga(std::vector<CQvnEquipo*>& a, std::vector<CQvnEquipo*>& b);
};
