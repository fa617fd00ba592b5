// The projected-shadow engine: casters drawn into an atlas and projected on
// the receivers of each camera pass.
#pragma once

#include "core/QvEMath.h"
#include "scene/QvEShadowEngine.h"

class alignas(16) CShadowEngine : public CQvEShadowEngine
{
public:
    void Init(int mode) override;
    void Done() override;
    void OnResetDevice() override;
    void ClearPassLists() override;
    void Render() override;
    void AddCaster(CQvE3DObject* object) override;
    void AddCatcher(CQvEShadowCatcher* catcher) override;
    void AddPlane(const CQvEPlane& plane) override;

    // The camera's view-projection of the frame, a spare, and the current light projection.
    CQvEMatrix m_mMatrices[3];
};
