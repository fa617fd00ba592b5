// The interface's own mouse pointer: the system pointer is hidden over the
// window, so the program draws this one where the mouse is.
#pragma once

#include <cstdint>

#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "scene/model/QvEModel.h"

class CQvEUIMouseCursor
{
public:
    CQvEUIMouseCursor();
    // Keeps the model file and the model's name and loads the model; false
    // (the cursor is then drawn as a plain pointer) when it cannot be loaded.
    bool Create(const char* modelFile, const char* modelName);
    // Once a step: the pointer's place and the wheel of the frame.
    void FrameMove(float step);
    // The second update of the frame; `pass` 1 after the interface's.
    void FrameMove2(int32_t pass);
    void Render();
    // Makes the device objects again after a reset.
    void OnResetDevice();

    CQvEString m_sModelFile;
    CQvEString m_sModelName;
    CQvEModel m_tModel;
    // The pointer in layout units.
    CQvEVector2 m_vPosition{0.0f, 0.0f};
    // The wheel turn of the frame, 120 a notch.
    int32_t m_iWheel = 0;
    bool m_bVisible = true;
    // The pointer's size in layout units.
    float m_fSize = 22.0f;
};
