// A footballer's keys in the saved game.
#include <algorithm>

#include "Lua/QvnStats.h"
#include "Lua/QvnTraits.h"
#include "club/QvnJugador.h"
#include "club/QvnMoney.h"
#include "club/QvnOferta.h"
#include "core/QvEProfiler.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"

using QvnCompSaved::Find;
using QvnCompSaved::Read;
using QvnCompSaved::ReadNumber;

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
} // namespace

void CQvnJugador::Serialize(CQvnJObject* node) const
{
    node->GetChild("id")->SetUInt(m_uId);
    if (m_uId > 19999)
        node->GetChild("original_id")->SetUInt(m_uOriginalId);
    node->GetChild("equipo")->SetUInt(static_cast<uint32_t>(m_iEquipo));
    if (m_iCedente != 0)
        node->GetChild("cedente")->SetUInt(static_cast<uint32_t>(m_iCedente));
    node->GetChild("nombrel")->SetText(m_sNombreL.c_str());
    node->GetChild("nombrec")->SetText(m_sNombreC.c_str());
    node->GetChild("fecha_nac")->SetDate(m_tFechaNac);
    node->GetChild("altura")->SetUInt8(m_uAltura);
    node->GetChild("peso")->SetUInt8(m_uPeso);
    node->GetChild("color_piel")->SetUInt8(m_uColorPiel);
    node->GetChild("tipo_pelo")->SetUInt8(m_uTipoPelo);
    node->GetChild("color_pelo")->SetUInt8(m_uColorPelo);
    node->GetChild("extracomunitario")->SetBool(m_bExtracomunitario);
    node->GetChild("pais")->SetUInt16(m_uPais);
    node->GetChild("dorsal")->SetUInt8(m_uDorsal);
    node->GetChild("pos")->SetInt(m_iPos);
    node->GetChild("rol")->SetInt(m_iRol);
    for (const SClaveParam& k : kParams)
        node->GetChild(k.db)->SetUInt(Tope99(m_aParametros[k.index].db));
    for (const SClaveParam& k : kParams)
        if (k.act)
            node->GetChild(k.act)->SetUInt(Tope99(m_aParametros[k.index].act));
    for (const SClaveParam& k : kParams)
        if (k.mod)
            node->GetChild(k.mod)->SetUInt(static_cast<uint32_t>(m_aParametros[k.index].mod));
    // Negative week counters keep their 32-bit pattern.
    for (const SClaveParam& k : kParams)
        if (k.week)
            node->GetChild(k.week)->SetUInt(static_cast<uint32_t>(m_aParametros[k.index].semanas));
    for (const SClaveParam& k : kParams)
        if (k.evol)
            node->GetChild(k.evol)->SetUInt(static_cast<uint32_t>(m_aParamEvol[k.index]));
    CQvnJObject* demarcaciones = node->GetChild("demarcaciones");
    demarcaciones->Reset();
    for (int32_t d : m_aDemarcaciones)
        demarcaciones->AddItem()->SetInt(d);
    m_tMoral.Serialize(node->GetChild("moral"));
    m_tCansancio.Serialize(node->GetChild("cansancio"));
    m_tEstadoForma.Serialize(node->GetChild("EF"));
    m_tPuntuacion.Serialize(node->GetChild("puntuacion"));
    if (m_bCedible)
        node->GetChild("cedible")->SetBool(true);
    if (m_bTransferible)
        node->GetChild("transferible")->SetBool(true);
    if (m_bJuvenil)
        node->GetChild("juvenil")->SetBool(true);
    if (m_iLesion != QVN_LESION_SIN_LESION)
        node->GetChild("lesion")->SetInt(m_iLesion);
    if (m_fSemanasLesionado > 0.0f)
        node->GetChild("semanas_lesionado")->SetFloat(m_fSemanasLesionado);
    if (m_fSemanasLesionadoTranscurridas > 0.0f)
        node->GetChild("semanas_lesionado_transcurridas")->SetFloat(m_fSemanasLesionadoTranscurridas);
    if (m_fSemanasLesionadoTotal > 0.0f)
        node->GetChild("semanas_lesionado_total")->SetFloat(m_fSemanasLesionadoTotal);
    if (m_fSemanasLesionado > 0.0f)
    {
        node->GetChild("last_update_lesion")->SetDate(m_tLastUpdateLesion);
        node->GetChild("last_payment_lesion")->SetDate(m_tLastPaymentLesion);
    }
    CQvnJObject* contrato = node->GetChild("contrato");
    contrato->GetChild("ficha")->SetInt64(m_iFicha);
    contrato->GetChild("rescision")->SetInt64(m_iRescision);
    contrato->GetChild("incorporacion")->SetUInt(static_cast<uint32_t>(m_iIncorporacion));
    contrato->GetChild("fin")->SetUInt(static_cast<uint32_t>(m_iFin));
    {
        CQvEProfileScope scope("Stats");
        if (m_pStats)
            m_pStats->Serialize(node->GetChild("stats"));
    }
    CQvnJObject* interes = node->GetChild("interes_eq");
    interes->Reset();
    for (float value : m_arrInteresEq)
        interes->AddItem()->SetFloat(value);
    if (m_pHistorial)
        m_pHistorial->Serialize(node->GetChild("historial"));
    if (m_pTraits)
        m_pTraits->Serialize(node->GetChild("traits"));
    node->GetChild("modificador_tiro")->SetInt(m_iModificadorTiro);
    node->GetChild("modificador_pase")->SetInt(m_iModificadorPase);
    node->GetChild("modificador_conduccion")->SetInt(m_iModificadorConduccion);
    node->GetChild("modificador_portero")->SetInt(m_iModificadorPortero);
    CQvnJObject* sanciones = node->GetChild("sancion");
    sanciones->Reset();
    for (const auto& [competicion, s] : m_mapSanciones)
    {
        if (s.jornadas == 0 && s.amarillas == 0 && s.primer_ciclo)
            continue;
        CQvnJObject* item = sanciones->AddItem();
        item->GetChild("competicion")->SetText(competicion.c_str());
        item->GetChild("reason")->SetInt(s.reason);
        item->GetChild("jornadas")->SetUInt(s.jornadas);
        item->GetChild("amarillas")->SetUInt(s.amarillas);
        item->GetChild("primer_ciclo")->SetBool(s.primer_ciclo);
    }
    CQvnJObject* ofertas = node->GetChild("ofertas");
    ofertas->Reset();
    for (const CQvnOferta* o : m_arrOfertas)
        o->Serialize(ofertas->AddItem());
}

void CQvnJugador::Deserialize(CQvnJObject* node)
{
    CQvEProfileScope scope("CQvnJugador::Deserialize");
    m_uId = Read<uint32_t>(node, "id");
    if (m_uId >= 20000)
    {
        m_uOriginalId = Read<uint32_t>(node, "original_id");
        // Pending: a generated footballer is first rebuilt as a copy of his source (GenerateFromCopy).
    }
    m_pEfectosGrupo = nullptr;
    m_iEquipo = static_cast<int32_t>(Read<uint32_t>(node, "equipo"));
    m_iCedente = static_cast<int32_t>(Read<uint32_t>(node, "cedente"));
    CQvnJObject* child = Find(node, "nombrel");
    m_sNombreL = child ? child->GetString() : CQvEString();
    child = Find(node, "nombrec");
    m_sNombreC = child ? child->GetString() : CQvEString();
    m_tFechaNac = Read<CQvnDate>(node, "fecha_nac");
    m_uAltura = static_cast<uint8_t>(Read<uint32_t>(node, "altura"));
    m_uPeso = static_cast<uint8_t>(Read<uint32_t>(node, "peso"));
    m_uColorPiel = static_cast<uint8_t>(Read<uint32_t>(node, "color_piel"));
    m_uTipoPelo = static_cast<uint8_t>(Read<uint32_t>(node, "tipo_pelo"));
    m_uColorPelo = static_cast<uint8_t>(Read<uint32_t>(node, "color_pelo"));
    m_uDorsal = static_cast<uint8_t>(Read<uint32_t>(node, "dorsal"));
    m_bExtracomunitario = Read<bool>(node, "extracomunitario");
    m_uPais = static_cast<uint16_t>(ReadNumber<uint32_t>(node, "pais"));
    m_iPos = static_cast<int32_t>(ReadNumber<uint32_t>(node, "pos"));
    m_iRol = static_cast<int32_t>(ReadNumber<uint32_t>(node, "rol"));
    for (const SClaveParam& k : kParams)
    {
        SParametro& p = m_aParametros[k.index];
        p.db = Tope99(Read<uint32_t>(node, k.db));
        if (!k.act)
            continue;
        p.act = Tope99(Read<uint32_t>(node, k.act));
        // The training bonus and the evolution percentage stay within what
        // the season's arithmetic on them can take.
        p.mod = std::clamp(static_cast<int32_t>(Read<uint32_t>(node, k.mod)), 0, 99);
        p.semanas = static_cast<int32_t>(Read<uint32_t>(node, k.week));
        m_aParamEvol[k.index] = std::clamp(static_cast<int32_t>(Read<uint32_t>(node, k.evol)), 0, 100);
        p.owner = this;
    }
    CQvnJObject* demarcaciones = Find(node, "demarcaciones");
    for (uint32_t i = 0; i < kNumDemarcaciones; ++i)
        m_aDemarcaciones[i] =
            demarcaciones && i < demarcaciones->GetNumChildren() ? demarcaciones->GetChildAt(i)->GetInt() : 0;
    m_tMoral.Deserialize(Find(node, "moral"), this);
    m_tCansancio.Deserialize(Find(node, "cansancio"), this);
    m_tEstadoForma.Deserialize(Find(node, "EF"), this);
    m_tPuntuacion.Deserialize(Find(node, "puntuacion"));
    m_bCedible = Read<bool>(node, "cedible");
    m_bTransferible = Read<bool>(node, "transferible");
    if (m_bTransferible)
        CQvnMoral::ModificarPuestaVenta(this);
    else
        CQvnMoral::ModificarRetiradaVenta(this);
    m_bJuvenil = Read<bool>(node, "juvenil");
    m_iLesion = Read<int32_t>(node, "lesion", QVN_LESION_SIN_LESION);
    m_fSemanasLesionado = Read<float>(node, "semanas_lesionado");
    // A healed injury keeps its weeks, as they were written: the loaded game
    // saves as the game that saved it.
    m_fSemanasLesionadoTranscurridas = Read<float>(node, "semanas_lesionado_transcurridas");
    m_fSemanasLesionadoTotal = Read<float>(node, "semanas_lesionado_total");
    if (m_fSemanasLesionado > 0.0f)
    {
        m_tLastUpdateLesion = Read<CQvnDate>(node, "last_update_lesion");
        m_tLastPaymentLesion = Read<CQvnDate>(node, "last_payment_lesion");
    }
    CQvnJObject* contrato = Find(node, "contrato");
    child = Find(contrato, "ficha");
    m_iFicha = child ? QvnDineroLeido(child->GetInt64()) : 0;
    child = Find(contrato, "rescision");
    m_iRescision = child ? QvnDineroLeido(child->GetInt64()) : 0;
    m_iIncorporacion = QvnTemporadaLeida(static_cast<int32_t>(Read<uint32_t>(contrato, "incorporacion")));
    m_iFin = QvnTemporadaLeida(static_cast<int32_t>(Read<uint32_t>(contrato, "fin")));
    // The script objects come back only from a saved game that holds them.
    if (m_pStats && Find(node, "stats"))
        m_pStats->Deserialize(Find(node, "stats"));
    CQvnJObject* interes = Find(node, "interes_eq");
    m_arrInteresEq.SetCount(0);
    for (uint32_t i = 0; interes && i < interes->GetNumChildren(); ++i)
        m_arrInteresEq.Append(interes->GetChildAt(i)->GetFloat());
    if (m_pHistorial && Find(node, "historial"))
        m_pHistorial->Deserialize(Find(node, "historial"));
    if (m_pTraits && Find(node, "traits"))
    {
        m_pTraits->Deserialize(Find(node, "traits"));
        m_pTraits->SetOwner(ScriptObjectOf(this));
    }
    m_iModificadorTiro = static_cast<int32_t>(ReadNumber<uint32_t>(node, "modificador_tiro"));
    m_iModificadorPase = static_cast<int32_t>(ReadNumber<uint32_t>(node, "modificador_pase"));
    m_iModificadorConduccion = static_cast<int32_t>(ReadNumber<uint32_t>(node, "modificador_conduccion"));
    m_iModificadorPortero = static_cast<int32_t>(ReadNumber<uint32_t>(node, "modificador_portero"));
    CQvnJObject* sanciones = Find(node, "sancion");
    for (uint32_t i = 0; sanciones && i < sanciones->GetNumChildren(); ++i)
    {
        CQvnJObject* item = sanciones->GetChildAt(i);
        CQvnJObject* key = Find(item, "competicion");
        SSancion& s = m_mapSanciones[key ? key->GetString() : CQvEString()];
        s.reason = static_cast<int32_t>(ReadNumber<uint32_t>(item, "reason"));
        s.jornadas = Read<uint32_t>(item, "jornadas");
        s.amarillas = Read<uint32_t>(item, "amarillas");
        s.primer_ciclo = Read<bool>(item, "primer_ciclo");
    }
    LeerOfertas(Find(node, "ofertas"));
    ClearCache();
}
