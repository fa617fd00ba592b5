// One frame's drawing work for a scene of a few thousand objects: the light
// choice and hand-over, every object's model drawn (a tenth of them fading,
// so queued in the batch renderer), a batch of quads, and the flush that
// sorts and merges them. Runs on the OpenGL back end (Mesa's software
// renderer offscreen) and falls back to the null device without one.
// Reports the batches (draw calls) per frame beside the time.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "render/QvEBatchRender.h"
#include "render/QvED3DDevice.h"
#include "render/QvERenderManager.h"
#include "scene/QvE3DObject.h"
#include "scene/QvECamera.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelResource.h"
#include "scene/QvERenderContext.h"
#include "scene/QvESceneHooks.h"

namespace {

// A box of 24 vertices and 12 triangles with one draw group.
CQvEModel Box(const char* key, const char* shader)
{
    CQvEModel model = CQvEModel::Load("", key);
    CQvEModelResource& res = *model.GetResource();
    CQvESubModel& m = res.m_tMesh;
    m.Clear();
    res.m_arrGroups.SetCount(0);
    for (int face = 0; face < 6; ++face)
    {
        const int axis = face / 2;
        const float side = face % 2 ? 0.5f : -0.5f;
        const uint32_t base = m.m_arrPositions.count;
        for (int c = 0; c < 4; ++c)
        {
            float p[3];
            p[axis] = side;
            p[(axis + 1) % 3] = (c & 1) ? 0.5f : -0.5f;
            p[(axis + 2) % 3] = (c & 2) ? 0.5f : -0.5f;
            m.m_arrPositions.Append(CQvEVector3(p[0], p[1], p[2]));
            float n[3] = {0.0f, 0.0f, 0.0f};
            n[axis] = side * 2.0f;
            m.m_arrNormals.Append(CQvEVector3(n[0], n[1], n[2]));
            m.m_arrUV0.Append(CQvEVector2(float(c & 1), float(c >> 1)));
        }
        for (uint32_t i : {0u, 1u, 2u, 1u, 3u, 2u})
            m.m_arrIndices.Append(base + i);
    }
    model.CloseGroup(shader);
    res.ComputeBounds();
    return model;
}

struct SFrameRig
{
    std::unique_ptr<CQvED3DDevice> device;
    std::unique_ptr<CQvERenderContext> context;
    std::unique_ptr<CQvEBatchRender> batch;
    std::unique_ptr<CQvERenderManager> manager;
    std::vector<std::unique_ptr<CQvE3DObject>> objects;
    bool onOpenGL = false;

    explicit SFrameRig(int count)
    {
        g_tDeviceApp.m_uBackBufferWidth = g_tDeviceApp.m_uViewWidth = 256;
        g_tDeviceApp.m_uBackBufferHeight = g_tDeviceApp.m_uViewHeight = 256;
        plat::D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = p.BackBufferHeight = 256;
        p.BackBufferFormat = plat::D3DFMT_A8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = plat::D3DSWAPEFFECT_DISCARD;
        p.Windowed = TRUE;
        for (plat::D3DDEVTYPE type : {plat::D3DDEVTYPE_HAL, plat::D3DDEVTYPE_NULLREF})
        {
            device = std::make_unique<CQvED3DDevice>();
            g_pQvED3DDevice = device.get();
            device->m_eDeviceType = type;
            if (device->CreateDevice(p))
            {
                onOpenGL = type == plat::D3DDEVTYPE_HAL;
                break;
            }
        }
        CQvEModel::CreateCache();
        context = std::make_unique<CQvERenderContext>();
        CQvECamera* camera = new CQvECamera;
        camera->SetFovAspect(1.2f, 0.9f);
        camera->SetLookAt(CQvEVector3(0, 20, -60), CQvEVector3(0, 0, 0), CQvEVector3(0, 1, 0));
        context->SetCamera(camera);
        camera->MakeCurrent(true);
        batch = std::make_unique<CQvEBatchRender>(2);
        CQvEBatchRender::s_pDefault = batch.get();
        manager = std::make_unique<CQvERenderManager>();
        manager->m_tVisibleBox = CQvEBox(CQvEVector3(-100, -100, -100), CQvEVector3(100, 100, 100));
        CQvERenderManager::Light sun;
        sun.m_fColor[0] = sun.m_fColor[1] = sun.m_fColor[2] = 0.8f;
        manager->m_arrLights.Append(sun);
        for (int i = 0; i < 8; ++i)
        {
            CQvERenderManager::Light point;
            point.m_uType = 1;
            point.m_vPosition = CQvEVector3(float(10 * i - 40), 2, 0);
            point.m_fRange = 15.0f;
            manager->m_arrLights.Append(point);
        }
        const char* shaders[] = {"Wood", "Stone", "Metal", "Grass"};
        std::vector<CQvEModel> models;
        for (int s = 0; s < 4; ++s)
            models.push_back(Box(CQvEString::FromFormat("MOD_BenchBox%d", s).c_str(), shaders[s]));
        for (int i = 0; i < count; ++i)
        {
            auto object = std::make_unique<CQvE3DObject>();
            object->SetPosition(CQvEVector3(float(i % 64) - 32.0f, 0.0f, float(i / 64) - 32.0f));
            object->SetModel(models[size_t(i % 4)]);
            object->m_fOpacity = i % 10 == 0 ? 0.5f : 1.0f;
            objects.push_back(std::move(object));
        }
    }
    ~SFrameRig()
    {
        objects.clear();
        CQvEBatchRender::s_pDefault = nullptr;
        batch.reset();
        context.reset();
        CQvEModel::PurgeCache(true);
        g_pQvED3DDevice = nullptr;
    }

    // One frame; returns the draw calls it made.
    int Frame()
    {
        manager->ChooseFrameLights();
        manager->SetLights(manager->m_arrWorking);
        int draws = 0;
        for (const std::unique_ptr<CQvE3DObject>& object : objects)
        {
            object->m_tModel.RenderObject(object.get(), object->m_fOpacity, 3, nullptr);
            ++draws; // now, or at the flush for the fading ones
        }
        const float uv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        const CQvEShader particles("Particles");
        for (int i = 0; i < 500; ++i)
            batch->AddQuad3D(CQvEVector3(float(i % 25), 5.0f, float(i / 25)), CQvEVector3(0, 1, 0),
                             CQvEVector3(1, 0, 0), 0.25f, particles, uv, 0xFFFFFFFFu, -1.0f);
        batch->BatchRender(0, CQvEMatrix(), 3);
        return draws + batch->m_iDrawCalls;
    }
};

void BM_FrameOfObjects(benchmark::State& state)
{
    SFrameRig rig(int(state.range(0)));
    int draws = 0;
    for (auto _ : state)
        draws = rig.Frame();
    state.counters["batches_per_frame"] = draws;
    state.counters["batch_render_draws"] = rig.batch->m_iPeakDraws;
    state.counters["opengl"] = rig.onOpenGL ? 1 : 0;
    state.SetLabel(rig.onOpenGL ? "software OpenGL" : "null device");
}
BENCHMARK(BM_FrameOfObjects)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

} // namespace
