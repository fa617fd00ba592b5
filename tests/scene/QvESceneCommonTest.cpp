#include "scene/QvESceneCommon.h"

#include <gtest/gtest.h>

#include "core/InputEngine.h"
#include "platform/input/KeyCodes.h"
#include "platform/input/ScriptedInput.h"
#include "reflection/QvEObjectHandle.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/SceneFixture.h"

namespace {

class QvESceneCommonTest : public SceneFixture
{
};

TEST_F(QvESceneCommonTest, SlowMotionPullsTheScaleDownAtMostHalfAStepAtATime)
{
    struct Case
    {
        const char* what;
        CQvESceneCommon::SlowMo entries[2];
        int count;
        float scales[4];
    };
    // dt 0.125 throughout: durations and delays run out on exact steps.
    const Case cases[] = {
        {"two together", {{0.375f, 0.5f, 0.0f}, {0.375f, 0.2f, 0.0f}}, 2, {0.5f, 0.2f, 0.7f, 1.0f}},
        {"delayed", {{0.25f, 0.5f, 0.25f}, {}}, 1, {1.0f, 0.5f, 1.0f, 1.0f}},
        {"above one", {{0.5f, 1.5f, 0.0f}, {}}, 1, {1.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        CQvESceneCommon& common = g_tSceneCommon;
        common.Clear();
        common.Init();
        // Clear keeps the slow motion: an earlier test's entries must not run into these.
        common.m_arrSlowMo.SetCount(0);
        common.m_fTimeScale = 1.0f;
        for (int i = 0; i < c.count; ++i)
            common.AddSlowMo(c.entries[i].m_fDuration, c.entries[i].m_fFactor, c.entries[i].m_fDelay);
        for (float expected : c.scales)
        {
            common.Update(0.125f);
            EXPECT_FLOAT_EQ(common.m_fTimeScale, expected) << c.what;
        }
        EXPECT_EQ(common.m_arrSlowMo.count, 0u) << c.what;
    }
}

class CTestWindowCreator : public CQvESceneWindowCreator
{
public:
    explicit CTestWindowCreator(int id) : m_iId(id) {}
    void* CreateWindow() override
    {
        // Queuing another window from here must not disturb the queue.
        if (m_iId == 1)
            g_tSceneCommon.QueueWindow(new CTestWindowCreator(3));
        s_iCreated = m_iId;
        return &s_iCreated;
    }
    int m_iId;
    static inline int s_iCreated = 0;
};

TEST_F(QvESceneCommonTest, QueuedWindowsOpenOneAtATimeWhileNoneIsOpen)
{
    static bool s_bOpen = false;
    static int s_iOpened = 0;
    s_bOpen = false;
    s_iOpened = 0;
    g_tSceneHooks.uiHasOpenWindow = []() { return s_bOpen; };
    g_tSceneHooks.uiOpenModal = [](void* window) {
        EXPECT_EQ(window, &CTestWindowCreator::s_iCreated);
        s_bOpen = true;
        ++s_iOpened;
    };
    g_tSceneCommon.Init();
    g_tSceneCommon.QueueWindow(new CTestWindowCreator(1));
    g_tSceneCommon.QueueWindow(new CTestWindowCreator(2));
    g_tSceneCommon.Update(0.1f);
    EXPECT_EQ(CTestWindowCreator::s_iCreated, 1);
    g_tSceneCommon.Update(0.1f);
    EXPECT_EQ(s_iOpened, 1);
    s_bOpen = false;
    g_tSceneCommon.Update(0.1f);
    EXPECT_EQ(CTestWindowCreator::s_iCreated, 2);
    s_bOpen = false;
    g_tSceneCommon.Update(0.1f);
    EXPECT_EQ(CTestWindowCreator::s_iCreated, 3);
    EXPECT_EQ(s_iOpened, 3);
    EXPECT_EQ(g_tSceneCommon.m_arrWindowCreators.count, 0u);

    // Without a user interface, windows wait (and are deleted with the rest).
    g_tSceneHooks.uiOpenModal = nullptr;
    g_tSceneCommon.QueueWindow(new CTestWindowCreator(4));
    g_tSceneCommon.Update(0.1f);
    EXPECT_EQ(g_tSceneCommon.m_arrWindowCreators.count, 1u);
}

TEST_F(QvESceneCommonTest, WithoutTheEditorTheCameraFollowsTheCommonLookAt)
{
    CQvERenderContext context;
    CQvECamera camera;
    context.SetCamera(&camera);
    g_tSceneCommon.Init();
    g_tSceneCommon.m_tShake.Reset();
    g_tSceneCommon.m_vEye = CQvEVector3(1.0f, 2.0f, 3.0f);
    g_tSceneCommon.m_vTarget = CQvEVector3(1.0f, 2.0f, 13.0f);
    g_tSceneCommon.m_vUp = CQvEVector3(0.0f, 3.0f, 0.0f);
    g_tSceneCommon.m_vMouseDelta = CQvEVector3(5.0f, 0.0f, 0.0f);
    g_tSceneCommon.FrameMove(1.0f / 60.0f);
    EXPECT_FALSE(g_tSceneCommon.m_bEngaged);
    EXPECT_EQ(camera.GetWorldPosition(), CQvEVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(camera.GetTarget(), CQvEVector3(1.0f, 2.0f, 13.0f));
    EXPECT_EQ(camera.GetUp(), CQvEVector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(g_tSceneCommon.m_vMouseDelta, CQvEVector3(0.0f, 0.0f, 0.0f));

    // A shake moves the target sideways, scaled by a tenth of the distance.
    g_tSceneCommon.m_tShake.Start(1.0f, 0.0f);
    g_tSceneCommon.FrameMove(1.0f / 60.0f);
    EXPECT_NE(camera.GetTarget().x, 1.0f);

    // With the editor open, pointer movement engages the free camera.
    g_tSceneCommon.m_tShake.Reset();
    g_tSceneHooks.editorIsOpen = []() { return true; };
    g_tSceneCommon.m_vMouseDelta = CQvEVector3(5.0f, 0.0f, 0.0f);
    g_tSceneCommon.FrameMove(1.0f / 60.0f);
    EXPECT_TRUE(g_tSceneCommon.m_bEngaged);
}

TEST_F(QvESceneCommonTest, NumericPadKeysFlyTheCameraOnlyWithTheEditorOpen)
{
    plat::CScriptedInput world;
    int windowObject = 0;
    plat::SetInputSystem(&world);
    world.SetForegroundWindow(&windowObject);
    world.SetFocusWindow(&windowObject);
    ASSERT_EQ(g_pInputEngine->Init(nullptr, &windowObject, false), S_OK);
    CQvERenderContext context;
    CQvECamera camera;
    context.SetCamera(&camera);
    g_tSceneCommon.Init();
    g_tSceneCommon.m_tShake.Reset();
    g_tSceneCommon.m_vEye = CQvEVector3(0.0f, 20.0f, 0.0f);
    g_tSceneCommon.m_vTarget = CQvEVector3(10.0f, 20.0f, 0.0f);
    world.SetKey(plat::DIK_NUMPAD8, true);
    g_pInputEngine->FrameMove(1.0f / 60.0f);
    ASSERT_TRUE(g_pInputEngine->IsKeyDown(plat::DIK_NUMPAD8));

    g_tSceneCommon.FrameMove(0.5f);
    EXPECT_FALSE(g_tSceneCommon.m_bEngaged);
    EXPECT_EQ(g_tSceneCommon.m_vEye, CQvEVector3(0.0f, 20.0f, 0.0f));
    EXPECT_EQ(camera.GetWorldPosition(), CQvEVector3(0.0f, 20.0f, 0.0f));

    // The editor open: the key engages the free camera and moves it ahead.
    g_tSceneHooks.editorIsOpen = []() { return true; };
    g_tSceneCommon.FrameMove(0.5f);
    EXPECT_TRUE(g_tSceneCommon.m_bEngaged);
    EXPECT_GT(g_tSceneCommon.m_vEye.x, 1.0f);
    EXPECT_NEAR(g_tSceneCommon.m_vEye.z, 0.0f, 1e-4f);
    EXPECT_EQ(camera.GetWorldPosition(), g_tSceneCommon.m_vEye);

    // The 0 key lets go.
    world.SetKey(plat::DIK_NUMPAD8, false);
    world.SetKey(plat::DIK_0, true);
    g_pInputEngine->FrameMove(1.0f / 60.0f);
    g_tSceneCommon.FrameMove(0.5f);
    EXPECT_FALSE(g_tSceneCommon.m_bEngaged);
    world.SetKey(plat::DIK_0, false);
    g_pInputEngine->FrameMove(1.0f / 60.0f);
    g_pInputEngine->Shutdown();
    plat::SetInputSystem(nullptr);
}

TEST_F(QvESceneCommonTest, WeakHandlesLiveInTheSharedTable)
{
    g_tSceneCommon.Init();
    CQvEObjectHandleTable& table = CQvEObjectHandle::GetTable();
    EXPECT_EQ(&table, &g_tSceneCommon.m_tHandleTable);
    ASSERT_GE(table.slots.count, 1u);
    EXPECT_EQ(table.slots[0].object, nullptr);
    EXPECT_GE(table.slots[0].refCount, 1);
    const int type = RegisterPropType("PROP", 0);
    CQvEScene scene;
    CQvEGenericObject* object = scene.CreateObject(type);
    CQvEObjectHandle handle(object, &object->m_iRefCount);
    EXPECT_EQ(handle.Get(), object);
    EXPECT_EQ(table.slots[handle.GetIndex()].object, object);
    scene.RecycleObject(type, 0);
    EXPECT_EQ(handle.Get(), nullptr);
}

} // namespace
