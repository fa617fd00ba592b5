// One light of the match scene that flares into the camera: a position and
// the named flare description it draws with, fading in and out with the
// broadcast camera.
#pragma once

#include <cstdint>

#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "scene/QvE3DObject.h"

class CLensFlareDesc;
class CQvEScene;

class CLensFlareInstance : public CQvE3DObject
{
public:
    CLensFlareInstance();
    ~CLensFlareInstance() override;

    static int32_t s_iType;

    // A new instance in the scene using the scene's description of that name.
    static CLensFlareInstance* Create(CQvEScene* scene, const char* descName, const CQvEVector3& position);

    bool FrameMove(float dt) override;
    void RenderExtra() override;

    // One frame of the fade towards the target (0.02 a frame).
    void StepFade(float target);

    float m_fFade = 0.0f;
    CQvEString m_DescName;
    CQvEVector3 m_vPosition{0.0f, 0.0f, 0.0f};
    // Null when the scene has no description of that name: nothing is drawn.
    CLensFlareDesc* m_pDesc = nullptr;
};
