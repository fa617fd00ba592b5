#pragma once
// A world for the European competitions, the super cups and the
// friendlies: leagues by country, every club in id order, prizes,
// messages and final venues recorded.
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "club/QvnStadium.h"
#include "competitions/CompTestLiga.h"
#include "competitions/CompTestWorld.h"

class CEuropaWorld : public CCompTestWorld
{
public:
    // The club ports
    int32_t GetTemporadaActual() override { return m_iTemporada; }
    int32_t GetTemporadaInicial() override { return m_iTemporadaInicial; }
    void GetEquipos(TQvEDArray<CQvnEquipo*>& out) override
    {
        for (auto& entry : m_mapEquipos)
            out.Append(entry.second.get());
    }

    // IQvnCompHost
    CQvnLiga* GetLiga(int32_t country) override
    {
        auto it = m_mapLigas.find(country);
        return it == m_mapLigas.end() ? nullptr : it->second;
    }
    void AddPremioCompeticion(CQvnEquipo* team, int32_t kind, const char* key) override
    {
        m_arrPremios.emplace_back(team->m_iId, kind, std::string(key));
    }
    int32_t GetObjetivoEuropa(CQvnEquipo* /*team*/, int32_t /*type*/) override { return m_iObjetivoEuropa; }
    void AddMensajeEquipo(CQvnEquipo* team, int32_t id, const char* /*competition*/) override
    {
        m_arrMensajesEquipo.emplace_back(team->m_iId, id);
    }
    CQvnStadium* ChooseStadium(const std::vector<CQvnEquipo*>& teams, int32_t /*n*/) override
    {
        m_arrCandidatosEstadio = teams;
        return teams.empty() ? nullptr : GetEstadioEquipo(teams.front()->m_iId);
    }
    CQvnStadium* GetEstadioEquipo(int32_t id) override
    {
        if (!GetEquipo(id))
            return nullptr;
        auto& stadium = m_mapEstadios[id];
        if (!stadium)
            stadium = std::make_unique<CQvnStadium>();
        return stadium.get();
    }
    int32_t GetEquipoEstadio(const CQvnStadium* stadium) override
    {
        for (auto& entry : m_mapEstadios)
            if (entry.second.get() == stadium)
                return entry.first;
        return -1;
    }

    // A club with a country and a tier.
    CQvnEquipo* Club(int32_t id, int32_t pais, int32_t tier = 0, float quality = 0.0f)
    {
        CQvnEquipo* team = AddEquipo(id, nullptr, pais);
        team->m_iTipo = tier;
        team->m_fCalidadDB = quality;
        return team;
    }
    bool Premio(int32_t team, int32_t kind, const char* key) const
    {
        for (const auto& p : m_arrPremios)
            if (std::get<0>(p) == team && std::get<1>(p) == kind && std::get<2>(p) == key)
                return true;
        return false;
    }

    std::map<int32_t, CQvnLiga*> m_mapLigas;
    std::map<int32_t, std::unique_ptr<CQvnStadium>> m_mapEstadios;
    std::vector<std::tuple<int32_t, int32_t, std::string>> m_arrPremios;
    std::vector<std::pair<int32_t, int32_t>> m_arrMensajesEquipo;
    std::vector<CQvnEquipo*> m_arrCandidatosEstadio;
    int32_t m_iTemporada = 2012;
    int32_t m_iTemporadaInicial = 2011;
    int32_t m_iObjetivoEuropa = 13;
};

// A league whose European places come from its final table: the first
// four to the European cup, the next three to the European league.
class CLigaTabla : public CTestLiga
{
public:
    using CTestLiga::CTestLiga;
    void GetEquiposCopaEuropa(std::vector<CQvnEquipo*>& out) override
    {
        for (size_t i = 0; i < 4 && i < m_arrRanking.size(); ++i)
            out.push_back(m_arrRanking[i]);
    }
    void GetEquiposLigaEuropa(std::vector<CQvnEquipo*>& out) override
    {
        for (size_t i = 4; i < 7 && i < m_arrRanking.size(); ++i)
            out.push_back(m_arrRanking[i]);
    }
};
