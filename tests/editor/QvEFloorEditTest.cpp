// The floor's editing on a small fixture floor: the floor command's undo,
// its merging, the brush's tile edits and the copy tool.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "core/InputEngine.h"
#include "editor/FloorFixture.h"
#include "editor/QvEEditorHelpers.h"
#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorCommand.h"
#include "editor/QvETutorial.h"
#include "editor/floor/QvEFloorEditCopy.h"
#include "platform/input/ScriptedInput.h"
#include "reflection/QvEObjectDesc.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIInputText.h"

class QvEFloorEditTest : public FloorFixture
{
protected:
    void SetUp() override
    {
        FloorFixture::SetUp();
        CQvEObjectEditor::ClearCommands();
        const char* names[] = {"hierba", "tierra", "barro", "lava", "foso"};
        for (int i = 0; i < 5; ++i)
        {
            auto* t = m_tParams.m_arrTexs.AddNew();
            t->m_Name = names[i];
            t->m_bIsAdd = i == 2;
        }
        m_tParams.m_iFloorLava = 3;
        m_tParams.m_iFloorPit = 4;
        m_tParams.ReInit();
    }
    void TearDown() override
    {
        CQvEObjectEditor::ClearCommands();
        FloorFixture::TearDown();
    }
    // A 12 x 12 floor ringed by walls: style slot 0 "brick" (not natural), slot 1 "rock" (natural).
    void Build()
    {
        AddStyle("brick", false)->m_fHeight = 5.0f;
        AddStyle("rock", true);
        MakeFloor(12, 12, 4);
        for (int32_t c = 0; c < 12; ++c)
            for (int32_t r = 0; r < 12; ++r)
                if (c == 0 || r == 0 || c == 11 || r == 11)
                    Set(c, r, Wall());
        m_pFloor->ReInit();
    }
    void Select(std::vector<std::pair<int32_t, int32_t>> tiles, bool rectangle = false)
    {
        m_pFloor->m_tSelection.Clear();
        for (auto [c, r] : tiles)
            m_pFloor->m_tSelection.SetTile(m_pFloor->m_tSelection.m_arrTiles.count, c, r, false, 1.0f);
        m_pFloor->m_tSelection.TilesToBoxes();
        m_pFloor->m_tDrag.m_bRectangle = rectangle;
    }
    const CQvEFloorTile& Tile(int32_t c, int32_t r) { return *CQvEFloor::TileOf(m_pFloor->m_tTiles, c, r); }
    std::vector<uint32_t> Words()
    {
        std::vector<uint32_t> out;
        for (uint32_t i = 0; i < m_pFloor->m_tTiles.CellCount(); ++i)
            out.push_back(m_pFloor->m_tTiles.m_pCells[i].m_uWord);
        return out;
    }

    CQvEFloorParams m_tParams;
};

TEST_F(QvEFloorEditTest, RedoThenUndoRestoresTheTilesAndMergingKeepsTheFirstBefore)
{
    Build();
    const std::vector<uint32_t> original = Words();
    Select({{4, 4}, {5, 4}});
    m_pFloor->SetTextureOnSelection(1, "tierra");
    EXPECT_EQ(Tile(4, 4).Texture(), 1u);
    EXPECT_NE(Tile(3, 4).MaskLevels() | Tile(4, 4).MaskLevels(), 0xFFFFFFFFu);
    m_pFloor->SetTextureOnSelection(2, "barro");
    EXPECT_EQ(Tile(5, 4).Texture(), 2u);
    ASSERT_EQ(CQvEObjectEditor::s_arrCommands.count, 1u) << "the same rectangle folds into one step";
    CQvEObjectEditorCommandFloor* command = CQvEObjectEditor::s_arrCommands[0]->AsFloor();
    ASSERT_TRUE(command);
    EXPECT_EQ(command->m_iX, 3);
    EXPECT_EQ(command->m_tBefore.m_uCount0, 4u);
    EXPECT_EQ(command->m_tBefore.m_uCount1, 3u);
    CQvEObjectEditor::Undo();
    EXPECT_EQ(Words(), original) << "bit-exact, derived bits included";
    CQvEObjectEditor::Redo();
    EXPECT_EQ(Tile(4, 4).Texture(), 2u);
    // A texture only the pit bears, or an unknown name, changes nothing and records nothing.
    m_pFloor->SetTextureOnSelection(4, "foso");
    m_pFloor->SetTextureOnSelection(0, "Hierba");
    EXPECT_EQ(CQvEObjectEditor::s_arrCommands.count, 1u);
    // A different selection starts a new step.
    Select({{8, 8}});
    m_pFloor->SetLitOnSelection(true);
    EXPECT_TRUE(Tile(8, 8).IsLit());
    EXPECT_EQ(CQvEObjectEditor::s_arrCommands.count, 2u);
    // Lit on a wall tile clears it.
    Select({{0, 5}});
    m_pFloor->SetLitOnSelection(true);
    EXPECT_FALSE(Tile(0, 5).IsLit());
}

TEST_F(QvEFloorEditTest, CreateFloorTakesANaturalNeighboursStyleOnlyWithTheFreeBrush)
{
    Build();
    // A hole of walls at (5..6, 5), beside a floor tile whose slot names the natural style.
    for (int32_t c = 4; c <= 7; ++c)
        for (int32_t r = 4; r <= 6; ++r)
            Set(c, r, Wall());
    Set(4, 5, Floor(0.0f, 1, 1));
    m_pFloor->ReInit();
    Select({{5, 5}, {6, 5}}, false);
    m_pFloor->CreateFloorOnSelection();
    EXPECT_TRUE(Tile(5, 5).HasFloor());
    EXPECT_EQ(Tile(5, 5).HeightCode(), 128u);
    EXPECT_EQ(Tile(5, 5).StyleSlot(), 1u) << "the free brush takes the natural neighbour's slot";
    CQvEObjectEditor::Undo();
    EXPECT_FALSE(Tile(5, 5).HasFloor());
    Select({{5, 5}, {6, 5}}, true);
    m_pFloor->CreateFloorOnSelection();
    EXPECT_EQ(Tile(6, 5).StyleSlot(), static_cast<uint32_t>(m_tParams.m_iWallDefault))
        << "the rectangle brush ignores it";
    EXPECT_EQ(Tile(6, 5).Texture(), 1u) << "the neighbour's texture either way";
}

TEST_F(QvEFloorEditTest, PitsToggleAndRaisingKeepsItsLimits)
{
    Build();
    for (int32_t c = 3; c <= 6; ++c)
        for (int32_t r = 5; r <= 7; ++r)
            if (r != 6 || c == 6)
                Set(c, r, Wall());
    Set(3, 6, Floor(0.0f, 1));
    m_pFloor->ReInit();
    Select({{4, 6}, {5, 6}});
    m_pFloor->TogglePitOnSelection();
    EXPECT_TRUE(Tile(4, 6).IsPit());
    EXPECT_EQ(Tile(4, 6).HeightCode(), 0x6Cu);
    m_pFloor->TogglePitOnSelection();
    EXPECT_FALSE(Tile(4, 6).IsPit());
    EXPECT_EQ(Tile(4, 6).HeightCode(), 128u);
    EXPECT_EQ(Tile(4, 6).Texture(), 1u) << "the first non-pit neighbour's texture";

    // Numpad + leaves a tile at code 254 and a pit as they are.
    Set(7, 7, Floor(63.0f));
    Set(8, 7, Floor(0.0f, 4));
    m_pFloor->ReInit();
    Select({{7, 7}, {8, 7}, {9, 7}});
    m_pFloor->RaiseSelection(1);
    EXPECT_EQ(Tile(7, 7).HeightCode(), 254u);
    EXPECT_EQ(Tile(8, 7).HeightCode(), 128u);
    EXPECT_EQ(Tile(9, 7).HeightCode(), 129u);

    // The height field: truncation toward zero; a mixed selection's NaN converts nothing.
    Select({{2, 2}});
    for (auto [h, code] : std::vector<std::pair<float, uint32_t>>{{63.6f, 255u}, {-64.4f, 0u}, {1.0f, 130u}})
    {
        m_pFloor->SetHeightOnSelection(h);
        EXPECT_EQ(Tile(2, 2).HeightCode(), code) << h;
    }
    const size_t steps = CQvEObjectEditor::s_arrCommands.count;
    m_pFloor->SetHeightOnSelection(std::nanf(""));
    EXPECT_EQ(Tile(2, 2).HeightCode(), 130u);
    EXPECT_EQ(CQvEObjectEditor::s_arrCommands.count, steps);
}

TEST_F(QvEFloorEditTest, LavaWallHeightMoveHideAndTheCopyTool)
{
    Build();
    Set(4, 4, Floor(0.0f) | QVE_FLOOR_TILE_QUICKSAND);
    m_pFloor->ReInit();
    m_pFloor->m_bWaterDirty = false;
    Select({{4, 4}, {0, 4}});
    const uint32_t wall = Tile(0, 4).m_uWord;
    m_pFloor->SetLavaOnSelection();
    EXPECT_TRUE(Tile(4, 4).IsLava());
    EXPECT_FALSE(Tile(4, 4).IsQuicksand());
    EXPECT_EQ(Tile(4, 4).HeightCode(), 108u);
    EXPECT_TRUE(m_pFloor->m_bWaterDirty);
    EXPECT_EQ(Tile(0, 4).m_uWord & 0xFFFF, wall & 0xFFFF) << "the wall tile keeps its word";

    for (auto [from, to] : std::vector<std::pair<float, float>>{{15.0f, 5.0f}, {5.0f, 15.0f}, {15.5f, 15.0f}})
    {
        m_pFloor->m_fWallHeight = from;
        m_pFloor->ToggleWallHeight();
        EXPECT_EQ(m_pFloor->m_fWallHeight, to) << from;
    }
    m_pFloor->m_fWallHeight = 5.0f;
    m_pFloor->ReInit();

    // Moving: the block goes one tile right, the tiles behind follow; one undo brings it back.
    Set(6, 6, Floor(2.0f, 1));
    m_pFloor->ReInit();
    const std::vector<uint32_t> before = Words();
    Select({{6, 6}});
    m_pFloor->MoveSelection(1, 0);
    EXPECT_EQ(Tile(7, 6).Texture(), 1u);
    EXPECT_EQ(Tile(7, 6).HeightCode(), FloorHeightCode(2.0f));
    EXPECT_EQ(m_pFloor->m_tSelection.m_arrTiles[0].m_iColumn, 7);
    CQvEObjectEditor::Undo();
    EXPECT_EQ(Words(), before);

    // Hiding adds the selection to the hidden area.
    Select({{2, 3}, {3, 3}});
    m_pFloor->HideSelection();
    EXPECT_EQ(m_pFloor->m_tAreaHidden.m_arrTiles.count, 2u);
    m_pFloor->UnhideSelection();
    EXPECT_EQ(m_pFloor->m_tAreaHidden.m_arrTiles.count, 0u);

    // The copy tool paints the clicked tile's word over the copied area, as one step.
    Select({{2, 8}, {3, 8}});
    m_pFloor->CopySelection();
    const TQvEDArray<CQvEGenericObject*>* copies = m_pScene->GetObjects(CQvEFloorEditCopy::s_iType);
    ASSERT_TRUE(copies && copies->count == 1);
    auto* copy = static_cast<CQvEFloorEditCopy*>((*copies)[0]);
    EXPECT_EQ(copy->m_tArea.m_arrTiles.count, 2u);
    const uint32_t sample = CQvEFloor::TileOf(m_pFloor->m_tWalkGrid, 7, 6)->m_uWord;
    copy->PaintFrom(7, 6);
    EXPECT_EQ(Tile(2, 8).Texture(), CQvEFloorTile(sample).Texture());
    EXPECT_EQ(Tile(3, 8).HeightCode(), CQvEFloorTile(sample).HeightCode());
    EXPECT_EQ(Tile(4, 8).HeightCode(), 128u) << "outside the copied area";
}

TEST_F(QvEFloorEditTest, APastedFloorBlockIsClampedWritesOnlyTheCopiedTilesAndUndoesInOneStep)
{
    Build();
    qvtest::CUIFixture ui;
    auto* editor = new CQvEObjectEditor;
    CQvEObjectEditor::ClearClipboard();
    for (int32_t c = 2; c <= 6; ++c)
        for (int32_t r = 2; r <= 6; ++r)
            Set(c, r, Floor(0.0f, (c >= 3 && c <= 5 && r >= 3 && r <= 5) ? 1 : 2));
    m_pFloor->ReInit();
    const std::vector<uint32_t> before = Words();
    Select({{3, 3}, {4, 3}, {5, 3}, {3, 4}, {4, 4}, {5, 4}, {3, 5}, {4, 5}, {5, 5}});
    editor->m_arrSelection.Append(m_pFloor);
    editor->CopySelectionToClipboard();
    // The anchor is the 5 x 5 block's middle, (4, 0, 4): four tiles east, clamped to three by the ring.
    ASSERT_TRUE(editor->PasteClipboardAt(CQvEVector3(8.2f, 0.0f, 4.0f)));
    for (int32_t c = 6; c <= 8; ++c)
        EXPECT_EQ(Tile(c, 4).Texture(), 1u) << c;
    EXPECT_EQ(Tile(9, 4).Texture(), 0u) << "the ring of the block keeps the destination's tiles";
    EXPECT_EQ(Tile(5, 4).Texture(), 1u);
    CQvEObjectEditor::Undo();
    EXPECT_EQ(Words(), before);
    delete editor;
    CQvEObjectEditor::ClearClipboard();
}

TEST_F(QvEFloorEditTest, PastedObjectsTakeUniqueNamesAndASingleInstanceKeepsItsObject)
{
    Build();
    qvtest::CUIFixture ui;
    auto* editor = new CQvEObjectEditor;
    CQvEObjectEditor::ClearClipboard();
    CQvEObjectEditorCommandAdd::s_pfnNow = [] { return std::time_t(1766102400); }; // 2025-12-19 00:00:00 UTC
    // A unique-name type: the copy is named after its type, the time and its place in the copy.
    CQvEGenericObject* rock = m_pScene->FindObject("rock", CQvEWallStyle::s_iType);
    ASSERT_TRUE(rock);
    editor->m_arrSelection.Append(rock);
    editor->CopySelectionToClipboard();
    ASSERT_TRUE(editor->PasteClipboardAt(CQvEVector3(0.0f, 0.0f, 0.0f)));
    const TQvEDArray<CQvEGenericObject*>* styles = m_pScene->GetObjects(CQvEWallStyle::s_iType);
    ASSERT_EQ(styles->count, 3u);
    const std::string first = (*styles)[2]->GetName().c_str();
    EXPECT_EQ(first.rfind("WALL_STYLE_251219000000_", 0), 0u) << first;
    ASSERT_TRUE(editor->PasteClipboardAt(CQvEVector3(0.0f, 0.0f, 0.0f)));
    EXPECT_NE((*styles)[3]->GetName().c_str(), first) << "the paste counter goes up";
    CQvEObjectEditor::Undo();
    CQvEObjectEditor::Undo();
    EXPECT_EQ(m_pScene->GetObjects(CQvEWallStyle::s_iType)->count, 2u);

    // A single-instance type already in the scene: the paste and its undo leave that object as it is.
    auto* params = static_cast<CQvEFloorParams*>(m_pScene->CreateObject(CQvEFloorParams::s_iType));
    ASSERT_TRUE(params);
    params->m_iFloorOil = 7;
    editor->m_arrSelection.SetCount(0);
    editor->m_arrSelection.Append(params);
    editor->CopySelectionToClipboard();
    params->m_iFloorOil = 9;
    editor->PasteClipboardAt(CQvEVector3(0.0f, 0.0f, 0.0f));
    CQvEObjectEditor::Undo();
    const TQvEDArray<CQvEGenericObject*>* all = m_pScene->GetObjects(CQvEFloorParams::s_iType);
    ASSERT_EQ(all->count, 1u);
    EXPECT_EQ((*all)[0], params);
    EXPECT_EQ(params->m_iFloorOil, 9);
    delete editor;
    CQvEObjectEditor::ClearClipboard();
    CQvEObjectEditorCommandAdd::s_pfnNow = [] { return std::time(nullptr); };
}

TEST_F(QvEFloorEditTest, TheBrushKeysEditTheSelectionButNotWhileTypingInAField)
{
    Build();
    qvtest::CUIFixture ui;
    plat::CScriptedInput input;
    int window = 0;
    plat::SetInputSystem(&input);
    input.SetForegroundWindow(&window);
    input.SetFocusWindow(&window);
    ASSERT_EQ(g_pInputEngine->Init(nullptr, &window, false), S_OK);
    auto press = [&](BYTE key) {
        input.SetKey(key, true);
        g_pInputEngine->FrameMove(1.0f / 60.0f);
        m_pFloor->EditorFrameMove(1.0f / 60.0f);
        input.SetKey(key, false);
        g_pInputEngine->FrameMove(1.0f / 60.0f);
        m_pFloor->EditorFrameMove(1.0f / 60.0f);
    };
    Select({{5, 5}});
    press(0x4E); // numpad +
    EXPECT_EQ(Tile(5, 5).HeightCode(), 129u);
    press(0xD3); // Delete
    EXPECT_FALSE(Tile(5, 5).HasFloor());
    press(0x9C); // numpad Enter
    EXPECT_TRUE(Tile(5, 5).HasFloor());
    // A text field with the focus takes the keys.
    auto* field = new CQvEUIInputText(0.0f, 0.0f, 100.0f, 20.0f, "");
    ui.m_tUI.AddElement(field);
    ui.m_tUI.SetFocusElement(field);
    press(0x4E);
    EXPECT_EQ(Tile(5, 5).HeightCode(), 128u);
    g_pInputEngine->Shutdown();
    plat::SetInputSystem(nullptr);
}

TEST_F(QvEFloorEditTest, PastedReferencesFollowTheCopiesAndInterfaceElementsTakeCopyNames)
{
    Build();
    qvtest::CUIFixture ui;
    auto* editor = new CQvEObjectEditor;
    CQvEObjectEditor::ClearClipboard();
    CQvEObjectEditorCommandAdd::s_pfnNow = [] { return std::time_t(1766102400); };
    // A tutorial whose condition names the style "rock": copied together, the copy names the style's copy.
    auto* tutorial = static_cast<CQvETutorial*>(m_pScene->CreateObject(CQvETutorial::s_iType));
    tutorial->SetName("lesson");
    auto* remove = new CQvETutorial::ConditionRemoveObject();
    remove->m_Name = "rock";
    tutorial->m_arrSteps.AddNew()->m_arrConditions.Append(remove);
    CQvEGenericObject* rock = m_pScene->FindObject("rock", CQvEWallStyle::s_iType);
    ASSERT_TRUE(rock);
    editor->m_arrSelection.Append(tutorial);
    editor->m_arrSelection.Append(rock);
    editor->CopySelectionToClipboard();
    ASSERT_TRUE(editor->PasteClipboardAt(CQvEVector3(0.0f, 0.0f, 0.0f)));
    const TQvEDArray<CQvEGenericObject*>* tutorials = m_pScene->GetObjects(CQvETutorial::s_iType);
    ASSERT_EQ(tutorials->count, 2u);
    auto* pasted = static_cast<CQvETutorial*>((*tutorials)[1]);
    ASSERT_EQ(pasted->m_arrSteps.count, 1u);
    ASSERT_EQ(pasted->m_arrSteps[0].m_arrConditions.count, 1u);
    auto* followed = dynamic_cast<CQvETutorial::ConditionRemoveObject*>(pasted->m_arrSteps[0].m_arrConditions[0]);
    ASSERT_TRUE(followed);
    const std::string copyName = (*m_pScene->GetObjects(CQvEWallStyle::s_iType))[2]->GetName().c_str();
    EXPECT_EQ(copyName.rfind("WALL_STYLE_251219000000_", 0), 0u) << copyName;
    EXPECT_EQ(copyName.substr(copyName.size() - 2), "_1") << "its place in the copy";
    EXPECT_EQ(followed->m_Name.c_str(), copyName);

    // An interface element named "button" pastes as "button-copy001".
    const int type = CQvEScene::FindTypeByName("UI_ELEMENT");
    ASSERT_GE(type, 0);
    CQvEGenericObject* button = m_pScene->CreateObject(type);
    ASSERT_TRUE(button) << type;
    CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type);
    CQvEPropertyInstance* field = nullptr;
    ASSERT_TRUE(desc->FindField("name", &field));
    *reinterpret_cast<CQvEString*>(reinterpret_cast<char*>(button) + field->m_iOffset) = "button";
    editor->m_arrSelection.SetCount(0);
    editor->m_arrSelection.Append(button);
    editor->CopySelectionToClipboard();
    ASSERT_TRUE(editor->PasteClipboardAt(CQvEVector3(0.0f, 0.0f, 0.0f)));
    const TQvEDArray<CQvEGenericObject*>* elements = m_pScene->GetObjects(type);
    ASSERT_EQ(elements->count, 2u);
    EXPECT_STREQ(reinterpret_cast<CQvEString*>(reinterpret_cast<char*>((*elements)[1]) + field->m_iOffset)->c_str(),
                 "button-copy001");
    delete editor;
    CQvEObjectEditor::ClearClipboard();
    CQvEObjectEditorCommandAdd::s_pfnNow = [] { return std::time(nullptr); };
}
