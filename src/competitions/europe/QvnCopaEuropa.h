#pragma once
// The European cup: 32 clubs in eight groups, then a knock-out from the
// round of 16 to a single final.
#include "competitions/europe/QvnCompeticionEuropea.h"

class CQvnCopaEuropa : public CQvnCompeticionEuropea
{
public:
    CQvnCopaEuropa();

    void Reset() override;
    void LoadDefinition(const pugi::xml_node& element) override;

    // The round-of-16 draw: group winners and runners-up as drawn.
    void SorteoOctavos(std::vector<CQvnEquipo*>& winners, std::vector<CQvnEquipo*>& runners);

    std::vector<CQvnEquipo*> m_arrCabezasSerie;

protected:
    void Clasificar() override;
    void SorteoPrimeraEliminatoria(std::vector<CQvnEquipo*>& seeded, std::vector<CQvnEquipo*>& unseeded) override
    {
        SorteoOctavos(seeded, unseeded);
    }
    CQvnEquipoSorter* CrearComparador() override;
    int32_t GetPremioGanador(int32_t stage) const override;
    bool AvisarEliminadoGrupos(CQvnEquipo* team) override;
    const char* GetClaveFase(int32_t stage) const override;
    const char* GetClaveSorteoEliminatoria() const override { return "sorteo_octavos"; }
};
