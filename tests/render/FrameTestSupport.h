#pragma once
// What the whole-frame tests on OpenGL share: the lit effect, a flat card
// model, and a fixture that puts back the hooks and globals a frame changes.
#include <cstdint>

#include "registry/RegistrySupport.h"
#include "render/QvEBatchRender.h"
#include "render/QvEContextKey.h"
#include "render/QvED3DDevice.h"
#include "render/QvERenderManager.h"
#include "render/QvEShaderConstants.h"
#include "scene/QvECamera.h"
#include "scene/QvEModel.h"
#include "scene/QvEModelResource.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/QvESceneHooks.h"

namespace qvtest {

// Lit by the frame's lights; the colour is the shader's.
inline const char kLitEffect[] =
    "EFFECT\n{\n\tproperty_struct constants { array<property_instance> properties { { \"vector4\" \"g_vDiffuse\" } } "
    "}\n"
    "\tarray<technique> techniques { { array<pass> pass { { shader_fragment ps_fragment { string source "
    "\"void LitPS(out float4 vDiffuse) { vDiffuse = g_vDiffuse; }\" } } } } }\n}\n";

// A square of side 2 about the origin, facing -z, drawn with one shader.
inline CQvEModel Card(const char* key, const char* shader)
{
    CQvEModel model = CQvEModel::Load("", key);
    CQvEModelResource& res = *model.GetResource();
    res.m_tMesh.Clear();
    res.m_arrGroups.SetCount(0);
    CQvESubModel& m = res.m_tMesh;
    for (CQvEVector3 p : {CQvEVector3(-1, 1, 0), CQvEVector3(1, 1, 0), CQvEVector3(-1, -1, 0), CQvEVector3(1, -1, 0)})
    {
        m.m_arrPositions.Append(p);
        m.m_arrNormals.Append(CQvEVector3(0, 0, -1));
    }
    for (uint32_t i : {0u, 1u, 2u, 1u, 3u, 2u})
        m.m_arrIndices.Append(i);
    model.CloseGroup(shader);
    res.ComputeBounds();
    return model;
}

// What the application sets up before and around a scene's read: the main
// batch renderer, the device and render manager hooks, the model cache and a
// camera at the origin looking down +z; undone when it goes.
struct SFrameRig
{
    SFrameRig()
    {
        CQvEBatchRender::s_pDefault = &main;
        QvEInstallDeviceSceneHooks();
        QvEInstallRenderManagerHooks();
        CQvEModel::CreateCache();
        context.SetCamera(&camera);
        camera.SetFovAspect(1.2f, 0.9f);
        camera.SetLookAt(CQvEVector3(0, 0, 0), CQvEVector3(0, 0, 10), CQvEVector3(0, 1, 0));
        g_pRenderContext = &context;
    }
    ~SFrameRig() { g_pRenderContext = savedContext; }

    // A grey sun of that brightness shining straight away from the camera.
    static void AddSun(CQvEScene& scene, float grey)
    {
        CQvERenderManager::Light sun;
        sun.m_fColor[0] = sun.m_fColor[1] = sun.m_fColor[2] = grey;
        sun.m_vDirection = CQvEVector3(0, 0, 1);
        CQvERenderManager::ForScene(&scene)->m_arrLights.Append(sun);
    }

    // The application's frame: clear to dark grey, the scene through the render manager, then the batches.
    void Draw(CQvED3DDevice& device, CQvEScene& scene)
    {
        device.m_pDevice->Clear(0, nullptr, plat::D3DCLEAR_TARGET | plat::D3DCLEAR_ZBUFFER, 0xFF202020u, 1.0f, 0);
        context.BeginFrameScissor();
        context.BeginFrameCamera();
        main.m_iSortMode = 2;
        scene.Render();
        context.PopCamera();
        context.PopScissor();
        for (int mode : {2, 1, 1, 1})
        {
            main.m_iSortMode = mode;
            main.BatchRender(0, CQvEMatrix(), 3);
        }
    }

    CQvEBatchRender main{2};
    CQvERenderContext context;
    CQvECamera camera;
    CQvERenderContext* savedContext = g_pRenderContext;
};

class CFrameTest : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        m_tSavedHooks = g_tSceneHooks;
        m_pSavedBatch = CQvEBatchRender::s_pDefault;
    }
    void TearDown() override
    {
        CQvEBatchRender::s_pDefault = m_pSavedBatch;
        g_tSceneHooks = m_tSavedHooks;
        g_tSceneCommon.Clear();
        CQvEScene::s_pCurrent = nullptr;
        g_uShaderContextKey = 0;
        g_tShaderGlobals = SQvEShaderGlobals{};
        RegistryTest::TearDown();
    }

    SQvESceneHooks m_tSavedHooks;
    CQvEBatchRender* m_pSavedBatch = nullptr;
};

} // namespace qvtest
