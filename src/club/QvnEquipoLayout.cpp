// A club's kits and shield: the data files' readers, the saved keys and the
// names the screens derive from the home shirt.
#include <pugixml.hpp>

#include <cstdio>
#include <cstring>
#include <string>

#include "club/QvnEquipo.h"
#include "core/QvECrc32.h"
#include "core/QvEProfiler.h"
#include "core/math/QvEColorDifference.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"

using SLayout = CQvnEquipo::SLayout;

namespace {
constexpr uint32_t kPlata = 0xffc0c0c0u;

// The last two characters of a template name, or the fallback for a name
// shorter than three characters.
std::string Sufijo(const CQvEString& name, const char* fallback)
{
    const std::string s = name.c_str();
    return s.size() < 3 ? std::string(fallback) : s.substr(s.size() - 2);
}

std::string Texto(const pugi::xml_node& element, const char* child)
{
    return element.child(child).text().as_string("");
}

// A template child: its text, or the fallback when empty or absent.
CQvEString LeerTemplate(const pugi::xml_node& element, const char* child, const CQvEString& fallback)
{
    const std::string text = Texto(element, child);
    return text.empty() ? fallback : CQvEString(text.c_str());
}

// A colour child: six hexadecimal digits of RGB; anything else keeps the
// fallback.
CQvEColor LeerColor(const pugi::xml_node& element, const char* child, const CQvEColor& fallback)
{
    const std::string text = Texto(element, child);
    unsigned int rgb = 0;
    char tail = 0;
    if (text.empty() || std::sscanf(text.c_str(), "%x%c", &rgb, &tail) != 1 || rgb > 0xFFFFFFu)
        return fallback;
    return CQvEColor(0xFF000000u | rgb);
}

// Reads a garment's template and three colours from the kit element.
void LeerPrenda(const pugi::xml_node& element, const char* prefix, SLayout::SPrenda& out,
                const CQvEString& templateFallback, const SLayout::SPrenda* colourFallback)
{
    const std::string p = prefix;
    out.sTemplate = LeerTemplate(element, (p + "_template_file").c_str(), templateFallback);
    const CQvEColor silver(kPlata);
    out.colA = LeerColor(element, (p + "_col_a").c_str(), colourFallback ? colourFallback->colA : silver);
    out.colB = LeerColor(element, (p + "_col_b").c_str(), colourFallback ? colourFallback->colB : silver);
    out.colC = LeerColor(element, (p + "_col_c").c_str(), colourFallback ? colourFallback->colC : silver);
}

SLayout::SPrenda Prenda(uint32_t a, uint32_t b, uint32_t c, const char* name)
{
    SLayout::SPrenda g;
    g.sTemplate = name;
    g.colA = CQvEColor(a);
    g.colB = CQvEColor(b);
    g.colC = CQvEColor(c);
    return g;
}

struct SPresetPortero
{
    SLayout::SPrenda shirt, shorts, socks;
};

const std::vector<SPresetPortero>& GetPresetsPortero()
{
    static const std::vector<SPresetPortero> presets = {
        {Prenda(0xff707070, 0xff262626, 0xff707070, "KitPlayerTemplateAP"),
         Prenda(0xff707070, 0xff262626, 0xff707070, "KitPlayerTemplateAP"),
         Prenda(0xff262626, 0xff707070, 0xff262626, "KitPlayerTemplateAI")},
        {Prenda(0xff890f11, 0xffff3936, 0xff890f11, "KitPlayerTemplateAP"),
         Prenda(0xff890f11, 0xffff3936, 0xff890f11, "KitPlayerTemplateAP"),
         Prenda(0xff890f11, 0xffff3936, 0xff890f11, "KitPlayerTemplateAI")},
        {Prenda(0xff60b014, 0xffb2ff28, 0xff60b014, "KitPlayerTemplateAP"),
         Prenda(0xffb2ff28, 0xff60b014, 0xffb2ff28, "KitPlayerTemplateAP"),
         Prenda(0xff60b014, 0xffb2ff28, 0xff60b014, "KitPlayerTemplateAI")},
        {Prenda(0xff517742, 0xff116f40, 0xff517742, "KitPlayerTemplateAN"),
         Prenda(0xff517742, 0xff116f40, 0xff507742, "KitPlayerTemplateAF"),
         Prenda(0xff517742, 0xff116f40, 0xff517742, "KitPlayerTemplateAC")},
        {Prenda(0xfffbf32c, 0xfff0e410, 0xfff0e410, "KitPlayerTemplateAM"),
         Prenda(0xfffbf22c, 0xfff0e410, 0xfffbf32c, "KitPlayerTemplateAI"),
         Prenda(0xfffbf32c, 0xfffbf32c, 0xfff0e411, "KitPlayerTemplateAB")},
        {Prenda(0xff3bf0f6, 0xff26d9f8, 0xff26d9f8, "KitPlayerTemplateAC"),
         Prenda(0xff26d9f8, 0xff3bf0f6, 0xff26d9f8, "KitPlayerTemplateAI"),
         Prenda(0xff3bf0f6, 0xff26d9f8, 0xff26d9f8, "KitPlayerTemplateAB")},
        {Prenda(0xff989c9f, 0xffa7aaad, 0xff979c9f, "KitPlayerTemplateAH"),
         Prenda(0xffa7aaad, 0xff989c9f, 0xffa7aaad, "KitPlayerTemplateAF"),
         Prenda(0xff989c9f, 0xffa7aaad, 0xff989c9e, "KitPlayerTemplateAF")},
        {Prenda(0xff8535d0, 0xff972cb8, 0xff972cb8, "KitPlayerTemplateAL"),
         Prenda(0xff972cb8, 0xff8535d0, 0xff8535d0, "KitPlayerTemplateAM"),
         Prenda(0xff8535d0, 0xff972cb8, 0xff972cb8, "KitPlayerTemplateAL")},
    };
    return presets;
}

CQvEString BorderDe(const CQvEString& background)
{
    std::string s = background.c_str();
    const size_t at = s.find("Background");
    if (at != std::string::npos)
        s.replace(at, 10, "Border");
    return CQvEString(s.c_str());
}

// Saved keys of the garments, in writing order.
struct SClavePrenda
{
    const char* name;
    SLayout::SPrenda SLayout::*garment;
};
const SClavePrenda kPrendas[] = {
    {"home_shirt", &SLayout::homeShirt},     {"home_shorts", &SLayout::homeShorts},
    {"home_socks", &SLayout::homeSocks},     {"away_shirt", &SLayout::awayShirt},
    {"away_shorts", &SLayout::awayShorts},   {"away_socks", &SLayout::awaySocks},
    {"keeper_shirt", &SLayout::keeperShirt}, {"keeper_shorts", &SLayout::keeperShorts},
    {"keeper_socks", &SLayout::keeperSocks},
};
} // namespace

float GetDistanciaColores(const std::vector<CQvEColor>& p, const std::vector<CQvEColor>& q)
{
    float best = 3.4028235e38f;
    for (const CQvEColor& a : p)
        for (const CQvEColor& b : q)
        {
            const float d = ColorDistanceSq(a, b);
            if (d < best)
                best = d;
        }
    return best;
}

std::vector<CQvEColor> SLayout::GetTemplateColors(const CQvEString& name, const CQvEColor& a, const CQvEColor& b)
{
    static const char* const kSoloB[] = {"KitPlayerTemplateAE", "KitPlayerTemplateAF", "KitPlayerTemplateAG",
                                         "KitPlayerTemplateAH", "KitPlayerTemplateAI", "KitPlayerTemplateAK",
                                         "KitPlayerTemplateAN", "KitPlayerTemplateAP"};
    if (std::strcmp(name.c_str(), "KitPlayerTemplateAD") == 0)
        return {a};
    for (const char* only : kSoloB)
        if (std::strcmp(name.c_str(), only) == 0)
            return {b};
    return {a, b};
}

void SLayout::ReadKit(const pugi::xml_node& element)
{
    LeerPrenda(element, "player_home_shirt", homeShirt, CQvEString(), nullptr);
    LeerPrenda(element, "player_home_shorts", homeShorts, homeShirt.sTemplate, &homeShirt);
    LeerPrenda(element, "player_home_socks", homeSocks, homeShorts.sTemplate, &homeShorts);
    LeerPrenda(element, "player_away_shirt", awayShirt, homeShirt.sTemplate, nullptr);
    LeerPrenda(element, "player_away_shorts", awayShorts, awayShirt.sTemplate, &awayShirt);
    LeerPrenda(element, "player_away_socks", awaySocks, awayShorts.sTemplate, &awayShorts);
    if (Texto(element, "player_keeper_shirt_template_file").empty())
    {
        // A goalkeeper kit whose colours stand apart from both outfield
        // shirts, when one exists.
        const auto& presets = GetPresetsPortero();
        const auto h = GetTemplateColors(homeShirt.sTemplate, homeShirt.colA, homeShirt.colB);
        const auto w = GetTemplateColors(awayShirt.sTemplate, awayShirt.colA, awayShirt.colB);
        std::vector<const SPresetPortero*> candidates;
        for (const SPresetPortero& p : presets)
        {
            const auto l = GetTemplateColors(p.shirt.sTemplate, p.shirt.colA, p.shirt.colB);
            if (GetDistanciaColores(l, h) > 260.0f && GetDistanciaColores(l, w) > 260.0f)
                candidates.push_back(&p);
        }
        const uint32_t r = RandomNext();
        const SPresetPortero& chosen =
            candidates.empty() ? presets[r % presets.size()] : *candidates[r % candidates.size()];
        keeperShirt = chosen.shirt;
        keeperShorts = chosen.shorts;
        keeperSocks = chosen.socks;
    }
    else
    {
        LeerPrenda(element, "player_keeper_shirt", keeperShirt, CQvEString(), nullptr);
        LeerPrenda(element, "player_keeper_shorts", keeperShorts, keeperShirt.sTemplate, &keeperShirt);
        LeerPrenda(element, "player_keeper_socks", keeperSocks, keeperShorts.sTemplate, &keeperShorts);
    }
    UpdateStripTemplates();
}

void SLayout::ReadShield(const pugi::xml_node& element)
{
    sShieldBackground = Texto(element, "shield_background").c_str();
    const std::string border = Texto(element, "shield_border");
    sShieldBorder = border.empty() ? BorderDe(sShieldBackground) : CQvEString(border.c_str());
    sShieldTemplate = Texto(element, "shield_template").c_str();
    sShieldFrame = Texto(element, "shield_frame").c_str();
    const CQvEColor silver(kPlata);
    shieldColA = LeerColor(element, "col_a", silver);
    shieldColB = LeerColor(element, "col_b", silver);
    shieldColC = LeerColor(element, "col_c", silver);
    // Read back as written (the editor's export writes it); white when missing.
    shieldColD = LeerColor(element, "col_d", CQvEColor(1, 1, 1, 1));
}

void SLayout::SetShieldFromSummary(const SEscudoResumen& summary)
{
    sShieldBackground = summary.sBackground;
    sShieldBorder = summary.sBorder.IsEmpty() ? BorderDe(summary.sBackground) : summary.sBorder;
    sShieldTemplate = summary.sTemplate;
    sShieldFrame = summary.sFrame;
    shieldColA = CQvEColor(summary.colA);
    shieldColB = CQvEColor(summary.colB);
    shieldColC = CQvEColor(summary.colC);
    shieldColD = CQvEColor(1, 1, 1, 1);
}

void SLayout::UpdateStripTemplates()
{
    struct SFila
    {
        const char* keys[3];
        const char* first;
        const char* second;
    };
    static const SFila kTabla[] = {
        {{"AE", "AN", nullptr}, "BA", "GA"},    {{"AC", "AD", "AQ"}, "CA", "GA"},
        {{"AA", "AL", nullptr}, "DA", "AA"},    {{"AB", "AM", "AO"}, "EA", "GA"},
        {{"AF", "AH", nullptr}, "FA", "CA"},    {{"AI", nullptr, nullptr}, "GA", "BA"},
        {{"AJ", nullptr, nullptr}, "HA", "AA"},
    };
    const std::string k = Sufijo(homeShirt.sTemplate, "AA");
    const char* first = "AA";
    const char* second = "DA";
    for (const SFila& row : kTabla)
        for (const char* key : row.keys)
            if (key && k == key)
            {
                first = row.first;
                second = row.second;
            }
    sStripSuffix1 = first;
    sStripSuffix2 = second;
    sShortStrip1.Format("ShirtStripShortTemplate%s", first);
    sLongStrip1.Format("ShirtStripLongTemplate%s", first);
    sShortStrip2.Format("ShirtStripShortTemplate%s", second);
    sLongStrip2.Format("ShirtStripLongTemplate%s", second);
    stripColA = stripTemplateColA = homeShirt.colA;
    stripColB = stripTemplateColB = homeShirt.colB;
    stripColC = stripTemplateColC = homeShirt.colC;
}

CQvEString SLayout::GetShirtsPreviewTemplate(bool keeper, bool home, CQvEColor& a, CQvEColor& b, CQvEColor& c) const
{
    const SPrenda& shirt = keeper ? keeperShirt : (home ? homeShirt : awayShirt);
    a = shirt.colA;
    b = shirt.colB;
    c = shirt.colC;
    CQvEString name;
    name.Format("ShirtsPreviewTemplate%s", Sufijo(shirt.sTemplate, home ? "AA" : "DA").c_str());
    return name;
}

void SLayout::GetKeeperShirt(CQvEString& name, CQvEColor& a, CQvEColor& b, CQvEColor& c) const
{
    name = keeperShirt.sTemplate;
    a = keeperShirt.colA;
    b = keeperShirt.colB;
    c = keeperShirt.colC;
}

void SLayout::SetBasicKit(const uint32_t colours[9], const char* const templates[3])
{
    SPrenda* garments[3] = {&homeShirt, &homeShorts, &homeSocks};
    for (int i = 0; i < 3; ++i)
    {
        garments[i]->colA = CQvEColor(colours[3 * i]);
        garments[i]->colB = CQvEColor(colours[3 * i + 1]);
        garments[i]->colC = CQvEColor(colours[3 * i + 2]);
        garments[i]->sTemplate = templates[i] ? templates[i] : "";
    }
}

void SLayout::Serialize(CQvnJObject* node) const
{
    CQvnJObject* shield = node->GetChild("shield");
    shield->GetChild("background")->SetText(sShieldBackground.c_str());
    shield->GetChild("border")->SetText(sShieldBorder.c_str());
    shield->GetChild("template")->SetText(sShieldTemplate.c_str());
    shield->GetChild("frame")->SetText(sShieldFrame.c_str());
    shield->GetChild("colA")->SetUInt(shieldColA.ToARGB());
    shield->GetChild("colB")->SetUInt(shieldColB.ToARGB());
    shield->GetChild("colC")->SetUInt(shieldColC.ToARGB());
    shield->GetChild("colD")->SetUInt(shieldColD.ToARGB());
    CQvnJObject* kits = node->GetChild("equipation");
    for (size_t kit = 0; kit < 3; ++kit)
    {
        for (size_t i = 0; i < 3; ++i)
        {
            const SClavePrenda& g = kPrendas[3 * kit + i];
            kits->GetChild((std::string(g.name) + "_template").c_str())->SetText((this->*g.garment).sTemplate.c_str());
        }
        for (size_t i = 0; i < 3; ++i)
        {
            const SClavePrenda& g = kPrendas[3 * kit + i];
            const SPrenda& garment = this->*g.garment;
            const std::string base = g.name;
            kits->GetChild((base + "_colA").c_str())->SetUInt(garment.colA.ToARGB());
            kits->GetChild((base + "_colB").c_str())->SetUInt(garment.colB.ToARGB());
            kits->GetChild((base + "_colC").c_str())->SetUInt(garment.colC.ToARGB());
        }
    }
}

void SLayout::Deserialize(CQvnJObject* node)
{
    CQvEProfileScope scope("CQvnEquipo::SLayout::Deserialize");
    CQvnJObject* shield = QvnCompSaved::Find(node, "shield");
    sShieldBackground = QvnCompSaved::Read<CQvEString>(shield, "background");
    sShieldBorder = QvnCompSaved::Read<CQvEString>(shield, "border");
    sShieldTemplate = QvnCompSaved::Read<CQvEString>(shield, "template");
    sShieldFrame = QvnCompSaved::Read<CQvEString>(shield, "frame");
    shieldColA = CQvEColor(QvnCompSaved::Read<uint32_t>(shield, "colA"));
    shieldColB = CQvEColor(QvnCompSaved::Read<uint32_t>(shield, "colB"));
    shieldColC = CQvEColor(QvnCompSaved::Read<uint32_t>(shield, "colC"));
    shieldColD = CQvEColor(QvnCompSaved::Read<uint32_t>(shield, "colD"));
    CQvnJObject* kits = QvnCompSaved::Find(node, "equipation");
    for (const SClavePrenda& g : kPrendas)
    {
        SPrenda& garment = this->*g.garment;
        const std::string base = g.name;
        garment.sTemplate = QvnCompSaved::Read<CQvEString>(kits, (base + "_template").c_str());
        garment.colA = CQvEColor(QvnCompSaved::Read<uint32_t>(kits, (base + "_colA").c_str()));
        garment.colB = CQvEColor(QvnCompSaved::Read<uint32_t>(kits, (base + "_colB").c_str()));
        garment.colC = CQvEColor(QvnCompSaved::Read<uint32_t>(kits, (base + "_colC").c_str()));
    }
    UpdateStripTemplates();
}
