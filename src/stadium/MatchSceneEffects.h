// What the match-scene effects share: their own random stream, the fast
// square root, finding the first object of a type, the global shader-context
// values and the few facts of the running match they read.
#pragma once

#include <cstdint>

#include "core/QvEMath.h"
#include "scene/QvEScene.h"

class CQvCamera;
class CQvECamera;

namespace qvfx {

// The effects draw from a stream of their own (the engine's generator over
// a separate state), so that whether a match is shown never changes the
// numbers the game itself draws. Every draw of an effect runs inside one.
class CEffectRandomScope
{
public:
    CEffectRandomScope();
    ~CEffectRandomScope();
    CEffectRandomScope(const CEffectRandomScope&) = delete;
    CEffectRandomScope& operator=(const CEffectRandomScope&) = delete;

    // Restarts the effects' stream (tests).
    static void Seed(uint32_t state);

private:
    uint32_t m_uSaved;
};

// (RandomNext & 0x7FFF) / 32767.
float Uniform();

// The float whose bits are those of x shifted right by one plus 0x1FC00000.
float FastSqrt(float x);

// The scene's first object of the type; with create, one made by the type's
// factory (and initialised) when there is none. Null without a scene or type.
CQvEGenericObject* FirstObject(CQvEScene* scene, int type, bool create);
template <class T> T* FirstOf(CQvEScene* scene, bool create)
{
    return dynamic_cast<T*>(FirstObject(scene, T::s_iType, create));
}
// Takes every object of the type out of the scene and deletes it.
void RemoveAllOfType(CQvEScene* scene, int type);

// The global shader-context values: a 4-byte scalar and a 16-byte vector
// (or colour); the value's buffer grows to the size first. Unknown names
// (index -1) are ignored.
void SetShaderContextFloat(int index, float value);
void SetShaderContextVector(int index, const float* value);
int FindShaderContextVariable(const char* name);

// The running match, as the effects see it.
bool InObjectEditor();
CQvCamera* MatchCamera();
bool MatchPaused();
// Pending: the match controller's kind of match (5: a match without its
// scene effects) comes with the match start; until then every match is kind 0.
int32_t MatchKind();
// The frame's current camera, or null.
CQvECamera* CurrentCamera();

} // namespace qvfx
