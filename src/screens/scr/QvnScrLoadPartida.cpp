#include "screens/scr/QvnScrLoadPartida.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

#include "core/QvECase.h"
#include "core/QvETextFormat.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "core/files/QvEFileManager.h"
#include "game/QvnSaveHeader.h"
#include "gamedata/QvnDate.h"
#include "screens/QvnAnimBuilders.h"
#include "screens/QvnUI.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUICompositeButton.h"
#include "screens/widgets/QvnUIFlag.h"
#include "screens/widgets/QvnUIScrollFrame.h"
#include "screens/widgets/QvnUIShield.h"
#include "screens/windows/QvnUIDialog.h"
#include "ui/QvEUI.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUIInputText.h"
#include "ui/controls/QvEUILabel.h"

namespace {

constexpr float kSaveFrameWidth = 1200.0f;
constexpr float kSaveRowStep = 69.0f;
constexpr float kSaveMaxScroll = 672.0f;
constexpr float kSaveRowWidth = 1170.0f;
constexpr float kSaveRowHeight = 51.0f;
constexpr int32_t kSaveNameLength = 24;

const CQvEColor kSaveShade(0.0f, 0.0f, 0.0f, 0.7333f);
const CQvEColor kSaveTitleColour(0.0902f, 0.6745f, 0.8157f, 1.0f);
const CQvEColor kSaveValueColour(0.8667f, 0.8667f, 0.8667f, 1.0f);
const char kSaveFrameTag[] = "CQvnSavegameFrame";

// A row's text: its pivot point (bottom-left or bottom-right) at the point.
CQvEUILabel* AddSaveRowText(CQvEUIElement* row, const CQvEString& text, bool title, float x, float y, uint32_t pivot)
{
    auto* label = new CQvEUILabel(text.c_str());
    QvnUI::SetTextParamsTtf(label, "LatoRegular", title ? 16 : 18, title ? kSaveTitleColour : kSaveValueColour);
    label->ResizeToCaption();
    label->SetEnabled(false);
    QvnUI::SetPositionWithPivot(label, x, y, pivot);
    row->AddElement(label);
    return label;
}

void AddSaveSeparator(CQvEUIElement* row, float x)
{
    auto* bar = new CQvEUIIcon;
    bar->InitIcon();
    QvnUI::SetImageAndSize(bar, "on", "general\\separador_filtro", CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    bar->m_vPos = CQvEVector2(x, 9.0f);
    bar->m_fHeight = kSaveRowHeight - 18.0f;
    bar->SetEnabled(false);
    row->AddElement(bar);
}

CQvnUIBoxButton* SaveListButton(const char* key)
{
    auto* button = new CQvnUIBoxButton(CQvEString(Translate(key)));
    QvnUI::SetTextParamsTtf(button, "LatoBlack", 25, CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    button->m_uTextGravityX = CQvEUIElement::GRAVITY_CENTRE;
    button->m_fWidth = kSaveFrameWidth;
    button->m_fHeight = kSaveRowHeight;
    return button;
}

// The number of a name "slot<digits>", read whole; -1 for any other name.
int32_t WholeSlotNumber(const char* name)
{
    if (!name || QvStrNICmp(name, "slot", 4) != 0 || !name[4])
        return -1;
    int64_t n = 0;
    for (const char* p = name + 4; *p; ++p)
    {
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return -1;
        n = n * 10 + (*p - '0');
        if (n > 1000000)
            return -1;
    }
    return static_cast<int32_t>(n);
}

} // namespace

// --- the frame ---------------------------------------------------------------------------

CQvnSavegameFrame::CQvnSavegameFrame(bool save) : m_bSave(save)
{
    m_Name = "savegame_frame";
    m_fWidth = kSaveFrameWidth;
}

void CQvnSavegameFrame::SortBySlot(TQvEDArray<CQvnMain::SSavegameData>& games)
{
    std::stable_sort(
        games.begin(), games.end(),
        [](const CQvnMain::SSavegameData& a, const CQvnMain::SSavegameData& b) { return a.iSlot < b.iSlot; });
}

int32_t CQvnSavegameFrame::FindAutosave(const TQvEDArray<CQvnMain::SSavegameData>& games)
{
    int32_t found = -1;
    for (uint32_t i = 0; i < games.count; ++i)
        if (QvStrICmp(games[i].sName.c_str(), "autosave") == 0)
            found = static_cast<int32_t>(i);
    return found;
}

int32_t CQvnSavegameFrame::FindFreeSlot(const TQvEDArray<CQvnMain::SSavegameData>& games, const CQvEString& folder)
{
    std::set<int32_t> taken;
    for (const CQvnMain::SSavegameData& game : games)
        if (const int32_t n = WholeSlotNumber(game.sName.c_str()); n >= 0)
            taken.insert(n);
    for (int32_t n = 0;; ++n)
    {
        if (taken.count(n))
            continue;
        // A file of that name that is no saved game (so not listed) is never written over either.
        if (!folder.IsEmpty() && CQvEFileManager::Exists((folder + CQvEString::FromFormat("slot%d.sav", n)).c_str()))
            continue;
        return n;
    }
}

bool CQvnSavegameFrame::CanAddSave() const { return m_uCount < kMaxSlots + (m_iAutosave >= 0 ? 1u : 0u); }

void CQvnSavegameFrame::Build()
{
    m_uCount = g_pQvnMain ? static_cast<uint32_t>(std::max(g_pQvnMain->ListSavegames(m_arrSavegames), 0)) : 0;
    SortBySlot(m_arrSavegames);
    m_iAutosave = FindAutosave(m_arrSavegames);

    auto* panel = new CQvEUIFrame(0.0f, 0.0f, kSaveFrameWidth, 0.0f, "");
    QvnUI::SetFlatColour(panel, kSaveShade);
    AddElement(panel);
    m_pScroll = new CQvnUIScrollFrame;

    std::vector<CQvEUIElement*> rows;
    if (!m_bSave && m_iAutosave >= 0)
        rows.push_back(BuildRow(static_cast<uint32_t>(m_iAutosave)));
    for (uint32_t i = 0; i < m_arrSavegames.count; ++i)
        if (static_cast<int32_t>(i) != m_iAutosave)
            rows.push_back(BuildRow(i));
    const float contentHeight = static_cast<float>(rows.size()) * kSaveRowStep - 18.0f;
    const float scrollHeight = std::min(contentHeight, kSaveMaxScroll);
    m_pScroll->Init(1185.0f, std::max(scrollHeight, 0.0f), std::max(contentHeight, 0.0f));
    m_pScroll->m_vPos = CQvEVector2(15.0f, 15.0f);
    panel->AddElement(m_pScroll);
    float y = 0.0f;
    for (CQvEUIElement* row : rows)
    {
        row->m_vPos = CQvEVector2(0.0f, y);
        m_pScroll->GetContent()->AddElement(row);
        y += kSaveRowStep;
    }

    m_pButton = nullptr;
    if (m_bSave)
    {
        m_pButton = SaveListButton("SCR_SAVEGAME_NUEVA_PARTIDA");
        m_pButton->m_Name = "savegame_new";
        m_pButton->m_vPos = CQvEVector2(0.0f, scrollHeight + (m_uCount > 0 ? 48.0f : 0.0f));
        m_pButton->SetCallbackSlot(OnLeftButtonRelease, &OnNewSaveClick, this);
        AddElement(m_pButton);
    }
    else if (m_uCount == 0)
    {
        m_pButton = SaveListButton("SCR_SAVEGAME_NO_HAY_PARTIDAS");
        m_pButton->m_Name = "savegame_none";
        m_pButton->m_vPos = CQvEVector2(0.0f, 0.0f);
        m_pButton->SetEnabled(false);
        AddElement(m_pButton);
    }
    panel->m_fHeight = scrollHeight + 30.0f;
    m_fHeight = panel->m_fHeight + (m_pButton ? 69.0f : 0.0f);
}

CQvEUIElement* CQvnSavegameFrame::BuildRow(uint32_t entry)
{
    CQvnSaveHeader header;
    header.Read(m_arrSavegames[entry].header);
    auto* row = new CQvnUICompositeButton(0.0f, 0.0f, kSaveRowWidth, kSaveRowHeight, "");
    row->m_Name = CQvEString::FromFormat("savegame_%s", m_arrSavegames[entry].sName.c_str());
    QvnUI::SetFlatColour(row, kSaveShade);
    CQvEUIImage& over = row->GetOrCreateState("over");
    over.m_uPaint = CQvEUIImage::E_BOX_FILLED;
    over.m_tColorFill = CQvEColor(1.0f, 0.0f, 0.0f, 1.0f);
    over.m_iBorderWidth = 0;
    CQvnUIShine::Add(row, 0.0f, true);

    SQvnShieldLayout layout;
    layout.sFrame = header.shieldFrame;
    layout.sBackground = header.shieldBackground;
    layout.sBorder = header.shieldBorder;
    layout.sTemplate = header.shieldTemplate;
    layout.colA = CQvEColor(header.colours[0]);
    layout.colB = CQvEColor(header.colours[1]);
    layout.colC = CQvEColor(header.colours[2]);
    layout.colD = CQvEColor(header.colours[3]);
    auto* shieldBox = new CQvEUIElement(38.0f, 0.0f, 67.0f, 33.0f, "");
    shieldBox->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_NONE;
    shieldBox->SetEnabled(false);
    QvnUI::SetPositionWithPivot(shieldBox, 38.0f, kSaveRowHeight / 2.0f, CQvEUIElement::ALIGN_MIDDLE_LEFT);
    auto* shield = new CQvnUIShield(static_cast<int32_t>(header.teamId), layout, 1);
    shield->SetEnabled(false);
    // Within its frame, at the frame's left: the save's name starts 39 units along it.
    shield->FitInto(shieldBox->m_fWidth, shieldBox->m_fHeight);
    shieldBox->AddElementAt(shield, GRAVITY_LEFT, GRAVITY_CENTRE, 0.0f, 0.0f);
    row->AddElement(shieldBox);

    constexpr uint32_t kLeft = CQvEUIElement::ALIGN_BOTTOM_LEFT;
    constexpr uint32_t kRight = CQvEUIElement::ALIGN_BOTTOM_RIGHT;
    AddSaveRowText(row, header.description, true, 77.0f, 25.0f, kLeft);
    CQvEString club;
    club.AssignUpper(CQvEString(header.teamName));
    AddSaveRowText(row, club, false, 76.0f, 45.0f, kLeft);
    AddSaveSeparator(row, 345.0f);
    AddSaveRowText(row, Translate("SCR_SAVEGAME_DATE_TITLE"), true, 570.0f, 25.0f, kRight);
    AddSaveRowText(row, CQvnDate(header.time).FormatDateTime(), false, 570.0f, 45.0f, kRight);
    AddSaveSeparator(row, 579.0f);
    AddSaveRowText(row, Translate("SCR_SAVEGAME_PLAYER_TITLE"), true, 825.0f, 25.0f, kRight);
    AddSaveRowText(row, header.userName, false, 825.0f, 45.0f, kRight);
    AddSaveSeparator(row, 834.0f);
    AddSaveRowText(row, Translate(header.challenge ? "SCR_SAVEGAME_MODE_CHALLENGE" : "SCR_SAVEGAME_MODE_MANAGER"), true,
                   1158.0f, 25.0f, kRight);
    CQvEUILabel* competition = AddSaveRowText(row, header.competition, false, 1158.0f, 45.0f, kRight);
    if (const CQvnEquipo* team = g_pQvnMain ? g_pQvnMain->GetEquipo(static_cast<int32_t>(header.teamId)) : nullptr)
    {
        auto* flag = new CQvnUIFlag(team->m_iPais, 0.5f);
        flag->SetEnabled(false);
        QvnUI::SetPositionWithPivot(flag, 1158.0f - competition->m_fWidth - 8.0f, 43.0f, kRight);
        row->AddElement(flag);
    }

    row->Init();
    row->SetEnabled(true);
    row->SetAttrNumber("game_index", entry);
    if (m_bSave)
        row->SetAttrNumber("index", entry);
    row->SetCallbackSlot(OnLeftButtonRelease, &OnRowClick, this);
    return row;
}

CQvnUIInputDialog* CQvnSavegameFrame::OpenNameDialog(const char* titleKey, const CQvEString& name,
                                                     const CQvEString& file)
{
    auto* dialog = new CQvnUIInputDialog(CQvEString(Translate(titleKey)), name, true, kSaveNameLength);
    dialog->m_Name = "savegame_dialog";
    dialog->SetAttr("filename", file.c_str());
    // The frame may go with its screen while the dialog is open: the dialog keeps it by reference.
    dialog->SetAttrElement("frame", this, kSaveFrameTag);
    dialog->SetCallbackSlot(OnChangeValue, &OnDialogConfirm, nullptr);
    if (CQvEUIInputText* input = dialog->GetInput())
    {
        input->m_Name = "savegame_name";
        // The name is typed at once: the screen behind would otherwise keep the keyboard.
        if (g_pQvEUI)
            g_pQvEUI->SetFocusElement(input);
    }
    if (dialog->GetOkButton())
        dialog->GetOkButton()->m_Name = "savegame_ok";
    return dialog;
}

void CQvnSavegameFrame::OfferNewSave()
{
    if (!CanAddSave())
    {
        auto* limit = new CQvnUIDialog(CQvEString(), CQvEString(Translate("SCR_SAVEGAME_MAX_SLOTS")), 0);
        limit->m_Name = "savegame_limit";
        return;
    }
    // The first free slot: a slot's number past the count may already hold a save.
    const int32_t slot = FindFreeSlot(m_arrSavegames, g_pQvnMain ? g_pQvnMain->GetUserFolder(false) : CQvEString());
    const CQvEString name =
        QvEFormatChecked("SCR_SAVEGAME_DEFAULT_NAME", Translate("SCR_SAVEGAME_DEFAULT_NAME"), {slot + 1});
    OpenNameDialog("SCR_SAVEGAME_NAME", name, CQvEString::FromFormat("slot%d", slot));
}

void CQvnSavegameFrame::OfferOverwrite(uint32_t entry)
{
    if (entry >= m_arrSavegames.count || static_cast<int32_t>(entry) == m_iAutosave)
        return;
    CQvnSaveHeader header;
    header.Read(m_arrSavegames[entry].header);
    OpenNameDialog("SCR_SAVEGAME_OVERWRITE", CQvEString(header.description), m_arrSavegames[entry].sName);
}

bool CQvnSavegameFrame::LoadEntry(uint32_t entry)
{
    if (!g_pQvnMain || entry >= m_arrSavegames.count)
        return false;
    // A copy: the load replaces the game this frame's screen belongs to.
    const CQvnMain::SSavegameData game = m_arrSavegames[entry];
    CQvnMain* main = g_pQvnMain;
    if (!main->LoadPartida(game))
        return false;
    if (main->HayScreensApiladas())
        main->PopScreen();
    main->RunDayLoop();
    return true;
}

void CQvnSavegameFrame::SaveFromDialog(CQvnUIInputDialog* dialog)
{
    if (!dialog)
        return;
    const CQvEUIElement::SAttr* file = dialog->GetAttr("filename");
    const CQvEString fileName = file ? file->m_sText : CQvEString();
    const CQvEString saveName = dialog->GetInput() ? dialog->GetInput()->m_Caption : CQvEString();
    dialog->ShowLock(CQvEString(Translate("SCR_SAVEGAME_SAVING")));
    const CQvEUIElementRef dialogRef(dialog);
    QvnAnim::CQvnAnimSequencer* steps = QvnAnim::CQvnAnimSequencerSequencial::Create();
    steps->Add(QvnAnim::MakeWait(0.1f));
    steps->Add(QvnAnim::MakeCall([this, dialogRef, fileName, saveName] {
        const bool saved = g_pQvnMain && g_pQvnMain->SavePartida(fileName.c_str(), saveName.c_str());
        if (auto* d = static_cast<CQvnUIInputDialog*>(dialogRef.Get()))
            d->ShowLock(CQvEString(saved ? Translate("SCR_SAVEGAME_SAVED") : ""));
        QvnAnim::CQvnAnimSequencer* after = QvnAnim::CQvnAnimSequencerSequencial::Create();
        after->Add(QvnAnim::MakeWait(0.1f));
        if (CQvEUIElement* d = dialogRef.Get())
            after->Add(QvnAnim::FadeOutRecursive(d, QvnAnim::SCubicBezier{})->SetTime(0.25f));
        after->Add(QvnAnim::MakeCall([dialogRef, saved] {
            if (auto* d = static_cast<CQvnUIInputDialog*>(dialogRef.Get()))
                d->Close(false);
            if (g_pQvnMain && g_pQvnMain->HayScreensApiladas())
                g_pQvnMain->PopScreen();
            if (!saved)
                new CQvnUIDialog(CQvEString(Translate("MSG_BOX_ERROR")), CQvEString(Translate("SCR_SAVEGAME_ERROR")),
                                 0);
        }));
        AddAnimation(after);
    }));
    AddAnimation(steps);
}

void CQvnSavegameFrame::OnRowClick(CQvEUIElement* row, void* data)
{
    auto* frame = static_cast<CQvnSavegameFrame*>(data);
    auto* screen = frame ? dynamic_cast<CQvnUIScreen*>(frame->m_pParent) : nullptr;
    if (!frame || (screen && screen->IsLocked()))
        return;
    const int64_t entry = QvnUI::GetAttrNumber(row, frame->m_bSave ? "index" : "game_index", -1);
    if (entry < 0 || entry >= static_cast<int64_t>(frame->m_arrSavegames.count))
        return;
    if (frame->m_bSave)
        frame->OfferOverwrite(static_cast<uint32_t>(entry));
    else
        frame->LoadEntry(static_cast<uint32_t>(entry));
}

void CQvnSavegameFrame::OnNewSaveClick(CQvEUIElement*, void* data)
{
    auto* frame = static_cast<CQvnSavegameFrame*>(data);
    auto* screen = frame ? dynamic_cast<CQvnUIScreen*>(frame->m_pParent) : nullptr;
    if (frame && !(screen && screen->IsLocked()))
        frame->OfferNewSave();
}

void CQvnSavegameFrame::OnDialogConfirm(CQvEUIElement* dialog, void*)
{
    auto* input = dynamic_cast<CQvnUIInputDialog*>(dialog);
    const CQvEUIElement::SAttr* attr = dialog ? dialog->GetAttr("frame") : nullptr;
    auto* frame = attr && attr->m_bElement ? dynamic_cast<CQvnSavegameFrame*>(attr->m_tElement.Get()) : nullptr;
    if (!input)
        return;
    if (!frame)
    {
        // Its screen has gone: nothing to save for.
        input->Close(false);
        return;
    }
    // Once: the dialog takes no second confirmation while it saves.
    input->SetCallbackSlot(OnChangeValue, nullptr, nullptr);
    frame->SaveFromDialog(input);
}

// --- the screen --------------------------------------------------------------------------

void CQvnScrLoadPartida::Init()
{
    m_pFrame = new CQvnSavegameFrame(m_bSave);
    m_pFrame->Build();
    QvnUI::SetPositionWithPivot(m_pFrame, 0.0f, 0.0f, ALIGN_CENTRE);
    m_pFrame->m_uParentPivot = ALIGN_CENTRE;
    AddElement(m_pFrame);
    CQvnUICabecera::AttachToScreen(this, true);
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->SetScreen(this);
}
