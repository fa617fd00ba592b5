#include "stadium/MatchSceneEffects.h"

#include <bit>
#include <cstring>

#include "core/QvECrc32.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEPropertyStruct.h"
#include "render/QvE2DTools.h"
#include "render/QvED3DDevice.h"
#include "render/QvEImageBasedAntiAliasing.h"
#include "render/QvEPostProcess.h"
#include "render/shaders/QvEPass.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderConstants.h"
#include "render/shaders/QvEShaderResource.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvESceneHooks.h"

namespace qvfx {

namespace {

uint32_t s_uEffectState = kRandomInitialState;

} // namespace

CEffectRandomScope::CEffectRandomScope() : CQvERandomStateScope(s_uEffectState) {}

void CEffectRandomScope::Seed(uint32_t state) { s_uEffectState = state; }

float Uniform() { return static_cast<float>(RandomNext() & 0x7FFF) / 32767.0f; }

float FastSqrt(float x) { return std::bit_cast<float>((std::bit_cast<uint32_t>(x) >> 1) + 0x1FC00000u); }

CQvEGenericObject* FirstObject(CQvEScene* scene, int type, bool create)
{
    const TQvEDArray<CQvEGenericObject*>* list = scene && type >= 0 ? scene->GetObjects(type) : nullptr;
    if (!list)
        return nullptr;
    if (list->count)
        return (*list)[0];
    if (!create)
        return nullptr;
    CQvEGenericObject* object = scene->CreateObject(type);
    if (!object)
        return nullptr;
    if (CQvEObjectDesc* desc = CQvEObjectDesc::GetType(type))
        desc->SetDefaults(object);
    object->ReInit();
    scene->InsertInContainer(object);
    return object;
}

void RemoveAllOfType(CQvEScene* scene, int type)
{
    const TQvEDArray<CQvEGenericObject*>* list = scene && type >= 0 ? scene->GetObjects(type) : nullptr;
    while (list && list->count)
        scene->RecycleObject(type, list->count - 1);
}

namespace {

void SetShaderContextBytes(int index, const void* value, uint32_t size)
{
    TQvEDArray<uint8_t>* buffer = index >= 0 ? QvEGlobalConstantValue(index) : nullptr;
    if (!buffer)
        return;
    if (buffer->count < size)
        buffer->SetCount(size);
    std::memcpy(buffer->data, value, size);
}

} // namespace

void SetShaderContextFloat(int index, float value) { SetShaderContextBytes(index, &value, 4); }

void SetShaderContextVector(int index, const float* value) { SetShaderContextBytes(index, value, 16); }

int FindShaderContextVariable(const char* name) { return QvEGetGlobalConstantIndex(name); }

void SetShaderTexture(CQvEShader& shader, uint32_t slot, const CQvETexture& texture)
{
    CQvEShaderResource* res = shader.GetResource();
    if (!res)
        return;
    if (res->m_arrTextures.count <= slot)
        res->m_arrTextures.SetCount(slot + 1);
    res->m_arrTextures[slot].m_tTexture = texture;
}

void WriteShaderConstant(CQvEShader& shader, const char* name, const void* value)
{
    CQvEShaderResource* res = shader.GetResource();
    CQvEPropertyStruct* constants = res ? res->GetConstants() : nullptr;
    CQvEPropertyInstance* field = nullptr;
    if (constants && CQvEShader::FindConstant(*constants, name, &field))
        CQvEShader::WriteConstant(res->m_tEffect.m_arrParams, *field, value);
}

void DrawViewportQuad(CQvEShader& shader, const float* uv)
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!d)
        return;
    const plat::D3DVIEWPORT9& v = d->m_tCurrentState.m_tViewport;
    const int32_t rect[4] = {int32_t(v.X), int32_t(v.Y), int32_t(v.Width), int32_t(v.Height)};
    CQvEVertexBuffer& buffer = CQvEPostProcess::Get().m_tBlitBuffer;
    CQvE2DTools::DrawRect(buffer, rect, uv, 0xFFFFFFFF);
    buffer.DrawPrimitive(QV_FVF_TL_TEX1, plat::D3DPT_TRIANGLESTRIP, 2, &shader);
}

bool BeginCapture(CQvERenderTargetHandle& target, SQvERenderTargetState& saved)
{
    CQvED3DDevice* d = g_pQvED3DDevice;
    if (!d || !d->m_pDevice || target.IsNull())
        return false;
    g_uShaderContextKey |= QV_KEY_EYE_DEPTH_ALPHA;
    d->GetRenderTargetState(saved);
    const CQvETexture& texture = target.GetTexture();
    d->SetRenderTargetTexture(texture, 7);
    d->SetViewport(CQvED3DDevice::ViewportFromRect(texture, d->m_fScreenArea));
    d->Clear(g_tPostEffectSettings.m_uBackgroundColour);
    return true;
}

SMatchSceneHooks g_tMatchSceneHooks;

bool InObjectEditor() { return g_tSceneHooks.editorIsOpen && g_tSceneHooks.editorIsOpen(); }

bool MatchCamera(int32_t* mode, bool* slowMotion)
{
    int32_t m = 0;
    bool slow = false;
    const bool exists = g_tMatchSceneHooks.matchCamera && g_tMatchSceneHooks.matchCamera(&m, &slow);
    if (mode)
        *mode = exists ? m : 0;
    if (slowMotion)
        *slowMotion = exists && slow;
    return exists;
}

bool MatchPaused() { return g_tMatchSceneHooks.paused && g_tMatchSceneHooks.paused(); }

bool MatchLoaded() { return g_tMatchSceneHooks.matchLoaded && g_tMatchSceneHooks.matchLoaded(); }

bool MatchClock(float* seconds, int32_t* minute)
{
    float s = 0.0f;
    int32_t m = 0;
    const bool exists = g_tMatchSceneHooks.clock && g_tMatchSceneHooks.clock(&s, &m);
    *seconds = s;
    *minute = m;
    return exists;
}

CQvE3DObject* MatchBall() { return g_tMatchSceneHooks.ball ? g_tMatchSceneHooks.ball() : nullptr; }

bool IntroPlaying() { return g_tMatchSceneHooks.introPlaying && g_tMatchSceneHooks.introPlaying(); }

bool ReplayPlaying() { return g_tMatchSceneHooks.replayPlaying && g_tMatchSceneHooks.replayPlaying(); }

float ApplicationTime() { return g_tMatchSceneHooks.applicationTime ? g_tMatchSceneHooks.applicationTime() : 0.0f; }

int32_t MatchKind() { return g_tMatchSceneHooks.matchKind ? g_tMatchSceneHooks.matchKind() : 0; }

const CQvnEquipo* MatchClub(int32_t slot) { return g_tMatchSceneHooks.club ? g_tMatchSceneHooks.club(slot) : nullptr; }

CQvECamera* CurrentCamera() { return g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr; }

} // namespace qvfx
