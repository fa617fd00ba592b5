// What the match-scene effects share: their own random stream, the fast
// square root, finding the first object of a type, the global shader-context
// values and the few facts of the running match they read.
#pragma once

#include <cstdint>

#include "core/QvECrc32.h"
#include "core/math/QvEMath.h"
#include "scene/QvEScene.h"

class CQvE3DObject;
class CQvECamera;
class CQvEShader;
class CQvETexture;
class CQvnEquipo;
struct SQvERenderTargetState;
class CQvERenderTargetHandle;
template <class T> class TQvEDArray;

namespace qvfx {

// The effects draw from a stream of their own (the engine's generator over
// a separate state), so that whether a match is shown never changes the
// numbers the game itself draws. Every draw of an effect runs inside one.
class CEffectRandomScope : public CQvERandomStateScope
{
public:
    CEffectRandomScope();

    // Restarts the effects' stream (tests).
    static void Seed(uint32_t state);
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

// Shader helpers of the effects: a texture slot (grown as needed), a named
// constant of the shader's effect (nothing when it has none).
void SetShaderTexture(CQvEShader& shader, uint32_t slot, const CQvETexture& texture);
void WriteShaderConstant(CQvEShader& shader, const char* name, const void* value);
// The current viewport drawn with the shader in opaque white over the texture rectangle.
void DrawViewportQuad(CQvEShader& shader, const float* uv);
// The rest of the frame renders into the pooled screen target (the device's
// targets saved first, the target cleared to the background); false, with
// nothing changed, without a device or target.
bool BeginCapture(CQvERenderTargetHandle& target, SQvERenderTargetState& saved);

// The running match, as the effects see it. The match sits beside the
// effects (and reads the weather object), so the application installs these
// at start-up; a hook left null answers as when no match runs.
struct SMatchSceneHooks
{
    // The match controller's camera: false without one; its mode (0
    // broadcast, 1 aerial, 2 close, 3 free) and whether a bullet-time
    // sequence plays.
    bool (*matchCamera)(int32_t* mode, bool* slowMotion) = nullptr;
    bool (*paused)() = nullptr;
    // The pitch of a match being played exists.
    bool (*matchLoaded)() = nullptr;
    // The match clock: false without one; its real seconds and its minute.
    bool (*clock)(float* seconds, int32_t* minute) = nullptr;
    // Every player's 3-D object of every team of the pitch, then the ball.
    void (*shadowCasters)(TQvEDArray<CQvE3DObject*>& out) = nullptr;
    CQvE3DObject* (*ball)() = nullptr;
    // An introduction camera flight is playing; a replay is playing back.
    bool (*introPlaying)() = nullptr;
    bool (*replayPlaying)() = nullptr;
    // The application's running time in seconds.
    float (*applicationTime)() = nullptr;
    // The match controller's kind of match (5: a match without its scene effects).
    int32_t (*matchKind)() = nullptr;
    // The club of the pitch's team slot (0 the reference club, 1 its rival); null without one.
    const CQvnEquipo* (*club)(int32_t slot) = nullptr;
};
extern SMatchSceneHooks g_tMatchSceneHooks;

bool InObjectEditor();
// False without a match camera; mode and bullet time as the hook gives them.
bool MatchCamera(int32_t* mode = nullptr, bool* slowMotion = nullptr);
bool MatchPaused();
bool MatchLoaded();
bool MatchClock(float* seconds, int32_t* minute);
CQvE3DObject* MatchBall();
bool IntroPlaying();
bool ReplayPlaying();
float ApplicationTime();
int32_t MatchKind();
// The club of the pitch's team slot, or null.
const CQvnEquipo* MatchClub(int32_t slot);
// The frame's current camera, or null.
CQvECamera* CurrentCamera();

} // namespace qvfx
