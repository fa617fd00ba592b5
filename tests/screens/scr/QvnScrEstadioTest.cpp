// The stadium screen over the sample world with the game's scripts and a Lua
// stub of the screen's half that writes down what the program asks of it:
// the order of the build mode's calls, the handlers of its events, the
// stands' hover, the outcomes of a facility's drop as the script hears
// them, and the game's camera and scene handed back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../../game/SeasonWorld.h"
#include "Lua/Lua/LuaParams.h"
#include "scene/QvECamera.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/QvESceneHooks.h"
#include "scene/model/QvEModel.h"
#include "scene/trees/QvEModelBoxTree.h"
#include "screens/scr/club/QvnScrEstadio.h"
#include "screens/widgets/QvnUIAccordion.h"
#include "stadium/QvnStadiumScene.h"
#include "stadium/QvnStadiumSceneObject.h"
#include "stadium/QvnStadiumScreenLua.h"
#include "stadium/QvnStadiumSlotGroup.h"
#include "support/TraceCapture.h"
#include "ui/QvEUIElement.h"

namespace {

// The screen's half: every call and slot change goes into `calls`; the
// stadium is the club's own; accept raises the first stand past its last
// upgrade, so that a rebuild made after it shows it.
const char* const kStub = R"(
calls = {}
local function note(text) calls[#calls + 1] = text end
local Scr = UI.Screen("Scr_Estadio")
function Scr:Init()
    note("Init")
    self.stadium = qvn.GetCurrentEquipo().stadium
    local scene = qvn.GetScreen("Scr_Estadio"):GetChild("scene")
    for _, name in ipairs({"add_facility", "remove_facility"}) do
        scene:SetCallback(name, function()
            note(name .. " " .. scene:GetAttr("facility_stand", "number") .. " " ..
                scene:GetAttr("facility_pos", "number") .. " " .. scene:GetAttr("facility_name"))
        end)
    end
    scene:SetCallback("click_upgrade", function()
        note("click_upgrade " .. scene:GetAttr("upgrade_stand", "number"))
    end)
end
function Scr:EnterBuildMode()
    note("EnterBuildMode")
    local screen = qvn.GetScreen("Scr_Estadio")
    for _, name in ipairs({"btnAccept", "btnCancel", "btnHelp"}) do
        if not screen:GetChild(name) then
            local button = UIElement.New(Vector2.New(0, 0), 10, 10)
            button.name = name
            screen:AddElement(button)
        end
    end
end
function Scr:ExitBuildMode() note("ExitBuildMode") end
function Scr:ApplyWorks()
    note("ApplyWorks")
    self.stadium.stands[1].level = 3
end
function Scr:CancelWorks() note("CancelWorks") end
)";

std::string Calls()
{
    CLuaParams all = EvalLuaExpression("return table.concat(calls, ', ')");
    return all.m_pL && lua_gettop(all.m_pL) > 0 && lua_isstring(all.m_pL, -1) ? lua_tostring(all.m_pL, -1) : "";
}

void ClearCalls() { LuaRunString("calls = {}"); }

class QvnScrEstadioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_world.NewGame(7));
        m_world.Main().m_mapScreens[CQvEString("Scr_Estadio")] = &m_screen;
        // The stadium's models, read from the game's folder.
        CQvEModel::CreateCache();
        std::string game = CSeasonWorld::kGame + "/";
        std::replace(game.begin(), game.end(), '/', '\\');
        SetModelDataRoot(game.c_str());
        LuaRunString(kStub);
        m_screen.Init();
        ASSERT_NE(m_screen.GetScene(), nullptr);
    }
    void TearDown() override
    {
        m_screen.RemoveAllElements(true);
        m_world.Main().m_mapScreens.erase(CQvEString("Scr_Estadio"));
        CQvEScene::s_pCurrent = nullptr;
        g_tSceneCommon.Clear();
        CQvEModel::PurgeCache(true);
        SetModelDataRoot("");
    }
    CQvnStadiumScene& Scene() { return *m_screen.GetScene(); }
    void Click(const char* name)
    {
        CQvEUIElement* button = m_screen.FindChild(name);
        ASSERT_NE(button, nullptr) << name;
        button->ExecuteCallbackSlot(CQvEUIElement::OnLeftButtonRelease);
    }
    uint32_t Handlers(const char* name) const
    {
        uint32_t n = 0;
        for (const CQvEUIElement::SEventHandler& h : m_screen.m_arrEventHandlers)
            n += h.m_sName == name ? 1 : 0;
        return n;
    }

    CSeasonHome m_home;
    CSeasonWorld m_world;
    CQvnScrEstadio m_screen;
};

} // namespace

TEST_F(QvnScrEstadioTest, CancelDropsTheWorksAndStaysInBuildModeAcceptAppliesBeforeTheRebuild)
{
    EXPECT_EQ(Calls(), "Init");
    m_screen.ExecuteCallbackFrom("EnterBuildMode", &m_screen);
    ASSERT_TRUE(Scene().m_bBuildMode);
    EXPECT_EQ(Scene().m_arrSlotGroups.count, 4u);
    ClearCalls();
    Click("btnCancel");
    EXPECT_EQ(Calls(), "CancelWorks, ExitBuildMode, EnterBuildMode");
    EXPECT_TRUE(Scene().m_bBuildMode);

    // The first stand can be upgraded until accept raises it past its last upgrade.
    ASSERT_EQ(Scene().m_arrCanUpgrade.count, 4u);
    EXPECT_TRUE(Scene().m_arrCanUpgrade[0]);
    ClearCalls();
    Click("btnAccept");
    EXPECT_EQ(Calls(), "ApplyWorks, ExitBuildMode");
    EXPECT_FALSE(Scene().m_bBuildMode);
    EXPECT_FALSE(Scene().m_arrCanUpgrade[0]);
    EXPECT_EQ(Scene().m_arrSlotGroups.count, 0u);

    // The script's own exit drops the works and leaves build mode.
    m_screen.ExecuteCallbackFrom("EnterBuildMode", &m_screen);
    ClearCalls();
    m_screen.ExecuteCallbackFrom("ExitBuildMode", &m_screen);
    EXPECT_EQ(Calls(), "CancelWorks, ExitBuildMode");
    EXPECT_FALSE(Scene().m_bBuildMode);
}

TEST_F(QvnScrEstadioTest, EnteringTheScreenAgainLeavesOneHandlerAnEventAndANewView)
{
    CQvnStadiumScene* first = m_screen.GetScene();
    m_screen.ExecuteCallbackFrom("EnterBuildMode", &m_screen);
    m_screen.Init();
    for (const char* event : {"EnterBuildMode", "ExitBuildMode", "AddFacility"})
        EXPECT_EQ(Handlers(event), 1u) << event;
    ASSERT_NE(m_screen.GetScene(), nullptr);
    EXPECT_NE(m_screen.GetScene(), first);
    EXPECT_FALSE(m_screen.GetScene()->m_bBuildMode);
}

TEST_F(QvnScrEstadioTest, TheLastStandOnTheRayIsHoveredUnlessQueuedAndThePulseRestartsOnlyOnAChange)
{
    m_screen.ExecuteCallbackFrom("EnterBuildMode", &m_screen);
    CQvnStadiumScene& view = Scene();
    ASSERT_EQ(view.m_arrStands.count, 4u);
    // A ray through the first and the third stand, from beyond the first.
    view.m_arrStands[0]->EnsureWorldBounds();
    view.m_arrStands[2]->EnsureWorldBounds();
    const CQvEVector3 a = view.m_arrStands[0]->m_tWorldBox.GetCenter();
    const CQvEVector3 c = view.m_arrStands[2]->m_tWorldBox.GetCenter();
    const CQvEVector3 start = a + (a - c) * 2.0f, end = c + (c - a) * 2.0f;
    EXPECT_EQ(view.PickStand(start, end), 2);
    EXPECT_EQ(view.PickStand(end, start), 2);
    view.m_arrQueued[2] = true;
    EXPECT_EQ(view.PickStand(start, end), 0);
    view.m_arrQueued[0] = true;
    EXPECT_EQ(view.PickStand(start, end), -1);

    view.StopAnimations();
    view.SetHoveredStand(1);
    const uint32_t pulses = view.m_arrAnimIds.count;
    EXPECT_EQ(pulses, 1u);
    view.SetHoveredStand(1);
    EXPECT_EQ(view.m_arrAnimIds.count, pulses);
    view.SetHoveredStand(3);
    EXPECT_EQ(view.m_arrAnimIds.count, pulses + 1);
}

TEST_F(QvnScrEstadioTest, AQueuedStandUpgradeIsToldToTheScript)
{
    m_screen.ExecuteCallbackFrom("EnterBuildMode", &m_screen);
    CQvnStadiumScene& view = Scene();
    view.SetHoveredStand(1);
    ClearCalls();
    CQvnStadiumScene::OnStandClick(&view, &view);
    EXPECT_EQ(Calls(), "click_upgrade 1");
    EXPECT_TRUE(view.m_arrQueued[1]);
    // Queued: never hovered again.
    ClearCalls();
    view.m_iHoveredStand = -1;
    CQvnStadiumScene::OnStandClick(&view, &view);
    EXPECT_EQ(Calls(), "");
}

namespace {
// The centre of a slot in the view's world.
CQvEVector3 SlotPoint(CQvnStadiumScene& view, uint32_t group, uint32_t slot)
{
    CQvnStadiumSlotGroup* g = view.m_arrSlotGroups[group];
    CQvEVector3 c = g->SlotCenter(slot);
    c.TransformCoord(g->GetWorldMatrix());
    return c;
}

// The held facility dropped at the point, as a release of the button over it would.
void DropAt(CQvnStadiumScene& view, CQvEVector3 point)
{
    view.FindDropTarget(point);
    view.DropFacility();
}
} // namespace

TEST_F(QvnScrEstadioTest, ADroppedFacilityLandsSwapsOrGoesAndTheScriptHearsOfEachSlotChange)
{
    m_screen.ExecuteCallbackFrom("EnterBuildMode", &m_screen);
    CQvnStadiumScene& view = Scene();
    ASSERT_EQ(view.m_arrSlotGroups.count, 4u);
    // The new stadium's parking stands in the first slot of the first group.
    ASSERT_NE(view.m_arrSlotGroups[0]->m_arrFacilities[0], nullptr);
    const CQvEVector3 away(5000.0f, 0.0f, 5000.0f);
    // An accordion of the screen's build panel, open: only a swap folds it.
    auto* panel = new CQvEUIElement;
    auto* accordion = new CQvnUIAccordion;
    accordion->AddCategory(CQvEString("parking"), new CQvEUIElement(CQvEVector2(0.0f, 0.0f), 130.0f, 125.0f, ""));
    panel->AddElement(accordion);
    m_screen.AddElement(panel);
    accordion->SetOpen(0);

    struct Case
    {
        const char* what;
        const char* facility;
        CQvEVector3 point;
        const char* heard;
        int open;
    };
    const Case news[] = {
        {"away from every slot", "dep_piscina", away, "", 0},
        {"on the same facility", "parking", SlotPoint(view, 0, 0), "", 0},
        {"on an empty slot", "dep_piscina", SlotPoint(view, 0, 1), "add_facility 0 1 dep_piscina", 0},
        {"on another facility", "dep_gimnasio", SlotPoint(view, 0, 1),
         "remove_facility 0 1 dep_piscina, add_facility 0 1 dep_gimnasio", -1},
    };
    for (const Case& c : news)
    {
        ClearCalls();
        view.CreateHeldFacility(CQvEString(c.facility));
        DropAt(view, c.point);
        EXPECT_EQ(Calls(), c.heard) << c.what;
        EXPECT_EQ(view.m_pHeldFacility, nullptr) << c.what;
        EXPECT_EQ(accordion->GetOpen(), c.open) << c.what;
    }

    // A placed facility moved onto another: both slots change, and the script hears both.
    ClearCalls();
    view.m_pHeldFacility = view.m_arrSlotGroups[0]->m_arrFacilities[1];
    DropAt(view, SlotPoint(view, 0, 0));
    EXPECT_EQ(Calls(), "remove_facility 0 1 dep_gimnasio, remove_facility 0 0 parking, add_facility 0 0 dep_gimnasio, "
                       "add_facility 0 1 parking");
    EXPECT_EQ(view.m_arrSlotGroups[0]->m_arrFacilities[0]->m_sName, "dep_gimnasio");
    // Moved to an empty slot of another group.
    ClearCalls();
    view.m_pHeldFacility = view.m_arrSlotGroups[0]->m_arrFacilities[0];
    DropAt(view, SlotPoint(view, 1, 2));
    EXPECT_EQ(Calls(), "remove_facility 0 0 dep_gimnasio, add_facility 1 2 dep_gimnasio");
    EXPECT_EQ(view.m_arrSlotGroups[0]->m_arrFacilities[0], nullptr);
    // A placed facility dropped outside every slot goes.
    ClearCalls();
    view.m_pHeldFacility = view.m_arrSlotGroups[1]->m_arrFacilities[2];
    DropAt(view, away);
    EXPECT_EQ(Calls(), "remove_facility 1 2 dep_gimnasio");
    EXPECT_EQ(view.m_arrSlotGroups[1]->m_arrFacilities[2], nullptr);
}

TEST_F(QvnScrEstadioTest, AFacilityNameWithQuotesReachesTheScriptAsItIsAndRunsNothing)
{
    m_screen.ExecuteCallbackFrom("EnterBuildMode", &m_screen);
    LuaRunString("ran = false\n"
                 "local stadium = UI.Screens['Scr_Estadio'].stadium\n"
                 "asked = nil\n"
                 "UI.Screens['Scr_Estadio'].stadium = setmetatable({}, {__index = function(t, k)\n"
                 "    if k == 'CanUpgradeFacility' then return function(self, name) asked = name; return {} end end\n"
                 "    return stadium[k] end})\n");
    const char* name = "x') ran = true --\"";
    CQvEUIElement icon(0.0f, 0.0f, 10.0f, 10.0f, "");
    icon.SetAttr("facility", name);
    CQvnStadiumScene::OnAddFacility(&icon, &m_screen);
    ASSERT_NE(Scene().m_pHeldFacility, nullptr);
    ClearCalls();
    DropAt(Scene(), SlotPoint(Scene(), 2, 0));
    EXPECT_EQ(Calls(), std::string("add_facility 2 0 ") + name);
    CLuaParams asked = EvalLuaExpression("return asked");
    ASSERT_TRUE(asked.m_pL && lua_isstring(asked.m_pL, -1));
    EXPECT_STREQ(lua_tostring(asked.m_pL, -1), name);
    CLuaParams ran = EvalLuaExpression("return ran");
    ASSERT_TRUE(ran.m_pL && lua_isboolean(ran.m_pL, -1));
    EXPECT_FALSE(lua_toboolean(ran.m_pL, -1));
}

TEST_F(QvnScrEstadioTest, TheHeldFacilityShowsOverTheInterfaceOnlyBelowTheBand)
{
    EXPECT_FLOAT_EQ(CQvnStadiumScene::HeldFacilityAlpha(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(CQvnStadiumScene::HeldFacilityAlpha(800.0f), 0.0f);
    EXPECT_FLOAT_EQ(CQvnStadiumScene::HeldFacilityAlpha(800.5f), 0.5f);
    EXPECT_FLOAT_EQ(CQvnStadiumScene::HeldFacilityAlpha(801.0f), 1.0f);
    EXPECT_FLOAT_EQ(CQvnStadiumScene::HeldFacilityAlpha(1080.0f), 1.0f);
}

TEST_F(QvnScrEstadioTest, TheViewsUpdateHandsTheGamesSceneBack)
{
    CQvEScene* before = CQvEScene::s_pCurrent;
    const float factor = g_tAppView.m_fEyeDistMaxInv;
    Scene().FrameMove(1.0f / 60.0f);
    EXPECT_EQ(CQvEScene::s_pCurrent, before);
    EXPECT_FLOAT_EQ(g_tAppView.m_fEyeDistMaxInv, factor);
}

TEST_F(QvnScrEstadioTest, AcceptedWorksGoOnWeekByWeekAndFacilitiesKeepTheirLevelWhenMoved)
{
    LuaRunString(R"(
        local s = qvn.GetCurrentEquipo().stadium
        s.facilities.dep_piscina = 2
        s.slots[2][1] = { nombre = "dep_piscina", obras = 0 }
        before = s:GetCapacity()
        -- The second stand upgraded; the parking moved; the pool pulled down; a gym built.
        s:ApplyWorks({ 2 }, {
            { "remove", 1, 1, "parking" }, { "add", 3, 2, "parking" },
            { "remove", 2, 1, "dep_piscina" },
            { "add", 4, 6, "dep_gimnasio" },
            { "add", 9, 1, "dep_centro" }, { "add", 1, 1, "no_such_facility" },
        })
        queued = s:CanUpgradeStand(2) == nil and s:CanUpgradeStand(1) ~= nil
        moved = s:GetFacilityAtSlot(3, 2) == "parking" and s:GetFacility("parking") == 1
        local _, works = s:GetFacilityAtSlot(4, 6)
        gym = works
        pool = s:GetFacility("dep_piscina")
        nothing = s:GetFacilityAtSlot(1, 1) == ""
        for week = 1, 8 do s:OnWeekChange() end
        level = s.stands[2].level
        grown = s:GetCapacity() - before
    )");
    const auto number = [](const char* expression) {
        CLuaParams value = EvalLuaExpression((std::string("return ") + expression).c_str());
        return value.m_pL && lua_isnumber(value.m_pL, -1) ? lua_tonumber(value.m_pL, -1) : -1.0;
    };
    const auto truth = [](const char* expression) {
        CLuaParams value = EvalLuaExpression((std::string("return ") + expression).c_str());
        return value.m_pL && lua_toboolean(value.m_pL, -1) != 0;
    };
    EXPECT_TRUE(truth("queued")) << "a stand under works offers no upgrade";
    EXPECT_TRUE(truth("moved")) << "a moved facility keeps its level";
    EXPECT_EQ(number("gym"), 2.0) << "a new facility's works take its first level's weeks";
    EXPECT_EQ(number("pool"), 0.0) << "taken out and not put back: pulled down";
    EXPECT_TRUE(truth("nothing")) << "changes outside the slots or of unknown facilities do nothing";
    EXPECT_EQ(number("level"), 2.0);
    EXPECT_EQ(number("grown"), 4000.0);
}

TEST_F(QvnScrEstadioTest, AStadiumShortOfMethodsAnswersTheDefaultsWithOneTraceLine)
{
    CTraceCapture trace;
    LuaRunString("UI.Screens['Scr_Estadio'].stadium = { stands = {} }");
    int32_t level = 7;
    EXPECT_FALSE(QvnStadiumScreenLua::GetFacilityLevel("parking", false, level));
    EXPECT_EQ(level, 7);
    EXPECT_FALSE(QvnStadiumScreenLua::CanUpgradeFacility("parking"));
    // A stand without an upgrade to tell: no value is "cannot be upgraded".
    EXPECT_TRUE(QvnStadiumScreenLua::IsStandUnavailable(1));
    QvnStadiumScreenLua::SStandUpgrade upgrade;
    EXPECT_FALSE(QvnStadiumScreenLua::GetStandUpgrade(1, upgrade));
    EXPECT_EQ(upgrade.m_iCapacity, 0);
    size_t missing = 0;
    for (const std::string& line : trace.Lines())
        missing += line.find("GetFacility") != std::string::npos ? 1 : 0;
    EXPECT_EQ(missing, 1u);
    // Held by the script's error as well: the view carries on with the defaults.
    LuaRunString("UI.Screens['Scr_Estadio'].stadium = { GetFacility = function() error('broken') end }");
    EXPECT_FALSE(QvnStadiumScreenLua::GetFacilityLevel("parking", true, level));
    EXPECT_EQ(level, 7);
}
