#pragma once
// The team editor's kit preview: a player model wearing one of the club's
// kits. A kit is one material, named after a CRC-32 of its three templates
// and nine colours so that equal kits share it, with the garments' colours in
// its constants.
#include <cstdint>

#include "club/QvnEquipo.h"
#include "core/QvEMath.h"
#include "core/QvEString.h"
#include "ui/QvEUIIcon.h"

class CQvnUIEquipationModel : public CQvEUIIcon
{
public:
    // One kit: shirt, shorts and socks templates, and their colours A, B, C.
    struct SKit
    {
        CQvEString aTemplates[3];
        CQvEColor aColors[9];
    };

    CQvnUIEquipationModel() = default;

    // The model and the home kit.
    void Load(const CQvnEquipo::SLayout& layout);
    // The home kit (home), the away kit (neither) or the keeper's (keeper).
    void ApplyKit(const CQvnEquipo::SLayout& layout, bool home, bool keeper);
    void SetShirtColors(const CQvEColor& a, const CQvEColor& b, const CQvEColor& c);
    void SetShortsColors(const CQvEColor& a, const CQvEColor& b, const CQvEColor& c);
    void SetSocksColors(const CQvEColor& a, const CQvEColor& b, const CQvEColor& c);

    static SKit GetKit(const CQvnEquipo::SLayout& layout, bool home, bool keeper);
    // The standard CRC-32 over the three template names' characters, then the nine colours as 32-bit ARGB
    // values, lowest byte first.
    static uint32_t KitCrc(const SKit& kit);
    // "Soccer_Player_editor_0x%08x" with the kit's CRC.
    static CQvEString MaterialName(const SKit& kit);

    const SKit& GetShownKit() const { return m_tKit; }
    const CQvEString& GetMaterialName() const { return m_sMaterial; }

private:
    SKit m_tKit;
    CQvEString m_sMaterial;
};
