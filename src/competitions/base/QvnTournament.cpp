#include "competitions/base/QvnTournament.h"

#include "Lua/Lua/LuaParams.h"
#include "competitions/base/QvnCompServicios.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"
#include "matchsim/QvnPartido.h"

// Saved keys: one table for writing and reading.
namespace SavedTournament {
constexpr const char* kId = "id";
constexpr const char* kIda = "ida";
constexpr const char* kVuelta = "vuelta";
constexpr const char* kReplay = "replay";
constexpr const char* kGanador = "ganador";
constexpr const char* kName = "name";
constexpr const char* kPairings = "pairings";
constexpr const char* kAdvance = "advance";
constexpr const char* kFirstId = "first_id";
constexpr const char* kStages = "stages";
} // namespace SavedTournament

namespace {
using QvnCompSaved::Find;
using QvnCompSaved::ReadUInt;

CQvnPartido* LoadPartido(CQvnJObject* node, const char* name)
{
    CQvnJObject* child = Find(node, name);
    if (!child)
        return nullptr;
    const uint32_t id = child->GetUInt();
    CQvnPartido* fixture = CQvnPartido::Get(static_cast<int32_t>(id));
    if (!fixture)
        TracePrintf("#?WARN: Partido guardado desconocido [%u]", id);
    return fixture;
}

CQvnEquipo* Local(const CQvnPartido* fixture) { return fixture ? fixture->GetEquipoLocal() : nullptr; }

CQvnEquipo* Visitante(const CQvnPartido* fixture) { return fixture ? fixture->GetEquipoVisitante() : nullptr; }

void SetLocal(CQvnPartido* fixture, const CQvnEquipo* team)
{
    if (fixture)
        fixture->SetEquipoLocal(team);
}

void SetVisitante(CQvnPartido* fixture, const CQvnEquipo* team)
{
    if (fixture)
        fixture->SetEquipoVisitante(team);
}

const char* const kNombresFase[] = {
    "COMPETICION_FASE_FINAL",
    "COMPETICION_FASE_SEMIFINAL",
    "COMPETICION_FASE_CUARTOS",
    "COMPETICION_FASE_OCTAVOS",
    "COMPETICION_FASE_DIECISEISAVOS",
    "COMPETICION_FASE_TREINTAIDOSAVOS",
    nullptr,
    nullptr,
    "COMPETICION_FASE_TURNO_4",
    "COMPETICION_FASE_TURNO_3",
    "COMPETICION_FASE_TURNO_2",
    "COMPETICION_FASE_TURNO_1",
    "COMPETICION_FASE_LIGUILLA",
};

const char* const kNombresFaseCorto[] = {"final",   "semi",    "1/4",     "1/8",     "1/16",    "1/32",    "round_6",
                                         "round_5", "round_4", "round_3", "round_2", "round_1", "liguilla"};
} // namespace

// ---------------------------------------------------------------------------
// Ties

CQvnPairing::~CQvnPairing() { LuaForgetObject(this); }

CQvnEquipo* CQvnPairing::GetLoser() const
{
    if (!m_pIda)
        return nullptr;
    CQvnEquipo* home = Local(m_pIda);
    if (m_pGanador && m_pGanador == home)
        return Visitante(m_pIda);
    return home;
}

bool CQvnPairing::HasEquipo(const CQvnEquipo* team) const
{
    if (!m_pIda || !team)
        return false;
    const int32_t id = QvnComp::EquipoId(team);
    return m_pIda->GetEquipoLocalId() == id || m_pIda->GetEquipoVisitanteId() == id;
}

void CQvnPairing::SetEquipos(const CQvnEquipo* home, const CQvnEquipo* away)
{
    SetLocal(m_pIda, home);
    SetVisitante(m_pIda, away);
    SetLocal(m_pVuelta, away);
    SetVisitante(m_pVuelta, home);
}

void CQvnPairing::Save(CQvnJObject* node) const
{
    node->GetChild(SavedTournament::kId)->SetUInt(static_cast<uint32_t>(m_iId));
    if (m_iId == -1)
        return;
    if (m_pIda)
        node->GetChild(SavedTournament::kIda)->SetUInt(static_cast<uint32_t>(m_pIda->GetId()));
    if (m_pVuelta)
        node->GetChild(SavedTournament::kVuelta)->SetUInt(static_cast<uint32_t>(m_pVuelta->GetId()));
    if (m_pReplay)
        node->GetChild(SavedTournament::kReplay)->SetUInt(static_cast<uint32_t>(m_pReplay->GetId()));
    if (m_pGanador)
        node->GetChild(SavedTournament::kGanador)->SetUInt(static_cast<uint32_t>(QvnComp::EquipoId(m_pGanador)));
}

void CQvnPairing::Load(CQvnJObject* node)
{
    CQvnJObject* id = Find(node, SavedTournament::kId);
    const uint32_t value = id ? id->GetUInt() : 0u;
    if (value == 0xFFFFFFFFu)
        return;
    m_iId = static_cast<int32_t>(value);
    m_pIda = LoadPartido(node, SavedTournament::kIda);
    m_pVuelta = LoadPartido(node, SavedTournament::kVuelta);
    m_pReplay = LoadPartido(node, SavedTournament::kReplay);
    CQvnJObject* winner = Find(node, SavedTournament::kGanador);
    m_pGanador = winner ? QvnComp::GetEquipo(static_cast<int32_t>(winner->GetUInt())) : nullptr;
}

// ---------------------------------------------------------------------------
// Stages

CQvnStage::CQvnStage(const char* name, int32_t advance, uint32_t count)
    : m_sNombre(name ? name : ""), m_arrPairings(count), m_eAdvance(advance)
{
}

CQvnStage::~CQvnStage() { LuaForgetObject(this); }

void CQvnStage::SetEquipos(std::vector<CQvnEquipo*>& teams)
{
    if (!teams.empty())
        QvnShuffle(teams);
    if (teams.size() < 2 * m_arrPairings.size())
        TracePrintf("#?WARN: Sorteo de [%s] con %u equipos para %u eliminatorias", m_sNombre.c_str(),
                    static_cast<unsigned>(teams.size()), static_cast<unsigned>(m_arrPairings.size()));
    for (size_t k = 0; k < m_arrPairings.size(); ++k)
    {
        CQvnPairing& tie = m_arrPairings[k];
        CQvnEquipo* home = 2 * k < teams.size() ? teams[2 * k] : nullptr;
        CQvnEquipo* away = 2 * k + 1 < teams.size() ? teams[2 * k + 1] : nullptr;
        tie.SetEquipos(home, away);
    }
}

void CQvnStage::GetEquipos(std::vector<CQvnEquipo*>& out) const
{
    for (const CQvnPairing& tie : m_arrPairings)
    {
        out.push_back(Local(tie.m_pIda));
        out.push_back(Visitante(tie.m_pIda));
    }
}

bool CQvnStage::IsCompleta()
{
    if (m_bFinished)
        return true;
    for (const CQvnPairing& tie : m_arrPairings)
        if (!tie.m_pGanador)
            return false;
    m_bFinished = true;
    return true;
}

void CQvnStage::Save(CQvnJObject* node) const
{
    node->GetChild(SavedTournament::kName)->SetText(m_sNombre.c_str());
    CQvnJObject* pairings = node->GetChild(SavedTournament::kPairings);
    pairings->Reset();
    for (const CQvnPairing& tie : m_arrPairings)
        tie.Save(pairings->AddItem());
    node->GetChild(SavedTournament::kAdvance)->SetInt(m_eAdvance);
}

void CQvnStage::Load(CQvnJObject* node)
{
    CQvnJObject* name = Find(node, SavedTournament::kName);
    m_sNombre = name ? name->ToString() : CQvEString();
    CQvnJObject* pairings = Find(node, SavedTournament::kPairings);
    const uint32_t n = pairings ? pairings->GetNumChildren() : 0u;
    m_arrPairings.assign(n, CQvnPairing());
    for (uint32_t i = 0; i < n; ++i)
        m_arrPairings[i].Load(pairings->GetChildAt(i));
    CQvnJObject* advance = Find(node, SavedTournament::kAdvance);
    m_eAdvance = advance ? advance->GetInt() : Advance_auto;
}

// ---------------------------------------------------------------------------
// Tournaments

CQvnTournament::~CQvnTournament() { LuaForgetObject(this); }

int32_t CQvnTournament::GetStageAt(uint32_t index) const
{
    if (index >= m_mapStages.size())
        return E_FASE_NINGUNA;
    auto it = m_mapStages.begin();
    std::advance(it, index);
    return it->first;
}

int32_t CQvnTournament::GetStageIndex(int32_t stage) const
{
    int32_t i = 0;
    for (const auto& entry : m_mapStages)
    {
        if (entry.first == stage)
            return i;
        ++i;
    }
    return -1;
}

int32_t CQvnTournament::GetSiguienteFase(int32_t stage) const
{
    if (m_mapStages.empty())
        return E_FASE_NINGUNA;
    auto it = m_mapStages.find(stage);
    if (it == m_mapStages.end())
        return m_mapStages.rbegin()->first;
    if (it == m_mapStages.begin())
        return it->first;
    return std::prev(it)->first;
}

CQvnTournament::SPairingPos CQvnTournament::FindPairing(int32_t id) const
{
    SPairingPos pos;
    const int64_t offset = int64_t(id) - int64_t(m_iFirstId);
    if (offset < 0)
        return pos;
    uint64_t k = static_cast<uint64_t>(offset);
    for (const auto& entry : m_mapStages)
    {
        const uint64_t n = entry.second.m_arrPairings.size();
        if (k < n)
        {
            pos.m_eStage = entry.first;
            pos.m_iIndex = static_cast<int32_t>(k);
            return pos;
        }
        k -= n;
    }
    return pos;
}

CQvnPairing* CQvnTournament::GetPairing(int32_t id)
{
    if (id == -1)
        return nullptr;
    const SPairingPos pos = FindPairing(id);
    if (pos.m_iIndex < 0)
        return nullptr;
    return &m_mapStages[pos.m_eStage].m_arrPairings[static_cast<size_t>(pos.m_iIndex)];
}

int32_t CQvnTournament::AsignarIds(int32_t first)
{
    m_iFirstId = first;
    int32_t n = first;
    for (auto& entry : m_mapStages)
        for (CQvnPairing& tie : entry.second.m_arrPairings)
        {
            tie.m_iId = n;
            if (tie.m_pIda)
                tie.m_pIda->SetPairingId(n);
            if (tie.m_pVuelta)
                tie.m_pVuelta->SetPairingId(n);
            ++n;
        }
    return n;
}

int32_t CQvnTournament::GetFaseEquipo(const CQvnEquipo* team) const
{
    for (const auto& entry : m_mapStages)
        for (const CQvnPairing& tie : entry.second.m_arrPairings)
            if (tie.HasEquipo(team))
                return entry.first;
    return E_FASE_NINGUNA;
}

void CQvnTournament::GetEquipos(std::vector<CQvnEquipo*>& out) const
{
    out.clear();
    for (const auto& entry : m_mapStages)
        entry.second.GetEquipos(out);
}

bool CQvnTournament::IsCompleta()
{
    if (m_bFinished)
        return true;
    bool complete = true;
    for (auto& entry : m_mapStages)
        if (!entry.second.IsCompleta())
        {
            complete = false;
            break;
        }
    m_bFinished = complete;
    return complete;
}

CQvnTournament::SRonda CQvnTournament::GetRondaActual()
{
    SRonda result;
    for (uint32_t i = 0;; ++i)
    {
        if (!HasStage(i))
            return result;
        const int32_t key = GetStageAt(i);
        result.m_eStage = key;
        result.m_bSecondHalf = false;
        CQvnStage& stage = m_mapStages[key];
        if (stage.IsCompleta())
        {
            if (i == 0)
                return {key, true};
            return {GetStageAt(i - 1), false};
        }
        if (!stage.m_arrPairings.empty() && stage.m_arrPairings[0].m_pVuelta)
        {
            bool firstLegsPlayed = true;
            for (const CQvnPairing& tie : stage.m_arrPairings)
                if (!tie.m_pIda || tie.m_pIda->GetEstado() != CQvnPartido::ESTADO_JUGADO)
                {
                    firstLegsPlayed = false;
                    break;
                }
            if (firstLegsPlayed)
                return {key, true};
        }
    }
}

CQvnPairing* CQvnTournament::AvanzarGanador(int32_t id)
{
    const SPairingPos pos = FindPairing(id);
    // Ids outside the tournament move nobody.
    if (pos.m_iIndex < 0)
        return nullptr;
    CQvnStage& stage = m_mapStages[pos.m_eStage];
    if (stage.m_eAdvance == CQvnStage::Advance_none)
        return nullptr;
    CQvnStage& next = m_mapStages[GetSiguienteFase(pos.m_eStage)];
    CQvnEquipo* winner = stage.m_arrPairings[static_cast<size_t>(pos.m_iIndex)].m_pGanador;
    const int32_t k = pos.m_iIndex;
    int32_t target;
    switch (stage.m_eAdvance)
    {
    case CQvnStage::Advance_auto: target = k / 2; break;
    case CQvnStage::Advance_seeded: target = k; break;
    case CQvnStage::Advance_custom: target = stage.m_pfnAdvance ? stage.m_pfnAdvance(k) : -1; break;
    default: return nullptr;
    }
    if (target < 0 || static_cast<size_t>(target) >= next.m_arrPairings.size())
    {
        TracePrintf("#!ERROR: Eliminatoria %d sin destino en la fase siguiente", id);
        return nullptr;
    }
    CQvnPairing& tie = next.m_arrPairings[static_cast<size_t>(target)];
    bool asHome;
    if (stage.m_eAdvance == CQvnStage::Advance_auto)
        asHome = (k % 2) == 0;
    else
        asHome = !tie.m_pIda || tie.m_pIda->GetEquipoLocalId() == -1;
    if (asHome)
    {
        SetLocal(tie.m_pIda, winner);
        SetVisitante(tie.m_pVuelta, winner);
    }
    else
    {
        SetVisitante(tie.m_pIda, winner);
        SetLocal(tie.m_pVuelta, winner);
    }
    return &tie;
}

void CQvnTournament::Clear()
{
    m_iFirstId = 0;
    m_mapStages.clear();
    m_bFinished = false;
}

void CQvnTournament::Save(CQvnJObject* node) const
{
    node->GetChild(SavedTournament::kFirstId)->SetUInt(static_cast<uint32_t>(m_iFirstId));
    CQvnJObject* stages = node->GetChild(SavedTournament::kStages);
    stages->Reset();
    for (const auto& entry : m_mapStages)
        entry.second.Save(stages->AddItemAt(entry.first));
}

void CQvnTournament::Load(CQvnJObject* node)
{
    CQvnJObject* first = Find(node, SavedTournament::kFirstId);
    m_iFirstId = first ? static_cast<int32_t>(first->GetUInt()) : 0;
    CQvnJObject* stages = Find(node, SavedTournament::kStages);
    const uint32_t n = stages ? stages->GetNumChildren() : 0u;
    for (uint32_t i = 0; i < n; ++i)
    {
        CQvnJObject* item = stages->GetChildAt(i);
        const uint32_t stage = item->GetKey();
        if (stage > E_FASE_NINGUNA)
        {
            TracePrintf("#?WARN: Fase guardada desconocida [%u]", stage);
            continue;
        }
        m_mapStages[static_cast<int32_t>(stage)].Load(item);
    }
}

CQvEString CQvnTournament::GetNombreFase(int32_t stage)
{
    if (stage < 0 || stage > E_FASE_LIGUILLA || !kNombresFase[stage])
        return CQvEString();
    return CQvEString(Translate(kNombresFase[stage]));
}

int32_t CQvnTournament::GetFaseFromPosicion(int32_t code)
{
    if (code == 0 || code == 1 || code == 100)
        return E_FASE_FINAL;
    if ((code >= 2 && code <= 99) || code == -1)
        return E_FASE_NINGUNA;
    if (code >= 101 && code <= 999)
        return code - 100;
    return E_FASE_LIGUILLA;
}

const char* CQvnTournament::GetNombreFaseCorto(int32_t stage)
{
    if (stage < 0 || stage > E_FASE_LIGUILLA)
        return "none";
    return kNombresFaseCorto[stage];
}

// ---------------------------------------------------------------------------
// Draw descriptor

CQvnDraw::~CQvnDraw() { LuaForgetObject(this); }

CQvnDrawDescriptor::CQvnDrawDescriptor(CQvnCompeticion* competition, CQvnStage* stage)
    : m_pCompeticion(competition), m_pStage(stage)
{
    if (!stage)
        return;
    std::vector<CQvnEquipo*> teams;
    stage->GetEquipos(teams);
    if (teams.size() <= 2)
    {
        m_arrRollers.push_back(teams);
        return;
    }
    const size_t half = teams.size() / 2;
    m_arrRollers.emplace_back(teams.begin(), teams.begin() + static_cast<std::ptrdiff_t>(half));
    m_arrRollers.emplace_back(teams.begin() + static_cast<std::ptrdiff_t>(half), teams.end());
}

bool CQvnDrawDescriptor::HasEquipo(const CQvnEquipo* team) const
{
    for (const auto& roller : m_arrRollers)
        for (const CQvnEquipo* t : roller)
            if (t == team)
                return true;
    return false;
}

// ---------------------------------------------------------------------------
// Winner helpers

namespace QvnTie {
CQvnEquipo* GetGanadorPartido(const CQvnPartido* fixture)
{
    const int32_t h = fixture->GetGoles(true);
    const int32_t a = fixture->GetGoles(false);
    if (h > a)
        return Local(fixture);
    if (h < a)
        return Visitante(fixture);
    return nullptr;
}

CQvnEquipo* GetGanadorEliminatoria(const CQvnPartido* first, const CQvnPartido* second)
{
    const int32_t aggA = first->GetGoles(true) + second->GetGoles(false);
    const int32_t aggB = first->GetGoles(false) + second->GetGoles(true);
    if (aggA > aggB)
        return Local(first);
    if (aggB > aggA)
        return Local(second);
    const int32_t awayA = second->GetGoles(false);
    const int32_t awayB = first->GetGoles(false);
    if (awayA > awayB)
        return Local(first);
    if (awayB > awayA)
        return Local(second);
    return nullptr;
}

CQvnEquipo* GetGanadorProrroga(const CQvnPartido* fixture, const CQvnPartido* firstLeg)
{
    const int32_t h = fixture->GetGolesProrroga(true);
    const int32_t a = fixture->GetGolesProrroga(false);
    if (h > a)
        return Local(fixture);
    if (h < a)
        return Visitante(fixture);
    if (!firstLeg)
        return nullptr;
    const int32_t awayFirst = firstLeg->GetGoles(false);
    const int32_t awayHere = fixture->GetGoles(false);
    if (awayFirst > awayHere)
        return Local(fixture);
    if (awayFirst < awayHere)
        return Visitante(fixture);
    return nullptr;
}

CQvnEquipo* GetGanadorPenaltis(const CQvnPartido* fixture)
{
    if (fixture->GetGolesPenaltis(false) > fixture->GetGolesPenaltis(true))
        return Visitante(fixture);
    return Local(fixture);
}
} // namespace QvnTie
