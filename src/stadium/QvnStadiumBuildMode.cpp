// The stadium view's build mode: the wipe to the build look, the slot groups
// around the stands, the stand under the pointer with its upgrade, the
// queued upgrades, the stands' tooltips and the guide lines.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "club/QvnMoney.h"
#include "core/QvETextFormat.h"
#include "core/QvETranslate.h"
#include "core/math/QvEHitInfo.h"
#include "render/QvEAppContext.h"
#include "render/QvEBatchRender.h"
#include "render/shaders/QvEShaderResource.h"
#include "scene/QvE3DObject.h"
#include "scene/QvECamera.h"
#include "scene/QvEScene.h"
#include "scene/model/QvEModelResource.h"
#include "stadium/MatchSceneEffects.h"
#include "stadium/QvnScenePayloads.h"
#include "stadium/QvnStadiumScene.h"
#include "stadium/QvnStadiumSceneObject.h"
#include "stadium/QvnStadiumSceneSupport.h"
#include "stadium/QvnStadiumScreenLua.h"
#include "stadium/QvnStadiumSlotGroup.h"
#include "stadium/QvnVignette.h"
#include "ui/QvEFont.h"
#include "ui/QvEUIFrame.h"
#include "ui/QvEUIImageLookup.h"
#include "ui/QvnAnimProperty.h"
#include "ui/controls/QvEUILabel.h"

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr uint32_t kLevels = 6;
// How far each group stands beyond the stands, by the stadium's level.
constexpr float kGroupDistance[4][kLevels] = {
    {40, 40, 40, 40, 40, 40}, {20, 20, 20, 20, 20, 20}, {40, 40, 40, 40, 40, 60}, {60, 60, 40, 40, 40, 20}};
constexpr CQvEColor kUpgradable(0.41960788f, 0.62352943f, 0.70980394f, 0.86666673f);
constexpr CQvEColor kNotUpgradable(1.0f, 0.25882354f, 0.28235295f, 0.80000007f);
constexpr CQvEColor kLineColour(0.243f, 0.243f, 0.243f, 1.0f);
constexpr float kKnobSize = 2.0f;
constexpr float kKnobAlongRight = -0.1f;
constexpr float kKnobBeyond = 1.0f;
constexpr float kRibbonHalfWidth = 0.25f;
constexpr uint32_t kLineFormat = 322;

QvnAnim::CQvnAnimSequencer* Timed(QvnAnim::CQvnAnimSequencer* step, float seconds)
{
    if (step)
        step->SetTime(seconds);
    return step;
}

QvnAnim::TAnimProperty<float>::Interpolator Ease()
{
    return [](const float& from, const float& to, float t) { return QvnAnim::SCubicBezier{}(from, to, t); };
}

void SetOpacityTree(CQvE3DObject* object, float alpha)
{
    if (object)
        object->SetOpacityRecursive(alpha);
}

bool HasGeometry(const CQvE3DObject* object)
{
    const CQvEModelResource* res = object ? object->m_tModel.GetResource() : nullptr;
    return res && res->m_arrGroups.count > 0;
}

// The hot-spot covers the rectangle, or nothing.
void PlaceHotSpot(CQvEUIElement* spot, const CQvEBox2* rect)
{
    if (!spot)
        return;
    spot->m_uPivot = 0;
    spot->m_uParentPivot = 0;
    const CQvEVector2 origin = spot->m_pParent ? spot->m_pParent->GetAbsPosition(0) : CQvEVector2(0.0f, 0.0f);
    spot->m_vPos = rect ? rect->min - origin : CQvEVector2(0.0f, 0.0f);
    spot->m_fWidth = rect ? rect->max.x - rect->min.x : 0.0f;
    spot->m_fHeight = rect ? rect->max.y - rect->min.y : 0.0f;
}

CQvEUILabel* PanelLabel(CQvEUIElement* panel, const CQvEString& text, float y, float height, const char* font,
                        uint32_t gravity)
{
    auto* label = new CQvEUILabel(text.c_str());
    label->SetTextParamsTtf(font, 24, CQvEColor(1.0f, 1.0f, 1.0f, 1.0f));
    label->m_uTextGravityX = gravity;
    label->m_uTextGravityY = CQvEUIElement::GRAVITY_CENTRE;
    label->m_vPos = CQvEVector2(10.0f, y);
    label->m_fWidth = panel->m_fWidth - 20.0f;
    label->m_fHeight = height;
    label->SetEnabled(false);
    panel->AddElement(label);
    return label;
}

// The guide lines' points by group; the first point's marked value comes from the group's box.
struct SGuide
{
    CQvEVector3 m_aPoints[5];
    uint32_t m_uCount;
};
const SGuide kGuides[4] = {
    {{{0, 1, 0}, {-80, 1, 0}, {-75, 18, 0}, {-60, 18, 0}, {-60, 5, 0}}, 5},
    {{{0, 1, 0}, {70, 1, 0}, {70, 20, 0}, {0, 0, 0}, {0, 0, 0}}, 3},
    {{{-1, 1, 0}, {-1, 1, 100}, {-1, 20, 90}, {-1, 20, 80}, {-1, 10, 70}}, 5},
    {{{-1, 1, 0}, {-1, 1, -95}, {-1, 18, -90}, {-1, 18, -78}, {-1, 12, -78}}, 5},
};

} // namespace

// --- in and out -----------------------------------------------------------------------

void CQvnStadiumScene::EnterBuildMode()
{
    m_bBuildMode = true;
    ApplyStadiumParams(false);
    CreateSlotGroups();
    QvnAnim::ObjectVisibility visibility(m_pSurroundings);
    auto* vignette = qvfx::FirstOf<CQvnVignette>(&m_tScene, true);
    QvnAnim::ShaderConstantFloat blur(vignette ? &vignette->m_hVignetteShader : nullptr, "g_fBlurDist");
    QvnAnim::ShaderContextFloat swipe("g_fSwipePos");
    // All three at once.
    QvnAnim::CQvnAnimSequencerParallel* parallel = AddAnimation();
    parallel->Add(Timed(QvnAnim::MakeTween(swipe, kSwipeNormal, kSwipeBuild, Ease()), 1.6f))
        ->Add(Timed(QvnAnim::MakeTween(blur, 1.0f, 0.5f, Ease()), 1.6f))
        ->Add(Timed(QvnAnim::MakeTween(visibility, 1.0f, 0.0f, Ease()), 0.125f));
}

void CQvnStadiumScene::ExitBuildMode()
{
    m_iHoveredStand = -1;
    m_bBuildMode = false;
    ApplyStadiumParams(false);
    RemoveSlotGroups();
    for (CQvEUIElement* spot : m_arrStandHotSpots)
        PlaceHotSpot(spot, nullptr);
    PlaceHotSpot(m_pFacilityHotSpot, nullptr);
    QvnAnim::ObjectVisibility visibility(m_pSurroundings);
    auto* vignette = qvfx::FirstOf<CQvnVignette>(&m_tScene, true);
    QvnAnim::ShaderConstantFloat blur(vignette ? &vignette->m_hVignetteShader : nullptr, "g_fBlurDist");
    QvnAnim::ShaderContextFloat swipe("g_fSwipePos");
    QvnAnim::CQvnAnimSequencerParallel* parallel = AddAnimation();
    parallel->Add(Timed(QvnAnim::MakeTween(visibility, 0.0f, 1.0f, Ease()), 0.125f))
        ->Add(Timed(QvnAnim::MakeTween(blur, 0.5f, 1.0f, Ease()), 1.6f))
        ->Add(Timed(QvnAnim::MakeTween(swipe, kSwipeBuild, kSwipeNormal, Ease()), 1.6f));
    for (uint32_t k = 0; k < m_arrQueued.count; ++k)
        m_arrQueued[k] = false;
    for (CQvnStadiumSceneObject* upgrade : m_arrUpgradeModels)
    {
        SetOpacityTree(upgrade, 0.0f);
        upgrade->m_pOverrideShader = &m_hSelectionShader;
    }
    for (CQvnStadiumSceneObject* stand : m_arrStands)
        SetOpacityTree(stand, 1.0f);
}

// --- slot groups ----------------------------------------------------------------------

void CQvnStadiumScene::CreateSlotGroups()
{
    const uint32_t level = std::min(GetStadiumLevel(), kLevels - 1);
    CQvEBox box;
    for (uint32_t k = 0; k < m_arrStands.count; ++k)
    {
        CQvE3DObject* upgrade = k < m_arrUpgradeModels.count ? m_arrUpgradeModels[k] : nullptr;
        CQvE3DObject* shown = upgrade && upgrade->m_fOpacity > 0.0f ? upgrade : m_arrStands[k];
        shown->EnsureWorldBounds();
        box.Merge(shown->m_tWorldBox);
    }
    if (box.min.x > box.max.x)
        box = CQvEBox(CQvEVector3(0.0f, 0.0f, 0.0f), CQvEVector3(0.0f, 0.0f, 0.0f));
    for (int32_t group = 1; group <= 4; ++group)
    {
        const uint32_t slots = m_pStadium ? m_pStadium->GetNumSlots(group) : 0;
        auto* made = new CQvnStadiumSlotGroup(m_pStadium, group, slots);
        QvnAdoptIntoScene(m_tScene, made);
        m_arrSlotGroups.Append(made);
        CQvEMatrix centre;
        plat::D3DXMatrixTranslation(&centre, -float(made->m_uColumns) * CQvnStadiumSlotGroup::kSlotSize / 2.0f, 0.0f,
                                    float(made->m_uRows) * CQvnStadiumSlotGroup::kSlotSize / 2.0f);
        CQvEMatrix transform = centre;
        if (group <= 2)
        {
            CQvEMatrix turn;
            plat::D3DXMatrixRotationY(&turn, -kHalfPi);
            transform = transform * turn;
        }
        const float distance = kGroupDistance[group - 1][level];
        CQvEMatrix out;
        switch (group)
        {
        case 1: plat::D3DXMatrixTranslation(&out, box.min.x - distance, 0.0f, 0.0f); break;
        case 2: plat::D3DXMatrixTranslation(&out, box.max.x + distance, 0.0f, 0.0f); break;
        case 3: plat::D3DXMatrixTranslation(&out, 0.0f, 0.0f, box.max.z + distance); break;
        default: plat::D3DXMatrixTranslation(&out, 0.0f, 0.0f, box.min.z - distance); break;
        }
        made->SetWorldTransform(transform * out);
    }
    m_tScene.BuildContainer(CQvEBox(), QvEUnboundedBox());
}

void CQvnStadiumScene::RemoveSlotGroups()
{
    // A facility taken from a group goes with it.
    if (m_pHeldFacility && m_pHeldFacility->m_pParent)
        m_pHeldFacility = nullptr;
    for (CQvnStadiumSlotGroup* group : m_arrSlotGroups)
        QvnDeleteFromScene(m_tScene, group);
    m_arrSlotGroups.SetCount(0);
}

// --- the stands -----------------------------------------------------------------------

int32_t CQvnStadiumScene::PickStand(const CQvEVector3& rayStart, const CQvEVector3& rayEnd)
{
    CQvEVector3 direction = rayEnd - rayStart;
    float length = 0.0f;
    direction.NormalizeKeepLength(length);
    const CQvEVector3 end = rayStart + direction * length;
    int32_t hovered = -1;
    for (uint32_t k = 0; k < m_arrStands.count; ++k)
    {
        TQvEDArray<CQvE3DObject*> stand;
        stand.Append(m_arrStands[k]);
        CQvEHitInfo hit;
        hit.InitWithFlags(3);
        if (!CQvEScene::IntersectObjectListRecursive(rayStart, end, stand, hit))
            continue;
        const bool queued = k < m_arrQueued.count && m_arrQueued[k];
        if (!queued && k < m_arrUpgradeModels.count && HasGeometry(m_arrUpgradeModels[k]))
            hovered = int32_t(k);
    }
    return hovered;
}

void CQvnStadiumScene::SetHoveredStand(int32_t hovered)
{
    for (uint32_t k = 0; k < m_arrStands.count && k < m_arrUpgradeModels.count; ++k)
    {
        CQvnStadiumSceneObject* upgrade = m_arrUpgradeModels[k];
        const bool queued = k < m_arrQueued.count && m_arrQueued[k];
        const bool show = int32_t(k) == hovered || queued;
        SetOpacityTree(upgrade, show ? 1.0f : 0.0f);
        SetOpacityTree(m_arrStands[k], show ? 0.0f : 1.0f);
        if (int32_t(k) == hovered)
        {
            const bool can = k < m_arrCanUpgrade.count && m_arrCanUpgrade[k];
            QvnWriteShaderColour(m_hSelectionShader, "g_vDiffuse", can ? kUpgradable : kNotUpgradable);
        }
        CQvEUIElement* spot = k < m_arrStandHotSpots.count ? m_arrStandHotSpots[k] : nullptr;
        if (upgrade->m_fOpacity > 0.0f)
        {
            const CQvEBox2 rect = GetScreenRect(upgrade);
            PlaceHotSpot(spot, &rect);
        }
        else
            PlaceHotSpot(spot, nullptr);
    }
    if (hovered == m_iHoveredStand)
        return;
    // The outline swells and settles each time another stand comes under the pointer.
    QvnAnim::ShaderConstantFloat outline(&m_hSelectionShader, "g_fOutlineWidth");
    QvnAnim::CQvnAnimSequencer* pulse = QvnAnim::CQvnAnimSequencerSequencial::Create();
    pulse->Add(Timed(QvnAnim::MakeTween(outline, 0.0f, 0.8f, Ease()), 0.125f))
        ->Add(Timed(QvnAnim::MakeTween(outline, 0.8f, 0.5f, Ease()), 0.125f));
    AddAnimation()->Add(pulse);
    m_iHoveredStand = hovered;
}

void CQvnStadiumScene::OnStandClick(CQvEUIElement* /*sender*/, void* data)
{
    auto* scene = static_cast<CQvnStadiumScene*>(data);
    if (!scene)
        return;
    const int32_t h = scene->m_iHoveredStand;
    if (h < 0 || uint32_t(h) >= scene->m_arrCanUpgrade.count || !scene->m_arrCanUpgrade[uint32_t(h)])
        return;
    const CQvEUIElementRef alive(scene);
    scene->SetAttrNumber("upgrade_stand", h);
    scene->ExecuteCallbackFrom("click_upgrade", scene);
    // The script's handler may have taken the view away.
    if (!alive.Get() || !scene->m_bBuildMode || uint32_t(h) >= scene->m_arrQueued.count)
        return;
    scene->m_arrQueued[uint32_t(h)] = true;
    if (uint32_t(h) < scene->m_arrUpgradeModels.count)
        scene->m_arrUpgradeModels[uint32_t(h)]->m_pOverrideShader = &scene->m_hQueuedShader;
    scene->RemoveSlotGroups();
    scene->CreateSlotGroups();
    scene->ApplyStadiumParams(false);
}

CQvEUIElement* CQvnStadiumScene::BuildStandTooltip(CQvEUIElement* /*hotSpot*/, void* data)
{
    const int32_t stand = int32_t(reinterpret_cast<intptr_t>(data)) + 1;
    int32_t level = 0;
    if (QvnStadiumScreenLua::GetStandLevel(stand, level) && level >= 5)
        return nullptr;
    if (QvnStadiumScreenLua::IsStandUnavailable(stand))
        return QvnStadiumTooltipLabel(CQvEString(Translate("SCR_ESTADIO_STAND_UNAVAILABLE")));
    QvnStadiumScreenLua::SStandUpgrade upgrade;
    QvnStadiumScreenLua::GetStandUpgrade(stand, upgrade);
    auto* panel = new CQvEUIFrame(0.0f, 0.0f, 358.0f, 134.0f, "");
    CQvEUIImage& on = panel->SetImageUnique("on");
    on.m_tColorFill = CQvEColor(0.0f, 0.0f, 0.0f, 0.0f);
    panel->SetEnabled(false);
    constexpr uint32_t left = CQvEUIElement::GRAVITY_LEFT, right = CQvEUIElement::GRAVITY_RIGHT;
    // A translated text is checked before it is used as a format.
    const char* levelKey = "SCR_ESTADIO_GRADAS_NIVEL";
    PanelLabel(panel, QvEFormatChecked(levelKey, Translate(levelKey), {level + 1}), 0.0f, 42.0f, "LatoRegular", right);
    PanelLabel(panel, CQvEString(Translate("SCR_ESTADIO_GRADAS_AFORO")), 40.0f, 30.0f, "LatoLight", left);
    PanelLabel(panel, CQvEString::FromFormat("+%d", upgrade.m_iCapacity), 40.0f, 30.0f, "LatoRegular", right);
    PanelLabel(panel, CQvEString(Translate("SCR_ESTADIO_GRADAS_SEMANAS")), 70.0f, 30.0f, "LatoLight", left);
    PanelLabel(panel, CQvEString::FromFormat("%d", upgrade.m_iConstructionWeeks), 70.0f, 30.0f, "LatoRegular", right);
    PanelLabel(panel, CQvEString(Translate("SCR_ESTADIO_GRADAS_COSTE")), 100.0f, 30.0f, "LatoLight", left);
    PanelLabel(panel, FormatCurrency(upgrade.m_iWeeklyCost), 100.0f, 30.0f, "LatoRegular", right);
    return panel;
}

// --- guide lines ----------------------------------------------------------------------

void CQvnStadiumScene::DrawGuideLines()
{
    for (uint32_t i = 0; i < m_arrSlotGroups.count && i < 4; ++i)
    {
        CQvnStadiumSlotGroup* group = m_arrSlotGroups[i];
        if (group->m_arrFacilities.count == 0)
            continue;
        group->ComputeWorldBounds();
        const CQvEBox& box = group->m_tWorldBox;
        SGuide guide = kGuides[i];
        switch (i)
        {
        case 0: guide.m_aPoints[0].x = box.max.x; break;
        case 1: guide.m_aPoints[0].x = box.min.x; break;
        case 2: guide.m_aPoints[0].z = box.min.z; break;
        default: guide.m_aPoints[0].z = box.max.z; break;
        }
        DrawGuideLine(guide.m_aPoints, guide.m_uCount, kLineColour);
    }
}

void CQvnStadiumScene::DrawGuideLine(const CQvEVector3* points, uint32_t count, const CQvEColor& colour)
{
    CQvEBatchRender* batch = CQvEBatchRender::s_pDefault;
    CQvECamera* camera = qvfx::CurrentCamera();
    SQvEUINamedImage line, knob;
    if (!batch || !camera || count < 2 || !QvEUIFindImage("caja\\grafica_line", line) || !line.m_pTexture)
        return;
    const uint32_t restricted = ~(CQvEAppContext::GetMask("swipe_total") | CQvEAppContext::GetMask("swipe"));
    CQvEShader lineShader = CQvEShader::CreateFromTextureT(*line.m_pTexture, 5, 6, 1);
    if (CQvEShaderResource* res = lineShader.GetResource())
        res->m_iContextMask = int32_t(restricted);
    const uint32_t quads = count - 1;
    batch->ReserveQuadIndices(6 * quads);
    CQvEToRender* item =
        batch->AddToRender(lineShader, 4 * quads, 6 * quads, kLineFormat, batch->GetQuadIndices().data);
    const uint32_t argb = colour.ToARGB();
    if (item && item->m_pPositions && item->m_pColors && item->m_pUV[0])
    {
        const CQvEBox2& uv = line.m_tTexRect;
        const float margin = (uv.max.x - uv.min.x) * 0.3f;
        const float middle = (uv.min.y + uv.max.y) / 2.0f;
        const CQvEVector3 view = camera->GetDirection();
        for (uint32_t j = 0; j < quads; ++j)
        {
            CQvEVector3 along = points[j + 1] - points[j];
            CQvEVector3 side;
            side.NormalizedCross(along, view);
            side = side * kRibbonHalfWidth;
            const CQvEVector3 corners[4] = {points[j] + side, points[j] - side, points[j + 1] + side,
                                            points[j + 1] - side};
            for (uint32_t c = 0; c < 4; ++c)
            {
                item->m_pPositions[4 * j + c] = corners[c];
                item->m_pColors[4 * j + c] = argb;
                item->m_pUV[0][4 * j + c] = CQvEVector2(c < 2 ? uv.min.x + margin : uv.max.x - margin, middle);
            }
        }
    }
    if (!QvEUIFindImage("general\\AR_knob_end", knob) || !knob.m_pTexture)
        return;
    CQvEShader knobShader = CQvEShader::CreateFromTextureT(*knob.m_pTexture, 5, 6, 1);
    if (CQvEShaderResource* res = knobShader.GetResource())
        res->m_iContextMask = int32_t(restricted);
    CQvEVector3 out = points[count - 1] - points[count - 2];
    out.NormalizeToLength(1.0f);
    const CQvEVector3 at = points[count - 1] + out * kKnobBeyond + camera->GetRight() * kKnobAlongRight;
    const float rect[4] = {knob.m_tTexRect.min.x, knob.m_tTexRect.min.y, knob.m_tTexRect.max.x, knob.m_tTexRect.max.y};
    batch->AddBillboard(at, kKnobSize, knobShader, rect, argb, -1.0f);
}
