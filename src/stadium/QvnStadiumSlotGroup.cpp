#include "stadium/QvnStadiumSlotGroup.h"

#include <algorithm>
#include <cstdio>

#include "club/QvnStadium.h"
#include "core/math/QvEHitInfo.h"
#include "render/QvEAppContext.h"
#include "render/shaders/QvEShaderResource.h"
#include "render/shadows/QvEShadowDraw.h"
#include "scene/QvECamera.h"
#include "scene/QvEScene.h"
#include "scene/model/QvEModel.h"
#include "scene/model/QvEModelResource.h"
#include "stadium/MatchSceneEffects.h"
#include "stadium/QvnStadiumScene.h"
#include "stadium/QvnStadiumSceneSupport.h"
#include "stadium/QvnStadiumScreenLua.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIImageLookup.h"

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

constexpr CQvEColor kNormalTint(1.0f, 1.0f, 1.0f, 1.0f);
constexpr CQvEColor kHighlightTint(1.0f, 0.0f, 0.0f, 1.0f);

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
    m_hWorksShader = QvnStadiumShader("Stadium_Facility_Works", worksShader.c_str());
    QvnWriteShaderColour(m_hWorksShader, "g_vDiffuse", kNormalTint);
    QvnWriteShaderFloat(m_hWorksShader, "g_fTexCoordsFactor", 0.25f);
    QvnWriteShaderFloat(m_hWorksShader, "g_fWork", WorksFactor(GetConstructionWeeks(name.c_str()), uint32_t(works)));
    QvnSetShaderTextureNamed(m_hWorksShader, 0, "stadium_facility_work");
    if (res)
        for (CQvEModelResource::IndexGroup& group : res->m_arrGroups)
            group.m_hShader = worksShader;

    // The icon on the top face: the atlas image of the facility with its own
    // part of the sheet; a name the atlases lack takes the texture of that name whole.
    const CQvEString iconName = CQvEString("scr_estadios\\fc_") + name;
    const CQvEString icon = Numbered("StadiumFc_up_%08x", number);
    m_hIconShader = QvnStadiumShader("DA_ZBias", icon.c_str());
    SQvEUINamedImage image;
    if (QvEUIFindImage(iconName.c_str(), image) && image.m_pTexture)
        qvfx::SetShaderTexture(m_hIconShader, 0, *image.m_pTexture);
    else
    {
        image = SQvEUINamedImage();
        QvnSetShaderTextureNamed(m_hIconShader, 0, iconName.c_str());
    }
    QvnWriteShaderColour(m_hIconShader, "g_vDiffuse", kNormalTint);
    QvnWriteShaderFloat(m_hIconShader, "g_fSpecular", 0.0f);
    auto* top = new CQvE3DObject;
    top->m_uObjectFlags |= 0x1000;
    TQvEDArray<CQvEVector3> positions;
    TQvEDArray<CQvEVector2> uvs;
    const CQvEVector3 corners[4] = {
        {0.0f, 0.0f, 0.0f}, {11.0f, 0.0f, 0.0f}, {11.0f, 0.0f, -11.0f}, {0.0f, 0.0f, -11.0f}};
    const CQvEBox2& uv = image.m_tTexRect;
    const CQvEVector2 texels[4] = {
        {uv.min.x, uv.min.y}, {uv.max.x, uv.min.y}, {uv.max.x, uv.max.y}, {uv.min.x, uv.max.y}};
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

CQvnStadiumFacility::~CQvnStadiumFacility()
{
    // The view's pointers to a facility never outlive it.
    CQvnStadiumScene* scene = CQvnStadiumScene::s_pCurrent;
    if (!scene)
        return;
    if (scene->m_pHeldFacility == this)
        scene->m_pHeldFacility = nullptr;
    CQvEUIElement* spot = scene->m_pFacilityHotSpot;
    if (spot && spot->m_pToolTipData == this)
    {
        spot->m_pfnToolTip = nullptr;
        spot->m_pToolTipData = nullptr;
    }
}

void CQvnStadiumFacility::SetHighlight(bool on)
{
    m_bHighlighted = on;
    QvnWriteShaderColour(m_hWorksShader, "g_vDiffuse", on ? kHighlightTint : kNormalTint);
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

bool CQvnStadiumFacility::GetScreenFacilityLevel(const char* name, bool tooltip, int32_t& level)
{
    return QvnStadiumScreenLua::GetFacilityLevel(name, tooltip, level);
}

int32_t CQvnStadiumFacility::GetConstructionWeeks(const char* name)
{
    int32_t level = 0;
    QvnStadiumScreenLua::GetFacilityLevel(name, false, level);
    int32_t weeks = 0;
    QvnStadiumScreenLua::GetFacilityWeeks(name, level + 1, weeks);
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
    CQvEShader shader = QvnStadiumShader("D_ZBias", slot.c_str());
    QvnSetShaderTextureNamed(shader, 0, "StadiumSlot");
    QvnWriteShaderFloat(shader, "g_fSpecular", 0.0f);
    QvnWriteShaderFloat(shader, "g_fGloss", 30.0f);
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
    delete facility;
    CQvnStadiumScene* scene = CQvnStadiumScene::s_pCurrent;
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
    if (CQvEUIElement* spot = scene ? scene->m_pFacilityHotSpot : nullptr)
    {
        const CQvEBox2 rect = GetScreenRect(hovered);
        spot->m_uPivot = spot->m_uParentPivot = 0;
        const CQvEVector2 origin = spot->m_pParent ? spot->m_pParent->GetAbsPosition(0) : CQvEVector2(0.0f, 0.0f);
        spot->m_vPos = rect.min - origin;
        spot->m_fWidth = rect.max.x - rect.min.x;
        spot->m_fHeight = rect.max.y - rect.min.y;
        spot->m_pfnToolTip = &CQvnStadiumScene::BuildFacilityTooltip;
        spot->m_pToolTipData = hovered;
        spot->m_iToolTipPlacement = 1;
    }
    hovered->SetHighlight(true);
    if (scene && g_pQvEUI && g_pQvEUI->m_bLeftPressed)
        scene->m_pHeldFacility = hovered;
    return false;
}
