// Animation sequencers of the interface: steps that run one after another,
// side by side or in a loop, and the atomic steps (waits, calls, tweens).
// A sequencer owns the steps it holds.
#pragma once

#include <cstdint>
#include <functional>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"

class CQvEUIElement;

namespace QvnAnim {

class CQvnAnimSequencer
{
public:
    CQvnAnimSequencer() = default;
    virtual ~CQvnAnimSequencer();
    CQvnAnimSequencer(const CQvnAnimSequencer&) = delete;
    CQvnAnimSequencer& operator=(const CQvnAnimSequencer&) = delete;

    // One frame of the animation; false once it has finished.
    virtual bool Update(float dt) = 0;
    virtual CQvnAnimSequencer* SetTime(float seconds);
    virtual CQvnAnimSequencer* SetRestoreAtEnd();
    // Drops the steps that animate the element, which is going away.
    virtual void RemoveElement(CQvEUIElement* element);
    virtual bool UsesElement(const CQvEUIElement* element) const;
    virtual CQvnAnimSequencer* Append(CQvnAnimSequencer* step);
    virtual void Reset();

    // Appends the step and returns this sequencer, so that calls chain.
    CQvnAnimSequencer* Add(CQvnAnimSequencer* step);
    // Adopts the step as the sequencer's first one and returns this sequencer.
    CQvnAnimSequencer* InitFrom(CQvnAnimSequencer* step);

    TQvEDArray<CQvnAnimSequencer*> m_arrSteps;

protected:
    // Deletes every step that animates the element and passes the call on to the others.
    void RemoveStepsOf(CQvEUIElement* element);
    void RestoreStepsAtEnd();
};

// A step that ends at once.
class CQvnAnimSequencerNull : public CQvnAnimSequencer
{
public:
    static CQvnAnimSequencer* Create() { return new CQvnAnimSequencerNull; }
    bool Update(float) override { return false; }
};

class CQvnAnimSequencerParallel : public CQvnAnimSequencer
{
public:
    static CQvnAnimSequencerParallel* Create() { return new CQvnAnimSequencerParallel; }
    ~CQvnAnimSequencerParallel() override;
    bool Update(float dt) override;
    CQvnAnimSequencer* SetTime(float seconds) override;
    CQvnAnimSequencer* SetRestoreAtEnd() override;
    void RemoveElement(CQvEUIElement* element) override;
    void Reset() override;

    // The children that have finished, kept until a reset.
    TQvEDArray<CQvnAnimSequencer*> m_arrFinished;
};

class CQvnAnimSequencerSequencial : public CQvnAnimSequencer
{
public:
    static CQvnAnimSequencerSequencial* Create() { return new CQvnAnimSequencerSequencial; }
    bool Update(float dt) override;
    CQvnAnimSequencer* SetTime(float seconds) override;
    CQvnAnimSequencer* SetRestoreAtEnd() override;
    void RemoveElement(CQvEUIElement* element) override;
    void Reset() override;

    uint32_t m_uCurrent = 0;
};

// Runs its children side by side and starts them again when all have ended.
class CQvnAnimSequencerLoop : public CQvnAnimSequencer
{
public:
    static CQvnAnimSequencerLoop* Create() { return new CQvnAnimSequencerLoop; }
    bool Update(float dt) override;
    void RemoveElement(CQvEUIElement* element) override;
};

// A step of a set duration.
class CQvnAnimSequencerAtomic : public CQvnAnimSequencer
{
public:
    explicit CQvnAnimSequencerAtomic(float duration) : m_fDuration(duration) {}
    // Sets the step's duration.
    CQvnAnimSequencer* SetTime(float seconds) override;
    void Reset() override { m_fElapsed = 0.0f; }

    float m_fDuration;
    float m_fElapsed = 0.0f;
};

class TAnimWait : public CQvnAnimSequencerAtomic
{
public:
    explicit TAnimWait(float seconds) : CQvnAnimSequencerAtomic(seconds) {}
    bool Update(float dt) override;
};

class TAnimCall : public CQvnAnimSequencerAtomic
{
public:
    explicit TAnimCall(std::function<void()> call) : CQvnAnimSequencerAtomic(0.0f), m_fnCall(std::move(call)) {}
    bool Update(float dt) override;
    void Reset() override;

    std::function<void()> m_fnCall;
    bool m_bStarted = false;
    bool m_bCalled = false;
};

// An animated number of an element: how it is read and written.
struct SAnimProperty
{
    float (*get)(const CQvEUIElement& element);
    void (*set)(CQvEUIElement& element, float value);
};

// Easing: maps the step's progress 0..1 to the part of the way done.
using FnInterpolator = std::function<float(float)>;

class TAnimTween : public CQvnAnimSequencerAtomic
{
public:
    TAnimTween(CQvEUIElement* element, const SAnimProperty& property, float from, float to,
               FnInterpolator interpolator);
    bool Update(float dt) override;
    CQvnAnimSequencer* SetRestoreAtEnd() override;
    bool UsesElement(const CQvEUIElement* element) const override { return element == m_pElement; }
    void Reset() override;

    CQvEUIElement* m_pElement;
    SAnimProperty m_tProperty;
    float m_fFrom;
    float m_fTo;
    FnInterpolator m_fnInterpolator;
    bool m_bRestoreAtEnd = false;
    float m_fRestoreValue = 0.0f;
    bool m_bStarted = false;
};

// (1 - t) a + t b with t clamped to [0, 1]: the last step of every interpolator.
float LerpClamped(float a, float b, float t);

// The value a weight w of the way from `from` to `to`, component by component;
// a colour takes its alpha from the target at every step.
inline float LerpWeighted(float from, float to, float w) { return (1.0f - w) * from + w * to; }
inline CQvEVector2 LerpWeighted(const CQvEVector2& from, const CQvEVector2& to, float w)
{
    return CQvEVector2(LerpWeighted(from.x, to.x, w), LerpWeighted(from.y, to.y, w));
}
inline CQvEVector4 LerpWeighted(const CQvEVector4& from, const CQvEVector4& to, float w)
{
    return CQvEVector4(LerpWeighted(from.x, to.x, w), LerpWeighted(from.y, to.y, w), LerpWeighted(from.z, to.z, w),
                       LerpWeighted(from.w, to.w, w));
}
inline CQvEColor LerpWeighted(const CQvEColor& from, const CQvEColor& to, float w)
{
    return CQvEColor(LerpWeighted(from.r, to.r, w), LerpWeighted(from.g, to.g, w), LerpWeighted(from.b, to.b, w), to.a);
}

// The interpolators: each turns the animation parameter t (clamped to
// [0, 1]) into a weight and returns the value that weight of the way from
// `from` to `to`, for float, CQvEVector2, CQvEVector4 and CQvEColor.
template <class Derived> struct TInterpolator
{
    template <class T> T operator()(const T& from, const T& to, float t) const
    {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return LerpWeighted(from, to, static_cast<const Derived&>(*this).Weight(t));
    }
};
struct SLerpInterpolator : TInterpolator<SLerpInterpolator>
{
    float Weight(float t) const { return t; }
};
struct SSmoothStepInterpolator : TInterpolator<SSmoothStepInterpolator>
{
    float Weight(float t) const { return LerpClamped(0.0f, 1.0f, (3.0f - 2.0f * t) * t * t); }
};
struct SSmoothStepSquaredInterpolator : TInterpolator<SSmoothStepSquaredInterpolator>
{
    float Weight(float t) const { return SSmoothStepInterpolator().Weight(t * t); }
};
struct SSmoothStepCubedInterpolator : TInterpolator<SSmoothStepCubedInterpolator>
{
    float Weight(float t) const { return SSmoothStepInterpolator().Weight(t * t * t); }
};
struct SSlowAccelerationSquaredInterpolator : TInterpolator<SSlowAccelerationSquaredInterpolator>
{
    float Weight(float t) const { return t * t; }
};
struct SSlowDecellerationSquaredInterpolator : TInterpolator<SSlowDecellerationSquaredInterpolator>
{
    float Weight(float t) const { return 1.0f - (1.0f - t) * (1.0f - t); }
};
struct SSlowAccelerationCubedInterpolator : TInterpolator<SSlowAccelerationCubedInterpolator>
{
    float Weight(float t) const { return t * t * t; }
};
struct SSlowDecellerationCubedInterpolator : TInterpolator<SSlowDecellerationCubedInterpolator>
{
    float Weight(float t) const { return 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t); }
};

// A cubic Bezier curve of four control points (x then y of P0 to P3); the
// default one is the widgets' standard easing.
struct SCubicBezier : TInterpolator<SCubicBezier>
{
    float x0 = 0.006666667f, y0 = 0.006666667f, x1 = 0.75f, y1 = 0.96333337f, x2 = 0.90333337f, y2 = 0.9566667f,
          x3 = 1.0f, y3 = 1.0f;
    using TInterpolator<SCubicBezier>::operator();
    // As an interpolator: the y of the curve at the parameter t itself (the
    // curve is not solved for x), clamped to [0, 1].
    float Weight(float t) const;
    // As the match interface's easing of progress: the curve's y where its x is the progress.
    float operator()(float progress) const;
};

// The Bezier weight taken backwards: at t when `forward`, else at 1 - t; the
// result runs from `to` towards `from`.
struct SInverseBezier
{
    float x0 = 0.006666667f, y0 = 0.006666667f, x1 = 0.75f, y1 = 0.96333337f, x2 = 0.90333337f, y2 = 0.9566667f,
          x3 = 1.0f, y3 = 1.0f;
    bool forward = false;
    template <class T> T operator()(const T& from, const T& to, float t) const
    {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        const SCubicBezier curve{{}, x0, y0, x1, y1, x2, y2, x3, y3};
        return LerpWeighted(to, from, curve.Weight(forward ? t : 1.0f - t));
    }
};
// The point of a cubic Bezier curve at t: (1-t)^3 P0 + 3 (1-t)^2 t P1 + 3 (1-t) t^2 P2 + t^3 P3.
CQvEVector2 CubicBezierPoint(const CQvEVector2& p0, const CQvEVector2& p1, const CQvEVector2& p2, const CQvEVector2& p3,
                             float t);
// The easing of the match interface's tweens.
SCubicBezier MatchEasing();

CQvnAnimSequencer* MakeWait(float seconds);
CQvnAnimSequencer* MakeCall(std::function<void()> call);
// A tween of 0 s; its duration is set with SetTime.
CQvnAnimSequencer* MakeTween(CQvEUIElement* element, const SAnimProperty& property, float from, float to,
                             FnInterpolator interpolator = nullptr);

// The toolkit's own numbers of an element for TAnimTween (the element's
// whole-tree opacity m_fAlpha among them); the game's animated properties
// are the classes of QvnAnim::UI.
namespace Element {
extern const SAnimProperty Height;
extern const SAnimProperty Width;
extern const SAnimProperty PosX;
extern const SAnimProperty PosY;
extern const SAnimProperty Alpha;
} // namespace Element

// The animation handlers of the elements: each a sequencer registered under
// an id, updated once a frame and deleted when it has finished.
uint32_t RegisterHandler(CQvEUIElement* owner, CQvnAnimSequencer* sequencer);
// The same, with a call made once when the handler finishes by itself (never
// when it is stopped); the call may delete the owner.
uint32_t RegisterHandler(CQvEUIElement* owner, CQvnAnimSequencer* sequencer, std::function<void()> onDone);
// Stops and deletes the handler; false when no handler has that id.
bool StopHandler(uint32_t id);
// Stops every handler of the element.
void StopHandlersOf(const CQvEUIElement* owner);
// Stops and deletes every handler (the game's end).
void StopAllHandlers();
// Every running handler drops the steps that animate the element, and so do
// the steps that no handler holds yet (through the hook below).
void ForgetElement(CQvEUIElement* element);
// Installed by whoever keeps steps outside the handlers (the scripts'
// bindings): drops those of them that animate the element going away.
using PFNForgetElementSteps = void (*)(CQvEUIElement* element);
extern PFNForgetElementSteps g_pfnForgetElementSteps;
bool IsHandlerRunning(uint32_t id);
// The sequencer of the element's first running handler (in order of registration), or null.
CQvnAnimSequencer* FirstHandlerOf(const CQvEUIElement* owner);
void UpdateHandlers(float dt);
// The application's step of the sequencers: deletes every handler first when
// a clear-all was requested, then updates the running ones.
void RunSequencers(float dt);
// The next RunSequencers deletes every handler before it updates (the game's end).
void RequestClearAll();
uint32_t GetHandlerCount();

} // namespace QvnAnim
