// The save and load screens over a folder of saved games (the autosave,
// slots 0, 1 and 12, a save of another name, a file of another signature and
// a save of another version): the rows and their order, the new save's slot
// (the first free one), the 20-slot limit, loading (another version refused,
// the game untouched), saving and writing over a save through the dialog,
// and the title's continue, which takes the newest.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../game/SeasonWorld.h"
#include "core/QvETranslate.h"
#include "game/QvnMain.h"
#include "game/QvnSaveHeader.h"
#include "screens/scr/QvnScrLoadPartida.h"
#include "screens/scr/QvnScrPantallaInicio.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUIScrollFrame.h"
#include "screens/windows/QvnUIDialog.h"
#include "support/TraceCapture.h"
#include "ui/QvnAnim.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIInputText.h"
#include "ui/controls/QvEUILabel.h"

namespace {

namespace fs = std::filesystem;

class QvnScrLoadPartidaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CQvETranslateTable::Get().Clear();
        for (const char* table : {"TranslateTable.esp", "TranslateTableStart.esp"})
            ReadTranslateTable((CSeasonWorld::kGame + "/text/" + table).c_str());
        g_pQvnMain = &m_main;
        m_tFolder = m_tHome.m_home.Host("Documents/Qvendo Games/Qvendo");
        fs::create_directories(m_tFolder);
    }
    void TearDown() override
    {
        m_tUI.m_tUI.FrameMove(0.0f);
        g_pQvnMain = nullptr;
        CQvETranslateTable::Get().Clear();
    }

    // A file of that name holding a save header (and nothing after it).
    void WriteSave(const char* name, int64_t time, uint32_t magic = CQvnSaveHeader::MAGIC,
                   uint32_t version = CQvnSaveHeader::VERSION)
    {
        CQvnSaveHeader header;
        header.magic = magic;
        header.version = version;
        header.time = time;
        CQvnSaveHeader::SetText(header.description, (std::string("Partida ") + name).c_str());
        CQvnSaveHeader::SetText(header.userName, "Ana Gil");
        CQvnSaveHeader::SetText(header.teamName, "Club");
        uint8_t bytes[CQvnSaveHeader::SIZE];
        header.Write(bytes);
        std::ofstream(m_tFolder / (std::string(name) + ".sav"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    void WriteFolder()
    {
        WriteSave("autosave", 1000);
        WriteSave("slot0", 1001);
        WriteSave("slot1", 1002);
        WriteSave("slot12", 1003);
        WriteSave("foo", 1004);
        WriteSave("bad", 1005, 0x12345678u);
        // The newest: a game of another version.
        WriteSave("old", 1006, CQvnSaveHeader::MAGIC, CQvnSaveHeader::VERSION - 1);
    }
    // The base names of the frame's rows, top to bottom.
    static std::vector<std::string> Rows(CQvnSavegameFrame& frame)
    {
        std::vector<std::string> names;
        for (CQvEUIElement* row : frame.m_pScroll->GetContent()->m_aChildren)
            names.push_back(row->m_Name.c_str() + std::string("savegame_").size());
        return names;
    }
    static CQvEUIElement* Row(CQvnSavegameFrame& frame, const char* name)
    {
        return frame.m_pScroll->GetContent()->FindChild((std::string("savegame_") + name).c_str());
    }
    CQvnUIInputDialog* Dialog() { return dynamic_cast<CQvnUIInputDialog*>(g_pQvEUI->FindElement("savegame_dialog")); }
    void Run(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.05f)
        {
            QvnAnim::RunSequencers(0.05f);
            m_tUI.m_tUI.FrameMove(0.05f);
        }
    }

    qvtest::CUIFixture m_tUI;
    CSeasonHome m_tHome;
    fs::path m_tFolder;
    CQvnMain m_main;
};

} // namespace

TEST_F(QvnScrLoadPartidaTest, RowsFollowTheSlotsWithTheAutosaveFirstAndOnlySavedGamesListed)
{
    WriteFolder();
    CQvnSavegameFrame load(false);
    load.Build();
    EXPECT_EQ(load.m_uCount, 6u) << "bad.sav has another signature";
    // The autosave first; then by the slot's one digit: the other names (-1), then 0, then 1 and 12 (both 1),
    // each group newest first as the list came.
    EXPECT_EQ(Rows(load), (std::vector<std::string>{"autosave", "old", "foo", "slot0", "slot12", "slot1"}));
    ASSERT_NE(Row(load, "slot12"), nullptr);
    EXPECT_EQ(Row(load, "slot12")->m_vPos.y, 4 * 69.0f);
    EXPECT_EQ(load.m_pButton, nullptr) << "no button under a list of games to load";
    // Six rows 69 apart, less the last gap; the panel and the frame around them.
    EXPECT_EQ(load.m_pScroll->m_fHeight, 6 * 69.0f - 18.0f);
    EXPECT_EQ(load.m_fHeight, 6 * 69.0f - 18.0f + 30.0f);

    // Saving: the autosave has no row, and the new-save button stands 48 under the list.
    CQvnSavegameFrame save(true);
    save.Build();
    EXPECT_EQ(Rows(save), (std::vector<std::string>{"old", "foo", "slot0", "slot12", "slot1"}));
    ASSERT_NE(save.m_pButton, nullptr);
    EXPECT_EQ(save.m_pButton->m_vPos.y, 5 * 69.0f - 18.0f + 48.0f);
    EXPECT_EQ(save.m_fHeight, 5 * 69.0f - 18.0f + 30.0f + 69.0f);
    EXPECT_EQ(Row(save, "slot0")->GetAttr("index")->m_iValue, Row(save, "slot0")->GetAttr("game_index")->m_iValue);
}

TEST_F(QvnScrLoadPartidaTest, AnEmptyFolderOffersNothingToLoadAndTheFirstSlotToSave)
{
    CQvnSavegameFrame load(false);
    load.Build();
    ASSERT_NE(load.m_pButton, nullptr);
    EXPECT_STREQ(load.m_pButton->m_Name.c_str(), "savegame_none");
    EXPECT_FALSE(load.m_pButton->m_bEnabled);
    EXPECT_EQ(load.m_pButton->m_vPos.y, 0.0f);

    CQvnSavegameFrame save(true);
    save.Build();
    ASSERT_NE(save.m_pButton, nullptr);
    EXPECT_EQ(save.m_pButton->m_vPos.y, -18.0f) << "an empty list is -18 high and adds no gap";
    save.m_pButton->FireEvent(CQvEUIElement::OnLeftButtonRelease);
    CQvnUIInputDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->GetAttr("filename")->m_sText.c_str(), "slot0");
    EXPECT_STREQ(dialog->GetInput()->m_Caption.c_str(), "Partida 1");
}

TEST_F(QvnScrLoadPartidaTest, ANewSaveTakesTheFirstFreeSlotAndNeverAnotherFile)
{
    WriteFolder();
    CQvnSavegameFrame save(true);
    save.Build();
    // Slots 0, 1 and 12 are taken (12 read whole here): the new save is slot 2, named with the number 3.
    EXPECT_EQ(CQvnSavegameFrame::FindFreeSlot(save.m_arrSavegames, CQvEString()), 2);
    // A file "slot2.sav" that is no saved game is not listed, and not written over either.
    WriteSave("slot2", 1, 0x12345678u);
    save.OfferNewSave();
    CQvnUIInputDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->GetAttr("filename")->m_sText.c_str(), "slot3");
    EXPECT_STREQ(dialog->GetInput()->m_Caption.c_str(), "Partida 4");
    dialog->Close(false);
    m_tUI.m_tUI.FrameMove(0.0f);

    // Writing over a save keeps its file and offers its name; the autosave is not written over by hand.
    uint32_t slot0 = 0, autosave = 0;
    for (uint32_t i = 0; i < save.m_arrSavegames.count; ++i)
    {
        if (save.m_arrSavegames[i].sName == "slot0")
            slot0 = i;
        if (save.m_arrSavegames[i].sName == "autosave")
            autosave = i;
    }
    save.OfferOverwrite(autosave);
    EXPECT_EQ(Dialog(), nullptr);
    save.OfferOverwrite(slot0);
    dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_STREQ(dialog->GetAttr("filename")->m_sText.c_str(), "slot0");
    EXPECT_STREQ(dialog->GetInput()->m_Caption.c_str(), "Partida slot0");
}

TEST_F(QvnScrLoadPartidaTest, TwentySavesBesidesTheAutosaveAreTheMost)
{
    struct SCase
    {
        int slots;
        bool autosave;
        bool allowed;
    };
    for (const SCase c :
         {SCase{19, false, true}, SCase{20, false, false}, SCase{20, true, false}, SCase{19, true, true}})
    {
        fs::remove_all(m_tFolder);
        fs::create_directories(m_tFolder);
        for (int i = 0; i < c.slots; ++i)
            WriteSave(("slot" + std::to_string(i)).c_str(), 10 + i);
        if (c.autosave)
            WriteSave("autosave", 5);
        CQvnSavegameFrame save(true);
        save.Build();
        EXPECT_EQ(save.CanAddSave(), c.allowed) << c.slots << " " << c.autosave;
        save.OfferNewSave();
        EXPECT_EQ(Dialog() != nullptr, c.allowed) << c.slots << " " << c.autosave;
        EXPECT_EQ(g_pQvEUI->FindElement("savegame_limit") != nullptr, !c.allowed) << c.slots << " " << c.autosave;
        for (const char* name : {"savegame_dialog", "savegame_limit"})
            if (CQvEUIElement* open = g_pQvEUI->FindElement(name))
                g_pQvEUI->RemoveElement(open, true, true);
        m_tUI.m_tUI.FrameMove(0.0f);
    }
    // Twenty-one rows scroll inside 672 pixels.
    WriteSave("slot19", 30);
    CQvnSavegameFrame load(false);
    load.Build();
    EXPECT_EQ(load.m_pScroll->m_fHeight, 672.0f);
    EXPECT_EQ(load.m_pScroll->GetContent()->m_aChildren.count, 21u);
}

TEST_F(QvnScrLoadPartidaTest, AGameOfAnotherVersionIsListedButNotLoadedAndContinueTakesTheNewest)
{
    WriteFolder();
    CTraceCapture trace;
    m_main.m_vecScreenStack = {"Scr_PantallaInicio"};
    TQvEDArray<CQvnMain::SSavegameData> games;
    ASSERT_EQ(m_main.ListSavegames(games), 6);
    EXPECT_STREQ(games[0].sName.c_str(), "old") << "the newest first";

    CQvnSavegameFrame load(false);
    load.Build();
    CQvEUIElement* old = Row(load, "old");
    ASSERT_NE(old, nullptr);
    old->FireEvent(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_EQ(trace.Count(Translate("ERROR_SAVE_VERSION")), 1u);
    EXPECT_EQ(m_main.m_vecScreenStack.size(), 1u) << "the screen stays";
    EXPECT_TRUE(m_main.m_sNextScreen.IsEmpty());
    EXPECT_TRUE(m_main.m_vecUsers.empty());

    // The title's continue loads the newest game: here it is refused the same way, and the title stays.
    CQvnScrPantallaInicio title;
    title.Init();
    ASSERT_NE(title.m_pBtnContinuar, nullptr);
    const size_t refusals = trace.Count(Translate("ERROR_SAVE_VERSION"));
    title.m_pBtnContinuar->FireEvent(CQvEUIElement::OnLeftButtonRelease);
    EXPECT_EQ(trace.Count(Translate("ERROR_SAVE_VERSION")), refusals + 1);
    EXPECT_EQ(trace.Count(Translate("ERROR_SAVE_DAMAGED")), 0u);
    EXPECT_FALSE(m_main.m_bDayLoop);
    title.RemoveWindows();
}

TEST_F(QvnScrLoadPartidaTest, TheDialogSavesAMomentLaterThenLeavesTheScreen)
{
    WriteSave("slot0", 1001);
    m_main.m_vecScreenStack = {"Scr_DiaPartido"};
    CQvnScrLoadPartida screen("Scr_SavePartida", true);
    screen.Init();
    ASSERT_NE(screen.m_pFrame, nullptr);
    EXPECT_EQ(screen.m_pFrame->m_uParentPivot, CQvEUIElement::ALIGN_CENTRE);
    screen.m_pFrame->m_pButton->FireEvent(CQvEUIElement::OnLeftButtonRelease);
    CQvnUIInputDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    // Typed as the window hands keys over: the first key replaces the name offered, and the field takes no
    // character past its 24, so the name saved is the one shown.
    for (unsigned char c : std::string("Mi partida con el equipo de siempre"))
        m_tUI.m_tUI.QueueKey(4, c, 1);
    m_tUI.m_tUI.FrameMove(0.0f);
    EXPECT_STREQ(dialog->GetInput()->m_Caption.c_str(), "Mi partida con el equipo");
    dialog->FireEvent(CQvEUIElement::OnChangeValue);
    EXPECT_FALSE(fs::exists(m_tFolder / "slot1.sav")) << "the save waits a moment";
    Run(0.3f);
    ASSERT_TRUE(fs::exists(m_tFolder / "slot1.sav"));
    TQvEDArray<CQvnMain::SSavegameData> games;
    m_main.ListSavegames(games);
    CQvnSaveHeader header;
    for (const CQvnMain::SSavegameData& game : games)
        if (game.sName == "slot1")
            header.Read(game.header);
    EXPECT_STREQ(header.description, "Mi partida con el equipo");
    EXPECT_STREQ(dialog->GetLockLabel()->m_Caption.c_str(), Translate("SCR_SAVEGAME_SAVED"));
    EXPECT_TRUE(m_main.m_sNextScreen.IsEmpty());
    Run(1.0f);
    EXPECT_EQ(Dialog(), nullptr) << "the dialog fades and closes";
    EXPECT_STREQ(m_main.m_sNextScreen.c_str(), "Scr_DiaPartido") << "back to the screen that pushed it";
    screen.RemoveWindows();
}
