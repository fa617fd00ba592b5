// A club's keys in the saved game; its footballers are saved inside it.
#include "Lua/QvnStats.h"
#include "club/QvnEquipo.h"
#include "club/QvnFinanzasEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnMoney.h"
#include "club/QvnWorldPort.h"
#include "core/QvEProfiler.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"

using QvnCompSaved::Find;
using QvnCompSaved::Read;

namespace {
void GuardarIds(CQvnJObject* node, const TQvEDArray<CQvnJugador*>& list, bool stopAtEmpty)
{
    node->Reset();
    for (const CQvnJugador* j : list)
    {
        if (!j)
        {
            if (stopAtEmpty)
                break;
            continue;
        }
        node->AddItem()->SetUInt(j->m_uId);
    }
}

CQvnJugador* Jugador(uint32_t id) { return QvnWorldPort().GetJugador(id); }

// The footballers of a list of ids; unknown ids are skipped.
void LeerIds(CQvnJObject* node, TQvEDArray<CQvnJugador*>& out, uint32_t max = UINT32_MAX)
{
    out.SetCount(0);
    for (uint32_t i = 0; node && i < node->GetNumChildren() && i < max; ++i)
        if (CQvnJugador* j = Jugador(node->GetChildAt(i)->GetUInt()))
            out.Append(j);
}

// Squad lists: each element holds a whole footballer, found by its id.
void LeerPlantilla(CQvnJObject* node, TQvEDArray<CQvnJugador*>& out)
{
    out.SetCount(0);
    for (uint32_t i = 0; node && i < node->GetNumChildren(); ++i)
    {
        CQvnJObject* item = node->GetChildAt(i);
        if (CQvnJugador* j = Jugador(Read<uint32_t>(item, "id")))
        {
            j->Deserialize(item);
            out.Append(j);
        }
    }
}
} // namespace

bool CQvnEquipo::Serialize(CQvnJObject* node) const
{
    node->GetChild("id")->SetUInt(static_cast<uint32_t>(m_iId));
    node->GetChild("tipo")->SetUInt(static_cast<uint32_t>(m_iTipo));
    node->GetChild("old_tipo")->SetUInt(static_cast<uint32_t>(m_iOldTipo));
    node->GetChild("tipo_objetivo")->SetUInt(static_cast<uint32_t>(m_iTipoObjetivo));
    node->GetChild("posicion_calidad")->SetUInt(m_uPosicionCalidad);
    node->GetChild("nombre_largo")->SetText(m_sNombreLargo.c_str());
    node->GetChild("nombre_estadio")->SetText(m_sNombreEstadio.c_str());
    node->GetChild("ciudad")->SetText(m_sCiudad.c_str());
    node->GetChild("parent")->SetUInt(static_cast<uint32_t>(m_iParent));
    node->GetChild("division")->SetUInt8(m_uDivision);
    node->GetChild("group")->SetUInt8(m_uGroup);
    node->GetChild("nombre_entrenador")->SetText(m_sNombreEntrenador.c_str());
    node->GetChild("aforo")->SetUInt(static_cast<uint32_t>(m_iAforo));
    node->GetChild("max_tratamiento_size")->SetUInt(static_cast<uint32_t>(m_iMaxTratamientoSize));
    node->GetChild("calidad_db")->SetFloat(m_fCalidadDB);
    node->GetChild("calidad_preparador")->SetFloat(m_fCalidadPreparador);
    if (m_pStats)
        m_pStats->Serialize(node->GetChild("stats"));
    node->GetChild("partidos_jugados")->SetUInt(static_cast<uint32_t>(m_iPartidosJugados));
    node->GetChild("prima_partido")->SetInt64(m_iPrimaPartido);
    CQvnJObject* jugadores = node->GetChild("jugadores");
    jugadores->Reset();
    for (const CQvnJugador* j : m_arrJugadores)
        if (j)
            j->Serialize(jugadores->AddItem());
    CQvnJObject* juveniles = node->GetChild("juveniles");
    juveniles->Reset();
    for (const CQvnJugador* j : m_arrJuveniles)
        if (j)
            j->Serialize(juveniles->AddItem());
    if (m_pIdolo)
        node->GetChild("idolo")->SetUInt(m_pIdolo->m_uId);
    GuardarIds(node->GetChild("tratamiento"), m_arrTratamiento, false);
    // Elements are keyed by kind or group; one without footballers is left
    // out.
    CQvnJObject* lanzadores = node->GetChild("lanzadores");
    lanzadores->Reset();
    for (int32_t k = 0; k < E_TIPO_LANZAMIENTO_SIZE; ++k)
        if (GetNumLanzadores(k) > 0)
            GuardarIds(lanzadores->GetItem(k), m_aLanzadores[k], true);
    CQvnJObject* entrenamiento = node->GetChild("entrenamiento");
    entrenamiento->Reset();
    for (int32_t g = 0; g < E_TIPO_ENTRENAMIENTO_SIZE; ++g)
        if (m_aEntrenamiento[g].count > 0)
            GuardarIds(entrenamiento->GetItem(g), m_aEntrenamiento[g], false);
    m_tTactica.Serialize(node->GetChild("tactica"));
    if (m_pUser && m_pFinanzas)
        m_pFinanzas->Serialize(node->GetChild("finanzas"));
    // Pending: the stadium object writes "stadium".
    m_tEntrenamientoColectivo.Serialize(node->GetChild("entrenamiento_colectivo"));
    m_tLayout.Serialize(node->GetChild("layout"));
    return true;
}

bool CQvnEquipo::Deserialize(CQvnJObject* node)
{
    if (!node)
        return false;
    CQvEProfileScope scope("CQvnEquipo::Deserialize");
    m_iId = static_cast<int32_t>(Read<uint32_t>(node, "id"));
    // A tier outside the table is worked out again, as when none was kept.
    m_iTipo = static_cast<int32_t>(Read<uint32_t>(node, "tipo"));
    if (m_iTipo < -1 || m_iTipo > E_TIPO_EQUIPO_J)
        m_iTipo = -1;
    m_iOldTipo = static_cast<int32_t>(Read<uint32_t>(node, "old_tipo"));
    m_iTipoObjetivo = static_cast<int32_t>(Read<uint32_t>(node, "tipo_objetivo"));
    m_uPosicionCalidad = Read<uint32_t>(node, "posicion_calidad");
    m_sNombreLargo = Read<CQvEString>(node, "nombre_largo");
    m_sNombreEstadio = Read<CQvEString>(node, "nombre_estadio");
    m_sCiudad = Read<CQvEString>(node, "ciudad");
    m_iParent = static_cast<int32_t>(Read<uint32_t>(node, "parent"));
    m_uDivision = static_cast<uint8_t>(Read<uint32_t>(node, "division"));
    m_uGroup = static_cast<uint8_t>(Read<uint32_t>(node, "group"));
    m_sNombreEntrenador = Read<CQvEString>(node, "nombre_entrenador");
    m_iAforo = static_cast<int32_t>(Read<uint32_t>(node, "aforo"));
    m_iMaxTratamientoSize = static_cast<int32_t>(Read<uint32_t>(node, "max_tratamiento_size"));
    m_fCalidadDB = Read<float>(node, "calidad_db");
    m_fCalidadPreparador = Read<float>(node, "calidad_preparador");
    if (m_pStats && Find(node, "stats"))
        m_pStats->Deserialize(Find(node, "stats"));
    m_iPartidosJugados = static_cast<int32_t>(Read<uint32_t>(node, "partidos_jugados"));
    CQvnJObject* prima = Find(node, "prima_partido");
    m_iPrimaPartido = prima ? QvnDineroLeido(prima->GetInt64()) : 0;
    LeerPlantilla(Find(node, "jugadores"), m_arrJugadores);
    m_arrJuvenilesBucket.SetCount(0);
    LeerPlantilla(Find(node, "juveniles"), m_arrJuveniles);
    if (const uint32_t idolo = Read<uint32_t>(node, "idolo"))
        if (CQvnJugador* j = Jugador(idolo))
            m_pIdolo = j;
    LeerIds(Find(node, "tratamiento"), m_arrTratamiento);
    CQvnJObject* lanzadores = Find(node, "lanzadores");
    for (int32_t k = 0; k < E_TIPO_LANZAMIENTO_SIZE; ++k)
    {
        CQvnJObject* item = lanzadores ? lanzadores->FindChild(static_cast<uint32_t>(k)) : nullptr;
        TQvEDArray<CQvnJugador*> takers;
        LeerIds(item, takers, kNumLanzadores);
        m_aLanzadores[k].SetCountZeroed(kNumLanzadores, true);
        for (uint32_t slot = 0; slot < static_cast<uint32_t>(kNumLanzadores); ++slot)
            m_aLanzadores[k][slot] = slot < takers.count ? takers[slot] : nullptr;
    }
    CQvnJObject* entrenamiento = Find(node, "entrenamiento");
    for (int32_t g = 0; g < E_TIPO_ENTRENAMIENTO_SIZE; ++g)
        LeerIds(entrenamiento ? entrenamiento->FindChild(static_cast<uint32_t>(g)) : nullptr, m_aEntrenamiento[g]);
    if (CQvnJObject* tactica = Find(node, "tactica"))
        m_tTactica.Deserialize(tactica);
    if (m_pUser && m_pFinanzas)
        if (CQvnJObject* finanzas = Find(node, "finanzas"))
            m_pFinanzas->Deserialize(finanzas);
    // Pending: the stadium object reloads itself.
    m_tEntrenamientoColectivo.m_pEquipo = this;
    m_tEntrenamientoColectivo.Deserialize(Find(node, "entrenamiento_colectivo"));
    m_tLayout.Deserialize(Find(node, "layout"));
    m_fCalidad = -1.0f;
    return true;
}
