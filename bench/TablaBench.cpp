// A 500-row scrolling table: built, sorted and refilled, then scrolled a
// frame at a time. The rows' six cells are made natively in place of the
// scripts' fill, so this times the table's own work. Goal: under 16 ms a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "screens/tables/QvnTablaManager.h"
#include "screens/tables/QvnUITabla.h"
#include "screens/tables/QvnUITablaDescriptor.h"
#include "screens/widgets/QvnUIScrollFrame.h"
#include "ui/QvEUI.h"
#include "ui/controls/QvEUILabel.h"
#include "ui/UITestSupport.h"

namespace {

class CBenchDesc : public CQvnUITablaDescriptor
{
public:
    CBenchDesc() : m_vValues(500)
    {
        std::iota(m_vValues.begin(), m_vValues.end(), 0);
        std::reverse(m_vValues.begin(), m_vValues.end());
    }
    float GetWidth() override { return 900.0f; }
    float GetHeight() override { return 600.0f; }
    CQvEVector2 GetContentOffset() override { return CQvEVector2(0.0f, 35.0f); }
    CQvEVector2 GetContentSize() override { return CQvEVector2(900.0f, 565.0f); }
    uint32_t GetNumFilas() override { return static_cast<uint32_t>(m_vValues.size()); }
    bool IsScrollable() override { return true; }
    bool CanDrag() override { return true; }
    void OnRowFrameFilled(uint32_t row, CQvEUIElement* element) override
    {
        for (int i = 0; i < 6; ++i)
        {
            auto* cell = new CQvEUILabel(150.0f * static_cast<float>(i), 0.0f, 140.0f, 25.0f, "cell");
            cell->SetCaptionNumber(m_vValues[row] + i);
            element->AddElement(cell);
        }
        SetRowObject(row, "Fila", &m_vValues[row]);
    }
    void Sort(const CQvEString&, int32_t direction) override
    {
        std::stable_sort(m_vValues.begin(), m_vValues.end(),
                         [direction](int a, int b) { return direction ? a > b : a < b; });
    }
    std::vector<int> m_vValues;
};

void BM_TablaBuildSortScroll(benchmark::State& state)
{
    qvtest::CUIFixture rig;
    CQvEUI& ui = rig.m_tUI;
    for (auto _ : state)
    {
        auto* manager = new CQvnTablaManager();
        ui.AddElement(manager);
        CQvnUITabla* tabla = manager->AddTabla(new CBenchDesc(), nullptr);
        tabla->GetDescriptor()->Sort("edad", 0);
        tabla->SyncRows();
        for (int frame = 0; frame < 10; ++frame)
        {
            tabla->GetScrollFrame()->Wheel(-120);
            ui.FrameMove(1.0f / 60.0f);
        }
        ui.RemoveElement(manager, true, false);
        ui.FlushRemovals();
    }
}
BENCHMARK(BM_TablaBuildSortScroll)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_TablaScrollFrame(benchmark::State& state)
{
    qvtest::CUIFixture rig;
    CQvEUI& ui = rig.m_tUI;
    auto* manager = new CQvnTablaManager();
    ui.AddElement(manager);
    CQvnUITabla* tabla = manager->AddTabla(new CBenchDesc(), nullptr);
    for (auto _ : state)
    {
        tabla->GetScrollFrame()->Wheel(-120);
        ui.FrameMove(1.0f / 60.0f);
    }
}
BENCHMARK(BM_TablaScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
