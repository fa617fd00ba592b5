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
        Apply(m_fnInterpolator ? m_fnInterpolator(m_tFrom, m_tTo, t) : m_tFrom + (m_tTo - m_tFrom) * t);
        m_fElapsed += dt;
        return true;
    }

    virtual void Apply(const T& value) = 0;
    // A new property of the same class and target, with the default timing
    // and no range.
    virtual TAnimProperty* Clone() const = 0;

    Interpolator m_fnInterpolator;
    T m_tFrom{};
    T m_tTo{};
};

// A step of the prototype's class and target from `from` to `to`; its time is
// set with SetTime.
inline CQvnAnimSequencer* MakeTween(const TAnimProperty<float>& prototype, float from, float to,
                                    TAnimProperty<float>::Interpolator interpolator = nullptr)
{
    TAnimProperty<float>* step = prototype.Clone();
    if (!step)
        return nullptr;
    step->m_tFrom = from;
    step->m_tTo = to;
    step->m_fnInterpolator = std::move(interpolator);
    return step;
}

} // namespace QvnAnim
