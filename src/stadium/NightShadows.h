// The floodlight shadows of night matches: every player and the ball cast
// ten soft shadows fanning out across the grass, one from each floodlight
// row on the two long sides. Each caster is drawn once into a cell of a
// shared atlas, which the shadow quads then sample.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/math/QvEMath.h"
#include "render/QvEPostProcess.h"
#include "render/shaders/QvEShader.h"
#include "scene/QvE3DObject.h"

class CNightShadows : public CQvE3DObject
{
public:
    class Caster
    {
    public:
        CQvE3DObject* m_pObject = nullptr;
        // The caster's cell of the atlas in texture coordinates; left -1
        // when it was not drawn this frame.
        float m_fLeft = -1.0f;
        float m_fTop = 0.0f;
        float m_fRight = 0.0f;
        float m_fBottom = 0.0f;
    };

    // One shadow quad on the grass: corners A, B, A + n, B + n.
    struct SQuad
    {
        CQvEVector3 m_aCorners[4];
        CQvEVector2 m_aUV[4];
        uint32_t m_uColour = 0;
    };

    static constexpr uint32_t kAtlasSide = 5;
    static constexpr uint32_t kMaxCells = kAtlasSide * kAtlasSide;
    static constexpr uint32_t kQuadsPerCaster = 10;

    CNightShadows();
    ~CNightShadows() override;

    static int32_t s_iType;

    void ReInit() override;
    void Done() override;
    void Render() override;

    void AddCaster(CQvE3DObject* object);
    // The match's casters as they stand now, when the match gives them.
    void RefreshCasters();
    // Gives the visible casters their atlas cells (at most 25: the nearest
    // to the eye when more are visible) and the others left = -1; returns
    // how many got one.
    uint32_t AssignCells(const CQvEVector3& eye);
    // The ten quads of a caster at the position with its bounding-box top.
    static void BuildQuads(const CQvEVector3& position, float boundsTop, const Caster& cell,
                           SQuad out[kQuadsPerCaster]);

    TQvEDArray<Caster> m_arrCasters;
    CQvEShader m_hShadowShader;
    CQvEShader m_hSceneShader;
    CQvEShader m_hLowShader;
    CQvERenderTargetHandle m_iAtlas;

private:
    void RenderLow();
    void RenderHigh();
};
