// An animated value as a sequencer step: a start and an end value, a curve
// between them and what the value is written into. A prototype names the
// target; MakeTween makes the step from a copy of it.
#pragma once

#include <functional>

#include "ui/QvnAnim.h"

namespace QvnAnim {

class TAnimPropertyBase : public CQvnAnimSequencerAtomic
{
public:
    TAnimPropertyBase() : CQvnAnimSequencerAtomic(1.0f) {}
    // Writes the start value, not the end value, once its time is over.
    CQvnAnimSequencer* SetRestoreAtEnd() override
    {
        m_bRestoreAtEnd = true;
        return this;
    }

    bool m_bRestoreAtEnd = false;
};

template <class T> class TAnimProperty : public TAnimPropertyBase
{
public:
    using Interpolator = std::function<T(const T& from, const T& to, float t)>;

    // The start of the curve on the first update, the end value (or the start
    // one, restoring) on the update after the time is over.
    bool Update(float dt) override
    {
        if (m_fElapsed > m_fDuration)
        {
            Apply(m_bRestoreAtEnd ? m_tFrom : m_tTo);
            return false;
        }
        float t = m_fElapsed / m_fDuration;
        if (!(t > 0.0f))
            t = 0.0f;
        else if (!(t < 1.0f))
            t = 1.0f;
        // A step made without a curve runs straight.
        Apply(m_fnInterpolator ? m_fnInterpolator(m_tFrom, m_tTo, t) : LerpWeighted(m_tFrom, m_tTo, t));
        m_fElapsed += dt;
        return true;
    }
    // A step that writes into an element goes with it.
    bool UsesElement(const CQvEUIElement* element) const override { return m_pElement && element == m_pElement; }

    virtual void Apply(const T& value) = 0;
    // A new property of the same class and target, with the default timing
    // and no range.
    virtual TAnimProperty* Clone() const = 0;
    void SetRange(const T& from, const T& to, Interpolator interpolator)
    {
        m_tFrom = from;
        m_tTo = to;
        m_fnInterpolator = std::move(interpolator);
    }

    Interpolator m_fnInterpolator;
    T m_tFrom{};
    T m_tTo{};
    // The element written into; not owned (none for the scene's payloads).
    CQvEUIElement* m_pElement = nullptr;
};

// An animated float handed to a bound function instead of an element.
class TAnimPropertyFunction : public TAnimPropertyBase
{
public:
    using Interpolator = std::function<float(const float& from, const float& to, float t)>;
    TAnimPropertyFunction(std::function<void(float)> function, float from, float to, Interpolator interpolator)
        : m_fnFunction(std::move(function)), m_fnInterpolator(std::move(interpolator)), m_fFrom(from), m_fTo(to)
    {
    }
    // Every update calls the function, the last one with the end of the curve.
    bool Update(float dt) override
    {
        float t = m_fElapsed / m_fDuration;
        if (!(t > 0.0f))
            t = 0.0f;
        else if (!(t < 1.0f))
            t = 1.0f;
        const float value = m_fnInterpolator ? m_fnInterpolator(m_fFrom, m_fTo, t) : m_fFrom + (m_fTo - m_fFrom) * t;
        if (m_fnFunction)
            m_fnFunction(value);
        if (m_fElapsed > m_fDuration)
            return false;
        m_fElapsed += dt;
        return true;
    }

    std::function<void(float)> m_fnFunction;
    Interpolator m_fnInterpolator;
    float m_fFrom;
    float m_fTo;
};

// A step of the prototype's class and target from `from` to `to`; its time is
// set with SetTime.
template <class T>
CQvnAnimSequencer* MakeTween(const TAnimProperty<T>& prototype, const T& from, const T& to,
                             typename TAnimProperty<T>::Interpolator interpolator = nullptr)
{
    TAnimProperty<T>* step = prototype.Clone();
    if (!step)
        return nullptr;
    step->m_tFrom = from;
    step->m_tTo = to;
    step->m_fnInterpolator = std::move(interpolator);
    return step;
}

} // namespace QvnAnim
