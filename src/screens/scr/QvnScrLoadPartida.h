#pragma once
// The save and load screens: the saved games of the user folder, one row
// each from their headers, sorted by slot. Loading plays on from the chosen
// game; saving writes a new slot or, after its dialog, over an existing one.
// At most 20 saved games besides the autosave.
#include <cstdint>

#include "core/QvEDArray.h"
#include "game/QvnMain.h"
#include "screens/frame/QvnUIScreen.h"
#include "ui/QvEUIFrame.h"

class CQvnUIBoxButton;
class CQvnUIInputDialog;
class CQvnUIScrollFrame;

class CQvnSavegameFrame : public CQvEUIFrame
{
public:
    static constexpr uint32_t kMaxSlots = 20;

    explicit CQvnSavegameFrame(bool save);

    // Lists the folder and builds the rows, the list's button and the frame's size.
    void Build();
    // The saves by slot number, smallest first (the non-slot names, at -1, first).
    static void SortBySlot(TQvEDArray<CQvnMain::SSavegameData>& games);
    // The last entry named "autosave"; -1 when none.
    static int32_t FindAutosave(const TQvEDArray<CQvnMain::SSavegameData>& games);
    // The smallest slot number that no listed save and no file of the folder takes ("slot12" takes 12).
    static int32_t FindFreeSlot(const TQvEDArray<CQvnMain::SSavegameData>& games, const CQvEString& folder);
    // A new save is allowed: fewer than 20 besides the autosave.
    bool CanAddSave() const;

    // The new-save button: the naming dialog, or the slot-limit message.
    void OfferNewSave();
    // A save-mode row: the dialog to write over that entry.
    void OfferOverwrite(uint32_t entry);
    // A load-mode row: the entry loaded, then the day loop; false when the load failed or there is no such entry.
    bool LoadEntry(uint32_t entry);
    // The dialog confirmed: "saving", the save a moment later, then the dialog fades and the screen goes back.
    void SaveFromDialog(CQvnUIInputDialog* dialog);

    static void OnRowClick(CQvEUIElement* row, void* frame);
    static void OnNewSaveClick(CQvEUIElement* button, void* frame);
    static void OnDialogConfirm(CQvEUIElement* dialog, void* frame);

    TQvEDArray<CQvnMain::SSavegameData> m_arrSavegames;
    bool m_bSave;
    uint32_t m_uCount = 0;
    int32_t m_iAutosave = -1;
    CQvnUIScrollFrame* m_pScroll = nullptr;
    // The new-save button, or the load screen's "no saved games".
    CQvnUIBoxButton* m_pButton = nullptr;

private:
    CQvEUIElement* BuildRow(uint32_t entry);
    CQvnUIInputDialog* OpenNameDialog(const char* titleKey, const CQvEString& name, const CQvEString& file);
};

class CQvnScrLoadPartida : public CQvnUIScreen
{
public:
    // Scr_LoadPartida loads, Scr_SavePartida saves.
    CQvnScrLoadPartida(const char* name, bool save) : CQvnUIScreen(name), m_bSave(save) {}

    void Init() override;
    CQvEString GetBackground() const override { return QvnScreenBackground("background_competiciones_1200"); }

    bool m_bSave;
    // The frame while the screen is built.
    CQvnSavegameFrame* m_pFrame = nullptr;
};
