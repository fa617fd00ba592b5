#include "stadium/MatchSceneEffects.h"

#include <bit>
#include <cstring>

#include "core/QvECrc32.h"
#include "match/QvMatchStates.h"
#include "match/QvnSimMain.h"
#include "reflection/QvEGenericObject.h"
#include "reflection/QvEObjectDesc.h"
#include "render/QvEShaderConstants.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvESceneHooks.h"

namespace qvfx {

namespace {

uint32_t s_uEffectState = kRandomInitialState;

} // namespace

CEffectRandomScope::CEffectRandomScope() : m_uSaved(g_RandomState.load(std::memory_order_relaxed))
{
    g_RandomState.store(s_uEffectState, std::memory_order_relaxed);
}

CEffectRandomScope::~CEffectRandomScope()
{
    s_uEffectState = g_RandomState.load(std::memory_order_relaxed);
    g_RandomState.store(m_uSaved, std::memory_order_relaxed);
}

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

bool InObjectEditor() { return g_tSceneHooks.editorIsOpen && g_tSceneHooks.editorIsOpen(); }

CQvCamera* MatchCamera() { return g_pQvnSimMain ? g_pQvnSimMain->m_pCamera : nullptr; }

bool MatchPaused() { return g_pQvMatchGameState && g_pQvMatchGameState->m_bPaused; }

int32_t MatchKind() { return 0; }

CQvECamera* CurrentCamera() { return g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr; }

} // namespace qvfx
