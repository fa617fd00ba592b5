#pragma once
// A league for the tests: its season is the match weeks of its definition
// and a round robin in every group.
#include <vector>

#include "competitions/leagues/QvnLiga.h"

class CTestLiga : public CQvnLiga
{
public:
    explicit CTestLiga(const char* key = "liga_test") : CQvnLiga(key) { m_eTipo = QVN_TIPO_COMPETICION_LIGA; }

    void InitTemporada(int32_t year) override
    {
        CreateFechasTemporada(year);
        for (const auto& group : m_arrGrupos)
            group->GenerarCalendario(m_arrFechas, {}, m_sNombre.c_str());
        m_bStarted = true;
    }
    void FinalTemporada() override {}
    void OnSorteo(const CQvProperties& /*bag*/) override { ++m_iSorteos; }
    void GetEquiposCopaEuropa(std::vector<CQvnEquipo*>& out) override { out = m_arrCopaEuropa; }
    void GetEquiposLigaEuropa(std::vector<CQvnEquipo*>& out) override { out = m_arrLigaEuropa; }

    // A league of one top division and one second division made of the
    // given teams, with weekly match weeks from a Saturday.
    void Construir(const std::vector<CQvnEquipo*>& top, const std::vector<CQvnEquipo*>& second,
                   const CQvnDate& firstSaturday = CQvnDate(18, 8, 2012))
    {
        m_arrGrupos.push_back(std::make_unique<CQvnLeagueGroup>(top, nullptr, 0, 0));
        if (!second.empty())
            m_arrGrupos.push_back(std::make_unique<CQvnLeagueGroup>(second, nullptr, 1, 0));
        CQvnMatchDay anchor;
        anchor.m_uNumero = 1;
        anchor.m_tFecha = firstSaturday;
        anchor.m_iDiaSemana = 5;
        m_arrFechasDef = {anchor};
        m_arrFechas = m_arrFechasDef;
    }

    std::vector<CQvnEquipo*> m_arrCopaEuropa;
    std::vector<CQvnEquipo*> m_arrLigaEuropa;
    int m_iSorteos = 0;
};
