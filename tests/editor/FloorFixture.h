#pragma once
// A scene of the registered types with a small floor of its own, wall
// styles whose box models are written to a folder of the test, and helpers
// to paint the floor's tiles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/floor/QvEFloor.h"
#include "editor/floor/QvEFloorParams.h"
#include "editor/floor/QvEWallStyle.h"
#include "registry/RegistrySupport.h"
#include "scene/ModelFixtures.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/model/QvEModel.h"
#include "scene/trees/QvEModelBoxTree.h"

class FloorFixture : public RegistryTest
{
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        CQvEModel::CreateCache();
        SetModelDataRoot((m_tDir.Program() + "\\").c_str());
        m_pScene = std::make_unique<CQvEScene>();
        m_pScene->MakeCurrent();
    }
    void TearDown() override
    {
        m_pFloor = nullptr;
        m_pScene.reset();
        CQvEScene::s_pCurrent = nullptr;
        CQvEModel::PurgeCache(true);
        g_tSceneCommon.Clear();
        SetModelDataRoot("");
        RegistryTest::TearDown();
    }

    // A closed box model x 0..1, y 0..top, z 0..length, under "Walls\<name>.qom".
    void WriteBox(const std::string& name, float length, float top)
    {
        SQomMesh m;
        m.key = "MOD_" + name;
        for (int c = 0; c < 8; ++c)
            m.positions.push_back(CQvEVector3((c & 1) ? 1.0f : 0.0f, (c & 2) ? top : 0.0f, (c & 4) ? length : 0.0f));
        m.indices = {0, 1, 3, 0, 3, 2, 4, 7, 5, 4, 6, 7, 0, 5, 1, 0, 4, 5,
                     2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
        m.groups = {{36, 0, 8, "BRICK"}};
        m_tDir.Write("Models/Walls/" + name + ".qom", WriteQom(8, {m}, {}));
    }

    // A wall style of the scene; models by name ("Walls\<name>.qom").
    CQvEWallStyle* AddStyle(const char* name, bool natural, const std::vector<std::string>& models = {})
    {
        auto* style = static_cast<CQvEWallStyle*>(m_pScene->CreateObject(CQvEWallStyle::s_iType));
        style->SetName(name);
        style->m_bNatural = natural;
        for (const std::string& m : models)
            style->m_arrModels.Append(CQvEString(("Walls\\" + m + ".qom").c_str()));
        style->ReInit();
        return style;
    }

    // The scene's floor of w x h tiles at height 0 with texture 0 and style slot 0; it is not re-initialised.
    CQvEFloor* MakeFloor(uint32_t w, uint32_t h, int32_t section)
    {
        m_pFloor = static_cast<CQvEFloor*>(m_pScene->CreateObject(CQvEFloor::s_iType));
        m_pFloor->m_tTiles.Resize(0, 0);
        m_pFloor->m_tTiles.Resize(w, h);
        for (uint32_t i = 0; i < w * h; ++i)
            m_pFloor->m_tTiles.m_pCells[i] = CQvEFloorTile(CQvEFloorTile::Compose(0.0f, 0, 0, 0));
        m_pFloor->m_iSectionSize = section;
        m_pFloor->m_fWallHeight = 5.0f;
        m_pFloor->m_bRenderPits = true;
        m_pFloor->m_vTileSize = CQvEVector2(1.0f, 1.0f);
        m_pFloor->FillWallStyleSlots();
        return m_pFloor;
    }

    void Set(int32_t c, int32_t r, uint32_t word)
    {
        *CQvEFloor::TileOf(m_pFloor->m_tTiles, c, r) = CQvEFloorTile(word);
    }
    static uint32_t Floor(float height, uint32_t texture = 0, uint32_t style = 0)
    {
        return CQvEFloorTile::Compose(height, texture, 0, style);
    }
    uint32_t Wall(uint32_t style = 0) const
    {
        return CQvEFloorTile::MakeWallWord(Floor(0.0f, 0, style), m_pFloor->m_fWallHeight);
    }

    CTempFolder m_tDir;
    std::unique_ptr<CQvEScene> m_pScene;
    CQvEFloor* m_pFloor = nullptr;
};
