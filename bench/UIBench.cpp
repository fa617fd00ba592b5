// The interface's frame for 1,000 elements: the manager's update (pointer,
// tree, late updates, removals) and its drawing (boxes, bitmaps and captions
// through the 2-D tools). Runs on the null device, so it times the toolkit's
// own work rather than a software rasteriser; goal: under 4 ms a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/files/QvEFileManager.h"
#include "platform/d3d/Device.h"
#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/textures/QvETexture.h"
#include "ui/QvEFont.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"

namespace {

struct SUIRig
{
    std::unique_ptr<CQvED3DDevice> device;
    CQvEUI ui;
    CQvETexture texture;
    CQvEUI* saved = nullptr;

    explicit SUIRig(int count)
    {
        plat::D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = 1920;
        p.BackBufferHeight = 1080;
        p.BackBufferFormat = plat::D3DFMT_A8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = plat::D3DSWAPEFFECT_DISCARD;
        p.Windowed = TRUE;
        device = std::make_unique<CQvED3DDevice>();
        g_pQvED3DDevice = device.get();
        device->m_eDeviceType = plat::D3DDEVTYPE_NULLREF;
        device->CreateDevice(p);
        // The null device's record of draws is for tests: the toolkit's own work is timed here.
        if (device->m_pDevice)
            plat::SetDeviceRecording(device->m_pDevice, false);
        std::string game = std::string(QV_SOURCE_DIR) + "/game";
        std::replace(game.begin(), game.end(), '/', '\\');
        CQvEFileManager::SetDirectory(game.c_str(), true);
        saved = g_pQvEUI;
        g_pQvEUI = &ui;
        SetLayoutRect(0, 0, 1920, 1080);
        ui.UpdateScale(1920, 1080);
        texture.Load("ui_bench_bitmap", 0);
        // Screens of 20 panels, each with a title, a box and a picture per row.
        const int perPanel = 50;
        for (int panel = 0; panel * perPanel < count; ++panel)
        {
            auto* frame = new CQvEUIElement(float(panel % 5) * 380.0f, float(panel / 5) * 260.0f, 370, 250, nullptr);
            frame->m_uFlags |= CQvEUIElement::FLAG_CLIP_CHILDREN;
            frame->GetOrCreateState("on").m_uPaint = CQvEUIImage::E_BOX_FILLED;
            for (int i = 1; i < perPanel && panel * perPanel + i < count; ++i)
            {
                auto* e = new CQvEUIElement(float(i % 5) * 72.0f, float(i / 5) * 24.0f, 70, 22, nullptr);
                CQvEUIImage& on = e->GetOrCreateState("on");
                switch (i % 3)
                {
                case 0:
                    e->SetCaption("Jugador");
                    e->SetTextParamsTtf("LatoRegular", 14, CQvEColor(1, 1, 1, 1));
                    on.m_uPaint = CQvEUIImage::E_NONE;
                    break;
                case 1:
                    on.m_uPaint = CQvEUIImage::E_BOX_FILLED;
                    on.m_tColorFill = CQvEColor(0.2f, 0.3f, 0.4f, 1);
                    on.m_iBorderWidth = 1;
                    break;
                default:
                    on.m_uPaint = CQvEUIImage::E_BITMAP;
                    on.SetFrame(0, texture, CQvEBox2(0, 0, 1, 1));
                    break;
                }
                frame->AddElement(e);
            }
            ui.AddElement(frame);
        }
    }
    ~SUIRig()
    {
        ui.Release();
        g_pQvEUI = saved;
        CQvEFont::ReleaseTtf();
        g_pQvED3DDevice = nullptr;
    }
};

void BM_UIFrameOfElements(benchmark::State& state)
{
    SUIRig rig(int(state.range(0)));
    float x = 0.0f;
    for (auto _ : state)
    {
        // The pointer moves every frame, so the element under it is looked for anew.
        x = x > 1900.0f ? 0.0f : x + 7.0f;
        rig.ui.OnMouseMove(x, 500.0f);
        rig.ui.FrameMove(1.0f / 60.0f);
        rig.ui.Render();
    }
    state.counters["elements"] = double(state.range(0));
}
BENCHMARK(BM_UIFrameOfElements)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
