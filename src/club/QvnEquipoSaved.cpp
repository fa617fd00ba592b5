// A club's keys in the saved game; its footballers are saved inside it.
#include <cmath>

#include "Lua/QvnStats.h"
#include "club/QvnEquipo.h"
#include "club/QvnFinanzasEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnSavedWalk.h"
#include "club/QvnStadium.h"
#include "club/ports/QvnWorldPort.h"
#include "core/QvEProfiler.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"

namespace {
CQvnJugador* Jugador(uint32_t id) { return QvnWorldPort().GetJugador(id); }

// A squad list: each item holds a whole footballer, found again by his id.
template <class Io, class L> void Squad(Io& /*io*/, CQvnJObject* list, L& players)
{
    if constexpr (Io::kReads)
    {
        players.SetCount(0);
        for (uint32_t i = 0; i < QvnCompSaved::NumChildren(list); ++i)
        {
            CQvnJObject* item = list->GetChildAt(i);
            if (CQvnJugador* j = Jugador(QvnCompSaved::Read<uint32_t>(item, "id")))
            {
                j->Deserialize(item);
                players.Append(j);
            }
        }
    }
    else
    {
        list->Reset();
        for (const CQvnJugador* j : players)
            if (j)
                j->Serialize(list->AddItem());
    }
}

// The budget that the season's end draws, in millions: a save from before it
// was kept (or with a damaged value, which would make the cash of a club a
// manager takes over) draws it again from the team file, as a new game does.
template <class Io, class E> void Presupuesto(Io& /*io*/, CQvnJObject* node, E& e)
{
    if constexpr (Io::kReads)
    {
        CQvnJObject* saved = QvnCompSaved::Find(node, "presupuesto_inicial");
        const double value = saved && saved->GetType() == CQvnJObject::E_DOUBLE ? saved->GetDouble() : -1.0;
        if (std::isfinite(value) && value >= 0.0 && value < 1.0e6)
            e.m_dPresupuestoInicial = value;
    }
    else
        node->GetChild("presupuesto_inicial")->SetDouble(e.m_dPresupuestoInicial);
}

// A club's keys in writing order (E is the club, const when written); run
// with the saved-form writer or reader (club/QvnSavedWalk.h).
template <class Io, class E> void Club(Io& io, CQvnJObject* node, E& e)
{
    constexpr bool kReads = Io::kReads;
    io.UInt(node, "id", e.m_iId);
    io.UInt(node, "tipo", e.m_iTipo);
    // A tier outside the table is worked out again, as when none was kept.
    if constexpr (kReads)
        if (e.m_iTipo < -1 || e.m_iTipo > E_TIPO_EQUIPO_J)
            e.m_iTipo = -1;
    io.UInt(node, "old_tipo", e.m_iOldTipo);
    io.UInt(node, "tipo_objetivo", e.m_iTipoObjetivo);
    io.UInt(node, "posicion_calidad", e.m_uPosicionCalidad);
    io.Text(node, "nombre_largo", e.m_sNombreLargo);
    io.Text(node, "nombre_estadio", e.m_sNombreEstadio);
    io.Text(node, "ciudad", e.m_sCiudad);
    io.UInt(node, "parent", e.m_iParent);
    io.U8(node, "division", e.m_uDivision);
    io.U8(node, "group", e.m_uGroup);
    io.Text(node, "nombre_entrenador", e.m_sNombreEntrenador);
    io.UInt(node, "aforo", e.m_iAforo);
    io.UInt(node, "max_tratamiento_size", e.m_iMaxTratamientoSize);
    io.Float(node, "calidad_db", e.m_fCalidadDB);
    io.Float(node, "calidad_preparador", e.m_fCalidadPreparador);
    if (e.m_pStats)
        io.Optional(node, "stats", *e.m_pStats);
    io.UInt(node, "partidos_jugados", e.m_iPartidosJugados);
    io.Money(node, "prima_partido", e.m_iPrimaPartido);
    // The budget that the season's end draws: a save from before it was kept
    // draws it again from the team file, as a new game does.
    Presupuesto(io, node, e);
    // The objective of the season start, which the manager's season is
    // judged by: a save without it works it out again (-1) as before.
    if (io.Keep(e.m_iOldObjetivo >= 0))
        io.Int(node, "old_objetivo", e.m_iOldObjetivo, -1);
    Squad(io, io.Node(node, "jugadores"), e.m_arrJugadores);
    if constexpr (kReads)
        e.m_arrJuvenilesBucket.SetCount(0);
    Squad(io, io.Node(node, "juveniles"), e.m_arrJuveniles);
    uint32_t idolo = e.m_pIdolo ? e.m_pIdolo->m_uId : 0u;
    if (io.Keep(e.m_pIdolo != nullptr))
        io.UInt(node, "idolo", idolo);
    if constexpr (kReads)
        if (CQvnJugador* j = idolo ? Jugador(idolo) : nullptr)
            e.m_pIdolo = j;
    io.Footballers(node, "tratamiento", e.m_arrTratamiento);
    // Elements are keyed by kind or group; one without footballers is left
    // out. The takers keep their five slots.
    CQvnJObject* lanzadores = io.Node(node, "lanzadores");
    if constexpr (!kReads)
        lanzadores->Reset();
    for (int32_t k = 0; k < E_TIPO_LANZAMIENTO_SIZE; ++k)
    {
        if constexpr (kReads)
        {
            TQvEDArray<CQvnJugador*> takers;
            io.Footballers(io.Item(lanzadores, static_cast<uint32_t>(k)), nullptr, takers, true,
                           CQvnEquipo::kNumLanzadores);
            e.m_aLanzadores[k].SetCountZeroed(CQvnEquipo::kNumLanzadores, true);
            for (uint32_t slot = 0; slot < static_cast<uint32_t>(CQvnEquipo::kNumLanzadores); ++slot)
                e.m_aLanzadores[k][slot] = slot < takers.count ? takers[slot] : nullptr;
        }
        else if (e.GetNumLanzadores(k) > 0)
            io.Footballers(io.Item(lanzadores, static_cast<uint32_t>(k)), nullptr, e.m_aLanzadores[k], true);
    }
    CQvnJObject* entrenamiento = io.Node(node, "entrenamiento");
    if constexpr (!kReads)
        entrenamiento->Reset();
    for (int32_t g = 0; g < E_TIPO_ENTRENAMIENTO_SIZE; ++g)
        if (io.Keep(e.m_aEntrenamiento[g].count > 0))
            io.Footballers(io.Item(entrenamiento, static_cast<uint32_t>(g)), nullptr, e.m_aEntrenamiento[g]);
    io.Optional(node, "tactica", e.m_tTactica);
    if (e.m_pUser && e.m_pFinanzas)
        io.Optional(node, "finanzas", *e.m_pFinanzas);
    if constexpr (kReads)
        e.m_tEntrenamientoColectivo.m_pEquipo = &e;
    io.Object(node, "entrenamiento_colectivo", e.m_tEntrenamientoColectivo);
    io.Object(node, "layout", e.m_tLayout);
    if constexpr (kReads)
        e.m_fCalidad = -1.0f;
}
} // namespace

bool CQvnEquipo::Serialize(CQvnJObject* node) const
{
    CQvnSavedWriter io;
    Club(io, node, *this);
    if (m_pStadium && m_pStadium->HasObject())
        m_pStadium->Serialize(node->GetChild("stadium"));
    return true;
}

bool CQvnEquipo::Deserialize(CQvnJObject* node)
{
    if (!node)
        return false;
    CQvEProfileScope scope("CQvnEquipo::Deserialize");
    CQvnSavedReader io;
    Club(io, node, *this);
    // The stadium's script object comes back as it was saved.
    if (node->HasChild("stadium"))
    {
        if (!m_pStadium)
            m_pStadium = new CQvnStadium(this);
        m_pStadium->Deserialize(node->GetChild("stadium"));
    }
    return true;
}
