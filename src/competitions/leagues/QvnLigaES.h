#pragma once
// The Spanish league: a promotion play-off in division 1, three play-off
// paths and a play-out in division 2, reserve teams barred from promotion,
// and the managers' evaluation days.
#include <cstdint>
#include <vector>

#include "competitions/leagues/QvnLigasNacionales.h"

class CQvnLigaES : public CQvnLigaNacional
{
public:
    CQvnLigaES();

    void Reset() override;
    void InitTemporada(int32_t year) override;
    void OnPartidoJugado(CQvnPartido* fixture) override;
    bool ProcesarDia(const CQvnDate& date) override;
    CQvnPartido* GetPartidoIda(CQvnPartido* fixture) override;
    void Save(CQvnJObject* node) override;
    void Load(CQvnJObject* node) override;
    void FinalTemporada() override;
    CQvnTournament* GetPlayOff(int32_t division, int32_t group) override;
    CQvnTournament* GetPlayOut(int32_t division, int32_t group) override;
    bool IsPlayOff(CQvnPartido* fixture) override;
    CQvnEquipo* GetWinner(int32_t division, int32_t group) override;
    CQvnEquipo* GetSubcampeonGrupo(int32_t division, int32_t group) override;
    void OnSorteo(const CQvProperties& bag) override;
    virtual void SetEquiposPlayOff(int32_t division);
    virtual CQvnPairing* GetPairingById(int32_t id);
    virtual void ProcesarPartidoPlayOff(CQvnPartido* fixture);

    // The n-th team of the group's order that may be promoted, or null.
    CQvnEquipo* GetEquipoPromocionable(const CQvnLeagueGroup* group, uint32_t n) const;

    CQvnTournament m_aTorneos[6];
    CQvnTournament* m_apPlayOff2[4] = {&m_aTorneos[1], &m_aTorneos[2], &m_aTorneos[3], &m_aTorneos[4]};

protected:
    CQvnLigaES(const char* key, int32_t country);
    void InstalarComparadores() override;
    std::vector<CQvnTournament*> GetTorneosPlayOff() override
    {
        return {&m_aTorneos[0], &m_aTorneos[1], &m_aTorneos[2], &m_aTorneos[3], &m_aTorneos[4]};
    }
    CQvnLeagueGroup::TPairList GetParejasFijas(const CQvnLeagueGroup& group) const override;
    void MarcarPrimeraTemporada() override;
    // The tournament (0 ... 5) that holds the tie id, -1 when none.
    int32_t GetTorneoPairing(int32_t id) const;
    bool PuedeAscender(const CQvnEquipo* team) const;
    void PushSorteo(CQvnTournament& tournament, int32_t stage);
};

// The Italian league: one promotion play-off and one play-out in division 1,
// each cancelled when the table gap is large, and a play-off and play-out
// per group of division 2.
class CQvnLigaIT : public CQvnLigaES
{
public:
    CQvnLigaIT();

    void Reset() override;
    void InitTemporada(int32_t year) override;
    CQvnPartido* GetPartidoIda(CQvnPartido* fixture) override;
    void Save(CQvnJObject* node) override;
    void Load(CQvnJObject* node) override;
    void FinalTemporada() override;
    CQvnTournament* GetPlayOff(int32_t division, int32_t group) override;
    CQvnTournament* GetPlayOut(int32_t division, int32_t group) override;
    bool IsPlayOff(CQvnPartido* fixture) override;
    CQvnEquipo* GetWinner(int32_t division, int32_t group) override { return CQvnLiga::GetWinner(division, group); }
    CQvnEquipo* GetSubcampeonGrupo(int32_t division, int32_t group) override
    {
        return CQvnLiga::GetSubcampeonGrupo(division, group);
    }
    void OnSorteo(const CQvProperties& bag) override;
    void SetEquiposPlayOff(int32_t division) override;
    CQvnPairing* GetPairingById(int32_t id) override;
    void ProcesarPartidoPlayOff(CQvnPartido* fixture) override;

    bool m_bPlayPlayoff = true;
    bool m_bPlayPlayout = true;
    CQvnTournament m_aPlayOut[3];

protected:
    CQvnLeagueGroup::TPairList GetParejasFijas(const CQvnLeagueGroup& /*group*/) const override { return {}; }
    void MarcarPrimeraTemporada() override;

private:
    // A round that is not played: its fixtures leave the calendar and the
    // team named goes through.
    void Cancelar(CQvnTournament& tournament, CQvnEquipo* winner);
};
