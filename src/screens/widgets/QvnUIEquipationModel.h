#pragma once
// The team editor's kit preview: a player model wearing one of the club's
// kits, drawn in 3-D inside the element. A kit is one material, named after a
// CRC-32 of its three templates and nine colours so that equal kits share it,
// with the garments' colours in its constants.
#include <cstdint>

#include "club/QvnEquipo.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "scene/model/QvEModel.h"
#include "ui/controls/QvEUIIcon.h"

class CQvE3DPhysiqueObject;
class CQvECamera;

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
    ~CQvnUIEquipationModel() override;
    CQvnUIEquipationModel(const CQvnUIEquipationModel&) = delete;
    CQvnUIEquipationModel& operator=(const CQvnUIEquipationModel&) = delete;

    // The icon's own image, then the player in 3-D over the element's rectangle.
    void Draw() override;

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
    const CQvEModel& GetModel() const { return m_tModel; }
    CQvE3DPhysiqueObject* GetObject() const { return m_pObject; }

private:
    // Garment 0 shirt, 1 shorts, 2 socks: its three colours into the kit and the material.
    void SetGarmentColors(int garment, const CQvEColor& a, const CQvEColor& b, const CQvEColor& c);
    void DrawPreview();
    // The model over that pixel rectangle, the camera's aspect ratio made the rectangle's.
    void DrawModel(CQvECamera& camera, int64_t left, int64_t top, int64_t right, int64_t bottom, float aspect);

    SKit m_tKit;
    CQvEString m_sMaterial;
    CQvEModel m_tModel;
    CQvE3DPhysiqueObject* m_pObject = nullptr;
    // The shirt-number texture was made here: it is cleared before its first use.
    bool m_bClearNumber = false;
};
