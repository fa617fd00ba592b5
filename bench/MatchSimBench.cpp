// Result simulation throughput: whole computer-club matches (both halves,
// extra time and shoot-out) on one core, between two full squads.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "club/QvnClubHost.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "core/QvECrc32.h"
#include "matchsim/QvnPartido.h"

namespace {

class CBenchHost : public IQvnClubHost
{
public:
    CQvnEquipo* GetEquipo(int32_t id) override
    {
        auto it = m_mapEquipos.find(id);
        return it == m_mapEquipos.end() ? nullptr : it->second.get();
    }

    CQvnEquipo* Club(int32_t id)
    {
        auto e = std::make_unique<CQvnEquipo>(id);
        e->m_iPais = 0;
        e->GetTactica().InitWithPredefinedEsquema(QVN_ESQPREDEF_442, SQvnCampo{435.0f, 621.0f, true});
        for (int i = 0; i < 18; ++i)
        {
            auto j = std::make_unique<CQvnJugador>();
            j->Init(m_uNextId++, id);
            for (int k = 0; k < E_PARAM_SIZE; ++k)
                j->m_aParametros[k].act = j->m_aParametros[k].db = static_cast<uint8_t>(55 + (i * 7 + k * 3) % 40);
            const int32_t dem = i < 11 ? CQvnTactica::GetDemarcacionFromEsquema(QVN_ESQPREDEF_442, i)
                                       : (i == 11 ? QVN_DEMARCACION_PORTERO : 0x100);
            j->m_aDemarcaciones[0] = dem;
            j->m_iPos = CQvnTactica::GetPosicionFromDemarcacion(dem);
            j->m_tFechaNac = CQvnDate(1, 1, 1990);
            j->m_tEstadoForma.m_uValorEstadoForma = 70;
            e->AddJugador(j.get());
            m_vJugadores.push_back(std::move(j));
        }
        CQvnEquipo* raw = e.get();
        m_mapEquipos[id] = std::move(e);
        return raw;
    }

    std::map<int32_t, std::unique_ptr<CQvnEquipo>> m_mapEquipos;
    std::vector<std::unique_ptr<CQvnJugador>> m_vJugadores;
    uint32_t m_uNextId = 1;
};

void BM_SimularPartido(benchmark::State& state)
{
    CBenchHost host;
    QvnSetClubHost(&host);
    host.Club(1);
    host.Club(2);
    g_RandomState = 1;
    int64_t partidos = 0;
    // The first matches' results: a change that should leave the
    // simulation as it was must leave this number too.
    uint32_t huella = 2166136261u;
    for (auto _ : state)
    {
        CQvnPartido* p = CQvnPartido::Crear(CQvnDate(1, 9, 2012), 1, 2, 0x2000, "copa_es", 0);
        p->PrePartidoActions();
        p->PlayNonInteractiveMatch();
        for (int32_t estado = 2; estado <= 4; ++estado)
        {
            p->SetEstado(estado, true);
            p->JugarParte();
        }
        benchmark::DoNotOptimize(p->GetWinner());
        if (partidos < 2000)
            for (bool local : {true, false})
                for (int32_t v : {p->GetGoles(local), p->GetGolesPenalties(local)})
                    huella = (huella ^ static_cast<uint32_t>(v)) * 16777619u;
        delete p;
        // Injuries drawn by the matches would empty the squads over time;
        // only the injured are healed, as the others' kept values stay good.
        for (auto& j : host.m_vJugadores)
            if (j->m_fSemanasLesionado > 0.0f)
                j->SetLesion(0.0f, 0);
        ++partidos;
    }
    state.counters["fingerprint"] = huella;
    state.counters["matches_per_s"] = benchmark::Counter(static_cast<double>(partidos), benchmark::Counter::kIsRate);
    CQvnPartido::DeleteAll();
    QvnSetClubHost(nullptr);
}
BENCHMARK(BM_SimularPartido);

} // namespace
