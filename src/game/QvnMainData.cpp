// The global settings, the team files, kits and shields, and the editable
// exports of the teams' data and the players' names.
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "club/QvnEquipo.h"
#include "club/QvnFicheroDBT.h"
#include "club/QvnJugador.h"
#include "club/QvnStadium.h"
#include "competitions/base/QvnCompeticion.h"
#include "core/QvECase.h"
#include "core/QvEProfiler.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "core/files/QvEFile.h"
#include "core/files/QvEFileManager.h"
#include "core/files/QvEUtilFileTXT.h"
#include "core/math/QvEMath.h"
#include "game/QvnGameFiles.h"
#include "game/QvnGameHosts.h"
#include "game/QvnMain.h"
#include "platform/win/Files.h"

extern bool g_bPoolJugadores;

namespace {
int32_t IntOf(const pugi::xml_node& node) { return node.text().as_int(0); }

uint32_t Rgb(const CQvEColor& colour) { return colour.ToARGB() & 0xFFFFFFu; }

// Text for an element of the exports: the XML specials escaped, so that a
// name like "A & B" reads back as it was.
std::string Escaped(const char* text)
{
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p)
    {
        switch (*p)
        {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += *p; break;
        }
    }
    return out;
}

// The editor's input limits of a club's name, stadium and city: an imported text is cut to them.
constexpr size_t kEditorNameLength = 13;
constexpr size_t kEditorStadiumLength = 15;
constexpr size_t kEditorCityLength = 30;

CQvEString Cut(const char* text, size_t limit)
{
    const std::string s = text ? text : "";
    return CQvEString(s.substr(0, std::min(s.size(), limit)).c_str());
}

// The text tables' quoted strings know no escapes: a double quote becomes an apostrophe and a tab or a line
// break a blank, so that the line reads back as one name.
std::string PlainQuoted(const char* text)
{
    std::string out = text ? text : "";
    for (char& c : out)
        if (c == '"')
            c = '\'';
        else if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return out;
}

FILE* OpenText(const char* path) { return std::fopen(plat::ResolveDiskPath(path).c_str(), "wb"); }

std::map<CQvEString, int32_t>& PaisesPorCodigo()
{
    static std::map<CQvEString, int32_t> map;
    return map;
}

CQvEString CodigoPais(const char* code)
{
    char two[3] = {0, 0, 0};
    for (int i = 0; i < 2 && code && code[i]; ++i)
        two[i] = QvToUpper(code[i]);
    return CQvEString(two);
}
} // namespace

bool CQvnMain::LoadDataXML(const char* path, pugi::xml_document& document)
{
    // One reader for every data file of the game (size cap, messages, bytes
    // passed through unconverted).
    return CQvnCompeticion::LoadDataXML(path, document);
}

void CQvnMain::LoadGlobalVars()
{
    CQvEProfileScope scope("LoadGlobalVars");
    pugi::xml_document document;
    LoadDataXML("data/global.xml", document);
    const pugi::xml_node global = document.child("global");
    m_iMaxUsers = IntOf(global.child("max_users"));
    m_iPaisLocal = IntOf(global.child("pais_local"));
    for (pugi::xml_node pais : global.child("paises_jugables").children("pais_jugable"))
        m_vecPaisesJugables.push_back(GetPaisPorIdentificador(pais.text().as_string("")));
    m_iRandomJuveniles = IntOf(global.child("random_juveniles"));
    m_iTemporadaInicial = IntOf(global.child("temporada_inicial").child("year"));
    for (pugi::xml_node pais : global.child("fichajes").children("pais"))
    {
        const int32_t id = GetPaisPorIdentificador(pais.attribute("name").as_string(""));
        for (pugi::xml_node tipo : pais.children("tipo"))
            m_mapFichajes[id][GetTipoPorLetra(tipo.attribute("name").as_string(""))] = IntOf(tipo);
    }
}

int32_t CQvnMain::GetPaisPorIdentificador(const char* code)
{
    std::map<CQvEString, int32_t>& map = PaisesPorCodigo();
    // Built once, from the text tables (not before they hold the codes).
    if (map.empty() && HasTranslation("MAIN_IDENTIFICADOR_PAIS_00"))
    {
        for (int32_t id = E_PAIS_SIZE - 1; id >= 0; --id)
            map[CodigoPais(GetIdentificadorPais(id).c_str())] = id;
        map[CQvEString()] = E_PAIS_SIZE;
    }
    // Only the first two letters count; an unknown code is country 0 (not
    // remembered, so that the map keeps only real codes).
    const CQvEString key = CodigoPais(code);
    if (key.IsEmpty())
        return E_PAIS_SIZE;
    const auto it = map.find(key);
    return it == map.end() ? 0 : it->second;
}

int32_t CQvnMain::GetTipoPorLetra(const char* text)
{
    const char first = text ? QvToLower(text[0]) : 0;
    return first >= 'a' && first <= 'j' ? first - 'a' : 10;
}

int32_t CQvnMain::ComputeBucket(CQvnEquipo* team)
{
    if (!team)
        return 9;
    // Each club's quality once; equal qualities keep the clubs' id order.
    std::vector<std::pair<float, CQvnEquipo*>> order;
    for (const auto& [id, other] : m_mapEquipos)
        if (other->m_iPais == team->m_iPais)
            order.emplace_back(other->GetCalidadMovil(), other);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const auto pos = std::find_if(order.begin(), order.end(), [&](const auto& e) { return e.second == team; });
    int32_t rank = static_cast<int32_t>(pos - order.begin());
    const auto tiers = m_mapFichajes.find(team->m_iPais);
    if (tiers == m_mapFichajes.end())
        return 9;
    int32_t last = -1;
    for (const auto& [tier, count] : tiers->second)
    {
        if (rank < count)
            return std::min(tier, 9);
        rank -= count;
        last = tier;
    }
    return last + 1 < 9 ? last + 1 : 9;
}

bool CQvnMain::LoadEquipos()
{
    CQvEProfileScope scope("LoadEquipos");
    TQvEDArray<CQvEString> names;
    CQvEFileManager::GetFilesFromWildcards(names, "data/equipos/eq0*.dbt", 3);
    std::vector<CQvEString> sorted(names.begin(), names.end());
    // Listing order is the file system's; ids go in ascending order.
    std::sort(sorted.begin(), sorted.end(),
              [](const CQvEString& a, const CQvEString& b) { return QvStrICmp(a.c_str(), b.c_str()) < 0; });
    for (const CQvEString& name : sorted)
    {
        const int32_t id = std::atoi(name.c_str() + 2);
        CQvnFicheroDBT file((CQvEString("data/equipos/") + name).c_str());
        if (!file.IsOpen() || !CQvnEquipo::RegistrarEquipo(file, id))
        {
            TracePrintf("#!ERROR: No se pudo leer el equipo [%s]", name.c_str());
            return false;
        }
    }
    CQvnFicheroDBT free("data/equipos/eq99999.dbt");
    return free.IsOpen() && CQvnEquipo::RegistrarEquipo(free, 99999) != nullptr;
}

void CQvnMain::LoadEquipaciones()
{
    CQvEProfileScope scope("Equipaciones");
    auto apply = [this](const char* path, bool kits) {
        pugi::xml_document document;
        if (!LoadDataXML(path, document))
            return;
        for (pugi::xml_node element : document.first_child().children())
        {
            const int32_t id = element.attribute("cod_equipo").as_int(-1);
            CQvnEquipo* team = nullptr;
            if (id == 0)
                team = m_pEquipoLibres;
            else if (const auto it = m_mapEquipos.find(id); it != m_mapEquipos.end())
                team = it->second;
            if (!team)
                continue;
            if (kits)
                team->m_tLayout.ReadKit(element);
            else
                team->m_tLayout.ReadShield(element);
        }
    };
    apply("data/equipos/equipaciones.xml", true);
    apply("data/equipos/escudos.xml", false);
}

bool CQvnMain::ImportTeamData(const char* path)
{
    CQvEProfileScope scope("ImportTeamData");
    pugi::xml_document document;
    if (!LoadDataXML(path, document))
        return false;
    for (pugi::xml_node element : document.first_child().children())
    {
        const auto it = m_mapEquipos.find(element.attribute("id").as_int(-1));
        if (it == m_mapEquipos.end())
            continue;
        CQvnEquipo* team = it->second;
        if (pugi::xml_node n = element.child("name"))
            team->m_sNombreLargo = Cut(n.text().as_string(""), kEditorNameLength);
        if (pugi::xml_node n = element.child("stadium"))
        {
            team->m_sNombreEstadio = Cut(n.text().as_string(""), kEditorStadiumLength);
            if (CQvnStadium* stadium = team->m_pStadium)
                stadium->SetName(team->m_sNombreEstadio);
        }
        if (pugi::xml_node n = element.child("city"))
            team->m_sCiudad = Cut(n.text().as_string(""), kEditorCityLength);
        if (pugi::xml_node n = element.child("parent"))
        {
            const int32_t parent = n.text().as_int(0);
            if (IsParentAllowed(team, parent))
                team->m_iParent = parent;
            else
                TracePrintf("#![ImportTeamData] %05d: parent %d refused", team->m_iId, parent);
        }
        if (pugi::xml_node n = element.child("shield"))
            team->m_tLayout.ReadShield(n);
        if (pugi::xml_node n = element.child("equipation"))
            team->m_tLayout.ReadKit(n);
    }
    return true;
}

bool CQvnMain::IsParentAllowed(const CQvnEquipo* team, int32_t parent) const
{
    if (parent == 0)
        return true;
    if (!team || parent == team->m_iId || m_mapEquipos.find(parent) == m_mapEquipos.end())
        return false;
    // Up the parents from the new one: reaching the club would close a cycle.
    int32_t at = parent;
    for (size_t steps = 0; at != 0 && steps <= m_mapEquipos.size(); ++steps)
    {
        if (at == team->m_iId)
            return false;
        const auto it = m_mapEquipos.find(at);
        if (it == m_mapEquipos.end() || !it->second)
            return true;
        at = it->second->m_iParent;
    }
    return at == 0;
}

bool CQvnMain::ExportTeamData(const char* path)
{
    FILE* file = OpenText(path);
    if (!file)
        return false;
    std::string out = "<teams>\n";
    char buf[512];
    auto line = [&](const char* format, auto... args) {
        std::snprintf(buf, sizeof(buf), format, args...);
        out += buf;
    };
    for (const auto& [id, team] : m_mapEquipos)
    {
        const CQvnEquipo::SLayout& l = team->m_tLayout;
        line("<team id=\"%05d\">\n", id);
        line("\t<name>%s</name>\n", Escaped(team->m_sNombreLargo.c_str()).c_str());
        line("\t<stadium>%s</stadium>\n", Escaped(team->m_sNombreEstadio.c_str()).c_str());
        line("\t<city>%s</city>\n", Escaped(team->m_sCiudad.c_str()).c_str());
        line("\t<parent>%d</parent>\n", team->m_iParent);
        out += "\t<shield>\n";
        line("\t\t<shield_frame>%s</shield_frame>\n", Escaped(l.sShieldFrame.c_str()).c_str());
        line("\t\t<shield_background>%s</shield_background>\n", Escaped(l.sShieldBackground.c_str()).c_str());
        line("\t\t<shield_border>%s</shield_border>\n", Escaped(l.sShieldBorder.c_str()).c_str());
        line("\t\t<shield_template>%s</shield_template>\n", Escaped(l.sShieldTemplate.c_str()).c_str());
        line("\t\t<col_a>%06x</col_a>\n", Rgb(l.shieldColA));
        line("\t\t<col_b>%06x</col_b>\n", Rgb(l.shieldColB));
        line("\t\t<col_c>%06x</col_c>\n", Rgb(l.shieldColC));
        line("\t\t<col_d>%06x</col_d>\n", Rgb(l.shieldColD));
        out += "\t</shield>\n\t<equipation>\n";
        const struct
        {
            const char* name;
            const CQvnEquipo::SLayout::SPrenda* garment;
        } garments[] = {
            {"home_shirt", &l.homeShirt},     {"home_shorts", &l.homeShorts},     {"home_socks", &l.homeSocks},
            {"away_shirt", &l.awayShirt},     {"away_shorts", &l.awayShorts},     {"away_socks", &l.awaySocks},
            {"keeper_shirt", &l.keeperShirt}, {"keeper_shorts", &l.keeperShorts}, {"keeper_socks", &l.keeperSocks}};
        for (const auto& g : garments)
        {
            line("\t\t<player_%s_col_a>%06x</player_%s_col_a>\n", g.name, Rgb(g.garment->colA), g.name);
            line("\t\t<player_%s_col_b>%06x</player_%s_col_b>\n", g.name, Rgb(g.garment->colB), g.name);
            line("\t\t<player_%s_col_c>%06x</player_%s_col_c>\n", g.name, Rgb(g.garment->colC), g.name);
            line("\t\t<player_%s_template_file>%s</player_%s_template_file>\n", g.name,
                 Escaped(g.garment->sTemplate.c_str()).c_str(), g.name);
        }
        out += "\t</equipation>\n</team>\n\n";
    }
    out += "</teams>\n";
    const bool ok = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    return std::fclose(file) == 0 && ok;
}

bool CQvnMain::ExportPlayerNames(const char* path)
{
    FILE* file = OpenText(path);
    if (!file)
        return false;
    bool ok = true;
    for (const auto& [id, player] : m_mapJugadores)
        if (player && !player->m_bJuvenil)
            ok = std::fprintf(file, "%05d\t\"%s\"\n", id, PlainQuoted(player->m_sNombreL.c_str()).c_str()) > 0 && ok;
    return std::fclose(file) == 0 && ok;
}

bool CQvnMain::ImportPlayerNames(const char* path)
{
    CQvEProfileScope scope("ImportPlayerNames");
    if (!path || !CQvEFileManager::Exists(path))
        return false;
    CQvEUtilFileTXT file(path);
    if (file.IsEmpty())
        return false;
    std::map<CQvEString, CQvEString> names;
    CQvEString key, text;
    while (file.GetToken(key))
    {
        if (!file.GetQuotedString(text))
            text = "";
        names.emplace(key, text);
    }
    for (auto& [id, player] : m_mapJugadores)
    {
        if (!player || player->m_tFechaNac.Year() != player->m_tFechaNacDB.Year())
            continue;
        const auto it = names.find(CQvEString::FromFormat("%05d", id));
        if (it == names.end())
            continue;
        player->m_sNombreL = it->second;
        const std::string shortName = it->second.c_str();
        player->m_sNombreC = shortName.substr(0, std::min<size_t>(shortName.size(), 3)).c_str();
    }
    return true;
}

bool CQvnMain::ResetModData()
{
    CQvEProfileScope scope("ResetModData");
    const std::map<int32_t, CQvnJugador*> players = m_mapJugadores;
    m_mapJugadores.clear();
    const bool pool = g_bPoolJugadores;
    g_bPoolJugadores = false;
    auto readTemporary = [this](const CQvEString& path) -> CQvnEquipo* {
        CQvnFicheroDBT file(path.c_str());
        if (!file.IsOpen())
            return nullptr;
        auto* temporary = new CQvnEquipo(-1);
        if (!temporary->LoadEquipo(file))
        {
            delete temporary;
            return nullptr;
        }
        return temporary;
    };
    for (const auto& [id, team] : m_mapEquipos)
    {
        CQvnEquipo* temporary = readTemporary(CQvEString::FromFormat("data/equipos/eq%05d.dbt", id));
        if (!temporary)
            continue;
        team->m_sNombreLargo = temporary->m_sNombreLargo;
        team->m_sNombreEstadio = temporary->m_sNombreEstadio;
        if (CQvnStadium* stadium = team->m_pStadium)
            stadium->SetName(team->m_sNombreEstadio);
        team->m_sCiudad = temporary->m_sCiudad;
        team->m_iParent = temporary->m_iParent;
        delete temporary;
    }
    delete readTemporary(CQvEString("data/equipos/eq99999.dbt"));
    for (auto& [id, fresh] : m_mapJugadores)
    {
        const auto it = players.find(id);
        if (it != players.end() && it->second)
        {
            it->second->m_sNombreL = fresh->m_sNombreL;
            it->second->m_sNombreC = fresh->m_sNombreC;
        }
        delete fresh;
    }
    m_mapJugadores = players;
    g_bPoolJugadores = pool;
    LoadEquipaciones();
    return true;
}

// --- The club model's questions on the global data --------------------------------------

int32_t CQvnClubHostMain::GetTemporadaInicial() { return m_tMain.m_iTemporadaInicial; }

// Without the text tables' country codes the club model's own five codes answer.
int32_t CQvnClubHostMain::GetPaisFromCodigo(const char* codigo)
{
    if (!HasTranslation("MAIN_IDENTIFICADOR_PAIS_00"))
        return IQvnWorldPort::GetPaisFromCodigo(codigo);
    return CQvnMain::GetPaisPorIdentificador(codigo);
}

CQvEString CQvnClubHostMain::GetIdentificadorPaisLocal()
{
    const CQvEString code = CQvnMain::GetIdentificadorPais(m_tMain.m_iPaisLocal);
    return code.IsEmpty() ? IQvnWorldPort::GetIdentificadorPaisLocal() : code;
}

void CQvnClubHostMain::AddPesoPais(int32_t pais)
{
    if (pais >= 0 && static_cast<size_t>(pais) < m_tMain.m_vecPesosPais.size())
        m_tMain.m_vecPesosPais[static_cast<size_t>(pais)] += 1.0f;
}

uint32_t CQvnClubHostMain::GetBucketEquipo(CQvnEquipo* equipo)
{
    return static_cast<uint32_t>(m_tMain.ComputeBucket(equipo));
}
