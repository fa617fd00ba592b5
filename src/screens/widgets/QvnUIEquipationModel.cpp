#include "screens/widgets/QvnUIEquipationModel.h"

#include "core/QvECrc32.h"

CQvnUIEquipationModel::SKit CQvnUIEquipationModel::GetKit(const CQvnEquipo::SLayout& layout, bool home, bool keeper)
{
    const CQvnEquipo::SLayout::SPrenda* garments[3] = {&layout.awayShirt, &layout.awayShorts, &layout.awaySocks};
    if (keeper)
    {
        garments[0] = &layout.keeperShirt;
        garments[1] = &layout.keeperShorts;
        garments[2] = &layout.keeperSocks;
    }
    else if (home)
    {
        garments[0] = &layout.homeShirt;
        garments[1] = &layout.homeShorts;
        garments[2] = &layout.homeSocks;
    }
    SKit kit;
    for (int i = 0; i < 3; ++i)
    {
        kit.aTemplates[i] = garments[i]->sTemplate;
        kit.aColors[3 * i] = garments[i]->colA;
        kit.aColors[3 * i + 1] = garments[i]->colB;
        kit.aColors[3 * i + 2] = garments[i]->colC;
    }
    return kit;
}

uint32_t CQvnUIEquipationModel::KitCrc(const SKit& kit)
{
    uint32_t reg = 0xFFFFFFFFu;
    for (const CQvEString& name : kit.aTemplates)
        Crc32Update(name.c_str(), name.Length(), reg);
    for (const CQvEColor& colour : kit.aColors)
    {
        const uint32_t argb = colour.ToARGB();
        const uint8_t bytes[4] = {static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 8),
                                  static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 24)};
        Crc32Update(bytes, 4, reg);
    }
    return ~reg;
}

CQvEString CQvnUIEquipationModel::MaterialName(const SKit& kit)
{
    return CQvEString::FromFormat("Soccer_Player_editor_0x%08x", KitCrc(kit));
}

void CQvnUIEquipationModel::Load(const CQvnEquipo::SLayout& layout) { ApplyKit(layout, true, false); }

void CQvnUIEquipationModel::ApplyKit(const CQvnEquipo::SLayout& layout, bool home, bool keeper)
{
    m_tKit = GetKit(layout, home, keeper);
    m_sMaterial = MaterialName(m_tKit);
}

void CQvnUIEquipationModel::SetShirtColors(const CQvEColor& a, const CQvEColor& b, const CQvEColor& c)
{
    m_tKit.aColors[0] = a;
    m_tKit.aColors[1] = b;
    m_tKit.aColors[2] = c;
}

void CQvnUIEquipationModel::SetShortsColors(const CQvEColor& a, const CQvEColor& b, const CQvEColor& c)
{
    m_tKit.aColors[3] = a;
    m_tKit.aColors[4] = b;
    m_tKit.aColors[5] = c;
}

void CQvnUIEquipationModel::SetSocksColors(const CQvEColor& a, const CQvEColor& b, const CQvEColor& c)
{
    m_tKit.aColors[6] = a;
    m_tKit.aColors[7] = b;
    m_tKit.aColors[8] = c;
}
