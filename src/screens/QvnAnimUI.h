// The animated properties of the game's elements: each writes one value of
// its element (position, size, colour, alpha, angle, scale) through the
// interface helpers. Scripts make them through the Lua table "UI".
#pragma once

#include "ui/QvnAnimProperty.h"

namespace QvnAnim::UI {

// A property of the element with nothing more to configure.
#define QVN_ELEMENT_PROPERTY(Name, T)                                                                                  \
    class Name : public TAnimProperty<T>                                                                               \
    {                                                                                                                  \
    public:                                                                                                            \
        explicit Name(CQvEUIElement* element) { m_pElement = element; }                                                \
        void Apply(const T& value) override;                                                                           \
        TAnimProperty<T>* Clone() const override { return new Name(m_pElement); }                                      \
    }

QVN_ELEMENT_PROPERTY(BackgroundColor, CQvEColor);
QVN_ELEMENT_PROPERTY(Alpha, float);
QVN_ELEMENT_PROPERTY(AlphaText, float);
QVN_ELEMENT_PROPERTY(AlphaRecursive, float);
// Degrees.
QVN_ELEMENT_PROPERTY(Angle, float);
QVN_ELEMENT_PROPERTY(Color, CQvEColor);
QVN_ELEMENT_PROPERTY(ColorText, CQvEColor);
QVN_ELEMENT_PROPERTY(GlowColor, CQvEColor);
QVN_ELEMENT_PROPERTY(GlowSize, float);
QVN_ELEMENT_PROPERTY(Blur, float);
QVN_ELEMENT_PROPERTY(PosX, float);
QVN_ELEMENT_PROPERTY(PosY, float);
QVN_ELEMENT_PROPERTY(Pos, CQvEVector2);
// The absolute top-left position.
QVN_ELEMENT_PROPERTY(AbsPos, CQvEVector2);
// 0 leaves the element where it is, 1 puts it at the mouse.
QVN_ELEMENT_PROPERTY(PosMouse, float);
QVN_ELEMENT_PROPERTY(Dimensions, CQvEVector2);
// x, y, width, height.
QVN_ELEMENT_PROPERTY(DimensionAndPos, CQvEVector4);
QVN_ELEMENT_PROPERTY(Scale, float);

#undef QVN_ELEMENT_PROPERTY

// The position of the element's point for a pivot (0..8).
class QvnPos : public TAnimProperty<CQvEVector2>
{
public:
    QvnPos(CQvEUIElement* element, uint32_t pivot) : m_uPivot(pivot) { m_pElement = element; }
    // The element it moves.
    bool IsTarget(const CQvEUIElement* element) const { return UsesElement(element); }
    void Apply(const CQvEVector2& value) override;
    TAnimProperty<CQvEVector2>* Clone() const override { return new QvnPos(m_pElement, m_uPivot); }
    uint32_t m_uPivot;
};

// Width and height, optionally about the element's centre.
class Width : public TAnimProperty<float>
{
public:
    explicit Width(CQvEUIElement* element, bool keepCentre = false) : m_bKeepCentre(keepCentre)
    {
        m_pElement = element;
    }
    void Apply(const float& value) override;
    TAnimProperty<float>* Clone() const override { return new Width(m_pElement, m_bKeepCentre); }
    bool m_bKeepCentre;
};

class Height : public TAnimProperty<float>
{
public:
    explicit Height(CQvEUIElement* element, bool keepCentre = false) : m_bKeepCentre(keepCentre)
    {
        m_pElement = element;
    }
    void Apply(const float& value) override;
    TAnimProperty<float>* Clone() const override { return new Height(m_pElement, m_bKeepCentre); }
    bool m_bKeepCentre;
};

// The element's centre travels from the start point to the end point while
// it scales from 0 along one axis (X: width, Y: height; Abs: both, absolute points).
class TranslateAndScaleX : public TAnimProperty<float>
{
public:
    TranslateAndScaleX(CQvEUIElement* element, const CQvEVector2& start, const CQvEVector2& end)
        : m_vStart(start), m_vEnd(end)
    {
        m_pElement = element;
    }
    void Apply(const float& value) override;
    TAnimProperty<float>* Clone() const override { return new TranslateAndScaleX(m_pElement, m_vStart, m_vEnd); }
    CQvEVector2 m_vStart;
    CQvEVector2 m_vEnd;
};

class TranslateAndScaleY : public TranslateAndScaleX
{
public:
    using TranslateAndScaleX::TranslateAndScaleX;
    void Apply(const float& value) override;
    TAnimProperty<float>* Clone() const override { return new TranslateAndScaleY(m_pElement, m_vStart, m_vEnd); }
};

class TranslateAndScaleAbs : public TranslateAndScaleX
{
public:
    using TranslateAndScaleX::TranslateAndScaleX;
    void Apply(const float& value) override;
    TAnimProperty<float>* Clone() const override { return new TranslateAndScaleAbs(m_pElement, m_vStart, m_vEnd); }
};

} // namespace QvnAnim::UI
