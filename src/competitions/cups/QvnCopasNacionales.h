#pragma once
// Each country's cup: the stages and dates of its season, its draws, its
// entrants and the rules in which it departs from the knock-out cup.
#include "competitions/cups/QvnCopa.h"

// Cups that start on their first draw day with 32 entrants and redraw
// every round.
class CQvnCopaSorteada : public CQvnCopa
{
public:
    using CQvnCopa::CQvnCopa;
    void OnSorteo(const CQvProperties& bag) override;
    void InitParticipantes() override;

protected:
    enum class ERelleno
    {
        // Every division-0 team, then division-1 teams drawn at random.
        Division0YSorteo,
        // Each pick draws the division first (odd: 0, even: 1).
        DivisionAlAzar,
    };
    virtual int32_t GetPrimeraFase() const = 0;
    virtual ERelleno GetRelleno() const = 0;
    // Reserve teams (with a parent club) are left out.
    virtual bool SinFiliales() const { return false; }
    CQvnLiga* GetLigaCopa() const;
};

class CQvnCopaDE : public CQvnCopaSorteada
{
public:
    CQvnCopaDE() : CQvnCopaSorteada("copa_de") {}
    void InitTemporada(int32_t year) override;
    void AddClasificadoEuropa(std::vector<CQvnEquipo*>& list) override { AddSubcampeonEuropa(list, true); }

protected:
    int32_t GetPrimeraFase() const override { return CQvnTournament::E_FASE_TURNO_2; }
    ERelleno GetRelleno() const override { return ERelleno::Division0YSorteo; }
};

class CQvnCopaFR : public CQvnCopaSorteada
{
public:
    CQvnCopaFR() : CQvnCopaSorteada("copa_fr") {}
    void InitTemporada(int32_t year) override;
    void AddClasificadoEuropa(std::vector<CQvnEquipo*>& list) override { AddSubcampeonEuropa(list, true); }

protected:
    int32_t GetPrimeraFase() const override { return CQvnTournament::E_FASE_DIECISEISAVOS; }
    ERelleno GetRelleno() const override { return ERelleno::Division0YSorteo; }
};

class CQvnCopa2FR : public CQvnCopaSorteada
{
public:
    CQvnCopa2FR() : CQvnCopaSorteada("copa2_fr") {}
    void InitTemporada(int32_t year) override;

protected:
    int32_t GetPrimeraFase() const override { return CQvnTournament::E_FASE_TURNO_2; }
    ERelleno GetRelleno() const override { return ERelleno::DivisionAlAzar; }
};

class CQvnCopaUK : public CQvnCopaSorteada
{
public:
    CQvnCopaUK() : CQvnCopaSorteada("copa_uk") {}
    void InitTemporada(int32_t year) override;
    // Rounds before the final are replayed when level; no events are fired.
    void OnPartidoJugado(CQvnPartido* fixture) override;
    void AddClasificadoEuropa(std::vector<CQvnEquipo*>& list) override { AddSubcampeonEuropa(list, true); }

protected:
    int32_t GetPrimeraFase() const override { return CQvnTournament::E_FASE_TURNO_4; }
    ERelleno GetRelleno() const override { return ERelleno::DivisionAlAzar; }
    bool SinFiliales() const override { return true; }
};

class CQvnCopa2UK : public CQvnCopaSorteada
{
public:
    CQvnCopa2UK() : CQvnCopaSorteada("copa2_uk") {}
    void InitTemporada(int32_t year) override;

protected:
    int32_t GetPrimeraFase() const override { return CQvnTournament::E_FASE_TURNO_3; }
    ERelleno GetRelleno() const override { return ERelleno::DivisionAlAzar; }
};

// The Spanish cup places its winners along a fixed bracket.
class CQvnCopaES : public CQvnCopa
{
public:
    CQvnCopaES() : CQvnCopa("copa_es") {}
    void Reset() override;
    void InitTemporada(int32_t year) override;
    void OnPartidoJugado(CQvnPartido* fixture) override;
    void Save(CQvnJObject* node) override;
    void Load(CQvnJObject* node) override;
    void InitParticipantes() override;
    void AddClasificadoEuropa(std::vector<CQvnEquipo*>& list) override { AddSubcampeonEuropa(list, false); }
    void OnSorteo(const CQvProperties& bag) override;
    void GetRondaActual(CQvnTournament::SRonda& out) override;

    std::vector<CQvnEquipo*> m_vEstadios;

protected:
    explicit CQvnCopaES(const char* key) : CQvnCopa(key) {}
    // The final's venue, avoiding recent ones; `country` gives the candidates.
    void ElegirEstadioFinal(int32_t country);
    // Both cups' played fixture; the Italian cup places by seeding order.
    void ProcesarPartido(CQvnPartido* fixture, bool italian);
    // The first of the stages whose matches are not all played; a stage
    // with `legs` set is walked first legs, then second legs.
    void BuscarRonda(const std::pair<int32_t, bool>* stages, size_t count, CQvnTournament::SRonda& out);
};

class CQvnCopaIT : public CQvnCopaES
{
public:
    CQvnCopaIT() : CQvnCopaES("copa_it") {}
    void Reset() override;
    void InitTemporada(int32_t year) override;
    void OnPartidoJugado(CQvnPartido* fixture) override;
    void GetEquipos(std::vector<CQvnEquipo*>& out) override { out = m_vEquipos; }
    void Save(CQvnJObject* node) override;
    void Load(CQvnJObject* node) override;
    void OnSorteo(const CQvProperties& bag) override;
    void GetRondaActual(CQvnTournament::SRonda& out) override;
    void InitCabezasSerie();
    void InitEquipos();

    // -1 when a comes first in the list, 1 when b does, 0 otherwise.
    static int32_t CompararOrden(const std::vector<CQvnEquipo*>& list, const CQvnEquipo* a, const CQvnEquipo* b);
    // First-round winners: ties 0 to 11 feed the same tie, later ones two by two.
    static int32_t SiguientePairingTurno2(int32_t index);

    std::vector<CQvnEquipo*> m_vEquipos;
    std::vector<CQvnEquipo*> m_vCabezasSerie;
    int32_t m_eSigSorteo = CQvnTournament::E_FASE_NINGUNA;
};
