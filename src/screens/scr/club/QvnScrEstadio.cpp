#include "screens/scr/club/QvnScrEstadio.h"

#include "assistant/QvnSIP.h"
#include "club/QvnEquipo.h"
#include "club/QvnStadium.h"
#include "core/QvETrace.h"
#include "core/QvnScreenName.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "match/QvnSimMain.h"
#include "render/QvE2DTools.h"
#include "render/QvEContextKey.h"
#include "render/QvED3DDevice.h"
#include "render/shadows/QvEShadowMap.h"
#include "scene/QvERenderContext.h"
#include "scene/model/QvEModel.h"
#include "screens/QvnUI.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/frame/QvnUIMainNavButtons.h"
#include "screens/frame/QvnUIOverlay.h"
#include "screens/widgets/QvnUIAccordion.h"
#include "stadium/QvnStadiumScene.h"
#include "stadium/QvnStadiumSlotGroup.h"
#include "ui/QvEUI.h"

namespace {

constexpr const char* kName = QvnScreenName::kEstadio;
// The key bits of the held facility's drawing, beside the shadow map's.
constexpr uint32_t kHeldFacilityKey = 0x3FC;

CQvnStadium* CurrentStadium()
{
    CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr;
    CQvnEquipo* club = user ? user->GetEquipo() : nullptr;
    return club ? club->m_pStadium : nullptr;
}

// Every accordion of the tree folds; one holds no other.
void CloseAccordionsUnder(CQvEUIElement* element)
{
    for (uint32_t i = 0; i < element->m_aChildren.count; ++i)
    {
        CQvEUIElement* child = element->m_aChildren[i];
        if (auto* accordion = dynamic_cast<CQvnUIAccordion*>(child))
            accordion->Close();
        else if (child)
            CloseAccordionsUnder(child);
    }
}

// The stadium screen's accordion panels fold (a facility it offered was just replaced), the build panel's among
// them.
void CloseScreenAccordions()
{
    IQvnScreen* screen = g_pQvnMain ? g_pQvnMain->GetScreen(CQvEString(kName)) : nullptr;
    if (CQvEUIElement* element = screen ? screen->GetElement() : nullptr)
        CloseAccordionsUnder(element);
}

bool HighQualityDrawing() { return QvnSimApp().IsHighQualityDrawingAllowed(); }

void InstallViewHooks()
{
    g_tStadiumSceneHooks.setCursor = &QvnUI::SetCursor;
    g_tStadiumSceneHooks.closeAccordions = &CloseScreenAccordions;
    g_tStadiumSceneHooks.highQualityDrawing = &HighQualityDrawing;
}

} // namespace

CQvnStadiumScene* CQvnScrEstadio::GetScene() const
{
    CQvEUIElement* scene = m_tScene.Get();
    return scene && scene->m_pParent == this ? static_cast<CQvnStadiumScene*>(scene) : nullptr;
}

void CQvnScrEstadio::Init()
{
    InstallViewHooks();
    m_tScene = CQvEUIElementRef();
    if (CQvnStadium* stadium = CurrentStadium())
    {
        CQvnStadium::ModelInfo info;
        if (!stadium->GetModelInfo(info))
            TracePrintf("#?[CQvnScrEstadio] El estadio no da su descripcion 3-D completa: se toma la que hay");
        auto* scene = new CQvnStadiumScene(stadium, info);
        scene->m_Name = "scene";
        const SQvELayoutRect& screen = g_tLayoutRect;
        scene->m_fWidth = screen.m_bSet ? screen.m_fRight - screen.m_fLeft : 1920.0f;
        scene->m_fHeight = screen.m_bSet ? screen.m_fBottom - screen.m_fTop : 1080.0f;
        AddElementAt(scene, GRAVITY_CENTRE, GRAVITY_CENTRE, 0.0f, 0.0f);
        m_tScene = CQvEUIElementRef(scene);
        scene->Build();
    }
    else
        TracePrintf("#?[CQvnScrEstadio] El club del usuario no tiene estadio: la pantalla sale sin vista 3-D");
    // One handler each, however often the screen is entered.
    UnsetCallback("EnterBuildMode");
    AddEventHandler("EnterBuildMode", &CQvnScrEstadio::OnEnterBuildMode, this);
    UnsetCallback("ExitBuildMode");
    AddEventHandler("ExitBuildMode", &CQvnScrEstadio::OnExitBuildMode, this);
    UnsetCallback("AddFacility");
    AddEventHandler("AddFacility", &CQvnStadiumScene::OnAddFacility, this);
    CallLua("Init");
    GiveBarsBack();
}

void CQvnScrEstadio::GiveBarsBack()
{
    CQvnUICabecera::AttachToScreen(this, true);
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->SetScreen(this);
}

void CQvnScrEstadio::ShowAssistantNotice(CQvnUser* user)
{
    if (CQvnSIP* sip = user ? user->GetSIP() : nullptr)
        sip->AddMessage(kNoticeMessage, CQvnSIP::CParams(), false);
}

// --- build mode ---------------------------------------------------------------------

void CQvnScrEstadio::OnEnterBuildMode(CQvEUIElement* /*sender*/, void* data)
{
    if (auto* screen = static_cast<CQvnScrEstadio*>(data))
        screen->EnterBuildMode();
}

void CQvnScrEstadio::EnterBuildMode()
{
    CQvnStadiumScene* scene = GetScene();
    // Entering twice would lay a second set of slot groups over the first.
    if (scene && scene->m_bBuildMode)
        return;
    if (scene)
        scene->EnterBuildMode();
    CallLua("EnterBuildMode");
    const struct
    {
        const char* name;
        CQvEUIElement::tCallback handler;
    } buttons[] = {{"btnAccept", &CQvnScrEstadio::OnExitBuildMode},
                   {"btnCancel", &CQvnScrEstadio::OnExitBuildMode},
                   {"btnHelp", &CQvnScrEstadio::OnHelp}};
    for (const auto& button : buttons)
        if (CQvEUIElement* found = FindChild(button.name))
            found->SetCallbackSlot(OnLeftButtonRelease, button.handler, this);
    if (CQvnUIMainNavButtons* bar = QvnMainNavigation().m_pNavButtons)
        bar->Detach();
    CQvnUICabecera::Dismiss();
}

void CQvnScrEstadio::OnExitBuildMode(CQvEUIElement* sender, void* data)
{
    auto* screen = static_cast<CQvnScrEstadio*>(data);
    if (!screen)
        return;
    // The Lua half may delete the button while it leaves build mode: its name is read first.
    const CQvEString name = sender ? sender->m_Name : CQvEString();
    if (name == "btnAccept")
    {
        screen->ExitBuildMode(true);
        return;
    }
    screen->ExitBuildMode(false);
    // The cancel button drops the queued works and stays in build mode.
    if (name == "btnCancel")
        screen->EnterBuildMode();
}

void CQvnScrEstadio::RebuildScene()
{
    CQvnStadiumScene* scene = GetScene();
    CQvnStadium* stadium = scene ? scene->m_pStadium : nullptr;
    if (!stadium)
        return;
    CQvnStadium::ModelInfo info;
    stadium->GetModelInfo(info);
    scene->Rebuild(info);
}

void CQvnScrEstadio::ExitBuildMode(bool apply)
{
    CQvnStadiumScene* scene = GetScene();
    if (!scene || !scene->m_bBuildMode)
        return;
    CallLua(apply ? "ApplyWorks" : "CancelWorks");
    RebuildScene();
    if ((scene = GetScene()))
        scene->ExitBuildMode();
    CallLua("ExitBuildMode");
    if (!apply && g_pQvEUI)
        g_pQvEUI->CloseAllPopups();
    GiveBarsBack();
}

void CQvnScrEstadio::OnHelp(CQvEUIElement* sender, void* /*screen*/)
{
    // The rebuild mode's own help picture.
    const CQvEString pictureName = CQvEString(QvnScreenName::kEstadio) + "_Remodelar";
    const char* picture = pictureName.c_str();
    if (!sender || !g_pQvEUI)
        return;
    if (!CQvnUIOverlay::HasPicture(picture))
    {
        TracePrintf("#?[CQvnScrEstadio] Falta la ayuda '%s'", picture);
        return;
    }
    const CQvEVector2 origin =
        sender->GetAbsPosition(0) + CQvEVector2(sender->m_fWidth * 0.5f, sender->m_fHeight * 0.5f);
    g_pQvEUI->AddElementAt(new CQvnUIOverlay(CQvEString(picture), origin), GRAVITY_CENTRE, GRAVITY_CENTRE, 0.0f, 0.0f);
}

// --- the held facility ------------------------------------------------------------

namespace {
void DrawTree(CQvE3DObject* object)
{
    object->m_tModel.RenderObject(object, object->m_fOpacity,
                                  CQvEModel::DRAW_OPAQUE | CQvEModel::DRAW_BLENDING | CQvEModel::DRAW_NOW, nullptr);
    for (CQvE3DObject* child = object->m_pFirstChild; child; child = child->m_pNextSibling)
        DrawTree(child);
}
} // namespace

void CQvnScrEstadio::DrawHeldFacility()
{
    CQvnStadiumScene* scene = GetScene();
    CQvnStadiumFacility* held = scene ? scene->m_pHeldFacility : nullptr;
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!held || !d || !d->GetDevice() || !g_pRenderContext)
        return;
    g_t2DTools.Flush();
    const DWORD depth = d->GetRenderState(plat::D3DRS_ZENABLE);
    CQvnStadiumScene::CViewScope view(*scene);
    const uint32_t savedKey = g_uShaderContextKey;
    const auto* map = dynamic_cast<const CQvEShadowMap*>(scene->GetScene().m_pShadowMapObject);
    g_uShaderContextKey = (map ? map->m_uKeyBit : 0u) | kHeldFacilityKey;
    const float before = held->m_fOpacity;
    held->SetOpacityRecursive(CQvnStadiumScene::HeldFacilityAlpha(g_pQvEUI ? g_pQvEUI->m_vMouse.y : 0.0f));
    g_pRenderContext->BeginFrameCamera();
    DrawTree(held);
    g_pRenderContext->PopCamera();
    held->SetOpacityRecursive(before);
    g_uShaderContextKey = savedKey;
    d->SetRenderState(plat::D3DRS_ZENABLE, depth);
}
