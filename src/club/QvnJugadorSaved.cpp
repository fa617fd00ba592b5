// A footballer's keys in the saved game.
#include <algorithm>
#include <optional>

#include "Lua/QvnStats.h"
#include "Lua/QvnTraits.h"
#include "club/QvnJugador.h"
#include "club/QvnSavedWalk.h"
#include "club/offers/QvnOferta.h"
#include "club/ports/QvnWorldPort.h"
#include "core/QvEProfiler.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"

namespace {
// Saved attribute keys in writing order: speed, passing, dribbling,
// shooting, defence, aggressiveness.
struct SClaveParam
{
    int32_t index;
    const char* db;
    const char* act;
    const char* mod;
    const char* week;
    const char* evol;
};
const SClaveParam kParams[] = {
    {E_PARAM_VELOCIDAD, "VE_db", "VE_act", "VE_mod", "VE_week", "VE_param_evol"},
    {E_PARAM_PASE, "PA_db", "PA_act", "PA_mod", "PA_week", "PA_param_evol"},
    {E_PARAM_REGATE, "RE_db", "RE_act", "RE_mod", "RE_week", "RE_param_evol"},
    {E_PARAM_TIRO, "TI_db", "TI_act", "TI_mod", "TI_week", "TI_param_evol"},
    {E_PARAM_DEFENSA, "DE_db", "DE_act", "DE_mod", "DE_week", "DE_param_evol"},
    {E_PARAM_AGRESIVIDAD, "Agre_db", nullptr, nullptr, nullptr, nullptr},
};

uint8_t Tope99(uint32_t value) { return static_cast<uint8_t>(std::min<uint32_t>(value, 99u)); }

// An attribute, never above 99 in either direction.
template <class Io, class M> void Capped(Io& io, CQvnJObject* node, const char* key, M& value)
{
    uint32_t v = Tope99(value);
    io.UInt(node, key, v);
    if constexpr (Io::kReads)
        value = Tope99(v);
}

// A footballer's keys in writing order (J is the footballer, const when
// written); run with the saved-form writer or reader (club/QvnSavedWalk.h).
template <class Io, class J> void Footballer(Io& io, CQvnJObject* node, J& j)
{
    constexpr bool kReads = Io::kReads;
    auto num = io.Numbers();
    io.UInt(node, "id", j.m_uId);
    if (j.m_uId > 19999)
    {
        io.UInt(node, "original_id", j.m_uOriginalId);
        // A generated footballer is first rebuilt from his source: what the
        // saved game does not hold comes from there, the keys below
        // overwrite the rest.
        if constexpr (kReads)
            if (CQvnJugador* source = QvnWorldPort().GetJugador(j.m_uOriginalId); source && source != &j)
                j.GenerateFromCopy(j.m_uId, source, false);
    }
    if constexpr (kReads)
        j.m_pEfectosGrupo = nullptr;
    io.UInt(node, "equipo", j.m_iEquipo);
    if (io.Keep(j.m_iCedente != 0))
        io.UInt(node, "cedente", j.m_iCedente);
    io.Text(node, "nombrel", j.m_sNombreL);
    io.Text(node, "nombrec", j.m_sNombreC);
    io.Date(node, "fecha_nac", j.m_tFechaNac);
    io.U8(node, "altura", j.m_uAltura);
    io.U8(node, "peso", j.m_uPeso);
    io.U8(node, "color_piel", j.m_uColorPiel);
    io.U8(node, "tipo_pelo", j.m_uTipoPelo);
    io.U8(node, "color_pelo", j.m_uColorPelo);
    io.Bool(node, "extracomunitario", j.m_bExtracomunitario);
    num.U16(node, "pais", j.m_uPais);
    io.U8(node, "dorsal", j.m_uDorsal);
    num.Int(node, "pos", j.m_iPos);
    num.Int(node, "rol", j.m_iRol);
    for (const SClaveParam& k : kParams)
        Capped(io, node, k.db, j.m_aParametros[k.index].db);
    for (const SClaveParam& k : kParams)
        if (k.act)
            Capped(io, node, k.act, j.m_aParametros[k.index].act);
    // Aggressiveness moves away from its base over a career and decides who
    // is sent off: kept where it has moved, or a loaded game would book
    // other footballers. Without it the current value is the base, as it
    // was when written (and as the data file sets it for an older save).
    {
        auto& agresividad = j.m_aParametros[E_PARAM_AGRESIVIDAD];
        if (io.Keep(agresividad.act != agresividad.db))
        {
            uint32_t v = Tope99(agresividad.act);
            io.UInt(node, "Agre_act", v, Tope99(agresividad.db));
            if constexpr (kReads)
                agresividad.act = Tope99(v);
        }
    }
    // The training bonus and the evolution percentage stay within what the
    // season's arithmetic on them can take.
    for (const SClaveParam& k : kParams)
        if (k.mod)
        {
            io.UInt(node, k.mod, j.m_aParametros[k.index].mod);
            if constexpr (kReads)
                j.m_aParametros[k.index].mod = std::clamp<int32_t>(j.m_aParametros[k.index].mod, 0, 99);
        }
    // Negative week counters keep their 32-bit pattern.
    for (const SClaveParam& k : kParams)
        if (k.week)
            io.UInt(node, k.week, j.m_aParametros[k.index].semanas);
    for (const SClaveParam& k : kParams)
        if (k.evol)
        {
            io.UInt(node, k.evol, j.m_aParamEvol[k.index]);
            if constexpr (kReads)
                j.m_aParamEvol[k.index] = std::clamp(j.m_aParamEvol[k.index], 0, 100);
        }
    // So does its evolution percentage, which the season's end moves it by:
    // kept where it is not the data file's 100.
    {
        auto& evol = j.m_aParamEvol[E_PARAM_AGRESIVIDAD];
        if (io.Keep(evol != 100))
        {
            io.UInt(node, "Agre_param_evol", evol, 100);
            if constexpr (kReads)
                evol = std::clamp(evol, 0, 100);
        }
    }
    if constexpr (kReads)
        for (const SClaveParam& k : kParams)
            if (k.act)
                j.m_aParametros[k.index].owner = &j;
    io.Array(node, "demarcaciones", j.m_aDemarcaciones, CQvnJugador::kNumDemarcaciones,
             [&io](CQvnJObject* item, auto& d) { io.Int(item, nullptr, d); });
    io.Object(node, "moral", j.m_tMoral, &j);
    io.Object(node, "cansancio", j.m_tCansancio, &j);
    io.Object(node, "EF", j.m_tEstadoForma, &j);
    io.Object(node, "puntuacion", j.m_tPuntuacion);
    if (io.Keep(j.m_bCedible))
        io.Bool(node, "cedible", j.m_bCedible);
    if (io.Keep(j.m_bTransferible))
        io.Bool(node, "transferible", j.m_bTransferible);
    if constexpr (kReads)
    {
        if (j.m_bTransferible)
            CQvnMoral::ModificarPuestaVenta(&j);
        else
            CQvnMoral::ModificarRetiradaVenta(&j);
    }
    if (io.Keep(j.m_bJuvenil))
        io.Bool(node, "juvenil", j.m_bJuvenil);
    if (io.Keep(j.m_iLesion != QVN_LESION_SIN_LESION))
        io.Int(node, "lesion", j.m_iLesion, QVN_LESION_SIN_LESION);
    if (io.Keep(j.m_fSemanasLesionado > 0.0f))
        io.Float(node, "semanas_lesionado", j.m_fSemanasLesionado);
    // A healed injury keeps its weeks, as they were written: the loaded game
    // saves as the game that saved it.
    if (io.Keep(j.m_fSemanasLesionadoTranscurridas > 0.0f))
        io.Float(node, "semanas_lesionado_transcurridas", j.m_fSemanasLesionadoTranscurridas);
    if (io.Keep(j.m_fSemanasLesionadoTotal > 0.0f))
        io.Float(node, "semanas_lesionado_total", j.m_fSemanasLesionadoTotal);
    if (j.m_fSemanasLesionado > 0.0f)
    {
        io.Date(node, "last_update_lesion", j.m_tLastUpdateLesion);
        io.Date(node, "last_payment_lesion", j.m_tLastPaymentLesion);
    }
    CQvnJObject* contrato = io.Node(node, "contrato");
    io.Money(contrato, "ficha", j.m_iFicha);
    io.Money(contrato, "rescision", j.m_iRescision);
    io.UInt(contrato, "incorporacion", j.m_iIncorporacion);
    io.UInt(contrato, "fin", j.m_iFin);
    if constexpr (kReads)
    {
        j.m_iIncorporacion = QvnTemporadaLeida(j.m_iIncorporacion);
        j.m_iFin = QvnTemporadaLeida(j.m_iFin);
    }
    // The script objects come back only from a saved game that holds them.
    {
        std::optional<CQvEProfileScope> scope;
        if constexpr (!kReads)
            scope.emplace("Stats");
        if (j.m_pStats)
            io.Optional(node, "stats", *j.m_pStats);
    }
    io.List(node, "interes_eq", j.m_arrInteresEq, [&io](CQvnJObject* item, auto& v) { io.Float(item, nullptr, v); });
    if (j.m_pHistorial)
        io.Optional(node, "historial", *j.m_pHistorial);
    if (j.m_pTraits && io.Optional(node, "traits", *j.m_pTraits))
        if constexpr (kReads)
            j.m_pTraits->SetOwner(ScriptObjectOf(&j));
    num.Int(node, "modificador_tiro", j.m_iModificadorTiro);
    num.Int(node, "modificador_pase", j.m_iModificadorPase);
    num.Int(node, "modificador_conduccion", j.m_iModificadorConduccion);
    num.Int(node, "modificador_portero", j.m_iModificadorPortero);
    // One item per competition; a clean record is left out.
    CQvnJObject* sanciones = io.Node(node, "sancion");
    auto sancion = [&io, &num](CQvnJObject* item, auto& competicion, auto& s) {
        io.Text(item, "competicion", competicion);
        num.Int(item, "reason", s.reason);
        io.UInt(item, "jornadas", s.jornadas);
        io.UInt(item, "amarillas", s.amarillas);
        io.Bool(item, "primer_ciclo", s.primer_ciclo);
    };
    CQvnJObject* ofertas = io.Node(node, "ofertas");
    if constexpr (kReads)
    {
        for (uint32_t i = 0; i < QvnCompSaved::NumChildren(sanciones); ++i)
        {
            CQvEString competicion;
            SSancion s;
            sancion(sanciones->GetChildAt(i), competicion, s);
            j.m_mapSanciones[competicion] = s;
        }
        j.LeerOfertas(ofertas);
        j.ClearCache();
    }
    else
    {
        sanciones->Reset();
        for (const auto& [competicion, s] : j.m_mapSanciones)
            if (s.jornadas != 0 || s.amarillas != 0 || !s.primer_ciclo)
                sancion(sanciones->AddItem(), competicion, s);
        ofertas->Reset();
        for (const CQvnOferta* o : j.m_arrOfertas)
            o->Serialize(ofertas->AddItem());
    }
}
} // namespace

void CQvnJugador::Serialize(CQvnJObject* node) const
{
    CQvnSavedWriter io;
    Footballer(io, node, *this);
}

void CQvnJugador::Deserialize(CQvnJObject* node)
{
    CQvEProfileScope scope("CQvnJugador::Deserialize");
    CQvnSavedReader io;
    Footballer(io, node, *this);
}
