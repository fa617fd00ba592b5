#pragma once
// The European league: 48 clubs in twelve groups, then a knock-out from the
// round of 32, which the European cup's third-placed clubs join, to a
// single final.
#include "competitions/europe/QvnCompeticionEuropea.h"

class CQvnLigaEuropa : public CQvnCompeticionEuropea
{
public:
    CQvnLigaEuropa();

    void LoadDefinition(const pugi::xml_node& element) override;

    // The round-of-32 draw: seeded and unseeded clubs as drawn.
    void SorteoDieciseisavos(std::vector<CQvnEquipo*>& seeded, std::vector<CQvnEquipo*>& unseeded);
    virtual CQvEString GetClave() { return CQvEString("liga_europa"); }

protected:
    void Clasificar() override;
    void SorteoPrimeraEliminatoria(std::vector<CQvnEquipo*>& seeded, std::vector<CQvnEquipo*>& unseeded) override
    {
        SorteoDieciseisavos(seeded, unseeded);
    }
    CQvnEquipoSorter* CrearComparador() override;
    int32_t GetPremioGanador(int32_t stage) const override;
    bool AvisarEliminadoGrupos(CQvnEquipo* team) override;
    const char* GetClaveFase(int32_t stage) const override;
    const char* GetClaveSorteoEliminatoria() const override { return "sorteo_16avos"; }
    void GetEstadiosExcluidos(std::vector<CQvnEquipo*>& out) override;
};
