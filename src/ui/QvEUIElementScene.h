// One user-interface element or style, held as a scene object: reading its
// fields builds the live element it describes (none for a style).
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "reflection/QvEGenericObject.h"
#include "ui/QvEUIElement.h"
#include "ui/QvEUIImage.h"

class CQvEUIElementScene : public CQvEGenericObject
{
public:
    CQvEUIElementScene();
    ~CQvEUIElementScene() override;

    // Builds the live element again from the fields: under the element of
    // the object named as parent, else shown at top level.
    void ReInit() override;
    void Done() override;
    // The live element; null for a style or before the first build.
    CQvEUIElement* GetElement() const;
    // Removes and deletes the live element.
    void DestroyElement();

    static int32_t s_iType;

    bool m_bIsStyle = false;
    uint32_t m_uType = 0;
    CQvEString m_ElementName;
    CQvEString m_Caption;
    CQvEString m_Parent;
    CQvEVector2 m_vPos{0.0f, 0.0f};
    CQvEVector2 m_vSize{0.0f, 0.0f};
    CQvEString m_Font;
    uint32_t m_uTextGravityH = 0;
    uint32_t m_uTextGravityV = 0;
    float m_fTextScale = 0.0f;
    TQvEDArray<CQvEUIImage> m_arrImages;
    CQvEString m_Style;

private:
    // Reads null once the element is gone, whoever deleted it.
    CQvEUIElementRef m_tElement;
};

// The "ui_element" objects of the current scene whose live element's
// absolute box overlaps the rectangle strictly, appended to `out`. For a
// rectangle without width or height the hits are sorted deepest first and
// cut to the one after `single` (the first when `single` is not among them
// or is the last).
void CollectUIElementsInRect(const CQvEBox2& rect, CQvEUIElementScene* single, TQvEDArray<CQvEUIElementScene*>& out);
// The "ui_element" object of the current scene whose name equals the
// element's (same length and bytes); null when none.
CQvEUIElementScene* FindUIElementObject(const CQvEUIElement* element);
// Removes every top-level element but the editor's window and those of the
// "gui" layer, then builds every "ui_element" object's screen again.
void RebuildUIElementScenes();
