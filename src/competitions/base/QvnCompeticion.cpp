#include "competitions/base/QvnCompeticion.h"

#include <lua.hpp>
#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Lua/Lua/Lua.h"
#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnLua2JObject.h"
#include "competitions/base/QvnCompServicios.h"
#include "competitions/base/QvnTournament.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "core/QvEventManager.h"
#include "core/QvProperties.h"
#include "core/files/QvEFileManager.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"
#include "matchsim/QvnPartido.h"

// Saved keys: one table for writing and reading.
namespace SavedCompeticion {
constexpr const char* kStarted = "started";
constexpr const char* kFinished = "finished";
} // namespace SavedCompeticion

namespace {
using QvnCompSaved::Find;
using QvnCompSaved::ReadUInt;

// Definition files are small; anything larger is refused before reading.
constexpr uint32_t kMaxDataXmlBytes = 16u * 1024u * 1024u;

const char* const kTipos[] = {"amistosa",     "liga",        "copa",        "copa2",
                              "supercopa",    "copa_europa", "liga_europa", "supercopa_europa",
                              "internacional"};

CQvnEquipo* Home(const CQvnPartido* fixture) { return QvnComp::GetEquipo(fixture->GetEquipoLocalId()); }

} // namespace

CQvnCompeticion::CQvnCompeticion(const char* key) : m_sNombre(key ? key : "") {}

CQvnCompeticion::~CQvnCompeticion() { LuaForgetObject(this); }

void CQvnCompeticion::Reset()
{
    m_bStarted = false;
    SetFinalizada(false);
}

CQvEString CQvnCompeticion::GetNombre(bool plural)
{
    CQvEString key;
    key.Format(plural ? "COMPETICION_NOMBRE_%s_S" : "COMPETICION_NOMBRE_%s", m_sNombre.c_str());
    CQvEString upper;
    upper.AssignUpper(key);
    return CQvEString(Translate(upper.c_str()));
}

CQvEString CQvnCompeticion::GetPartidoInfo(CQvnPartido* /*fixture*/) { return CQvEString(); }

CQvnEquipo* CQvnCompeticion::GetPrevCampeon(uint32_t /*group*/) { return nullptr; }

CQvnEquipo* CQvnCompeticion::GetPrevSubcampeon(uint32_t /*group*/) { return nullptr; }

void CQvnCompeticion::GetEquipos(std::vector<CQvnEquipo*>& /*out*/) {}

bool CQvnCompeticion::ProcesarDia(const CQvnDate& /*date*/) { return false; }

CQvnPairing* CQvnCompeticion::GetFinal()
{
    static CQvnPairing s_tEmpty;
    return &s_tEmpty;
}

CQvnEquipo* CQvnCompeticion::GetCampeon()
{
    CQvnPairing* final = GetFinal();
    return final ? final->GetWinner() : nullptr;
}

void CQvnCompeticion::GetInfoCampeon(CQvnEquipo* /*team*/, CQvnPartido* /*fixture*/, CQvEString& /*text*/,
                                     bool& /*isChampion*/)
{
}

CQvnPartido* CQvnCompeticion::GetPartidoIda(CQvnPartido* /*fixture*/) { return nullptr; }

void CQvnCompeticion::Save(CQvnJObject* node)
{
    node->GetChild(SavedCompeticion::kStarted)->SetBool(m_bStarted);
    node->GetChild(SavedCompeticion::kFinished)->SetBool(m_bFinished);
}

void CQvnCompeticion::Load(CQvnJObject* node)
{
    m_bStarted = QvnCompSaved::ReadBool(node, SavedCompeticion::kStarted);
    m_bFinished = QvnCompSaved::ReadBool(node, SavedCompeticion::kFinished);
}

int32_t CQvnCompeticion::GetTipoCompeticion(const char* name)
{
    for (int32_t i = 0; i < QVN_TIPO_COMPETICION_NUM; ++i)
        if (name && std::strcmp(name, kTipos[i]) == 0)
            return i;
    return QVN_TIPO_COMPETICION_NUM;
}

bool CQvnCompeticion::LoadDataXML(const char* path, pugi::xml_document& document)
{
    document.reset();
    CQvEFile* file = CQvEFileManager::Open(path, QVFILE_READ, false);
    if (!file)
    {
        TracePrintf("#!ERROR: El fichero de datos no existe: [%s]", path);
        return false;
    }
    const uint32_t size = file->Size();
    if (size > kMaxDataXmlBytes)
    {
        file->Close();
        TracePrintf("#!ERROR: XML incorrecto [%s] [%s]", path, "file too large");
        return false;
    }
    std::vector<char> bytes(size);
    const uint32_t got = size ? file->Read(bytes.data(), size) : 0u;
    file->Close();
    // Texts are Windows-1252 bytes: they pass through unconverted.
    const pugi::xml_parse_result result =
        document.load_buffer(bytes.data(), got, pugi::parse_default, pugi::encoding_utf8);
    if (!result)
    {
        document.reset();
        TracePrintf("#!ERROR: XML incorrecto [%s] [%s]", path, result.description());
        return false;
    }
    return true;
}

void CQvnCompeticion::LoadConfig()
{
    CQvEString path;
    path.Format("data/%s.xml", m_sNombre.c_str());
    pugi::xml_document document;
    LoadDataXML(path.c_str(), document);
    const pugi::xml_node element = document.child("competicion");
    m_iId = element.child("id").text().as_int(0);
    m_eTipo = GetTipoCompeticion(element.child("type").text().as_string(""));
    m_iPais = QvnComp::GetPais(element.child("country").text().as_string(""));
    for (pugi::xml_node depends : element.children("depends"))
        m_setDepends.insert(CQvEString(depends.text().as_string("")));
    LoadDefinition(element);
}

void CQvnCompeticion::LeerEquipos(const pugi::xml_node& element, std::vector<CQvnEquipo*>& out)
{
    out.clear();
    for (pugi::xml_node child : element.children("equipo"))
    {
        const int32_t id = child.text().as_int(0);
        // Id 0 is the free-agents club, which plays in no competition.
        CQvnEquipo* team = id > 0 ? QvnComp::GetEquipo(id) : nullptr;
        if (!team)
        {
            TracePrintf("#?WARN: Equipo desconocido [%d] en la definición de la competición", id);
            continue;
        }
        out.push_back(team);
    }
}

void CQvnCompeticion::SetFinalizada(bool finished)
{
    m_bFinished = finished;
    if (!finished)
        return;
    TracePrintf("Competición finalizada: %s", m_sNombre.c_str());
    CQvProperties bag;
    bag.Set<CQvnCompeticion*>("Competicion", this);
    if (auto* event = CQvEventManager::GetEvent<CQvProperties>("OnEndCompeticion"))
        event->Fire(bag);
    CQvnScriptCall call(PushLuaEventTable("OnEndCompeticion"));
    if (!call.State() || !lua_isfunction(call.State(), -1))
        return;
    LuaPushObject(call.Args(), this, "Competicion");
    call.Run();
}

void QvnFireEventoCompeticion(const char* name, CQvnCompeticion* competition, CQvnPairing* tie, int32_t stage,
                              CQvnEquipo* team)
{
    CQvProperties bag;
    if (tie)
        bag.Set<CQvnPairing*>("Pairing", tie);
    bag.Set<CQvnCompeticion*>("Competicion", competition);
    bag.Set<int32_t>("Stage", stage);
    if (team)
        bag.Set<CQvnEquipo*>("Equipo", team);
    if (auto* event = CQvEventManager::GetEvent<CQvProperties>(name))
        event->Fire(bag);
    // The scripts' handler takes the tie first when there is one, the team
    // last: Events.OnPairingSolved(tie, competition, stage),
    // Events.OnEquipoEliminado(competition, stage, team).
    CQvnScriptCall call(PushLuaEventTable(name));
    if (!call.State() || !lua_isfunction(call.State(), -1))
        return;
    if (tie)
        LuaPushObject(call.Args(), tie, "Pairing");
    LuaPushObject(call.Args(), competition, "Competicion");
    call.Args().PushInteger(stage);
    if (team)
        LuaPushObject(call.Args(), team, "Equipo");
    call.Run();
}

CQvEString CQvnCompeticion::GetImagePath(const char* key, int32_t division)
{
    CQvnCompeticion* competition = QvnComp::Host().GetCompeticion(key);
    if (competition && competition->m_eTipo == QVN_TIPO_COMPETICION_LIGA)
        return CQvEString::FromFormat("%s_%d", key, division);
    return CQvEString(key);
}

CQvnEquipo* CQvnCompeticion::ResolverPairing(CQvnPairing* tie, bool penaltiesAllowed)
{
    if (!tie || !tie->m_pIda)
        return tie ? tie->m_pGanador : nullptr;
    // The deciding match: the second leg of a two-legged tie, else the
    // replay when there is one, else the only match.
    CQvnPartido* match = tie->m_pVuelta ? tie->m_pVuelta : (tie->m_pReplay ? tie->m_pReplay : tie->m_pIda);
    if (tie->m_pVuelta && tie->m_pIda->GetEstado() != CQvnPartido::ESTADO_JUGADO)
    {
        // A first leg never goes to extra time.
        tie->m_pIda->SetEstado(CQvnPartido::ESTADO_JUGADO, false);
        return tie->m_pGanador;
    }
    CQvnEquipo* winner = nullptr;
    switch (match->GetEstado())
    {
    case 2: match->SetEstado(3, true); break;
    case 3:
        winner = QvnTie::GetGanadorProrroga(match, GetPartidoIda(match));
        if (!winner && penaltiesAllowed)
        {
            match->SetEstado(4, true);
            break;
        }
        if (!winner)
            winner = Home(match);
        match->SetEstado(CQvnPartido::ESTADO_JUGADO, false);
        break;
    case 4:
        winner = QvnTie::GetGanadorPenaltis(match);
        match->SetEstado(CQvnPartido::ESTADO_JUGADO, false);
        break;
    case CQvnPartido::ESTADO_JUGADO: return tie->m_pGanador;
    default:
        winner = tie->m_pVuelta ? QvnTie::GetGanadorEliminatoria(tie->m_pIda, match) : QvnTie::GetGanadorPartido(match);
        if (winner)
            match->SetEstado(CQvnPartido::ESTADO_JUGADO, false);
        else
            match->SetEstado(2, true);
        break;
    }
    tie->m_pGanador = winner;
    return winner;
}
