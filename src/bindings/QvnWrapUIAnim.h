#pragma once
// What the animation classes share with the interface library and the
// element: how steps reach the scripts and come back, the interpolator
// entries, and the script references made for call steps.
//
// A step handed to the scripts belongs to nobody until a sequencer, an
// atomic step or an element takes it over. Its Lua objects read null from
// then on (and once the element it animates is deleted), so a script that
// uses one again gets "Null object reference", never a step that its new
// owner may have deleted.
#include <functional>

#include "Lua/Lua/LuaParams.h"
#include "core/QvEDArray.h"
#include "ui/QvnAnimProperty.h"

// Pushes a step nobody owns under the Lua class (nil for none).
void QvnPushAnim(CLuaParams& p, QvnAnim::CQvnAnimSequencer* step, const char* className);
// The next argument as a step nobody owns yet: null for nil, a missing
// argument, a step taken over or any other object.
QvnAnim::CQvnAnimSequencer* QvnAnimArg(CLuaParams& p);
// The step is taken over: every Lua object of it reads null from now on.
void QvnAnimTaken(QvnAnim::CQvnAnimSequencer* step);

// The interpolator entries of AnimInterpolator, in their order; Default is
// the one chosen for nil, a missing argument or any other value.
enum EQvnInterpolator
{
    QVN_INTERP_LERP,
    QVN_INTERP_DEFAULT,
    QVN_INTERP_SMOOTH_STEP,
    QVN_INTERP_SMOOTH_STEP_SQUARED,
    QVN_INTERP_SMOOTH_STEP_CUBED,
    QVN_INTERP_SLOW_ACCELERATION_SQUARED,
    QVN_INTERP_SLOW_DECELLERATION_SQUARED,
    QVN_INTERP_SLOW_ACCELERATION_CUBED,
    QVN_INTERP_SLOW_DECELLERATION_CUBED,
    QVN_INTERP_COUNT
};
// Reads the next argument as an interpolator entry (any value is accepted).
EQvnInterpolator QvnInterpolatorArg(CLuaParams& p);

template <class T> std::function<T(const T&, const T&, float)> QvnMakeInterpolator(EQvnInterpolator which)
{
    using namespace QvnAnim;
    switch (which)
    {
    case QVN_INTERP_LERP: return SLerpInterpolator{};
    case QVN_INTERP_SMOOTH_STEP: return SSmoothStepInterpolator{};
    case QVN_INTERP_SMOOTH_STEP_SQUARED: return SSmoothStepSquaredInterpolator{};
    case QVN_INTERP_SMOOTH_STEP_CUBED: return SSmoothStepCubedInterpolator{};
    case QVN_INTERP_SLOW_ACCELERATION_SQUARED: return SSlowAccelerationSquaredInterpolator{};
    case QVN_INTERP_SLOW_DECELLERATION_SQUARED: return SSlowDecellerationSquaredInterpolator{};
    case QVN_INTERP_SLOW_ACCELERATION_CUBED: return SSlowAccelerationCubedInterpolator{};
    case QVN_INTERP_SLOW_DECELLERATION_CUBED: return SSlowDecellerationCubedInterpolator{};
    default: return [](const T& a, const T& b, float t) { return SCubicBezier{}(a, b, t); };
    }
}

// References of functions inside call steps, made by UI.Call and adopted by
// the next element that plays an animation.
extern TQvEDArray<CLuaRef*> g_arrPendingLuaRefs;
// A call of the referenced function without arguments, as long as the
// reference lives (the element that adopted it may be deleted first).
std::function<void()> QvnLuaCallStep(CLuaRef* ref);
// Frees a reference an element held; installed as the element's hook.
void QvnReleaseLuaRef(CLuaRef* ref);
// Installs the element's and the sequencers' hooks (at each host's start).
void QvnInstallAnimHooks();
