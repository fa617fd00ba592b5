// The tile floor's rebuilds on a 256 x 256 floor of walls, steps, lava and
// quicksand: the whole floor's rebuild (goal under 1 s) and the application
// of an 8 x 8 block of tiles (goal under 5 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/QvnProperties.h"
#include "editor/QvEEditorHelpers.h"
#include "editor/floor/QvEFloor.h"
#include "editor/floor/QvEWallStyle.h"
#include "reflection/QvEObjectDesc.h"
#include "scene/model/QvEModel.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"

namespace {

struct SFloorRig
{
    SFloorRig()
    {
        m_pRegistry = std::make_unique<CQvnProperties>();
        CQvEModel::CreateCache();
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
        auto* rock = static_cast<CQvEWallStyle*>(m_pScene->CreateObject(CQvEWallStyle::s_iType));
        rock->m_bNatural = true;
        rock->ReInit();
        m_pFloor = static_cast<CQvEFloor*>(m_pScene->CreateObject(CQvEFloor::s_iType));
        m_pFloor->m_fWallHeight = 5.0f;
        m_pFloor->m_iSectionSize = 32;
        m_pFloor->m_vTileSize = CQvEVector2(1.0f, 1.0f);
        for (uint32_t c = 0; c < 256; ++c)
            for (uint32_t r = 0; r < 256; ++r)
            {
                float height = static_cast<float>((c / 8 + r / 8) % 4) * 0.5f;
                uint32_t texture = (c / 16 + r / 16) % 3;
                uint32_t word = CQvEFloorTile::Compose(height, texture, 0, 0);
                if (c % 37 == 0 || r % 41 == 0)
                    word = CQvEFloorTile::MakeWallWord(word, 5.0f);
                if ((c * 7 + r * 3) % 97 == 0)
                    word |= QVE_FLOOR_TILE_QUICKSAND;
                m_pFloor->m_tTiles.m_pCells[c * 256 + r] = CQvEFloorTile(word);
            }
    }
    ~SFloorRig()
    {
        m_pScene.reset();
        CQvEScene::s_pCurrent = nullptr;
        CQvEModel::PurgeCache(true);
        g_tSceneCommon.Clear();
        m_pRegistry.reset();
        CQvEObjectDesc::DestroyTypes();
        CQvEProperty::DestroyOwned();
    }
    std::unique_ptr<CQvnProperties> m_pRegistry;
    std::unique_ptr<CQvEScene> m_pScene;
    CQvEFloor* m_pFloor = nullptr;
};

void BM_FloorRebuild256(benchmark::State& state)
{
    SFloorRig rig;
    for (auto _ : state)
    {
        rig.m_pFloor->m_bFirstFrame = true;
        rig.m_pFloor->ReInit();
    }
}
BENCHMARK(BM_FloorRebuild256)->Unit(benchmark::kMillisecond);

void BM_FloorApplyBlock8(benchmark::State& state)
{
    SFloorRig rig;
    rig.m_pFloor->ReInit();
    TileBlock block;
    block.Resize(8, 8);
    uint32_t k = 0;
    for (auto _ : state)
    {
        for (uint32_t i = 0; i < 64; ++i)
            block.m_arrTiles[i] = CQvEFloorTile::Compose(static_cast<float>(k % 3), 1, 0, 0);
        rig.m_pFloor->ApplyTileBlock(block, 100 + static_cast<int32_t>(k % 8), static_cast<int32_t>(state.range(0)));
        ++k;
    }
}
// Row 64: the block inside one square of 32 x 32 tiles; row 60: across the
// border of two, both rebuilt.
BENCHMARK(BM_FloorApplyBlock8)->Arg(64)->Arg(60)->Unit(benchmark::kMillisecond);

} // namespace
