// The advertising boards around the pitch: the animated boards all show one
// render target, in which the logos of the rotation list take turns every
// 20 seconds with a short transition.
#pragma once

#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "render/shaders/QvEShader.h"
#include "render/textures/QvETexture.h"
#include "scene/QvE3DObject.h"

class CAdvertisingTexture : public CQvE3DObject
{
public:
    CAdvertisingTexture();
    ~CAdvertisingTexture() override;

    struct SBoardTexture
    {
        CQvEString m_sTexture;
        uint32_t m_uColour = 0;
    };
    void AddBoardTexture(const char* texture, uint32_t colour)
    {
        m_arrBoardTextures.Append({CQvEString(texture), colour});
    }

    // The quad of one frame of the board: texture rectangle (left, top,
    // right, bottom), packed ARGB colour and the two shader constants.
    struct SQuad
    {
        float m_afRect[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        uint32_t m_uColour = 0xFFFFFFFFu;
        float m_fClip = 1.0f;
        float m_fWhite = -1.0f;
    };

    static constexpr uint32_t kSize = 512;
    static constexpr float kSwitchTime = 20.0f;

    // Every 20 s the next logo of the rotation list, with a new transition.
    bool FrameMove(float dt) override;
    // Draws the current logo into the render target while a board shows it.
    void Render() override;
    // Appends, in table order, every board texture whose name ends with the name.
    void AddAdsMatching(const char* name);
    // Whether the rotation holds a sponsor.
    bool HasSponsor() const { return m_arrRotation.count != 0; }

    // The quad `since` seconds after a switch, at scene time `now`, of a
    // logo of that colour with that transition kind.
    static SQuad ComputeQuad(float since, float now, uint32_t colour, int32_t kind);

    // The logos the boards may show (file path, ARGB colour), in the order given.
    TQvEDArray<SBoardTexture> m_arrBoardTextures;
    // Indices into the logos.
    TQvEDArray<int32_t> m_arrRotation;
    int32_t m_iPosition = 0;
    float m_fLastSwitch = 0.0f;
    int32_t m_iTransition = 0;
    // What the animated boards show.
    CQvETexture m_tRenderTarget;
    // The quad's material: its clip and white sweep.
    CQvEShader m_hQuadShader;
    CQvETexture m_tLogo;

    static int32_t s_iType;
};

// An index of [first, last] that is not used, drawn with the C run time's
// generator; -1 when every index is used or when first >= last.
int32_t PickUnusedIndex(int32_t first, int32_t last, const TQvEDArray<int32_t>& used);
