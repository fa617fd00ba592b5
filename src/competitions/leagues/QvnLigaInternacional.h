#pragma once
// The weekly round robins of the clubs that play in no national league:
// fixtures and results through the season, no table, no champion.
#include <cstdint>
#include <vector>

#include "competitions/base/QvnCompeticion.h"

class CQvnLigaInternacional : public CQvnCompeticion
{
public:
    CQvnLigaInternacional();

    void Reset() override;
    void LoadDefinition(const pugi::xml_node& element) override;
    void InitTemporada(int32_t year) override;
    void OnPartidoJugado(CQvnPartido* fixture) override;
    int32_t GetPosicion(CQvnEquipo* /*team*/) override { return 0; }
    CQvnEquipo* GetPrevCampeon(uint32_t /*group*/) override { return nullptr; }
    CQvnEquipo* GetPrevSubcampeon(uint32_t /*group*/) override { return nullptr; }
    CQvnPartido* GetPartidoIda(CQvnPartido* /*fixture*/) override { return nullptr; }
    void GetEquipos(std::vector<CQvnEquipo*>& /*out*/) override {}
    bool ProcesarDia(const CQvnDate& /*date*/) override { return false; }
    void GetInfoCampeon(CQvnEquipo* /*team*/, CQvnPartido* /*fixture*/, CQvEString& /*text*/,
                        bool& /*isChampion*/) override
    {
    }
    // The lists come from the definition every time; a save keeps nothing.
    void Save(CQvnJObject* /*node*/) override {}
    void Load(CQvnJObject* /*node*/) override {}

    std::vector<std::vector<CQvnEquipo*>> m_arrEquipos;
};
