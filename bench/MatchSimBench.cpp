// Result simulation throughput: whole computer-club matches (both halves,
// extra time and shoot-out) on one core, between two full squads.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "club/ports/QvnWorldPort.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "core/QvECrc32.h"
#include "matchsim/QvnPartido.h"
#include "SampleWorld.h"

namespace {

class CBenchHost : public IQvnWorldPort
{
public:
    ~CBenchHost() override
    {
        m_vPorId.clear();
        m_mapEquipos.clear();
        m_vJugadores.clear();
        QvnReleasePoolJugadores();
    }

    // By index, as the game's own list of clubs finds its small, dense ids.
    CQvnEquipo* GetEquipo(int32_t id) override
    {
        return id >= 0 && static_cast<size_t>(id) < m_vPorId.size() ? m_vPorId[static_cast<size_t>(id)] : nullptr;
    }

    CQvnEquipo* Club(int32_t id)
    {
        auto e = std::make_unique<CQvnEquipo>(id);
        e->m_iPais = 0;
        e->GetTactica().InitWithPredefinedEsquema(QVN_ESQPREDEF_442, SQvnCampo{435.0f, 621.0f, true});
        for (int i = 0; i < 18; ++i)
        {
            // From the game's own pool, laid out one after another as a
            // loaded squad's are.
            CQvnJugador* j = QvnNewJugador();
            j->Init(m_uNextId++, id);
            for (int k = 0; k < E_PARAM_SIZE; ++k)
                j->m_aParametros[k].act = j->m_aParametros[k].db = static_cast<uint8_t>(55 + (i * 7 + k * 3) % 40);
            const int32_t dem = i < 11 ? CQvnTactica::GetDemarcacionFromEsquema(QVN_ESQPREDEF_442, i)
                                       : (i == 11 ? QVN_DEMARCACION_PORTERO : 0x100);
            j->m_aDemarcaciones[0] = dem;
            j->m_iPos = CQvnTactica::GetPosicionFromDemarcacion(dem);
            j->m_tFechaNac = CQvnDate(1, 1, 1990);
            j->m_tEstadoForma.m_uValorEstadoForma = 70;
            e->AddJugador(j);
            m_vJugadores.push_back(j);
        }
        CQvnEquipo* raw = e.get();
        m_mapEquipos[id] = std::move(e);
        if (m_vPorId.size() <= static_cast<size_t>(id))
            m_vPorId.resize(static_cast<size_t>(id) + 1, nullptr);
        m_vPorId[static_cast<size_t>(id)] = raw;
        return raw;
    }

    std::map<int32_t, std::unique_ptr<CQvnEquipo>> m_mapEquipos;
    std::vector<CQvnEquipo*> m_vPorId;
    std::vector<CQvnJugador*> m_vJugadores;
    uint32_t m_uNextId = 1;
};

uint32_t Mezclar(uint32_t h, uint32_t v) { return (h ^ v) * 16777619u; }

uint32_t Mezclar(uint32_t h, float v)
{
    uint32_t b;
    std::memcpy(&b, &v, sizeof(b));
    return Mezclar(h, b);
}

uint32_t Id(const CQvnJugador* j) { return j ? j->m_uId : 0u; }

// Everything else a match leaves behind: its events, possession, and each
// footballer's rating points, morale, fatigue and injury.
uint32_t Detalle(uint32_t h, const CQvnPartido& p, const CBenchHost& host)
{
    for (bool local : {true, false})
    {
        for (const auto& lista : {p.GetGoleadores(local), p.GetAmarillas(local), p.GetRojas(local),
                                  p.GetLesionados(local)})
        {
            h = Mezclar(h, static_cast<uint32_t>(lista.size()));
            for (const SEventoPartido& e : lista)
                for (uint32_t v : {Id(e.jugador), static_cast<uint32_t>(e.minuto), static_cast<uint32_t>(e.tipoGol),
                                   Id(e.asistente)})
                    h = Mezclar(h, v);
        }
        for (const SCambioPartido& c : p.GetCambios(local))
            for (uint32_t v : {Id(c.jugadorSale), Id(c.jugadorEntra), static_cast<uint32_t>(c.minuto)})
                h = Mezclar(h, v);
        h = Mezclar(h, p.GetPosesion(local));
    }
    for (const auto& j : host.m_vJugadores)
    {
        const CQvnMoral& m = j->m_tMoral;
        h = Mezclar(h, static_cast<uint32_t>(j->m_tPuntuacion.m_iPuntuacionPartido));
        h = Mezclar(h, static_cast<uint32_t>(j->m_tPuntuacion.m_iPuntuacionEquipo));
        h = Mezclar(h, static_cast<uint32_t>(j->m_tPuntuacion.GetCalificacion()));
        h = Mezclar(h, j->m_tCansancio.m_fCansancio);
        h = Mezclar(h, j->m_fSemanasLesionado);
        for (float v : {m.valor, m.modifGoles, m.modifGolesEncajados, m.modifAficion})
            h = Mezclar(h, v);
        for (int32_t v : {m.modifDemarcacion, m.modifPrima, m.modifPorVenta, m.modifResultado})
            h = Mezclar(h, static_cast<uint32_t>(v));
        h = Mezclar(h, static_cast<uint32_t>(j->m_tEstadoForma.m_uValorEstadoForma));
    }
    return h;
}

void BM_SimularPartido(benchmark::State& state)
{
    // From a fresh generator state, whatever ran before in this process;
    // the squads' making draws too.
    Sembrar(1);
    CBenchHost host;
    QvnSetWorldPort(&host);
    host.Club(1);
    host.Club(2);
    Sembrar(1);
    int64_t partidos = 0;
    // The first matches' results: a change that should leave the
    // simulation as it was must leave this number too.
    uint32_t huella = 2166136261u;
    uint32_t detalle = 2166136261u;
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
        if (partidos < 2000)
            detalle = Detalle(detalle, *p, host);
        delete p;
        // Injuries drawn by the matches would empty the squads over time;
        // only the injured are healed, as the others' kept values stay good.
        for (auto& j : host.m_vJugadores)
            if (j->m_fSemanasLesionado > 0.0f)
                j->SetLesion(0.0f, 0);
        ++partidos;
    }
    std::fprintf(stderr, "result simulation: fingerprint %u detail %u\n", huella, detalle);
    state.counters["fingerprint"] = huella;
    state.counters["detail"] = detalle;
    state.counters["matches_per_s"] = benchmark::Counter(static_cast<double>(partidos), benchmark::Counter::kIsRate);
    CQvnPartido::DeleteAll();
    QvnSetWorldPort(nullptr);
}
// A fixed count runs the body once: some state outlives a run of the body,
// so the automatic schedule of runs would make the fingerprints depend on speed.
BENCHMARK(BM_SimularPartido)->Iterations(20000);

} // namespace
