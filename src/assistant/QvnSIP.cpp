#include "assistant/QvnSIP.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Lua/Lua/LuaParams.h"
#include "assistant/QvnAssistantView.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnMoney.h"
#include "club/staff/QvnEmpleado.h"
#include "competitions/base/QvnCompeticion.h"
#include "core/QvECase.h"
#include "core/QvEProfiler.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "core/QvnScreenName.h"
#include "game/QvnGameOptions.h"
#include "game/QvnMain.h"
#include "game/QvnScreenFrame.h"
#include "game/QvnScreenLink.h"
#include "game/QvnUser.h"
#include "gamedata/QvnDate.h"

namespace {
struct SLabel
{
    const char* label;
    const char* screen;
};

// Labels of the screens on whose visit a condition is checked.
const SLabel kCheckLabels[] = {
    {"Menu Principal", QvnScreenName::kDiaPartido},
    {"Pretemporada", QvnScreenName::kPretemporada},
    {"Mitad del Partido", QvnScreenName::kMitadPartido},
    {"Once titular", QvnScreenName::kAlineacion},
    {"Ver rival", QvnScreenName::kVerRival},
    {"Ver Rival", QvnScreenName::kVerRival},
    {"Entrenamiento", QvnScreenName::kEntrenamiento},
    {"Entrenamiento Colectivo", QvnScreenName::kEntrenamientoColectivo},
    {"Lesionados", QvnScreenName::kCuidadoLesiones},
    {"Tacticas", QvnScreenName::kTacticas},
    {"Tiradores", QvnScreenName::kTiradores},
    {"Mercado", QvnScreenName::kMercado},
    {"Plantilla", QvnScreenName::kPlantilla},
    {"Juveniles", QvnScreenName::kJuveniles},
    {"Direccion Deportiva", QvnScreenName::kDireccionDeportiva},
    {"Fichajes", QvnScreenName::kDireccionDeportiva},
    {"Buscar Jugador", QvnScreenName::kBusquedaJugadores},
    {"Ojeador", QvnScreenName::kBusquedaJugadores},
    {"Clasificacion", QvnScreenName::kClasificacion},
    {"Calendario", QvnScreenName::kCalendario},
    {"Finanzas", QvnScreenName::kFinanzas},
    {"Empleados", QvnScreenName::kEmpleados},
    {"Directiva", QvnScreenName::kJuntaDirectiva},
    {"Estadio", QvnScreenName::kEstadio},
    {"Resultados", QvnScreenName::kResultados},
};

// Labels of the screens a message is listed on.
const SLabel kShownLabels[] = {
    {"Once titular", QvnScreenName::kAlineacion},
    {"Tacticas", QvnScreenName::kTacticas},
    {"Tiradores", QvnScreenName::kTiradores},
    {"Entrenamiento", QvnScreenName::kEntrenamiento},
    {"Entrenamiento Colectivo", QvnScreenName::kEntrenamientoColectivo},
    {"Lesionados", QvnScreenName::kCuidadoLesiones},
    {"Ver Rival", QvnScreenName::kVerRival},
    {"Plantilla", QvnScreenName::kPlantilla},
    {"Juveniles", QvnScreenName::kJuveniles},
    {"Mercado", QvnScreenName::kMercado},
    {"Busqueda Jugadores", QvnScreenName::kBusquedaJugadores},
    {"Ojeador", QvnScreenName::kBusquedaJugadores},
    {"Direccion deportiva", QvnScreenName::kDireccionDeportiva},
    {"Fichajes", QvnScreenName::kDireccionDeportiva},
    {"Empleados", QvnScreenName::kEmpleados},
    {"Finanzas", QvnScreenName::kFinanzas},
    {"Estadio", QvnScreenName::kEstadio},
    {"Calendario", QvnScreenName::kCalendario},
    {"Clasificacion", QvnScreenName::kClasificacion},
    {"Resultados", QvnScreenName::kResultados},
    {"Directiva", QvnScreenName::kJuntaDirectiva},
    {"Pretemporada", QvnScreenName::kPretemporada},
    {"", ""},
};

const SLabel kScreenCategories[] = {
    {"0", QvnScreenName::kAlineacion},         {"0", QvnScreenName::kTacticas},
    {"0", QvnScreenName::kTiradores},          {"0", QvnScreenName::kVerRival},
    {"0", QvnScreenName::kCalendario},         {"0", QvnScreenName::kResultados},
    {"1", QvnScreenName::kEntrenamiento},      {"1", QvnScreenName::kEntrenamientoColectivo},
    {"2", QvnScreenName::kCuidadoLesiones},    {"3", QvnScreenName::kPlantilla},
    {"3", QvnScreenName::kJuveniles},          {"3", QvnScreenName::kBusquedaJugadores},
    {"3", QvnScreenName::kDireccionDeportiva}, {"3", QvnScreenName::kMercado},
    {"4", QvnScreenName::kEmpleados},          {"4", QvnScreenName::kClasificacion},
    {"4", QvnScreenName::kEstadisticas},       {"4", QvnScreenName::kFinanzas},
    {"4", QvnScreenName::kJuntaDirectiva},     {"7", QvnScreenName::kDiaPartido},
};

const char* const kTypeNames[] = {"Normal", "Destacado", "Stopper", "Game Over", "Jugador", "Tutorial"};

const char* const kAutomatable[] = {
    QvnScreenName::kAlineacion,      QvnScreenName::kEntrenamiento, QvnScreenName::kEntrenamientoColectivo,
    QvnScreenName::kCuidadoLesiones, QvnScreenName::kPlantilla,     QvnScreenName::kTiradores,
    QvnScreenName::kTacticas};

// The text without a variable that has no value: "$NAME: han llegado..." reads "Han llegado...", the
// variable's own punctuation going with it.
void DropUnnamed(CQvEString& text, const char* variable)
{
    std::string t = text.c_str();
    const std::string name = variable;
    for (size_t at = t.find(name); at != std::string::npos; at = t.find(name, at))
    {
        size_t end = at + name.size();
        while (end < t.size() && (t[end] == ':' || t[end] == ',' || t[end] == ' '))
            ++end;
        const bool opens = at == 0 || (at >= 2 && t.compare(at - 2, 2, ". ") == 0);
        t.erase(at, end - at);
        // No space left before the end of a clause.
        if (at > 0 && t[at - 1] == ' ' && (at == t.size() || t[at] == '.' || t[at] == ','))
            t.erase(--at, 1);
        if (opens && at < t.size())
            t[at] = static_cast<char>(QvToUpper(static_cast<unsigned char>(t[at])));
    }
    text = t.c_str();
}

const char* FindLabel(const SLabel* table, size_t n, const char* label)
{
    for (size_t i = 0; i < n; ++i)
        if (std::strcmp(table[i].label, label) == 0)
            return table[i].screen;
    return nullptr;
}

std::map<uint32_t, CQvnSIP::SMessageDef>& Definitions()
{
    static std::map<uint32_t, CQvnSIP::SMessageDef> s_defs;
    return s_defs;
}

std::map<CQvEString, std::vector<uint32_t>>& CheckLists()
{
    static std::map<CQvEString, std::vector<uint32_t>> s_lists;
    return s_lists;
}

// Unsigned decimal; anything else reads as 0.
uint32_t ReadUnsigned(const pugi::xml_node& node, const char* name)
{
    const char* text = node.attribute(name).as_string("");
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    return (end == text || *text == '-') ? 0u : static_cast<uint32_t>(value);
}

bool IsBlocking(CQvnSIP::EMessageType tipo) { return tipo == CQvnSIP::E_STOPPER || tipo == CQvnSIP::E_GAMEOVER; }
} // namespace

// --- Parameters ---------------------------------------------------------------

CQvnSIP::CParams& CQvnSIP::CParams::operator=(const CParams& other)
{
    if (&other != this)
    {
        Reset();
        CopyFrom(other);
    }
    return *this;
}

void CQvnSIP::CParams::AddPlayer(const CQvnJugador* player)
{
    if (player)
        AddPlayerId(player->m_uId);
}

void CQvnSIP::CParams::AddPlayerId(uint32_t id) { GetChild("players")->AddItem()->SetUInt(id); }

void CQvnSIP::CParams::AddText(const char* name, const char* value)
{
    CQvnJObject* node = GetChild("texts")->GetChild(name);
    node->GetChild("id")->SetString(name);
    node->GetChild("value")->SetString(value ? value : "");
}

void CQvnSIP::CParams::AddTextInt(const char* name, int32_t number)
{
    AddText(name, CQvEString::FromFormat("%d", number).c_str());
}

std::vector<uint32_t> CQvnSIP::CParams::GetPlayers()
{
    std::vector<uint32_t> ids;
    CQvnJObject* players = FindChild(HashKey("players"));
    if (players)
        for (uint32_t i = 0; i < players->GetNumChildren(); ++i)
            ids.push_back(players->GetChildAt(i)->GetUInt());
    return ids;
}

bool CQvnSIP::CParams::IsPlural()
{
    CQvnJObject* plural = FindChild(HashKey("plural"));
    return plural && plural->GetBool();
}

// --- Messages -----------------------------------------------------------------

const CQvnSIP::SMessageDef& CQvnSIP::CMessage::GetDefinition() const { return CQvnSIP::GetDefinition(id); }

CQvnJugador* CQvnSIP::CMessage::GetPlayer()
{
    if (GetDefinition().tipo != E_JUGADOR || !g_pQvnMain)
        return nullptr;
    const std::vector<uint32_t> ids = params.GetPlayers();
    return ids.empty() ? nullptr : g_pQvnMain->GetJugador(static_cast<int32_t>(ids[0]));
}

CQvnSIP::CQvnSIP(CQvnUser* user) : m_pUser(user) {}

// Scripts may still hold the state: their objects of it read as none.
CQvnSIP::~CQvnSIP() { LuaForgetObject(this); }

uint32_t CQvnSIP::NextMessageSerial()
{
    static uint32_t s_uNext = 0;
    // 0 is no message; a wrap would take years of messages.
    if (++s_uNext == 0)
        ++s_uNext;
    return s_uNext;
}

CQvnSIP::CMessage* CQvnSIP::FindMessage(uint32_t serial)
{
    for (CMessage& m : m_arrMessages)
        if (serial != 0 && m.serial == serial)
            return &m;
    return nullptr;
}

CQvnSIP::CMessage* CQvnSIP::FindAnyMessage(uint32_t serial, CQvnSIP** owner)
{
    if (owner)
        *owner = nullptr;
    if (!g_pQvnMain)
        return nullptr;
    for (CQvnUser* user : g_pQvnMain->m_vecUsers)
    {
        CQvnSIP* sip = user ? user->GetSIP() : nullptr;
        if (CMessage* m = sip ? sip->FindMessage(serial) : nullptr)
        {
            if (owner)
                *owner = sip;
            return m;
        }
    }
    return nullptr;
}

void CQvnSIP::ShowDialog(const CQvEString& text, int32_t category) { QvnAssistantView().ShowDialog(text, category); }

// --- Definitions --------------------------------------------------------------

void CQvnSIP::ClearDefinitions()
{
    Definitions().clear();
    CheckLists().clear();
}

void CQvnSIP::Init()
{
    CQvEProfileScope scope("CQvnSIP::Init");
    pugi::xml_document document;
    ClearDefinitions();
    if (!CQvnCompeticion::LoadDataXML("data/SIP.xml", document))
        return;
    InitFromDocument(document);
}

void CQvnSIP::InitFromDocument(const pugi::xml_document& document)
{
    ClearDefinitions();
    const pugi::xml_node root = document.first_child();
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling())
    {
        if (child.type() != pugi::node_element)
            continue;
        SMessageDef def;
        def.id = ReadUnsigned(child, "id");
        if (Definitions().count(def.id))
            continue;
        def.checkScreenName = child.attribute("check").as_string("");
        const char* check = FindLabel(kCheckLabels, std::size(kCheckLabels), def.checkScreenName.c_str());
        if (!check)
            continue;
        def.checkScreen = check;
        def.prioridad = static_cast<int32_t>(ReadUnsigned(child, "prioridad"));
        const char* tipo = child.attribute("tipo").as_string("");
        int32_t type = *tipo ? -1 : E_NORMAL;
        for (int32_t t = 0; t < 6 && type < 0; ++t)
            if (std::strcmp(tipo, kTypeNames[t]) == 0)
                type = t;
        if (type < 0)
            continue;
        def.tipo = static_cast<EMessageType>(type);
        def.pantallaName = child.attribute("pantalla").as_string("");
        const char* shown = FindLabel(kShownLabels, std::size(kShownLabels), def.pantallaName.c_str());
        if (!shown)
            continue;
        def.pantalla = shown;
        def.category = def.pantalla.IsEmpty() ? CATEGORY_NONE : GetScreenCategory(shown);
        if (!def.pantalla.IsEmpty() && def.category == CATEGORY_NONE && def.tipo != E_TUTORIAL)
            continue;
        def.accion = child.attribute("accion").as_string("");
        def.accion2 = child.attribute("accion2").as_string("");
        if (def.accion == "Ninguna")
            def.accion = "";
        if (def.accion2 == "Ninguna")
            def.accion2 = "";
        if (def.accion.IsEmpty() && !def.accion2.IsEmpty())
        {
            def.accion = def.accion2;
            def.accion2 = "";
        }
        def.persistencia = ReadUnsigned(child, "persistencia");
        def.cooldown = ReadUnsigned(child, "cooldown");
        def.espera = ReadUnsigned(child, "espera");
        CheckLists()[def.checkScreen].push_back(def.id);
        Definitions()[def.id] = def;
    }
}

const CQvnSIP::SMessageDef& CQvnSIP::GetDefinition(uint32_t id)
{
    static const SMessageDef s_empty;
    const auto it = Definitions().find(id);
    return it == Definitions().end() ? s_empty : it->second;
}

const std::vector<uint32_t>* CQvnSIP::GetCheckList(const char* screen)
{
    const auto it = CheckLists().find(CQvEString(screen));
    return it == CheckLists().end() ? nullptr : &it->second;
}

int32_t CQvnSIP::GetScreenCategory(const char* screen)
{
    if (const IQvnScreen* object = g_pQvnMain && screen ? g_pQvnMain->GetScreen(screen) : nullptr)
        return object->GetCategory();
    // The model without its screens (its own tests, tools): the screens' table of categories.
    for (const SLabel& row : kScreenCategories)
        if (std::strcmp(row.screen, screen) == 0)
            return row.label[0] - '0';
    return CATEGORY_NONE;
}

// --- Saved state --------------------------------------------------------------

void CQvnSIP::Save(CQvnJObject* node) const
{
    CQvnJObject* msgs = node->AddChild("msgs");
    msgs->Reset();
    for (const CMessage& m : m_arrMessages)
    {
        CQvnJObject* item = msgs->AddItem();
        item->AddChild("type")->SetUInt(m.id);
        item->AddChild("text_short")->SetString(m.textShort);
        item->AddChild("text_long")->SetString(m.textLong);
        item->AddChild("state")->SetInt(m.state);
        item->AddChild("persistence")->SetInt(m.persistence);
        item->AddChild("params")->CopyFrom(m.params);
    }
    CQvnJObject* screens = node->AddChild("screens");
    for (const CQvEString& s : m_arrVisitedScreens)
        screens->AddItem()->SetString(s);
    CQvnJObject* cooldown = node->AddChild("cooldown");
    for (const auto& [id, days] : m_mapCooldowns)
        cooldown->AddItemAt(static_cast<int32_t>(id))->SetInt(days);
    CQvnJObject* automated = node->AddChild("automated");
    for (const CQvEString& s : m_arrAutomatedScreens)
        automated->AddItem()->SetString(s);
    CQvnJObject* log = node->AddChild("tutorial_log");
    for (const STutorialLog& entry : m_arrTutorialLog)
    {
        CQvnJObject* item = log->AddItem();
        item->AddChild("screen")->SetString(entry.screen);
        item->AddChild("msg")->SetString(entry.text);
    }
}

void CQvnSIP::Load(CQvnJObject* node)
{
    CQvnJObject* msgs = node->GetChild("msgs");
    m_arrMessages.clear();
    m_arrMessages.resize(msgs->GetNumChildren());
    for (uint32_t i = 0; i < msgs->GetNumChildren(); ++i)
    {
        CQvnJObject* item = msgs->GetChildAt(i);
        CMessage& m = m_arrMessages[i];
        m.id = item->GetChild("type")->GetUInt();
        m.textShort = item->GetChild("text_short")->GetString();
        m.textLong = item->GetChild("text_long")->GetString();
        m.state = static_cast<int32_t>(item->GetChild("state")->GetUIntRaw());
        m.persistence = item->GetChild("persistence")->GetInt();
        m.params.Reset();
        m.params.CopyFrom(*item->GetChild("params"));
    }
    // Unknown screen names are dropped rather than kept as empty screens.
    m_arrVisitedScreens.clear();
    CQvnJObject* screens = node->GetChild("screens");
    for (uint32_t i = 0; i < screens->GetNumChildren(); ++i)
    {
        const CQvEString name = screens->GetChildAt(i)->GetString();
        if (!name.IsEmpty())
            m_arrVisitedScreens.push_back(name);
    }
    CQvnJObject* cooldown = node->GetChild("cooldown");
    for (uint32_t i = 0; i < cooldown->GetNumChildren(); ++i)
    {
        CQvnJObject* entry = cooldown->GetChildAt(i);
        m_mapCooldowns[entry->GetKey()] = entry->GetInt();
    }
    m_arrAutomatedScreens.clear();
    CQvnJObject* automated = node->GetChild("automated");
    for (uint32_t i = 0; i < automated->GetNumChildren(); ++i)
        m_arrAutomatedScreens.push_back(automated->GetChildAt(i)->GetString());
    CQvnJObject* log = node->GetChild("tutorial_log");
    m_arrTutorialLog.clear();
    for (uint32_t i = 0; i < log->GetNumChildren(); ++i)
    {
        CQvnJObject* item = log->GetChildAt(i);
        m_arrTutorialLog.push_back({item->GetChild("screen")->GetString(), item->GetChild("msg")->GetString()});
    }
}

// --- Queue maintenance --------------------------------------------------------

void CQvnSIP::DailyUpdate(bool stoppersOnly)
{
    if (stoppersOnly)
    {
        std::erase_if(m_arrMessages, [](const CMessage& m) { return IsBlocking(m.GetDefinition().tipo); });
        return;
    }
    std::erase_if(m_arrMessages, [](CMessage& m) {
        --m.persistence;
        return m.persistence <= 0 || (m.GetDefinition().tipo == E_JUGADOR && m.state == 2);
    });
    m_arrVisitedScreens.clear();
    for (auto it = m_mapCooldowns.begin(); it != m_mapCooldowns.end();)
    {
        if (--it->second <= 0)
            it = m_mapCooldowns.erase(it);
        else
            ++it;
    }
}

void CQvnSIP::RemoveMessage(const CMessage* message)
{
    for (size_t i = 0; i < m_arrMessages.size(); ++i)
        if (&m_arrMessages[i] == message)
        {
            m_arrMessages.erase(m_arrMessages.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

void CQvnSIP::RemoveMessageAt(uint32_t index, bool moveLast)
{
    if (index >= m_arrMessages.size())
        return;
    if (moveLast && index + 1 < m_arrMessages.size())
        m_arrMessages[index] = m_arrMessages.back();
    if (moveLast)
        m_arrMessages.pop_back();
    else
        m_arrMessages.erase(m_arrMessages.begin() + index);
}

void CQvnSIP::RemoveMessagesById(uint32_t id)
{
    std::erase_if(m_arrMessages, [id](const CMessage& m) { return m.id == id; });
}

// --- Delegated screens and tutorials --------------------------------------------

bool CQvnSIP::CanBeAutomated(const char* screen)
{
    for (const char* name : kAutomatable)
        if (std::strcmp(name, screen) == 0)
            return true;
    return false;
}

bool CQvnSIP::IsAutomated(const char* screen) const
{
    for (const CQvEString& s : m_arrAutomatedScreens)
        if (s == screen)
            return true;
    return false;
}

void CQvnSIP::SetAutomated(const char* screen, bool on)
{
    if (IsAutomated(screen) == on)
        return;
    if (on)
        m_arrAutomatedScreens.push_back(CQvEString(screen));
    else
        std::erase_if(m_arrAutomatedScreens, [screen](const CQvEString& s) { return s == screen; });
}

void CQvnSIP::AddTutorialLog(const char* screen, const char* text)
{
    m_arrTutorialLog.push_back({CQvEString(screen), CQvEString(text)});
}

// --- Queries --------------------------------------------------------------------

bool CQvnSIP::CompareMessages(const CMessage* a, const CMessage* b)
{
    const SMessageDef& da = a->GetDefinition();
    const SMessageDef& db = b->GetDefinition();
    if ((da.tipo == E_GAMEOVER) != (db.tipo == E_GAMEOVER))
        return da.tipo == E_GAMEOVER;
    if ((da.tipo == E_STOPPER) != (db.tipo == E_STOPPER))
        return da.tipo == E_STOPPER;
    return da.prioridad > db.prioridad;
}

std::vector<CQvnSIP::CMessage*> CQvnSIP::Filter(const std::function<bool(const CMessage&)>& keep)
{
    std::vector<CMessage*> out;
    for (CMessage& m : m_arrMessages)
        if (keep(m))
            out.push_back(&m);
    std::stable_sort(out.begin(), out.end(), CompareMessages);
    return out;
}

std::vector<CQvnSIP::CMessage*> CQvnSIP::GetMessagesAllScreens(bool tutorial)
{
    return Filter([tutorial](const CMessage& m) {
        const EMessageType t = m.GetDefinition().tipo;
        return t != E_JUGADOR && (t == E_TUTORIAL) == tutorial;
    });
}

std::vector<CQvnSIP::CMessage*> CQvnSIP::GetMessages(const char* screen)
{
    if (std::strcmp(screen, QvnScreenName::kDiaPartido) == 0)
        return GetMessagesAllScreens(false);
    return Filter([screen](const CMessage& m) {
        const SMessageDef& d = m.GetDefinition();
        return d.tipo != E_JUGADOR && d.tipo != E_TUTORIAL && !d.pantalla.IsEmpty() && d.pantalla == screen;
    });
}

std::vector<CQvnSIP::CMessage*> CQvnSIP::GetTutorialMessages(const char* screen)
{
    if (std::strcmp(screen, QvnScreenName::kDiaPartido) == 0)
        return GetMessagesAllScreens(true);
    return Filter([screen](const CMessage& m) {
        const SMessageDef& d = m.GetDefinition();
        return d.tipo == E_TUTORIAL && !d.pantalla.IsEmpty() && d.pantalla == screen;
    });
}

std::vector<CQvnSIP::CMessage*> CQvnSIP::GetPlayerMessages(const CQvnJugador* player)
{
    return Filter([player](const CMessage& m) { return player && const_cast<CMessage&>(m).GetPlayer() == player; });
}

void CQvnSIP::MarkMessagesSeen(const char* screen)
{
    for (CMessage* m : GetMessages(screen))
        if (m->state == 0)
            m->state = 1;
}

CQvnSIP::CMessage* CQvnSIP::GetStopperMessage(const char* screen)
{
    for (CMessage* m : GetMessages(screen))
        if (IsBlocking(m->GetDefinition().tipo))
            return m;
    return nullptr;
}

CQvnSIP::CMessage* CQvnSIP::GetTutorialMessage(const char* screen)
{
    for (CMessage* m : GetTutorialMessages(screen))
        if (m->state != 2)
            return m;
    return nullptr;
}

bool CQvnSIP::HasGameOverMessage()
{
    for (CMessage* m : GetMessagesAllScreens(false))
        if (m->GetDefinition().tipo == E_GAMEOVER)
            return true;
    return false;
}

// --- Raising messages -------------------------------------------------------------

bool CQvnSIP::IsInCooldown(uint32_t id) const { return m_mapCooldowns.count(id) != 0; }

uint32_t CQvnSIP::GetPlayedMatches() const
{
    if (!m_pUser || !m_pUser->m_tParams.HasChild("played_matches"))
        return 0;
    return m_pUser->GetParam("played_matches")->GetUInt();
}

void CQvnSIP::AddMessage(uint32_t id, const CParams& params, bool skipCooldownCheck)
{
    if (!Definitions().count(id))
        return;
    const SMessageDef& def = GetDefinition(id);
    if (!skipCooldownCheck && IsInCooldown(id))
        return;
    if (GetPlayedMatches() < def.espera)
        return;
    if (def.tipo == E_TUTORIAL && QvnGameOptions().bDisableWelcomeMsgs)
        return;

    CMessage message;
    message.id = id;
    message.state = 0;
    message.persistence = static_cast<int32_t>(def.persistencia);
    message.params = params;

    bool plural = message.params.IsPlural();
    if (plural && (def.tipo == E_TUTORIAL || def.tipo == E_JUGADOR))
    {
        message.params.GetChild("plural")->SetBool(false);
        plural = false;
    }
    CQvEString textShort, textLong;
    if (plural)
    {
        textShort = Translate(CQvEString::FromFormat("SIP_MSG_SHORT_%u_0_S", id).c_str());
        textLong = Translate(CQvEString::FromFormat("SIP_MSG_LONG_%u_0_S", id).c_str());
        if (textShort.IsEmpty() || textLong.IsEmpty())
            plural = false;
    }
    if (!plural)
    {
        textShort = Translate(CQvEString::FromFormat("SIP_MSG_SHORT_%u_0", id).c_str());
        textLong = Translate(CQvEString::FromFormat("SIP_MSG_LONG_%u_0", id).c_str());
    }

    CQvnTextVariables vars;
    // A staff member who has no name yet (the board; a club's staff while it is being made) is not named as
    // the one every employee starts with: the message goes without the name.
    if (def.category != CATEGORY_NONE && m_pUser)
    {
        CQvnEmpleado* staff = m_pUser->GetEmpleado(static_cast<uint32_t>(def.category));
        if (staff && staff->TieneNombre())
            vars["NAME"] = CQvEString::FromFormat("'''%s'''", staff->GetDatos().nombre.c_str());
    }
    if (!vars.Find("NAME", true))
    {
        DropUnnamed(textShort, "$NAME");
        DropUnnamed(textLong, "$NAME");
    }
    const std::vector<uint32_t> players = message.params.GetPlayers();
    if (!players.empty() && g_pQvnMain)
    {
        auto nameOf = [](uint32_t playerId) {
            CQvnJugador* p = g_pQvnMain->GetJugador(static_cast<int32_t>(playerId));
            return p ? p->m_sNombreC : CQvEString("");
        };
        vars["PLAYER"] = CQvEString::FromFormat("'''%s'''", nameOf(players[0]).c_str());
        if (plural)
        {
            CQvEString joined;
            for (size_t i = 0; i < players.size(); ++i)
            {
                if (i > 0)
                    joined += Translate(i + 1 == players.size() ? "SIP_PLAYERS_CONCAT_LAST" : "SIP_PLAYERS_CONCAT");
                joined += nameOf(players[i]);
            }
            vars["PLAYERS"] = joined;
        }
    }
    CParams& p = message.params;
    if (p.HasChild("team") && g_pQvnMain)
    {
        CQvnEquipo* team = g_pQvnMain->GetEquipo(p.GetChild("team")->GetInt());
        vars["TEAM"] = team ? team->m_sNombreLargo : CQvEString("");
    }
    if (p.HasChild("weeks"))
        vars["WEEKS"] = CQvEString::FromFormat("%d", p.GetChild("weeks")->GetInt());
    if (p.HasChild("competition") && g_pQvnMain)
    {
        CQvnCompeticion* comp =
            g_pQvnMain->m_tCompeticiones.GetCompeticion(p.GetChild("competition")->GetString().c_str());
        vars["COMPETITION"] = comp ? comp->GetNombre(false) : CQvEString("");
    }
    const char* const moneyKeys[][2] = {{"money", "MONEY"}, {"money1", "MONEY1"}, {"money2", "MONEY2"}};
    for (const auto& key : moneyKeys)
        if (p.HasChild(key[0]))
        {
            vars[CQvEString(key[1])] =
                CQvEString::FromFormat("''%s''", FormatCurrency(p.GetChild(key[0])->GetInt64()).c_str());
        }
    if (m_pUser)
        vars["USER"] = CQvEString::FromFormat("'''%s'''", m_pUser->m_sName.c_str());
    if (p.HasChild("texts"))
    {
        CQvnJObject* texts = p.GetChild("texts");
        for (uint32_t i = 0; i < texts->GetNumChildren(); ++i)
        {
            CQvnJObject* entry = texts->GetChildAt(i);
            vars[entry->GetChild("id")->GetString()] = entry->GetChild("value")->GetString();
        }
    }
    CQvnTextVariables::Translate(textShort, &vars);
    CQvnTextVariables::Translate(textLong, &vars);
    message.textShort = textShort;
    message.textLong = textLong;

    for (size_t i = 0; i < m_arrMessages.size(); ++i)
    {
        CMessage& old = m_arrMessages[i];
        if (old.id != id)
            continue;
        bool same = old.textShort == message.textShort && old.textLong == message.textLong;
        if (!same && IsBlocking(def.tipo))
        {
            const std::vector<uint32_t> oldPlayers = old.params.GetPlayers();
            same = !players.empty() && !oldPlayers.empty() && players[0] == oldPlayers[0];
        }
        if (same)
            m_arrMessages.erase(m_arrMessages.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    m_arrMessages.push_back(message);
    if (def.cooldown > 0)
        m_mapCooldowns[id] = static_cast<int32_t>(def.cooldown + 1);
    // A tutorial of the screen being shown to its manager appears at once.
    if (def.tipo == E_TUTORIAL && g_pQvnMain && m_pUser && g_pQvnMain->GetCurrentUser() == m_pUser &&
        !def.pantalla.IsEmpty() && def.pantalla == g_pQvnMain->GetCurrentScreenName())
    {
        if (IQvnScreen* screen = g_pQvnMain->GetCurrentScreen())
            QvnScreenFrame().StartTutorial(screen, m_pUser);
    }
}
