#include "match/view/QvnMatchOverlayServices.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "render/QvED3DDevice.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvESceneHooks.h"
#include "ui/QvEUI.h"
#include "ui/QvEUIElement.h"
#include "ui/QvEUIFrame.h"
#include "ui/controls/QvEUILabel.h"

CQvEVector2 g_vQvnPlacementPoint{0.0f, 0.0f};

namespace {
SQvnMatchWidgets g_tWidgets;
} // namespace

void QvnSetMatchWidgets(const SQvnMatchWidgets& widgets) { g_tWidgets = widgets; }
const SQvnMatchWidgets& QvnMatchWidgets() { return g_tWidgets; }

bool ProjectToScreenPoint(const CQvEVector3& point, CQvEVector2& out)
{
    out = CQvEVector2(0.0f, 0.0f);
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    if (!camera)
        return false;
    CQvEVector3 p = point;
    p.TransformCoord(camera->m_mViewProj);
    const float width = g_tAppView.m_fDisplayWidth, height = g_tAppView.m_fDisplayHeight;
    out.x = std::round((p.x * 0.5f + 0.5f) * width);
    out.y = std::round((0.5f - p.y * 0.5f) * height);
    return p.z >= 0.0f && p.z <= 1.0f;
}

CQvEVector2 ProjectToScreen(const CQvEVector3& point)
{
    CQvEVector2 out;
    ProjectToScreenPoint(point, out);
    return out;
}

CQvEVector2 QvnScreenToInterface(const CQvEVector2& pixels)
{
    return g_pQvEUI ? g_pQvEUI->PixelsToLayout(pixels.x, pixels.y) : pixels;
}

void QvnAddToTopLayer(CQvEUIElement* element)
{
    if (!g_pQvEUI || !element)
        return;
    if (g_pQvEUI->m_arrTopLevel.count > 0)
        g_pQvEUI->m_arrTopLevel[g_pQvEUI->m_arrTopLevel.count - 1]->AddElement(element);
    else
        g_pQvEUI->AddElement(element);
}

void QvnSetImageAlpha(CQvEUIElement* element, float alpha)
{
    CQvEUIImage* image = element ? element->GetImageOrOn("on") : nullptr;
    if (!image)
        return;
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    image->m_tColorFill.a = alpha;
    image->m_tColorBorder.a = alpha;
}

void QvnDrawOverWholeBuffer(const std::function<void()>& draw)
{
    if (!g_pQvED3DDevice)
    {
        draw();
        return;
    }
    const plat::D3DVIEWPORT9 previous = g_pQvED3DDevice->m_tCurrentState.m_tViewport;
    const plat::D3DVIEWPORT9 whole{
        0, 0, g_pQvED3DDevice->m_tBackBufferDesc.Width, g_pQvED3DDevice->m_tBackBufferDesc.Height, 0.0f, 1.0f};
    g_pQvED3DDevice->SetViewport(whole);
    draw();
    g_pQvED3DDevice->SetViewport(previous);
}

bool QvnMatchStateAlive() { return g_pQvMatchGameState != nullptr; }

bool QvnIsMatchPlayer(const CQvSoccerPlayer* player)
{
    if (!player || !g_pCamp)
        return false;
    for (const CQvSoccerTeam* team : g_pCamp->m_pTeams)
        for (const SPlayerList* list : {team ? &team->m_tPlayers : nullptr, team ? &team->m_tOffPitchPlayers : nullptr})
            for (int32_t i = 0; list && i < list->Size(); ++i)
                if (list->m_arrPlayers[i] == player)
                    return true;
    return false;
}

CQvSoccerPlayer* QvnFindMatchPlayer(const char* name)
{
    if (!name || !g_pCamp)
        return nullptr;
    for (const CQvSoccerTeam* team : g_pCamp->m_pTeams)
        for (int32_t i = 0; team && i < team->m_tPlayers.Size(); ++i)
            if (CQvSoccerPlayer* player = team->m_tPlayers.m_arrPlayers[i];
                player && std::strcmp(player->GetName(), name) == 0)
                return player;
    return nullptr;
}

CQvEUIElement* QvnOverlayLabel(CQvEUIElement* parent, float x, float y, float width, float height, const char* text,
                               const char* font, int32_t size, uint32_t alignment)
{
    auto* label = new CQvEUILabel(x, y, width, height, text);
    label->SetTextFontTtf(font, size);
    label->SetColor(0xFFFFFFFFu);
    label->m_uTextGravityX = alignment;
    parent->AddElement(label);
    return label;
}

CQvEUIElement* QvnOverlayBox(CQvEUIElement* parent, float x, float y, float width, float height, const CQvEColor& fill,
                             const CQvEColor& border)
{
    auto* frame = new CQvEUIFrame(x, y, width, height, nullptr);
    CQvEUIImage& image = frame->GetOrCreateState("on");
    image.m_uPaint = CQvEUIImage::PAINT_BOX_FILLED;
    image.m_tColorFill = fill;
    image.m_tColorBorder = border;
    parent->AddElement(frame);
    return frame;
}

void QvnCarryOverlay(CQvEUIElement* owner, CQvEUIElement* content, const CQvEVector2& point, int32_t placement,
                     float distance, float second)
{
    const CQvEVector2 saved = g_vQvnPlacementPoint;
    g_vQvnPlacementPoint = point;
    owner->m_pfnToolTip = nullptr;
    owner->m_pToolTipData = nullptr;
    owner->m_iToolTipPlacement = placement;
    CQvEUIElement* carrier = g_tWidgets.createAugmentedReality
                                 ? g_tWidgets.createAugmentedReality(owner, content, 0.0f, distance, second)
                                 : nullptr;
    if (carrier)
        owner->AddElement(carrier);
    else
        // Without the game's callout widget the content rides on the owner's own position.
        owner->AddElement(content);
    g_vQvnPlacementPoint = saved;
}
