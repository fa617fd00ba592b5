#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>

#include "scene/QvEScene.h"
#include "scene/SceneFixture.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"

namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

class CTestJukebox : public CQvEGenericObject
{
public:
    float m_fVolume = 0.0f;
};

class QvESceneFileTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        m_iProp = RegisterPropType("PROP", 0);
        m_iBlock = RegisterBlockType("BLOCK", 0);
        m_iUnique = RegisterPropType("UNIQ", 0x2);
        m_iKept = RegisterPropType("KEPT", 0x2000);
        m_iResource = RegisterPropType("RES", 0x1);
        m_iHidden = RegisterPropType("HIDDEN", 0x10);
        m_iJukebox = RegisterSceneType("JUKEBOX", 0x22822, []() -> CQvEGenericObject* { return new CTestJukebox; });
        float half = 0.5f;
        CQvEObjectDesc::GetType(m_iJukebox)
            ->AddMember("volume", 0, offsetof(CTestJukebox, m_fVolume), CQvEPropertyFloat::Instance(), &half);
        m_iShadowMap = RegisterBlockType("SHADOW_MAP_OBJECT", 0x1012);
        g_tSceneCommon.m_arrSpecialTypes.Append(static_cast<uint32_t>(m_iShadowMap));
    }

    // The names of a type's objects, in list order.
    static std::string Names(CQvEScene& scene, int type)
    {
        std::string names;
        const TQvEDArray<CQvEGenericObject*>* list = scene.GetObjects(type);
        for (uint32_t i = 0; list && i < list->count; ++i)
            names += std::string(names.empty() ? "" : ",") + (*list)[i]->GetName().c_str();
        return names;
    }

    int m_iProp = -1, m_iBlock = -1, m_iUnique = -1, m_iKept = -1, m_iResource = -1, m_iHidden = -1;
    int m_iJukebox = -1, m_iShadowMap = -1;
};

#pragma GCC diagnostic pop

// One line per object: the upper-case type name, a blank, the block at
// indentation 0 and a line end; types in registry order, objects in list
// order; resources, unwritten, persistent and unsaved objects left out.
const char kWritten[] = "PROP \n{\n\tstring name \"crate\"\n\tfloat weight 2.00000000\n}\n"
                        "PROP \n{\n\tstring name \"box\"\n\tfloat weight 0.50000000\n}\n"
                        "BLOCK \n{\n\tstring name \"wall\"\n\tvector3 pos { 1.00000000 2.00000000 -3.50000000 }\n}\n";

TEST_F(QvESceneFileTest, AWrittenSceneReadsBackToTheSameObjectsAndText)
{
    CPackageFixture fixture;
    CQvEScene scene;
    CTestProp* crate = static_cast<CTestProp*>(scene.CreateObject(m_iProp));
    crate->SetName("crate");
    crate->m_fWeight = 2.0f;
    CTestProp* unsaved = static_cast<CTestProp*>(scene.CreateObject(m_iProp));
    unsaved->SetName("unsaved");
    unsaved->m_uFlags &= ~CQvEGenericObject::FLAG_SAVED;
    CTestProp* box = static_cast<CTestProp*>(scene.CreateObject(m_iProp));
    box->SetName("box");
    box->m_fWeight = 0.5f;
    CTestBlock* wall = static_cast<CTestBlock*>(scene.CreateObject(m_iBlock));
    wall->SetName("wall");
    wall->Place(CQvEVector3(1.0f, 2.0f, -3.5f));
    scene.CreateObject(m_iResource)->SetName("res");
    scene.CreateObject(m_iHidden)->SetName("hidden");
    scene.CreateObject(m_iKept)->SetName("kept");

    ASSERT_TRUE(scene.Write("out.qet"));
    EXPECT_EQ(fixture.Dir().Read("out.qet"), kWritten);

    const std::set<CQvEGenericObject*> before = {crate, unsaved, box};
    ASSERT_TRUE(scene.Read("out.qet"));
    EXPECT_EQ(Names(scene, m_iProp), "crate,box");
    EXPECT_EQ(Names(scene, m_iBlock), "wall");
    // Objects of the first life are reused through the free pool.
    for (CQvEGenericObject* object : *scene.GetObjects(m_iProp))
        EXPECT_EQ(before.count(object), 1u);
    const CQvE3DObject* read = (*scene.GetObjects(m_iBlock))[0]->Get3DObject();
    EXPECT_EQ(const_cast<CQvE3DObject*>(read)->GetWorldPosition(), CQvEVector3(1.0f, 2.0f, -3.5f));
    // Resources stay; the first read also recycles persistent objects.
    EXPECT_EQ(Names(scene, m_iResource), "res");
    EXPECT_EQ(Names(scene, m_iKept), "");
    EXPECT_EQ(scene.m_sFileName, "out.qet");

    // Written again without a path: to the file read, the same text.
    std::filesystem::remove(fixture.Dir().Host("out.qet"));
    ASSERT_TRUE(scene.Write(nullptr));
    EXPECT_EQ(fixture.Dir().Read("out.qet"), kWritten);
}

TEST_F(QvESceneFileTest, FaultyDescriptorsAreReportedAndTheSceneStaysWhole)
{
    CPackageFixture fixture;
    fixture.Dir().Write("scene.qet", "// every kind of trouble\n"
                                     "prop { name \"crate\" weight 2 }\n"
                                     "MYSTERY { name \"x\" { inner { } } }\n"
                                     "Uniq { name \"first\" }\n"
                                     "UNIQ { name \"second\" }\n"
                                     "BLOCK { name \"wall\" pos { 1 oops 3 } weight }\n"
                                     "PROP { name \"after\" }\n");
    CTraceCapture trace;
    CQvEScene scene;
    ASSERT_TRUE(scene.Read("scene.qet"));
    EXPECT_TRUE(trace.Contains("#\xA1[Engine] En 'scene.qet' tipo de objeto 'MYSTERY' no reconocido."));
    EXPECT_TRUE(trace.Contains("#\xA1[Engine] En 'scene.qet' hay m\xE1s de un objeto del tipo \xFAnico 'UNIQ'."));
    EXPECT_TRUE(trace.Contains("#\xA1[CQvEScene] Fichero 'Common.qet' no encontrado."));
    // The property reader names the file and line of a damaged value.
    EXPECT_TRUE(
        trace.Contains("#\xA1[Engine] En el fichero 'scene.qet':6 se esperaba un n\xFAmero y se ha encontrado 'oops'"));
    EXPECT_EQ(Names(scene, m_iProp), "crate,after");
    EXPECT_EQ(Names(scene, m_iUnique), "first,second");
    EXPECT_EQ(Names(scene, m_iBlock), "wall");
    EXPECT_EQ(static_cast<CTestProp*>((*scene.GetObjects(m_iProp))[0])->m_fWeight, 2.0f);

    // The jukebox at full volume and the shadow map object are always there.
    ASSERT_EQ(scene.GetObjects(m_iJukebox)->count, 1u);
    EXPECT_EQ(static_cast<CTestJukebox*>((*scene.GetObjects(m_iJukebox))[0])->m_fVolume, 1.0f);
    ASSERT_EQ(scene.GetObjects(m_iShadowMap)->count, 1u);
    EXPECT_EQ(scene.m_pShadowMapObject, (*scene.GetObjects(m_iShadowMap))[0]);
    EXPECT_EQ(scene.m_arrSpecialObjects.count, 1u);

    // Only an unknown type and its block: an empty scene but for those two.
    fixture.Dir().Write("unknown.qet", "NOTHING { a { b } c }\n");
    ASSERT_TRUE(scene.Read("unknown.qet"));
    EXPECT_EQ(scene.GetObjects(m_iProp)->count, 0u);
    EXPECT_EQ(scene.GetObjects(m_iUnique)->count, 0u);
    EXPECT_EQ(scene.GetObjects(m_iShadowMap)->count, 1u);
    EXPECT_EQ(scene.GetObjects(m_iJukebox)->count, 1u);
}

TEST_F(QvESceneFileTest, AShadowMapObjectInTheFileIsNotDoubled)
{
    CPackageFixture fixture;
    fixture.Dir().Write("scene.qet", "SHADOW_MAP_OBJECT { name \"sun\" }\n");
    CTraceCapture trace;
    CQvEScene scene;
    ASSERT_TRUE(scene.Read("scene.qet"));
    EXPECT_EQ(Names(scene, m_iShadowMap), "sun");
    EXPECT_FALSE(
        trace.Contains("#\xA1[Engine] En 'scene.qet' hay m\xE1s de un objeto del tipo \xFAnico 'SHADOW_MAP_OBJECT'."));
}

TEST_F(QvESceneFileTest, PersistentObjectsComeFromTheCommonFileOnceAndThenStay)
{
    CPackageFixture fixture;
    fixture.Dir().Write("Common.qet", "KEPT { name \"k1\" }\nPROP { name \"ignored\" }\nODD { }\n");
    fixture.Dir().Write("scene.qet", "KEPT { name \"k2\" }\nPROP { name \"p\" }\n");
    CTraceCapture trace;
    CQvEScene scene;
    ASSERT_TRUE(scene.Read("scene.qet"));
    EXPECT_EQ(Names(scene, m_iKept), "k1,k2");
    EXPECT_EQ(Names(scene, m_iProp), "p");
    EXPECT_TRUE(trace.Contains("#\xA1[Engine] En 'Common.qet' tipo de objeto 'ODD' no reconocido."));
    CQvEGenericObject* jukebox = (*scene.GetObjects(m_iJukebox))[0];

    // Later reads keep persistent objects; those in the scene file pile up.
    ASSERT_TRUE(scene.Read("scene.qet"));
    EXPECT_EQ(Names(scene, m_iKept), "k1,k2,k2");
    EXPECT_EQ(Names(scene, m_iProp), "p");
    EXPECT_EQ((*scene.GetObjects(m_iJukebox))[0], jukebox);

    // A missing scene file changes nothing.
    CTraceCapture missing;
    EXPECT_FALSE(scene.Read("nowhere.qet"));
    EXPECT_TRUE(missing.Contains("#\xA1[CQvEScene] Fichero 'nowhere.qet' no encontrado."));
    EXPECT_EQ(Names(scene, m_iProp), "p");
    EXPECT_EQ(scene.m_sFileName, "scene.qet");
}

// What the file held is written back, also of the types the writer otherwise leaves out (the start scene's
// lights and console); objects of those types made at run time, and the common file's, are not.
TEST_F(QvESceneFileTest, ObjectsTheFileHeldAreWrittenBackWhateverTheirType)
{
    CPackageFixture fixture;
    fixture.Dir().Write("Common.qet", "KEPT { name \"common\" }\n");
    fixture.Dir().Write("scene.qet", "HIDDEN { name \"sun\" }\nKEPT { name \"console\" }\nPROP { name \"p\" }\n");
    CQvEScene scene;
    ASSERT_TRUE(scene.Read("scene.qet"));
    ASSERT_EQ(Names(scene, m_iKept), "common,console");
    scene.CreateObject(m_iHidden)->SetName("made");
    scene.CreateObject(m_iKept)->SetName("made_kept");
    ASSERT_TRUE(scene.Write(nullptr));
    const std::string written = fixture.Dir().Read("scene.qet");
    for (const char* kept : {"\"sun\"", "\"console\"", "\"p\""})
        EXPECT_NE(written.find(kept), std::string::npos) << kept << " in\n" << written;
    for (const char* left : {"\"made\"", "\"made_kept\"", "\"common\""})
        EXPECT_EQ(written.find(left), std::string::npos) << left << " in\n" << written;

    // Read again, the scene holds what the file held and none of what was made.
    ASSERT_TRUE(scene.Read("scene.qet"));
    EXPECT_EQ(Names(scene, m_iHidden), "sun");
    EXPECT_EQ(Names(scene, m_iProp), "p");

    // Another level read over it keeps the persistent console, which that level's save leaves out: it was the
    // first file's.
    fixture.Dir().Write("level.qet", "PROP { name \"q\" }\n");
    ASSERT_TRUE(scene.Read("level.qet"));
    ASSERT_NE(Names(scene, m_iKept).find("console"), std::string::npos);
    ASSERT_TRUE(scene.Write(nullptr));
    const std::string level = fixture.Dir().Read("level.qet");
    EXPECT_NE(level.find("\"q\""), std::string::npos) << level;
    EXPECT_EQ(level.find("\"console\""), std::string::npos) << level;
}

TEST_F(QvESceneFileTest, ObjectListsAddOneTypeToTheSharedLists)
{
    CPackageFixture fixture;
    fixture.Dir().Write("contexts.txt", "RES { name \"a\" weight 3 }\nPROP { name \"no\" }\nres { name \"b\" }\n");
    g_tSceneCommon.ReadObjectList("contexts.txt", m_iResource);
    g_tSceneCommon.ReadObjectList("missing.txt", m_iResource);
    CQvEObjectList* list = g_tSceneCommon.GetList(m_iResource);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->m_arrObjects.count, 2u);
    EXPECT_EQ(list->m_arrObjects[0]->GetName(), "a");
    EXPECT_EQ(list->m_arrObjects[0]->m_iRefCount, -1);
    EXPECT_LT(list->m_arrObjects[0]->m_iId, list->m_arrObjects[1]->m_iId);
    EXPECT_EQ(g_tSceneCommon.GetList(m_iProp)->m_arrObjects.count, 0u);
}

TEST_F(QvESceneFileTest, AnUnwritableFileIsReportedAndLeavesNothing)
{
    CPackageFixture fixture;
    CQvEScene scene;
    CTraceCapture trace;
    EXPECT_FALSE(scene.Write("no_such_folder\\out.qet"));
    EXPECT_TRUE(trace.Contains("#\xA1[CQvEScene] Imposible escribir 'no_such_folder\\out.qet'."));
}

} // namespace
