#pragma once
// The team editor: a table of the clubs of one country and the squad of the
// chosen club on the left; on the right the club's general data (name,
// stadium, city, parent club), its shield, its three kits and a preview of a
// player wearing the kit. Every change is written into the club at once.
// Three buttons export the edited data to the editor folder, import it back
// and restore the game data.
#include <cstdint>

#include "club/QvnEquipo.h"
#include "core/QvEDArray.h"
#include "core/QvnScreenName.h"
#include "screens/frame/QvnUIScreen.h"
#include "screens/tables/QvnUITablaDescriptor.h"

class CQvEUIFrame;
class CQvEUIInputText;
class CQvnTablaManager;
class CQvnUIBoxButton;
class CQvnUIBoxFilter;
class CQvnUIColorEditor;
class CQvnUIDropdown;
class CQvnUIEquipationModel;
class CQvnUIInputOption;
class CQvnUIShield;
class CQvnUITabla;

// The clubs of the filtered country.
class CQvnUITablaDescEquiposEdit : public CQvnUITablaDescriptorModular
{
public:
    explicit CQvnUITablaDescEquiposEdit(const TQvEDArray<CQvnEquipo*>& clubs) { m_arrEquipos = clubs; }
    const char* GetClassName() const override { return "CQvnUITablaDescEquiposEdit"; }
    static constexpr SQvnTablaShape kShape = {.m_fWidth = 260.0f,
                                              .m_fHeight = 745.0f,
                                              .m_fFilaHeight = 37.0f,
                                              .m_bSelection = true,
                                              .m_bScrollable = true,
                                              .m_eHover = EQvnTablaHover::Shown};
    const SQvnTablaShape& GetShape() const override { return kShape; }
    uint32_t GetNumFilas() override { return m_arrEquipos.count; }
    // The row's club as an "Equipo"; past the list the free-agents club.
    void PushRowArgs(CLuaParams& call, uint32_t row) override;
    CQvnEquipo* GetRowClub(uint32_t row) const;
    int32_t IndexOf(const CQvnEquipo* club) const;

    TQvEDArray<CQvnEquipo*> m_arrEquipos;
};

// The current club's squad, shown only.
class CQvnUITablaDescriptorPlantillaEdit : public CQvnUITablaDescriptorModularJugs
{
public:
    explicit CQvnUITablaDescriptorPlantillaEdit(const TQvEDArray<CQvnJugador*>& players)
        : CQvnUITablaDescriptorModularJugs(players, "PlantillaEdit", false, false)
    {
    }
    const char* GetClassName() const override { return "CQvnUITablaDescriptorPlantillaEdit"; }
    static constexpr SQvnTablaShape kShape = {.m_fWidth = 520.0f,
                                              .m_fHeight = 745.0f,
                                              .m_fFilaHeight = 37.0f,
                                              .m_bScrollable = true,
                                              .m_eHover = EQvnTablaHover::Hidden};
    const SQvnTablaShape& GetShape() const override { return kShape; }
};

class CQvnScrEditor : public CQvnUIScreen
{
public:
    CQvnScrEditor() : CQvnUIScreen(QvnScreenName::kEditor) {}

    void Init() override;
    void OnScreenEnter() override;
    void OnScreenExit(const tDoneFunction& done) override;
    // The current club's long name back into the name input.
    void RefreshTexts() override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_entrenamiento_1200"); }

    void SelectTeam(CQvnEquipo* club);
    // The name, stadium and city inputs' texts into the club where they differ.
    void SyncInputs();
    void FrameMove(float dt) override;

    // The clubs a club may take as its parent: those of its country one division up whose reserve club is none
    // or itself, in the order of the club map; none for a top-division club.
    static void GetParentCandidates(const CQvnEquipo* club, TQvEDArray<CQvnEquipo*>& out);
    // The clubs of a country (every club for 246), by long name in byte order, then by id.
    static void GetClubsOfCountry(int32_t pais, TQvEDArray<CQvnEquipo*>& out);
    // The letters 'A', 'B', ... while the atlas holds the image the format names with the letter (and the
    // shape, for the templates).
    static void ListShapes(TQvEDArray<char>& out);
    static void ListTemplates(char shape, TQvEDArray<char>& out);
    // The shape letter of a frame name (its second-last character) and the template letter of a template name
    // (its last); 'A' for an empty name.
    static char ShapeLetter(const CQvEString& frame);
    static char TemplateLetter(const CQvEString& shieldTemplate);
    // The garments a kit template or colour change reaches: shirt, shorts, socks of kit K for garment
    // selection G (0 all, 1 shirt, 2 shorts, 3 socks).
    static void KitGarments(CQvnEquipo::SLayout& layout, int32_t kit, int32_t garment,
                            CQvnEquipo::SLayout::SPrenda* out[3]);
    // The garment the controls show: the shorts for G = 2, the socks for G = 3, else the shirt.
    static CQvnEquipo::SLayout::SPrenda& ShownGarment(CQvnEquipo::SLayout& layout, int32_t kit, int32_t garment);

    // Export, import and restore: the confirmations, and what they run.
    static void OnExport(CQvEUIElement* button, void* screen);
    static void OnImport(CQvEUIElement* button, void* screen);
    static void OnRestore(CQvEUIElement* button, void* screen);
    void Export();
    void Import();
    void Restore();

    CQvnEquipo* m_pEquipo = nullptr;
    CQvnTablaManager* m_pTablaManager = nullptr;
    CQvnUITabla* m_pTablaEquipos = nullptr;
    CQvnUIBoxFilter* m_pCountryFilter = nullptr;
    CQvnUITabla* m_pTablaPlantilla = nullptr;
    CQvEUIFrame* m_pShieldPanel = nullptr;
    CQvnUIShield* m_pShield = nullptr;
    CQvnUIInputOption* m_pShapeSelector = nullptr;
    CQvnUIInputOption* m_pShieldTemplateSelector = nullptr;
    CQvnUIColorEditor* m_apShieldColors[3] = {};
    CQvEUIFrame* m_pKitPanel = nullptr;
    CQvnUIBoxFilter* m_pKitSelector = nullptr;
    CQvnUIInputOption* m_pGarmentSelector = nullptr;
    CQvnUIInputOption* m_pKitTemplateSelector = nullptr;
    CQvnUIColorEditor* m_apKitColors[3] = {};
    CQvnUIEquipationModel* m_pKitPreview = nullptr;
    CQvEUIFrame* m_pGeneralPanel = nullptr;
    CQvEUIInputText* m_pNameInput = nullptr;
    CQvEUIInputText* m_pStadiumInput = nullptr;
    CQvEUIInputText* m_pCityInput = nullptr;
    CQvnUIDropdown* m_pParentSelector = nullptr;
    TQvEDArray<CQvnEquipo*> m_arrParentCandidates;

private:
    void BuildGeneralPanel();
    void BuildShieldPanel();
    void BuildKitPanel();
    void BuildButtons();
    void FillParentSelector();
    void FillSquad();
    void LoadShieldControls();
    void LoadKitControls();
    void FillShieldTemplates(char shape);
    void ApplyShield();
    void RefillSelectedRow();
    // The edited copy assigned back whole.
    void StoreLayout(const CQvnEquipo::SLayout& layout);
    CQvEUIElement* MakeColorBox(CQvEUIElement* panel, float x, float y, CQvnUIColorEditor* out[3], tCallback onChange);

    static void OnTeamSelectionChanged(CQvEUIElement* table, void* screen);
    static void OnCountryFilterChanged(CQvEUIElement* filter, void* screen);
    static void OnNameKey(CQvEUIElement* input, void* screen);
    static void OnStadiumKey(CQvEUIElement* input, void* screen);
    static void OnCityKey(CQvEUIElement* input, void* screen);
    static void OnParentChanged(CQvEUIElement* dropdown, void* screen);
    static void OnShapeChanged(CQvEUIElement* selector, void* screen);
    static void OnShieldTemplateChanged(CQvEUIElement* selector, void* screen);
    static void OnShieldColorChanged(CQvEUIElement* editor, void* screen);
    static void OnKitSelectionChanged(CQvEUIElement* selector, void* screen);
    static void OnKitTemplateChanged(CQvEUIElement* selector, void* screen);
    static void OnKitColorChanged(CQvEUIElement* editor, void* screen);
    static void OnConfirmImport(CQvEUIElement* dialog, void* screen);
    static void OnConfirmRestore(CQvEUIElement* dialog, void* screen);

    int32_t Kit() const;
    int32_t Garment() const;
};
