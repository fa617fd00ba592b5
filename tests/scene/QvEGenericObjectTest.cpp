#include "reflection/QvEGenericObject.h"

#include <gtest/gtest.h>

#include "core/QvETranslate.h"
#include "core/files/QvEZip.h"
#include "reflection/QvEObjectHandle.h"
#include "reflection/TestTypes.h"
#include "scene/QvE3DObject.h"
#include "scene/QvEScene.h"
#include "scene/SceneTestSupport.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"

#include <filesystem>
#include <string>

namespace {

class QvEGenericObjectTest : public SceneStateTest
{
protected:
    void SetUp() override
    {
        SceneStateTest::SetUp();
        m_iPlain = RegisterTestType("TESTOBJ", 0, []() -> CQvEGenericObject* { return new CQvEGenericObject; });
        m_iSolid = RegisterTestType("SOLID", 0, []() -> CQvEGenericObject* { return new CQvE3DObject; });
    }
    void TearDown() override
    {
        CQvEObjectDesc::DestroyTypes();
        CQvEProperty::DestroyOwned();
        CQvETranslateTable::Get().Clear();
        SceneStateTest::TearDown();
    }
    int m_iPlain = -1;
    int m_iSolid = -1;
};

TEST_F(QvEGenericObjectTest, NamesShareAKeyByCaseAndByTheirLast32Characters)
{
    CQvEScene scene;
    CQvEGenericObject* lamp = scene.CreateObject(m_iPlain);
    CQvEGenericObject* other = scene.CreateObject(m_iPlain);
    lamp->SetName("Lamp");
    other->SetName("LAMP");
    EXPECT_EQ(scene.FindByNameKey(m_iPlain, "lamp"), lamp);
    EXPECT_EQ(other->GetName(), "LAMP");

    const std::string tail = "abcdefghijklmnopqrstuvwxyz012345";
    lamp->SetName(("first_" + tail).c_str());
    EXPECT_EQ(scene.FindByNameKey(m_iPlain, "lamp"), nullptr);
    other->SetName(("second_" + tail).c_str());
    EXPECT_EQ(scene.FindByNameKey(m_iPlain, ("x" + tail).c_str()), lamp);
    EXPECT_EQ(CQvEScene::MakeNameKey(("first_" + tail).c_str()), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");

    // A dying object leaves its list, its name map and its weak handles.
    CQvEObjectHandle handle(lamp, &lamp->m_iRefCount);
    EXPECT_EQ(handle.Get(), lamp);
    delete lamp;
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(scene.FindByNameKey(m_iPlain, tail.c_str()), nullptr);
    ASSERT_EQ(scene.GetObjects(m_iPlain)->count, 1u);
    EXPECT_EQ((*scene.GetObjects(m_iPlain))[0], other);
}

TEST_F(QvEGenericObjectTest, IdsGrowAndTypeNamesTranslate)
{
    CQvEScene scene;
    CQvEGenericObject* a = scene.CreateObject(m_iPlain);
    CQvEGenericObject* b = scene.CreateObject(m_iSolid);
    EXPECT_GT(b->m_iId, a->m_iId);
    EXPECT_EQ(b->Get3DObject(), static_cast<CQvE3DObject*>(b));
    EXPECT_EQ(a->Get3DObject(), nullptr);
    CQvETranslateTable::Get().Insert("OBJNAME_SOLID", "Solid object");
    CQvEString text;
    b->GetTypeDisplayName(text);
    EXPECT_EQ(text, "Solid object");
    CQvEString path;
    a->SetName("crate");
    a->GetObjectFilePath(path);
    EXPECT_EQ(path, "TESTOBJs\\crate.qobj");
}

TEST_F(QvEGenericObjectTest, ContainerFilesSceneObjectsAndForgetsTheDead)
{
    CTraceCapture trace;
    CQvEScene scene;
    scene.CreateObject(m_iPlain);
    CQvE3DObject* solid = scene.CreateObject(m_iSolid)->Get3DObject();
    solid->SetPosition(CQvEVector3(5, 0, 5));
    scene.m_tContainer.Init(CQvEBox(CQvEVector3(0, 0, 0), CQvEVector3(10, 10, 10)), 100.0f);
    EXPECT_EQ(scene.m_tContainer.m_arrNonSpatial.count, 1u);
    ASSERT_EQ(scene.m_tContainer.m_arrCells[0].m_arrObjects.count, 1u);
    delete solid;
    EXPECT_EQ(scene.m_tContainer.m_arrCells[0].m_arrObjects.count, 0u);
}

TEST_F(QvEGenericObjectTest, ObjectFilesAreWrittenFromDiskOnly)
{
    CQvEScene scene;
    CQvEGenericObject* crate = scene.CreateObject(m_iPlain);
    crate->SetName("crate");
    crate->m_bModified = 1;
    {
        CPackageFixture fixture(QVZIP_DISK_FIRST);
        std::filesystem::create_directories(fixture.Dir().Host("testobjs"));
        EXPECT_TRUE(crate->SaveToFile());
        EXPECT_EQ(crate->m_bModified, 0);
        const std::string text = fixture.Dir().Read("testobjs/crate.qobj");
        EXPECT_EQ(text, "TESTOBJ \n{\n\tstring name \"crate\"\n}");

        // A name that would leave the type's folder is refused.
        CTraceCapture trace;
        crate->SetName("..\\escape");
        crate->m_bModified = 1;
        EXPECT_FALSE(crate->SaveToFile());
        EXPECT_EQ(crate->m_bModified, 1);
        EXPECT_TRUE(trace.Contains("#\xA1[Engine] Imposible escribir 'TESTOBJs\\..\\escape.qobj'."));
        EXPECT_FALSE(std::filesystem::exists(fixture.Dir().Host("escape.qobj")));
    }
    {
        CPackageFixture fixture(QVZIP_PACKAGES_ONLY);
        std::filesystem::create_directories(fixture.Dir().Host("testobjs"));
        crate->SetName("crate");
        EXPECT_FALSE(crate->SaveToFile());
        EXPECT_FALSE(std::filesystem::exists(fixture.Dir().Host("testobjs/crate.qobj")));
    }
}

} // namespace
