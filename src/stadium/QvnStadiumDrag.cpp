// Facilities dragged in the stadium view's build mode: a new one pulled
// from an icon of the screen's panel, or a placed one picked up from its
// slot; it follows the pointer over the ground, snaps to the slot under it
// and lands, swaps or goes away when the button is released, and the
// screen's script hears of every change of the slots.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/math/QvEGeometry.h"
#include "render/QvED3DDevice.h"
#include "scene/QvE3DObject.h"
#include "scene/QvECamera.h"
#include "scene/QvEMatrixHelpers.h"
#include "scene/QvEScene.h"
#include "stadium/MatchSceneEffects.h"
#include "stadium/QvnStadiumScene.h"
#include "stadium/QvnStadiumSceneSupport.h"
#include "stadium/QvnStadiumScreenLua.h"
#include "stadium/QvnStadiumSlotGroup.h"
#include "ui/QvEUI.h"
#include "ui/QvnAnim.h"

namespace {

constexpr float kFadeTarget = 0.2f;
constexpr float kFadeStep = 0.05f;

void SetCursor(int32_t code)
{
    if (g_tStadiumSceneHooks.setCursor)
        g_tStadiumSceneHooks.setCursor(code);
}

} // namespace

void CQvnStadiumScene::OnAddFacility(CQvEUIElement* dragged, void* /*screen*/)
{
    CQvnStadiumScene* scene = s_pCurrent;
    const CQvEUIElement::SAttr* attr = dragged ? dragged->GetAttr("facility") : nullptr;
    // One facility at a time follows the pointer.
    if (!scene || !attr || scene->m_pHeldFacility)
        return;
    const CQvEString name = attr->m_sText;
    if (!QvnStadiumScreenLua::CanUpgradeFacility(name.c_str()))
        return;
    // Asking the script may have taken the view away.
    if (s_pCurrent != scene || scene->m_pHeldFacility)
        return;
    CQvnStadiumFacility* facility = scene->CreateHeldFacility(name);

    // It starts where the icon lies on the screen, facing the camera, and flies to the ground.
    CViewScope scope(*scene);
    facility->ComputeWorldBounds();
    const CQvEBox& box = facility->m_tWorldBox;
    const CQvEVector3 size = box.max - box.min;
    CQvEVector2 at = dragged->GetAbsPosition(0);
    float width = dragged->m_fWidth, height = dragged->m_fHeight;
    if (g_pQvEUI)
    {
        const CQvEVector2 a = g_pQvEUI->LayoutToPixels(at.x, at.y);
        const CQvEVector2 b = g_pQvEUI->LayoutToPixels(at.x + width, at.y + height);
        at = a;
        width = b.x - a.x;
        height = b.y - a.y;
    }
    CQvEMatrix m;
    if (size.x > 0.0f && size.z > 0.0f)
    {
        CQvEMatrix move, scale;
        plat::D3DXMatrixTranslation(&move, 0.5f * size.x, -0.5f * size.y, size.y);
        plat::D3DXMatrixScaling(&scale, width / size.x, height / size.z, 1.0f);
        m = move * scale;
    }
    m.m[3][0] += at.x;
    m.m[3][1] += at.y;
    if (CQvED3DDevice* d = g_pQvED3DDevice)
    {
        d->UpdateScreenMatrix();
        m = m * d->m_mScreen;
    }
    facility->m_vStartPosition = CQvEVector3(m.m[3][0], m.m[3][1], m.m[3][2]);
    facility->m_fStartScale = CQvEVector3(m.m[0][0], m.m[0][1], m.m[0][2]).Length();
    CQvEMatrix facing;
    plat::D3DXMatrixRotationX(&facing, -1.5707964f);
    if (CQvECamera* camera = qvfx::CurrentCamera())
    {
        camera->UpdateView();
        facing = facing * camera->m_mRotation;
    }
    facility->m_qStartRotation = QuaternionFromMatrix(facing);
}

CQvnStadiumFacility* CQvnStadiumScene::CreateHeldFacility(const CQvEString& name)
{
    auto* facility = new CQvnStadiumFacility(name, CQvnStadiumFacility::GetConstructionWeeks(name.c_str()));
    QvnAdoptIntoScene(m_tScene, facility);
    m_pHeldFacility = facility;
    return facility;
}

bool CQvnStadiumScene::FindFacilitySlot(const CQvnStadiumFacility* facility, int32_t& group, int32_t& slot) const
{
    group = slot = -1;
    if (!facility || !facility->m_pParent)
        return false;
    for (uint32_t i = 0; i < m_arrSlotGroups.count; ++i)
    {
        const CQvnStadiumSlotGroup* g = m_arrSlotGroups[i];
        if (facility->m_pParent != g)
            continue;
        for (uint32_t j = 0; j < g->m_arrFacilities.count; ++j)
            if (g->m_arrFacilities[j] == facility)
            {
                group = int32_t(i);
                slot = int32_t(j);
                return true;
            }
    }
    return false;
}

void CQvnStadiumScene::FindDropTarget(CQvEVector3& point)
{
    m_iDropGroup = m_iDropSlot = -1;
    for (uint32_t i = 0; i < m_arrSlotGroups.count; ++i)
    {
        CQvnStadiumSlotGroup* group = m_arrSlotGroups[i];
        const CQvEMatrix& world = group->GetWorldMatrix();
        for (uint32_t j = 0; j < group->m_arrSlotBoxes.count; ++j)
        {
            CQvEVector3 c = group->SlotCenter(j);
            c.TransformCoord(world);
            // Later slots win over earlier ones.
            if (point.x >= c.x - kSlotCatch && point.x <= c.x + kSlotCatch && point.z >= c.z - kSlotCatch &&
                point.z <= c.z + kSlotCatch)
            {
                point = c;
                m_iDropGroup = int32_t(i);
                m_iDropSlot = int32_t(j);
            }
        }
    }
    int32_t group = -1, slot = -1;
    m_iDropCode = kDropPlace;
    if (!FindFacilitySlot(m_pHeldFacility, group, slot))
        return;
    const bool validGroup = m_iDropGroup >= 0 && uint32_t(m_iDropGroup) < m_arrSlotGroups.count;
    if (!validGroup || m_iDropSlot < 0 ||
        uint32_t(m_iDropSlot) >= m_arrSlotGroups[uint32_t(m_iDropGroup)]->m_arrSlotBoxes.count)
        m_iDropCode = kDropRemove;
    else if (m_arrSlotGroups[uint32_t(m_iDropGroup)]->m_arrFacilities[uint32_t(m_iDropSlot)])
        m_iDropCode = kDropSwap;
}

void CQvnStadiumScene::UpdateDrag(float dt)
{
    CQvnStadiumFacility* held = m_pHeldFacility;
    if (!held)
        return;
    held->SetHighlight(true);
    held->FrameMove(dt);

    CQvECamera* camera = qvfx::CurrentCamera();
    const CQvEVector3 eye = camera ? camera->GetWorldPosition() : m_tCameraNow.m_vPos;
    CQvEVector3 ray = CQvEScene::GetMouseRayDirection() * kPickLength;
    float length = 0.0f;
    ray.NormalizeKeepLength(length);
    const CQvEPlane ground(0.0f, 1.0f, 0.0f, 0.0f);
    CQvEVector3 point(0.0f, 0.0f, 0.0f);
    float t = 0.0f;
    if (!ground.CrossSegment(eye, eye + ray * length, point, t))
        point = CQvEVector3(0.0f, 0.0f, 0.0f);
    FindDropTarget(point);
    SetCursor(m_iDropCode);

    for (uint32_t i = 0; i < m_arrSlotGroups.count; ++i)
        for (uint32_t j = 0; j < m_arrSlotGroups[i]->m_arrFacilities.count; ++j)
        {
            CQvnStadiumFacility* other = m_arrSlotGroups[i]->m_arrFacilities[j];
            if (!other)
                continue;
            const bool target = int32_t(i) == m_iDropGroup && int32_t(j) == m_iDropSlot && other != held;
            const float goal = target ? kFadeTarget : 1.0f;
            float alpha = other->m_fOpacity;
            alpha = std::fabs(goal - alpha) <= kFadeStep ? goal : alpha + (goal > alpha ? kFadeStep : -kFadeStep);
            other->SetOpacityRecursive(alpha);
        }

    const float now = qvfx::ApplicationTime();
    const float f = std::min((now - held->m_fStartTime) / kFlightTime, 1.0f);
    const float s = 3.0f * f * f - 2.0f * f * f * f;
    held->SetPosition(held->m_vStartPosition + (point - held->m_vStartPosition) * s);
    CQvEQuaternion rotation;
    const CQvEQuaternion identity;
    plat::D3DXQuaternionSlerp(&rotation, &held->m_qStartRotation, &identity, s);
    held->SetRotation(rotation);
    held->SetUniformScale(QvnAnim::LerpClamped(held->m_fStartScale, 1.0f, s));

    if (!g_pQvEUI || !g_pQvEUI->m_bLeftDown)
        DropFacility();
}

void CQvnStadiumScene::DropFacility()
{
    CQvnStadiumFacility* held = m_pHeldFacility;
    if (!held)
        return;
    const CQvEUIElementRef alive(this);
    int32_t a = -1, b = -1;
    FindFacilitySlot(held, a, b);
    CQvnStadiumSlotGroup* from = a >= 0 ? m_arrSlotGroups[uint32_t(a)] : nullptr;
    // Tells the script of one slot's change; false when its handler took the view or the drag away.
    const auto publish = [&](const char* callback, int32_t group, int32_t slot, const CQvEString& name) {
        SetAttrNumber("facility_stand", group);
        SetAttrNumber("facility_pos", slot);
        SetAttr("facility_name", name.c_str());
        ExecuteCallback(callback);
        return alive.Get() && m_pHeldFacility == held;
    };
    const auto groupAt = [&](int32_t index) -> CQvnStadiumSlotGroup* {
        return index >= 0 && uint32_t(index) < m_arrSlotGroups.count ? m_arrSlotGroups[uint32_t(index)] : nullptr;
    };

    if (m_iDropCode == kDropRemove && from)
    {
        if (!publish("remove_facility", a, b, held->m_sName))
            return;
        m_pHeldFacility = nullptr;
        from->RemoveFacility(held);
    }
    else
    {
        CQvnStadiumSlotGroup* to = groupAt(m_iDropGroup);
        const uint32_t j = uint32_t(std::max(m_iDropSlot, 0));
        CQvnStadiumFacility* there = to && j < to->m_arrFacilities.count ? to->m_arrFacilities[j] : nullptr;
        const bool placeNew = m_iDropCode != kDropSwap && !held->m_pParent && to && j < to->m_arrFacilities.count &&
                              !(there && there->m_sName == held->m_sName);
        if (placeNew)
        {
            if (there)
            {
                const CQvEString old = there->m_sName;
                if (!publish("remove_facility", m_iDropGroup, int32_t(j), old))
                    return;
                if (g_tStadiumSceneHooks.closeAccordions)
                    g_tStadiumSceneHooks.closeAccordions();
                if (!alive.Get() || m_pHeldFacility != held || groupAt(m_iDropGroup) != to)
                    return;
            }
            m_tScene.RemoveObject(held);
            to->SetFacilityAt(held, j);
            if (!publish("add_facility", m_iDropGroup, int32_t(j), held->m_sName))
                return;
        }
        else if (held->m_pParent && from && to && j < to->m_arrFacilities.count && !(to == from && int32_t(j) == b))
        {
            // A move between slots changes the stadium as a removal and an
            // addition would: the script hears of both, or the next rebuild
            // would put the facilities back.
            CQvnStadiumFacility* other = to->m_arrFacilities[j];
            to->m_arrFacilities[j] = held;
            from->m_arrFacilities[uint32_t(b)] = other;
            for (auto [facility, group] : {std::pair{held, to}, std::pair{other, from}})
                if (facility)
                {
                    if (facility->m_pParent != group)
                    {
                        facility->m_pParent->RemoveChild(facility);
                        group->AddChild(facility);
                    }
                    facility->SetLocalPosition(group->GetSlotCenter(facility));
                }
            const CQvEString heldName = held->m_sName, otherName = other ? other->m_sName : CQvEString();
            if (!publish("remove_facility", a, b, heldName))
                return;
            if (other && !publish("remove_facility", m_iDropGroup, int32_t(j), otherName))
                return;
            if (!publish("add_facility", m_iDropGroup, int32_t(j), heldName))
                return;
            if (other && !publish("add_facility", a, b, otherName))
                return;
        }
        else if (!held->m_pParent)
        {
            m_pHeldFacility = nullptr;
            QvnDeleteFromScene(m_tScene, held);
        }
    }
    m_pHeldFacility = nullptr;
    SetCursor(kDropPlace);
    for (CQvnStadiumSlotGroup* group : m_arrSlotGroups)
        for (CQvnStadiumFacility* facility : group->m_arrFacilities)
            if (facility)
                facility->SetOpacityRecursive(1.0f);
}
