#pragma once
// What the whole-frame tests on OpenGL share: the lit effect, the game's
// files, cards, cubes and floors made in place, the application's frame, and
// a fixture that puts back the hooks and globals a frame changes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "core/files/QvEFileManager.h"
#include "registry/RegistrySupport.h"
#include "render/QvEBatchRender.h"
#include "render/QvEContextKey.h"
#include "render/QvED3DDevice.h"
#include "render/QvEDebugRender.h"
#include "render/QvERenderManager.h"
#include "render/shaders/QvEShaderConstants.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/QvESceneHooks.h"
#include "scene/SceneFixture.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelResource.h"
#include "scene/trees/QvEModelBoxTree.h"

namespace qvtest {

// Lit by the frame's lights; the colour is the shader's.
inline const char kLitEffect[] =
    "EFFECT\n{\n\tproperty_struct constants { array<property_instance> properties { { \"vector4\" \"g_vDiffuse\" } } "
    "}\n"
    "\tarray<technique> techniques { { array<pass> pass { { shader_fragment ps_fragment { string source "
    "\"void LitPS(out float4 vDiffuse) { vDiffuse = g_vDiffuse; }\" } } } } }\n}\n";

// A host folder as the program names folders: backslashes and a closing one.
inline std::string ProgramPath(const std::string& path)
{
    std::string p = path + "/";
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
}

// The game's own folder (shaders, effects, textures and models) serves the
// program's files and the models' collision data; leaving it goes back to
// the temporary folder.
inline void UseGameFolder()
{
    const std::string game = ProgramPath(std::string(QV_SOURCE_DIR) + "/game");
    CQvEFileManager::SetDirectory(game.c_str(), false);
    SetModelDataRoot(game.c_str());
}
inline void LeaveGameFolder()
{
    SetModelDataRoot("");
    CQvEFileManager::SetDirectory(ProgramPath(std::filesystem::temp_directory_path().string()).c_str(), false);
}

// The bytes of a file of the game's folder ("" when it cannot be read).
inline std::string GameFileText(const std::string& path)
{
    std::ifstream in(std::string(QV_SOURCE_DIR) + "/game/" + path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A quad about the centre with the half extents u and v, wound so that its
// face normal (p1 - p0) x (p2 - p1) points along `normal`.
inline void AddQuad(CQvESubModel& m, const CQvEVector3& centre, const CQvEVector3& normal, const CQvEVector3& u,
                    const CQvEVector3& v)
{
    const uint32_t base = m.m_arrPositions.count;
    const CQvEVector3 corners[4] = {centre - u - v, centre + u - v, centre + u + v, centre - u + v};
    for (const CQvEVector3& c : corners)
    {
        m.m_arrPositions.Append(c);
        m.m_arrNormals.Append(normal);
    }
    const CQvEVector3 e1 = corners[1] - corners[0], e2 = corners[2] - corners[1];
    const CQvEVector3 n(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
    const bool same = n.x * normal.x + n.y * normal.y + n.z * normal.z > 0.0f;
    const uint32_t order[6] = {0, 1, 2, 0, 2, 3};
    const uint32_t flipped[6] = {0, 2, 1, 0, 3, 2};
    for (uint32_t i : same ? order : flipped)
        m.m_arrIndices.Append(base + i);
}

// A model made in place under the key, its quads drawn with one shader.
template <class Build> CQvEModel MakeModel(const char* key, const char* shader, Build build)
{
    CQvEModel model = CQvEModel::Load("", key);
    CQvEModelResource& res = *model.GetResource();
    res.m_tMesh.Clear();
    res.m_arrGroups.SetCount(0);
    build(res.m_tMesh);
    model.CloseGroup(shader);
    res.ComputeBounds();
    return model;
}

// A square of side 2 about the origin, facing -z.
inline CQvEModel Card(const char* key, const char* shader)
{
    return MakeModel(key, shader, [](CQvESubModel& m) {
        AddQuad(m, CQvEVector3(0, 0, 0), CQvEVector3(0, 0, -1), CQvEVector3(1, 0, 0), CQvEVector3(0, 1, 0));
    });
}

// A closed cube of half side `half` about the origin.
inline CQvEModel CubeModel(const char* key, const char* shader, float half)
{
    return MakeModel(key, shader, [half](CQvESubModel& m) {
        const CQvEVector3 axes[3] = {CQvEVector3(1, 0, 0), CQvEVector3(0, 1, 0), CQvEVector3(0, 0, 1)};
        for (int a = 0; a < 3; ++a)
            for (float sign : {1.0f, -1.0f})
            {
                const CQvEVector3 n = axes[a] * sign;
                AddQuad(m, n * half, n, axes[(a + 1) % 3] * half, axes[(a + 2) % 3] * half);
            }
    });
}

// A floor facing up in the plane y = 0, halfX by halfZ about the origin.
inline CQvEModel FloorModel(const char* key, const char* shader, float halfX, float halfZ)
{
    return MakeModel(key, shader, [=](CQvESubModel& m) {
        AddQuad(m, CQvEVector3(0, 0, 0), CQvEVector3(0, 1, 0), CQvEVector3(halfX, 0, 0), CQvEVector3(0, 0, halfZ));
    });
}

// A floor in the game's grass shader, halfX by halfZ about the origin, lit
// straight from above at half strength: a block of the type in the scene.
inline CTestBlock* AddLitGrass(CQvEScene& scene, int blockType, const char* key, float halfX, float halfZ)
{
    CQvERenderManager::Light sun;
    sun.m_fColor[0] = sun.m_fColor[1] = sun.m_fColor[2] = 0.5f;
    sun.m_vDirection = CQvEVector3(0.0f, -1.0f, 0.0f);
    CQvERenderManager::ForScene(&scene)->m_arrLights.Append(sun);
    auto* grass = dynamic_cast<CTestBlock*>(scene.CreateObject(blockType));
    if (!grass)
        return nullptr;
    grass->Place(CQvEVector3(0.0f, 0.0f, 0.0f));
    grass->SetModel(FloorModel(key, "GRASS", halfX, halfZ));
    scene.InsertInContainer(grass);
    return grass;
}

// The camera straight down on the point from that height, +z up the picture
// and +x to the right, its field of view across fovH and up as the picture's shape.
inline void LookStraightDown(CQvECamera& camera, const CQvEVector3& at, float height, float fovH, float width,
                             float pictureHeight)
{
    camera.SetFovAspect(fovH, 2.0f * std::atan(std::tan(fovH * 0.5f) * pictureHeight / width));
    camera.SetLookAt(at + CQvEVector3(0.0f, height, 0.0f), at, CQvEVector3(0.0f, 0.0f, 1.0f));
}

// The application's frame up to the scene's read: clear, then the scene through the render manager.
inline void BeginSceneFrame(CQvED3DDevice& device, CQvERenderContext& context, CQvEBatchRender& batch, CQvEScene& scene,
                            uint32_t background, uint32_t clear = plat::D3DCLEAR_TARGET | plat::D3DCLEAR_ZBUFFER)
{
    device.m_pDevice->Clear(0, nullptr, clear, background, 1.0f, 0);
    context.BeginFrameScissor();
    context.BeginFrameCamera();
    batch.m_iSortMode = 2;
    scene.Render();
}

// The rest of the frame: the camera and scissor pass end, then the batches.
// The debug renderer's primitives and the scene's post-render are left out:
// QvnDrawSceneFrame draws the application's whole frame.
inline void EndSceneFrame(CQvERenderContext& context, CQvEBatchRender& batch)
{
    context.PopCamera();
    context.PopScissor();
    for (int mode : {2, 1, 1, 1})
    {
        batch.m_iSortMode = mode;
        batch.BatchRender(0, CQvEMatrix(), 3);
    }
}

inline void DrawSceneFrame(CQvED3DDevice& device, CQvERenderContext& context, CQvEBatchRender& batch, CQvEScene& scene,
                           uint32_t background)
{
    BeginSceneFrame(device, context, batch, scene, background);
    EndSceneFrame(context, batch);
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
    void Draw(CQvED3DDevice& device, CQvEScene& scene) { DrawSceneFrame(device, context, main, scene, 0xFF202020u); }

    CQvEBatchRender main{2};
    CQvERenderContext context;
    CQvECamera camera;
    CQvERenderContext* savedContext = g_pRenderContext;
};

// A debug renderer of its own for one test, the global one put back when it
// goes; expired squares wait in the process-wide pool until the application
// frees it at exit, so it is freed here.
struct SDebugRenderRig
{
    SDebugRenderRig() { g_pDebugRender = &render; }
    SDebugRenderRig(const SDebugRenderRig&) = delete;
    SDebugRenderRig& operator=(const SDebugRenderRig&) = delete;
    ~SDebugRenderRig()
    {
        g_pDebugRender = saved;
        render.FrameMove(1.0e9f);
        CQvEFinalSquare::FreePool();
    }

    CQvEDebugRender render;
    CQvEDebugRender* saved = g_pDebugRender;
};

// The hooks and the default batch renderer a frame changes, put back (with
// the shader globals) when it goes.
struct SFrameStateGuard
{
    SFrameStateGuard() = default;
    SFrameStateGuard(const SFrameStateGuard&) = delete;
    SFrameStateGuard& operator=(const SFrameStateGuard&) = delete;
    ~SFrameStateGuard()
    {
        CQvEBatchRender::s_pDefault = batch;
        g_tSceneHooks = hooks;
        g_uShaderContextKey = 0;
        g_tShaderGlobals = SQvEShaderGlobals{};
    }

    SQvESceneHooks hooks = g_tSceneHooks;
    CQvEBatchRender* batch = CQvEBatchRender::s_pDefault;
};

class CFrameTest : public RegistryTest
{
protected:
    void TearDown() override
    {
        m_pGuard.reset();
        g_tSceneCommon.Clear();
        CQvEScene::s_pCurrent = nullptr;
        RegistryTest::TearDown();
    }

    std::unique_ptr<SFrameStateGuard> m_pGuard = std::make_unique<SFrameStateGuard>();
};

} // namespace qvtest
