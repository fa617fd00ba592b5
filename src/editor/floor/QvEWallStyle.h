// A style of walls: the wall and joint models and the pit textures.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "reflection/QvEGenericObject.h"
#include "render/textures/QvETexture.h"
#include "scene/model/QvEModel.h"

class CQvEWallStyle : public CQvEGenericObject
{
public:
    // One wall model, prepared: starting at z = 0, its length in whole tiles,
    // and the variants for the ends of a wall run.
    struct Model
    {
        // 0 open at both ends, 1 closed at its start, 2 closed at its end, 3 closed at both.
        CQvEModel m_aVariants[4];
        uint32_t m_uLength = 0;
    };

    CQvEWallStyle();
    ~CQvEWallStyle() override;

    static int32_t s_iType;

    // Loads and prepares the wall models (sorted by length), the height and the joints.
    void ReInit() override;

    TQvEDArray<CQvEString> m_arrModels;
    TQvEDArray<CQvEString> m_arrJoints;
    CQvETexture m_tPitTexture;
    CQvETexture m_tPitNormal;
    bool m_bNatural = false;
    CQvEString m_PropDesc;
    float m_fNoise = 0.0f;

    TQvEDArray<Model> m_arrModelEntries;
    TQvEDArray<CQvEModel> m_arrJointModels;
    // The first prepared model's top, a whole number: the floor picks its styles by it.
    float m_fHeight = 0.0f;

private:
    void PrepareModel(Model& entry, const CQvEModel& model) const;
};
