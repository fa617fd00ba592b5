#include "screens/scr/QvnScrEditor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Lua/Lua/LuaParams.h"
#include "club/QvnJugador.h"
#include "club/QvnStadium.h"
#include "core/QvETextFormat.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "core/files/QvEFileManager.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "platform/win/Files.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnImageAtlas.h"
#include "screens/QvnScreenHelpers.h"
#include "screens/QvnUI.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/tables/QvnTablaManager.h"
#include "screens/tables/QvnUITabla.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUIEquipationModel.h"
#include "screens/widgets/QvnUIShield.h"
#include "screens/widgets/inputs/QvnUIColorEditor.h"
#include "screens/widgets/inputs/QvnUIDropdown.h"
#include "screens/widgets/inputs/QvnUIInputOption.h"
#include "screens/windows/QvnUIDialog.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIBoxLook.h"
#include "ui/QvEUIFrame.h"
#include "ui/controls/QvEUIInputText.h"
#include "ui/controls/QvEUILabel.h"

namespace {

using SLayout = CQvnEquipo::SLayout;
using SPrenda = CQvnEquipo::SLayout::SPrenda;

constexpr int32_t kAllCountries = 246;
constexpr int32_t kKitTemplates = 17;
// Digits, letters of both cases and "_", space, accented letters, punctuation and symbols.
constexpr uint32_t kEditorChars = 0x353 | CQvEUIInputText::ALLOW_UPPER;
const CQvEColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const CQvEColor kShade(0.0f, 0.0f, 0.0f, 0.733333f);
const CQvEColor kPanel(0.0f, 0.0f, 0.0f, 0.733333f);
const CQvEColor kColorBox(0.07451f, 0.070588f, 0.062745f, 1.0f);
const CQvEColor kColorRow(0.094118f, 0.094118f, 0.082353f, 1.0f);

CQvEUILabel* AddLabel(CQvEUIElement* parent, const CQvEString& text, int32_t size, float x, float y, uint32_t pivot)
{
    auto* label = new CQvEUILabel(text.c_str());
    QvnUI::SetTextParamsTtf(label, "LatoRegular", size, kWhite);
    label->ResizeToCaption();
    label->SetEnabled(false);
    label->m_uPivot = label->m_uParentPivot = pivot;
    label->m_vPos = CQvEVector2(x, y);
    parent->AddElement(label);
    return label;
}

CQvEUIFrame* MakePanel(CQvEUIElement* parent, const char* name, float x, float y, float w, float h, bool painted)
{
    auto* panel = new CQvEUIFrame(x, y, w, h, "");
    panel->m_Name = name;
    panel->m_uFlags &= ~CQvEUIElement::FLAG_CLIP_CHILDREN;
    if (painted)
        SetBoxLook(*panel, "on", kPanel, kPanel, 0, kWhite);
    else
        panel->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
    parent->AddElement(panel);
    return panel;
}

CQvEString Format1(const char* key, int32_t letter)
{
    return QvEFormatChecked(key, Translate(key), {CQvEString::FromFormat("%c", static_cast<char>(letter))});
}

// A short confirmation or message window over the screen.
CQvnUIDialog* Dialog(const char* title, const CQvEString& text, bool withCancel, float width = 520.0f)
{
    auto* dialog = new CQvnUIDialog(CQvEString(Translate(title)), text, withCancel ? 1 : 0, width, 240.0f);
    if (CQvEUIElement* ok = dialog->GetOkButton())
        ok->m_Name = "editor_ok";
    if (CQvEUIElement* cancel = dialog->GetCancelButton())
        cancel->m_Name = "editor_cancel";
    return dialog;
}

CQvnEquipo* ClubById(int32_t id) { return g_pQvnMain ? g_pQvnMain->GetEquipo(id) : nullptr; }

} // namespace

// --- the tables ---------------------------------------------------------------------------

CQvnEquipo* CQvnUITablaDescEquiposEdit::GetRowClub(uint32_t row) const
{
    return row < m_arrEquipos.count ? m_arrEquipos[row] : ClubById(0);
}

int32_t CQvnUITablaDescEquiposEdit::IndexOf(const CQvnEquipo* club) const
{
    for (uint32_t i = 0; i < m_arrEquipos.count; ++i)
        if (m_arrEquipos[i] == club)
            return static_cast<int32_t>(i);
    return -1;
}

void CQvnUITablaDescEquiposEdit::PushRowArgs(CLuaParams& call, uint32_t row)
{
    LuaPushObject(call, GetRowClub(row), "Equipo");
}

// --- the rules --------------------------------------------------------------------------------

void CQvnScrEditor::GetParentCandidates(const CQvnEquipo* club, TQvEDArray<CQvnEquipo*>& out)
{
    out.SetCount(0);
    if (!club || club->m_uDivision == 0 || !g_pQvnMain)
        return;
    for (const auto& [id, other] : g_pQvnMain->m_mapEquipos)
    {
        if (!other || other == club || other->m_iPais != club->m_iPais || other->m_uDivision + 1 != club->m_uDivision)
            continue;
        const CQvnEquipo* reserve = other->GetFilial();
        if (!reserve || reserve == club)
            out.Append(other);
    }
}

void CQvnScrEditor::GetClubsOfCountry(int32_t pais, TQvEDArray<CQvnEquipo*>& out)
{
    out.SetCount(0);
    if (!g_pQvnMain)
        return;
    for (const auto& [id, club] : g_pQvnMain->m_mapEquipos)
        if (club && club->m_iId > 0 && (pais == kAllCountries || club->m_iPais == pais))
            out.Append(club);
    std::stable_sort(out.begin(), out.end(), [](const CQvnEquipo* a, const CQvnEquipo* b) {
        const int order = std::strcmp(a->m_sNombreLargo.c_str(), b->m_sNombreLargo.c_str());
        return order != 0 ? order < 0 : a->m_iId < b->m_iId;
    });
}

void CQvnScrEditor::ListShapes(TQvEDArray<char>& out)
{
    out.SetCount(0);
    const CQvnImageAtlas& atlas = CQvnImageAtlas::GetInstance();
    for (char letter = 'A'; letter <= 'Z'; ++letter)
    {
        if (!atlas.Has(CQvEString::FromFormat("shields\\ShieldFrame%cA", letter).c_str()))
            break;
        out.Append(letter);
    }
}

void CQvnScrEditor::ListTemplates(char shape, TQvEDArray<char>& out)
{
    out.SetCount(0);
    const CQvnImageAtlas& atlas = CQvnImageAtlas::GetInstance();
    for (char letter = 'A'; letter <= 'Z'; ++letter)
    {
        if (!atlas.Has(CQvEString::FromFormat("shields\\ShieldTemplate%c%c", shape, letter).c_str()))
            break;
        out.Append(letter);
    }
}

// "ShieldFrame<S>A" and "ShieldTemplate<S><T>": the letters the editor wrote, read back.
char CQvnScrEditor::ShapeLetter(const CQvEString& frame)
{
    return frame.Length() >= 2 ? frame.c_str()[frame.Length() - 2] : 'A';
}

char CQvnScrEditor::TemplateLetter(const CQvEString& shieldTemplate)
{
    return shieldTemplate.Length() >= 1 ? shieldTemplate.c_str()[shieldTemplate.Length() - 1] : 'A';
}

void CQvnScrEditor::KitGarments(SLayout& layout, int32_t kit, int32_t garment, SPrenda* out[3])
{
    SPrenda* kits[3][3] = {{&layout.homeShirt, &layout.homeShorts, &layout.homeSocks},
                           {&layout.awayShirt, &layout.awayShorts, &layout.awaySocks},
                           {&layout.keeperShirt, &layout.keeperShorts, &layout.keeperSocks}};
    SPrenda* const* k = kits[std::clamp(kit, 0, 2)];
    for (int i = 0; i < 3; ++i)
        out[i] = garment == 0 || garment == i + 1 ? k[i] : nullptr;
}

SPrenda& CQvnScrEditor::ShownGarment(SLayout& layout, int32_t kit, int32_t garment)
{
    SPrenda* all[3];
    KitGarments(layout, kit, 0, all);
    return garment == 2 ? *all[1] : garment == 3 ? *all[2] : *all[0];
}

// --- building -----------------------------------------------------------------------------

void CQvnScrEditor::Init()
{
    m_pEquipo = ClubById(1);
    // A world without club 1 starts from its first club.
    if (!m_pEquipo && g_pQvnMain)
        for (const auto& [id, club] : g_pQvnMain->m_mapEquipos)
            if (club && id > 0)
            {
                m_pEquipo = club;
                break;
            }
    if (CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr)
        if (user->GetEquipo())
            m_pEquipo = user->GetEquipo();
    m_arrParentCandidates.SetCount(0);

    m_pTablaManager = new CQvnTablaManager;
    AddElement(m_pTablaManager);
    m_pTablaEquipos = m_pTablaManager->AddTabla(new CQvnUITablaDescEquiposEdit(TQvEDArray<CQvnEquipo*>()), nullptr);
    m_pTablaEquipos->m_Name = "editor_equipos";
    QvnUI::SetPositionWithPivot(m_pTablaEquipos, 308.0f, 168.0f, ALIGN_TOP_LEFT);
    m_pTablaEquipos->AddEventHandler("change_selected", &OnTeamSelectionChanged, this);
    TQvEDArray<CQvnJugador*> squad;
    m_pTablaPlantilla = m_pTablaManager->AddTabla(new CQvnUITablaDescriptorPlantillaEdit(squad), nullptr);
    m_pTablaPlantilla->m_Name = "editor_plantilla";
    QvnUI::SetPositionWithPivot(m_pTablaPlantilla, 607.0f, 168.0f, ALIGN_TOP_LEFT);

    BuildGeneralPanel();
    BuildShieldPanel();
    BuildKitPanel();

    CallLua("Init");
    m_pCountryFilter = RequireChild<CQvnUIBoxFilter>(this, nullptr, "countryFilter");
    if (m_pCountryFilter)
        m_pCountryFilter->SetCallbackSlot(OnChangeValue, &OnCountryFilterChanged, this);

    m_pKitPreview = new CQvnUIEquipationModel;
    m_pKitPreview->m_Name = "editor_kit_preview";
    m_pKitPreview->m_fWidth = 207.87f;
    m_pKitPreview->m_fHeight = 329.55f;
    m_pKitPreview->m_vPos = CQvEVector2(1464.0f, 716.0f);
    m_pKitPreview->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
    m_pKitPreview->SetEnabled(false);
    AddElement(m_pKitPreview);
    if (m_pEquipo)
        m_pKitPreview->Load(m_pEquipo->m_tLayout);

    if (m_pCountryFilter && m_pEquipo && g_pQvnMain)
    {
        const std::vector<int32_t>& countries = g_pQvnMain->m_vecPaisesJugables;
        const auto it = std::find(countries.begin(), countries.end(), m_pEquipo->m_iPais);
        if (it != countries.end())
            m_pCountryFilter->SetSelected(static_cast<int32_t>(it - countries.begin()));
    }
    OnCountryFilterChanged(m_pCountryFilter, this);
    SelectTeam(m_pEquipo);

    InitBars();
    BuildButtons();
}

void CQvnScrEditor::BuildGeneralPanel()
{
    m_pGeneralPanel = MakePanel(this, "editor_general", 1152.0f, 124.0f, 455.0f, 223.0f, false);
    const char* const kLabels[4] = {"SCR_EDITOR_GENERAL_NOMBRE", "SCR_EDITOR_GENERAL_ESTADIO",
                                    "SCR_EDITOR_GENERAL_CIUDAD", "SCR_EDITOR_GENERAL_PARENT"};
    const char* const kNames[3] = {"editor_nombre", "editor_estadio", "editor_ciudad"};
    const int32_t kLimits[3] = {13, 15, 30};
    const tCallback kKeys[3] = {&OnNameKey, &OnStadiumKey, &OnCityKey};
    CQvEUIInputText** inputs[3] = {&m_pNameInput, &m_pStadiumInput, &m_pCityInput};
    const float gap = (223.0f - 4.0f * 50.0f) / 3.0f;
    for (int i = 0; i < 4; ++i)
    {
        auto* row = new CQvEUIElement(0.0f, static_cast<float>(i) * (50.0f + gap), 455.0f, 50.0f, "");
        SetBoxLook(*row, "on", kShade, kShade, 0, kWhite);
        row->SetEnabled(true);
        m_pGeneralPanel->AddElement(row);
        CQvnUIShine::Add(row, -130.0f, false);
        AddLabel(row, CQvEString(Translate(kLabels[i])), 28, -26.0f, 0.0f, ALIGN_MIDDLE_RIGHT);
        if (i < 3)
        {
            auto* input = new CQvEUIInputText("");
            input->m_Name = kNames[i];
            input->m_fWidth = 230.0f;
            input->m_fHeight = 25.0f;
            input->m_iMaxChars = kLimits[i];
            input->SetAllowSet(kEditorChars);
            SetBoxLook(*input, "on", kWhite, kWhite, 0, CQvEColor(0.0f, 0.0f, 0.0f, 1.0f));
            SetBoxLook(*input, "selection", CQvEColor(0.6f, 0.75f, 0.95f, 1.0f), kWhite, 0,
                       CQvEColor(0.0f, 0.0f, 0.0f, 1.0f));
            QvnUI::SetTextParamsTtf(input, "LatoRegular", 16, CQvEColor(0.0f, 0.0f, 0.0f, 1.0f));
            input->m_uPivot = input->m_uParentPivot = ALIGN_MIDDLE_LEFT;
            input->m_vPos = CQvEVector2(36.0f, 0.0f);
            input->SetCallbackSlot(OnPressKey, kKeys[i], this);
            row->AddElement(input);
            *inputs[i] = input;
        }
        else
        {
            m_pParentSelector = new CQvnUIDropdown(230.0f, 260.0f, 300.0f);
            m_pParentSelector->m_Name = "editor_parent";
            m_pParentSelector->m_uPivot = m_pParentSelector->m_uParentPivot = ALIGN_MIDDLE_LEFT;
            m_pParentSelector->m_vPos = CQvEVector2(36.0f, 0.0f);
            m_pParentSelector->SetCallbackSlot(OnChangeValue, &OnParentChanged, this);
            row->AddElement(m_pParentSelector);
        }
    }
}

CQvEUIElement* CQvnScrEditor::MakeColorBox(CQvEUIElement* panel, float x, float y, CQvnUIColorEditor* out[3],
                                           tCallback onChange)
{
    auto* box = new CQvEUIElement(x, y, 180.0f, 120.0f, "");
    SetBoxLook(*box, "on", kColorBox, kColorBox, 0, kWhite);
    panel->AddElement(box);
    for (int i = 0; i < 3; ++i)
    {
        auto* row = new CQvEUIElement(5.0f, 5.0f + 38.0f * static_cast<float>(i), 170.0f, 34.0f, "");
        SetBoxLook(*row, "on", kColorRow, kColorRow, 0, kWhite);
        box->AddElement(row);
        AddLabel(row, QvEFormatChecked("SCR_EDITOR_COLOR", Translate("SCR_EDITOR_COLOR"), {i + 1}), 16, 10.0f, 0.0f,
                 ALIGN_MIDDLE_LEFT);
        auto* editor = new CQvnUIColorEditor;
        editor->m_Name = CQvEString::FromFormat("%s_color_%d", panel->m_Name.c_str(), i + 1);
        editor->m_uPivot = editor->m_uParentPivot = ALIGN_MIDDLE_RIGHT;
        editor->m_vPos = CQvEVector2(-20.0f, 0.0f);
        editor->SetCallbackSlot(OnChangeValue, onChange, this);
        row->AddElement(editor);
        out[i] = editor;
    }
    return box;
}

void CQvnScrEditor::BuildShieldPanel()
{
    m_pShieldPanel = MakePanel(this, "editor_escudo", 1152.0f, 376.0f, 455.0f, 240.0f, true);
    AddLabel(m_pShieldPanel, CQvEString(Translate("SCR_EDITOR_ESCUDO")), 28, -15.0f, 5.0f, ALIGN_TOP_RIGHT);
    auto* holder = new CQvEUIElement(0.0f, 0.0f, 150.0f, 150.0f, "");
    SetBoxLook(*holder, "on", CQvEColor(0.0f, 0.0f, 0.0f, 1.0f), CQvEColor(0.5f, 0.5f, 0.5f, 1.0f), 1, kWhite);
    holder->m_uPivot = holder->m_uParentPivot = ALIGN_BOTTOM_RIGHT;
    holder->m_vPos = CQvEVector2(-24.0f, -30.0f);
    m_pShieldPanel->AddElement(holder);
    m_pShield = new CQvnUIShield;
    m_pShield->m_Name = "editor_shield";
    m_pShield->m_uPivot = m_pShield->m_uParentPivot = ALIGN_CENTRE;
    holder->AddElement(m_pShield);
    MakeColorBox(m_pShieldPanel, 36.0f, 12.0f, m_apShieldColors, &OnShieldColorChanged);

    m_pShapeSelector = new CQvnUIInputOption(false, 230.0f);
    m_pShapeSelector->m_Name = "editor_forma";
    m_pShapeSelector->m_vPos = CQvEVector2(35.0f, 160.0f);
    TQvEDArray<char> shapes;
    ListShapes(shapes);
    for (char letter : shapes)
        m_pShapeSelector->AddOption(Format1("SCR_EDITOR_SHAPE", letter));
    m_pShapeSelector->SetSelected(0);
    m_pShapeSelector->SetCallbackSlot(OnChangeValue, &OnShapeChanged, this);
    m_pShieldPanel->AddElement(m_pShapeSelector);

    m_pShieldTemplateSelector = new CQvnUIInputOption(false, 230.0f);
    m_pShieldTemplateSelector->m_Name = "editor_plantilla_escudo";
    m_pShieldTemplateSelector->m_vPos = CQvEVector2(35.0f, 200.0f);
    m_pShieldTemplateSelector->SetCallbackSlot(OnChangeValue, &OnShieldTemplateChanged, this);
    m_pShieldPanel->AddElement(m_pShieldTemplateSelector);
    FillShieldTemplates('A');
}

void CQvnScrEditor::BuildKitPanel()
{
    m_pKitPanel = MakePanel(this, "editor_equipacion", 1152.0f, 668.0f, 455.0f, 305.0f, true);
    AddLabel(m_pKitPanel, CQvEString(Translate("SCR_EDITOR_EQUIPACION")), 28, -15.0f, 5.0f, ALIGN_TOP_RIGHT);
    m_pKitSelector = new CQvnUIBoxFilter(10.0f, false);
    m_pKitSelector->m_Name = "editor_kits";
    const char* const kKits[3] = {"SCR_EDITOR_EQUIPACION_HOME", "SCR_EDITOR_EQUIPACION_AWAY",
                                  "SCR_EDITOR_EQUIPACION_KEEPER"};
    for (int i = 0; i < 3; ++i)
    {
        auto* button = new CQvnUIBoxButton(CQvEString(Translate(kKits[i])));
        button->m_Name = CQvEString::FromFormat("editor_kit_%d", i);
        button->m_fWidth = 144.0f;
        button->m_fHeight = 36.0f;
        m_pKitSelector->AddOption(button);
    }
    m_pKitSelector->SetSelected(0);
    m_pKitSelector->m_vPos = CQvEVector2(0.0f, -40.0f);
    m_pKitSelector->SetCallbackSlot(OnChangeValue, &OnKitSelectionChanged, this);
    m_pKitPanel->AddElement(m_pKitSelector);

    m_pGarmentSelector = new CQvnUIInputOption(false, 230.0f);
    m_pGarmentSelector->m_Name = "editor_prenda";
    m_pGarmentSelector->m_vPos = CQvEVector2(36.0f, 90.0f);
    for (const char* key : {"SCR_EDITOR_EQUIPACION_ALL", "SCR_EDITOR_EQUIPACION_SHIRT", "SCR_EDITOR_EQUIPACION_SHORTS",
                            "SCR_EDITOR_EQUIPACION_SOCKS"})
        m_pGarmentSelector->AddOption(CQvEString(Translate(key)));
    m_pGarmentSelector->SetSelected(0);
    m_pGarmentSelector->SetCallbackSlot(OnChangeValue, &OnKitSelectionChanged, this);
    m_pKitPanel->AddElement(m_pGarmentSelector);

    MakeColorBox(m_pKitPanel, 36.0f, 120.0f, m_apKitColors, &OnKitColorChanged);

    m_pKitTemplateSelector = new CQvnUIInputOption(false, 230.0f);
    m_pKitTemplateSelector->m_Name = "editor_plantilla_kit";
    m_pKitTemplateSelector->m_vPos = CQvEVector2(36.0f, 265.0f);
    for (int i = 0; i < kKitTemplates; ++i)
        m_pKitTemplateSelector->AddOption(Format1("SCR_EDITOR_TEMPLATE", 'A' + i));
    m_pKitTemplateSelector->SetSelected(0);
    m_pKitTemplateSelector->SetCallbackSlot(OnChangeValue, &OnKitTemplateChanged, this);
    m_pKitPanel->AddElement(m_pKitTemplateSelector);
}

void CQvnScrEditor::BuildButtons()
{
    const struct
    {
        const char* key;
        const char* name;
        tCallback click;
    } buttons[] = {{"SCR_EDITOR_RESTORE", "editor_restore", &OnRestore},
                   {"SCR_EDITOR_IMPORT", "editor_import", &OnImport},
                   {"SCR_EDITOR_EXPORT", "editor_export", &OnExport}};
    for (int i = 0; i < 3; ++i)
    {
        auto* button = new CQvnUIBoxButton(CQvEString(Translate(buttons[i].key)));
        button->m_Name = buttons[i].name;
        button->m_fWidth = 180.0f;
        QvnUI::SetPositionWithPivot(button, 308.0f + 193.0f * static_cast<float>(i), 168.0f - 12.0f, ALIGN_BOTTOM_LEFT);
        button->SetCallbackSlot(OnLeftButtonRelease, buttons[i].click, this);
        AddElement(button);
    }
}

void CQvnScrEditor::OnScreenEnter()
{
    QvnAnim::CQvnAnimSequencer* all = QvnAnim::CQvnAnimSequencerParallel::Create();
    for (CQvEUIElement* e : {static_cast<CQvEUIElement*>(m_pKitPreview), static_cast<CQvEUIElement*>(m_pKitPanel),
                             static_cast<CQvEUIElement*>(m_pShieldPanel), static_cast<CQvEUIElement*>(m_pGeneralPanel)})
        if (e)
            all->Add(QvnAnim::EnterRight(e, QvnAnim::SCubicBezier{})->SetTime(0.25f));
    for (CQvnUITabla* t : {m_pTablaEquipos, m_pTablaPlantilla})
        if (t)
            all->Add(QvnAnim::EnterLeft(t, QvnAnim::SCubicBezier{})->SetTime(0.25f));
    AddAnimation(all);
}

void CQvnScrEditor::OnScreenExit(const tDoneFunction& done)
{
    if (CQvnUIColorEditor* open = CQvnUIColorEditor::GetOpen())
        open->Close();
    QvnAnim::CQvnAnimSequencer* all = QvnAnim::CQvnAnimSequencerParallel::Create();
    for (CQvEUIElement* e : {static_cast<CQvEUIElement*>(m_pKitPreview), static_cast<CQvEUIElement*>(m_pKitPanel),
                             static_cast<CQvEUIElement*>(m_pShieldPanel), static_cast<CQvEUIElement*>(m_pGeneralPanel)})
        if (e)
            all->Add(QvnAnim::ExitRight(e, QvnAnim::SCubicBezier{})->SetTime(0.25f));
    for (CQvnUITabla* t : {m_pTablaEquipos, m_pTablaPlantilla})
        if (t)
            all->Add(QvnAnim::ExitLeft(t, QvnAnim::SCubicBezier{})->SetTime(0.25f));
    Animate(all, [this, done] { CompleteExit(done); });
}

void CQvnScrEditor::RefreshTexts()
{
    if (m_pNameInput && m_pEquipo)
        m_pNameInput->SetCaption(m_pEquipo->m_sNombreLargo);
}

// --- the club -------------------------------------------------------------------------------

void CQvnScrEditor::SelectTeam(CQvnEquipo* club)
{
    m_pEquipo = club;
    if (!club)
        return;
    if (m_pTablaEquipos)
    {
        auto* clubs = static_cast<CQvnUITablaDescEquiposEdit*>(m_pTablaEquipos->GetDescriptor());
        m_pTablaEquipos->Select(clubs ? clubs->IndexOf(club) : -1, false);
    }
    if (m_pNameInput)
        m_pNameInput->SetCaption(club->m_sNombreLargo);
    if (m_pStadiumInput)
        m_pStadiumInput->SetCaption(club->m_pStadium ? club->m_pStadium->GetName() : club->m_sNombreEstadio);
    if (m_pCityInput)
        m_pCityInput->SetCaption(club->m_sCiudad);
    FillParentSelector();
    FillSquad();
    if (m_pShield)
        m_pShield->Set(club, 0);
    LoadShieldControls();
    if (m_pKitSelector)
        m_pKitSelector->SetSelected(0);
    if (m_pGarmentSelector)
        m_pGarmentSelector->SetSelected(1);
    LoadKitControls();
}

void CQvnScrEditor::FillParentSelector()
{
    if (!m_pParentSelector || !m_pEquipo)
        return;
    m_pParentSelector->Clear();
    m_arrParentCandidates.SetCount(0);
    const bool choice = m_pEquipo->m_uDivision > 0;
    m_pParentSelector->SetEnabled(choice);
    m_pParentSelector->SetVisible(choice);
    if (!choice)
        return;
    m_pParentSelector->AddOption(CQvEString());
    m_arrParentCandidates.Append(nullptr);
    TQvEDArray<CQvnEquipo*> candidates;
    GetParentCandidates(m_pEquipo, candidates);
    int32_t selected = 0;
    for (CQvnEquipo* candidate : candidates)
    {
        if (m_pEquipo->m_iParent != 0 && candidate->m_iId == m_pEquipo->m_iParent)
            selected = static_cast<int32_t>(m_arrParentCandidates.count);
        m_pParentSelector->AddOption(candidate->m_sNombreLargo);
        m_arrParentCandidates.Append(candidate);
    }
    m_pParentSelector->SetSelected(selected, false);
}

void CQvnScrEditor::FillSquad()
{
    if (!m_pTablaPlantilla || !m_pEquipo)
        return;
    TQvEDArray<CQvnJugador*> squad;
    for (CQvnJugador* player : m_pEquipo->m_arrJugadores)
        if (player)
            squad.Append(player);
    std::stable_sort(squad.begin(), squad.end(), &CQvnUITablaDescriptorModularJugs::SortByPosition);
    m_pTablaPlantilla->Init(new CQvnUITablaDescriptorPlantillaEdit(squad));
}

void CQvnScrEditor::StoreLayout(const SLayout& layout)
{
    if (!m_pEquipo)
        return;
    m_pEquipo->m_tLayout = layout;
    m_pEquipo->m_tLayout.UpdateStripTemplates();
}

void CQvnScrEditor::RefillSelectedRow()
{
    if (!m_pTablaEquipos || m_pTablaEquipos->GetSelectedIndex() < 0)
        return;
    m_pTablaEquipos->RefreshRow(static_cast<uint32_t>(m_pTablaEquipos->GetSelectedIndex()));
}

// --- the shield -----------------------------------------------------------------------------

void CQvnScrEditor::FillShieldTemplates(char shape)
{
    if (!m_pShieldTemplateSelector)
        return;
    m_pShieldTemplateSelector->ClearOptions();
    TQvEDArray<char> templates;
    ListTemplates(shape, templates);
    for (char letter : templates)
        m_pShieldTemplateSelector->AddOption(Format1("SCR_EDITOR_TEMPLATE", letter));
    m_pShieldTemplateSelector->SetSelected(0);
}

void CQvnScrEditor::LoadShieldControls()
{
    if (!m_pEquipo || !m_pShapeSelector)
        return;
    const SLayout& layout = m_pEquipo->m_tLayout;
    const char shape = ShapeLetter(layout.sShieldFrame);
    m_pShapeSelector->SetSelected(shape - 'A');
    FillShieldTemplates(shape);
    m_pShieldTemplateSelector->SetSelected(TemplateLetter(layout.sShieldTemplate) - 'A');
    const CQvEColor* colours[3] = {&layout.shieldColA, &layout.shieldColB, &layout.shieldColC};
    for (int i = 0; i < 3; ++i)
        if (m_apShieldColors[i])
            m_apShieldColors[i]->SetColor(*colours[i]);
}

void CQvnScrEditor::ApplyShield()
{
    if (!m_pEquipo)
        return;
    const char shape = static_cast<char>('A' + std::max(m_pShapeSelector->GetSelected(), 0));
    const char letter = static_cast<char>('A' + std::max(m_pShieldTemplateSelector->GetSelected(), 0));
    SLayout layout = m_pEquipo->m_tLayout;
    layout.sShieldFrame = CQvEString::FromFormat("ShieldFrame%cA", shape);
    layout.sShieldBackground = CQvEString::FromFormat("ShieldBackground%cA", shape);
    layout.sShieldBorder = CQvEString::FromFormat("ShieldBorder%cA", shape);
    layout.sShieldTemplate = CQvEString::FromFormat("ShieldTemplate%c%c", shape, letter);
    StoreLayout(layout);
    if (m_pShield)
        m_pShield->Set(m_pEquipo, 0);
    RefillSelectedRow();
}

// --- the kits ---------------------------------------------------------------------------------

int32_t CQvnScrEditor::Kit() const { return m_pKitSelector ? std::clamp(m_pKitSelector->GetSelected(), 0, 2) : 0; }

int32_t CQvnScrEditor::Garment() const
{
    return m_pGarmentSelector ? std::clamp(m_pGarmentSelector->GetSelected(), 0, 3) : 0;
}

void CQvnScrEditor::LoadKitControls()
{
    if (!m_pEquipo)
        return;
    SLayout& layout = m_pEquipo->m_tLayout;
    const SPrenda& shown = ShownGarment(layout, Kit(), Garment());
    if (m_pKitTemplateSelector && shown.sTemplate.Length() > 0)
        m_pKitTemplateSelector->SetSelected(shown.sTemplate.c_str()[shown.sTemplate.Length() - 1] - 'A');
    const CQvEColor* colours[3] = {&shown.colA, &shown.colB, &shown.colC};
    for (int i = 0; i < 3; ++i)
        if (m_apKitColors[i])
            m_apKitColors[i]->SetColor(*colours[i]);
    if (m_pKitPreview)
        m_pKitPreview->ApplyKit(layout, Kit() == 0, Kit() == 2);
}

// --- handlers -------------------------------------------------------------------------------

void CQvnScrEditor::OnTeamSelectionChanged(CQvEUIElement*, void* screen)
{
    auto* self = static_cast<CQvnScrEditor*>(screen);
    auto* clubs = static_cast<CQvnUITablaDescEquiposEdit*>(self->m_pTablaEquipos->GetDescriptor());
    if (!clubs)
        return;
    int32_t row = self->m_pTablaEquipos->GetSelectedIndex();
    if (row < 0)
    {
        row = clubs->IndexOf(self->m_pEquipo);
        self->m_pTablaEquipos->Select(row, false);
    }
    if (row >= 0 && static_cast<uint32_t>(row) < clubs->m_arrEquipos.count)
        self->SelectTeam(clubs->m_arrEquipos[static_cast<uint32_t>(row)]);
}

void CQvnScrEditor::OnCountryFilterChanged(CQvEUIElement*, void* screen)
{
    auto* self = static_cast<CQvnScrEditor*>(screen);
    if (!self->m_pTablaEquipos || !g_pQvnMain)
        return;
    const std::vector<int32_t>& countries = g_pQvnMain->m_vecPaisesJugables;
    const int32_t index = self->m_pCountryFilter ? self->m_pCountryFilter->GetSelected() : -1;
    const int32_t pais = index >= 0 && static_cast<size_t>(index) < countries.size()
                             ? countries[static_cast<size_t>(index)]
                             : kAllCountries;
    TQvEDArray<CQvnEquipo*> clubs;
    GetClubsOfCountry(pais, clubs);
    auto* descriptor = new CQvnUITablaDescEquiposEdit(clubs);
    const int32_t row = descriptor->IndexOf(self->m_pEquipo);
    self->m_pTablaEquipos->Init(descriptor);
    self->m_pTablaEquipos->Select(row, false);
}

void CQvnScrEditor::SyncInputs()
{
    // Only the input that holds the keyboard can have been typed into (the others may belong to a build
    // being torn down).
    CQvEUIElement* focus = g_pQvEUI ? g_pQvEUI->GetFocusElement() : nullptr;
    CQvnEquipo* club = m_pEquipo;
    if (!club || !focus)
        return;
    const CQvEString& text = focus->m_Caption;
    if (focus == m_pNameInput && !(text == club->m_sNombreLargo))
    {
        club->m_sNombreLargo = text;
        RefillSelectedRow();
    }
    else if (focus == m_pStadiumInput && !(text == club->m_sNombreEstadio))
    {
        if (CQvnStadium* stadium = club->m_pStadium)
            stadium->SetName(text);
        club->m_sNombreEstadio = text;
    }
    else if (focus == m_pCityInput && !(text == club->m_sCiudad))
        club->m_sCiudad = text;
}

void CQvnScrEditor::FrameMove(float dt)
{
    CQvnUIScreen::FrameMove(dt);
    // A key's character reaches the input after the key's own event: the text is taken once more here.
    SyncInputs();
}

void CQvnScrEditor::OnNameKey(CQvEUIElement*, void* screen) { static_cast<CQvnScrEditor*>(screen)->SyncInputs(); }

void CQvnScrEditor::OnStadiumKey(CQvEUIElement*, void* screen) { static_cast<CQvnScrEditor*>(screen)->SyncInputs(); }

void CQvnScrEditor::OnCityKey(CQvEUIElement*, void* screen) { static_cast<CQvnScrEditor*>(screen)->SyncInputs(); }

void CQvnScrEditor::OnParentChanged(CQvEUIElement*, void* screen)
{
    auto* self = static_cast<CQvnScrEditor*>(screen);
    if (!self->m_pEquipo || !self->m_pParentSelector)
        return;
    const int32_t index = self->m_pParentSelector->GetSelected();
    const CQvnEquipo* parent = index > 0 && static_cast<uint32_t>(index) < self->m_arrParentCandidates.count
                                   ? self->m_arrParentCandidates[static_cast<uint32_t>(index)]
                                   : nullptr;
    self->m_pEquipo->m_iParent = parent ? parent->m_iId : 0;
}

void CQvnScrEditor::OnShapeChanged(CQvEUIElement*, void* screen)
{
    auto* self = static_cast<CQvnScrEditor*>(screen);
    self->FillShieldTemplates(static_cast<char>('A' + std::max(self->m_pShapeSelector->GetSelected(), 0)));
    self->ApplyShield();
}

void CQvnScrEditor::OnShieldTemplateChanged(CQvEUIElement*, void* screen)
{
    static_cast<CQvnScrEditor*>(screen)->ApplyShield();
}

void CQvnScrEditor::OnShieldColorChanged(CQvEUIElement*, void* screen)
{
    auto* self = static_cast<CQvnScrEditor*>(screen);
    if (!self->m_pEquipo)
        return;
    const CQvEColor a = self->m_apShieldColors[0]->GetColor();
    const CQvEColor b = self->m_apShieldColors[1]->GetColor();
    const CQvEColor c = self->m_apShieldColors[2]->GetColor();
    if (self->m_pShield)
        self->m_pShield->SetTeamColors(a, b, c);
    SLayout layout = self->m_pEquipo->m_tLayout;
    layout.shieldColA = a;
    layout.shieldColB = b;
    layout.shieldColC = c;
    self->StoreLayout(layout);
}

void CQvnScrEditor::OnKitSelectionChanged(CQvEUIElement*, void* screen)
{
    static_cast<CQvnScrEditor*>(screen)->LoadKitControls();
}

void CQvnScrEditor::OnKitTemplateChanged(CQvEUIElement*, void* screen)
{
    auto* self = static_cast<CQvnScrEditor*>(screen);
    if (!self->m_pEquipo)
        return;
    SLayout layout = self->m_pEquipo->m_tLayout;
    SPrenda* garments[3];
    KitGarments(layout, self->Kit(), self->Garment(), garments);
    const CQvEString name = CQvEString::FromFormat(
        "KitPlayerTemplateA%c",
        static_cast<char>('A' + std::clamp(self->m_pKitTemplateSelector->GetSelected(), 0, kKitTemplates - 1)));
    for (SPrenda* g : garments)
        if (g)
            g->sTemplate = name;
    self->StoreLayout(layout);
    if (self->m_pKitPreview)
        self->m_pKitPreview->ApplyKit(self->m_pEquipo->m_tLayout, self->Kit() == 0, self->Kit() == 2);
}

void CQvnScrEditor::OnKitColorChanged(CQvEUIElement*, void* screen)
{
    auto* self = static_cast<CQvnScrEditor*>(screen);
    if (!self->m_pEquipo)
        return;
    const CQvEColor a = self->m_apKitColors[0]->GetColor();
    const CQvEColor b = self->m_apKitColors[1]->GetColor();
    const CQvEColor c = self->m_apKitColors[2]->GetColor();
    SLayout layout = self->m_pEquipo->m_tLayout;
    SPrenda* garments[3];
    KitGarments(layout, self->Kit(), self->Garment(), garments);
    for (int i = 0; i < 3; ++i)
    {
        if (!garments[i])
            continue;
        garments[i]->colA = a;
        garments[i]->colB = b;
        garments[i]->colC = c;
        if (!self->m_pKitPreview)
            continue;
        if (i == 0)
            self->m_pKitPreview->SetShirtColors(a, b, c);
        else if (i == 1)
            self->m_pKitPreview->SetShortsColors(a, b, c);
        else
            self->m_pKitPreview->SetSocksColors(a, b, c);
    }
    self->StoreLayout(layout);
}

// --- export, import, restore ------------------------------------------------------------

void CQvnScrEditor::OnExport(CQvEUIElement*, void* screen) { static_cast<CQvnScrEditor*>(screen)->Export(); }

void CQvnScrEditor::OnImport(CQvEUIElement*, void* screen)
{
    CQvnUIDialog* dialog =
        Dialog("SCR_EDITOR_CONFIRM_IMPORT_TITLE", CQvEString(Translate("SCR_EDITOR_CONFIRM_IMPORT")), true);
    dialog->m_Name = "editor_confirm";
    dialog->AddEventHandler("ok", &OnConfirmImport, screen);
}

void CQvnScrEditor::OnRestore(CQvEUIElement*, void* screen)
{
    CQvnUIDialog* dialog =
        Dialog("SCR_EDITOR_CONFIRM_RESTORE_TITLE", CQvEString(Translate("SCR_EDITOR_CONFIRM_RESTORE")), true);
    dialog->m_Name = "editor_confirm";
    dialog->AddEventHandler("ok", &OnConfirmRestore, screen);
}

void CQvnScrEditor::OnConfirmImport(CQvEUIElement*, void* screen) { static_cast<CQvnScrEditor*>(screen)->Import(); }

void CQvnScrEditor::OnConfirmRestore(CQvEUIElement*, void* screen) { static_cast<CQvnScrEditor*>(screen)->Restore(); }

void CQvnScrEditor::Export()
{
    if (!g_pQvnMain)
        return;
    const CQvEString folder = g_pQvnMain->GetEditorFolder(true);
    bool ok = !folder.IsEmpty();
    if (ok)
    {
        ok = g_pQvnMain->ExportPlayerNames((folder + "players.txt").c_str());
        ok = g_pQvnMain->ExportTeamData((folder + "teams.xml").c_str()) && ok;
        const CQvEString shields = folder + "shields\\";
        plat::CreateDirectory(shields.c_str());
        FILE* readme = std::fopen(plat::ResolveDiskPath((shields + "readme.txt").c_str()).c_str(), "wb");
        const CQvEString help(Translate("SCR_EDITOR_EXPORT_SHIELDS_HELP"));
        ok = readme && std::fwrite(help.c_str(), 1, help.Length(), readme) == help.Length() && ok;
        if (readme)
            ok = std::fclose(readme) == 0 && ok;
    }
    // The folder's path without its final separator.
    CQvEString shown = folder;
    if (shown.Length() > 0 && (shown.c_str()[shown.Length() - 1] == '\\' || shown.c_str()[shown.Length() - 1] == '/'))
        shown = CQvEString(shown, 0, shown.Length() - 1);
    const char* key = ok ? "SCR_EDITOR_EXPORT_TEXT" : "SCR_EDITOR_EXPORT_ERROR";
    CQvnUIDialog* dialog = Dialog(ok ? "SCR_EDITOR_EXPORT_TITLE" : "DIALOG_ERROR",
                                  QvEFormatChecked(key, Translate(key), {shown}), false, 900.0f);
    dialog->m_Name = "editor_message";
}

void CQvnScrEditor::Import()
{
    if (!g_pQvnMain)
        return;
    const CQvEString folder = g_pQvnMain->GetEditorFolder(false);
    bool read = false;
    if (!folder.IsEmpty())
    {
        read = g_pQvnMain->ImportPlayerNames((folder + "players.txt").c_str());
        read = g_pQvnMain->ImportTeamData((folder + "teams.xml").c_str()) || read;
        QvnFrontEnd().LoadCustomShields(folder + "shields\\");
    }
    g_pQvnMain->RefreshScreen();
    // Neither file could be read: said so, in place of a success.
    CQvnUIDialog* dialog =
        Dialog("SCR_EDITOR_CONFIRM_IMPORT_TITLE",
               CQvEString(Translate(read ? "SCR_EDITOR_IMPORT_SUCCESS" : "SCR_EDITOR_IMPORT_ERROR")), false);
    dialog->m_Name = "editor_message";
}

void CQvnScrEditor::Restore()
{
    if (!g_pQvnMain)
        return;
    const bool ok = g_pQvnMain->ResetModData();
    g_pQvnMain->RefreshScreen();
    CQvnUIDialog* dialog =
        Dialog("SCR_EDITOR_CONFIRM_RESTORE_TITLE",
               CQvEString(Translate(ok ? "SCR_EDITOR_RESTORE_SUCCESS" : "SCR_EDITOR_RESTORE_ERROR")), false);
    dialog->m_Name = "editor_message";
}
