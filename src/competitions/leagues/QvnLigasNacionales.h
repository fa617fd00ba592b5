#pragma once
// The national leagues of Germany, France and England: their divisions,
// play-offs, promotion and relegation, and the teams they send to the two
// European competitions.
#include <cstdint>
#include <vector>

#include "competitions/leagues/QvnLiga.h"

// What the national leagues share: the reserve division held in the bag, the
// season's common set-up steps, the European places and the saved play-offs.
class CQvnLigaNacional : public CQvnLiga
{
public:
    // How a country's cup results add a European league place.
    enum ERegCopa
    {
        E_REGLA_COPA_ES,
        E_REGLA_COPA_DE,
        E_REGLA_COPA_UK,
        E_REGLA_COPA_FR,
    };

    CQvnLigaNacional(const char* key, int32_t country, const char* reserve, uint8_t reserveByte, uint32_t k, uint32_t m,
                     ERegCopa rule);

    void LoadDefinition(const pugi::xml_node& element) override;
    void Save(CQvnJObject* node) override;
    void Load(CQvnJObject* node) override;
    void GetEquiposCopaEuropa(std::vector<CQvnEquipo*>& out) override;
    void GetEquiposLigaEuropa(std::vector<CQvnEquipo*>& out) override;

    // The team at a position of a group's order, or null.
    CQvnEquipo* GetEquipoPos(int32_t division, int32_t group, uint32_t position) const;

protected:
    virtual void InstalarComparadores() = 0;
    // The play-off tournaments saved under "playoff", in field order.
    virtual std::vector<CQvnTournament*> GetTorneosPlayOff() { return {}; }

    // Set-up steps shared by every country up to the fixtures: the trace
    // line, the first season's previous places, the flags, the season's
    // match weeks and every group's round robin.
    void IniciarTemporada(int32_t year, const char* className, bool clearDraws);
    // Last set-up steps: tie ids over the tournaments in order, bag shuffled.
    void CerrarTemporada(const std::vector<CQvnTournament*>& tournaments);
    // First season: the definition's newcomers count as promoted or relegated.
    virtual void MarcarPrimeraTemporada();
    void SetPrevSeason(CQvnEquipo* team, int32_t division, int32_t position);
    using TPlazas = std::vector<std::pair<CQvnEquipo*, SPrevSeason>>;
    // First-season places shared by every country: division 0's last three
    // came up and division 1's first three came down; empty without both
    // divisions.
    TPlazas GetPlazasPrimeraTemporada() const;
    void AplicarPlazas(const TPlazas& places);

    // One stage of ties whose fixtures are on the calendar without teams.
    // With `firstTieFlags`, the first tie's legs take those kinds instead.
    void CrearFase(CQvnTournament& tournament, int32_t code, const char* name, int32_t advance, uint32_t ties,
                   const CQvnDate& first, uint32_t firstFlags, const CQvnDate* second, uint32_t secondFlags,
                   const uint32_t* firstTieFlags = nullptr);
    // Pairs of team ids that never play at home on the same match week.
    virtual CQvnLeagueGroup::TPairList GetParejasFijas(const CQvnLeagueGroup& /*group*/) const { return {}; }
    // Puts a team at a group position (the group's bytes go into the team).
    void Colocar(int32_t division, int32_t group, uint32_t position, CQvnEquipo* team);
    // The bag entry becomes the team, which leaves the played divisions.
    void PonerEnBolsa(size_t index, CQvnEquipo* team, uint8_t group = 0);
    CQvnEquipo* GetBolsa(size_t index) const { return index < m_arrBolsa.size() ? m_arrBolsa[index] : nullptr; }
    // A group's champion: the end-of-competition screen and the winner's
    // rewards.
    void AnunciarCampeon(int32_t value, int32_t value2, CQvnEquipo* winner);
    // Records last season's places and copies the orders of divisions 0
    // and 1; false (reported) when they or the bag are too small.
    bool TomarOrdenes(std::vector<CQvnEquipo*>& o0, std::vector<CQvnEquipo*>& o1, size_t minBag);
    // Division 1's last three and the bag's first three change places.
    void CambiarConBolsa(const std::vector<CQvnEquipo*>& o1);
    // Division 1's first two and the play-off winner go up; division 0's
    // last three take division 1's top, the play-off's losers behind them.
    void SubirConPlayOff(const std::vector<CQvnEquipo*>& o0, const std::vector<CQvnEquipo*>& o1, CQvnEquipo* w);
    // Whether a fixture ends its tie: played and the tie's deciding match.
    static bool CierraPairing(const CQvnPairing* tie, const CQvnPartido* fixture);

    const char* m_szReserva;
    uint8_t m_uDivReserva;
    uint32_t m_uPlazasCopa;
    uint32_t m_uPlazasLiga;
    ERegCopa m_eReglaCopa;
};

class CQvnLigaDE : public CQvnLigaNacional
{
public:
    CQvnLigaDE();
    void Reset() override;
    void InitTemporada(int32_t year) override;
    void OnPartidoJugado(CQvnPartido* fixture) override;
    CQvnPartido* GetPartidoIda(CQvnPartido* fixture) override;
    void FinalTemporada() override;
    CQvnTournament* GetPlayOff(int32_t division, int32_t group) override;
    CQvnTournament* GetPlayOut(int32_t division, int32_t group) override;
    void OnSorteo(const CQvProperties& bag) override;
    virtual void SetEquiposPlayOff();

    CQvnTournament m_aPlayOff[2];

protected:
    void InstalarComparadores() override;
    std::vector<CQvnTournament*> GetTorneosPlayOff() override { return {&m_aPlayOff[0], &m_aPlayOff[1]}; }
};

class CQvnLigaFR : public CQvnLigaNacional
{
public:
    CQvnLigaFR();
    void InitTemporada(int32_t year) override;
    void OnPartidoJugado(CQvnPartido* fixture) override;
    void FinalTemporada() override;

protected:
    void InstalarComparadores() override;
};

class CQvnLigaUK : public CQvnLigaNacional
{
public:
    CQvnLigaUK();
    void InitTemporada(int32_t year) override;
    void OnPartidoJugado(CQvnPartido* fixture) override;
    CQvnPartido* GetPartidoIda(CQvnPartido* fixture) override;
    void FinalTemporada() override;
    CQvnTournament* GetPlayOff(int32_t division, int32_t group) override;
    void OnSorteo(const CQvProperties& bag) override;
    void SetEquiposPlayOff();

    CQvnTournament m_tPlayOff;

protected:
    void InstalarComparadores() override;
    std::vector<CQvnTournament*> GetTorneosPlayOff() override { return {&m_tPlayOff}; }
};
