// The editor windows of a curve of 2-vectors and of a colour function: each
// works on its own copy and reports every change through OnChangeValue.
#pragma once

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "scene/QvEColorFunction.h"
#include "ui/controls/QvEUIWindow.h"

class CQvEUIInputNumber;

class CQvEUIFunctionEditor : public CQvEUIWindow
{
public:
    // Edits a copy of the curve; the window adds itself to the manager.
    explicit CQvEUIFunctionEditor(const TQvEDArray<CQvEVector2>& curve);

    // The graph's rectangle in layout units, and the curve's point there.
    CQvEBox2 GetGraphBox() const;
    CQvEVector2 ToScreen(const CQvEVector2& point) const;
    CQvEVector2 FromScreen(const CQvEVector2& point) const;
    // Moves a point (kept between its neighbours along x); fires OnChangeValue.
    void MovePoint(uint32_t index, const CQvEVector2& point);
    // Adds a point in x order; fires OnChangeValue. Returns its index.
    uint32_t AddPoint(const CQvEVector2& point);
    // Removes a point while more than two remain; fires OnChangeValue.
    bool RemovePoint(uint32_t index);
    // A press near a point starts dragging it, a double click adds a point
    // and a right click removes the one under the pointer.
    bool OnInput(const SQvEUIInput& input) override;
    void FrameMove(float dt) override;
    void Draw() override;

    TQvEDArray<CQvEVector2> m_arrCurve;
    // The curve's shown range, fixed when the window opens.
    CQvEBox2 m_tRange{0.0f, 0.0f, 1.0f, 1.0f};

private:
    int32_t PointAt(const CQvEVector2& screen) const;
    int32_t m_iDragged = -1;
};

class CQvEUIColorFunctionEditor : public CQvEUIWindow
{
public:
    explicit CQvEUIColorFunctionEditor(const CQvEColorFunction& function);

    // Makes a key the one the number fields edit.
    void SelectKey(uint32_t index);
    uint32_t GetSelectedKey() const { return m_uSelected; }
    // Adds a key halfway after the selected one (its colour), or removes the
    // selected key while more than one remain; both fire OnChangeValue.
    void AddKey();
    bool RemoveKey();
    void Draw() override;

    CQvEColorFunction m_tFunction;
    // Time, red, green, blue and alpha of the selected key.
    CQvEUIInputNumber* m_aFields[5] = {};

private:
    static void OnFieldChange(CQvEUIElement* sender, void* userData);
    static void OnAdd(CQvEUIElement* sender, void* userData);
    static void OnRemove(CQvEUIElement* sender, void* userData);
    void RefreshFields();
    CQvEBox2 GetBarBox() const;
    uint32_t m_uSelected = 0;
};
