#pragma once
// The league competition of one country: divisions and groups, the
// season's match weeks, played league fixtures, positions, final results,
// previous places and the draws of play-off rounds.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "competitions/base/QvnCompeticion.h"
#include "competitions/base/QvnLeagueGroup.h"
#include "competitions/base/QvnTournament.h"

class CQvProperties;

struct SPrevSeason
{
    int32_t m_iDivision = 4;
    int32_t m_iGroup = 0;
    int32_t m_iPosicion = 0;
};

class CQvnLiga : public CQvnCompeticion
{
public:
    enum Result : int32_t
    {
        RESULT_None = 0,
        RESULT_Campeon = 1,
        RESULT_Subcampeon = 2,
        RESULT_CopaEuropa = 3,
        RESULT_LigaEuropa = 4,
        RESULT_Ascenso = 5,
        RESULT_Descenso = 6,
    };
    using TFinalResult = std::vector<std::pair<CQvnEquipo*, int32_t>>;

    ~CQvnLiga() override;

    void Reset() override;
    void LoadDefinition(const pugi::xml_node& element) override;
    void OnPartidoJugado(CQvnPartido* fixture) override;
    int32_t GetPosicion(CQvnEquipo* team) override { return GetPosicionEquipo(team, -1); }
    CQvEString GetPartidoInfo(CQvnPartido* fixture) override;
    CQvnEquipo* GetPrevCampeon(uint32_t group) override;
    CQvnEquipo* GetPrevSubcampeon(uint32_t group) override;
    void GetEquipos(std::vector<CQvnEquipo*>& out) override { out = m_arrRanking; }
    CQvnEquipo* GetCampeon() override { return GetWinner(0, 0); }
    void GetInfoCampeon(CQvnEquipo* team, CQvnPartido* fixture, CQvEString& text, bool& isChampion) override;
    void Save(CQvnJObject* node) override;
    void Load(CQvnJObject* node) override;

    virtual CQvnDate GetFechaInicio();
    virtual void FinalTemporada() = 0;
    virtual CQvnTournament* GetPlayOff(int32_t /*division*/, int32_t /*group*/) { return nullptr; }
    virtual CQvnTournament* GetPlayOut(int32_t /*division*/, int32_t /*group*/) { return nullptr; }
    virtual bool IsPlayOff(CQvnPartido* /*fixture*/) { return true; }
    virtual void GetEquiposCopaEuropa(std::vector<CQvnEquipo*>& out) = 0;
    virtual void GetEquiposLigaEuropa(std::vector<CQvnEquipo*>& out) = 0;
    virtual uint32_t GetCurrentWeek();
    virtual void GetFinalResult(int32_t division, TFinalResult& out);
    virtual CQvnEquipo* GetWinner(int32_t division, int32_t group);
    virtual CQvnEquipo* GetSubcampeonGrupo(int32_t division, int32_t group);
    virtual CQvnEquipo* GetSubcampeon() { return GetSubcampeonGrupo(0, 0); }
    virtual void UpdateRanking();
    virtual void UpdatePrevSeason();
    virtual void OnSorteo(const CQvProperties& /*bag*/) {}

    CQvnLeagueGroup* GetGroup(int32_t division, int32_t group) const;
    CQvnLeagueGroup* GetGroupEquipo(const CQvnEquipo* team) const;
    int32_t GetPosicionEquipo(const CQvnEquipo* team, int32_t week);
    // The team's row: live with week -1, else from its group's standings.
    std::optional<CQvnEquipoLiga> GetEquipoLiga(const CQvnEquipo* team, int32_t week);
    SPrevSeason GetPrevSeason(const CQvnEquipo* team) const;
    // The group's position limit for the team's objective minus its
    // position; 0 without a group or before the first match week.
    int32_t GetDistanciaObjetivo(CQvnEquipo* team, bool lastSeason);
    uint32_t GetJornada(const CQvnDate& date) const;
    bool IsJornadaJugada(int32_t division, int32_t group, int32_t week);
    uint32_t CreateFechasTemporada(int32_t year);
    void AddSorteo(const CQvnDate& date, uint32_t division, uint32_t group, int32_t stage);
    void ClearSorteos();
    CQvEString GetNombreEventoSorteo(uint32_t division, uint32_t group, int32_t stage) const;
    void SortGroups();
    void ProcesarPartidoLiga(CQvnPartido* fixture);

    // Week-day number of a definition's day name (first three letters,
    // without regard to case); 6 when it names none.
    static int32_t GetDiaSemana(const char* name);

    std::vector<CQvnMatchDay> m_arrFechasDef;
    std::vector<CQvnMatchDay> m_arrFechas;
    std::vector<CQvnDraw> m_arrSorteos;
    std::vector<std::unique_ptr<CQvnLeagueGroup>> m_arrGrupos;
    std::vector<CQvnEquipo*> m_arrBolsa;
    std::map<CQvnEquipo*, SPrevSeason, SQvnEquipoIdLess> m_mapPrevSeason;
    std::vector<CQvnEquipo*> m_arrRanking;

protected:
    explicit CQvnLiga(const char* key);

    // The managers of the teams in the group's bottom zone take its penalty
    // once the fixture's match week is complete.
    void PenalizarZonaDescenso(CQvnLeagueGroup* group, const CQvnPartido* fixture);
    // A group's champion: the squad's title morale and the manager's title valuation.
    void Recompensar(CQvnEquipo* winner);
    // A promoted or relegated club's manager's valuation.
    void Promocionar(CQvnEquipo* team, bool up);

private:
    void QuitarSorteos(bool fromCalendar);
};

// Replaces the first "%d" of a translated text by a number; other '%'
// characters of the text stay as they are.
CQvEString QvnFormatTexto(const char* text, int32_t value);
