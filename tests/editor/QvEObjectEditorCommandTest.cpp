// The object editor's commands on a scene of toy types, and the process-wide
// undo stack that owns them: discarding the redo tail, merging, undo and
// redo by (type, index), and the single-instance case.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "editor/QvEObjectEditor.h"
#include "editor/QvEObjectEditorCommand.h"
#include "scene/QvEScene.h"
#include "scene/SceneFixture.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

namespace {

// A 3-D object with an initial position field, as the editor's placed objects have.
class CTestPlaced : public CTestBlock
{
public:
    CQvEVector3 m_vInitial{0.0f, 0.0f, 0.0f};
};

// A command that only counts what is done to it.
class CCountingCommand : public CQvEObjectEditorCommand
{
public:
    explicit CCountingCommand(int* deleted, bool merges = false) : m_pDeleted(deleted), m_bMerges(merges) {}
    ~CCountingCommand() override { ++*m_pDeleted; }
    void Redo() override { ++m_iRedos; }
    void Undo() override { ++m_iUndos; }
    bool CanMerge(CQvEObjectEditorCommand*) override { return m_bMerges; }
    void Merge(CQvEObjectEditorCommand*) override { ++m_iMerges; }

    int* m_pDeleted;
    bool m_bMerges;
    int m_iRedos = 0, m_iUndos = 0, m_iMerges = 0;
};

class QvEObjectEditorCommandTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        m_iProp = RegisterPropType("PROP", 0);
        m_iSingle = RegisterPropType("SKY", 2);
        m_iPlaced = RegisterSceneType("TREE", 0, []() -> CQvEGenericObject* { return new CTestPlaced; });
        CQvEObjectDesc::GetType(m_iPlaced)->AddMember("pos_initial", 0, offsetof(CTestPlaced, m_vInitial),
                                                      CQvEPropertyVector3::Instance());
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
    }
    void TearDown() override
    {
        CQvEObjectEditor::ClearCommands();
        CQvEObjectEditorCommandAdd::s_pfnNow = [] { return std::time(nullptr); };
        m_pScene.reset();
        CQvEScene::s_pCurrent = nullptr;
        SceneFixture::TearDown();
    }

    CTestProp* Prop(uint32_t index) const { return static_cast<CTestProp*>((*m_pScene->GetObjects(m_iProp))[index]); }
    uint32_t Count(int type) const
    {
        const TQvEDArray<CQvEGenericObject*>* list = m_pScene->GetObjects(type);
        return list ? list->count : 0;
    }
    // A Modify of the prop at the index that sets one field of its after state, applied and pushed.
    CQvEObjectEditorCommandModify* PushEdit(uint32_t index, const char* field, float weight, const char* name = "")
    {
        auto* modify = new CQvEObjectEditorCommandModify(Prop(index));
        const int at = CQvEObjectDesc::GetType(m_iProp)->FindFieldIndex(field);
        CQvEPropertyValue& value = modify->m_tAfter.m_tValues.GetChild(static_cast<uint32_t>(at));
        if (std::string(field) == "weight")
            value.SetFloat(weight);
        else
            value.SetText(name);
        modify->Redo();
        CQvEObjectEditor::AddCommand(modify);
        return modify;
    }

    int m_iProp = -1, m_iSingle = -1, m_iPlaced = -1;
    std::unique_ptr<CQvEScene> m_pScene;
};

} // namespace

TEST_F(QvEObjectEditorCommandTest, PushingAfterAnUndoDiscardsTheUndoneTail)
{
    int deleted = 0;
    auto* a = new CCountingCommand(&deleted);
    auto* b = new CCountingCommand(&deleted);
    CQvEObjectEditor::AddCommand(a);
    CQvEObjectEditor::AddCommand(b);
    EXPECT_EQ(a->m_iRedos, 0) << "a pushed command is already in effect";
    CQvEObjectEditor::Undo();
    EXPECT_EQ(b->m_iUndos, 1);
    EXPECT_EQ(CQvEObjectEditor::s_uCommandPos, 1u);
    auto* c = new CCountingCommand(&deleted);
    CQvEObjectEditor::AddCommand(c);
    EXPECT_EQ(deleted, 1) << "B";
    EXPECT_EQ(CQvEObjectEditor::s_arrCommands.count, 2u);
    EXPECT_EQ(CQvEObjectEditor::s_uCommandPos, 2u);
    EXPECT_TRUE(CQvEObjectEditor::IsLastCommand(c));
    // Redo at the end and undo at the start do nothing.
    CQvEObjectEditor::Redo();
    EXPECT_EQ(c->m_iRedos, 0);
    CQvEObjectEditor::Undo();
    CQvEObjectEditor::Undo();
    CQvEObjectEditor::Undo();
    EXPECT_EQ(a->m_iUndos, 1);
    EXPECT_EQ(CQvEObjectEditor::s_uCommandPos, 0u);
    // An undone last command is still the last one.
    EXPECT_TRUE(CQvEObjectEditor::IsLastCommand(c));
    CQvEObjectEditor::Redo();
    EXPECT_EQ(a->m_iRedos, 1);
    // The last command decides: A does not merge, so the next is appended; the one after folds into that.
    auto* merging = new CCountingCommand(&deleted, true);
    auto* d = new CCountingCommand(&deleted, true);
    CQvEObjectEditor::AddCommand(merging);
    EXPECT_EQ(deleted, 2) << "C dropped from the tail";
    CQvEObjectEditor::AddCommand(d);
    EXPECT_EQ(deleted, 3) << "D merged and deleted";
    EXPECT_EQ(merging->m_iMerges, 1);
    EXPECT_EQ(CQvEObjectEditor::s_arrCommands.count, 2u);
    EXPECT_EQ(CQvEObjectEditor::s_uCommandPos, 2u);
    EXPECT_TRUE(CQvEObjectEditor::IsLastCommand(merging));
    CQvEObjectEditor::ClearCommands();
    EXPECT_EQ(deleted, 5);
    EXPECT_TRUE(CQvEObjectEditor::IsLastCommand(nullptr));
    EXPECT_EQ(CQvEObjectEditor::s_uCommandPos, 0u);
}

TEST_F(QvEObjectEditorCommandTest, EditsOfTheSameFieldsMergeOthersAppend)
{
    m_pScene->CreateObject(m_iProp);
    Prop(0)->m_fWeight = 1.0f;
    CQvEObjectEditorCommandModify* first = PushEdit(0, "weight", 2.0f);
    PushEdit(0, "weight", 3.0f);
    EXPECT_EQ(CQvEObjectEditor::s_arrCommands.count, 1u);
    EXPECT_TRUE(CQvEObjectEditor::IsLastCommand(first)) << "the first edit kept, the second folded into it";
    EXPECT_FLOAT_EQ(Prop(0)->m_fWeight, 3.0f);
    // Another field of the same object: appended.
    PushEdit(0, "name", 0.0f, "roble");
    EXPECT_EQ(CQvEObjectEditor::s_arrCommands.count, 2u);
    EXPECT_STREQ(Prop(0)->m_Name.c_str(), "roble");
    CQvEObjectEditor::Undo();
    EXPECT_STREQ(Prop(0)->m_Name.c_str(), "");
    // One undo takes back the whole gesture.
    CQvEObjectEditor::Undo();
    EXPECT_FLOAT_EQ(Prop(0)->m_fWeight, 1.0f);
    CQvEObjectEditor::Redo();
    EXPECT_FLOAT_EQ(Prop(0)->m_fWeight, 3.0f);
    EXPECT_TRUE(Prop(0)->m_bModified);

    // An open group pushed on top of a Modify: each change of the gesture lands in the group's one Modify.
    CQvEObjectEditor::ClearCommands();
    PushEdit(0, "weight", 4.0f);
    auto* group = new CQvEObjectEditorCommandMultiple;
    CQvEObjectEditor::AddCommand(group);
    ASSERT_TRUE(CQvEObjectEditor::IsLastCommand(group));
    EXPECT_EQ(CQvEObjectEditor::s_arrCommands.count, 2u);
    CQvEObjectEditorCommandModify* modify = group->GetModify(Prop(0));
    for (float w : {5.0f, 6.0f})
    {
        Prop(0)->m_fWeight = w;
        CQvEObjectState::Capture(modify->m_tAfter, Prop(0), false);
        EXPECT_EQ(group->GetModify(Prop(0)), modify);
    }
    EXPECT_EQ(group->LastModify(), modify);
    CQvEObjectEditor::Undo();
    EXPECT_FLOAT_EQ(Prop(0)->m_fWeight, 4.0f);
    CQvEObjectEditor::Redo();
    EXPECT_FLOAT_EQ(Prop(0)->m_fWeight, 6.0f);
    // Two empty groups merge: the pushed one is deleted.
    CQvEObjectEditor::AddCommand(new CQvEObjectEditorCommandMultiple);
    EXPECT_EQ(CQvEObjectEditor::s_arrCommands.count, 3u);
    CQvEObjectEditor::AddCommand(new CQvEObjectEditorCommandMultiple);
    EXPECT_EQ(CQvEObjectEditor::s_arrCommands.count, 3u);
}

TEST_F(QvEObjectEditorCommandTest, AFieldKeptOutOfUndoKeepsItsValueThroughUndoAndRedo)
{
    const int type = RegisterSceneType("LAMP", 0, []() -> CQvEGenericObject* { return new CTestProp; });
    const float weight = 0.5f;
    CQvEObjectDesc::GetType(type)->AddMember("weight", CQvEPropertyInstance::FLAG_NO_UNDO,
                                             offsetof(CTestProp, m_fWeight), CQvEPropertyFloat::Instance(), &weight);
    auto* lamp = static_cast<CTestProp*>(m_pScene->CreateObject(type));
    lamp->m_fWeight = 8.0f;
    auto* modify = new CQvEObjectEditorCommandModify(lamp);
    modify->m_tAfter.m_tValues.GetChild(0).SetText("farol");
    modify->Redo();
    CQvEObjectEditor::AddCommand(modify);
    EXPECT_STREQ(lamp->m_Name.c_str(), "farol");
    CQvEObjectEditor::Undo();
    EXPECT_STREQ(lamp->m_Name.c_str(), "");
    EXPECT_FLOAT_EQ(lamp->m_fWeight, 8.0f) << "not reset to its default";
}

TEST_F(QvEObjectEditorCommandTest, UndoingARemovePutsTheObjectBackAtItsIndex)
{
    for (float w : {1.0f, 2.0f, 3.0f})
        static_cast<CTestProp*>(m_pScene->CreateObject(m_iProp))->m_fWeight = w;
    PushEdit(1, "weight", 9.0f);
    auto* remove = new CQvEObjectEditorCommandRemove(Prop(1));
    EXPECT_EQ(remove->m_iIndex, 1);
    remove->Redo();
    CQvEObjectEditor::AddCommand(remove);
    ASSERT_EQ(Count(m_iProp), 2u);
    EXPECT_FLOAT_EQ(Prop(1)->m_fWeight, 3.0f);
    CQvEObjectEditor::Undo();
    ASSERT_EQ(Count(m_iProp), 3u);
    EXPECT_FLOAT_EQ(Prop(1)->m_fWeight, 9.0f);
    EXPECT_FLOAT_EQ(Prop(2)->m_fWeight, 3.0f);
    // The Modify names (type, 1): it finds the object put back there.
    CQvEObjectEditor::Undo();
    EXPECT_FLOAT_EQ(Prop(1)->m_fWeight, 2.0f);
    CQvEObjectEditor::Redo();
    CQvEObjectEditor::Redo();
    EXPECT_EQ(Count(m_iProp), 2u);
    EXPECT_FLOAT_EQ(Prop(1)->m_fWeight, 3.0f);
}

TEST_F(QvEObjectEditorCommandTest, AddPlacesAndNamesAndItsUndoRemovesOnlyWhatItMade)
{
    CQvEObjectEditorCommandAdd::s_pfnNow = [] { return std::time_t(1394010422); }; // 2014-03-05 09:07:02 UTC
    auto* add = new CQvEObjectEditorCommandAdd(m_iPlaced, CQvEVector3(4.0f, 0.0f, -2.0f));
    add->Redo();
    CQvEObjectEditor::AddCommand(add);
    ASSERT_EQ(Count(m_iPlaced), 1u);
    auto* tree = static_cast<CTestPlaced*>((*m_pScene->GetObjects(m_iPlaced))[0]);
    EXPECT_STREQ(tree->m_Name.c_str(), "TREE_140305090702");
    EXPECT_FLOAT_EQ(tree->m_vInitial.x, 4.0f);
    EXPECT_FLOAT_EQ(tree->GetWorldPosition().z, -2.0f);
    CQvEObjectEditor::Undo();
    EXPECT_EQ(Count(m_iPlaced), 0u);

    // A single-instance type whose object exists: the paste creates nothing, and its undo keeps the old one.
    m_pScene->CreateObject(m_iSingle);
    CQvEGenericObject* sky = (*m_pScene->GetObjects(m_iSingle))[0];
    auto* paste = new CQvEObjectEditorCommandMultiple;
    auto* again = new CQvEObjectEditorCommandAdd(m_iSingle, CQvEVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(again->Create(false), nullptr);
    paste->Add(again);
    CQvEObjectEditor::AddCommand(paste);
    CQvEObjectEditor::Undo();
    ASSERT_EQ(Count(m_iSingle), 1u);
    EXPECT_EQ((*m_pScene->GetObjects(m_iSingle))[0], sky);
}

TEST_F(QvEObjectEditorCommandTest, AnObjectRecordedAfterItsCreationIsUndoneAndRedoneWithItsState)
{
    static_cast<CTestProp*>(m_pScene->CreateObject(m_iProp))->m_fWeight = 1.0f;
    auto* made = static_cast<CTestProp*>(m_pScene->CreateObject(m_iProp));
    made->m_fWeight = 7.0f;
    made->m_Name = "boton";
    CQvEObjectEditor::RecordObjectCreated(m_iProp);
    ASSERT_EQ(CQvEObjectEditor::s_arrCommands.count, 1u);
    EXPECT_EQ(Count(m_iProp), 2u) << "recording applies nothing";
    CQvEObjectEditor::Undo();
    ASSERT_EQ(Count(m_iProp), 1u);
    EXPECT_FLOAT_EQ(Prop(0)->m_fWeight, 1.0f);
    CQvEObjectEditor::Redo();
    ASSERT_EQ(Count(m_iProp), 2u);
    EXPECT_FLOAT_EQ(Prop(1)->m_fWeight, 7.0f);
    EXPECT_STREQ(Prop(1)->m_Name.c_str(), "boton");
}

#pragma GCC diagnostic pop
