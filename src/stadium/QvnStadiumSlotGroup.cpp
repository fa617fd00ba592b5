#include "stadium/QvnStadiumSlotGroup.h"

#include <algorithm>
#include <cstdio>

#include "Lua/Lua/LuaParams.h"
#include "Lua/Lua/LuaSandbox.h"
#include "club/QvnStadium.h"
#include "core/QvEHitInfo.h"
#include "render/QvEAppContext.h"
#include "render/QvEShaderResource.h"
#include "render/QvEShadowDraw.h"
#include "scene/QvECamera.h"
#include "scene/QvEModel.h"
#include "scene/QvEModelResource.h"
#include "scene/QvEScene.h"
#include "stadium/MatchSceneEffects.h"
#include "stadium/QvnStadiumScene.h"
#include "ui/QvEUI.h"

namespace {

// Resource names of the procedural models and shaders: one number per
// object, never reused while the program runs.
uint32_t NextModelNumber()
{
    static uint32_t s_uNext = 0;
    return ++s_uNext;
}

CQvEString Numbered(const char* format, uint32_t number)
{
    char name[64];
    std::snprintf(name, sizeof(name), format, number);
    return CQvEString(name);
}

// A shader of the stadium view: drawn without the swipe contexts.
CQvEShader StadiumShader(const char* effect, const CQvEString& name)
{
    CQvEShader shader;
    shader.LoadFromFile(effect, name.c_str());
    if (CQvEShaderResource* res = shader.GetResource())
        res->m_iContextMask = int32_t(~(CQvEAppContext::GetMask("swipe_total") | CQvEAppContext::GetMask("swipe")));
    return shader;
}

void WriteFloat(CQvEShader& shader, const char* name, float value) { QvEWriteShaderValue(shader, name, &value); }

void WriteColour(CQvEShader& shader, const char* name, float r, float g, float b, float a)
{
    const float value[4] = {r, g, b, a};
    QvEWriteShaderValue(shader, name, value);
}

void SetTexture(CQvEShader& shader, const char* texture)
{
    CQvETexture t;
    t.Load(texture, 0);
    QvESetShaderTexture(shader, 0, t);
}

// A flat model of quads lying on y = 0 in the object's own space: its
// vertices and texture coordinates, and one draw group with the shader.
void BuildQuads(CQvEModel& model, const CQvEString& name, const TQvEDArray<CQvEVector3>& positions,
                const TQvEDArray<CQvEVector2>& uvs, const CQvEString& shader)
{
    model = CQvEModel::Load(name.c_str(), "");
    CQvEModelResource* res = model.GetResource();
    if (!res)
        return;
    res->Reset();
    CQvESubModel& mesh = res->m_tMesh;
    for (uint32_t i = 0; i < positions.count; ++i)
    {
        mesh.m_arrPositions.Append(positions[i]);
        mesh.m_arrNormals.Append(CQvEVector3(0.0f, 1.0f, 0.0f));
        mesh.m_arrUV0.Append(uvs[i]);
        // The stadium's shaders read a vertex colour.
        mesh.m_arrColors.Append(0xFFFFFFFFu);
    }
    for (uint32_t o = 0; o + 4 <= positions.count; o += 4)
        for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
            mesh.m_arrIndices.Append(o + k);
    model.CloseGroup(shader.c_str());
    res->m_uFlags |= QV_MODEL_STREAMS_STALE;
    res->ComputeBounds();
}

} // namespace

// --- Facilities ------------------------------------------------------------------

CQvnStadiumFacility::CQvnStadiumFacility(const CQvEString& name, int32_t works) { BuildModel(name, works); }

float CQvnStadiumFacility::WorksFactor(int32_t constructionWeeks, uint32_t works)
{
    const float weeks = float(constructionWeeks > 0 ? constructionWeeks : 1);
    return std::min(kCubeScale / weeks * float(works), kWorksLimit);
}

void CQvnStadiumFacility::BuildModel(const CQvEString& name, int32_t works)
{
    m_sName = name;
    m_fStartTime = qvfx::ApplicationTime();
    m_vStartPosition = CQvEVector3(0.0f, 0.0f, 0.0f);
    m_qStartRotation = CQvEQuaternion();
    m_fStartScale = 1.0f;
    const uint32_t number = NextModelNumber();

    // The cube, copied so that its size and shader are this facility's own.
    CQvEModel cube = CQvEModel::Load("Cube.qom", "");
    m_tModel = CQvEModel::Load(Numbered("StadiumFacility_%08x", number).c_str(), "");
    CQvEModelResource* res = m_tModel.GetResource();
    if (res && cube.GetResource())
    {
        CQvEReadWriteLock& lock = CQvEModel::GetLock();
        res->Copy(*cube.GetResource());
        lock.LockWrite();
        cube.Release();
        lock.UnlockWrite();
        for (CQvEVector3& p : res->m_tMesh.m_arrPositions)
            p = p * kCubeScale;
        // The stadium's shaders read a vertex colour.
        while (res->m_tMesh.m_arrColors.count < res->m_tMesh.m_arrPositions.count)
            res->m_tMesh.m_arrColors.Append(0xFFFFFFFFu);
        res->m_uFlags |= QV_MODEL_STREAMS_STALE;
        res->ComputeBounds();
    }

    const CQvEString worksShader = Numbered("StadiumFc_%08x", number);
    m_hWorksShader = StadiumShader("Stadium_Facility_Works", worksShader);
    WriteColour(m_hWorksShader, "g_vDiffuse", 1.0f, 1.0f, 1.0f, 1.0f);
    WriteFloat(m_hWorksShader, "g_fTexCoordsFactor", 0.25f);
    WriteFloat(m_hWorksShader, "g_fWork", WorksFactor(GetConstructionWeeks(name.c_str()), uint32_t(works)));
    SetTexture(m_hWorksShader, "stadium_facility_work");
    if (res)
        for (CQvEModelResource::IndexGroup& group : res->m_arrGroups)
            group.m_hShader = worksShader;

    // The icon on the top face.
    // Pending: the icon is the atlas image "scr_estadios\fc_<name>" with its own rectangle once the
    // image atlases exist; until then the texture of that name, whole.
    const CQvEString icon = Numbered("StadiumFc_up_%08x", number);
    m_hIconShader = StadiumShader("DA_ZBias", icon);
    SetTexture(m_hIconShader, (CQvEString("scr_estadios\\fc_") + name).c_str());
    WriteColour(m_hIconShader, "g_vDiffuse", 1.0f, 1.0f, 1.0f, 1.0f);
    WriteFloat(m_hIconShader, "g_fSpecular", 0.0f);
    auto* top = new CQvE3DObject;
    top->m_uObjectFlags |= 0x1000;
    TQvEDArray<CQvEVector3> positions;
    TQvEDArray<CQvEVector2> uvs;
    const CQvEVector3 corners[4] = {
        {0.0f, 0.0f, 0.0f}, {11.0f, 0.0f, 0.0f}, {11.0f, 0.0f, -11.0f}, {0.0f, 0.0f, -11.0f}};
    const CQvEVector2 texels[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    for (int i = 0; i < 4; ++i)
    {
        positions.Append(corners[i]);
        uvs.Append(texels[i]);
    }
    BuildQuads(top->m_tModel, Numbered("StadiumFacility_uf_%08x", number), positions, uvs, icon);
    AddChild(top);
    top->SetLocalPosition(CQvEVector3(-5.5f, 11.01f, 5.5f));
    UpdateBoxTree();
}

void CQvnStadiumFacility::SetHighlight(bool on)
{
    m_bHighlighted = on;
    if (on)
        WriteColour(m_hWorksShader, "g_vDiffuse", 1.0f, 0.0f, 0.0f, 1.0f);
    else
        WriteColour(m_hWorksShader, "g_vDiffuse", 1.0f, 1.0f, 1.0f, 1.0f);
}

bool CQvnStadiumFacility::IsUnderMouse()
{
    CQvECamera* camera = qvfx::CurrentCamera();
    if (!camera)
        return false;
    const CQvEVector3 eye = camera->GetWorldPosition();
    const CQvEVector3 end = eye + CQvEScene::GetMouseRayDirection() * CQvnStadiumScene::kPickLength;
    TQvEDArray<CQvE3DObject*> self;
    self.Append(this);
    CQvEHitInfo hit;
    hit.InitWithFlags(3);
    return CQvEScene::IntersectObjectListRecursive(eye, end, self, hit);
}

bool CQvnStadiumFacility::FrameMove(float dt)
{
    const CQvEVector3 goal = m_bHighlighted ? CQvEVector3(1.05f, 1.1f, 1.05f) : CQvEVector3(1.0f, 1.0f, 1.0f);
    SetScale(m_vScale + (goal - m_vScale) * (kScaleRate * dt));
    if (!m_bHighlighted && m_pParent)
        if (auto* group = dynamic_cast<CQvnStadiumSlotGroup*>(m_pParent))
        {
            const CQvEVector3 target = group->GetSlotCenter(this);
            SetLocalPosition(m_vLocalPosition + (target - m_vLocalPosition) * (kPositionRate * dt));
        }
    return false;
}

namespace {
// The stadium screen's script stadium on top of the stack, or false (and the
// stack as it was) when there is none. The facility's name is handed to the
// scripts as a value, never pasted into the text of a chunk.
bool PushScreenStadium(lua_State*& L, int& base)
{
    CLuaParams stadium = EvalLuaExpression("return UI.Screens['Scr_Estadio'].stadium");
    L = stadium.m_pL;
    if (!L || lua_gettop(L) == 0)
        return false;
    base = lua_gettop(L) - 1;
    if (lua_istable(L, -1))
        return true;
    lua_settop(L, base);
    return false;
}
} // namespace

bool CQvnStadiumFacility::GetScreenFacilityLevel(const char* name, bool tooltip, int32_t& level)
{
    lua_State* L = nullptr;
    int base = 0;
    if (!PushScreenStadium(L, base))
        return false;
    const int object = lua_gettop(L);
    lua_getfield(L, object, "GetFacility");
    lua_pushvalue(L, object);
    lua_pushstring(L, name ? name : "");
    if (tooltip)
        lua_pushboolean(L, 1);
    const bool ok = LuaCallHeld(L, tooltip ? 3 : 2, 1) == 0 && lua_isnumber(L, -1);
    if (ok)
        level = LuaNumberToInt(lua_tonumber(L, -1));
    lua_settop(L, base);
    return ok;
}

int32_t CQvnStadiumFacility::GetConstructionWeeks(const char* name)
{
    int32_t level = 0;
    GetScreenFacilityLevel(name, false, level);
    lua_State* L = nullptr;
    int base = 0;
    if (!PushScreenStadium(L, base))
        return 1;
    int32_t weeks = 0;
    lua_getfield(L, -1, "Facilities");
    if (lua_istable(L, -1))
    {
        lua_getfield(L, -1, name ? name : "");
        if (lua_istable(L, -1))
        {
            lua_getfield(L, -1, "constructionWeeks");
            if (lua_istable(L, -1))
            {
                lua_rawgeti(L, -1, level + 1);
                if (lua_isnumber(L, -1))
                    weeks = LuaNumberToInt(lua_tonumber(L, -1));
            }
        }
    }
    lua_settop(L, base);
    return weeks == 0 ? 1 : weeks;
}

// --- Slot groups -------------------------------------------------------------------

CQvnStadiumSlotGroup::CQvnStadiumSlotGroup(CQvnStadium* stadium, int32_t group, uint32_t slots) : m_pStadium(stadium)
{
    BuildSlots(group, slots);
    for (uint32_t i = 0; i < m_arrFacilities.count && stadium; ++i)
    {
        int32_t works = 0;
        const CQvEString name = stadium->GetFacilityAtSlot(group, int32_t(i + 1), &works);
        if (name.IsEmpty())
            continue;
        auto* facility = new CQvnStadiumFacility(name, works);
        AddChild(facility);
        facility->SetLocalPosition(SlotCenter(i));
        m_arrFacilities[i] = facility;
    }
}

CQvnStadiumSlotGroup::~CQvnStadiumSlotGroup()
{
    for (CQvnStadiumFacility*& facility : m_arrFacilities)
        if (facility)
        {
            RemoveChild(facility);
            delete facility;
            facility = nullptr;
        }
}

CQvEVector3 CQvnStadiumSlotGroup::SlotCenter(uint32_t slot) const
{
    if (slot >= m_arrSlotBoxes.count)
        return CQvEVector3(0.0f, 0.0f, 0.0f);
    const CQvEBox2& box = m_arrSlotBoxes[slot];
    return CQvEVector3((box.min.x + box.max.x) * 0.5f, 0.0f, (box.min.y + box.max.y) * 0.5f);
}

void CQvnStadiumSlotGroup::BuildSlots(int32_t group, uint32_t slots)
{
    m_iGroup = group;
    m_uRows = slots < 6 ? 1 : 2;
    m_uColumns = slots / m_uRows;
    m_arrSlotBoxes.SetCount(0);
    for (uint32_t i = 0; i < m_uRows * m_uColumns; ++i)
    {
        const float column = float(i % m_uColumns), row = float(i / m_uColumns);
        m_arrSlotBoxes.Append(
            CQvEBox2(kSlotSize * column, -kRowStep * row - kSlotSize, kSlotSize * column + kSlotSize, -kRowStep * row));
    }
    m_arrFacilities.SetCount(m_arrSlotBoxes.count);
    for (CQvnStadiumFacility*& facility : m_arrFacilities)
        facility = nullptr;

    const CQvEString slot("StadiumSlot");
    CQvEShader shader = StadiumShader("D_ZBias", slot);
    SetTexture(shader, "StadiumSlot");
    WriteFloat(shader, "g_fSpecular", 0.0f);
    WriteFloat(shader, "g_fGloss", 30.0f);
    TQvEDArray<CQvEVector3> positions;
    TQvEDArray<CQvEVector2> uvs;
    const float width = kSlotSize * float(m_uColumns), columns = float(m_uColumns);
    for (uint32_t r = 0; r < m_uRows; ++r)
    {
        const float z = -kRowStep * float(r);
        positions.Append(CQvEVector3(0.0f, 0.0f, z));
        positions.Append(CQvEVector3(width, 0.0f, z));
        positions.Append(CQvEVector3(width, 0.0f, z - kSlotSize));
        positions.Append(CQvEVector3(0.0f, 0.0f, z - kSlotSize));
        uvs.Append(CQvEVector2(0.0f, 0.0f));
        uvs.Append(CQvEVector2(columns, 0.0f));
        uvs.Append(CQvEVector2(columns, 1.0f));
        uvs.Append(CQvEVector2(0.0f, 1.0f));
    }
    BuildQuads(m_tModel, Numbered("StadiumSlot_%08x", NextModelNumber()), positions, uvs, slot);
}

CQvEVector3 CQvnStadiumSlotGroup::GetSlotCenter(const CQvnStadiumFacility* facility) const
{
    CQvEVector3 centre(0.0f, 0.0f, 0.0f);
    for (uint32_t i = 0; i < m_arrFacilities.count; ++i)
        if (facility && m_arrFacilities[i] == facility)
            centre = SlotCenter(i);
    return centre;
}

void CQvnStadiumSlotGroup::SetFacilityAt(CQvnStadiumFacility* facility, uint32_t slot)
{
    if (slot >= m_arrFacilities.count)
        return;
    if (CQvnStadiumFacility* old = m_arrFacilities[slot]; old && old != facility)
    {
        RemoveChild(old);
        delete old;
    }
    if (facility->m_pParent && facility->m_pParent != this)
        facility->m_pParent->RemoveChild(facility);
    if (facility->m_pParent != this)
        AddChild(facility);
    facility->SetLocalPosition(SlotCenter(slot));
    m_arrFacilities[slot] = facility;
}

void CQvnStadiumSlotGroup::RemoveFacility(CQvnStadiumFacility* facility)
{
    bool found = false;
    for (CQvnStadiumFacility*& entry : m_arrFacilities)
        if (entry && entry == facility)
        {
            entry = nullptr;
            found = true;
        }
    if (!found)
        return;
    RemoveChild(facility);
    CQvnStadiumScene* scene = CQvnStadiumScene::s_pCurrent;
    if (scene && scene->m_pHeldFacility == facility)
        scene->m_pHeldFacility = nullptr;
    delete facility;
    if (scene && scene->m_pFacilityHotSpot)
        scene->m_pFacilityHotSpot->m_sToolTip = CQvEString();
}

bool CQvnStadiumSlotGroup::FrameMove(float dt)
{
    CQvnStadiumFacility* hovered = nullptr;
    for (CQvnStadiumFacility* facility : m_arrFacilities)
        if (facility)
        {
            facility->FrameMove(dt);
            facility->SetHighlight(false);
        }
    for (CQvnStadiumFacility* facility : m_arrFacilities)
        if (facility && facility->IsUnderMouse())
        {
            hovered = facility;
            break;
        }
    CQvnStadiumScene* scene = CQvnStadiumScene::s_pCurrent;
    if (!hovered || (scene && scene->m_pHeldFacility))
        return false;
    // Pending: the facility hot-spot takes the facility's screen rectangle and the tooltip content
    // builder of the callouts once the stadium screen's build mode and the callouts exist.
    hovered->SetHighlight(true);
    if (scene && g_pQvEUI && g_pQvEUI->m_bLeftPressed)
        scene->m_pHeldFacility = hovered;
    return false;
}
