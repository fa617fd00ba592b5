// The drop-in of an object that the editor creates or brings back: it falls
// from above the view with a random tumble and lands on its stored transform.
#pragma once

#include "core/QvEMath.h"

class CQvE3DObject;

class CQvEObjectEditorAnimation
{
public:
    // Takes the object's transform as the landing one and shows the first frame.
    void Start(CQvE3DObject* object, int kind);
    // The frame at m_fRemaining seconds before landing.
    void Step();
    // The object exactly at its landing transform.
    void Finish();

    CQvE3DObject* m_pObject = nullptr;
    CQvEVector3 m_vStartPosition{0.0f, 0.0f, 0.0f};
    CQvEQuaternion m_qStartRotation;
    CQvEVector3 m_vStartScale{1.0f, 1.0f, 1.0f};
    int m_iKind = 0;
    float m_fRemaining = 0.0f;
    float m_fDuration = 0.0f;
    CQvEVector3 m_vDropVelocity{0.0f, 0.0f, 0.0f};
    CQvEVector3 m_vSpreadVelocity{0.0f, 0.0f, 0.0f};
    CQvEQuaternion m_qTumble;
};
